#include "ui/viewer/ViewerWx.h"

#include "appcore/AppCore.h"
#include "appcore/CoreNotices.h"
#include "base/CodeTexts.h"
#include "plotting/SubView.h"
#include "plotting/ViewerContext.h"
#include "results/ResData.h"
#include "store/KestStdFile.h"
#include "ui/plot/WxPlotSurface.h"
#include "ui/viewer/ViewerMenusWx.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <memory>

namespace {

/// The program's answers to the viewer documents.
class CAppViewerContext : public IViewerContext {
public:
    CUserDefs* GetCurUserDefs() override { return pAppCore ? pAppCore->GetCurUserDefs() : nullptr; }
    int32_t GetCurFileTypeCode() override { return pAppCore ? pAppCore->GetCurFileTypeCode() : 0; }
    CUser* GetCurUser() override { return pAppCore ? pAppCore->GetCurUser() : nullptr; }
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

// ---- the pane window ---------------------------------------------------------------------------------

class CPanePanel : public wxWindow {
public:
    CPanePanel(wxWindow* pParent, CResultCoreDoc* pModel) : wxWindow(pParent, wxID_ANY), m_pModel(pModel)
    {
        SetName("viewerPlot");
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetMinSize(wxSize(200, 150));
        Bind(wxEVT_PAINT, &CPanePanel::OnPaint, this);
        Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            m_Image = wxBitmap();
            Refresh(false);
            e.Skip();
        });
    }

    void Invalidate()
    {
        m_Image = wxBitmap();
        Refresh(false);
    }

    CSubView* Pane() const
    {
        if (!m_pModel)
            return nullptr;
        return dynamic_cast<CSubView*>(m_pModel->GetViewer().GetSubView(0));
    }

private:
    void Render(const wxSize& size)
    {
        CWxBitmapSurface surface(size.x, size.y);
        CSubView* pPane = Pane();
        if (pPane && pPane->GetDrawState() == SV_DRAW_READY) {
            pPane->Draw(surface);
        } else {
            wxMemoryDC dc(const_cast<wxBitmap&>(surface.GetBitmap()));
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
        }
        m_Image = surface.GetBitmap();
    }

    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        const wxSize size = GetClientSize();
        if (size.x < 1 || size.y < 1)
            return;
        if (!m_Image.IsOk() || m_Image.GetWidth() != size.x || m_Image.GetHeight() != size.y)
            Render(size);
        dc.DrawBitmap(m_Image, 0, 0);
    }

    CResultCoreDoc* m_pModel;
    wxBitmap m_Image;
};

void CViewerWxView::Build(wxWindow* pFrame, CResultCoreDoc* pModel)
{
    m_pModel = pModel;
    auto* panel = new wxPanel(pFrame, wxID_ANY);
    panel->SetName("viewerPanel");
    m_pText = new wxStaticText(panel, wxID_ANY, wxString::FromUTF8(ViewerSummaryText(*pModel)));
    m_pText->SetName("viewerText");
    m_pPlot = new CPanePanel(panel, pModel);
    m_pSourceTools =
        new wxToolBar(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
    m_pSourceTools->SetName("viewerSourceToolBar");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pText, 0, wxALL, 6);
    sizer->Add(m_pSourceTools, 0, wxEXPAND);
    sizer->Add(m_pPlot, 1, wxEXPAND);
    panel->SetSizer(sizer);
    // The viewer's commands: the pane's context menu and the source tool bar reach the panel.
    CPreViewerDoc& doc = pModel->GetViewer();
    BindViewerCommands(*panel, *pModel, m_pSourceTools, [this] { RedrawPlot(); });
    m_pPlot->Bind(wxEVT_CONTEXT_MENU, [this, &doc](wxContextMenuEvent&) {
        std::unique_ptr<wxMenu> menu(NewViewerContextMenu(doc));
        m_pPlot->PopupMenu(menu.get());
    });
    doc.SetupViewMenu(std::clamp(doc.GetPlotSV(), 0, 6));
}

wxWindow* CViewerWxView::GetPlotWindow() const
{
    return m_pPlot;
}

void CViewerWxView::RedrawPlot()
{
    if (m_pPlot)
        m_pPlot->Invalidate();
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
    InstallViewerSaveDialogs([] { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; });
    // After a Save As the viewer's tab takes the result's new title.
    m_nNoticeId = AddCoreNoticeListener([this](const SCoreNotice& n) {
        if (n.eKind != ECoreNotice::ResultSavedAs)
            return;
        wxDocManager* mgr = m_pWxTemplate ? m_pWxTemplate->GetDocumentManager() : nullptr;
        for (wxObject* o : mgr ? mgr->GetDocuments() : wxList()) {
            auto* d = dynamic_cast<CViewerWxDoc*>(o);
            if (!d || !d->GetModel() || &d->GetModel()->GetViewer() != n.pDocument)
                continue;
            const CPreViewerDoc& v = d->GetModel()->GetViewer();
            d->SetTitle(wxString::FromUTF8(v.GetTitle()));
            if (v.GetResult())
                d->SetFilename(wxString::FromUTF8(v.GetResult()->GetFileName()), true);
        }
    });
}

CResultWxTemplate::~CResultWxTemplate()
{
    RemoveCoreNoticeListener(m_nNoticeId);
    if (GetViewerContext() == &g_context)
        SetViewerContext(nullptr);
}

std::unique_ptr<CCoreDoc> CResultWxTemplate::NewDocument()
{
    return std::make_unique<CResultCoreDoc>();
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
