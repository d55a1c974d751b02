/*
 * Ties each core document to a wx document, view and MDI child frame. CreateFrame builds the
 * three, links them and fills the frame with a text panel; DestroyFrame finds the frame again by
 * its core document. The links run both ways: the wx document passes the save question and its own
 * end on to the core document, and the frame reports activation and destruction to the main
 * window.
 */
#include "ui/shell/ShellDocs.h"

#include "base/CodeTexts.h"
#include "store/KestStdFile.h"
#include "ui/shell/MainFrame.h"
#include "ui/viewer/ViewerMenusWx.h"
#include "viewer/PreViewerDoc.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxMenuBar* NewResultViewerMenuBar(const CPreViewerDoc& doc)
{
    wxMenuBar* bar = shell::BuildViewerMenuBar();
    ApplyPlotMenu(*bar, doc.SetupPlotMenu());
    ApplySourceMenu(*bar, doc.GetSourceMenu());
    return bar;
}

CPlaceholderDoc::~CPlaceholderDoc()
{
    // Both pointers stay null until Bind, so an unbound document closes nothing.
    if (m_pTemplate && m_pCoreDoc)
        m_pTemplate->CloseDocument(m_pCoreDoc);
}

bool CPlaceholderDoc::OnSaveModified()
{
    // False keeps the document open; an unbound one has nothing to save.
    return !m_pCoreDoc || m_pCoreDoc->SaveModified();
}

CShellChildFrame::CShellChildFrame(wxDocument* pDoc, wxView* pView, CMainFrame* pParent,
                                   const wxString& sTitle)
    : wxDocMDIChildFrame(pDoc, pView, pParent, wxID_ANY, sTitle), m_pMain(pParent)
{
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& e) {
        if (e.GetActive() && m_pMain)
            m_pMain->OnChildActivated(this);
        // Lets the library's own activation handling run as well.
        e.Skip();
    });
}

CShellChildFrame::~CShellChildFrame()
{
    // Null after ForgetMainFrame, so a main frame that is going is not called.
    if (m_pMain)
        m_pMain->OnChildGone(this);
}

std::string PlaceholderText(const CCoreDoc& doc)
{
    std::string kind;
    const int code = doc.GetFileTypeCode();
    // Any other code gives "Data type: Unknown" and the data table closing line.
    if (IsDataOrResultFileType(code))
        FTC2Str(code, kind);
    else
        kind = "Unknown";
    std::string text = doc.GetTitle() + "\n\n";
    text += (IsResultFileType(code) ? "Result type: " : "Data type: ") + kind + "\n";
    if (!doc.GetPathName().empty())
        text += "File: " + doc.GetPathName() + "\n";
    if (!doc.m_sSourceTable.empty())
        text += "Data table: " + doc.m_sSourceTable + "\n";
    text += IsResultFileType(code) ? "\nThe result viewer will show this result here."
                                   : "\nThe data table editor will show this table here.";
    return text;
}

bool CWxDocTemplate::CreateFrame(CCoreDoc& doc, const std::string* /*pPlacement*/, bool bMakeVisible)
{
    if (!m_pMainFrame)
        return false;
    auto* wxDoc = new CPlaceholderDoc;
    wxDoc->Bind(this, &doc);
    wxDoc->SetDocumentTemplate(m_pWxTemplate);
    wxDoc->SetTitle(doc.GetTitle());
    // False because no view exists yet to notify.
    if (!doc.GetPathName().empty())
        wxDoc->SetFilename(doc.GetPathName(), false);
    if (wxDocManager* mgr = wxDocManager::GetDocumentManager())
        mgr->AddDocument(wxDoc);
    auto* view = new CPlaceholderView;
    view->SetDocument(wxDoc);
    auto* frame = new CShellChildFrame(wxDoc, view, m_pMainFrame, doc.GetTitle());
    view->SetFrame(frame);

    auto* panel = new wxPanel(frame, wxID_ANY);
    panel->SetName("placeholder");
    auto* label = new wxStaticText(panel, wxID_ANY, wxString::FromUTF8(PlaceholderText(doc)));
    label->SetName("placeholderText");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(label, 0, wxALL, 20);
    panel->SetSizer(sizer);
    if (bMakeVisible) {
        frame->Show();
        frame->Activate();
    }
    // Called directly, as a frame left hidden is not activated above.
    m_pMainFrame->OnChildActivated(frame);
    return true;
}

void CWxDocTemplate::DestroyFrame(CCoreDoc& doc)
{
    if (!m_pMainFrame)
        return;
    // Unlike Close, Destroy sends no close event that could be vetoed.
    if (wxMDIChildFrame* f = m_pMainFrame->FindChildOf(&doc))
        f->Destroy();
}
