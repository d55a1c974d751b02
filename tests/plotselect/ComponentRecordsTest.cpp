// The records of the component families: the text helpers, the default component rule, the
// scores, loadings and loading-weight pages, the general parameters by key, and what a second
// result does to a record.

#include "SelFixture.h"

#include "engine/Csv.h"
#include "plotselect/SelBiPlots.h"
#include "plotselect/SelComponents.h"
#include "plotselect/SelRegression.h"
#include "plotting/PlotVector.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace psel_test;

namespace {

// Drives the component plot records through one cycle: ReInit takes the limits and default choices
// from a PCA, PLS or MLR result, a page is fetched and edited, SetPlotSel turns it into vector
// specifications, and the getters are compared with expected texts and codes. The tests own the
// results and pass raw pointers, and a record gives the same address back, so a result has to live
// as long as its record is in use. ScriptedHooks collects internal errors, and tests that provoke
// them first switch on continuing. Array getters are turned into vectors so that one list type
// serves for arrays of different lengths.
template <size_t N>
std::vector<std::string> V(const std::array<std::string, N>& a)
{
    return std::vector<std::string>(a.begin(), a.end());
}

using Texts = std::vector<std::string>;

} // namespace

TEST(PlotSelTextTest, NumbersAndSingleMembers)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    // Reading stops at the first character that cannot continue the number, so "3-5" gives 3 and
    // "7abc" gives 7. Text without leading digits gives 0, and values beyond 32 bits stop at the
    // nearest limit instead of wrapping.
    const struct {
        const char* text;
        int32_t value;
    } numbers[] = {{"12", 12},
                   {"7abc", 7},
                   {"", 0},
                   {"abc", 0},
                   {"-3", -3},
                   {"+4", 4},
                   {"3-5", 3},
                   {"99999999999", 2147483647},
                   {"-99999999999", -2147483648}};
    for (const auto& c : numbers)
        EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text;
    // Neither the clamped values nor the texts without a number may report an internal error.
    EXPECT_TRUE(hooks.internalErrors.empty());

    EXPECT_EQ(SingleMember("4", "T"), 4);
    EXPECT_TRUE(hooks.internalErrors.empty());
    // A list still yields its first member, but it is reported once, and the report must carry the
    // caller's name given as second argument.
    EXPECT_EQ(SingleMember("2,3", "CSelResid3DPlot::SetPlotSel"), 2);
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.internalErrors[0].find("CSelResid3DPlot::SetPlotSel"), std::string::npos);
    EXPECT_EQ(SingleMember("", "T"), 0);

    CSet s;
    // Equal ends are a valid interval of one member, written "3" and not "3-3".
    CSelPreDefPlot::MakeInterval(s, 3, 3);
    EXPECT_EQ(s.GetIntervalString(), "3");
    // The count is taken here because the empty text above is checked only for its value, not for
    // whether it reported anything.
    const size_t before = hooks.internalErrors.size();
    // The set still holds 3 from the call before, so finding it empty shows that reversed bounds
    // clear the old members as well as report an error.
    CSelPreDefPlot::MakeInterval(s, 4, 2);
    EXPECT_TRUE(s.IsEmpty());
    ASSERT_EQ(hooks.internalErrors.size(), before + 1);
    EXPECT_NE(hooks.internalErrors.back().find("CSelPreDefPlot::MakeInterval,1"), std::string::npos);
}

