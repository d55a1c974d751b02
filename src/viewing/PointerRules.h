#pragma once
// The pure rules of the pointer in a plot pane: the rotation zone under the pointer and its
// cursor, one rotation step by key, the rubber band cut at the plot frame, and where the object
// information box and its pointer go on the screen.

#include "plotting/PlotSurface.h"

#include <array>
#include <cstdint>
#include <vector>

/// Keys the pane view acts on (virtual-key numbers).
inline constexpr int32_t KEY_ENTER = 13, KEY_ESCAPE = 27, KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39,
                         KEY_DOWN = 40, KEY_DELETE = 46, KEY_MULTIPLY = 106;

/// Cursors: the stock "no" cursor, the arrow, the placing cross and the nine rotation cursors
/// (zone 0 middle, 1 left, 2 right, 3 top, 4 bottom, 5 top left, 6 bottom left, 7 top right,
/// 8 bottom right).
inline constexpr int32_t CURSOR_NONE = 0, CURSOR_NO = 1, CURSOR_ARROW = 2, CURSOR_MARK = 3,
                         CURSOR_PLACE = 13483, CURSOR_ROTATE_FIRST = 13484;

struct SRotationZone {
    int32_t nZone = 0;
    int32_t nCursor = CURSOR_NO;
};
/// The zone of a client point in a client area of w x h pixels (outside: zone 0, the "no" cursor).
SRotationZone RotationZoneAt(int32_t w, int32_t h, int32_t x, int32_t y);
/// The rotation keys that a click in a zone applies, in order (none for zone 0).
std::vector<int32_t> RotationZoneKeys(int32_t nZone);

/// A three-dimensional viewpoint: up angle a (0 to 90) and right angle b (-180 to 180).
struct SViewAngles {
    int32_t nUp = 15;
    int32_t nRight = -15;
    bool operator==(const SViewAngles&) const = default;
};
enum class ERotationKey { Ended, Stepped, Ignored };
/// One rotation key: Enter and Esc end rotation; the arrows step (10 degrees right, 5 up; 1 with
/// Ctrl), b wrapping at +-180 and a held within 0 to 90; other keys change nothing.
ERotationKey ApplyRotationKey(int32_t nKey, bool bCtrl, SViewAngles& a);

/// The rectangle with left <= right and top <= bottom.
SDevRect NormalizedRect(SDevRect r);
/// The tracked rectangle (corners in drag order) with each edge past the bound cut to it.
SDevRect ClampToBound(SDevRect r, const SDevRect& bound);
/// Whether a pixel rectangle holds a point, edges included (the tracked band's own test).
bool BandContains(const SDevRect& r, int32_t x, int32_t y);

/// Where the object information pointer and box go for a screen point.
struct SInfoPointer {
    int32_t nAnchorMode = 1; ///< 1 the box below the anchor, 3 above it
    std::array<int32_t, 2> anchor{};
    std::array<std::array<int32_t, 2>, 3> triangle{}; ///< the point and the two far corners
    SDevRect area{};                                  ///< repainted around the pointer
};
SInfoPointer PlaceInfoPointer(int32_t x, int32_t y, int32_t nScreenW, int32_t nScreenH);
/// The box's left and top for its size and the anchor: centred on the anchor, below it in mode 1
/// and above it in mode 3; kept 5 pixels inside the screen's right edge, at 5 when it would start
/// left of the screen.
std::array<int32_t, 2> PlaceInfoBox(const SInfoPointer& p, int32_t nWidth, int32_t nHeight, int32_t nScreenW);
/// The box's size for its lines' measured sizes: names (even lines) stack and widen the first
/// column, values widen the second; margins of two thirds and half the line height. Without a
/// measure (empty sizes) each line counts 20 pixels high.
struct SInfoBoxSize {
    int32_t nWidth = 0, nHeight = 0, nCol1 = 0, nCol2 = 0, nLine = 20, nMarginX = 0, nMarginY = 0;
};
SInfoBoxSize MeasureInfoBox(const std::vector<std::array<int32_t, 2>>& lineSizes, int32_t nLines);
/// The box closes when the pointer moved more than an inch from the clicked point in x or y.
bool InfoBoxCloses(int32_t dx, int32_t dy, int32_t nPpiX, int32_t nPpiY);
