#pragma once
// The base of every plot page and plot dialog without windows: the protocol with the viewer's
// Plot command (the typed initialisation from the family's record, the selection table, the
// mapping of the controls to plot format and plot ids, the options written back, the record's
// reading of the confirmed page), the page's control states by id, the one pending check of a
// left edit, and OK and Cancel. The window layer shows the control states, reports what the user
// did and follows the page's view requests.

#include "base/Assert.h"
#include "plotdlgs/PlotUtil.h"
#include "plotselect/SelChoices.h"
#include "setup/ControlSupport.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class CResData;
class CResDepOpt;
class CSubOpt;
class IPlotSelRecord;

/// Controls every page carries.
inline constexpr int32_t PLOT_IDOK = 1, PLOT_IDCANCEL = 2, PLOT_IDHELP = 57670, PLOT_IDC_PREVIEW = 44030;
/// The Samples box's check boxes and the components text shared by many pages.
inline constexpr int32_t PLOT_IDC_CALIBRATION = 44009, PLOT_IDC_VALIDATION = 44012,
                         PLOT_IDC_SUGGESTED = 44005;

/// The values the pages of one sheet share: a choice made on one page is what every other page
/// shows.
struct SPageShared {
    bool bCalibration = false;
    bool bValidation = false;
    int32_t nXYVars = 0;   ///< 0 X, 1 Y, 2 X and Y
    int32_t nXVarMode = 0; ///< 0 primary, 1 secondary
    int32_t nVariance = 0; ///< 0 explained, 1 residual
};

/// What a page asks of its window.
class IPlotPageView {
public:
    virtual ~IPlotPageView() = default;
    virtual void FocusControl(int32_t nId) = 0;
    virtual void RedrawPreview() = 0;
};

class CPlotPageModel {
public:
    CPlotPageModel(int32_t nTemplate, std::string sCaption);
    virtual ~CPlotPageModel() = default;
    CPlotPageModel(const CPlotPageModel&) = delete;
    CPlotPageModel& operator=(const CPlotPageModel&) = delete;

    int32_t GetTemplate() const { return m_nTemplate; }
    const std::string& GetCaption() const { return m_sCaption; }

    // ---- the command's protocol ----
    /// The base part (result, file type, pane, layouts); the families' pages take their record
    /// and call it first. A record of another family is an internal error; the page then keeps
    /// its start values.
    virtual void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                            int32_t nLayout1V, int32_t nLayoutMat);
    /// The record reads the confirmed page.
    virtual void TakeOver(IPlotSelRecord& record) = 0;
    /// Options, then the pane that receives the plot and the two layouts.
    void GetSelection(CSubOpt& opt, CResDepOpt& dep, int32_t& nPane, int32_t& nLayout1V, int32_t& nLayoutMat);
    virtual void SetSubOpt(CSubOpt& /*opt*/) {}
    virtual void SetResDepOpt(CResDepOpt& /*dep*/) {}
    /// The id by which a record finds the page again; -1 for the pages that need none.
    virtual int32_t GetTemplateId() const { return -1; }
    virtual void InitSelTable();
    virtual void MapSelToPlot();
    /// The page's outcome as the records read it.
    SPlotOutcome Outcome() const;
    /// The Components text that the records following this page's choice take.
    virtual std::string ComponentsText() const { return {}; }
    /// The Classification dialog's plot choice (0 to 6); -1 for other pages.
    virtual int32_t PlotChoice() const { return -1; }

    // ---- what the window layer calls ----
    /// The page's controls are made and filled; the page sets them up.
    virtual void OnInitDialog();
    /// The page is shown: mapping, preview, controls from the members.
    virtual void OnSetActive();
    /// The page is left: its controls into the members.
    void OnKillActive() { TakeControls(); }
    /// A button, radio button or check box was clicked (after the window wrote its state).
    virtual void OnCommand(int32_t /*nId*/) {}
    /// The user changed an edit's text (after the window wrote it).
    virtual void OnTextChanged(int32_t /*nId*/) {}
    /// An edit was left: remember it (ignored while a check runs).
    void RequestAction(int32_t nId);
    /// Runs the pending check: 1 passed or none, 0 refused (the focus went back), -1 busy.
    int PerformAction();
    /// The page's OK: its checks, then the base's confirmation; false keeps the sheet open.
    virtual bool OnOK() { return Confirm(); }
    void OnCancel();
    /// A double click at (x, y) of the preview.
    void OnPreviewDoubleClick(int32_t x, int32_t y);

    bool IsChosen() const { return m_bChosen; }
    bool IsDone() const { return m_bDone; }
    bool IsInitialised() const { return m_bDialogInit; }
    int32_t GetPendingId() const { return m_nRequestId; }

    CControlSupport& Controls() { return m_controls; }
    const CControlSupport& Controls() const { return m_controls; }
    CPlotUtil& Util() { return m_plotUtil; }
    const CPlotUtil& Util() const { return m_plotUtil; }

    void AttachView(IPlotPageView* p) { m_pView = p; }
    void AttachShared(SPageShared* p) { m_pShared = p ? p : &m_ownShared; }
    /// Heard when the page ends the sheet (true OK).
    void SetEndHandler(std::function<void(bool)> f) { m_end = std::move(f); }

    /// The members into the controls, and back (the data exchange).
    void ShowMembers() { ExchangeData(false); }
    void TakeControls() { ExchangeData(true); }
    void RedrawPreview();
    void Focus(int32_t nId);

