// Response surfaces of the result viewer: the parameters taken from the plot record, the three grid
// builders (two process variables, three mixture components on a triangle, one component against a
// process variable) and the model evaluated on the 25 x 25 grid.
//
// The border of the region is held as one vertex per row (grid x, grid y), as the matrix layouts
// read it. Constraint rows are addressed by variable number throughout, the constant in the last
// row, so a model that leaves a main variable out reads the same rows as one that uses them all.

#include "base/Assert.h"
#include "base/Codes.h"
#include "datatable/InteractionArray.h"
#include "design/DoptArray.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "matrix/VarProps.h"
#include "numeric/Msg.h"
#include "plotting/DocData.h"
#include "plotting/Layout.h"
#include "plotting/PlotTypes.h"
#include "plotting/ViewerContext.h"
#include "results/ResData.h"
#include "sets/InteractionTermSet.h"
#include "store/UserDefs.h"
#include "viewer/PreViewerDoc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Number of steps between the 25 nodes along one side. It has to stay RESP_SURF_DIM - 1, since
// grid coordinates run from 0 to this value.
constexpr float kSteps = 24.0f;
// Slack for the mixture against process surface: a constraint value counts as broken only below
// -0.00001, so that rounding on a bound does not cut the region.
constexpr float kDoptTol1 = 1e-5f;
constexpr const char* kNoRegion = "The constraints leave no region to plot.";

/// Element (constraint v, row k) of the constraint matrix; 0 outside it.
float Constraint(const CMatrix& M, int32_t v, int32_t k)
{
    // Constraints are the columns and variables the rows, both from 0. Reading 0 outside the
    // matrix makes a variable without a row drop out of the sum.
    if (v < 0 || v >= M.GetWidth() || k < 0 || k >= M.GetHeight())
        return 0.0f;
    return M.GetValue(M.GetStartCol() + v, M.GetStartRow() + k, M.GetStartPln());
}

// A null or empty matrix counts as 0 constraints, and the loops over constraints then never touch
// the pointer.
int32_t NumConstraints(const CMatrix* M)
{
    return M && !M->IsEmpty() ? M->GetWidth() : 0;
}

/// The constant row of the constraint matrix.
int32_t ConstantRow(const CMatrix& M)
{
    return M.GetHeight() - 1;
}

/// Position (from 0) of a 0-based variable in a set of 1-based members; -1 when absent.
int32_t PositionOf(const CSet& s, int32_t nVar)
{
    // The set counts members and positions from 1, hence the two shifts. In the set {2, 5}
    // variable 4 is member 5 at position 2, so the result is 1, which is also its column in the
    // grid.
    return s.GetIndexFromMember(nVar + 1) - 1;
}

/// A row of a result matrix into a 1 x n array: the rows and columns given (null: all).
bool ReadRow(CResData& res, int32_t nID, int32_t nPlnOffset, const CSet* pRows, const CSet* pCols,
             CFloatArray& out, std::unique_ptr<CMatrixInfo>* pKeep = nullptr)
{
    // A missing matrix or a plane outside its depth returns false and leaves the output array as
    // it was.
    std::unique_ptr<CMatrixInfo> view = res.CreateMatrixInfo(nID, false);
    if (!view || !view->GetMatrixPtr())
        return false;
    const CMatrix& m = view->GetMatrix();
    if (nPlnOffset < 0 || nPlnOffset >= m.GetDepth())
        return false;
    m.CopyToArray(&out, m.GetStartPln() + nPlnOffset, pRows, pCols);
    // The data has been copied by now, so the view may end here; a caller that still needs it
    // takes over ownership through pKeep.
    if (pKeep)
        *pKeep = std::move(view);
    return true;
}

} // namespace

// Gives 0 to 25 as A to Z and 26 to 51 as a to z, so 27 is b. Other numbers, negative ones
// included, give a question mark.
std::string GetDesignVarLetter(int32_t n)
{
    if (n >= 0 && n <= 25)
        return std::string(1, char('A' + n));
    if (n >= 26 && n <= 51)
        return std::string(1, char('a' + (n - 26)));
    return "?";
}

// Reads the number a text begins with: "  3, 5" gives 3 and "-2" gives -2. An empty text, a lone
// sign or a text that starts with a letter gives 0, which the caller takes as no response.
int32_t LeadingResponseNumber(const std::string& s)
{
    size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos)
        return 0;
    bool bNeg = false;
    if (s[i] == '+' || s[i] == '-') {
        bNeg = s[i] == '-';
        ++i;
    }
    int64_t n = 0;
    bool bDigits = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        bDigits = true;
        // The cap is applied at each digit, so a long row of digits can overflow neither the
        // 64-bit sum nor the 32-bit result.
        n = std::min<int64_t>(n * 10 + (s[i] - '0'), 1'000'000'000);
    }
    if (!bDigits)
        return 0;
    return static_cast<int32_t>(bNeg ? -n : n);
}

// --- parameters -------------------------------------------------------------------------------------

