/*
 * Drives the wizard steps that start from an existing design: picking and checking its file,
 * choosing how to extend it, showing the confounding that results, and setting how old and new
 * experiments are randomized. The page models share one CDesignDlgs record; they copy what they
 * need from it on activation and write choices back as the user moves on. The file page and the
 * extension page also reset the record and read the file again when a choice no longer matches it.
 * The chosen kind of extension then selects the page that follows, and the randomization page
 * finally has the record create the new design. A wizard step returns -1 when it cannot go on.
 */
#include "designwiz/ExtendPages.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/ErrorMsg.h"
#include "base/Hourglass.h"
#include "datatable/RawDesignData.h"
#include "design/DesignClasses.h"
#include "design/Generators.h"
#include "numeric/MathUtils.h"
#include "platform/UserHooks.h"
#include "sets/VarWord.h"
#include "store/Directory.h"
#include "store/KestFile.h"
#include "store/KestStdFile.h"
#include "store/SAQueue.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// Compares byte by byte, so only single-byte letters can match across case. The size test must
// come first, because std::equal is given no end for b and would read past a shorter string. The
// casts matter too: std::tolower is undefined for negative char values other than EOF.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

void Inform(const char* s)
{
    plat::Hooks().MessageBox(s, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
}

} // namespace

// ---- CSelExiDesignModel --------------------------------------------------------------------------------

CSelExiDesignModel::CSelExiDesignModel(CDesignDlgs* pMainObj)
    : CGenPageModel(pMainObj, 6025, "Select Existing Design", 6116)
{}

CDirectory* CSelExiDesignModel::Context() const
{
    return m_pMainObj ? m_pMainObj->GetContextDir() : nullptr;
}

void CSelExiDesignModel::OnInitDialog()
{
    CDesignDlgs& r = *m_pMainObj;
    m_sDesignFile = r.m_sExistingDesign;
    // A name already in the record wins. Only when it is empty is the last name stored in the
    // context directory used, and it is then copied into the record as well. With no context
    // directory, or no stored name, the field stays empty.
    if (m_sDesignFile.empty())
        if (CDirectory* cd = Context()) {
            std::string s;
            if (cd->DirectoryExists(kExistingDesignSection) &&
                cd->GetDirItemStr(kExistingDesignSection, kExistingDesignField, s) && !s.empty()) {
                m_sDesignFile = s;
                r.m_sExistingDesign = s;
            }
        }
    m_sInstruction =
        r.IsExtend() ? "Type in the name of the existing design you wish to extend, or click Browse."
                     : "Type in the name of the existing design you wish to modify from, or click Browse.";
}

std::string CSelExiDesignModel::BrowseTitle() const
{
    return m_pMainObj->IsExtend() ? "Select Design to Extend" : "Select Design to Modify";
}

bool CSelExiDesignModel::OnSetActive()
{
    if (!CGenPageModel::OnSetActive())
        return false;
    // The type from the record is only a starting value: CheckAndShow replaces it when the file is
    // recognised and leaves it alone otherwise. The check is quiet, so merely arriving on the page
    // does not raise a refusal message.
    m_nExiType = m_pMainObj->GetExiType();
    CheckAndShow(true);
    m_bBackEnabled = m_pMainObj->m_nEntryKind == 1;
    return true;
}

void CSelExiDesignModel::OnFileEdited(const std::string& sText)
{
    // The old name is copied before it is overwritten so the two can be compared. An edit that
    // changes only upper or lower case is stored, but the file is not checked and loaded again.
    const std::string sOld = m_sDesignFile;
    m_sDesignFile = sText;
    if (!SameIgnoringCase(sOld, m_sDesignFile))
        CheckAndShow(false);
}

void CSelExiDesignModel::OnBrowsed(const std::string& sPath)
{
    // An empty path leaves the current name and its details as they are. Any other path is checked
    // even if it equals the current one, unlike an edit in the field.
    if (sPath.empty())
        return;
    m_sDesignFile = sPath;
    CheckAndShow(false);
}

