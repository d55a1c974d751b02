/*
 * Builds the candidate points of a bounded, linearly constrained region and picks a D-optimal
 * subset of them. Initialize2 takes bounds and Initialize3 takes level lists; CalcVertices then
 * cuts a starting box or simplex by one constraint after another, and the centroid, cube and
 * centre steps append further rows. m_anCounts holds the size of each point group, and their sum
 * is the next free row, so a trial point is written there first and counted afterwards. SetModel
 * must follow the point steps, since it expands the rows present at that time, and CalcDOptimal
 * works on that expansion. In the calculation steps 0 is success, 1 inconsistent constraints, 2 no
 * room for rows and 4 a stop by the user.
 */
#include "design/DoptArray.h"

#include "base/Assert.h"
#include "datatable/InteractionArray.h"
#include "design/DesignProgress.h"
#include "design/Levels.h"
#include "engine/Dopt.h"
#include "engine/EngineHost.h"
#include "numeric/SvdArray.h"
#include "sets/InteractionTermSet.h"
#include "sets/Set.h"

#include <algorithm>
#include <cmath>

std::string DoptTooFewRunsText(int32_t nNeeded)
{
    return "The model needs at least " + std::to_string(nNeeded) +
           " design points.\nIncrease the number of design points or remove terms from the model.";
}

// Selects every candidate in order: n = 3 gives 0, 1, 2. A zero or negative n gives an empty
// selection.
void CDoptResult::SetAllPoints(int32_t n)
{
    m_anPickedPoints.resize(size_t(std::max(n, 0)));
    for (int32_t i = 0; i < n; ++i)
        m_anPickedPoints[size_t(i)] = i;
}

// --- construction ---------------------------------------------------------------------------------

CDoptArray::CDoptArray() = default;

// Negative sizes count as zero, and all columns start as process variables until SetNumMixVars
// divides them.
CDoptArray::CDoptArray(int32_t nRows, int32_t nCols)
{
    SetSize(std::max(nRows, 0), std::max(nCols, 0));
    Fill(0.0f);
    m_nNumProcVars = std::max(nCols, 0);
}

CDoptArray::~CDoptArray() = default;

// Mixture components take the leading columns and process variables the rest, so the two counts
// add up to GetNumVars(). Out-of-range input is clamped: 5 with three variables gives 3 and 0.
void CDoptArray::SetNumMixVars(int32_t n)
{
    const int32_t nK = GetNumVars();
    m_nNumMixVars = std::clamp(n, 0, nK);
    m_nNumProcVars = nK - m_nNumMixVars;
}

// Returns to the state before initialization; -1 stands for no slack variable. The progress
// pointer is left as it is.
void CDoptArray::ResetMembers()
{
    m_pafUpperBounds.reset();
    m_pafLowerBounds.reset();
    m_pafVarLevels.reset();
    m_panNumVarLevels.reset();
    m_pafExpandedData.reset();
    m_anCounts = {};
    m_nSlackVariable = -1;
    m_nNumProcVars = m_nNumMixVars = m_nNumConstr = m_nNumUsedConstr = 0;
    m_fMixSum = 1.0f;
    m_dEps = m_dPointEps = 0.0;
    m_bInitialized = false;
    m_bShowProgress = false;
}

void CDoptArray::FreeArray()
{
    CFloatArray::FreeArray();
    ResetMembers();
}

// Scales both tolerances to the widest variable. m_dEps decides whether a point lies on a
// constraint, m_dPointEps whether two coordinates are equal. A range of 200 gives 0.002 and 0.02.
void CDoptArray::SetTolerances(float fMaxRange)
{
    m_dEps = double(fMaxRange) * 1e-5;
    m_dPointEps = double(fMaxRange) * 1e-4;
}

// Stores the user's constraints one per column: nK coefficients, then the constant in row nK.
// Three variables therefore need four rows; a matrix of another height is refused and leaves no
// constraints.
void CDoptArray::TakeConstraints(const CFloatArray& ArafConstr, int32_t AnNumConstr, int32_t nK,
                                 const char* tag)
{
    if (AnNumConstr < 1) {
        m_nNumConstr = 0;
        return;
    }
    if (!VCHECK_EXPR(ArafConstr.Rows() == nK + 1, "ArafConstr.Rows() == nK + 1", tag)) {
        m_nNumConstr = 0;
        return;
    }
    m_afConstr = ArafConstr;
    m_afConstr.SetTransposed(false);
    // A transposed source is copied element by element through its logical indexes, so that the
    // stored matrix has the plain layout whatever the source used.
    if (ArafConstr.IsTransposed()) {
        m_afConstr.SetSize(ArafConstr.Rows(), ArafConstr.Cols());
        for (int32_t r = 0; r < ArafConstr.Rows(); ++r)
            for (int32_t c = 0; c < ArafConstr.Cols(); ++c)
                m_afConstr.ElementAt(r, c) = ArafConstr.ElementAt(r, c);
    }
    // The count comes from the matrix width; AnNumConstr merely tells whether there are
    // constraints at all.
    m_nNumConstr = m_afConstr.Cols();
    // Status 0 is the starting value; processing later writes 1 for a constraint that bounds
    // nothing and -1 for one that the region violates.
    m_anConstStatus.assign(size_t(m_nNumConstr), 0);
}

