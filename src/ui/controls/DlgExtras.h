#pragma once
// A helper that a dialog or a page holds as a member to enable, show, hide and focus its own
// controls by id, touching a control only when its state differs from the wish; the page form
// also finds the sheet that holds the page. A control is found by its window id, or, for ids
// beyond the toolkit's range, by its window name (the id's decimal text).

class wxWindow;

class CDlgExtras {
public:
    CDlgExtras() = default;
    /// Attaches at once.
    explicit CDlgExtras(wxWindow* ApDlg) { Attach(ApDlg); }
    virtual ~CDlgExtras() = default;

    /// Checks "ApDlg != NULL" ("CDlgExtras::Attach-1").
    void Attach(wxWindow* ApDlg);
    wxWindow* GetDlg() const { return m_pDlg; }

    /// Every operation checks "m_pDlg != NULL" and "pWnd != NULL" (the control of the id exists);
    /// after a failed check it leaves the dialog alone.
    void EnableDlgItem(int nId, bool bEnable);
    void DisableDlgItem(int nId);
    void ShowDlgItem(int nId, bool bShow = true);
    void HideDlgItem(int nId);
    /// Moves the focus to the control as tabbing does: an edit gets its whole text selected.
    void GotoDlgItem(int nId);
    void NextDlgItem();
    void PrevDlgItem();

protected:
    /// The attached dialog's control of `nId` (null after a failed check with `sOp`'s tags).
    wxWindow* Item(int nId, const char* sOp) const;
    bool Attached(const char* sOp) const;

    wxWindow* m_pDlg = nullptr;
};

class CPPageExtras : public CDlgExtras {
public:
    using CDlgExtras::CDlgExtras;
    /// The parent of the attached page, which must be a wizard or a property sheet
    /// ("CPPageExtras::GetPropertySheet-1", "-2"); null otherwise.
    wxWindow* GetPropertySheet() const;
};