// Returns the design type of the file, or 0 when it cannot be used. An empty name or a file that
// does not exist gives 0 without a message even when bQuiet is false, so a half-typed path does
// not interrupt the user. When extending, a mixture file also changes the record, in quiet checks
// too.
int32_t CSelExiDesignModel::CheckExistingDesign(const std::string& sPath, bool bQuiet)
{
    if (sPath.empty() || !CKestFile::FileExists(sPath))
        return 0;
    const int32_t nCode = CKestStdFile::GetFileTypeCode(sPath);
    // Returns 0 so that a refusal can be written as a return expression; bQuiet suppresses only
    // the message, never the result.
    auto refuse = [&](const char* s) {
        if (!bQuiet)
            Inform(s);
        return 0;
    };
    // When modifying, any file code that maps to a design type is accepted here, and the mixture
    // kind in the record is not touched. The list of codes below, with its two refusals by name,
    // applies to extension only.
    if (!m_pMainObj->IsExtend()) {
        const int32_t t = FileTypeToDesignType(nCode);
        return t != 0 ? t : refuse("The selected file is not a design.");
    }
    // Four file codes share the type IDCD_MIXTURE, so the kind has to be kept beside it. Code
    // 1061, for example, returns IDCD_MIXTURE and stores MIXDES_CENTROID, which OnWizardNext and
    // the extension page later use to decide what can be offered.
    auto mixture = [&](int32_t nKind) {
        m_pMainObj->m_MixAndDOptDes.m_nExiMixDesignKind = nKind;
        return IDCD_MIXTURE;
    };
    switch (nCode) {
    case 1001:
        return IDCD_FRACTFACT;
    case 1002:
        return IDCD_FULLFACT;
    case 1004:
        return IDCD_CENCOMP;
    case 1007:
        return IDCD_D_OPTIMAL_NON_MIX;
    case 1060:
        return mixture(MIXDES_LATTICE);
    case 1061:
        return mixture(MIXDES_CENTROID);
    case 1062:
        return mixture(MIXDES_AXIAL);
    case 1063:
        return mixture(4);
    case 1005:
        return refuse("It is not possible to extend a Plackett-Burman design.");
    case 1006:
        return refuse("It is not possible to extend a Box Behnken design.");
    default:
        return refuse("The selected file is not a design.");
    }
}

// Ties the Next button and the details to one check. When the check fails, m_nExiType keeps its
// previous value, so callers must go by the result and not by that member. ShowInfo checks the
// file again quietly, so a refusal is reported at most once.
bool CSelExiDesignModel::CheckAndShow(bool bQuiet)
{
    const int32_t t = CheckExistingDesign(m_sDesignFile, bQuiet);
    if (t != 0)
        m_nExiType = t;
    m_bNextEnabled = t != 0;
    ShowInfo();
    return t != 0;
}

// Loads the design named in m_sDesignFile just to describe it; the object is local and is
// destroyed on return. The texts are cleared first, so an unusable file shows blanks instead of
// the details of the previous one.
void CSelExiDesignModel::ShowInfo()
{
    m_sType.clear();
    m_sDesVars.clear();
    m_sNonDesVars.clear();
    m_sSamples.clear();
    if (CheckExistingDesign(m_sDesignFile, true) == 0)
        return;
    try {
        const int32_t nCode = CKestStdFile::GetFileTypeCode(m_sDesignFile);
        RegisterDesignClasses();
        std::unique_ptr<CBaseDesign> d = NewDesignObject(nCode);
        // Both throws in this block are caught at its end, so an unknown class, a refused file and
        // a failing load are all reported in the same way.
        if (!d)
            throw CExtFileException(FE_WRONG_FILE_TYPE, m_sDesignFile);
        d->Initialize();
        d->FastLoadFromFile(m_sDesignFile.c_str(), MDS_MEMORY, true, true, false);
        if (d->GetRefuseOpen())
            throw CExtFileException(FE_NOT_KEST_FILE, m_sDesignFile);
        std::string sName;
        FTC2Str(nCode, sName);
        const int32_t nDes = d->GetNumDesignVar(), nMix = d->GetNumMixVars();
        m_sType = sName;
        // The total includes the mixture variables, hence the subtraction. With 5 design variables
        // of which 3 are mixture components the text is "5 (3+2)"; with no mixture components it
        // is just "5".
        m_sDesVars = nMix < 1 ? std::to_string(nDes)
                              : std::to_string(nDes) + " (" + std::to_string(nMix) + "+" +
                                    std::to_string(nDes - nMix) + ")";
        m_sNonDesVars = std::to_string(d->GetNumNonDesignVar());
        m_sSamples = std::to_string(d->GetNumSam());
    } catch (const std::exception& e) {
        // The texts are filled one after another, so a failure part way could leave some of them
        // set. They are emptied again to avoid showing half a description.
        m_sType.clear();
        m_sDesVars.clear();
        m_sNonDesVars.clear();
        m_sSamples.clear();
        ReportCaughtException("Unable to proceed", e);
    }
}

int32_t CSelExiDesignModel::OnWizardBack()
{
    m_pMainObj->m_sExistingDesign = m_sDesignFile;
    return CGenPageModel::OnWizardBack();
}

