/*
 * Joins the core's table documents to the wxWidgets document, view and MDI frame classes. The
 * template's CreateFrame makes a wx document bound to the core model and a view whose Build
 * creates the grid window, renderer and command handlers; the core's hints then reach the view
 * through OnDocUpdate. Closing can start on either side, and Unbind is what keeps the two sides
 * from closing each other twice. Status bar panes are shared by all tabs, so views write to them
 * while in front. File > New asks for a layout and hands the checked choice to the core.
 */
#include "ui/editor/EditorWx.h"

#include "appcore/AppCore.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Hourglass.h"
#include "datatable/Raw3DData.h"
#include "editing/ClipCommands.h"
#include "numeric/Msg.h"
#include "store/KestStdFile.h"
#include "ui/controls/ClampedStatusBar.h"
#include "ui/controls/Controls.h"
#include "ui/controls/ExtControls.h"
#include "ui/editdlgs/ImportDlgsWx.h"
#include "ui/editor/CatMixCommandsWx.h"
#include "ui/editor/ClipWx.h"
#include "ui/editor/DataPlotsWx.h"
#include "ui/editor/DocFrames.h"
#include "ui/editor/EditCommandsWx.h"
#include "ui/editor/EditorStructWx.h"
#include "ui/editor/EditorTaskWx.h"
#include "ui/editor/GridWnd.h"
#include "ui/editor/QuickStatsWx.h"
#include "ui/filedlg/FileChooserWx.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <utility>

// ---- the document ---------------------------------------------------------------------------------

CEditorWxDoc::~CEditorWxDoc()
{
    // Both pointers are still set when the close began on the wx side, and then the core document
    // is closed from here. DestroyFrame unbinds first, so a close begun by the core skips this
    // block and is not run twice.
    if (m_pTemplate && m_pModel) {
        // Copied first, because the calls after Unbind still need both.
        CEditorDoc* model = m_pModel;
        CKestMultiDocTemplate* tmpl = m_pTemplate;
        Unbind();
        wxDocManager* mgr = GetDocumentManager();
        model->PrepareClose();
        tmpl->CloseDocument(model);
        // Closing the dependents may have activated this document's frame again while its view
        // was going: the manager must not keep that view.
        if (wxView* cur = mgr ? mgr->GetCurrentView() : nullptr) {
            // The manager's view may already be destroyed, so its pointer is compared with the
            // views of the open documents and never followed. If no document has it, deactivating
            // it makes the manager forget it.
            bool bLive = false;
            for (wxObject* o : mgr->GetDocuments())
                for (wxObject* v : static_cast<wxDocument*>(o)->GetViews())
                    bLive = bLive || v == cur;
            if (!bLive)
                mgr->ActivateView(cur, false);
        }
    }
}

bool CEditorWxDoc::OnSaveModified()
{
    // Once closing has begun the user is not asked again, and a document without a model has
    // nothing to save.
    return m_bClosing || !m_pModel || m_pModel->SaveModified();
}

bool CEditorWxDoc::OnCloseDocument()
{
    // Must be set before the base class closes, so that a later OnSaveModified during the close
    // answers true without a question.
    m_bClosing = true;
    return wxDocument::OnCloseDocument();
}

bool CEditorWxDoc::IsModified() const
{
    // The model's flag decides; the flag that wxDocument keeps is not consulted.
    return m_pModel && m_pModel->IsModified();
}

bool CEditorWxDoc::Save()
{
    CStdEditorDoc* model = GetModel();
    if (!model)
        return false;
    model->OnFileSave();
    // Success is read from the modified flag: a save that was cancelled or failed leaves the model
    // modified and so returns false.
    return !model->IsModified();
}

bool CEditorWxDoc::SaveAs()
{
    CStdEditorDoc* model = GetModel();
    return model && model->OnFileSaveas();
}

// ---- the view -------------------------------------------------------------------------------------

