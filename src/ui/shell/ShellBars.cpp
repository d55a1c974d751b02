/*
 * Builds the tool bars and dialog bars of the main frame, arranges them with a wxAuiManager and
 * shows those that suit the current context. Each bar has a pane in the manager, which decides
 * where it sits, and a record in the core, which holds whether the user wants it; a Bar object
 * links the two. The constructor creates bars without laying them out, so InitialLayout or
 * RestoreLayout follows. Visibility changes alter pane flags first, and Update or the coalescing
 * ScheduleUpdate then applies them in one layout pass. Without a core the context functions do
 * nothing.
 */
#include "ui/shell/ShellBars.h"

#include "ui/controls/ClampedStatusBar.h"

#include "appcore/StartupContext.h"
#include "options/OutlierList.h"
#include "plotting/DocData.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "ui/controls/Controls.h"
#include "ui/controls/ToolArt.h"
#include "ui/shell/ShellCommands.h"
#include "ui/viewer/PlotIdentBarWx.h"
#include "ui/viewer/WarningListsWx.h"
#include "viewer/ViewerDoc.h"

#include <wx/display.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

// The buttons of the bars by the commands they send, 0 a separator; pictures and tool tips come
// from the tool-art table.
const std::vector<int>& GeneralTools()
{
    static const std::vector<int> t = {56201, 56203, 0, 57666, 57669};
    return t;
}

// Serves both the editor's and the viewer's general bar in CreateBars, so a command added here
// appears in both.
const std::vector<int>& EditorGeneralTools()
{
    static const std::vector<int> t = {56201, 56203, 56206, 0,     56290, 56291, 56292, 0,
                                       56232, 56233, 0,     56231, 0,     57666, 57669};
    return t;
}

const std::vector<int>& EditorTools()
{
    static const std::vector<int> t = {39008, 39009, 0,     39004, 39021, 0, 39006, 0,
                                       39000, 0,     39088, 0,     56230, 0, 39035, 39022};
    return t;
}

const std::vector<int>& EditorPlotTools()
{
    static const std::vector<int> t = {39039, 39036, 39037, 0, 39041, 39038, 39040};
    return t;
}

} // namespace

/// One bar, its pane and its link to the core's record.
struct CShellBars::Bar : public ICtrlBar {
    Bar(CShellBars& owner, CAppCore::CtrlBar n, wxWindow* w) : m_owner(owner), m_n(n), m_wnd(w) {}
    // The core's record holds a plain pointer to this object, so it is taken back here; the test
    // covers a core that has already gone.
    ~Bar() override
    {
        if (pAppCore)
            pAppCore->GetCtrlBar(m_n).ReleaseControlBar();
    }
    // Returns early when the pane is unknown or already in the wanted state, which spares a
    // layout. Otherwise only the pane flag changes here, and the bar appears or vanishes with the
    // Update that follows, at once or after the current event.
    void ShowBar(bool bShow, bool bDelay) override
    {
        wxAuiPaneInfo& p = m_owner.m_mgr.GetPane(m_wnd);
        if (!p.IsOk() || p.IsShown() == bShow)
            return;
        p.Show(bShow);
        if (bDelay)
            m_owner.ScheduleUpdate();
        else
            m_owner.Update();
    }
    bool IsBarVisible() const override
    {
        const wxAuiPaneInfo& p = m_owner.m_mgr.GetPane(m_wnd);
        return p.IsOk() && p.IsShown();
    }

    CShellBars& m_owner;
    CAppCore::CtrlBar m_n;
    wxWindow* m_wnd;
};

// Takes the document area and the logo as two centre panes, of which ShowDocumentArea keeps one
// visible. No Update runs here: the bars stay unarranged until a layout function is called.
CShellBars::CShellBars(wxFrame* pFrame, wxWindow* pClient, wxWindow* pLogo)
    : m_pFrame(pFrame), m_pClient(pClient), m_pLogo(pLogo)
{
    m_mgr.SetManagedWindow(pFrame);
    m_mgr.SetFlags(wxAUI_MGR_DEFAULT | wxAUI_MGR_ALLOW_ACTIVE_PANE);
    // The manager of a frame of tabs takes their area as a pane of its own: that pane is the
    // document area (a second pane of the same window would stay shown beside the logo).
    if (wxAuiPaneInfo& tabs = m_mgr.GetPane(pClient); tabs.IsOk())
        tabs.Name("Documents").CenterPane().PaneBorder(false);
    else
        m_mgr.AddPane(pClient, wxAuiPaneInfo().Name("Documents").CenterPane().PaneBorder(false));
    m_mgr.AddPane(pLogo, wxAuiPaneInfo().Name("Logo").CenterPane().PaneBorder(false));
    CreateBars();
    m_mgr.Bind(wxEVT_AUI_PANE_CLOSE, &CShellBars::OnPaneClose, this);
    // A pane tells its siblings: the identification bar lists its curves, the text warnings bar
    // shows its result's warnings.
    CSubView::SetSiblingUpdater([this](CSubView& pane, int32_t nKind, const std::string* pTitle) {
        UpdateSiblingBars(pane, nKind, pTitle);
    });
}

