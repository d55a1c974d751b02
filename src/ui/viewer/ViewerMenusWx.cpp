/*
 * Carries the viewer document's menu model into wxWidgets menus and the source tool bar, and sends
 * the user's commands back to the document. BindViewerCommands sets up the running side: it
 * registers a listener that refills the tool bar and the Source popup from the document, and binds
 * the file and plot commands on one window. The Apply functions and the context menu build their
 * entries through FillMenu, so labels and ids are made in one place. ViewerMenuId turns a command
 * into a menu id, and the plot handler adds 40000 to get the command back.
 */
#include "ui/viewer/ViewerMenusWx.h"

#include "appcore/AppCore.h"
#include "appcore/CoreNotices.h"
#include "base/CodeTexts.h"
#include "datatable/RawData.h"
#include "ui/controls/ToolArt.h"
#include "ui/filedlg/FileChooserWx.h"
#include "ui/viewer/PanePointerWx.h"
#include "ui/viewer/ViewerToolBarWx.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"
#include "viewing/FrameUtil.h"
#include "viewing/ViewCommands.h"

#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>
#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cctype>

namespace {

wxString Label(const SMenuItem& i)
{
    return wxString::FromUTF8(i.sLabel);
}

/// A command whose item shows a check mark (the sources that are on).
bool IsMarkedCommand(int32_t nCommand)
{
    // A command that the lookup does not find counts as unmarked and gets a plain item.
    const SViewCommand* c = FindViewCommand(nCommand);
    return c && c->eMark != EMark::None;
}

// Tries the titles in the order given and returns the first popup found, or null when the bar has
// none of them. The bar keeps ownership of the popup.
wxMenu* FindPopup(wxMenuBar& bar, std::initializer_list<const char*> titles)
{
    for (const char* t : titles) {
        const int i = bar.FindMenu(wxString::FromUTF8(t));
        if (i != wxNOT_FOUND)
            return bar.GetMenu(static_cast<size_t>(i));
    }
    return nullptr;
}

/// The frame a viewer window stands in: its MDI child frame (a tab), else its top-level window.
wxWindow* ViewerFrameOf(wxWindow* w)
{
    // The walk starts at the window itself, so a frame passed in is its own answer.
    for (wxWindow* p = w; p; p = p->GetParent())
        if (dynamic_cast<wxMDIChildFrame*>(p) || p->IsTopLevel())
            return p;
    return nullptr;
}

} // namespace

void FillMenu(wxMenu& menu, const CMenuItems& items)
{
    // Removal goes from the last entry to the first, so no remaining entry changes its position.
    // Destroy also deletes an entry's submenu, which Remove would leave to the caller.
    while (menu.GetMenuItemCount() > 0)
        menu.Destroy(menu.FindItemByPosition(menu.GetMenuItemCount() - 1));
    for (const SMenuItem& i : items) {
        if (i.bSeparator)
            menu.AppendSeparator();
        else if (IsMarkedCommand(i.nCommand))
            menu.AppendCheckItem(ViewerMenuId(i.nCommand), Label(i));
        else
            menu.Append(ViewerMenuId(i.nCommand), Label(i));
    }
}

bool ApplyPlotMenu(wxMenuBar& bar, const CMenuItems& items)
{
    wxMenu* plot = FindPopup(bar, {"P&lot", "&Plot"});
    if (!plot)
        return false;
    FillMenu(*plot, items);
    return true;
}

bool ApplySourceMenu(wxMenuBar& bar, const CMenuItems& items)
{
    wxMenu* view = FindPopup(bar, {"&View"});
    if (!view)
        return false;
    // The new popup has no owner until it is inserted or appended below. Both ways out of the
    // function from here hand it to the View popup.
    auto* source = new wxMenu;
    FillMenu(*source, items);
    for (size_t pos = 0; pos < view->GetMenuItemCount(); ++pos) {
        wxMenuItem* item = view->FindItemByPosition(pos);
        // GetItemLabel keeps the mnemonic character, so the text compared must include the
        // ampersand.
        if (item && item->GetItemLabel() == "&Source") {
            // The old entry is deleted and the new one put at the same position, which keeps the
            // order of the View popup. The function returns at once, so the changed menu is not
            // walked further.
            view->Destroy(item);
            view->Insert(pos, wxID_ANY, "&Source", source);
            return true;
        }
    }
    view->AppendSubMenu(source, "&Source");
    return true;
}