// Sets up a region given by lower and upper bounds, with the mixture components first. The bound
// arrays are owned from here on. When a check fails the method returns early and m_bInitialized is
// not set, so CalcVertices will refuse to run.
void CDoptArray::Initialize2(std::unique_ptr<CFloatArray> ApafUpperBounds,
                             std::unique_ptr<CFloatArray> ApafLowerBounds, const CFloatArray& ArafConstr,
                             int32_t AnNumConstr, int32_t AnNumMixVars, float AfMixSum, int32_t AnNumPoints)
{
    if (m_bInitialized)
        FreeArray();
    if (!VCHECK_EXPR(ApafUpperBounds != nullptr, "ApafUpperBounds != NULL", "CDoptArray::Initialize2-1") ||
        !VCHECK_EXPR(ApafLowerBounds != nullptr, "ApafLowerBounds != NULL", "CDoptArray::Initialize2-2") ||
        !VCHECK_EXPR(AfMixSum >= 0, "AfMixSum >= 0", "CDoptArray::Initialize2-3"))
        return;
    const int32_t nK = ApafUpperBounds->Rows();
    if (!VCHECK_EXPR(AnNumPoints > nK, "AnNumPoints > nK", "CDoptArray::Initialize2-4") ||
        !VCHECK_EXPR(nK >= 3, "nK >= 3", "CDoptArray::Initialize2-5") ||
        !VCHECK_EXPR(ApafLowerBounds->Rows() == nK, "ApafLowerBounds->Rows() == nK",
                     "CDoptArray::Initialize2-6") ||
        !VCHECK_EXPR(AnNumMixVars <= nK && AnNumMixVars >= 0, "AnNumMixVars <= nK",
                     "CDoptArray::Initialize2-7") ||
        !VCHECK_EXPR(nK <= 64, "nK <= 64", "CDoptArray::Initialize2-8"))
        return;
    m_nNumMixVars = AnNumMixVars;
    m_nNumProcVars = nK - AnNumMixVars;
    m_pafUpperBounds = std::move(ApafUpperBounds);
    m_pafLowerBounds = std::move(ApafLowerBounds);
    // Only the widest range matters here, as it sets the tolerances for all variables.
    float fMaxRange = 0.0f;
    for (int32_t v = 0; v < nK; ++v) {
        const float r = m_pafUpperBounds->ElementAt(v, 0) - m_pafLowerBounds->ElementAt(v, 0);
        if (r > fMaxRange)
            fMaxRange = r;
    }
    SetTolerances(fMaxRange);
    TakeConstraints(ArafConstr, AnNumConstr, nK, "CDoptArray::Initialize2-9");
    m_fMixSum = AfMixSum;
    SetSize(AnNumPoints, nK);
    m_bInitialized = true;
}

// Sets up a region without mixture components, where each variable has a list of levels. The lists
// also supply the bounds, and CalcCubePoints later needs them for its grid.
void CDoptArray::Initialize3(std::unique_ptr<std::vector<int32_t>> ApanNumVarLevels,
                             std::unique_ptr<CFloatArray> ApafVarLevels, const CFloatArray& ArafConstr,
                             int32_t AnNumConstr, int32_t AnNumPoints)
{
    if (m_bInitialized)
        FreeArray();
    if (!VCHECK_EXPR(ApanNumVarLevels != nullptr, "ApanNumVarLevels != NULL", "CDoptArray::Initialize3-1") ||
        !VCHECK_EXPR(ApafVarLevels != nullptr, "ApafVarLevels != NULL", "CDoptArray::Initialize3-2"))
        return;
    const int32_t nK = int32_t(ApanNumVarLevels->size());
    if (!VCHECK_EXPR(AnNumPoints > nK, "AnNumPoints > nK", "CDoptArray::Initialize3-3") ||
        !VCHECK_EXPR(nK >= 1 && nK <= 30 && ApafVarLevels->Rows() >= nK, "ApafVarLevels->Rows() >= nK",
                     "CDoptArray::Initialize3-3"))
        return;
    float fMaxRange = 0.0f;
    for (int32_t v = 0; v < nK; ++v) {
        const int32_t nNumLevels = int32_t((*ApanNumVarLevels)[size_t(v)]);
        if (!VCHECK_EXPR(nNumLevels >= 2, "nNumLevels >= 2", "CDoptArray::Initialize3-4") ||
            !VCHECK_EXPR(ApafVarLevels->Cols() >= nNumLevels, "ApafVarLevels->Cols() >= nNumLevels",
                         "CDoptArray::Initialize3-5"))
            return;
        float fLastLevel = ApafVarLevels->ElementAt(v, 0);
        // Levels must rise strictly, because LowerOf and UpperOf take the first and last as the
        // bounds. Levels -1, 0, 1 pass with a range of 2; -1, 1, 1 fail.
        for (int32_t l = 1; l < nNumLevels; ++l) {
            if (!VCHECK_EXPR(ApafVarLevels->ElementAt(v, l) > fLastLevel,
                             "(*ApafVarLevels)( nVarNo, nL ) > fLastLevel", "CDoptArray::Initialize3-6"))
                return;
            fLastLevel = ApafVarLevels->ElementAt(v, l);
        }
        const float r = fLastLevel - ApafVarLevels->ElementAt(v, 0);
        if (r > fMaxRange)
            fMaxRange = r;
    }
    m_nNumMixVars = 0;
    m_nNumProcVars = nK;
    m_panNumVarLevels = std::move(ApanNumVarLevels);
    m_pafVarLevels = std::move(ApafVarLevels);
    SetTolerances(fMaxRange);
    TakeConstraints(ArafConstr, AnNumConstr, nK, "CDoptArray::Initialize3-7");
    SetSize(AnNumPoints, nK);
    m_bInitialized = true;
}

// --- queries ---------------------------------------------------------------------------------------------

int32_t CDoptArray::GetNumPoints() const
{
    // The sum over all groups is also the index of the first free row, which is where new points
    // are written.
    int32_t n = 0;
    for (int32_t c : m_anCounts)
        n += c;
    return n;
}

float CDoptArray::GetSlack(int32_t i, int32_t c) const
{
    return SlackAt(i, c);
}

int32_t CDoptArray::GetNumModelParams() const
{
    // The extra one is the constant term, which is not stored as a column: 5 expanded columns mean
    // 6 parameters. Zero means that SetModel has not run.
    return m_pafExpandedData ? m_pafExpandedData->Cols() + 1 : 0;
}

// A mixture component reports 0 here, and m_fMixSum in UpperOf, not its own bounds. CalcVertices
// starts from the full simplex and applies the tighter bounds as cuts.
float CDoptArray::LowerOf(int32_t j) const
{
    if (m_panNumVarLevels)
        return m_pafVarLevels->ElementAt(j, 0);
    return j < m_nNumMixVars ? 0.0f : m_pafLowerBounds->ElementAt(j, 0);
}

float CDoptArray::UpperOf(int32_t j) const
{
    if (m_panNumVarLevels)
        return m_pafVarLevels->ElementAt(j, int32_t((*m_panNumVarLevels)[size_t(j)]) - 1);
    return j < m_nNumMixVars ? m_fMixSum : m_pafUpperBounds->ElementAt(j, 0);
}

bool CDoptArray::Stopped() const
{
    return m_pProgress && m_pProgress->CheckAbort();
}

// The slack of a row against a column: constant plus coefficients times coordinates. Positive is
// inside, zero on the boundary, negative outside.
float CDoptArray::EvalColumn(int32_t nRow, int32_t c) const
{
    float f = m_afConstrConst.ElementAt(0, c);
    for (int32_t j = 0; j < GetNumVars(); ++j)
        f += m_afConstrCoef.ElementAt(j, c) * At(nRow, j);
    return f;
}

