#pragma once
// The headless side of a set-up sheet's frame: the main template, the pages by key in tab order,
// which pages were shown, the active page, where the focus was asked to go, the one pending
// validation of an edited control and the end of the modal run. The window layer (a dialog with
// a notebook) builds its controls from the templates, tells the model what the user did and
// follows what the model asks through ISheetFrame.

#include "setup/ControlSupport.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// How a control reports to the sheet (OnCommand).
enum ESheetNotify : int32_t {
    SN_CLICKED = 0,   ///< a button or check box was clicked
    SN_SELCHANGE = 1, ///< a combo box or list took another selection
    SN_CHANGE = 2,    ///< an edit's text changed
    SN_SETFOCUS = 3,  ///< the control received the focus
};

/// Control ids the sheets share (the OK, Cancel and Help buttons and the page frame).
inline constexpr int32_t SHEET_IDOK = 1, SHEET_IDCANCEL = 2, SHEET_IDHELP = 57670, SHEET_PAGE_FRAME = 1028;

struct SSheetPage {
    int32_t nTemplateId = 0;
    int32_t nKey = 0;
    std::string sCaption;
    bool bLoaded = false; ///< shown (or loaded) once: its controls exist
};

/// What the model asks of the window layer.
class ISheetFrame {
public:
    virtual ~ISheetFrame() = default;
    /// Makes the page current (the model has already run its page hooks).
    virtual void ShowPage(int32_t nKey) = 0;
    /// Moves the focus to a control (page 0: the sheet's own part).
    virtual void FocusControl(int32_t nPage, int32_t nId) = 0;
    /// Ends the modal run with the result (1 OK, 2 Cancel).
    virtual void EndSheet(int nResult) = 0;
};

/// One remembered validation of an edited control, performed when the focus settles elsewhere,
/// before a page changes and by OK. A perform that arrives while another runs (for example from
/// a message box it opened) is refused with -1.
class CPendingValidation {
public:
    /// Performs one check: 1 passed, 0 failed (the focus went back to the control).
    using Performer = std::function<int(int32_t nPage, int32_t nId)>;

    explicit CPendingValidation(Performer performer) : m_performer(std::move(performer)) {}

    /// Remembers the control; id 0 is refused (0). A later request replaces an earlier one.
    int Request(int32_t nPage, int32_t nId);
    /// Runs the pending check and clears it: 1 when none is pending, -1 while one runs, else the
    /// performer's answer (0 when it throws).
    int Perform();
    bool IsPending() const { return m_nId != 0; }
    int32_t GetPendingId() const { return m_nId; }
    int32_t GetPendingPage() const { return m_nPage; }
    void Clear() { m_nId = 0; }
    /// Whether a perform is running anywhere in the process.
    static bool IsBusy() { return s_bBusy; }

private:
    Performer m_performer;
    int32_t m_nPage = 0;
    int32_t m_nId = 0;
    static bool s_bBusy;
};

class CSheetModel {
public:
    /// Runs a sheet modally (the window layer installs one; tests script it) and answers its
    /// result. Without a runner a sheet answers Cancel.
    using Runner = std::function<int(CSheetModel&)>;
    static void SetRunner(Runner runner);
    static bool HasRunner();

    CSheetModel(std::string sCaption, int32_t nSelectPage);
    virtual ~CSheetModel();
    CSheetModel(const CSheetModel&) = delete;
    CSheetModel& operator=(const CSheetModel&) = delete;

    // --- set-up by the derived sheet ---
    /// Once per sheet ("CSheet::SetMainTemplate()").
    void SetMainTemplate(int32_t nTemplateId);
    int32_t GetMainTemplate() const { return m_nMainTemplate; }
    /// Appends a page; the order is the tab order.
    void AddPage(int32_t nTemplateId, int32_t nKey, std::string sCaption);
    const std::vector<SSheetPage>& GetPages() const { return m_pages; }
    const std::string& GetCaption() const { return m_sCaption; }
    int32_t GetSelectPage() const { return m_nSelectPage; }
    void SetHelpId(int32_t n) { m_nHelpId = n; }
    int32_t GetHelpId() const { return m_nHelpId; }