std::string EditorSummaryText(const CStdEditorDoc& doc)
{
    const CRawData* t = doc.GetRawData();
    if (!t)
        return "No table";
    // Only exactly 1 takes the singular: "1 sample", but "0 samples".
    auto plural = [](int64_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::string s;
    // Three-way tables are tested first, since they are also CRawData and would otherwise be
    // described as two-way. An OV² table of 10 samples, 4 primary and 3 secondary variables reads
    // "10 samples × 4 primary variables × 3 secondary variables".
    if (const auto* t3 = dynamic_cast<const CRaw3DData*>(t)) {
        if (t3->IsOV2DataLayout())
            s = "Three-way table (OV\u00b2): " + plural(t3->GetNumPriSams(), "sample", "samples") +
                " \u00d7 " + plural(t3->GetNumPriVars(), "primary variable", "primary variables") +
                " \u00d7 " + plural(t3->GetNumSecVars(), "secondary variable", "secondary variables");
        else
            s = "Three-way table (O\u00b2V): " +
                plural(t3->GetNumPriSams(), "primary sample", "primary samples") + " \u00d7 " +
                plural(t3->GetNumSecSams(), "secondary sample", "secondary samples") + " \u00d7 " +
                plural(t3->GetNumPriVars(), "variable", "variables");
        s +=
            "\n" + plural(t->GetNumSam(), "row", "rows") + ", " + plural(t->GetNumVar(), "column", "columns");
    } else {
        // File type 1000 alone is called a plain data table; any other code that gets here is
        // described as designed.
        s = (t->GetFileTypeCode() == 1000 ? "Data table: " : "Designed data table: ") +
            plural(t->GetNumSam(), "sample", "samples") + " \u00d7 " +
            plural(t->GetNumVar(), "variable", "variables");
    }
    s += "\n" + (t->GetFileName().empty() ? std::string("Not saved yet") : "File: " + t->GetFileName());
    if (doc.IsReadOnly())
        s += "\nOpened read-only";
    if (!doc.IsUnlocked())
        s += "\nThe table is locked";
    if (doc.IsModified())
        s += "\nModified";
    return s;
}

CSet CGridRendererLink::GetSelectedCols() const
{
    // The set type is put on a local set, so callers get column numbers marked as variables.
    CSet s(m_r.GetColSelection());
    s.SetSetType(SET_ANYVARS);
    return s;
}

CSet CGridRendererLink::GetSelectedRows() const
{
    CSet s(m_r.GetRowSelection());
    s.SetSetType(SET_ANYSAMS);
    return s;
}

CEditorWxView::~CEditorWxView()
{
    // Leaves the model's list first, so no hint can arrive while the rest of the view is taken
    // apart.
    if (m_pModel)
        m_pModel->RemoveView(this);
    // The window goes with the frame (destroyed by the base class, after this part of the view is
    // gone): it must neither reach the renderer nor tell this view any more.
    if (m_pWnd) {
        m_pWnd->Unbind(wxEVT_DESTROY, &CEditorWxView::OnWndDestroy, this);
        m_pWnd->Unbind(wxEVT_IDLE, &CEditorWxView::OnWndIdle, this);
        m_pWnd->SetOnStateChanged({});
        m_pWnd->SetGridRenderer(nullptr, nullptr);
    }
    if (wxStatusBar* bar = FindStatusBar()) {
        // The editor's panes are the last kEditorPanes fields of the bar. With no more fields than
        // that they were never added after the main window's own, and nothing is cleared.
        const int n = bar->GetFieldsCount();
        if (n > kEditorPanes)
            for (int i = n - kEditorPanes; i < n; ++i)
                SetStatusTextLater(*bar, "", i);
    }
}

void CEditorWxView::OnWndDestroy(wxWindowDestroyEvent& e)
{
    // Destroy events travel up from child windows, so the end of a cell's edit box arrives here
    // too; only the grid window's own end clears the pointer.
    if (e.GetEventObject() == m_pWnd)
        m_pWnd = nullptr;
    e.Skip();
}

void CEditorWxView::OnWndIdle(wxIdleEvent& e)
{
    // Idle time catches changes that no state notice reported. Hidden tabs stay out, as they would
    // overwrite the panes of the one in front.
    if (IsActiveView())
        UpdateStatusPanes();
    e.Skip();
}

// Runs once, after the view has its document and frame. The renderer is complete before the window
// gets it, and the view joins the model's list after that, so the first hint finds a working grid.
void CEditorWxView::Build(wxWindow* pFrame, CEditorDoc* pModel)
{
    m_pModel = pModel;
    m_pWnd = new CEditorWnd(pFrame);
    m_pWnd->Bind(wxEVT_DESTROY, &CEditorWxView::OnWndDestroy, this);
    if (auto* sizer = new wxBoxSizer(wxVERTICAL)) {
        sizer->Add(m_pWnd, 1, wxEXPAND);
        pFrame->SetSizer(sizer);
    }
    CGridData* grid = pModel->GetGridData();
    // Without grid data the window stays empty and the renderer and its link stay null, which is
    // why the other methods test for them.
    if (grid) {
        CHourglass wait("Preparing editor view...");
        m_pRenderer = std::make_unique<CGridRenderer>(grid);
        m_pRenderer->Initialize();
        m_pLink = std::make_unique<CGridRendererLink>(*m_pRenderer);
        const SGridPoint sp = pModel->GetInitialScrollPos();
        const SGridPoint cp = pModel->GetInitialCursorPos();
        // Stored positions may come from a table of another size, so they are brought into range,
        // counting from 1. With 10 columns and 200 rows a stored scroll position of (0, 500)
        // becomes (1, 200). The max with 1 keeps the bounds valid for an empty table, since
        // std::clamp requires the lower bound not to exceed the upper.
        const int32_t nC = m_pRenderer->GetNumCols(), nR = m_pRenderer->GetNumRows();
        m_pRenderer->SetScrollPos(
            {std::clamp(sp.x, 1, std::max(1, nC)), std::clamp(sp.y, 1, std::max(1, nR))});
        // A cursor needs a real cell, so an empty table gets none.
        if (nC > 0 && nR > 0)
            m_pRenderer->SetCursorPos({std::clamp(cp.x, 1, nC), std::clamp(cp.y, 1, nR)});
        m_pRenderer->RestoreSelection();
        // With a single sub-grid the prefixes would tell nothing apart.
        m_pRenderer->SetShowPrefixes(grid->GetNumSubGrids() > 1);
        m_pWnd->SetGridRenderer(m_pRenderer.get(), pModel);
        CGridController& c = m_pWnd->Controller();
        c.UpdateRowNoWidth(false);
        c.UpdateScrollBars();
        if (m_pWnd->GetDefaults().bAutoAdjustColumns && nC > 0)
            c.AdjustColWidths(CSet(1, nC), false, false);
    }
    // The panes belong to the tab in front: a hidden table's grid (a pointer crossing it, a late
    // activation) leaves them alone.
    m_pWnd->SetOnStateChanged([this] {
        if (IsActiveView())
            UpdateStatusPanes();
    });
    m_pWnd->Bind(wxEVT_IDLE, &CEditorWxView::OnWndIdle, this);
    pModel->AddView(this);
    pFrame->Layout();
    m_pWnd->SetFocus();
    // View > Standard / Experiment Sample Sequence, for designed tables.
    pFrame->Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { SetSampleSequence(SEQ_STANDARD); }, kMenuIdStandardSequence);
    pFrame->Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { SetSampleSequence(SEQ_EXPERIMENT); },
        kMenuIdExperimentSequence);
    for (int id : {kMenuIdStandardSequence, kMenuIdExperimentSequence})
        pFrame->Bind(
            wxEVT_UPDATE_UI,
            [this, id](wxUpdateUIEvent& e) {
                const CRawData* t = m_pModel ? m_pModel->GetRawData() : nullptr;
                // A table that is not designed has both items disabled, though the check mark
                // still follows the renderer's sequence.
                e.Enable(t && IsDesignFileType(t->GetFileTypeCode()));
                e.Check(m_pRenderer && m_pRenderer->GetSamSequence() ==
                                           (id == kMenuIdStandardSequence ? SEQ_STANDARD : SEQ_EXPERIMENT));
            },
            id);
    BindStatisticsCommands(pFrame, this);
    BindDataPlotCommands(pFrame, this);
    // A tab brought to the front (a new, opened or imported table too) gives the keyboard to
    // its grid.
    pFrame->Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& e) {
        // The work is deferred because the MDI parent may not yet name this frame as its active
        // child during the event. A call still pending when the view is destroyed is dropped with
        // the view's event handler.
        if (e.GetActive())
            CallAfter([this] {
                // Another tab may have come to the front before the deferred call runs.
                if (!IsActiveView())
                    return;
                UpdateStatusPanes();
                // An open cell or name edit box keeps the keyboard; taking the focus would
                // interrupt the typing.
                if (m_pWnd && wxWindow::FindFocus() != m_pWnd && !m_pWnd->GetCellEdit() &&
                    !m_pWnd->GetNameEdit())
                    m_pWnd->SetFocus();
            });
        e.Skip();
    });
    BindEditorTaskCommands(pFrame, this);
    BindEditorStructCommands(pFrame, this);
    BindCatMixCommands(pFrame, this);
    BindEditorClipCommands(pFrame, this);
    BindEditorEditCommands(pFrame, this, [](CEditorDoc& d) { return OnEditCopy(d); });
}

