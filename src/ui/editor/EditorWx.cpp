#include "ui/editor/EditorWx.h"

#include "appcore/AppCore.h"
#include "base/ErrorMsg.h"
#include "datatable/Raw3DData.h"
#include "numeric/Msg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

// ---- the document ---------------------------------------------------------------------------------

CEditorWxDoc::~CEditorWxDoc()
{
    if (m_pTemplate && m_pModel) {
        CStdEditorDoc* model = m_pModel;
        CKestMultiDocTemplate* tmpl = m_pTemplate;
        Unbind();
        model->PrepareClose();
        tmpl->CloseDocument(model);
    }
}

bool CEditorWxDoc::OnSaveModified()
{
    return !m_pModel || m_pModel->SaveModified();
}

bool CEditorWxDoc::IsModified() const
{
    return m_pModel && m_pModel->IsModified();
}

bool CEditorWxDoc::Save()
{
    if (!m_pModel)
        return false;
    m_pModel->OnFileSave();
    return !m_pModel->IsModified();
}

bool CEditorWxDoc::SaveAs()
{
    return m_pModel && m_pModel->OnFileSaveas();
}

// ---- the view -------------------------------------------------------------------------------------

std::string EditorSummaryText(const CStdEditorDoc& doc)
{
    const CRawData* t = doc.GetRawData();
    if (!t)
        return "No table";
    auto plural = [](int64_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::string s;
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

CEditorWxView::~CEditorWxView()
{
    if (m_pModel)
        m_pModel->RemoveView(this);
}

void CEditorWxView::Build(wxWindow* pFrame, CStdEditorDoc* pModel)
{
    m_pModel = pModel;
    auto* panel = new wxPanel(pFrame, wxID_ANY);
    panel->SetName("editorPanel");
    m_pTitle = new wxStaticText(panel, wxID_ANY, "");
    m_pTitle->SetName("editorTitle");
    wxFont f = m_pTitle->GetFont();
    f.SetPointSize(f.GetPointSize() + 4);
    f.MakeBold();
    m_pTitle->SetFont(f);
    m_pText = new wxStaticText(panel, wxID_ANY, "");
    m_pText->SetName("editorText");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pTitle, 0, wxALL, 20);
    sizer->Add(m_pText, 0, wxLEFT | wxRIGHT | wxBOTTOM, 20);
    panel->SetSizer(sizer);
    pModel->AddView(this);
}

void CEditorWxView::Refresh()
{
    if (!m_pModel || !m_pText)
        return;
    m_pTitle->SetLabel(wxString::FromUTF8(m_pModel->GetTitle()));
    m_pText->SetLabel(wxString::FromUTF8(EditorSummaryText(*m_pModel)));
    if (auto* frame = dynamic_cast<wxTopLevelWindow*>(GetFrame())) {
        const wxString title = wxString::FromUTF8(m_pModel->GetTitle());
        if (frame->GetTitle() != title)
            frame->SetTitle(title);
        frame->Layout();
    }
    if (wxDocument* d = GetDocument())
        d->SetTitle(wxString::FromUTF8(m_pModel->GetTitle()));
}

void CEditorWxView::OnUpdate(wxView* /*pSender*/, wxObject* /*pHint*/)
{
    Refresh();
}

bool CEditorWxView::IsActiveView() const
{
    auto* frame = dynamic_cast<wxMDIChildFrame*>(GetFrame());
    auto* parent = frame ? dynamic_cast<wxMDIParentFrame*>(frame->GetParent()) : nullptr;
    return parent && parent->GetActiveChild() == frame;
}

void CEditorWxView::OnDocUpdate(int32_t /*nHint*/, const void* /*pObject*/)
{
    Refresh();
}

// ---- the template ---------------------------------------------------------------------------------

CEditorWxTemplate::CEditorWxTemplate(wxDocManager* pManager)
    : CStdEditorDocTemplate("Data Table"),
      m_pWxTemplate(new wxDocTemplate(pManager, "Data Table", "*.00d;*.00D", "", "00d", "VeltData",
                                      "VeltDataView", CLASSINFO(wxDocument), CLASSINFO(wxView),
                                      wxTEMPLATE_INVISIBLE))
{
    CStdEditorDoc::SetSaveAsChooser([](const SSaveAsRequest& r, std::string& sPath) {
        wxFileDialog dlg(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, "Save As",
                         wxString::FromUTF8(r.sFolder), wxString::FromUTF8(r.sName),
                         "Data Table Files (*.00d)|*.00d;*.00D|Designed Tables (*.0?d)|*.0?d;*.0?D|Three-way "
                         "Tables (*.70d)|*.70d;*.70D|All Files (*)|*",
                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dlg.ShowModal() != wxID_OK)
            return false;
        sPath = dlg.GetPath().utf8_string();
        return true;
    });
}

wxDocMDIChildFrame* CEditorWxTemplate::FindFrame(const CCoreDoc* pDoc) const
{
    wxDocManager* mgr = m_pWxTemplate ? m_pWxTemplate->GetDocumentManager() : nullptr;
    if (!mgr)
        return nullptr;
    for (wxObject* o : mgr->GetDocuments()) {
        auto* d = dynamic_cast<CEditorWxDoc*>(o);
        if (!d || d->GetCoreDoc() != pDoc)
            continue;
        for (wxObject* v : d->GetViews())
            if (auto* view = dynamic_cast<wxView*>(v))
                if (auto* f = dynamic_cast<wxDocMDIChildFrame*>(view->GetFrame()))
                    return f;
    }
    return nullptr;
}

bool CEditorWxTemplate::CreateFrame(CCoreDoc& doc, const std::string* /*pPlacement*/, bool bMakeVisible)
{
    auto* model = dynamic_cast<CStdEditorDoc*>(&doc);
    if (!model || !m_frameFactory)
        return false;
    auto* wxDoc = new CEditorWxDoc;
    wxDoc->Bind(this, model);
    wxDoc->SetDocumentTemplate(m_pWxTemplate);
    wxDoc->SetTitle(wxString::FromUTF8(doc.GetTitle()));
    if (!doc.GetPathName().empty())
        wxDoc->SetFilename(wxString::FromUTF8(doc.GetPathName()), false);
    if (wxDocManager* mgr = m_pWxTemplate->GetDocumentManager())
        mgr->AddDocument(wxDoc);
    auto* view = new CEditorWxView;
    view->SetDocument(wxDoc);
    wxDocMDIChildFrame* frame = m_frameFactory(wxDoc, view, wxString::FromUTF8(doc.GetTitle()));
    if (!frame) {
        wxDoc->Unbind();
        delete view;
        return false;
    }
    view->SetFrame(frame);
    view->Build(frame, model);
    // The document is open: the view's first update shows it.
    view->Refresh();
    if (bMakeVisible) {
        frame->Show();
        frame->Activate();
    }
    if (m_frameShown)
        m_frameShown(frame);
    return true;
}

void CEditorWxTemplate::DestroyFrame(CCoreDoc& doc)
{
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

void SetNewTableAsker(NewTableAsker asker)
{
    Asker() = std::move(asker);
}

CNewDataTableDlg::CNewDataTableDlg(bool b3DLayouts, wxWindow* pParent)
    : wxDialog(pParent, wxID_ANY, "New Data Table")
{
    wxArrayString layouts;
    layouts.Add(wxString::FromUTF8("Samples \u00d7 variables"));
    if (b3DLayouts) {
        layouts.Add(wxString::FromUTF8("Samples \u00d7 primary \u00d7 secondary variables (OV\u00b2)"));
        layouts.Add(wxString::FromUTF8("Primary \u00d7 secondary samples \u00d7 variables (O\u00b2V)"));
    }
    m_pLayout = new wxRadioBox(this, wxID_ANY, "Layout", wxDefaultPosition, wxDefaultSize, layouts, 1,
                               wxRA_SPECIFY_COLS);
    m_pLayout->SetName("layout");
    auto spin = [this](const char* name, int value) {
        auto* s = new wxSpinCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                                 kMaxNewTableCount, value);
        s->SetName(name);
        return s;
    };
    m_pPriVars = spin("primaryVariables", 25);
    m_pSecVars = spin("secondaryVariables", 1);
    m_pPriSams = spin("primarySamples", 25);
    m_pSecSams = spin("secondarySamples", 1);
    auto* grid = new wxFlexGridSizer(2, 8, 12);
    auto row = [&](const char* label, wxSpinCtrl* s) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(s, 0, wxEXPAND);
    };
    row("&Variables (primary):", m_pPriVars);
    row("Secondary variables:", m_pSecVars);
    row("&Samples (primary):", m_pPriSams);
    row("Secondary samples:", m_pSecSams);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_pLayout, 0, wxALL | wxEXPAND, 10);
    top->Add(grid, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(top);
    m_pLayout->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) { UpdateEnabling(); });
    UpdateEnabling();
    CentreOnParent();
}

