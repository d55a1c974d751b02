#pragma once
// The result viewer in wxWidgets: the core document that holds a result viewer, its wx document,
// a plain view naming the result and its read-only state, and the result template of the shell.

#include "appcore/DocTemplate.h"
#include "viewer/PreViewerDoc.h"

#include <wx/docmdi.h>
#include <wx/docview.h>

#include <functional>
#include <memory>
#include <string>

class CSubView;
class wxStaticText;
class wxToolBar;
class wxWindow;

/// Draws one pane of a viewer through the screen surface into a bitmap and paints the bitmap;
/// the bitmap is drawn again when the window's size changes or Refresh is asked.
class CPanePanel;

/// A result viewer as the application core's templates see it. A result handed over in memory is
/// the core document's object until OnNewDocument gives it to the viewer.
class CResultCoreDoc : public CCoreDoc {
public:
    CResultCoreDoc();
    ~CResultCoreDoc() override;
    bool OnOpenDocument(const std::string& sPath) override;
    bool OnNewDocument() override;
    void OnCloseDocument() override;
    CPreViewerDoc& GetViewer() { return *m_pViewer; }
    const CPreViewerDoc& GetViewer() const { return *m_pViewer; }

private:
    std::unique_ptr<CPreViewerDoc> m_pViewer;
};

/// The wx document of a result viewer.
class CViewerWxDoc : public wxDocument {
public:
    CViewerWxDoc() = default;
    /// Closes the core document unless the core closed it first.
    ~CViewerWxDoc() override;
    void Bind(CKestMultiDocTemplate* pTemplate, CResultCoreDoc* pDoc)
    {
        m_pTemplate = pTemplate;
        m_pModel = pDoc;
    }
    void Unbind()
    {
        m_pTemplate = nullptr;
        m_pModel = nullptr;
    }
    CResultCoreDoc* GetModel() const { return m_pModel; }
    CCoreDoc* GetCoreDoc() const { return m_pModel; }
    /// The viewer's question before closing (a result never saved asks; a failed save keeps it open).
    bool OnSaveModified() override { return !m_pModel || m_pModel->GetViewer().SaveModified(); }

private:
    CKestMultiDocTemplate* m_pTemplate = nullptr;
    CResultCoreDoc* m_pModel = nullptr;
};

/// The text the plain view shows: the title, the result's name and kind, and "R" or "R/W".
std::string ViewerSummaryText(const CResultCoreDoc& doc);

/// A plain view: the title, the result and its read-only state.
class CViewerWxView : public wxView {
public:
    void Build(wxWindow* pFrame, CResultCoreDoc* pModel);
    void OnDraw(wxDC*) override {}
    CResultCoreDoc* GetModel() const { return m_pModel; }
    /// The read-only indicator: "R" or "R/W".
    std::string GetReadOnlyText() const;
    /// The window that paints pane 0.
    wxWindow* GetPlotWindow() const;
    /// Draws pane 0 again (after its plot or options changed).
    void RedrawPlot();
    /// The viewer's source tool bar.
    wxToolBar* GetSourceToolBar() const { return m_pSourceTools; }

private:
    CResultCoreDoc* m_pModel = nullptr;
    wxStaticText* m_pText = nullptr;
    CPanePanel* m_pPlot = nullptr;
    wxToolBar* m_pSourceTools = nullptr;
};

/// The result template of the shell: result viewers in MDI child frames.
class CResultWxTemplate : public CKestMultiDocTemplate {
public:
    using FrameFactory = std::function<wxDocMDIChildFrame*(wxDocument*, wxView*, const wxString&)>;
    using FrameShown = std::function<void(wxMDIChildFrame*)>;

    /// Registers an invisible wx template with the manager and the program's answers to what the
    /// viewer documents ask of it (current user and file type code).
    explicit CResultWxTemplate(wxDocManager* pManager);
    ~CResultWxTemplate() override;
    void SetFrameFactory(FrameFactory f) { m_frameFactory = std::move(f); }
    void SetFrameShown(FrameShown f) { m_frameShown = std::move(f); }
    wxDocMDIChildFrame* FindFrame(const CCoreDoc* pDoc) const;

protected:
    std::unique_ptr<CCoreDoc> NewDocument() override;
    bool CreateFrame(CCoreDoc& doc, const std::string* pPlacement, bool bMakeVisible) override;
    void DestroyFrame(CCoreDoc& doc) override;

private:
    wxDocTemplate* m_pWxTemplate;
    /// The listener that retitles a viewer after its Save As.
    int32_t m_nNoticeId = 0;
    FrameFactory m_frameFactory;
    FrameShown m_frameShown;
};
