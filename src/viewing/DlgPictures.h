#pragma once
// The pictures the dialogs show, drawn by our code into indexed-colour bitmaps in the form
// CDlgBitmap takes: the small (74 x 55) and large (148 x 110) pictures of the plot kinds at 4 bits
// per pixel, the two viewing angles of Change Viewpoint (148 x 110, 4 bits), the monitor of the
// options page with its mask (187 x 160, 4 and 1 bits), and the colour scheme's sample (360 x 244,
// 8 bits) whose colour-table entries 0 to 42 are the scheme's 43 colours, every one drawn.

#include <cstdint>
#include <vector>

/// Pictures besides the plot pictures of CDlgBitmap::GetID.
inline constexpr int32_t IDB_VIEWPOINT = 13001, IDB_COLOR_SCHEME = 2306, IDB_PREVIEW_SCREEN = 14689,
                         IDB_PREVIEW_MASK = 14699;
/// The slots of a colour scheme that the sample shows in its colour-table entries 0 to 42.
inline constexpr int32_t kSchemeColours = 43;

struct SDlgPictureFormat {
    int32_t nWidth = 0, nHeight = 0, nBitCount = 0;
};

/// The size and depth of a picture; all zero for a number without one.
SDlgPictureFormat DlgPictureFormat(int32_t nId);
/// The picture of a number as a device-independent bitmap (a 40-byte header, a full colour table,
/// the rows from the bottom); empty for a number without one.
std::vector<uint8_t> DlgPictureBits(int32_t nId);
