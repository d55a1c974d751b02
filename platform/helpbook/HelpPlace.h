#pragma once
// Where a help window goes beside the window that asks for it, in screen pixels: for the program's
// help book and for the plug-ins' help windows in the helper process alike.

#include <cstdint>
#include <vector>

namespace plat {

/// A rectangle of the screen: its top left corner and its size.
struct SPlaceRect {
    int x = 0, y = 0, width = 0, height = 0;
    int Right() const { return x + width - 1; }
    int Bottom() const { return y + height - 1; }
    bool operator==(const SPlaceRect&) const = default;
};

/// `rect` made to lie whole on `area`: no larger than it, moved inside it.
SPlaceRect KeepOnArea(SPlaceRect rect, const SPlaceRect& area);

/// The pixels of `rect` that the rectangles `parts` cover (each counted on its own).
int64_t Covered(const SPlaceRect& rect, const std::vector<SPlaceRect>& parts);

/// A window of size `wantW` x `wantH` beside `owner` on `area`: to its right, left, below or above,
/// at the wanted size or brought down to the room on that side (not below `leastW` x `leastH`),
/// made whole on the area; of these the one that covers least of `keepClear`, then least of the
/// owner, then the largest.
SPlaceRect PlaceBeside(int wantW, int wantH, const SPlaceRect& owner,
                       const std::vector<SPlaceRect>& keepClear, const SPlaceRect& area, int leastW,
                       int leastH);

} // namespace plat
