// The event log against independent references: the bytes of a log written by a separate writer,
// an MSC event against R's pls::msc and a Savitzky-Golay derivative event against scipy. The
// scripts that made the data are in tests/reference/.

#include "datatable/DataEventLog.h"
#include "eventlog/EditEvents.h"
#include "eventlog/EventClasses.h"
#include "eventlog/MSCModelSource.h"
#include "eventlog/ScatterEvents.h"
#include "eventlog/StoredModelApply.h"
#include "eventlog/ValueTransEvents.h"
#include "matrix/Matrix.h"
#include "store/User.h"
#include "support/Numeric.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "tests/engine/Csv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kData = VELTRANE_TEST_DATA_DIR;
constexpr std::time_t kTime = 1709820300;

// A read failure is recorded with the reader's message but does not end the test, since
// EXPECT_TRUE carries on; the caller then gets the table as the reader left it.
test::SCsv Csv(const std::string& path)
{
    test::SCsv csv;
    std::string error;
    EXPECT_TRUE(test::ReadCsv(path, csv, error)) << error;
    return csv;
}

/// A memory matrix of the rows (start numbers 1).
std::unique_ptr<CMatrix> MatrixOf(const test::SCsv& csv, const std::vector<int32_t>& rows)
{
    auto m = std::make_unique<CMatrix>(csv.cols, int32_t(rows.size()), 1, SEQ_COLUMNVISE, MDS_MEMORY);
    m->Initialize();
    m->SetStartCol(1);
    m->SetStartRow(1);
    m->SetStartPln(1);
    // The CSV counts from 0 and the matrix from 1. The chosen rows are packed: with rows {4, 7}
    // the matrix rows 1 and 2 hold them, so a matrix row number is a place in `rows`, not a row of
    // the CSV.
    for (size_t i = 0; i < rows.size(); ++i)
        for (int32_t c = 0; c < csv.cols; ++c)
            m->SetValue(csv.at(rows[i], c), c + 1, int32_t(i + 1), 1);
    return m;
}

// Writing and reading are checked apart, both against the reference bytes, so that a mistake made
// alike by SaveToFile and LoadFromFile cannot cancel itself out.
TEST(EventLogReference, TheLogEqualsAnIndependentWriter)
{
    test::ScriptedHooks hooks;
    RegisterDataEventClasses();
    const CUser user("Ann Smith", "AS", "", 0);
    CSet vars{std::string_view("1-10,15")}, sams{std::string_view("1-5")};
    vars.SetSetName("Spectra");
    sams.SetSetName("Calibration");
    CDataEventLog log;
    // The times are fixed offsets of 0, 60 and 120 seconds from kTime; the current time would
    // change the saved bytes from run to run.
    log.AddEvent(std::make_unique<CDataEditInsVarEvent>(user, kTime, 5, 2));
    log.AddEvent(std::make_unique<CDataTransDerivSGoEvent>(user, kTime + 60, vars, sams, 1, 2, 2, 2));
    log.AddEvent(std::make_unique<CDataEditInsVarEvent>(user, kTime + 120, 9, 1));
    test::TempDir dir;
    log.SaveToFile(dir.File("t.00L"), 0);
    EXPECT_EQ(test::ReadFileBytes(dir.File("t.00L")), test::ReadFileBytes(kData + "/log_reference.bin"));

    CDataEventLog back;
    back.LoadFromFile(kData + "/log_reference.bin");
    ASSERT_EQ(back.GetNumEvents(), 3);
    EXPECT_TRUE(back.IsCompatibleLog(log));
}

/// The MSC model of the training spectra: reference spectrum and its mean.
class CYarnModel : public CMSCModelSource {
public:
    // The mean goes into a 1 x 1 matrix and the spectrum into one row with a column for each
    // variable. The sum is kept in double and rounded to float once at the end. `reference` must
    // not be empty, because its size is the divisor.
    explicit CYarnModel(const std::vector<float>& reference)
        : m_mean(1, 1, 1, SEQ_COLUMNVISE, MDS_MEMORY),
          m_ref(int32_t(reference.size()), 1, 1, SEQ_COLUMNVISE, MDS_MEMORY)
    {
        double sum = 0;
        for (CMatrix* m : {&m_mean, &m_ref}) {
            m->Initialize();
            m->SetStartCol(1);
            m->SetStartRow(1);
            m->SetStartPln(1);
        }
        for (size_t j = 0; j < reference.size(); ++j) {
            m_ref.SetValue(reference[j], int32_t(j + 1), 1, 1);
            sum += reference[j];
        }
        m_mean.SetValue(float(sum / double(reference.size())), 1, 1, 1);
    }
    // The pointers lead into this object, so they hold as long as the model lives. An id other
    // than 98 and 99 gives null.
    const CMatrix* FindResultMatrix(int32_t nId) override
    {
        return nId == 98 ? &m_mean : (nId == 99 ? &m_ref : nullptr);
    }

private:
    CMatrix m_mean, m_ref;
};