void ApplySourceToolBar(wxAuiToolBar& bar, const CToolPositions& positions)
{
    // Each position as it should be: a command, 0 a separator, -1 a spacer.
    const std::vector<int32_t>& own = ViewerBarButtons(CAppCore::VwSourceToolBar);
    // Starts from the bar's own buttons and overwrites the positions the model names. A gap at
    // position 3 makes want[3] -1, while position 4 keeps its own button if the model does not
    // mention it. Positions outside the list are ignored.
    std::vector<int32_t> want(own.begin(), own.end());
    for (const SToolPosition& p : positions)
        if (p.nPosition >= 0 && size_t(p.nPosition) < want.size())
            want[size_t(p.nPosition)] = p.IsGap() ? -1 : p.nCommand;
    auto shows = [&bar](size_t i, int32_t cmd) {
        const wxAuiToolBarItem* t = bar.FindToolByIndex(int(i));
        if (!t)
            return false;
        if (cmd == 0)
            return t->GetKind() == wxITEM_SEPARATOR;
        // A spacer has no id.
        return t->GetKind() != wxITEM_SEPARATOR && t->GetId() == (cmd < 0 ? wxID_ANY : ViewerMenuId(cmd));
    };
    // The counts are compared first, so a bar with additional tools at its end is not taken for
    // the same layout.
    bool bSame = bar.GetToolCount() == want.size();
    for (size_t i = 0; bSame && i < want.size(); ++i)
        bSame = shows(i, want[i]);
    if (bSame)
        return;
    bar.ClearTools();
    bar.SetToolBitmapSize(wxSize(toolart::kToolSize, toolart::kToolSize));
    for (const int32_t cmd : want) {
        if (cmd == 0) {
            bar.AddSeparator();
        } else if (cmd < 0) {
            bar.AddSpacer(TOOLBAR_GAP_WIDTH);
        } else {
            const wxString tip = wxString::FromUTF8(toolart::ToolTipText(cmd));
            bar.AddTool(ViewerMenuId(cmd), tip, toolart::ToolBitmap(cmd), tip);
        }
    }
    // Tools added to a wxAuiToolBar are measured and placed only by Realize, so it must follow the
    // last of them.
    bar.Realize();
    bar.Refresh(true);
    // The docked pane takes the new width once the command that changed the pane is over: a layout
    // inside it would paint the panes under an open menu.
    wxAuiToolBar* pBar = &bar;
    // The call is queued on the bar itself, so it is dropped with the bar's other pending events
    // if the bar is destroyed first.
    bar.CallAfter([pBar] {
        wxAuiManager* mgr = wxAuiManager::GetManager(pBar);
        wxAuiPaneInfo* pane = mgr ? &mgr->GetPane(pBar) : nullptr;
        // GetPane returns an invalid pane for a window the manager does not know, hence IsOk.
        // Comparing the sizes avoids a new layout of the frame when the width has not changed.
        if (pane && pane->IsOk() && pane->best_size != pBar->GetBestSize()) {
            pane->BestSize(pBar->GetBestSize()).MinSize(pBar->GetBestSize());
            mgr->Update();
        }
    });
}

// The caller owns the returned menu, and its submenus go with it. Save is enabled or greyed by the
// document's state at this moment, so a new menu is needed for each showing.
wxMenu* NewViewerContextMenu(const CPreViewerDoc& doc)
{
    auto* menu = new wxMenu;
    auto* plot = new wxMenu;
    FillMenu(*plot, doc.SetupPlotMenu());
    menu->AppendSubMenu(plot, "&Plot");
    auto* source = new wxMenu;
    FillMenu(*source, doc.GetSourceMenu());
    menu->AppendSubMenu(source, "&Source");
    menu->AppendSeparator();
    menu->Append(ViewerMenuId(ID_VIEWER_MARK_OUTLIERS), "Mark &Outliers");
    menu->AppendSeparator();
    menu->Append(ViewerMenuId(ID_VIEWER_FILE_SAVE), "&Save");
    menu->Enable(ViewerMenuId(ID_VIEWER_FILE_SAVE), doc.CanFileSave());
    menu->Append(ViewerMenuId(ID_VIEWER_FILE_SAVEAS), "Save &As...");
    menu->Append(wxID_CLOSE, "&Close");
    return menu;
}