int32_t CSelExiDesignModel::OnWizardNext()
{
    CDesignDlgs& r = *m_pMainObj;
    // The file must still be a usable design (it may have gone since the page was shown).
    if (!CheckAndShow(true))
        return -1;
    int32_t nKind = r.GetExtend();
    if (r.IsExtend()) {
        // Keeps the kind of extension from the record if this design can take it, and otherwise
        // falls back to the default. For a full factorial, DES_EXT_TO_CCD stays, while
        // DES_EXT_TO_FULL is not in the list and becomes DES_EXT_ADD_LEVELS.
        auto keep = [&](std::initializer_list<int32_t> kinds, int32_t nDefault) {
            if (std::find(kinds.begin(), kinds.end(), nKind) == kinds.end())
                nKind = nDefault;
        };
        switch (m_nExiType) {
        case IDCD_FRACTFACT:
            keep({DES_EXT_TO_FULL, DES_EXT_HIGHER_RES, DES_EXT_ADD_SAMPLES, DES_EXT_TO_CCD}, DES_EXT_TO_FULL);
            break;
        case IDCD_FULLFACT:
            keep({DES_EXT_ADD_LEVELS, DES_EXT_ADD_SAMPLES, DES_EXT_TO_CCD}, DES_EXT_ADD_LEVELS);
            break;
        case IDCD_CENCOMP:
        case IDCD_D_OPTIMAL_NON_MIX:
            // These designs can only be given more samples, so whatever kind the record held is
            // replaced.
            nKind = DES_EXT_ADD_SAMPLES;
            break;
        case IDCD_MIXTURE:
            switch (r.m_MixAndDOptDes.m_nExiMixDesignKind) {
            case MIXDES_LATTICE:
                keep({DES_EXT_ADD_LEVELS, DES_EXT_ADD_SAMPLES, DES_EXT_INC_LATTICE_DEGREE,
                      DES_EXT_TO_CENTROID},
                     DES_EXT_ADD_LEVELS);
                break;
            case MIXDES_CENTROID:
                keep({DES_EXT_ADD_LEVELS, DES_EXT_ADD_SAMPLES, DES_EXT_TO_LATTICE, DES_EXT_ADD_INTPOINTS},
                     DES_EXT_ADD_LEVELS);
                break;
            case MIXDES_AXIAL:
                keep({DES_EXT_ADD_LEVELS, DES_EXT_ADD_SAMPLES, DES_EXT_ADD_ENDPOINTS, DES_EXT_TO_CENTROID},
                     DES_EXT_ADD_LEVELS);
                break;
            case 4:
                nKind = DES_EXT_ADD_SAMPLES;
                break;
            default:
                VCHECK_EXPR(false, "FALSE", "CSelExiDesign::OnWizardNext() 1");
                return -1;
            }
            break;
        default:
            return -1;
        }
    }
    // If the same file, type and kind of extension are already in a record that has been read, the
    // reset below is skipped and the settings made on later pages survive going back and forth. A
    // difference in any one of them forces a fresh read.
    const bool bSame = !r.m_bExiNotRead && m_nExiType == r.GetExiType() && m_nExiType == r.GetDesignType() &&
                       SameIgnoringCase(m_sDesignFile, r.m_sExistingDesign) && nKind == r.GetExtend();
    if (!bSame) {
        // Saved across ResetSettings and put back, because the check above found it and the read
        // that follows should see the kind that belongs to this file.
        const int32_t nMixKind = r.m_MixAndDOptDes.m_nExiMixDesignKind;
        r.ResetSettings(r.IsModify(), r.IsExtend());
        r.m_MixAndDOptDes.m_nExiMixDesignKind = nMixKind;
        r.m_nExiType = m_nExiType;
        r.m_nDesignType = m_nExiType;
        r.m_sExistingDesign = m_sDesignFile;
        r.m_nExtend = nKind;
        // The file named here is read, not a design handed to the record earlier.
        r.m_pExiRawDesignData = nullptr;
        if (!r.ReadExistingFile(false))
            return -1;
        // Reached only after a successful read, so the directory does not remember a file that
        // failed to load. The section is created on first use, before the field is written into
        // it.
        if (CDirectory* cd = Context()) {
            if (!cd->DirectoryExists(kExistingDesignSection))
                cd->CreateDirectory(kExistingDesignSection);
            cd->SetDirItemStr(kExistingDesignSection, kExistingDesignField, m_sDesignFile);
        }
    }
    // An extension goes on to the page that asks for its kind, 6026. A modification skips that
    // question and goes to 6033 for mixtures or 6003 for other designs.
    if (r.IsExtend())
        return 6026;
    return r.GetDesignType() == IDCD_MIXTURE ? 6033 : 6003;
}

// ---- CTypeOfExtendModel --------------------------------------------------------------------------------

