#pragma once
// A layout of the layout tests that knows which records of the recording surface its Plot step
// made, and a matrix plot vector from rows.

#include "LayoutFixture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plotting_test {

/// Layout T that knows which records of the surface its Plot step made.
template <class T>
class CCapture : public T {
public:
    void Plot() override
    {
        from = pSurface->records.size();
        T::Plot();
        to = pSurface->records.size();
    }
    /// The records of kind k the Plot step made.
    std::vector<Rec> Made(Kind k) const
    {
        std::vector<Rec> out;
        for (size_t i = from; i < to; ++i)
            if (pSurface->records[i].kind == k)
                out.push_back(pSurface->records[i]);
        return out;
    }
    const CRecordingSurface* pSurface = nullptr;
    size_t from = 0, to = 0;
};

/// A matrix vector of the rows (all of the first row's length).
inline CPlotVector* Matrix(const std::vector<std::vector<float>>& rows)
{
    CFloatArray a(static_cast<int32_t>(rows.size()), static_cast<int32_t>(rows[0].size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            a(static_cast<int32_t>(r), static_cast<int32_t>(c)) = rows[r][c];
    auto* v = new CPlotVector;
    *v = a;
    return v;
}

} // namespace plotting_test