// The handlers and the listener keep a reference to the document and a plain pointer to the
// target, so both must exist for as long as either can be called.
void BindViewerCommands(wxWindow& target, CResultCoreDoc& model, std::function<void()> redraw)
{
    CPreViewerDoc& doc = model.GetViewer();
    wxWindow* pTarget = &target;
    doc.SetMenuListener([pTarget](CPreViewerDoc& d) {
        const CViewerFrameUtil* active = GetSignificanceFrame();
        // With no active viewer frame, the document that reports a change fills the shared tool
        // bar; otherwise only the active frame's document may.
        if (wxAuiToolBar* source = GetSourceToolBar(); source && (!active || active->GetDocument() == &d))
            ApplySourceToolBar(*source, d.GetSourceToolBar());
        if (auto* f = dynamic_cast<wxFrame*>(ViewerFrameOf(pTarget)))
            if (wxMenuBar* bar = f->GetMenuBar())
                ApplySourceMenu(*bar, d.GetSourceMenu());
    });
    // A save under a new name renames the result: the panes' identification lines name it.
    auto save = [&doc, redraw](bool bAs) {
        // The title is copied before saving because the save itself may change it. The panes are
        // redrawn only when the save succeeded and the title differs.
        const std::string before = doc.GetTitle();
        if ((bAs ? doc.OnFileSaveAs() : doc.OnFileSave()) && doc.GetTitle() != before && redraw)
            redraw();
    };
    target.Bind(
        wxEVT_MENU, [save](wxCommandEvent&) { save(false); }, ViewerMenuId(ID_VIEWER_FILE_SAVE));
    target.Bind(
        wxEVT_UPDATE_UI, [&doc](wxUpdateUIEvent& e) { e.Enable(doc.CanFileSave()); },
        ViewerMenuId(ID_VIEWER_FILE_SAVE));
    target.Bind(
        wxEVT_MENU, [save](wxCommandEvent&) { save(true); }, ViewerMenuId(ID_VIEWER_FILE_SAVEAS));
    target.Bind(
        wxEVT_MENU, [&doc](wxCommandEvent&) { doc.OnFileNotes(); }, ViewerMenuId(ID_VIEWER_FILE_NOTES));
    target.Bind(
        wxEVT_MENU,
        [pTarget](wxCommandEvent&) {
            if (wxWindow* f = ViewerFrameOf(pTarget))
                f->Close();
        },
        wxID_CLOSE);
    target.Bind(
        wxEVT_MENU,
        [&doc, redraw](wxCommandEvent& e) {
            // The range bound below delivers menu ids, so an id of 2650 becomes command 42650
            // here.
            const int32_t nCommand = static_cast<int32_t>(e.GetId()) + 40000;
            const int32_t id = PlotIdOfCommand(nCommand);
            // The plot commands proper take their family's choice first (PlotCommandsWx.h).
            if (id == 0 || (nCommand >= 42706 && nCommand <= 42709)) {
                // Skipping passes the event on to other handlers; without it these commands would
                // end here with nothing done.
                e.Skip();
                return;
            }
            int32_t nFormat = 0;
            if (doc.PerformPlot(id, doc.GetActiveSubView(), false, nFormat) && redraw)
                redraw();
        },
        ViewerMenuId(42600), ViewerMenuId(42709));
}

// The three hooks are static, so one installation serves every viewer document. The parent
// function is called when a dialog opens, not now, and may be empty.
void InstallViewerSaveDialogs(std::function<wxWindow*()> parent)
{
    // Save As in the program's chooser: "Results" and the result's kind, its extension forced.
    CPreViewerDoc::SetSaveAsPrompt([parent](const std::string& sName, const std::string& sDir,
                                            std::string& sPath) {
        return ChooseSaveAsFile(parent ? parent() : nullptr, "Save As", sDir, sName, nullptr, false, sPath);
    });
    // An extracted table opens in a new editor document, which takes it.
    CPreViewerDoc::SetTableOpener([](std::unique_ptr<CRawData> pTable) {
        // Ownership of the table passes to the new document. Without an application core the table
        // is freed when the hook returns.
        if (pAppCore)
            pAppCore->NewEditorDocument(std::move(pTable));
    });
    CPreViewerDoc::SetAfterSaveAs([](CPreViewerDoc& d) {
        PostCoreNotice(SCoreNotice{ECoreNotice::ResultSavedAs, &d});
    });
}
