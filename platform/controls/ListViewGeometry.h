// Where the parts of a list view lie. Every view mode shows the rows one below the other (the
// phone's lists are report views); in report view without LVS_NOCOLUMNHEADER a header row sits
// above them. Rows are counted from the top index (the scroll position). Inside a row, the
// columns lie side by side with their widths; column 0 starts with the small picture (when a
// small image list is set) and then its label.
//
// At 96 dpi a row is 18 pixels high (a 16-pixel picture and a pixel above and below), the header
// 18, the padding inside a column 2 pixels on either side; every length scales with the display
// density (truncated). Pictures have the size of their image list (rows grow to hold taller
// ones); an owner-drawn list takes its row height from its parent instead.
#pragma once

#include <vector>

#include "platform/base/Types.h"

namespace platform {

struct ListViewMetrics {
    int itemHeight = 18;
    int headerHeight = 18;
    int iconSize = 16;
    int padding = 2;

    static ListViewMetrics forDpi(int dpi);
};

struct ListViewLayout {
    ListViewMetrics metrics;
    DWORD style = 0;
    DWORD exStyle = 0;
    bool hasIcons = false;
    int topIndex = 0;
    RECT client{};
    std::vector<int> columnWidths;  // in display order

    bool hasHeader() const;
    RECT headerRect() const;  // empty when there is none
    int rowsTop() const;      // the client y where the first shown row starts

    // The whole row of item `index`: from the left edge to the end of the last column (the
    // client's right edge when there are no columns).
    RECT rowRect(int index) const;
    RECT columnRect(int index, int column) const;
    RECT iconRect(int index) const;   // empty width when there are no pictures
    RECT labelRect(int index) const;  // column 0 after the picture
    // What the selection colour fills: the whole row with full-row select, else the label.
    RECT selectionRect(int index) const;

    int pageRows() const;  // whole rows that fit below the header, at least 1
    // The item under a client point, or -1; `flags` gets the LVHT_ answer.
    int hitTest(POINT point, int count, UINT* flags) const;
    int rowsWidth() const;
};

}  // namespace platform
