#include "tests/architecture/IncludeGraph.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace architecture {

namespace {

// Folders that hold their parts as nodes of their own.
bool splitsIntoFolders(const std::string& topLevel) { return topLevel == "platform" || topLevel == "sim"; }

bool isSourceName(const fs::path& path) {
    std::string extension = path.extension().string();
    return extension == ".cpp" || extension == ".h";
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

bool IncludeGraph::isProductSource(const fs::path& relativePath) {
    if (!isSourceName(relativePath)) return false;
    auto first = relativePath.begin();
    if (first == relativePath.end()) return false;
    std::string top = first->string();
    if (std::next(first) == relativePath.end()) return true;  // a file at the root
    static const std::set<std::string> notProduct = {"tests", "fuzz", "bench", "docs", "assets"};
    if (notProduct.count(top) || top.rfind("build", 0) == 0 || top.rfind('.', 0) == 0) return false;
    return true;
}

std::string IncludeGraph::folderOf(const std::string& relativePath) {
    fs::path path(relativePath);
    std::vector<std::string> parts;
    for (const fs::path& part : path) parts.push_back(part.string());
    if (parts.size() <= 1) return ".";
    if (splitsIntoFolders(parts[0]) && parts.size() > 2) return parts[0] + "/" + parts[1];
    return parts[0];
}

std::vector<std::string> quotedIncludes(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line[at] != '#') continue;
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || line.compare(at, 7, "include") != 0) continue;
        at = line.find_first_not_of(" \t", at + 7);
        if (at == std::string::npos || line[at] != '"') continue;  // <...>: a host header
        size_t end = line.find('"', at + 1);
        if (end == std::string::npos) continue;
        out.push_back(line.substr(at + 1, end - at - 1));
    }
    return out;
}

std::vector<std::string> productSources(const fs::path& root) {
    std::vector<std::string> out;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        fs::path relative = it->path().lexically_relative(root);
        if (it->is_directory(error)) {
            // Whole folders that hold no product source are not walked at all.
            if (std::distance(relative.begin(), relative.end()) == 1 &&
                !IncludeGraph::isProductSource(relative / "probe.cpp"))
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(error) && IncludeGraph::isProductSource(relative))
            out.push_back(relative.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

IncludeGraph::IncludeGraph(const fs::path& root) : sources_(productSources(root)) {
    const std::set<std::string> known(sources_.begin(), sources_.end());

    for (const std::string& source : sources_) {
        const std::string from = folderOf(source);
        const fs::path folder = fs::path(source).parent_path();
        for (const std::string& name : quotedIncludes(readAll(root / source))) {
            // As the compiler looks: beside the including file first, then from the root.
            std::string target;
            for (const fs::path& candidate : {(folder / name).lexically_normal(), fs::path(name).lexically_normal()}) {
                if (known.count(candidate.generic_string())) {
                    target = candidate.generic_string();
                    break;
                }
            }
            if (target.empty()) continue;  // a host header, or nothing of the product
            const std::string to = folderOf(target);
            if (to != from) edges_[from][to].push_back({source, target});
        }
    }
}

std::vector<std::vector<std::string>> IncludeGraph::cycles() const {
    auto next = [&](const std::string& node) {
        std::vector<std::string> out;
        auto it = edges_.find(node);
        if (it != edges_.end())
            for (const auto& entry : it->second) out.push_back(entry.first);
        return out;
    };

    // For each edge, the shortest way back from its target to its source, breadth first: every
    // edge that lies on a cycle shows up in one, so nothing is hidden behind a shorter cycle.
    std::set<std::vector<std::string>> found;
    for (const auto& [from, targets] : edges_) {
        for (const auto& entry : targets) {
            const std::string& to = entry.first;
            std::map<std::string, std::string> cameFrom{{to, ""}};
            std::deque<std::string> queue{to};
            while (!queue.empty() && !cameFrom.count(from)) {
                std::string at = queue.front();
                queue.pop_front();
                for (const std::string& step : next(at)) {
                    if (cameFrom.count(step)) continue;
                    cameFrom[step] = at;
                    queue.push_back(step);
                }
            }
            if (!cameFrom.count(from)) continue;
            std::vector<std::string> cycle;
            for (std::string at = from; !at.empty(); at = cameFrom.at(at)) cycle.push_back(at);
            std::reverse(cycle.begin(), cycle.end());  // to ... from
            std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
            found.insert(cycle);
        }
    }
    return {found.begin(), found.end()};
}

std::string IncludeGraph::describe(const std::vector<std::vector<std::string>>& cycles) const {
    std::string out;
    for (const std::vector<std::string>& cycle : cycles) {
        out += "\n  ";
        for (const std::string& folder : cycle) out += folder + " -> ";
        out += cycle.front() + "\n";
        for (size_t i = 0; i < cycle.size(); ++i) {
            const std::vector<FileEdge>& files = edges_.at(cycle[i]).at(cycle[(i + 1) % cycle.size()]);
            out += "    " + files.front().from + " -> " + files.front().to;
            if (files.size() > 1) out += "  (and " + std::to_string(files.size() - 1) + " more)";
            out += "\n";
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::size_t>> longSources(const fs::path& root, std::size_t limit) {
    std::vector<std::pair<std::string, std::size_t>> out;
    for (const std::string& source : productSources(root)) {
        std::string text = readAll(root / source);
        std::size_t lines = std::size_t(std::count(text.begin(), text.end(), '\n'));
        if (!text.empty() && text.back() != '\n') ++lines;
        if (lines > limit) out.push_back({source, lines});
    }
    return out;
}

}  // namespace architecture
