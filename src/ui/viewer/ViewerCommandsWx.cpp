// The viewer frame's commands: the Window menu's Go To and Copy To, and the view's commands of
// the active pane, each enabled by the window-free rules of viewing/.

#include "ui/viewer/PanePointerWx.h"
#include "ui/viewer/ToolbarsDlgWx.h"
#include "ui/viewer/ViewerOutputWx.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"

#include "viewing/ViewCommands.h"

#include <wx/frame.h>

namespace {

std::function<void(int32_t)>& Help()
{
    static std::function<void(int32_t)> help;
    return help;
}

int32_t GotoPane(int32_t nId)
{
    return nId >= ID_WINDOW_GOTO_FIRST && nId <= ID_WINDOW_GOTO_LAST ? nId - ID_WINDOW_GOTO_FIRST : -1;
}

int32_t CopyToPane(int32_t nId)
{
    return nId >= ID_WINDOW_COPYTO_FIRST && nId <= ID_WINDOW_COPYTO_LAST ? nId - ID_WINDOW_COPYTO_FIRST : -1;
}

/// Whether the split window can show the arrangement that holds a pane.
bool CanGoTo(const CSplitLayout& split, int32_t n)
{
    if (!split.HasPane(n))
        return false;
    return n == 0 ? split.AllowsSingle() : (n <= 2 ? split.AllowsDouble() : split.AllowsQuad());
}

} // namespace

void SetViewerHelp(std::function<void(int32_t nContext)> f)
{
    Help() = std::move(f);
}

bool ShowViewerHelp(const CViewerView& view)
{
    if (!view.CanShowHelp() || !Help())
        return false;
    Help()(view.GetHelpContext());
    return true;
}

const std::vector<int32_t>& CViewerWxView::CommandIds()
{
    static const std::vector<int32_t> ids = [] {
        std::vector<int32_t> v;
        for (int32_t id = ID_WINDOW_GOTO_FIRST; id <= ID_WINDOW_COPYTO_LAST; ++id)
            v.push_back(id);
        for (const SViewCommand& c : ViewCommands())
            if (c.bBuilt && c.nId >= 40000)
                v.push_back(c.nId);
        return v;
    }();
    return ids;
}

bool CViewerWxView::IsCommandEnabled(int32_t nId) const
{
    if (!m_pSplit)
        return false;
    const CViewerFrameUtil& util = m_pSplit->GetUtil();
    if (const int32_t n = GotoPane(nId); n >= 0)
        return CanGoTo(util.Split(), n);
    if (const int32_t n = CopyToPane(nId); n >= 0)
        return util.Split().HasPane(n) && util.EnableCopyTo(n);
    const CViewerView* v = GetActivePaneView();
    return v && IsViewCommandEnabled(nId, ViewCommandState(*v));
}

bool CViewerWxView::IsCommandChecked(int32_t nId) const
{
    if (!m_pSplit)
        return false;
    if (const int32_t n = GotoPane(nId); n >= 0)
        return m_pSplit->GetUtil().IsGotoChecked(n);
    const CViewerView* v = GetActivePaneView();
    return v && IsViewCommandMarked(nId, ViewCommandState(*v));
}

bool CViewerWxView::RunCommand(int32_t nId)
{
    if (!IsCommandEnabled(nId))
        return false;
    CViewerFrameUtil& util = m_pSplit->GetUtil();
    if (const int32_t n = GotoPane(nId); n >= 0) {
        util.WindowGoto(n);
        return true;
    }
    if (const int32_t n = CopyToPane(nId); n >= 0) {
        util.WindowCopyTo(n);
        return true;
    }
    CViewerView& v = *GetActivePaneView();
    wxWindow* pParent = wxGetTopLevelParent(m_pSplit);
    switch (nId) {
    case ID_VIEW_GRAPHICAL:
        v.OnGraphical();
        break;
    case ID_VIEW_NUMERICAL:
        v.OnNumerical();
        break;
    case ID_VIEW_CLEAR:
        v.OnClear();
        break;
    case 42700:
    case 42701:
    case 42702:
    case 42703:
        // The Task commands read the document's marking and the active pane.
        if (CResultCoreDoc* m = GetModel()) {
            CPreViewerDoc& doc = m->GetViewer();
            doc.SetActiveSubView(v.GetSubViewNo());
            if (nId == 42700)
                doc.OnTaskRecalcWithMarked();
            else if (nId == 42701)
                doc.OnTaskRecalcWithoutMarked();
            else if (nId == 42702)
                doc.OnTaskExtractMarked();
            else
                doc.OnTaskExtractUnmarked();
        }
        break;
    case 42415:
        // Marks the result's outlying samples and badly described variables.
        if (CResultCoreDoc* m = GetModel()) {
            m->GetViewer().MarkOutliers();
            RedrawPlot();
        }
        break;
    case ID_VIEW_COPY:
        CopyPanesToClipboard(v, false);
        break;
    case ID_VIEW_CUT:
        if (CopyPanesToClipboard(v, false))
            v.OnClear();
        break;
    case ID_VIEW_COPY_ALL:
        CopyPanesToClipboard(v, true);
        break;
    case ID_VIEW_PRINT:
        PrintViewerPane(pParent, v, true);
        break;
    case ID_VIEW_PRINT_DIRECT:
        PrintViewerPane(pParent, v, false);
        break;
    case ID_VIEW_PRINT_PREVIEW:
        PreviewViewerPane(pParent, v);
        break;
    case ID_VIEW_FULL_SCREEN:
        ShowFullScreen(pParent, v);
        break;
    case 59392:
        if (pAppCore) {
            CViewerToolbarsDlg dlg(pParent, *pAppCore);
            dlg.ShowModal();
        }
        break;
    case ID_VIEW_WHATS_THIS:
        if (!Help())
            return false;
        Help()(v.GetHelpContext());
        break;
    default:
        // The pane's pointer, marking, scaling and switch commands.
        if (CPanePointerWx* p = CPanePointerWx::Of(v))
            return p->RunCommand(nId);
        return false;
    }
    return true;
}

void CViewerWxView::BindCommands(wxWindow* pFrame)
{
    // F1: the help of the active pane's plot, unless its context menu is open or it has none.
    pFrame->Bind(wxEVT_HELP, [this](wxHelpEvent& e) {
        CViewerView* v = GetActivePaneView();
        if (!v || !ShowViewerHelp(*v))
            e.Skip();
    });
    for (const int32_t id : CommandIds()) {
        const int menuId = ViewerMenuId(id);
        pFrame->Bind(
            wxEVT_MENU, [this, id](wxCommandEvent&) { RunCommand(id); }, menuId);
        pFrame->Bind(
            wxEVT_UPDATE_UI,
            [this, id](wxUpdateUIEvent& e) {
                e.Enable(IsCommandEnabled(id));
                if (e.IsCheckable())
                    e.Check(IsCommandChecked(id));
            },
            menuId);
    }
}