// Writes a bound in the same form as any constraint: +1 gives x - fValue, -1 gives fValue - x. An
// upper bound of 5 at x = 3 leaves a slack of 2. nMap is the index of the user's constraint, or -1
// for a bound, which has no status to report.
void CDoptArray::SetBoundColumn(int32_t c, int32_t j, int32_t nSign, float fValue, int32_t nMap)
{
    for (int32_t v = 0; v < GetNumVars(); ++v)
        m_afConstrCoef.ElementAt(v, c) = 0.0f;
    m_afConstrCoef.ElementAt(j, c) = float(nSign);
    m_afConstrConst.ElementAt(0, c) = nSign > 0 ? -fValue : fValue;
    m_anConstMap[size_t(c)] = nMap;
}

// --- constraint processing ------------------------------------------------------------------------------

int32_t CDoptArray::CheckNewPoint() const
{
    // Compares the row just past the counted points with the points before it, so the caller must
    // write that row first. Returns the index of the matching point, or -1 if the point is new; a
    // rejected row stays uncounted and is overwritten by the next trial.
    const int32_t n = GetNumPoints();
    if (n == 0 || n >= Rows())
        return -1;
    for (int32_t r = 0; r < n; ++r) {
        bool bSame = true;
        // One coordinate differing by more than the tolerance is enough to make the points
        // distinct.
        for (int32_t j = 0; j < GetNumVars() && bSame; ++j)
            bSame = std::fabs(double(At(r, j)) - double(At(n, j))) <= m_dPointEps;
        if (bSame)
            return r;
    }
    return -1;
}

// Removes columns that no vertex touches and columns whose vertices all lie on another column,
// then closes the gaps. Returns false as soon as a vertex violates a column in use, so violating
// vertices have to be removed before the call.
bool CDoptArray::CheckConstraints()
{
    const int32_t U = m_nNumUsedConstr, V = GetNumVertices();
    std::vector<char> drop(size_t(std::max(U, 0)), 0);
    for (int32_t m = 0; m < U; ++m) {
        bool bTouched = false;
        for (int32_t i = 0; i < V; ++i) {
            const double g = SlackAt(i, m);
            if (g < -m_dEps) {
                const int32_t nM = m_anConstMap[size_t(m)];
                if (VCHECK_EXPR(nM != -1, "((LONG)m_anConstMap[nM]) != -1",
                                "CDoptArray::CheckConstraints-1") &&
                    nM < int32_t(m_anConstStatus.size()))
                    m_anConstStatus[size_t(nM)] = -1;
                return false;
            }
            if (std::fabs(g) < m_dEps)
                bTouched = true;
        }
        if (!bTouched)
            drop[size_t(m)] = 1;
    }
    // A column that every vertex lies on holds a region of lower dimension; it bounds no face of
    // it and takes no other column's place.
    std::vector<char> onAll(size_t(std::max(U, 0)), 0);
    for (int32_t m = 0; m < U; ++m) {
        bool bAll = V > 0;
        for (int32_t i = 0; i < V && bAll; ++i)
            bAll = std::fabs(double(SlackAt(i, m))) <= m_dEps;
        onAll[size_t(m)] = bAll;
    }
    for (int32_t m = 0; m < U; ++m) {
        if (drop[size_t(m)])
            continue;
        for (int32_t m2 = 0; m2 < U; ++m2) {
            if (m2 == m || onAll[size_t(m2)])
                continue;
            bool bAllOn = true;
            for (int32_t i = 0; i < V && bAllOn; ++i)
                if (std::fabs(double(SlackAt(i, m))) <= m_dEps && std::fabs(double(SlackAt(i, m2))) > m_dEps)
                    bAllOn = false;
            if (bAllOn) {
                drop[size_t(m)] = 1;
                break;
            }
        }
    }
    // Kept columns move left in order. nKept never passes m, so no column is overwritten before it
    // has been read. Slack, coefficients, constant and map entry must move together, since all
    // four share the column index.
    int32_t nKept = 0;
    for (int32_t m = 0; m < U; ++m) {
        const int32_t nM = m_anConstMap[size_t(m)];
        if (drop[size_t(m)]) {
            // Bounds carry -1 in the map and are skipped; the user's constraints are marked as
            // bounding nothing.
            if (nM >= 0 && nM < int32_t(m_anConstStatus.size()))
                m_anConstStatus[size_t(nM)] = 1;
            continue;
        }
        if (nKept != m) {
            for (int32_t i = 0; i < m_afSlack.Rows(); ++i)
                Slack(i, nKept) = SlackAt(i, m);
            for (int32_t j = 0; j < GetNumVars(); ++j)
                m_afConstrCoef.ElementAt(j, nKept) = m_afConstrCoef.ElementAt(j, m);
            m_afConstrConst.ElementAt(0, nKept) = m_afConstrConst.ElementAt(0, m);
            m_anConstMap[size_t(nKept)] = nM;
        }
        ++nKept;
    }
    m_nNumUsedConstr = nKept;
    return true;
}

// Cuts the edge between vertex i, outside the new constraint, and vertex k, inside it. If the two
// are not neighbours it does nothing and returns 0; otherwise the crossing point becomes a new
// vertex. Returns 2 when the array has no free row.
int32_t CDoptArray::ProcessEdge(int32_t i, int32_t k)
{
    const int32_t cStar = m_nNumUsedConstr, V = GetNumVertices();
    std::vector<int32_t> shared;
    for (int32_t m = 0; m < cStar; ++m)
        if (std::fabs(double(SlackAt(k, m))) < m_dEps && std::fabs(double(SlackAt(i, m))) < m_dEps)
            shared.push_back(m);
    // An edge lies on at least Dimension() - 1 faces at once: in three dimensions, two faces meet
    // in it.
    if (int32_t(shared.size()) < Dimension() - 1)
        return 0;
    // A third vertex on all the shared columns means they hold a larger face, or i and k are not
    // neighbours on it, so there is no edge to cut.
    for (int32_t l = 0; l < V; ++l) {
        if (l == i || l == k)
            continue;
        bool bOnAll = true;
        for (int32_t m : shared)
            if (!(std::fabs(double(SlackAt(l, m))) < m_dEps)) {
                bOnAll = false;
                break;
            }
        if (bOnAll)
            return 0;
    }
    if (Rows() <= V)
        return 2;
    // The slack changes linearly along the edge, so t is where it reaches zero. With gi = -1 and
    // gk = 3, t = 0.25 and the slack there is 0.75 * -1 + 0.25 * 3 = 0. The caller passes slacks
    // of opposite sign beyond the tolerance, so the divisor is not zero.
    const double gi = SlackAt(i, cStar), gk = SlackAt(k, cStar);
    const double t = gi / (gi - gk);
    const int32_t p = V;
    for (int32_t j = 0; j < GetNumVars(); ++j)
        At(p, j) = float((1.0 - t) * double(At(i, j)) + t * double(At(k, j)));
    // Several edges can meet the cut in the same point; it is counted once.
    if (CheckNewPoint() != -1)
        return 0;
    // Column cStar is included although it is not in use yet, because the cleanup and later edges
    // read the slack of this vertex too.
    for (int32_t m = 0; m <= cStar; ++m)
        Slack(p, m) = EvalColumn(p, m);
    ++m_anCounts[GRP_VERTEX];
    return 0;
}

