#include "viewing/PaneOutput.h"

#include "base/Assert.h"
#include "numeric/FloatGeometry.h"
#include "plotting/SubView.h"
#include "plotting/UserDC.h"
#include "plotting/ViewerContext.h"
#include "store/UserDefs.h"
#include "viewer/ViewerDoc.h"
#include "viewing/ViewerView.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t NearestInt(double v)
{
    return static_cast<int32_t>(std::lround(v));
}

/// Keeps a pane's screen geometry (point positions, frame) while it draws elsewhere; a pane whose
/// geometry cannot be kept is drawn again at its next screen paint.
class CGeometryKeeper {
public:
    explicit CGeometryKeeper(CSubView& pane) : m_pane(pane), m_bSaved(WasDrawn(pane) && pane.SaveSizeStuff())
    {}
    ~CGeometryKeeper()
    {
        if (m_bSaved)
            m_pane.RestoreSizeStuff();
        else
            m_pane.m_nDrawState = REDRAW_DRAW;
    }
    CGeometryKeeper(const CGeometryKeeper&) = delete;
    CGeometryKeeper& operator=(const CGeometryKeeper&) = delete;

private:
    /// A pane drawn on the screen has a frame with data units across it.
    static bool WasDrawn(const CSubView& pane)
    {
        const auto& df = pane.m_State.m_DataFrame;
        return df[2] != df[0] && df[1] != df[3];
    }
    CSubView& m_pane;
    bool m_bSaved;
};

CSubView* DocPane(CViewerDoc& doc, int32_t n)
{
    if (n < doc.GetFirstSV() || n > doc.GetLastSV())
        return nullptr;
    return dynamic_cast<CSubView*>(doc.GetSubView(n));
}

/// The marks of every marked, drawn point of a graphical pane.
void MarkPane(CSubView& pane, CUserDC& dc)
{
    if (!pane.m_State.m_bGraphic)
        return;
    // Marks may lie anywhere in the pane.
    dc.SetViewport(CFloatRect(0.0f, 0.0f, 1.0f, 1.0f));
    dc.SetWindow(CFloatRect(0.0f, 0.0f, 1.0f, 1.0f));
    const PlotColor c = CUserDC::GetFrgndColor();
    for (const auto& rec : pane.m_State.m_BrowserList)
        if (rec && rec->m_bMarked && !rec->m_bHidden && rec->m_bInside)
            CUserDC::SymbolCache().DrawSymbol(rec->m_nPointX, rec->m_nPointY, dc.GetSymbolPels(), 32, dc, c);
}

} // namespace

SPrintGeometry PrintGeometry(const SPrinterMetrics& m, bool bPlotPage)
{
    SPrintGeometry g;
    if (m.bPortrait) {
        g.nLeft = m.nPpiX / 2;
        g.nRight = m.nAveCharWidth;
        g.nTop = m.nCharHeight / 2;
    } else {
        g.nLeft = g.nRight = m.nAveCharWidth;
        g.nTop = m.nPpiX / 2;
    }
    g.nBottom = m.nCharHeight / 2;
    g.nPrintWidth = m.nHorzRes - 1 - (g.nLeft + g.nRight);
    g.nPrintHeight = m.nVertRes - 1 - (g.nTop + g.nBottom) - 2 * m.nFooterHeight - 2 * m.nHeaderHeight;
    // A plot takes the upper half of a portrait page.
    if (m.bPortrait && bPlotPage)
        g.nPrintHeight /= 2;
    if (m.nCharHeight > 0)
        g.nLinesPerPage = std::max(1, NearestInt(g.nPrintHeight / (m.nCharHeight * 1.12)));
    if (m.nNumberWidth > 0)
        g.nColsPerPage = std::max(1, NearestInt(g.nPrintWidth / (1.12 * m.nNumberWidth)));
    return g;
}

std::vector<SPanePlace> PrintPanePlaces(int32_t W, int32_t H, int32_t nPane, bool bAll)
{
    if (!bAll || nPane == 0 || nPane < 0 || nPane > 6)
        return {{nPane, 0, 0, W, H}};
    const int32_t gy = H / 70, h = H / 2 - gy;
    if (nPane <= 2)
        return {{1, 0, 0, W, h}, {2, 0, h + gy, W, h}};
    const int32_t gx = W / 100, w = W / 2 - gx;
    return {{3, 0, 0, w, h}, {4, w + gx, 0, w, h}, {5, 0, h + gy, w, h}, {6, w + gx, h + gy, w, h}};
}

std::vector<SPanePlace> ComposePanes(int32_t W, int32_t H, uint32_t nMask)
{
    auto half = [](int32_t size, int32_t& gap) {
        gap = kCopyPaneGap;
        int32_t d = size - kCopyPaneGap;
        if (d % 2 != 0) {
            --d;
            ++gap;
        }
        return std::max(0, d / 2);
    };
    int32_t gapX = 0, gapY = 0;
    const int32_t halfW = half(W, gapX), halfH = half(H, gapY);
    const bool bStacked = (nMask & MASK_STACKED) != 0, bSide = (nMask & MASK_SIDE_BY_SIDE) != 0;
    const int32_t paneW = bSide ? halfW : W, paneH = bStacked ? halfH : H;
    std::vector<SPanePlace> places;
    for (int32_t k = 0; k <= 6; ++k) {
        if (!(nMask & (1u << k)))
            continue;
        SPanePlace p{k, 0, 0, paneW, paneH};
        const bool bRight = (k == 4 || k == 6 || (k == 2 && !bStacked)) && bSide;
        const bool bLower = (k == 5 || k == 6 || k == 2) && bStacked;
        if (bRight)
            p.x = gapX + paneW;
        if (bLower)
            p.y = gapY + paneH;
        places.push_back(p);
    }
    return places;
}

