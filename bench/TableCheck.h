#pragma once
// The import benchmarks' check, before any ratio, that an import gave the values its yardstick
// reads: float for float, by their bytes.

#include "datatable/RawData.h"
#include "matrix/Matrix.h"

#include <cstring>
#include <string>
#include <vector>

namespace bench {

/// Whether table `t` holds nRows samples of nCols variables whose value at sample r, variable v
/// (from 0) is `valueAt(r * nCols + v)`; the reason when not. `sRow` and `sCol` name a sample and a
/// variable in the reason ("file" and "point" for spectra).
template <class ValueAt>
std::string TableHolds(const CRawData* t, int nRows, int nCols, ValueAt valueAt, const char* sRow = "sample",
                       const char* sCol = "variable")
{
    if (!t)
        return "the import made no table";
    if (t->GetNumSam() != nRows || t->GetNumVar() != nCols)
        return "the import's table has another size than the values";
    const CMatrix* m = t->GetRawDataMatrix();
    for (int r = 0; r < nRows; ++r)
        for (int v = 0; v < nCols; ++v) {
            const float a = m->GetValue(m->GetStartCol() + v, m->GetStartRow() + r, m->GetStartPln());
            const float b = valueAt(size_t(r) * size_t(nCols) + size_t(v));
            if (std::memcmp(&a, &b, sizeof a) != 0)
                return "the table and the values differ at " + std::string(sRow) + " " +
                       std::to_string(r + 1) + ", " + sCol + " " + std::to_string(v + 1);
        }
    return {};
}

/// The same against values held row after row.
inline std::string TableHolds(const CRawData* t, const std::vector<float>& values, int nRows, int nCols,
                              const char* sRow = "sample", const char* sCol = "variable")
{
    if (values.size() != size_t(nRows) * size_t(nCols))
        return "the yardstick read another number of values than the table should hold";
    return TableHolds(
        t, nRows, nCols, [&](size_t i) { return values[i]; }, sRow, sCol);
}

} // namespace bench
