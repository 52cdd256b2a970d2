// Gives the shortcut nodes of a menu their file pictures (the icon refresh).
//
// The walk may run on the icon loader thread while the editor is in use. Every step that reads a
// node's MenuItem or sets its picture runs on the user-interface thread, as a message to the
// refresher's own hidden window, so it never falls in the middle of an edit (edits run on that
// thread) and never finds an entry an edit has deleted: a deleted node's handle is stale, and a
// node whose target changed since it was read keeps the picture the edit gave it. Only the shell
// look-up runs on the walking thread, which holds no lock while it waits for the user-interface
// thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/windows.h"

class IconList;
class MenuTree;

// Nodes the breadth-first walk holds at once. Slots are reused as nodes are taken from the front,
// so a menu of any size is covered as long as no more than this many nodes wait at one time;
// children that find the list full are left with the pictures they have.
constexpr size_t IconWalkLimit = 2000;

class IconRefresher {
public:
    // On the user-interface thread: makes the hidden window that carries out the steps.
    IconRefresher(MenuTree& tree, IconList& icons);
    // Destroys the window; a walk still running on another thread then stops at its next step.
    ~IconRefresher();
    IconRefresher(const IconRefresher&) = delete;
    IconRefresher& operator=(const IconRefresher&) = delete;

    // The refresh of one menu (Right or Left; anything else does nothing), from any thread.
    void refresh(int key) const;
    // What a worker keeps: the refresh needs nothing else, so the tree may go meanwhile.
    HWND window() const { return window_; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    MenuTree& tree_;
    IconList& icons_;
    HWND window_ = nullptr;
};

// The refresh through a refresher's window alone, for a worker thread: of the first `nodeLimit`
// nodes of the walk at most (the root and the entries nearest it, those a screen shows first).
// Returns whether the walk covered the whole menu (false also when the window is gone, the menu
// has no root, or the limit left nodes out).
bool refreshIconsThrough(HWND refresherWindow, int key, size_t nodeLimit = SIZE_MAX);
