// Where the help window goes: beside the window it was opened from, wholly on that window's
// screen, and covering it only when the screen leaves no room. The help is read while the
// user looks at the window it explains, so it must not hide it. (No Qt here: plain boxes in
// screen pixels, the window frames included.)
#pragma once

namespace scopra {

struct ScreenBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int Right() const { return left + width; }   // first column to the right of the box
    int Bottom() const { return top + height; }  // first row below the box
    bool operator==(const ScreenBox&) const = default;
};

// True when the two boxes share at least one pixel.
bool Overlaps(const ScreenBox& a, const ScreenBox& b);
// True when `inner` lies wholly inside `outer`.
bool Encloses(const ScreenBox& outer, const ScreenBox& inner);

// The smallest help window that is still worth reading beside its owner; with less room it
// goes beside at full width and covers part of the owner instead.
constexpr int kHelpMinWidth = 320;
constexpr int kHelpMinHeight = 240;
// The space left between the help window and its owner.
constexpr int kHelpGap = 8;

// The help window's frame for a wished frame size next to `owner` on the available area
// `screen`, in this order of preference:
//  1. right of the owner, then left of it, at the wished size;
//  2. narrowed into the wider of the two side gaps when that gap is at least kHelpMinWidth;
//  3. below or above the owner (the taller gap), lowered to fit, when that gap is at least
//     kHelpMinHeight;
//  4. at the screen's edge on the owner's roomier side, covering part of the owner.
// The result always lies inside `screen` (a wished size larger than the screen is cut to it);
// beside the owner it starts at the owner's top where the screen allows.
ScreenBox PlaceBeside(const ScreenBox& owner, const ScreenBox& screen, int width, int height);

}  // namespace scopra
