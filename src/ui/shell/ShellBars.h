#pragma once
// The main frame's tool bars and docked bars under one wxAuiManager: the general, editor general,
// editor and editor plots tool bars with their buttons, the six viewer tool bars and the two
// viewer dialog bars (empty panes until the viewer fills them). Each bar is bound to its show-state
// record in the core; a bar the user closes clears its record's wish to be seen. The bars'
// arrangement is kept as the manager's layout text.

#include "appcore/AppCore.h"

#include <wx/aui/aui.h>

#include <memory>
#include <string>
#include <vector>

class CSubView;
class CViewerDoc;

class CShellBars {
public:
    /// The contexts whose bars are shown.
    enum Context { CTX_NONE = 0, CTX_EDITOR = 1, CTX_VIEWER = 2 };

    /// Manages `pFrame`; `pClient` is the frame's document area, `pLogo` what stands in its place
    /// while no document is open.
    CShellBars(wxFrame* pFrame, wxWindow* pClient, wxWindow* pLogo);
    ~CShellBars();
    CShellBars(const CShellBars&) = delete;
    CShellBars& operator=(const CShellBars&) = delete;

    wxAuiManager& GetManager() { return m_mgr; }
    /// The window of a bar (a wxAuiToolBar or a panel).
    wxWindow* GetBar(CAppCore::CtrlBar n) const;
    wxAuiPaneInfo& GetPane(CAppCore::CtrlBar n);
    /// Whether `nMenuId` is the id of a button on one of the bars.
    bool IsToolId(int nMenuId) const;

    /// The layout at creation: the user's stored bar states, or the default layout (rows,
    /// disabled bars) for a first start, the supervisor and a user who keeps no context.
    void InitialLayout();
    /// Applies the stored layout text (when there is one) and shows the bars of `context`.
    void RestoreLayout(Context context);
    /// The layout text to store.
    std::string SaveLayout();

    /// The general tool bar as its record says, every other bar hidden.
    void HideContextBars(bool bDelay);
    /// The enabled bars of the context shown, the others hidden. A result viewer has the source and
    /// text-warnings bars but no plots bar; the data and general viewers the other way round. The
    /// text-warnings bar shows only while bResultWarnings says the result has object warnings.
    void ShowContextBars(Context context, bool bDelay, bool bResultViewer = true,
                         bool bResultWarnings = true);
    /// The text-warnings bar refreshed for the active pane of the active result viewer (null when
    /// none is active): it shows that result when it has object warnings and no result otherwise.
    /// True when the result has object warnings.
    bool ShowResultWarnings(CViewerDoc* pResultViewer);
    /// Shows the logo or the document area.
    void ShowDocumentArea(bool bDocuments);
    void Update();
    /// One update once pending events have run.
    void ScheduleUpdate();

    /// What a pane's sibling update does to the bars (kinds 0 and 1 the identification bar, 3 the
    /// text warnings bar).
    void UpdateSiblingBars(CSubView& pane, int32_t nKind, const std::string* pTitle);

private:
    struct Bar;
    void CreateBars();
    void DefaultLayout();
    void DockRightOf(CAppCore::CtrlBar nLeft, CAppCore::CtrlBar nNew);
    void OnPaneClose(wxAuiManagerEvent& e);

    wxFrame* m_pFrame;
    wxWindow* m_pClient;
    wxWindow* m_pLogo;
    wxAuiManager m_mgr;
    std::vector<std::unique_ptr<Bar>> m_bars;
    std::vector<int> m_toolIds;
    bool m_bUpdatePending = false;
};
