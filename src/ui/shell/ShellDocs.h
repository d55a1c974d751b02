#pragma once
// Documents of the shell: a wx document and view per core document, shown in an MDI child frame
// (a tab) that, until the editor and the viewer exist, holds a placeholder naming the object, its
// type and its table. The templates are chosen by file type code (appcore routes).

#include "appcore/DocTemplate.h"

#include <wx/docmdi.h>
#include <wx/docview.h>

class CMainFrame;
class CPreViewerDoc;
class wxMenuBar;

/// The wx side of a core document.
class CPlaceholderDoc : public wxDocument {
public:
    CPlaceholderDoc() = default;
    ~CPlaceholderDoc() override;
    void Bind(CKestMultiDocTemplate* pTemplate, CCoreDoc* pDoc)
    {
        m_pTemplate = pTemplate;
        m_pCoreDoc = pDoc;
    }
    CCoreDoc* GetCoreDoc() const { return m_pCoreDoc; }
    bool OnSaveModified() override;

private:
    CKestMultiDocTemplate* m_pTemplate = nullptr;
    CCoreDoc* m_pCoreDoc = nullptr;
};

class CPlaceholderView : public wxView {
public:
    void OnDraw(wxDC*) override {}
};

/// The menu bar of a result viewer's frame, shown in the main window while the viewer is in front:
/// the shell's menus for a viewer with the document's Plot menu and the Source popup of its active
/// pane.
wxMenuBar* NewResultViewerMenuBar(const CPreViewerDoc& doc);

/// The MDI child frame of a document (a tab under GTK).
class CShellChildFrame : public wxDocMDIChildFrame {
public:
    CShellChildFrame(wxDocument* pDoc, wxView* pView, CMainFrame* pParent, const wxString& sTitle);
    ~CShellChildFrame() override;
    /// The main frame is going: this frame no longer reports to it.
    void ForgetMainFrame() { m_pMain = nullptr; }

private:
    CMainFrame* m_pMain;
};

/// A core template whose frames are MDI children of the main frame.
class CWxDocTemplate : public CKestMultiDocTemplate {
public:
    CWxDocTemplate(std::string sDocString, CMainFrame* pMainFrame, wxDocTemplate* pWxTemplate)
        : CKestMultiDocTemplate(std::move(sDocString)), m_pMainFrame(pMainFrame), m_pWxTemplate(pWxTemplate)
    {}
    void SetMainFrame(CMainFrame* p) { m_pMainFrame = p; }
    void SetWxTemplate(wxDocTemplate* p) { m_pWxTemplate = p; }

protected:
    bool CreateFrame(CCoreDoc& doc, const std::string* pPlacement, bool bMakeVisible) override;
    void DestroyFrame(CCoreDoc& doc) override;

private:
    CMainFrame* m_pMainFrame;
    wxDocTemplate* m_pWxTemplate;
};

/// The text a placeholder shows for a document: its name, the kind of object and its table.
std::string PlaceholderText(const CCoreDoc& doc);