namespace {

struct SExtOption {
    int32_t nId;
    int32_t nKind;
};

const char* const kAddSamplesCommon =
    "Adds your own choice of additional center samples, new reference samples or new replicates of the "
    "experiments.\r\n";

// An empty result is a signal as well as a text: Choose then leaves m_nNewType unchanged. A design
// type that supports added samples must therefore have a text here.
std::string AddSamplesInfo(int32_t nExiType)
{
    switch (nExiType) {
    case IDCD_FRACTFACT:
        return std::string(kAddSamplesCommon) + "More center samples or additional replicates can be useful "
                                                "to increase the number of degrees of "
                                                "freedom and improve significance testing.";
    case IDCD_FULLFACT:
    case IDCD_D_OPTIMAL_NON_MIX:
    case IDCD_MIXTURE:
        return std::string(kAddSamplesCommon) +
               "More center samples or additional replicates can be useful to improve significance testing.";
    case IDCD_CENCOMP:
        return std::string(kAddSamplesCommon) +
               "More center samples may be needed to achieve uniform precision.\r\n"
               "More replicates can be useful to improve the precision of the results, in case the first "
               "results are noisy.";
    default:
        return {};
    }
}

const int32_t kAllOptions[] = {IDC_EXT_TO_FULL,        IDC_EXT_HIGHER_RES,      IDC_EXT_ADD_SAMPLES,
                               IDC_EXT_TO_CCD_FRAC,    IDC_EXT_ADD_LEVELS_FULL, IDC_EXT_TO_CCD_FULL,
                               IDC_EXT_ADD_LEVELS_MIX, IDC_EXT_INC_LATTICE,     IDC_EXT_TO_CENTROID,
                               IDC_EXT_TO_LATTICE,     IDC_EXT_ADD_ENDPOINTS,   IDC_EXT_ADD_INTPOINTS};

} // namespace

CTypeOfExtendModel::CTypeOfExtendModel(CDesignDlgs* pMainObj) : CGenPageModel(pMainObj, 6026, "", 6117) {}

// Sets the kind of extension, the resulting design type, the explanation and the checked button
// together, so they cannot drift apart. An unknown option returns before anything is changed.
// Whether the option is enabled is not tested here; OnSetActive and Disable see to that.
void CTypeOfExtendModel::Choose(int32_t nOption)
{
    const bool bFull = m_nExiType == IDCD_FULLFACT;
    switch (nOption) {
    case IDC_EXT_TO_FULL:
        m_nExtend = DES_EXT_TO_FULL, m_nNewType = IDCD_FULLFACT;
        m_sInfo = "Adds all necessary cube samples so that the design becomes a full factorial.";
        break;
    case IDC_EXT_HIGHER_RES:
        m_nExtend = DES_EXT_HIGHER_RES, m_nNewType = IDCD_FRACTFACT;
        m_sInfo = "Enables you to delete variables with non-significant effects, so that the results can be "
                  "re-analyzed with better precision.";
        break;
    case IDC_EXT_ADD_SAMPLES:
        m_nExtend = DES_EXT_ADD_SAMPLES;
        m_sInfo = AddSamplesInfo(m_nExiType);
        if (!m_sInfo.empty())
            m_nNewType = m_nExiType;
        break;
    case IDC_EXT_TO_CCD_FRAC:
    case IDC_EXT_TO_CCD_FULL:
        m_nExtend = DES_EXT_TO_CCD, m_nNewType = IDCD_CENCOMP;
        // Two buttons stand for the same extension, one per kind of original design. The id is
        // corrected to the one shown for this design, so that m_nChecked names a visible button
        // whichever of the two was passed.
        nOption = bFull ? IDC_EXT_TO_CCD_FULL : IDC_EXT_TO_CCD_FRAC;
        m_sInfo = std::string(bFull ? "Adds all star samples"
                                    : "Adds all necessary cube samples and all star samples") +
                  " so that the design becomes a central composite design.\r\nOnly applies to continuous "
                  "design variables. Category variables and/or variables in excess will have to be deleted.";
        break;
    case IDC_EXT_ADD_LEVELS_FULL:
    case IDC_EXT_ADD_LEVELS_MIX:
        m_nExtend = DES_EXT_ADD_LEVELS;
        if (bFull) {
            nOption = IDC_EXT_ADD_LEVELS_FULL, m_nNewType = IDCD_FULLFACT;
            m_sInfo = "Enables you to delete some variables and/or add more levels to existing variables.";
        } else {
            nOption = IDC_EXT_ADD_LEVELS_MIX, m_nNewType = IDCD_MIXTURE;
            m_sInfo =
                "Use this option to add more levels to some of your Category Process variables.\r\nYou "
                "will then have a choice between generating the new samples D-optimally, or including all "
                "factorial combinations of the levels of your process variable(s) with the simplex "
                "mixture part of your design.\r\nWarning: Category variables are the only ones that can "
                "be extended with more levels.";
        }
        break;
    case IDC_EXT_INC_LATTICE:
        m_nExtend = DES_EXT_INC_LATTICE_DEGREE, m_nNewType = IDCD_MIXTURE;
        m_sInfo =
            "Through this choice, you may increase the degree of your simplex lattice design.\r\nNote that "
            "this only applies if the degree of the original design is no more than 2.\r\nA degree 1 "
            "lattice design can be extended to any higher degree.\r\nA degree 2 lattice design can be "
            "extended to degree 4.";
        break;
    case IDC_EXT_TO_CENTROID:
        m_nExtend = DES_EXT_TO_CENTROID, m_nNewType = IDCD_MIXTURE;
        m_sInfo =
            "Through this choice, a lattice or an axial deign can be extended to simplex centroid.\r\nIn "
            "the case of a lattice deign, this only applies if the degree of the original design is no "
            "more than 2.";
        break;
    case IDC_EXT_TO_LATTICE:
        m_nExtend = DES_EXT_TO_LATTICE, m_nNewType = IDCD_MIXTURE;
        m_sInfo.clear();
        break;
    case IDC_EXT_ADD_ENDPOINTS:
        m_nExtend = DES_EXT_ADD_ENDPOINTS, m_nNewType = IDCD_MIXTURE;
        m_sInfo =
            "Through this choice, you can add end points to your axial design.\r\nThis will increase the "
            "precision of your results for \"extreme\" situations, i.e. around the surface of the "
            "experimental region. This may allow you to analyze the results with a quadratic model (i.e. "
            "containing interactions and squares).";
        break;
    case IDC_EXT_ADD_INTPOINTS:
        m_nExtend = DES_EXT_ADD_INTPOINTS, m_nNewType = IDCD_MIXTURE;
        m_sInfo =
            "Through this choice, you can add interior points to your simplex centroid design.\r\nThis is "
            "a nice way to go from screening to optimization. With interior points, the simplex centroid "
            "design has a higher precision, and you may use a quadratic model (i.e. with interactions and "
            "squares) for the analysis of the results.";
        break;
    default:
        return;
    }
    m_nChecked = nOption;
}

