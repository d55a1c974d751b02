#include "ui/viewer/ViewerWx.h"

#include "appcore/AppCore.h"
#include "base/CodeTexts.h"
#include "plotting/SubView.h"
#include "plotting/ViewerContext.h"
#include "results/ResData.h"
#include "store/KestStdFile.h"
#include "ui/plot/WxPlotSurface.h"
#include "ui/viewer/ViewerToolBarWx.h"
#include "ui/viewer/ViewerWindows.h"

#include <wx/sizer.h>

namespace {

/// The program's answers to the viewer documents.
class CAppViewerContext : public IViewerContext {
public:
    CUserDefs* GetCurUserDefs() override { return pAppCore ? pAppCore->GetCurUserDefs() : nullptr; }
    int32_t GetCurFileTypeCode() override { return pAppCore ? pAppCore->GetCurFileTypeCode() : 0; }
};

CAppViewerContext g_context;

} // namespace

// ---- the core document ------------------------------------------------------------------------------

CResultCoreDoc::CResultCoreDoc() : m_pViewer(std::make_unique<CPreViewerDoc>()) {}

CResultCoreDoc::~CResultCoreDoc()
{
    m_pViewer->OnCloseDocument();
}

bool CResultCoreDoc::OnOpenDocument(const std::string& sPath)
{
    if (!m_pViewer->OnOpenDocument(sPath))
        return false;
    SetFileTypeCode(m_pViewer->GetFTC());
    return true;
}

bool CResultCoreDoc::OnNewDocument()
{
    std::unique_ptr<CFIB> pObj = TakeObject();
    auto* pRes = dynamic_cast<CResData*>(pObj.get());
    if (!pRes)
        return false;
    pObj.release();
    m_pViewer->SetResultDataPtr(std::unique_ptr<CResData>(pRes));
    return m_pViewer->OnNewDocument(GetTitle());
}

void CResultCoreDoc::OnCloseDocument()
{
    m_pViewer->OnCloseDocument();
    CCoreDoc::OnCloseDocument();
}

// ---- the wx document and view -------------------------------------------------------------------------

CViewerWxDoc::~CViewerWxDoc()
{
    if (m_pTemplate && m_pModel) {
        CResultCoreDoc* model = m_pModel;
        CKestMultiDocTemplate* tmpl = m_pTemplate;
        Unbind();
        model->GetViewer().OnCloseDocument();
        tmpl->CloseDocument(model);
    }
}

std::string ViewerSummaryText(const CResultCoreDoc& doc)
{
    const CPreViewerDoc& v = doc.GetViewer();
    std::string kind;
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
    return m_pModel && m_pModel->GetViewer().IsReadOnly() ? "R" : "R/W";
}

// ---- the view ----------------------------------------------------------------------------------------

void CViewerWxView::Build(wxWindow* pFrame, CResultCoreDoc* pModel)
{
    m_pModel = pModel;
    m_pSplit = new CSplitWnd(pFrame, pModel->GetViewer());
    if (auto* sizer = new wxBoxSizer(wxVERTICAL)) {
        sizer->Add(m_pSplit, 1, wxEXPAND);
        pFrame->SetSizer(sizer);
    }
    m_pSplit->Create();
    BindCommands(pFrame);
    CViewerFrameUtil* util = &m_pSplit->GetUtil();
    // The tool bar's significance choice follows the active frame and its active pane.
    m_pSplit->SetOnActivePaneChanged([util](int32_t) {
        if (GetSignificanceFrame() == util)
            RefreshSignificanceChoice();
    });
    pFrame->Bind(wxEVT_ACTIVATE, [util](wxActivateEvent& e) {
        util->OnFrameActivated(e.GetActive());
        if (e.GetActive())
            BindSignificanceChoice(util);
        e.Skip();
    });
    pFrame->Bind(wxEVT_DESTROY, [util, pFrame](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == pFrame && GetSignificanceFrame() == util)
            BindSignificanceChoice(nullptr);
        e.Skip();
    });
    // A frame whose pane is drawing stays open until the drawing ends.
    pFrame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        if (IsDrawing() && e.CanVeto()) {
            e.Veto();
            return;
        }
        e.Skip();
    });
    BindSignificanceChoice(util);
    pFrame->Layout();
}

