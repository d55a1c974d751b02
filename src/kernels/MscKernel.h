#pragma once
// The arithmetic of multiplicative scatter correction: every sample (row) x_i of a column-major
// n x m block is fitted by least squares against a reference spectrum r, x_i ~ a_i + b_i r, and
// corrected in place to (x_i - a_i) / b_i. Left-out samples (flag non-zero) do not enter the
// reference; left-out variables do not enter the reference or the fits; every sample and every
// variable is corrected. Null flag arrays leave nothing out.
//
// The engine entries (engine/Msc.h: MSCMODEL, MSCTRANS, DOMSC) run these two steps around the
// reading and storing of model matrices.

#include "kernels/RowSplit.h"

#include <cstdint>

/// Correction types.
enum : int32_t {
    MSC_TYPE_FULL = 1,   ///< offset and slope
    MSC_TYPE_OFFSET = 2, ///< offset only (slope 1)
    MSC_TYPE_SLOPE = 3,  ///< slope only (no offset: the fit passes through the origin)
};

/// Reference options.
enum : int32_t {
    MSC_REF_COMPUTE = 1, ///< the reference is the mean of the included samples
    MSC_REF_GIVEN = 2,   ///< the reference of an existing model (MSCMODEL) or of the caller (MSCTRANS)
};

/// Status values.
enum : int32_t {
    MSC_STATUS_OK = 0,
    MSC_STATUS_BAD_ARGS = 3,    ///< no block, work array or reference array where one is needed
    MSC_STATUS_SAVE_FAILED = 4, ///< storing a model matrix failed (file status: the callback's code)
    MSC_STATUS_NO_MEMORY = 5,   ///< no work memory
    MSC_STATUS_LOAD_FAILED = 7, ///< reading the existing model failed (file status: the callback's code)
    MSC_STATUS_NO_SOLUTION = 8, ///< a sample's slope has no value (the reference has no spread)
};

/// The fit: with bComputeRef the reference r (m values; left-out variables get the missing marker)
/// and its mean rbar (the mean of the included cells) are computed, otherwise they are used as
/// given; then the row means s, offsets a and slopes b (n values each). With MSC_TYPE_SLOPE rbar
/// and s are 0. Reports "DOMSC 3" when an included cell is missing. When an included cell is
/// missing (after the report), or a left-out sample has a missing value in an included variable,
/// or the reference lacks the value of an included variable, the missing cells are left out of
/// every sum: a variable without a reference value is left out of the fits, and each sample is
/// fitted over the included variables it has, centred by its own means of x and of r over them.
/// status: MSC_STATUS_OK, or MSC_STATUS_NO_SOLUTION when a slope division fails or nothing is
/// included (x is never changed here). With a split, the passes of a block without missing cells
/// run over ranges of columns or rows side by side; every sum keeps its order, so the bytes are
/// those of one thread.
/// With `correct` (x itself, to be corrected as MscCorrect would correct it) and `corrected`, the
/// correction may be done in the fit's last pass where no slope division can fail; *corrected
/// then tells whether it was.
void MscFit(const float* x, int32_t n, int32_t m, float* a, float* b, float* s, const int32_t* sampleFlags,
            const int32_t* varFlags, float* r, float& rbar, bool bComputeRef, int32_t corrType,
            int32_t& status, const RowSplit& split = {}, float* correct = nullptr, bool* corrected = nullptr);

/// The correction of every cell: x = (x - a_i) / b_i by the guarded division; a missing x, a
/// missing or zero coefficient or a failed division gives the marker. With a split, ranges of
/// columns are corrected side by side.
void MscCorrect(float* x, int32_t n, int32_t m, const float* a, const float* b, const RowSplit& split = {});

/// Number of missing cells among the included samples' included variables.
void MSCMISSCOUNT(const float* x, int32_t n, int32_t m, const int32_t* sampleFlags, const int32_t* varFlags,
                  int32_t& count);