// The option stays in m_Shown and is only greyed. If it was the current choice, the choice moves
// to adding samples, an option this code does not disable. Disabling an option twice, or one that
// was not offered, has no effect, so the rules below may overlap.
void CTypeOfExtendModel::Disable(int32_t nOption)
{
    m_Enabled.erase(nOption);
    if (m_nChecked == nOption)
        Choose(IDC_EXT_ADD_SAMPLES);
}

bool CTypeOfExtendModel::OnSetActive()
{
    if (!CGenPageModel::OnSetActive())
        return false;
    CDesignDlgs& r = *m_pMainObj;
    // Must be set before the first call of Choose, which reads the type to pick between paired
    // buttons and to select the explanation for added samples.
    m_nExiType = r.GetExiType();
    m_nExtend = r.GetExtend();
    m_nChecked = 0;
    m_Shown = {IDC_EXT_ADD_SAMPLES};
    m_Enabled.clear();
    std::string sSuffix;
    std::vector<int32_t> shown;
    switch (m_nExiType) {
    case IDCD_FRACTFACT:
        sSuffix = "Extend a Fractional Factorial Design";
        shown = {IDC_EXT_TO_FULL, IDC_EXT_HIGHER_RES, IDC_EXT_ADD_SAMPLES, IDC_EXT_TO_CCD_FRAC};
        break;
    case IDCD_FULLFACT:
        sSuffix = "Extend a Full Factorial Design";
        shown = {IDC_EXT_ADD_SAMPLES, IDC_EXT_ADD_LEVELS_FULL, IDC_EXT_TO_CCD_FULL};
        break;
    case IDCD_CENCOMP:
        sSuffix = "Extend a Central Composite Design";
        shown = {IDC_EXT_ADD_SAMPLES};
        break;
    case IDCD_D_OPTIMAL_NON_MIX:
        sSuffix = "Extend a D-Optimal Non-Mixture Design";
        shown = {IDC_EXT_ADD_SAMPLES};
        break;
    case IDCD_MIXTURE:
        switch (r.m_MixAndDOptDes.m_nExiMixDesignKind) {
        case MIXDES_LATTICE:
            sSuffix = "Extend a Lattice Design";
            shown = {IDC_EXT_ADD_LEVELS_MIX, IDC_EXT_ADD_SAMPLES, IDC_EXT_INC_LATTICE, IDC_EXT_TO_CENTROID};
            break;
        case MIXDES_CENTROID:
            sSuffix = "Extend a Centroid Design";
            shown = {IDC_EXT_ADD_LEVELS_MIX, IDC_EXT_ADD_SAMPLES, IDC_EXT_ADD_INTPOINTS};
            break;
        case MIXDES_AXIAL:
            sSuffix = "Extend an Axial Design";
            shown = {IDC_EXT_ADD_LEVELS_MIX, IDC_EXT_ADD_SAMPLES, IDC_EXT_ADD_ENDPOINTS, IDC_EXT_TO_CENTROID};
            break;
        case 4:
            sSuffix = "Extend a D-Optimal Mixture Design";
            shown = {IDC_EXT_ADD_SAMPLES};
            break;
        default:
            VCHECK_EXPR(false, "FALSE", "CTypeOfExtend::OnSetActive() 1");
            break;
        }
        break;
    default:
        VCHECK_EXPR(false, "FALSE", "CTypeOfExtend::OnSetActive() 2");
        break;
    }
    SetTitle(sSuffix);
    for (int32_t id : shown) {
        m_Shown.insert(id);
        m_Enabled.insert(id);
    }
    m_sInfo.clear();
    // Turns the kind stored in the record back into a button. Central composite and added levels
    // each have two buttons, so the type of the existing design decides between them. A kind not
    // listed here leaves nothing checked.
    switch (m_nExtend) {
    case DES_EXT_TO_FULL:
        Choose(IDC_EXT_TO_FULL);
        break;
    case DES_EXT_HIGHER_RES:
        Choose(IDC_EXT_HIGHER_RES);
        break;
    case DES_EXT_ADD_SAMPLES:
        Choose(IDC_EXT_ADD_SAMPLES);
        break;
    case DES_EXT_TO_CCD:
        Choose(m_nExiType == IDCD_FULLFACT ? IDC_EXT_TO_CCD_FULL : IDC_EXT_TO_CCD_FRAC);
        break;
    case DES_EXT_ADD_LEVELS:
        Choose(m_nExiType == IDCD_FULLFACT ? IDC_EXT_ADD_LEVELS_FULL : IDC_EXT_ADD_LEVELS_MIX);
        break;
    case DES_EXT_INC_LATTICE_DEGREE:
        Choose(IDC_EXT_INC_LATTICE);
        break;
    case DES_EXT_TO_CENTROID:
        Choose(IDC_EXT_TO_CENTROID);
        break;
    case DES_EXT_ADD_ENDPOINTS:
        Choose(IDC_EXT_ADD_ENDPOINTS);
        break;
    case DES_EXT_ADD_INTPOINTS:
        Choose(IDC_EXT_ADD_INTPOINTS);
        break;
    default:
        break;
    }
    // Runs after the stored choice is restored, so that Disable can see it and move it if a rule
    // forbids it.
    if (r.IsExtend() && m_nExiType == IDCD_MIXTURE)
        ApplyMixtureRules();
    // An option that is not offered for this design is never the choice.
    if (m_nChecked != 0 && !IsEnabled(m_nChecked))
        Choose(IDC_EXT_ADD_SAMPLES);
    m_bNextEnabled = m_nChecked != 0;
    m_bBackEnabled = r.m_nEntryKind <= 3;
    return true;
}