// Closes the gaps in place and moves each slack row along with its point. Vertices within the
// tolerance of the boundary are kept.
void CDoptArray::RemoveViolatingVertices(int32_t c)
{
    int32_t nKept = 0;
    for (int32_t i = 0; i < GetNumVertices(); ++i) {
        if (double(SlackAt(i, c)) < -m_dEps)
            continue;
        if (nKept != i) {
            for (int32_t j = 0; j < GetNumVars(); ++j)
                At(nKept, j) = At(i, j);
            for (int32_t m = 0; m < m_afSlack.Cols(); ++m)
                Slack(nKept, m) = SlackAt(i, m);
        }
        ++nKept;
    }
    m_anCounts[GRP_VERTEX] = nKept;
}

// Applies the column at index m_nNumUsedConstr, whose coefficients, constant and map entry the
// caller has already written. It counts as used only if it really cuts the region. Returns 0 when
// done, 1 if the region lies outside, 2 if rows run out and 4 on a stop.
int32_t CDoptArray::ProcessNewConstraint()
{
    if (m_bShowProgress) {
        if (!VCHECK_EXPR(m_pProgress != nullptr, "pPercentDlg != NULL", "CDoptArray::ProcessNewConstraint-1"))
            m_bShowProgress = false;
        else if (m_pProgress->Step(0))
            return 4;
    }
    const int32_t cStar = m_nNumUsedConstr, V = GetNumVertices();
    bool bViolated = false, bSatisfied = false;
    // Fills the slack of the new column for the existing vertices, which the edge cutting and the
    // removal below rely on.
    for (int32_t i = 0; i < V; ++i) {
        const float g = EvalColumn(i, cStar);
        Slack(i, cStar) = g;
        if (double(g) <= -m_dEps)
            bViolated = true;
        if (double(g) >= m_dEps)
            bSatisfied = true;
    }
    const int32_t nM0 = m_anConstMap[size_t(cStar)];
    if (bViolated && !bSatisfied) {
        // A bound that leaves only a face of the region (a lower bound equal to an upper one, bounds
        // that sum to the mixture total) makes that face the region; the column stays out of use,
        // as the face's vertices already lie on the columns that bound it.
        bool bTouched = false;
        for (int32_t i = 0; i < V && !bTouched; ++i)
            bTouched = double(SlackAt(i, cStar)) > -m_dEps;
        if (nM0 == -1 && bTouched) {
            RemoveViolatingVertices(cStar);
            VCHECK(CheckConstraints(), "CDoptArray::ProcessNewConstraint-4");
            return 0;
        }
        // The vertices are left untouched, so the caller can go on with the remaining constraints
        // after noting the conflict.
        if (VCHECK(nM0 != -1, "CDoptArray::ProcessNewConstraint-2") && nM0 < int32_t(m_anConstStatus.size()))
            m_anConstStatus[size_t(nM0)] = -1;
        return 1;
    }
    // A constraint on whose boundary the whole region lies cuts nothing; taken into use it would
    // make every other column look redundant.
    if (!bViolated) {
        if (nM0 >= 0 && nM0 < int32_t(m_anConstStatus.size()))
            m_anConstStatus[size_t(nM0)] = 1;
        return 0;
    }
    // V was read before the loop, so vertices added during it are not paired again. Violating
    // vertices also stay until the loop ends, as each may be an end of several edges.
    for (int32_t i = 0; i < V; ++i) {
        if (double(SlackAt(i, cStar)) < -m_dEps)
            for (int32_t k = 0; k < V; ++k) {
                if (k == i || !(double(SlackAt(k, cStar)) > m_dEps))
                    continue;
                const int32_t r = ProcessEdge(i, k);
                if (r != 0)
                    return r;
            }
        if (m_bShowProgress && m_pProgress->Step(int32_t(int64_t(i + 1) * 100 / V)))
            return 4;
    }
    // The order matters: the violating vertices go first, then the column is counted, and then
    // CheckConstraints sees it together with vertices that all satisfy it.
    RemoveViolatingVertices(cStar);
    ++m_nNumUsedConstr;
    VCHECK(CheckConstraints(), "CDoptArray::ProcessNewConstraint-3");
    return 0;
}

// --- vertices
// -----------------------------------------------------------------------------------------------

