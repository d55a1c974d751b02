#pragma once
// Small tables for the PCA and regression sheet's tests.

#include "appcore/AppCore.h"
#include "datatable/RawData.h"
#include "support/TempDir.h"
#include "tests/setup/TableTaskFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace pcareg_test {

/// An initialised application core with a logged-in user (run-time and user context
/// directories), installed as pAppCore for the lifetime of the object.
struct CoreScope {
    test::TempDir tmp;
    CVeltraneCore core{50, false};
    CoreScope()
    {
        setup_test::InstallOverFreshRoot(core, tmp);
        core.Initialize();
        core.LoginUser("Anna Berg");
    }
    ~CoreScope() { pAppCore = nullptr; }
};

/// A plain continuous table; `values` column by column (variable 1's samples first).
std::unique_ptr<CRawData> MakeTable(int nSams, int nVars, const std::vector<float>& values);

/// The 30 x 9 reference table (tests/reference/setup_pca_pls1.R), or null when unreadable.
std::unique_ptr<CRawData> ReferenceTable(const std::string& sDataDir);

/// A numeric CSV written by the reference script (rows of comma-separated numbers).
std::vector<std::vector<double>> ReadCsv(const std::string& sPath);

} // namespace pcareg_test
