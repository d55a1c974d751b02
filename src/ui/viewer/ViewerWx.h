#pragma once
// The result viewer in wxWidgets: the core document that holds a result viewer, its wx document,
// the view whose client is the split window of the panes, and the result template of the shell.

#include "appcore/DataViewerDoc.h"
#include "appcore/DocLinkHandler.h"
#include "appcore/DocTemplate.h"
#include "predefplots/PlotCommands.h"
#include "viewer/PreViewerDoc.h"

#include <wx/docmdi.h>
#include <wx/docview.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSubView;
class wxWindow;

class CSplitWnd;
struct SViewCommandState;
struct SModelExportChoosers;
class CViewerView;

/// A result viewer as the application core's templates see it. A result handed over in memory is
/// the core document's object until OnNewDocument gives it to the viewer. Its link (document id
/// 5) is the mother of the documents opened on its result, which close with it.
class CResultCoreDoc : public CCoreDoc, public IResultViewerDoc {
public:
    CResultCoreDoc();
    ~CResultCoreDoc() override;
    bool OnOpenDocument(const std::string& sPath) override;
    bool OnNewDocument() override;
    /// Closes the dependents and releases the companion files.
    void PrepareClose() override;
    void OnCloseDocument() override;
    /// The viewer's keeping; a result kept under a new name is this document's file from then on.
    SKeptWork KeepForForcedClose(const std::string& sFolder) override;
    CPreViewerDoc& GetViewer() { return *m_pViewer; }
    const CPreViewerDoc& GetViewer() const { return *m_pViewer; }
    CDocLinkHandler* GetViewerLinkHandler() override { return &m_Link; }
    CResData* GetViewerResult() override { return m_pViewer->GetResult(); }

private:
    std::unique_ptr<CPreViewerDoc> m_pViewer;
    CDocLinkHandler m_Link;
};

/// The viewer document a core document of a viewer template shows (null for another document).
CViewerDoc* ViewerOf(CCoreDoc& doc);

/// The wx document of a viewer.
class CViewerWxDoc : public wxDocument {
public:
    CViewerWxDoc() = default;
    /// Closes the core document unless the core closed it first.
    ~CViewerWxDoc() override;
    void Bind(CKestMultiDocTemplate* pTemplate, CCoreDoc* pDoc)
    {
        m_pTemplate = pTemplate;
        m_pModel = pDoc;
    }
    void Unbind()
    {
        m_pTemplate = nullptr;
        m_pModel = nullptr;
    }
    /// The result viewer, or null for another viewer.
    CResultCoreDoc* GetModel() const { return dynamic_cast<CResultCoreDoc*>(m_pModel); }
    CCoreDoc* GetCoreDoc() const { return m_pModel; }
    /// The result viewer's question before closing (a result never saved asks; a failed save keeps it
    /// open); other viewers close.
    bool OnSaveModified() override
    {
        CResultCoreDoc* m = GetModel();
        return !m || m->GetViewer().SaveModified();
    }

private:
    CKestMultiDocTemplate* m_pTemplate = nullptr;
    CCoreDoc* m_pModel = nullptr;
};

/// A description of the viewer: the title, the result's name and kind, its table and "R" or "R/W".
std::string ViewerSummaryText(const CResultCoreDoc& doc);

/// The text of a viewer's tab: the document's title, led by "*" while its result is unsaved.
wxString ViewerTabTitle(const CCoreDoc& doc);

/// The menu item id of a viewer command (the program's ids from 40000 up are shifted by 40000,
/// those below 1000 moved to 21000 and up).
inline int ViewerMenuId(int32_t nCommand)
{
    return nCommand > 0 && nCommand < 1000 ? nCommand + 21000 : nCommand - 40000;
}

/// The dialogs of File > Export Model (the shell installs its own; none: nothing is exported).
void SetViewerModelExportChoosers(std::function<SModelExportChoosers()> f);

/// Shows the help of a context number (the shell installs its help book; none: no help).
void SetViewerHelp(std::function<void(int32_t nContext)> f);
/// F1 on a pane: shows the help of its plot unless its context menu is open or it has no plot;
/// false when no help was shown.
bool ShowViewerHelp(const CViewerView& view);
/// The Help button (wxID_HELP) of a viewer's dialog `dlg` (F1 presses it, as in every dialog): the
/// viewer's topic.
void BindViewerDialogHelp(wxWindow& dlg);

