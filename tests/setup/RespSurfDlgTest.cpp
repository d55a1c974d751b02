// The response-surface sheet: collinear squares moved to the keep-out list, the number of samples
// against the model's columns, overlapping X and Y sets, and the refusal of N-level category
// design variables.

#include "DesignSheetFixture.h"
#include "PcaRegFixture.h"
#include "SetupFixture.h"

#include "calc/ResRSCalc.h"
#include "datatable/RawDesignData.h"
#include "matrix/VarLevel.h"
#include "platform/UserHooks.h"
#include "sets/InteractionTermSet.h"
#include "setup/RespSurfDlg.h"
#include "support/ContinuousTable.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace setup_test;

namespace {

/// Values without collinearity: variable v of sample s.
std::vector<float> Varied(int nSams, int nVars)
{
    std::vector<float> v;
    for (int c = 1; c <= nVars; ++c)
        for (int s = 1; s <= nSams; ++s)
            v.push_back(float(std::sin(0.37 * s * c + c) * 10.0 + 0.01 * s * s));
    return v;
}

/// A user set of the first nX variables, with squares of all of them when bSquares; its position.
int32_t XSet(CRawData& t, int32_t nX, bool bSquares)
{
    CSet x(1, nX);
    if (bSquares) {
        CInteractionTermSet terms;
        terms.Initialize(CSet(1, nX), nX);
        for (int32_t k = 1; k <= nX; ++k)
            terms.AddSquareTerm(k);
        x.SetIntSquTerms(terms);
    }
    const int32_t nPos = AddSet(t, true, "X", "1");
    *t.GetVarSets()[size_t(nPos - 1)] = x;
    t.GetVarSets()[size_t(nPos - 1)]->SetSetName("X");
    t.GetVarSets()[size_t(nPos - 1)]->SetSetType(SET_ANYVARS);
    return nPos;
}

void ChooseSet(CSheetModel& s, int32_t nKey, int32_t nPosition)
{
    ASSERT_TRUE(s.Controls().SelectByData(nKey, IDC_SET_COMBO, nPosition));
    s.OnCommand(nKey, IDC_SET_COMBO, SN_SELCHANGE);
}

struct SRun {
    test::ScriptedHooks hooks;
    pcareg_test::CoreScope core;
    int nResult = 0;
    /// Runs the sheet with the X and Y sets chosen and OK.
    void Run(CRespSurfDlg& s, int32_t nX, int32_t nY)
    {
        ScriptedRunner runner([&](CSheetModel& m) {
            ChooseSet(m, PAGE_XVARS, nX);
            ChooseSet(m, PAGE_YVARS, nY);
            m.OnCommand(0, SHEET_IDOK, SN_CLICKED);
        });
        nResult = s.DoModal();
    }
};

TEST(RespSurfDlg, CollinearSquaresAreMovedToTheKeepOutList)
{
    for (const int nAnswer : {plat::IDOK, plat::IDCANCEL}) {
        SRun r;
        // x1 and x2 take two values only: their squares are constant.
        std::vector<float> v;
        for (int s = 0; s < 12; ++s)
            v.push_back(s % 2 ? 1.0f : -1.0f);
        for (int s = 0; s < 12; ++s)
            v.push_back(s / 2 % 2 ? 1.0f : -1.0f);
        for (int s = 0; s < 12; ++s)
            v.push_back(float(std::sin(0.7 * s) + s));
        auto t = MakeTable(12, 3, v);
        const int32_t nX = XSet(*t, 2, true);
        const int32_t nY = AddSet(*t, true, "Y", "3");
        CRespSurfDlg s(t.get(), false, false, 0);
        r.hooks.AnswerNextBox(nAnswer);
        r.Run(s, nX, nY);
        ASSERT_FALSE(r.hooks.boxes.empty());
        EXPECT_EQ(r.hooks.boxes[0].text,
                  "Co-linearities in the selected x-data prohibits a model. \nMoving square "
                  "effects to the keep out list.");
        if (nAnswer == plat::IDOK) {
            ASSERT_EQ(r.nResult, plat::IDOK) << r.hooks.boxes.back().text;
            EXPECT_EQ(s.GetKeptOutXSet().GetIntervalString(), "3-4"); // the two squares, as positions
            auto* calc = dynamic_cast<CResRSCalc*>(s.GetCalculator());
            ASSERT_NE(calc, nullptr);
            EXPECT_EQ(calc->GetModelType(), 3);
        } else {
            EXPECT_EQ(r.nResult, plat::IDCANCEL);
            EXPECT_EQ(s.GetCalculator(), nullptr);
        }
    }
}

TEST(RespSurfDlg, SamplesMustExceedTheXColumnsPlusOne)
{
    for (const int nSams : {10, 11}) {
        SRun r;
        auto t = MakeTable(nSams, 10, Varied(nSams, 10));
        const int32_t nX = XSet(*t, 9, false);
        const int32_t nY = AddSet(*t, true, "Y", "10");
        CRespSurfDlg s(t.get(), false, false, 0);
        r.Run(s, nX, nY);
        if (nSams == 10) {
            EXPECT_EQ(r.nResult, plat::IDCANCEL);
            ASSERT_EQ(r.hooks.boxes.size(), 1u);
            EXPECT_EQ(r.hooks.boxes[0].text,
                      "Number of selected samples (=10) must be greater than the number of "
                      "selected x-variables + 1 (=10).");
        } else {
            EXPECT_EQ(r.nResult, plat::IDOK) << (r.hooks.boxes.empty() ? "" : r.hooks.boxes.back().text);
            auto* calc = dynamic_cast<CResRSCalc*>(s.GetCalculator());
            ASSERT_NE(calc, nullptr);
            EXPECT_EQ(calc->GetModelType(), 1);
        }
    }
}

TEST(RespSurfDlg, OverlappingSetsAreRefusedEvenWhenKeptOut)
{
    SRun r;
    auto t = MakeTable(20, 4, Varied(20, 4));
    const int32_t nX = XSet(*t, 3, false);
    const int32_t nY = AddSet(*t, true, "Y", "3-4");
    CRespSurfDlg s(t.get(), false, false, 0);
    ScriptedRunner runner([&](CSheetModel& m) {
        ChooseSet(m, PAGE_XVARS, nX);
        ChooseSet(m, PAGE_YVARS, nY);
        m.Controls().UserSetText(PAGE_YVARS, IDC_KEEPOUT_EDIT, "1");
        m.OnCommand(PAGE_YVARS, IDC_KEEPOUT_EDIT, SN_CHANGE);
        m.OnFocus(0, SHEET_IDOK);
        m.OnCommand(0, SHEET_IDOK, SN_CLICKED);
    });
    EXPECT_EQ(s.DoModal(), plat::IDCANCEL);
    ASSERT_FALSE(r.hooks.boxes.empty());
    EXPECT_EQ(r.hooks.boxes.back().text,
              "The selected variable sets must be non-overlapping.\nIt is not sufficient "
              "to use the Keep Out list to distinguish between the X and Y variables.");
    // Variable 3 kept out on the Y page is kept out on the X page too.
    EXPECT_TRUE(s.GetKeptOutXSet().HasMember(3));
}

/// A designed table of any file type code.
class CCodedDesign : public CRawDesignData {
public:
    using CRawDesignData::SetFileTypeCode;
};

TEST(RespSurfDlg, NLevelCategoryDesignVariablesAreRefused)
{
    for (const int32_t nLevels : {2, 3}) {
        test::ScriptedHooks hooks;
        pcareg_test::CoreScope core;
        RegisterDataTableClasses();
        CCodedDesign t;
        t.Initialize();
        t.SetFileTypeCode(1002);
        test::FillContinuousTable(t, test::Numbered("V", 3), 6, std::vector<float>(18, 0.0f));
        CVarProps& dv = *t.GetVarPropsList()[0];
        dv.SetVarType(VAR_DESIGNED);
        dv.SetDataType(DT_CATEGORY);
        dv.SetVarLevelType(nLevels == 2 ? VL_TWO_LEVEL : VL_N_LEVEL);
        for (int32_t l = 0; l < nLevels; ++l)
            dv.GetLevels().push_back(std::make_unique<CVarLevelCat>("L" + std::to_string(l)));
        t.SetupVarDataBufs();
        t.RecountVectors();
        CRespSurfDlg s(&t, false, false, 0);
        s.OnInitDialog();
        EXPECT_EQ(s.IsEnded(), nLevels == 3);
        if (nLevels == 3) {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, "Unable to run Response Surface analysis on a design with N-level "
                                           "catagory variables in the design part.");
        }
    }
}

} // namespace