namespace {

/// The title a table's tab shows: its document title, with " (2)", " (3)" ... where documents
/// opened before it carry the same title (two imports of one file), so each tab can be told apart.
std::string TellApartTitle(const wxDocument* pDoc, const std::string& sTitle)
{
    // Counts the documents that stand before this one in the manager's list with the same title.
    // The third document titled "Data" has two before it and shows "Data (3)". The comparison
    // relies on wxDocument titles without suffix, which Refresh sets. When the first of the three
    // closes, the others become "Data" and "Data (2)" at their next Refresh.
    wxDocManager* mgr = pDoc ? pDoc->GetDocumentManager() : nullptr;
    if (!mgr)
        return sTitle;
    const wxString title = wxString::FromUTF8(sTitle);
    int nSame = 0;
    for (const wxDocument* d : mgr->GetDocumentsVector()) {
        if (d == pDoc)
            break;
        if (d->GetTitle() == title)
            ++nSame;
    }
    return nSame > 0 ? sTitle + " (" + std::to_string(nSame + 1) + ")" : sTitle;
}

} // namespace

void CEditorWxView::Refresh()
{
    if (!m_pModel)
        return;
    if (auto* frame = dynamic_cast<wxTopLevelWindow*>(GetFrame())) {
        // The document's questions and progress texts name it as its tab does.
        const std::string shown = TellApartTitle(GetDocument(), m_pModel->GetTitle());
        m_pModel->SetShownTitle(shown);
        const wxString title = TabTitle(shown, m_pModel->ShowsModified());
        // Set on a real change only, because Refresh runs at each hint and a new title redraws the
        // tab.
        if (frame->GetTitle() != title)
            frame->SetTitle(title);
    }
    // The document keeps the plain title without number or modified mark, or TellApartTitle would
    // no longer find equal titles.
    if (wxDocument* d = GetDocument())
        d->SetTitle(wxString::FromUTF8(m_pModel->GetTitle()));
}

