// The prediction sheet over model files written by the calibrations: models found by typed name,
// fitted to the chosen sets and dropped when they no longer fit, the checks of OK with their
// messages, the calculator OK fills, and the model transformations chosen behind "Pretreat...".

#include "PredFixture.h"
#include "SetupFixture.h"

#include "base/FileLock.h"
#include "base/MissingValue.h"
#include "calc/ModelCalc.h"
#include "datatable/DataDefs.h"
#include "eventlog/PretreatEvents.h"
#include "eventlog/ScatterEvents.h"
#include "platform/UserHooks.h"
#include "setup/PredDlg.h"
#include "setup/SelectDlg.h"
#include "setup/SelectTransDlg.h"
#include "support/TempDir.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace pred_test;

namespace {

CUser User()
{
    return CUser("Anna Berg", "AB", "", 0);
}

void Type(CSheetModel& s, int32_t nPage, int32_t nId, const std::string& sText)
{
    s.Controls().UserSetText(nPage, nId, sText);
    s.OnCommand(nPage, nId, SN_CHANGE);
}

/// The focus moves on: the pending check runs.
void Leave(CSheetModel& s)
{
    s.OnFocus(0, IDC_FIND_MODEL);
}

void ChooseSet(CSheetModel& s, int32_t nPage, int32_t nPos)
{
    const SControlState* c = s.Controls().Get(nPage, IDC_SET_COMBO);
    ASSERT_NE(c, nullptr);
    for (size_t i = 0; i < c->items.size(); ++i)
        if (c->items[i].nData == nPos) {
            s.Controls().UserSetCurSel(nPage, IDC_SET_COMBO, static_cast<int32_t>(i));
            s.OnCommand(nPage, IDC_SET_COMBO, SN_SELCHANGE);
            return;
        }
    FAIL() << "set " << nPos << " not offered on page " << nPage;
}

void PressOk(CSheetModel& s)
{
    s.OnCommand(0, SHEET_IDOK, SN_CLICKED);
}

class PredDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table = MakeModelTable();
        pls1 = dir.File("fat.41D");
        ASSERT_TRUE(SaveModel(*table, pls1, SModelSpec{}));
    }
    void TearDown() override
    {
        CPredDlg::SetDialogs({});
        CSelectTransDlg::SetRunner({});
        CSelectDlg::SetRunner({});
        CSheetModel::SetRunner({});
    }

    /// Runs the sheet with the script; the calculator it left (null after Cancel).
    std::unique_ptr<CResData> Run(const std::function<void(CPredDlg&)>& script)
    {
        setup_test::ScriptedRunner runner([&](CSheetModel& m) {
            auto& s = static_cast<CPredDlg&>(m);
            s.SetModelFolder(dir.path().string());
            script(s);
        });
        CPredDlg sheet(table.get(), false, 0, 0);
        nResult = sheet.DoModal();
        return sheet.ReleaseCalculator();
    }

    /// The texts of the boxes shown so far.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> v;
        for (const auto& b : hooks.boxes)
            v.push_back(b.text);
        return v;
    }
    size_t CountBoxes(const std::string& s) const
    {
        const auto t = Texts();
        return static_cast<size_t>(std::count(t.begin(), t.end(), s));
    }

    test::ScriptedHooks hooks;
    test::TempDir dir;
    std::unique_ptr<CRawData> table;
    std::string pls1;
    int nResult = 0;
};

