// The three-way prediction sheet: which stored models it takes, the keep-out a model imposes, the
// components question, reloading the model when a set changes, and the calculator of OK.

#include "ThreeWayFixture.h"

#include "appcore/ResDataRun.h"
#include "engine/EngineHost.h"
#include "platform/UserHooks.h"
#include "results/Res3DPLSData.h"
#include "results/Res3DPredData.h"
#include "setup/Ana3DRegDlg.h"
#include "setup/Ana3DTasks.h"
#include "setup/Pred3DDlg.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace setup_test;

namespace {

// Adds nothing to its base; it is there because the engine run is given a progress dialog.
class CQuiet : public CEngineProgressDlg {};

/// 10 samples of 4 primary by 3 secondary variables, y from them.
struct Data {
    Data()
        : x(Make3DTable(10, 4, 3)), y(MakeTable(10, 1,
                                                [] {
                                                    // The values rise and fall with n: 1.3, 4.6, 2.9 for
                                                    // the first three samples.
                                                    std::vector<float> v;
                                                    for (int n = 1; n <= 10; ++n)
                                                        v.push_back(float(n * n % 7 + 0.3 * n));
                                                    return v;
                                                }())),
          open({{"Y", "/data/y.00D", y.get(), nullptr}})
    {
        Register3DResultClasses();
        y->SetFileName("/data/y.00D");
    }
    /// Calibrates 4 components with the primary keep-out text and saves the model.
    void SaveModel(const std::string& sPath, const std::string& sPriKeepOut)
    {
        // The model is made by the regression sheet itself, driven as a user would. An ASSERT that
        // fails in here leaves just this helper, and the test goes on to SetModel with no model
        // file written.
        CAna3DRegDlg sheet(x.get());
        sheet.OnInitDialog();
        // Entry 0 is the single table in open, the y table of this fixture.
        sheet.Controls().UserSetCurSel(PAGE3D_YVARS, IDC3D_YDATA, 0);
        sheet.OnCommand(PAGE3D_YVARS, IDC3D_YDATA, SN_SELCHANGE);
        sheet.Controls().UserSetText(PAGE3D_PRIVARS, IDC3D_KEEPOUT, sPriKeepOut);
        sheet.OnCommand(PAGE3D_PRIVARS, IDC3D_KEEPOUT, SN_CHANGE);
        sheet.PerformAction();
        sheet.GetCrossValidation().SetMethod(SS_FULL);
        sheet.Controls().UserSetText(0, IDC3D_NUM_PCS, "3");
        sheet.OnCommand(0, SHEET_IDOK, SN_CLICKED);
        ASSERT_TRUE(sheet.IsEnded());
        // The calculator passes from the sheet to the run, which owns it from here on. The sheet
        // stays alive because its sets and keep-outs are still read for Init3DAnalysis.
        CResDataRun run(sheet.ReleaseCalculator());
        run.Init3DAnalysis(x.get(), y.get(), sheet.GetSamSet(), sheet.GetPriVarSet(), sheet.GetSecVarSet(),
                           sheet.GetYVarSet(), sheet.GetSamKeepOut(), sheet.GetPriKeepOut(),
                           sheet.GetSecKeepOut(), sheet.GetYKeepOut(), CSet());
        auto& calc = dynamic_cast<CRes3DPLSData&>(run.GetCalculator());
        CQuiet dlg;
        bool ok = false;
        {
            // The inner block ends the engine run before ExitAnalysis is called; ok is declared
            // outside so that the result outlives it.
            CEngineRun engine(&calc, &dlg);
            ok = calc.RunAnalysis();
        }
        // ExitAnalysis is told the outcome before the assertion, so a failed run is closed as
        // well.
        calc.ExitAnalysis(ok);
        ASSERT_TRUE(ok);
        calc.SaveToFile(sPath);
    }
    std::unique_ptr<CPred3DDlg> Open()
    {
        auto s = std::make_unique<CPred3DDlg>(x.get());
        s->OnInitDialog();
        return s;
    }
    // The declaration order matters: members are initialised in this order, and open takes
    // y.get(), so y has to stand before it.
    test::ScriptedHooks hooks;
    test::TempDir dir;
    std::unique_ptr<CRaw3DData> x;
    std::unique_ptr<CRawData> y;
    OpenTables open;
};

// Searches the boxes gathered since the list was last cleared, so a test clears it first when an
// earlier box could match.
bool Shown(const test::ScriptedHooks& h, const std::string& part)
{
    for (const auto& b : h.boxes)
        if (b.text.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(Pred3DDlg, OnlyAThreeWayPlsModelIsTakenAndOkNamesWhatIsMissing)
{
    Data d;
    const std::string other = d.dir.File("table.00D");
    d.y->SaveToFile(other);
    auto s = d.Open();
    EXPECT_TRUE(s->Controls().IsEnabled(0, SHEET_IDOK));
    // A two-way table is a readable file but no three-way PLS model, so it is refused and the
    // sheet stays without a model.
    EXPECT_FALSE(s->SetModel(other, true, -1));
    s->OnCommand(0, SHEET_IDOK, SN_CLICKED);
    EXPECT_TRUE(Shown(d.hooks, "No 3DModel selected."));
    // The name is put in the field without any model behind it, which leads OK to a different
    // message than an empty field does.
    s->Controls().SetText(0, IDC3D_MODEL_NAME, "nothing");
    d.hooks.boxes.clear();
    s->OnCommand(0, SHEET_IDOK, SN_CLICKED);
    EXPECT_TRUE(Shown(d.hooks, "The selected 3DModel name is not found"));
    EXPECT_FALSE(s->IsEnded());
}

TEST(Pred3DDlg, AModelWithTheSameTotalButFewerUsedPrimariesKeepsOutWhatItKeptOut)
{
    Data d;
    const std::string path = d.dir.File("cube.44D");
    d.SaveModel(path, "2");
    auto s = d.Open();
    // Calibrating the model ran a sheet of its own, whose boxes must not be mistaken for those of
    // SetModel.
    d.hooks.boxes.clear();
    ASSERT_TRUE(s->SetModel(path, true, -1));
    ASSERT_NE(s->GetModel(), nullptr);
    // The totals agree at 4, so the model fits the table; one primary variable was kept out in
    // calibration, which leaves 3 used and makes the sheet keep out the same one.
    EXPECT_EQ(s->GetModel()->GetNumPriXVar(), 4);
    EXPECT_EQ(s->GetModel()->GetNumUsedPriXVar(), 3);
    EXPECT_EQ(s->GetPriKeepOut().GetIntervalString(-1),
              s->GetModel()->GetKeepOutPriXVarSet().GetIntervalString(-1));
    EXPECT_FALSE(s->GetPriKeepOut().IsEmpty());
    EXPECT_TRUE(Shown(d.hooks, "Some of the Pri-X variables will automatically be kept out"));
    EXPECT_EQ(s->Controls().GetText(PAGE3D_PRIVARS, IDC3P_MODEL_KEEPOUT),
              s->GetPriKeepOut().GetIntervalString(-1));
    EXPECT_EQ(s->Controls().GetText(0, IDC3D_MODEL_NAME), "cube");
}

TEST(Pred3DDlg, MoreComponentsThanSuggestedAskAndOkFillsThePrediction)
{
    Data d;
    const std::string path = d.dir.File("cube.44D");
    d.SaveModel(path, "");
    auto s = d.Open();
    ASSERT_TRUE(s->SetModel(path, true, -1));
    const int32_t nSuggested = s->GetModel()->GetSuggestedNumPCs();
    // The question comes up just for a count above the suggested one, so the test means something
    // only if fewer than 3 are suggested.
    ASSERT_LT(nSuggested, 3);
    s->Controls().UserSetText(0, IDC3D_NUM_PCS, "3");
    s->OnCommand(0, IDC3D_NUM_PCS, SN_CHANGE);
    // The answer is queued before OK, because the box is answered while OnCommand is still
    // running. No leaves the sheet open, and the next OK asks again.
    d.hooks.AnswerNextBox(plat::IDNO);
    s->OnCommand(0, SHEET_IDOK, SN_CLICKED);
    EXPECT_TRUE(Shown(d.hooks, "Are you sure you want to use more PCs than suggested for model cube?"));
    EXPECT_FALSE(s->IsEnded());
    d.hooks.AnswerNextBox(plat::IDYES);
    s->OnCommand(0, SHEET_IDOK, SN_CLICKED);
    ASSERT_TRUE(s->IsEnded());
    auto* p = dynamic_cast<CRes3DPredData*>(s->GetCalculator());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetNumPredPCs(), 3);
    // No Y reference was chosen, so the calculator includes none and the sheet has no Y table to
    // hand over.
    EXPECT_FALSE(p->GetIncludeYRef());
    EXPECT_EQ(p->GetModelUsed().GetName(), path);
    EXPECT_EQ(s->GetAnalysisYData(), nullptr);
}

TEST(Pred3DDlg, ChangingASetReloadsTheModelAndDropsOneThatNoLongerFits)
{
    Data d;
    const std::string path = d.dir.File("cube.44D");
    d.SaveModel(path, "");
    // The set must exist before the sheet opens, so that its combo lists it. It holds 2 of the 4
    // primary variables the model was made with.
    AddSet(*d.x, true, "Two", "1-2", SET_ANYPRIVARS);
    d.x->GetVarSets().back()->SetSetName("Two");
    auto s = d.Open();
    ASSERT_TRUE(s->SetModel(path, true, -1));
    const SControlState* c = s->Controls().Get(PAGE3D_PRIVARS, IDC3D_SET_COMBO);
    // The entry is found by its text, set name and size, so the test does not depend on where the
    // combo places it.
    int idx = -1;
    for (size_t i = 0; i < c->items.size(); ++i)
        if (c->items[i].sText == "Two|[2]")
            idx = int(i);
    ASSERT_GE(idx, 0);
    s->Controls().UserSetCurSel(PAGE3D_PRIVARS, IDC3D_SET_COMBO, idx);
    s->OnCommand(PAGE3D_PRIVARS, IDC3D_SET_COMBO, SN_SELCHANGE);
    // With 2 primary variables the model of 4 no longer fits, so both the model and its displayed
    // name must go.
    EXPECT_EQ(s->GetModel(), nullptr);
    EXPECT_EQ(s->Controls().GetText(0, IDC3D_MODEL_NAME), "");
}
