#pragma once
// Starts for the X-only NIPALS components (PCA, PCR) of a table without missing values: the
// dominant right singular direction of the included samples of X, found by Rayleigh-Ritz over the
// blocks of a block Krylov space, so that NIPALS' own iterations settle after a few steps. The
// dominant Ritz directions are carried from one component to the next. The result does not depend
// on the number of threads.

#include <Eigen/Dense>

#include <cstdint>
#include <vector>

class CPcaStart {
public:
    /// Forgets the carried block (new data in the working matrix).
    void Reset();

    /// Replaces score row a of U (A x n, component-major) by X v for every sample, v the dominant
    /// direction of X'X over the included samples of X (n x m, column-major, deflated by the
    /// earlier components), signed so that its product with the start in row a over the included
    /// samples is not negative. `remaining` is the number of components still to come, this one
    /// included. Returns false and leaves U as it was when the steps do not settle, or when NIPALS
    /// from the start in row a would not settle well within `maxIter` iterations (its outcome
    /// would then differ), or when the block's memory cannot be had. With `loadNum`, a start
    /// given also gives there the products of the columns of X with it over the included samples
    /// (the numerators of the first loadings), formed by the block's last step.
    bool Apply(double* U, const float* X, int32_t n, int32_t m, int32_t A, const int32_t* codes,
               int32_t leftOut, int32_t a, int32_t remaining, int32_t maxIter,
               std::vector<double>* loadNum = nullptr);

    /// The scores the carried block's first direction gives over the samples (X v before the
    /// deflation, n values), for the deflation pass to form X'u of the deflated X; empty when
    /// nothing is carried.
    const std::vector<double>& NextScores() const { return m_nextU; }

    /// X'u of the deflated X (m values) for the scores NextScores gave: the next start adds it to
    /// its block, so that the block holds the change the deflation's rounding makes to the
    /// carried direction.
    void SetDeflated(const std::vector<double>& g);

private:
    bool Settle(double* U, const float* X, int32_t n, int32_t m, int32_t A, const int32_t* codes,
                int32_t leftOut, int32_t a, int32_t remaining, int32_t maxIter, std::vector<double>* loadNum);

    Eigen::MatrixXd m_V; // m x b, orthonormal columns
    std::vector<double> m_nextU, m_deflated;
    uint32_t m_seed = 0;
};
