#pragma once
// Small three-way tables: primary variables A, B, ..., samples s1, s2, ...

#include "datatable/Raw3DData.h"
#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace three_way_test {

/// A value of a three-way table of two tri-linear components (primary p, secondary s, sample n).
inline float TrilinearValue(int p, int s, int n)
{
    const double a = std::sin(n * 1.3) + 2, b = std::cos(n * 0.7);
    return static_cast<float>(a * (s + 1) * (p + 0.5) + b * (5 - s) * (4 - p) + 0.01 * std::sin(n * s * p));
}

/// The response of those components at sample n.
inline float TrilinearY(int n)
{
    return static_cast<float>(3 * (std::sin(n * 1.3) + 2) - std::cos(n * 0.7) + 10);
}

/// A continuous three-way table in memory of P primary by S secondary variables and N samples:
/// variables "<A, B, ...>-<secName(s)>", samples s1, s2, ...; cell (p, s, n) from value(p, s, n).
inline std::unique_ptr<CRaw3DData> Table(int P, int S, int N, const std::function<std::string(int)>& secName,
                                         const std::function<float(int, int, int)>& value)
{
    RegisterDataTableClasses();
    auto t = std::make_unique<CRaw3DData>();
    t->Initialize();
    CNameList vn, sn;
    for (int p = 1; p <= P; ++p)
        for (int s = 1; s <= S; ++s)
            vn.push_back(MakeName(std::string(1, char('A' + p - 1)) + "-" + secName(s)));
    for (int n = 1; n <= N; ++n)
        sn.push_back(MakeName("s" + std::to_string(n)));
    CVarProps vp;
    vp.Initialize();
    vp.SetVarLevelType(VL_REAL_VALUE);
    vp.SetDataType(DT_CONTINUOUS);
    CSamProps sp;
    sp.Initialize();
    t->CreateMatrix(P, S, N, 0, vp, sp, std::move(vn), std::move(sn));
    CMatrix* m = t->GetRawDataMatrix();
    m->SetDataStorage(MDS_MEMORY);
    for (int p = 1; p <= P; ++p)
        for (int s = 1; s <= S; ++s)
            for (int n = 1; n <= N; ++n)
                m->SetValue(value(p, s, n), (p - 1) * S + s, n, m->GetStartPln());
    t->SetupVarDataBufs();
    return t;
}

/// The table of TrilinearValue, secondary variables u, v, w, ...
inline std::unique_ptr<CRaw3DData> TrilinearTable(int P, int S, int N)
{
    return Table(
        P, S, N, [](int s) { return std::string(1, char('t' + s)); }, TrilinearValue);
}

} // namespace three_way_test
