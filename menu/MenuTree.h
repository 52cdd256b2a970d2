// Both menus as two top-level nodes of the editor's tree view. The tree view is the model: each
// node carries a pointer to its MenuItem as item data. MenuTree makes the items and owns them: an
// item goes when its node is deleted (the tree view's parent hands each TVN_DELETEITEM to
// nodeDeleted), and those still held go with the MenuTree. MenuTree knows the control, the two
// roots, the node marked by the last cut and the editor window; every access to the control is a
// message.
//
// The file operations (loadMenus ... createDefaultMenu) are defined in MenuFile.cpp.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "menu/FileStamp.h"
#include "menu/IconList.h"
#include "menu/MenuIcons.h"
#include "menu/MenuItem.h"
#include "menu/MenuKey.h"
#include "menu/PopupBuilder.h"
#include "menu/ToolCode.h"
#include "platform/windows.h"

class MenuTree {
public:
    // Sets the cut node and both roots to none. The menus are loaded afterwards by loadMenus.
    MenuTree(HWND ownerWindow, HWND treeView);
    // Deletes the Left menu, then the Right menu.
    virtual ~MenuTree();
    MenuTree(const MenuTree&) = delete;
    MenuTree& operator=(const MenuTree&) = delete;

    // The MenuItem a node carries; null for no node.
    MenuItem* itemOf(HTREEITEM node) const;
    // The tree view deleted a node (its TVN_DELETEITEM, which the parent window hands on): the
    // item the node carried, if this MenuTree made it, goes with it.
    void nodeDeleted(const NMTREEVIEWW& notice);
    // The MenuKey of the menu that holds the node, or NoMenu (-1) for no node.
    int menuOf(HTREEITEM node) const;
    // Deletes that menu's root with its subtree, if it exists; the root field is left as it is.
    void deleteMenu(int key);
    // Moves a node and its descendants under `newParent` after `insertAfter` (a sibling,
    // TVI_FIRST or TVI_LAST): same texts, pictures, order and MenuItems; state bits are not
    // carried over. Returns the new node (null, with nothing changed, for a move into the node's
    // own subtree).
    HTREEITEM moveSubtree(HTREEITEM node, HTREEITEM newParent, HTREEITEM insertAfter);
    // Saves that menu when the key names a menu whose root exists.
    void commit(int key);
    // Expands or collapses the selected node, or, for a collapse of a node without children,
    // the folder that holds it.
    void expandOrCollapse(bool expand);

    // A new entry at `place` (TVI_ROOT for a new top-level node; a root or folder takes it as
    // its last child; any other node gets it right before itself). An image of -1 lets the kind
    // choose. Returns the new node.
    HTREEITEM insertItem(HTREEITEM place, const WCHAR* caption, const WCHAR* target, const WCHAR* arguments,
                         MenuItemKind kind, int image);

    // --- The menu files (MenuFile.cpp) ---
    // Reads both files, `firstKey`'s first; true when at least one root exists.
    bool loadMenus(int firstKey);
    // Reads one file. Only when it is not there is the full default menu made and written; a
    // file that fails to open gives a root alone and a notice, and is left as it is. A file that
    // does not read whole (or did not open) is copied aside before the first save over it.
    HTREEITEM loadMenuFile(const WCHAR* path, int key);
    // Reads records into `parent` (TVI_ROOT: the top level) until the level ends; returns the
    // last top-level node inserted.
    HTREEITEM readLevel(HANDLE file, HTREEITEM parent);
    // Writes that menu's file; false for a key other than Right or Left. A failure is told
    // (the file and the reason); the menu stays as it is in the tree for the next save.
    bool saveMenu(int key);
    // Replaces the file durably; false with the last error.
    bool writeMenuFile(const WCHAR* path, HTREEITEM root);
    void writeNode(std::string& file, HTREEITEM node);
    // The default menu's root, as the last top-level node: "Pomodan" or "Lomodan", and when
    // `full` the editor entry and (right menu, when the phone has it) the contacts entry.
    HTREEITEM createDefaultMenu(bool full, int key);

    // --- Menu files changed by another program (MenuReload.cpp) ---
    // Remembers what that menu's file is now, at `path`: the file the menu was read from or saved to.
    void noteFile(int key, const std::u16string& path);
    // When the file noted for that menu is no longer what was noted (an import on the desk, a sync
    // or an editor replaced or rewrote it), reads it again into the tree, where the menu was, and
    // rebuilds its popup; true then. A cut entry in that menu is the editor's own state: the menu
    // stays as it is in the tree (its next save replaces the file), and the user is told once per
    // change. A file that is gone, or `mayReload` false (an editor dialog is open on the tree),
    // changes nothing. Kept: the file differs and the tree stays as it is for now.
    enum class FileCheck { Same, Reloaded, Kept };
    FileCheck reloadIfChanged(int key, bool mayReload = true);