void CPreViewerDoc::SetupParametersRS(const SRSurfChoices& sel, bool bOverview)
{
    // Stores the choices and unpacks them into the document data, where the grid builders read
    // them. With bOverview false the axes and values come straight from the choices; otherwise
    // they are derived from the result's options and the default axes. MakeResponseSurface2D
    // refuses to run until this has been done once.
    m_RSurf = sel;
    m_bRSurfSet = true;
    CDocData& d = m_DocData;
    // A negative count is treated as 0, which gives empty arrays instead of a negative size.
    const int32_t nX = std::max(d.m_nNumXVar, 0);
    d.m_afFixedValuesRS.SetSize(nX, 1);
    d.m_afLowRS.SetSize(nX, 1);
    d.m_afHighRS.SetSize(nX, 1);
    if (!bOverview) {
        d.m_nYVarRS = sel.nYVar;
        d.m_nX1RS = sel.nX1;
        d.m_nX2RS = sel.nX2;
        d.m_nX3RS = sel.nX3;
        for (int32_t i = 0; i < nX; ++i) {
            const size_t k = size_t(i);
            float f = 0.0f;
            if (k < sel.fixedValues.size())
                f = sel.fixedValues[k].bCategory ? float(sel.fixedValues[k].nLevel - 1)
                                                 : sel.fixedValues[k].fValue;
            d.m_afFixedValuesRS(i, 0) = f;
            d.m_afLowRS(i, 0) = k < sel.varRanges.size() ? sel.varRanges[k].fLow : 0.0f;
            d.m_afHighRS(i, 0) = k < sel.varRanges.size() ? sel.varRanges[k].fHigh : 0.0f;
        }
    } else {
        // The response of the result's options; a text that names none shows the first.
        const std::string sY = m_ResDepOpt.GetYVariables();
        int32_t nY = LeadingResponseNumber(sY);
        const int32_t nResponses = int32_t(sel.defaultAxes.size());
        // The upper limit is tested only when default axes exist, because their count is the only
        // number of responses known here. With three responses the text "5" falls back to response
        // 1.
        if (nY < 1 || (nResponses > 0 && nY > nResponses)) {
            InformationMsg("The Y-variables \"%s\" do not start with the number of a response: "
                           "response 1 is shown.",
                           sY.c_str());
            nY = 1;
        }
        d.m_nYVarRS = nY;
        d.m_nX3RS = -1;
        // Axis numbers in the choices count from 1, and -1 means none. The test also requires an
        // entry in xVarProps.
        const auto valid = [&](int32_t v) {
            return v >= 1 && v <= nX && size_t(v - 1) < sel.xVarProps.size();
        };
        const size_t y = size_t(nY - 1);
        std::array<int32_t, 2> ax{-1, -1};
        if (y < sel.defaultAxes.size())
            ax = sel.defaultAxes[y];
        m_RSurf.nSurfaceType = ST_PROCESS;
        // Three attempts in order: the default process axes, then the default mixture axes, then
        // the first two continuous process variables. Equal numbers are rejected, since a surface
        // needs different axes.
        if (!valid(ax[0]) || !valid(ax[1]) || ax[0] == ax[1]) {
            std::array<int32_t, 3> mx{-1, -1, -1};
            if (y < sel.defaultMixAxes.size())
                mx = sel.defaultMixAxes[y];
            if (valid(mx[0]) && valid(mx[1]) && valid(mx[2]) && mx[0] != mx[1] && mx[1] != mx[2] &&
                mx[0] != mx[2]) {
                // A design of mixture components only: the three most significant on the triangle.
                m_RSurf.nSurfaceType = ST_MIXTURE;
                // The pair stays counted from 1 until the common conversion below, whereas the
                // third axis is converted here at once.
                ax = {mx[0], mx[1]};
                d.m_nX3RS = mx[2] - 1;
            } else {
                // Ranks not known: the first two continuous process variables.
                ax = {-1, -1};
                int32_t k = 0;
                for (int32_t i = 0; i < nX && i < int32_t(sel.xVarProps.size()) && k < 2; ++i) {
                    const CVarProps* p = sel.xVarProps[size_t(i)];
                    // Category and mixture variables cannot serve as a free continuous axis. If
                    // fewer than two variables qualify, the rest of the pair stays at -1.
                    if (p && !p->IsCategoryVar() && !p->IsMixtureVar())
                        ax[size_t(k++)] = i + 1;
                }
            }
        }
        // Converts to numbers from 0: axes 3 and 1 become 2 and 0, and a missing axis becomes -2,
        // which MakeResponseSurface2D sees as negative and answers with no surface. The values
        // also go back to m_RSurf, because the surface type is read from there and the axes from
        // the document data.
        m_RSurf.nX1 = d.m_nX1RS = ax[0] - 1;
        m_RSurf.nX2 = d.m_nX2RS = ax[1] - 1;
        m_RSurf.nX3 = d.m_nX3RS;
        m_RSurf.nYVar = nY;
        for (int32_t i = 0; i < nX; ++i) {
            const size_t k = size_t(i);
            const bool bCat = k < sel.fixedValues.size() && sel.fixedValues[k].bCategory;
            const SRSurfChoices::SOverview o =
                k < sel.overviewRanges.size() ? sel.overviewRanges[k] : SRSurfChoices::SOverview{};
            // In the overview a category is held at its first level, index 0, and any other
            // variable at its centre value. A variable without overview entry takes the defaults
            // of SOverview.
            d.m_afFixedValuesRS(i, 0) = bCat ? 0.0f : o.fCentre;
            d.m_afLowRS(i, 0) = o.fLow;
            d.m_afHighRS(i, 0) = o.fHigh;
        }
    }
    // The component number counts from 1 and becomes a plane offset from 0 later. It has an effect
    // only when the flag below is set.
    d.m_nPCRS = sel.nPC;
    d.m_bUsePCRS = sel.bUsePC ? 1 : 0;
}

// --- fixed variables in the header --------------------------------------------------------------------

void CPreViewerDoc::AppendFixedHeaderRS(int32_t nListed, int32_t v, bool bLetter, const CMatrixInfo* pXRaw)
{
    // Adds one "name = value" entry to the header. The text before the list must already be there,
    // since this method only appends.
    CDocData& d = m_DocData;
    if (nListed > 0)
        d.m_sHeaderRS += ", ";
    if (bLetter)
        d.m_sHeaderRS += GetDesignVarLetter(v);
    else if (size_t(v) < m_RSurf.xVarNames.size())
        d.m_sHeaderRS += m_RSurf.xVarNames[size_t(v)];
    const float f = d.m_afFixedValuesRS(v, 0);
    // The properties stored with the result come first; those in the choices are the substitute
    // when the result has no raw X matrix or no column properties.
    const CVarProps* pProps = nullptr;
    if (pXRaw && pXRaw->GetMatrixPtr() && pXRaw->HasColProps())
        pProps = pXRaw->GetColProps(pXRaw->GetMatrix().GetStartCol() + v);
    if (!pProps && size_t(v) < m_RSurf.xVarProps.size())
        pProps = m_RSurf.xVarProps[size_t(v)];
    // A fixed category is held at a level index; any other variable at a value, also one with levels.
    std::string sValue;
    if (pProps && (pProps->IsCategoryVar() || pProps->GetVarLevelType() == VL_REAL_VALUE))
        sValue = pProps->FormatCellValue(f, ViewerMixCompUnit(), false);
    else if (pProps && pProps->IsMixtureVar() && ViewerMixCompUnit() == MCU_PERCENTAGES)
        sValue = FormatPlotValue(f * 100.0f);
    else
        sValue = FormatPlotValue(f);
    d.m_sHeaderRS += " = " + sValue;
}

void CPreViewerDoc::FillFixedColumnsRS(CFloatArray& grid, const CSet& used, const std::vector<bool>& varied,
                                       bool bCoded)
{
    // Writes the constant columns of the grid and lists their variables in the header. Columns
    // follow the position u in the used set, while values and ranges are looked up by the variable
    // number v; the two differ as soon as a variable is kept out.
    CDocData& d = m_DocData;
    std::unique_ptr<CMatrixInfo> xraw =
        d.m_pResData ? d.m_pResData->CreateMatrixInfo(1, false) : std::unique_ptr<CMatrixInfo>();
    const int32_t nUsed = used.GetSize();
    int32_t nFixed = 0;
    // A first pass counts the fixed variables, because the choice between letters and names has to
    // be the same for the whole list. Names are kept for one or two; a design with more uses
    // letters for its main variables.
    for (int32_t u = 0; u < nUsed; ++u)
        if (!(size_t(u) < varied.size() && varied[size_t(u)]))
            ++nFixed;
    const bool bLetters = nFixed > 2 && d.m_bIsDesign;
    int32_t m = 0;
    for (int32_t u = 0; u < nUsed; ++u) {
        if (size_t(u) < varied.size() && varied[size_t(u)])
            continue;
        const int32_t v = used.GetMemberFromIndex(u + 1) - 1;
        float w = d.m_afFixedValuesRS(v, 0);
        // A coded grid needs the fixed value on the -1 to 1 scale of its axis columns: 15 in a
        // range of 10 to 20 becomes 0. The header still shows the value in the variable's own
        // unit, as it reads the unscaled array.
        if (bCoded)
            w = ChangeScale(w, d.m_afLowRS(v, 0), d.m_afHighRS(v, 0), -1.0f, 1.0f);
        for (int32_t k = 0; k < RESP_SURF_DIM * RESP_SURF_DIM; ++k)
            grid(k, u) = w;
        // Entries 0 to 10 are listed, eleven in total, and the dots below mark that more are
        // fixed. The columns beyond them are still filled.
        if (m <= 10)
            AppendFixedHeaderRS(m, v, bLetters && v < d.m_nNumMainXVar, xraw.get());
        ++m;
    }
    if (nFixed > 11)
        d.m_sHeaderRS += "...";
}

