#pragma once
// "Test Set Validation Setup": the test samples of a calibration, chosen by hand, as one group of
// a category or design variable, or at random with a given count. The caller fills m_TestSetVal
// before the opening and reads it back after OK.

#include "options/TestSetValidation.h"
#include "sets/Set.h"

#include <cstdint>
#include <string>
#include <vector>

class CRawData;

class CTestSetValSetupDlg {
public:
    static constexpr int IDD = 10012;
    static constexpr int IDC_TOTAL = 1270, IDC_MANUAL = 1098, IDC_TESTSAMPLES = 1175, IDC_SELECT = 1157,
                         IDC_GROUP = 1101, IDC_GROUPVAR = 1108, IDC_OPERATION = 1109, IDC_LEVEL = 1111,
                         IDC_RANDOM = 1096, IDC_NUMSAM_LABEL = 1104, IDC_NUMSAM = 1106;

    struct SItem {
        std::string sText;
        int32_t nData;
    };

    /// Checks the pointers ("pTotSampleSet != NULL" ...).
    CTestSetValSetupDlg(CRawData* pRawData, const CSet* pTotSampleSet, const CSet* pKeepOutSet,
                        const CSet* pSelectedSam, const CSet* pCatVar, const CSet* pDesVar,
                        opt::CVarPropsList* pVarPropsList);

    CTestSetValidation m_TestSetVal;

    /// The opening; false when the dialog ends at once (2 or fewer samples: message 10087).
    bool OnInitDialog();

    /// The chosen radio button (1098, 1101, 1096).
    int GetChoice() const { return m_nChoice; }
    void SetChoice(int nRadio);
    bool IsEnabled(int nId) const;
    /// The control that gets the focus at the opening and after a refusal.
    int GetFocusId() const { return m_nFocusId; }
    /// "%i" of the table's sample count.
    std::string GetTotalText() const { return std::to_string(m_pTotSamSet->GetSize()); }
    /// The samples the test-sample field counts positions in, and those it may name (the used
    /// samples without the kept-out ones).
    /// The table the samples belong to.
    CRawData* GetRawData() const { return m_pRawData; }
    const CSet& GetTotalSamples() const { return *m_pTotSamSet; }
    CSet GetSelectableSamples() const { return *m_pSelectedSam - *m_pKeepOutSet; }

    const std::vector<SItem>& GetGroupVarItems() const { return m_aGroupVars; }
    const std::vector<SItem>& GetOperationItems() const { return m_aOperations; }
    const std::vector<SItem>& GetLevelItems() const { return m_aLevels; }
    int GetGroupVarSel() const { return m_nGroupVarSel; }
    int GetOperationSel() const { return m_nOperationSel; }
    int GetLevelSel() const { return m_nLevelSel; }
    /// A group variable chosen: the level list is refilled and its second level selected.
    void OnSelChangeGroupVariable(int nPos);
    void SetOperationSel(int nPos) { m_nOperationSel = nPos; }
    void SetLevelSel(int nPos) { m_nLevelSel = nPos; }

    /// Texts of 1175 and 1106 (blank while disabled).
    std::string GetText(int nId) const;
    void SetText(int nId, const std::string& s);
    /// Field checks as the focus leaves 1175 and 1106.
    bool ValidateTestSamples();
    bool ValidateNumSamples();
    /// The number field's range and text limit.
    int32_t GetMaxNumSamples() const { return m_pSelectedSam->GetSize() - 2; }
    int GetNumSamplesTextLimit() const;

    /// OK: false keeps the dialog open with the focus on GetFocusId().
    bool OnOK();

private:
    CRawData* m_pRawData;
    const CSet* m_pTotSamSet;
    const CSet* m_pKeepOutSet;
    const CSet* m_pSelectedSam;
    const CSet* m_pCatVar;
    const CSet* m_pDesVar;
    opt::CVarPropsList* m_pVarPropsList;
    CSet m_Empty;
    int m_nChoice = IDC_MANUAL;
    int m_nFocusId = IDC_TESTSAMPLES;
    std::vector<SItem> m_aGroupVars;
    std::vector<SItem> m_aOperations{{"   =", 0}, {"  <>", 1}};
    std::vector<SItem> m_aLevels;
    int m_nGroupVarSel = -1;
    int m_nOperationSel = -1;
    int m_nLevelSel = -1;
    std::string m_sTestSamples;
    std::string m_sNumSamples;
};