TEST_F(PredDlgTest, APls1AndAPcrFileOfOneNameAreOfferedByKind)
{
    SModelSpec pcr;
    pcr.nMethod = CM_PCR;
    ASSERT_TRUE(SaveModel(*table, dir.File("fat.43D"), pcr));
    // The choice is "Select one Model" (no chooser of the sheet's own is set).
    std::vector<std::string> offered;
    int nAnswer = plat::IDCANCEL;
    CSelectDlg::SetRunner([&](CSelectDlg& d) {
        d.OnInitDialog();
        offered = d.GetLines();
        d.SetCurSel(1);
        return nAnswer == plat::IDOK && d.OnOK() ? plat::IDOK : plat::IDCANCEL;
    });
    Run([&](CPredDlg& s) {
        Type(s, 0, IDC_MODEL_NAME, "fat");
        Leave(s);
        EXPECT_EQ(offered, (std::vector<std::string>{"fat|PLS1", "fat|PCR"}));
        EXPECT_EQ(s.GetModel(), nullptr); // Cancel: no model
        EXPECT_FALSE(s.Controls().IsVisible(0, IDC_PICTURE));
        nAnswer = plat::IDOK;
        Type(s, 0, IDC_MODEL_NAME, "fat");
        Leave(s);
        ASSERT_NE(s.GetModel(), nullptr);
        EXPECT_EQ(s.GetModelPath(), dir.File("fat.43D"));
        // The picture shows the chosen file's explained variance.
        EXPECT_TRUE(s.Controls().IsVisible(0, IDC_PICTURE));
        EXPECT_EQ(s.Controls().GetText(0, IDC_PICTURE), dir.File("fat.43D"));
        EXPECT_EQ(s.GetModel()->GetCalibrationMethod(), CM_PCR);
        EXPECT_EQ(s.Controls().GetText(0, IDC_MODEL_NAME), "fat");
        EXPECT_TRUE(s.Controls().IsEnabled(0, IDC_VARIANCE));
        EXPECT_TRUE(s.Controls().IsEnabled(0, IDC_PRETREAT));
    });
}

TEST_F(PredDlgTest, AnXSetOfAnotherSizeDropsTheModel)
{
    Run([&](CPredDlg& s) {
        Type(s, 0, IDC_MODEL_NAME, "fat");
        Leave(s);
        ASSERT_NE(s.GetModel(), nullptr);
        EXPECT_EQ(s.Controls().GetText(0, IDC_NUM_PCS), "2");
        ChooseSet(s, PAGE_XVARS, VarSetPos(*table, "X3"));
        EXPECT_EQ(s.GetModel(), nullptr);
        EXPECT_EQ(s.GetModelName(), "");
        EXPECT_EQ(s.Controls().GetText(0, IDC_MODEL_NAME), "");
        EXPECT_FALSE(s.Controls().IsEnabled(0, IDC_VARIANCE));
        // Back to four variables: the remembered model fits again.
        ChooseSet(s, PAGE_XVARS, VarSetPos(*table, "X"));
        EXPECT_NE(s.GetModel(), nullptr);
    });
}

TEST_F(PredDlgTest, AModelWithFewerXVariablesFillsTheKeepOutAndTellsItOnce)
{
    SModelSpec spec;
    spec.sKeptX = "2";
    ASSERT_TRUE(SaveModel(*table, dir.File("kept.41D"), spec));
    const std::string sMsg =
        "Some of the x-variables will automatically be kept out to make the dataset fit into "
        "the selected model";
    Run([&](CPredDlg& s) {
        Type(s, 0, IDC_MODEL_NAME, "kept");
        Leave(s);
        ASSERT_NE(s.GetModel(), nullptr);
        EXPECT_EQ(s.Controls().GetText(PAGE_XVARS, IDC_MODEL_KEEPOUT), "2");
        EXPECT_EQ(s.GetKeptOutXSet().GetIntervalString(-1), "2");
        EXPECT_EQ(CountBoxes(sMsg), 1u);
        // The model is checked again with the Y-reference: the same text is not told again.
        s.Controls().UserSetCheck(PAGE_YVARS, IDC_INCLUDE_YREF, 1);
        s.OnCommand(PAGE_YVARS, IDC_INCLUDE_YREF, SN_CLICKED);
        ASSERT_NE(s.GetModel(), nullptr);
        EXPECT_EQ(CountBoxes(sMsg), 1u);
    });
}