uint32_t CopyAllMask(int32_t nPane)
{
    if (nPane == 1 || nPane == 2)
        return 0x6u | MASK_STACKED;
    if (nPane >= 3 && nPane <= 6)
        return 0x78u | MASK_STACKED | MASK_SIDE_BY_SIDE;
    return 1u;
}

std::array<int32_t, 2> CopyPictureSize(const CViewerDoc& doc, int32_t nPpiX, int32_t nPpiY)
{
    return {std::max(1, HimetricToPixels(doc.GetExtentX(), nPpiX)),
            std::max(1, HimetricToPixels(doc.GetExtentY(), nPpiY))};
}

ECopyFormat CopyFormat(bool bAll, bool bGraphical, int32_t nUserFormat)
{
    if (!bAll && !bGraphical)
        return ECopyFormat::Text;
    if (nUserFormat == 0)
        return ECopyFormat::Svg;
    if (nUserFormat == 1)
        return ECopyFormat::Bitmap;
    return ECopyFormat::None;
}

int32_t UserClipboardFormat()
{
    const CUserDefs* u = ViewerCurUserDefs();
    return u ? u->GetVwClipboardFormat() : 1;
}

void DrawPanes(IPlotSurface& surface, CViewerDoc& doc, int32_t W, int32_t H, bool bAll, uint32_t nMask)
{
    COutDeviceScope device(ODEV_SCREEN);
    for (const SPanePlace& p : ComposePanes(W, H, nMask)) {
        CSubView* pane = DocPane(doc, p.nPane);
        if (!pane || !pane->HasPlot() || (bAll && !pane->m_State.m_bGraphic) || p.w < 1 || p.h < 1)
            continue;
        CGeometryKeeper keep(*pane);
        CUserDC dc(surface, false, p.w, p.h, GetFgColor(), GetBkColor());
        dc.SetOrigin(p.x, p.y);
        pane->DrawThrough(dc);
    }
}

void PrintPanes(IPlotSurface& surface, CViewerView& view, int32_t x0, int32_t y0, int32_t W, int32_t H)
{
    // Panes that could not draw while the page drew do so afterwards.
    struct SAfterJob {
        ~SAfterJob() { CViewerView::DrawDeferred(); }
    } after;
    COutDeviceScope device(ODEV_PRINTER);
    const bool bAll = view.m_bPrintAllPanes;
    for (const SPanePlace& p : PrintPanePlaces(W, H, view.GetSubViewNo(), bAll)) {
        CSubView* pane = DocPane(view.GetDocument(), p.nPane);
        if (!pane || !pane->HasPlot() || (bAll && !pane->m_State.m_bGraphic) || p.w < 1 || p.h < 1)
            continue;
        CGeometryKeeper keep(*pane);
        CUserDC dc(surface, true, p.w, p.h, GetFgColor(), GetBkColor());
        dc.SetOrigin(x0 + p.x, y0 + p.y);
        if (pane->DrawThrough(dc, &view) != CSubView::EDrawResult::Failed)
            MarkPane(*pane, dc);
    }
}

void CViewerView::MarkAll(CUserDC& dc)
{
    if (m_pDocSubView)
        MarkPane(*m_pDocSubView, dc);
}

void PaintFullScreen(IPlotSurface& surface, CViewerView& view, int32_t w, int32_t h)
{
    CSubView* pane = view.GetSubView();
    if (!pane || !pane->HasPlot())
        return;
    COutDeviceScope device(ODEV_SCREEN);
    CUserDC dc(surface, false, w, h, GetFgColor(), GetBkColor());
    if (pane->DrawThrough(dc, &view) == CSubView::EDrawResult::Failed)
        return;
    dc.SetViewport(CFloatRect(0.0f, 0.0f, 1.0f, 1.0f));
    dc.DrawWindowFrame(true, true, true, true);
    MarkPane(*pane, dc);
}

bool RunFullScreen(CViewerView& view, const std::function<void()>& show)
{
    CSubView* pane = view.GetSubView();
    // A numerical view stays in its pane; a graph or a table plot goes full screen.
    if (!VCHECK_EXPR(pane && pane->HasPlot(), "HasPlot()", "CSubView::DoFullScreen") ||
        !(pane->m_State.m_bGraphic || IsTablePlotType(pane->m_nCurPlotType)))
        return false;
    {
        CGeometryKeeper keep(*pane);
        pane->m_State.m_bFullScreen = true;
        struct SFlag {
            CSubView& p;
            ~SFlag() { p.m_State.m_bFullScreen = false; }
        } flag{*pane};
        show();
    }
    return true;
}
