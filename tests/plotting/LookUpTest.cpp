// The plot and matrix look-ups, the plot value format and the plot header table.

#include "base/MissingValue.h"
#include "plotting/MatrixLookUp.h"
#include "plotting/PlotLookUp.h"
#include "plotting/PlotTypes.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace {

// Pins the answers of the two look-up tables and the small helpers around them. Plot ids, variants
// and flags go into CPlotLookUp, which returns associated ids, headers and allowances.
// CMatrixLookUp takes a vector description and either rewrites it to the paired matrix or leaves
// it alone. Its tests first mark matrices as existing, because a switch depends on those flags,
// then check the return value, the changed flag and the description together. ScriptedHooks
// captures internal errors, so a quiet refusal can be told from a reported one.
TEST(FormatPlotValue, Table)
{
    // The decimals shrink as the integer part grows, and the sign can cost one: 123.456 prints
    // four decimals, -123.456 only three, both eight characters. The sign does not cost -5.5 a
    // decimal, so it takes nine.
    const struct {
        float v;
        const char* text;
    } cases[] = {{0.0f, "0.000"},          {123.456f, "123.4560"},    {-123.456f, "-123.456"},
                 {5.5f, "5.500000"},       {1000000.0f, "1.000e+06"}, {0.00005f, "5.000e-05"},
                 {fMissing, "m"},          {-5.5f, "-5.500000"},      {-150000.0f, "-1.500e+05"},
                 {12345.678f, "12345.68"}, {-12.5f, "-12.5000"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatPlotValue(c.v), c.text) << c.v;
}

TEST(PlotLookUp, AssociatedPlotIds)
{
    test::ScriptedHooks hooks;
    CPlotLookUp lu;
    lu.Init(nullptr, 10, 2);
    // Variants 1 to 3 select the associate and bLW moves variants 1 and 3 to other ids: 7 gives 6,
    // 7, 8 without it and 71, 7, 72 with it. Zero means no associate, which covers id 2 even for
    // variant 2, the unknown id 200 and the unknown variant 4.
    const struct {
        int32_t id, variant;
        bool bLW;
        int32_t expect;
    } cases[] = {{7, 3, false, 8}, {7, 3, true, 72},   {7, 1, false, 6},  {7, 1, true, 71}, {7, 2, false, 7},
                 {7, 2, true, 7},  {5, 1, true, 70},   {10, 3, true, 74}, {2, 1, false, 0}, {2, 2, false, 0},
                 {2, 3, false, 0}, {200, 1, false, 0}, {7, 4, false, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(lu.GetAssPlotID(c.id, c.variant, c.bLW), c.expect)
            << c.id << "/" << c.variant << "/" << c.bLW;
}

TEST(PlotLookUp, HeadersFlagsAndMissingSides)
{
    test::ScriptedHooks hooks;
    CPlotLookUp lu;
    lu.Init(nullptr, 10, 0);
    // Ids start at 1, so pidNoOfPlots itself has no record; the last step of this test relies on
    // that.
    ASSERT_EQ(lu.GetCount(), size_t(pidNoOfPlots - 1));
    std::string title, axes[3];
    lu.GetPlotHeader(90, title, axes);
    // The trailing blanks belong to the stored title and are compared too.
    EXPECT_EQ(title, "Estimated Spectra      ");
    EXPECT_EQ(axes[0], "X-variables");
    lu.GetPlotHeader(24, title, axes);
    EXPECT_EQ(title, "Influence");
    EXPECT_EQ(axes[2], "Residual Y-variance");
    int32_t type = -1;
    lu.GetPlotIDType(82, &type);
    EXPECT_EQ(type, 16);
    // Without Y variables no record allows Y or X-and-Y; the group flags stay.
    for (int32_t id = 1; id <= 96; ++id) {
        const CPlotProperties* p = lu.Find(id);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->m_bYVarAllowed);
        EXPECT_FALSE(p->m_bXYVarAllowed);
    }
    EXPECT_TRUE(lu.Find(6)->m_bXYGroup);
    EXPECT_TRUE(lu.Find(6)->m_bXVarAllowed);
    // Row 17 offers the Y-residual pair, row 82 only the second validation flag.
    EXPECT_TRUE(lu.Find(17)->m_bYResAllowed && lu.Find(17)->m_bStudResAllowed);
    EXPECT_TRUE(lu.Find(82)->m_bValAllowed2 && !lu.Find(82)->m_bCalAllowed);
    EXPECT_EQ(lu.Find(-1), nullptr);
    // An id without a record is reported and leaves the outputs.
    hooks.SetContinueOnInternalError(true);
    // A recognisable value shows that the failed call did not overwrite the output.
    title = "kept";
    lu.GetPlotHeader(pidNoOfPlots, title, axes);
    EXPECT_EQ(title, "kept");
    EXPECT_NE(hooks.LastInternalError().find("CPlotLookUp::GetPlotHeader"), std::string::npos);
}

TEST(PlotTypes, NamesLevelsAndAllowances)
{
    test::ScriptedHooks hooks;
    EXPECT_EQ(GetStrPlotType(PT_1V), "Line Plot");
    EXPECT_EQ(GetStrPlotType(PT_NUM_CROSSCORR), "Cross-Correlation Plot");
    EXPECT_EQ(GetPlotTypeSection(PT_CND), "Viewer\\CNDPlot");
    EXPECT_FLOAT_EQ(SignificanceLevel(0), 0.0f);
    EXPECT_FLOAT_EQ(SignificanceLevel(SLT_FIVE), 5.0f);
    EXPECT_FLOAT_EQ(SignificanceLevel(SLT_TWENTYFIVE), 25.0f);
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(GetStrPlotType(23), "");
    // A level outside the table falls back to 5, whereas 0 is a valid level of its own.
    EXPECT_FLOAT_EQ(SignificanceLevel(-1), 5.0f);
    tagSGAllows a;
    a.SetAllowed(SG_CAL_VAL, true);
    EXPECT_TRUE(a.IsAllowed(1));
    EXPECT_FALSE(a.IsAllowed(2));
    EXPECT_FALSE(a.IsAllowed(7));
    // The unknown type and level above were reported as well, so the last report must come from
    // tagSGAllows.
    EXPECT_NE(hooks.LastInternalError().find("tagSGAllows"), std::string::npos);
}

// A look-up over a table whose existence flags the test sets itself.
class MatrixLookUpTest : public ::testing::Test {
protected:
    void SetUp() override { lu.Init(nullptr, 120, 3); }
    // Writes straight into the look-up's own entry, so later switches see it. The ASSERT only
    // leaves this helper, not the calling test.
    void Exists(int32_t id, int32_t code)
    {
        CMatrixRelations* e = lu.Find(id);
        ASSERT_NE(e, nullptr) << id;
        e->m_bExists = true;
        e->m_nValCalCode = code;
    }
    // Describes variables by components, with lengths matching the 120 X variables of SetUp.
    // Passing another kind1 changes the type only; range and length stay those of X.
    static CVectorSpec Spec(int32_t code, int32_t sel = 0, int32_t kind1 = VEC_XVARS2)
    {
        CVectorSpec s;
        s.MatrixCode = code;
        s.matSelType = sel;
        s.nElementType1 = kind1;
        s.sIndexRange1 = "1-120";
        s.nLength1 = 120;
        s.nElementType2 = VEC_PCS;
        s.sIndexRange2 = "1-2";
        s.nLength2 = 2;
        return s;
    }
    test::ScriptedHooks hooks;
    CMatrixLookUp lu;
};

TEST_F(MatrixLookUpTest, FindByRanges)
{
    EXPECT_EQ(lu.GetXVarRange(), "1-120");
    EXPECT_EQ(lu.GetYVarRange(), "1-3");
    // From 1000 on, an id resolves to the entry that opens its block, and the last block is
    // open-ended: 1057 gives 1000, 5000 gives 1200. Smaller and negative ids must match exactly.
    const struct {
        int32_t id, key;
    } cases[] = {{1057, 1000}, {1000, 1000}, {1150, 1100}, {1999, 1200}, {5000, 1200}, {27, 27}, {-18, -18}};
    for (const auto& c : cases) {
        const CMatrixRelations* e = lu.Find(c.id);
        ASSERT_NE(e, nullptr) << c.id;
        EXPECT_EQ(e->m_nMatrixID, c.key) << c.id;
    }
    EXPECT_EQ(lu.Find(-1), nullptr);
    EXPECT_EQ(lu.Find(0), nullptr);
    EXPECT_EQ(lu.Find(141), nullptr); // three-way only
}

TEST_F(MatrixLookUpTest, CalValByValidationCode)
{
    // A validation twin of code 5 leaves the calibration matrix and answers true without a report.
    Exists(11, 1);
    Exists(12, 5);
    CVectorSpec s = Spec(11);
    // Starts as true so that the check for false proves the call wrote it.
    bool changed = true;
    EXPECT_TRUE(lu.GetAssVal(s, &changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(s.MatrixCode, 11);
    EXPECT_TRUE(hooks.internalErrors.empty());
    // With code 3 it switches.
    lu.Find(12)->m_nValCalCode = 3;
    EXPECT_TRUE(lu.GetAssVal(s, &changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(s.MatrixCode, 12);
    // Back to calibration.
    EXPECT_TRUE(lu.GetAssCal(s, &changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(s.MatrixCode, 11);
}

TEST_F(MatrixLookUpTest, XAndYSwitchAdaptsTheVariableDimension)
{
    Exists(27, 1);
    Exists(29, 1);
    CVectorSpec s = Spec(27);
    bool changed = false;
    EXPECT_TRUE(lu.GetAssYvar(s, &changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(s.MatrixCode, 29);
    EXPECT_EQ(s.nElementType1, VEC_YVARS);
    // Range and length are rebuilt from the Y count given to Init; the component dimension is
    // kept.
    EXPECT_EQ(s.sIndexRange1, "1-3");
    EXPECT_EQ(s.nLength1, 3);
    EXPECT_EQ(s.nElementType2, VEC_PCS);
    EXPECT_TRUE(lu.GetAssXvar(s, &changed, false, -1));
    EXPECT_TRUE(changed);
    EXPECT_EQ(s.MatrixCode, 27);
    EXPECT_EQ(s.nElementType1, VEC_XVARS2);
    EXPECT_EQ(s.sIndexRange1, "1-120");
    // Loading weights in primary mode target WaxPriX, which a two-way result lacks.
    s = Spec(29, 0, VEC_YVARS);
    EXPECT_FALSE(lu.GetAssXvar(s, &changed, true, 1));
    EXPECT_FALSE(changed);
    EXPECT_EQ(s.MatrixCode, 29);
    // Marked only now, so the refusal above happened without it; mode 2 then leads to 28 instead.
    Exists(28, 1);
    EXPECT_TRUE(lu.GetAssXvar(s, &changed, true, 2));
    EXPECT_EQ(s.MatrixCode, 28);
}

TEST_F(MatrixLookUpTest, RefusedAndUnpairedDescriptions)
{
    Exists(27, 1);
    Exists(29, 1);
    // Refusal must leave the whole description intact, not just return false.
    for (int32_t sel : {MST_SUB_MATRIX, MST_FIXED_ELEMENT}) {
        CVectorSpec s = Spec(27, sel);
        bool changed = true;
        EXPECT_FALSE(lu.GetAssYvar(s, &changed)) << sel;
        EXPECT_FALSE(changed);
        EXPECT_EQ(s.MatrixCode, 27);
        EXPECT_EQ(s.nElementType1, VEC_XVARS2);
    }
    // A vector fixed at a variable cannot switch either.
    CVectorSpec v = Spec(27, MST_VECTOR);
    bool changed = false;
    EXPECT_FALSE(lu.GetAssYvar(v, &changed));
    // StatMean has no pair: every switch passes unchanged.
    Exists(59, 0);
    CVectorSpec m = Spec(59);
    using Fn = bool (CMatrixLookUp::*)(CVectorSpec&, bool*);
    for (Fn f : {&CMatrixLookUp::GetAssYvar, &CMatrixLookUp::GetAssCal, &CMatrixLookUp::GetAssVal,
                 &CMatrixLookUp::GetAssExpVar, &CMatrixLookUp::GetAssResVar, &CMatrixLookUp::GetAssYRes,
                 &CMatrixLookUp::GetAssStudRes}) {
        EXPECT_TRUE((lu.*f)(m, &changed));
        EXPECT_FALSE(changed);
        EXPECT_EQ(m.MatrixCode, 59);
    }
    // An identifier without an entry is no error.
    CVectorSpec none = Spec(77);
    // False here means no entry, while the unpaired matrix above answered true.
    EXPECT_FALSE(lu.GetAssCal(none, &changed));
    EXPECT_FALSE(lu.IsCalMatrix(none));
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(MatrixLookUpTest, ExplainedAndResidualPairs)
{
    Exists(18, 3);
    // Sets the existence flag alone; the validation code stays as Init left it.
    lu.Find(-18)->m_bExists = true;
    CVectorSpec s = Spec(18);
    bool changed = false;
    EXPECT_TRUE(lu.GetAssExpVar(s, &changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(s.MatrixCode, -18);
    EXPECT_TRUE(lu.GetAssResVar(s, &changed));
    EXPECT_EQ(s.MatrixCode, 18);
    // The residual families pair X with Y, calibration with validation.
    EXPECT_EQ(lu.Find(15)->m_nXYAss, 17);
    EXPECT_EQ(lu.Find(16)->m_nCalValAss, 15);
    EXPECT_EQ(lu.Find(-13)->m_nExpResAss, 13);
    EXPECT_EQ(lu.Find(23)->m_nCalValType, 2);
    // Find(-1) yields null, so this association leads to no entry.
    EXPECT_EQ(lu.Find(23)->m_nCalValAss, -1);
    // Neither matrix was marked as existing: these predicates answer from the matrix code alone.
    EXPECT_TRUE(lu.IsStudResMatrix(Spec(50)));
    EXPECT_TRUE(lu.IsYResMatrix(Spec(38)));
}

TEST_F(MatrixLookUpTest, ThreeWayFormSwitchesPrimaryAndSecondaryWeights)
{
    Exists(28, 1);
    Exists(136, 1);
    CVectorSpec s = Spec(136);
    // Spec fills in components here, but the primary weights are described by primary variables.
    s.nElementType2 = VEC_PRIXVARS;
    bool changed = false;
    EXPECT_TRUE(lu.GetAssXvar3D(s, &changed, true, 1));
    EXPECT_TRUE(changed);
    EXPECT_EQ(s.MatrixCode, 28);
    EXPECT_EQ(s.nElementType2, VEC_SECXVARS);
    // Identical arguments now lead back: the current matrix decides the direction, not the mode.
    EXPECT_TRUE(lu.GetAssXvar3D(s, &changed, true, 1));
    EXPECT_EQ(s.MatrixCode, 136);
    EXPECT_EQ(s.nElementType2, VEC_PRIXVARS);
    // Another X matrix has no counterpart in this form.
    CVectorSpec p = Spec(27);
    EXPECT_FALSE(lu.GetAssXvar3D(p, &changed, true, 1));
    EXPECT_EQ(p.MatrixCode, 27);
}

} // namespace
