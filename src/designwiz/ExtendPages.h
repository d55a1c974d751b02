#pragma once
// The pages of the roads that start from an existing design: the existing-design page (first
// page of the modify and extend roads), the extension-type page, the fraction page of an
// extension by deleted variables and the randomisation page of an extension.

#include "designwiz/WizPage.h"

#include <cstdint>
#include <set>
#include <string>

class CDirectory;

/// Options of the extension-type page.
inline constexpr int32_t IDC_EXT_TO_FULL = 1136, IDC_EXT_HIGHER_RES = 1137, IDC_EXT_ADD_SAMPLES = 1138,
                         IDC_EXT_TO_CCD_FRAC = 1139, IDC_EXT_ADD_LEVELS_FULL = 1141,
                         IDC_EXT_TO_CCD_FULL = 1142, IDC_EXT_ADD_LEVELS_MIX = 1239,
                         IDC_EXT_INC_LATTICE = 1230, IDC_EXT_TO_CENTROID = 1231, IDC_EXT_TO_LATTICE = 1232,
                         IDC_EXT_ADD_ENDPOINTS = 1233, IDC_EXT_ADD_INTPOINTS = 1234;

/// The context section and field of the last existing design read.
inline constexpr const char* kExistingDesignSection = "DIALOG\\DESIGN";
inline constexpr const char* kExistingDesignField = "sExistingDesign";

class CSelExiDesignModel : public CGenPageModel {
public:
    explicit CSelExiDesignModel(CDesignDlgs* pMainObj);
    /// The file shown first (the record's, else the remembered one) and the instruction text.
    void OnInitDialog();
    bool OnSetActive() override;
    int32_t OnWizardBack() override;
    int32_t OnWizardNext() override;
    /// The edit left with a text: checked (with messages) when it differs ignoring case.
    void OnFileEdited(const std::string& sText);
    /// A file chosen with Browse: checked with messages.
    void OnBrowsed(const std::string& sPath);
    /// The design type of the file when the road can use it, else 0 (messages unless bQuiet).
    int32_t CheckExistingDesign(const std::string& sPath, bool bQuiet);
    /// Checks the shown file, enables Next by the result and fills the summary.
    bool CheckAndShow(bool bQuiet);
    void ShowInfo();
    /// The title of the Browse dialog.
    std::string BrowseTitle() const;

    std::string m_sDesignFile;
    std::string m_sInstruction;
    int32_t m_nExiType = 0;
    /// The summary labels: design type, design variables, non-design variables, samples.
    std::string m_sType, m_sDesVars, m_sNonDesVars, m_sSamples;

private:
    CDirectory* Context() const;
};

class CTypeOfExtendModel : public CGenPageModel {
public:
    explicit CTypeOfExtendModel(CDesignDlgs* pMainObj);
    bool OnSetActive() override;
    int32_t OnWizardNext() override;
    /// A click on an option (its control id).
    void Choose(int32_t nOption);
    bool IsShown(int32_t nOption) const { return m_Shown.count(nOption) > 0; }
    bool IsEnabled(int32_t nOption) const { return m_Enabled.count(nOption) > 0; }
    /// The option checked, 0 for none.
    int32_t CheckedOption() const { return m_nChecked; }

    int32_t m_nExtend = 0;
    int32_t m_nExiType = 0;
    int32_t m_nNewType = 0;

private:
    void Disable(int32_t nOption);
    void ApplyMixtureRules();
    std::set<int32_t> m_Shown, m_Enabled;
    int32_t m_nChecked = 0;
};

/// The fraction page of an extension that deletes variables: the existing generators without the
/// deleted variables, the resolution and size that remain and their confounding pattern (computed
/// on a later turn, like the new-design fraction page).
class CExtFracFactTypeModel : public CGenPageModel {
public:
    explicit CExtFracFactTypeModel(CDesignDlgs* pMainObj);
    bool OnSetActive() override;
    int32_t OnWizardNext() override;
    int32_t OnWizardBack() override;
    void ComputePattern();
    bool IsPatternPending() const { return m_bPending; }

    std::string m_sConfPatt;
    /// The resolution label: a Roman numeral or "Full".
    std::string m_sResolution;
    int64_t m_nExperiments = 0;

private:
    bool m_bPending = false;
    int32_t m_nCacheRes = 0, m_nCacheVars = -1;
    std::set<int32_t> m_CacheDeleted;
    std::string m_sCache;
};

/// "Randomization Details (Extended Design)": whether the experiments of the existing design that
/// have no responses yet are randomised again with the new ones.
class CRandDetailsExtModel : public CGenPageModel {
public:
    explicit CRandDetailsExtModel(CDesignDlgs* pMainObj);
    bool OnSetActive() override;
    int32_t OnWizardNext() override;
    int32_t OnWizardBack() override { return 6029; }
    void SetInclude(bool b);
    bool m_bInclude = false;

private:
    /// What the check box does with the experiments not yet performed.
    void ShowInfo();
};
