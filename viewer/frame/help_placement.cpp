/*
 * Computes the help window's frame from the owner's box, the screen's available box and a wished
 * size. It tries, in turn, each side at full size, then the wider side narrowed, then above or
 * below, and last the screen edge over the owner. Overlaps and Encloses compare boxes as half-open
 * spans, as Right and Bottom define them.
 */
#include "frame/help_placement.h"

#include <algorithm>

namespace scopra {

bool Overlaps(const ScreenBox& a, const ScreenBox& b) {
    // Half-open spans: boxes that only touch, with a.Right() equal to b.left, do not overlap.
    return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

bool Encloses(const ScreenBox& outer, const ScreenBox& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

ScreenBox PlaceBeside(const ScreenBox& owner, const ScreenBox& screen, int width, int height) {
    // The bound of at least 1 keeps clamp's range valid on an empty screen; a 2500-wide wish on a
    // 1920-wide screen becomes 1920.
    const int w = std::clamp(width, 1, std::max(screen.width, 1));
    const int h = std::clamp(height, 1, std::max(screen.height, 1));
    // Within the screen, as close to `wanted` as the size allows.
    auto column = [&](int wanted, int size) {
        return std::clamp(wanted, screen.left, std::max(screen.left, screen.Right() - size));
    };
    auto row = [&](int wanted, int size) {
        return std::clamp(wanted, screen.top, std::max(screen.top, screen.Bottom() - size));
    };

    // Example: on a screen from 0 to 1920 with an owner at left 100 and width 1000, roomRight is
    // 1920-1100-8 = 812 and roomLeft is 100-8 = 92. A 900-wide wish fits neither side, so step 2
    // places it 812 wide at 1108.
    const int roomRight = screen.Right() - owner.Right() - kHelpGap;
    const int roomLeft = owner.left - kHelpGap - screen.left;
    const int roomBelow = screen.Bottom() - owner.Bottom() - kHelpGap;
    const int roomAbove = owner.top - kHelpGap - screen.top;
    const bool rightIsRoomier = roomRight >= roomLeft;

    if (roomRight >= w) {
        return {owner.Right() + kHelpGap, row(owner.top, h), w, h};
    }
    if (roomLeft >= w) {
        return {owner.left - kHelpGap - w, row(owner.top, h), w, h};
    }
    const int sideRoom = std::max(roomRight, roomLeft);
    if (sideRoom >= kHelpMinWidth) {
        const int left = rightIsRoomier ? owner.Right() + kHelpGap : screen.left;
        return {left, row(owner.top, h), sideRoom, h};
    }
    const int upDownRoom = std::max(roomBelow, roomAbove);
    if (upDownRoom >= kHelpMinHeight) {
        const int fitted = std::min(h, upDownRoom);
        const int top =
            roomBelow >= roomAbove ? owner.Bottom() + kHelpGap : owner.top - kHelpGap - fitted;
        return {column(owner.left, w), top, w, fitted};
    }
    const int left = rightIsRoomier ? screen.Right() - w : screen.left;
    return {column(left, w), row(owner.top, h), w, h};
}

}  // namespace scopra
