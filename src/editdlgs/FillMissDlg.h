#pragma once
// The parameters of Edit > Fill Missing without a window: the scope, the estimation method and the
// scaling; OK refuses scopes that cannot or need not be filled and asks about rows that are wholly
// or mostly missing. The method and the scaling chosen become the user's defaults.

#include "editdlgs/EditScopeDlg.h"

class CRawData;
class CUserDefs;

enum EFillMissControl : int32_t {
    IDC_FILL_METHOD = 38413,
    IDC_FILL_SCALE = 38414,
};

class CFillMissDlg : public CEditScopeDlg {
public:
    explicit CFillMissDlg(CRawData* pRawData);
    /// The table whose rows are surveyed (the opener's).
    CRawData* pRawData;
    /// The user's defaults read at opening and written by OK (may be null: nothing is kept).
    CUserDefs* pUserDefs = nullptr;
    /// 1 principal component analysis, 0 row and column means.
    int32_t nMethod = 1;
    bool bScaleData = true;

protected:
    void InitOwn() override;
    bool DoOK() override;
};
