#pragma once
// The extended controls of the dialogs: fields that are checked when the user leaves them, the
// dialog base that runs those checks, owner-drawn combo and list boxes with "|" columns, number,
// float and set edits and the value-error dialog.
//
// Field checks: a field that loses the focus asks its dialog (the first ancestor that is an
// `IActionTarget`) to check it later; the check runs when an extended control (in a
// `CExtDialog`: any control but Cancel) gets the focus (after the focus has settled), before a
// tab change and from the OK handler. A refused field gets the focus back.

#include "scopes/SetComboModel.h"
#include "ui/controls/ControlLogic.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/odcombo.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/vlbox.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSet;

/// A window that takes field checks: a dialog or a set-up sheet.
class IActionTarget {
public:
    virtual ~IActionTarget() = default;
    /// A field lost the focus: remember it (a later request replaces an earlier one).
    virtual void OnRequestAction(wxWindow* pRequester, int nActionId) = 0;
    /// Runs the pending check once: non-zero accepted (or nothing pending), 0 refused (the focus
    /// went back to the field), -1 while another check runs.
    virtual int OnPerformAction() = 0;
};

/// A control whose content can be checked.
class IFieldCheck {
public:
    virtual ~IFieldCheck() = default;
    /// 1 accepted, 0 refused (the user was told), -1 while another check of its kind runs.
    virtual int CheckField(wxWindow* pParent) = 0;
};

/// The first ancestor of `pWnd` (not `pWnd` itself) that takes field checks, or null.
IActionTarget* FindActionTarget(wxWindow* pWnd);

/// The pending request of one dialog and the run of it.
class CActionQueue {
public:
    void Request(wxWindow* pRequester, int nActionId);
    /// `own` checks the ids the dialog handles itself (it sets `bHandled`); otherwise the
    /// requester checks itself; a refusal gives it the focus back (after pending events).
    int Perform(wxWindow* pSelf, const std::function<int(int nActionId, bool& bHandled)>& own);
    int GetPendingAction() const { return m_nPendingAction; }
    wxWindow* GetRequester() const { return m_requester.get(); }
    /// The window being checked now (null when none).
    static wxWindow* GetChecking();

private:
    int m_nPendingAction = 0;
    wxWeakRef<wxWindow> m_requester;
};

/// The dialog base with field checks. Derived dialogs check their own ids in `PerformAction`.
class CExtDialog : public wxDialog, public IActionTarget {
public:
    CExtDialog() = default;
    CExtDialog(wxWindow* pParent, wxWindowID id, const wxString& sTitle,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = wxDEFAULT_DIALOG_STYLE);

    void OnRequestAction(wxWindow* pRequester, int nActionId) override;
    int OnPerformAction() override;
    /// The dialog's own check of `nActionId`; the base leaves it to the control (bHandled false).
    virtual int PerformAction(int nActionId, bool& bHandled);

    /// OK: runs the pending check first; ends the dialog only when it passed and
    /// TransferDataFromWindow agrees.
    void OnOK(wxCommandEvent& e);

protected:
    CActionQueue m_actions;
};

/// Sends the perform request of a control that got the focus, once the focus has settled.
void PostPerformAction(wxWindow* pCtrl);

// ---- buttons -----------------------------------------------------------------------------------

