// Checks against independent references: the explained variances of a PCA (R's prcomp) and a
// reader of the result image written with Python's struct module.

#include "../ResFixture.h"

#include "numeric/FloatArray.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace res_test;

namespace {

// Reads the comma-separated file row by row, then returns the values transposed, one column after
// another. The value of row r and column c, both from 0, lands at index c * 16 + r, so the third
// row's second value is at 1 * 16 + 2 = 18.
std::vector<float> ReadOliveOil()
{
    // 16 rows of 5 values; the table is filled column by column.
    std::ifstream in(std::string(VELTRANE_SOURCE_DIR) + "/tests/engine/reference/data/oliveoil_x.csv");
    std::vector<std::vector<float>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<float> r;
        std::stringstream ss(line);
        std::string cell;
        // std::stof throws on a cell without a leading number, so a heading line in the file would
        // end the test here.
        while (std::getline(ss, cell, ','))
            r.push_back(std::stof(cell));
        rows.push_back(r);
    }
    std::vector<float> v;
    // A row with fewer than five values makes at() throw instead of shifting the later columns;
    // values after the fifth are ignored.
    for (size_t c = 0; c < 5; ++c)
        for (const auto& r : rows)
            v.push_back(r.at(c));
    return v;
}

/// The PCA of the oliveoil data (centred, X weights 1/sd, 3 components) by the test calculator.
std::unique_ptr<CTestCalc> RunOliveOil(CRawData& table)
{
    // The settings are made before RunCalc, which works from them and from a selection that covers
    // the whole 16 by 5 table.
    auto calc = std::make_unique<CTestCalc>();
    calc->Initialize();
    calc->m_bHasY = false;
    calc->m_nPCs = 3;
    calc->m_nXWeight = WC_SDEV;
    calc->SetXWeightCode(2);
    SSelection s;
    s.sams = CSet("1-16");
    s.xvars = CSet("1-5");
    // An EXPECT and not an ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. After a failure the caller still gets the calculator, so it has
    // to check what it reads from it.
    EXPECT_TRUE(RunCalc(*calc, table, s));
    return calc;
}

} // namespace

TEST(ResultsReference, PcaExplainedVariance)
{
    test::ScriptedHooks hooks;
    RegisterResultClasses();
    auto table = MakePlainTable(16, 5, ReadOliveOil());
    auto calc = RunOliveOil(*table);
    CMatrix* e = calc->FindMatrix(-11);
    // Ends the test here, as the loop below dereferences the matrix.
    ASSERT_NE(e, nullptr);
    std::ifstream ref(std::string(VELTRANE_TEST_DATA_DIR) + "/oliveoil_explained.csv");
    std::string line;
    int n = 0;
    while (std::getline(ref, line)) {
        const size_t comma = line.find(',');
        const int pcs = std::stoi(line.substr(0, comma));
        const double expected = std::stod(line.substr(comma + 1));
        // The result for a number of components sits one column further on, so 0 components is
        // read from column 1. The tolerance is relative above 1 and absolute below: 50 allows
        // 0.05, while 0.3 allows 0.001.
        EXPECT_NEAR(Cell(*e, 1, pcs + 1), expected, 1e-3 * std::max(1.0, expected)) << pcs;
        ++n;
    }
    // Without this count a reference file that cannot be opened would pass, since the loop would
    // not run at all.
    EXPECT_EQ(n, 4);
}

TEST(ResultsReference, ImageReadByAnIndependentReader)
{
    test::ScriptedHooks hooks;
    RegisterResultClasses();
    auto table = MakePlainTable(16, 5, ReadOliveOil());
    table->SetFileName("/data/oliveoil.00D");
    auto calc = RunOliveOil(*table);
    calc->SetModelSize(MS_COMPACT);
    test::TempDir dir;
    const std::string path = dir.File("oliveoil_result.11D");
    calc->SaveToFile(path);
    const std::string dataDir = VELTRANE_TEST_DATA_DIR;
    // With the environment variable set, the image just saved replaces the committed one before
    // that is read below. The reader's text file is not rewritten here.
    if (std::getenv("VELTRANE_WRITE_RESULTS_FIXTURES"))
        std::filesystem::copy_file(path, dataDir + "/oliveoil_result.11D",
                                   std::filesystem::copy_options::overwrite_existing);
    // What the reader printed for the committed file.
    std::map<std::string, std::string> printed;
    std::ifstream in(dataDir + "/oliveoil_result_reader.txt");
    std::string line;
    while (std::getline(in, line))
        printed[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
    // Seven counts and the data name. A key printed twice would collapse into one map entry and
    // show up here as a smaller size.
    ASSERT_EQ(printed.size(), 8u);
    const std::pair<const char*, int32_t> counts[] = {{"samples", calc->GetNumSam()},
                                                      {"x_variables", calc->GetNumXVar()},
                                                      {"y_variables", calc->GetNumYVar()},
                                                      {"level_variables", calc->GetNumLVar()},
                                                      {"reference_samples", calc->GetNumRefSam()},
                                                      {"main_x_variables", calc->GetNumMainXVar()},
                                                      {"model_size", calc->GetModelSize()}};
    // Looking up a key that is absent inserts an empty text, so a renamed key fails as a mismatch
    // and does not throw.
    for (const auto& [key, value] : counts)
        EXPECT_EQ(printed[key], std::to_string(value)) << key;
    EXPECT_EQ(printed["data_name"], "/data/oliveoil.00D");
    // The committed file and a file saved now agree at the reader's offsets.
    const std::string committed = test::ReadFileBytes(dataDir + "/oliveoil_result.11D");
    const std::string now = test::ReadFileBytes(path);
    // 16620 is the end of the farthest range compared, 16616 + 4. Checked first because substr
    // throws when its start lies beyond the end and returns fewer bytes when the text ends early.
    ASSERT_GE(committed.size(), 16620u);
    ASSERT_GE(now.size(), 16620u);
    // Three byte ranges are compared, not the whole image, so a difference elsewhere in the file
    // does not fail the test.
    EXPECT_EQ(committed.substr(1140, 24), now.substr(1140, 24));
    EXPECT_EQ(committed.substr(16616, 4), now.substr(16616, 4));
    EXPECT_EQ(committed.substr(408, 512), now.substr(408, 512));
}