TEST_F(PredDlgTest, AMicroModelShowsItsComponentsInADisabledEditWhichOkUses)
{
    SModelSpec spec;
    spec.nNumPCs = 3;
    spec.nModelSize = MS_MICRO;
    ASSERT_TRUE(SaveModel(*table, dir.File("micro.41D"), spec));
    std::unique_ptr<CResData> calc = Run([&](CPredDlg& s) {
        Type(s, 0, IDC_MODEL_NAME, "micro");
        Leave(s);
        ASSERT_NE(s.GetModel(), nullptr);
        EXPECT_FALSE(s.Controls().IsEnabled(0, IDC_NUM_PCS));
        EXPECT_EQ(s.Controls().GetText(0, IDC_NUM_PCS), "3");
        s.GetModel()->SetSuggestedNumPCs(3);
        PressOk(s);
    });
    auto* pred = dynamic_cast<CResPredictionCalc*>(calc.get());
    ASSERT_NE(pred, nullptr);
    EXPECT_EQ(pred->GetModelUsed().GetNumPCsUsed(), 3);
}

struct SOkCase {
    const char* sName;
    std::function<void(CPredDlg&, CRawData&)> setup;
    const char* sMessage;
    int nAnswer;      ///< the answer to the message box (0: default)
    bool bCalculator; ///< whether OK made the calculator
};

class PredOkTest : public PredDlgTest, public ::testing::WithParamInterface<SOkCase> {};

TEST_P(PredOkTest, OkTellsTheFirstRefusal)
{
    const SOkCase& c = GetParam();
    if (c.nAnswer != 0)
        hooks.AnswerNextBox(c.nAnswer);
    std::unique_ptr<CResData> calc = Run([&](CPredDlg& s) {
        c.setup(s, *table);
        const size_t nBefore = hooks.boxes.size();
        PressOk(s);
        ASSERT_GT(hooks.boxes.size(), nBefore);
        EXPECT_EQ(hooks.boxes[nBefore].text, c.sMessage);
    });
    EXPECT_EQ(calc != nullptr, c.bCalculator);
    EXPECT_EQ(nResult, c.bCalculator ? plat::IDOK : plat::IDCANCEL);
}