// --- two process variables -------------------------------------------------------------------------------

bool CPreViewerDoc::CreateRSProcessCoords(CFloatArray& grid, const CSet& used, int32_t nX1, int32_t nX2)
{
    // Builds the rectangular grid for two process variables in four steps: reduce the constraints
    // to the plane of the axes, find the corners of the region, stretch the grid over its bounding
    // box, and mark the nodes outside. If there is no region it reports this and returns false,
    // with part of the document data already changed.
    CDocData& d = m_DocData;
    CResData* pRes = d.m_pResData;
    const char* tag = "CPreViewerDoc::CreateRSProcessCoords";
    if (!VCHECK_EXPR(pRes != nullptr, "m_pResData != NULL", tag))
        return false;
    // For an analysis of effects the grid values are written on the -1 to 1 scale; other results
    // get them in the variables' own units.
    const bool bCoded = pRes->GetFileTypeCode() == FTC_RES_ANALYSIS_OF_EFFECTS;
    const int32_t nK = used.GetSize(), nKE = pRes->GetNumUsedXVar();
    // Positions in the used set, which are grid columns. An axis that has been kept out of the
    // model gives -1 and stops here.
    const int32_t nX1U = PositionOf(used, nX1), nX2U = PositionOf(used, nX2);
    if (!VCHECK_EXPR(nX1U >= 0, "nX1U >= 0", "CPreViewerDoc::CreateRSProcessCoords-1") ||
        !VCHECK_EXPR(nX2U >= 0, "nX2U >= 0", "CPreViewerDoc::CreateRSProcessCoords-2") ||
        !VCHECK_EXPR(size_t(std::max(nX1, nX2)) < m_RSurf.xVarNames.size(), "pos != NULL",
                     "CPreViewerDoc::CreateRSProcessCoords-3") ||
        !VCHECK_EXPR(size_t(std::max(nX1, nX2)) < m_RSurf.varRanges.size(), "pos != NULL",
                     "CPreViewerDoc::CreateRSProcessCoords-3"))
        return false;
    d.m_nSurfaceTypeRS = ST_PROCESS;
    d.m_asVarNamesRS.clear();
    d.m_sAxis1NameRS = m_RSurf.xVarNames[size_t(nX1)];
    d.m_sAxis2NameRS = m_RSurf.xVarNames[size_t(nX2)];
    d.m_asVarNamesRS = {d.m_sAxis1NameRS, d.m_sAxis2NameRS};

    // The constraints in the plane of the two axes, the fixed variables folded into the constant.
    const CMatrix* M = m_RSurf.pMLConstraints;
    const int32_t nC = NumConstraints(M);
    // At least one column is allocated, also without constraints; the real count nC is passed on
    // separately.
    CFloatArray C(3, std::max(nC, 1));
    C.Fill(0.0f);
    for (int32_t c = 0; c < nC; ++c) {
        C(0, c) = Constraint(*M, c, nX1);
        C(1, c) = Constraint(*M, c, nX2);
        float f = Constraint(*M, c, ConstantRow(*M));
        // Fixed variables are constants in this plane, so their terms join the constant. For x1 +
        // x2 + 2 x3 - 10 with x3 fixed at 3, the constant becomes -4 and x1 + x2 must reach 4. A
        // constraint is met when its sum is not negative.
        for (int32_t u = 0; u < nK; ++u) {
            if (u == nX1U || u == nX2U)
                continue;
            const int32_t v = used.GetMemberFromIndex(u + 1) - 1;
            // The last row holds the constant and not a coefficient, so a variable number that
            // reaches it must not be read as one.
            if (v < ConstantRow(*M))
                f += Constraint(*M, c, v) * d.m_afFixedValuesRS(v, 0);
        }
        C(2, c) = f;
    }

    // The corners of the region.
    const SRSurfChoices::SRange r1 = m_RSurf.varRanges[size_t(nX1)], r2 = m_RSurf.varRanges[size_t(nX2)];
    // Written with a negation so that a range with a missing bound that is not a number is refused
    // as well as an empty or reversed one.
    if (!(r1.fLow < r1.fHigh) || !(r2.fLow < r2.fHigh)) {
        InformationMsg("%s", kNoRegion);
        return false;
    }
    CDoptArray dopt;
    // One row per axis with its low and high value: the corners of the rectangle from which the
    // constraints cut the region.
    auto levels = std::make_unique<CFloatArray>(2, 2);
    (*levels)(0, 0) = r1.fLow;
    (*levels)(0, 1) = r1.fHigh;
    (*levels)(1, 0) = r2.fLow;
    (*levels)(1, 1) = r2.fHigh;
    dopt.Initialize3(std::make_unique<std::vector<int32_t>>(std::vector<int32_t>{2, 2}), std::move(levels), C,
                     nC, nC + 6);
    // A constraint that no point of the rectangle meets is left out by the vertex search: no region.
    const bool bInconsistent = dopt.CalcVertices(false) == 1;
    // Receives the vertex rows in the order in which neighbours follow each other, so that the
    // border can be drawn from point to point.
    std::vector<int32_t> order;
    dopt.SortNeighbourVertices(&order);
    const int32_t n = int32_t(order.size());
    // The limits start at the opposite ends, so that the first vertex replaces them all.
    float xlo = r1.fHigh, xhi = r1.fLow, ylo = r2.fHigh, yhi = r2.fLow;
    for (int32_t k = 0; k < n; ++k) {
        const float x = dopt(order[size_t(k)], 0), y = dopt(order[size_t(k)], 1);
        xlo = std::min(xlo, x);
        xhi = std::max(xhi, x);
        ylo = std::min(ylo, y);
        yhi = std::max(yhi, y);
    }
    // An area needs at least three corners and an extent along both axes; the extents are divisors
    // further down.
    if (bInconsistent || n < 3 || !(xlo < xhi) || !(ylo < yhi)) {
        InformationMsg("%s", kNoRegion);
        return false;
    }
    d.m_fMin1RS = xlo;
    d.m_fMax1RS = xhi;
    d.m_fMin2RS = ylo;
    d.m_fMax2RS = yhi;
    // Maps a grid position (gx, gy, 1) to the axis values. With a first axis from 10 to 34 the
    // step is 1, so position 12 stands for 22.
    d.m_afGridToValueRS.SetSize(2, 3);
    d.m_afGridToValueRS(0, 0) = (xhi - xlo) / kSteps;
    d.m_afGridToValueRS(0, 1) = 0.0f;
    d.m_afGridToValueRS(0, 2) = xlo;
    d.m_afGridToValueRS(1, 0) = 0.0f;
    d.m_afGridToValueRS(1, 1) = (yhi - ylo) / kSteps;
    d.m_afGridToValueRS(1, 2) = ylo;
    d.m_afBorderRS.SetSize(n, 2);
    for (int32_t k = 0; k < n; ++k) {
        // The inverse of that map: in the same example the value 22 returns to position 12. The
        // lowest and highest corners land on 0 and 24.
        d.m_afBorderRS(k, 0) = kSteps * (dopt(order[size_t(k)], 0) - xlo) / (xhi - xlo);
        d.m_afBorderRS(k, 1) = kSteps * (dopt(order[size_t(k)], 1) - ylo) / (yhi - ylo);
    }

    // Wide enough for the model's interaction and square terms, which are filled in after this
    // method; until then their columns are 0.
    grid.SetSize(RESP_SURF_DIM * RESP_SURF_DIM, std::max(nKE, nK));
    grid.Fill(0.0f);
    // Marks the two axis columns as free, so that they are neither filled with a constant nor
    // listed in the header.
    std::vector<bool> varied(size_t(nK), false);
    varied[size_t(nX1U)] = varied[size_t(nX2U)] = true;
    FillFixedColumnsRS(grid, used, varied, bCoded);

    for (int32_t i = 0; i < RESP_SURF_DIM; ++i)
        for (int32_t j = 0; j < RESP_SURF_DIM; ++j) {
            // Nodes are stored row by row, with the highest value of the second axis in row 0 and
            // the lowest of the first axis in column 0. Counting back from the high end makes the
            // last column exactly xhi.
            const int32_t k = RESP_SURF_DIM * i + j;
            const float y = yhi - float(i) * (yhi - ylo) / kSteps;
            const float x = xhi - float(RESP_SURF_DIM - 1 - j) * (xhi - xlo) / kSteps;
            // The region's test is made in the variables' own units also for coded grids.
            bool bOut = false;
            for (int32_t c = 0; c < nC && !bOut; ++c) {
                const float s = y * C(1, c) + x * C(0, c) + C(2, c);
                // A node exactly on a constraint gives 0 and stays inside. The loop ends at the
                // first broken constraint.
                bOut = s < 0.0f;
            }
            d.m_abMissRS[size_t(i)][size_t(j)] = bOut ? 1 : 0;
            // On the coded scale columns 0, 12 and 24 give -1, 0 and 1, and rows 0, 12 and 24 give
            // 1, 0 and -1.
            grid(k, nX1U) = bCoded ? 1.0f - float(RESP_SURF_DIM - 1 - j) * 2.0f / kSteps : x;
            grid(k, nX2U) = bCoded ? 1.0f - 2.0f * float(i) / kSteps : y;
        }
    return true;
}