// Greys the extensions that the variables and properties of the existing mixture design rule out.
// It only ever removes from m_Enabled, so the offered options must be filled in first.
void CTypeOfExtendModel::ApplyMixtureRules()
{
    const CDesignDlgs& r = *m_pMainObj;
    const int32_t nProc = int32_t(r.m_DesVarArray.size());
    const int32_t nMix = int32_t(r.m_MixAndDOptDes.m_MixVarArray.size());
    const auto& mx = r.m_MixAndDOptDes;
    // Levels can be added to category process variables only, so at least one process variable is
    // needed and one of them must be a category variable.
    if (nProc == 0 || r.NoCategoryDesVars())
        Disable(IDC_EXT_ADD_LEVELS_MIX);
    switch (mx.m_nExiMixDesignKind) {
    case MIXDES_LATTICE:
        if (nProc > 0) {
            Disable(IDC_EXT_INC_LATTICE);
            Disable(IDC_EXT_TO_CENTROID);
        }
        // Process variables have already ruled this out above, so the limit matters for pure
        // mixtures: 6 components keep the option, 7 lose it.
        if (nMix + nProc > 6)
            Disable(IDC_EXT_TO_CENTROID);
        if (mx.m_nExiLatticeDegree > 1)
            Disable(IDC_EXT_TO_CENTROID);
        // The degree can be raised only from 1 or 2; a lattice of degree 3, for instance, loses
        // the option.
        if (mx.m_nExiLatticeDegree != 1 && mx.m_nExiLatticeDegree != 2)
            Disable(IDC_EXT_INC_LATTICE);
        break;
    case MIXDES_CENTROID:
        if (nProc > 0 || mx.m_bExiInteriorPoints)
            Disable(IDC_EXT_ADD_INTPOINTS);
        break;
    case MIXDES_AXIAL:
        if (nProc > 0) {
            Disable(IDC_EXT_ADD_ENDPOINTS);
            Disable(IDC_EXT_TO_CENTROID);
        }
        if (nMix + nProc > 6)
            Disable(IDC_EXT_TO_CENTROID);
        if (mx.m_bExiEndPoints)
            Disable(IDC_EXT_ADD_ENDPOINTS);
        break;
    default:
        break;
    }
}

