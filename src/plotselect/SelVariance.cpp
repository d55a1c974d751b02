/*
 * Turns the choices of a variance page into vector specifications that say which result matrix to
 * read, what is fixed or totalled, and which variables and component rows to take. ReInit reads
 * the bounds of a result and sets default choices, so it has to succeed before a page is
 * confirmed. A SetPlotSet overload then copies its page into the members and builds the
 * specifications from one name table, and the page getters hand those members back. Two-way and
 * three-way pages share members, so the meaning of a stored value depends on the page that wrote
 * it.
 */
#include "plotselect/SelVariance.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "results/Res3DData.h"
#include "results/ResData.h"

namespace {

// The code goes into the specification beside the name. In the X and Y rows the explained entry
// has the negated code of the residual one, but the three-way rows break this pattern (141 against
// 11), so a code can't be derived by changing the sign.
struct SRowNames {
    const char* sName;
    int32_t nCode;
};

// Per row and variance type (explained, residual): calibration total, validation total,
// calibration per variable, validation per variable.
constexpr SRowNames kNames[5][2][4] = {
    {{{"ExpXCalTot", -11}, {"ExpXValTot", -12}, {"ExpXCalVar", -15}, {"ExpXValVar", -16}},
     {{"ResXCalTot", 11}, {"ResXValTot", 12}, {"ResXCalVar", 15}, {"ResXValVar", 16}}},
    {{{"ExpYCalTot", -13}, {"ExpYValTot", -14}, {"ExpYCalVar", -17}, {"ExpYValVar", -18}},
     {{"ResYCalTot", 13}, {"ResYValTot", 14}, {"ResYCalVar", 17}, {"ResYValVar", 18}}},
    {{{"ExpXCalTotPer", 141}, {"ExpXValTotPer", 142}, {"", 0}, {"", 0}},
     {{"ResXCalTot", 11}, {"ResXValTot", 12}, {"", 0}, {"", 0}}},
    {{{"", 0}, {"", 0}, {"ExpPriXCalVar", -26}, {"ExpPriXValVar", -28}},
     {{"", 0}, {"", 0}, {"ResPriXCalVar", 139}, {"ResPriXValVar", 137}}},
    {{{"", 0}, {"", 0}, {"ExpSecXCalVar", -25}, {"ExpSecXValVar", -27}},
     {{"", 0}, {"", 0}, {"ResSecXCalVar", 140}, {"ResSecXValVar", 138}}},
};

/// The residual X variance per variable: X columns, of a three-way result primary X planes and
/// secondary X columns with names. The component rows are taken apart (no set).
constexpr SSelViewRead kErrRead{
    .sExpr = "pMatrixInfo", .sTag = "CSelErrPlot::ReInit,2", .dims = {{{M_COL, &SSelRanges::xs}}}};
constexpr SSelViewRead kErr3DRead{
    .sExpr = "pMatrixInfo",
    .sTag = "CSelErrPlot::ReInit,2",
    .dims = {{{M_PLN, &SSelRanges::xs, true}, {M_COL, &SSelRanges::sec, true}}}};

} // namespace

// The row indexes the table directly, so the order of ERow must match the rows of kNames; row and
// k are not checked. Name(Y, 2, 1) gives ResYCalVar with code 17, and Name(Y, 2, 0) gives
// ExpYCalVar with -17.
CSelErrPlot::SName CSelErrPlot::Name(ERow row, int32_t k, int32_t nVarianceType)
{
    if (nVarianceType != 0 && nVarianceType != 1)
        return {"", 0};
    const SRowNames& n = kNames[row][nVarianceType][k];
    return {n.sName, n.nCode};
}

// Follows m_r.pcs, so ReInit must have set the component bounds before a specification is built.
std::string CSelErrPlot::PCRange() const
{
    return IntervalText(m_r.pcs.nFirst, m_r.pcs.nLast);
}

