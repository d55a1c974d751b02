/*
 * Edits the variable lists of a design: mixture variables, process or design variables, and the
 * non-design ones. The base class changes a variable array together with its display rows and, on
 * some templates, a parallel list of names from which the constraint formula is written. The
 * derived classes supply the array and the row text, and on insertion or deletion they bring
 * dependent data into line, such as ids, model terms and constraint rows. Dialogs work on a copy
 * that is stored only after m_RunVarDlg returns true. Afterwards the selection is set and
 * EnableControls derives the button states from it.
 */
#include "designwiz/VarPages.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Codes.h"
#include "designwiz/DesVarDlg.h"
#include "matrix/VarLevel.h"
#include "platform/UserHooks.h"

#include <algorithm>
#include <cmath>

namespace {
/// "Category", "Continuous" or "Mixture".
std::string DataTypeText(int32_t n)
{
    std::string s;
    VarType2Str(n, s);
    return s;
}

/// "Designed", "Response", "Constant" or "Non-controllable".
std::string VarRoleText(int32_t n)
{
    std::string s;
    VarRole2Str(n, s);
    return s;
}

std::string FileTypeName(int32_t nCode)
{
    std::string s;
    FTC2Str(nCode, s);
    return s;
}

void MessageInfo(const char* s)
{
    plat::Hooks().MessageBox(s, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
}

// Pads a short list with empty names so that the name lands at the index of its variable.
// Inserting at 3 into a list of one name first extends it to three entries; a negative index is
// ignored.
void InsertName(std::vector<std::string>& list, int32_t i, const std::string& s)
{
    if (i < 0)
        return;
    if (size_t(i) > list.size())
        list.resize(size_t(i));
    list.insert(list.begin() + i, s);
}

/// "Response <n>" with the first n from the list's length + 1 that no variable of the list is named.
std::string DefaultResponseName(const std::vector<CVar>& vars)
{
    // Two variables of which one is already named "Response 3" start the search at 3 and end with
    // "Response 4". The list is finite, so a free number is found.
    for (size_t n = vars.size() + 1;; ++n) {
        std::string s = "Response " + std::to_string(n);
        if (std::none_of(vars.begin(), vars.end(), [&](const CVar& v) { return v.m_sName == s; }))
            return s;
    }
}

// An index beyond the end is ignored, since the name list can be shorter than the variable array.
void RemoveName(std::vector<std::string>& list, int32_t i)
{
    if (i >= 0 && size_t(i) < list.size())
        list.erase(list.begin() + i);
}
} // namespace

// The coefficients are numbered from 1. The names X and Y give " A1 * X + A2 * Y ": the last plus
// sign is removed while the blanks at both ends stay. An empty list gives an empty string.
std::string BuildFormula(const std::vector<std::string>& names)
{
    std::string s;
    for (size_t i = 0; i < names.size(); ++i)
        s += " A" + std::to_string(i + 1) + " * " + names[i] + " +";
    while (!s.empty() && s.back() == '+')
        s.pop_back();
    return s;
}

// ---- CDefineVarsModel -----------------------------------------------------------------------------

CDefineVarsModel::CDefineVarsModel(CDesignDlgs* pMainObj, int32_t nTemplate, std::string sTitle,
                                   int32_t nHelpId)
    : CGenPageModel(pMainObj, nTemplate, std::move(sTitle), nHelpId)
{
    if (pMainObj)
        m_sFormula = pMainObj->GetConstraintFormula();
}

// Builds the text in the order design type, variable counts, remarks. An extension leaves the
// first line blank and gets its own remarks about required or exceeded numbers of variables.
std::string CDefineVarsModel::BuildInfo(CDesignDlgs& r)
{
    std::string s;
    const int32_t nDes = r.GetNumDesVars(NUM_TOTAL, true);
    const int32_t nType = r.GetDesignType();
    if (!r.IsExtend()) {
        switch (nType) {
        case IDCD_FRACTFACT:
            s += FileTypeName(FTC_DATA_DES_FRACFACTORIAL);
            break;
        case IDCD_FULLFACT:
            s += (r.AllDesVarsTwoLevel() ? "2-Level " : "Multi-Level ") +
                 FileTypeName(FTC_DATA_DES_FULLFACTORIAL);
            break;
        case IDCD_CENCOMP:
            s += FileTypeName(FTC_DATA_DES_CENTRALCOMPOSITE);
            break;
        case IDCD_PLACKETTBURMAN:
            s += FileTypeName(FTC_DATA_DES_PLACKETTBURMAN);
            break;
        case IDCD_BOXBEHNKEN:
            s += FileTypeName(FTC_DATA_DES_BOXBEHNKEN);
            break;
        case IDCD_D_OPTIMAL_NON_MIX:
            s += FileTypeName(FTC_DATA_DES_DOPTIMAL);
            break;
        case IDCD_MIXTURE: {
            const bool bSimplex = r.m_MixAndDOptDes.IsSimplexRegion();
            s += std::string("Mixture Design") + " (" + (bSimplex ? "Simplex" : "Not a Simplex") + ")";
            // The limit of 15 covers mixture and process variables together and applies where the
            // region is not a simplex. EnableControls blocks Next under the same condition.
            if (!bSimplex && int32_t(r.m_MixAndDOptDes.m_MixVarArray.size()) + nDes > 15)
                s += " (More than15 design variables.  Adjust to simplex.)";
            break;
        }
        default:
            break;
        }
    }
    s += "\r\n";
    if (nType == IDCD_D_OPTIMAL_NON_MIX || nType == IDCD_MIXTURE) {
        const int32_t nMix = int32_t(r.m_MixAndDOptDes.m_MixVarArray.size());
        if (nType == IDCD_MIXTURE)
            s += std::to_string(nMix) + " Mixture Variables \r\n";
        s += std::to_string(nDes) + " Process Variables ";
        // Both kinds of variable count here: 4 mixture and 3 process variables make 7 and bring up
        // the remark, 6 do not.
        if (nMix + nDes > 6)
            s += "\r\nOnly linear model possible when number of design variables is greater than 6.";
    } else {
        s += std::to_string(nDes) + " Design Variables ";
    }
    s += "\r\n" + std::to_string(r.GetNumNonDesVars(NUM_TOTAL)) + " Non-Design Variables";
    if (r.IsExtend()) {
        if (nType == IDCD_FRACTFACT && (nDes < 3 || r.GetResolution() == FULL_FACT_RESOLUTION))
            s += "\r\n(Full Factorial Design Required)";
        else if ((r.GetExtend() == DES_EXT_TO_CCD || r.GetExtend() == DES_EXT_TO_FULL) && nDes > 6)
            s += "\r\n(Maximum 6 design variables allowed)";
        if (r.m_bDropExistingCenter)
            s += "\r\nWarning: Existing center samples will be converted to reference samples.";
    }
    if ((nType == IDCD_CENCOMP || nType == IDCD_BOXBEHNKEN) &&
        r.GetNumCenterPoints(NUM_TOTAL, false) < r.GetDefaultNumCenterPoints(false))
        s += "\r\nWarning: Fewer Center samples than recommended are specified.";
    return s;
}

bool CDefineVarsModel::OnSetActive()
{
    // The constraint summary and its lines are cleared before the base class activates the page,
    // so this happens even if the activation is refused.
    m_pMainObj->m_bShowConstraintSummary = false;
    m_pMainObj->SetLowerConstraintLines("");
    m_pMainObj->SetUpperConstraintLines("");
    if (!CGenPageModel::OnSetActive())
        return false;
    ShowInfo();
    return true;
}

// Goes back to the mixture names for the formula, whichever kind of variable this page edits. The
// flag and the formula are changed together so that they refer to the same variables.
int32_t CDefineVarsModel::OnWizardBack()
{
    m_pMainObj->m_bShowConstraintSummary = true;
    m_pMainObj->m_bFormulaForMixVars = true;
    m_sFormula = BuildFormula(m_pMainObj->m_MixVarNames);
    m_pMainObj->SetConstraintFormula(m_sFormula);
    return 0;
}

int32_t CDefineVarsModel::OnWizardNext()
{
    // This call also sets m_bFormulaForMixVars, so the flag matches the names used in the formula
    // stored next.
    m_sFormula = BuildConstraintFormula();
    m_pMainObj->SetConstraintFormula(m_sFormula);
    // AddVariable and DeleteVariable consult this flag to decide whether edits of process
    // variables are repeated in the name list.
    m_pMainObj->m_bKeepProcVarNames = m_bMixVars;
    m_pMainObj->m_bShowConstraintSummary = m_bMixVars;
    return 0;
}

std::vector<std::string>& CDefineVarsModel::NameList()
{
    return m_bMixVars ? m_pMainObj->m_MixVarNames : m_pMainObj->m_ProcVarNames;
}

std::string CDefineVarsModel::BuildConstraintFormula()
{
    m_pMainObj->m_bFormulaForMixVars = m_bMixVars;
    return BuildFormula(NameList());
}

// The index may equal the size, which appends; anything beyond fails the check and changes
// nothing. The variable goes in before its row is made, and the same index serves the array, the
// names and the rows.
bool CDefineVarsModel::AddVariable(std::vector<CVar>& vars, int32_t nIndex, const CVar& v)
{
    if (!VCHECK_EXPR(nIndex >= 0 && size_t(nIndex) <= vars.size(), "nIndex <= pVarArray->GetSize()",
                     "CDefineVars::AddVariable"))
        return false;
    vars.insert(vars.begin() + nIndex, v);
    // Taken together, the two tests record a name outside templates 6004 and 6014, and there for
    // mixture variables or while m_bKeepProcVarNames is set. DeleteVariable applies the same
    // condition; if one changes without the other, names and variables drift apart.
    if (m_bMixVars || m_pMainObj->m_bKeepProcVarNames || GetTemplateId() == 6004 || GetTemplateId() == 6014)
        if (GetTemplateId() != 6004 && GetTemplateId() != 6014)
            InsertName(NameList(), nIndex, v.m_sName);
    m_Rows.insert(m_Rows.begin() + std::min<size_t>(size_t(nIndex), m_Rows.size()), GetListBoxString(v));
    return true;
}

// Removes the variable at m_nSel, so the caller must set the selection first and correct it
// afterwards. Without a valid selection nothing happens.
void CDefineVarsModel::DeleteVariable(std::vector<CVar>& vars, int32_t nFirstId, bool bRename, bool bRenumber)
{
    if (m_nSel < 0 || size_t(m_nSel) >= vars.size())
        return;
    const int32_t i = m_nSel;
    const bool bNames =
        GetTemplateId() != 6004 && GetTemplateId() != 6014 && (m_bMixVars || m_pMainObj->m_bKeepProcVarNames);
    if (size_t(i) < m_Rows.size())
        m_Rows.erase(m_Rows.begin() + i);
    vars.erase(vars.begin() + i);
    if (bNames)
        RemoveName(NameList(), i);
    // A caller that puts a changed variable back in the same slot passes false: the ids behind it
    // are still right and must not move.
    if (!bRenumber)
        return;
    for (size_t k = size_t(i); k < vars.size(); ++k) {
        CVar& v = vars[k];
        const int32_t nNew = nFirstId + int32_t(k);
        // A name equal to the letter of the old id is a default and follows the new id; a name the
        // user typed stays. The comparison needs the old m_nVarIndex, so it must come before the
        // assignment below. With ids 0, 1, 2 and the middle one deleted, the last variable gets id
        // 1 and, if it had its default name, the letter for 1.
        if (bRename && v.m_sName == std::string(1, VarIdToChar(v.m_nVarIndex))) {
            v.m_sName = std::string(1, VarIdToChar(nNew));
            if (bNames && k < NameList().size())
                NameList()[k] = v.m_sName;
        }
        v.m_nVarIndex = nNew;
        // The row text contains the id and the name, so each shifted variable needs a new row.
        if (k < m_Rows.size())
            m_Rows[k] = GetListBoxString(v);
    }
}

void CDefineVarsModel::RefillRows()
{
    m_Rows.clear();
    for (const CVar& v : GetVarArray())
        m_Rows.push_back(GetListBoxString(v));
    // Keeps the selection inside the new list; an empty list gives -1.
    if (m_nSel >= int32_t(m_Rows.size()))
        m_nSel = int32_t(m_Rows.size()) - 1;
}

// ---- CDefDesVarsModel -------------------------------------------------------------------------------

CDefDesVarsModel::CDefDesVarsModel(CDesignDlgs* pMainObj, bool bMixVars, int32_t nTemplate)
    : CDefineVarsModel(pMainObj, nTemplate, bMixVars ? "Define Mixture Variables" : "Define Design Variables",
                       nTemplate == 6033 ? 6105 : 6104)
{
    m_bMixVars = bMixVars;
}

std::vector<CVar>& CDefDesVarsModel::GetVarArray()
{
    return m_bMixVars ? m_pMainObj->m_MixAndDOptDes.m_MixVarArray : m_pMainObj->m_DesVarArray;
}

int32_t CDefDesVarsModel::GetNumActiveVars() const
{
    if (m_bMixVars)
        return int32_t(m_pMainObj->m_MixAndDOptDes.m_MixVarArray.size());
    return m_pMainObj->GetNumDesVars(NUM_TOTAL, true);
}

// Columns are separated by "|". Mixture levels each get a column of their own, while the levels of
// other variables share one, joined by ";" and preceded by their number.
std::string CDefDesVarsModel::GetListBoxString(const CVar& v) const
{
    VCHECK_EXPR(v.GetVarType() == VAR_DESIGNED, "VAR_DESIGNED", "CDefDesVars::GetListBoxString");
    const bool bPercent = m_pMainObj->m_MixAndDOptDes.m_bPercent;
    std::string sLevels;
    for (const auto& l : v.GetLevels()) {
        if (m_bMixVars) {
            const auto* c = dynamic_cast<const CVarLevelCont*>(l.get());
            // Mixture levels are stored as fractions: with percent display 0.25 is shown as 25
            // with one decimal, otherwise as the fraction with two.
            const float f = c ? c->GetValue() : 0.0f;
            sLevels += (bPercent ? FormatDec(double(f) * 100.0, 1) + "%" : FormatDec(f, 2)) + "|";
        } else if (const auto* cat = dynamic_cast<const CVarLevelCat*>(l.get())) {
            sLevels += cat->GetTextValue() + ";";
        } else if (const auto* c = dynamic_cast<const CVarLevelCont*>(l.get())) {
            sLevels += FormatDec(c->GetValue(), 2) + ";";
        }
    }
    // Each level added its own separator, so one is left over at the end.
    if (!sLevels.empty())
        sLevels.pop_back();
    const std::string id(1, VarIdToChar(v.m_nVarIndex));
    if (v.GetLevels().empty())
        return id + "|" + v.m_sName + " |" + DataTypeText(v.GetDataType()) + "|0";
    if (m_bMixVars)
        return id + "|" + v.m_sName + " |" + sLevels;
    return id + "|" + v.m_sName + " |" + DataTypeText(v.GetDataType()) + "|" +
           std::to_string(v.GetNumLevels()) + " (" + sLevels + ")";
}

// The limits depend on the design type: nMax governs New and nMin governs Next. An unknown type
// disables both.
void CDefDesVarsModel::EnableControls()
{
    const int32_t n = int32_t(GetVarArray().size());
    const int32_t nType = m_pMainObj->GetDesignType();
    int32_t nMax = 0, nMin = 0;
    bool bOk = true;
    switch (nType) {
    case IDCD_FRACTFACT:
        nMax = 15, nMin = 3;
        break;
    case IDCD_FULLFACT:
    case IDCD_CENCOMP:
        nMax = 6, nMin = 2;
        break;
    case IDCD_PLACKETTBURMAN:
        nMax = 32, nMin = 4;
        break;
    case IDCD_BOXBEHNKEN:
        nMax = 6, nMin = 3;
        break;
    case IDCD_D_OPTIMAL_NON_MIX:
        nMax = 12, nMin = 2;
        break;
    case IDCD_MIXTURE:
        nMax = 32, nMin = 3;
        break;
    default:
        bOk = VCHECK_EXPR(false, "FALSE", "CDefDesVars::EnableControls() 1");
        break;
    }
    if (!bOk) {
        m_bNewEnabled = m_bNextEnabled = false;
    } else if (nType == IDCD_MIXTURE) {
        // The process page of a mixture design adds the mixture variables to its own, so 5 mixture
        // and 4 process variables count as 9. The mixture page counts its own alone.
        const int32_t nTotal = m_bMixVars ? n : int32_t(m_pMainObj->m_MixAndDOptDes.m_MixVarArray.size()) + n;
        const bool bSimplex = m_pMainObj->m_MixAndDOptDes.IsSimplexRegion();
        m_bNewEnabled = nTotal < nMax;
        // New works up to 32 variables, but without a simplex region Next stops at 15. With 16 the
        // user can still add, delete or adjust to a simplex, but not go on.
        m_bNextEnabled = nTotal >= nMin && (bSimplex || nTotal <= 15);
    } else {
        m_bNewEnabled = n < nMax;
        m_bNextEnabled = n >= nMin;
    }
    m_bDeleteEnabled = m_bPropertiesEnabled = m_nSel >= 0 && m_nSel < n;
    if (nType == IDCD_D_OPTIMAL_NON_MIX || nType == IDCD_MIXTURE)
        UpdateConstraintCheck();
}

float CDefDesVarsModel::GetStarDistance() const
{
    return m_pMainObj->GetStarDistance(0);
}

// Accepts 1 up to slightly above the maximum and trims the excess: with a maximum of 1.68, an
// entry of 1.683 is stored as 1.68. The condition is written as a negation so that a value that is
// not a number is refused too.
bool CDefDesVarsModel::SetStarDistance(float f)
{
    if (!(f >= 1.0f && f <= m_fStarMax + 0.005f))
        return false;
    m_pMainObj->m_fStarDistance = std::min(f, m_fStarMax);
    return true;
}

void CDefDesVarsModel::OnStarDefault()
{
    m_pMainObj->m_fStarDistance = m_pMainObj->GetRotatableStarDistance(0);
    UpdateStar();
}

// The label shows the number of variables and the limit is the rotatable distance, so both are
// refreshed after variables are added or removed in a central composite design. SetStarDistance
// checks against the limit kept here.
void CDefDesVarsModel::UpdateStar()
{
    m_bStarShown = !m_bMixVars && m_pMainObj->GetDesignType() == IDCD_CENCOMP;
    m_fStarMax = m_pMainObj->GetRotatableStarDistance(0);
    m_sStarLabel = "St&ar Points Distance from Center with " +
                   std::to_string(m_pMainObj->GetNumDesVars(NUM_TOTAL, true)) + " Variables:";
}

void CDefDesVarsModel::ResetStarDistance()
{
    m_pMainObj->m_fStarDistance = m_pMainObj->GetRotatableStarDistance(0);
    UpdateStar();
}

bool CDefDesVarsModel::OnSetActive()
{
    const int32_t nType = m_pMainObj->GetDesignType();
    // The title is chosen again on each activation, because the design type decides between
    // process and design variables and may differ from the last visit.
    SetTitle(m_bMixVars
                 ? "Define Mixture Variables"
                 : (nType == IDCD_D_OPTIMAL_NON_MIX || nType == IDCD_MIXTURE ? "Define Process Variables"
                                                                             : "Define Design Variables"));
    if (!CDefineVarsModel::OnSetActive())
        return false;
    RefillRows();
    UpdateStar();
    m_bMixSumShown = m_bMixVars;
    // This text is also the state that OnAdjustSimplex tests, so it has to match the design
    // whenever the page opens.
    m_sAdjustText =
        m_bMixVars && m_pMainObj->m_MixAndDOptDes.IsAdjusted() ? "Undo Adjust" : "Adjust to &Simplex";
    if (nType == IDCD_D_OPTIMAL_NON_MIX || nType == IDCD_MIXTURE) {
        // Runs before the flag is read, since it can clear a constraint flag that no longer fits
        // the variables.
        UpdateConstraintCheck();
        m_bConstraintChecked = m_bConstraintShown && ConstraintFlag();
    } else {
        m_bConstraintShown = m_bConstraintEnabled = m_bConstraintChecked = false;
    }
    EnableControls();
    // The process page of a mixture design has the mixture steps before it, so its Back button is
    // not disabled by the entry kind.
    const bool bProcessOfMixture = !m_bMixVars && nType == IDCD_MIXTURE;
    if (!bProcessOfMixture && m_pMainObj->m_nEntryKind > 4)
        m_bBackEnabled = false;
    return true;
}

// The position equals the number of variables in front of the new one, with mixture variables
// first. Given 3 mixture and 2 process variables, a new mixture variable goes to 3 and a new
// process variable to 5. It must be called before the variable joins its array, or the count is
// one too high.
void CDefDesVarsModel::InsertModelVariable()
{
    const int32_t nMix = int32_t(m_pMainObj->m_MixAndDOptDes.m_MixVarArray.size());
    const int32_t pos =
        m_bMixVars ? int32_t(GetVarArray().size()) : nMix + m_pMainObj->GetNumDesVars(NUM_TOTAL, true);
    m_pMainObj->m_ModelTerms.InsertVariable(pos, true);
}

// The model counts from 1 across both arrays: with 3 mixture variables, index 1 on the process
// page is number 5, on the mixture page number 2.
void CDefDesVarsModel::RemoveModelVariable(int32_t i)
{
    const int32_t nMix = int32_t(m_pMainObj->m_MixAndDOptDes.m_MixVarArray.size());
    m_pMainObj->RemoveVariableFromModel(m_bMixVars ? i + 1 : i + 1 + nMix);
}

void CDefDesVarsModel::OnNew()
{
    if (!m_bNewEnabled || !m_RunVarDlg)
        return;
    std::vector<CVar>& vars = GetVarArray();
    CVar v;
    v.Initialize();
    v.SetVarType(VAR_DESIGNED);
    v.SetVarLevelType(VL_TWO_LEVEL);
    const int32_t nIndex = int32_t(vars.size());
    const int32_t nMix = int32_t(m_pMainObj->m_MixAndDOptDes.m_MixVarArray.size());
    // Ids run through the mixture variables first and continue with the process variables, so the
    // first process variable after 3 mixture variables has id 3.
    v.m_nVarIndex = m_bMixVars ? nIndex : nMix + nIndex;
    v.SetDataType(m_bMixVars ? DT_MIXTURE : DT_CONTINUOUS);
    v.m_sName = std::string(1, VarIdToChar(v.m_nVarIndex));
    // Nothing has been stored yet, so a false result leaves the design as it was.
    if (!m_RunVarDlg(v, true, m_bMixVars ? 6036 : 6005))
        return;
    // Has to precede AddVariable, because the model position is taken from the present number of
    // variables.
    InsertModelVariable();
    AddVariable(vars, nIndex, v);
    // One more mixture variable shifts the id of each process variable, and default names move
    // along.
    if (m_bMixVars)
        UpdateProcessVariableNamesAndIds();
    CFloatArray& c = m_bMixVars ? m_pMainObj->m_MixAndDOptDes.GetConstrArray() : m_pMainObj->GetConstrArray();
    // Each column is a constraint, with one row per variable and the constant in the last row.
    // Rows a, b, constant become a, b, 0, constant, so the new variable has no influence on the
    // existing constraints. Without columns there is nothing to extend.
    if (c.Cols() > 0) {
        // One more variable row (zeros) before the constant row.
        const int32_t nRows = c.Rows(), nCols = c.Cols();
        CFloatArray n;
        n.SetSize(nRows + 1, nCols);
        for (int32_t col = 0; col < nCols; ++col) {
            for (int32_t row = 0; row < nRows - 1; ++row)
                n(row, col) = c(row, col);
            n(nRows - 1, col) = 0.0f;
            n(nRows, col) = c(nRows - 1, col);
        }
        c = n;
    }
    if (m_pMainObj->GetDesignType() == IDCD_CENCOMP)
        ResetStarDistance();
    m_pMainObj->GetDefaultNumCenterPoints(true);
    m_nSel = nIndex;
    ShowInfo();
    EnableControls();
}

// Clears the variable out of the model, the arrays and the constraints. The index is saved in i at
// the start, as the later steps refer to the position before the deletion.
void CDefDesVarsModel::OnDelete()
{
    if (m_nSel < 0 || m_nSel >= int32_t(GetVarArray().size()))
        return;
    const int32_t i = m_nSel;
    RemoveModelVariable(i);
    const int32_t nMix = int32_t(m_pMainObj->m_MixAndDOptDes.m_MixVarArray.size());
    // Process ids start after the mixture variables, hence nMix as the first id. The rows behind
    // the gap are renumbered and default names follow.
    DeleteVariable(GetVarArray(), m_bMixVars ? 0 : nMix, true, true);
    if (m_bMixVars)
        UpdateProcessVariableNamesAndIds();
    CFloatArray& c = m_bMixVars ? m_pMainObj->m_MixAndDOptDes.GetConstrArray() : m_pMainObj->GetConstrArray();
    if (c.Cols() > 0 && i < c.Rows()) {
        CFloatArray n;
        n.SetSize(c.Rows() - 1, c.Cols());
        // The write index k restarts for each column and skips the deleted row, so the rows below
        // close up and the constant row stays last. With 4 rows and i = 1, rows 0, 2 and 3 become
        // 0, 1 and 2.
        for (int32_t col = 0; col < c.Cols(); ++col)
            for (int32_t row = 0, k = 0; row < c.Rows(); ++row)
                if (row != i)
                    n(k++, col) = c(row, col);
        c = n;
    }
    // Selects the variable that moved into the gap, or the one before if the last was deleted; an
    // emptied list gives -1.
    m_nSel = i < int32_t(GetVarArray().size()) ? i : i - 1;
    if (m_pMainObj->GetDesignType() == IDCD_CENCOMP)
        ResetStarDistance();
    m_pMainObj->GetDefaultNumCenterPoints(true);
    ShowInfo();
    EnableControls();
}

void CDefDesVarsModel::OnProperties()
{
    std::vector<CVar>& vars = GetVarArray();
    if (m_nSel < 0 || m_nSel >= int32_t(vars.size()) || !m_RunVarDlg)
        return;
    const int32_t i = m_nSel;
    CVar copy = vars[size_t(i)];
    if (!m_RunVarDlg(copy, false, m_bMixVars ? 6036 : 6005))
        return;
    // Replaces the variable by deleting and adding at the same index without renumbering, which
    // also renews its row and recorded name. The position does not change, so model terms and
    // constraint rows need no adjustment.
    DeleteVariable(vars, 0, false, false);
    AddVariable(vars, i, copy);
    m_nSel = i;
    ShowInfo();
    EnableControls();
}

void CDefDesVarsModel::OnSelectionChanged(int32_t nSel)
{
    m_nSel = nSel >= 0 && nSel < int32_t(GetVarArray().size()) ? nSel : -1;
    EnableControls();
}

// The first page of a sheet ends the sheet with WIZ_BACK, before the constraint choice is stored.
// The result of the base call is not used; it is made to restore the mixture formula.
int32_t CDefDesVarsModel::OnWizardBack()
{
    CDefineVarsModel::OnWizardBack();
    if (m_bFirstInSheet)
        return EndSheet(WIZ_BACK);
    const int32_t nType = m_pMainObj->GetDesignType();
    if (nType == IDCD_D_OPTIMAL_NON_MIX || nType == IDCD_MIXTURE)
        SetConstraintFlag(m_bConstraintChecked);
    if (!m_bMixVars && nType == IDCD_MIXTURE)
        return m_pMainObj->m_bMixConstraints ? 0 : 6033;
    return m_pMainObj->IsModify() ? 6025 : 6021;
}

int32_t CDefDesVarsModel::OnWizardNext()
{
    CDefineVarsModel::OnWizardNext();
    const int32_t nType = m_pMainObj->GetDesignType();
    if (nType != IDCD_D_OPTIMAL_NON_MIX && nType != IDCD_MIXTURE)
        return 6004;
    SetConstraintFlag(m_bConstraintChecked);
    if (m_bMixVars) {
        // An empty region must be caught before the bounds are tightened. With a sum of 1 and two
        // lower bounds of 0.6, tightening would set both upper bounds to 0.4, below the lower
        // ones.
        switch (m_pMainObj->m_MixAndDOptDes.TestSimplexRegion()) {
        case 2:
            MessageInfo(
                "The mixture region defined by the upper and lower bounds is empty.  Try increasing the "
                "upper bounds.");
            return -1;
        case 3:
            MessageInfo(
                "The mixture region defined by the upper and lower bounds is empty.  Try decreasing the "
                "lower bounds.");
            return -1;
        default:
            break;
        }
        // Tightening changes levels that are part of the row texts, so the rows are rebuilt when
        // it reports a change.
        if (TightenMixtureBounds())
            RefillRows();
    }
    if (!m_bMixVars && nType == IDCD_MIXTURE && m_pMainObj->IsDOptimalDesign() &&
        !m_pMainObj->NoCategoryDesVars()) {
        MessageInfo("Category process variables are not allowed in D-Optimal mixture designs.");
        return -1;
    }
    if (m_bMixVars)
        return m_pMainObj->m_bMixConstraints ? 0 : 6003;
    return m_pMainObj->m_bProcConstraints ? 0 : 6004;
}

// Renumbers the process variables behind the mixture variables: when a fourth mixture variable is
// added, process ids 3 and 4 become 4 and 5. Default names are recognised by the old id, so the
// name is handled before the id is overwritten.
void CDefDesVarsModel::UpdateProcessVariableNamesAndIds()
{
    const int32_t nMix = int32_t(m_pMainObj->m_MixAndDOptDes.m_MixVarArray.size());
    std::vector<CVar>& proc = m_pMainObj->m_DesVarArray;
    for (size_t k = 0; k < proc.size(); ++k) {
        CVar& v = proc[k];
        const int32_t nNew = nMix + int32_t(k);
        if (v.m_sName == std::string(1, VarIdToChar(v.m_nVarIndex))) {
            v.m_sName = std::string(1, VarIdToChar(nNew));
            if (k < m_pMainObj->m_ProcVarNames.size())
                m_pMainObj->m_ProcVarNames[k] = v.m_sName;
        }
        v.m_nVarIndex = nNew;
    }
}

bool CDefDesVarsModel::ConstraintFlag() const
{
    return m_bMixVars ? m_pMainObj->m_bMixConstraints : m_pMainObj->m_bProcConstraints;
}

// Each choice is held in two flags, one for the wizard's route and one telling the design to use
// the constraints; setting them together keeps them equal.
void CDefDesVarsModel::SetConstraintFlag(bool b)
{
    if (m_bMixVars)
        m_pMainObj->m_bMixConstraints = m_pMainObj->m_MixAndDOptDes.m_bUseConstraints = b;
    else
        m_pMainObj->m_bProcConstraints = m_pMainObj->m_bUseConstraints = b;
}

// The check box belongs to D-optimal and mixture designs that are not extensions, and it needs at
// least two variables. If it is not shown, the stored flags are left untouched.
void CDefDesVarsModel::UpdateConstraintCheck()
{
    const int32_t nType = m_pMainObj->GetDesignType();
    m_bConstraintShown =
        (nType == IDCD_D_OPTIMAL_NON_MIX || nType == IDCD_MIXTURE) && !m_pMainObj->IsExtend();
    if (!m_bConstraintShown)
        return;
    m_bConstraintEnabled = GetVarArray().size() >= 2;
    // A category variable clears the choice but does not disable the box, so a click still reaches
    // OnConstraintCheck, which explains the reason.
    if (!m_bConstraintEnabled || !m_pMainObj->NoCategoryDesVars()) {
        m_bConstraintChecked = false;
        SetConstraintFlag(false);
    }
}

// Changes the page's own state; the choice reaches the design when the page is left through
// SetConstraintFlag. With a category variable present, UpdateConstraintCheck removes the check
// again after the message.
void CDefDesVarsModel::OnConstraintCheck(bool bChecked)
{
    m_bConstraintChecked = bChecked && m_bConstraintEnabled;
    if (!m_pMainObj->NoCategoryDesVars()) {
        MessageInfo(
            "It is not possible to use multi-linear constraints in a design containing category variables.");
        UpdateConstraintCheck();
    }
}

float CDefDesVarsModel::GetMixSumShown() const
{
    const CMixAndDOptDes& mx = m_pMainObj->m_MixAndDOptDes;
    return mx.m_bPercent ? mx.m_fMixSum * 100.0f : mx.m_fMixSum;
}

// Takes the value in the displayed unit and stores a fraction: 80 in percent mode becomes 0.8.
// Values outside the range, including one that is not a number, are refused without a change.
bool CDefDesVarsModel::SetMixSum(float fShown)
{
    CMixAndDOptDes& mx = m_pMainObj->m_MixAndDOptDes;
    const float fMax = mx.m_bPercent ? 100.0f : 1.0f;
    if (!(fShown >= 0.0f && fShown <= fMax))
        return false;
    mx.m_fMixSum = mx.m_bPercent ? fShown / 100.0f : fShown;
    ShowInfo();
    EnableControls();
    return true;
}

// Works as a toggle whose state is the button text, so changing that text means changing the
// comparison as well. Undo is skipped if the design is no longer adjusted.
void CDefDesVarsModel::OnAdjustSimplex()
{
    CMixAndDOptDes& mx = m_pMainObj->m_MixAndDOptDes;
    if (m_sAdjustText == "Adjust to &Simplex") {
        mx.AdjustToSimplex();
        m_sAdjustText = "Undo Adjust";
    } else {
        if (mx.IsAdjusted())
            mx.UndoAdjust();
        m_sAdjustText = "Adjust to &Simplex";
    }
    RefillRows();
    ShowInfo();
    EnableControls();
}

// Narrows the bounds to values a mixture of the given sum can reach. The variables are checked and
// their levels collected before the first write, so a failed check returns false with the bounds
// unchanged.
bool CDefDesVarsModel::TightenMixtureBounds()
{
    const char* tag = "CDefDesVars::TightenMixtureBounds";
    std::vector<CVar>& vars = m_pMainObj->m_MixAndDOptDes.m_MixVarArray;
    std::vector<CVarLevelCont*> lo(vars.size()), hi(vars.size());
    for (size_t i = 0; i < vars.size(); ++i) {
        CVarLevelList& l = vars[i].GetLevels();
        if (!VCHECK_EXPR(l.size() == 2, "GetNumLevels() == 2", tag))
            return false;
        auto* a = dynamic_cast<CVarLevelCont*>(l[0].get());
        auto* b = dynamic_cast<CVarLevelCont*>(l[1].get());
        if (!VCHECK_EXPR(a != nullptr && b != nullptr, "pVarLevelCont != NULL", tag))
            return false;
        // The two levels may come in either order. The pointers refer to the variables' own level
        // objects, so SetValue below changes the variables directly.
        lo[i] = a->GetValue() <= b->GetValue() ? a : b;
        hi[i] = lo[i] == a ? b : a;
    }
    const double fSum = m_pMainObj->m_MixAndDOptDes.m_fMixSum, eps = 1e-07;
    bool bChanged = false;
    // An upper bound cannot exceed the sum less the other lower bounds. With a sum of 1, lower
    // bounds 0.2, 0.3 and 0.1 and an upper bound of 0.9 on the first, the others take 0.4 and the
    // bound drops to 0.6. The small eps keeps rounding noise from counting as a change.
    for (size_t i = 0; i < vars.size(); ++i) {
        double fOthers = 0.0;
        for (size_t k = 0; k < vars.size(); ++k)
            if (k != i)
                fOthers += lo[k]->GetValue();
        const double fL = fSum - fOthers;
        if (fL + eps < hi[i]->GetValue()) {
            hi[i]->SetValue(float(fL));
            bChanged = true;
        }
    }
    // The counterpart for lower bounds, using the upper bounds already tightened. With a sum of 1,
    // lower bounds of 0 and upper bounds 0.3, 0.4 and 0.5, the lower bounds rise to 0.1, 0.2 and
    // 0.3. Each pass reads just the bounds it does not write, so the order of the variables has no
    // effect.
    for (size_t i = 0; i < vars.size(); ++i) {
        double fOthers = 0.0;
        for (size_t k = 0; k < vars.size(); ++k)
            if (k != i)
                fOthers += hi[k]->GetValue();
        const double fU = fSum - fOthers;
        if (fU - eps > lo[i]->GetValue()) {
            lo[i]->SetValue(float(fU));
            bChanged = true;
        }
    }
    if (bChanged)
        MessageInfo("One or more levels have been adjusted.");
    return bChanged;
}

// ---- CDefNonDesVarsModel ----------------------------------------------------------------------------

CDefNonDesVarsModel::CDefNonDesVarsModel(CDesignDlgs* pMainObj, int32_t nTemplate)
    : CDefineVarsModel(pMainObj, nTemplate, "Define Non-design Variables", nTemplate == 6014 ? 6120 : 6107)
{
    if (pMainObj)
        m_sSavedFormula = pMainObj->GetConstraintFormula();
}

std::string CDefNonDesVarsModel::GetListBoxString(const CVar& v) const
{
    VCHECK_EXPR(v.GetVarType() != VAR_DESIGNED, "!VAR_DESIGNED", "CDefNonDesVars::GetListBoxString");
    // The shown number starts at 1, so index 0 appears as 1.
    std::string s = std::to_string(v.m_nVarIndex + 1) + "|" + v.m_sName + " |" + VarRoleText(v.GetVarType()) +
                    "|" + DataTypeText(v.GetDataType());
    // Marks the first added variable on the extension page: with 4 existing ones, the row of index
    // 4 gets the prefix. After a deletion the rows are rebuilt with the new ids, so the mark
    // passes to the next variable.
    if (GetTemplateId() == 6014 && v.m_nVarIndex == m_pMainObj->m_nNumNonDesVarsExisting)
        s = "\\TOPLINE " + s;
    return s;
}

void CDefNonDesVarsModel::EnableControls()
{
    const bool bSel = m_nSel >= 0 && m_nSel < int32_t(GetVarArray().size());
    m_bPropertiesEnabled = bSel;
    // On template 6014 a variable that belongs to the existing design can be edited but not
    // deleted.
    m_bDeleteEnabled = bSel && (GetTemplateId() != 6014 || GetVarArray()[size_t(m_nSel)].IsNew());
}

bool CDefNonDesVarsModel::OnSetActive()
{
    // Kept so that OnWizardNext can store the same formula again, and taken before the base class
    // activates the page.
    m_sSavedFormula = m_pMainObj->GetConstraintFormula();
    if (!CDefineVarsModel::OnSetActive())
        return false;
    RefillRows();
    EnableControls();
    return true;
}

void CDefNonDesVarsModel::OnNew()
{
    if (!m_RunVarDlg)
        return;
    std::vector<CVar>& vars = GetVarArray();
    CVar v;
    v.Initialize();
    // The id is the position at the end of the list, counted from 0 and independent of the design
    // variables.
    v.m_nVarIndex = int32_t(vars.size());
    v.m_sName = DefaultResponseName(vars);
    v.SetVarType(VAR_RESPONSE);
    v.SetDataType(DT_CONTINUOUS);
    v.SetVarLevelType(VL_REAL_VALUE);
    if (!m_RunVarDlg(v, true, 6006))
        return;
    AddVariable(vars, int32_t(vars.size()), v);
    m_nSel = int32_t(vars.size()) - 1;
    ShowInfo();
    EnableControls();
}

void CDefNonDesVarsModel::OnDelete()
{
    // Testing m_bDeleteEnabled as well protects the variables of an existing design even if the
    // command is called without the button.
    if (m_nSel < 0 || m_nSel >= int32_t(GetVarArray().size()) || !m_bDeleteEnabled)
        return;
    const int32_t i = m_nSel;
    // Ids are closed up from 0, but no names change: the defaults here are not derived from the
    // id.
    DeleteVariable(GetVarArray(), 0, false, true);
    m_nSel = i < int32_t(GetVarArray().size()) ? i : i - 1;
    ShowInfo();
    EnableControls();
}

void CDefNonDesVarsModel::OnProperties()
{
    std::vector<CVar>& vars = GetVarArray();
    if (m_nSel < 0 || m_nSel >= int32_t(vars.size()) || !m_RunVarDlg)
        return;
    const int32_t i = m_nSel;
    CVar copy = vars[size_t(i)];
    if (!m_RunVarDlg(copy, false, 6006))
        return;
    // The same replacement at an unchanged index as in CDefDesVarsModel::OnProperties; the ids of
    // the other variables stay valid.
    DeleteVariable(vars, 0, false, false);
    AddVariable(vars, i, copy);
    m_nSel = i;
    EnableControls();
}

void CDefNonDesVarsModel::OnSelectionChanged(int32_t nSel)
{
    m_nSel = nSel >= 0 && nSel < int32_t(GetVarArray().size()) ? nSel : -1;
    EnableControls();
}

// Writes the formula from the process names, since the page before this one deals with process
// variables. It does not call the base version, which would put the mixture names there. Setting
// m_bKeepProcVarNames makes later edits of process variables update their name list.
int32_t CDefNonDesVarsModel::OnWizardBack()
{
    m_pMainObj->m_bShowConstraintSummary = true;
    m_sSavedFormula = BuildFormula(m_pMainObj->m_ProcVarNames);
    m_pMainObj->m_bFormulaForMixVars = false;
    m_pMainObj->SetConstraintFormula(m_sSavedFormula);
    ShowInfo();
    m_pMainObj->m_bKeepProcVarNames = true;
    const int32_t nType = m_pMainObj->GetDesignType();
    if (GetTemplateId() == 6014) {
        if (nType == IDCD_MIXTURE && m_pMainObj->GetExtend() == DES_EXT_TO_CENTROID)
            return 6026;
        return m_pMainObj->m_bProcConstraints && (nType == IDCD_D_OPTIMAL_NON_MIX || nType == IDCD_MIXTURE)
                   ? 0
                   : 6013;
    }
    if ((nType == IDCD_D_OPTIMAL_NON_MIX || nType == IDCD_MIXTURE) && m_pMainObj->m_bProcConstraints)
        return 0;
    return 6003;
}

int32_t CDefNonDesVarsModel::OnWizardNext()
{
    const int32_t nType = m_pMainObj->GetDesignType();
    if (GetTemplateId() == 6014) {
        // For an extension the target comes first: changing to a centroid or lattice leads to
        // 6037, and the design type decides only for the remaining kinds.
        const int32_t k = m_pMainObj->GetExtend();
        if (k == DES_EXT_TO_CENTROID || k == DES_EXT_TO_LATTICE)
            return 6037;
        return nType == IDCD_FRACTFACT ? 6019 : 6017;
    }
    // Puts back the formula saved on activation, or the one OnWizardBack built if that ran later.
    m_pMainObj->SetConstraintFormula(m_sSavedFormula);
    if (nType == IDCD_D_OPTIMAL_NON_MIX || nType == IDCD_MIXTURE)
        return 6037;
    if (nType == IDCD_FRACTFACT)
        return 6007;
    return m_pMainObj->IsExtend() ? 6017 : 6008;
}