// --- three mixture components ----------------------------------------------------------------------------

bool CPreViewerDoc::CreateRSMixtureCoords(CFloatArray& grid, const CSet& used, int32_t nX1, int32_t nX2,
                                          int32_t nX3)
{
    // Builds the grid for three components on a triangle. The other components are fixed, so the
    // three share a constant total S, and two grid coordinates are enough to describe them. On
    // failure the region message is shown and false returned, with part of the document data
    // already set.
    CDocData& d = m_DocData;
    CResData* pRes = d.m_pResData;
    if (!VCHECK_EXPR(pRes != nullptr, "m_pResData != NULL", "CPreViewerDoc::CreateRSMixtureCoords"))
        return false;
    const std::array<int32_t, 3> ax{nX1, nX2, nX3};
    std::array<int32_t, 3> axU{};
    for (size_t k = 0; k < 3; ++k) {
        // The position picks the grid column, the variable number picks the names and ranges; both
        // must be valid before either is used.
        axU[k] = PositionOf(used, ax[k]);
        if (!VCHECK_EXPR(axU[k] >= 0,
                         k == 0   ? "nX1U >= 0"
                         : k == 1 ? "nX2U >= 0"
                                  : "nX3U >= 0",
                         "CPreViewerDoc::CreateRSMixtureCoords-1") ||
            !VCHECK_EXPR(ax[k] >= 0 && size_t(ax[k]) < m_RSurf.xVarNames.size() &&
                             size_t(ax[k]) < m_RSurf.varRanges.size(),
                         "pos != NULL", "CPreViewerDoc::CreateRSMixtureCoords-2"))
            return false;
    }
    const int32_t nUsedMain = used.GetSize(), nMain = pRes->GetNumMainXVar(), nUsed = pRes->GetNumUsedXVar();
    d.m_nSurfaceTypeRS = ST_MIXTURE;
    d.m_sAxis1NameRS = m_RSurf.xVarNames[size_t(nX1)];
    d.m_sAxis2NameRS = m_RSurf.xVarNames[size_t(nX2)];
    d.m_sAxis3NameRS = m_RSurf.xVarNames[size_t(nX3)];
    d.m_asVarNamesRS = {d.m_sAxis1NameRS, d.m_sAxis2NameRS, d.m_sAxis3NameRS};

    // Compares positions in the used set, not variable numbers, as the constraint loop below runs
    // over positions.
    const auto isAxisPos = [&](int32_t o) { return o == axU[0] || o == axU[1] || o == axU[2]; };
    const CMatrix* M = m_RSurf.pMLConstraints;
    const int32_t nC = NumConstraints(M);
    CFloatArray A(4, std::max(nC, 1));
    A.Fill(0.0f);
    for (int32_t c = 0; c < nC; ++c) {
        // Rows 0 to 2 hold the coefficients of the three axes, and row 3 the constant with the
        // fixed variables added in.
        for (size_t k = 0; k < 3; ++k)
            A(int32_t(k), c) = Constraint(*M, c, ax[k]);
        float f = Constraint(*M, c, ConstantRow(*M));
        for (int32_t o = 0; o < nUsedMain; ++o) {
            const int32_t v = used.GetMemberFromIndex(o + 1) - 1;
            if (!isAxisPos(o) && v < ConstantRow(*M))
                f += Constraint(*M, c, v) * d.m_afFixedValuesRS(v, 0);
        }
        A(3, c) = f;
    }

    // What the fixed components leave to the three on the triangle.
    float F = 0.0f;
    for (int32_t i = 0; i < nMain && size_t(i) < m_RSurf.xVarProps.size(); ++i) {
        // Only mixture components in the model that are not axes take a part of the total. Process
        // variables are fixed too, but do not count towards the mixture sum.
        const CVarProps* p = m_RSurf.xVarProps[size_t(i)];
        if (p && p->IsMixtureVar() && used.HasMember(i + 1) && i != nX1 && i != nX2 && i != nX3)
            F += d.m_afFixedValuesRS(i, 0);
    }
    // With a mixture sum of 1 and a fourth component fixed at 0.2, the three axes share S = 0.8,
    // and no upper limit may exceed that.
    const float S = m_RSurf.fMixSum - F;
    std::array<float, 3> lower{}, upper{};
    for (size_t k = 0; k < 3; ++k) {
        lower[k] = m_RSurf.varRanges[size_t(ax[k])].fLow;
        upper[k] = std::min(m_RSurf.varRanges[size_t(ax[k])].fHigh, S);
    }
    // If the lower limits already use up S, the triangle shrinks to a point or vanishes, so
    // equality is refused too.
    if (!(S > 0.0f) || !(lower[0] + lower[1] + lower[2] < S)) {
        InformationMsg("%s", kNoRegion);
        return false;
    }
    auto up = std::make_unique<CFloatArray>(3, 1), lo = std::make_unique<CFloatArray>(3, 1);
    for (int32_t k = 0; k < 3; ++k) {
        (*up)(k, 0) = upper[size_t(k)];
        (*lo)(k, 0) = lower[size_t(k)];
    }
    CDoptArray dopt;
    // Both limit arrays are handed over and must not be used afterwards; the vectors lower and
    // upper remain for the node test below.
    dopt.Initialize2(std::move(up), std::move(lo), A, nC, 3, S, nC + 8);
    const bool bInconsistent = dopt.CalcVertices(false) == 1;
    std::vector<int32_t> order;
    dopt.SortNeighbourVertices(&order);
    const int32_t n = int32_t(order.size());
    if (bInconsistent || n < 3) {
        InformationMsg("%s", kNoRegion);
        return false;
    }
    std::array<float, 3> L{}, U{};
    for (int32_t k = 0; k < 3; ++k) {
        // The smallest value of each component over the corners of the region, which may lie above
        // its given lower limit where constraints cut.
        L[size_t(k)] = dopt(order[0], k);
        for (int32_t r = 1; r < n; ++r)
            L[size_t(k)] = std::min(L[size_t(k)], dopt(order[size_t(r)], k));
    }
    // The largest value a component can reach when the other two are at their minimum. For S = 1
    // and minima 0.1, 0.2, 0.1 this gives 0.7, 0.8, 0.7.
    U[0] = S - L[1] - L[2];
    U[1] = S - L[0] - L[2];
    U[2] = S - L[0] - L[1];
    // The side of the triangle, the same for all three components: S minus the three minima, 0.6
    // in that example. It is a divisor below and so must be positive.
    const float D = U[0] - L[0];
    if (!(D > 0.0f)) {
        InformationMsg("%s", kNoRegion);
        return false;
    }
    d.m_fMin1RS = L[0];
    d.m_fMax1RS = U[0];
    d.m_fMin2RS = L[1];
    d.m_fMax2RS = U[1];
    d.m_fMin3RS = L[2];
    d.m_fMax3RS = U[2];
    CFloatMatrix& T = d.m_afGridToValueRS;
    T.SetSize(3, 3);
    // Each row gives one component from (x, y, 1), and for any position the three add up to S.
    // Position (0, 0) is the maximum of the second component, (24, 0) that of the third and (12,
    // 24) that of the first.
    const float rows[3][3] = {{0.0f, D / kSteps, L[0]},
                              {-D / kSteps, -D / (2.0f * kSteps), U[1]},
                              {D / kSteps, -D / (2.0f * kSteps), L[2]}};
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c)
            T(r, c) = rows[r][c];
    // The inverse of the map for compositions of sum S: y from the first component, x from the third.
    d.m_afBorderRS.SetSize(n, 2);
    for (int32_t k = 0; k < n; ++k) {
        const float y = kSteps * (dopt(order[size_t(k)], 0) - L[0]) / D;
        // Each step upwards moves the triangle's left edge half a step to the right, hence y / 2.
        // The top corner has y = 24 and a third component at its minimum, which gives x = 12.
        d.m_afBorderRS(k, 0) = kSteps * (dopt(order[size_t(k)], 2) - L[2]) / D + y / 2.0f;
        d.m_afBorderRS(k, 1) = y;
    }

    grid.SetSize(RESP_SURF_DIM * RESP_SURF_DIM, std::max(nUsed, nUsedMain));
    grid.Fill(0.0f);
    // The three axis columns are left for the node loop; the remaining main variables get their
    // fixed values, in their own units.
    std::vector<bool> varied(size_t(nUsedMain), false);
    for (int32_t p : axU)
        varied[size_t(p)] = true;
    FillFixedColumnsRS(grid, used, varied, false);

    // Nodes on an edge can miss a limit by rounding in the map. The slack is relative to the size
    // of the triangle, so it also suits a small region.
    const float tol = 1e-6f * D;
    for (int32_t r = 0; r < RESP_SURF_DIM; ++r)
        for (int32_t c = 0; c < RESP_SURF_DIM; ++c) {
            const int32_t node = RESP_SURF_DIM * r + c;
            // Row 0 is the top of the triangle, y = 24, and the last row is its base.
            const float x = float(c), y = kSteps - float(r);
            std::array<float, 3> xs{};
            bool bOut = false;
            for (int32_t k = 0; k < 3; ++k) {
                // The square grid also covers positions beside the triangle, where the map gives a
                // component below its minimum. Such nodes still receive values and are only marked
                // as missing.
                xs[size_t(k)] = T(k, 0) * x + T(k, 1) * y + T(k, 2);
                bOut =
                    bOut || xs[size_t(k)] < lower[size_t(k)] - tol || xs[size_t(k)] > upper[size_t(k)] + tol;
            }
            // The constraints are tested with the original variables' coefficients, and only while
            // the node is still within the limits.
            for (int32_t v = 0; v < nC && !bOut; ++v)
                bOut = A(0, v) * xs[0] + A(1, v) * xs[1] + A(2, v) * xs[2] + A(3, v) < 0.0f;
            d.m_abMissRS[size_t(r)][size_t(c)] = bOut ? 1 : 0;
            for (size_t k = 0; k < 3; ++k)
                grid(node, axU[k]) = xs[k];
        }
    return true;
}

