// Plot vectors read from results: the names of the elements a vector is fixed at (X and Y
// variables, samples, groups, models), the model pair of a discrimination-power vector, and the
// per-component matrices of three-way and curve-resolution results with the three-way names.

#include "PaneSteps.h"
#include "ViewerFixture.h"

#include "../calc/CalcFixture.h"
#include "../results/AnalysisFixture.h"
#include "../results/ThreeWayFixture.h"

#include "base/MissingValue.h"
#include "calc/CalibrationCalc.h"
#include "datatable/Raw3DData.h"
#include "engine/EngineHost.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "matrix/NameList.h"
#include "plotting/MatrixLookUp.h"
#include "plotting/PlotVector.h"
#include "results/Model.h"
#include "results/Res3DPLSData.h"
#include "results/ResMCRData.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace viewer_test;

namespace {

// The first dimension of a matrix holding elements of a kind (X variables with or without terms).
int32_t DimOf(const CMatrix& m, int32_t kind)
{
    for (int32_t d = M_ROW; d <= M_PLN; ++d) {
        const int32_t k = Kind(m, d);
        if (k == kind || ((kind == VEC_XVARS || kind == VEC_XVARS2) && (k == VEC_XVARS || k == VEC_XVARS2)))
            return d;
    }
    return -1;
}

CNameList Names(const std::vector<std::string>& v)
{
    CNameList l;
    for (const std::string& s : v)
        l.push_back(MakeName(s));
    return l;
}

// A one-plane matrix with its own names, numbered from 1, values 100 row + column.
void AddMatrix(CResData& res, int32_t id, int32_t rowKind, const std::vector<std::string>& rows,
               int32_t colKind, const std::vector<std::string>& cols, int32_t plnKind = 0,
               const std::vector<std::string>& plns = {"p1"})
{
    auto m = std::make_unique<CMatrix>(int32_t(cols.size()), int32_t(rows.size()), int32_t(plns.size()),
                                       SEQ_COLUMNVISE, MDS_MEMORY, Names(cols), Names(rows), Names(plns));
    m->Initialize();
    m->SetMatrixId(id);
    m->SetRowKind(rowKind);
    m->SetColKind(colKind);
    m->SetPlnKind(plnKind);
    m->SetStartRow(1);
    m->SetStartCol(1);
    m->SetStartPln(1);
    for (int32_t p = 1; p <= int32_t(plns.size()); ++p)
        for (int32_t r = 1; r <= int32_t(rows.size()); ++r)
            for (int32_t c = 1; c <= int32_t(cols.size()); ++c)
                m->SetValue(float(1000 * p + 100 * r + c), c, r, p);
    res.GetMatrixList().push_back(std::move(m));
}

// A vector of matrix `code` along dimension nAlong, fixed at nIndex1 of dimension nDim1 and at
// nFixedIndex of the remaining one (its first index when negative); kinds from the matrix.
CVectorSpec Along(const CMatrix& m, int32_t code, int32_t nAlong, int32_t nDim1, int32_t nIndex1,
                  int32_t nFixedIndex)
{
    CVectorSpec s;
    s.nFileType = FT_RESULT;
    s.MatrixCode = code;
    s.matSelType = MST_VECTOR;
    s.nDim2 = nAlong;
    s.nElementType2 = Kind(m, nAlong);
    s.nLength2 = 1;
    s.nDim1 = nDim1;
    s.nElementType1 = Kind(m, nDim1);
    s.nIndex1 = nIndex1;
    s.nFixedDim = 3 - nAlong - nDim1;
    s.nFixedIndex = nFixedIndex >= 0       ? nFixedIndex
                    : s.nFixedDim == M_ROW ? m.GetStartRow()
                    : s.nFixedDim == M_COL ? m.GetStartCol()
                                           : m.GetStartPln();
    return s;
}

TEST(PlotVectorNames, CurrentElementsAreNamedFromTheResult)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    auto pls = MakePls1();
    // Loadings (Pax) along the components at X variable 3.
    const CMatrix* pax = pls->FindResultMatrix(27);
    ASSERT_NE(pax, nullptr);
    const int32_t xDim = DimOf(*pax, VEC_XVARS), pcDim = DimOf(*pax, VEC_PCS);
    ASSERT_GE(xDim, 0);
    ASSERT_GE(pcDim, 0);
    CPlotVector x(Along(*pax, 27, pcDim, xDim, 3, -1));
    ASSERT_TRUE(x.ReadVector(pls.get())) << hooks.LastInternalError();
    EXPECT_EQ(x.GetCurXVar(), 3);
    EXPECT_EQ(x.GetSelXVarName(), "V3");
    EXPECT_EQ(x.GetSelectName(), "V3");
    EXPECT_EQ(x.GetVecTypeName(D_ROW), "PCs");

