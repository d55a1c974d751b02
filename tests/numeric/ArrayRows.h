#pragma once
// What the float array and matrix tests share: arrays from rows, their values row by row, and the
// tags of the failed checks.

#include "numeric/FloatArray.h"
#include "support/ScriptedHooks.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace numeric_test {

/// An array of type A from rows given as lists.
template <class A>
A ArrayFromRows(std::initializer_list<std::initializer_list<float>> rows)
{
    int32_t nr = static_cast<int32_t>(rows.size());
    int32_t nc = nr ? static_cast<int32_t>(rows.begin()->size()) : 0;
    A a(nr, nc);
    int32_t r = 0;
    for (const auto& row : rows) {
        int32_t c = 0;
        for (float v : row)
            a.ElementAt(r, c++) = v;
        ++r;
    }
    return a;
}

/// The values row by row.
inline std::vector<float> ViewValues(const CFloatArray& a)
{
    std::vector<float> v;
    for (int32_t r = 0; r < a.Rows(); ++r)
        for (int32_t c = 0; c < a.Cols(); ++c)
            v.push_back(a.ElementAt(r, c));
    return v;
}

/// Whether a failed check of that tag ("CFloatArray::SwapRows(),1") was reported.
inline bool HasTag(const test::ScriptedHooks& hooks, const std::string& tag)
{
    for (const auto& t : hooks.internalErrors)
        if (t.find("\n" + tag + "\n") != std::string::npos)
            return true;
    return false;
}

} // namespace numeric_test
