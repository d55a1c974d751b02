#pragma once
// The windows of Fill, the three-way Insert, Append and Delete choices, Append Samples and the
// variable count over their models in editdlgs/EditValueDlgs.h, and the installation of their runners.

#include "editdlgs/EditValueDlgs.h"
#include "ui/editdlgs/EditDlgWx.h"

class CFillDlgWx : public CEditDlgWx {
public:
    CFillDlgWx(wxWindow* pParent, CFillDlg& model);
};

/// Insert, Append or Delete of a three-way table: the group of the two choices (and the count).
class C3DChoiceDlgWx : public CEditDlgWx {
public:
    C3DChoiceDlgWx(wxWindow* pParent, C3DChoiceDlg& model, const char* sGroup, bool bCount);

protected:
    void OnStateShown() override;
};

/// Append Samples (two-way) and the variable count.
class CCountDlgWx : public CEditDlgWx {
public:
    CCountDlgWx(wxWindow* pParent, CEditScopeDlg& model, const char* sLabel, int32_t nEditId,
                int32_t nSpinId);
};

void InstallEditValueDlgsWx();
