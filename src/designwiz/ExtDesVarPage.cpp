/*
 * Handles the design variable page when an existing design is extended, including the choice of
 * the level to keep when a variable is dropped. Deleting an existing variable only marks it, so
 * that it can be restored, while one added in this extension is really removed. OnDelete keeps the
 * variable list, the model terms and the constraint array in step and then refreshes the list row,
 * button text and enables. The constraint array has rows only for variables not marked deleted, so
 * list indexes must be translated before it is touched.
 */
#include "designwiz/ExtDesVarPage.h"

#include "base/Assert.h"
#include "matrix/VarLevel.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"

#include <algorithm>

// ---- CDeleteDesVarDlgModel -----------------------------------------------------------------------------

CDeleteDesVarDlgModel::CDeleteDesVarDlgModel(CVar* pVar) : m_pVar(pVar)
{
    VCHECK_EXPR(pVar != nullptr, "ApVar != NULL", "CDeleteDesVarDlg::CDeleteDesVarDlg 1");
}

// Rebuilds the rows from the variable's levels and preselects the level to be kept.
void CDeleteDesVarDlgModel::OnInitDialog()
{
    m_Rows.clear();
    m_nSel = -1;
    if (!m_pVar)
        return;
    const auto& levels = m_pVar->GetLevels();
    if (!VCHECK_EXPR(levels.empty() || levels.size() >= 2,
                     "pObList->GetCount() == 0 || pObList->GetCount() >= 2",
                     "CDeleteDesVarDlg::OnInitDialog 2"))
        return;
    const bool bCategory = m_pVar->GetDataType() == DT_CATEGORY;
    for (size_t i = 0; i < levels.size(); ++i) {
        std::string sValue;
        if (bCategory) {
            const auto* c = dynamic_cast<const CVarLevelCat*>(levels[i].get());
            // A level of the wrong class is left out, but the others keep their numbers because
            // these come from i.
            if (!VCHECK_EXPR(c != nullptr, "pVarLevelCat != NULL", "CDeleteDesVarDlg::OnInitDialog 3"))
                continue;
            sValue = c->GetTextValue();
        } else {
            const auto* c = dynamic_cast<const CVarLevelCont*>(levels[i].get());
            if (!VCHECK_EXPR(c != nullptr, "pVarLevelCont != NULL", "CDeleteDesVarDlg::OnInitDialog 4"))
                continue;
            sValue = FormatFloat(c->GetValue(), 1, 4);
        }
        m_Rows.push_back(std::to_string(i + 1) + "|" + sValue);
    }
    if (m_Rows.empty())
        return;
    const auto& out = m_pVar->m_KeepOutLevels;
    // The stored number is the level kept out, counted from 1, so a stored 1 means the second row
    // was chosen. Anything else selects the first row.
    m_nSel = out.size() == 1 && out[0] == 1 && m_Rows.size() >= 2 ? 1 : 0;
}