// --- one mixture component against one process variable ----------------------------------------------------

bool CPreViewerDoc::CreateRSMixProcCoords(CFloatArray& grid, const CSet& used, int32_t nX1, int32_t nX2)
{
    // Builds the grid for one component against one process variable. Changing one component
    // forces the others to change, so the horizontal axis is a path through the mixture on which
    // they give way in equal parts. The region is cut down to a rectangle first, and so no node is
    // marked as missing.
    CDocData& d = m_DocData;
    CResData* pRes = d.m_pResData;
    const char* tag = "CPreViewerDoc::CreateRSMixProcCoords";
    if (!VCHECK_EXPR(pRes != nullptr, "m_pResData != NULL", tag))
        return false;
    const int32_t nX1U = PositionOf(used, nX1), nX2U = PositionOf(used, nX2);
    if (!VCHECK_EXPR(nX1U >= 0, "nX1U >= 0", "CPreViewerDoc::CreateRSMixProcCoords-1") ||
        !VCHECK_EXPR(nX2U >= 0, "nX2U >= 0", "CPreViewerDoc::CreateRSMixProcCoords-2"))
        return false;
    const int32_t nUsedMain = used.GetSize(), nMain = pRes->GetNumMainXVar(), nUsed = pRes->GetNumUsedXVar();
    // The loops below index these three lists by main variable number without further tests, so
    // they must cover all main variables.
    if (!VCHECK_EXPR(size_t(nMain) <= m_RSurf.xVarNames.size() && size_t(nMain) <= m_RSurf.xVarProps.size() &&
                         size_t(nMain) <= m_RSurf.varRanges.size(),
                     "namePos != NULL", "CPreViewerDoc::CreateRSMixProcCoords-3"))
        return false;
    d.m_nSurfaceTypeRS = ST_MIX_PROC;
    d.m_asVarNamesRS.clear();
    // The names are collected in the same order as the components, and the process variable's name
    // is added last. This matches the rows of the grid-to-value map.
    std::vector<int32_t> mix; // the used components, 0-based variable numbers
    for (int32_t i = 0; i < nMain; ++i) {
        const CVarProps* p = m_RSurf.xVarProps[size_t(i)];
        if (p && p->IsMixtureVar() && used.HasMember(i + 1)) {
            mix.push_back(i);
            d.m_asVarNamesRS.push_back(m_RSurf.xVarNames[size_t(i)]);
        }
    }
    const auto isMix = [&](int32_t i) { return std::find(mix.begin(), mix.end(), i) != mix.end(); };
    if (!VCHECK_EXPR(isMix(nX1), "MixVars.HasMember( nXVarNo + 1 )",
                     "CPreViewerDoc::CreateRSMixProcCoords-4") ||
        !VCHECK_EXPR(!isMix(nX2), "!MixVars.HasMember( nXVarNo + 1 )",
                     "CPreViewerDoc::CreateRSMixProcCoords-5"))
        return false;
    d.m_sAxis1NameRS = m_RSurf.xVarNames[size_t(nX1)];
    d.m_sAxis2NameRS = m_RSurf.xVarNames[size_t(nX2)];
    d.m_asVarNamesRS.push_back(d.m_sAxis2NameRS);
    const int32_t nMix = int32_t(mix.size());
    const int32_t m = int32_t(std::find(mix.begin(), mix.end(), nX1) - mix.begin());
    // A single component cannot vary at a constant sum, and the later divisions by nMix - 1 need
    // at least two.
    if (nMix < 2) {
        InformationMsg("%s", kNoRegion);
        return false;
    }

    float lo1 = m_RSurf.varRanges[size_t(nX1)].fLow, hi1 = m_RSurf.varRanges[size_t(nX1)].fHigh;
    float lo2 = m_RSurf.varRanges[size_t(nX2)].fLow, hi2 = m_RSurf.varRanges[size_t(nX2)].fHigh;

    // The centre composition, scaled to the mixture sum.
    std::vector<float> q(size_t(nMix), 0.0f);
    float qs = 0.0f;
    for (int32_t j = 0; j < nMix; ++j) {
        const SRSurfChoices::SRange r = m_RSurf.varRanges[size_t(mix[size_t(j)])];
        // Midpoints of the ranges rarely add up to the mixture sum: 0.4, 0.3 and 0.2 with sum 1
        // are scaled by 1 / 0.9. The path runs through this composition. A total of 0 is left
        // unscaled to avoid a division by zero.
        q[size_t(j)] = (r.fLow + r.fHigh) / 2.0f;
        qs += q[size_t(j)];
    }
    if (qs != 0.0f)
        for (float& f : q)
            f *= m_RSurf.fMixSum / qs;

    // Constraints with the process axis and the constant, then the two bounds of each component
    // (these also without constraints).
    const CMatrix* M = m_RSurf.pMLConstraints;
    const int32_t nC = NumConstraints(M);
    // One row per component, then the process variable, then the constant. After the nC constraint
    // columns come two columns of limits for each component.
    const int32_t nRows = nMix + 2, nCols = nC + 2 * nMix;
    CFloatArray T(nRows, nCols);
    T.Fill(0.0f);
    for (int32_t v = 0; v < nC; ++v) {
        for (int32_t j = 0; j < nMix; ++j)
            T(j, v) = Constraint(*M, v, mix[size_t(j)]);
        T(nMix, v) = Constraint(*M, v, nX2);
        float f = Constraint(*M, v, ConstantRow(*M));
        for (int32_t o = 0; o < nUsedMain; ++o) {
            const int32_t i = used.GetMemberFromIndex(o + 1) - 1;
            // Neither the process axis nor a component may be folded into the constant, as they
            // have rows of their own; only the other process variables are fixed here.
            if (i != nX2 && !isMix(i) && i < ConstantRow(*M))
                f += Constraint(*M, v, i) * d.m_afFixedValuesRS(i, 0);
        }
        T(nMix + 1, v) = f;
    }
    for (int32_t j = 0; j < nMix; ++j) {
        const SRSurfChoices::SRange r = m_RSurf.varRanges[size_t(mix[size_t(j)])];
        // The limits are written as constraints too: x - low and high - x must not be negative.
        // The loops below then treat them like the rest, which also keeps the components that are
        // not on the axis within their ranges.
        T(j, nC + 2 * j) = 1.0f;
        T(nMix + 1, nC + 2 * j) = -r.fLow;
        T(j, nC + 2 * j + 1) = -1.0f;
        T(nMix + 1, nC + 2 * j + 1) = r.fHigh;
    }

    // The path: the other components share the change of the axis component equally.
    std::vector<float> lowEnd(size_t(nMix), 0.0f), highEnd(size_t(nMix), 0.0f);
    // Gives the other components their values for the axis value in e. From a centre of 0.5, 0.3,
    // 0.2, moving the first to 0.7 takes 0.1 from each of the others: 0.2 and 0.1, and the sum
    // stays 1.
    const auto share = [&](std::vector<float>& e) {
        for (int32_t j = 0; j < nMix; ++j)
            if (j != m)
                e[size_t(j)] = q[size_t(j)] + (q[size_t(m)] - e[size_t(m)]) / float(nMix - 1);
    };
    lowEnd[size_t(m)] = lo1;
    highEnd[size_t(m)] = hi1;
    bool bEmpty = false;
    for (int32_t v = 0; v < nCols && !bEmpty; ++v) {
        // Constraints that involve the process variable cannot shorten the mixture path by
        // themselves and are left to the loop after this one.
        if (T(nMix, v) != 0.0f)
            continue;
        // Repeated for each constraint, because the one before may have moved an end of the path
        // and the other components must follow.
        share(lowEnd);
        share(highEnd);
        float fDkMin = T(nMix + 1, v), fDkMax = T(nMix + 1, v);
        for (int32_t j = 0; j < nMix; ++j) {
            fDkMin += T(j, v) * lowEnd[size_t(j)];
            fDkMax += T(j, v) * highEnd[size_t(j)];
        }
        // A constraint is linear along the path, so if both ends break it, every point between
        // them does too and no region is left.
        if (fDkMin < -kDoptTol1 && fDkMax < -kDoptTol1) {
            bEmpty = true;
            break;
        }
        // The part of the path, from the low end, at which the constraint is exactly 0. With -1 at
        // the low end and 3 at the high end t is 0.25, and the low end moves a quarter of the way.
        // Equal end values make the division useless, but then neither branch below is taken.
        const float t = fDkMin / (fDkMin - fDkMax);
        if (fDkMin < -kDoptTol1)
            lowEnd[size_t(m)] = t * highEnd[size_t(m)] + (1.0f - t) * lowEnd[size_t(m)];
        else if (fDkMax < -kDoptTol1)
            highEnd[size_t(m)] = t * highEnd[size_t(m)] + (1.0f - t) * lowEnd[size_t(m)];
    }
    lo1 = lowEnd[size_t(m)];
    hi1 = highEnd[size_t(m)];
    for (int32_t v = 0; v < nCols && !bEmpty; ++v) {
        const float a = T(nMix, v), c = T(nMix + 1, v);
        if (a == 0.0f)
            continue;
        if (a * lo2 + c < -kDoptTol1)
            lo2 = -c / a;
        if (a * hi2 + c < -kDoptTol1)
            hi2 = -c / a;
    }
    // Both cut ranges must keep a positive length, since the grid steps are made from them. The
    // negated tests refuse values that are not numbers as well.
    if (bEmpty || !(lo1 < hi1) || !(lo2 < hi2)) {
        InformationMsg("%s", kNoRegion);
        return false;
    }
    d.m_fMin1RS = lo1;
    d.m_fMax1RS = hi1;
    d.m_fMin2RS = lo2;
    d.m_fMax2RS = hi2;

    CFloatMatrix& G = d.m_afGridToValueRS;
    // One row per component and one for the process variable, each with the factor of x, the
    // factor of y and a constant.
    G.SetSize(nMix + 1, 3);
    for (int32_t j = 0; j < nMix; ++j) {
        if (j == m) {
            // With three components and an axis from 0.2 to 0.68, the axis component rises by 0.02
            // per step and the two others fall by 0.01 each, so the total stays constant along a
            // row.
            G(j, 0) = (hi1 - lo1) / kSteps;
            G(j, 2) = lo1;
        } else {
            G(j, 0) = (lo1 - hi1) / (float(nMix - 1) * kSteps);
            G(j, 2) = (q[size_t(m)] - lo1) / float(nMix - 1) + q[size_t(j)];
        }
        G(j, 1) = 0.0f;
    }
    G(nMix, 0) = 0.0f;
    G(nMix, 1) = (hi2 - lo2) / kSteps;
    G(nMix, 2) = lo2;
    // The region is the full square. Its corners are listed in the same turning direction that
    // CheckConstraintsBorder gives the other two surface types, so that method is not needed here.
    d.m_afBorderRS.SetSize(4, 2);
    const float corners[4][2] = {{0.0f, 0.0f}, {0.0f, kSteps}, {kSteps, kSteps}, {kSteps, 0.0f}};
    for (int32_t k = 0; k < 4; ++k) {
        d.m_afBorderRS(k, 0) = corners[k][0];
        d.m_afBorderRS(k, 1) = corners[k][1];
    }

    grid.SetSize(RESP_SURF_DIM * RESP_SURF_DIM, std::max(nUsed, nUsedMain));
    grid.Fill(0.0f);
    std::vector<bool> varied(size_t(nUsedMain), false);
    // All used components vary along the path, not just the one on the axis, so none of them may
    // be filled as a constant or listed as fixed.
    varied[size_t(nX2U)] = true;
    for (int32_t i : mix)
        varied[size_t(PositionOf(used, i))] = true;
    FillFixedColumnsRS(grid, used, varied, false);

    for (int32_t r = 0; r < RESP_SURF_DIM; ++r) {
        // Row 0 holds the highest process value, in line with the other grid builders.
        const float proc = hi2 - (hi2 - lo2) * float(r) / kSteps;
        for (int32_t c = 0; c < RESP_SURF_DIM; ++c) {
            const int32_t node = RESP_SURF_DIM * r + c;
            grid(node, nX2U) = proc;
            d.m_abMissRS[size_t(r)][size_t(c)] = 0;
            // The composition depends on the column alone. The factor of y is 0 for the components
            // and is left out of the sum.
            for (int32_t j = 0; j < nMix; ++j)
                grid(node, PositionOf(used, mix[size_t(j)])) = float(c) * G(j, 0) + G(j, 2);
        }
    }
    return true;
}

