// The fill-missing library through its exported interface, as the program uses it.

#include "plugins/fillmissing/FillMissingInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace VeltFillMissingNs;

namespace {

// Inputs and expected outputs share this float, so holes can be checked with exact equality
// instead of a tolerance.
const float M = kBlockMissingMarker;

// Holds the blocks that a run fills and frees their data in the destructor, which also runs when a
// failing ASSERT leaves the test early. The start sizes of 9 are deliberately wrong, so a size
// that Run doesn't write shows up in the checks.
struct Outputs {
    FloatMatrixBlock filled{9, 9, 9, nullptr};
    FloatMatrixBlock errorCode{9, 9, 9, nullptr};
    ~Outputs()
    {
        FreeBlockData(filled);
        FreeBlockData(errorCode);
    }
};

// Runs one fill the way the program does: create, Run, destroy.
int32_t Fill(std::vector<float>& values, int32_t rows, int32_t cols, int32_t method, bool scale, Outputs& out,
             int32_t pages = 1)
{
    // The column count comes before the row count here. The block points into the caller's vector,
    // which must outlive the Run call.
    FloatMatrixBlock input{cols, rows, pages, values.data()};
    VeltFillMissing* fm = VeltFillMissingFactory::create();
    EXPECT_NE(fm, nullptr);
    int32_t status = fm->Run(&input, M, method, scale, true, &out.filled, nullptr, &out.errorCode);
    // The tests read the output blocks after this call, so their data must not depend on the
    // library object staying alive.
    VeltFillMissingFactory::destroy();
    return status;
}

} // namespace

TEST(FillMissingLibrary, FactoryHandsOutOneObject)
{
    VeltFillMissing* a = VeltFillMissingFactory::create();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(VeltFillMissingFactory::create(), a);
    VeltFillMissingFactory::destroy();
    VeltFillMissingFactory::destroy();
    // Two destroys have balanced the two creates by now. The factory must still be able to hand
    // out an object afterwards.
    EXPECT_NE(VeltFillMissingFactory::create(), nullptr);
    VeltFillMissingFactory::destroy();
}

TEST(FillMissingLibrary, FillsMarkedValuesAndKeepsEmptyRowsMissing)
{
    // 4 samples x 3 variables, column-major; sample 2 has no value at all.
    for (int32_t method : {0, 1, 2}) {
        // Entry (row, column) sits at column * 4 + row. Index 6 is therefore sample 2 of variable
        // 1, the one hole in a sample that has other values, while indices 1, 5 and 9 form the
        // empty sample.
        std::vector<float> values = {1, M, 3, 5, /**/ 2, M, M, 6, /**/ 7, M, 8, 7};
        Outputs out;
        ASSERT_EQ(Fill(values, 4, 3, method, true, out), kFillMissingOk) << method;
        ASSERT_EQ(out.filled.nRows, 4);
        ASSERT_EQ(out.filled.nCols, 3);
        ASSERT_EQ(out.filled.nPages, 1);
        ASSERT_EQ(out.errorCode.nRows, 1);
        EXPECT_EQ(out.errorCode.pData[0], 0.0f);
        const float* f = out.filled.pData;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(f[c * 4 + 1], M) << "sample without data stays missing";
        EXPECT_NE(f[4 + 2], M) << "a hole in a sample with data is filled";
        EXPECT_TRUE(std::isfinite(f[4 + 2]));
        // These are the 12 indices without the empty sample (1, 5, 9) and the hole (6). Scaling
        // divides and multiplies back, so they are compared with a relative tolerance.
        const int measured[] = {0, 2, 3, 4, 7, 8, 10, 11};
        for (int k : measured)
            EXPECT_NEAR(f[k], values[static_cast<size_t>(k)],
                        1e-5f * std::fabs(values[static_cast<size_t>(k)]))
                << "measured value " << k << " kept";
    }
}

TEST(FillMissingLibrary, MeanFillOfTheWorkedExample)
{
    // [1 4; 2 5; 3 missing] without scaling: the hole takes 3 + (4.5 - 2) = 5.5.
    std::vector<float> values = {1, 2, 3, 4, 5, M};
    Outputs out;
    ASSERT_EQ(Fill(values, 3, 2, 0, false, out), kFillMissingOk);
    const float expected[] = {1, 2, 3, 4, 5, 5.5f};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(out.filled.pData[k], expected[k]) << k;
}

TEST(FillMissingLibrary, FailuresAreReportedWithAStatus)
{
    std::vector<float> values = {1, 2, 3, 4, 5, M, 7, 8, 9, 1, 2, 3};
    std::vector<float> inf = values;
    // Index 8 is the first row of the third column in this table of 4 rows.
    inf[8] = std::numeric_limits<float>::infinity();
    // One object serves all the cases below, so a refused input must not spoil the run after it.
    VeltFillMissing* fm = VeltFillMissingFactory::create();
    ASSERT_NE(fm, nullptr);
    struct Case {
        const char* name;
        FloatMatrixBlock input;
        bool nullInput;
        int32_t status;
    } cases[] = {
        {"no input", {}, true, kFillMissingBadArgument},
        {"negative rows", {3, -4, 1, values.data()}, false, kFillMissingBadArgument},
        {"two pages", {3, 2, 2, values.data()}, false, kFillMissingBadArgument},
        {"no values", {3, 4, 1, nullptr}, false, kFillMissingBadArgument},
        {"an infinite value", {3, 4, 1, inf.data()}, false, kFillMissingBadArgument},
    };
    for (const auto& c : cases) {
        Outputs out;
        int32_t status =
            fm->Run(c.nullInput ? nullptr : &c.input, M, 1, true, true, &out.filled, nullptr, &out.errorCode);
        EXPECT_EQ(status, c.status) << c.name;
        // A failed run must reset the block from its start size of 9 to 0 and leave no data, yet
        // still deliver the status through the error block.
        EXPECT_EQ(out.filled.pData, nullptr) << c.name;
        EXPECT_EQ(out.filled.nRows, 0) << c.name;
        ASSERT_NE(out.errorCode.pData, nullptr) << c.name;
        EXPECT_EQ(out.errorCode.pData[0], static_cast<float>(c.status)) << c.name;
    }

    FloatMatrixBlock ok{3, 4, 1, values.data()};
    // The input is valid here, so the status comes from the absent output blocks alone.
    EXPECT_EQ(fm->Run(&ok, M, 1, true, true, nullptr, nullptr, nullptr), kFillMissingBadArgument);
    VeltFillMissingFactory::destroy();
}

TEST(FillMissingLibrary, AnEmptyTableIsFilledAsEmpty)
{
    std::vector<float> none;
    Outputs out;
    // An empty vector may give a null data pointer. With 0 rows that is accepted, whereas null
    // data with 4 rows is a bad argument.
    EXPECT_EQ(Fill(none, 0, 3, 1, true, out), kFillMissingOk);
    EXPECT_EQ(out.filled.nRows, 0);
    EXPECT_EQ(out.filled.nCols, 3);
    EXPECT_EQ(out.filled.pData, nullptr);
}
