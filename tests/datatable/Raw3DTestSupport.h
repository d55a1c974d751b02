#pragma once
// Three-way test tables: OV2 tables of P x S x N with column names "<letter>-<x|y|z|...>", row
// names "s<n>" and values 100 n + 10 p + s.

#include "TableFixture.h"
#include "datatable/Raw3DData.h"
#include "tests/results/ThreeWayFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace dt_test {

inline std::string SecLetter(int s)
{
    return std::string(1, char('t' + s)); // u, v, w, x, ...
}

inline std::unique_ptr<CRaw3DData> Make3D(int P, int S, int N)
{
    return three_way_test::Table(P, S, N, SecLetter,
                                 [](int p, int s, int n) { return float(100 * n + 10 * p + s); });
}

/// The table matrix row by row.
inline std::vector<std::vector<float>> Rows(const CRawData& t)
{
    const CMatrix* m = t.GetRawDataMatrix();
    std::vector<std::vector<float>> out;
    for (int r = 1; r <= m->GetHeight(); ++r) {
        std::vector<float> row;
        for (int c = 1; c <= m->GetWidth(); ++c)
            row.push_back(m->GetValue(c, r, m->GetStartPln()));
        out.push_back(row);
    }
    return out;
}

inline std::vector<std::string> ColNames(const CRawData& t)
{
    std::vector<std::string> v;
    for (const auto& n : t.GetRawDataMatrix()->GetColNames())
        v.push_back(n->GetName());
    return v;
}

inline std::vector<std::string> RowNames(const CRawData& t)
{
    std::vector<std::string> v;
    for (const auto& n : t.GetRawDataMatrix()->GetRowNames())
        v.push_back(n->GetName());
    return v;
}

} // namespace dt_test
