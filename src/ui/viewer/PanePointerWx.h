#pragma once
// The pointer of a pane window in wxWidgets: mouse capture for the special modes (a lost capture
// ends every mode), stock cursors for the rotation zones and the marking modes, the rubber band
// drawn over the pane's cached image at the next paint, the object information pop-up with its
// pointer, the pane's context menu, and the keys Esc, +, - and Ctrl+U. The rules are those of
// viewing/PaneInteraction.h.

#include "ui/viewer/DrawItemDialogsWx.h"
#include "ui/viewer/PaneDialogsWx.h"
#include "viewing/PaneCommands.h"
#include "viewing/PaneInteraction.h"

#include <wx/cursor.h>

#include <memory>
#include <optional>

class CDocLinkHandler;
class CPaneWnd;
class CViewerView;
class wxDC;
class wxMenu;

class CPanePointerWx : public IPointerHost, public IPaneDialogs {
public:
    explicit CPanePointerWx(CPaneWnd& wnd);
    ~CPanePointerWx() override;

    /// The pointer of a pane view, or null.
    static CPanePointerWx* Of(const CViewerView& view);
    /// The program's viewer session (correlation-loadings flags); none: no flag is written.
    static void SetSession(CViewerSession* p);

    CPaneInteraction& Interaction() { return *m_pInteraction; }
    /// The result viewer's link: its interaction editor (dependent kind 4) learns the marking.
    void SetLink(CDocLinkHandler* pLink);
    /// Runs a pane command with this pane's dialogs.
    bool RunCommand(int32_t nId);
    /// Draws the band and the information pointer over what the pane painted.
    void PaintOverlay(wxDC& dc);
    /// The band being dragged (client coordinates), if any.
    std::optional<SDevRect> Band() const { return m_Band; }
    /// The object information pop-up while it is shown.
    CObjectInfoPopup* InfoPopup() const { return m_pInfo; }
    /// The context menu the pane shows, built from its items (for tests).
    wxMenu* NewContextMenu() const;
    /// Stock cursor of a cursor number.
    static wxStockCursor StockCursor(int32_t nCursor);

    // IPointerHost
    void CaptureMouse() override;
    void ReleaseMouse() override;
    bool HasCapture() const override;
    void SetCursor(int32_t nCursor) override;
    void DrawBand(const SDevRect* pOld, const SDevRect* pNew) override;
    void ShowObjectInfo(int32_t x, int32_t y, const std::vector<std::string>& lines) override;
    bool ShowFullScreen() override;
    void Repaint() override;
    void DrawItemFeedback(const SDevRect* pRect, bool bLine, bool bDashed) override;
    /// The outline of a draw item being dragged, if any.
    std::optional<SDevRect> ItemFeedback() const { return m_ItemFeedback; }
    // IPaneDialogs
    bool AxisRanges(CAxisRangeModel& m) override;
    bool Viewpoint(CViewpointModel& m) override;
    bool SelectBars(CSelectBarsModel& m) override;

private:
    /// The view is tied to its pane.
    bool Ready() const;
    void RefreshOutline(const SDevRect& r);
    void OnContextMenu(wxPoint screen);

    CPaneWnd& m_Wnd;
    std::unique_ptr<CViewerMarkDocument> m_pMarkDoc;
    std::unique_ptr<CPaneInteraction> m_pInteraction;
    std::unique_ptr<IMarkLink> m_pLink;
    std::optional<SDevRect> m_Band;
    std::optional<SDevRect> m_ItemFeedback;
    bool m_bFeedbackLine = false;
    bool m_bFeedbackDashed = false;
    CDrawItemDialogsWx m_DrawDialogs;
    int32_t m_nCursor = CURSOR_NONE;
    CObjectInfoPopup* m_pInfo = nullptr;
    std::optional<SInfoPointer> m_InfoPointer;
};
