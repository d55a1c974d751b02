/*
 * Runs the MLR calculator on a six-sample table and checks the matrices, warnings and status it
 * leaves behind. Each test fills an SRun, changes table cells or settings where it needs to, and
 * then calls Run, which takes the calculator from initialisation through set-up and calculation to
 * exit. Results are read after that, by matrix number or by walking the warning list. Message
 * boxes and internal errors are collected in the hooks, so a refused run can be checked by its
 * text.
 */
#include "StatsTable.h"

#include "base/MissingValue.h"
#include "calc/ResMLRCalc.h"
#include "engine/EngineHost.h"
#include "matrix/Matrix.h"
#include "sets/InteractionTermSet.h"
#include "sets/Set.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace calc_test;

namespace {

// Row and column are zero-based offsets from the matrix start, while pln is an absolute plane
// number; a negative pln picks the first plane. Callers that want the second response therefore
// pass GetStartPln() + 1. GetValue takes the column before the row.
float Cell(const CMatrix& m, int32_t row, int32_t col, int32_t pln = -1)
{
    return m.GetValue(m.GetStartCol() + col, m.GetStartRow() + row, pln < 0 ? m.GetStartPln() : pln);
}

// Six samples: x1, x2, x3 = x1 + x2, y1, y2.
const std::vector<float> kValues = {1,    2,    3,    4,    5,     6,    // x1
                                    2,    1,    5,    3,    6,     4,    // x2
                                    3,    3,    8,    7,    11,    10,   // x3
                                    3.1f, 3.9f, 8.2f, 7.1f, 11.0f, 9.8f, // y1
                                    1,    2,    2.5f, 4,    4.2f,  7};   // y2

// Members are built in the order they are declared: the hooks come first, and calc must stand
// before host, which receives its address. The settings below them have to be filled in before
// Run, which reads them once.
struct SRun {
    test::ScriptedHooks hooks;
    std::unique_ptr<CRawData> table = MakeTable(6, {"x1", "x2", "x3", "y1", "y2"}, kValues);
    CResMLRCalc calc;
    CEngineRun host{&calc};
    // A negative value means that Run leaves the count from the set-up alone. nCalSam decides for
    // both, so a test that sets it must set nTestSam too.
    int32_t nCalSam = -1, nTestSam = -1;
    float fConditionLimit = -1.0f;
    bool bWarnings = false;
    // Sample set to keep out of the analysis, in the same text form as the other sets.
    const char* sKept = "";

