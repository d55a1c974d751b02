#pragma once
// "Duplicate As 3D Table" in wxWidgets over its model in editdlgs/Dup3DDlg.h.

#include "editdlgs/Dup3DDlg.h"
#include "ui/editdlgs/EditDlgWx.h"

class CDup3DDlgWx : public CEditDlgWx {
public:
    CDup3DDlgWx(wxWindow* pParent, CDup3DDlg& model);
};

/// Runs the model in its window; true after OK.
bool RunDup3DDlg(CDup3DDlg& model);
