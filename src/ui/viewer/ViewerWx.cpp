/*
 * Joins the application core's result documents to wxWidgets' document/view classes and puts a
 * split window of panes in each viewer frame. The template's CreateFrame binds a wx document to
 * the core document, gets a frame from the installed factory and lets the view build the panes and
 * event handlers. Closing runs from either side: a wx document that goes while still bound closes
 * its core document, while DestroyFrame unbinds it first, so the core document is not closed a
 * second time. Setting changes, palette notices and Save As notices reach open viewers by walking
 * the document manager's list.
 */
#include "ui/viewer/ViewerWx.h"

#include "ui/viewer/PanePointerWx.h"

#include "appcore/AppCore.h"
#include "appcore/CoreNotices.h"
#include "base/CodeTexts.h"
#include "editing/EditorDocLinkHandler.h"
#include "plotting/SubView.h"
#include "plotting/ViewerContext.h"
#include "results/ResData.h"
#include "store/KestStdFile.h"
#include "ui/controls/Controls.h"
#include "ui/editor/DocFrames.h"
#include "ui/plot/WxPlotSurface.h"
#include "ui/plotdlgs/PlotSheetWx.h"
#include "ui/viewer/PlotCommandsWx.h"
#include "ui/viewer/SubViewMenuWx.h"
#include "ui/viewer/ViewerMenusWx.h"
#include "ui/viewer/ViewerToolBarWx.h"
#include "ui/viewer/ViewerWindows.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <memory>

namespace {

/// The program's answers to the viewer documents.
class CAppViewerContext : public IViewerContext {
public:
    // These getters may be asked while no application core exists; null or file type code 0 then
    // stands for "nothing current".
    CUserDefs* GetCurUserDefs() override { return pAppCore ? pAppCore->GetCurUserDefs() : nullptr; }
    int32_t GetCurFileTypeCode() override { return pAppCore ? pAppCore->GetCurFileTypeCode() : 0; }
    CUser* GetCurUser() override { return pAppCore ? pAppCore->GetCurUser() : nullptr; }
};

// Handed out by address to the viewer documents, hence a namespace object that outlives each
// template.
CAppViewerContext g_context;

} // namespace

// ---- the core document ------------------------------------------------------------------------------

CResultCoreDoc::CResultCoreDoc() : m_pViewer(std::make_unique<CPreViewerDoc>())
{
    m_Link.Initialize(DOCID_RESULT_VIEWER, this);
}

// Repeats the two steps of PrepareClose, so both DetachAll and the viewer's closing must stand
// being run again on a document that was already closed.
CResultCoreDoc::~CResultCoreDoc()
{
    // The documents opened on the result read it: they go first.
    m_Link.DetachAll(true);
    m_pViewer->OnCloseDocument();
}

bool CResultCoreDoc::OnOpenDocument(const std::string& sPath)
{
    if (!m_pViewer->OnOpenDocument(sPath))
        return false;
    // Taken over only after a successful open; a failed one leaves this document's code as it was.
    SetFileTypeCode(m_pViewer->GetFTC());
    return true;
}

// Moves a result handed over in memory into the viewer. With no object, or one that is not a
// CResData, it returns false, and the object taken is destroyed with pObj.
bool CResultCoreDoc::OnNewDocument()
{
    std::unique_ptr<CFIB> pObj = TakeObject();
    auto* pRes = dynamic_cast<CResData*>(pObj.get());
    if (!pRes)
        return false;
    // Ownership passes from the base-class pointer to one of the derived type; pObj must let go
    // first or the result would be deleted twice.
    pObj.release();
    m_pViewer->SetResultDataPtr(std::unique_ptr<CResData>(pRes));
    return m_pViewer->OnNewDocument(GetTitle());
}

void CResultCoreDoc::PrepareClose()
{
    m_Link.DetachAll(true);
    m_pViewer->OnCloseDocument();
}

SKeptWork CResultCoreDoc::KeepForForcedClose(const std::string& sFolder)
{
    SKeptWork w = m_pViewer->KeepForForcedClose(sFolder);
    // Just a result kept as a new file changes the path; for other outcomes the document keeps the
    // one it has.
    if (w.eKept == SKeptWork::EKept::NewFile)
        SetPathName(w.sFile);
    return w;
}

void CResultCoreDoc::OnCloseDocument()
{
    PrepareClose();
    CCoreDoc::OnCloseDocument();
}

