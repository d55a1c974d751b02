#pragma once
// D-optimal point selection: the Fedorov exchange in the form of Miller and Nguyen (Applied
// Statistics algorithm AS 295), with its square-root-free Cholesky factorisation of X'X updated
// point by point, its random start and its repair of a singular start, and the Wichmann-Hill
// generator (AS 183) seeded from the engine clock (getrandseed) at every call. The abort button
// is checked and the progress shown after every exchange pass.

#include <cstdint>

/// Input-error bits of DOPT's IFAULT.
enum : int32_t {
    DOPT_DIM1 = 1,    ///< DIM1 < NCAND
    DOPT_N = 2,       ///< N < K
    DOPT_NRBAR = 4,   ///< NRBAR < K (K - 1) / 2
    DOPT_K = 8,       ///< KIN + NBLOCK != K
    DOPT_BLKSIZ = 16, ///< block sizes do not add up to N
    DOPT_IN = 32,     ///< a forced count below 0 or above its block, or more than N in all
    DOPT_PICKED = 64, ///< a forced point outside 1..NCAND
};

/// Chooses N of the NCAND candidate rows of x (DIM1 x KIN, column-major) that maximise det(X'X)
/// of the design with a constant (one indicator per block) and the KIN terms. picked holds the
/// forced points (1-based) in its first IN(b) places per block and receives the design. ifault:
/// 0 done, a sum of input-error bits, -1 singular (also when a term column is 0 for every
/// candidate), -2 aborted by the user (picked then holds the design of that moment). lndet =
/// ln det(X'X). d (K), rbar (NRBAR), xx (K), tol (K), zpz (NCAND x NBLOCK) and wk (K) are work.
void DOPT(const float* x, int32_t dim1, int32_t ncand, int32_t kin, int32_t n, int32_t nblock,
          const int32_t* in, const int32_t* blksiz, int32_t k, int32_t rstart, int32_t nrbar, double* d,
          double* rbar, int32_t* picked, double& lndet, double* xx, double* tol, double* zpz, double* wk,
          int32_t& ifault);
