#pragma once
// The candidate points of a constrained experimental region and the D-optimal choice among them.
//
// The array itself holds one row per candidate, one column per design variable (mixture
// components first). Rows come in six groups: vertices, edge centres, face centroids, cube points
// (regions without mixture components), centre points, and the points of an existing design.
// The region is the box of the variables' ranges (and, with mixture components, the simplex of
// their sum) cut by the mixture bounds and the multi-linear constraints, one at a time: every cut
// replaces the vertices on its wrong side by the points where it crosses the region's edges.
//
// Constraint column c is the half-space b[c] + sum_j A[j, c] x_j >= 0; a value within m_dEps of
// 0 lies on it, one below -m_dEps violates it. Coordinates and constraint values are single
// precision, tolerances double and relative to the largest range (1e-5 for the tests, 1e-4 for
// telling two points apart).
//
// Results of the computing operations: 0 done; 1 done, but a multi-linear constraint is
// inconsistent with the region and was left out; 2 the candidate capacity is exhausted; 3 no
// design with a non-singular information matrix; 4 stopped by the user; 5 fewer runs than the
// model has parameters (GetNumModelParams tells how many are needed).

#include "numeric/FloatArray.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDesignProgress;
class CInteractionArray;
class CInteractionTermSet;

/// The outcome of one D-optimal selection.
class CDoptResult {
public:
    /// The list becomes 0 .. n-1 (every candidate chosen).
    void SetAllPoints(int32_t n);

    /// Chosen candidate rows (from 0), in the order of the selection; repeats allowed.
    std::vector<int32_t> m_anPickedPoints;
    float m_fConditionNo = 0.0f;
    int32_t m_nSlackVariable = -1;
};

/// The text for result 5.
std::string DoptTooFewRunsText(int32_t nNeeded);

class CDoptArray : public CFloatArray {
public:
    enum : int32_t { GRP_VERTEX = 0, GRP_EDGE, GRP_CENTROID, GRP_CUBE, GRP_CENTER, GRP_DESIGN };

    CDoptArray();
    /// A plain block of candidates (rows of an existing design), not initialised.
    CDoptArray(int32_t nRows, int32_t nCols);
    ~CDoptArray() override;
    CDoptArray(const CDoptArray&) = delete;
    CDoptArray& operator=(const CDoptArray&) = delete;

    using CFloatArray::At;

    /// Frees the candidates, the owned bounds, levels and model and resets the counters.
    void FreeArray() override;

    /// A region with mixture components: the bounds of every variable (mixture components first,
    /// nK >= 3 rows) and the mixture total. Checks "CDoptArray::Initialize2-1" to "-8".
    void Initialize2(std::unique_ptr<CFloatArray> ApafUpperBounds,
                     std::unique_ptr<CFloatArray> ApafLowerBounds, const CFloatArray& ArafConstr,
                     int32_t AnNumConstr, int32_t AnNumMixVars, float AfMixSum, int32_t AnNumPoints);
    /// A region of process variables only, given by their ascending levels (row v, columns
    /// 0..n_v-1). Checks "CDoptArray::Initialize3-1" to "-6".
    void Initialize3(std::unique_ptr<std::vector<int32_t>> ApanNumVarLevels,
                     std::unique_ptr<CFloatArray> ApafVarLevels, const CFloatArray& ArafConstr,
                     int32_t AnNumConstr, int32_t AnNumPoints);

    // --- queries ------------------------------------------------------------------------------------
    int32_t GetNumVars() const { return m_nNumMixVars + m_nNumProcVars; }
    int32_t GetNumMixVars() const { return m_nNumMixVars; }
    /// For a plain block: the first n columns are mixture components.
    void SetNumMixVars(int32_t n);
    bool IsMixture() const { return m_nNumMixVars > 0; }
    bool IsInitialized() const { return m_bInitialized; }
    int32_t GetNumVertices() const { return m_anCounts[GRP_VERTEX]; }
    int32_t GetNumEdges() const { return m_anCounts[GRP_EDGE]; }
    int32_t GetNumCentroids() const { return m_anCounts[GRP_CENTROID]; }
    int32_t GetNumCubePoints() const { return m_anCounts[GRP_CUBE]; }
    int32_t GetNumCenterPts() const { return m_anCounts[GRP_CENTER]; }
    int32_t GetNumDesignPts() const { return m_anCounts[GRP_DESIGN]; }
    /// The sum of the six group counts.
    int32_t GetNumPoints() const;
    std::array<int32_t, 6>& Counts() { return m_anCounts; }
    const std::array<int32_t, 6>& Counts() const { return m_anCounts; }
    float GetMixSum() const { return m_fMixSum; }
    int32_t GetSlackVariable() const { return m_nSlackVariable; }
    int32_t GetNumConstr() const { return m_nNumConstr; }
    int32_t GetNumUsedConstr() const { return m_nNumUsedConstr; }
    const CFloatArray& GetConstraints() const { return m_afConstr; }
    /// 0 active, 1 inactive, -1 inconsistent, one per multi-linear constraint.
    const std::vector<int32_t>& GetConstStatus() const { return m_anConstStatus; }
    const std::vector<int32_t>& GetConstMap() const { return m_anConstMap; }
    double GetEps() const { return m_dEps; }
    double GetPointEps() const { return m_dPointEps; }
    /// The value of constraint column c at candidate row i (vertices only).
    float GetSlack(int32_t i, int32_t c) const;
    const CInteractionArray* GetModelMatrix() const { return m_pafExpandedData.get(); }
    /// Model columns + 1 (the constant): the least number of runs of a selection.
    int32_t GetNumModelParams() const;

