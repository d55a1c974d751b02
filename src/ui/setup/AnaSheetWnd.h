#pragma once
// The window of a set-up sheet model: the sheet frame with the model's main
// template below the tabs and its page templates on the pages, kept in step
// with the model's control states both ways. The model decides: the window
// reports clicks, choices, typing, the focus and tab changes and shows what the
// model asks (ISheetFrame).

#include "setup/SheetModel.h"
#include "ui/setup/Sheet.h"
#include "ui/setup/SheetTemplates.h"

#include <map>
#include <vector>

class CAnaSheetWnd : public CSheet, public ISheetFrame {
public:
    explicit CAnaSheetWnd(CSheetModel& model, wxWindow* pParent = nullptr);
    ~CAnaSheetWnd() override;

    /// Makes the window, runs the model's initialisation and, unless it ended the
    /// sheet there, the modal loop: 1 OK, 2 Cancel.
    int Run();

    // --- CSheet ---
    void CreateMainControls(wxBoxSizer* pSizer) override;
    bool OnInitDialog() override;
    void OnInitPage(int nPageId) override;
    void OnActivatePage(int nPageId, bool bFirst) override;
    bool UserChangesPage(int nPageId) override;
    void OnOK() override;
    void OnCancel() override;
    /// The model's help id, else its main template's context.
    int32_t GetHelpContext() const override;
    void OnRequestAction(wxWindow* pRequester, int nActionId) override;
    int OnPerformAction() override;

    // --- ISheetFrame ---
    void ShowPage(int32_t nKey) override;
    void FocusControl(int32_t nPage, int32_t nId) override;
    void EndSheet(int nResult) override;

    /// The window of a control (page 0: the sheet's own part); null when not
    /// made.
    wxWindow* FindControl(int32_t nPage, int32_t nId) const;
    CSheetModel& GetModel() { return m_model; }

    /// Installs the runner of every sheet model: sheets open as this window.
    static void InstallRunner();

private:
    /// While one lives, the sheet lays out the controls that came or went once, when the last
    /// ends: a control the model shows before it hides its neighbour in the same place must not
    /// widen the sheet in between.
    class CLayoutBatch {
    public:
        explicit CLayoutBatch(CAnaSheetWnd& wnd) : m_wnd(wnd) { ++m_wnd.m_nLayoutBatch; }
        ~CLayoutBatch();
        CLayoutBatch(const CLayoutBatch&) = delete;
        CLayoutBatch& operator=(const CLayoutBatch&) = delete;

    private:
        CAnaSheetWnd& m_wnd;
    };

    /// Shows the model's state of the control in its window.
    void SyncControl(int32_t nPage, int32_t nId);
    void SyncPage(int32_t nPage);
    void BindControls(int32_t nPage, const SBuiltTemplate& built);
    /// The page key and model id of a window of the sheet; false when it is none
    /// of the model's.
    bool Locate(wxWindow* w, int32_t& nPage, int32_t& nId) const;

    CSheetModel& m_model;
    std::map<int32_t, SBuiltTemplate> m_built; ///< by page key (0: the sheet's own part)
    bool m_bSyncing = false;
    bool m_bEnded = false;
    int m_nLayoutBatch = 0;
    std::vector<wxWindow*> m_comeOrGone; ///< controls shown or hidden within the batch
};

/// Sheets open as windows, Task > PCA and Task > Regression build their sheets, and the leverage
/// notice shows as its dialog.
void InstallSetupSheetsWx();
