// The viewer frame's commands: the Window menu's Go To and Copy To, and the view's commands of
// the active pane, each enabled by the window-free rules of viewing/.

#include "appcore/AppCommands.h"
#include "appcore/AppCore.h"
#include "appcore/RawDataLink.h"
#include "base/ErrorMsg.h"
#include "impexp/ExportModChoice.h"
#include "plotting/SubView.h"
#include "results/ResData.h"
#include "ui/controls/ClampedStatusBar.h"
#include "ui/editor/EditorWx.h"
#include "ui/viewer/GenDialogWx.h"
#include "ui/viewer/PanePointerWx.h"
#include "ui/viewer/PlotIdentBarWx.h"
#include "ui/viewer/ToolbarsDlgWx.h"
#include "ui/viewer/ViewerOptionsWx.h"
#include "ui/viewer/ViewerOutputWx.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"
#include "ui/viewer/WarningListsWx.h"

#include "base/HelpHook.h"
#include "plotting/ViewerContext.h"
#include "store/ViewerDefs.h"
#include "viewer/GenViewerDoc.h"
#include "viewing/PaneInteraction.h"
#include "viewing/ResultPanes.h"
#include "viewing/ViewCommands.h"

#include <wx/frame.h>
#include <wx/mdi.h>
#include <wx/statusbr.h>

namespace {

// One hook serves F1, the What's This command and the dialogs' Help buttons. It is created on
// first use and filled by SetViewerHelp.
CHelpHook& Help()
{
    static CHelpHook hook;
    return hook;
}

// Turns a Go To command into a pane number counted from 0, or -1 for any other command: 42803
// gives 3. Callers test for n >= 0 to tell the two apart.
int32_t GotoPane(int32_t nId)
{
    return nId >= ID_WINDOW_GOTO_FIRST && nId <= ID_WINDOW_GOTO_LAST ? nId - ID_WINDOW_GOTO_FIRST : -1;
}

// The same mapping for Copy To, which has its own id range: 42809 gives pane 2.
int32_t CopyToPane(int32_t nId)
{
    return nId >= ID_WINDOW_COPYTO_FIRST && nId <= ID_WINDOW_COPYTO_LAST ? nId - ID_WINDOW_COPYTO_FIRST : -1;
}

/// Whether the split window can show the arrangement that holds a pane.
bool CanGoTo(const CSplitLayout& split, int32_t n)
{
    if (!split.HasPane(n))
        return false;
    // Pane 0 belongs to the single arrangement, panes 1 and 2 to the double one and higher numbers
    // to the quad one, so going to pane 4 needs AllowsQuad().
    return n == 0 ? split.AllowsSingle() : (n <= 2 ? split.AllowsDouble() : split.AllowsQuad());
}

bool BarShown(CAppCore::CtrlBar n)
{
    // A window without the main window's bars (a viewer of its own) shows none.
    return pAppCore && pAppCore->GetCtrlBar(n).GetControlBar() && pAppCore->GetCtrlBar(n).IsVisible();
}

/// Shows a hidden bar or hides a shown one, and keeps that as the user's wish.
void ToggleBar(CAppCore::CtrlBar n)
{
    if (!pAppCore)
        return;
    CCtrlBarInfo& b = pAppCore->GetCtrlBar(n);
    if (!b.GetControlBar())
        return;
    // Visibility is read once before Enable(), so the choice between hiding and showing rests on
    // the state the user saw.
    const bool bVisible = b.IsVisible();
    b.Enable(!bVisible);
    if (bVisible)
        b.Hide();
    else
        b.Show(true);
}

// Holds the function that supplies the export choosers. While it is empty, the export commands do
// nothing.
std::function<SModelExportChoosers()>& ExportChoosers()
{
    static std::function<SModelExportChoosers()> f;
    return f;
}

/// The plot type of a general viewer's Plot command, -1 for another command.
int32_t GenPlotType(int32_t nId)
{
    // Command 42403 is deliberately absent from this mapping: it takes its type from the plot
    // already in the pane.
    switch (nId) {
    case 42630:
        return PT_1V;
    case 42631:
        return PT_2V;
    case 42632:
        return PT_3V;
    case 42633:
        return PT_HIS;
    case 42638:
        return PT_MAT;
    case 42634:
        return PT_CND;
    default:
        return -1;
    }
}

/// A general viewer's Plot command: the dialog filled from the document and, on OK, the plot in
/// the pane (added to the pane's plots of that type with bAdd). Cancel changes nothing.
bool RunGeneralPlot(wxWindow* pParent, CGenViewerDoc& doc, int32_t nPane, int32_t nPlotType, bool bAdd)
{
    // Only these two types start from the viewer's stored default layout; the others start from
    // layout 0.
    const bool bDefaultLayout = nPlotType == PT_1V || nPlotType == PT_MAT;
    CGenDialog model(nPlotType, bDefaultLayout ? ViewerCurViewerDefs().GetDefaultLayout(nPlotType) : 0,
                     PM_GENERAL);
    // The model is filled from the document and initialised before the window is built on it. It
    // must outlive the dialog, and its selections are still read after the dialog closes.
    model.InitFromDocument(doc);
    model.OnInitDialog();
    CGenDialogWx dlg(pParent, model);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    // The document is first touched here, after OK. The selections and the active pane are set
    // before PerformPlot is called, and its result tells the caller whether to redraw.
    doc.SetPlotSel(&model.GetSelVector(1), &model.GetSelVector(2), &model.GetSelVector(3));
    doc.SetActiveSubView(nPane);
    return doc.PerformPlot(nPlotType, nPane, bAdd);
}

} // namespace

