// Where the rows of a tree view lie. Every shown node has one row of a fixed height; rows are
// counted from the top row of the view (the scroll position). Inside a row, from the left:
//
//   indent   one indent per level above the node, and one more for a top-level node when the
//            style has TVS_LINESATROOT; the last indent cell holds the expand button of a node
//            with children when the style has TVS_HASBUTTONS (and the node is not top-level or
//            the style has TVS_LINESATROOT)
//   icon     one square of the picture size, when a normal image list is set
//   label    the text with 2 pixels of padding on either side
//   right    the rest of the row
//
// At 96 dpi a row is 16 pixels high, an indent 19 pixels wide and a picture 16 pixels square;
// all lengths scale with the display density (truncated). The label's width is measured with
// the advances of the phone's 9-point face: 6 pixels for a Latin (narrow) character, 12 for a
// wide (Chinese) one.
#pragma once

#include <string_view>

#include "platform/base/Types.h"
#include "platform/controls/TreeViewModel.h"

namespace platform {

struct TreeViewMetrics {
    int itemHeight = 16;
    int indent = 19;
    int iconSize = 16;
    int padding = 2;

    static TreeViewMetrics forDpi(int dpi);
};

struct TreeViewLayout {
    TreeViewMetrics metrics;
    DWORD style = 0;
    bool hasIcons = false;
    int topRow = 0;  // the row shown at the top of the client area
    RECT client{};

    // Rectangles of a node shown at `row` (a row of the whole expanded tree).
    RECT rowRect(int row) const;
    int contentLeft(const TreeViewModel& model, TreeViewModel::Index index) const;  // icon or label start
    RECT labelRect(const TreeViewModel& model, TreeViewModel::Index index, int row) const;
    int labelWidth(std::u16string_view text) const;

    // TVHT_ flags for a client point, and the node hit (None when none).
    UINT hitTest(const TreeViewModel& model, POINT point, TreeViewModel::Index* hit) const;
    int pageRows() const;  // whole rows that fit in the client area, at least 1
};

}  // namespace platform
