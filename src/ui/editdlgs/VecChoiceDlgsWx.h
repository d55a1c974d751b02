#pragma once
// The vector choice dialogs ("3-D Matrix Plot", "Convert Vector to Data Table") in wxWidgets over
// their models in editdlgs/VecChoiceDlgs.h.

#include "editdlgs/VecChoiceDlgs.h"
#include "ui/editdlgs/EditDlgWx.h"

class CPlot3DMatrixChoiceWx : public CEditDlgWx {
public:
    CPlot3DMatrixChoiceWx(wxWindow* pParent, CPlot3DMatrixChoice& model);
};

class CConvertVectorDlgWx : public CEditDlgWx {
public:
    CConvertVectorDlgWx(wxWindow* pParent, CConvertVectorDlg& model);
};

/// Runs a model in its window; true after OK.
bool RunPlot3DMatrixChoice(CPlot3DMatrixChoice& model, wxWindow* pParent);
bool RunConvertVectorDlg(CConvertVectorDlg& model, wxWindow* pParent);
