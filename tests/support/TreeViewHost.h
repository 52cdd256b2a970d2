// The tree view tests' parent window, with a tree view child; the device they run on is the
// shared ProgramTestDevice.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/windows.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProgramTestDevice.h"

namespace tree_testing {

using TestDevice = testing_support::ProgramTestDevice;

// The parent window. Its procedure checks that each WM_NOTIFY comes from the tree view, answers
// with `answer` (a non-zero answer refuses a selection change or an expansion), and hands the
// notification to `onNotify` when set. What the parent is told, in order, is for a
// MessageRecorder on `parent` to see.
class TreeHost {
public:
    static constexpr int TreeId = 1007;

    explicit TreeHost(DWORD treeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                      int width = 236, int height = 200) {
        WNDCLASSW description{};
        description.lpfnWndProc = &TreeHost::procedure;
        description.lpszClassName = u"TreeTestHost";
        RegisterClassW(&description);
        parent = CreateWindowExW(0, u"TreeTestHost", u"host", WS_POPUP, 0, 0, 240, 320, nullptr, nullptr, nullptr,
                                 nullptr);
        SetWindowLongW(parent, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
        tree = CreateWindowExW(0, WC_TREEVIEW, u"", treeStyle, 0, 0, width, height, parent,
                               reinterpret_cast<HMENU>(TreeId), nullptr, nullptr);
    }
    ~TreeHost() {
        if (IsWindow(parent)) DestroyWindow(parent);
    }

    HTREEITEM insert(HTREEITEM parentNode, HTREEITEM after, const char16_t* text, LPARAM param = 0, int image = 0) {
        TVINSERTSTRUCTW insert{};
        insert.hParent = parentNode;
        insert.hInsertAfter = after;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        insert.item.pszText = const_cast<char16_t*>(text);
        insert.item.lParam = param;
        insert.item.iImage = image;
        insert.item.iSelectedImage = image;
        return TreeView_InsertItem(tree, &insert);
    }
    HTREEITEM next(HTREEITEM node, UINT code) { return TreeView_GetNextItem(tree, node, code); }
    std::u16string text(HTREEITEM node) {
        char16_t buffer[300] = {};
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = node;
        item.pszText = buffer;
        item.cchTextMax = 300;
        if (!TreeView_GetItem(tree, &item)) return u"<none>";
        return buffer;
    }
    // The text as plain ASCII (for Latin test texts); "-" for no node.
    std::string name(HTREEITEM node) {
        if (!node) return "-";
        std::string out;
        for (char16_t c : text(node)) out += char(c);
        return out;
    }
    UINT state(HTREEITEM node, UINT mask = 0xFFFFFFFFu) {
        TVITEMW item{};
        item.mask = TVIF_STATE;
        item.hItem = node;
        item.stateMask = mask;
        TreeView_GetItem(tree, &item);
        return item.state;
    }
    // The texts of the children of `node` (null: the top level), joined by spaces, read forwards
    // with TVGN_NEXT, and checked backwards with TVGN_PREVIOUS and TVGN_PARENT on the way.
    std::string children(HTREEITEM node) {
        std::string out;
        std::vector<HTREEITEM> forwards;
        for (HTREEITEM at = next(node, TVGN_CHILD); at; at = next(at, TVGN_NEXT)) forwards.push_back(at);
        HTREEITEM last = forwards.empty() ? nullptr : forwards.back();
        std::vector<HTREEITEM> backwards;
        for (HTREEITEM at = last; at; at = next(at, TVGN_PREVIOUS)) backwards.insert(backwards.begin(), at);
        EXPECT_EQ(forwards, backwards) << "the previous links disagree with the next links";
        for (HTREEITEM at : forwards) {
            EXPECT_EQ(next(at, TVGN_PARENT), node) << "a child names another parent";
            if (!out.empty()) out += ' ';
            for (char16_t c : text(at)) out += char(c);
        }
        return out;
    }

    LRESULT answer = 0;
    std::function<void(const NMTREEVIEWW&)> onNotify;
    // TVN_GETDISPINFO, which carries an NMTVDISPINFOW the handler fills in (onNotify is not told).
    std::function<void(NMTVDISPINFOW&)> onDisplayInfo;
    HWND parent = nullptr;
    HWND tree = nullptr;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* host = reinterpret_cast<TreeHost*>(GetWindowLongW(window, GWL_USERDATA));
        if (message == WM_NOTIFY && host) {
            const auto* view = reinterpret_cast<const NMTREEVIEWW*>(lParam);
            EXPECT_EQ(view->hdr.hwndFrom, host->tree);
            EXPECT_EQ(view->hdr.idFrom, UINT_PTR(TreeId));
            EXPECT_EQ(wParam, WPARAM(TreeId));
            if (view->hdr.code == TVN_GETDISPINFOW) {
                if (host->onDisplayInfo) host->onDisplayInfo(*reinterpret_cast<NMTVDISPINFOW*>(lParam));
                return 0;
            }
            if (host->onNotify) host->onNotify(*view);
            return host->answer;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

}  // namespace tree_testing