// The fixed dimension stands at index 0 and the totalled one is given as the text "0" with kind 0,
// so no choice of variables enters. The rows run over the components.
CVectorSpec CSelErrPlot::Total(SName n, int32_t nFixedDim, int32_t nTotalDim) const
{
    return Vec(n.sName, n.nCode, nFixedDim, 0, {nTotalDim, "0", 0}, {M_ROW, PCRange(), VEC_PCS});
}

// Same layout as Total, but one dimension carries the chosen variables and their kind. The
// component text is a parameter because the RMSE page uses a range of its own.
CVectorSpec CSelErrPlot::PerVar(SName n, int32_t nFixedDim, int32_t nFixedIndex, int32_t nVarDim,
                                const std::string& sVars, int32_t nKind, const std::string& sPCs) const
{
    return Vec(n.sName, n.nCode, nFixedDim, nFixedIndex, {nVarDim, sVars, nKind}, {M_ROW, sPCs, VEC_PCS});
}

// Writes four entries without a check, so the caller must pass room for them. Their order is that
// of column k in the name table.
void CSelErrPlot::FourSpecs(CVectorSpec* pSpecs, ERow row, int32_t t, const std::string& sVars,
                            int32_t nKind) const
{
    pSpecs[0] = Total(Name(row, 0, t), M_PLN, M_COL);
    pSpecs[1] = Total(Name(row, 1, t), M_PLN, M_COL);
    pSpecs[2] = PerVar(Name(row, 2, t), M_PLN, 0, M_COL, sVars, nKind, PCRange());
    pSpecs[3] = PerVar(Name(row, 3, t), M_PLN, 0, M_COL, sVars, nKind, PCRange());
}

// If the result is refused or view 15 can't be read, the method returns before the page choices
// are touched. The component rows are taken before the branches, which set the defaults for the
// two kinds of result.
void CSelErrPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!TakeResult(sName, pRes))
        return;
    // The two-way read asks for no names, so names from an earlier three-way result would
    // otherwise stay beside the new variables.
    m_r.xs.names.clear();
    m_r.sec.names.clear();
    const bool b3D = m_nFTC == FTC_RES_3DPLS;
    const CMatrix* m = ReadView(*pRes, 15, b3D ? kErr3DRead : kErrRead);
    if (!m)
        return;
    const SBounds pcs = RowBounds(*m);
    m_r.pcs.nFirst = pcs.nFirst;
    m_r.pcs.nLast = pcs.nLast;
    if (b3D)
        ReInitThreeWay(*pRes);
    else
        ReInitTwoWay(*pRes);
}

void CSelErrPlot::ReInitTwoWay(CResData& res)
{
    m_KeepOutXVarSet = res.GetKeepOutXVarSet();
    ReInitY(res);
    m_sXVarText = m_r.xs.set.GetIntervalString();
    // In the two-way numbering 0 is X and 1 is Y; a PCA result has no Y variance, so it starts
    // with X.
    m_nVarType = m_nFTC == FTC_RES_PCA ? 0 : 1;
    m_bTotal = true;
    m_bVarsGiven = false;
    m_bXTotal = m_bYTotal = true;
    m_bYVarsGiven = m_bXVarsGiven = false;
}

void CSelErrPlot::ReInitThreeWay(CResData& res)
{
    auto* p3 = dynamic_cast<CRes3DData*>(&res);
    // The primary keep-out set is asked of CRes3DData, and a result of another class gives an
    // empty set. The general X keep-out set serves the secondary variables here.
    m_KeepOutXVarSet = p3 ? p3->GetKeepOutPriXVarSet() : CSet();
    m_KeepOutSecXVarSet = res.GetKeepOutXVarSet();
    ReInitY(res);
    m_sXVarText = m_r.xs.set.GetIntervalString();
    m_PriXVarSelSet = m_r.xs.set;
    m_SecXVarSelSet = m_r.sec.set;
    // In the three-way numbering 0 is the X total, 1 the primary and 2 the secondary X variables,
    // and 3 is Y. The same 1 means Y on the two-way page.
    m_nVarType = 1;
    m_bTotal = true;
    m_bVarsGiven = false;
    m_bPriXTotal = m_bSecXTotal = true;
    m_bPriXVarsGiven = m_bSecXVarsGiven = false;
}