void CEditorWxView::OnUpdate(wxView* /*pSender*/, wxObject* /*pHint*/)
{
    // An update from the wx side says nothing about what changed, so it is treated as a change of
    // everything.
    OnDocUpdate(HINT_ALL, nullptr);
}

bool CEditorWxView::IsActiveView() const
{
    auto* frame = dynamic_cast<wxMDIChildFrame*>(GetFrame());
    wxMDIParentFrame* parent = frame ? frame->GetMDIParent() : nullptr;
    // The MDI parent is asked and not the document manager, so what counts is the tab actually in
    // front. A view without a frame is never active.
    return parent && parent->GetActiveChild() == frame;
}

void CEditorWxView::OnDocUpdate(int32_t nHint, const void* pObject)
{
    Refresh();
    // These two hints change only the title, which Refresh has just handled; the grid need not be
    // laid out again.
    if (nHint == HINT_TITLE_CHANGED || nHint == HINT_MODIFIED || !m_pWnd || !m_pRenderer)
        return;
    try {
        // For the grid a new table means the same as a changed renderer, so the hint is translated
        // before the controller sees it.
        m_pWnd->Controller().OnHint(nHint == HINT_NEW_TABLE ? int32_t(HINT_RENDERER_CHANGED) : nHint, pObject,
                                    m_pModel ? m_pModel->GetRawData() : nullptr);
        if (IsActiveView())
            UpdateStatusPanes();
    } catch (...) {
        // A failure while drawing one view is reported here and does not run back into the core
        // code that sent the hint.
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

std::vector<std::string> CEditorWxView::PaneTexts() const
{
    if (!m_pWnd || !m_pModel)
        return {};
    // The order, lock, value, size, read-only, is the order of the panes from left to right:
    // UpdateStatusPanes picks the texts by index.
    const CGridController& c = m_pWnd->Controller();
    return {CGridController::LockPaneText(!m_pModel->IsUnlocked()), c.ValuePaneText(),
            c.SizePaneText(m_pModel->GetRawData()),
            CGridController::ReadOnlyPaneText(m_pModel->IsReadOnly())};
}

wxStatusBar* CEditorWxView::FindStatusBar() const
{
    auto* frame = dynamic_cast<wxMDIChildFrame*>(GetFrame());
    wxMDIParentFrame* parent = frame ? frame->GetMDIParent() : nullptr;
    return parent ? parent->GetStatusBar() : nullptr;
}

void CEditorWxView::UpdateStatusPanes()
{
    wxStatusBar* bar = FindStatusBar();
    if (!bar || !m_pWnd)
        return;
    try {
        const std::vector<std::string> texts = PaneTexts();
        int n = bar->GetFieldsCount();
        // The panes are added once, by the first view that finds the bar without them. A bar with
        // three fields of its own grows to 3 + kEditorPanes, and later calls find that number and
        // skip this. The existing widths are passed along, and the new panes start at 60 until
        // their text is measured below.
        if (n < 3 + kEditorPanes) {
            // The editor's panes follow the main window's own.
            std::vector<int> widths;
            for (int i = 0; i < n; ++i)
                widths.push_back(bar->GetStatusWidth(i));
            widths.resize(size_t(n + kEditorPanes), 60);
            bar->SetFieldsCount(n + kEditorPanes, widths.data());
            n += kEditorPanes;
        }
        std::vector<int> widths;
        bool bChanged = false;
        for (int i = 0; i < n; ++i)
            widths.push_back(bar->GetStatusWidth(i));
        for (int k = 0; k < kEditorPanes; ++k) {
            // Counts from the right end: with 3 + kEditorPanes fields, k = 0 is field 3, the first
            // one after the main window's own.
            const int i = n - kEditorPanes + k;
            const wxString t = wxString::FromUTF8(texts[size_t(k)]);
            // The last pane shares its room with the size grip.
            const int w = bar->GetTextExtent(t).x + bar->FromDIP(k == kEditorPanes - 1 ? 44 : 24);
            if (widths[size_t(i)] != w) {
                widths[size_t(i)] = w;
                bChanged = true;
            }
            // A pane's text waits for the next paint: a new tab may not be sized yet.
            if (bar->GetStatusText(i) != t)
                SetStatusTextLater(*bar, t, i);
        }
        // This runs on idle events, so widths are set just when one differs; setting them each
        // time would lay out and repaint the bar without end.
        if (bChanged)
            bar->SetStatusWidths(n, widths.data());
        // A successful pass allows the next failure to be reported again.
        m_bPaneErrorShown = false;
    } catch (...) {
        // Reported once, not on every idle cycle.
        if (!m_bPaneErrorShown) {
            m_bPaneErrorShown = true;
            ReportCaughtException("Unable to update cell value indicator", std::current_exception());
        }
    }
}

void CEditorWxView::SetSampleSequence(int32_t nSeq)
{
    if (m_pWnd && m_pRenderer && m_pModel)
        m_pWnd->Controller().SetSampleSequence(nSeq, m_pModel->GetRawData());
}

// ---- the template ---------------------------------------------------------------------------------

wxIcon EditorFrameIcon(int32_t nFileTypeCode)
{
    // A small table: a header band in the colour of the kind over ruled cells.
    wxColour band(40, 90, 170); // a two-way table
    // The band colour is chosen from the file type, with designed tables tested before the
    // three-way code 1070; other codes keep the blue of a two-way table.
    if (IsDesignFileType(nFileTypeCode))
        band = wxColour(30, 140, 60); // a designed table
    else if (nFileTypeCode == 1070)
        band = wxColour(130, 60, 150); // a three-way table
    wxBitmap bmp(16, 16, 24);
    {
        // The inner block ends the memory DC's hold on the bitmap before the icon is copied from
        // it; a bitmap still selected into a DC cannot be used reliably elsewhere.
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(band));
        dc.DrawRectangle(0, 0, 16, 5);
        dc.DrawRectangle(0, 0, 4, 16);
        dc.SetPen(wxPen(wxColour(150, 150, 150)));
        // Gives lines at y = 8, 11 and 14, below the band that fills rows 0 to 4. The column lines
        // follow at x = 8 and 12, right of the side band.
        for (int y = 8; y < 16; y += 3)
            dc.DrawLine(4, y, 16, y);
        for (int x = 8; x < 16; x += 4)
            dc.DrawLine(x, 5, x, 16);
        dc.SetPen(wxPen(wxColour(60, 60, 60)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, 16, 16);
    }
    wxIcon icon;
    icon.CopyFromBitmap(bmp);
    return icon;
}

// The wx template is invisible and serves to group the documents under the manager; CreateFrame
// makes the real document and view classes itself, so the class infos given here are the plain
// base classes.
CEditorWxTemplate::CEditorWxTemplate(wxDocManager* pManager)
    : CStdEditorDocTemplate("Data Table"),
      m_pWxTemplate(new wxDocTemplate(pManager, "Data Table", "*.00d;*.00D", "", "00d", "VeltData",
                                      "VeltDataView", CLASSINFO(wxDocument), CLASSINFO(wxView),
                                      wxTEMPLATE_INVISIBLE))
{
    // Save As in the program's chooser: the table's types, its extension forced.
    CStdEditorDoc::SetSaveAsChooser([](SSaveAsRequest& r, std::string& sPath) {
        // The chosen path and save format go back through the references; the last argument lets
        // the chooser write the format straight into the request.
        return ChooseSaveAsFile(ActiveParent(), "Save As", r.sFolder, r.sName, r.pTable,
                                r.pTable && r.pTable->Is3DDataSet(), sPath, &r.nSaveFormat);
    });
}

wxDocMDIChildFrame* CEditorWxTemplate::FindFrame(const CCoreDoc* pDoc) const
{
    return FindDocFrame<CEditorWxDoc>(m_pWxTemplate, pDoc);
}

bool CEditorWxTemplate::CreateFrame(CCoreDoc& doc, const std::string* /*pPlacement*/, bool bMakeVisible)
{
    auto* model = dynamic_cast<CEditorDoc*>(&doc);
    // Refused before anything is created, so there is nothing to undo for a foreign document type
    // or a missing frame factory.
    if (!model || !m_frameFactory)
        return false;
    auto* wxDoc = new CEditorWxDoc;
    wxDoc->Bind(this, model);
    // Has to come before the title is made: TellApartTitle counts the documents listed ahead of
    // this one and reads the manager from the document.
    AddWxDocument(*wxDoc, *m_pWxTemplate, doc);
    auto* view = new CEditorWxView;
    view->SetDocument(wxDoc);
    wxDocMDIChildFrame* frame =
        m_frameFactory(wxDoc, view, wxString::FromUTF8(TellApartTitle(wxDoc, doc.GetTitle())));
    if (!frame) {
        // Unbind comes first: deleting a document's last view also deletes the wx document, whose
        // destructor would otherwise close the core document that the caller still holds.
        wxDoc->Unbind();
        delete view;
        return false;
    }
    // Build and Refresh reach the title, the active tab and the status bar through GetFrame, so
    // the frame must be set before them.
    view->SetFrame(frame);
    frame->SetIcon(EditorFrameIcon(doc.GetFileTypeCode()));
    view->Build(frame, model);
    // The document is open: the view's first update shows it.
    view->Refresh();
    if (bMakeVisible) {
        frame->Show();
        frame->Activate();
    }
    if (m_frameShown)
        m_frameShown(frame);
    // An opened table is checked for missing values once its frame stands.
    if (!doc.GetPathName().empty())
        frame->CallAfter([frame] {
            // By the time this runs the document may have been unbound, so it is looked up again
            // through the frame. A table without a path, such as a new one, is not checked at all.
            if (auto* d = dynamic_cast<CEditorWxDoc*>(frame->GetDocument()); d && d->GetModel())
                d->GetModel()->CheckMissingValuesOnOpen();
        });
    return true;
}

void CEditorWxTemplate::DestroyFrame(CCoreDoc& doc)
{
    // No frame means the wx side is already gone, or was never made, and there is nothing to
    // close.
    wxDocMDIChildFrame* frame = FindFrame(&doc);
    if (!frame)
        return;
    // The core closes the document itself: the wx side lets go of it and closes without asking.
    if (auto* d = dynamic_cast<CEditorWxDoc*>(frame->GetDocument()))
        d->Unbind();
    frame->Close(true);
}

// ---- File > New -----------------------------------------------------------------------------------

namespace {

NewTableAsker& Asker()
{
    static NewTableAsker asker;
    return asker;
}

} // namespace

NewTableAsker SetNewTableAsker(NewTableAsker asker)
{
    // Hands back the previous asker, so a caller can put it in place again afterwards.
    return std::exchange(Asker(), std::move(asker));
}

CCoreDoc* RunFileNew(wxWindow* pParent, CAppCore& core)
{
    SNewTableChoice choice;
    // An installed asker replaces the dialog entirely; false from it means cancelled, just as
    // leaving the dialog without OK does, and the result is null.
    if (Asker()) {
        if (!Asker()(pParent, choice))
            return nullptr;
    } else {
        // The dialog works on this model, so the values are read from the model after OK and not
        // from the controls.
        CNewDataTableDlg model(true);
        CNewDataTableDlgWx dlg(pParent, model);
        dlg.CentreOnParent();
        if (dlg.ShowModal() != wxID_OK)
            return nullptr;
        choice.nLayout = model.m_nFormat;
        choice.nPriVars = model.m_nNumPriVars;
        choice.nSecVars = model.m_nNumSecVars;
        choice.nPriSams = model.m_nNumPriSams;
        choice.nSecSams = model.m_nNumSecSams;
    }
    // Choices from the asker and from the dialog pass the same check, so neither way can create a
    // table that the rules refuse. An empty text means the choice is accepted.
    const std::string why = CheckNewTableChoice(choice);
    if (!why.empty()) {
        // The text goes in as an argument and not as the format, so a percent sign in it is shown
        // as it is.
        ExclamationMsg("%s", why.c_str());
        return nullptr;
    }
    return CreateNewDataTable(core, choice);
}
