#pragma once
// Three-way test tables: OV2 tables of P x S x N with column names "<letter>-<x|y|z|...>", row
// names "s<n>" and values 100 n + 10 p + s.

#include "TableFixture.h"
#include "datatable/Raw3DData.h"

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
    RegisterDataTableClasses();
    auto t = std::make_unique<CRaw3DData>();
    t->Initialize();
    CNameList vn, sn;
    for (int p = 1; p <= P; ++p)
        for (int s = 1; s <= S; ++s) {
            std::string name(1, char('A' + p - 1));
            name += '-';
            name += SecLetter(s);
            vn.push_back(MakeName(name));
        }
    for (int n = 1; n <= N; ++n)
        sn.push_back(MakeName(Numbered("s", n)));
    CVarProps vp;
    vp.Initialize();
    CSamProps sp;
    sp.Initialize();
    t->CreateMatrix(P, S, N, 0, vp, sp, std::move(vn), std::move(sn));
    CMatrix* m = t->GetRawDataMatrix();
    m->SetDataStorage(MDS_MEMORY);
    for (int p = 1; p <= P; ++p)
        for (int s = 1; s <= S; ++s)
            for (int n = 1; n <= N; ++n)
                m->SetValue(float(100 * n + 10 * p + s), (p - 1) * S + s, n, m->GetStartPln());
    t->SetupVarDataBufs();
    return t;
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