void LoadFat(CPredDlg& s, CRawData&)
{
    Type(s, 0, IDC_MODEL_NAME, "fat");
    Leave(s);
    ASSERT_NE(s.GetModel(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, PredOkTest,
    ::testing::Values(
        SOkCase{"NoModel", [](CPredDlg&, CRawData&) {}, "No model selected.", 0, false},
        SOkCase{"NameNotFound",
                [](CPredDlg& s, CRawData&) {
                    Type(s, 0, IDC_MODEL_NAME, "lean");
                    Leave(s);
                },
                "The selected model name is not found or it has an illegal number of x- or y-variables.", 0,
                false},
        SOkCase{
            "Overlap",
            [](CPredDlg& s, CRawData& t) {
                s.Controls().UserSetCheck(PAGE_YVARS, IDC_INCLUDE_YREF, 1);
                s.OnCommand(PAGE_YVARS, IDC_INCLUDE_YREF, SN_CLICKED);
                ChooseSet(s, PAGE_YVARS, VarSetPos(t, "V4"));
                LoadFat(s, t);
            },
            "The selected variable sets must be non-overlapping.\nIt is not sufficient to use the Keep Out "
            "list to distinguish between the X and Y variables.",
            0, false},
        SOkCase{"NoComponent",
                [](CPredDlg& s, CRawData& t) {
                    LoadFat(s, t);
                    s.Controls().UserSetText(0, IDC_NUM_PCS, "0");
                },
                "At least one component must be used in the prediction.", 0, false},
        SOkCase{"MorePCsThanSuggestedNo",
                [](CPredDlg& s, CRawData& t) {
                    LoadFat(s, t);
                    s.GetModel()->SetNumPCsUsed(2);
                    s.GetModel()->SetSuggestedNumPCs(1);
                },
                "Are you sure you want to use more PCs than suggested for model fat?", plat::IDNO, false},
        SOkCase{"MorePCsThanSuggestedYes",
                [](CPredDlg& s, CRawData& t) {
                    LoadFat(s, t);
                    s.GetModel()->SetNumPCsUsed(2);
                    s.GetModel()->SetSuggestedNumPCs(1);
                },
                "Are you sure you want to use more PCs than suggested for model fat?", plat::IDYES, true},
        SOkCase{"InteractionsRunOn",
                [](CPredDlg& s, CRawData& t) {
                    LoadFat(s, t);
                    s.GetModel()->SetSuggestedNumPCs(2);
                    s.GetModel()->SetNumUsedXVar(s.GetModel()->GetNumUsedMainXVar() + 1);
                },
                "The selected model contains interaction and/or square effects (i.e. is a non-linear model).",
                0, true}),
    [](const ::testing::TestParamInfo<SOkCase>& i) { return std::string(i.param.sName); });

TEST_F(PredDlgTest, OkFillsTheCalculatorAndRemembersTheModel)
{
    std::unique_ptr<CResData> calc = Run([&](CPredDlg& s) {
        s.Controls().UserSetCheck(PAGE_YVARS, IDC_INCLUDE_YREF, 1);
        s.OnCommand(PAGE_YVARS, IDC_INCLUDE_YREF, SN_CLICKED);
        Type(s, PAGE_SAMPLES, IDC_KEEPOUT_EDIT, "9");
        Type(s, 0, IDC_MODEL_NAME, "fat");
        Leave(s);
        ASSERT_NE(s.GetModel(), nullptr);
        s.GetModel()->SetSuggestedNumPCs(2);
        Type(s, 0, IDC_NUM_PCS, "1");
        PressOk(s);
    });
    auto* pred = dynamic_cast<CResPredictionCalc*>(calc.get());
    ASSERT_NE(pred, nullptr);
    EXPECT_TRUE(pred->GetIncludeYRef());
    EXPECT_TRUE(pred->GetSkipPretreatment());
    EXPECT_EQ(pred->GetModelUsed().GetNumPCsUsed(), 1);
    EXPECT_EQ(pred->GetModelUsed().GetName(), pls1);
    EXPECT_TRUE(pred->GetWarningsOn());
    int32_t nYRef = 0;
    EXPECT_TRUE(table->GetDataDefsDirectory().GetDirItemInt(DIR_DIALOG_ANALYSIS, "bIncludeYRef", nYRef));
    EXPECT_EQ(nYRef, 1);
}

// --- model transformations ------------------------------------------------------------------------

class PretreatTest : public PredDlgTest {
protected:
    void SetUp() override
    {
        table = MakeModelTable();
        table->GetEventLog().AddEvent(
            std::make_unique<CDataTransSNVEvent>(User(), 1709820300, CSet("1-4"), CSet("1-10")));
        table->GetEventLog().AddEvent(std::make_unique<CDataTransBaselineEvent>(
            User(), 1709820400, CSet("1-4"), CSet("1-10"), 0, 1, 4));
        pls1 = dir.File("fat.41D");
        SModelSpec spec;
        spec.sSelTrans = "2";
        ASSERT_TRUE(SaveModel(*table, pls1, spec));
    }
    /// The transformation dialog selects the entries of these event numbers and answers OK (Yes to
    /// the question about the input variables).
    void ChooseTransformations(std::vector<int32_t> events)
    {
        CSelectTransDlg::SetRunner([events, this](CSelectTransDlg& d) {
            for (size_t i = 0; i < d.GetEntries().size(); ++i)
                d.SelectEntry(i, std::find(events.begin(), events.end(), d.GetEntries()[i].EventNo()) !=
                                     events.end());
            hooks.AnswerNextBox(plat::IDYES);
            return d.OnOK() ? plat::IDOK : plat::IDCANCEL;
        });
    }
    std::string StoredItem(const char* sItem)
    {
        CDataDefs defs;
        defs.Initialize();
        defs.LoadFromFile(CFIB::GetDefaultsFileName(pls1));
        std::string s;
        int32_t n = 0;
        if (defs.GetDirectory().GetDirItemStr(DIR_FLUSHED_RESULT_DEFAULTS, sItem, s))
            return s;
        if (defs.GetDirectory().GetDirItemInt(DIR_FLUSHED_RESULT_DEFAULTS, sItem, n))
            return std::to_string(n);
        return "<none>";
    }
};

TEST_F(PretreatTest, AModelWithTransformationsEnablesThePretreatmentPage)
{
    Run([&](CPredDlg& s) {
        Type(s, 0, IDC_MODEL_NAME, "fat");
        Leave(s);
        ASSERT_NE(s.GetModel(), nullptr);
        EXPECT_EQ(s.GetModel()->GetSelTransSet().GetIntervalString(-1), "2");
        EXPECT_EQ(s.Controls().GetText(0, IDC_NUM_PRETREAT), "1");
        EXPECT_EQ(s.Controls().GetText(0, IDC_NUM_PRETREAT_VARS), "4");
        EXPECT_TRUE(s.Controls().IsEnabled(PAGE_PRETREATVARS, IDC_SET_COMBO));
    });
}

TEST_F(PretreatTest, ANewSelectionIsWrittenToTheModelFileAtOnce)
{
    ChooseTransformations({1, 2});
    Run([&](CPredDlg& s) {
        Type(s, 0, IDC_MODEL_NAME, "fat");
        Leave(s);
        s.OnCommand(0, IDC_PRETREAT, SN_CLICKED);
        EXPECT_EQ(s.GetModel()->GetSelTransSet().GetIntervalString(-1), "1-2");
        EXPECT_EQ(s.Controls().GetText(0, IDC_NUM_PRETREAT), "2");
        EXPECT_EQ(s.Controls().GetText(0, IDC_NUM_PRETREAT_VARS), "4");
        // Cancel of the sheet follows: the file keeps the choice.
    });
    EXPECT_EQ(StoredItem("sSelTrans"), "1-2");
    EXPECT_EQ(StoredItem("nNumInputVars"), "4");
    CModel m;
    ASSERT_TRUE(ReadModelFile(pls1, m));
    EXPECT_EQ(m.GetSelTransSet().GetIntervalString(-1), "1-2");
}

TEST_F(PretreatTest, ClearingEveryTransformationDisablesThePage)
{
    ChooseTransformations({});
    Run([&](CPredDlg& s) {
        Type(s, 0, IDC_MODEL_NAME, "fat");
        Leave(s);
        s.OnCommand(0, IDC_PRETREAT, SN_CLICKED);
        EXPECT_TRUE(s.GetModel()->GetSelTransSet().IsEmpty());
        EXPECT_EQ(s.Controls().GetText(0, IDC_NUM_PRETREAT), "0");
        EXPECT_EQ(s.Controls().GetText(0, IDC_NUM_PRETREAT_VARS), "");
        EXPECT_FALSE(s.Controls().IsEnabled(PAGE_PRETREATVARS, IDC_SET_COMBO));
    });
    EXPECT_EQ(StoredItem("sSelTrans"), "");
}

TEST_F(PretreatTest, AModelFileHeldByAnotherReaderIsReportedAndLeftAlone)
{
    ChooseTransformations({1, 2});
    std::ifstream before(CFIB::GetDefaultsFileName(pls1), std::ios::binary);
    const std::string sBefore((std::istreambuf_iterator<char>(before)), {});
    CFileLock lock(CFIB::GetLogFileName(pls1).c_str(), false);
    ASSERT_TRUE(lock.Lock());
    Run([&](CPredDlg& s) {
        Type(s, 0, IDC_MODEL_NAME, "fat");
        Leave(s);
        s.OnCommand(0, IDC_PRETREAT, SN_CLICKED);
        // The sheet's model keeps the choice.
        EXPECT_EQ(s.GetModel()->GetSelTransSet().GetIntervalString(-1), "1-2");
    });
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes.back().text.find("Unable to save selected transformations to file"),
              std::string::npos);
    EXPECT_TRUE(lock.IsLocked());
    std::ifstream after(CFIB::GetDefaultsFileName(pls1), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), sBefore);
}