// Y is optional: a result without view 17 just gets a false flag and an empty text. A view without
// a matrix fails the check and then also counts as having no Y.
void CSelErrPlot::ReInitY(CResData& res)
{
    const auto yview = ResultView(res, 17);
    m_bHasY = yview != nullptr;
    m_sYVarText.clear();
    if (!m_bHasY)
        return;
    const CMatrix* my = yview->GetMatrixPtr();
    if (!VCHECK_EXPR(my != nullptr, "pMatrix", "CSelErrPlot::ReInit,3")) {
        m_bHasY = false;
        return;
    }
    TakeRange(ColBounds(*my), m_r.ys);
    m_KeepOutYVarSet = res.GetKeepOutYVarSet();
    m_sYVarText = m_r.ys.set.GetIntervalString();
}

// sVariables decides just whether variables count as given; those plotted come from the X or Y set
// text. A failed check of the variance type doesn't stop the method, since Name turns such a type
// into empty names.
void CSelErrPlot::SetPlotSet(const SErrXorYPage& page)
{
    TakeTexts(page, 0);
    m_nVarType = page.nXorY;
    m_bTotal = page.bTotal;
    m_bVarsGiven = !page.sVariables.empty();
    ERow row = X;
    std::string sVars;
    int32_t nKind = 0;
    bool bRow = true;
    if (page.nXorY == 0) {
        sVars = page.sXVarSet;
        nKind = VEC_XVARS;
        VCHECK(page.nVarianceType == 0 || page.nVarianceType == 1, "CSelErrPlot::SetPlotSet-1,1");
    } else if (page.nXorY == 1) {
        row = Y;
        sVars = page.sYVarSet;
        nKind = VEC_YVARS;
        VCHECK(page.nVarianceType == 0 || page.nVarianceType == 1, "CSelErrPlot::SetPlotSet-1,2");
    } else {
        bRow = VCHECK(false, "CSelErrPlot::SetPlotSet-1,3");
    }
    // Without a row every name is empty (as for a variance type other than 0 and 1).
    FourSpecs(m_OneVarSpec.data(), row, bRow ? page.nVarianceType : -1, sVars, nKind);
}

// X fills entries 0 to 3 and Y entries 4 to 7 in the same inner order: for residual variance entry
// 0 is ResXCalTot and entry 4 is ResYCalTot.
void CSelErrPlot::SetPlotSet(const SErrXandYPage& page)
{
    TakeTexts(page, 1);
    m_bXTotal = page.bXTotal;
    m_bYTotal = page.bYTotal;
    m_bYVarsGiven = !page.sYVarSet.empty();
    m_bXVarsGiven = !page.sXVarSet.empty();
    VCHECK(page.nVarianceType == 0 || page.nVarianceType == 1, "CSelErrPlot::SetPlotSet-2,1");
    FourSpecs(&m_TwoVarSpec[0], X, page.nVarianceType, page.sXVarSet, VEC_XVARS);
    FourSpecs(&m_TwoVarSpec[4], Y, page.nVarianceType, page.sYVarSet, VEC_YVARS);
}

// The stored variance type and X text are left alone here, so they survive from the page confirmed
// before; TakeTexts would replace them.
void CSelErrPlot::SetPlotSet(const SErrRmsePage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_nMode = 2;
    m_sYVarText = page.sYVarSet;
    // The range starts at component 1 even if the rows start earlier: with bounds 0 to 5 the
    // variance pages cover 0 to 5 and this one 1 to 5.
    const std::string sPCs = IntervalText(1, m_r.pcs.nLast);
    m_RmseSpec[0] = PerVar({"RMSECal", 47}, M_PLN, 0, M_COL, page.sYVarSet, VEC_YVARS, sPCs);
    m_RmseSpec[1] = PerVar({"RMSEVal", 48}, M_PLN, 0, M_COL, page.sYVarSet, VEC_YVARS, sPCs);
}

