#pragma once
// The build-mode page ("Select Method to Use", alone in its sheet) and the design-type page
// ("Select Design Type", the first page of the from-scratch road).

#include "designwiz/WizPage.h"

inline constexpr int32_t IDC_FROM_SCRATCH = 1175, IDC_MODIFY_EXISTING = 1173, IDC_EXTEND_EXISTING = 1009;

class CHowToBuildModel : public CGenPageModel {
public:
    explicit CHowToBuildModel(CDesignDlgs* pMainObj);
    /// The option chosen at initialisation: extend, else modify, else from scratch.
    int32_t InitialOption() const;
    /// A click on one of the three options.
    void Choose(int32_t nOption);
    int32_t GetChoice() const;
    bool OnSetActive() override;
    int32_t OnWizardNext() override;
    int32_t OnWizardBack() override { return 0; }

    bool m_bExtend = false;
    bool m_bModify = false;
};

class CDesTypeModel : public CGenPageModel {
public:
    explicit CDesTypeModel(CDesignDlgs* pMainObj);
    /// A click on a design type: the type and its information text.
    void Choose(int32_t nType);
    bool OnSetActive() override;
    int32_t OnWizardNext() override;

    int32_t m_nDesType = IDCD_FRACTFACT;
    std::string m_sFormula;
};

/// The information text of a design type (the fractional one for an unknown id).
const std::string& DesignTypeInfo(int32_t nType);

/// The advice shown after File > New Design for a design of that file type code; empty (and an
/// internal error) for a code that is not a design.
std::string NewDesignAdvice(int32_t nFileTypeCode);
