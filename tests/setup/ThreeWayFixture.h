#pragma once
// Three-way tables and the open Y tables for the tests of the three-way sheets.

#include "SetupFixture.h"

#include "appcore/OpenDataTables.h"
#include "datatable/Raw3DData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace setup_test {

/// nSams samples of nPri primary by nSec secondary variables, value f(sample, p, s) (default:
/// a pattern that is constant in no column); column names "P<p>-S<s>", samples S1.. .
inline std::unique_ptr<CRaw3DData> Make3DTable(int nSams, int nPri, int nSec,
                                               std::function<float(int, int, int)> f = {})
{
    RegisterDataTableClasses();
    if (!f)
        f = [](int n, int p, int s) { return float(n * n % 7 + p * 0.5 + s * 0.25 + (n * p * s) % 5); };
    auto t = std::make_unique<CRaw3DData>();
    t->Initialize();
    CNameList vn, sn;
    for (int p = 1; p <= nPri; ++p)
        for (int s = 1; s <= nSec; ++s)
            vn.push_back(MakeName("P" + std::to_string(p) + "-S" + std::to_string(s)));
    for (int n = 1; n <= nSams; ++n)
        sn.push_back(MakeName("S" + std::to_string(n)));
    CVarProps vp;
    vp.Initialize();
    vp.SetVarLevelType(VL_REAL_VALUE);
    vp.SetDataType(DT_CONTINUOUS);
    CSamProps sp;
    sp.Initialize();
    t->CreateMatrix(nPri, nSec, nSams, 0, vp, sp, std::move(vn), std::move(sn));
    CMatrix* m = t->GetRawDataMatrix();
    m->SetDataStorage(MDS_MEMORY);
    for (int p = 1; p <= nPri; ++p)
        for (int s = 1; s <= nSec; ++s)
            for (int n = 1; n <= nSams; ++n)
                m->SetValue(f(n, p, s), (p - 1) * nSec + s, n, m->GetStartPln());
    t->SetupVarDataBufs();
    t->UpdatePredefinedSets();
    t->SetFileName("/data/cube.70D");
    return t;
}

/// Installs the open tables for the lifetime of the object.
class OpenTables {
public:
    explicit OpenTables(std::vector<SOpenDataTable> tables)
    {
        SetOpenDataTablesSource([tables] { return tables; });
    }
    ~OpenTables() { SetOpenDataTablesSource({}); }
};

} // namespace setup_test
