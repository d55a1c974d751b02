#pragma once
// The regression sheet without windows: PLS1, PLS2, PCR or MLR on a two-way table, with the
// samples, the X and the Y variables. The method radios decide which controls apply; the rest is
// the PCA and regression sheet's.

#include "setup/AnaPCARegDlg.h"

/// Method radios of the regression sheet.
enum ERegControlId : int32_t {
    IDC_METHOD_LABEL = 1138,
    IDC_PLS1 = 1186,
    IDC_PLS2 = 1185,
    IDC_PCR = 1035,
    IDC_MLR = 1187,
};

class CRegDlg : public CAnaPCARegDlg {
public:
    CRegDlg(CRawData* pRawData, bool bUseDataDefaults, bool bSimpleMode, int32_t nSelectPage);

    bool OnInitDialog() override;
    void OnCommand(int32_t nPage, int32_t nId, int32_t nNotify) override;

    /// The method of the checked radio (PLS1, PLS2, PCR, MLR tested in that order), -1 for none.
    int32_t GetSelectedMethod() const;
    void OnMethodChanged();
    void UpdateMethodControls(int32_t nKey);

protected:
    void CreateMainControls() override;
    void OnActivatePage(int32_t nKey, bool bFirst) override;
    bool GetPredefinedSetName(int32_t nKey, std::string& sName) override;
    bool IsSetAllowed(const CSet& set, int32_t nKey) override;
    int ValidateKeepOut(const CSet& set, CSet& keptOut, int32_t nKey, bool bEditing) override;
    void OnSetChanged(int32_t nKey) override;
    bool ReadContextDir() override;
    void WriteContextDir() override;
    int32_t GetLastModelSizeIndex() const override { return 3; }

private:
    void CheckMethodRadio(int32_t nMethod);
};

/// Makes Task > PCA build a CPCADlg and Task > Regression a CRegDlg (once at start-up).
void RegisterPCARegSheets();