void CNewDataTableDlg::UpdateEnabling()
{
    const int layout = m_pLayout->GetSelection();
    m_pSecVars->Enable(layout == NEWTABLE_OV2);
    m_pSecSams->Enable(layout == NEWTABLE_O2V);
}

SNewTableChoice CNewDataTableDlg::GetChoice() const
{
    SNewTableChoice c;
    c.nLayout = m_pLayout->GetSelection();
    c.nPriVars = m_pPriVars->GetValue();
    c.nSecVars = m_pSecVars->GetValue();
    c.nPriSams = m_pPriSams->GetValue();
    c.nSecSams = m_pSecSams->GetValue();
    return NormalizeNewTableChoice(c);
}

bool CNewDataTableDlg::TransferDataFromWindow()
{
    const std::string why = CheckNewTableChoice(GetChoice());
    if (!why.empty()) {
        wxMessageBox(wxString::FromUTF8(why), "New Data Table", wxOK | wxICON_EXCLAMATION, this);
        return false;
    }
    return wxDialog::TransferDataFromWindow();
}

CCoreDoc* RunFileNew(wxWindow* pParent, CAppCore& core)
{
    SNewTableChoice choice;
    if (Asker()) {
        if (!Asker()(pParent, choice))
            return nullptr;
    } else {
        CNewDataTableDlg dlg(true, pParent);
        if (dlg.ShowModal() != wxID_OK)
            return nullptr;
        choice = dlg.GetChoice();
    }
    const std::string why = CheckNewTableChoice(choice);
    if (!why.empty()) {
        ExclamationMsg("%s", why.c_str());
        return nullptr;
    }
    return CreateNewDataTable(core, choice);
}