// Kinds 0 and 1 refresh the identification bar, and only while its pane is shown; kind 3 refreshes
// the warnings bar even while hidden, so that ShowResultWarnings can fill it before it appears.
// Other kinds are ignored.
void CShellBars::UpdateSiblingBars(CSubView& pane, int32_t nKind, const std::string* pTitle)
{
    if (nKind == 0 || nKind == 1) {
        auto* bar = dynamic_cast<CPlotIdentBarWx*>(GetBar(CAppCore::VwPlotIdentificationBar));
        if (bar && GetPane(CAppCore::VwPlotIdentificationBar).IsShown())
            bar->ShowPane(&pane);
    } else if (nKind == 3) {
        auto* bar = dynamic_cast<CTextWarnBarWx*>(GetBar(CAppCore::VwTextWarningsBar));
        if (!bar)
            return;
        const CDocData* d = pane.GetDocData();
        // Only a predefined document supplies a result; for any other the bar receives null. A
        // null title leaves the bar's previous title standing.
        CResData* r = d && d->m_nDocumentType == PM_PREDEFINED ? d->ResData() : nullptr;
        const int32_t nKey = pane.GetPlotID();
        if (pTitle)
            bar->m_sTitle = *pTitle;
        // The bar is asked for its current warning for this result and plot, so a refresh passes
        // that position back in instead of a fixed one.
        bar->SetResData(r, nKey, bar->GetCurWarning(r, nKey));
    }
}

CShellBars::~CShellBars()
{
    // The order matters. The updater's lambda captures this object, so it goes first; the bars
    // then withdraw from the core's records; the manager lets go of the frame last, which wxAUI
    // requires before the frame is destroyed.
    CSubView::SetSiblingUpdater(nullptr);
    m_mgr.Unbind(wxEVT_AUI_PANE_CLOSE, &CShellBars::OnPaneClose, this);
    m_bars.clear();
    m_mgr.UnInit();
}

