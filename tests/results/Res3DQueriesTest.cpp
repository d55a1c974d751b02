// The three-way results' queries, texts, older images and the table rebuilt from a result.
#include "ResFixture.h"
#include "ThreeWayFixture.h"
#include "base/Exceptions.h"
#include "datatable/Raw3DData.h"
#include "results/Res3DPLSData.h"
#include "results/Res3DPredData.h"
#include "results/ResPredData.h"
#include "store/Record.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace res_test;

namespace {

// A three-way table of P primary (A, B, ...) by S secondary variables and N samples; value
// 100 n + 10 p + s. Secondary names are `sec` (empty allowed).
std::unique_ptr<CRaw3DData> Table(int P, int S, int N, const std::vector<std::string>& sec = {})
{
    // While P and S stay below 10 a value tells its own place: sample 1, primary 3, secondary 2
    // gives 132. Numbers start at 1, and a non-empty `sec` must hold S names.
    return three_way_test::Table(
        P, S, N, [&](int s) { return sec.empty() ? "v" + std::to_string(s) : sec[size_t(s - 1)]; },
        [](int p, int s, int n) { return float(100 * n + 10 * p + s); });
}

// A result set up on a table (no Y), with the model's counts.
struct SSetUp {
    // Member order matters: destruction runs backwards, so the result goes first, then the tables
    // it was given by bare pointer, and the hooks last.
    test::ScriptedHooks hooks;
    std::unique_ptr<CRaw3DData> table;
    std::unique_ptr<CRawData> ytable;
    CRes3DPLSData r;
    // Leaves the analysis initialised but not run. The tests that build one finish it themselves
    // with ExitAnalysis(false), either at once or at their end.
    SSetUp(int P, int S, int N, int nPCs, const CSet& keptPri = CSet(),
           const std::vector<std::string>& sec = {})
    {
        Register3DResultClasses();
        table = Table(P, S, N, sec);
        std::vector<float> y(size_t(N), 1.0f);
        ytable = MakePlainTable(N, 1, y);
        r.Initialize();
        r.GetModel().SetCalibrationMethod(CM_3DPLS);
        r.GetModel().SetNumPCs(nPCs);
        // The secondary set comes before the primary one, the reverse of this constructor's own P,
        // S order. All of these are CSet, so a swap would compile unnoticed.
        r.InitAnalysis(table.get(), ytable.get(), CSet(1, N), CSet(1, S), CSet(1, P), CSet("1"), CSet(),
                       CSet(), keptPri, CSet(), CSet());
    }
};

// Collects the data set text as a vector. The switches work negatively: true leaves a section out.
// They also stay set in the result after the call.
std::vector<std::string> Lines(CRes3DData& r, bool bNoKeptOut, bool bNoWeights)
{
    CStringList text;
    r.BuildDataSetInfo(&text, bNoKeptOut, bNoWeights);
    return std::vector<std::string>(text.begin(), text.end());
}

// Looks for the part within single lines, so leading blanks in it count, and text spread over two
// lines is not found.
bool Contains(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

} // namespace

// Without a suggestion the answer is 1, or 0 when nothing was calculated. A suggestion that
// reaches the theoretical maximum is lowered by one (5 of 5 gives 4) but not below 1; otherwise it
// stands.
TEST(Res3DQueries, RecommendedComponents)
{
    struct Case {
        int32_t suggested, calculated, theoMax, expected;
    };
    for (const Case& c :
         {Case{0, 3, 9, 1}, Case{0, 0, 9, 0}, Case{5, 6, 5, 4}, Case{1, 3, 1, 1}, Case{2, 4, 6, 2}}) {
        CRes3DPLSData r;
        r.Initialize();
        r.GetModel().SetSuggestedNumPCs(c.suggested);
        r.GetModel().SetNumPCs(c.calculated);
        r.GetModel().SetTheoreticalMaxNumPCs(c.theoMax);
        EXPECT_EQ(r.GetRecommendedPC(), c.expected) << c.suggested << " " << c.calculated;
    }
    struct PCase {
        int32_t suggested, used, expected;
    };
    // A prediction falls back on the number of components used when there is no suggestion, and a
    // suggestion is capped by that number: 5 with 3 used gives 3.
    for (const PCase& c : {PCase{0, 4, 4}, PCase{3, 5, 3}, PCase{5, 3, 3}}) {
        CRes3DPredData p;
        p.Initialize();
        p.GetModelUsed().SetSuggestedNumPCs(c.suggested);
        p.GetModelUsed().SetNumPCsUsed(c.used);
        EXPECT_EQ(p.GetRecommendedPC(), c.expected);
    }
}

TEST(Res3DQueries, TruncateShrinksTheComponentsAndReplacesTheCatalogue)
{
    SSetUp s(2, 3, 6, 5);
    // Kept for comparing addresses only; it must not be dereferenced after the truncation, which
    // puts another broker in its place.
    const CMatrixBroker* before = s.r.GetMatrixBroker();
    s.r.TruncateModel(2);
    EXPECT_EQ(s.r.GetModel().GetNumPCs(), 2);
    EXPECT_TRUE(s.r.IsModelTruncated());
    EXPECT_NE(s.r.GetMatrixBroker(), before);
    // The new catalogue has to describe matrix 30 with the reduced number of components, 2 instead
    // of 5.
    EXPECT_EQ(s.r.GetMatrixBroker()->GetHeight(30), 2);
    // Truncating again to the current number is allowed and leaves the count as it is.
    s.r.TruncateModel(2);
    EXPECT_EQ(s.r.GetModel().GetNumPCs(), 2);
    s.r.ExitAnalysis(false);
}

// With primary variable 1 of 3 kept out, the used ones are numbers 2 and 3. The conversion
// overwrites its argument, turning position 1 into 2 and position 2 into 3, so n is set anew
// before each call.
TEST(Res3DQueries, UsedPrimaryNumbersAndWeights)
{
    SSetUp s(3, 2, 5, 2, CSet("1"));
    int32_t n = 1;
    s.r.GetPriXVarNoFromUsed(&n);
    EXPECT_EQ(n, 2);
    n = 2;
    s.r.GetPriXVarNoFromUsed(&n);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(s.r.GetNumUsedPriXVar(), 2);
    // A null pointer is accepted; the call has nothing to convert and must simply return.
    s.r.GetPriXVarNoFromUsed(nullptr);
    SSetUp t(3, 2, 5, 2);
    n = 2;
    t.r.GetPriXVarNoFromUsed(&n);
    EXPECT_EQ(n, 2); // nothing kept out: unchanged
    EXPECT_TRUE(t.r.IsUnweighted());
    // A weight code on the primary variables alone is enough for the result to stop counting as
    // unweighted.
    t.r.SetPriXWeightCode(2);
    EXPECT_FALSE(t.r.IsUnweighted());
    EXPECT_EQ(t.r.GetKeepOutSet(DK_PRIXVARS).GetSize(), 0);
    EXPECT_EQ(s.r.GetKeepOutSet(DK_PRIXVARS).GetSize(), 1);
    s.r.ExitAnalysis(false);
    t.r.ExitAnalysis(false);
}

// Primary variable 2 is kept out, so the kept-out section has something to list and its absence in
// the second text is meaningful.
TEST(Res3DQueries, DataSetTextFollowsItsSwitches)
{
    SSetUp s(2, 3, 4, 2, CSet("2"));
    const std::vector<std::string> all = Lines(s.r, false, false);
    EXPECT_TRUE(Contains(all, "Raw Data Used For X"));
    // The size line counts the variables selected, not those used: both primary variables appear
    // in it although one is kept out.
    EXPECT_TRUE(Contains(all, "   Size: 4 Samples,2 Primary-X Variables,3 Secondary-X Variables"));
    EXPECT_TRUE(Contains(all, "   Pri-X Variable Set: All Primary Variables[2]"));
    EXPECT_TRUE(Contains(all, "      2: B"));
    EXPECT_TRUE(Contains(all, "Weights"));
    const std::vector<std::string> none = Lines(s.r, true, true);
    EXPECT_FALSE(Contains(none, "Kept Out"));
    EXPECT_FALSE(Contains(none, "Weights"));
    // The switch given to the last call is remembered in the result. BuildSpecificObjectInfo takes
    // no switches of its own, so the order of these calls matters.
    EXPECT_TRUE(s.r.GetInfoNoKeptOut());
    // The Y section of the specific text follows the same switches.
    CStringList text;
    s.r.BuildSpecificObjectInfo(&text);
    const std::vector<std::string> spec(text.begin(), text.end());
    EXPECT_TRUE(Contains(spec, "Raw Data Used For Y"));
    EXPECT_TRUE(Contains(spec, "   Y-Variable Weights: "));
    s.r.GetModel().SetValidationMethod(VAL_METHOD_CROSS);
    // Emptied so that the check below can only find lines written after the validation method was
    // set.
    text.clear();
    s.r.BuildSpecificObjectInfo(&text);
    // No validation has been run, hence the count of 0.
    EXPECT_TRUE(
        Contains(std::vector<std::string>(text.begin(), text.end()), "Number of Validation Samples:  0"));
    s.r.ExitAnalysis(false);
}

// Saves one result under an old and a current format number and loads each file into a fresh
// object. The old layout has no room for the kept-out primary variables, so that set is lost
// there, while the model and the other counts survive.
TEST(Res3DQueries, OlderImagesHoldTheModelAt21844AndNoKeptOutPrimarySet)
{
    SSetUp s(3, 2, 5, 2, CSet("3"));
    s.r.ExitAnalysis(false);
    test::TempDir dir;
    for (int32_t format : {17, 999}) {
        SCOPED_TRACE(format);
        const std::string path = dir.File("old" + std::to_string(format) + ".44D");
        // The format number decides the layout and therefore has to be set before saving.
        s.r.SetFormatNumber(format);
        s.r.SaveToFile(path);
        const std::string b = test::ReadFileBytes(path);
        // Formats below 18 have the model descriptor 5136 bytes earlier. With the field offset
        // 1104 the calibration method is read at 22948 or at 28084.
        const size_t model = format < 18 ? 21844 : 26980;
        // The calibration method of the descriptor (offset 1104 in it).
        EXPECT_EQ(rec::GetI32(reinterpret_cast<const uint8_t*>(b.data()), model + 1104), CM_3DPLS);
        CRes3DPLSData l;
        l.Initialize();
        l.FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
        EXPECT_EQ(l.GetModel().GetCalibrationMethod(), CM_3DPLS);
        EXPECT_EQ(l.GetNumPriXVar(), 3);
        // One variable was kept out when saving; it comes back only from the newer format.
        EXPECT_EQ(l.GetKeepOutPriXVarSet().GetSize(), format < 18 ? 0 : 1);
    }
    EXPECT_TRUE(s.hooks.internalErrors.empty()) << s.hooks.LastInternalError();
}

// The result is initialised but has no data, so its lists are empty. The 80 bytes from 16620 up
// to, but not including, 16700 must then be zero, with no leftover counts or positions.
TEST(Res3DQueries, EmptyListsWriteZeroHeads)
{
    CRes3DPLSData r;
    r.Initialize();
    CSAQueue q(MDS_MEMORY, 999);
    uint8_t* p = nullptr;
    r.MakeChunk(&p, &q);
    EXPECT_TRUE(std::all_of(p + 16620, p + 16700, [](uint8_t c) { return c == 0; }));
    std::free(p); // a C-heap block (rec::AllocZeroed)
}

// The only secondary variable has an empty name, which appears as "*" in the column names. Columns
// of the rebuilt table are named primary-secondary, so "A" becomes "A-*".
TEST(Res3DQueries, RestoredTableNamesEachPrimarySecondaryPair)
{
    SSetUp s(2, 1, 2, 1, CSet(), {""});
    s.r.ExitAnalysis(false);
    CRaw3DData t;
    t.Initialize();
    // The last set selects the secondary variables, of which there is only one. The primary set
    // stands before it, unlike in InitAnalysis.
    s.r.RestoreRawData(&t, CSet("1-2"), CSet("1-2"), CSet("1"));
    ASSERT_NE(t.GetRawDataMatrix(), nullptr);
    const CMatrix& m = *t.GetRawDataMatrix();
    // The three-way data are unfolded: the width is 2 primary times 1 secondary variable, and the
    // height is the 2 samples.
    ASSERT_EQ(m.GetWidth(), 2);
    ASSERT_EQ(m.GetHeight(), 2);
    EXPECT_EQ(m.GetColNames()[0]->GetName(), "A-*");
    EXPECT_EQ(m.GetColNames()[1]->GetName(), "B-*");
    // Row 2, column 2 is sample 2 of primary B with secondary 1, so 200 + 20 + 1 = 221.
    EXPECT_EQ(Cell(m, 2, 2), 100.0f * 2 + 20 + 1);
    EXPECT_EQ(t.GetNumPriVars(), 2);
    EXPECT_EQ(t.GetNumSecVars(), 1);
}

// The texts have to work on a prediction that was only initialised. The Y reference is then
// reported as not included, since nothing switched it on.
TEST(Res3DQueries, PredictionTexts)
{
    CRes3DPredData p;
    p.Initialize();
    p.GetModelUsed().SetName("/models/m.44D");
    p.GetModelUsed().SetCalibrationMethod(CM_3DPLS);
    CStringList text;
    p.BuildSpecificObjectInfo(&text);
    const std::vector<std::string> lines(text.begin(), text.end());
    EXPECT_TRUE(Contains(lines, "Y-reference is Not Included"));
    EXPECT_TRUE(Contains(lines, "   Name:                             /models/m.44D"));
    EXPECT_EQ(p.GetDimSize(DK_MODELS), 1);
}

// Gives a two-way and a three-way prediction the same model data and expects the same block of
// lines from both, in order and to the exact blank.
TEST(Res3DQueries, TwoAndThreeWayPredictionsTellTheModelUsedAlike)
{
    CResPredData p2;
    p2.Initialize();
    CRes3DPredData p3;
    p3.Initialize();
    const std::vector<std::string> expected = {"Model Used:",
                                               "-------------------------------- ",
                                               "   Name:                             /models/m.44D",
                                               "   Calibration Method:               Three-Way PLS",
                                               "   Validation Method:                Cross Validation",
                                               "   Data is Centered",
                                               "   Suggested Number of PCs:          2",
                                               "   Number of PCs Used in Prediction: 3",
                                               "-------------------------------- ",
                                               " ",
                                               "Y-reference is Included"};
    // The casts to the common base give both pointers one type, which the braced list needs.
    for (CModel* m : {static_cast<CModel*>(&p2.GetModelUsed()), static_cast<CModel*>(&p3.GetModelUsed())}) {
        m->SetName("/models/m.44D");
        m->SetCalibrationMethod(CM_3DPLS);
        m->SetValidationMethod(3);
        m->SetCenteringMethod(MC_MEAN);
        m->SetSuggestedNumPCs(2);
        m->SetNumPCsUsed(3);
    }
    p2.SetIncludeYRef(true);
    p3.SetIncludeYRef(true);
    CStringList t2, t3;
    p2.BuildSpecificObjectInfo(&t2);
    p3.BuildSpecificObjectInfo(&t3);
    for (const CStringList* t : {&t2, &t3}) {
        // The block may begin anywhere in the text, so it is located by its first line. If that is
        // missing, the distance to the end is 0 and the assertion stops the test before the copy
        // reads past the end.
        const auto at = std::find(t->begin(), t->end(), expected.front());
        ASSERT_GE(std::distance(at, t->end()), std::ptrdiff_t(expected.size()));
        EXPECT_EQ(std::vector<std::string>(at, at + std::ptrdiff_t(expected.size())), expected);
    }
    // Not centred and without the Y reference.
    p2.GetModelUsed().SetCenteringMethod(MC_ORIGO);
    p2.SetIncludeYRef(false);
    // Without this the lines of the first call could still be in the list when the changed text is
    // searched.
    t2.clear();
    p2.BuildSpecificObjectInfo(&t2);
    // std::find compares whole lines, so the blanks in front are part of the check, unlike with
    // Contains.
    EXPECT_NE(std::find(t2.begin(), t2.end(), "   Data is Not Centered"), t2.end());
    EXPECT_NE(std::find(t2.begin(), t2.end(), "Y-reference is Not Included"), t2.end());
}

// Each primary variable gets a pointer to the start of its own plane in the X matrix. Within a
// plane the samples of one secondary variable lie together, followed by those of the next.
TEST(Res3DQueries, PrimaryVariablesPointAtTheirPlanes)
{
    SSetUp s(3, 2, 4, 1, CSet(), {});
    CMatrix* x = s.r.FindResultMatrix(1);
    ASSERT_NE(x, nullptr);
    // Both matrices are put in memory before SetupVarDataBufs, because the column pointers checked
    // below are direct addresses into the data.
    x->SetDataStorage(MDS_MEMORY);
    s.r.FindResultMatrix(2)->SetDataStorage(MDS_MEMORY);
    s.r.SetupVarDataBufs();
    ASSERT_NE(s.r.GetPriXVarProps(3)->GetColData(), nullptr);
    // Primary C, secondary 1, sample 1.
    EXPECT_EQ(s.r.GetPriXVarProps(3)->GetColData()[0], 100.0f + 30 + 1);
    // With 4 samples per secondary variable, the second one starts at index (2 - 1) * 4 = 4; the
    // value is 100 + 20 + 2 = 122.
    EXPECT_EQ(s.r.GetPriXVarProps(2)->GetColData()[4], 100.0f + 20 + 2); // secondary 2, sample 1
    s.r.ExitAnalysis(false);
}