int32_t CDoptArray::CalcVertices(bool bShowProgress)
{
    // Starts from a simple shape with known corners and cuts it by bounds and constraints one at a
    // time. It runs once per initialization, before any other point group is added. A failed
    // precondition returns 2, the same code as too few rows.
    if (!VCHECK_EXPR(GetNumVertices() == 0, "m_nNumVertices == 0", "CDoptArray::CalcVertices-1") ||
        !VCHECK_EXPR(m_bInitialized, "m_bInitialized", "CDoptArray::CalcVertices-2"))
        return 2;
    m_bShowProgress = bShowProgress;
    const int32_t nK = GetNumVars(), m = m_nNumConstr, q = m_nNumMixVars;
    const int32_t nSteps = m + 2 * q;
    if (m_bShowProgress) {
        if (!VCHECK_EXPR(m_pProgress != nullptr, "pPercentDlg != NULL", "CDoptArray::CalcVertices-3"))
            m_bShowProgress = false;
        else if (m_pProgress->Step(0))
            return 4;
    }
    if (!IsMixture()) {
        // A box of nK variables has 2^nK corners, and the array must have more rows than that:
        // three variables need at least 9.
        if (nK >= 30 || Rows() <= (int64_t(1) << nK))
            return 2;
        const int32_t n = int32_t(1) << nK;
        // Bit j of the corner number chooses the upper or lower limit of variable j. Corner 5,
        // binary 101, takes the upper limits of variables 0 and 2 and the lower limit of variable
        // 1.
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < nK; ++j)
                At(i, j) = ((i >> j) & 1) ? UpperOf(j) : LowerOf(j);
        m_anCounts[GRP_VERTEX] = n;
    } else {
        // Each corner of the process box carries a whole simplex of q vertices, one per pure
        // component. Three components and one process variable give 3 * 2 = 6 rows.
        const int32_t nP = m_nNumProcVars;
        if (nP >= 30 || int64_t(Rows()) < int64_t(q) * (int64_t(1) << nP))
            return 2;
        // A process variable without a range has one level: its corners would repeat every vertex.
        int32_t nFixed = 0;
        // Collects the variables without a range as bits; combinations that would set such a bit
        // are skipped below.
        for (int32_t k = 0; k < nP; ++k)
            if (!(UpperOf(q + k) > LowerOf(q + k)))
                nFixed |= int32_t(1) << k;
        const int32_t P = int32_t(1) << nP;
        int32_t row = 0;
        for (int32_t p = 0; p < P; ++p) {
            if (p & nFixed)
                continue;
            for (int32_t i = 0; i < q; ++i, ++row) {
                for (int32_t j = 0; j < q; ++j)
                    At(row, j) = j == i ? m_fMixSum : 0.0f;
                for (int32_t k = 0; k < nP; ++k)
                    At(row, q + k) = ((p >> k) & 1) ? UpperOf(q + k) : LowerOf(q + k);
            }
        }
        m_anCounts[GRP_VERTEX] = row;
    }
    const int32_t nCap = m + 2 * nK + 1;
    m_afConstrCoef.SetSize(nK, nCap);
    m_afConstrCoef.Fill(0.0f);
    m_afConstrConst.SetSize(1, nCap);
    m_afConstrConst.Fill(0.0f);
    m_anConstMap.assign(size_t(nCap), -1);
    // Column 2j is the lower and 2j + 1 the upper limit of variable j, in terms of the starting
    // shape.
    for (int32_t j = 0; j < nK; ++j) {
        SetBoundColumn(2 * j, j, +1, LowerOf(j), -1);
        SetBoundColumn(2 * j + 1, j, -1, UpperOf(j), -1);
    }
    m_nNumUsedConstr = 2 * nK;
    // Sized for all rows, since cutting adds vertices beyond the starting ones.
    m_afSlack.SetSize(Rows(), nCap);
    m_afSlack.Fill(0.0f);
    for (int32_t i = 0; i < GetNumVertices(); ++i)
        for (int32_t c = 0; c < m_nNumUsedConstr; ++c)
            Slack(i, c) = EvalColumn(i, c);
    // Thins out the starting columns. With three components alone, the column for the upper limit
    // of component 0 touches just vertex 0, which also lies on the lower limit of component 1, so
    // it goes.
    VCHECK(CheckConstraints(), "CDoptArray::CalcVertices-4");

    int32_t nDone = 0;
    auto pushStep = [&] {
        if (m_bShowProgress)
            m_pProgress->PushProgress(1.0f / float(std::max(nSteps, 1)));
    };
    // Undoes one pushStep and reports the finished share; true means that the user asked to stop.
    auto popStep = [&]() -> bool {
        if (!m_bShowProgress)
            return false;
        m_pProgress->PopProgress();
        ++nDone;
        return m_pProgress->Step(int32_t(int64_t(nDone) * 100 / std::max(nSteps, 1)));
    };
    // Applies the components' own bounds where they are tighter than the simplex. With a total of
    // 1, bounds 0.2 and 0.6 make two cuts and bounds 0 and 1 make none. Process variables need no
    // cut, as their bounds shaped the starting box.
    for (int32_t j = 0; j < q; ++j) {
        const float fUB = m_pafUpperBounds->ElementAt(j, 0), fLB = m_pafLowerBounds->ElementAt(j, 0);
        VCHECK_EXPR(fUB <= m_fMixSum, "fUB <= m_fMixSum", "CDoptArray::CalcVertices-5");
        VCHECK_EXPR(fLB >= 0.0f, "fLB >= 0.0f", "CDoptArray::CalcVertices-6");
        pushStep();
        if (fUB < m_fMixSum) {
            SetBoundColumn(m_nNumUsedConstr, j, -1, fUB, -1);
            const int32_t r = ProcessNewConstraint();
            if (r != 0)
                return r;
        }
        if (popStep())
            return 4;
        pushStep();
        if (fLB > 0.0f) {
            SetBoundColumn(m_nNumUsedConstr, j, +1, fLB, -1);
            const int32_t r = ProcessNewConstraint();
            if (r != 0)
                return r;
        }
        if (popStep())
            return 4;
    }
    bool bInconsistent = false;
    for (int32_t c = 0; c < m; ++c) {
        // Read anew for each constraint, because CheckConstraints may have removed columns and the
        // next free one can move left.
        const int32_t col = m_nNumUsedConstr;
        for (int32_t k = 0; k < nK; ++k)
            m_afConstrCoef.ElementAt(k, col) = m_afConstr.ElementAt(k, c);
        m_afConstrConst.ElementAt(0, col) = m_afConstr.ElementAt(nK, c);
        m_anConstMap[size_t(col)] = c;
        pushStep();
        const int32_t r = ProcessNewConstraint();
        // popStep stands first so that it runs even when r is 4 and the pushed progress range is
        // taken off again.
        if (popStep() || r == 4)
            return 4;
        // A conflict does not end the loop: the later constraints still get their own status, and
        // 1 is returned at the end.
        if (r == 1)
            bInconsistent = true;
        else if (r != 0)
            return r;
    }
    return bInconsistent ? 1 : 0;
}