/// A push button that runs the pending check when it gets the focus.
class CExtButton : public wxButton {
public:
    CExtButton(wxWindow* pParent, wxWindowID id, const wxString& sLabel,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
};

/// A check box that runs the pending check when it gets the focus and may show itself unchecked
/// while disabled, keeping its real state.
class CExtCheckBox : public wxCheckBox {
public:
    CExtCheckBox(wxWindow* pParent, wxWindowID id, const wxString& sLabel,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
    void SetUncheckWhenDisabled(bool bOn);
    /// While disabled and unchecking: only the kept state changes.
    void SetCheck(bool b);
    /// The real state (the kept one while blanked).
    bool GetCheck() const;
    bool Enable(bool bEnable = true) override;

private:
    bool m_bUncheckWhenDisabled = false;
    bool m_bKeptCheck = false;
};

// ---- combo and list boxes ----------------------------------------------------------------------

/// The painting of "|" entries shared by the combo and the list box.
class CColumnPainter {
public:
    ctl::CColumnLayout& Columns() { return m_cols; }
    const ctl::CColumnLayout& Columns() const { return m_cols; }
    /// Paints the entry's columns at (x, y); `bList` enables the list-only markup. `nItemHeight`
    /// bounds a bar.
    void DrawEntry(wxDC& dc, int x, int y, const std::string& sText, int nItemHeight, bool bList);
    bool m_bHideTextWhenDisabled = false;

protected:
    ctl::CColumnLayout m_cols;
};

/// An owner-drawn combo box whose entries are columns separated by "|". Item data are integers.
class CExtComboBox : public wxOwnerDrawnComboBox, public CColumnPainter {
public:
    CExtComboBox(wxWindow* pParent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);

    /// Positions in pixels, or in dialog units with `bDlgUnits`.
    bool SetColumnPos(int nPos, bool bDlgUnits = false);
    bool SetColumnPosFromControl(int nCtrlId, int nOffset = 0, bool bDlgUnits = false);
    bool SetColumnEndPos(int nCol, int nPos, bool bDlgUnits = false);
    bool SetLastColumnEndPos(int nPos, bool bDlgUnits = false);
    bool SetColumnEndPosFromControl(int nCol, int nCtrlId, int nOffset = 0, bool bDlgUnits = false);
    bool SetLastColumnEndPosFromControl(int nCtrlId, int nOffset = 0, bool bDlgUnits = false);
    bool SetRightAdjust(int nCol, bool b) { return m_cols.SetRightAdjust(nCol, b); }
    bool SetLastRightAdjust(bool b) { return m_cols.SetRightAdjust(m_cols.GetNumColumns() - 1, b); }
    /// Left edge of that sibling control minus this one's, plus the offset; -1 when missing.
    int GetControlPos(int nCtrlId, int nOffset = 0, bool bDlgUnits = false) const;
    void SetHideTextWhenDisabled(bool b) { m_bHideTextWhenDisabled = b; }

    int AddItem(const std::string& sText, long nData);
    long GetItemData(int n) const;
    /// Selects the first entry whose data equals `nData`; -1 when none (or at an entry with -1).
    int SelectItemData(long nData);
    /// The selected entry's text ("" when none).
    std::string GetSelectedText() const;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    int ToPixels(int n, bool bDlgUnits) const;
};

/// A combo box of the sets of a table: "%s|[%i]" entries, item data the set's place in the list.
class CSetComboBox : public CExtComboBox {
public:
    CSetComboBox(wxWindow* pParent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);
    /// Column 0 at 0, column 1 right-aligned from the count column control to the end control;
    /// without them the count column sits at the right edge of whatever width the entry has.
    void InitColumns(int nCountColCtrlId = 0, int nEndCtrlId = 0);
    static std::string FormatItem(const CSet& set)
    {
        return ctl::FormatSetItem(set.GetSetName(), set.GetSize());
    }
    int AddSet(const CSet& set, long nData);
    void AddSets(const std::vector<const CSet*>& sets, bool bSkipEmpty, bool bSkipAllSets);
    /// Selects the first entry from `nStart` + 1 that begins with the set's entry text.
    int SelectSet(int nStart, const CSet& set);
    std::string GetSelectedSetName() const;

    /// Shows a window-free set combo (the scopes fill and read it): its entries and selection
    /// follow every change the program makes, and the user's choice is written back. Null
    /// unbinds. The model must outlive the binding.
    void BindModel(CSetComboModel* pModel);
    CSetComboModel* GetModel() const { return m_pModel; }
    /// Shows the model's entries and selection again.
    void ShowModel();

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;

private:
    bool m_bAutoColumns = false;
    CSetComboModel* m_pModel = nullptr;
};

/// An owner-drawn list box of "|" entries with the list markup (bars, text colours, top lines).
class CExtListBox : public wxVListBox, public CColumnPainter {
public:
    CExtListBox(wxWindow* pParent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);
    bool SetColumnPos(int nPos, bool bDlgUnits = false);
    bool SetColumnEndPos(int nCol, int nPos, bool bDlgUnits = false);
    bool SetRightAdjust(int nCol, bool b) { return m_cols.SetRightAdjust(nCol, b); }

