// The desk window's scale on displays of common sizes, for the 310 x 562 body of a 240 x 320 phone.
#include <gtest/gtest.h>

#include "sim/DeskZoom.h"

namespace {

TEST(DeskZoom, TheLargestScaleThatFitsUpToTheOneAskedFor) {
    struct Case {
        double wanted;
        int displayWidth, displayHeight;
        double zoom;
    } cases[] = {
        {2, 1920, 1200, 2},      // 620 x 1124 (+ frame) fits
        {2, 1920, 1080, 1.75},   // 2x needs 1124 + 48 rows; 1.75x needs 984 + 48
        {2, 1280, 1024, 1.5},    // 1.75x needs 1032 rows: one step less
        {2, 1024, 768, 1.25},
        {2, 800, 600, 1},        // not even 1x fits: 1x all the same
        {4, 1280, 1024, 1.5},    // asked for more than fits: reduced
        {3, 2560, 1600, 2.75},
        {1.5, 3840, 2160, 1.5},  // never above what was asked
        {2.4, 3840, 2160, 2.4},  // a scale between steps is kept when it fits
        {2.4, 1920, 1200, 2},
        {1, 640, 480, 1},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(sim::DeskZoom::fitting(c.wanted, 310, 562, c.displayWidth, c.displayHeight), c.zoom)
            << c.wanted << "x on " << c.displayWidth << " x " << c.displayHeight;
    }
}

TEST(DeskZoom, FractionalScalesAreDrawnAtTheNextWholeScale) {
    struct Case {
        double zoom;
        int scale;
    } cases[] = {{1, 1}, {1.25, 2}, {1.5, 2}, {2, 2}, {2.75, 3}, {6, 6}};
    for (const Case& c : cases) EXPECT_EQ(sim::DeskZoom::drawingScale(c.zoom), c.scale) << c.zoom;
}

}  // namespace
