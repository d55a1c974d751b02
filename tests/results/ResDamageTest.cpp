// Damaged result files: whatever a field or the length of the file holds, a load ends in a file
// error naming the file (or reads), never in a failed internal check.

#include "ResFixture.h"

#include "base/Exceptions.h"
#include "support/Damage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>

using namespace res_test;

// A result is calculated and saved once, and then each damaged copy of its bytes is loaded into a
// new object. Failed checks are gathered over all copies and reported at the end, so one run shows
// them all.
TEST(ResDamage, EveryDamagedFieldIsAFileError)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    RegisterResultClasses();
    auto table = MakeMixedTable();
    table->SetFileName(dir.File("mixed.00D"));
    CTestCalc calc;
    calc.Initialize();
    calc.m_bDesign = true;
    calc.SetModelSize(MS_COMPACT);
    ASSERT_TRUE(RunCalc(calc, *table, MixedSelection()));
    auto model = std::make_unique<CModel>();
    model->Initialize();
    calc.CopyDataSetInfoToModel(*model);
    model->SetCalibrationMethod(CM_PCA);
    // The model is added after the run and before the save, so the file also holds a model list to
    // damage.
    calc.m_Models.push_back(std::move(model));
    const std::string path = dir.File("res.11D");
    calc.SaveToFile(path);
    const std::string good = test::ReadFileBytes(path);

    std::map<std::string, std::string> checks; // failed check -> the first damage that reached it
    const std::string bad = dir.File("bad.11D");
    test::ForEachDamage(good,
                        [&](const std::string& bytes, const std::string& what) {
                            test::WriteFileBytes(bad, bytes);
                            // Cleared for each copy, so that a recorded error is charged to the
                            // damage that caused it.
                            hooks.internalErrors.clear();
                            // File errors are the wanted outcome and are dropped. Internal error
                            // exceptions are dropped too, because the loop over the recorded
                            // errors picks those up.
                            try {
                                CTestCalc r;
                                r.Initialize();
                                r.FastLoadFromFile(bad.c_str(), MDS_MEMORY, true, true, false);
                            } catch (const CInternErrException&) {
                            } catch (const plat::CException&) {
                            } catch (const std::exception& e) {
                                checks.emplace(e.what(), what);
                            }
                            // The first 200 characters serve as the key, so longer messages that
                            // differ only later count as one check.
                            for (const std::string& e : hooks.internalErrors)
                                checks.emplace(e.substr(0, 200), what);
                        },
                        4, {0u, 0xFFFFFFFFu, 0x40000000u});
    for (const auto& [check, what] : checks)
        ADD_FAILURE() << what << ": " << check;
}
