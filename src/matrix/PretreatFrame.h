#pragma once
// The steps that the matrix pre-treatments share: numbered checks with tags "<method>-<n>", the
// selection checks, and the work array that holds a selection while it is transformed.

#include "base/Assert.h"

#include <cstdint>
#include <string>
#include <vector>

class CFloatArray;
class CMatrix;
class CSet;

namespace pretreat {

/// "<sBase>-<nCheck>".
std::string CheckTag(const char* sBase, int nCheck);

} // namespace pretreat

/// A numbered check of a pre-treatment: VCHECK with the tag "<base>-<n>".
#define PRETREAT_CHECK(cond, base, n) VCHECK_EXPR((cond), #cond, ::pretreat::CheckTag((base), (n)).c_str())
/// The same with an expression text of its own.
#define PRETREAT_CHECK_EXPR(cond, text, base, n)                                                             \
    VCHECK_EXPR((cond), (text), ::pretreat::CheckTag((base), (n)).c_str())

namespace pretreat {

/// Checks 1 to 4 of a selection: "!ArCols.IsEmpty()", "!ArRows.IsEmpty()", "AnPln >=
/// GetStartPln()", "AnPln <= GetEndPln()".
bool CheckSelection(const CMatrix& m, const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                    const char* sBase);

/// Check "nDataStorage == MDS_MEMORY" with number nCheck.
bool CheckMemory(const CMatrix& m, const char* sBase, int nCheck);

/// Copies the selection into `work` (rows x columns, leading dimension the number of rows).
/// Returns false when no usable array came of it; with sBase the check "pDataBuf != NULL" (number
/// nCheck) reports that, without it the copy's own checks have.
bool LoadSelection(const CMatrix& m, CFloatArray& work, const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                   const char* sBase = nullptr, int nCheck = 0);

/// The members of a set in ascending order.
std::vector<int32_t> Members(const CSet& set);

/// A vector of n elements; CMemoryException when it cannot be had.
template <class T>
std::vector<T> WorkVector(int64_t n, T value = T());

} // namespace pretreat