void SetViewerModelExportChoosers(std::function<SModelExportChoosers()> f)
{
    ExportChoosers() = std::move(f);
}

void SetViewerHelp(std::function<void(int32_t nContext)> f)
{
    Help().Set(std::move(f));
}

bool ShowViewerHelp(const CViewerView& view)
{
    // When the view cannot show help the hook is not asked, and the false result lets the F1
    // handler pass the event on.
    return view.CanShowHelp() && Help().Show(view.GetHelpContext());
}

void BindViewerDialogHelp(wxWindow& dlg)
{
    // Button events propagate from a child up to its dialog, so one binding on the dialog catches
    // its wxID_HELP button wherever it sits in the layout.
    dlg.Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) { Help().Show(appcmd::HELP_CONTEXT_RESULT_VIEWER); }, wxID_HELP);
}

const std::vector<int32_t>& CViewerWxView::CommandIds()
{
    static const std::vector<int32_t> ids = [] {
        std::vector<int32_t> v;
        // Walks both popups in one run, which relies on the Copy To ids following directly on the
        // Go To ids: 42800 to 42813, 14 commands.
        for (int32_t id = ID_WINDOW_GOTO_FIRST; id <= ID_WINDOW_COPYTO_LAST; ++id)
            v.push_back(id);
        // Takes only built commands, and of those leaves out ids from 1000 to 39999: 970 and 42700
        // pass the range test, 1500 would not.
        for (const SViewCommand& c : ViewCommands())
            if (c.bBuilt && (c.nId >= 40000 || c.nId < 1000))
                v.push_back(c.nId);
        return v;
    }();
    return ids;
}

bool CViewerWxView::IsCommandEnabled(int32_t nId) const
{
    // Update events can ask before there is a split window; everything then counts as disabled.
    if (!m_pSplit)
        return false;
    const CViewerFrameUtil& util = m_pSplit->GetUtil();
    // Window commands depend on the split layout alone, so they are settled before an active pane
    // is required.
    if (const int32_t n = GotoPane(nId); n >= 0)
        return CanGoTo(util.Split(), n);
    if (const int32_t n = CopyToPane(nId); n >= 0)
        return util.Split().HasPane(n) && util.EnableCopyTo(n);
    const CViewerView* v = GetActivePaneView();
    return v && IsViewCommandEnabled(nId, CommandState(*v));
}