// A result document holds its viewer as a member, while other core documents may be a CViewerDoc
// themselves; hence a member access first and a cast second.
CViewerDoc* ViewerOf(CCoreDoc& doc)
{
    if (auto* r = dynamic_cast<CResultCoreDoc*>(&doc))
        return &r->GetViewer();
    return dynamic_cast<CViewerDoc*>(&doc);
}

// ---- the wx document and view -------------------------------------------------------------------------

CViewerWxDoc::~CViewerWxDoc()
{
    if (m_pTemplate && m_pModel) {
        // The pointers are copied and the binding cleared before the core document is closed, so
        // code called back during the closing finds no model here. PrepareClose needs the model
        // alive and therefore precedes CloseDocument.
        CCoreDoc* model = m_pModel;
        CKestMultiDocTemplate* tmpl = m_pTemplate;
        Unbind();
        model->PrepareClose();
        tmpl->CloseDocument(model);
    }
}

std::string ViewerSummaryText(const CResultCoreDoc& doc)
{
    const CPreViewerDoc& v = doc.GetViewer();
    std::string kind;
    // The kind stays empty for other file types, and its line is then left out below.
    if (IsDataOrResultFileType(v.GetFTC()))
        FTC2Str(v.GetFTC(), kind);
    std::string text = doc.GetTitle() + "\n\n";
    text += "Result: " + v.m_DocData.m_sFileName + "\n";
    if (!kind.empty())
        text += "Result type: " + kind + "\n";
    if (!doc.m_sSourceTable.empty())
        text += "Data table: " + doc.m_sSourceTable + "\n";
    text += std::string("Access: ") + (v.IsReadOnly() ? "R" : "R/W") + "\n";
    return text;
}

std::string CViewerWxView::GetReadOnlyText() const
{
    // Without a viewer, as after Forget, the answer is "R/W".
    return m_pViewer && m_pViewer->IsReadOnly() ? "R" : "R/W";
}

// ---- the view ----------------------------------------------------------------------------------------

CViewerWxView::~CViewerWxView()
{
    // Runs when the view goes before its document; Forget clears the callback, so it is not run
    // for a document the core has closed.
    if (m_Release)
        m_Release();
}

void CViewerWxView::Build(wxWindow* pFrame, CResultCoreDoc* pModel)
{
    Build(pFrame, pModel, &pModel->GetViewer(), ViewerSummaryText(*pModel));
}

void CViewerWxView::BuildResultControls(wxWindow* pFrame, CResultCoreDoc& model)
{
    // The result viewer's Plot entries, Source popup and file commands on the panes' context menu;
    // the main window's source tool bar follows its active pane.
    CPreViewerDoc& doc = model.GetViewer();
    // Marks made in the panes reach the result's data-table editor through the viewer's link.
    for (int32_t n = 0; n <= 6; ++n)
        if (CPaneWnd* w = m_pSplit->GetPaneWnd(n))
            w->GetPointer()->SetLink(model.GetViewerLinkHandler());
    BindViewerCommands(*pFrame, model, [this] { RedrawPlot(); });
    // Bound later, the Plot entries reach the command controller first.
    BindPlotCommands(*pFrame, *m_pSplit, doc);
    // PopupMenu returns once the menu is dismissed, so the menu can be freed at the end of the
    // handler. The document is captured by reference and must outlive its use here.
    pFrame->Bind(wxEVT_CONTEXT_MENU, [pFrame, &doc](wxContextMenuEvent&) {
        std::unique_ptr<wxMenu> menu(NewViewerContextMenu(doc));
        pFrame->PopupMenu(menu.get());
    });
    // The stored pane number is forced into 0 to 6: -1 becomes 0 and 9 becomes 6.
    doc.SetupViewMenu(std::clamp(doc.GetPlotSV(), 0, 6));
    // The tab's "*" follows what a save would write: the result and the panes.
    pFrame->Bind(wxEVT_IDLE, [pFrame, &model](wxIdleEvent& e) {
        // Skipped first, so other idle handlers get the event even when building the title throws.
        e.Skip();
        auto* f = dynamic_cast<wxTopLevelWindow*>(pFrame);
        try {
            // Idle events come often; the title is set only when it differs, which spares the tab
            // needless repaints.
            if (const wxString title = f ? ViewerTabTitle(model) : wxString(); f && f->GetTitle() != title)
                f->SetTitle(title);
        } catch (...) {
            // The tab keeps the title it has; the panes' own commands report their failures.
        }
    });
}