    int AddString(const std::string& sText, long nData = 0);
    void DeleteAll();
    std::string GetString(int n) const;
    long GetItemData(int n) const;
    int GetCount() const { return static_cast<int>(m_items.size()); }
    void SetString(int n, const std::string& sText);

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;

private:
    std::vector<std::pair<std::string, long>> m_items;
};

// ---- edits ---------------------------------------------------------------------------------

/// The edit base: typing filter, text kept aside while disabled and blanked, number texts.
class CExtEdit : public wxTextCtrl, public IFieldCheck {
public:
    CExtEdit(wxWindow* pParent, wxWindowID id, const wxString& sText = wxEmptyString,
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

    void SetDataType(int nType) { m_nDataType = nType; }
    int GetDataType() const { return m_nDataType; }
    void SetNumDecimals(int nDec);
    int GetNumDecimals() const { return m_nNumDecimals; }
    void SetLegalChars(std::string_view sChars, bool bReplace);
    const std::string& GetLegalChars() const { return m_sLegalChars; }

    void SetText(const std::string& s);
    std::string GetText() const;
    void SetLong(int64_t n) { SetText(ctl::LongText(n)); }
    int32_t GetLong() const { return ctl::TextToLong(GetText()); }
    void SetFloat(float v) { SetText(ctl::FloatText(v, m_nNumDecimals)); }
    /// The text as a double (0 when it is none).
    double GetFloat() const;
    void SetBlankWhenDisabled(bool b);
    bool Enable(bool bEnable = true) override;
    /// Whether leaving the field asks for its check (on by default).
    void SetRequestOnLeave(bool b) { m_bRequestOnLeave = b; }

    /// The integer check: a blank text or one that is no whole number is refused with
    /// WholeNumberRefusal's reason ("No number specified.", "Illegal number specified." and why,
    /// for a number typed with the desktop's decimal comma); outside the range the integer form of
    /// the value-error dialog proposes the violated bound. 1 inside, 0 refused.
    int ValidateNum(wxWindow* pParent, int32_t nMin, int32_t nMax);
    /// The set check against the legal set text: a syntax error or members outside refuse; the
    /// error dialog proposes the legal part. 1, 0, or -1 while a set check runs.
    int ValidateSet(wxWindow* pParent, const std::string& sLegalSet);
    /// The control's own check; the base accepts everything.
    virtual int Validate(wxWindow* /*pParent*/) { return 1; }
    int CheckField(wxWindow* pParent) override;

    /// Whether a typed character would be accepted.
    bool AcceptsChar(int ch) const;
    /// Puts the caret at `nPos`, also once the field gets the focus back (which would select
    /// the whole text).
    void SetCaretAfterFocus(long nPos);

protected:
    void OnChar(wxKeyEvent& e);
    void OnKillFocus(wxFocusEvent& e);
    void OnSetFocus(wxFocusEvent& e);
    bool IsBlanked() const { return !IsThisEnabled() && m_bBlankWhenDisabled; }

    int m_nNumDecimals = 0;
    int m_nDataType = 0;
    std::string m_sLegalChars;
    std::string m_sKeptText;
    bool m_bBlankWhenDisabled = false;
    bool m_bRequestOnLeave = true;
    long m_nCaretAfterFocus = -1;
};

/// An integer edit with a range and an optional up-down control (placed by the caller through
/// GetUpDownCtrl).
class CNumEdit : public CExtEdit {
public:
    CNumEdit(wxWindow* pParent, wxWindowID id, int32_t nMin, int32_t nMax, bool bUpDown = false,
             int32_t nStart = 0, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    void SetMinMax(int32_t nMin, int32_t nMax);
    int32_t GetMin() const { return m_nMin; }
    int32_t GetMax() const { return m_nMax; }
    wxSpinButton* GetUpDownCtrl() const { return m_pUpDown; }
    int Validate(wxWindow* pParent) override { return ValidateNum(pParent, m_nMin, m_nMax); }
    bool Enable(bool bEnable = true) override;
    bool Show(bool bShow = true) override;

private:
    int32_t m_nMin = -2147483646;
    int32_t m_nMax = 2147483646;
    wxSpinButton* m_pUpDown = nullptr;
};

/// A float edit with a range and decimals.
class CDecEdit : public CExtEdit {
public:
    CDecEdit(wxWindow* pParent, wxWindowID id, int nDec, float fMin, float fMax, bool bUpDown = false,
             float fStart = 0, int nShift = 0, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize);
    void SetMinMax(int nDec, float fMin, float fMax, int nShift = 0);
    float GetMin() const { return m_fMin; }
    float GetMax() const { return m_fMax; }
    wxSpinButton* GetUpDownCtrl() const { return m_pUpDown; }
    int Validate(wxWindow* pParent) override;
    bool Enable(bool bEnable = true) override;

private:
    float m_fMin = -DES_FLT_MAX;
    float m_fMax = DES_FLT_MAX;
    int m_nUpDownShift = 0;
    wxSpinButton* m_pUpDown = nullptr;
};

/// An edit of a set text over a total and a legal set; indexed, it shows positions within the
/// total set. The sets belong to the owner and must outlive the control.
class CSetEdit : public CExtEdit {
public:
    CSetEdit(wxWindow* pParent, wxWindowID id, const CSet* pTotSet, const CSet* pLegalSet, bool bIndexed,
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    void SetPointerToSet(const CSet* pTotSet, const CSet* pLegalSet);
    void UpdateIndexedSet();
    void SetIndexed(bool b);
    bool IsIndexed() const { return m_bIndexed; }
    /// Shows the members (converted to positions when indexed).
    void SetInterval(const std::string& sMembers);
    /// The members the text stands for.
    std::string GetInterval() const;
    void SelectAll();
    int Validate(wxWindow* pParent) override;
    /// A mark the owner may set and read.
    bool m_bModified = false;

private:
    const CSet* m_pTotSet = nullptr;
    const CSet* m_pLegalSet = nullptr;
    std::unique_ptr<CSet> m_pLegalSetIdx;
    bool m_bIndexed = false;
};

// ---- the value-error dialog --------------------------------------------------------------------

/// Shows a refused value and takes a corrected one: integer, float or set form.
class CErrorDlg : public wxDialog {
public:
    /// Set form.
    CErrorDlg(wxWindow* pParent, std::string* pOldSet, std::string* pNewSet, const CSet* pLegalSet,
              bool bRemoveAtLeastOne);
    /// Integer form.
    CErrorDlg(wxWindow* pParent, int32_t nMin, int32_t nMax, int32_t* pValue);
    /// Float form.
    CErrorDlg(wxWindow* pParent, float fMin, float fMax, float* pValue, int nDec);

    std::string m_sTitle;
    std::string m_sOldLabel;
    std::string m_sNewLabel;

    int ShowModal() override;
    /// Reads the new value; false (with a message, the focus in the field) when refused.
    bool TransferDataFromWindow() override;
    CExtEdit* GetNewEdit() const { return m_pNew; }

private:
    void Build(wxWindow* pParent);
    void Fill();

    int m_nForm = 1;
    std::string* m_pOldSet = nullptr;
    std::string* m_pNewSet = nullptr;
    const CSet* m_pLegalSet = nullptr;
    bool m_bRemoveAtLeastOne = false;
    int32_t m_nMin = 0, m_nMax = 0;
    int32_t* m_pnValue = nullptr;
    float m_fMin = 0, m_fMax = 0;
    float* m_pfValue = nullptr;
    int m_nDec = 0;
    wxStaticText* m_pOldLabel = nullptr;
    wxStaticText* m_pNewLabel = nullptr;
    CExtEdit* m_pOld = nullptr;
    CExtEdit* m_pNew = nullptr;
};

/// The window modal dialogs are parented to: the active top-level window, else the main window.
wxWindow* ActiveParent();