    // --- the modal run ---
    /// Resets the run state and asks the runner; the result (1 OK, 2 Cancel).
    int DoModal();
    void AttachFrame(ISheetFrame* pFrame) { m_pFrame = pFrame; }
    CControlSupport& Controls() { return m_controls; }
    const CControlSupport& Controls() const { return m_controls; }

    // --- what the window layer calls ---
    /// After the main controls exist (the frame has created the sheet's own controls from the
    /// main template). False: the initial focus was set by the sheet.
    virtual bool OnInitDialog();
    /// The user chose another tab: asks CanLeavePage first; true when the page changed.
    bool ChangePage(int32_t nKey);
    /// A control reported (see ESheetNotify); the derived sheets dispatch by id.
    virtual void OnCommand(int32_t nPage, int32_t nId, int32_t nNotify);
    /// The focus settled on a control: the pending validation runs (unless the control is the
    /// one that asked for it).
    void OnFocus(int32_t nPage, int32_t nId);
    /// An edited control asks to be checked once the focus settles elsewhere.
    int RequestAction(int32_t nPage, int32_t nId);
    /// Runs the pending check now.
    int PerformAction();
    /// OK and Cancel of the sheet.
    virtual void OnOK();
    virtual void OnCancel();

    // --- pages ---
    /// Creates the page's controls and runs OnInitPage once, without showing it.
    void LoadPage(int32_t nKey);
    /// Makes the page current (hooks, then the frame).
    bool SetActivePage(int32_t nKey);
    bool IsPageLoaded(int32_t nKey) const;
    bool HasPage(int32_t nKey) const;
    /// The key of the current page; -1 before one was shown.
    int32_t GetActivePageId() const { return m_nActivePage; }
    /// Makes the page current when it is not and asks the frame to focus the control.
    void GotoPageControl(int32_t nId, int32_t nKey);
    /// Focus on a control of the sheet's own part.
    void GotoDlgItem(int32_t nId);
    /// Whether the sheet's own whole-number field nId holds a whole number within [nMin, nMax]
    /// (ReadWholeNumber), which it then shows as written (1 000 as 1000). Else the field keeps its
    /// text and gets the focus, and the refusal says why: WholeNumberRefusal for a blank text and
    /// for one that is no whole number (which read as far as it goes, or as 0, would be another
    /// number), sRangeRefusal (by default "The Input Value Is not Accepted: ... The value must lie
    /// between nMin and nMax.") for a number outside the range.
    bool CheckWholeNumberField(int32_t nId, int32_t nMin, int32_t nMax,
                               const std::string& sRangeRefusal = {});
    int32_t GetFocusPage() const { return m_nFocusPage; }
    int32_t GetFocusId() const { return m_nFocusId; }

    // --- the end ---
    void EndDialog(int nResult);
    bool IsEnded() const { return m_nResult != 0; }
    int GetResult() const { return m_nResult; }

protected:
    /// First activation of a page (its controls exist); the derived sheet creates and fills them.
    virtual void OnInitPage(int32_t /*nKey*/) {}
    /// Every activation, after OnInitPage on the first.
    virtual void OnActivatePage(int32_t /*nKey*/, bool /*bFirst*/) {}
    /// Asked before the tab changes; false keeps the page.
    virtual bool CanLeavePage() { return true; }
    /// The check of one control, called by the pending validation.
    virtual int PerformCheck(int32_t /*nPage*/, int32_t /*nId*/) { return 1; }

    SSheetPage* FindPage(int32_t nKey);

    CControlSupport m_controls;
    CPendingValidation m_pending;

private:
    std::string m_sCaption;
    int32_t m_nSelectPage;
    int32_t m_nMainTemplate = 0;
    int32_t m_nHelpId = 0;
    std::vector<SSheetPage> m_pages;
    int32_t m_nActivePage = -1;
    int32_t m_nFocusPage = 0;
    int32_t m_nFocusId = 0;
    int m_nResult = 0;
    ISheetFrame* m_pFrame = nullptr;
};