// The selected row is the level to keep and the other one is stored: row 0 stores 2 and row 1
// stores 1. Other rows are refused with a message.
bool CDeleteDesVarDlgModel::OnOK()
{
    if (!m_pVar)
        return false;
    m_pVar->m_KeepOutLevels.clear();
    if (m_nSel == 0) {
        m_pVar->m_KeepOutLevels.push_back(2);
    } else if (m_nSel == 1) {
        m_pVar->m_KeepOutLevels.push_back(1);
    } else {
        plat::Hooks().MessageBox(kNoLevelSelected, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
        return false;
    }
    return true;
}

// ---- CExtDefDesVarsModel -------------------------------------------------------------------------------

CExtDefDesVarsModel::CExtDefDesVarsModel(CDesignDlgs* pMainObj, bool bMixVars, int32_t nTemplate)
    : CDefDesVarsModel(pMainObj, bMixVars, nTemplate)
{
    VCHECK_EXPR(pMainObj && pMainObj->IsExtend(), "pMainObj->IsExtend() == TRUE",
                "CExtDefDesVars::CExtDefDesVars");
    SetHelpId(nTemplate == 6034 ? 6119 : 6118);
    m_bNewShown = false;
    m_bNewEnabled = false;
    m_bDoubleClickOpens = false;
    m_sIntro = bMixVars ? "The existing mixture components are listed herafter. Click New to enter a new "
                          "variable. Click Properties to modify an existing variable."
                        : "The existing process variables are listed herafter. Click New to enter a new "
                          "variable. Click Properties to modify an existing variable.";
}

// Puts a colour code before the base text: grey for a deleted variable, red for one that does not
// fit a central composite design because it is a category or has more than two levels. Deleted is
// tested first, so such a variable is grey, not red.
std::string CExtDefDesVarsModel::GetListBoxString(const CVar& v) const
{
    std::string s = CDefDesVarsModel::GetListBoxString(v);
    if (v.m_bDelete)
        return "\\TEXTCOLOR(" + std::to_string(kGreyTextColor) + ")" + s;
    if (m_pMainObj->GetExtend() == DES_EXT_TO_CCD && (v.GetDataType() == DT_CATEGORY || v.GetNumLevels() > 2))
        return "\\TEXTCOLOR(" + std::to_string(kRedTextColor) + ")" + s;
    return s;
}

// Next depends on the number of variables the target design type can take. Delete is closed when
// the existing design is a mixture, and Properties opens only in the extension that adds levels.
void CExtDefDesVarsModel::EnableControls()
{
    const CDesignDlgs& r = *m_pMainObj;
    const int32_t n = r.GetNumDesVars(NUM_TOTAL, true);
    const int32_t nMix = int32_t(r.m_MixAndDOptDes.m_MixVarArray.size());
    const bool bSel = m_nSel >= 0 && m_nSel < int32_t(GetVarArray().size());
    m_bNewEnabled = false;
    m_bDeleteEnabled = bSel && r.GetExiType() != IDCD_MIXTURE;
    m_bPropertiesEnabled = bSel && r.GetExtend() == DES_EXT_ADD_LEVELS;
    switch (r.GetDesignType()) {
    case IDCD_FRACTFACT:
        m_bNextEnabled = n >= 3;
        break;
    case IDCD_FULLFACT:
        m_bNextEnabled = n >= 2 && n <= 6;
        break;
    case IDCD_CENCOMP:
        m_bNextEnabled =
            n >= 2 && n <= 6 &&
            (r.GetExtend() != DES_EXT_TO_CCD || (r.NoCategoryDesVars() && r.AllDesVarsTwoLevel()));
        break;
    case IDCD_D_OPTIMAL_NON_MIX:
        m_bNextEnabled = n >= 2;
        break;
    case IDCD_MIXTURE: {
        // The limit of 15 variables applies only when the region is not a simplex; the minimum of
        // three applies either way.
        const bool bSimplex = r.m_MixAndDOptDes.IsSimplexRegion();
        if (m_bMixVars)
            m_bNextEnabled = !(!bSimplex && nMix > 15) && nMix >= 3;
        else
            m_bNextEnabled =
                !(!bSimplex && n + nMix > 15) && n + nMix >= 3 && (r.m_nNumDesVarsExisting == 0 || n >= 1);
        break;
    }
    default:
        VCHECK_EXPR(false, "FALSE", "CExtDefDesVars::EnableControls() 1");
        m_bNextEnabled = false;
        break;
    }
}

// The same button deletes and restores, so its text follows the state of the selected variable.
void CExtDefDesVarsModel::UpdateDeleteText()
{
    const auto& vars = GetVarArray();
    const bool bDeleted = m_nSel >= 0 && m_nSel < int32_t(vars.size()) && vars[size_t(m_nSel)].m_bDelete;
    m_sDeleteText = bDeleted ? "Undelete" : "&Delete";
}

bool CExtDefDesVarsModel::OnSetActive()
{
    if (!CDefDesVarsModel::OnSetActive())
        return false;
    UpdateDeleteText();
    return true;
}

void CExtDefDesVarsModel::OnSelectionChanged(int32_t nSel)
{
    m_nSel = nSel >= 0 && nSel < int32_t(GetVarArray().size()) ? nSel : -1;
    UpdateDeleteText();
    EnableControls();
}

// Counts the variables before i that are not deleted. With A, B and C where B is deleted, C has
// row 1. The flag of variable i itself plays no part, so callers may change it before or after.
int32_t CExtDefDesVarsModel::ConstraintRowOf(int32_t i) const
{
    const auto& vars = m_bMixVars ? m_pMainObj->m_MixAndDOptDes.m_MixVarArray : m_pMainObj->m_DesVarArray;
    int32_t row = 0;
    for (int32_t k = 0; k < i && size_t(k) < vars.size(); ++k)
        row += vars[size_t(k)].m_bDelete ? 0 : 1;
    return row;
}

void CExtDefDesVarsModel::RemoveConstraintRow(int32_t i)
{
    CFloatArray& c = m_bMixVars ? m_pMainObj->m_MixAndDOptDes.GetConstrArray() : m_pMainObj->GetConstrArray();
    const int32_t row = ConstraintRowOf(i);
    // The last row does not belong to a variable and is never removed.
    if (c.Cols() == 0 || row >= c.Rows() - 1)
        return;
    CFloatArray n;
    n.SetSize(c.Rows() - 1, c.Cols());
    // k advances only for copied rows, which closes the gap left by the removed one.
    for (int32_t col = 0; col < c.Cols(); ++col)
        for (int32_t r = 0, k = 0; r < c.Rows(); ++r)
            if (r != row)
                n(k++, col) = c(r, col);
    c = n;
}

// Restores a row for an undeleted variable with zeros, so it takes no part in the constraints;
// coefficients it had before deletion do not come back.
void CExtDefDesVarsModel::InsertConstraintRow(int32_t i)
{
    CFloatArray& c = m_bMixVars ? m_pMainObj->m_MixAndDOptDes.GetConstrArray() : m_pMainObj->GetConstrArray();
    const int32_t row = ConstraintRowOf(i);
    // Row may equal the index of the last row; the new row then goes directly before it.
    if (c.Cols() == 0 || row > c.Rows() - 1)
        return;
    CFloatArray n;
    n.SetSize(c.Rows() + 1, c.Cols());
    for (int32_t col = 0; col < c.Cols(); ++col)
        for (int32_t r = 0, k = 0; r < n.Rows(); ++r)
            n(r, col) = r == row ? 0.0f : c(k++, col);
    c = n;
}

// Applies only when a fractional factorial is extended to a full factorial or central composite
// design. It counts the deleted variables, so it must run after m_bDelete has changed.
void CExtDefDesVarsModel::CentreSampleRule()
{
    CDesignDlgs& r = *m_pMainObj;
    if (r.GetExiType() != IDCD_FRACTFACT ||
        (r.GetExtend() != DES_EXT_TO_FULL && r.GetExtend() != DES_EXT_TO_CCD))
        return;
    const bool bAny = r.GetNumDeletedVars() > 0;
    r.SetUseSelectLevel(bAny);
    r.m_bDropExistingCenter = bAny;
}

// Three cases: a new variable is removed, a deleted one is restored, and an existing one is marked
// deleted.
void CExtDefDesVarsModel::OnDelete()
{
    CDesignDlgs& r = *m_pMainObj;
    std::vector<CVar>& vars = GetVarArray();
    if (m_nSel < 0 || m_nSel >= int32_t(vars.size()))
        return;
    const int32_t i = m_nSel;
    const bool bCcd = r.GetExtend() == DES_EXT_TO_CCD;
    CVar& v = vars[size_t(i)];
    if (v.IsNew()) {
        // Added during this extension: removed for good.
        RemoveModelVariable(i);
        RemoveConstraintRow(i);
        const int32_t nMix = int32_t(r.m_MixAndDOptDes.m_MixVarArray.size());
        // The erase may leave v referring to another variable or to none, so v must not be used
        // after this.
        DeleteVariable(vars, m_bMixVars ? 0 : nMix, true, true);
        // The selection stays at i, where the next variable now stands, or moves to the one
        // before; it becomes -1 when the list is empty.
        m_nSel = i < int32_t(vars.size()) ? i : i - 1;
        if (bCcd)
            ResetStarDistance();
        r.GetDefaultNumCenterPoints(true);
    } else if (v.m_bDelete) {
        // Center samples stand in the way of category and N-level variables, so those cannot be
        // restored while there are any. The extension to a central composite design is exempt.
        const bool bCentre = r.GetNumCenterPoints(NUM_TOTAL, false) > 0 && !bCcd;
        if (bCentre && v.GetDataType() == DT_CATEGORY) {
            plat::Hooks().MessageBox(
                "It is not possible to undelete this category variable because the design "
                "now contains center samples. ",
                plat::MB_OK | plat::MB_ICONINFORMATION, 0);
        } else if (bCentre && v.GetNumLevels() > 2) {
            plat::Hooks().MessageBox(
                "It is not possible to undelete this N-level variable because the design "
                "now contains center samples. ",
                plat::MB_OK | plat::MB_ICONINFORMATION, 0);
        } else {
            const int32_t nMix = int32_t(r.m_MixAndDOptDes.m_MixVarArray.size());
            // In the model terms the mixture components come first, so the index of a process
            // variable is shifted by their number.
            r.m_ModelTerms.InsertVariable(m_bMixVars ? i : nMix + i, true);
            v.m_bDelete = false;
            InsertConstraintRow(i);
            CentreSampleRule();
            r.GetDefaultNumCenterPoints(true);
            if (bCcd)
                ResetStarDistance();
        }
    } else {
        bool bGo = true;
        if (r.GetExiType() == IDCD_FRACTFACT && (r.GetExtend() == DES_EXT_TO_FULL || bCcd))
            bGo = m_RunDeleteDlg && m_RunDeleteDlg(v);
        if (bGo) {
            RemoveModelVariable(i);
            RemoveConstraintRow(i);
            v.m_bDelete = true;
            CentreSampleRule();
            r.GetDefaultNumCenterPoints(true);
            if (bCcd)
                ResetStarDistance();
        }
    }
    if (m_nSel >= 0 && size_t(m_nSel) < vars.size() && size_t(m_nSel) < m_Rows.size())
        m_Rows[size_t(m_nSel)] = GetListBoxString(vars[size_t(m_nSel)]);
    if (r.GetDesignType() == IDCD_FRACTFACT)
        r.m_nResolution = r.CalculateResolution();
    UpdateDeleteText();
    ShowInfo();
    EnableControls();
}

int32_t CExtDefDesVarsModel::OnWizardBack()
{
    // The base method is called for its effect only; the page to go to is chosen here.
    CDefineVarsModel::OnWizardBack();
    if (m_bFirstInSheet)
        return EndSheet(WIZ_BACK);
    return 6026;
}

// The base class does the work and names the next page; two of its pages are replaced by their
// counterparts for extensions, and other results pass through.
int32_t CExtDefDesVarsModel::OnWizardNext()
{
    const int32_t n = CDefDesVarsModel::OnWizardNext();
    if (n == 6003)
        return 6013;
    if (n == 6004)
        return 6014;
    return n;
}
