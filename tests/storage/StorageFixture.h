// The running program on a phone whose storage can be made to fail: faults planted in the
// device's file layer, the editor started and driven, its message boxes answered and read.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/FileFaults.h"
#include "platform/kernel/Device.h"
#include "resources/resource.h"
#include "tests/menu/MenuBytes.h"
#include "tests/support/DeviceFixture.h"
#include "tests/support/PhoneKeys.h"

namespace storage_testing {

using menu_testing::Bytes;
using menu_testing::end;
using menu_testing::join;
using menu_testing::record;
using platform::FileFaults;
using platform::FileStep;

constexpr const char16_t* MenuPath = u"\\Program Files\\Pomodan\\default.menu";
constexpr int TreeId = 1007;
using phone_keys::Action;

inline std::string asString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A user's right menu: entries, a folder with entries, a separator; 14 records.
inline Bytes userMenu() {
    Bytes out = join({record(1, u"Pomodan"), record(0, u"联系人", u"\\Windows\\Start Menu\\Contacts.lnk")});
    for (int i = 0; i < 5; ++i) {
        std::u16string name = u"程序" + std::u16string(1, char16_t(u'A' + i));
        out = join({out, record(0, name, u"\\Windows\\" + name + u".exe", i % 2 ? u"-x" : u"")});
    }
    out = join({out, record(1, u"工具"), record(0, u"关机", u"\\Windows\\off.exe"),
                record(0, u"重启", u"\\Windows\\reset.exe"), record(0, u"便笺", u"\\Windows\\notes.exe"),
                end(), record(2, u"[--]"), record(0, u"计算器", u"\\Windows\\calc.exe"),
                record(0, u"浏览器", u"\\Windows\\iexplore.exe")});
    return join({out, end(), end()});
}

// The menu as the editor saves it after `separators` separators were added to its root.
inline Bytes withSeparators(const Bytes& menu, int separators) {
    Bytes out(menu.begin(), menu.end() - 8);  // without the root's end and the file's
    for (int i = 0; i < separators; ++i) out = join({out, record(2, u"[--]")});
    return join({out, end(), end()});
}

class StorageTest : public testing_support::DeviceFixture {
protected:
    FileFaults& faults() { return device().fileFaults(); }

    static FileFaults::Fault fault(FileStep step, unsigned nth, FileFaults::Effect effect = FileFaults::Effect::Fail,
                                   int hostError = EIO, bool andAfter = false, std::string pathPart = "default.menu") {
        FileFaults::Fault f;
        f.step = step;
        f.nth = nth;
        f.effect = effect;
        f.hostError = hostError;
        f.andAfter = andAfter;
        f.pathPart = std::move(pathPart);
        return f;
    }

    std::string host(std::u16string_view devicePath) const { return hostPath(devicePath); }
    std::optional<std::string> menuFile(const char16_t* suffix = u"") const {
        return readFile(std::u16string(MenuPath) + suffix);
    }

    // Starts the editor and answers each message box it shows on the way; returns their texts.
    std::vector<std::string> startEditor() {
        size_t from = mark();
        process = start(u"");
        std::vector<std::string> told = answerBoxes(from);
        editor = findWindow(u"Dialog", u"Pomodan");
        view = editor ? GetDlgItem(editor, TreeId) : nullptr;
        EXPECT_NE(view, nullptr);
        return told;
    }

    // Adds a separator to the right menu, as Edit > add separator with its root selected; the
    // editor saves the menu at once. Returns the texts of the message boxes it showed.
    std::vector<std::string> addSeparator() {
        size_t from = mark();
        HTREEITEM root = TreeView_GetRoot(view);
        EXPECT_TRUE(TreeView_SelectItem(view, root));
        PostMessageW(editor, WM_COMMAND, MAKEWPARAM(IDM_ADD_SEPARATOR, 0), 0);
        idle();
        return answerBoxes(from);
    }

    // The entries under the right menu's root.
    int rightEntries() {
        int n = 0;
        for (HTREEITEM at = TreeView_GetChild(view, TreeView_GetRoot(view)); at; at = TreeView_GetNextSibling(view, at))
            ++n;
        return n;
    }

    // Presses the action key while a message box is open; the box texts shown since `from`.
    std::vector<std::string> answerBoxes(size_t from) {
        for (int i = 0; i < 10; ++i) {
            size_t opened = 0, ended = 0;
            for (const std::string& line : linesSince(from)) {
                if (line.find(" message-box \"") != std::string::npos) ++opened;
                if (line.find(" message-box-end") != std::string::npos) ++ended;
            }
            if (opened == ended) break;
            press(Action);
        }
        std::vector<std::string> told;
        for (const std::string& line : linesSince(from)) {
            size_t at = line.find(" message-box \"");
            if (at == std::string::npos) continue;
            // message-box "caption" "text" type: the text.
            size_t open = line.find("\" \"", at);
            size_t close = line.rfind('"');
            if (open != std::string::npos && close > open + 3) told.push_back(line.substr(open + 3, close - open - 3));
        }
        return told;
    }

    // Every process ends and the phone boots again; the faults stay planted unless disarmed.
    void restart() {
        faults().disarm();
        reboot();
        editor = view = nullptr;
    }

    DWORD process = 0;
    HWND editor = nullptr;
    HWND view = nullptr;
};

}  // namespace storage_testing