namespace {

TEST(RespSurfDlg, CentralCompositeDesignKeepsItsStarSamplesAndReadsSquares)
{
    test::ScriptedHooks hooks;
    pcareg_test::CoreScope core;
    auto d = design_sheet_test::MakeDesign({IDCD_CENCOMP, 2, 0, 3, 0, 0});
    ASSERT_NE(d, nullptr) << hooks.LastInternalError();
    CRespSurfDlg s(d.get(), false, false, 0);
    ASSERT_FALSE(s.GetStarSamples().IsEmpty());
    ScriptedRunner runner([&](CSheetModel& m) {
        auto& sheet = static_cast<CRespSurfDlg&>(m);
        EXPECT_EQ(sheet.GetSampleSet().GetSetName(), "Design Samples");
        EXPECT_EQ(sheet.GetXSet().GetSetName(), "Design Variables");
        EXPECT_EQ(sheet.GetYSet().GetSetName(), "Response Variables");
        EXPECT_FALSE(m.Controls().IsEnabled(PAGE_SAMPLES, IDC_SET_COMBO));
        // The squares of the X set are read AA, BB.
        if (const int32_t nSqu = design_sheet_test::SetPosition(d->GetVarSets(), SET_DESIGNINTSQUVARS);
            nSqu > 0) {
            ChooseSet(m, PAGE_XVARS, nSqu);
            const std::vector<std::string> lines = sheet.GetEffectLines();
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(lines[lines.size() - 2].substr(0, 3), "AA|");
            EXPECT_EQ(lines.back().substr(0, 3), "BB|");
        }
        // A kept-out star sample is refused.
        const int32_t nStar = sheet.GetStarSamples().GetMin();
        const CSet pos = sheet.GetSampleSet().MembersToIndices(CSet(nStar, nStar));
        m.Controls().UserSetText(PAGE_SAMPLES, IDC_KEEPOUT_EDIT, pos.GetIntervalString());
        m.OnCommand(PAGE_SAMPLES, IDC_KEEPOUT_EDIT, SN_CHANGE);
        m.OnFocus(0, SHEET_IDOK);
        m.OnCommand(0, SHEET_IDOK, SN_CLICKED);
    });
    hooks.AnswerNextBox(plat::IDCANCEL);
    EXPECT_EQ(s.DoModal(), plat::IDCANCEL);
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes[0].text.substr(0, 66),
              "Keeping out star samples is not supported in this version of Veltr");
}

} // namespace
