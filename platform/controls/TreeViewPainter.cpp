#include "platform/controls/TreeViewPainter.h"

#include <algorithm>
#include <cstdio>

#include "platform/controls/CommCtrl.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/SolidFill.h"

namespace platform {

TreeViewPainter::TreeViewPainter(HDC dc, const TreeViewModel& model, const TreeViewLayout& layout, const Look& look)
    : dc_(dc), model_(model), layout_(layout), look_(look), lineColour_(GetSysColor(COLOR_GRAYTEXT)) {}

namespace {

// The part of `update` inside the client area; empty when they do not meet.
RECT paintedArea(const RECT& update, const RECT& client) {
    return RECT{std::max(update.left, client.left), std::max(update.top, client.top), std::min(update.right, client.right),
                std::min(update.bottom, client.bottom)};
}

}  // namespace

std::vector<TreeViewModel::Index> TreeViewPainter::rowsMeeting(const RECT& update) const {
    std::vector<Index> rows;
    const RECT& client = layout_.client;
    RECT area = paintedArea(update, client);
    if (area.left >= area.right || area.top >= area.bottom) return rows;
    int itemHeight = std::max(1, layout_.metrics.itemHeight);
    int firstRow = layout_.topRow + std::max(0, int(area.top - client.top) / itemHeight);
    int lastRow = layout_.topRow + int(area.bottom - client.top - 1) / itemHeight;
    Index index = model_.atRow(firstRow);
    for (int row = firstRow; row <= lastRow && index != TreeViewModel::None; ++row) {
        rows.push_back(index);
        index = model_.nextShown(index);
    }
    return rows;
}

void TreeViewPainter::paint(const RECT& update) {
    RECT area = paintedArea(update, layout_.client);
    if (area.left >= area.right || area.top >= area.bottom) return;
    fillSolid(dc_, area, GetSysColor(COLOR_WINDOW));
    SetBkMode(dc_, TRANSPARENT);

    int itemHeight = std::max(1, layout_.metrics.itemHeight);
    int row = layout_.topRow + std::max(0, int(area.top - layout_.client.top) / itemHeight);
    for (Index index : rowsMeeting(area)) paintRow(index, row++);
}

RECT TreeViewPainter::labelRect(Index index, int row) const {
    RECT r = layout_.labelRect(model_, index, row);
    const NodeText& text = model_.node(index).text;
    SIZE size{};
    if (GetTextExtentPoint32W(dc_, text.c_str(), int(text.size()), &size))
        r.right = r.left + size.cx + 2 * layout_.metrics.padding;
    return r;
}

void TreeViewPainter::paintRow(Index index, int row) {
    RECT rowArea = layout_.rowRect(row);
    if (layout_.style & TVS_HASLINES) paintLines(index, rowArea);
    const TreeViewModel::Node& n = model_.node(index);
    int cell = cellOf(index);
    if ((layout_.style & TVS_HASBUTTONS) && cell >= 0 && n.firstChild != TreeViewModel::None)
        paintButton(cellCentre(cell), rowArea.top + layout_.metrics.itemHeight / 2, model_.expanded(index));
    paintPicture(index, rowArea);
    paintLabel(index, row);
}

int TreeViewPainter::cellOf(Index index) const {
    return model_.level(index) + ((layout_.style & TVS_LINESATROOT) ? 1 : 0) - 1;
}

int TreeViewPainter::cellCentre(int cell) const {
    return layout_.client.left + cell * layout_.metrics.indent + layout_.metrics.indent / 2;
}

void TreeViewPainter::paintLines(Index index, const RECT& rowArea) {
    const TreeViewModel::Node& n = model_.node(index);
    int cell = cellOf(index);
    if (cell < 0) return;
    int x = cellCentre(cell);
    int y = rowArea.top + layout_.metrics.itemHeight / 2;
    // Up to the sibling or the parent above, down to the sibling below, across to the picture.
    if (n.parent != TreeViewModel::Top || n.previous != TreeViewModel::None) dottedVertical(x, rowArea.top, y);
    if (n.next != TreeViewModel::None) dottedVertical(x, y, rowArea.bottom);
    dottedHorizontal(x, layout_.client.left + (cell + 1) * layout_.metrics.indent, y);
    // Each ancestor with a sibling still to come passes through this row in its own column.
    for (Index at = n.parent; at != TreeViewModel::Top && at != TreeViewModel::None; at = model_.node(at).parent) {
        int column = cellOf(at);
        if (column < 0) break;
        if (model_.node(at).next != TreeViewModel::None) dottedVertical(cellCentre(column), rowArea.top, rowArea.bottom);
    }
}

void TreeViewPainter::dottedVertical(int x, int top, int bottom) {
    for (int y = top + ((x + top) & 1); y < bottom; y += 2) SetPixel(dc_, x, y, lineColour_);
}

void TreeViewPainter::dottedHorizontal(int left, int right, int y) {
    for (int x = left + ((left + y) & 1); x < right; x += 2) SetPixel(dc_, x, y, lineColour_);
}

void TreeViewPainter::paintButton(int x, int y, bool expanded) {
    int scale = std::max(1, layout_.metrics.itemHeight / 16);
    int half = 4 * scale;
    int arm = 2 * scale;
    RECT box{x - half, y - half, x + half + 1, y + half + 1};
    fillSolid(dc_, box, lineColour_);
    RECT inside{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    fillSolid(dc_, inside, GetSysColor(COLOR_WINDOW));
    COLORREF sign = GetSysColor(COLOR_WINDOWTEXT);
    fillSolid(dc_, RECT{x - arm, y, x + arm + 1, y + 1}, sign);
    if (!expanded) fillSolid(dc_, RECT{x, y - arm, x + 1, y + arm + 1}, sign);
}

void TreeViewPainter::paintPicture(Index index, const RECT& rowArea) {
    if (!look_.images || !layout_.hasIcons) return;
    const TreeViewModel::Node& n = model_.node(index);
    int picture = (n.state & TVIS_SELECTED) ? n.selectedImage : n.image;
    if (picture == I_IMAGECALLBACK && look_.given) {
        HTREEITEM handle = model_.handleOf(index);
        for (const auto& [node, given] : *look_.given)
            if (node == handle) picture = given;
    }
    if (picture < 0 || picture >= ImageList_GetImageCount(look_.images)) return;
    int width = 0, height = 0;
    ImageList_GetIconSize(look_.images, &width, &height);
    int x = layout_.contentLeft(model_, index);
    int y = rowArea.top + (layout_.metrics.itemHeight - height) / 2;
    if (n.state & TVIS_CUT) {
        // Half faded into the background, as a node waiting to be pasted elsewhere.
        ImageList_DrawEx(look_.images, picture, dc_, x, y, 0, 0, CLR_NONE, GetSysColor(COLOR_WINDOW),
                         ILD_TRANSPARENT | ILD_BLEND50);
    } else {
        ImageList_Draw(look_.images, picture, dc_, x, y, ILD_TRANSPARENT);
    }
}

void TreeViewPainter::paintLabel(Index index, int row) {
    const TreeViewModel::Node& n = model_.node(index);
    RECT label = labelRect(index, row);
    COLORREF text = GetSysColor((n.state & TVIS_CUT) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    bool marked = (n.state & (TVIS_SELECTED | TVIS_DROPHILITED)) != 0;
    if (marked && (look_.focused || (n.state & TVIS_DROPHILITED))) {
        fillSolid(dc_, label, GetSysColor(COLOR_HIGHLIGHT));
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (marked && (layout_.style & TVS_SHOWSELALWAYS)) {
        fillSolid(dc_, label, GetSysColor(COLOR_BTNFACE));
    }
    SetTextColor(dc_, text);
    RECT inner{label.left + layout_.metrics.padding, label.top, label.right - layout_.metrics.padding, label.bottom};
    DrawTextW(dc_, n.text.c_str(), int(n.text.size()), &inner, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace platform