SViewCommandState CViewerWxView::CommandState(const CViewerView& v) const
{
    // The view supplies the base state; the facts added here come from outside it. Without a
    // model, bRawDataOpen keeps the value it got from ViewCommandState.
    SViewCommandState s = ViewCommandState(v);
    if (CResultCoreDoc* m = GetModel())
        s.bRawDataOpen = IsRawDataOpen(*m->GetViewerLinkHandler());
    s.bIdentBarShown = BarShown(CAppCore::VwPlotIdentificationBar);
    s.bWarnBarShown = BarShown(CAppCore::VwTextWarningsBar);
    return s;
}

bool CViewerWxView::IsCommandChecked(int32_t nId) const
{
    if (!m_pSplit)
        return false;
    // Go To marks come from the frame's split state; any other command is judged by the active
    // pane's view.
    if (const int32_t n = GotoPane(nId); n >= 0)
        return m_pSplit->GetUtil().IsGotoChecked(n);
    const CViewerView* v = GetActivePaneView();
    return v && IsViewCommandMarked(nId, CommandState(*v));
}

bool CViewerWxView::RunCommand(int32_t nId)
{
    // More than a repeat of the menu's greying: for the commands past Go To and Copy To, passing
    // this check proves that the split window and an active pane view exist, and both are
    // dereferenced below without another test.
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
    case 970:
    case 971:
    case 42702:
    case 42703:
        // The Task commands read the document's marking and the active pane.
        if (CResultCoreDoc* m = GetModel()) {
            CPreViewerDoc& doc = m->GetViewer();
            // The document works on its own active pane, so it is set to this view's pane before
            // any of the tasks runs.
            doc.SetActiveSubView(v.GetSubViewNo());
            if (nId == 42700)
                doc.OnTaskRecalcWithMarked();
            else if (nId == 42701)
                doc.OnTaskRecalcWithoutMarked();
            else if (nId == 970)
                doc.OnTaskRecalcWithPassifiedMarked();
            else if (nId == 971)
                doc.OnTaskRecalcWithPassifiedUnmarked();
            else if (nId == 42702)
                doc.OnTaskExtractMarked();
            else
                doc.OnTaskExtractUnmarked();
        }
        break;
    case ID_VIEW_COPY:
        CopyPanesToClipboard(v, false);
        break;
    case ID_VIEW_CUT:
        // Cut clears the pane only if the copy reports success, so a failed copy loses nothing.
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
            // Its Help opens the viewer's topic, as the viewer's other dialogs do.
            std::function<void()> help;
            // With no help installed the function stays empty, and the dialog then disables its
            // Help button.
            if (Help().IsSet())
                help = [] { Help().Show(appcmd::HELP_CONTEXT_RESULT_VIEWER); };
            CViewerToolbarsDlg dlg(pParent, *pAppCore, help);
            dlg.ShowModal();
        }
        break;
    case 42630:
    case 42631:
    case 42632:
    case 42633:
    case 42638:
    case 42634:
    case 42403:
        try {
            // These commands need a general viewer's document; with any other kind the command
            // reports that it did not run.
            auto* gen = dynamic_cast<CGenViewerDoc*>(m_pViewer);
            if (!gen)
                return false;
            int32_t nType = GenPlotType(nId);
            if (nId == 42403) {
                // A further plot of the pane's kind.
                CSubView* p = v.GetSubView();
                // A pane without a plot counts as type -1. The test below refuses any type outside
                // PT_1V to PT_3V, so the dialog is not opened for it.
                nType = p && p->HasPlot() ? p->m_nCurPlotType : -1;
                if (nType < PT_1V || nType > PT_3V)
                    return false;
            }
            // A cancelled dialog or a plot that was not made returns false, and the panes are left
            // undrawn. The last argument adds to the pane's plots for 42403 only.
            if (RunGeneralPlot(pParent, *gen, v.GetSubViewNo(), nType, nId == 42403))
                RedrawPlot();
        } catch (...) {
            ReportCaughtException("Unable to proceed", std::current_exception());
        }
        break;
    case 42705:
        // The pane's 3-D plot goes to pane 4, its three projections to panes 3, 5 and 6.
        try {
            if (!m_pViewer)
                return false;
            // The projections are made in the document first; the redraw that follows then has
            // them to show.
            m_pViewer->ProjectPlot(v.GetSubViewNo());
            util.GotoAndRedraw(4, true, 4);
        } catch (...) {
            ReportCaughtException("Unable to proceed", std::current_exception());
        }
        break;
    case ID_VIEW_SAVE_PLOT:
    case 973:
        if (CPaneWnd* w = m_pSplit->GetPaneWnd(v.GetSubViewNo()))
            SavePanePicture(pParent, *w);
        break;
    case ID_EXPORT_ASCIIMOD:
    case ID_EXPORT_V5:
    case ID_EXPORT_NSAS:
    case ID_EXPORT_VISION:
    case ID_EXPORT_TRACKER:
        // Each export asks for its settings and file and tells its own outcome.
        if (CResultCoreDoc* m = GetModel(); m && ExportChoosers())
            ExportModelOfResult(nId, m->GetViewer().GetResult(), ExportChoosers()());
        break;
    case ID_VIEW_OUTLIER_LIST:
    case ID_VIEW_MCR_LIST:
        if (CResultCoreDoc* m = GetModel()) {
            CResData* r = m->GetViewer().GetResult();
            if (nId == ID_VIEW_OUTLIER_LIST) {
                ShowOutlierList(pParent, r, m->GetViewer().GetTitle(), std::string());
            } else {
                CMCRListDlgWx dlg(pParent, r);
                dlg.ShowModal();
            }
        }
        break;
    case ID_WINDOW_IDENTIFICATION:
        // The bar changes state before the siblings are updated, so that update meets the bar as
        // it now is.
        ToggleBar(CAppCore::VwPlotIdentificationBar);
        if (CSubView* p = v.GetSubView())
            p->UpdateSiblings(1, nullptr);
        break;
    case ID_WINDOW_WARNING_LIST:
        ToggleBar(CAppCore::VwTextWarningsBar);
        if (CSubView* p = v.GetSubView()) {
            const std::string sTitle;
            p->UpdateSiblings(3, &sTitle);
        }
        break;
    case ID_VIEW_RAW_DATA:
        try {
            CResultCoreDoc* m = GetModel();
            if (!m || !pAppCore)
                return false;
            if (ToggleRawData(*pAppCore, *m, *m->GetViewerLinkHandler()))
                // The new table shows the result's marks.
                if (CPanePointerWx* p = CPanePointerWx::Of(v))
                    p->Interaction().Marking().PassOn();
        } catch (...) {
            ReportCaughtException("Unable to proceed", std::current_exception());
        }
        break;
    case ID_VIEW_OPTIONS:
        try {
            // Redraws only when the options call returns true. An exception is reported here, and
            // the command still counts as run.
            if (RunViewerOptions(pParent, v))
                RedrawPlot();
        } catch (...) {
            ReportCaughtException("Unable to proceed", std::current_exception());
        }
        break;
    case ID_VIEW_WHATS_THIS:
        // When the hook shows nothing for the view's context, the command reports false to its
        // caller.
        if (!Help().Show(v.GetHelpContext()))
            return false;
        break;
    default:
        // The pane's pointer, marking, scaling and switch commands.
        if (CPanePointerWx* p = CPanePointerWx::Of(v))
            return p->RunCommand(nId);
        return false;
    }
    return true;
}