void CDoptArray::SortNeighbourVertices(std::vector<int32_t>* ApIndexes) const
{
    // Walks round the outline of a two-dimensional region, two process variables or three
    // components. From each vertex it takes a column other than the one it came along and moves to
    // another vertex on it. For an uncut rectangle with corners numbered by bits the order is 0,
    // 2, 3, 1.
    if (!VCHECK(ApIndexes != nullptr, "CDoptArray::SortNeighbourVertices-1") ||
        !VCHECK((!IsMixture() && GetNumVars() == 2) || (GetNumVars() == 3 && GetNumMixVars() == 3),
                "CDoptArray::SortNeighbourVertices-2"))
        return;
    const int32_t V = GetNumVertices();
    ApIndexes->assign(size_t(V), 0);
    int32_t cur = 0, last = -1;
    for (int32_t i = 0; i < V; ++i) {
        (*ApIndexes)[size_t(i)] = cur;
        int32_t nM = 0;
        // Leaving out the last column keeps the walk from turning back along the same edge.
        for (; nM < m_nNumUsedConstr; ++nM)
            if (nM != last && std::fabs(double(SlackAt(cur, nM))) <= m_dEps)
                break;
        if (!VCHECK(nM != m_nNumUsedConstr, "CDoptArray::SortNeighbourVertices-3"))
            return;
        last = nM;
        int32_t nI = 0;
        for (; nI < V; ++nI)
            if (nI != cur && std::fabs(double(SlackAt(nI, nM))) <= m_dEps)
                break;
        if (!VCHECK(nI != GetNumVertices(), "CDoptArray::SortNeighbourVertices-4"))
            return;
        cur = nI;
    }
    // After V steps a closed outline leads back to vertex 0.
    VCHECK_EXPR(cur == 0, "nLastIdx == 0", "CDoptArray::SortNeighbourVertices-5");
}

// --- centroids, cube and centre points ---------------------------------------------------------------------

int32_t CDoptArray::ProcessSurface(int32_t r, const int32_t* ApanCombination, int32_t k)
{
    // Averages the vertices that lie on all r given columns and adds the mean as a point. k is the
    // dimension of the face looked for: 1 counts as an edge midpoint, anything else as a centroid.
    // The vertices must have been calculated, with their slack still matching the columns.
    if (!VCHECK(ApanCombination != nullptr, "CDoptArray::ProcessSurface-1"))
        return 0;
    const int32_t n = GetNumPoints();
    // Tested before the face is examined, so a full array returns 2 even for a combination that
    // would add nothing.
    if (n >= Rows())
        return 2;
    const int32_t nK = GetNumVars();
    std::vector<float> sum(size_t(nK), 0.0f);
    int32_t nCount = 0;
    for (int32_t i = 0; i < GetNumVertices(); ++i) {
        bool bOn = true;
        for (int32_t c = 0; c < r && bOn; ++c)
            bOn = std::fabs(double(SlackAt(i, ApanCombination[c]))) <= m_dEps;
        if (!bOn)
            continue;
        for (int32_t j = 0; j < nK; ++j)
            sum[size_t(j)] += At(i, j);
        ++nCount;
    }
    // Columns that do not meet in a vertex describe no face. For k = 1 a single vertex passes, but
    // its mean is the vertex itself and CheckNewPoint rejects it.
    if (nCount < k || nCount == 0)
        return 0;
    for (int32_t j = 0; j < nK; ++j)
        At(n, j) = sum[size_t(j)] / float(nCount);
    if (CheckNewPoint() == -1)
        ++m_anCounts[k == 1 ? GRP_EDGE : GRP_CENTROID];
    return 0;
}

int32_t CDoptArray::CalcCentroids(bool bShowProgress)
{
    // Tries every combination of d - k used columns for each face dimension k, because such a face
    // is where that many columns meet. Combinations that hold no face add nothing. Vertices must
    // exist, and the edge and centroid groups must be empty.
    if (!VCHECK_EXPR(GetNumVertices() > 0, "m_nNumVertices > 0", "CDoptArray::CalcCentroids-1") ||
        !VCHECK_EXPR(GetNumEdges() == 0, "m_nNumEdges == 0", "CDoptArray::CalcCentroids-2") ||
        !VCHECK_EXPR(GetNumCentroids() == 0, "m_nNumCentroids == 0", "CDoptArray::CalcCentroids-3"))
        return 0;
    const int32_t U = m_nNumUsedConstr, nK = GetNumVars(), d = Dimension();
    std::vector<int32_t> ks;
    // The number of combinations grows fast, so the effort falls with size: up to 6 variables take
    // dimensions 1, 2 and d - 1, 7 to 9 take edges alone, and 10 or more take nothing. For d = 3
    // the list is 1, 2; for d = 5 it is 1, 2, 4.
    if (nK <= 6) {
        for (int32_t k : {1, 2, d - 1})
            if (k >= 1 && k <= d - 1 && std::find(ks.begin(), ks.end(), k) == ks.end())
                ks.push_back(k);
        // Ascending order puts the edge rows ahead of the centroid rows.
        std::sort(ks.begin(), ks.end());
    } else if (d - 1 >= 1) {
        ks.push_back(1);
    }
    CDesignProgress* prog = bShowProgress ? m_pProgress : nullptr;
    if (bShowProgress && !VCHECK_EXPR(prog != nullptr, "pPercentDlg != NULL", "CDoptArray::CalcCentroids-4"))
        bShowProgress = false;
    int64_t nSteps = 0;
    for (int32_t k : ks)
        nSteps += Binomial(U, d - k);
    if (prog && prog->Step(0))
        return 4;
    if (nK >= 10) {
        if (prog)
            prog->SetComplete();
        return 0;
    }
    int64_t nDone = 0;
    for (int32_t k : ks) {
        const int32_t r = d - k;
        if (r < 0 || r > U)
            continue;
        std::vector<int32_t> comb(static_cast<size_t>(r));
        for (int32_t i = 0; i < r; ++i)
            comb[size_t(i)] = i;
        for (;;) {
            const int32_t res = ProcessSurface(r, comb.data(), k);
            if (res != 0)
                return res;
            ++nDone;
            if (prog && prog->Step(int32_t(nDone * 100 / std::max<int64_t>(nSteps, 1))))
                return 4;
            // Steps to the next combination in rising order: the rightmost index that can still
            // grow goes up by one and those after it follow closely. With U = 4 and r = 2, the
            // pair 0, 3 is followed by 1, 2; after 2, 3 no index can grow and the loop ends.
            int32_t i = r - 1;
            while (i >= 0 && comb[size_t(i)] >= U - r + i)
                --i;
            if (i < 0)
                break;
            ++comb[size_t(i)];
            for (int32_t j = i + 1; j < r; ++j)
                comb[size_t(j)] = comb[size_t(j - 1)] + 1;
        }
    }
    return 0;
}

