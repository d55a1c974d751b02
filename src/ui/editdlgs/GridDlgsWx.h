#pragma once
// The windows of Go To and Layout over their models in editdlgs/GridDlgs.h, and the installation of
// their runners.

#include "editdlgs/GridDlgs.h"
#include "ui/editdlgs/EditDlgWx.h"

class CGotoDlgWx : public CEditDlgWx {
public:
    CGotoDlgWx(wxWindow* pParent, CGotoDlg& model, bool bThreeWay);
};

class CLayoutDlgWx : public CEditDlgWx {
public:
    CLayoutDlgWx(wxWindow* pParent, CLayoutDlg& model);

protected:
    void OnStateShown() override;
};

void InstallGridDlgsWx();