// --- values ---------------------------------------------------------------------------------------------

void CPreViewerDoc::CheckConstraintsBorder()
{
    // Brings the border into one turning direction, whichever way the vertex search returned it.
    // It works on the finished border, so it must follow a successful grid builder.
    CDocData& d = m_DocData;
    CFloatMatrix& B = d.m_afBorderRS;
    if (!VCHECK_EXPR(d.m_nSurfaceTypeRS != ST_MIX_PROC, "m_DocData.m_nSurfaceTypeRS != ST_MIX_PROC",
                     "CPreViewerDoc::CheckConstraintsBorder() 1") ||
        !VCHECK_EXPR(B.Rows() >= 3 && B.Cols() >= 2, "m_DocData.m_afBorderRS.Cols() >= 3",
                     "CPreViewerDoc::CheckConstraintsBorder() 2"))
        return;
    const float x0 = B(0, 0), y0 = B(0, 1), x1 = B(1, 0), y1 = B(1, 1), x2 = B(2, 0), y2 = B(2, 1);
    // The sign of the cross product of the first three corners tells the direction. For (0, 0),
    // (24, 0), (12, 24) it compares 576 with 0, which is anticlockwise with y upwards, and the
    // rows are reversed. A negative difference means clockwise, and the border stays.
    if (!((x1 - x0) * (y2 - y0) >= (y1 - y0) * (x2 - x0)))
        return;
    const int32_t n = B.Rows();
    // Swaps rows from both ends towards the middle; with an odd number the middle row stays in
    // place.
    for (int32_t k = 0; k < n / 2; ++k)
        for (int32_t c = 0; c < 2; ++c)
            std::swap(B(k, c), B(n - 1 - k, c));
}

