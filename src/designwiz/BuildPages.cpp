/*
 * Holds the logic of two wizard pages, one choosing how a design is built and one choosing its
 * type, and supplies the texts shown with those choices. On both pages OnSetActive lets the base
 * class agree first and then feeds the current state through Choose, which also takes the clicks,
 * so a selection and its information text change together. The build-mode page keeps its answer in
 * its own two flags and ends its sheet. The type page writes to the shared CDesignDlgs only in
 * OnWizardNext, where a changed type also discards the settings that depended on the old one.
 */
#include "designwiz/BuildPages.h"

#include "base/Assert.h"

namespace {
const char* const kScratchInfo =
    "Through this choice you can build a completely new design. Follow the instructions "
    "of the Design Wizard to specify all relevant details.";
const char* const kModifyInfo =
    "Through this choice you can re-use the specifications of an existing design. The Design Wizard will "
    "enable you to adapt those specifications to your current case.\r\nWarning: Use this choice only if the "
    "new design you want to create is of the same type (e.g. fractional factorial) as the existing one.";
const char* const kExtendInfo =
    "Through this choice you can build a new series of experiments complementing an existing design. This "
    "is a way to re-use some (or all) of the already performed experiments, while adding new samples which "
    "will improve the global design's precision.\r\nWarning: Plackett-Burman and Box-Behnken designs cannot "
    "be extended.";
} // namespace

CHowToBuildModel::CHowToBuildModel(CDesignDlgs* pMainObj)
    : CGenPageModel(pMainObj, 6024, "Select Method to Use", 6102)
{
    // A null main object is accepted here: both flags then keep their false defaults and the page
    // starts at the from-scratch option.
    if (pMainObj) {
        m_bExtend = pMainObj->IsExtend();
        m_bModify = pMainObj->IsModify();
    }
}

int32_t CHowToBuildModel::InitialOption() const
{
    // Extend wins if both flags are set. Choose writes the same flags, so after a click this gives
    // the clicked option and no longer the one from construction.
    return m_bExtend ? IDC_EXTEND_EXISTING : (m_bModify ? IDC_MODIFY_EXISTING : IDC_FROM_SCRATCH);
}

int32_t CHowToBuildModel::GetChoice() const
{
    return InitialOption();
}

void CHowToBuildModel::Choose(int32_t nOption)
{
    // Both flags are rewritten on every call, so at most one is true afterwards. An id that is
    // neither extend nor modify clears both and counts as from scratch.
    m_bExtend = nOption == IDC_EXTEND_EXISTING;
    m_bModify = nOption == IDC_MODIFY_EXISTING;
    m_sInfo = m_bExtend ? kExtendInfo : (m_bModify ? kModifyInfo : kScratchInfo);
}

bool CHowToBuildModel::OnSetActive()
{
    if (!CGenPageModel::OnSetActive())
        return false;
    // The constructor sets only the flags, so the information text is filled here. Because Choose
    // is fed from those flags, showing the page again keeps the last click.
    Choose(InitialOption());
    m_bBackEnabled = false;
    return true;
}

int32_t CHowToBuildModel::OnWizardNext()
{
    return EndSheet(WIZ_FINISHED);
}

// ---- CDesTypeModel -------------------------------------------------------------------------------

const std::string& DesignTypeInfo(int32_t nType)
{
    // The texts are static because the caller receives a reference, which must stay valid after
    // the return.
    static const std::string kFull =
        "A full factorial design enables you to study the main effects and interactions of few (2 to 6) "
        "design variables on one or several responses.\r\nIt can investigate 2 to 20 levels of each "
        "variable.";
    static const std::string kFract =
        "A fractional factorial design enables you to study the main effects of many (3 to 15) design "
        "variables on one or several responses.\r\nDepending on the confounding pattern of the design, you "
        "may "
        "also study some of the interactions between design variables.\r\nIt investigates 2 levels of each "
        "variable (+ center if all variables are continuous).";
    static const std::string kPB =
        "A Plackett-Burman design enables you to study the main effects of a great "
        "many (4 to 32) design variables on one or several responses.\r\nCaution: "
        "this should only be used as a first step before a more precise design.";
    static const std::string kCC =
        "A central composite design enables you to study precisely the effects of few (2 to 6) design "
        "variables "
        "on one or several responses, in such a way that you can visualize the shape of the response "
        "surface.\r\nOnly continuous variables can be studied; 5 levels of each variable are investigated.";
    static const std::string kBB =
        "A Box Behnken design enables you to study precisely the effects of few (3 to 6) design variables on "
        "one "
        "or several responses, in such a way that you can visualize the shape of the response "
        "surface.\r\nOnly "
        "continuous variables can be studied; 3 levels of each variable are investigated.";
    static const std::string kDopt =
        "Use this choice whenever you are dealing with constrained situations where no mixture components "
        "are "
        "involved.\r\nContrary to classical designs, a D-optimal design does not have a fixed shape. It "
        "takes "
        "into account multi-linear constraints between your design variables, and uses an algorithm to "
        "select a "
        "small number of points which span your constrained experimental region.\r\nThe number of samples "
        "and "
        "their distribution will depend on the complexity of the model you intend to use for the analysis. "
        "For "
        "screening purposes, choose a linear model, optionally with interactions. For optimization purposes, "
        "include interactions and squares.";
    static const std::string kMix =
        "Use this choice whenever at least three of your design variables are components of a mixture.\r\nIf "
        "you have only mixture variables, and their ranges of variation define a simplex, you will then have "
        "a "
        "choice between a simplex-lattice design, a simplex-centroid design or an axial design.\r\nIf the "
        "mixture region is not a simplex, or if you want to combine your mixture variables with process "
        "variables, the design will be built according to the D-optimal principle.\r\nThe type of design and "
        "the number of samples will depend on the complexity of the model you intend to use for the "
        "analysis. "
        "For screening purposes, choose a linear model, optionally with interactions. For optimization "
        "purposes, include interactions and squares.";
    switch (nType) {
    case IDCD_FULLFACT:
        return kFull;
    case IDCD_PLACKETTBURMAN:
        return kPB;
    case IDCD_CENCOMP:
        return kCC;
    case IDCD_BOXBEHNKEN:
        return kBB;
    case IDCD_D_OPTIMAL_NON_MIX:
        return kDopt;
    case IDCD_MIXTURE:
        return kMix;
    // The fractional type has no case of its own; it shares this branch with unknown ids.
    default:
        return kFract;
    }
}

