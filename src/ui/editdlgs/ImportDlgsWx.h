#pragma once
// "New Data Table", "Import 3-D", "Import Target", the insert method and "Importing Non-numeric
// Data" in wxWidgets over their models in editdlgs/ImportDlgs.h, and the installation of their
// runners.

#include "editdlgs/ImportDlgs.h"
#include "ui/editdlgs/EditDlgWx.h"

class CNewDataTableDlgWx : public CEditDlgWx {
public:
    CNewDataTableDlgWx(wxWindow* pParent, CNewDataTableDlg& model);
};

class CImport3DDlgWx : public CEditDlgWx {
public:
    CImport3DDlgWx(wxWindow* pParent, CImport3DDlg& model);
};

class CImportTargetDlgWx : public CEditDlgWx {
public:
    CImportTargetDlgWx(wxWindow* pParent, CImportTargetDlg& model);
};

class CImportMethodDlgWx : public CEditDlgWx {
public:
    CImportMethodDlgWx(wxWindow* pParent, CImportMethodDlg& model);
};

/// Only OK; Esc ends it with the start values and the close box does nothing.
class CNonNumericImportDlgWx : public CEditDlgWx {
public:
    CNonNumericImportDlgWx(wxWindow* pParent, CNonNumericImportDlg& model);
};

void InstallImportDlgsWx();
