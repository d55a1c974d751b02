// The regression array against R's lm() on the swiss and trees data.

#include "MlrReferenceData.h"

#include "base/MissingValue.h"
#include "calc/BasicMLRArray.h"
#include "numeric/FloatMatrix.h"
#include "sets/InteractionTermSet.h"
#include "sets/Set.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using mlr_ref::ReadNamed;
using mlr_ref::ReadTable;

// Probabilities get ten times the room, since a small relative error in t or F grows in the tail
// of the distribution.
constexpr double kRel = 1e-4;
constexpr double kRelP = 1e-3;

void ExpectRel(double actual, double expected, double rel, const std::string& what)
{
    // A missing result is reported as such, besides the comparison. The band scales with the
    // reference alone: 0.5 at 1e-4 allows 5e-5, and a reference of 0 would demand an exact match.
    EXPECT_FALSE(IsMiss(actual)) << what;
    EXPECT_NEAR(actual, expected, rel * std::fabs(expected)) << what;
}

/// Column c of a table as an I x 1 array, or columns [c0, c1) as I x n.
CFloatMatrix Columns(const std::vector<std::vector<double>>& t, int c0, int c1)
{
    // The column range is half open, so c0 = 1 and c1 = 6 give five columns, stored from column 0
    // of the result.
    CFloatMatrix a(static_cast<int32_t>(t.size()), c1 - c0);
    for (size_t i = 0; i < t.size(); ++i)
        for (int c = c0; c < c1; ++c)
            a(static_cast<int32_t>(i), c - c0) = static_cast<float>(t[i][size_t(c)]);
    return a;
}

// Each test runs once for each validation method, and SetUp reads the data and fits a new model
// every time, so no test depends on the results of another.
class SwissMlr : public ::testing::TestWithParam<EMLRValidation> {
protected:
    void SetUp() override
    {
        data = ReadTable("mlr_swiss_data.csv");
        ref = ReadNamed("mlr_swiss_ref.csv");
        // A failed ASSERT in SetUp keeps the test body from running, so the bodies can index 47
        // samples and read the fitted results without checking again.
        ASSERT_EQ(data.size(), 47u);
        const CFloatMatrix x = Columns(data, 1, 6), y = Columns(data, 0, 1);
        ASSERT_EQ(mlr.SetRawData(x, y, GetParam(), nullptr, nullptr, false, true), 0);
        ASSERT_EQ(mlr.Calculate(), 0);
    }
    std::vector<std::vector<double>> data;
    std::map<std::string, std::vector<double>> ref;
    CBasicMLRArray mlr;
};

TEST_P(SwissMlr, CoefficientsErrorsAndAnova)
{
    ExpectRel(mlr.GetM_B0()(0, 0), ref["B0"][0], kRel, "B0");
    ExpectRel(mlr.GetM_BStdError0()(0, 0), ref["SE0"][0], kRel, "SE0");
    ExpectRel(mlr.GetM_tValues0()(0, 0), ref["t0"][0], kRel, "t0");
    for (int k = 0; k < 5; ++k) {
        const std::string n = std::to_string(k);
        // Coefficients are indexed with the X variable as row, but their errors, t and p values
        // with the variable as column. Swapping the indices would read outside the five valid
        // cells.
        ExpectRel(mlr.GetM_B()(k, 0), ref["B"][size_t(k)], kRel, "B" + n);
        ExpectRel(mlr.GetM_BStdError()(0, k), ref["SE"][size_t(k)], kRel, "SE" + n);
        ExpectRel(mlr.GetM_tValues()(0, k), ref["t"][size_t(k)], kRel, "t" + n);
        ExpectRel(mlr.GetM_pValues()(0, k), ref["p"][size_t(k)], kRelP, "p" + n);
        ExpectRel(mlr.GetM_AnovaSS()(k, 0), ref["EffSS"][size_t(k)], kRel, "EffSS" + n);
        ExpectRel(mlr.GetM_AnovaP()(k, 0), ref["EffP"][size_t(k)], kRelP, "EffP" + n);
    }
    ExpectRel(mlr.GetM_RMSECal()(0, 0), ref["RMSECal"][0], kRel, "RMSECal");
    ExpectRel(mlr.GetM_MultCorrCal()(0, 0), ref["MultCorrCal"][0], kRel, "MultCorrCal");
    // The row holds the square sum at 0, F at 3 and p at 4. The reference stays valid while later
    // lookups may add keys, because a std::map does not move its elements.
    const auto& reg = ref["AnovaReg"];
    ExpectRel(mlr.GetM_AnovaSumSS()(0, 0), reg[0], kRel, "SSR");
    // The degrees of freedom are 5 for the five X variables, 47 - 5 - 1 = 41 for the residual and
    // 47 - 1 = 46 in total.
    EXPECT_EQ(mlr.GetM_AnovaSumDF()(0, 0), 5.0f);
    ExpectRel(mlr.GetM_AnovaSumF()(0, 0), reg[3], kRel, "F");
    ExpectRel(mlr.GetM_AnovaSumP()(0, 0), reg[4], kRelP, "p");
    ExpectRel(mlr.GetM_AnovaSumSS()(1, 0), ref["AnovaRes"][0], kRel, "RSS");
    EXPECT_EQ(mlr.GetM_AnovaSumDF()(1, 0), 41.0f);
    ExpectRel(mlr.GetM_AnovaSumSS()(2, 0), ref["AnovaTot"][0], kRel, "TSS");
    EXPECT_EQ(mlr.GetM_AnovaSumDF()(2, 0), 46.0f);
    ExpectRel(mlr.GetM_Hi()(0, 0), ref["Hi"][0], kRel, "h1");
    for (int i = 0; i < 47; ++i) {
        ExpectRel(mlr.GetM_Hi()(i, 0), ref["Hi"][size_t(i)], kRel, "h" + std::to_string(i));
        ExpectRel(mlr.GetM_StudentRes()(i, 0), ref["StudentRes"][size_t(i)], 1e-3, "r" + std::to_string(i));
    }
    // The first sample is held to a tighter band than the 1e-3 used for all samples in the loop.
    ExpectRel(mlr.GetM_StudentRes()(0, 0), ref["StudentRes"][0], kRel, "r1");
    const auto& perc = ref["Percentiles"];
    for (int r = 0; r < 5; ++r)
        ExpectRel(mlr.GetM_PercentileMeas()(r, 0), perc[size_t(r)], kRel, "perc");
}