void CSelErrPlot::SetPlotSet(const SErrX1andX2Page& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_nMode = 1;
    m_bPriXTotal = page.bPriXTotal;
    m_bSecXTotal = page.bSecXTotal;
    m_nVarianceType = page.nVarianceType;
    m_bPriXVarsGiven = !page.sPriXVarSet.empty();
    m_bSecXVarsGiven = !page.sSecXVarSet.empty();
    m_nPriXVarNo = LeadingNumber(page.sPriXVarNo);
    m_nSecXVarNo = LeadingNumber(page.sSecXVarNo);
    m_PriXVarSelSet = CSet(page.sPriXVarSet);
    m_SecXVarSelSet = CSet(page.sSecXVarSet);
    VCHECK(page.nVarianceType == 0 || page.nVarianceType == 1, "CSelErrPlot::SetPlotSet-2,1");
    const int32_t t = page.nVarianceType;
    // Plot 1: the primary variables at one secondary variable; plot 2 the other way round.
    m_PriSecSpec[0] = Total(Name(X3D, 0, t), M_COL, M_PLN);
    m_PriSecSpec[1] = Total(Name(X3D, 1, t), M_COL, M_PLN);
    // The names come from the plain X row because the X3D row has none per variable. With
    // secondary variable 3, column 3 is fixed and the planes run over the primary variables;
    // entries 6 and 7 below swap the two roles.
    m_PriSecSpec[2] =
        PerVar(Name(X, 2, t), M_COL, m_nSecXVarNo, M_PLN, page.sPriXVarSet, VEC_PRIXVARS, PCRange());
    m_PriSecSpec[3] =
        PerVar(Name(X, 3, t), M_COL, m_nSecXVarNo, M_PLN, page.sPriXVarSet, VEC_PRIXVARS, PCRange());
    m_PriSecSpec[4] = Total(Name(X3D, 0, t), M_PLN, M_COL);
    m_PriSecSpec[5] = Total(Name(X3D, 1, t), M_PLN, M_COL);
    m_PriSecSpec[6] =
        PerVar(Name(X, 2, t), M_PLN, m_nPriXVarNo, M_COL, page.sSecXVarSet, VEC_SECXVARS, PCRange());
    m_PriSecSpec[7] =
        PerVar(Name(X, 3, t), M_PLN, m_nPriXVarNo, M_COL, page.sSecXVarSet, VEC_SECXVARS, PCRange());
}

void CSelErrPlot::SetPlotSet(const SErrXorYPage3D& page)
{
    TakeTexts(page, 0);
    m_nVarType = page.nVarType;
    m_bTotal = page.bTotal;
    m_bVarsGiven = !page.sVariables.empty();
    m_nPriXVarNo = LeadingNumber(page.sPriXVarNo);
    m_nSecXVarNo = LeadingNumber(page.sSecXVarNo);
    // One text serves primary and secondary variables alike on this page, so both selection sets
    // are made from it.
    m_PriXVarSelSet = CSet(page.sXVarSet);
    m_SecXVarSelSet = m_PriXVarSelSet;
    m_nPlotType = page.nPlotType;
    m_bYVarsGiven = !page.sXVarSet.empty();
    const int32_t t = page.nVarianceType;
    const bool bType = t == 0 || t == 1;
    // Totals belong in entries 0 and 1, per-variable data in 2 and 3. Cases 0 to 2 write just the
    // pair their name row has entries for, and the other pair keeps its earlier content.
    switch (page.nVarType) {
    case 0:
        VCHECK(bType, "CSelErrPlot3D::SetPlotSet-1,1");
        m_OneVarSpec[0] = Total(Name(X3D, 0, t), M_PLN, M_COL);
        m_OneVarSpec[1] = Total(Name(X3D, 1, t), M_PLN, M_COL);
        break;
    case 1:
    case 2: {
        VCHECK(bType, "CSelErrPlot3D::SetPlotSet-1,1");
        // Type 2 with residual variance, for example, gives ResSecXCalVar (140) and ResSecXValVar
        // (138).
        const ERow row = page.nVarType == 1 ? PRI3D : SEC3D;
        const int32_t nKind = page.nVarType == 1 ? VEC_PRIXVARS : VEC_SECXVARS;
        m_OneVarSpec[2] = PerVar(Name(row, 2, t), M_PLN, 0, M_COL, page.sXVarSet, nKind, PCRange());
        m_OneVarSpec[3] = PerVar(Name(row, 3, t), M_PLN, 0, M_COL, page.sXVarSet, nKind, PCRange());
        break;
    }
    case 3:
        VCHECK(bType, "CSelErrPlot3D::SetPlotSet-1,2");
        FourSpecs(m_OneVarSpec.data(), Y, t, page.sYVarSet, VEC_YVARS);
        break;
    default:
        VCHECK(false, "CSelErrPlot3D::SetPlotSet-1,3");
        break;
    }
}

