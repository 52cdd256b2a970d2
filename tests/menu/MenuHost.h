// A MenuTree on a tree view in a parent window whose TVN_DELETEITEM handler hands each deleted
// node to the MenuTree, which frees its MenuItem, as the editor window does, and keeps a list of
// what went; TVN_GETDISPINFO goes to the MenuTree too. Also: the menu files on the host side, and the tree written out as text.
#pragma once

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "menu/MenuTree.h"
#include "tests/menu/MenuBytes.h"
#include "tests/support/TreeViewHost.h"

namespace menu_testing {

constexpr const char16_t* ProgramFolderPath = u"\\Program Files\\Pomodan\\";
constexpr const char16_t* RightFile = u"\\Program Files\\Pomodan\\default.menu";
constexpr const char16_t* LeftFile = u"\\Program Files\\Pomodan\\left.menu";

class MenuHost {
public:
    MenuHost() {
        host.onNotify = [this](const NMTREEVIEWW& view) {
            if (view.hdr.code != TVN_DELETEITEMW) return;
            auto* item = reinterpret_cast<MenuItem*>(view.itemOld.lParam);
            if (!item) return;
            destroyed.push_back(item);
            if (tree) tree->nodeDeleted(view);
        };
        // A shortcut's picture, asked for when its row is painted, as the editor window answers.
        host.onDisplayInfo = [this](NMTVDISPINFOW& request) {
            if (tree) tree->answerPicture(request);
        };
        tree = std::make_unique<MenuTree>(host.parent, host.tree);
    }
    // The MenuTree goes first (both menus deleted, and the items it still holds freed), then the
    // window with any node left.
    ~MenuHost() { tree.reset(); }

    // The items of the subtree at `node` (null: every node), parents first.
    std::vector<MenuItem*> itemsBelow(HTREEITEM node) {
        std::vector<MenuItem*> out;
        std::vector<HTREEITEM> stack;
        if (node) stack.push_back(node);
        else
            for (HTREEITEM at = host.next(nullptr, TVGN_ROOT); at; at = host.next(at, TVGN_NEXT)) stack.push_back(at);
        std::reverse(stack.begin(), stack.end());
        while (!stack.empty()) {
            HTREEITEM at = stack.back();
            stack.pop_back();
            out.push_back(tree->itemOf(at));
            std::vector<HTREEITEM> children;
            for (HTREEITEM c = host.next(at, TVGN_CHILD); c; c = host.next(c, TVGN_NEXT)) children.push_back(c);
            stack.insert(stack.end(), children.rbegin(), children.rend());
        }
        return out;
    }

    // The whole tree as text: each node as caption(kind,image[,target][,arguments]), children in
    // brackets, top-level nodes separated by " | ". The node's text must be its caption (or
    // "[--]" for a separator).
    std::string dump() {
        std::string out;
        for (HTREEITEM at = host.next(nullptr, TVGN_ROOT); at; at = host.next(at, TVGN_NEXT)) {
            if (!out.empty()) out += " | ";
            out += dumpNode(at);
        }
        return out;
    }
    std::string dumpNode(HTREEITEM node) {
        MenuItem* item = tree->itemOf(node);
        TVITEMW fields{};
        fields.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        fields.hItem = node;
        TreeView_GetItem(host.tree, &fields);
        EXPECT_EQ(fields.iImage, fields.iSelectedImage);
        std::string out;
        if (!item) return "<no item>";
        std::u16string shown = host.text(node);
        EXPECT_EQ(shown, item->kind == Separator ? std::u16string(u"[--]") : std::u16string(item->caption.c_str()));
        out += utf8(item->caption.c_str()) + "(" + std::to_string(uint32_t(item->kind)) + "," +
               std::to_string(fields.iImage);
        if (!item->target.empty()) out += "," + utf8(item->target.c_str());
        if (!item->arguments.empty()) out += ",%" + utf8(item->arguments.c_str());
        out += ")";
        HTREEITEM child = host.next(node, TVGN_CHILD);
        if (child) {
            out += "[";
            for (bool first = true; child; child = host.next(child, TVGN_NEXT), first = false)
                out += (first ? "" : " ") + dumpNode(child);
            out += "]";
        }
        return out;
    }

    static std::string utf8(const char16_t* text) {
        std::string out;
        for (const char16_t* p = text; *p; ++p) {
            char32_t c = *p;
            if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) c = 0x10000 + ((c - 0xD800) << 10) + (*++p - 0xDC00);
            if (c < 0x80) out += char(c);
            else if (c < 0x800) out += {char(0xC0 | c >> 6), char(0x80 | (c & 63))};
            else if (c < 0x10000) out += {char(0xE0 | c >> 12), char(0x80 | ((c >> 6) & 63)), char(0x80 | (c & 63))};
            else
                out += {char(0xF0 | c >> 18), char(0x80 | ((c >> 12) & 63)), char(0x80 | ((c >> 6) & 63)),
                        char(0x80 | (c & 63))};
        }
        return out;
    }

    std::vector<MenuItem*> destroyed;  // declared first: the handler uses it until the window is gone
    tree_testing::TreeHost host;
    std::unique_ptr<MenuTree> tree;
};

// Host-side file access for a test device.
inline bool putFile(tree_testing::TestDevice& phone, const std::u16string& path, const Bytes& bytes) {
    std::ofstream out(phone.hostPath(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

inline std::optional<Bytes> getFile(tree_testing::TestDevice& phone, const std::u16string& path) {
    std::ifstream in(phone.hostPath(path), std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace menu_testing