bool CViewerWxView::IsDrawing() const
{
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

// ---- the template ----------------------------------------------------------------------------------------

CResultWxTemplate::CResultWxTemplate(wxDocManager* pManager)
    : CKestMultiDocTemplate("Predefined Plot"),
      m_pWxTemplate(new wxDocTemplate(pManager, "Predefined Plot", "*.1?d;*.1?D", "", "11d", "VeltPrePlot",
                                      "VeltPrePlotView", CLASSINFO(wxDocument), CLASSINFO(wxView),
                                      wxTEMPLATE_INVISIBLE))
{
    SetViewerContext(&g_context);
    // New panes take a tenth of the screen's logical pixels per inch as their pick tolerance.
    CSubView::SetScreenPpiX(wxGetDisplayPPI().x);
}

CResultWxTemplate::~CResultWxTemplate()
{
    if (GetViewerContext() == &g_context)
        SetViewerContext(nullptr);
}

std::unique_ptr<CCoreDoc> CResultWxTemplate::NewDocument()
{
    return std::make_unique<CResultCoreDoc>();
}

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

wxDocMDIChildFrame* CResultWxTemplate::FindFrame(const CCoreDoc* pDoc) const
{
    wxDocManager* mgr = m_pWxTemplate ? m_pWxTemplate->GetDocumentManager() : nullptr;
    if (!mgr)
        return nullptr;
    for (wxObject* o : mgr->GetDocuments()) {
        auto* d = dynamic_cast<CViewerWxDoc*>(o);
        if (!d || d->GetCoreDoc() != pDoc)
            continue;
        for (wxObject* v : d->GetViews())
            if (auto* view = dynamic_cast<wxView*>(v))
                if (auto* f = dynamic_cast<wxDocMDIChildFrame*>(view->GetFrame()))
                    return f;
    }
    return nullptr;
}

bool CResultWxTemplate::CreateFrame(CCoreDoc& doc, const std::string* /*pPlacement*/, bool bMakeVisible)
{
    auto* model = dynamic_cast<CResultCoreDoc*>(&doc);
    if (!model || !m_frameFactory)
        return false;
    auto* wxDoc = new CViewerWxDoc;
    wxDoc->Bind(this, model);
    wxDoc->SetDocumentTemplate(m_pWxTemplate);
    wxDoc->SetTitle(wxString::FromUTF8(doc.GetTitle()));
    if (!doc.GetPathName().empty())
        wxDoc->SetFilename(wxString::FromUTF8(doc.GetPathName()), false);
    if (wxDocManager* mgr = m_pWxTemplate->GetDocumentManager())
        mgr->AddDocument(wxDoc);
    auto* view = new CViewerWxView;
    view->SetDocument(wxDoc);
    wxDocMDIChildFrame* frame = m_frameFactory(wxDoc, view, wxString::FromUTF8(doc.GetTitle()));
    if (!frame) {
        wxDoc->Unbind();
        delete view;
        return false;
    }
    view->SetFrame(frame);
    view->Build(frame, model);
    if (bMakeVisible) {
        frame->Show();
        frame->Activate();
    }
    if (m_frameShown)
        m_frameShown(frame);
    return true;
}

void CResultWxTemplate::DestroyFrame(CCoreDoc& doc)
{
    wxDocMDIChildFrame* frame = FindFrame(&doc);
    if (!frame)
        return;
    if (auto* d = dynamic_cast<CViewerWxDoc*>(frame->GetDocument()))
        d->Unbind();
    frame->Close(true);
}
