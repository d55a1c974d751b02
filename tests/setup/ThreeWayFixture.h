#pragma once
// Three-way tables and the open Y tables for the tests of the three-way sheets.

#include "SetupFixture.h"

#include "appcore/OpenDataTables.h"
#include "datatable/Raw3DData.h"
#include "support/ContinuousTable.h"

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
    if (!f)
        f = [](int n, int p, int s) { return float(n * n % 7 + p * 0.5 + s * 0.25 + (n * p * s) % 5); };
    auto t = test::ContinuousThreeWay(nPri, nSec, nSams, "S", f);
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
