// The menus in the running editor when the storage fails: a file that will not open, one that
// does not read whole, a full disk, a hard link planted beside the menu, leftovers of cut saves.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "platform/text/Utf.h"
#include "tests/storage/StorageFixture.h"

namespace menu_faults_test {

using namespace storage_testing;
using Effect = FileFaults::Effect;

namespace {

const std::string OpenFailed = "菜单文件default.menu无法打开，菜单暂时为空。";
const std::string KeptAside = "菜单文件default.menu未能完整读取，原文件已保存为default.menu.damaged。";

class MenuFaults : public StorageTest {
protected:
    void prepare() override { ASSERT_TRUE(writeFile(MenuPath, asString(userMenu()))); }
};

}  // namespace

// Only a missing file makes the default menu: any other failure to open leaves the file, starts
// with the menu empty and says so; the first save keeps the file aside before writing.
TEST_F(MenuFaults, AFileThatFailsToOpenIsLeftAloneAndKeptBeforeTheFirstSave) {
    const std::pair<const char*, int> errors[] = {{"too many open files", EMFILE}, {"an I/O error", EIO},
                                                  {"a full disk", ENOSPC}};
    for (const auto& [what, error] : errors) {
        SCOPED_TRACE(what);
        restart();
        ASSERT_TRUE(writeFile(MenuPath, asString(userMenu())));
        std::filesystem::remove(host(std::u16string(MenuPath) + u".damaged"));
        faults().arm(fault(FileStep::Open, 1, Effect::Fail, error));
        EXPECT_EQ(startEditor(), std::vector<std::string>{OpenFailed});
        EXPECT_EQ(menuFile(), asString(userMenu())) << "the default menu was not written over it";
        EXPECT_EQ(rightEntries(), 0) << "the menu starts empty";

        faults().disarm();
        EXPECT_EQ(addSeparator(), std::vector<std::string>{KeptAside});
        EXPECT_EQ(menuFile(u".damaged"), asString(userMenu()));
        EXPECT_EQ(menuFile(), asString(withSeparators(join({record(1, u"Pomodan"), end(), end()}), 1)));
        EXPECT_TRUE(addSeparator().empty()) << "told once";
    }
}

// The same when the file is still open elsewhere for good: the copy cannot be read, so the save
// fails, says so, and the file stays.
TEST_F(MenuFaults, AFileThatNeverOpensIsNeverSavedOver) {
    faults().arm(fault(FileStep::Open, 1, Effect::Fail, EIO, true));
    EXPECT_EQ(startEditor(), std::vector<std::string>{OpenFailed});
    std::vector<std::string> told = addSeparator();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("无法保存菜单文件default.menu：", 0), 0u) << told[0];
    EXPECT_EQ(menuFile(), asString(userMenu()));
    EXPECT_FALSE(menuFile(u".damaged"));
}

// A save cut short in the old way left only default.menu.new: it is the menu. When moving it
// into place fails, both stay as they are and the next start tries again.
TEST_F(MenuFaults, ARecoveryThatFailsKeepsTheReplacement) {
    restart();
    std::filesystem::remove(host(MenuPath));
    ASSERT_TRUE(writeFile(std::u16string(MenuPath) + u".new", asString(userMenu())));
    faults().arm(fault(FileStep::Rename, 1));
    EXPECT_EQ(startEditor(), std::vector<std::string>{OpenFailed});
    EXPECT_FALSE(menuFile());
    EXPECT_EQ(menuFile(u".new"), asString(userMenu()));

    restart();
    EXPECT_TRUE(startEditor().empty());
    EXPECT_EQ(rightEntries(), 10);
    EXPECT_EQ(menuFile(), asString(userMenu()));
    EXPECT_FALSE(menuFile(u".new"));
}

// What the loader keeps of a damaged file is not saved over the file: the original goes aside
// first, under a name no earlier copy has, and the user is told once.
TEST_F(MenuFaults, AFileThatDidNotReadWholeIsKeptAsideBeforeTheFirstSave) {
    const Bytes menu = userMenu();
    const Bytes head(menu.begin(), menu.begin() + 200);
    auto lengthWordAt = [&](size_t recordIndex, uint32_t length) {
        Bytes out = menu;
        size_t at = 0;
        for (size_t i = 0; i < recordIndex; ++i) at += out[at] | out[at + 1] << 8;
        out[at] = uint8_t(length), out[at + 1] = out[at + 2] = out[at + 3] = 0;
        return out;
    };
    // Longer than one read takes: a read failing inside it leaves the load half done.
    Bytes longMenu(menu.begin(), menu.end() - 8);
    const Bytes shortcut = record(0, u"程序", u"\\Windows\\tool.exe");
    for (int i = 0; i < 1500; ++i) longMenu.insert(longMenu.end(), shortcut.begin(), shortcut.end());
    longMenu = join({longMenu, end(), end()});
    struct Case {
        const char* what;
        Bytes file;
        std::optional<FileFaults::Fault> fault;
    } cases[] = {
        {"a length word of 7", lengthWordAt(6, 7), std::nullopt},
        {"cut inside a record", head, std::nullopt},
        {"bytes after the last end marker", join({menu, Bytes{1, 2, 3}}), std::nullopt},
        {"a read error after the records", menu, fault(FileStep::Read, 2)},
        {"a read error inside a long menu", longMenu, fault(FileStep::Read, 2)},
    };
    int kept = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        ASSERT_TRUE(writeFile(MenuPath, asString(c.file)));
        if (c.fault) faults().arm(*c.fault);
        EXPECT_TRUE(startEditor().empty());
        faults().disarm();
        int read = rightEntries();
        std::string name = "default.menu.damaged" + (kept ? std::to_string(kept + 1) : std::string());
        EXPECT_EQ(addSeparator(), std::vector<std::string>{"菜单文件default.menu未能完整读取，原文件已保存为" + name + "。"});
        EXPECT_EQ(readFile(std::u16string(MenuPath) + u".damaged" + (kept ? platform::fromUtf8(std::to_string(kept + 1)) : u"")),
                  asString(c.file));
        ++kept;
        EXPECT_TRUE(addSeparator().empty()) << "told once";
        EXPECT_EQ(rightEntries(), read + 2) << "the edits stay in the tree";
        // Earlier copies are never written over.
        EXPECT_EQ(menuFile(u".damaged"), asString(cases[0].file));
    }
}

