#pragma once
// Whether the screen shows a dialog's picture: the share of the picture's pixels that a screenshot
// holds where the picture's frame shows them; and where a screenshot shows a picture whose place
// is the toolkit's (a menu item's).

#include "support/ui/UiTest.h"
#include "viewing/DlgBitmap.h"

#include <wx/image.h>
#include <wx/window.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace test {

/// The share (0 to 1) of the visible part `p` of `pic` that the screenshot `sShot` shows at
/// `p`'s place in the client area of `frame`, each colour within 8 of the picture's.
inline double PictureShownShare(const std::string& sShot, wxWindow& frame, const CDlgBitmap& pic,
                                const SBitmapPlacement& p)
{
    const wxImage screen = LoadScreenshot(sShot);
    if (!screen.IsOk() || !pic.IsInitialized() || p.nWidth <= 0 || p.nHeight <= 0)
        return 0.0;
    const std::vector<uint8_t> rgb = pic.RGBPixels();
    const wxPoint o = frame.ClientToScreen(wxPoint(p.nDestX, p.nDestY));
    size_t nSame = 0, nAll = 0;
    for (int y = 0; y < p.nHeight; ++y)
        for (int x = 0; x < p.nWidth; ++x) {
            ++nAll;
            const int sx = o.x + x, sy = o.y + y;
            if (sx < 0 || sy < 0 || sx >= screen.GetWidth() || sy >= screen.GetHeight())
                continue;
            const size_t at = 3 * (size_t(p.nSrcY + y) * size_t(pic.GetWidth()) + size_t(p.nSrcX + x));
            if (std::abs(screen.GetRed(sx, sy) - rgb[at]) <= 8 &&
                std::abs(screen.GetGreen(sx, sy) - rgb[at + 1]) <= 8 &&
                std::abs(screen.GetBlue(sx, sy) - rgb[at + 2]) <= 8)
                ++nSame;
        }
    return nAll ? double(nSame) / double(nAll) : 0.0;
}

/// The top left corner of the first place where a screenshot (LoadScreenshot) shows every opaque
/// pixel of `pic` (each colour within 8), or (-1, -1) when none does.
inline wxPoint FindPictureOnScreen(const wxImage& screen, const wxImage& pic)
{
    std::vector<wxPoint> opaque;
    for (int y = 0; pic.IsOk() && y < pic.GetHeight(); ++y)
        for (int x = 0; x < pic.GetWidth(); ++x)
            if (!pic.HasAlpha() || pic.GetAlpha(x, y) == wxIMAGE_ALPHA_OPAQUE)
                opaque.emplace_back(x, y);
    if (!screen.IsOk() || opaque.empty())
        return wxPoint(-1, -1);
    auto same = [&](int sx, int sy, const wxPoint& p) {
        return std::abs(screen.GetRed(sx, sy) - pic.GetRed(p.x, p.y)) <= 8 &&
               std::abs(screen.GetGreen(sx, sy) - pic.GetGreen(p.x, p.y)) <= 8 &&
               std::abs(screen.GetBlue(sx, sy) - pic.GetBlue(p.x, p.y)) <= 8;
    };
    for (int y = 0; y + pic.GetHeight() <= screen.GetHeight(); ++y)
        for (int x = 0; x + pic.GetWidth() <= screen.GetWidth(); ++x) {
            bool bAll = true;
            for (const wxPoint& p : opaque)
                if (!same(x + p.x, y + p.y, p)) {
                    bAll = false;
                    break;
                }
            if (bAll)
                return wxPoint(x, y);
        }
    return wxPoint(-1, -1);
}

} // namespace test
