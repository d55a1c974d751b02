#pragma once
// The window of "User-Defined Transformation" over its model in editdlgs/UserDefDlgs.h.

#include "editdlgs/UserDefAnalysisDlg.h"
#include "editdlgs/UserDefDlgs.h"
#include "ui/editdlgs/EditDlgWx.h"

class CUserDefTransDlgWx : public CEditDlgWx {
public:
    CUserDefTransDlgWx(wxWindow* pParent, CUserDefTransDlg& model);
};

class CUserDefAnalysisDlgWx : public CEditDlgWx {
public:
    CUserDefAnalysisDlgWx(wxWindow* pParent, CUserDefAnalysisDlg& model);
};

/// Installs both windows as their models' runners (modal to EditDlgParent) and the registered
/// components as the dialogs' catalogs.
void InstallUserDefDlgsWx();
