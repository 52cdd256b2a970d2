#include "platform/controls/ListViewGeometry.h"

#include <algorithm>

#include "platform/controls/CommCtrl.h"

namespace platform {

ListViewMetrics ListViewMetrics::forDpi(int dpi) {
    if (dpi <= 0) dpi = 96;
    ListViewMetrics m;
    m.itemHeight = 18 * dpi / 96;
    m.headerHeight = 18 * dpi / 96;
    m.iconSize = 16 * dpi / 96;
    m.padding = 2 * dpi / 96;
    return m;
}

bool ListViewLayout::hasHeader() const {
    return (style & LVS_TYPEMASK) == LVS_REPORT && !(style & LVS_NOCOLUMNHEADER);
}

RECT ListViewLayout::headerRect() const {
    if (!hasHeader()) return RECT{client.left, client.top, client.right, client.top};
    return RECT{client.left, client.top, client.right, client.top + metrics.headerHeight};
}

int ListViewLayout::rowsTop() const {
    return headerRect().bottom;
}

int ListViewLayout::rowsWidth() const {
    if (columnWidths.empty()) return client.right - client.left;
    int width = 0;
    for (int w : columnWidths) width += std::max(0, w);
    return width;
}

RECT ListViewLayout::rowRect(int index) const {
    int top = rowsTop() + (index - topIndex) * metrics.itemHeight;
    return RECT{client.left, top, client.left + rowsWidth(), top + metrics.itemHeight};
}

RECT ListViewLayout::columnRect(int index, int column) const {
    RECT row = rowRect(index);
    if (columnWidths.empty()) return column == 0 ? row : RECT{row.right, row.top, row.right, row.bottom};
    int left = client.left;
    for (int c = 0; c < column && c < int(columnWidths.size()); ++c) left += std::max(0, columnWidths[size_t(c)]);
    int width = column < int(columnWidths.size()) ? std::max(0, columnWidths[size_t(column)]) : 0;
    return RECT{left, row.top, left + width, row.bottom};
}

RECT ListViewLayout::iconRect(int index) const {
    RECT cell = columnRect(index, 0);
    int left = cell.left + metrics.padding;
    int size = hasIcons ? metrics.iconSize : 0;
    return RECT{left, cell.top, std::min<LONG>(left + size, std::max(cell.right, LONG(left))), cell.bottom};
}

RECT ListViewLayout::labelRect(int index) const {
    RECT cell = columnRect(index, 0);
    RECT icon = iconRect(index);
    LONG left = hasIcons ? icon.right : cell.left;
    return RECT{std::min(left, cell.right), cell.top, cell.right, cell.bottom};
}

RECT ListViewLayout::selectionRect(int index) const {
    if ((exStyle & LVS_EX_FULLROWSELECT) || (style & LVS_OWNERDRAWFIXED)) return rowRect(index);
    return labelRect(index);
}

int ListViewLayout::pageRows() const {
    int height = client.bottom - rowsTop();
    int rows = height / std::max(1, metrics.itemHeight);
    return rows > 0 ? rows : 1;
}

int ListViewLayout::hitTest(POINT point, int count, UINT* flags) const {
    UINT outside = 0;
    if (point.x < client.left) outside |= LVHT_TOLEFT;
    if (point.x >= client.right) outside |= LVHT_TORIGHT;
    if (point.y < client.top) outside |= LVHT_ABOVE;
    if (point.y >= client.bottom) outside |= LVHT_BELOW;
    if (outside || point.y < rowsTop()) {
        *flags = outside ? outside : LVHT_NOWHERE;
        return -1;
    }
    int index = topIndex + (point.y - rowsTop()) / std::max(1, metrics.itemHeight);
    RECT row = rowRect(index);
    if (index >= count || point.x >= row.right) {
        *flags = LVHT_NOWHERE;
        return -1;
    }
    RECT icon = iconRect(index);
    *flags = hasIcons && point.x >= icon.left && point.x < icon.right ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
    return index;
}

}  // namespace platform
