// Plot vectors read from results made by the calculators: the scores of the oliveoil PCA against
// R (tests/reference/viewer_scores.R), vectors read without a document, and the blanking of
// calibration or validation samples.

#include "PaneSteps.h"
#include "ViewerFixture.h"

#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "engine/Csv.h"
#include "matrix/Matrix.h"
#include "plotting/PlotVector.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <utility>
#include <vector>

using namespace viewer_test;

namespace {

/// The vector description of the scores of component `pc` over the samples of matrix 30.
CVectorSpec ScoresSpec(CResData& res, int32_t pc, const std::string& sFile = {})
{
    const CMatrix* m = res.FindResultMatrix(30);
    EXPECT_NE(m, nullptr);
    CVectorSpec s;
    // The spec carries everything ReadVector needs. The file name matters only when the vector is
    // read without a document; the tests that pass a result leave it empty.
    s.FileName = sFile;
    s.nFileType = FT_RESULT;
    s.MatrixCode = 30;
    s.matSelType = MST_VECTOR;
    // The layout is looked up, not assumed: whichever dimension of the matrix holds samples
    // becomes the one the vector runs along, and the one holding components becomes the one
    // nIndex1 selects from.
    for (int32_t d = M_ROW; d <= M_PLN; ++d) {
        if (Kind(*m, d) == VEC_SAMPLES)
            s.nDim2 = d;
        else if (Kind(*m, d) == VEC_PCS)
            s.nDim1 = d;
    }
    // The three dimension codes add up to 3, so subtracting the two found above leaves the third.
    // With 0 for the components and 1 for the samples this gives 2.
    s.nFixedDim = 3 - s.nDim1 - s.nDim2;
    s.nFixedIndex = m->GetStartPln();
    s.nIndex1 = pc;
    s.nElementType1 = VEC_PCS;
    s.nElementType2 = VEC_SAMPLES;
    s.nLength2 = 1; // a result vector always takes the whole dimension
    return s;
}

TEST(PlotVectorReference, OliveOilScoresAgreeWithR)
{
    test::ScriptedHooks hooks;
    auto res = MakeOliveOilPca();
    test::SCsv ref;
    std::string error;
    ASSERT_TRUE(test::ReadCsv(std::string(VELTRANE_TEST_DATA_DIR) + "/oliveoil_scores.csv", ref, error))
        << error;
    // The reference file is checked before the scores are. If it is replaced or its rows are
    // reordered, the test fails here and not as a seeming error in the plot vector.
    ASSERT_EQ(ref.rows, 16);
    EXPECT_NEAR(ref.at(0, 0), -2.295214, 1e-6);
    EXPECT_NEAR(ref.at(0, 1), 2.390261, 1e-6);
    const char* names[] = {"G1", "G2", "G3", "G4", "G5", "I1", "I2", "I3",
                           "I4", "I5", "S1", "S2", "S3", "S4", "S5", "S6"};
    // Components and vector elements count from 1, rows and columns of the reference from 0, hence
    // the pc - 1 and i - 1 below.
    for (int32_t pc = 1; pc <= 2; ++pc) {
        CPlotVector v(ScoresSpec(*res, pc));
        ASSERT_TRUE(v.ReadVector(res.get()));
        ASSERT_EQ(v.GetLength(D_ROW), 16);
        EXPECT_EQ(v.GetNoOfMissing(), 0);
        EXPECT_EQ(v.GetCurPC(), pc);
        // Up to the sign of the component.
        const double sign = (v.GetValue(1) < 0) == (ref.at(0, pc - 1) < 0) ? 1.0 : -1.0;
        // The sign is settled once from sample 1 and then used for the whole component, so a
        // single sample with the wrong sign still fails.
        for (int32_t i = 1; i <= 16; ++i) {
            const double r = ref.at(i - 1, pc - 1);
            // The tolerance is absolute for references up to 1 in size and relative above that:
            // -2.295214 allows about 2.3e-5, while 0.2 allows 1e-5.
            EXPECT_NEAR(sign * v.GetValue(i), r, 1e-5 * std::max(1.0, std::fabs(r)))
                << "PC " << pc << ", " << i;
            EXPECT_EQ(v.GetElementName(i, D_ROW), names[i - 1]);
        }
        std::string raw;
        v.GetProperty(2, raw, 3, D_ROW);
        // Property 2 gives the element's number in brackets. Asking for element 17 of 16 must give
        // an empty string rather than read past the end.
        EXPECT_EQ(raw, "(3)");
        v.GetProperty(0, raw, 17, D_ROW);
        EXPECT_EQ(raw, "");
    }
}

TEST(PlotVector, ReadWithoutADocumentTakesOnlyAResultFile)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto res = MakeOliveOilPca();
    const std::string path = dir.File("oil.11D");
    res->SaveToFile(path);
    CPlotVector v(ScoresSpec(*res, 1, path));
    // With no result passed in, the vector has to open the file named in its spec, so the result
    // must be saved before this call.
    ASSERT_TRUE(v.ReadVector(nullptr));
    const CMatrix* m = res->FindResultMatrix(30);
    // Matrix values are addressed by column, row and plane. The samples lie along the columns here
    // and the first row is component 1, so this is the score of sample 5.
    EXPECT_FLOAT_EQ(v.GetValue(5), m->GetValue(5, m->GetStartRow(), m->GetStartPln()));
    EXPECT_EQ(v.GetLength(D_ROW), 16);
    // A folder, a missing file and a file of another kind are file errors.
    std::filesystem::create_directory(dir.File("dir.11D"));
    test::WriteFileBytes(dir.File("text.11D"), "not a result at all");
    for (const std::string& p : {dir.File("dir.11D"), dir.File("none.11D"), dir.File("text.11D")}) {
        // Each path needs a vector of its own, and the failure must arrive as an exception that
        // names that path. A plain return from ReadVector is caught by ADD_FAILURE.
        CPlotVector w(ScoresSpec(*res, 1, p));
        try {
            w.ReadVector(nullptr);
            ADD_FAILURE() << p;
        } catch (const CExtFileException& e) {
            EXPECT_EQ(e.m_cause, FE_NOT_KEST_FILE);
            EXPECT_EQ(e.m_sExtInfo, p);
        }
    }
    // A matrix the result does not hold.
    CVectorSpec s = ScoresSpec(*res, 1);
    // Unlike an unreadable file, an absent matrix is an ordinary outcome: ReadVector returns false
    // and does not throw.
    s.MatrixCode = 39;
    CPlotVector x(s);
    EXPECT_FALSE(x.ReadVector(res.get()));
}

