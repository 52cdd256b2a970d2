// The editor's commands: the File and Edit menus of its menu bar and the tree view's context
// menu. The handler keeps no state; each command takes the tree view's selection when it needs one.
#pragma once

#include "platform/windows.h"

class AppCore;

// Carries out a command of the editor window (the low word of WM_COMMAND's wParam). True when the
// command was handled, false for ids the editor does not know and for the refused cases (delete
// without a selection or on a root).
bool handleCommand(AppCore& app, UINT command);

// Enables and grays the entries of `menu` for the selection before it opens. `button` is the
// command of the menu-bar button (the low word of WM_INITMENUPOPUP's lParam): File (40013) or
// Edit (40019); any other changes nothing.
void applyMenuRules(AppCore& app, HMENU menu, UINT button);

// The Edit menu, loaded fresh and tracked at a screen point with the editor window as owner; the
// chosen command comes back to the editor window as WM_COMMAND.
void showContextMenu(AppCore& app, int x, int y);

// Gives the editor's tree the dialogs it asks with: the item editor and the number prompt, both
// over the editor window.
void connectEditorDialogs(AppCore& app);
