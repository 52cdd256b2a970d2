// The product's sources as a graph of folders: which folder includes which, through which files.
// Each folder of platform/ and of sim/ is a node of its own; every other top-level folder is one
// node. Tests, fuzz targets, benchmarks, build trees, docs, assets and hidden folders are not
// product sources.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace architecture {

// One include between two folders: the including file and the file it names, both relative to
// the repository root.
struct FileEdge {
    std::string from;
    std::string to;
};

class IncludeGraph {
public:
    // Reads every .cpp and .h below `root` that is a product source.
    explicit IncludeGraph(const std::filesystem::path& root);

    const std::vector<std::string>& sources() const { return sources_; }
    // Folder -> folder -> the file includes that make the edge, in the order found.
    const std::map<std::string, std::map<std::string, std::vector<FileEdge>>>& edges() const { return edges_; }

    // The cycles between folders: for each edge that lies on a cycle, the shortest cycle through
    // it, each written from its smallest folder name, without repeats. A cycle lists its folders
    // in order; the last one includes the first.
    std::vector<std::vector<std::string>> cycles() const;
    // The cycles as text: the folders, then each edge's file includes.
    std::string describe(const std::vector<std::vector<std::string>>& cycles) const;

    // The node a source file (relative to the root) belongs to.
    static std::string folderOf(const std::string& relativePath);
    // Whether a path relative to the root is a product source.
    static bool isProductSource(const std::filesystem::path& relativePath);

private:
    std::vector<std::string> sources_;
    std::map<std::string, std::map<std::string, std::vector<FileEdge>>> edges_;
};

// The product sources below `root`, relative to it, sorted.
std::vector<std::string> productSources(const std::filesystem::path& root);

// The quoted includes of a source text, in order ("a/b.h" of `#include "a/b.h"`).
std::vector<std::string> quotedIncludes(const std::string& text);

// Product sources longer than `limit` lines, with their line counts.
std::vector<std::pair<std::string, std::size_t>> longSources(const std::filesystem::path& root, std::size_t limit);

}  // namespace architecture
