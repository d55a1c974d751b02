#pragma once
// The pictures of the dialogs in wxWidgets: a CDlgBitmap as a bitmap of the screen, the picture
// frame of a dialog, a panel that shows its picture placed as CDlgBitmap::Place says (a smaller
// picture centred, a larger one showing its middle), and the monitor of the options page with
// the large picture of a plot on its screen.

#include "viewing/DlgBitmap.h"

#include <wx/bitmap.h>
#include <wx/panel.h>

#include <cstdint>

/// The picture as it stands (after any recolouring); pixels where `pMask` is black are
/// transparent.
wxBitmap DlgBitmapToWx(const CDlgBitmap& pic, const CDlgBitmap* pMask = nullptr);

class CDlgPictureWx : public wxPanel {
public:
    /// A frame of `frame` pixels showing picture nBitmapID (none for 0 or less).
    CDlgPictureWx(wxWindow* pParent, int nId, const wxSize& frame, int32_t nBitmapID,
                  int32_t nAnimatedColors = 0, bool bKeepResourceInMem = false);
    CDlgBitmap& Picture() { return m_Picture; }
    const CDlgBitmap& Picture() const { return m_Picture; }
    /// Where the picture's visible part stands in the frame.
    SBitmapPlacement Placement() const;
    /// The picture changed (recoloured): shown again.
    void PictureChanged();

private:
    void OnPaint();
    CDlgBitmap m_Picture;
    wxBitmap m_Bitmap;
};

class CPlotMonitorWx : public wxPanel {
public:
    /// The monitor (187 x 160, drawn through its mask) with plot picture nBitmapID (148 x 110) 19
    /// pixels right of and below its corner.
    CPlotMonitorWx(wxWindow* pParent, int nId, int32_t nBitmapID);
    const CDlgBitmap& Picture() const { return m_Plot; }
    /// Where the plot picture stands in the panel.
    static constexpr int kScreenX = 19, kScreenY = 19;

private:
    void OnPaint();
    CDlgBitmap m_Monitor, m_Mask, m_Plot;
    wxBitmap m_MonitorBitmap, m_PlotBitmap;
};
