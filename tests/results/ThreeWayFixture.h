#pragma once
// Small three-way tables: primary variables A, B, ..., samples s1, s2, ...

#include "datatable/Raw3DData.h"
#include "support/ContinuousTable.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace three_way_test {

/// A value of a three-way table of nPri primary by nSec secondary variables of two tri-linear
/// components (primary p, secondary s, sample n).
inline float TrilinearValueIn(int nPri, int nSec, int p, int s, int n)
{
    const double a = std::sin(n * 1.3) + 2, b = std::cos(n * 0.7);
    return static_cast<float>(a * (s + 1) * (p + 0.5) + b * (nSec + 1 - s) * (nPri + 1 - p) +
                              0.01 * std::sin(n * s * p));
}

/// TrilinearValueIn of 3 primary by 4 secondary variables.
inline float TrilinearValue(int p, int s, int n)
{
    return TrilinearValueIn(3, 4, p, s, n);
}

/// The response k of those components at sample n.
inline float TrilinearY(int n, int k = 1)
{
    return static_cast<float>(3 * k * (std::sin(n * 1.3) + 2) - std::cos(n * 0.7) + 10);
}

/// A continuous three-way table in memory of P primary by S secondary variables and N samples:
/// variables "<A, B, ...>-<secName(s)>", samples s1, s2, ...; cell (p, s, n) from value(p, s, n).
inline std::unique_ptr<CRaw3DData> Table(int P, int S, int N, const std::function<std::string(int)>& secName,
                                         const std::function<float(int, int, int)>& value)
{
    return test::ThreeWayTable(
        P, S, N, [&secName](int p, int s) { return std::string(1, char('A' + p - 1)) + "-" + secName(s); },
        [](int n) { return "s" + std::to_string(n); }, value);
}

/// The table of TrilinearValue, secondary variables u, v, w, ...
inline std::unique_ptr<CRaw3DData> TrilinearTable(int P, int S, int N)
{
    return Table(
        P, S, N, [](int s) { return std::string(1, char('t' + s)); }, TrilinearValue);
}

} // namespace three_way_test
