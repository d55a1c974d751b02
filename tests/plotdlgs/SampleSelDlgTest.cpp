// The evenly distributed samples dialog: the starting numbers from the suggested components, the
// range of a cell, the ends of an edit, the engine's answer and its failure, and the samples
// picked from the oliveoil scores against an independent computation (tests/reference/sampsel.R).

#include "ViewerFixture.h"

#include "../calc/CalcFixture.h"
#include "calc/CalibrationCalc.h"
#include "platform/UserHooks.h"
#include "plotdlgs/SampleSelDlg.h"
#include "results/Model.h"
#include "results/ResPxxData.h"
#include "setup/VarianceDlg.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using EEnd = CSampleSelModel::EEnd;

std::vector<int32_t> Numbers(const CSampleSelModel& m)
{
    std::vector<int32_t> v;
    for (int32_t i = 0; i < m.GetNumPCs(); ++i)
        v.push_back(m.GetNumber(i));
    return v;
}

/// A centred PCA of n samples by 4 variables with 5 components.
std::unique_ptr<CResData> WidePca(int32_t n)
{
    viewer_test::RegisterClasses();
    std::vector<float> v;
    for (int32_t c = 0; c < 4; ++c)
        for (int32_t s = 0; s < n; ++s)
            v.push_back(float((s * (c + 3)) % 17) + 0.1f * float(c * s % 7));
    static std::vector<std::unique_ptr<CRawData>> keep;
    keep.push_back(calc_test::MakeTable(n, 4, v));
    auto calc = std::make_unique<CResPCACalc>();
    calc->Initialize();
    calc->GetModel().SetCalibrationMethod(CM_PCA);
    calc->GetModel().SetNumPCs(4);
    calc->GetModel().SetCenteringMethod(MC_MEAN);
    calc->GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    calc->SetWarningsInMemory(true);
    calc_test::SSel s;
    s.sams = CSet(1, n);
    s.xvars = CSet("1-4");
    s.yvars = CSet("");
    EXPECT_TRUE(calc_test::Drive(*calc, *keep.back(), s));
    return calc;
}

CModel& ModelOf(CResData& r)
{
    return dynamic_cast<CResPxxData&>(r).GetModel();
}

/// The sample numbers (from 1) of the flags set.
std::string Picked(const std::vector<uint8_t>& flags)
{
    std::string s;
    for (size_t i = 0; i < flags.size(); ++i)
        if (flags[i])
            s += (s.empty() ? "" : ",") + std::to_string(i + 1);
    return s;
}

} // namespace