/// The viewer's view: its frame's client is the split window with one pane window per pane; the
/// frame's menu commands of the viewer reach the active pane through it.
class CViewerWxView : public wxView {
public:
    ~CViewerWxView() override;
    void Build(wxWindow* pFrame, CResultCoreDoc* pModel);
    void Build(wxWindow* pFrame, CCoreDoc* pCoreDoc, CViewerDoc* pViewer, const std::string& sText);
    void OnDraw(wxDC*) override {}
    /// The result viewer, or null for another viewer.
    CResultCoreDoc* GetModel() const { return dynamic_cast<CResultCoreDoc*>(m_pCoreDoc); }
    CCoreDoc* GetCoreDoc() const { return m_pCoreDoc; }
    CViewerDoc* GetViewer() const { return m_pViewer; }
    /// The read-only indicator: "R" or "R/W".
    std::string GetReadOnlyText() const;
    CSplitWnd* GetSplit() const { return m_pSplit; }
    /// The window of the active pane.
    wxWindow* GetPlotWindow() const;
    /// The active pane's view.
    CViewerView* GetActivePaneView() const;
    /// Draws every visible pane again (after a plot or its options changed).
    void RedrawPlot();
    /// A description of what the viewer shows (its frame's tool tip).
    void SetText(const std::string& sText);
    std::string GetText() const { return m_sText; }
    /// The core closed the document: the view stops using it.
    void Forget();
    /// What the view undoes in the document when it goes first (the document stays).
    void SetRelease(std::function<void()> f) { m_Release = std::move(f); }

    /// Runs a viewer command by id as its menu item would; false when it is disabled or unknown.
    bool RunCommand(int32_t nId);
    /// Whether a command is enabled, and whether its item is checked.
    bool IsCommandEnabled(int32_t nId) const;
    bool IsCommandChecked(int32_t nId) const;
    /// The command state of a pane with what the window around it knows (bars, Raw Data).
    SViewCommandState CommandState(const CViewerView& v) const;
    /// The main window's warnings and read-only panes while this viewer is the active tab.
    void UpdateStatusPanes();
    /// The viewer commands the frame routes here.
    static const std::vector<int32_t>& CommandIds();
    /// Whether a pane of the window is drawing its plot.
    bool IsDrawing() const;
    /// The user changed the viewer settings: every pane answers (SETTINGS_PLOT_OPTIONS,
    /// SETTINGS_COLOURS of viewing/ViewerView.h).
    void OnViewerSettingsChanged(uint32_t nFlags);
    /// The palette notice (PALETTE_REALISED, PALETTE_CHANGED of viewing/FrameUtil.h).
    void OnPaletteNotify(int32_t nKind);

private:
    void BindCommands(wxWindow* pFrame);
    /// The result viewer's source tool bar, context menu and own commands.
    void BuildResultControls(wxWindow* pFrame, CResultCoreDoc& model);

    std::function<void()> m_Release;
    CCoreDoc* m_pCoreDoc = nullptr;
    CViewerDoc* m_pViewer = nullptr;
    CSplitWnd* m_pSplit = nullptr;
    std::string m_sText;
    bool m_bPaneErrorShown = false;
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
    /// Tells every open viewer that the user changed the viewer settings, or the palette changed.
    void NotifyViewerSettingsChanged(uint32_t nFlags) const;
    void NotifyPaletteChanged(int32_t nKind) const;

protected:
    /// A template of another kind of viewer: its document string and type names.
    CResultWxTemplate(wxDocManager* pManager, const std::string& sDocString, const char* sDocTypeName,
                      const char* sViewTypeName);
    std::unique_ptr<CCoreDoc> NewDocument() override;
    bool CreateFrame(CCoreDoc& doc, const std::string* pPlacement, bool bMakeVisible) override;
    void DestroyFrame(CCoreDoc& doc) override;
    /// The text the view shows over the pane.
    virtual std::string SummaryText(CCoreDoc& doc);
    /// Called once the view of a new frame is built.
    virtual void OnViewBuilt(CCoreDoc& /*doc*/, CViewerWxView& /*view*/) {}
    /// Called before the frame of a document the core closes goes.
    virtual void OnViewForgotten(CCoreDoc& /*doc*/) {}

private:
    void ForEachView(const std::function<void(CViewerWxView&)>& f) const;
    wxDocTemplate* m_pWxTemplate;
    /// The listener that retitles a viewer after its Save As.
    int32_t m_nNoticeId = 0;
    /// The plot-dialog maker before this template installed the program's.
    PlotDialogMaker m_oldPlotDialogs;
    FrameFactory m_frameFactory;
    FrameShown m_frameShown;
};