int32_t CTypeOfExtendModel::OnWizardNext()
{
    CDesignDlgs& r = *m_pMainObj;
    if (m_nChecked == 0 || m_nExtend == 0)
        return -1;
    if (r.GetDesignType() != m_nNewType || r.GetExtend() != m_nExtend) {
        const CMixAndDOptDes& mx = r.m_MixAndDOptDes;
        // Taken by value on purpose: mx refers to the record itself, so after ResetSettings it
        // would show whatever the reset left there.
        const int32_t nMixKind = mx.m_nExiMixDesignKind;
        r.ResetSettings(r.IsModify(), r.IsExtend());
        r.m_MixAndDOptDes.m_nExiMixDesignKind = nMixKind;
        r.m_nExiType = m_nExiType;
        r.m_nExtend = m_nExtend;
        r.m_nDesignType = m_nNewType;
        if (!r.ReadExistingFile(false))
            return -1;
    }
    // The point flags are set after the possible reset and read above, which could otherwise undo
    // them. They are also set when the record was already up to date and nothing was read. Kinds
    // without a page of their own go to the variable page, 6013.
    switch (m_nExtend) {
    case DES_EXT_ADD_ENDPOINTS:
        r.m_MixAndDOptDes.m_bEndPoints = true;
        return 6017;
    case DES_EXT_ADD_INTPOINTS:
        r.m_MixAndDOptDes.m_bInteriorPoints = true;
        return 6017;
    case DES_EXT_ADD_SAMPLES:
        return 6017;
    case DES_EXT_INC_LATTICE_DEGREE:
        return 6039;
    case DES_EXT_TO_CENTROID:
        r.m_MixAndDOptDes.m_bInteriorPoints = true;
        return 6014;
    default:
        return 6013;
    }
}

// ---- CExtFracFactTypeModel -----------------------------------------------------------------------------

CExtFracFactTypeModel::CExtFracFactTypeModel(CDesignDlgs* pMainObj)
    : CGenPageModel(pMainObj, 6019, "Design Type", 6121)
{}

// Prepares the quick part of the page: the counts and, for a full factorial, the complete answer.
// The confounding pattern of a fraction is left to ComputePattern, with a placeholder text shown
// meanwhile.
bool CExtFracFactTypeModel::OnSetActive()
{
    if (!CGenPageModel::OnSetActive())
        return false;
    CDesignDlgs& r = *m_pMainObj;
    r.m_nUnconfoundVar = -1;
    m_bPending = false;
    m_sConfPatt.clear();
    m_sResolution.clear();
    if (!r.m_pGeneratorList) {
        VCHECK_EXPR(false, "pGeneratorSet != NULL", "CExtFracFactType::ShowConfPattAndInfo() 1");
        return true;
    }
    std::unique_ptr<CGeneratorSet> set = CreateGeneratorSet(*r.m_pGeneratorList);
    if (!VCHECK_EXPR(set != nullptr, "pGeneratorSet != NULL", "CExtFracFactType::ShowConfPattAndInfo() 1"))
        return true;
    const int32_t g0 = set->GetCount();
    int32_t nTotal = 0, nDeleted = 0;
    // Goes from the highest index down, so that taking out one variable cannot disturb the indices
    // of those still to be visited. Variables marked deleted are still in m_DesVarArray, which is
    // why they count towards the total.
    for (int32_t i = int32_t(r.m_DesVarArray.size()) - 1; i >= 0; --i) {
        ++nTotal;
        if (r.m_DesVarArray[size_t(i)].m_bDelete) {
            set->DeleteVariable(CVarWord(i));
            ++nDeleted;
        }
    }
    // With 1 of 7 variables marked and the set shrinking from 4 generators to 3, this reads "1 of
    // 7 Variables deleted." and "1 of 4 Generators deleted."
    m_sInfo = std::to_string(nDeleted) + " of " + std::to_string(nTotal) + " Variables deleted.\r\n" +
              std::to_string(g0 - set->GetCount()) + " of " + std::to_string(g0) + " Generators deleted.\r\n";
    if (r.m_nResolution < 1) {
        r.m_nResolution = FULL_FACT_RESOLUTION;
        m_sConfPatt =
            "Full Factorial Design:\r\nAll main effects and all interactions of any order\r\nmay be "
            "estimated independently.";
        m_sInfo += "The result is a Full Factorial Design.\r\n";
        m_sResolution = "Full";
        // Two levels per remaining variable: 7 variables with 2 deleted give 1 << 5 = 32. A shift
        // of 63 or more does not fit a signed 64-bit count, so -1 is stored instead.
        m_nExperiments = nTotal - nDeleted < 63 ? int64_t(1) << (nTotal - nDeleted) : -1;
    } else {
        m_sConfPatt = "Calculating confoundings...";
        m_bPending = true;
        m_nExperiments = r.GetNumCubePoints(NUM_TOTAL);
    }
    return true;
}