    // Scores along the components at sample 4; Y loadings at the Y variable.
    const CMatrix* tai = pls->FindResultMatrix(30);
    ASSERT_NE(tai, nullptr);
    CPlotVector s(Along(*tai, 30, DimOf(*tai, VEC_PCS), DimOf(*tai, VEC_SAMPLES), 4, -1));
    ASSERT_TRUE(s.ReadVector(pls.get())) << hooks.LastInternalError();
    EXPECT_EQ(s.GetCurSample(), 4);
    EXPECT_EQ(s.GetSelSamName(), "S4");
    const CMatrix* qay = pls->FindResultMatrix(29);
    ASSERT_NE(qay, nullptr);
    CPlotVector y(Along(*qay, 29, DimOf(*qay, VEC_PCS), DimOf(*qay, VEC_YVARS), 1, -1));
    ASSERT_TRUE(y.ReadVector(pls.get())) << hooks.LastInternalError();
    EXPECT_EQ(y.GetSelYVarName(), "V5");
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

// A result with groups (59: X variables by groups) and models (92, and the discrimination
// power 96: X variables by models by models).
class GroupsAndModels : public ::testing::Test {
protected:
    void SetUp() override
    {
        res = MakeOliveOilPca();
        const std::vector<std::string> x = {"V1", "V2", "V3", "V4", "V5"};
        const std::vector<std::string> models = {"Olive", "Corn", "Soy"};
        AddMatrix(*res, 59, VEC_GROUPS, {"All", "North", "South"}, VEC_XVARS, x);
        AddMatrix(*res, 92, VEC_MODELS, models, VEC_XVARS, {"a"});
        AddMatrix(*res, 96, VEC_MODELS, models, VEC_XVARS2, x, VEC_MODELS, models);
    }
    test::ScriptedHooks hooks;
    std::unique_ptr<CResData> res;
};

TEST_F(GroupsAndModels, GroupAndModelNamesComeFromTheirMatrices)
{
    const CMatrix* g = res->FindResultMatrix(59);
    CPlotVector v(Along(*g, 59, M_COL, M_ROW, 2, 1));
    ASSERT_TRUE(v.ReadVector(res.get()));
    EXPECT_EQ(v.GetCurGroup(), 2);
    EXPECT_EQ(v.GetSelGroupName(), "North");
    EXPECT_FLOAT_EQ(v.GetValue(3), 1203.0f);
    std::string s;
    EXPECT_TRUE(CPlotVector::GetModelName(res.get(), s, 3));
    EXPECT_EQ(s, "Soy");
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();

    // A row outside, a matrix of another row kind, a result without the matrix: reported, false.
    hooks.SetContinueOnInternalError(true);
    EXPECT_FALSE(CPlotVector::GetGroupName(res.get(), s, 4));
    EXPECT_FALSE(CPlotVector::GetGroupName(res.get(), s, 0));
    EXPECT_EQ(s, "");
    auto other = MakeOliveOilPca();
    AddMatrix(*other, 59, VEC_SAMPLES, {"a"}, VEC_XVARS, {"V1"});
    EXPECT_FALSE(CPlotVector::GetGroupName(other.get(), s, 1));
    EXPECT_FALSE(CPlotVector::GetModelName(other.get(), s, 1));
    EXPECT_FALSE(CPlotVector::GetModelName(nullptr, s, 1));
    EXPECT_EQ(hooks.internalErrors.size(), 5u);
}

TEST_F(GroupsAndModels, DiscriminationPowerNamesItsModelPair)
{
    const CMatrix* d = res->FindResultMatrix(96);
    struct Case {
        int32_t nDim1, nIndex1, nFixed, first, second;
        const char* model;
    };
    // Model row 2 at plane 3; plane 1 at model row 3.
    for (const Case& c : {Case{M_ROW, 2, 3, 2, 3, "Corn"}, Case{M_PLN, 1, 3, 3, 1, "Olive"}}) {
        SCOPED_TRACE(c.nDim1);
        CPlotVector v(Along(*d, 96, M_COL, c.nDim1, c.nIndex1, c.nFixed));
        ASSERT_TRUE(v.ReadVector(res.get()));
        int32_t a = 0, b = 0;
        ASSERT_TRUE(v.GetModelIndices(&a, &b));
        EXPECT_EQ(a, c.first);
        EXPECT_EQ(b, c.second);
        EXPECT_EQ(v.GetCurModel(), c.nIndex1);
        EXPECT_EQ(v.GetSelModelName(), c.model);
        EXPECT_EQ(v.GetFixedDimTypeName(), "Models");
        const int32_t row = c.nDim1 == M_ROW ? c.nIndex1 : c.nFixed;
        const int32_t pln = c.nDim1 == M_ROW ? c.nFixed : c.nIndex1;
        EXPECT_FLOAT_EQ(v.GetValue(5), float(1000 * pln + 100 * row + 5));
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

// ---- three-way and curve-resolution results ----------------------------------------------------

constexpr int kP = 3, kS = 4, kN = 8;

class ThreeWay : public ::testing::Test {
protected:
    void SetUp() override
    {
        Register3DResultClasses();
        table = three_way_test::TrilinearTable(kP, kS, kN);
        std::vector<float> y;
        for (int n = 1; n <= kN; ++n)
            y.push_back(three_way_test::TrilinearY(n));
        ytable = calc_test::MakeTable(kN, 1, y);
        r.Initialize();
        r.GetModel().SetCalibrationMethod(CM_3DPLS);
        r.GetModel().SetNumPCs(2);
        r.GetModel().SetValidationMethod(VAL_METHOD_NONE);
        r.GetModel().SetCenteringMethod(MC_MEAN);
        r.GetModel().SetXVarScaling(1);
        // Secondary 1, 2, 4; primary 1 and 3.
        r.InitAnalysis(table.get(), ytable.get(), CSet("1-8"), CSet("1,2,4"), CSet("1,3"), CSet("1"), CSet(),
                       CSet(), CSet(), CSet(), CSet());
        bool ok = false;
        {
            CEngineRun run(&r);
            ok = r.RunAnalysis();
        }
        r.ExitAnalysis(ok);
        ASSERT_TRUE(ok) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
    }
    // A vector along the secondary X variables of a per-component matrix at its first row and
    // the given plane.
    static CVectorSpec Secondary(const CMatrix& m, int32_t code, int32_t nPlane)
    {
        return Along(m, code, M_COL, M_ROW, m.GetStartRow(), nPlane);
    }
    test::ScriptedHooks hooks;
    std::unique_ptr<CRaw3DData> table;
    std::unique_ptr<CRawData> ytable;
    CRes3DPLSData r;
};

TEST_F(ThreeWay, PerComponentMatricesFollowTheComponentCount)
{
    ASSERT_EQ(r.GetFileTypeCode(), FTC_RES_3DPLS);
    struct Case {
        int32_t code, comps;
    };
    for (const Case& c : {Case{39, 1}, Case{39, 2}, Case{42, 1}, Case{37, 0}, Case{37, 2}}) {
        SCOPED_TRACE(c.code * 10 + c.comps);
        std::unique_ptr<CMatrixInfo> mi = c.code == 42   ? r.GetRegCoefMatrixInfo(c.comps, true)
                                          : c.code == 39 ? r.GetRegCoefMatrixInfo(c.comps, false)
                                                         : r.GetCompMatrixInfo(c.comps, 37);
        ASSERT_NE(mi, nullptr);
        const CMatrix& m = mi->GetMatrix();
        const int32_t pln = m.GetStartPln() + m.GetDepth() - 1;
        CPlotVector v(Secondary(m, c.code, pln));
        v.SetNoOfComp(c.comps);
        ASSERT_TRUE(v.ReadVector(&r));
        ASSERT_EQ(v.GetLength(D_ROW), m.GetWidth());
        for (int32_t k = 0; k < m.GetWidth(); ++k)
            EXPECT_EQ(v.GetValue(k + 1), m.GetValue(m.GetStartCol() + k, m.GetStartRow(), pln)) << k;
        // The primary and secondary X names of the result's input matrix.
        // The used ones: primary A and C, secondary u, v and x.
        EXPECT_EQ(v.GetPriXVarName(1), "A");
        EXPECT_EQ(v.GetPriXVarName(2), "C");
        EXPECT_EQ(v.GetSecXVarName(1), "u");
        EXPECT_EQ(v.GetSecXVarName(3), "x");
        EXPECT_EQ(v.GetPriXVarName(0), "");
        EXPECT_EQ(v.GetPriXVarName(3), "");
        // The names travel with a copy.
        const CPlotVector w(v);
        EXPECT_EQ(w.GetPriXVarName(2), "C");
    }
    // The two B matrices differ, so the count chose the matrix.
    CPlotVector b1(Secondary(r.GetRegCoefMatrixInfo(1, false)->GetMatrix(), 39, 1));
    CPlotVector b2(Secondary(r.GetRegCoefMatrixInfo(2, false)->GetMatrix(), 39, 1));
    b1.SetNoOfComp(1);
    b2.SetNoOfComp(2);
    ASSERT_TRUE(b1.ReadVector(&r));
    ASSERT_TRUE(b2.ReadVector(&r));
    EXPECT_NE(b1.GetValue(1), b2.GetValue(1));
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(ThreeWay, LookUpSwitchesBetweenPrimaryAndSecondaryWeights)
{
    CMatrixLookUp lu;
    lu.Init3D(&r, r.GetNumXVar(), r.GetNumPriXVar(), r.GetNumYVar());
    const CMatrix* pri = r.FindResultMatrix(136);
    const CMatrix* sec = r.FindResultMatrix(28);
    ASSERT_NE(pri, nullptr);
    ASSERT_NE(sec, nullptr);
    // Primary weights along the primary variables at component 1.
    int32_t priDim = -1, pcDim = -1;
    for (int32_t d = M_ROW; d <= M_PLN; ++d) {
        const int32_t k = Kind(*pri, d);
        if (k == VEC_PCS)
            pcDim = d;
        else if ((k == VEC_PRIXVARS || k == VEC_XVARS || k == VEC_XVARS2) && priDim < 0)
            priDim = d;
    }
    ASSERT_GE(pcDim, 0) << Kind(*pri, 0) << " " << Kind(*pri, 1) << " " << Kind(*pri, 2);
    ASSERT_GE(priDim, 0) << Kind(*pri, 0) << " " << Kind(*pri, 1) << " " << Kind(*pri, 2);
    const int32_t rest = 3 - priDim - pcDim;
    CVectorSpec s = Along(*pri, 136, priDim, pcDim, 1,
                          rest == M_ROW   ? pri->GetStartRow()
                          : rest == M_COL ? pri->GetStartCol()
                                          : pri->GetStartPln());
    s.nElementType2 = VEC_PRIXVARS;
    bool changed = false;
    ASSERT_TRUE(lu.GetAssXvar3D(s, &changed, true, 1));
    EXPECT_TRUE(changed);
    EXPECT_EQ(s.MatrixCode, 28);
    EXPECT_EQ(s.nElementType2, VEC_SECXVARS);
    CPlotVector v(s);
    ASSERT_TRUE(v.ReadVector(&r));
    EXPECT_EQ(v.GetLength(D_ROW), 3); // the three used secondary variables
    ASSERT_TRUE(lu.GetAssXvar3D(s, &changed, true, 1));
    EXPECT_EQ(s.MatrixCode, 136);
    CPlotVector w(s);
    ASSERT_TRUE(w.ReadVector(&r));
    EXPECT_EQ(w.GetLength(D_ROW), 2); // the two used primary variables
    // Loadings are not weights: no counterpart in this form.
    CVectorSpec p = s;
    p.MatrixCode = 27;
    EXPECT_FALSE(lu.GetAssXvar3D(p, &changed, true, 1));
    EXPECT_EQ(p.MatrixCode, 27);
}

TEST(PlotVectorCurveResolution, ConcentrationsOfTheChosenComponentCount)
{
    test::ScriptedHooks hooks;
    std::unique_ptr<CRawData> mix;
    CResMCRData r;
    ASSERT_TRUE(analysis_test::ResolveTwoSpectra(r, mix)) << (hooks.boxes.empty() ? "" : hooks.boxes[0].text);
    for (int32_t comps : {1, 2}) {
        std::unique_ptr<CMatrixInfo> mi = r.GetCompMatrixInfo(comps, 157);
        ASSERT_NE(mi, nullptr);
        const CMatrix& m = mi->GetMatrix();
        ASSERT_EQ(m.GetWidth(), comps);
        // The concentrations of the last component over the samples.
        CVectorSpec s;
        s.nFileType = FT_RESULT;
        s.MatrixCode = 157;
        s.matSelType = MST_VECTOR;
        s.nDim2 = M_ROW;
        s.nElementType2 = Kind(m, M_ROW);
        s.nLength2 = 1;
        s.nDim1 = M_COL;
        s.nElementType1 = Kind(m, M_COL);
        s.nIndex1 = m.GetStartCol() + comps - 1;
        s.nFixedDim = M_PLN;
        s.nFixedIndex = m.GetStartPln();
        CPlotVector pv(s);
        pv.SetNoOfComp(comps);
        ASSERT_TRUE(pv.ReadVector(&r)) << comps;
        ASSERT_EQ(pv.GetLength(D_ROW), 10);
        for (int32_t i = 0; i < 10; ++i)
            EXPECT_EQ(pv.GetValue(i + 1), m.GetValue(s.nIndex1, m.GetStartRow() + i, s.nFixedIndex));
        EXPECT_EQ(pv.GetSelectName(), std::to_string(comps));
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

} // namespace

// Samples of a result from a table with design variables name their levels: the level texts of
// every design variable, joined by a middle dot; a missing level is left out.
TEST(PlotVectorNames, SamplesCarryTheLevelNamesOfTheDesignVariables)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    const float m = fMissing;
    const std::vector<float> v = {
        1.0f, 2.0f, 3.0f, 4.0f, 5.0f,  6.0f,  7.0f,  8.5f,  // x1
        2.0f, 1.5f, 3.5f, 3.0f, 6.0f,  5.5f,  8.0f,  7.0f,  // x2
        3.1f, 4.9f, 7.2f, 8.8f, 11.1f, 12.9f, 15.2f, 17.0f, // y
        0.0f, 1.0f, 0.0f, 1.0f, 0.0f,  1.0f,  0.0f,  1.0f,  // Temperature
        0.0f, 0.0f, 1.0f, 1.0f, 2.0f,  2.0f,  m,     0.0f,  // Catalyst
    };
    auto table = calc_test::MakeTable(8, 5, v);
    const std::vector<std::vector<const char*>> levels = {{"Cold", "Hot"}, {"Iron", "Nickel", "Zinc"}};
    for (size_t i = 0; i < levels.size(); ++i) {
        CVarProps* p = table->GetVarPropsList()[3 + i].get();
        p->SetVarType(VAR_DESIGNED);
        p->SetDataType(DT_CATEGORY);
        p->SetVarLevelType(levels[i].size() == 2 ? VL_TWO_LEVEL : VL_N_LEVEL);
        for (const char* s : levels[i])
            p->AddCatLevel(s);
    }
    auto calc = std::make_unique<CResPLS1Calc>();
    calc->Initialize();
    calc->GetModel().SetCalibrationMethod(CM_PLS1);
    calc->GetModel().SetNumPCs(2);
    calc->GetModel().SetCenteringMethod(MC_MEAN);
    calc->GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    calc->SetWarningsInMemory(true);
    calc_test::SSel s;
    s.sams = CSet("1-8");
    s.xvars = CSet("1-2");
    s.yvars = CSet("3");
    ASSERT_TRUE(calc_test::Drive(*calc, *table, s));
    ASSERT_EQ(calc->GetNumLVar(), 2);

    const CMatrix* tai = calc->FindResultMatrix(30);
    ASSERT_NE(tai, nullptr);
    CPlotVector scores(Along(*tai, 30, DimOf(*tai, VEC_SAMPLES), DimOf(*tai, VEC_PCS), 1, -1));
    ASSERT_TRUE(scores.ReadVector(calc.get())) << hooks.LastInternalError();
    const std::vector<std::string> want = {
        "Cold\u00B7Iron", "Hot\u00B7Iron", "Cold\u00B7Nickel", "Hot\u00B7Nickel", "Cold\u00B7Zinc",
        "Hot\u00B7Zinc",  "Cold",          "Hot\u00B7Iron"};
    for (int32_t k = 1; k <= 8; ++k) {
        std::string level;
        scores.GetProperty(1, level, k, D_ROW);
        EXPECT_EQ(level, want[size_t(k - 1)]) << "sample " << k;
    }
    // Along the components nothing has a level.
    CPlotVector pcs(Along(*tai, 30, DimOf(*tai, VEC_PCS), DimOf(*tai, VEC_SAMPLES), 2, -1));
    ASSERT_TRUE(pcs.ReadVector(calc.get())) << hooks.LastInternalError();
    std::string none = "x";
    pcs.GetProperty(1, none, 1, D_ROW);
    EXPECT_EQ(none, "");
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