TEST_F(PretreatTest, TheChoiceIsSavedWhileTheModelsResultIsOpenAndTheNextPredictionTakesIt)
{
    CPreViewerDoc viewer;
    ASSERT_TRUE(viewer.OnOpenDocument(pls1));
    ASSERT_TRUE(viewer.GetLogLock().IsLocked());
    ASSERT_TRUE(viewer.GetDefaultsLock().IsLocked());
    ChooseTransformations({1, 2});
    Run([&](CPredDlg& s) {
        Type(s, 0, IDC_MODEL_NAME, "fat");
        Leave(s);
        hooks.boxes.clear();
        s.OnCommand(0, IDC_PRETREAT, SN_CLICKED);
        for (const std::string& t : Texts())
            EXPECT_EQ(t.find("Unable to save selected transformations to file"), std::string::npos) << t;
    });
    EXPECT_EQ(StoredItem("sSelTrans"), "1-2");
    EXPECT_EQ(StoredItem("nNumInputVars"), "4");
    // The viewer holds the model's files again, and its result what they hold.
    EXPECT_TRUE(viewer.GetLogLock().IsLocked());
    EXPECT_TRUE(viewer.GetDefaultsLock().IsLocked());
    EXPECT_EQ(viewer.GetResult()->GetSelTransSet().GetIntervalString(-1), "1-2");
    EXPECT_FALSE(viewer.GetModifiedState(1));
    // A later save of the viewer keeps the choice in the file.
    viewer.SetModifiedState(1, true);
    EXPECT_TRUE(viewer.SaveModified());
    EXPECT_EQ(StoredItem("sSelTrans"), "1-2");
    // The next prediction of the model re-applies both transformations.
    Run([&](CPredDlg& s) {
        Type(s, 0, IDC_MODEL_NAME, "fat");
        Leave(s);
        ASSERT_NE(s.GetModel(), nullptr);
        EXPECT_EQ(s.GetModel()->GetSelTransSet().GetIntervalString(-1), "1-2");
        EXPECT_EQ(s.Controls().GetText(0, IDC_NUM_PRETREAT), "2");
    });
}

