#pragma once
// The data-table editor in wxWidgets: the wx document over a core editor document, its view (the
// table's title and size until the grid window exists), the template that makes their frames,
// and File > New with its "New Data Table" dialog.

#include "editing/EditorDocTemplate.h"
#include "editing/EditorView.h"
#include "editing/NewTable.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridRenderer.h"

#include <wx/dialog.h>
#include <wx/docmdi.h>
#include <wx/docview.h>
#include <wx/icon.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CEditorWnd;
class wxRadioBox;
class wxSpinCtrl;
class wxStaticText;
class wxStatusBar;

/// The wx document of a data table; the core document holds the model.
class CEditorWxDoc : public wxDocument {
public:
    CEditorWxDoc() = default;
    /// Closes the core document (its files are released) unless the core closed it first.
    ~CEditorWxDoc() override;
    void Bind(CKestMultiDocTemplate* pTemplate, CEditorDoc* pDoc)
    {
        m_pTemplate = pTemplate;
        m_pModel = pDoc;
    }
    /// Forgets the core document: it is being closed from the core side.
    void Unbind()
    {
        m_pTemplate = nullptr;
        m_pModel = nullptr;
    }
    /// The data-table document, or null for the other editor documents.
    CStdEditorDoc* GetModel() const { return dynamic_cast<CStdEditorDoc*>(m_pModel); }
    CEditorDoc* GetEditorModel() const { return m_pModel; }
    CCoreDoc* GetCoreDoc() const { return m_pModel; }

    /// The close question of the core document; once a close went ahead (OnCloseDocument), the
    /// toolkit's later asks while the window goes (its last view leaving) ask nothing.
    bool OnSaveModified() override;
    bool OnCloseDocument() override;
    bool IsModified() const override;
    bool Save() override;
    bool SaveAs() override;

private:
    CKestMultiDocTemplate* m_pTemplate = nullptr;
    CEditorDoc* m_pModel = nullptr;
    bool m_bClosing = false;
};

/// The renderer as the core document sees it.
class CGridRendererLink : public IGridRenderer {
public:
    explicit CGridRendererLink(CGridRenderer& r) : m_r(r) {}
    CSet GetSelectedCols() const override;
    CSet GetSelectedRows() const override;
    int32_t GetNumSelectedCols() const override { return m_r.GetNumSelectedCols(); }
    int32_t GetNumSelectedRows() const override { return m_r.GetNumSelectedRows(); }
    void SaveSelection() override { m_r.SaveSelection(); }
    SGridPoint GetScrollPos() const override { return {m_r.GetScrollPos().x, m_r.GetScrollPos().y}; }
    SGridPoint GetCursorPos() const override { return {m_r.GetCursorPos().x, m_r.GetCursorPos().y}; }
    int32_t GetSamSequence() const override { return m_r.GetSamSequence(); }
    CGridRenderer* GetCoreRenderer() override { return &m_r; }

private:
    CGridRenderer& m_r;
};

/// The view of a data table: the grid window over the document's grid data, its renderer, the
/// reactions to the document's hints and the four status panes of the editor.
class CEditorWxView : public wxView, public IEditorView {
public:
    ~CEditorWxView() override;
    /// Builds the grid window in the frame, its renderer over the model's grid data at the
    /// model's stored positions, and registers with the model.
    void Build(wxWindow* pFrame, CEditorDoc* pModel);
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView* pSender, wxObject* pHint) override;

    // --- IEditorView ---
    IGridRenderer* GetGridRenderer() override { return m_pLink.get(); }
    bool IsActiveView() const override;
    void OnDocUpdate(int32_t nHint, const void* pObject) override;
    void OnViewCommand(int32_t nCommand) override
    {
        if (nCommand == 39058)
            SetSampleSequence(SEQ_STANDARD);
    }

    /// Shows the model's title on the frame.
    void Refresh();
    /// The data-table document, or null for the other editor documents.
    CStdEditorDoc* GetModel() const { return dynamic_cast<CStdEditorDoc*>(m_pModel); }
    CEditorDoc* GetEditorModel() const { return m_pModel; }
    CEditorWnd* GetEditorWnd() const { return m_pWnd; }
    CGridRenderer* GetRenderer() const { return m_pRenderer.get(); }

    /// The texts of the editor's status panes: lock, value, size, read-only.
    std::vector<std::string> PaneTexts() const;
    /// Writes them into the main window's status bar (behind its own panes).
    void UpdateStatusPanes();
    /// The status bar the panes go to, or null.
    wxStatusBar* FindStatusBar() const;
    /// Standard (0) or experiment (1) sample sequence.
    void SetSampleSequence(int32_t nSeq);

private:
    /// The grid window is gone (it goes with the frame): the view stops using it.
    void OnWndDestroy(wxWindowDestroyEvent& e);
    /// The grid window's idle time: the status panes of the tab in front.
    void OnWndIdle(wxIdleEvent& e);

    CEditorDoc* m_pModel = nullptr;
    CEditorWnd* m_pWnd = nullptr;
    std::unique_ptr<CGridRenderer> m_pRenderer;
    std::unique_ptr<CGridRendererLink> m_pLink;
    bool m_bPaneErrorShown = false;
};

/// Menu ids of the editor's commands 39058 and 39057 (commands 39000 to 39999 take the menu ids
/// 26000 to 26999).
inline constexpr int kMenuIdStandardSequence = 26058;
inline constexpr int kMenuIdExperimentSequence = 26057;

/// The number of status-bar panes the editor adds behind the main window's own.
inline constexpr int kEditorPanes = 4;

/// The icon of an editor frame by the table's file type code.
wxIcon EditorFrameIcon(int32_t nFileTypeCode);

/// A document's kind and size, its file and state, one per line.
std::string EditorSummaryText(const CStdEditorDoc& doc);

/// The data-table template of the shell: standard editor documents in MDI child frames (the
/// other editor documents' templates derive from it).
class CEditorWxTemplate : public CStdEditorDocTemplate {
public:
    /// Makes a child frame of the main window for a document and its view.
    using FrameFactory = std::function<wxDocMDIChildFrame*(wxDocument*, wxView*, const wxString&)>;
    /// Called when a frame was created and shown (the main window lists it).
    using FrameShown = std::function<void(wxMDIChildFrame*)>;

    /// Registers an invisible wx template with the manager; Save As asks with a file dialog.
    explicit CEditorWxTemplate(wxDocManager* pManager);
    void SetFrameFactory(FrameFactory f) { m_frameFactory = std::move(f); }
    void SetFrameShown(FrameShown f) { m_frameShown = std::move(f); }
    /// The frame that shows a document, or null.
    wxDocMDIChildFrame* FindFrame(const CCoreDoc* pDoc) const;

protected:
    bool CreateFrame(CCoreDoc& doc, const std::string* pPlacement, bool bMakeVisible) override;
    void DestroyFrame(CCoreDoc& doc) override;

private:
    wxDocTemplate* m_pWxTemplate;
    FrameFactory m_frameFactory;
    FrameShown m_frameShown;
};

/// Asks for the new table's layout and sizes; false when cancelled. The default shows the
/// dialog; tests install their own answer.
using NewTableAsker = std::function<bool(wxWindow* pParent, SNewTableChoice& choice)>;
/// Installs the handler; returns the one it replaces.
NewTableAsker SetNewTableAsker(NewTableAsker asker);

/// File > New: asks for the table, then opens it in a new tab titled DATAn. Null when cancelled
/// or after telling the user.
CCoreDoc* RunFileNew(wxWindow* pParent, CAppCore& core);
