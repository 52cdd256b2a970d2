#include "platform/files/FolderIndex.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <cstring>

#include "platform/text/Utf.h"
#include "platform/text/WideText.h"

namespace platform {

namespace {

// A folder changed less than this long before it was read is read again at its next use: the
// host stamps changes from a coarse clock (a tick of a few milliseconds), so a change made in
// the same tick as the reading, just after it, could leave the stamp as it was.
constexpr int64_t TrustAfterNanoseconds = 100'000'000;

int64_t nanoseconds(int64_t seconds, int64_t fraction) { return seconds * 1'000'000'000 + fraction; }

// A host name as the listing keys it: in lower case, as the device compares names. Most names
// are plain ASCII, made so in one pass; the others go through the device's own conversion.
std::u16string listedName(const char* hostName) {
    std::u16string lower;
    for (const char* c = hostName; *c; ++c) {
        unsigned char byte = static_cast<unsigned char>(*c);
        if (byte >= 0x80) return lowerCase(fromUtf8(hostName));
        lower += char16_t(byte >= 'A' && byte <= 'Z' ? byte + 0x20 : byte);
    }
    return lower;
}

}  // namespace

std::optional<FolderIndex::Stamp> FolderIndex::stampOf(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
    Stamp stamp;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.changedSeconds = info.st_mtim.tv_sec;
    stamp.changedNanoseconds = info.st_mtim.tv_nsec;
    stamp.statusSeconds = info.st_ctim.tv_sec;
    stamp.statusNanoseconds = info.st_ctim.tv_nsec;
    return stamp;
}

std::optional<FolderIndex::Listing> FolderIndex::read(const std::string& folder, const Stamp& stamp) {
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) return std::nullopt;
    Listing listing;
    listing.stamp = stamp;
    while (const dirent* entry = ::readdir(directory)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        bool seen = entry->d_type == DT_REG || entry->d_type == DT_DIR;
        bool directory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            std::string path = folder + "/" + name;
            seen = ::lstat(path.c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode));
            directory = seen && S_ISDIR(info.st_mode);
        }
        if (!seen) {
            listing.others.emplace(listedName(name));
            continue;
        }
        std::string hostName = name;
        listing.exact.emplace(hostName, directory);
        auto [at, added] = listing.byName.emplace(listedName(name), Listing::Named{hostName, directory});
        if (added) continue;
        at->second.several = true;
        if (hostName < at->second.hostName) at->second = Listing::Named{hostName, directory, true};
    }
    ::closedir(directory);
    return listing;
}

std::optional<FolderIndex::Entry> FolderIndex::Listing::find(std::u16string_view name) const {
    auto found = byName.find(lowerCase(name));
    if (found == byName.end()) return std::nullopt;  // nor one spelled so
    if (found->second.several) {
        std::string spelled = toUtf8(name);
        auto same = exact.find(spelled);
        if (same != exact.end()) return Entry{std::move(spelled), same->second};
    }
    return Entry{found->second.hostName, found->second.directory};
}

std::optional<FolderIndex::Entry> FolderIndex::find(const std::string& folder, std::u16string_view name,
                                                    bool* nothingSpelledSo) {
    if (nothingSpelledSo) *nothingSpelledSo = false;
    // Of a listing that has no entry of the name: whether anything else bears it as spelled.
    auto answer = [&](const Listing& listing) {
        std::optional<Entry> found = listing.find(name);
        if (!found && nothingSpelledSo) *nothingSpelledSo = !listing.others.contains(lowerCase(name));
        return found;
    };
    std::optional<Stamp> stamp = stampOf(folder);
    if (!stamp) return std::nullopt;
    {
        platform::LockGuard guard(mutex_);
        auto known = listings_.find(folder);
        if (known != listings_.end() && known->second.stamp == *stamp) return answer(known->second);
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::optional<Listing> listing = read(folder, *stamp);
    if (!listing) {
        // A folder that may be passed through but not read: only the name as it is spelled.
        struct stat info {};
        std::string spelled = toUtf8(name);
        std::string path = folder + "/" + spelled;
        if (::lstat(path.c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))) return std::nullopt;
        return Entry{std::move(spelled), S_ISDIR(info.st_mode)};
    }
    std::optional<Entry> result = answer(*listing);
    bool settled = nanoseconds(stamp->changedSeconds, stamp->changedNanoseconds) + TrustAfterNanoseconds <
                       nanoseconds(now.tv_sec, now.tv_nsec) &&
                   nanoseconds(stamp->statusSeconds, stamp->statusNanoseconds) + TrustAfterNanoseconds <
                       nanoseconds(now.tv_sec, now.tv_nsec);
    platform::LockGuard guard(mutex_);
    if (settled) listings_[folder] = std::move(*listing);
    else listings_.erase(folder);
    return result;
}

void FolderIndex::forgetAll() {
    platform::LockGuard guard(mutex_);
    listings_.clear();
}

}  // namespace platform