TEST(PlotVector, CheckCalValBlanksTheUnwantedSamples)
{
    test::ScriptedHooks hooks;
    // Test-set validation: the scores hold calibration (1) and validation (2) samples.
    auto res = MakeOliveOilPca("", "", true);
    // CheckCalVal changes the vector's own values, so each case below starts from a freshly read
    // one. Reusing a vector would carry the blanks of one case into the next.
    auto read = [&res]() {
        auto v = std::make_unique<CPlotVector>(ScoresSpec(*res, 1));
        EXPECT_TRUE(v->ReadVector(res.get()));
        return v;
    };
    auto v = read();
    ASSERT_EQ(v->GetValidationType(), 6);
    for (int32_t i = 1; i <= 16; ++i)
        EXPECT_EQ(v->GetPropCalVal(i, D_ROW), i <= 12 ? 1 : 2) << i;
    const struct {
        bool bCal, bVal, result;
        int32_t missing;
    } cases[] = {{true, true, false, 0}, {false, true, true, 12}, {true, false, true, 4}};
    // The return value tells whether anything was blanked. With calibration unwanted, samples 1 to
    // 12 go missing and 16 - 12 = 4 values remain; with validation unwanted, 13 to 16 go and 12
    // remain.
    for (const auto& c : cases) {
        v = read();
        EXPECT_EQ(v->CheckCalVal(c.bCal, c.bVal), c.result);
        EXPECT_EQ(v->GetNoOfMissing(), c.missing);
        EXPECT_EQ(v->GetNoOfValues(), 16 - c.missing);
        for (int32_t i = 1; i <= 16; ++i) {
            const bool blanked = (!c.bCal && i <= 12) || (!c.bVal && i > 12);
            EXPECT_EQ(IsMiss(v->GetValue(i)), blanked) << i;
        }
    }
    // Leverage validation: nothing is either, nothing is blanked.
    auto lev = MakeOliveOilPca();
    CPlotVector w(ScoresSpec(*lev, 1));
    ASSERT_TRUE(w.ReadVector(lev.get()));
    EXPECT_EQ(w.GetPropCalVal(1, D_ROW), 3);
    EXPECT_FALSE(w.CheckCalVal(false, true));
    EXPECT_EQ(w.GetNoOfMissing(), 0);
    // Refusing both kinds at once is a caller's error and is reported as an internal error. The
    // hooks are told to continue so that the return value can still be tested.
    hooks.SetContinueOnInternalError(true);
    EXPECT_FALSE(w.CheckCalVal(false, false));
    EXPECT_NE(hooks.LastInternalError().find("CPlotVector::CheckCalVal"), std::string::npos);
}

