// One loaded skin: the colours, fonts, indents, background pictures and layout options an
// owner-drawn popup is painted with. The application object holds one per soft key.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "look/SkinStamp.h"
#include "platform/windows.h"

// The colour a skin stores for a colour value it cannot read.
constexpr COLORREF UnsetColour = 0x40000064;

// Option bits of a skin.
constexpr uint32_t SkinSubMenuPicture = 1;  // the second picture and indent for sub-menus
constexpr uint32_t SkinNoDigitLabels = 4;

// Where a background picture sits in the whole popup, across (Option bits 8-9) and down (bits
// 10-11): 2 centred, 3 against the right or bottom edge, 0 and 1 against the left or top.
enum class PicturePlacement { Start, Centre, End };
constexpr PicturePlacement picturePlacement(uint32_t bits) {
    return bits == 2 ? PicturePlacement::Centre : bits == 3 ? PicturePlacement::End : PicturePlacement::Start;
}
constexpr PicturePlacement horizontalPlacement(uint32_t option) { return picturePlacement((option >> 8) & 3); }
constexpr PicturePlacement verticalPlacement(uint32_t option) { return picturePlacement((option >> 10) & 3); }

class SkinStyle {
public:
    SkinStyle() = default;
    // Deletes the pictures and fonts it still holds.
    ~SkinStyle();
    SkinStyle(const SkinStyle&) = delete;
    SkinStyle& operator=(const SkinStyle&) = delete;

    // The drawing-surface size (width, height) of each popup drawn with this skin; the renderer
    // fills it, the popup presenter empties it before each showing.
    std::map<HMENU, std::pair<int32_t, int32_t>> menuSizes;
    COLORREF BackGroundColor = 0;
    COLORREF BackGroundSelectedColor = 0;
    COLORREF TextColor = 0;
    COLORREF TextSelectedColor = 0;
    COLORREF LineColor = 0;
    HFONT textFont = nullptr;    // owned; none: the renderer's plainFont
    HFONT selectFont = nullptr;  // owned; none as above
    HBITMAP backgroundPicture[2] = {nullptr, nullptr};  // [0] first level, [1] sub-menus; owned
    int32_t pictureWidth[2] = {0, 0};
    int32_t pictureHeight[2] = {0, 0};
    int32_t Offset[2] = {0, 0};  // content indent from the left edge: first level, sub-menus
    uint32_t Option = 0;
    // The files it was loaded from, as they were then; none for the default look.
    SkinStamp stamp;
    // The renderer's memory surface for slicing the pictures, made at the first slice; owned.
    mutable HDC pictureDc = nullptr;
    // The renderer's context for measuring the entries' captions, made at the first measure
    // (a popup's rows are measured one after another, each in the same fonts); owned.
    mutable HDC measureDc = nullptr;
    // The renderer's solid brushes for the entries' backgrounds, each made at its colour's first
    // use and kept while the skin asks for that colour; owned.
    mutable HBRUSH fillBrush[2] = {nullptr, nullptr};
    mutable COLORREF fillBrushColour[2] = {0, 0};
    // The renderer's font for the rows of a skin without fonts of its own (the default look
    // included): 9 points at the density it was made for, remade when that changes; owned.
    mutable HFONT plainFont = nullptr;
    mutable double plainFontScale = 0;
};
