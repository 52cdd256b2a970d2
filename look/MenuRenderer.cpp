#include "look/MenuRenderer.h"

#include "base/DisplayScale.h"
#include "look/SkinFile.h"
#include "look/SkinStyle.h"
#include "menu/MenuItem.h"
#include "menu/MenuKey.h"
#include "menu/MenuTree.h"
#include "menu/PopupBuilder.h"
#include "resources/resource.h"

namespace {

int smallIconWidth() { return GetSystemMetrics(SM_CXSMICON); }
int smallIconHeight() { return GetSystemMetrics(SM_CYSMICON); }

SkinStyle& skinOf(const RenderContext& context, int key) { return context.skins[key == Right ? Right : Left]; }

// A skin's indent as the entries use it: never negative, and at most half the screen's width, so
// whatever number the skin holds the popup stays on the screen with room for icon and caption.
int indentOf(const SkinStyle& skin, int p) {
    int32_t offset = skin.Offset[p];
    int widest = GetSystemMetrics(SM_CXSCREEN) / 2;
    if (offset < 0) return 0;
    return offset > widest ? (widest > 0 ? widest : 0) : int(offset);
}

void fill(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
    if (right <= left || bottom <= top) return;
    RECT area{left, top, right, bottom};
    FillRect(dc, &area, brush);
}

// Fills the area with the colour of the picture's pixel (0, row).
void fillInPixelColour(HDC dc, HDC picture, int row, const RECT& area) {
    HBRUSH edge = CreateSolidBrush(GetPixel(picture, 0, row));
    fill(dc, area.left, area.top, area.right, area.bottom, edge);
    DeleteObject(edge);
}

// A solid brush of the colour, kept with the skin as its picture surface is: a popup's rows ask
// for the background colour and the selected one over and over. The background's brush is
// kept in the first place, any other colour's in the second.
HBRUSH fillBrush(const SkinStyle& skin, COLORREF colour) {
    int slot = colour == skin.BackGroundColor ? 0 : 1;
    if (!skin.fillBrush[slot] || skin.fillBrushColour[slot] != colour) {
        if (skin.fillBrush[slot]) DeleteObject(skin.fillBrush[slot]);
        skin.fillBrush[slot] = CreateSolidBrush(colour);
        skin.fillBrushColour[slot] = colour;
    }
    return skin.fillBrush[slot];
}

// The skin's memory surface with picture p selected while it lives: the surface is made once
// per skin, not per row, and the picture goes back out of it after each slice.
class PictureSurface {
public:
    PictureSurface(HDC compatible, const SkinStyle& skin, HBITMAP picture) {
        if (!skin.pictureDc) skin.pictureDc = CreateCompatibleDC(compatible);
        dc_ = skin.pictureDc;
        if (dc_) previous_ = SelectObject(dc_, picture);
    }
    ~PictureSurface() {
        if (dc_) SelectObject(dc_, previous_);
    }
    PictureSurface(const PictureSurface&) = delete;
    PictureSurface& operator=(const PictureSurface&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

// The font a row is drawn in: the skin's for its state, or, for a skin without that font, a plain
// one of the skin fonts' size at the density. (The surface's own font is the screen's 96-dpi
// font: at a higher density the rows would write small text in tall rows.)
HFONT rowFont(const RenderContext& context, const SkinStyle& skin, bool selected) {
    if (HFONT own = selected ? skin.selectFont : skin.textFont) return own;
    if (!skin.plainFont || skin.plainFontScale != context.scale) {
        if (skin.plainFont) DeleteObject(skin.plainFont);
        skin.plainFont = makeSkinFont(SkinFontPoints, 0, context.scale);
        skin.plainFontScale = context.scale;
    }
    return skin.plainFont;
}

// Learns the size of the whole menu being drawn, once per menu and showing.
void learnSurfaceSize(const RenderContext& context, SkinStyle& skin, const DRAWITEMSTRUCT& request) {
    HMENU menu = reinterpret_cast<HMENU>(request.hwndItem);
    auto known = skin.menuSizes.find(menu);
    if (known != skin.menuSizes.end()) {
        context.surface.width = known->second.first;
        context.surface.height = known->second.second;
        return;
    }
    HGDIOBJ bitmap = GetCurrentObject(request.hDC, OBJ_BITMAP);
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return;  // the previous values stay
    context.surface.width = info.bmWidth;
    context.surface.height = info.bmHeight;
    skin.menuSizes[menu] = {info.bmWidth, info.bmHeight};
}

}  // namespace

EntryClass classifyEntry(const RenderContext& context, ULONG_PTR itemData) {
    EntryClass entry;
    if (itemData <= MoreEntryDataLast) {
        entry.kind = EntryKind::More;
        entry.key = int(itemData >> 1);
        entry.firstLevel = (itemData & 1) != 0;
        return entry;
    }
    if (itemData >= SeparatorDataFirst && itemData <= SeparatorDataLast) {
        entry.kind = EntryKind::Separator;
        entry.key = int((itemData - SeparatorDataFirst) >> 1);
        entry.firstLevel = ((itemData - SeparatorDataFirst) & 1) != 0;
        return entry;
    }
    entry.kind = EntryKind::Node;
    TVITEMW fields{};
    fields.mask = TVIF_IMAGE | TVIF_PARAM;
    fields.hItem = reinterpret_cast<HTREEITEM>(itemData);
    if (context.treeView && SendMessageW(context.treeView, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&fields))) {
        entry.item = reinterpret_cast<MenuItem*>(fields.lParam);
        entry.image = fields.iImage;
    }
    if (entry.item) {
        entry.key = entry.item->entryKey() == Right ? Right : Left;
        entry.firstLevel = entry.item->entryTopLevel();
    }
    return entry;
}

void measureEntry(const RenderContext& context, MEASUREITEMSTRUCT& request) {
    EntryClass entry = classifyEntry(context, request.itemData);
    switch (entry.kind) {
    case EntryKind::More:
        request.itemHeight = UINT(scaled(context.scale, 20));
        return;
    case EntryKind::Separator:
        request.itemHeight = UINT(scaled(context.scale, 10));
        return;
    case EntryKind::Node:
        break;
    }
    request.itemHeight = UINT(scaled(context.scale, 20));
    if (!entry.item) return;
    // In the fonts the row is drawn in, the wider of its unselected and selected one, as the row
    // shows in both. Measured in the screen's font alone, a larger font (a skin's, or any font
    // at a high density) would cut the caption.
    const SkinStyle& skin = skinOf(context, entry.key);
    if (!skin.measureDc) skin.measureDc = CreateCompatibleDC(nullptr);
    HDC dc = skin.measureDc ? skin.measureDc : GetDC(nullptr);
    const WCHAR* text = entry.item->caption.c_str();
    int length = int(entry.item->caption.length());
    auto extent = [&](HFONT font) {
        SIZE size{0, 0};
        HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
        GetTextExtentExPointW(dc, text, length, 0, nullptr, nullptr, &size);
        if (previous) SelectObject(dc, previous);
        return size;
    };
    HFONT normal = rowFont(context, skin, false);
    HFONT chosen = rowFont(context, skin, true);
    SIZE caption = extent(normal);
    if (chosen != normal) {  // one font for both looks (the default's) is measured once
        SIZE selected = extent(chosen);
        if (selected.cx > caption.cx) caption = selected;
    }
    if (dc != skin.measureDc) ReleaseDC(nullptr, dc);
    int indent = indentOf(skin, entry.firstLevel ? 0 : 1);
    int width = indent + scaled(context.scale, 15) + 3 * scaled(context.scale, 2) + smallIconWidth() + caption.cx;
    request.itemWidth = UINT(width < 0 ? 0 : width);
}

POINT pictureOrigin(const RenderContext& context, const SkinStyle& skin, int p, const RECT& entry) {
    const PopupSurface& surface = context.surface;
    POINT origin{entry.left, entry.top};
    switch (verticalPlacement(skin.Option)) {
    case PicturePlacement::Centre: origin.y = entry.top - (surface.height - skin.pictureHeight[p]) / 2; break;
    case PicturePlacement::End: origin.y = entry.top + skin.pictureHeight[p] - surface.height; break;
    case PicturePlacement::Start: break;
    }
    switch (horizontalPlacement(skin.Option)) {
    case PicturePlacement::Centre: origin.x = entry.left - (surface.width - skin.pictureWidth[p]) / 2; break;
    case PicturePlacement::End: origin.x = entry.left + skin.pictureWidth[p] - surface.width; break;
    case PicturePlacement::Start: break;
    }
    return origin;
}

void paintPictureSlice(const RenderContext& context, const DRAWITEMSTRUCT& request, const SkinStyle& skin, int p, HBRUSH brush) {
    const RECT& rect = request.rcItem;
    HDC dc = request.hDC;
    int height = rect.bottom - rect.top;
    POINT source = pictureOrigin(context, skin, p, rect);
    {
        PictureSurface picture(dc, skin, skin.backgroundPicture[p]);
        BitBlt(dc, rect.left, rect.top, rect.right - rect.left, height, picture.dc(), source.x, source.y, SRCCOPY);
        // Rows the picture does not reach continue the colour of its first or last row.
        int pictureHeight = skin.pictureHeight[p];
        if (source.y < 0) {
            int end = rect.top - source.y < rect.bottom ? rect.top - source.y : rect.bottom;
            fillInPixelColour(dc, picture.dc(), 0, RECT{rect.left, rect.top, rect.right, end});
        } else if (source.y + height > pictureHeight) {
            int start = source.y >= pictureHeight ? rect.top : rect.top + pictureHeight - source.y;
            fillInPixelColour(dc, picture.dc(), pictureHeight - 1, RECT{rect.left, start, rect.right, rect.bottom});
        }
    }
    // Columns beside the picture, measured from the menu's left edge.
    if (source.x < 0) fill(dc, 0, rect.top, -source.x, rect.bottom, brush);
    fill(dc, skin.pictureWidth[p] - source.x, rect.top, rect.right, rect.bottom, brush);
}

void paintSelectedSlice(const RenderContext& context, const DRAWITEMSTRUCT& request, const SkinStyle& skin, int p, HBRUSH brush) {
    const RECT& rect = request.rcItem;
    HDC dc = request.hDC;
    int height = rect.bottom - rect.top;
    POINT source = pictureOrigin(context, skin, p, rect);
    PictureSurface picture(dc, skin, skin.backgroundPicture[p]);
    int indent = indentOf(skin, p);
    if (indent > -source.x) {
        // The picture reaches into the indent: it shows there only.
        BitBlt(dc, rect.left, rect.top, indent, height, picture.dc(), source.x, source.y, SRCCOPY);
        if (source.x < 0) fill(dc, 0, rect.top, -source.x, rect.bottom, brush);
        int pictureEnd = skin.pictureWidth[p] - source.x;
        fill(dc, indent < pictureEnd ? indent : pictureEnd, rect.top, rect.right, rect.bottom, brush);
    } else {
        BitBlt(dc, rect.left, rect.top, rect.right - rect.left, height, picture.dc(), source.x, source.y, SRCCOPY);
        fill(dc, 0, rect.top, -source.x, rect.bottom, brush);
        fill(dc, skin.pictureWidth[p] - source.x, rect.top, rect.right, rect.bottom, brush);
    }
}

void drawIconAndText(const RenderContext& context, HDC dc, RECT rect, const WCHAR* text, int image, int label) {
    int top = rect.top;
    rect.top += (rect.bottom - rect.top - smallIconHeight()) >> 1;
    rect.left += scaled(context.scale, 2);
    if (context.icons) ImageList_Draw(context.icons, image, dc, rect.left, rect.top, ILD_TRANSPARENT);
    rect.left += scaled(context.scale, 2) + smallIconWidth();
    if (label <= 10) {
        WCHAR digit = label == -1 || label == 10 ? u'0' : WCHAR(u'0' + label);
        rect.top = top;
        // A single glyph at the rectangle's corner needs no layout: one text pass per row.
        ExtTextOutW(dc, rect.left, rect.top, ETO_CLIPPED, &rect, &digit, 1, nullptr);
        rect.left += scaled(context.scale, 10);
    }
    // Without DT_SINGLELINE the caption starts at the top of the rectangle, clipped to it. A caption
    // with no prefix mark and no line break is that one run: it needs no layout either.
    bool plain = true;
    int length = 0;
    for (; text[length]; ++length)
        if (text[length] == u'&' || text[length] == u'\n' || text[length] == u'\r' || text[length] == u'\t')
            plain = false;
    if (plain) ExtTextOutW(dc, rect.left, rect.top, ETO_CLIPPED, &rect, text, UINT(length), nullptr);
    else DrawTextW(dc, text, -1, &rect, DT_VCENTER);
}

void drawEntry(const RenderContext& context, const DRAWITEMSTRUCT& request) {
    EntryClass entry = classifyEntry(context, request.itemData);
    SkinStyle& skin = skinOf(context, entry.key);
    learnSurfaceSize(context, skin, request);
    int p = !entry.firstLevel && skin.backgroundPicture[1] ? 1 : 0;
    RECT work = request.rcItem;
    work.left += indentOf(skin, p);
    HDC dc = request.hDC;

    bool selected = (request.itemState & ODS_SELECTED) != 0;
    bool picture = skin.backgroundPicture[p] != nullptr;
    if (selected) {
        if (picture && skin.BackGroundSelectedColor == UnsetColour)
            paintPictureSlice(context, request, skin, p, fillBrush(skin, skin.BackGroundColor));
        else if (picture)
            paintSelectedSlice(context, request, skin, p, fillBrush(skin, skin.BackGroundSelectedColor));
        else
            FillRect(dc, &request.rcItem, fillBrush(skin, skin.BackGroundSelectedColor));
    } else {
        HBRUSH brush = fillBrush(skin, skin.BackGroundColor);
        if (picture) paintPictureSlice(context, request, skin, p, brush);
        else FillRect(dc, &request.rcItem, brush);
    }
    HFONT font = rowFont(context, skin, selected);
    HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
    SetTextColor(dc, selected ? skin.TextSelectedColor : skin.TextColor);
    SetBkMode(dc, TRANSPARENT);

    switch (entry.kind) {
    case EntryKind::Separator: {
        HPEN pen = CreatePen(PS_SOLID, 1, skin.LineColor);
        HGDIOBJ previousPen = SelectObject(dc, pen);
        int y = (request.rcItem.top + request.rcItem.bottom) >> 1;
        int startX = scaled(context.scale, 8) + (picture ? work.left : request.rcItem.left);
        MoveToEx(dc, startX, y, nullptr);
        LineTo(dc, request.rcItem.right - scaled(context.scale, 8), y);
        SelectObject(dc, previousPen);
        DeleteObject(pen);
        break;
    }
    case EntryKind::More: {
        WCHAR more[64] = {};
        LoadStringW(GetModuleHandleW(nullptr), IDS_MORE, more, int(sizeof more / sizeof more[0]));
        drawIconAndText(context, dc, work, more, 1, -1);
        break;
    }
    case EntryKind::Node:
        if (entry.item) {
            int row = entry.item->entryRow();
            int image = entry.image;
            if (context.tree) image = context.tree->shownPicture(reinterpret_cast<HTREEITEM>(request.itemData), image);
            drawIconAndText(context, dc, work, entry.item->caption.c_str(), image,
                            (skin.Option & SkinNoDigitLabels) ? row + 100 : row);
        }
        break;
    }
    if (font) SelectObject(dc, previousFont);
}