TEST(EventLogReference, MscWithAnExistingModelEqualsR)
{
    test::ScriptedHooks hooks;
    const test::SCsv x = Csv(VELTRANE_SOURCE_DIR "/tests/engine/reference/data/yarn_x.csv");
    const test::SCsv codes = Csv(VELTRANE_SOURCE_DIR "/tests/engine/reference/data/yarn_codes.csv");
    const test::SCsv ref = Csv(kData + "/yarn_msc_reference.csv");
    const test::SCsv expected = Csv(kData + "/yarn_msc_test.csv");
    // A negative code marks a test sample. The rows are gathered in file order, so matrix row r +
    // 1 stands against row r of the expected table, and the ASSERT below stops the test if the
    // counts differ.
    std::vector<int32_t> testRows;
    for (int32_t r = 0; r < codes.rows; ++r)
        if (codes.at(r, 0) < 0)
            testRows.push_back(r);
    ASSERT_EQ(int32_t(testRows.size()), expected.rows);
    std::vector<float> reference(size_t(ref.cols));
    for (int32_t c = 0; c < ref.cols; ++c)
        reference[size_t(c)] = ref.at(0, c);

    test::TempDir dir;
    const std::string model = dir.File("yarn.00M");
    test::WriteFileBytes(model, "model");
    // The loader ignores the path it is given and builds the model from `reference`, so the text
    // written into yarn.00M plays no part in the correction. The lambda holds a reference to a
    // local vector and must not be called after the test has ended.
    MSCModelLoader old =
        SetMSCModelLoader([&](const std::string&) { return std::make_unique<CYarnModel>(reference); });
    auto m = MatrixOf(x, testRows);
    CDataTransMSCEvent e(CUser("A", "A", "", 0), kTime, CSet(1, x.cols), CSet(1, int32_t(testRows.size())),
                         "", 1, 2, CSet(), CSet(), model);
    ASSERT_TRUE(e.IsValid());
    EXPECT_EQ(e.ApplyOn(m.get()), CMatrix::PRETREAT_DONE);
    // The correction has been applied by now, so the lambda that refers to `reference` is no
    // longer needed and the former loader goes back in.
    SetMSCModelLoader(std::move(old));
    for (int32_t r = 0; r < expected.rows; ++r)
        for (int32_t c = 0; c < expected.cols; ++c)
            EXPECT_TRUE(test::NearRel(m->GetValue(c + 1, r + 1, 1), expected.at(r, c), 2e-5, 1e-5))
                << "sample " << r + 1 << " variable " << c + 1;
}

TEST(EventLogReference, SavitzkyGolayDerivativeEqualsScipyInside)
{
    test::ScriptedHooks hooks;
    const test::SCsv x = Csv(kData + "/savgol_x.csv");
    const test::SCsv expected = Csv(kData + "/savgol_d1.csv");
    ASSERT_EQ(x.rows, 5);
    ASSERT_EQ(x.cols, 41);
    auto m = MatrixOf(x, {0, 1, 2, 3, 4});
    CDataTransDerivSGoEvent e(CUser("A", "A", "", 0), kTime, CSet(1, 41), CSet(1, 5), 1, 3, 3, 2);
    ASSERT_TRUE(e.IsValid());
    EXPECT_EQ(e.ApplyOn(m.get()), CMatrix::PRETREAT_DONE);
    // Three variables are left out at either end: c runs from 3 to 37, which compares 35 of the 41
    // variables, numbers 4 to 38. The values at the edges are not compared.
    for (int32_t r = 0; r < 5; ++r)
        for (int32_t c = 3; c < 38; ++c)
            EXPECT_TRUE(test::NearRel(m->GetValue(c + 1, r + 1, 1), expected.at(r, c), 2e-5, 1e-2))
                << "sample " << r + 1 << " variable " << c + 1;
}

} // namespace
