// Paints the rows of a tree view, as its layout places them: the dotted lines that join a node
// to its siblings and its parent (TVS_HASLINES), the 9 × 9 expand buttons (TVS_HASBUTTONS), the
// node's picture from the normal image list, and its text. The caret's text sits on the
// highlight colour while the control has the focus (and on the button face colour when it has
// not but the style keeps the selection shown); cut nodes are drawn dimmed.
#pragma once

#include <utility>
#include <vector>

#include "platform/base/Types.h"
#include "platform/controls/TreeViewGeometry.h"
#include "platform/controls/TreeViewModel.h"

namespace platform {

class TreeViewPainter {
public:
    struct Look {
        HIMAGELIST images = nullptr;  // the normal image list, or null for none
        HFONT font = nullptr;         // already selected into the context by the caller
        bool focused = false;
        // The pictures the parent gave for this painting alone, for nodes whose picture it
        // keeps (I_IMAGECALLBACK); such a node without one here shows no picture.
        const std::vector<std::pair<HTREEITEM, int>>* given = nullptr;
    };

    TreeViewPainter(HDC dc, const TreeViewModel& model, const TreeViewLayout& layout, const Look& look);

    // Paints every row that meets `update` (client coordinates) and the empty space below.
    void paint(const RECT& update);
    // The nodes of the rows paint(update) paints, top to bottom.
    std::vector<TreeViewModel::Index> rowsMeeting(const RECT& update) const;

    // The label's rectangle as painted: measured with the selected font.
    RECT labelRect(TreeViewModel::Index index, int row) const;

private:
    using Index = TreeViewModel::Index;

    void paintRow(Index index, int row);
    void paintLines(Index index, const RECT& rowArea);
    void paintButton(int centreX, int centreY, bool expanded);
    void paintPicture(Index index, const RECT& rowArea);
    void paintLabel(Index index, int row);

    int cellOf(Index index) const;  // the indent cell of the node's own button and lines; -1 for none
    int cellCentre(int cell) const;
    void dottedVertical(int x, int top, int bottom);
    void dottedHorizontal(int left, int right, int y);

    HDC dc_;
    const TreeViewModel& model_;
    const TreeViewLayout& layout_;
    Look look_;
    COLORREF lineColour_;
};

}  // namespace platform
