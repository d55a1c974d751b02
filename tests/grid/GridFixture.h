#pragma once
// A small table in memory with its grid data, for the renderer and controller tests: n columns
// and m rows whose cell (c, r) holds 10 c + r, names "v1".. and "s1"...

#include "datatable/RawData.h"
#include "grid/GridData.h"
#include "matrix/SamProps.h"

#include <memory>
#include <string>

namespace test {

inline std::unique_ptr<CRawData> MakeGridTable(int32_t nCols, int32_t nRows)
{
    auto t = std::make_unique<CRawData>();
    t->Initialize();
    CVarProps v;
    v.Initialize();
    CSamProps s;
    s.Initialize();
    CNameList vn, sn;
    for (int32_t c = 1; c <= nCols; ++c)
        vn.push_back(MakeName("v" + std::to_string(c)));
    for (int32_t r = 1; r <= nRows; ++r)
        sn.push_back(MakeName("s" + std::to_string(r)));
    t->CreateMatrix(nCols, nRows, v, s, std::move(vn), std::move(sn));
    t->GetRawDataMatrix()->SetDataStorage(MDS_MEMORY);
    float* buf = t->GetRawDataMatrix()->GetDataBuf();
    for (int32_t c = 0; c < nCols; ++c)
        for (int32_t r = 0; r < nRows; ++r)
            buf[int64_t(c) * nRows + r] = float(10 * (c + 1) + r + 1);
    t->SetupVarDataBufs();
    return t;
}

struct GridFixture {
    GridFixture(int32_t nCols, int32_t nRows) : table(MakeGridTable(nCols, nRows)), grid(4, 1)
    {
        grid.Initialize();
        grid.AddSubGrid(table->CreateMatrixInfo(0, false), "");
        grid.UpdateDataPointers();
    }
    float& Cell(int32_t c, int32_t r) { return grid.GetColProps(c)->GetColData()[r - 1]; }
    std::unique_ptr<CRawData> table;
    CGridData grid;
};

} // namespace test