    // --- Editing the menus (TreeEditing.cpp) ---
    // Each acts on the selected node (the caret), commits every menu it changed and returns
    // true when it changed something; without a usable selection it does nothing. The cut node
    // is never a root, and an edit that deletes or re-creates it or one of its folders clears it.
    // The menu of the selected node, or NoMenu without a selection.
    int selectedMenu() const;
    // A separator, a tool entry, or (into a selected folder, when the phone has the shortcut)
    // the contacts entry, placed as insertItem places them.
    bool addSeparator();
    bool insertTool(ToolCode code);
    bool addContacts();
    // A shortcut or a folder whose texts the user gives, placed as insertItem places them; a new
    // folder is opened.
    bool addShortcut();
    bool addFolder();
    // An entry that opens a new text message to the number the user gives.
    bool addSmsShortcut();
    // New caption, target and arguments for the selected entry; its kind stays.
    bool editSelected();
    // The selected entry with its subtree; never a root.
    bool deleteSelected();
    // Replaces that menu with a root alone, placed last at the top level.
    bool deleteAll(int key);
    // Marks the selected entry (TVIS_CUT) as the one the next paste moves; nothing else changes.
    bool cut();
    // A cut node exists and the target is neither it nor inside its subtree.
    bool canPaste(HTREEITEM target) const;
    // Moves the cut node to the end of a selected folder, or right after another entry.
    bool paste();
    // Swap the selected entry with its previous or next sibling; roots do not move.
    bool moveUp();
    bool moveDown();
    // Exchanges two neighbouring siblings, moving the upper one unless it has children, and
    // selects the lower or the upper one as it is after the swap.
    bool swapSiblings(HTREEITEM upper, HTREEITEM lower, bool selectLower);

    // --- Importing a folder of the phone (Import.cpp) ---
    // Asks for a folder and copies its tree into the selected folder, with one commit.
    void importFolder();
    // Inserts the folders and the programs, shortcuts and scripts of `directory` (ending with a
    // backslash) at the top of `parent`, each folder with its own contents.
    void importDirectory(const WCHAR* directory, HTREEITEM parent);

    HTREEITEM root(int key) const { return key == Right || key == Left ? roots[key] : nullptr; }
    HTREEITEM rightRoot() const { return roots[Right]; }
    HTREEITEM leftRoot() const { return roots[Left]; }

    HTREEITEM cutNode = nullptr;
    HTREEITEM roots[MenuKeyCount] = {nullptr, nullptr};  // [Right], [Left]
    HWND treeView;
    HWND ownerWindow;
    // Gives every shortcut node of that menu its file picture; from any thread.
    void refreshIcons(int key) { iconRefresher.refresh(key); }
    // A node whose picture is looked up when it shows (ShortcutImage): the tree view asks with
    // TVN_GETDISPINFO, which the tree's parent hands here; the answer is the target's picture,
    // which the tree view keeps.
    void answerPicture(NMTVDISPINFOW& request);
    // The picture a popup shows for a node whose picture the tree view gave as `image`: that
    // one, or for a node not looked up yet its target's, given to the node from then on.
    int shownPicture(HTREEITEM node, int image);
    IconList icons;
    IconRefresher iconRefresher;
    // Asked by every popup build for that menu's layout; the owner answers from its settings.
    std::function<PopupLayout(int key)> popupLayout;
    PopupCommands popupCommands;  // the current builds' commands, refilled by each rebuild
    // What the user is told about the menu files (the editor shows a message box); without a
    // teller the texts collect in `notices`.
    std::function<void(const std::u16string&)> teller;
    std::vector<std::u16string> notices;

    // The texts of an entry as the editor's dialogs show and return them.
    struct EntryTexts {
        std::u16string caption, target, arguments;
        MenuItemKind kind = Shortcut;
        bool captionOnly = false;  // a menu root: only its caption may change
    };
    // The owner's dialogs: true when the user confirmed, with the texts (or the number) changed.
    std::function<bool(EntryTexts& texts)> askEntryTexts;
    std::function<bool(std::u16string& number)> askSmsNumber;
    // The folder to import, picked from `start` on; true with `chosen` (ending with a backslash).
    std::function<bool(const std::u16string& start, std::u16string& chosen)> askImportFolder;

private:
    HTREEITEM next(HTREEITEM node, UINT code) const;
    // Inserts a node carrying `item`, which the MenuTree keeps; null (the item freed) when the
    // tree view refuses the node.
    HTREEITEM insertNode(HTREEITEM parent, HTREEITEM after, const WCHAR* text, int image, std::unique_ptr<MenuItem> item);
    HTREEITEM copyNode(HTREEITEM node, HTREEITEM parent, HTREEITEM after);
    // The picture of an entry as looked up now: by its kind, a shortcut by its target.
    int lookedUpPicture(const MenuItem& item);
    void clearItems(HTREEITEM top);
    HTREEITEM unreadMenu(const std::u16string& path, const std::u16string& original, int key);
    void removeLeftovers(const std::u16string& path);
    bool keepOriginal(const std::u16string& menuPath, const std::u16string& original, std::u16string& kept);
    void tell(const std::u16string& text);
    void tellSaveFailed(const std::u16string& path, DWORD error);

    // What each menu's file was when it was last read or saved.
    struct NotedFile {
        std::u16string path;
        FileStamp stamp;
        FileStamp told;  // the change the user was last told of, while a cut entry kept the menu
    };
    NotedFile noted_[MenuKeyCount];
    // Where readLevel puts a top-level node: last, or first when a reload puts the upper menu back.
    HTREEITEM topPlace_ = TVI_LAST;

    // Every item a node carries, by its address (the node's item data).
    std::unordered_map<const MenuItem*, std::unique_ptr<MenuItem>> items_;
    bool readWhole_ = false;  // the last readLevel met the final end marker and nothing after it
    int tooLongToImport_ = 0;  // files of the running import left out: too long for a record
    // The file that held that menu when the load did not read it whole; copied aside before the
    // first save.
    std::u16string unkept_[MenuKeyCount];
};
