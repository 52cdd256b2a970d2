// The shell's file icons: programs, shortcuts, folders, the root, and nothing for the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/menu/IconTestSupport.h"

namespace file_icon_test {

using namespace icon_testing;

namespace {

constexpr COLORREF Red = 0x0000FF;

// The icon's pixels over red, or empty when the shell gives none.
std::vector<COLORREF> iconOf(const char16_t* path, UINT flags = SHGFI_ICON | SHGFI_SMALLICON) {
    SHFILEINFO information{};
    if (!SHGetFileInfo(path, 0, &information, sizeof information, flags)) {
        EXPECT_EQ(information.hIcon, nullptr);
        return {};
    }
    EXPECT_NE(information.hIcon, nullptr);
    int side = (flags & SHGFI_SMALLICON) ? 16 : 32;
    std::vector<COLORREF> pixels = drawnIcon(information.hIcon, side, Red);
    EXPECT_TRUE(DestroyIcon(information.hIcon));
    return pixels;
}

TEST(FileIconTest, EachKindOfPathGetsItsPicture) {
    tree_testing::TestDevice phone;
    writeHostFile(phone.hostPath(u"\\My Documents\\list.txt"), {'h', 'i'});
    writeHostFile(phone.hostPath(u"\\My Documents\\game.exe"), {'M', 'Z'});
    auto shortcut = [](std::string command) {
        std::string line = std::to_string(command.size()) + "#" + command;
        return std::vector<uint8_t>(line.begin(), line.end());
    };
    writeHostFile(phone.hostPath(u"\\My Documents\\gone.lnk"), shortcut("\\missing.exe"));
    writeHostFile(phone.hostPath(u"\\My Documents\\again.lnk"), shortcut("\"\\Windows\\Start Menu\\Contacts.lnk\""));
    writeHostFile(phone.hostPath(u"\\My Documents\\self.lnk"), shortcut("\"\\My Documents\\self.lnk\""));
    phone.run([] {
        auto messaging = iconOf(u"\\Windows\\tmail.exe");
        auto contacts = iconOf(u"\\Windows\\contacts.exe");
        auto startMenu = iconOf(u"\\Windows\\appman.exe");
        auto otherProgram = iconOf(u"\\My Documents\\game.exe");
        auto folder = iconOf(u"\\My Documents");
        auto root = iconOf(u"\\");
        const std::vector<std::vector<COLORREF>> distinct = {messaging, contacts, startMenu, otherProgram, folder, root};
        for (size_t i = 0; i < distinct.size(); ++i) {
            ASSERT_EQ(distinct[i].size(), 256u) << "icon " << i;
            size_t transparent = 0;
            for (COLORREF p : distinct[i]) transparent += p == Red;
            EXPECT_GT(transparent, 0u) << "icon " << i << " has no transparent pixel";
            EXPECT_LT(transparent, 250u) << "icon " << i << " is empty";
            for (size_t j = 0; j < i; ++j) EXPECT_NE(distinct[i], distinct[j]) << "icons " << i << " and " << j;
        }
        // Programs by file name, without regard to case; a shortcut shows its target's icon.
        EXPECT_EQ(iconOf(u"\\WINDOWS\\TMAIL.EXE"), messaging);
        EXPECT_EQ(iconOf(u"\\Windows\\Start Menu\\Contacts.lnk"), contacts);
        EXPECT_EQ(iconOf(u"\\My Documents\\again.lnk"), contacts);
        EXPECT_EQ(iconOf(u"\\Windows\\StartUp"), folder);
        // Nothing for documents, missing files, shortcuts to nothing, or a shortcut to itself.
        EXPECT_TRUE(iconOf(u"\\My Documents\\list.txt").empty());
        EXPECT_TRUE(iconOf(u"\\Windows\\nothing.exe").empty());
        EXPECT_TRUE(iconOf(u"\\My Documents\\gone.lnk").empty());
        EXPECT_TRUE(iconOf(u"\\My Documents\\self.lnk").empty());
        EXPECT_TRUE(iconOf(u"").empty());
        // The large icon is the same picture at 32 × 32.
        auto large = iconOf(u"\\Windows\\tmail.exe", SHGFI_ICON | SHGFI_LARGEICON);
        ASSERT_EQ(large.size(), 1024u);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) ASSERT_EQ(large[size_t(2 * y * 32 + 2 * x)], messaging[size_t(y * 16 + x)]);
    });
}

TEST(FileIconTest, NameAndAttributes) {
    tree_testing::TestDevice phone;
    phone.run([] {
        SHFILEINFO information{};
        ASSERT_NE(SHGetFileInfo(u"\\Windows\\tmail.exe", 0, &information, sizeof information,
                                SHGFI_DISPLAYNAME | SHGFI_ATTRIBUTES),
                  0u);
        EXPECT_EQ(std::u16string(information.szDisplayName), u"tmail.exe");
        EXPECT_EQ(information.dwAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
        EXPECT_EQ(information.hIcon, nullptr);
        EXPECT_EQ(SHGetFileInfo(u"\\Windows\\tmail.exe", 0, &information, sizeof information - 1, SHGFI_ICON), 0u);
        EXPECT_EQ(SHGetFileInfo(nullptr, 0, &information, sizeof information, SHGFI_ICON), 0u);
    });
}

}  // namespace

// The shell keeps its pictures: two icons of one file are handles of their own (destroying one
// leaves the other whole), and a shortcut that is written anew shows its new target at once.
TEST(FileIconTest, KeptPicturesFollowTheFilesAndOutliveEachHandle) {
    tree_testing::TestDevice phone;
    auto shortcut = [](std::string command) {
        std::string line = std::to_string(command.size()) + "#" + command;
        return std::vector<uint8_t>(line.begin(), line.end());
    };
    const std::u16string link = u"\\My Documents\\mail.lnk";
    writeHostFile(phone.hostPath(link), shortcut("\\Windows\\tmail.exe"));
    std::string host = phone.hostPath(link);
    phone.run([&] {
        auto messaging = iconOf(u"\\Windows\\tmail.exe");
        auto notes = iconOf(u"\\Windows\\notes.exe");
        ASSERT_NE(messaging, notes);
        SHFILEINFO first{}, second{};
        ASSERT_TRUE(SHGetFileInfo(u"\\Windows\\tmail.exe", 0, &first, sizeof first, SHGFI_ICON | SHGFI_SMALLICON));
        ASSERT_TRUE(SHGetFileInfo(u"\\Windows\\tmail.exe", 0, &second, sizeof second, SHGFI_ICON | SHGFI_SMALLICON));
        EXPECT_NE(first.hIcon, second.hIcon);
        EXPECT_TRUE(DestroyIcon(first.hIcon));
        EXPECT_FALSE(DestroyIcon(first.hIcon));
        EXPECT_EQ(drawnIcon(second.hIcon, 16, Red), messaging);
        EXPECT_TRUE(DestroyIcon(second.hIcon));
        EXPECT_EQ(iconOf(u"\\Windows\\tmail.exe"), messaging);

        // The shortcut, read and then written again at once (same size, same second).
        EXPECT_EQ(iconOf(link.c_str()), messaging);
        writeHostFile(host, shortcut("\\Windows\\notes.exe"));
        EXPECT_EQ(iconOf(link.c_str()), notes);
        writeHostFile(host, shortcut("\\Windows\\tmail.exe"));
        EXPECT_EQ(iconOf(link.c_str()), messaging);
    });
}

}  // namespace file_icon_test