// Runs through the full grid of level combinations and keeps those that satisfy all columns in
// use. It needs the level lists from Initialize3, and CalcVertices first, since that sets up the
// columns tested here.
int32_t CDoptArray::CalcCubePoints(bool bShowProgress)
{
    if (!VCHECK_EXPR(GetNumCubePoints() == 0, "m_nNumCubePoints == 0", "CDoptArray::CalcCubePoints-1") ||
        !VCHECK_EXPR(!IsMixture(), "!IsMixture()", "CDoptArray::CalcCubePoints-2") ||
        !VCHECK_EXPR(m_panNumVarLevels != nullptr, "m_panNumVarLevels != NULL",
                     "CDoptArray::CalcCubePoints-3"))
        return 0;
    CDesignProgress* prog = bShowProgress ? m_pProgress : nullptr;
    if (bShowProgress)
        VCHECK_EXPR(prog != nullptr, "pPercentDlg != NULL", "CDoptArray::CalcCubePoints-4");
    if (prog && prog->Step(0))
        return 4;
    const int32_t nK = GetNumVars(), U = m_nNumUsedConstr;
    int64_t nSteps = 1;
    // The size of the grid, used for the progress share: 3 and 2 levels give 6 steps.
    for (int32_t j = 0; j < nK; ++j)
        nSteps *= (*m_panNumVarLevels)[size_t(j)];
    std::vector<int32_t> counter(size_t(nK), 0);
    std::vector<float> trial(static_cast<size_t>(nK));
    for (int32_t j = 0; j < nK; ++j)
        trial[size_t(j)] = m_pafVarLevels->ElementAt(j, 0);
    int64_t nDone = 0;
    for (;;) {
        bool bInside = true;
        for (int32_t c = 0; c < U && bInside; ++c) {
            // Same sum as EvalColumn, but on the trial point, which takes a row only after it has
            // passed.
            float f = m_afConstrConst.ElementAt(0, c);
            for (int32_t j = 0; j < nK; ++j)
                f += m_afConstrCoef.ElementAt(j, c) * trial[size_t(j)];
            bInside = !(double(f) < -m_dEps);
        }
        if (bInside) {
            const int32_t n = GetNumPoints();
            if (n >= Rows())
                return 2;
            for (int32_t j = 0; j < nK; ++j)
                At(n, j) = trial[size_t(j)];
            // A grid point that coincides with a vertex or another earlier point is not counted
            // again.
            if (CheckNewPoint() == -1)
                ++m_anCounts[GRP_CUBE];
        }
        // Counts like an odometer with variable 0 turning fastest: the first variable below its
        // last level moves up and those before it return to their first. With 3 and 2 levels, (2,
        // 0) is followed by (0, 1). If none can move, v equals nK and the loop ends after this
        // point.
        int32_t v = 0;
        for (; v < nK; ++v)
            if (counter[size_t(v)] < (*m_panNumVarLevels)[size_t(v)] - 1)
                break;
        if (v < nK) {
            ++counter[size_t(v)];
            trial[size_t(v)] = m_pafVarLevels->ElementAt(v, counter[size_t(v)]);
        }
        for (int32_t j = 0; j < v && j < nK; ++j) {
            counter[size_t(j)] = 0;
            trial[size_t(j)] = m_pafVarLevels->ElementAt(j, 0);
        }
        ++nDone;
        if (prog && prog->Step(int32_t(nDone * 100 / std::max<int64_t>(nSteps, 1))))
            return 4;
        if (v == nK)
            break;
    }
    return 0;
}

// Adds the mean of the vertices alone; edge points, centroids and grid points do not shift it.
int32_t CDoptArray::CalcCenterPoint()
{
    if (!VCHECK_EXPR(GetNumVertices() > 0, "m_nNumVertices > 0", "CDoptArray::CalcCenterPoint-1") ||
        !VCHECK_EXPR(GetNumCenterPts() == 0, "m_nNumCenterPoints == 0", "CDoptArray::CalcCenterPoint-2"))
        return 0;
    const int32_t n = GetNumPoints();
    if (n >= Rows())
        return 2;
    const int32_t V = GetNumVertices();
    for (int32_t j = 0; j < GetNumVars(); ++j) {
        float s = 0.0f;
        for (int32_t i = 0; i < V; ++i)
            s += At(i, j);
        At(n, j) = s / float(V);
    }
    // The centre may coincide with a grid point; it is still kept as the last row, which the
    // selection uses as the fixed centre point.
    m_anCounts[GRP_CENTER] = 1;
    return 0;
}

// --- model and selection
// ------------------------------------------------------------------------------------

void CDoptArray::SetModel(const CInteractionTermSet& ATerms, int32_t nSlackVar)
{
    // Turns the current points into the model matrix, main variables first and then the terms. In
    // a mixture one component is left out as the slack variable. Points added later are not part
    // of the matrix, so it must be set again after them.
    const int32_t P = GetNumPoints(), nK = GetNumVars();
    // A copy, because the slack variable is taken out of the terms below and the caller's set must
    // stay whole.
    CInteractionTermSet terms(ATerms);
    if (!VCHECK_EXPR(terms.GetNumMainVars() == nK, "ATerms.GetNumMainVars() == GetNumVars()",
                     "CDoptArray::SetModel-1"))
        return;
    m_nSlackVariable = -1;
    if (IsMixture()) {
        // A valid component index is taken as given; any other value, such as -1, leaves the
        // choice to the search below.
        if (nSlackVar >= 0 && nSlackVar < m_nNumMixVars) {
            m_nSlackVariable = nSlackVar;
        } else {
            double fBest = -1.0;
            for (int32_t j = 0; j < m_nNumMixVars; ++j) {
                double sum = 0.0;
                float fMin = 0.0f, fMax = 0.0f;
                for (int32_t i = 0; i < P; ++i) {
                    const float x = At(i, j);
                    sum += x;
                    if (i == 0 || x < fMin)
                        fMin = x;
                    if (i == 0 || x > fMax)
                        fMax = x;
                }
                // A component without a range, or with a zero sum, cannot serve.
                if (!(fMax > fMin) || !(sum > 0.0))
                    continue;
                // Range divided by mean, so the component that varies most for its size wins. A
                // range of 0.4 around a mean of 0.4 gives 1.0; a range of 0.2 around 0.15 gives
                // about 1.33 and is preferred. On a tie the earlier component stays.
                const double rel = (double(fMax) - double(fMin)) * P / sum;
                if (rel > fBest) {
                    fBest = rel;
                    m_nSlackVariable = j;
                }
            }
            // No component varies, so the first one is used: a mixture model must leave one out.
            if (m_nSlackVariable < 0)
                m_nSlackVariable = 0;
        }
        CSet drop;
        // Variables in the set are numbered from 1, while the member counts from 0.
        drop.Add(m_nSlackVariable + 1);
        terms.AddDependentTerms(drop);
        terms.RemoveVariables(drop);
    }
    // The components add up to a fixed total, so one of them follows from the rest and would make
    // the matrix singular beside the constant. The copy loop below skips that same column.
    const int32_t nMain = IsMixture() ? nK - 1 : nK;
    const int32_t nCols = nMain + terms.GetNumTerms();
    m_pafExpandedData = std::make_unique<CInteractionArray>();
    m_pafExpandedData->SetSize(P, nCols);
    for (int32_t i = 0; i < P; ++i) {
        int32_t c = 0;
        for (int32_t j = 0; j < nK; ++j) {
            if (j == m_nSlackVariable)
                continue;
            m_pafExpandedData->ElementAt(i, c++) = At(i, j);
        }
    }
    if (terms.GetNumTerms() > 0)
        m_pafExpandedData->ExpandFromThis(terms, nullptr, nullptr, nullptr);
}