void CViewerWxView::UpdateStatusPanes()
{
    auto* frame = dynamic_cast<wxMDIChildFrame*>(GetFrame());
    wxMDIParentFrame* parent = frame ? frame->GetMDIParent() : nullptr;
    wxStatusBar* bar = parent ? parent->GetStatusBar() : nullptr;
    // Several viewers share the main window's status bar, and each runs this when idle. Only the
    // active child may write, or the viewers would overwrite each other's text.
    if (!bar || !m_pViewer || parent->GetActiveChild() != frame)
        return;
    // The viewer's two panes follow the main window's own three: warnings, then read-only; they
    // share the fields of an editor's panes, whose rest stay empty here.
    constexpr int kWarnings = 3, kReadOnly = 4, kPanes = 3 + kEditorPanes;
    try {
        int n = bar->GetFieldsCount();
        std::vector<int> widths;
        for (int i = 0; i < n; ++i)
            widths.push_back(bar->GetStatusWidth(i));
        // The bar is only ever widened to kPanes fields, never cut back. New fields start at width
        // 0, so they stay invisible until a width is worked out below.
        if (n < kPanes) {
            widths.resize(kPanes, 0);
            bar->SetFieldsCount(kPanes, widths.data());
            n = kPanes;
        }
        // No value hides the warnings field with width 0, while an empty text still keeps it open:
        // 0 + 2 + 10 = 12 pixels where FromDIP leaves 10 unchanged.
        const std::optional<std::string> warn = WarningsPaneText(*m_pViewer);
        const wxString texts[2] = {wxString::FromUTF8(warn.value_or("")),
                                   wxString::FromUTF8(ReadOnlyPaneText(*m_pViewer))};
        std::vector<int> want = widths;
        // A pane's width is its text's and 2 pixels; a hidden pane has none.
        want[kWarnings] = warn ? bar->GetTextExtent(texts[0]).x + 2 + bar->FromDIP(10) : 0;
        // A text 40 pixels wide gets 40 + 2 + 30 = 72 where FromDIP leaves 30 unchanged.
        want[kReadOnly] = bar->GetTextExtent(texts[1]).x + 2 + bar->FromDIP(30);
        for (int i = kReadOnly + 1; i < n; ++i)
            want[size_t(i)] = 0;
        // This runs on each idle event, so widths and texts are set only where they differ;
        // otherwise the bar would be updated over and over with the same content.
        if (want != widths)
            bar->SetStatusWidths(n, want.data());
        for (int k = 0; k < 2; ++k)
            if (bar->GetStatusText(kWarnings + k) != texts[k])
                SetStatusTextLater(*bar, texts[k], kWarnings + k);
        for (int i = kReadOnly + 1; i < n; ++i)
            if (!bar->GetStatusText(i).empty())
                SetStatusTextLater(*bar, "", i);
        // A complete pass arms the error report again, so a later failure is shown once more.
        m_bPaneErrorShown = false;
    } catch (...) {
        if (!m_bPaneErrorShown) {
            // Set before reporting: a lasting failure would otherwise be reported at each idle
            // event, including those that arrive while a message is open.
            m_bPaneErrorShown = true;
            ReportCaughtException("Unable to update warnings", std::current_exception());
        }
    }
}

