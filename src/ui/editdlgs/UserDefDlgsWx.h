#pragma once
// The window of "User-Defined Transformation" over its model in editdlgs/UserDefDlgs.h.

#include "editdlgs/UserDefAnalysisDlg.h"
#include "editdlgs/UserDefDlgs.h"
#include "ui/editdlgs/EditDlgWx.h"

/// What both windows end with: the "&Function" group (the component choice nChoiceId,
/// "&Parameters..." and "&Locate..."), OK following the model, and the model opened.
class CUserDefDlgWx : public CEditDlgWx {
protected:
    using CEditDlgWx::CEditDlgWx;
    void FinishWithFunction(int32_t nChoiceId);
};

class CUserDefTransDlgWx : public CUserDefDlgWx {
public:
    CUserDefTransDlgWx(wxWindow* pParent, CUserDefTransDlg& model);
};

class CUserDefAnalysisDlgWx : public CUserDefDlgWx {
public:
    CUserDefAnalysisDlgWx(wxWindow* pParent, CUserDefAnalysisDlg& model);
};

/// Installs both windows as their models' runners (modal to EditDlgParent) and the registered
/// components as the dialogs' catalogs.
void InstallUserDefDlgsWx();