namespace {
// A type added to the switch in DesignTypeInfo but not to this list would be turned into the
// fractional one by CDesTypeModel::Choose, without any message.
bool IsDesignType(int32_t n)
{
    return n == IDCD_FRACTFACT || n == IDCD_FULLFACT || n == IDCD_CENCOMP || n == IDCD_PLACKETTBURMAN ||
           n == IDCD_BOXBEHNKEN || n == IDCD_D_OPTIMAL_NON_MIX || n == IDCD_MIXTURE;
}
} // namespace

CDesTypeModel::CDesTypeModel(CDesignDlgs* pMainObj)
    : CGenPageModel(pMainObj, 6021, "Select Design Type", 6103)
{
    if (pMainObj)
        m_sFormula = pMainObj->GetConstraintFormula();
}

void CDesTypeModel::Choose(int32_t nType)
{
    // If the stored type is unknown, this fallback differs from it, so OnWizardNext treats the
    // type as changed even when the user clicked nothing.
    m_nDesType = IsDesignType(nType) ? nType : IDCD_FRACTFACT;
    m_sInfo = DesignTypeInfo(m_nDesType);
}

bool CDesTypeModel::OnSetActive()
{
    if (!CGenPageModel::OnSetActive())
        return false;
    // The selection is read from the main object each time, so a click that was not confirmed with
    // Next is lost when the page is activated again.
    Choose(m_pMainObj->GetDesignType());
    m_bBackEnabled = m_pMainObj->m_nEntryKind == 1;
    return true;
}

int32_t CDesTypeModel::OnWizardNext()
{
    CDesignDlgs& r = *m_pMainObj;
    r.SetConstraintFormula(m_sFormula);
    // Going on with the same type keeps the variable names, constraint counts and settings already
    // entered; only a different type throws them away.
    if (m_nDesType != r.GetDesignType()) {
        r.m_ProcVarNames.clear();
        r.m_MixVarNames.clear();
        r.m_bKeepProcVarNames = true;
        r.m_nNumLowerProcConstraints = 0;
        r.m_nNumLowerMixConstraints = 0;
        m_sFormula.clear();
        r.ResetSettings(r.IsModify(), r.IsExtend());
        // Set after ResetSettings, so that the reset cannot replace the new choice, and before
        // ReadExistingFile, which therefore runs with the new type in place.
        r.m_nDesignType = m_nDesType;
        r.ReadExistingFile(true);
    }
    // Only the mixture type returns 0; the other six known types all return 6003.
    return m_nDesType == IDCD_MIXTURE ? 0 : 6003;
}

// Picks a design name and one analysis for the code, then joins them into fixed sentences. Code
// 1004, for example, names a Central Composite design and recommends Statistics, then Response
// Surface.
std::string NewDesignAdvice(int32_t nFileTypeCode)
{
    const char* sName = nullptr;
    const char* sNext = nullptr;
    switch (nFileTypeCode) {
    case 1001:
        sName = "Fractional Factorial design", sNext = "Analysis of Effects";
        break;
    case 1002:
        sName = "Full Factorial design", sNext = "Analysis of Effects";
        break;
    case 1005:
        sName = "Plackett Burman design", sNext = "Analysis of Effects";
        break;
    case 1004:
        sName = "Central Composite design", sNext = "Response Surface";
        break;
    case 1006:
        sName = "Box Behnken design", sNext = "Response Surface";
        break;
    case 1007:
        sName = "D-Optimal Non-mixture design", sNext = "PLS Regression";
        break;
    case 1060:
        sName = "Lattice design", sNext = "PLS Regression";
        break;
    case 1061:
        sName = "Centroid design", sNext = "PLS Regression";
        break;
    case 1062:
        sName = "Axial design", sNext = "PLS Regression";
        break;
    case 1063:
        sName = "D-Optimal Mixture design", sNext = "PLS Regression";
        break;
    default:
        // The return after the check is needed: both names are still null at this point, and
        // adding a null pointer to a std::string is undefined behaviour.
        VCHECK_EXPR(false, "Illegal FTC", "CMainApp::OnFileNewdesign-1");
        return {};
    }
    return std::string("You have just created a ") + sName +
           ". For this kind of design the recommended analyses to perform are Statistics, then " + sNext +
           ".";
}