// The handlers capture this view, so it must live as long as the frame can still deliver these
// events.
void CViewerWxView::BindCommands(wxWindow* pFrame)
{
    pFrame->Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        UpdateStatusPanes();
        // Skipping lets the other idle handlers of the frame run as well.
        e.Skip();
    });
    // F1: the help of the active pane's plot, unless its context menu is open or it has none.
    pFrame->Bind(wxEVT_HELP, [this](wxHelpEvent& e) {
        CViewerView* v = GetActivePaneView();
        if (!v || !ShowViewerHelp(*v))
            e.Skip();
    });
    for (const int32_t id : CommandIds()) {
        // The window uses the mapped menu id, while the handlers capture the command number that
        // the rules and RunCommand expect.
        const int menuId = ViewerMenuId(id);
        pFrame->Bind(
            wxEVT_MENU, [this, id](wxCommandEvent&) { RunCommand(id); }, menuId);
        pFrame->Bind(
            wxEVT_UPDATE_UI,
            [this, id](wxUpdateUIEvent& e) {
                e.Enable(IsCommandEnabled(id));
                // Go To items are normal items, but the pane pictures ask with a checkable event
                // of their own, so the active pane's dot is decided here too.
                if (e.IsCheckable())
                    e.Check(IsCommandChecked(id));
            },
            menuId);
    }
}