// Creates the windows, panes and Bar links in the order of the CtrlBar enumeration. GetBar uses
// the enumerator as an index into m_bars, so a row of the table out of order would make it return
// the wrong window.
void CShellBars::CreateBars()
{
    struct SBarDef {
        CAppCore::CtrlBar n;
        const char* sCaption;
        const std::vector<int>* tools; ///< null: a dialog bar (a panel)
    };
    // An empty list is not the same as null: it yields an empty tool bar, while null yields a
    // panel.
    static const std::vector<int> none;
    const SBarDef defs[] = {
        {CAppCore::GnToolBar, "General", &GeneralTools()},
        {CAppCore::EdGeneralToolBar, "General", &EditorGeneralTools()},
        {CAppCore::EdMainToolBar, "Editor", &EditorTools()},
        {CAppCore::EdPlotsToolBar, "Plots", &EditorPlotTools()},
        {CAppCore::VwGeneralToolBar, "General", &EditorGeneralTools()},
        {CAppCore::VwMainToolBar, "Viewer", &none},
        {CAppCore::VwPlotsToolBar, "Plots", &none},
        {CAppCore::VwSourceToolBar, "Source", &none},
        {CAppCore::VwDrawToolBar, "Draw", &none},
        {CAppCore::VwMarkingToolBar, "Marking", &none},
        {CAppCore::VwPlotIdentificationBar, "Plot Identification", nullptr},
        {CAppCore::VwTextWarningsBar, "Warnings", nullptr},
    };
    for (const SBarDef& d : defs) {
        // This becomes the pane name, by which a saved perspective finds its panes again; a
        // changed name would no longer match layouts already stored.
        const char* name = CtrlBarStateItems()[static_cast<size_t>(d.n)];
        wxWindow* w = nullptr;
        wxAuiPaneInfo info;
        info.Name(name).Caption(d.sCaption);
        if (d.tools) {
            auto* tb = new wxAuiToolBar(m_pFrame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                        wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER);
            tb->SetName(name);
            tb->SetToolBitmapSize(wxSize(toolart::kToolSize, toolart::kToolSize));
            for (const int nCommand : *d.tools) {
                if (nCommand == 0) {
                    tb->AddSeparator();
                    continue;
                }
                // The menu id, not the command number, goes to the tool and into m_toolIds, so
                // IsToolId must be asked with a menu id too.
                const int id = shell::MenuId(nCommand);
                const wxString tip = wxString::FromUTF8(toolart::ToolTipText(nCommand));
                tb->AddTool(id, tip, toolart::ToolBitmap(nCommand), tip);
                m_toolIds.push_back(id);
            }
            if (d.tools->empty()) {
                // Filled by the viewer: until then it keeps its place with a minimum size.
                tb->SetMinSize(wxSize(48, toolart::kToolSize + 8));
            }
            // wxAuiToolBar computes its size and tool positions here, so this comes after the
            // tools have been added.
            tb->Realize();
            // ToolbarPane switches the pane's gripper on, hence Gripper(false) after it: the bar
            // already draws its own through wxAUI_TB_GRIPPER.
            info.ToolbarPane().Top().Gripper(false).CloseButton(true).Floatable(true).Dockable(true);
            w = tb;
        } else {
            wxPanel* p = nullptr;
            if (d.n == CAppCore::VwTextWarningsBar) {
                // "&Close" of its popup: the user no longer wants the bar.
                auto* bar = new CTextWarnBarWx(m_pFrame);
                const CAppCore::CtrlBar n = d.n;
                bar->m_onClose = [this, n] {
                    if (pAppCore) {
                        // Hiding alone would not last: ShowContextBars shows a bar again whenever
                        // its record is enabled and the context fits.
                        pAppCore->GetCtrlBar(n).Disable();
                        pAppCore->GetCtrlBar(n).Hide(true);
                    } else {
                        GetPane(n).Hide();
                        ScheduleUpdate();
                    }
                };
                p = bar;
            } else {
                auto* bar = new CPlotIdentBarWx(m_pFrame);
                const CAppCore::CtrlBar n = d.n;
                bar->m_onClose = [this, n] {
                    if (pAppCore) {
                        pAppCore->GetCtrlBar(n).Disable();
                        pAppCore->GetCtrlBar(n).Hide(true);
                    } else {
                        GetPane(n).Hide();
                        ScheduleUpdate();
                    }
                };
                p = bar;
            }
            p->SetName(name);
            info.Bottom()
                .TopDockable(true)
                .BottomDockable(true)
                .LeftDockable(false)
                .RightDockable(false)
                .MinSize(wxSize(200, 40))
                .CloseButton(true);
            w = p;
        }
        m_mgr.AddPane(w, info);
        // Held by pointer because the core keeps the address: the object must not move when m_bars
        // grows.
        auto bar = std::make_unique<Bar>(*this, d.n, w);
        if (pAppCore)
            pAppCore->GetCtrlBar(d.n).SetControlBar(bar.get());
        m_bars.push_back(std::move(bar));
    }
    // IsToolId searches by bisection and needs sorted ids. Commands found on several bars, such as
    // 56201, leave duplicates, which do not disturb the search.
    std::sort(m_toolIds.begin(), m_toolIds.end());
}

// Throws std::out_of_range for a value beyond the created bars, NumCtrlBars for instance.
wxWindow* CShellBars::GetBar(CAppCore::CtrlBar n) const
{
    return m_bars.at(static_cast<size_t>(n))->m_wnd;
}

wxAuiPaneInfo& CShellBars::GetPane(CAppCore::CtrlBar n)
{
    return m_mgr.GetPane(GetBar(n));
}

bool CShellBars::IsToolId(int nMenuId) const
{
    return std::binary_search(m_toolIds.begin(), m_toolIds.end(), nMenuId);
}

void CShellBars::Update()
{
    // Cleared first, so that a call still queued by ScheduleUpdate finds nothing to do after a
    // direct Update.
    m_bUpdatePending = false;
    // The manager's layout repaints the tool bars at once.
    LayOutPendingSizes(*m_pFrame);
    m_mgr.Update();
}

