// The folders stand on each other in one direction only, and no source grows past what one
// reader can hold. The checks of the real tree read the checkout this binary was built from; the
// same checks run first on small trees made here, so that a pass means something.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/architecture/IncludeGraph.h"

namespace fs = std::filesystem;
using architecture::IncludeGraph;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;  // path, text

// A tree of sources in a temporary folder, gone with the object.
class FixtureTree {
public:
    explicit FixtureTree(const Files& files) {
        std::string pattern = (fs::temp_directory_path() / "pomodan-arch-XXXXXX").string();
        if (mkdtemp(pattern.data())) root_ = pattern;
        EXPECT_FALSE(root_.empty()) << "cannot make a temporary folder";
        for (const auto& [path, text] : files) {
            fs::create_directories((root_ / path).parent_path());
            std::ofstream(root_ / path, std::ios::binary) << text;
        }
    }
    ~FixtureTree() {
        std::error_code ignored;
        if (!root_.empty()) fs::remove_all(root_, ignored);
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

std::string includes(std::initializer_list<const char*> names) {
    std::string out = "// a source\n#pragma once\n";
    for (const char* name : names) out += std::string("#include \"") + name + "\"\n";
    return out + "int value();\n";
}

std::string joined(const std::vector<std::string>& folders) {
    std::string out;
    for (const std::string& folder : folders) out += folder + " -> ";
    return out + (folders.empty() ? "" : folders.front());
}

std::vector<std::string> cycleTexts(const IncludeGraph& graph) {
    std::vector<std::string> out;
    for (const auto& cycle : graph.cycles()) out.push_back(joined(cycle));
    return out;
}

fs::path sourceRoot() { return fs::path(POMODAN_SOURCE_DIR); }

}  // namespace

TEST(IncludeGraph, FindsTheCyclesOfSmallTrees) {
    struct Case {
        const char* name;
        Files files;
        std::vector<std::string> cycles;
        std::vector<std::string> edgesNamed;  // "file -> file" lines the description must hold
    };
    const Case cases[] = {
        {"floors, no cycle",
         {{"app/App.cpp", includes({"app/App.h", "menu/Menu.h", "platform/windows.h"})},
          {"app/App.h", includes({"menu/Menu.h"})},
          {"menu/Menu.h", includes({"platform/windows/Window.h"})},
          {"platform/windows.h", includes({"platform/windows/Window.h", "platform/base/Types.h"})},
          {"platform/windows/Window.h", includes({"platform/base/Types.h"})},
          {"platform/base/Types.h", includes({})}},
         {},
         {}},
        {"two folders",
         {{"app/App.cpp", includes({"menu/Menu.h"})},
          {"app/App.h", includes({})},
          {"menu/Menu.h", includes({})},
          {"menu/Menu.cpp", includes({"menu/Menu.h", "app/App.h"})}},
         {"app -> menu -> app"},
         {"app/App.cpp -> menu/Menu.h", "menu/Menu.cpp -> app/App.h"}},
        {"three folders of platform, each a node",
         {{"platform/gdi/Gdi.cpp", includes({"platform/gdi/Gdi.h", "platform/kernel/Kernel.h"})},
          {"platform/gdi/Gdi.h", includes({})},
          {"platform/kernel/Kernel.h", includes({"platform/windows/Window.h"})},
          {"platform/windows/Window.h", includes({})},
          {"platform/windows/Window.cpp", includes({"platform/gdi/Gdi.h"})}},
         {"platform/gdi -> platform/kernel -> platform/windows -> platform/gdi"},
         {"platform/gdi/Gdi.cpp -> platform/kernel/Kernel.h",
          "platform/kernel/Kernel.h -> platform/windows/Window.h",
          "platform/windows/Window.cpp -> platform/gdi/Gdi.h"}},
        {"an include found beside the file first",
         {{"look/Skin.cpp", includes({"Skin.h", "../menu/Menu.h"})},
          {"look/Skin.h", includes({})},
          {"Skin.h", includes({"look/Skin.h"})},  // a root file of the same name is not the one meant
          {"menu/Menu.h", includes({})},
          {"menu/Menu.cpp", includes({"look/Skin.h"})}},
         {"look -> menu -> look"},
         {"look/Skin.cpp -> menu/Menu.h", "menu/Menu.cpp -> look/Skin.h"}},
        {"host headers and unread folders are no edges",
         {{"app/App.cpp", "#include <vector>\n#include \"png.h\"\n#  include \"menu/Menu.h\"\n"},
          {"menu/Menu.h", "// #include \"app/App.h\" in a comment is no include\n#include <app/App.h>\n"},
          {"app/App.h", includes({"build/gen/Generated.h", "tests/support/Helper.h"})},
          {"build/gen/Generated.h", includes({"menu/Menu.h"})},
          {"tests/support/Helper.h", includes({"menu/Menu.h"})},
          {"menu/Uses.cpp", includes({"tests/support/Helper.h"})}},
         {},
         {}},
        {"sim's folders and a file right in platform/",
         {{"sim/desk/Desk.cpp", includes({"sim/runner/Runner.h"})},
          {"sim/runner/Runner.h", includes({})},
          {"sim/runner/Runner.cpp", includes({"sim/desk/Desk.h"})},
          {"sim/desk/Desk.h", includes({})},
          {"platform/windows.h", includes({"platform/gdi/Gdi.h"})},
          {"platform/gdi/Gdi.h", includes({})},
          {"platform/gdi/Gdi.cpp", includes({"platform/windows.h"})}},
         {"platform -> platform/gdi -> platform", "sim/desk -> sim/runner -> sim/desk"},
         {"platform/gdi/Gdi.cpp -> platform/windows.h", "sim/runner/Runner.cpp -> sim/desk/Desk.h"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureTree tree(c.files);
        IncludeGraph graph(tree.root());
        EXPECT_EQ(cycleTexts(graph), c.cycles);
        std::string description = graph.describe(graph.cycles());
        for (const std::string& edge : c.edgesNamed)
            EXPECT_NE(description.find(edge), std::string::npos) << edge << " not in:" << description;
    }
}

TEST(IncludeGraph, SourcesOutsideTheProductAreNotRead) {
    FixtureTree tree({{"app/App.cpp", ""},
                      {"app/notes.txt", ""},
                      {"platform/windows.h", ""},
                      {"platform/gdi/Gdi.h", ""},
                      {"main.cpp", ""},
                      {"tests/app/AppTest.cpp", ""},
                      {"fuzz/Fuzz.cpp", ""},
                      {"bench/Bench.cpp", ""},
                      {"build/release/gen.cpp", ""},
                      {"build-asan/gen.cpp", ""},
                      {"docs/example.cpp", ""},
                      {"assets/tool.h", ""},
                      {".git/hook.cpp", ""}});
    EXPECT_EQ(architecture::productSources(tree.root()),
              (std::vector<std::string>{"app/App.cpp", "main.cpp", "platform/gdi/Gdi.h", "platform/windows.h"}));
    EXPECT_EQ(IncludeGraph::folderOf("platform/gdi/Gdi.h"), "platform/gdi");
    EXPECT_EQ(IncludeGraph::folderOf("platform/windows.h"), "platform");
    EXPECT_EQ(IncludeGraph::folderOf("sim/desk/Desk.cpp"), "sim/desk");
    EXPECT_EQ(IncludeGraph::folderOf("app/commands/Tools.cpp"), "app");
}

TEST(SourceLength, NamesEveryFileAboveTheLimitWithItsCount) {
    std::string lines800, lines801;
    for (int i = 0; i < 800; ++i) lines800 += "x\n";
    lines801 = lines800 + "last line without an end";
    FixtureTree tree({{"app/Long.cpp", lines801},
                      {"app/Fits.cpp", lines800},
                      {"tests/app/LongTest.cpp", lines801 + "\n"}});
    EXPECT_EQ(architecture::longSources(tree.root(), 800),
              (std::vector<std::pair<std::string, std::size_t>>{{"app/Long.cpp", 801}}));
}

// The real tree.
TEST(Architecture, NoIncludeCycleBetweenFolders) {
    IncludeGraph graph(sourceRoot());
    ASSERT_FALSE(graph.sources().empty()) << "no sources at " << sourceRoot();
    auto cycles = graph.cycles();
    EXPECT_TRUE(cycles.empty()) << cycles.size() << " include cycles between folders:" << graph.describe(cycles);
}

TEST(Architecture, NoProductSourceAbove800Lines) {
    auto tooLong = architecture::longSources(sourceRoot(), 800);
    std::string list;
    for (const auto& [file, lines] : tooLong) list += "\n  " + file + ": " + std::to_string(lines) + " lines";
    EXPECT_TRUE(tooLong.empty()) << "sources above 800 lines:" << list;
}