// Builds the frame's content for any kind of viewer. The split window must exist before the
// commands, the tip and the handlers that use its pane logic, and the result's own controls come
// last because they look up the pane windows.
void CViewerWxView::Build(wxWindow* pFrame, CCoreDoc* pCoreDoc, CViewerDoc* pViewer, const std::string& sText)
{
    m_pCoreDoc = pCoreDoc;
    m_pViewer = pViewer;
    // The frame, as wx parent, owns the split window; m_pSplit only refers to it.
    m_pSplit = new CSplitWnd(pFrame, *pViewer);
    if (auto* sizer = new wxBoxSizer(wxVERTICAL)) {
        sizer->Add(m_pSplit, 1, wxEXPAND);
        pFrame->SetSizer(sizer);
    }
    m_pSplit->Create();
    BindCommands(pFrame);
    SetText(sText);
    CViewerFrameUtil* util = &m_pSplit->GetUtil();
    // The tool bar's significance choice follows the active frame and its active pane, the pane
    // pictures of the frame's menu bar its active pane.
    m_pSplit->SetOnActivePaneChanged([util, pFrame](int32_t) {
        // Another frame may hold the choice at this moment; its display is then left alone.
        if (GetSignificanceFrame() == util)
            RefreshSignificanceChoice();
        if (auto* f = dynamic_cast<wxFrame*>(pFrame); f && f->GetMenuBar())
            RefreshPanePictures(*f->GetMenuBar());
    });
    // Activation hands the shared significance choice to this frame and, for a result viewer,
    // loads its source tool bar state. Deactivation only informs the pane logic.
    pFrame->Bind(wxEVT_ACTIVATE, [util, pViewer](wxActivateEvent& e) {
        util->OnFrameActivated(e.GetActive());
        if (e.GetActive()) {
            BindSignificanceChoice(util);
            if (auto* pre = dynamic_cast<CPreViewerDoc*>(pViewer); pre && GetSourceToolBar())
                ApplySourceToolBar(*GetSourceToolBar(), pre->GetSourceToolBar());
        }
        e.Skip();
    });
    pFrame->Bind(wxEVT_DESTROY, [util, pFrame](wxWindowDestroyEvent& e) {
        // Destroy events of child windows travel up to the frame, so the sender is checked. Here
        // util is only compared, not used, since Forget may already have destroyed the split
        // window that holds it.
        if (e.GetEventObject() == pFrame && GetSignificanceFrame() == util)
            BindSignificanceChoice(nullptr);
        e.Skip();
    });
    // A frame whose pane is drawing stays open until the drawing ends.
    pFrame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        // A forced close, such as the Close(true) in DestroyFrame, cannot be vetoed and goes
        // through even during drawing.
        if (IsDrawing() && e.CanVeto()) {
            e.Veto();
            return;
        }
        e.Skip();
    });
    BindSignificanceChoice(util);
    if (auto* pModel = dynamic_cast<CResultCoreDoc*>(pCoreDoc))
        BuildResultControls(pFrame, *pModel);
    pFrame->Layout();
}

bool CViewerWxView::IsDrawing() const
{
    // Panes are numbered 0 to 6; GetPaneWnd gives null for one without a window, and without a
    // split window nothing is drawing.
    for (int32_t n = 0; m_pSplit && n <= 6; ++n)
        if (CPaneWnd* p = m_pSplit->GetPaneWnd(n); p && p->GetView().IsDrawing())
            return true;
    return false;
}

void CViewerWxView::OnViewerSettingsChanged(uint32_t nFlags)
{
    for (int32_t n = 0; m_pSplit && n <= 6; ++n)
        if (CPaneWnd* p = m_pSplit->GetPaneWnd(n))
            p->GetView().OnViewerSettingsChanged(nFlags);
}

void CViewerWxView::OnPaletteNotify(int32_t nKind)
{
    if (m_pSplit)
        m_pSplit->GetUtil().OnPaletteNotify(nKind);
}

wxWindow* CViewerWxView::GetPlotWindow() const
{
    return m_pSplit ? m_pSplit->GetActivePaneWnd() : nullptr;
}