TEST(PlotSelDefaultsTest, TheRuleForOneTwoThreeAndTenComponents)
{
    test::ScriptedHooks hooks;
    // Each default is a fixed component number cut down to n. The four-plot pairs are 1,2 then 3,4
    // then 1,3 then 2,4; with n = 3 each 4 becomes 3, giving 1,2,3,3,1,3,2,3. With n = 10 nothing
    // is cut.
    const struct {
        int32_t n;
        Texts gen;
        // Kind 0 is the default only when there is a single component, since a second axis would
        // have nothing new to show; from two components on it is 1.
        int32_t kind;
        Texts two, four, bi;
    } cases[] = {
        {1, {"1", "1", "1"}, 0, {"1", "1", "1", "1"}, {"1", "1", "1", "1", "1", "1", "1", "1"}, {"1", "1"}},
        {2, {"1", "2", "2"}, 1, {"1", "2", "2", "2"}, {"1", "2", "2", "2", "1", "2", "2", "2"}, {"1", "2"}},
        {3, {"1", "2", "3"}, 1, {"1", "2", "3", "3"}, {"1", "2", "3", "3", "1", "3", "2", "3"}, {"1", "2"}},
        {10, {"1", "2", "3"}, 1, {"1", "2", "3", "4"}, {"1", "2", "3", "4", "1", "3", "2", "4"}, {"1", "2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // Declared before the records, so it is destroyed after them and their pointers stay valid
        // for the whole pass.
        auto res = MakePca(c.n);
        CSelScoresPlot s;
        CSelLoadPlot load;
        CSelScrLdPlot scrLd;
        s.ReInit("pca", res.get());
        load.ReInit("pca", res.get());
        scrLd.ReInit("pca", res.get());
        EXPECT_EQ(V(s.GetGenPC()), c.gen);
        EXPECT_EQ(s.GetPlotKind(), c.kind);
        EXPECT_EQ(V(s.GetTwoPlotPC()), c.two);
        EXPECT_EQ(V(s.GetFourPlotPC()), c.four);
        // Compared with the result's own suggestion, so the test does not depend on what number
        // validation arrives at.
        EXPECT_EQ(s.GetOptPC(), res->GetSuggestedNumPCs());
        // The loadings follow the same rule; the scores-with-loadings record its own pairs.
        EXPECT_EQ(V(load.GetGenPC()), c.gen);
        EXPECT_EQ(V(load.GetFourPlotPC()), c.four);
        // Two plots need only one pair here, because each pair serves both the scores and the
        // loadings. The four-plot choice therefore has four entries and equals the two-plot choice
        // of the scores record.
        EXPECT_EQ(V(scrLd.GetTwoPC()), c.bi);
        EXPECT_EQ(V(scrLd.GetFourPC()), c.two);
        EXPECT_EQ(V(scrLd.GetBiPC()), c.bi);
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

// Gives each test a fresh scores record on a ten-component PCA. Members are destroyed in reverse
// order, so the record goes first, then the result it points to, and the hooks last.
class ScoresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before ReInit so that an error raised during set-up is also collected and not fatal.
        hooks.SetContinueOnInternalError(true);
        res = MakePca(10);
        scores.ReInit("pca10", res.get());
    }
    test::ScriptedHooks hooks;
    std::unique_ptr<CResData> res;
    CSelScoresPlot scores;
};

TEST_F(ScoresTest, GeneralChoiceBuildsTwoScoresVectors)
{
    CSelScoresPlot& s = scores;
    EXPECT_EQ(s.GetFirstSample(), 1);
    EXPECT_EQ(s.GetLastSample(), 30);
    // The page is a copy: changing it has no effect on the record until SetPlotSel receives it.
    SScoresGenPage page = s.GetGenPage();
    page.out.nTemplateId = 14010;
    page.out.anPlotId = {2, 0, 0, 0};
    s.SetPlotSel(page);
    EXPECT_EQ(s.GetMode(), 0);
    EXPECT_EQ(s.GetPageId(), 14010);
    EXPECT_EQ(s.GetPlotType(), PT_2V);
    // Vector i is one component across all samples: the first range holds the component, "1" or
    // "2", and the second runs over the 30 samples, which is also its length.
    for (size_t i = 0; i < 2; ++i) {
        const CVectorSpec& v = s.GetGenSpec()[i];
        EXPECT_EQ(v.FileName, "pca10");
        EXPECT_EQ(v.nFileType, FT_RESULT);
        EXPECT_EQ(v.MatrixName, "Tai");
        EXPECT_EQ(v.MatrixCode, 30);
        EXPECT_EQ(v.matSelType, MST_VECTOR);
        EXPECT_EQ(v.nFixedDim, M_PLN);
        EXPECT_EQ(v.nFixedIndex, 0);
        EXPECT_EQ(v.nDim1, M_ROW);
        EXPECT_EQ(v.sIndexRange1, i == 0 ? "1" : "2");
        EXPECT_EQ(v.nElementType1, VEC_PCS);
        EXPECT_EQ(v.nDim2, M_COL);
        EXPECT_EQ(v.sIndexRange2, "1-30");
        EXPECT_EQ(v.nElementType2, VEC_SAMPLES);
        EXPECT_EQ(v.nLength2, 30);
        EXPECT_EQ(v.nDim3, 0);
    }
    // The third vector is left alone by a two-dimensional choice.
    EXPECT_EQ(s.GetGenSpec()[2].MatrixCode, -1);

    // A two-plot choice gives mode 1 and leaves the general choices.
    SScores2D2Page two = s.GetTwoPlotPage();
    // Four different components that also differ from the general defaults, so a value that
    // reached the wrong array or position would show. The fourth, "8", must arrive in
    // specification 3.
    two.asPC = {"5", "6", "7", "8"};
    two.out.nPlotFormat = PV_DOUBLE;
    two.out.anPlotId = {2, 2, 0, 0};
    s.SetPlotSel(two);
    EXPECT_EQ(s.GetMode(), 1);
    EXPECT_EQ(V(s.GetGenPC()), (Texts{"1", "2", "3"}));
    EXPECT_EQ(s.GetPlotType(), PT_2V);
    EXPECT_EQ(s.GetTwoPlotSpec()[3].sIndexRange1, "8");
    EXPECT_EQ(s.GetGenSpec()[1].sIndexRange1, "2");
    EXPECT_EQ(V(s.GetFourPlotPC()), (Texts{"1", "2", "3", "4", "1", "3", "2", "4"}));

    // A dialog outcome gives page id -1.
    SScores2D4Page four = s.GetFourPlotPage();
    four.out.nTemplateId = -1;
    four.out.nPlotFormat = PV_QUAD;
    four.out.anPlotId = {2, 2, 2, 2};
    s.SetPlotSel(four);
    EXPECT_EQ(s.GetMode(), 2);
    EXPECT_EQ(s.GetPageId(), -1);

    // A second ReInit resets mode and page id and keeps format and plot ids.
    auto other = MakePca(3);
    // The result from set-up stays alive in the fixture, so the switch is from one valid result to
    // another.
    s.ReInit("pca3", other.get());
    EXPECT_EQ(s.GetMode(), 0);
    EXPECT_EQ(s.GetPageId(), 0);
    EXPECT_EQ(s.GetFileName(), "pca3");
    EXPECT_EQ(s.GetResult(), other.get());
    EXPECT_EQ(s.GetPlotFormat(), PV_QUAD);
    EXPECT_EQ(s.GetPlotId(3), 2);
    EXPECT_EQ(s.GetLastPC(), 3);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(ScoresTest, GeneralParametersByKeyAndPage)
{
    const CSelScoresPlot& s = scores;
    // Page 0 reads the general choice, page 1 the two-plot choice and page 2 the four-plot choice,
    // with the key as index: key 5 on page 2 is the sixth of 1,2,3,4,1,3,2,4, hence "3". Keys 8, 9
    // and 10 answer the plot kind and the component limits. An index past the page's own array, a
    // negative key or page 3 gives "error".
    const struct {
        int32_t key, page;
        const char* answer;
    } cases[] = {{9, 0, "1"},     {10, 0, "10"},   {8, 0, "1"},     {0, 0, "1"}, {1, 0, "2"},
                 {2, 0, "3"},     {3, 1, "4"},     {5, 2, "3"},     {7, 2, "4"}, {3, 0, "error"},
                 {4, 1, "error"}, {0, 3, "error"}, {-1, 0, "error"}};
    for (const auto& c : cases)
        EXPECT_EQ(s.GetGenParam(c.key, c.page), c.answer) << c.key << "," << c.page;
    // The "error" answers so far are silent; key 11, next, gives the same text but also reports an
    // internal error.
    EXPECT_TRUE(hooks.internalErrors.empty());
    EXPECT_EQ(s.GetGenParam(11, 0), "error");
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.internalErrors[0].find("CSelScoresPlot::GetGenParam() 1"), std::string::npos);

    // The same object as s, reached without const so that it can be changed.
    CSelScoresPlot& w = scores;
    SScoresGenPage line = w.GetGenPage();
    // Kind 0 makes SetPlotSel build a single vector, which gives the starting type PT_1V that the
    // later checks rely on.
    line.nPlotKind = 0;
    w.SetPlotSel(line);
    ASSERT_EQ(w.GetGenParam(8, 0), "0");
    // Setting a component also moves the plot kind from 0 to 1. The plot type stays PT_1V, so kind
    // and type disagree until a page is confirmed with SetPlotSel.
    w.SetGenParam(5, "7", 2);
    EXPECT_EQ(w.GetFourPlotPC()[5], "7");
    EXPECT_EQ(w.GetPlotKind(), 1);
    // SetGenParam never rebuilds nor changes the mode.
    EXPECT_EQ(w.GetMode(), 0);
    EXPECT_EQ(w.GetPlotType(), PT_1V);
    // Key 9 can be read but changes none of the eight choices. The "7" at index 5 below comes from
    // the earlier call with key 5.
    w.SetGenParam(9, "7", 2);
    EXPECT_EQ(V(w.GetFourPlotPC()), (Texts{"1", "2", "3", "4", "1", "7", "2", "4"}));
    w.SetGenParam(0, "4", 0);
    EXPECT_EQ(w.GetGenPC()[0], "4");
}

TEST_F(ScoresTest, BadPlotKindChangesNeitherTypeNorVectors)
{
    CSelScoresPlot& s = scores;
    // A valid choice first, so that there is a type and a set of vectors for the bad page to leave
    // unchanged.
    s.SetPlotSel(s.GetGenPage());
    SScoresGenPage bad = s.GetGenPage();
    bad.nPlotKind = 5;
    bad.asPC = {"7", "8", "9"};
    s.SetPlotSel(bad);
    // One rejected page reports two errors, so a change in how the kind is checked can alter this
    // count.
    EXPECT_EQ(hooks.internalErrors.size(), 2u);
    EXPECT_EQ(s.GetPlotType(), PT_2V);
    // Still "1" and not the "7" of the rejected page.
    EXPECT_EQ(s.GetGenSpec()[0].sIndexRange1, "1");
}

TEST(LoadingsTest, XAndYLoadingsAndTheWeightsRecord)
{
    test::ScriptedHooks hooks;
    auto pls = MakePls(1, true);
    CSelLoadPlot loadings, weights;
    weights.SetWeights(true);
    loadings.ReInit("pls1", pls.get());
    weights.ReInit("pls1", pls.get());
    // The weights record takes its bounds from "Pax" and reads "Wax".
    for (CSelLoadPlot* p : {&loadings, &weights}) {
        SCOPED_TRACE(p->GetWeights());
        EXPECT_TRUE(p->GetHasY());
        EXPECT_EQ(p->GetFirstPC(), 1);
        EXPECT_EQ(p->GetLastPC(), 3);
        EXPECT_EQ(p->GetLastXVar(), 6);
        EXPECT_EQ(p->GetLastYVar(), 1);
        SLoad2D4Page four = p->GetFourPlotPage();
        p->SetPlotSel(four);
        EXPECT_EQ(p->GetMode(), 2);
        // Index 7 is the last of the eight component choices, the second axis of the fourth plot.
        // Eight X and eight Y vectors are built side by side from the same choices.
        const CVectorSpec& x = p->GetFourPlotXSpec()[7];
        EXPECT_EQ(x.MatrixName, p->GetWeights() ? "Wax" : "Pax");
        EXPECT_EQ(x.MatrixCode, p->GetWeights() ? 28 : 27);
        EXPECT_EQ(x.sIndexRange2, "1-6");
        EXPECT_EQ(x.nElementType2, VEC_XVARS);
        const CVectorSpec& y = p->GetFourPlotYSpec()[7];
        EXPECT_EQ(y.MatrixName, "Qay");
        EXPECT_EQ(y.MatrixCode, 29);
        EXPECT_EQ(y.sIndexRange2, "1");
        EXPECT_EQ(y.nElementType2, VEC_YVARS);
        // Sixteen vectors, the general choice untouched.
        EXPECT_EQ(p->GetPlotType(), -1);
        EXPECT_EQ(p->GetGenXSpec()[0].MatrixCode, -1);
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(LoadingsTest, WithoutYLoadingsNoYVectorIsBuilt)
{
    test::ScriptedHooks hooks;
    auto pls = MakePls(1, false);
    auto pca = MakePca(5);
    CSelLoadPlot load;
    load.ReInit("pls", pls.get());
    // Confirming a page on the PLS result fills a Y vector first. Reusing the same record for the
    // PCA then shows whether ReInit really clears it.
    load.SetPlotSel(load.GetGenPage());
    ASSERT_EQ(load.GetGenYSpec()[0].MatrixName, "Qay");
    // A PCA has no "Qay": no Y bounds of the earlier result, no Y vectors.
    load.ReInit("pca", pca.get());
    EXPECT_FALSE(load.GetHasY());
    EXPECT_EQ(load.GetFirstYVar(), 0);
    EXPECT_EQ(load.GetLastYVar(), 0);
    load.SetPlotSel(load.GetGenPage());
    EXPECT_EQ(load.GetGenXSpec()[1].sIndexRange1, "2");
    // The range follows the 12 variables of the PCA, not those of the PLS result before it.
    EXPECT_EQ(load.GetGenXSpec()[1].sIndexRange2, "1-12");
    EXPECT_EQ(load.GetGenYSpec()[0].MatrixCode, -1);
    EXPECT_EQ(load.GetGenYSpec()[0].FileName, "");
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(PlotSelRecordsTest, OptimalComponentsOnlyForComponentModels)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    auto mlr = MakeMlr();
    auto pca = MakePca(4);
    CSelScoresPlot s;
    s.ReInit("pca", pca.get());
    EXPECT_EQ(s.GetOptimalPC(*pca), pca->GetSuggestedNumPCs());
    EXPECT_TRUE(s.GetHasPCs());
    EXPECT_TRUE(s.GetHasValidation());
    CSelLevPlot lev;
    lev.ReInit("mlr", mlr.get());
    EXPECT_FALSE(lev.GetHasPCs());
    EXPECT_TRUE(lev.GetHasValidation());
    // ReInit on an MLR result is silent; only asking outright for its optimal component number, as
    // below, gives -1 and an error.
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    EXPECT_EQ(lev.GetOptimalPC(*mlr), -1);
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.internalErrors[0].find("CSelPreDefPlot::GetOptimalPC - wrong file type"),
              std::string::npos);
    CSelScoresPlot none;
    // A null result is reported once and leaves the record without a result.
    none.ReInit("x", nullptr);
    EXPECT_EQ(hooks.internalErrors.size(), 2u);
    EXPECT_EQ(none.GetResult(), nullptr);
}

// The scores record's default choice of the oliveoil PCA, read as plot vectors, against R's
// prcomp(X, scale. = TRUE)$x[, 1:2] (tests/reference/viewer_scores.R), up to the sign.
TEST(PlotSelReferenceTest, DefaultScoresOfOliveOilMatchR)
{
    test::ScriptedHooks hooks;
    auto res = viewer_test::MakeOliveOilPca();
    test::SCsv ref;
    std::string error;
    ASSERT_TRUE(test::ReadCsv(std::string(VELTRANE_SOURCE_DIR) + "/tests/viewer/data/oliveoil_scores.csv",
                              ref, error))
        << error;
    CSelScoresPlot s;
    s.ReInit("oil", res.get());
    s.SetPlotSel(s.GetGenPage());
    ASSERT_EQ(s.GetPlotType(), PT_2V);
    // Fixed first-row values show that the right file and columns were read. Both lie well away
    // from zero, which the sign comparison below depends on.
    EXPECT_NEAR(ref.at(0, 0), -2.295214, 1e-6);
    EXPECT_NEAR(ref.at(0, 1), 2.390261, 1e-6);
    for (size_t pc = 0; pc < 2; ++pc) {
        // The specification built by the record is used to read real data, so matrix, component
        // and sample range are tested together and not just as texts.
        CPlotVector v(s.GetGenSpec()[pc]);
        ASSERT_TRUE(v.ReadVector(res.get()));
        ASSERT_EQ(v.GetLength(D_ROW), 16);
        // The sign of a principal component is arbitrary. The first sample decides it once per
        // component, and the other 15 must then agree with the same factor.
        const double sign = (v.GetValue(1) < 0) == (ref.at(0, pc) < 0) ? 1.0 : -1.0;
        for (int32_t i = 1; i <= 16; ++i) {
            // Plot vectors count from 1 and the reference rows from 0. The tolerance is relative
            // above magnitude 1 and absolute below it, so scores near zero do not demand
            // impossible precision.
            const double r = ref.at(size_t(i - 1), pc);
            EXPECT_NEAR(sign * v.GetValue(i), r, 1e-5 * std::max(1.0, std::fabs(r))) << pc << ", " << i;
        }
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(ScoresLoadingsTest, PagesBuildScoresAndLoadingsOfTheirPairs)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    auto pls = MakePls(2, false);
    CSelScrLdPlot s;
    s.ReInit("pls2", pls.get());
    EXPECT_TRUE(s.IsBiPlotFamily());
    EXPECT_TRUE(s.GetHasY());
    EXPECT_EQ(s.GetYVarSet().GetIntervalString(), "1-2");
    // Page 1 is the four-plot choice and page 2 the bi-plot pair. The pair has only indexes 0 and
    // 1, so key 2 there gives "error", without a report.
    EXPECT_EQ(s.GetGenParam(2, 1), "3");
    EXPECT_EQ(s.GetGenParam(1, 2), "2");
    EXPECT_EQ(s.GetGenParam(2, 2), "error");
    s.SetGenParam(3, "1", 1);
    EXPECT_EQ(s.GetFourPC()[3], "1");
    SScrLd4PlotPage four = s.GetFourPlotPage();
    // Read as pairs: plot 1 shows components 1 and 2, plot 2 shows 3 and 1. The uneven last entry
    // would reveal a swap of vector number and plot number.
    four.asPC = {"1", "2", "3", "1"};
    s.SetPlotSel(four);
    EXPECT_EQ(s.GetMode(), 1);
    // Vector 1 of plots 1 and 2, then vector 2 of plots 1 and 2.
    EXPECT_EQ(s.GetFourScores1()[0].sIndexRange1, "1");
    EXPECT_EQ(s.GetFourScores1()[1].sIndexRange1, "3");
    EXPECT_EQ(s.GetFourScores2()[0].sIndexRange1, "2");
    EXPECT_EQ(s.GetFourScores2()[1].sIndexRange1, "1");
    EXPECT_EQ(s.GetFourXLoad2()[1].MatrixName, "Pax");
    EXPECT_EQ(s.GetFourXLoad2()[1].sIndexRange2, "1-6");
    EXPECT_EQ(s.GetFourYLoad1()[1].MatrixName, "Qay");
    EXPECT_EQ(s.GetFourYLoad1()[1].sIndexRange2, "1-2");
    SScrLdBiPlotPage bi = s.GetBiPlotPage();
    s.SetPlotSel(bi);
    EXPECT_EQ(s.GetMode(), 2);
    EXPECT_EQ(s.GetBiXLoad()[1].sIndexRange1, "2");
    EXPECT_EQ(s.GetBiScores()[0].sIndexRange2, "1-20");
    // The two-plot page was not confirmed: its vectors are as constructed.
    EXPECT_EQ(s.GetTwoScores()[0].MatrixCode, -1);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    // Checked after the empty list above, so the single error counted next can only come from this
    // unknown key.
    EXPECT_EQ(s.GetGenParam(11, 0), "error");
    EXPECT_EQ(hooks.internalErrors.size(), 1u);

    // A PCA has no Y loadings: the two-plot page builds none.
    auto pca = MakePca(2);
    s.ReInit("pca", pca.get());
    EXPECT_FALSE(s.GetHasY());
    s.SetPlotSel(s.GetTwoPlotPage());
    EXPECT_EQ(s.GetTwoScores()[1].sIndexRange1, "2");
    EXPECT_EQ(s.GetTwoXLoad()[1].sIndexRange2, "1-12");
    EXPECT_EQ(s.GetTwoYLoad()[0].MatrixCode, -1);
}