TEST_F(PretreatTest, ARefusedSaveGivesTheViewerItsLocksBackAndLeavesItsResult)
{
    CPreViewerDoc viewer;
    ASSERT_TRUE(viewer.OnOpenDocument(pls1));
    const std::string sDefs = CFIB::GetDefaultsFileName(pls1);
    const std::string sBefore = [&] {
        std::ifstream in(sDefs, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }();
    // A read-only defaults file refuses the save after the log has been prepared.
    std::filesystem::permissions(sDefs, std::filesystem::perms::owner_read |
                                            std::filesystem::perms::group_read |
                                            std::filesystem::perms::others_read);
    ChooseTransformations({1, 2});
    Run([&](CPredDlg& s) {
        Type(s, 0, IDC_MODEL_NAME, "fat");
        Leave(s);
        s.OnCommand(0, IDC_PRETREAT, SN_CLICKED);
        EXPECT_EQ(s.GetModel()->GetSelTransSet().GetIntervalString(-1), "1-2");
    });
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes.back().text.find("Unable to save selected transformations to file"),
              std::string::npos);
    EXPECT_TRUE(viewer.GetLogLock().IsLocked());
    EXPECT_TRUE(viewer.GetDefaultsLock().IsLocked());
    EXPECT_EQ(viewer.GetResult()->GetSelTransSet().GetIntervalString(-1), "2");
    std::ifstream after(sDefs, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), sBefore);
    std::filesystem::permissions(sDefs, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

TEST_F(PretreatTest, UnreadableDefaultsAreReported)
{
    ChooseTransformations({1});
    std::ofstream(CFIB::GetDefaultsFileName(pls1), std::ios::trunc) << "damaged";
    CModel m;
    ASSERT_TRUE(ReadModelFile(pls1, m)); // the model reads without its defaults
    bool bChanged = false;
    hooks.boxes.clear();
    ChooseModelTransformations(m, pls1, bChanged);
    EXPECT_TRUE(bChanged);
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes.back().text.find("Unable to save selected transformations to file"),
              std::string::npos);
}