// Both validation methods share the reference predictions and PRESS, because in least squares the
// leverage correction e / (1 - h) is exactly the leave-one-out residual: a residual of 2 at
// leverage 0.2 becomes 2.5 either way.
TEST_P(SwissMlr, ValidatedPredictionsAndPress)
{
    for (int i = 0; i < 47; ++i)
        ExpectRel(mlr.GetM_yPredVal()(i, 0), ref["yPredVal"][size_t(i)], kRel,
                  "yPredVal" + std::to_string(i));
    ExpectRel(mlr.GetM_RSSVal()(0, 0), ref["PRESS"][0], kRel, "PRESS");
    // The residual variance is the one figure here that depends on the method, so it has a
    // reference row for each.
    const bool lev = GetParam() == EMLRValidation::Leverage;
    ExpectRel(mlr.GetM_ResYValVar()(0, 0), ref[lev ? "ResYValVarLev" : "ResYValVarCV"][0], kRel,
              "ResYValVar");
}

INSTANTIATE_TEST_SUITE_P(MlrReference, SwissMlr,
                         ::testing::Values(EMLRValidation::Leverage, EMLRValidation::FullCross));

TEST(MlrReference, TreesWithCrossAndSquareTerms)
{
    const auto data = ReadTable("mlr_trees_data.csv");
    auto ref = ReadNamed("mlr_trees_ref.csv");
    ASSERT_EQ(data.size(), 31u);
    const CFloatMatrix x = Columns(data, 0, 2), y = Columns(data, 2, 3);
    CSet sub(1, 2);
    CInteractionTermSet terms;
    terms.Initialize(sub, 2);
    terms.AddAllCrossTerms();
    // The cross term of variables 1 and 2 plus the square of variable 1 make two terms. With the
    // two main columns the model has the four X columns asserted below.
    terms.AddSquareTerm(1);
    ASSERT_EQ(terms.GetNumTerms(), 2);
    CBasicMLRArray mlr;
    ASSERT_EQ(mlr.SetRawData(x, y, EMLRValidation::Leverage, nullptr, &terms, false, true), 0);
    ASSERT_EQ(mlr.Calculate(), 0);
    ASSERT_EQ(mlr.GetNumXColumns(), 4);
    ExpectRel(mlr.GetM_B0()(0, 0), ref["B0"][0], kRel, "B0");
    for (int k = 0; k < 4; ++k)
        ExpectRel(mlr.GetM_B()(k, 0), ref["B"][size_t(k)], kRel, "B" + std::to_string(k));
    ExpectRel(mlr.GetM_RMSECal()(0, 0), ref["RMSECal"][0], kRel, "RMSECal");
    // Main columns unchanged; the centres and weights of the term scaling are kept.
    EXPECT_FLOAT_EQ(mlr.GetM_XRaw()(0, 0), 8.3f);
    EXPECT_TRUE(mlr.GetM_CentIS().IsValid());
    // This centre is the mean of the first X column, 410.7 / 31 = 13.24839.
    EXPECT_NEAR(mlr.GetM_CentIS()(0, 0), 13.24839f, 1e-4f);
}

} // namespace