TEST(SampleSelDlg, StartingNumbersAndRange)
{
    test::ScriptedHooks hooks;
    auto pca = viewer_test::MakeOliveOilPca("", "", false, 5);
    auto kept = viewer_test::MakeOliveOilPca("", "1-2", false, 5);
    auto wide = WidePca(150);
    struct SCase {
        const char* what;
        CResData* res;
        int32_t nSuggested;
        std::vector<int32_t> numbers;
        int32_t nMax;
    };
    const SCase cases[] = {
        {"two suggested", pca.get(), 2, {3, 3, 0, 0, 0}, 16},
        {"none suggested", pca.get(), 0, {3, 0, 0, 0, 0}, 16},
        {"kept-out samples", kept.get(), 1, {3, 0, 0, 0, 0}, 14},
        {"150 samples", wide.get(), 3, {3, 3, 3, 0}, 99},
    };
    for (const SCase& k : cases) {
        ModelOf(*k.res).SetSuggestedNumPCs(k.nSuggested);
        CSampleSelModel m;
        m.Initialize(k.res);
        ASSERT_TRUE(m.OnInitDialog()) << k.what;
        EXPECT_EQ(Numbers(m), k.numbers) << k.what;
        EXPECT_EQ(m.GetMaxNumber(), k.nMax) << k.what;
        // The cell editor's check: the bounds pass, one beyond is refused with the nearer bound.
        const std::string sMax = std::to_string(k.nMax);
        EXPECT_TRUE(m.CheckNumber("0").bOk && m.CheckNumber(sMax).bOk) << k.what;
        const listedit::SCellCheck above = m.CheckNumber(std::to_string(k.nMax + 1));
        EXPECT_FALSE(above.bOk) << k.what;
        EXPECT_EQ(above.sMessage, "The value must be within the range 0 - " + sMax) << k.what;
        EXPECT_EQ(above.sReplacement, sMax) << k.what;
        EXPECT_EQ(m.CheckNumber("-2").sReplacement, "0") << k.what;
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(SampleSelDlg, EndsOfAnEdit)
{
    test::ScriptedHooks hooks;
    auto pca = viewer_test::MakeOliveOilPca("", "", false, 5);
    ModelOf(*pca).SetSuggestedNumPCs(2);
    CSampleSelModel m;
    m.Initialize(pca.get());
    ASSERT_TRUE(m.OnInitDialog());
    struct SCase {
        int32_t nRow;
        const char* sText;
        EEnd eEnd;
        int32_t nNext;
        std::vector<int32_t> numbers;
    };
    const SCase cases[] = {
        {1, "5", EEnd::Down, 2, {3, 5, 5, 5, 5}},   // later rows take the value
        {2, "1", EEnd::Enter, -1, {3, 5, 1, 5, 5}}, // this row only
        {3, "7", EEnd::Esc, -1, {3, 5, 1, 5, 5}},   // nothing stored
        {0, "2", EEnd::Up, -1, {2, 5, 1, 5, 5}},    // no row above the first
        {0, "4", EEnd::ShiftTab, -1, {4, 5, 1, 5, 5}},
        {4, "6", EEnd::Tab, -1, {4, 5, 1, 5, 6}}, // no row below the last
        {2, "9", EEnd::Tab, 3, {4, 5, 9, 9, 9}},
        {3, "", EEnd::Up, 2, {4, 5, 9, 9, 9}},
        {1, "x", EEnd::Down, 2, {4, 5, 9, 9, 9}}, // no number: nothing changes
    };
    for (const SCase& k : cases) {
        EXPECT_EQ(m.EndEdit(k.nRow, k.sText, k.eEnd), k.nNext) << k.nRow << " " << k.sText;
        EXPECT_EQ(Numbers(m), k.numbers) << k.nRow << " " << k.sText;
    }
    EXPECT_FALSE(CSampleSelModel::CanEdit(0));
    EXPECT_TRUE(CSampleSelModel::CanEdit(1));
    // The method retitles the column and keeps the numbers.
    m.SetClasses(true);
    EXPECT_EQ(m.ColumnTitle(), "# of classes");
    EXPECT_EQ(Numbers(m), (std::vector<int32_t>{4, 5, 9, 9, 9}));
}

TEST(SampleSelDlg, VarianceShowsACopyOfTheResultsModel)
{
    test::ScriptedHooks hooks;
    auto pca = viewer_test::MakeOliveOilPca("", "", false, 5);
    ModelOf(*pca).SetSuggestedNumPCs(2);
    ModelOf(*pca).SetName("/no/such/oliveoil.11D");
    CSampleSelModel m;
    m.Initialize(pca.get());
    ASSERT_TRUE(m.OnInitDialog());
    size_t nModels = 0;
    int32_t nPCs = -1;
    std::string sName;
    bool bLooksOnly = false;
    CVarianceDlg::SetRunner([&](CVarianceDlg& d) {
        nModels = d.GetWorkingArray().size();
        if (nModels == 1) {
            nPCs = d.GetWorkingArray()[0].GetNumPCs();
            sName = d.GetWorkingArray()[0].GetName();
        }
        // Only looked at: the number of components cannot be changed.
        const SControlState* s = d.Controls().Get(0, IDC_VAR_NUMPCS);
        bLooksOnly = s && !s->bEnabled && !s->bVisible;
        return plat::IDOK;
    });
    m.OnVariance();
    CVarianceDlg::SetRunner({});
    EXPECT_EQ(nModels, 1u);
    EXPECT_EQ(nPCs, 5);
    EXPECT_EQ(sName, "/no/such/oliveoil.11D");
    EXPECT_TRUE(bLooksOnly);
    // Nothing comes back: the numbers and the result's model stay.
    EXPECT_EQ(Numbers(m), (std::vector<int32_t>{3, 3, 0, 0, 0}));
    EXPECT_EQ(ModelOf(*pca).GetNumPCs(), 5);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(SampleSelDlg, EngineAnswers)
{
    test::ScriptedHooks hooks;
    auto pca = viewer_test::MakeOliveOilPca("", "", false, 5);
    {
        SCOPED_TRACE("all numbers 0");
        CSampleSelModel m;
        m.Initialize(pca.get());
        ASSERT_TRUE(m.OnInitDialog());
        for (int32_t i = 0; i < m.GetNumPCs(); ++i)
            m.EndEdit(i, "0", EEnd::Enter);
        ASSERT_TRUE(m.OnOK());
        EXPECT_EQ(m.GetSelected(), std::vector<int32_t>(16, 0));
    }
    {
        SCOPED_TRACE("out of memory");
        const auto old = CSampleSelModel::SetEngine([](const int32_t*, int32_t*, const float*, int32_t,
                                                       int32_t, int32_t, int32_t& nStatus) { nStatus = 1; });
        CSampleSelModel m;
        m.Initialize(pca.get());
        ASSERT_TRUE(m.OnInitDialog());
        EXPECT_FALSE(m.OnOK());
        CSampleSelModel::SetEngine(old);
        EXPECT_TRUE(m.GetSelected().empty());
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_EQ(hooks.LastBoxText(), "Not enough memory.\n\nNo samples were selected");
    }
    {
        SCOPED_TRACE("scores of another shape never reach the engine");
        auto odd = viewer_test::MakeOliveOilPca("", "", false, 3);
        ModelOf(*odd).SetNumPCs(4);
        bool bCalled = false;
        const auto old = CSampleSelModel::SetEngine([&](const int32_t*, int32_t*, const float*, int32_t,
                                                        int32_t, int32_t, int32_t&) { bCalled = true; });
        hooks.SetContinueOnInternalError(true);
        CSampleSelModel m;
        m.Initialize(odd.get());
        ASSERT_TRUE(m.OnInitDialog());
        EXPECT_FALSE(m.OnOK());
        CSampleSelModel::SetEngine(old);
        hooks.SetContinueOnInternalError(false);
        EXPECT_FALSE(bCalled);
        EXPECT_TRUE(m.GetSelected().empty());
        EXPECT_FALSE(hooks.internalErrors.empty());
    }
    {
        SCOPED_TRACE("through the viewer's call: a runner that cancels marks nothing");
        const auto old = CSampleSelModel::SetRunner([](CSampleSelModel&) { return false; });
        std::vector<uint8_t> flags;
        EXPECT_FALSE(SelectEvenlyDistributedSamples(pca.get(), flags));
        CSampleSelModel::SetRunner(old);
        EXPECT_TRUE(flags.empty());
    }
}

TEST(SampleSelDlg, OliveOilAgainstTheReference)
{
    test::ScriptedHooks hooks;
    std::ifstream in(std::string(VELTRANE_TEST_DATA_DIR) + "/sampsel_oliveoil.txt");
    std::string sMinMax, sClasses;
    ASSERT_TRUE(std::getline(in, sMinMax) && std::getline(in, sClasses));
    auto pca = viewer_test::MakeOliveOilPca("", "", false, 3);
    struct SCase {
        bool bClasses;
        std::vector<std::string> numbers;
        std::string sExpected;
    };
    const SCase cases[] = {{false, {"2", "2", "0"}, sMinMax}, {true, {"3", "0", "0"}, sClasses}};
    for (const SCase& k : cases) {
        const auto old = CSampleSelModel::SetRunner([&](CSampleSelModel& m) {
            m.SetClasses(k.bClasses);
            for (int32_t i = 0; i < 3; ++i)
                m.EndEdit(i, k.numbers[static_cast<size_t>(i)], EEnd::Enter);
            return m.OnOK();
        });
        std::vector<uint8_t> flags;
        EXPECT_TRUE(SelectEvenlyDistributedSamples(pca.get(), flags));
        CSampleSelModel::SetRunner(old);
        EXPECT_EQ(Picked(flags), k.sExpected) << (k.bClasses ? "classes" : "min/max");
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