TEST_F(PretreatTest, ThePretreatmentVariablesMessageComesBeforeAnyOtherCheck)
{
    std::unique_ptr<CResData> calc = Run([&](CPredDlg& s) {
        Type(s, 0, IDC_MODEL_NAME, "fat");
        Leave(s);
        ChooseSet(s, PAGE_PRETREATVARS, VarSetPos(*table, "X3"));
        Type(s, 0, IDC_NUM_PCS, "77"); // unchecked input waits
        PressOk(s);
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_EQ(hooks.boxes.back().text,
                  "Number of variables selected in Pretreatvar page\nshould be equal to "
                  "number of pretreatment variables in Model");
        EXPECT_EQ(s.Controls().GetText(0, IDC_NUM_PCS), "77");
    });
    EXPECT_EQ(calc, nullptr);
}

TEST_F(PretreatTest, ABaselineOverAMissingValueIsNamedAndNothingIsMade)
{
    table->GetRawDataMatrix()->SetValue(fMissing, 2, 9, table->GetRawDataMatrix()->GetStartPln());
    std::unique_ptr<CResData> calc = Run([&](CPredDlg& s) {
        Type(s, 0, IDC_MODEL_NAME, "fat");
        Leave(s);
        s.GetModel()->SetSuggestedNumPCs(2);
        PressOk(s);
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_EQ(hooks.boxes.back().text,
                  "The selected pretreat var set contain missing data.\n Pretreatment "
                  "'Baseline' can not be performed on such vectors");
    });
    EXPECT_EQ(calc, nullptr);
}

TEST_F(PretreatTest, OkHandsThePretreatmentVariablesAndTheWholeTable)
{
    std::unique_ptr<CResData> calc = Run([&](CPredDlg& s) {
        Type(s, 0, IDC_MODEL_NAME, "fat");
        Leave(s);
        s.GetModel()->SetSuggestedNumPCs(2);
        PressOk(s);
    });
    auto* pred = dynamic_cast<CResPredictionCalc*>(calc.get());
    ASSERT_NE(pred, nullptr);
    EXPECT_FALSE(pred->GetSkipPretreatment());
    EXPECT_EQ(pred->GetPretreatVarSet().GetIntervalString(-1), "1-4");
    EXPECT_EQ(pred->GetPretreatMatrix().GetWidth(), 5);
    EXPECT_EQ(pred->GetPretreatMatrix().GetHeight(), 10);
}

// --- scatter-correction model files ------------------------------------------------------------------

std::unique_ptr<CDataTransMSCEvent> Msc(const std::string& sId, const std::string& sExisting)
{
    return std::make_unique<CDataTransMSCEvent>(User(), 1709820300, CSet("1-4"), CSet("1-8"), sId, 1,
                                                sExisting.empty() ? 1 : 2, CSet(), CSet(), sExisting);
}

