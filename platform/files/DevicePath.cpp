#include "platform/files/DevicePath.h"

#include "platform/base/Errors.h"
#include "platform/text/WideText.h"

namespace platform {

namespace {

bool forbidden(char16_t c, bool allowWildcards) {
    if (c < 0x20) return true;
    switch (c) {
        case u'<':
        case u'>':
        case u':':
        case u'"':
        case u'|':
            return true;
        case u'*':
        case u'?':
            return !allowWildcards;
        default:
            return false;
    }
}

bool onlyDots(std::u16string_view name) {
    for (char16_t c : name)
        if (c != u'.') return false;
    return true;
}

bool validComponent(std::u16string_view name, bool allowWildcards) {
    if (name.empty() || onlyDots(name)) return false;
    for (char16_t c : name)
        if (forbidden(c, allowWildcards) || isPathSeparator(c)) return false;
    return true;
}

}  // namespace

bool isValidDeviceName(std::u16string_view name) { return validComponent(name, false); }

std::optional<DevicePath> DevicePath::parse(std::u16string_view path, bool wildcardLeaf, DWORD* error) {
    auto fail = [&](DWORD code) -> std::optional<DevicePath> {
        if (error) *error = code;
        return std::nullopt;
    };
    if (path.empty()) return fail(ERROR_PATH_NOT_FOUND);
    if (path.size() >= MAX_PATH) return fail(ERROR_PATH_NOT_FOUND);
    if (path.size() >= 2 && isPathSeparator(path[0]) && isPathSeparator(path[1])) return fail(ERROR_INVALID_NAME);

    DevicePath result;
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || isPathSeparator(path[i])) {
            if (i > start) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    result.trailingSeparator = isPathSeparator(path.back()) && !parts.empty();
    for (size_t i = 0; i < parts.size(); ++i) {
        bool leaf = i + 1 == parts.size() && !result.trailingSeparator;
        if (!validComponent(parts[i], wildcardLeaf && leaf)) return fail(ERROR_INVALID_NAME);
        result.components.emplace_back(parts[i]);
    }
    return result;
}

std::u16string DevicePath::text() const {
    if (components.empty()) return u"\\";
    std::u16string out;
    for (const auto& c : components) {
        out += u'\\';
        out += c;
    }
    return out;
}

namespace {
bool matchFrom(std::u16string_view name, std::u16string_view pattern) {
    // Iterative matching with one back-track point for the last star: linear enough for names.
    size_t n = 0, p = 0, starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || towlower(pattern[p]) == towlower(name[n]))) {
            ++n, ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::u16string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}
}  // namespace

bool matchesPattern(std::u16string_view name, std::u16string_view pattern) {
    if (pattern == u"*.*" || pattern == u"*") return true;
    // "name.*" also matches "name" without an extension, as on the phone.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*" &&
        matchFrom(name, pattern.substr(0, pattern.size() - 2)))
        return true;
    return matchFrom(name, pattern);
}

}  // namespace platform