// Gathers requests: three calls within one event queue one call and cause one layout.
void CShellBars::ScheduleUpdate()
{
    if (m_bUpdatePending)
        return;
    m_bUpdatePending = true;
    m_pFrame->CallAfter([this] {
        if (m_bUpdatePending)
            Update();
    });
}

// Copies direction, layer and row and takes the next position, so the left bar must be placed
// first. In a chain starting at position 0 the following bars get 1, 2 and so on.
void CShellBars::DockRightOf(CAppCore::CtrlBar nLeft, CAppCore::CtrlBar nNew)
{
    const wxAuiPaneInfo& left = GetPane(nLeft);
    wxAuiPaneInfo& p = GetPane(nNew);
    p.Direction(left.dock_direction).Layer(left.dock_layer).Row(left.dock_row).Position(left.dock_pos + 1);
}

void CShellBars::DefaultLayout()
{
    using C = CAppCore;
    // Each call of top opens a new row: the general bar takes row 0, the editor's bars row 1, the
    // viewer's row 2. What does not fit on the viewer's row goes to row 3.
    int row = 0;
    auto top = [&](C::CtrlBar n) { GetPane(n).Top().Layer(10).Row(row++).Position(0); };
    top(C::GnToolBar);
    top(C::EdGeneralToolBar);
    DockRightOf(C::EdGeneralToolBar, C::EdMainToolBar);
    DockRightOf(C::EdMainToolBar, C::EdPlotsToolBar);
    top(C::VwGeneralToolBar);
    DockRightOf(C::VwGeneralToolBar, C::VwMainToolBar);
    DockRightOf(C::VwMainToolBar, C::VwMarkingToolBar);
    auto width = [&](C::CtrlBar n) { return GetBar(n)->GetBestSize().x; };
    // GetFromWindow gives wxNOT_FOUND (-1) for a window on no display; the maximum turns that into
    // display 0.
    const int screen = wxDisplay(static_cast<unsigned>(std::max(0, wxDisplay::GetFromWindow(m_pFrame))))
                           .GetClientArea()
                           .width;
    const SDefaultBarLayout l =
        ComputeDefaultBarLayout(screen, width(C::VwGeneralToolBar), width(C::VwMainToolBar),
                                width(C::VwMarkingToolBar), width(C::VwSourceToolBar));
    // The viewer row already holds positions 0 to 2. With both flags set, Source takes 3 and Plots
    // 4, and Draw starts row 3. With only the first set, Plots and Draw share row 3; with it
    // unset, Source, Plots and Draw do.
    if (l.bSourceOnViewerRow) {
        DockRightOf(C::VwMarkingToolBar, C::VwSourceToolBar);
        if (l.bPlotsOnViewerRow) {
            DockRightOf(C::VwSourceToolBar, C::VwPlotsToolBar);
            top(C::VwDrawToolBar);
        } else {
            top(C::VwPlotsToolBar);
            DockRightOf(C::VwPlotsToolBar, C::VwDrawToolBar);
        }
    } else {
        top(C::VwSourceToolBar);
        DockRightOf(C::VwSourceToolBar, C::VwPlotsToolBar);
        DockRightOf(C::VwPlotsToolBar, C::VwDrawToolBar);
    }
    GetPane(C::VwTextWarningsBar).Bottom().Row(0).Position(0);
    DockRightOf(C::VwTextWarningsBar, C::VwPlotIdentificationBar);
    if (pAppCore)
        ApplyDefaultBarStates(*pAppCore, l);
}

// Falls back to the default arrangement when there is no core or nothing could be restored, then
// hides all but an enabled general bar, since no document is open for the others to serve.
void CShellBars::InitialLayout()
{
    if (!pAppCore || !RestoreControlBars(*pAppCore))
        DefaultLayout();
    HideContextBars(false);
}

void CShellBars::RestoreLayout(Context context)
{
    std::string layout;
    if (pAppCore && ReadDockLayout(*pAppCore, layout)) {
        // Keep the document area as it is: the layout only arranges the bars.
        const bool bDocs = m_mgr.GetPane(m_pClient).IsShown();
        // LoadPerspective also sets the visibility of the centre panes, so the document area's
        // state is saved before and put back after, with the logo as its opposite. The false
        // argument postpones the layout to ShowContextBars below.
        if (!m_mgr.LoadPerspective(wxString::FromUTF8(layout), false))
            DefaultLayout();
        m_mgr.GetPane(m_pClient).Show(bDocs);
        m_mgr.GetPane(m_pLogo).Show(!bDocs);
    }
    ShowContextBars(context, false);
}

