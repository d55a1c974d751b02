// Import of our own files that were damaged in the ways the fuzzing of the import found: each
// ends as the table lists (imported, nothing offered, or a file error naming the file), never in a
// failed internal check.

#include "ImpExpSupport.h"

#include "base/Exceptions.h"
#include "impexp/ImpExpHandler.h"
#include "impexp/OwnFileImport.h"
#include "impexp/TableImportTarget.h"
#include "matrix/Matrix.h"
#include "results/Res3DPLSData.h"
#include "results/ResPxxData.h"
#include "store/KestStdFile.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

const std::string kPca =
    std::string(VELTRANE_SOURCE_DIR) + "/tests/results/reference/data/oliveoil_result.11D";

TEST(OwnFileImportDamage, DamagedResultsImportOrAreRefusedWithoutAFailedCheck)
{
    RegisterResultClasses();
    RegisterCalibrationResultClasses();
    const struct {
        const char* what;
        std::function<void(CResData&)> damage;
        const char* matrix;
        int32_t result;
    } cases[] = {
        // A matrix the catalogue names holds no values: it is not offered.
        {"scores without values", [](CResData& r) { r.FindResultMatrix(30)->Empty(); }, "Tai",
         IMPEXP_NOTHING},
        // Columns of a kind that has no names of the result, and no names of their own: the
        // values come in, unnamed.
        {"columns of a kind without names",
         [](CResData& r) {
             CMatrix* m = r.FindResultMatrix(1);
             m->SetColKind(99);
             m->GetColNames().clear();
         },
         "xRaw", IMPEXP_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedHooks hooks;
        test::TempDir dir;
        std::unique_ptr<CFIB> doc = CQORAStdFile::NewFileableObject(FTC_RES_PCA);
        auto* res = dynamic_cast<CResData*>(doc.get());
        ASSERT_NE(res, nullptr);
        res->Initialize();
        res->FastLoadFromFile(kPca.c_str(), MDS_MEMORY, true, false, false);
        c.damage(*res);
        const std::string path = dir.File("damaged.11D");
        res->SaveToFile(path);
        CVeltWinImpExpHandler h("PCA Result|*.11D|");
        h.DirectMatrixChooser().m_asNames = {c.matrix};
        CTableImportTarget t;
        EXPECT_EQ(h.DoImportFile(path, &t), c.result);
        EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
        if (c.result == IMPEXP_OK) {
            auto table = t.TakeTable();
            ASSERT_NE(table, nullptr);
            const CMatrix* m = res->FindResultMatrix(1);
            ASSERT_EQ(table->GetNumVar(), m->GetWidth());
            EXPECT_EQ(ie_test::Value(*table, 2, 3),
                      m->GetValue(m->GetStartCol() + 1, m->GetStartRow() + 2, m->GetStartPln()));
        }
    }
}

TEST(OwnFileImportDamage, AThreeWayResultWithAnEmptyComponentMatrixIsRefusedWithoutAViewOfIt)
{
#ifdef VELTRANE_SANITIZED
    GTEST_SKIP() << "the sanitizers need the address space";
#else
    // A fuzz input (its first byte chose a regression result): a three-way result whose first
    // regression coefficient matrix has no rows and declares 5,575,190 columns. A run stores only
    // whole matrices in those lists, so the file is damaged; listing what it offered made a
    // record for each column (a gigabyte) before the matrix was found empty.
    RegisterResultClasses();
    Register3DResultClasses();
    test::TempDir dir;
    const std::string input = test::ReadFileBytes(
        std::string(VELTRANE_SOURCE_DIR) +
        "/tests/impexp/data/fuzz/own_import/threeway_empty_coefficients_of_millions_of_columns.bin");
    const std::string path = dir.File("damaged.44D");
    test::WriteFileBytes(path, input.substr(1));
    auto body = [&] {
        test::ScriptedHooks hooks;
        ie_test::LimitAddressSpace();
        CVeltWinImpExpHandler h("Regression Result|*.4?D|");
        CTableImportTarget t;
        int32_t r = IMPEXP_OK;
        try {
            r = h.DoImportFile(path, &t);
        } catch (const plat::CException&) {
        }
        bool bTold = false;
        for (const auto& b : hooks.boxes)
            bTold = bTold || b.text.find(path) != std::string::npos;
        std::_Exit(r == IMPEXP_FAILED && bTold && hooks.internalErrors.empty() ? 0 : 1);
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(0), "");
#endif
}

} // namespace
