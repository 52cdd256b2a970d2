/*
 * Computes where rows, indents and labels lie, in pixels, from row numbers, node levels and
 * lengths scaled to the density. Rows count the shown nodes from 0 and are placed relative to
 * topRow. hitTest runs the same sums backwards, from a point to a row and then to a column, and
 * the model is only read.
 */
#include "platform/controls/TreeViewGeometry.h"

#include "platform/controls/CommCtrl.h"

namespace platform {

TreeViewMetrics TreeViewMetrics::forDpi(int dpi) {
    if (dpi <= 0) dpi = 96;
    TreeViewMetrics m;
    // Division rounds down: at 120 dpi a row is 20 pixels and an indent 23.
    m.itemHeight = 16 * dpi / 96;
    m.indent = 19 * dpi / 96;
    m.iconSize = 16 * dpi / 96;
    m.padding = 2 * dpi / 96;
    return m;
}

RECT TreeViewLayout::rowRect(int row) const {
    int top = client.top + (row - topRow) * metrics.itemHeight;
    return RECT{client.left, top, client.right, top + metrics.itemHeight};
}

int TreeViewLayout::contentLeft(const TreeViewModel& model, TreeViewModel::Index index) const {
    // A node at level 2 with TVS_LINESATROOT starts 3 cells in, 57 pixels at 96 dpi.
    int cells = model.level(index) + ((style & TVS_LINESATROOT) ? 1 : 0);
    return client.left + cells * metrics.indent;
}

int TreeViewLayout::labelWidth(std::u16string_view text) const {
    // Advances of the 9-point face at 96 dpi, scaled like every other length.
    int narrow = metrics.itemHeight * 6 / 16;
    int wide = metrics.itemHeight * 12 / 16;
    int width = 0;
    // An estimate that needs no device context: at 96 dpi "ab宋" takes 6 + 6 + 12, plus 4 of
    // padding, 28 pixels.
    for (char16_t c : text) width += c < 0x1100 ? narrow : wide;
    return width + 2 * metrics.padding;
}

RECT TreeViewLayout::labelRect(const TreeViewModel& model, TreeViewModel::Index index, int row) const {
    RECT r = rowRect(row);
    int left = contentLeft(model, index) + (hasIcons ? metrics.iconSize : 0);
    r.left = left;
    r.right = left + labelWidth(model.node(index).text.view());
    return r;
}

int TreeViewLayout::pageRows() const {
    // A row cut off at the bottom does not count: 100 pixels hold 6 rows of 16.
    int rows = (client.bottom - client.top) / (metrics.itemHeight > 0 ? metrics.itemHeight : 1);
    return rows > 0 ? rows : 1;
}

UINT TreeViewLayout::hitTest(const TreeViewModel& model, POINT point, TreeViewModel::Index* hit) const {
    *hit = TreeViewModel::None;
    UINT outside = 0;
    if (point.x < client.left) outside |= TVHT_TOLEFT;
    if (point.x >= client.right) outside |= TVHT_TORIGHT;
    if (point.y < client.top) outside |= TVHT_ABOVE;
    if (point.y >= client.bottom) outside |= TVHT_BELOW;
    if (outside) return outside;

    int row = topRow + (point.y - client.top) / metrics.itemHeight;
    TreeViewModel::Index index = model.atRow(row);
    if (index == TreeViewModel::None) return TVHT_NOWHERE;
    *hit = index;

    int content = contentLeft(model, index);
    if (point.x < content) {
        const TreeViewModel::Node& n = model.node(index);
        bool buttonCell = (style & TVS_HASBUTTONS) && n.firstChild != TreeViewModel::None &&
                          (model.level(index) > 0 || (style & TVS_LINESATROOT));
        // The button owns only the last indent cell before the content; cells further left are
        // plain indent.
        return buttonCell && point.x >= content - metrics.indent ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    }
    if (hasIcons && point.x < content + metrics.iconSize) return TVHT_ONITEMICON;
    RECT label = labelRect(model, index, row);
    if (point.x < label.right) return TVHT_ONITEMLABEL;
    return TVHT_ONITEMRIGHT;
}

}  // namespace platform
