#pragma once
// The steps the cross-validation and test-set schemes share: a sample drawn at random from a
// pool, the values of a grouping variable over the scheme's samples, and a sample set read back
// from the archive form.

#include "matrix/Matrix.h"
#include "platform/Archive.h"
#include "sets/Set.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace opt {

/// One member of the pool, picked by `engine` uniformly, taken out of it. The pool is not empty.
int32_t TakeRandomMember(std::vector<int32_t>& pool, std::mt19937& engine);

/// Calls f(s, v) for every row s (from 1) of the matrix that is a member of `samples`, v the value
/// of variable nVar in that row; false, calling nothing, for a variable beyond the matrix.
template <class F>
bool ForEachSampleValue(const CMatrix& matrix, int32_t nVar, const CSet& samples, F&& f)
{
    if (nVar > matrix.GetWidth())
        return false;
    const int32_t nRows = matrix.GetHeight();
    std::vector<float> col(static_cast<size_t>(std::max(nRows, 1)));
    matrix.CopyColVector(col.data(), nVar, nullptr, 0);
    for (int32_t s = 1; s <= nRows; ++s)
        if (samples.HasMember(s))
            f(s, col[static_cast<size_t>(s) - 1]);
    return true;
}

/// The set of a stored interval text read from the archive; a text that is no set throws
/// CArchiveException(badIndex).
void ReadStoredSet(plat::CArchive& ar, CSet& out);

} // namespace opt
