#pragma once
// "Cross Validation Setup": the method, the number of segments or samples per segment, the
// category variable, or segments built by hand, with the resulting segments listed. The caller
// fills m_CrossVal before the opening and reads it back after OK.

#include "options/CrossValidation.h"
#include "sets/Set.h"

#include <cstdint>
#include <string>
#include <vector>

class CRawData;

class CCrossValSetupDlg {
public:
    static constexpr int IDD = 10015;
    static constexpr int IDC_METHOD = 1095, IDC_NUMSEG_LABEL = 1099, IDC_NUMSEG = 1135,
                         IDC_SAMPERSEG_LABEL = 1102, IDC_SAMPERSEG = 1136, IDC_CATVAR_LABEL = 1173,
                         IDC_CATVAR = 1166, IDC_SEGLIST = 1131, IDC_CURSEG_LABEL = 1137, IDC_CURSEG = 1174,
                         IDC_SELECT = 1157, IDC_NOTFOUND_LABEL = 1251, IDC_NOTFOUND = 1252;

    /// An entry of a drop-down list.
    struct SItem {
        std::string sText;
        int32_t nData;
    };

    /// Checks the pointers ("pTotSamSet != NULL" ...).
    CCrossValSetupDlg(CRawData* pRawData, const CSet* pTotSamSet, const CSet* pKeepOutSet,
                      const CSet* pSelectedSam, opt::CSamPropsList* pSamPropsList, const CSet* pCatVar,
                      opt::CVarPropsList* pVarPropsList);

    CCrossValidation m_CrossVal;
    /// Set by the three-way sheet to its recalculation flag.
    bool m_bRecalc = false;

    /// The opening; false when the dialog ends at once with Cancel (fewer than 3 samples).
    bool OnInitDialog();

    const std::vector<SItem>& GetMethodItems() const { return m_aMethods; }
    int GetMethodSel() const { return m_nMethodSel; }
    int32_t GetSelectedMethod() const;
    void OnSelChangeMethod(int nPos);
    const std::vector<SItem>& GetCategoryItems() const { return m_aCatVars; }
    int GetCategorySel() const { return m_nCatSel; }
    void OnSelChangeCategory(int nPos);

    bool IsEnabled(int nId) const;
    bool IsShown(int nId) const;
    /// Texts of 1135, 1136, 1174 and 1252 (1136 is blank while disabled, except with full CV).
    std::string GetText(int nId) const;
    /// A typed text; marks 1135 and 1136 modified.
    void SetText(int nId, const std::string& s);

    /// The checks as a field loses the focus; false refuses (the focus goes back).
    bool OnNumSegChanged();
    bool OnSamPerSegChanged();
    bool OnCurSegChanged();

    int32_t GetSegmentCount() const { return m_nSegments; }
    /// "number|count|samples" (samples as positions in the table's samples).
    std::string GetSegmentLine(int32_t i) const;
    int32_t GetSegmentSel() const { return m_nSegSel; }
    void OnSelChangeSegment(int32_t i);
    const CSet& GetNotFoundSet() const { return m_NotFoundSet; }
    /// The samples the segment fields count positions in, and those a segment may hold.
    /// The table the samples belong to.
    CRawData* GetRawData() const { return m_pRawData; }
    const CSet& GetTotalSamples() const { return *m_pTotSamSet; }
    const CSet& GetSelectableSamples() const { return *m_pSelectedSam; }

    /// OK: false keeps the dialog open (messages 10080, 10081, 10100, 10104).
    bool OnOK();

private:
    void EnableForMethod();
    void Refresh(bool bInitial);
    std::string SamplesText(const CSet& s) const;
    int FindMethodPos(int32_t nData) const;

    CRawData* m_pRawData;
    const CSet* m_pTotSamSet;
    const CSet* m_pKeepOutSet;
    const CSet* m_pSelectedSam;
    opt::CSamPropsList* m_pSamPropsList;
    const CSet* m_pCatVar;
    opt::CVarPropsList* m_pVarPropsList;
    CSet m_Empty;
    CSet m_NotFoundSet;
    int32_t m_nSegments = 0;
    std::vector<CSet> m_SegArray;
    std::vector<SItem> m_aMethods;
    std::vector<SItem> m_aCatVars;
    int m_nMethodSel = -1;
    int m_nCatSel = -1;
    int32_t m_nSegSel = -1;
    std::string m_sNumSeg, m_sSamPerSeg, m_sCurSeg;
    bool m_bNumSegModified = false, m_bSamPerSegModified = false;
    bool m_bKeepSamPerSegText = false;
};