// Computes the surface: reads coefficients, weights and centres, builds the grid for the chosen
// surface type, adds interaction and square terms, and evaluates the model at each node.
// SetupParametersRS must have run. A missing axis or region frees the old values; a failed check
// returns false without freeing them.
bool CPreViewerDoc::MakeResponseSurface2D()
{
    CDocData& d = m_DocData;
    CResData* pRes = d.m_pResData;
    const char* tag = "CPreViewerDoc::MakeResponseSurface2D";
    if (!VCHECK_EXPR(pRes != nullptr && m_bRSurfSet, "m_pResData != NULL", tag))
        return false;
    // nK counts the main variables in use and nKE adds the interaction and square terms. If they
    // differ, the grid must be expanded before the model can be evaluated.
    const int32_t nK = pRes->GetNumUsedMainXVar(), nKE = pRes->GetNumUsedXVar();
    const bool bTerms = nK != nKE;
    const CSet& keptOut = pRes->GetKeepOutXVarSet();
    CSet usedMain(1, pRes->GetNumMainXVar());
    usedMain -= keptOut;

    std::unique_ptr<CMatrixInfo> bView = pRes->CreateMatrixInfo(39, false);
    if (!VCHECK_EXPR(bView && bView->GetMatrixPtr(), "pMIB != NULL",
                     "CPreViewerDoc::MakeResponseSurface2D-(3)"))
        return false;
    const CMatrix& Bm = bView->GetMatrix();
    CSet usedX(Bm.GetStartCol(), Bm.GetEndCol());
    usedX -= keptOut;
    CSet yRow;
    yRow.Add(d.m_nYVarRS);
    // Component 3 is read from plane 2. Without a component number the first plane is used.
    const int32_t nPln = d.m_bUsePCRS ? d.m_nPCRS - 1 : 0;
    if (!VCHECK_EXPR(nPln >= 0 && nPln < Bm.GetDepth(), "m_nPCRS", tag) ||
        !VCHECK_EXPR(d.m_nYVarRS >= Bm.GetStartRow() && d.m_nYVarRS <= Bm.GetEndRow(), "m_nYVarRS", tag))
        return false;

    CFloatArray xCent, xWeight, B, B0;
    // Centres and weights are optional, and the flags record which were found. Both are read for
    // the same columns as the coefficients.
    const bool bCent = ReadRow(*pRes, 9, 0, nullptr, &usedX, xCent);
    const bool bWeight = ReadRow(*pRes, 5, 0, nullptr, &usedX, xWeight);
    ReadRow(*pRes, 39, nPln, &yRow, &usedX, B);
    if (!VCHECK_EXPR(ReadRow(*pRes, 40, nPln, &yRow, nullptr, B0), "pMIB0 != NULL",
                     "CPreViewerDoc::MakeResponseSurface2D-(4)"))
        return false;
    // Column j has to mean the same variable or term in the grid, the coefficients, the weights
    // and the centres, so their widths are compared before the sum relies on it.
    if ((bCent &&
         (!VCHECK_EXPR(xCent.Rows() == 1, "XCent.Rows() == 1", "CPreViewerDoc::MakeResponseSurface2D-(5)") ||
          !VCHECK_EXPR(xCent.Cols() == nKE, "XCent.Cols() == nKE",
                       "CPreViewerDoc::MakeResponseSurface2D-(6)"))) ||
        (bWeight && (!VCHECK_EXPR(xWeight.Rows() == 1, "XWeight.Rows() == 1",
                                  "CPreViewerDoc::MakeResponseSurface2D-(7)") ||
                     !VCHECK_EXPR(xWeight.Cols() == nKE, "XWeight.Cols() == nKE",
                                  "CPreViewerDoc::MakeResponseSurface2D-(8)"))) ||
        !VCHECK_EXPR(B.Rows() == 1, "B.Rows() == 1", "CPreViewerDoc::MakeResponseSurface2D-(9)") ||
        !VCHECK_EXPR(B.Cols() == nKE, "B.Cols() == nKE", "CPreViewerDoc::MakeResponseSurface2D-(10)") ||
        !VCHECK_EXPR(B0.Rows() == 1, "B0.Rows() == 1", "CPreViewerDoc::MakeResponseSurface2D-(11)") ||
        !VCHECK_EXPR(B0.Cols() == 1, "B0.Cols() == 1", "CPreViewerDoc::MakeResponseSurface2D-(12)"))
        return false;

    const int32_t nSurface = m_RSurf.nSurfaceType;
    // The third axis is taken over only for a mixture surface, so an old value cannot disturb the
    // other types.
    const int32_t X1 = d.m_nX1RS, X2 = d.m_nX2RS, X3 = nSurface == ST_MIXTURE ? d.m_nX3RS : -1;
    // A model without two variables to vary (the overview found no axes) has no surface.
    if (X1 < 0 || X2 < 0 || (nSurface == ST_MIXTURE && X3 < 0)) {
        d.m_afValuesRS.FreeArray();
        return false;
    }
    d.m_sYNameRS = bView->GetRowName(d.m_nYVarRS);
    char pc[16];
    std::snprintf(pc, sizeof pc, "%d", int(d.m_nPCRS));
    const bool bList = nK > 2;
    // The header is started afresh here, before the grid is built, because the grid builders
    // append the fixed variables to it.
    if (d.m_bUsePCRS)
        d.m_sHeaderRS =
            std::string(" PC: ") + pc + ", Y-var: " + d.m_sYNameRS + (bList ? ", (X-var = value): " : "");
    else
        d.m_sHeaderRS = " Y-var: " + d.m_sYNameRS + (bList ? ", (X-var = value): " : "");

    CInteractionArray grid;
    bool bGrid = false;
    switch (nSurface) {
    case ST_MIXTURE:
        bGrid = CreateRSMixtureCoords(grid, usedMain, X1, X2, X3);
        // Only the mixture and process borders come from the vertex search and need their
        // direction checked; the method itself refuses the mixed type.
        if (bGrid)
            CheckConstraintsBorder();
        break;
    case ST_MIX_PROC:
        bGrid = CreateRSMixProcCoords(grid, usedMain, X1, X2);
        break;
    case ST_PROCESS:
        bGrid = CreateRSProcessCoords(grid, usedMain, X1, X2);
        if (bGrid)
            CheckConstraintsBorder();
        break;
    default:
        VCHECK_EXPR(false, "m_selRSurf.m_nSurfaceType", tag);
        break;
    }
    // A grid narrower than the model would make the sum below read past its columns.
    if (!bGrid || grid.Cols() < nKE) {
        d.m_afValuesRS.FreeArray();
        return false;
    }

    if (bTerms) {
        // The terms have centres and weights of their own, one per main variable, apart from those
        // used for the finished columns below. Unlike the latter they are required.
        CFloatArray centIS, weightIS;
        const bool bC = ReadRow(*pRes, 103, 0, nullptr, &usedMain, centIS);
        const bool bW = ReadRow(*pRes, 102, 0, nullptr, &usedMain, weightIS);
        if (!VCHECK_EXPR(bC, "pMICentIS != NULL", "CPreViewerDoc::MakeResponseSurface2D-(20)") ||
            !VCHECK_EXPR(bW, "pMIWeightIS != NULL", "CPreViewerDoc::MakeResponseSurface2D-(21)") ||
            !VCHECK_EXPR(centIS.Rows() == 1, "CentIS.Rows() == 1",
                         "CPreViewerDoc::MakeResponseSurface2D-(22)") ||
            !VCHECK_EXPR(centIS.Cols() == nK, "CentIS.Cols() == nK",
                         "CPreViewerDoc::MakeResponseSurface2D-(23)") ||
            !VCHECK_EXPR(weightIS.Rows() == 1, "WeightIS.Rows() == 1",
                         "CPreViewerDoc::MakeResponseSurface2D-(24)") ||
            !VCHECK_EXPR(weightIS.Cols() == nK, "WeightIS.Cols() == nK",
                         "CPreViewerDoc::MakeResponseSurface2D-(25)"))
            return false;
        // The model's terms from its X-variable set (a result read from a file has no term set
        // of its own), without those of kept-out variables.
        CInteractionTermSet terms;
        pRes->GetXVarSet().GetIntSquTerms(&terms);
        if (!keptOut.IsEmpty()) {
            // Works on a copy, since the set of kept-out variables belongs to the result. Terms
            // built from a kept-out variable must go as well, or the expanded columns would no
            // longer line up with the coefficients.
            CSet drop = keptOut;
            terms.AddDependentTerms(drop);
            terms.RemoveVariables(drop);
        }
        grid.ExpandFromThis(terms, &centIS, &weightIS, nullptr);
    }

    const int32_t ftc = pRes->GetFileTypeCode();
    // For PCR and PLS results the coefficients are applied to the grid values as they are. For
    // other types the values are first weighted and centred.
    const bool bOwnUnits = ftc == FTC_RES_PCR || ftc == FTC_RES_PLS1 || ftc == FTC_RES_PLS2;
    const int32_t nNodes = RESP_SURF_DIM * RESP_SURF_DIM;
    d.m_afValuesRS.SetSize(RESP_SURF_DIM, RESP_SURF_DIM);
    for (int32_t k = 0; k < nNodes; ++k) {
        float p = 0.0f;
        bool bAny = false;
        for (int32_t j = 0; j < nKE; ++j) {
            float x = grid(k, j);
            if (!bOwnUnits && !IsMiss(x)) {
                // The weight comes before the centre: 10 with weight 0.5 and centre 3 gives 2. A
                // missing weight or centre makes the value missing, and the term is then left out
                // of the sum.
                if (bWeight)
                    x = IsMiss(xWeight(0, j)) ? fMissing : x * xWeight(0, j);
                if (bCent && !IsMiss(x))
                    x = IsMiss(xCent(0, j)) ? fMissing : x - xCent(0, j);
            }
            if (IsMiss(x) || IsMiss(B(0, j)))
                continue;
            p += x * B(0, j);
            bAny = true;
        }
        // Node 30 goes to row 1, column 5. A node without a single usable term, or a model without
        // a constant term, gives a missing value instead of 0. Nodes outside the region are
        // computed too; they are marked in m_abMissRS only.
        d.m_afValuesRS(k / RESP_SURF_DIM, k % RESP_SURF_DIM) =
            bAny && !IsMiss(B0(0, 0)) ? B0(0, 0) + p : fMissing;
    }
    return true;
}
