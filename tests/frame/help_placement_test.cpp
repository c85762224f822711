/*
 * Checks PlaceBeside, which sets a help box of a wished width and height next to an owner box
 * inside a screen box. It runs a table of worked placements and a sweep of owner positions, and
 * checks the Overlaps and Encloses tests those checks rely on. The expected boxes keep an 8-pixel
 * gap from the owner. They move to the left, above or below when the right side has no room, and
 * they shrink to the free gap or to the screen when the wish is too big.
 */
#include "frame/help_placement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace scopra {

// gtest finds this overload by argument lookup and prints a failing ScreenBox as {left, top,
// width, height} rather than as raw bytes.
void PrintTo(const ScreenBox& box, std::ostream* out) {
    *out << "{" << box.left << ", " << box.top << ", " << box.width << ", " << box.height << "}";
}

namespace {

constexpr ScreenBox kScreen{0, 0, 1280, 1024};

// One placement: width by height is the wished size, and expected is the box PlaceBeside must
// return for this owner on this screen.
struct PlacementCase {
    const char* name;
    ScreenBox screen;
    ScreenBox owner;
    int width;
    int height;
    ScreenBox expected;
};

// Example: the centred owner ends at 390 + 500 = 890, so the box starts at 898 and is narrowed to
// 1280 − 898 = 382. The low owner's box needs 600 rows, so it is raised to 1024 − 600 = 424.
TEST(HelpPlacement, GoesBesideTheOwnerOnScreen) {
    const PlacementCase cases[] = {
        {"room on the right", kScreen, {100, 100, 400, 300}, 560, 600, {508, 100, 560, 600}},
        {"owner at the right edge: left",
         kScreen,
         {800, 100, 400, 300},
         560,
         600,
         {232, 100, 560, 600}},
        {"centred owner: narrowed into the side gap",
         kScreen,
         {390, 300, 500, 400},
         560,
         600,
         {898, 300, 382, 600}},
        {"low owner: raised to stay on screen",
         kScreen,
         {100, 800, 400, 200},
         560,
         600,
         {508, 424, 560, 600}},
        {"wide owner at the top: below it",
         kScreen,
         {0, 0, 1280, 300},
         560,
         600,
         {0, 308, 560, 600}},
        {"wide owner at the bottom: above it",
         kScreen,
         {0, 700, 1280, 324},
         560,
         600,
         {0, 92, 560, 600}},
        {"wide owner in the middle: lowered into the taller gap",
         kScreen,
         {0, 300, 1280, 400},
         560,
         600,
         {0, 708, 560, 316}},
        {"maximised owner: at the right edge",
         kScreen,
         {0, 0, 1280, 1024},
         560,
         600,
         {720, 0, 560, 600}},
        {"wish larger than the screen",
         {0, 0, 800, 600},
         {0, 0, 200, 200},
         2000,
         2000,
         {208, 0, 592, 600}},
        {"second screen",
         {1280, 0, 1920, 1080},
         {1300, 50, 400, 300},
         560,
         600,
         {1708, 50, 560, 600}},
        {"owner partly off screen", kScreen, {-200, 100, 400, 300}, 560, 600, {208, 100, 560, 600}},
        {"screen below the top panel",
         {0, 30, 1280, 994},
         {100, 0, 400, 300},
         560,
         600,
         {508, 30, 560, 600}},
    };
    for (const PlacementCase& c : cases) {
        ScreenBox placed = PlaceBeside(c.owner, c.screen, c.width, c.height);
        EXPECT_EQ(placed, c.expected) << c.name;
        EXPECT_TRUE(Encloses(c.screen, placed)) << c.name;
    }
}

// Whereever a dialog-sized owner stands, the help fits on the screen beside it.
TEST(HelpPlacement, NeverCoversADialogSizedOwner) {
    // 23 left and 18 top positions give 414 owners, some hanging over the screen's left, top or
    // right edge.
    for (int left = -100; left <= 1000; left += 50) {
        for (int top = -50; top <= 800; top += 50) {
            ScreenBox owner{left, top, 420, 380};
            ScreenBox placed = PlaceBeside(owner, kScreen, 560, 600);
            EXPECT_TRUE(Encloses(kScreen, placed)) << left << "," << top;
            EXPECT_FALSE(Overlaps(placed, owner)) << left << "," << top;
            EXPECT_GE(placed.width, kHelpMinWidth);
        }
    }
}

TEST(HelpPlacement, OverlapsAndEnclosesCountSharedPixels) {
    const ScreenBox box{10, 10, 20, 20};
    // The box covers pixels 10 to 29, so a box starting at 29 shares the corner pixel while one
    // starting at 30 shares none.
    EXPECT_TRUE(Overlaps(box, {29, 29, 5, 5}));
    EXPECT_FALSE(Overlaps(box, {30, 10, 5, 5}));  // touching edges share no pixel
    EXPECT_FALSE(Overlaps(box, {10, 30, 5, 5}));
    EXPECT_TRUE(Encloses(box, box));
    EXPECT_FALSE(Encloses(box, {9, 10, 20, 20}));
    EXPECT_FALSE(Encloses(box, {10, 10, 21, 20}));
}

}  // namespace
}  // namespace scopra