// Chooses N candidate rows for the current model with DOPT, keeping the fixed points, and rates
// the choice by its condition number. SetModel must have run. Returns 5 if N is too small for the
// model or the fixed points, 4 on a stop and 3 on other failures.
int32_t CDoptArray::CalcDOptimal(int32_t N, CDoptResult* ApResult, const std::vector<int32_t>* ApFixedPoints)
{
    if (!VCHECK_EXPR(ApResult != nullptr, "ApResult != NULL", "CDoptArray::CalcDOptimal-1") ||
        !VCHECK_EXPR(m_pafExpandedData != nullptr, "m_pafExpandedData != NULL", "CDoptArray::CalcDOptimal-2"))
        return 3;
    const CInteractionArray& X = *m_pafExpandedData;
    const int32_t nNCand = X.Rows(), T = X.Cols(), K = T + 1;
    const int32_t nFixed = ApFixedPoints ? int32_t(ApFixedPoints->size()) : 0;
    // K counts the constant too, so a model of 5 columns needs at least 6 runs.
    if (N < K || nFixed > N)
        return 5;
    std::vector<int32_t> picked(size_t(N), 0);
    // Fixed points fill the first slots of the list, and nFixed tells DOPT how many there are.
    // DOPT numbers candidates from 1, hence the shift here and the shift back when the result is
    // stored.
    for (int32_t p = 0; p < nFixed; ++p) {
        const int32_t f = (*ApFixedPoints)[size_t(p)];
        if (!VCHECK_EXPR(f >= 0, "ApFixedPoints->GetAt( nPtNo ) >= 0", "CDoptArray::CalcDOptimal-3") ||
            !VCHECK_EXPR(f < nNCand, "ApFixedPoints->GetAt( nPtNo ) < (DWORD)nNCand",
                         "CDoptArray::CalcDOptimal-4"))
            return 3;
        picked[size_t(p)] = f + 1;
    }
    // The model in column-major order with the candidates as the leading dimension.
    std::vector<float> x(size_t(nNCand) * size_t(std::max(T, 1)));
    for (int32_t c = 0; c < T; ++c)
        for (int32_t r = 0; r < nNCand; ++r)
            x[size_t(r) + size_t(c) * size_t(nNCand)] = X.ElementAt(r, c);
    // Elements above the diagonal of a K by K triangle: 15 for K = 6.
    const int32_t nrbar = K * (K - 1) / 2;
    std::vector<double> d(static_cast<size_t>(K)), rbar(size_t(std::max(nrbar, 1))),
        xx(static_cast<size_t>(K)), tol(static_cast<size_t>(K)), zpz(size_t(std::max(nNCand, 1))),
        wk(size_t(std::max(N, K)));
    double lndet = 0.0;
    int32_t ifault = 0;
    // A single block that holds all N runs.
    const int32_t blk = N;
    {
        CEngineRun run(nullptr, m_pProgress);
        DOPT(x.data(), nNCand, nNCand, T, N, 1, &nFixed, &blk, K, 1, nrbar, d.data(), rbar.data(),
             picked.data(), lndet, xx.data(), tol.data(), zpz.data(), wk.data(), ifault);
    }
    // A stop during the search comes back as -2 and is passed on as 4, like a stop in the other
    // steps.
    if (ifault == -2)
        return 4;
    if (ifault == -1)
        return 3;
    if (ifault != 0) {
        VCHECK_EXPR(false, "!\"Error in input to DOPT call\"", "CDoptArray::CalcDOptimal-5");
        return 3;
    }
    // Marks which candidates were chosen. One picked twice stays twice in the result but enters
    // the condition number once.
    std::vector<char> mask(size_t(nNCand), 0);
    ApResult->m_anPickedPoints.assign(size_t(N), 0);
    for (int32_t p = 0; p < N; ++p) {
        const int32_t c = picked[size_t(p)];
        // Checked before it is used as an index into the mask.
        if (!VCHECK_EXPR(c >= 1 && c <= nNCand, "panPicked[ nPtNo ] >= 1", "CDoptArray::CalcDOptimal-6"))
            return 3;
        ApResult->m_anPickedPoints[size_t(p)] = c - 1;
        mask[size_t(c - 1)] = 1;
    }
    CSVDArray svd;
    const int32_t nDistinct = int32_t(std::count(mask.begin(), mask.end(), 1));
    svd.SetSize(nDistinct, T);
    int32_t row = 0;
    for (int32_t r = 0; r < nNCand; ++r) {
        if (!mask[size_t(r)])
            continue;
        for (int32_t c = 0; c < T; ++c)
            svd.ElementAt(row, c) = X.ElementAt(r, c);
        ++row;
    }
    // Zero stands for no condition number: the model has no columns, or the decomposition failed.
    // The selection itself is still returned as a success.
    ApResult->m_fConditionNo = T > 0 && svd.SetArray(true, false) == 0 ? svd.GetConditionNumber() : 0.0f;
    ApResult->m_nSlackVariable = GetSlackVariable();
    return 0;
}