CViewerView* CViewerWxView::GetActivePaneView() const
{
    CPaneWnd* p = m_pSplit ? m_pSplit->GetActivePaneWnd() : nullptr;
    return p ? &p->GetView() : nullptr;
}

void CViewerWxView::RedrawPlot()
{
    if (m_pSplit)
        m_pSplit->GetUtil().RedrawVisibleSubviews(REDRAW_DRAW);
}

void CViewerWxView::SetText(const std::string& sText)
{
    m_sText = sText;
    if (m_pSplit)
        m_pSplit->SetFrameTip(wxString::FromUTF8(sText));
}

// Called while the document is still there but about to go. With m_pSplit null afterwards, the
// methods that test it do nothing or return null.
void CViewerWxView::Forget()
{
    m_Release = nullptr;
    m_pCoreDoc = nullptr;
    m_pViewer = nullptr;
    // The panes read the document: they go with it.
    if (m_pSplit) {
        m_pSplit->Destroy();
        m_pSplit = nullptr;
    }
}

// ---- the template ----------------------------------------------------------------------------------------

CResultWxTemplate::CResultWxTemplate(wxDocManager* pManager)
    : CResultWxTemplate(pManager, "Predefined Plot", "VeltPrePlot", "VeltPrePlotView")
{}

CResultWxTemplate::CResultWxTemplate(wxDocManager* pManager, const std::string& sDocString,
                                     const char* sDocTypeName, const char* sViewTypeName)
    : CKestMultiDocTemplate(sDocString),
      m_pWxTemplate(new wxDocTemplate(pManager, wxString::FromUTF8(sDocString), "*.1?d;*.1?D", "", "11d",
                                      sDocTypeName, sViewTypeName, CLASSINFO(wxDocument), CLASSINFO(wxView),
                                      wxTEMPLATE_INVISIBLE))
{
    // Set before a viewer document can ask for the current user or file type code.
    SetViewerContext(&g_context);
    // New panes take a tenth of the screen's logical pixels per inch as their pick tolerance.
    CSubView::SetScreenPpiX(wxGetDisplayPPI().x);
    InstallViewerSaveDialogs([] { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; });
    // The Plot commands open their dialogs.
    m_oldPlotDialogs = InstallPlotDialogsWx();
    // After a Save As the viewer's tab takes the result's new title.
    m_nNoticeId = AddCoreNoticeListener([this](const SCoreNotice& n) {
        if (n.eKind != ECoreNotice::ResultSavedAs)
            return;
        wxDocManager* mgr = m_pWxTemplate ? m_pWxTemplate->GetDocumentManager() : nullptr;
        // The conditional yields a copy of the manager's list, or an empty list without a manager,
        // so the loop does not depend on the original.
        for (wxObject* o : mgr ? mgr->GetDocuments() : wxList()) {
            auto* d = dynamic_cast<CViewerWxDoc*>(o);
            CResultCoreDoc* model = d ? d->GetModel() : nullptr;
            // The notice names the viewer document, not the core document around it; other kinds
            // of viewer have no model and are passed over.
            if (!model || &model->GetViewer() != n.pDocument)
                continue;
            const CPreViewerDoc& v = model->GetViewer();
            model->SetTitle(v.GetTitle());
            d->SetTitle(wxString::FromUTF8(v.GetTitle()));
            if (v.GetResult()) {
                // The document is open under its new path: a chooser that names the file again
                // brings this tab to the front.
                model->SetPathName(v.GetResult()->GetFileName());
                // The true tells the views of the new name, which is why the titles are set after
                // this.
                d->SetFilename(wxString::FromUTF8(v.GetResult()->GetFileName()), true);
            }
            // The file name given to the views set the tab's text: it becomes the tab's title, and
            // the frame's tip names the result anew.
            for (wxObject* ov : d->GetViews()) {
                if (auto* view = dynamic_cast<wxView*>(ov))
                    if (auto* f = dynamic_cast<wxTopLevelWindow*>(view->GetFrame()))
                        f->SetTitle(TabTitle(v.GetTitle(), v.GetModifiedState(1)));
                if (auto* view = dynamic_cast<CViewerWxView*>(ov))
                    view->SetText(ViewerSummaryText(*model));
            }
        }
    });
}

