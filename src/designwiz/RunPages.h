#pragma once
// The pages at the end of the road: design details (replicates, centre and reference samples),
// randomisation and the summary ("Last Checks") whose Finish hands the design over. Each keeps a
// one-line summary of its choices as its information text.

#include "designwiz/WizPage.h"

#include <functional>
#include <string>
#include <vector>

class CDetailsModel : public CGenPageModel {
public:
    CDetailsModel(CDesignDlgs* pMainObj, int32_t nTemplate);
    bool OnSetActive() override;
    int32_t OnWizardNext() override;
    int32_t OnWizardBack() override;

    int32_t m_nRepMin = 1, m_nRepMax = 26;
    int32_t m_nReplicates = 1;
    /// An extension adds replicates only when it adds samples.
    bool m_bRepEnabled = true;
    int32_t m_nCenterMin = 0, m_nCenterMax = 0;
    int32_t m_nCenter = 0;
    bool m_bCenterEnabled = false;
    /// A typed value inside the range is stored; outside it is left to the field's own check.
    void SetReplicates(int32_t n);
    void SetCenter(int32_t n);

    std::vector<std::string> RefRows() const;
    int32_t m_nSel = -1;
    void OnNewRef();
    void OnDeleteRef();
    /// The name edit left: false (a message shown) when empty or not unique.
    bool SetRefName(const std::string& s);
    bool SetRefReplicates(int32_t n);

private:
    void ShowInfo();
};

class CRandDetailsModel : public CGenPageModel {
public:
    explicit CRandDetailsModel(CDesignDlgs* pMainObj);
    bool OnSetActive() override;
    int32_t OnWizardNext() override;
    int32_t OnWizardBack() override;

    /// Variable indices in the two lists, in variable order.
    std::vector<int32_t> m_Kept, m_Available;
    std::string VarName(int32_t i) const;
    void Select(const std::vector<int32_t>& indices);
    void UnSelect(const std::vector<int32_t>& indices);
    void SetKeepRefTogether(bool b);
    bool m_bKeepRefTogether = false;
    bool m_bRefCheckEnabled = false;
    std::string m_sSubGroups;
    /// The number of sub-groups of the kept variables (0 without any, -1 on overflow).
    int32_t CalcNumSubgroups() const;

private:
    void Fill();
    void WriteNumberOfSubGroups();
    void UpdateRefCheck();
    void ShowInfo();
};

class CSummaryModel : public CGenPageModel {
public:
    CSummaryModel(CDesignDlgs* pMainObj, int32_t nTemplate = 6027);
    bool OnSetActive() override;
    int32_t OnWizardNext() override;
    int32_t OnWizardBack() override;
    void OnRerandomize();

    std::string m_sDesignName;
    std::string m_sCubeLabel = "Cube Experiments:";
    int64_t m_nCube = 0, m_nStar = 0, m_nCenter = 0, m_nTotalExp = 0, m_nRef = 0, m_nTotalSam = 0;
    bool m_bStarEnabled = false, m_bCenterEnabled = true, m_bMixShown = false;
    int32_t m_nMixVars = 0, m_nDesVars = 0, m_nNonDesVars = 0, m_nSortedOn = 0;
    std::string m_sDesVarsLabel = "Design Variables:";

protected:
    /// Recomputes every count from the settings and the built design.
    virtual void ShowSummary();
    /// The name of the built design's type ("" without one); builds it when needed.
    CBaseDesign* ShowDesignName();
    /// Samples the reference points add, and the design variables kept together.
    void ShowRefAndSortedOn();
    /// The information line: the design, its samples and how they are ordered.
    void ShowInfo(const std::string& sSamples, const std::string& sTail);

private:
    std::vector<std::string> m_ProcNames, m_MixNames;
};

/// "Last Checks" of an extended design: the counts of the new samples (new replicates of the
/// existing points included) and the samples of the extended table.
class CExtSummaryModel : public CSummaryModel {
public:
    explicit CExtSummaryModel(CDesignDlgs* pMainObj);
    int32_t OnWizardBack() override;

    /// The samples of the extended table.
    int64_t m_nAllSamples = 0;

protected:
    void ShowSummary() override;
};
