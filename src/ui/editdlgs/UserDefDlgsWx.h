#pragma once
// The window of "User-Defined Transformation" over its model in editdlgs/UserDefDlgs.h.

#include "editdlgs/UserDefDlgs.h"
#include "ui/editdlgs/EditDlgWx.h"

class CUserDefTransDlgWx : public CEditDlgWx {
public:
    CUserDefTransDlgWx(wxWindow* pParent, CUserDefTransDlg& model);
};

/// Installs the window as its model's runner (modal to EditDlgParent).
void InstallUserDefDlgsWx();
