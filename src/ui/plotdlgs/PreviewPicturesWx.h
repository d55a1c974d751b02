#pragma once
// The preview's pictures, drawn by our code into bitmaps at first use: the monitor (187 x 160) and
// the 101 schematic plots in their three sizes, at a content scale.

#include <wx/bitmap.h>
#include <wx/colour.h>

#include <cstdint>

/// The monitor on a background of `bg`.
const wxBitmap& PreviewMonitor(double dScale, const wxColour& bg);
/// Picture nPicture (1 to 101; another number the empty screen) of size code nSize (1 full, 2
/// half, 3 quarter).
const wxBitmap& PreviewPicture(int32_t nPicture, int32_t nSize, double dScale);