protected:
    /// Makes the page's controls (OnInitDialog makes them, then shows the members).
    virtual void CreateControls() {}
    virtual void ExchangeData(bool /*bSave*/) {}
    /// The page's check of a left edit: 1 valid, 0 refused.
    virtual int PerformCheck(int32_t nId) = 0;
    /// The class-wide busy flag of the page's checks.
    virtual bool& BusyFlag() = 0;
    /// The busy flag of the page class T (what a page's BusyFlag returns).
    template <class T>
    static bool& ClassBusy()
    {
        static bool s_bBusy = false;
        return s_bBusy;
    }
    /// The number edit's check: a blank text or one that is no whole number is refused with
    /// WholeNumberRefusal's reason and 0; inside its range 1, the number written as a number; else
    /// the value-error dialog proposes the violated bound (its OK writes the value) and 0.
    int ValidateNum(int32_t nId);
    /// The set edit's check against the legal members: a text that is no set or names others is
    /// refused, the value-error dialog proposes its legal part (its OK writes the text) and 0.
    int ValidateSetEdit(int32_t nId, const CSet& legal);
    /// Marks the page confirmed and ends the sheet with OK.
    bool Confirm();
    /// Reads the controls; when `rSet` (a member they fill, trimmed here) names no `sWhat`
    /// ("component"), the message, the members shown again, the focus on nFocusId and false.
    bool SomeChosen(std::string& rSet, const char* sWhat, int32_t nFocusId);
    /// The check that calibration or validation samples are plotted; refused: the focus on
    /// "Calibration" and false.
    bool CalValChosen();
    /// Makes a control (page key 0).
    SControlState& Make(int32_t nId) { return m_controls.Create(0, nId); }
    SPageShared& Shared() { return *m_pShared; }

    // ---- a page's tables: its record, its controls with their members, its plots, its checks ----
    /// The record as the page family's type; another family's record is an internal error
    /// reported under `sTag`, and null.
    template <class R>
    static const R* RecordAs(const IPlotSelRecord* pRecord, const char* sTag)
    {
        const auto* r = dynamic_cast<const R*>(pRecord);
        return VCHECK_EXPR(r != nullptr, "pSel", sTag) ? r : nullptr;
    }
    template <class R>
    static R* RecordAs(IPlotSelRecord& record, const char* sTag)
    {
        auto* r = dynamic_cast<R*>(&record);
        return VCHECK_EXPR(r != nullptr, "pSel", sTag) ? r : nullptr;
    }
    /// One row of a page's exchange table: a control and the member it shows and fills.
    struct SBind {
        enum class EKind { Text, Label, Check, CheckNumber, Radio };
        EKind kind = EKind::Text;
        std::vector<int32_t> ids; ///< a radio group: its buttons in the order of their index
        std::string* pText = nullptr;
        const std::string* pLabel = nullptr;
        bool* pCheck = nullptr;
        int32_t* pNumber = nullptr;
    };
    /// An edit's text.
    static SBind Text(int32_t nId, std::string& s) { return {SBind::EKind::Text, {nId}, &s}; }
    /// A text shown and never read back (a caption, a label).
    static SBind Label(int32_t nId, const std::string& s)
    {
        return {SBind::EKind::Label, {nId}, nullptr, &s};
    }
    /// A check box.
    static SBind Check(int32_t nId, bool& b) { return {SBind::EKind::Check, {nId}, nullptr, nullptr, &b}; }
    /// A check box held as 0 or 1.
    static SBind Check(int32_t nId, int32_t& n)
    {
        return {SBind::EKind::CheckNumber, {nId}, nullptr, nullptr, nullptr, &n};
    }
    /// A radio group as the index of its button: read, the first checked one (none keeps it).
    static SBind Radio(std::initializer_list<int32_t> ids, int32_t& n)
    {
        return {SBind::EKind::Radio, ids, nullptr, nullptr, nullptr, &n};
    }
    static SBind Radio(const std::vector<int32_t>& ids, int32_t& n)
    {
        return {SBind::EKind::Radio, ids, nullptr, nullptr, nullptr, &n};
    }
    /// The members into their controls (bSave false) or back, row by row.
    void Exchange(bool bSave, std::initializer_list<SBind> rows);
    /// One row of the plot table: its key, the plot format and the four plot ids.
    struct SSelRow {
        int32_t nKey, nFormat, nId1, nId2, nId3, nId4;
    };
    void AddSelRows(std::initializer_list<SSelRow> rows);
    /// The left number edit's check: refused, the focus back on it and 0.
    int CheckNum(int32_t nId);
    /// The left set edit's check against the legal members: refused, the focus back and 0.
    int CheckSetEdit(int32_t nId, const CSet& legal);
    /// OK's number checks in order: the first refused edit takes the focus, and false.
    bool NumsValid(std::initializer_list<int32_t> ids);
    /// A number edit with its list of names from nFirst: the list shows the edit's number (one
    /// outside the list is an internal error reported under `sTag`).
    void SelectNamed(int32_t nEdit, int32_t nList, int32_t nFirst, const char* sTag);
    /// The number edit's check; a valid number selects its name.
    int CheckNumWithList(int32_t nEdit, int32_t nList, int32_t nFirst, const char* sTag);
    /// The name list's choice written into its number edit.
    void ListToEdit(int32_t nList, int32_t nEdit, int32_t nFirst);
    /// A check asked of a control the page does not check: an internal error reported under
    /// `sClass`, and passed (1).
    static int UnknownControl(const char* sClass, int32_t nId);

    std::string m_strResultName;
    CResData* m_pResData = nullptr;
    int32_t m_nFTC = 0;
    CPlotUtil m_plotUtil;
    int32_t m_nRequestId = 0;

private:
    int32_t m_nTemplate;
    std::string m_sCaption;
    bool m_bChosen = false;
    bool m_bDone = false;
    bool m_bDialogInit = false;
    CControlSupport m_controls;
    IPlotPageView* m_pView = nullptr;
    SPageShared m_ownShared;
    SPageShared* m_pShared = &m_ownShared;
    std::function<void(bool)> m_end;
};