// Does the slow work that OnSetActive postponed. The pending flag is cleared before anything else,
// so a repeated call does nothing and a failure is not retried until the page is activated again.
void CExtFracFactTypeModel::ComputePattern()
{
    if (!m_bPending)
        return;
    m_bPending = false;
    CDesignDlgs& r = *m_pMainObj;
    m_sConfPatt.clear();
    CHourglass wait;
    // The set built in OnSetActive was local to it, so it is built again here and the marked
    // variables are removed in the same order.
    std::unique_ptr<CGeneratorSet> set =
        r.m_pGeneratorList ? CreateGeneratorSet(*r.m_pGeneratorList) : nullptr;
    if (!VCHECK_EXPR(set != nullptr, "pGeneratorSet != NULL", "CExtFracFactType::OnTimer() 1"))
        return;
    std::set<int32_t> deleted;
    for (int32_t i = int32_t(r.m_DesVarArray.size()) - 1; i >= 0; --i)
        if (r.m_DesVarArray[size_t(i)].m_bDelete) {
            set->DeleteVariable(CVarWord(i));
            deleted.insert(i);
        }
    if (r.m_nResolution <= 0)
        return;
    std::vector<std::string> gens;
    set->BuildGeneratorStrings(&gens);
    // Added to the summary from OnSetActive, which starts that text afresh on each activation. It
    // therefore has to run before the cache test, or the list would be missing on a cache hit.
    m_sInfo += "Remaining generators are:\r\n";
    for (const std::string& g : gens)
        m_sInfo += g + "\r\n";
    GetRomanNumber(r.m_nResolution, m_sResolution, true);
    const int32_t n = r.GetNumDesVars(NUM_TOTAL, true);
    // The pattern is reused when resolution, variable count and the set of deleted variables are
    // all unchanged. The set is needed besides the count, since deleting variable 2 instead of
    // variable 5 leaves the same number of variables.
    if (m_nCacheRes == r.m_nResolution && m_nCacheVars == n && m_CacheDeleted == deleted) {
        m_sConfPatt = m_sCache;
        return;
    }
    std::string sText;
    if (std::unique_ptr<CConfPatt> patt = set->CalcConfPattern(n, r.m_nResolution == 3 ? 2 : 3)) {
        std::vector<std::string> lines;
        patt->GetRelationStrings(&lines, -1);
        for (size_t i = 0; i < lines.size(); ++i)
            sText += std::to_string(i + 1) + ": " + lines[i] + "\r\n";
    }
    // If no pattern was obtained the text is empty, and that empty result is cached like any
    // other.
    m_sConfPatt = m_sCache = sText;
    m_nCacheRes = r.m_nResolution;
    m_nCacheVars = n;
    m_CacheDeleted = deleted;
}

int32_t CExtFracFactTypeModel::OnWizardNext()
{
    m_pMainObj->m_nUnconfoundVar = -1;
    return 0;
}

int32_t CExtFracFactTypeModel::OnWizardBack()
{
    m_pMainObj->m_nUnconfoundVar = -1;
    return 6014;
}

// ---- CRandDetailsExtModel ------------------------------------------------------------------------------

CRandDetailsExtModel::CRandDetailsExtModel(CDesignDlgs* pMainObj)
    : CGenPageModel(pMainObj, 6030, "Randomization Details (Extended Design)", 6123)
{}

bool CRandDetailsExtModel::OnSetActive()
{
    if (!CGenPageModel::OnSetActive())
        return false;
    m_bInclude = m_pMainObj->m_bRerandomizeOld;
    ShowInfo();
    return true;
}

// Writes the choice to the record at once, so it is already there when OnWizardNext creates the
// design, and coming back to the page shows it again.
void CRandDetailsExtModel::SetInclude(bool b)
{
    m_bInclude = b;
    m_pMainObj->m_bRerandomizeOld = b;
    ShowInfo();
}

void CRandDetailsExtModel::ShowInfo()
{
    m_sInfo = "Some experiments of the existing design have no responses yet.\r\n";
    m_sInfo += m_bInclude ? "They are randomized again together with the new experiments."
                          : "They keep their places in the run order; the new experiments are randomized "
                            "after them. Check the box to randomize them together with the new ones.";
}

int32_t CRandDetailsExtModel::OnWizardNext()
{
    // This step creates the design, so it can fail; -1 then reports that the wizard cannot move
    // on.
    return m_pMainObj->CreateNewDesign(true) ? 0 : -1;
}
