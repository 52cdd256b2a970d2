// The owner-drawn popup entries in the skin of their menu: measured and painted on request while
// a popup is tracked. The operations work on what the window that received the request hands
// them: the skins, the tree view, the entries' pictures, the density and the size of the menu
// being drawn.
//
// An entry from left to right: the skin's indent, a gap of 2, the small icon, a gap of 2, the
// digit label in a slot of 10, the caption (lengths at 96 dpi, scaled and truncated).
#pragma once

#include <cstdint>

#include "platform/windows.h"

class MenuItem;
class MenuTree;
class SkinStyle;

// The size of the whole popup menu being drawn, learned at each draw request of an entry.
struct PopupSurface {
    int32_t width = 0;
    int32_t height = 0;
};

// What the renderer is handed with each request.
struct RenderContext {
    SkinStyle* skins;       // [Right], [Left]; each keeps the sizes of the menus it drew
    HWND treeView;          // the tree view whose nodes the entries name
    HIMAGELIST icons;       // the entries' pictures; none draws no pictures
    double scale;           // the screen's density
    PopupSurface& surface;  // the menu being drawn
    MenuTree* tree = nullptr;  // looks up the pictures of entries not shown before; none draws them without
};

// What an owner-drawn entry's item data says.
enum class EntryKind { More, Separator, Node };
struct EntryClass {
    EntryKind kind = EntryKind::Node;
    int key = 0;              // the menu: 0 Right, 1 Left
    bool firstLevel = false;  // drawn as an entry of the first level
    MenuItem* item = nullptr; // for a node: its entry (null when the node has none)
    int image = 0;            // for a node: its picture number
};

// WM_MEASUREITEM: the entry's height and, for a tree node, its width.
void measureEntry(const RenderContext& context, MEASUREITEMSTRUCT& request);
// WM_DRAWITEM: background, then the separator line or the icon, digit label and caption.
void drawEntry(const RenderContext& context, const DRAWITEMSTRUCT& request);

EntryClass classifyEntry(const RenderContext& context, ULONG_PTR itemData);
// The point of picture p that lands on the entry's top-left corner, so that the entries together
// show one picture placed in the whole menu.
POINT pictureOrigin(const RenderContext& context, const SkinStyle& skin, int p, const RECT& entry);
// The unselected look: the slice of the picture, rows beyond it in the colours of its first and
// last rows, columns beside it with `brush`.
void paintPictureSlice(const RenderContext& context, const DRAWITEMSTRUCT& request, const SkinStyle& skin, int p, HBRUSH brush);
// The selected look: the picture only where it reaches into the indent (or wholly when it starts
// right of the indent), `brush` everywhere else.
void paintSelectedSlice(const RenderContext& context, const DRAWITEMSTRUCT& request, const SkinStyle& skin, int p, HBRUSH brush);
// The icon centred vertically, then the label ("0" for -1 and 10, the digit for 0 to 9, none
// above 10) and the text. `rect` is the work rectangle.
void drawIconAndText(const RenderContext& context, HDC dc, RECT rect, const WCHAR* text, int image, int label);