    /// The progress of the calculations that show it (not owned; null for none).
    void SetProgress(CDesignProgress* p) { m_pProgress = p; }

    // --- the region ------------------------------------------------------------------------------------
    /// The vertices: 0, 1 (a multi-linear constraint left out), 2 or 4. Check "m_nNumVertices == 0".
    int32_t CalcVertices(bool bShowProgress);
    /// The vertices of a two-dimensional region in boundary order, from vertex 0.
    void SortNeighbourVertices(std::vector<int32_t>* ApIndexes) const;
    /// Edge centres and face centroids: 0, 2 or 4.
    int32_t CalcCentroids(bool bShowProgress);
    /// The mean of the vertices that lie on every column of the combination, when at least k do
    /// and it is a new point: 0 or 2.
    int32_t ProcessSurface(int32_t r, const int32_t* ApanCombination, int32_t k);
    /// The level grid points inside the region (no mixture components): 0, 2 or 4.
    int32_t CalcCubePoints(bool bShowProgress);
    /// The mean of the vertices as the last candidate row, also when it equals a candidate: 0 or 2.
    int32_t CalcCenterPoint();

    // --- constraint processing -------------------------------------------------------------------------
    /// Adds the constraint waiting in column m_nNumUsedConstr: 0, 1, 2 or 4.
    int32_t ProcessNewConstraint();
    /// A vertex violating the new column and one satisfying it: their crossing point, when they
    /// span an edge. 0 or 2.
    int32_t ProcessEdge(int32_t i, int32_t k);
    /// The first candidate equal to the scratch row, or -1.
    int32_t CheckNewPoint() const;
    /// No vertex violates a column in use (redundant columns are then dropped).
    bool CheckConstraints();

    // --- the model and the selection -------------------------------------------------------------------
    /// The model matrix of every candidate; nSlackVar -1 chooses the slack component of a mixture.
    void SetModel(const CInteractionTermSet& ATerms, int32_t nSlackVar);
    /// N runs maximising det(X'X) with the fixed candidate rows in the design: 0, 3, 4 or 5.
    int32_t CalcDOptimal(int32_t N, CDoptResult* ApResult, const std::vector<int32_t>* ApFixedPoints);

private:
    void ResetMembers();
    /// Drops the vertices that violate column c, keeping the order of the others.
    void RemoveViolatingVertices(int32_t c);
    /// Sets the two tolerances from the largest range.
    void SetTolerances(float fMaxRange);
    void TakeConstraints(const CFloatArray& ArafConstr, int32_t AnNumConstr, int32_t nK, const char* tag);
    /// b[c] + sum A[j, c] x(row, j) in single precision.
    float EvalColumn(int32_t nRow, int32_t c) const;
    /// Writes column c as a bound of variable j: sign +1 x_j >= v, -1 x_j <= v.
    void SetBoundColumn(int32_t c, int32_t j, int32_t nSign, float fValue, int32_t nMap);
    float& Slack(int32_t i, int32_t c) { return m_afSlack.ElementAt(i, c); }
    float SlackAt(int32_t i, int32_t c) const { return m_afSlack.ElementAt(i, c); }
    /// True when the calculation is to stop (after a pump).
    bool Stopped() const;
    int32_t Dimension() const { return IsMixture() ? GetNumVars() - 1 : GetNumVars(); }
    float LowerOf(int32_t j) const;
    float UpperOf(int32_t j) const;

    CFloatArray m_afSlack;
    CFloatArray m_afConstr;
    CFloatArray m_afConstrCoef;
    CFloatArray m_afConstrConst;
    bool m_bInitialized = false;
    std::array<int32_t, 6> m_anCounts{};
    int32_t m_nSlackVariable = -1;
    int32_t m_nNumProcVars = 0;
    int32_t m_nNumMixVars = 0;
    int32_t m_nNumConstr = 0;
    int32_t m_nNumUsedConstr = 0;
    float m_fMixSum = 1.0f;
    std::unique_ptr<CFloatArray> m_pafUpperBounds;
    std::unique_ptr<CFloatArray> m_pafLowerBounds;
    std::unique_ptr<CFloatArray> m_pafVarLevels;
    std::unique_ptr<std::vector<int32_t>> m_panNumVarLevels;
    std::vector<int32_t> m_anConstStatus;
    std::vector<int32_t> m_anConstMap;
    std::unique_ptr<CInteractionArray> m_pafExpandedData;
    double m_dEps = 0.0;
    double m_dPointEps = 0.0;
    bool m_bShowProgress = false;
    CDesignProgress* m_pProgress = nullptr;
};