    bool Run(int32_t nValidation, const char* sX, const char* sSams = "1-6",
             const CInteractionTermSet* pTerms = nullptr)
    {
        // Settings go in three stages: switches and validation method before InitAnalysis, sample
        // counts and warning limits between InitAnalysis and RunAnalysis, so that the set-up
        // cannot replace them and the calculation still sees them.
        calc.Initialize();
        if (bWarnings)
            calc.SetWarningsOn(true);
        calc.GetModel().SetValidationMethod(nValidation);
        calc.SetWarningsInMemory(true);
        CSet x(sX);
        if (pTerms)
            x.SetIntSquTerms(*pTerms);
        // Variables 4 and 5 of the table, y1 and y2, are the responses in every run.
        calc.InitAnalysis(table.get(), CSet(sSams), x, CSet("4-5"), CSet(sKept), CSet(), CSet(), CSet());
        // The model's sample counts and warning limits as the set-up leaves them.
        if (nCalSam >= 0) {
            calc.GetModel().SetNumCalSam(nCalSam);
            calc.GetModel().SetNumTestSam(nTestSam);
        }
        if (fConditionLimit >= 0.0f)
            calc.GetObjectWarnLimits().SetObjectWarnLimit(3, fConditionLimit);
        if (bWarnings) {
            calc.GetObjectWarnLimits().SetObjectWarnLimit(0, 100.0f);
            calc.GetObjectWarnLimits().SetObjectWarnLimit(7, 1.2f);
        }
        const bool ok = calc.RunAnalysis();
        // Exit also follows a failed calculation and is told the outcome; the tests look up
        // matrices, warnings and status only after it.
        calc.ExitAnalysis(ok);
        return ok;
    }
    std::vector<int32_t> WarningIds()
    {
        std::vector<int32_t> ids;
        // Warnings are numbered from 1 up to and including the count. Repeated identifiers stay in
        // the list, which lets a test count how often one was issued.
        for (int32_t n = 1; n <= calc.GetNumObjWarnings(); ++n) {
            OBJWARNING w;
            calc.GetObjWarning(&w, n);
            ids.push_back(w.nWarning);
        }
        return ids;
    }
};

bool Has(const std::vector<int32_t>& v, int32_t id)
{
    return std::find(v.begin(), v.end(), id) != v.end();
}

TEST(ResMLRCalc, StoresTheRegressionMatrices)
{
    SRun r;
    ASSERT_TRUE(r.Run(1, "1-2"));
    EXPECT_TRUE(r.hooks.internalErrors.empty()) << r.hooks.LastInternalError();
    EXPECT_TRUE(r.hooks.boxes.empty());
    const CMatrix* b = r.calc.FindResultMatrix(39);
    const CMatrix* b0 = r.calc.FindResultMatrix(40);
    const CMatrix* hi = r.calc.FindResultMatrix(33);
    const CMatrix* anova = r.calc.FindResultMatrix(89);
    const CMatrix* tfp = r.calc.FindResultMatrix(56);
    const CMatrix* extra = r.calc.FindResultMatrix(25);
    // The pointers are dereferenced below, so a matrix that was not stored has to end the test
    // here.
    ASSERT_TRUE(b && b0 && hi && anova && tfp && extra);
    EXPECT_EQ(b->GetHeight(), 2); // responses by effects
    EXPECT_FALSE(IsMiss(Cell(*b, 1, 1)));
    EXPECT_EQ(anova->GetDepth(), 2);
    // Six samples less the mean and two effects leave 6 - 1 - 2 = 3 residual degrees of freedom;
    // the total is 6 - 1 = 5.
    EXPECT_FLOAT_EQ(Cell(*anova, 1, 1, anova->GetStartPln() + 1), 3.0f); // residual DF of y2
    EXPECT_FLOAT_EQ(Cell(*anova, 2, 1), 5.0f);                           // total DF
    EXPECT_EQ(tfp->GetDepth(), 3);
    EXPECT_EQ(r.calc.FindResultMatrix(102), nullptr); // no terms: no term scaling stored
    EXPECT_EQ(r.calc.FindResultMatrix(103), nullptr);
    // RMSEP of the extra validation equals the root of the validation variance over I.
    const CMatrix* rmseVal = r.calc.FindResultMatrix(48);
    ASSERT_NE(rmseVal, nullptr);
    // RMSEP of y2 squared over the six samples equals the validation variance over I - 1.
    const CMatrix* valVar = r.calc.FindResultMatrix(18);
    ASSERT_NE(valVar, nullptr);
    const float rmsep = Cell(*extra, 0, 0, extra->GetStartPln() + 1);
    // Both sides are the same sum of squared prediction errors. With a sum of 0.6, RMSEP squared
    // is 0.6 / 6 = 0.1 and the variance is 0.6 / 5 = 0.12, so 0.1 * 6 equals 0.12 * 5.
    EXPECT_NEAR(rmsep * rmsep * 6.0f, Cell(*valVar, 0, 1) * 5.0f, 1e-3f);
    EXPECT_NEAR(Cell(*rmseVal, 0, 1), std::sqrt(Cell(*valVar, 0, 1)), 1e-5f);
    EXPECT_TRUE(r.WarningIds().empty());
}

TEST(ResMLRCalc, TestSetValidatesTheTestSamples)
{
    SRun r;
    // Samples 3 and 6 are test samples; sample 2 is kept out.
    for (int s : {3, 6})
        r.table->GetSamPropsList()[size_t(s - 1)]->SetTestSampleCode(-1);
    r.sKept = "2";
    // The counts must match the marks above: samples 1, 4 and 5 calibrate, 3 and 6 test.
    r.nCalSam = 3;
    r.nTestSam = 2;
    ASSERT_TRUE(r.Run(VAL_METHOD_TESTSET, "1-2"));
    EXPECT_TRUE(r.hooks.internalErrors.empty()) << r.hooks.LastInternalError();
    const CMatrix* cal = r.calc.FindResultMatrix(45);
    const CMatrix* val = r.calc.FindResultMatrix(46);
    const CMatrix* res = r.calc.FindResultMatrix(38);
    ASSERT_TRUE(cal && val && res);
    // Rows follow the sample numbers of the table, not positions within the calibration or test
    // group, so sample s is always in row s - 1. A sample has a value in one of the two matrices
    // and a missing value in the other.
    for (int s : {1, 4, 5}) {
        EXPECT_FALSE(IsMiss(Cell(*cal, s - 1, 0))) << s;
        EXPECT_TRUE(IsMiss(Cell(*val, s - 1, 0))) << s;
    }
    for (int s : {3, 6}) {
        EXPECT_TRUE(IsMiss(Cell(*cal, s - 1, 0))) << s;
        EXPECT_FALSE(IsMiss(Cell(*val, s - 1, 0))) << s;
        // kValues holds six values per variable, so y1 starts at index 3 * 6 = 18; sample 3 reads
        // index 20, which is 8.2. The residual is measured minus predicted.
        EXPECT_NEAR(Cell(*res, s - 1, 0), kValues[size_t(18 + s - 1)] - Cell(*val, s - 1, 0), 1e-4) << s;
    }
    // Three calibration samples, two columns: no residual variance; the test-set variance exists.
    const CMatrix* valVar = r.calc.FindResultMatrix(18);
    ASSERT_NE(valVar, nullptr);
    EXPECT_FALSE(IsMiss(Cell(*valVar, 0, 0)));
    EXPECT_TRUE(Has(r.WarningIds(), 220));
}

TEST(ResMLRCalc, TermsStoreTheirScaling)
{
    SRun r;
    CInteractionTermSet terms;
    // Two variables give a single cross term, x1 with x2.
    terms.Initialize(CSet("1-2"), 2);
    terms.AddAllCrossTerms();
    // The table holds the term as an interaction variable.
    auto p = std::make_unique<CVarProps>();
    p->Initialize();
    p->SetVarLevelType(VL_REAL_VALUE);
    r.table->GetIntVarPropsList().push_back(std::move(p));
    ASSERT_TRUE(r.Run(0, "1-2", "1-6", &terms));
    EXPECT_TRUE(r.hooks.internalErrors.empty()) << r.hooks.LastInternalError();
    EXPECT_NE(r.calc.FindResultMatrix(102), nullptr);
    EXPECT_NE(r.calc.FindResultMatrix(103), nullptr);
    const CMatrix* b = r.calc.FindResultMatrix(39);
    ASSERT_NE(b, nullptr);
    // One column for each of x1 and x2 and one for their cross term.
    EXPECT_EQ(b->GetWidth(), 3);
}

TEST(ResMLRCalc, ModelWarnings)
{
    {
        SRun r; // x3 = x1 + x2: rank 2 of 3
        ASSERT_TRUE(r.Run(1, "1-3"));
        const auto ids = r.WarningIds();
        EXPECT_TRUE(Has(ids, 210));
        EXPECT_FALSE(Has(ids, 220));
        for (int32_t n = 1; n <= r.calc.GetNumObjWarnings(); ++n) {
            OBJWARNING w;
            r.calc.GetObjWarning(&w, n);
            if (w.nWarning == 210) {
                // The extra field of warning 210 carries the rank that was found, 2 of the 3
                // columns.
                EXPECT_EQ(w.nExtra, 2);
            }
        }
        const CMatrix* t = r.calc.FindResultMatrix(56);
        ASSERT_NE(t, nullptr);
        // Without full rank the first value of matrix 56 is stored as missing rather than as a
        // number.
        EXPECT_TRUE(IsMiss(Cell(*t, 0, 0)));
    }
    {
        SRun r; // three samples, two columns: no residuals
        // Three samples less the mean and two effects leave 3 - 1 - 2 = 0 degrees of freedom for
        // the residuals.
        ASSERT_TRUE(r.Run(1, "1-2", "1-3"));
        EXPECT_TRUE(Has(r.WarningIds(), 220));
    }
    {
        SRun r; // leaving out sample 1 or 2 keeps the rank; cross validation issues no 230
        ASSERT_TRUE(r.Run(3, "1-2"));
        EXPECT_FALSE(Has(r.WarningIds(), 230));
    }
}

TEST(ResMLRCalc, ConditionAndSegmentRankWarnings)
{
    {
        SRun r;
        // A condition number is never below 1, so this limit makes correlated columns such as x1
        // and x2 exceed it.
        r.fConditionLimit = 1.0f;
        ASSERT_TRUE(r.Run(0, "1-2"));
        // Exactly one warning is required, which also makes number 1 valid for the lookup below.
        ASSERT_EQ(r.calc.GetNumObjWarnings(), 1);
        OBJWARNING w;
        r.calc.GetObjWarning(&w, 1);
        EXPECT_EQ(w.nWarning, 205);
        EXPECT_GT(w.fValue, 1.0f);
    }
    {
        // x2 is non-zero in sample 6 only: leaving sample 6 out lowers the rank.
        SRun r;
        for (int s = 1; s <= 6; ++s)
            r.table->GetRawDataMatrix()->SetValue(s == 6 ? 1.0f : 0.0f, 2, s,
                                                  r.table->GetRawDataMatrix()->GetStartPln());
        ASSERT_TRUE(r.Run(3, "1-2"));
        const auto ids = r.WarningIds();
        // Of the six segments only the one without sample 6 leaves x2 constant at zero, so the
        // warning must appear once and not per segment.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 230), 1);
    }
}

TEST(ResMLRCalc, SampleWarningsNameTheSamplesOfTheTable)
{
    SRun r;
    // y1 = x1 + x2 except for sample 5; sample 2 is kept out.
    const float y1[] = {3, 30, 8, 7, 15, 10};
    for (int s = 1; s <= 6; ++s)
        r.table->GetRawDataMatrix()->SetValue(y1[s - 1], 4, s, r.table->GetRawDataMatrix()->GetStartPln());
    r.bWarnings = true;
    r.sKept = "2";
    ASSERT_TRUE(r.Run(1, "1-2"));
    EXPECT_TRUE(r.hooks.internalErrors.empty()) << r.hooks.LastInternalError();
    bool sample5 = false;
    for (int32_t n = 1; n <= r.calc.GetNumObjWarnings(); ++n) {
        OBJWARNING w;
        r.calc.GetObjWarning(&w, n);
        EXPECT_NE(w.nSamNo, 2) << w.nWarning;
        // With sample 2 out, sample 5 is the fourth of those used. Finding 5 here shows that
        // warnings carry table numbers and not positions among the used samples. Either of the two
        // warnings is enough.
        if ((w.nWarning == 123 || w.nWarning == 102) && w.nSamNo == 5)
            sample5 = true;
    }
    EXPECT_TRUE(sample5);
}

TEST(ResMLRCalc, ConditionNumberTextNamesTheTerms)
{
    SRun r;
    // A column a million times smaller than the other: the condition number is far too high.
    for (int s = 1; s <= 6; ++s)
        r.table->GetRawDataMatrix()->SetValue(kValues[size_t(6 + s - 1)] * 1e-12f, 2, s,
                                              r.table->GetRawDataMatrix()->GetStartPln());
    EXPECT_FALSE(r.Run(1, "1-2"));
    // Run only returns false; the status tells this refusal apart from other causes.
    EXPECT_EQ(r.calc.GetLastStatus(), CResMLRCalc::STATUS_CONDITION);
    ASSERT_EQ(r.hooks.boxes.size(), 1u);
    // A find result of 0 means that the text begins with this sentence; what follows it is not
    // compared.
    EXPECT_EQ(r.hooks.boxes[0].text.find("The selected X-Data has a very high condition number"), 0u);
    EXPECT_EQ(r.calc.FindResultMatrix(39), nullptr);
}

TEST(ResMLRCalc, MissingValueStopsTheRun)
{
    SRun r;
    // A single missing cell, x2 of sample 3, is enough to stop the whole run.
    r.table->GetRawDataMatrix()->SetValue(fMissing, 2, 3, r.table->GetRawDataMatrix()->GetStartPln());
    EXPECT_FALSE(r.Run(1, "1-2"));
    EXPECT_EQ(r.calc.GetLastStatus(), CResMLRCalc::STATUS_MISSING_DATA);
    ASSERT_EQ(r.hooks.boxes.size(), 1u);
    EXPECT_EQ(r.hooks.boxes[0].text, MissingDataStatusMessage());
    // The comparison above would also hold if both texts were empty, so part of the wording is
    // checked as well.
    EXPECT_NE(r.hooks.boxes[0].text.find("missing values"), std::string::npos);
    // A stopped run must leave neither coefficients nor calibration predictions to be found.
    EXPECT_EQ(r.calc.FindResultMatrix(39), nullptr);
    EXPECT_EQ(r.calc.FindResultMatrix(45), nullptr);
}

} // namespace