TEST(PlotVector, RoundTripOfAVectorReadFromAResult)
{
    test::ScriptedHooks hooks;
    auto res = MakeOliveOilPca();
    CPlotVector v(ScoresSpec(*res, 2));
    ASSERT_TRUE(v.ReadVector(res.get()));
    plat::CMemFile f;
    {
        plat::CArchive ar(&f, plat::CArchive::store);
        v.Serialize(ar);
        // The storing archive is closed before the file is rewound, so what it wrote is complete
        // when the loading archive starts reading.
        ar.Close();
    }
    f.SeekToBegin();
    CPlotVector w;
    {
        plat::CArchive ar(&f, plat::CArchive::load);
        w.Serialize(ar);
    }
    EXPECT_EQ(w.GetLength(D_ROW), 16);
    EXPECT_EQ(w.GetElementName(11, D_ROW), "S1");
    EXPECT_FLOAT_EQ(w.GetValue(7), v.GetValue(7));
    EXPECT_EQ(w.GetMatrixCode(), 30);
    EXPECT_EQ(w.GetVectorSpec().nIndex1, 2);
    EXPECT_EQ(w.GetDimText(w.GetVectorSpec().nDim2), v.GetDimText(v.GetVectorSpec().nDim2));
}

} // namespace

TEST(PlotVector, TheFloatMissingBandIsTheMissingTest)
{
    const SMissingFloats miss = MissingFloats();
    EXPECT_TRUE(miss(fMissing));
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> probes = {0.0f,
                                 -0.0f,
                                 1.0f,
                                 -1e24f,
                                 -9.97e23f,
                                 -9.98e23f,
                                 inf,
                                 -inf,
                                 std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::max(),
                                 -std::numeric_limits<float>::max()};
    // A few steps either side of both ends of the band.
    for (float edge : {miss.lo, miss.hi}) {
        // Both walks start on the edge itself, so four rounds probe the edge twice and then three
        // neighbouring floats on each side of it.
        float down = edge, up = edge;
        for (int k = 0; k < 4; ++k) {
            probes.push_back(down);
            probes.push_back(up);
            down = std::nextafter(down, -inf);
            up = std::nextafter(up, inf);
        }
    }
    // The fast band test and IsMiss must agree on each probe, including infinities, NaN and the
    // extreme floats, because either may be used to decide whether a value is missing.
    for (float f : probes)
        EXPECT_EQ(miss(f), IsMiss(f)) << f;
    // The band is tight: the next float outside either end is an ordinary value.
    EXPECT_FALSE(IsMiss(std::nextafter(miss.lo, -inf)));
    EXPECT_FALSE(IsMiss(std::nextafter(miss.hi, inf)));
}

TEST(PlotVector, AnArrayTakenOverGivesTheVectorACopyGives)
{
    CFloatArray a(5, 1);
    const float values[] = {1.5f, fMissing, -2.0f, 0.0f, 7.0f};
    for (int32_t i = 0; i < 5; ++i)
        a(i, 0) = values[i];
    CPlotVector copied, taken;
    copied = a;
    // The address is noted before the move, because afterwards the array can no longer be relied
    // on to hold that buffer.
    const float* buffer = a.GetBuffer();
    taken = std::move(a);
    EXPECT_EQ(taken.GetData().GetBuffer(), buffer); // taken over, not copied
    EXPECT_EQ(taken.GetNoOfMissing(), 1);
    EXPECT_EQ(taken.GetNoOfValues(), 4);
    for (int32_t d : {D_ROW, D_COL}) {
        EXPECT_EQ(taken.GetFirstSetIdx(d), copied.GetFirstSetIdx(d));
        EXPECT_EQ(taken.GetLastSetIdx(d), copied.GetLastSetIdx(d));
        EXPECT_EQ(taken.GetLength(d), copied.GetLength(d));
    }
    for (int32_t j = 1; j <= 5; ++j) {
        // The bits are compared, not the numbers, so 0.0 and -0.0 would count as different and the
        // missing value must come through unchanged.
        EXPECT_EQ(std::bit_cast<uint32_t>(taken.GetValue(j)), std::bit_cast<uint32_t>(copied.GetValue(j)));
        EXPECT_EQ(taken.GetElementName(j, D_ROW), copied.GetElementName(j, D_ROW));
    }
    // One run of the values; none beyond the vector.
    const float* run = taken.ValuesOfRun(2, 5);
    ASSERT_NE(run, nullptr);
    // The run starts at element 2, so index 3 in it is element 5, the last value. Elements count
    // from 1, which makes 0 as invalid a start as 6 is an end.
    EXPECT_EQ(run[3], 7.0f);
    EXPECT_EQ(taken.ValuesOfRun(0, 3), nullptr);
    EXPECT_EQ(taken.ValuesOfRun(4, 6), nullptr);
    // A transposed array is copied as its view.
    CFloatArray t(1, 3);
    t(0, 2) = 4.0f;
    // Transposing makes the 1 by 3 array 3 by 1, so the value put at (0, 2) must come out as
    // element 3. The vector must also offer its values as one unbroken run.
    t.Transpose();
    CPlotVector fromView;
    fromView = std::move(t);
    EXPECT_EQ(fromView.GetValue(3), 4.0f);
    EXPECT_NE(fromView.ValuesOfRun(1, 3), nullptr);
}
