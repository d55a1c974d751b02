#pragma once
// The windows of Modify > Compute General: the Compute dialog (the scope, the expression with its
// history, the examples and "Build Expression") and the Build Expression dialog (the expression
// shown read-only, the display and insert choices, the buttons; "More >>" shows the trigonometric
// and other functions and re-fits the window).

#include "editdlgs/ComputeDlgs.h"
#include "ui/editdlgs/EditDlgWx.h"

class CComputeDlgWx : public CEditDlgWx {
public:
    CComputeDlgWx(wxWindow* pParent, CComputeDlg& model);

private:
    bool m_bCutPending = false;
};

class CGuidedExpnDlgWx : public CEditDlgWx {
public:
    CGuidedExpnDlgWx(wxWindow* pParent, CGuidedExpnDlg& model);

protected:
    void OnStateShown() override;

private:
    CGuidedExpnDlg& m_expn;
    wxSizer* m_pLower = nullptr;
    bool m_bExpanded = false;
};

void InstallComputeDialogsWx();