TEST(ModelScatterPaths, NewPathsReplaceTheListAndGoToTheirStepsInOrder)
{
    CModel m;
    CDataEventLog log;
    log.AddEvent(Msc("/old/a.50D", "/old/used.50D"));
    log.AddEvent(Msc("/old/b.50D", ""));
    log.AddEvent(Msc("/old/c.50D", "/old/keep.50D"));
    m.SetDataEventLog(log);
    m.GetSCModelFileNames() = {"/stale/x.50D"};
    STransChoice c;
    c.relocated = CSet("1-2");
    c.relocatedResult = CSet("2");
    c.paths = {"/new/used.50D", "/new/b.50D"};
    ApplyScatterPaths(m, c);
    ApplyScatterPaths(m, c); // a second choice does not read stale paths
    EXPECT_EQ(m.GetSCModelFileNames(), c.paths);
    const auto* e1 = dynamic_cast<const CScatterTransEvent*>(m.GetDataEventLog().GetEvent(0));
    const auto* e2 = dynamic_cast<const CScatterTransEvent*>(m.GetDataEventLog().GetEvent(1));
    const auto* e3 = dynamic_cast<const CScatterTransEvent*>(m.GetDataEventLog().GetEvent(2));
    ASSERT_TRUE(e1 && e2 && e3);
    EXPECT_EQ(e1->GetUseModel(), "/new/used.50D");
    EXPECT_EQ(e1->GetResultFileName(), "/old/a.50D");
    EXPECT_EQ(e2->GetResultFileName(), "/new/b.50D");
    EXPECT_EQ(e3->GetUseModel(), "/old/keep.50D");
}

TEST(ModelScatterPaths, OnlyARegularFileOfTheScatterTypeCountsAsTheModelFile)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto table = MakeModelTable();
    const std::string sPls = dir.File("not_msc.41D");
    ASSERT_TRUE(SaveModel(*table, sPls, SModelSpec{}));
    for (const std::string& sPath : {sPls, dir.path().string(), dir.File("absent.50D")}) {
        CModel m;
        CDataEventLog log;
        log.AddEvent(Msc("", sPath));
        m.SetDataEventLog(log);
        m.SetSelTransSet(CSet("1"));
        std::string sFound;
        EXPECT_TRUE(FindMissingScatterModelFile(m, CSet(), sFound)) << sPath;
        EXPECT_EQ(sFound, sPath);
        m.SetSelTransSet(CSet());
        EXPECT_FALSE(FindMissingScatterModelFile(m, CSet(), sFound));
    }
}

TEST_F(PredDlgTest, AMissingScatterModelIsNamedAndNoStopsTheOk)
{
    CDataEventLog& log = table->GetEventLog();
    log.AddEvent(Msc("", dir.File("gone.50D")));
    SModelSpec spec;
    spec.sSelTrans = "1";
    ASSERT_TRUE(SaveModel(*table, dir.File("msc.41D"), spec));
    hooks.AnswerNextBox(plat::IDNO);
    std::unique_ptr<CResData> calc = Run([&](CPredDlg& s) {
        Type(s, 0, IDC_MODEL_NAME, "msc");
        Leave(s);
        ASSERT_NE(s.GetModel(), nullptr);
        s.GetModel()->SetSuggestedNumPCs(2);
        PressOk(s);
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_EQ(hooks.boxes.back().text, "MSC/EMSC Model file not found in path:\n" + dir.File("gone.50D") +
                                               "\n\nDo you want to continue Prediction without MSC/EMSC?");
    });
    EXPECT_EQ(calc, nullptr);

    // Yes: the prediction goes on without the step it cannot read; the model file keeps it.
    hooks.AnswerNextBox(plat::IDYES);
    calc = Run([&](CPredDlg& s) {
        Type(s, 0, IDC_MODEL_NAME, "msc");
        Leave(s);
        ASSERT_NE(s.GetModel(), nullptr);
        s.GetModel()->SetSuggestedNumPCs(2);
        PressOk(s);
        EXPECT_EQ(s.GetModel()->GetSelTransSet().GetIntervalString(-1), "1");
    });
    auto* pred = dynamic_cast<CResPredictionCalc*>(calc.get());
    ASSERT_NE(pred, nullptr);
    EXPECT_TRUE(pred->GetModelUsed().GetSelTransSet().IsEmpty());
    EXPECT_FALSE(pred->GetSkipPretreatment());
}

} // namespace