SErrXorYPage CSelErrPlot::GetXorYPage() const
{
    SErrXorYPage p;
    p.out = CurrentOutcome();
    // A stored 2 or 3 from the three-way numbering becomes 0 (X) here.
    p.nXorY = m_nVarType == 1 ? 1 : 0;
    p.bTotal = m_bTotal;
    p.sXVarSet = m_sXVarText;
    p.sYVarSet = m_sYVarText;
    // The variable field of the page is not stored; it is rebuilt from the text of the chosen side
    // if variables were given.
    p.sVariables = m_bVarsGiven ? (p.nXorY == 0 ? m_sXVarText : m_sYVarText) : std::string();
    p.nVarianceType = m_nVarianceType;
    return p;
}

SErrXandYPage CSelErrPlot::GetXandYPage() const
{
    // The values are matched by position, so their order must follow that of SErrXandYPage.
    return {CurrentOutcome(), m_bXTotal, m_bYTotal, m_sXVarText, m_sYVarText, m_nVarianceType};
}

SErrRmsePage CSelErrPlot::GetRmsePage() const
{
    return {CurrentOutcome(), m_sYVarText};
}

SErrXorYPage3D CSelErrPlot::GetXorYPage3D() const
{
    SErrXorYPage3D p;
    p.out = CurrentOutcome();
    p.nVarType = m_nVarType;
    p.bTotal = m_bTotal;
    // A number of 0 or less counts as not chosen, and the first variable of the range is offered
    // instead: with 0 stored and a range from 1, the page shows 1.
    p.sPriXVarNo = NumText(m_nPriXVarNo > 0 ? m_nPriXVarNo : m_r.xs.nFirst);
    p.sSecXVarNo = NumText(m_nSecXVarNo > 0 ? m_nSecXVarNo : m_r.sec.nFirst);
    p.nPlotType = m_nPlotType;
    p.sXVarSet = m_sXVarText;
    p.sYVarSet = m_sYVarText;
    p.sVariables = m_bVarsGiven ? (m_nVarType == 3 ? m_sYVarText : m_sXVarText) : std::string();
    p.nVarianceType = m_nVarianceType;
    return p;
}

SErrX1andX2Page CSelErrPlot::GetX1andX2Page() const
{
    SErrX1andX2Page p;
    p.out = CurrentOutcome();
    p.bPriXTotal = m_bPriXTotal;
    p.bSecXTotal = m_bSecXTotal;
    // These texts come from the selection sets and not from m_sXVarText, because this page needs a
    // separate choice for each of the two X directions.
    p.sPriXVarSet = m_PriXVarSelSet.GetIntervalString();
    p.sSecXVarSet = m_SecXVarSelSet.GetIntervalString();
    p.sPriXVarNo = NumText(m_nPriXVarNo > 0 ? m_nPriXVarNo : m_r.xs.nFirst);
    p.sSecXVarNo = NumText(m_nSecXVarNo > 0 ? m_nSecXVarNo : m_r.sec.nFirst);
    p.nVarianceType = m_nVarianceType;
    return p;
}
