#pragma once
// The windows of Fill, the three-way Insert, Append and Delete choices, Append Samples and the
// variable count over their models in editdlgs/EditValueDlgs.h, and the installation of their runners.

#include "editdlgs/EditValueDlgs.h"
#include "ui/editdlgs/EditDlgWx.h"

/// The base of these windows: a count row of a label and a spin edit wide enough for the count.
class CEditValueDlgWx : public CEditDlgWx {
protected:
    using CEditDlgWx::CEditDlgWx;
    static wxSizer* CountRow(CEditValueDlgWx& w, const char* sLabel, int32_t nLabelId, int32_t nEditId,
                             int32_t nSpinId);
};

class CFillDlgWx : public CEditValueDlgWx {
public:
    CFillDlgWx(wxWindow* pParent, CFillDlg& model);
};

/// Insert, Append or Delete of a three-way table: the group of the two choices (and the count).
class C3DChoiceDlgWx : public CEditValueDlgWx {
public:
    C3DChoiceDlgWx(wxWindow* pParent, C3DChoiceDlg& model, const char* sGroup, bool bCount);

protected:
    void OnStateShown() override;
};

/// Append Samples (two-way) and the variable count.
class CCountDlgWx : public CEditValueDlgWx {
public:
    CCountDlgWx(wxWindow* pParent, CEditScopeDlg& model, const char* sLabel, int32_t nEditId,
                int32_t nSpinId);
};

void InstallEditValueDlgsWx();
