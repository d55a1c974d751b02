#pragma once
// The windows of Reduce, Sort Samples and Shift Variables over their models in
// editdlgs/ReorgDlgs.h, and the installation of their runners.

#include "editdlgs/ReorgDlgs.h"
#include "ui/editdlgs/EditDlgWx.h"

class CReduceDlgWx : public CEditDlgWx {
public:
    CReduceDlgWx(wxWindow* pParent, CReduceDlg& model);
};

class CSortSamsDlgWx : public CEditDlgWx {
public:
    CSortSamsDlgWx(wxWindow* pParent, CSortSamsDlg& model);
};

class CShiftVarsDlgWx : public CEditDlgWx {
public:
    CShiftVarsDlgWx(wxWindow* pParent, CShiftVarsDlg& model);
};

/// Installs the three windows as their models' runners (modal to EditDlgParent).
void InstallReorgEditDlgsWx();
