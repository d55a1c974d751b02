#pragma once
// "Duplicate As 3D Table" without a window: the samples and variables to take, the three-way
// layout (OV²: the variables split into primary x secondary; O²V: the samples split) and the four
// counts, kept consistent while the user types and checked on OK.

#include "editdlgs/EditScopeDlg.h"

#include <cstdint>

enum EDup3DControl : int32_t {
    IDD_DUP3D = 9089,
    IDC_DUP_OV2 = 38241,
    IDC_DUP_O2V = 38242,
    IDC_DUP_PRIVARS_LABEL = 38243,
    IDC_DUP_PRIVARS = 38244,
    IDC_DUP_PRIVARS_SPIN = 38245,
    IDC_DUP_SECVARS_LABEL = 38246,
    IDC_DUP_SECVARS = 38247,
    IDC_DUP_SECVARS_SPIN = 38248,
    IDC_DUP_PRISAMS_LABEL = 38249,
    IDC_DUP_PRISAMS = 38250,
    IDC_DUP_PRISAMS_SPIN = 38251,
    IDC_DUP_SECSAMS_LABEL = 38252,
    IDC_DUP_SECSAMS = 38253,
    IDC_DUP_SECSAMS_SPIN = 38254,
};

inline constexpr int32_t kMaxDup3DCells = 999999;

class CDup3DDlg : public CEditScopeDlg {
public:
    CDup3DDlg();
    /// 0 OV², 1 O²V.
    int32_t m_nLayout = 0;
    int32_t m_nPriSams = 1;
    int32_t m_nSecSams = 0;
    int32_t m_nPriVars = 1;
    int32_t m_nSecVars = 1;
    /// The members of the chosen sets (0 without a chosen set).
    int32_t m_nSetSams = 0;
    int32_t m_nSetVars = 0;

protected:
    void InitOwn() override;
    void OnOwnClick(int32_t nId) override;
    void OnVarSetChanged() override;
    void OnSamSetChanged() override;
    void OnEditChange(int32_t nId) override;
    void OnFieldLeft(int32_t nId) override;
    bool DoOK() override;

private:
    void TakeSets();
    void ApplyLayout();
    /// The other count of the split kind after `nId` changed (0 typed becomes 1).
    void Follow(int32_t nId);
    bool m_bOpen = false;
};