// A failed save says which file and why, keeps the old file, and the edit stays in the tree: the
// next save that works writes every edit made.
TEST_F(MenuFaults, AFailedSaveIsToldAndTheNextSaveWritesEveryEdit) {
    struct Case {
        const char* what;
        FileFaults::Fault fault;
        std::string reason;
    } cases[] = {
        {"a full disk", fault(FileStep::Write, 1, Effect::Fail, ENOSPC, true), "存储空间已满"},
        {"a failed open", fault(FileStep::Open, 1, Effect::Fail, EMFILE, true), "打开的文件太多"},
        {"a refused rename", fault(FileStep::Rename, 1, Effect::Fail, EACCES, true), "拒绝访问"},
        {"a failed sync", fault(FileStep::Sync, 1, Effect::Fail, EIO, false), "读写出错（错误29）"},
        {"a failed close", fault(FileStep::Close, 1, Effect::Fail, EIO, false), "读写出错（错误29）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        ASSERT_TRUE(writeFile(MenuPath, asString(userMenu())));
        EXPECT_TRUE(startEditor().empty());
        faults().arm(c.fault);
        EXPECT_EQ(addSeparator(), std::vector<std::string>{"无法保存菜单文件default.menu：" + c.reason});
        EXPECT_EQ(menuFile(), asString(userMenu())) << "the old file stays";
        faults().disarm();
        EXPECT_TRUE(addSeparator().empty());
        EXPECT_EQ(menuFile(), asString(withSeparators(userMenu(), 2))) << "the failed edit is saved with the next";
        std::error_code error;
        for (auto& entry : std::filesystem::directory_iterator(host(u"\\Program Files\\Pomodan"), error))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << "no temporary is left";
    }
}

// A hard link planted at the old replacement's name, or at the menu's own name, reaches a file
// outside the device folder: a save must never write through it.
TEST_F(MenuFaults, ASaveNeverWritesThroughAHardLink) {
    const std::string outside = folder() + "/outside.menu";
    for (const char16_t* name : {u".new", u""}) {
        SCOPED_TRACE(platform::toUtf8(name));
        restart();
        ASSERT_TRUE(writeFile(MenuPath, asString(userMenu())));
        std::filesystem::remove(outside);
        {
            std::ofstream(outside, std::ios::binary) << asString(userMenu());
        }
        std::string link = host(std::u16string(MenuPath) + name);
        std::filesystem::remove(link);
        ASSERT_EQ(::link(outside.c_str(), link.c_str()), 0);
        EXPECT_TRUE(startEditor().empty());
        EXPECT_TRUE(addSeparator().empty());
        std::ifstream in(outside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), asString(userMenu())) << "the outside file";
        EXPECT_EQ(menuFile(), asString(withSeparators(userMenu(), 1)));
        struct stat info {};
        ASSERT_EQ(::stat(outside.c_str(), &info), 0);
        EXPECT_EQ(info.st_nlink, 1u) << "no name in the device folder leads to it any more";
    }
}

// A symbolic link at the menu's name, leading to a menu outside the device folder or to nothing:
// it is not taken for a missing file (which the default menu would replace), it is refused with
// a message naming it, and neither the link nor what it leads to is ever written.
TEST_F(MenuFaults, ASymbolicLinkAtTheMenuIsRefusedAndLeftAsItIs) {
    const std::string outside = folder() + "/outside.menu";
    for (bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a link to nothing" : "a link to a menu");
        restart();
        std::filesystem::remove(outside);
        if (!dangling) std::ofstream(outside, std::ios::binary) << asString(userMenu());
        std::string link = host(MenuPath);
        std::filesystem::remove(link);
        ASSERT_EQ(::symlink(outside.c_str(), link.c_str()), 0);
        EXPECT_EQ(startEditor(), std::vector<std::string>{OpenFailed});
        EXPECT_EQ(addSeparator(), std::vector<std::string>{"无法保存菜单文件default.menu：拒绝访问"});
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), outside);
        EXPECT_EQ(std::filesystem::exists(outside), !dangling);
        if (!dangling) {
            std::ifstream in(outside, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), asString(userMenu()));
        }
        std::filesystem::remove(link);
    }
}

// Once the menu file reads whole, the leftovers of saves cut short beside it go; beside a file
// that did not read whole they stay.
TEST_F(MenuFaults, LeftoversOfCutSavesGoOnceTheMenuReadsWhole) {
    for (bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "whole" : "damaged");
        restart();
        Bytes menu = userMenu();
        if (!whole) menu.resize(100);
        ASSERT_TRUE(writeFile(MenuPath, asString(menu)));
        ASSERT_TRUE(writeFile(std::u16string(MenuPath) + u".new", "stale"));
        ASSERT_TRUE(writeFile(std::u16string(MenuPath) + u".tmp-Ab12Cd", "half"));
        startEditor();
        EXPECT_EQ(fileExists(std::u16string(MenuPath) + u".new"), !whole);
        EXPECT_EQ(fileExists(std::u16string(MenuPath) + u".tmp-Ab12Cd"), !whole);
        EXPECT_EQ(menuFile(), asString(menu));
    }
}

}  // namespace menu_faults_test
