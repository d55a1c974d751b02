#pragma once
// "Convert to Mixture Variables" in wxWidgets over its model in editdlgs/MixVarsDlg.h.

#include "editdlgs/MixVarsDlg.h"
#include "ui/editdlgs/EditDlgWx.h"

class CConvertToMixVarsDlgWx : public CEditDlgWx {
public:
    CConvertToMixVarsDlgWx(wxWindow* pParent, CConvertToMixVarsDlg& model);
};

/// Installs the window as the model's runner.
void InstallMixVarsDialogWx();
