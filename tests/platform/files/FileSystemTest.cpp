// The device's files on a host folder: path mapping and refusal, case, the file calls' rules.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/files/DeviceFile.h"
#include "platform/files/FileSearch.h"
#include "platform/files/FileSystem.h"
#include "platform/text/Utf.h"
#include "tests/platform/files/TempFolder.h"

namespace file_system_test {

namespace {

using platform::DeviceFile;
using platform::FileSystem;

class FileSystemTest : public ::testing::Test {
protected:
    FileSystemTest() : files(folder.path() + "/files") {}

    std::string root() const { return folder.path() + "/files"; }
    void put(const std::string& relative, const std::string& bytes) const { folder.write("files/" + relative, bytes); }
    std::string content(const std::string& relative) const { return folder.read("files/" + relative); }
    bool hostHas(const std::string& relative) const { return folder.exists("files/" + relative); }

    std::shared_ptr<DeviceFile> open(std::u16string_view path, DWORD access, DWORD disposition, DWORD share = 0) {
        return std::dynamic_pointer_cast<DeviceFile>(files.open(path, access, share, disposition, 0));
    }
    std::string readAll(std::u16string_view path) {
        auto file = open(path, GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ);
        if (!file) return "<cannot open>";
        std::string out(4096, '\0');
        DWORD n = 0;
        EXPECT_TRUE(file->read(out.data(), DWORD(out.size()), &n));
        out.resize(n);
        return out;
    }
    std::vector<std::string> hostListing(const std::string& dir) const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testfiles::TempFolder folder;
    FileSystem files;
};

TEST_F(FileSystemTest, PathsThatWouldLeaveTheFolderAreRefusedNeverFollowed) {
    put("a/inside.txt", "x");
    std::u16string tooLong = u"\\" + std::u16string(259, u'n');  // 260 characters: no room for the terminator
    std::u16string longest = u"\\" + std::u16string(258, u'n');  // 259: fits
    struct Case {
        std::u16string path;
        DWORD error;
    } cases[] = {
        {u"..\\x", ERROR_INVALID_NAME},
        {u"\\..", ERROR_INVALID_NAME},
        {u"\\a\\..\\..\\etc", ERROR_INVALID_NAME},
        {u"\\a\\.\\inside.txt", ERROR_INVALID_NAME},
        {u"/a/../../x", ERROR_INVALID_NAME},
        {u"\\a\\...", ERROR_INVALID_NAME},
        {u"C:\\x", ERROR_INVALID_NAME},
        {u"\\a\\inside.txt:stream", ERROR_INVALID_NAME},
        {u"\\\\server\\share\\x", ERROR_INVALID_NAME},
        {u"\\a\\x<y", ERROR_INVALID_NAME},
        {u"\\a\\x|y", ERROR_INVALID_NAME},
        {u"\\a\\*", ERROR_INVALID_NAME},  // wildcards only in searches
        {u"\\a\\x\ty", ERROR_INVALID_NAME},
        {std::u16string(u"\\a\0b", 4), ERROR_INVALID_NAME},
        {tooLong, ERROR_PATH_NOT_FOUND},
        {u"", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(files.hostPath(c.path, true)) << platform::toUtf8(c.path);
        EXPECT_EQ(GetLastError(), c.error) << platform::toUtf8(c.path);
        SetLastError(0);
        EXPECT_EQ(files.open(c.path, GENERIC_WRITE, 0, CREATE_ALWAYS, 0), nullptr) << platform::toUtf8(c.path);
        EXPECT_EQ(GetLastError(), c.error) << platform::toUtf8(c.path);
        EXPECT_FALSE(files.createDirectory(c.path)) << platform::toUtf8(c.path);
    }
    // Nothing appeared beside the files folder or above it.
    EXPECT_EQ(hostListing(folder.path()), std::vector<std::string>{"files"});
    EXPECT_EQ(hostListing(root()), std::vector<std::string>{"a"});

    EXPECT_TRUE(files.hostPath(longest, true));
}

TEST_F(FileSystemTest, SeparatorsAndRelativePathsMapBelowTheRoot) {
    put("a/b/c.txt", "x");
    const std::string want = root() + "/a/b/c.txt";
    for (std::u16string path : {u"\\a\\b\\c.txt", u"\\a/b\\c.txt", u"/a/b/c.txt", u"a\\b\\c.txt", u"\\a\\\\b\\c.txt"})
        EXPECT_EQ(files.hostPath(path, false).value_or("<none>"), want) << platform::toUtf8(path);
    EXPECT_EQ(files.hostPath(u"\\", false).value_or("<none>"), root());
    EXPECT_EQ(files.hostPath(u"\\a\\b\\", false).value_or("<none>"), root() + "/a/b");
}

TEST_F(FileSystemTest, NamesMatchWithoutCaseAndKeepTheCaseTheyWereMadeWith) {
    put("Windows/Start Menu/Contacts.lnk", "22#\"\\Windows\\contacts.exe\"");
    EXPECT_EQ(files.hostPath(u"\\WINDOWS\\start menu\\CONTACTS.LNK", false).value_or("<none>"),
              root() + "/Windows/Start Menu/Contacts.lnk");

    // A new name keeps its case; the folders on the way keep theirs.
    auto made = open(u"\\windows\\START MENU\\My Notes.TXT", GENERIC_WRITE, CREATE_NEW);
    ASSERT_TRUE(made);
    made.reset();
    EXPECT_TRUE(hostHas("Windows/Start Menu/My Notes.TXT"));
    EXPECT_TRUE(files.createDirectory(u"\\Windows\\StartUp"));
    EXPECT_TRUE(hostHas("Windows/StartUp"));
    EXPECT_FALSE(files.createDirectory(u"\\WINDOWS\\startup"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);

    // Creating again in another case opens the same file, not a second one.
    auto again = open(u"\\WINDOWS\\start menu\\my notes.txt", GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_TRUE(again);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    DWORD n = 0;
    EXPECT_TRUE(again->write("new", 3, &n));
    again.reset();
    EXPECT_EQ(hostListing(root() + "/Windows/Start Menu"), (std::vector<std::string>{"Contacts.lnk", "My Notes.TXT"}));
    EXPECT_EQ(content("Windows/Start Menu/My Notes.TXT"), "new");

    // Greek and full-width names match too.
    put("\xCE\x94\xCE\xB5\xCE\xBB\xCF\x84\xCE\xB1.txt", "g");  // Δελτα.txt
    EXPECT_TRUE(files.hostPath(u"\\\u03B4\u0395\u039B\u03A4\u0391.TXT", false));
}

// A folder's names are looked up in a listing read once; whatever changes the folder, the host or
// the device, is seen at the next look-up. The folder is left to settle first, so that its listing
// is the one kept (a folder changed just now is read again at every look-up).
TEST_F(FileSystemTest, NamesInOtherCaseFollowTheFolderAsItChanges) {
    put("Programs/ReadMe.txt", "r");
    put("Programs/Tool.exe", "t");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    auto found = [&](std::u16string_view path) { return files.hostPath(path, false).value_or("<none>"); };
    const std::string programs = root() + "/Programs";
    EXPECT_EQ(found(u"\\programs\\README.TXT"), programs + "/ReadMe.txt");
    EXPECT_EQ(found(u"\\PROGRAMS\\missing.exe"), "<none>");

    // The host renames, adds and removes entries behind the device's back.
    std::filesystem::rename(programs + "/ReadMe.txt", programs + "/Notes.txt");
    put("Programs/Missing.EXE", "m");
    EXPECT_EQ(found(u"\\programs\\README.TXT"), "<none>");
    EXPECT_EQ(found(u"\\programs\\notes.TXT"), programs + "/Notes.txt");
    EXPECT_EQ(found(u"\\PROGRAMS\\missing.exe"), programs + "/Missing.EXE");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(found(u"\\programs\\tool.EXE"), programs + "/Tool.exe");
    std::filesystem::remove(programs + "/Tool.exe");
    put("Programs/TOOL.exe", "T");
    put("Programs/tool.Exe", "t");
    EXPECT_EQ(found(u"\\programs\\tool.EXE"), programs + "/TOOL.exe");  // the least host name of those that match
    EXPECT_EQ(found(u"\\programs\\tool.Exe"), programs + "/tool.Exe");  // the spelling as given first

    // The device's own changes: a new file, a rename, a deletion.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(found(u"\\programs\\new.txt"), "<none>");
    ASSERT_TRUE(open(u"\\Programs\\New.txt", GENERIC_WRITE, CREATE_NEW));
    EXPECT_EQ(found(u"\\programs\\new.txt"), programs + "/New.txt");
    EXPECT_TRUE(files.moveFile(u"\\Programs\\New.txt", u"\\Programs\\Old.txt"));
    EXPECT_EQ(found(u"\\programs\\new.txt"), "<none>");
    EXPECT_TRUE(files.deleteFile(u"\\Programs\\Old.txt"));
    EXPECT_EQ(found(u"\\programs\\OLD.txt"), "<none>");
}

TEST_F(FileSystemTest, MissingFilesAndFoldersGiveTheirOwnErrors) {
    put("dir/file.txt", "x");
    struct Case {
        const char16_t* path;
        bool forCreate;
        DWORD error;  // 0: found
    } cases[] = {
        {u"\\dir\\missing.txt", false, ERROR_FILE_NOT_FOUND},
        {u"\\dir\\missing.txt", true, 0},
        {u"\\nodir\\file.txt", false, ERROR_PATH_NOT_FOUND},
        {u"\\nodir\\file.txt", true, ERROR_PATH_NOT_FOUND},
        {u"\\dir\\file.txt\\below", true, ERROR_PATH_NOT_FOUND},  // a file is no folder
    };
    for (const Case& c : cases) {
        SetLastError(0);
        bool found = files.hostPath(c.path, c.forCreate).has_value();
        EXPECT_EQ(found, c.error == 0) << platform::toUtf8(c.path);
        if (c.error) EXPECT_EQ(GetLastError(), c.error) << platform::toUtf8(c.path);
    }
    EXPECT_EQ(files.attributes(u"\\dir\\missing.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FileSystemTest, HostLinksAreNotFollowed) {
    folder.write("outside.txt", "secret");
    ASSERT_EQ(::symlink((folder.path() + "/outside.txt").c_str(), (root() + "/link.txt").c_str()), 0);
    ASSERT_EQ(::symlink(folder.path().c_str(), (root() + "/up").c_str()), 0);
    EXPECT_FALSE(files.hostPath(u"\\link.txt", false));
    EXPECT_FALSE(files.hostPath(u"\\up\\outside.txt", true));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(files.open(u"\\link.txt", GENERIC_WRITE, 0, CREATE_ALWAYS, 0), nullptr);
    EXPECT_EQ(folder.read("outside.txt"), "secret");
    WIN32_FIND_DATAW data;
    EXPECT_EQ(files.findFirst(u"\\*", &data), nullptr);
}

// What is no entry of the device (a host link, a pipe) is refused as a leaf to make, whether its
// folder's listing is read afresh or kept from an earlier look-up; a name nothing bears may be
// made, in a folder whose listing says so.
TEST_F(FileSystemTest, LinksAndPipesAreRefusedFromAKeptListingToo) {
    put("plain.txt", "x");
    folder.write("outside.txt", "secret");
    ASSERT_EQ(::symlink((folder.path() + "/outside.txt").c_str(), (root() + "/link.txt").c_str()), 0);
    ASSERT_EQ(::mkfifo((root() + "/pipe").c_str(), 0600), 0);
    // Long enough after the changes for the listing to be kept.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    for (int round = 0; round < 2; ++round) {  // read afresh, then the kept listing
        for (const char16_t* path : {u"\\link.txt", u"\\pipe", u"\\LINK.TXT\\below"}) {
            SetLastError(0);
            EXPECT_FALSE(files.hostPath(path, true)) << round << " " << platform::toUtf8(path);
        }
        SetLastError(0);
        EXPECT_FALSE(files.hostPath(u"\\pipe", true));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << round;
        EXPECT_FALSE(files.hostPath(u"\\link.txt", true));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << round;
        EXPECT_EQ(files.open(u"\\link.txt", GENERIC_WRITE, 0, CREATE_ALWAYS, 0), nullptr);
        EXPECT_EQ(files.hostPath(u"\\new.txt", true), root() + "/new.txt") << round;
        EXPECT_EQ(files.attributes(u"\\new.txt"), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
        EXPECT_NE(files.attributes(u"\\PLAIN.txt"), INVALID_FILE_ATTRIBUTES);
    }
    EXPECT_EQ(folder.read("outside.txt"), "secret");
}

TEST_F(FileSystemTest, CreationDispositions) {
    struct Case {
        DWORD disposition;
        bool exists;
        bool opens;
        DWORD error;        // the last error after the call
        const char* after;  // the file's content afterwards, null when there is none
    } cases[] = {
        {CREATE_NEW, false, true, NO_ERROR, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, NO_ERROR, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, NO_ERROR, "old"},
        {OPEN_ALWAYS, false, true, NO_ERROR, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, NO_ERROR, ""},
        {0, true, false, ERROR_INVALID_PARAMETER, "old"},
        {6, true, false, ERROR_INVALID_PARAMETER, "old"},
    };
    for (const Case& c : cases) {
        std::error_code ignored;
        std::filesystem::remove(root() + "/f.txt", ignored);
        if (c.exists) put("f.txt", "old");
        SetLastError(12345);
        auto file = open(u"\\f.txt", GENERIC_READ | GENERIC_WRITE, c.disposition);
        EXPECT_EQ(file != nullptr, c.opens) << c.disposition << " exists " << c.exists;
        EXPECT_EQ(GetLastError(), c.error) << c.disposition << " exists " << c.exists;
        file.reset();
        EXPECT_EQ(hostHas("f.txt"), c.after != nullptr) << c.disposition;
        if (c.after) EXPECT_EQ(content("f.txt"), c.after) << c.disposition;
    }
    // A folder is not a file.
    put("sub/x", "");
    EXPECT_EQ(open(u"\\sub", GENERIC_READ, OPEN_EXISTING), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(FileSystemTest, ReadWriteSeekAndSize) {
    auto file = open(u"\\data.bin", GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
    ASSERT_TRUE(file);
    DWORD n = 0;
    ASSERT_TRUE(file->write("hello world", 11, &n));
    EXPECT_EQ(n, 11u);
    EXPECT_EQ(file->size(nullptr), 11u);
    EXPECT_EQ(file->setPointer(6, nullptr, FILE_BEGIN), 6u);
    char buffer[16] = {};
    ASSERT_TRUE(file->read(buffer, 10, &n));
    EXPECT_EQ(n, 5u);  // fewer at the end, and still success
    EXPECT_EQ(std::string(buffer, n), "world");
    ASSERT_TRUE(file->read(buffer, 10, &n));
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(file->setPointer(-5, nullptr, FILE_END), 6u);
    EXPECT_EQ(file->setPointer(-2, nullptr, FILE_CURRENT), 4u);
    EXPECT_EQ(file->setPointer(-5, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(file->setPointer(4, nullptr, FILE_BEGIN), 4u);  // the failed seek moved nothing
    LONG high = 0;
    EXPECT_EQ(file->setPointer(2, &high, FILE_CURRENT), 6u);
    EXPECT_EQ(high, 0);
    ASSERT_TRUE(file->setEnd());
    EXPECT_EQ(file->size(nullptr), 6u);
    EXPECT_TRUE(file->flush());
    file.reset();
    EXPECT_EQ(content("data.bin"), "hello ");

    // Access is checked: a file opened for reading does not write, and the other way round.
    auto reader = open(u"\\data.bin", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ);
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->write("x", 1, &n));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    auto writer = open(u"\\other.bin", GENERIC_WRITE, CREATE_NEW);
    ASSERT_TRUE(writer);
    EXPECT_FALSE(writer->read(buffer, 1, &n));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(FileSystemTest, SharingModesAreHonoured) {
    put("shared.txt", "abc");
    struct Case {
        DWORD firstAccess, firstShare, secondAccess, secondShare;
        bool secondOpens;
    } cases[] = {
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
        {GENERIC_READ, 0, GENERIC_READ, FILE_SHARE_READ, false},
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, false},  // the second must let the writer write
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
        {GENERIC_READ, 0, 0, 0, true},  // asking for neither reading nor writing shares with anything
    };
    for (const Case& c : cases) {
        auto first = open(u"\\shared.txt", c.firstAccess, OPEN_EXISTING, c.firstShare);
        ASSERT_TRUE(first);
        auto second = open(u"\\SHARED.TXT", c.secondAccess, OPEN_EXISTING, c.secondShare);
        EXPECT_EQ(second != nullptr, c.secondOpens) << std::hex << c.firstAccess << "/" << c.firstShare << " then "
                                                    << c.secondAccess << "/" << c.secondShare;
        if (!c.secondOpens) EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    }
    // An open file cannot be deleted or moved; once its last handle goes, it can.
    auto held = open(u"\\shared.txt", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ);
    EXPECT_FALSE(files.deleteFile(u"\\shared.txt"));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(files.moveFile(u"\\shared.txt", u"\\moved.txt"));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    held.reset();
    EXPECT_TRUE(files.deleteFile(u"\\shared.txt"));
    EXPECT_FALSE(hostHas("shared.txt"));
}

TEST_F(FileSystemTest, CopyFileOverwritesOnlyWhenAllowed) {
    struct Case {
        bool targetExists;
        bool failIfExists;
        bool ok;
        DWORD error;
        const char* after;
    } cases[] = {
        {false, true, true, 0, "source"},
        {false, false, true, 0, "source"},
        {true, false, true, 0, "source"},
        {true, true, false, ERROR_FILE_EXISTS, "target"},
    };
    put("from.txt", "source");
    for (const Case& c : cases) {
        std::error_code ignored;
        std::filesystem::remove(root() + "/To.txt", ignored);
        if (c.targetExists) put("To.txt", "target");
        SetLastError(0);
        EXPECT_EQ(files.copyFile(u"\\FROM.txt", u"\\to.TXT", c.failIfExists), c.ok)
            << "exists " << c.targetExists << " failIfExists " << c.failIfExists;
        if (!c.ok) EXPECT_EQ(GetLastError(), c.error);
        // An overwritten target keeps its own name's case; a new one takes the case given.
        std::string name = c.targetExists ? "To.txt" : "to.TXT";
        EXPECT_EQ(content(name), c.after);
        std::filesystem::remove(root() + "/" + name, ignored);
    }
    EXPECT_EQ(content("from.txt"), "source");

    EXPECT_FALSE(files.copyFile(u"\\missing.txt", u"\\x.txt", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(files.copyFile(u"\\from.txt", u"\\nodir\\x.txt", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(files.copyFile(u"\\from.txt", u"\\From.TXT", FALSE));  // onto itself
    EXPECT_EQ(content("from.txt"), "source");
    // A read-only target is not overwritten.
    put("locked.txt", "keep");
    ASSERT_TRUE(files.setAttributes(u"\\locked.txt", FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(files.copyFile(u"\\from.txt", u"\\locked.txt", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(content("locked.txt"), "keep");
    EXPECT_EQ(hostListing(root()), (std::vector<std::string>{"from.txt", "locked.txt"}));  // no temporaries left
}

TEST_F(FileSystemTest, AttributesReadOnlyAndFolders) {
    put("dir/file.txt", "12345");
    EXPECT_EQ(files.attributes(u"\\dir"), DWORD(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(files.attributes(u"\\"), DWORD(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(files.attributes(u"\\DIR\\FILE.TXT"), DWORD(FILE_ATTRIBUTE_ARCHIVE));

    ASSERT_TRUE(files.setAttributes(u"\\dir\\file.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(files.attributes(u"\\dir\\file.txt"), DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(open(u"\\dir\\file.txt", GENERIC_WRITE, OPEN_EXISTING), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(open(u"\\dir\\file.txt", GENERIC_READ, OPEN_EXISTING));
    EXPECT_FALSE(files.deleteFile(u"\\dir\\file.txt"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // Read-only lives on in the host's write bits, for a device started afresh on this folder.
    {
        FileSystem later(root());
        EXPECT_TRUE(later.attributes(u"\\dir\\file.txt") & FILE_ATTRIBUTE_READONLY);
    }

    ASSERT_TRUE(files.setAttributes(u"\\dir\\file.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(files.attributes(u"\\dir\\file.txt"), DWORD(FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(files.deleteFile(u"\\dir\\file.txt"));

    // Deleting a folder, removing a file as a folder, removing a folder that is not empty.
    put("full/x", "");
    EXPECT_FALSE(files.deleteFile(u"\\full"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(files.removeDirectory(u"\\full\\x"));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    EXPECT_FALSE(files.removeDirectory(u"\\full"));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_FALSE(files.removeDirectory(u"\\"));
    EXPECT_TRUE(files.removeDirectory(u"\\DIR"));
    EXPECT_FALSE(hostHas("dir"));
}

TEST_F(FileSystemTest, MoveFileRenamesMovesAndChangesCase) {
    put("a/one.txt", "1");
    put("b/two.txt", "2");
    EXPECT_TRUE(files.moveFile(u"\\A\\ONE.TXT", u"\\b\\One.txt"));
    EXPECT_EQ(content("b/One.txt"), "1");
    EXPECT_FALSE(hostHas("a/one.txt"));
    // Onto an existing name: refused, both kept.
    EXPECT_FALSE(files.moveFile(u"\\b\\one.txt", u"\\b\\TWO.txt"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(content("b/two.txt"), "2");
    // Only the case changes.
    EXPECT_TRUE(files.moveFile(u"\\b\\two.txt", u"\\b\\Two.TXT"));
    EXPECT_EQ(hostListing(root() + "/b"), (std::vector<std::string>{"One.txt", "Two.TXT"}));
    // Folders move with what is in them, but not into themselves.
    EXPECT_TRUE(files.moveFile(u"\\b", u"\\a\\c"));
    EXPECT_EQ(content("a/c/Two.TXT"), "2");
    EXPECT_FALSE(files.moveFile(u"\\a", u"\\a\\c\\d"));
    EXPECT_TRUE(hostHas("a/c/One.txt"));
}

TEST_F(FileSystemTest, FindFirstFileMatchesPatterns) {
    put("toolkit/a.btr", "aaa");
    put("toolkit/B.BTR", "b");
    put("toolkit/c.txt", "");
    put("toolkit/noext", "");
    put("toolkit/x.btrx", "");
    put("toolkit/sub/inner.btr", "");
    struct Case {
        const char16_t* pattern;
        std::vector<std::string> names;  // empty: nothing found
        DWORD error;
    } cases[] = {
        {u"\\toolkit\\*.btr", {"a.btr", "B.BTR"}, 0},
        {u"\\TOOLKIT\\*.BTR", {"a.btr", "B.BTR"}, 0},
        {u"\\toolkit\\*", {"a.btr", "B.BTR", "c.txt", "noext", "sub", "x.btrx"}, 0},
        {u"\\toolkit\\*.*", {"a.btr", "B.BTR", "c.txt", "noext", "sub", "x.btrx"}, 0},
        {u"/toolkit/?.txt", {"c.txt"}, 0},
        {u"\\toolkit\\*E*", {"noext"}, 0},
        {u"\\toolkit\\*.btr?", {"x.btrx"}, 0},
        {u"\\toolkit\\noext.*", {"noext"}, 0},
        {u"\\toolkit\\b.btr", {"B.BTR"}, 0},
        {u"\\toolkit", {"toolkit"}, 0},
        {u"\\toolkit\\nothing*", {}, ERROR_FILE_NOT_FOUND},
        {u"\\missing\\*", {}, ERROR_PATH_NOT_FOUND},
        {u"\\toolkit\\..\\*", {}, ERROR_INVALID_NAME},
        {u"\\tool*\\*", {}, ERROR_INVALID_NAME},  // wildcards only in the last component
    };
    for (const Case& c : cases) {
        WIN32_FIND_DATAW data;
        SetLastError(0);
        auto search = files.findFirst(c.pattern, &data);
        std::vector<std::string> names;
        if (search) {
            do names.push_back(platform::toUtf8(data.cFileName));
            while (search->next(&data));
            EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        } else {
            EXPECT_EQ(GetLastError(), c.error) << platform::toUtf8(c.pattern);
        }
        EXPECT_EQ(names, c.names) << platform::toUtf8(c.pattern);
    }

    WIN32_FIND_DATAW data;
    auto search = files.findFirst(u"\\toolkit\\*", &data);
    ASSERT_TRUE(search);
    EXPECT_EQ(platform::toUtf8(data.cFileName), "a.btr");
    EXPECT_EQ(data.nFileSizeLow, 3u);
    EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_ARCHIVE));
    while (platform::toUtf8(data.cFileName) != "sub") ASSERT_TRUE(search->next(&data));
    EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
}

TEST_F(FileSystemTest, StreamDevicesOpenByName) {
    struct Backlight : platform::KernelObject {
        DWORD access = 0;
    };
    files.addStreamDevice(u"BKL1:", [](DWORD access) {
        auto device = std::make_shared<Backlight>();
        device->access = access;
        return device;
    });
    auto object = std::dynamic_pointer_cast<Backlight>(files.open(u"bkl1:", GENERIC_READ, 0, OPEN_EXISTING, 0));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->access, GENERIC_READ);
    EXPECT_EQ(files.open(u"BKL2:", GENERIC_READ, 0, OPEN_EXISTING, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

}  // namespace

}  // namespace file_system_test