// UTF-8, matching the conversion RestoreLayout applies when it reads the text back.
std::string CShellBars::SaveLayout()
{
    return m_mgr.SavePerspective().utf8_string();
}

void CShellBars::HideContextBars(bool bDelay)
{
    if (!pAppCore)
        return;
    for (int i = 0; i < CAppCore::NumCtrlBars; ++i) {
        CCtrlBarInfo& info = pAppCore->GetCtrlBar(static_cast<CAppCore::CtrlBar>(i));
        if (i == CAppCore::GnToolBar && info.IsEnabled())
            info.Show(true, true);
        else
            info.Hide(true);
    }
    if (bDelay)
        ScheduleUpdate();
    else
        Update();
}

// Answers whether the active pane's result has object warnings, and fills the warnings bar if so.
// It does not show the bar; that is up to ShowContextBars with bResultWarnings.
bool CShellBars::ShowResultWarnings(CViewerDoc* pResultViewer)
{
    auto* bar = dynamic_cast<CTextWarnBarWx*>(GetBar(CAppCore::VwTextWarningsBar));
    if (!bar)
        return false;
    auto* pane = pResultViewer
                     ? dynamic_cast<CSubView*>(pResultViewer->GetSubView(pResultViewer->GetActiveSubView()))
                     : nullptr;
    const CDocData* d = pane ? pane->GetDocData() : nullptr;
    CResData* r = d && d->m_nDocumentType == PM_PREDEFINED ? d->ResData() : nullptr;
    if (!r || !COutlierList::HasObjectWarnings(r)) {
        // The bar keeps no result that is not on show.
        bar->SetResData(nullptr, 0, 1);
        return false;
    }
    // A result was found, so the viewer and its pane are both non-null from here on.
    const std::string sTitle = pResultViewer->GetExtraTitle();
    UpdateSiblingBars(*pane, 3, &sTitle);
    return true;
}

// Shows a bar only if it is enabled, belongs to the context and, for viewer bars, suits the kind
// of viewer. With CTX_VIEWER, bResultViewer true and bResultWarnings false, the Source bar may
// show while Plots and Warnings are hidden.
void CShellBars::ShowContextBars(Context context, bool bDelay, bool bResultViewer, bool bResultWarnings)
{
    if (!pAppCore)
        return;
    for (int i = 0; i < CAppCore::NumCtrlBars; ++i) {
        CCtrlBarInfo& info = pAppCore->GetCtrlBar(static_cast<CAppCore::CtrlBar>(i));
        Context owner = CTX_VIEWER;
        if (i == CAppCore::GnToolBar)
            owner = CTX_NONE;
        else if (i <= CAppCore::EdPlotsToolBar)
            owner = CTX_EDITOR;
        bool bOfViewer = true;
        if (i == CAppCore::VwPlotsToolBar)
            bOfViewer = !bResultViewer;
        else if (i == CAppCore::VwSourceToolBar)
            bOfViewer = bResultViewer;
        else if (i == CAppCore::VwTextWarningsBar)
            bOfViewer = bResultViewer && bResultWarnings;
        info.Show(info.IsEnabled() && owner == context && (owner != CTX_VIEWER || bOfViewer), true);
    }
    if (bDelay)
        ScheduleUpdate();
    else
        Update();
}

// Swaps documents and logo so that exactly one is visible; both flags are compared first, so a
// repeated call costs no layout.
void CShellBars::ShowDocumentArea(bool bDocuments)
{
    wxAuiPaneInfo& client = m_mgr.GetPane(m_pClient);
    wxAuiPaneInfo& logo = m_mgr.GetPane(m_pLogo);
    if (client.IsShown() == bDocuments && logo.IsShown() == !bDocuments)
        return;
    client.Show(bDocuments);
    logo.Show(!bDocuments);
    Update();
}

// Tells the core's record that the user closed the bar. Skip lets other handlers see the event,
// and a pane that is not among m_bars matches nothing.
void CShellBars::OnPaneClose(wxAuiManagerEvent& e)
{
    e.Skip();
    if (!pAppCore)
        return;
    for (const auto& b : m_bars)
        if (e.GetPane() && e.GetPane()->window == b->m_wnd)
            pAppCore->GetCtrlBar(b->m_n).OnBarClosedByUser();
}