CResultWxTemplate::~CResultWxTemplate()
{
    // Removed first, so no notice can reach a template that is half torn down.
    RemoveCoreNoticeListener(m_nNoticeId);
    SetPlotDialogMaker(std::move(m_oldPlotDialogs));
    // A context that someone else has installed since is left in place.
    if (GetViewerContext() == &g_context)
        SetViewerContext(nullptr);
}

std::unique_ptr<CCoreDoc> CResultWxTemplate::NewDocument()
{
    return std::make_unique<CResultCoreDoc>();
}

// Walks the manager's own list, so f must not open or close documents.
void CResultWxTemplate::ForEachView(const std::function<void(CViewerWxView&)>& f) const
{
    wxDocManager* mgr = m_pWxTemplate ? m_pWxTemplate->GetDocumentManager() : nullptr;
    if (!mgr)
        return;
    for (wxObject* o : mgr->GetDocuments())
        if (auto* d = dynamic_cast<CViewerWxDoc*>(o))
            for (wxObject* v : d->GetViews())
                if (auto* view = dynamic_cast<CViewerWxView*>(v))
                    f(*view);
}

void CResultWxTemplate::NotifyViewerSettingsChanged(uint32_t nFlags) const
{
    ForEachView([nFlags](CViewerWxView& v) { v.OnViewerSettingsChanged(nFlags); });
}

void CResultWxTemplate::NotifyPaletteChanged(int32_t nKind) const
{
    ForEachView([nKind](CViewerWxView& v) { v.OnPaletteNotify(nKind); });
}

wxString ViewerTabTitle(const CCoreDoc& doc)
{
    // A result that was never saved, or whose panes changed since it was, is led by "*".
    const auto* r = dynamic_cast<const CResultCoreDoc*>(&doc);
    // Only result viewers can be marked; another document's title stays plain.
    const bool bUnsaved = r && r->GetViewer().HasUnsavedChanges();
    return TabTitle(doc.GetTitle(), bUnsaved);
}

std::string CResultWxTemplate::SummaryText(CCoreDoc& doc)
{
    auto* r = dynamic_cast<CResultCoreDoc*>(&doc);
    return r ? ViewerSummaryText(*r) : doc.GetTitle();
}

wxDocMDIChildFrame* CResultWxTemplate::FindFrame(const CCoreDoc* pDoc) const
{
    return FindDocFrame<CViewerWxDoc>(m_pWxTemplate, pDoc);
}

// Returns false when the document has no viewer to show or no frame factory was set. The placement
// text is not used.
bool CResultWxTemplate::CreateFrame(CCoreDoc& doc, const std::string* /*pPlacement*/, bool bMakeVisible)
{
    CViewerDoc* pViewer = ViewerOf(doc);
    if (!pViewer || !m_frameFactory)
        return false;
    auto* wxDoc = new CViewerWxDoc;
    // Bound before the document is registered and the frame made, so both already find the core
    // document through it.
    wxDoc->Bind(this, &doc);
    AddWxDocument(*wxDoc, *m_pWxTemplate, doc);
    auto* view = new CViewerWxView;
    view->SetDocument(wxDoc);
    wxDocMDIChildFrame* frame = m_frameFactory(wxDoc, view, ViewerTabTitle(doc));
    if (!frame) {
        // Deleting the last view makes wxDocument delete itself. Unbound, it asks no question
        // about saving and leaves the core document to the caller.
        wxDoc->Unbind();
        delete view;
        return false;
    }
    view->SetFrame(frame);
    view->Build(frame, &doc, pViewer, SummaryText(doc));
    OnViewBuilt(doc, *view);
    if (bMakeVisible) {
        frame->Show();
        frame->Activate();
    }
    // Called for a frame left hidden as well.
    if (m_frameShown)
        m_frameShown(frame);
    return true;
}

// The core is closing the document: each link back to it is cut before the frame closes.
void CResultWxTemplate::DestroyFrame(CCoreDoc& doc)
{
    wxDocMDIChildFrame* frame = FindFrame(&doc);
    if (!frame)
        return;
    OnViewForgotten(doc);
    if (auto* d = dynamic_cast<CViewerWxDoc*>(frame->GetDocument())) {
        // From here OnSaveModified finds no model and lets the close proceed, and the wx
        // document's destructor leaves the core document alone.
        d->Unbind();
        for (wxObject* v : d->GetViews())
            if (auto* view = dynamic_cast<CViewerWxView*>(v))
                view->Forget();
    }
    frame->Close(true);
}
