// The PCA and regression sheets: the component limit, the checks before a calculator is made,
// the calculator and model that OK makes, and the settings kept in the table.

#include "PcaRegFixture.h"
#include "SetupFixture.h"

#include "base/Codes.h"
#include "base/MissingValue.h"
#include "platform/UserHooks.h"
#include "results/ResMLRData.h"
#include "setup/AnaPCARegDlg.h"
#include "setup/RegDlg.h"
#include "store/Directory.h"

#include <gtest/gtest.h>

using namespace setup_test;

namespace {

using pcareg_test::CoreScope;

/// Values without constant columns: variable v in sample s.
std::vector<float> Varied(int nSams, int nVars)
{
    // Sample 1 of variable 1 gives (7 + 3) % 11 + 0.1 * 1 + 1 = 11.1 and sample 2 gives 6 + 0.2 +
    // 1 = 7.2. Values are pushed variable by variable, the order MakeTable expects.
    std::vector<float> v;
    for (int c = 1; c <= nVars; ++c)
        for (int s = 1; s <= nSams; ++s)
            v.push_back(float((s * 7 + c * 3) % 11) + 0.1f * float(c * s % 5) + float(c));
    return v;
}

// Picks the combo entry by the position stored with it and then sends the notification a user's
// choice would send. ASSERT_TRUE leaves just this helper when the entry is not found; the calling
// test goes on.
void ChooseSet(CAnaDlgs& s, int32_t nKey, int32_t nPosition)
{
    ASSERT_TRUE(s.Controls().SelectByData(nKey, IDC_SET_COMBO, nPosition));
    s.OnCommand(nKey, IDC_SET_COMBO, SN_SELCHANGE);
}

// Types the text, reports the change and then moves the focus to OK, as when a user leaves the
// field. The numbers count positions within the chosen set, not rows or columns of the table.
void TypeKeepOut(CAnaDlgs& s, int32_t nKey, const std::string& sText)
{
    s.Controls().UserSetText(nKey, IDC_KEEPOUT_EDIT, sText);
    s.OnCommand(nKey, IDC_KEEPOUT_EDIT, SN_CHANGE);
    s.OnFocus(0, SHEET_IDOK);
}

// The check state is put in place before the click is reported, so the handler already finds the
// new state. Passing 0 for nCheck clears a box.
void Click(CAnaDlgs& s, int32_t nId, int32_t nCheck = 1)
{
    s.Controls().UserSetCheck(0, nId, nCheck);
    s.OnCommand(0, nId, SN_CLICKED);
}

// The pointer cast lets the first type fail quietly; the reference cast after it throws
// std::bad_cast if the calculator is of neither type, which fails the test.
CModel& ModelOf(CResData& calc)
{
    if (auto* p = dynamic_cast<CResPxxData*>(&calc))
        return p->GetModel();
    return dynamic_cast<CResMLRData&>(calc).GetModel();
}

TEST(PCARegDlg, ComponentLimits)
{
    test::ScriptedHooks hooks;
    CoreScope core;
    {
        // min(100 variables, 500 - 1 samples) would give 100, so the 99 expected here comes from a
        // ceiling on the count itself.
        auto t = MakeTable(500, 100, Varied(500, 100));
        AddSet(*t, true, "", "1-100", SET_CONTNONDESVARS);
        CPCADlg s(t.get(), false, false, 0);
        s.OnInitDialog();
        EXPECT_EQ(s.GetMaxNumPCs(), 99);
        EXPECT_EQ(s.Controls().Get(0, IDC_NUM_PCS)->nMax, 99);
    }
    {
        // Few samples set the limit here: centering uses up one of the three, so min(10, 3 - 1) =
        // 2.
        auto t = MakeTable(3, 10, Varied(3, 10));
        AddSet(*t, true, "", "1-10", SET_CONTNONDESVARS);
        CPCADlg s(t.get(), false, false, 0);
        s.OnInitDialog();
        EXPECT_EQ(s.GetMaxNumPCs(), 2);
        EXPECT_EQ(s.GetNumPCsValue(), 2); // the stored default 20 is brought under the limit
        // Without centering no sample is used up and the limit rises to min(10, 3) = 3.
        Click(s, IDC_CENTER, 0);
        EXPECT_EQ(s.GetComputedPCLimit(), 3);
    }
    // Of 20 samples 5 are frozen, the largest segment takes 2 and centering 1, which leaves 12.
    // With 30 variables that decides; with 7 variables the variables do.
    for (const auto& [nVars, nExpected] : {std::pair{30, 12}, std::pair{7, 7}}) {
        auto t = MakeTable(20, nVars, Varied(20, nVars));
        AddSet(*t, true, "", "1-" + std::to_string(nVars), SET_CONTNONDESVARS);
        // The marks are set before the sheet is built, because the sheet takes its frozen samples
        // from the table.
        for (int32_t n = 1; n <= 5; ++n)
            t->GetSamProps(n)->SetCrossValSegment(SRC_FROZEN_CAL_SAMPLE);
        CPCADlg s(t.get(), false, false, 0);
        s.OnInitDialog();
        Click(s, IDC_CROSSVAL);
        EXPECT_EQ(s.GetFrozenCalSamples().GetIntervalString(), "1-5");
        s.GetCrossValidation().SetMethod(SS_SYS_123123123);
        s.GetCrossValidation().SetNumberOfSegments(8); // 15 samples in 8 segments: 2 at most
        // The segments were changed directly on the cross validation object, past the sheet's
        // controls, so the limit is recomputed by an explicit call.
        EXPECT_EQ(s.UpdateMaxNumPCs(), nExpected) << nVars;
        EXPECT_EQ(s.GetCrossValidation().GetMaxSegmentSize(), 2);
    }
}

TEST(PCARegDlg, OkMakesTheCalculatorWithItsModelAndWritesTheSettings)
{
    test::ScriptedHooks hooks;
    CoreScope core;
    auto t = MakeTable(8, 6, Varied(8, 6));
    // No file is written; the name just has to come back in the model and in the run-time context.
    t->SetFileName("/data/eight.00D");
    AddSet(*t, true, "", "1-6", SET_CONTNONDESVARS);
    // Position 3 of variables 2-5 is variable 4, so 2, 3 and 5 are used. Position 3 of samples 3-8
    // is sample 5, so 3, 4, 6, 7 and 8 are used.
    const int32_t nFour = AddSet(*t, true, "Four", "2-5");
    const int32_t nSome = AddSet(*t, false, "Some", "3-8");
    CPCADlg s(t.get(), false, false, 0);
    s.OnInitDialog();
    ChooseSet(s, PAGE_SAMPLES, nSome);
    s.SetActivePage(PAGE_XVARS);
    ChooseSet(s, PAGE_XVARS, nFour);
    TypeKeepOut(s, PAGE_XVARS, "3"); // variable 4
    s.SetActivePage(PAGE_SAMPLES);
    TypeKeepOut(s, PAGE_SAMPLES, "3"); // sample 5
    EXPECT_EQ(s.GetMaxNumPCs(), 3);    // min(3 used X, 5 samples - 1)
    s.OnCommand(0, SHEET_IDOK, SN_CLICKED);
    ASSERT_TRUE(s.IsEnded());
    ASSERT_NE(s.GetCalculator(), nullptr);
    CResData& calc = *s.GetCalculator();
    ASSERT_NE(dynamic_cast<CResPCACalc*>(&calc), nullptr);
    const CModel& m = ModelOf(calc);
    EXPECT_EQ(m.GetCalibrationMethod(), CM_PCA);
    // No count was typed, so the default of 20 has been lowered to the limit of 3. The same 3 is
    // what the table's settings hold further down.
    EXPECT_EQ(m.GetNumPCs(), 3);
    EXPECT_EQ(m.GetTheoreticalMaxNumPCs(), 3);
    EXPECT_EQ(m.GetValidationMethod(), VAL_METHOD_LEVERAGE);
    EXPECT_EQ(m.GetCenteringMethod(), MC_MEAN);
    EXPECT_EQ(m.GetNumCalSam(), 5);
    // Leverage validation leaves no segments, so the count of cross validation segments stays 0.
    EXPECT_EQ(m.GetNumCVS(), 0);
    EXPECT_EQ(m.GetDataName(), "/data/eight.00D");
    EXPECT_EQ(calc.GetXWeightCode(), 1);
    // The kept-out sets as positions within their sets.
    EXPECT_EQ(s.GetKeptOutSampleSet().GetIntervalString(), "3");
    EXPECT_EQ(s.GetKeptOutXSet().GetIntervalString(), "3");
    EXPECT_EQ(s.GetSampleSet().GetIntervalString(), "3-8");
    EXPECT_EQ(s.GetXSet().GetIntervalString(), "2-5");
    EXPECT_EQ(s.GetResultFlags(), SHEET_CLOSED_OK);
    // Settings of the table and the run-time context.
    const CDirectory& defs = t->GetDataDefsDirectory();
    int32_t n = 0;
    EXPECT_TRUE(defs.GetDirItemInt(DIR_DIALOG_ANALYSIS, "nValidationMethod", n));
    // 1 is the stored code for leverage; RegDlg's stored-settings test reads the same code back
    // into the radio.
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(defs.GetDirItemInt(DIR_DIALOG_ANALYSIS, "nNumberOfPC", n));
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(defs.GetDirItemInt(DIR_DIALOG_ANALYSIS, "nModelSize", n));
    EXPECT_EQ(n, 0);
    bool b = false;
    EXPECT_TRUE(defs.GetDirItemBool(DIR_DIALOG_ANALYSIS, "bCenter", b));
    EXPECT_TRUE(b);
    std::string sFile;
    ASSERT_NE(core.core.GetRunTimeContextDir(), nullptr);
    EXPECT_TRUE(core.core.GetRunTimeContextDir()->GetDirItemStr(DIR_PCA_ANALYSIS, "sFileName", sFile));
    EXPECT_EQ(sFile, "/data/eight.00D");
    // The keep-out marks reached the table.
    EXPECT_TRUE(t->GetSamProps(5)->IsKeptOut());
}

TEST(PCARegDlg, FullCrossValidationTakesOneSegmentPerUsedSample)
{
    test::ScriptedHooks hooks;
    CoreScope core;
    auto t = MakeTable(14, 4, Varied(14, 4));
    AddSet(*t, true, "", "1-4", SET_CONTNONDESVARS);
    CPCADlg s(t.get(), false, false, 0);
    s.OnInitDialog();
    TypeKeepOut(s, PAGE_SAMPLES, "13-14");
    Click(s, IDC_CROSSVAL);
    s.GetCrossValidation().SetMethod(SS_FULL);
    // The 20 asked for must not survive: full cross validation takes its count from the used
    // samples, 14 - 2 = 12.
    s.GetCrossValidation().SetNumberOfSegments(20);
    s.OnCommand(0, SHEET_IDOK, SN_CLICKED);
    ASSERT_NE(s.GetCalculator(), nullptr);
    const CModel& m = ModelOf(*s.GetCalculator());
    EXPECT_EQ(m.GetValidationMethod(), VAL_METHOD_CROSS);
    EXPECT_EQ(m.GetSegmentSelection(), SS_FULL);
    EXPECT_EQ(m.GetNumCVS(), 12);
    EXPECT_EQ(core.core.GetLastNumSegments(), 12);
    // Segment and sample numbers agree because the samples kept out are the last two, so there is
    // no gap in the numbering.
    for (int32_t n = 1; n <= 12; ++n)
        EXPECT_EQ(t->GetSamProps(n)->GetCrossValSegment(), n);
}

TEST(PCARegDlg, HandPickedTestSamplesAndSegmentsReachTheRun)
{
    test::ScriptedHooks hooks;
    CoreScope core;
    auto t = MakeTable(12, 4, Varied(12, 4));
    AddSet(*t, true, "", "1-4", SET_CONTNONDESVARS);
    // The set-up dialogs are shared by all sheets through a static member. The old ones are kept
    // so that they can be put back, and the copy is changed just where this test needs its own
    // answers.
    const SPCARegDialogs old = CAnaPCARegDlg::Dialogs();
    SPCARegDialogs d = old;
    d.testSetSetup = [](CAnaPCARegDlg&, CTestSetValidation& ts) {
        ts.SetMethod(TSV_MANUAL);
        ts.SetManualTestSamples("10-12");
        return plat::IDOK;
    };
    d.crossValSetup = [](CAnaPCARegDlg&, CCrossValidation& cv) {
        cv.SetMethod(SS_MANUALLY);
        // A split that is refused is answered like a cancelled dialog, so it cannot pass for a
        // set-up the user confirmed.
        return cv.ApplyManualSegments({CSet(1, 4), CSet(5, 8), CSet(9, 12)}) ? plat::IDOK : plat::IDCANCEL;
    };
    CAnaPCARegDlg::SetDialogs(d);
    // The destructor puts the shared dialogs back even when an ASSERT leaves the test early;
    // otherwise later tests would run with these lambdas.
    struct Restore {
        SPCARegDialogs d;
        ~Restore() { CAnaPCARegDlg::SetDialogs(d); }
    } restore{old};

    // Test set: the samples chosen in the set-up are the run's test samples.
    {
        CPCADlg s(t.get(), false, false, 0);
        s.OnInitDialog();
        // The validation method is chosen first and its set-up run after, in the order a user
        // would follow.
        Click(s, IDC_TESTSET);
        s.OnSetupTestSet();
        s.OnCommand(0, SHEET_IDOK, SN_CLICKED);
        ASSERT_NE(s.GetCalculator(), nullptr);
        const CModel& m = ModelOf(*s.GetCalculator());
        EXPECT_EQ(m.GetValidationMethod(), VAL_METHOD_TESTSET);
        EXPECT_EQ(m.GetNumTestSam(), 3);
        EXPECT_EQ(m.GetNumCalSam(), 9);
        // The comparison works both ways: samples 10-12 must carry the test mark and samples 1-9
        // must not, which matches 3 test and 9 calibration samples.
        for (int32_t n = 1; n <= 12; ++n)
            EXPECT_EQ(t->GetSamProps(n)->GetTestSampleCode() == SRC_TEST_SAMPLE, n >= 10) << n;
    }
    // Cross validation: the three hand-made segments.
    {
        // The second sheet opens on the same table as the first run left it, so choosing cross
        // validation must work on a table that has already been through a test set run.
        CPCADlg s(t.get(), false, false, 0);
        s.OnInitDialog();
        Click(s, IDC_CROSSVAL);
        s.OnSetupCrossValidation();
        s.OnCommand(0, SHEET_IDOK, SN_CLICKED);
        ASSERT_NE(s.GetCalculator(), nullptr);
        const CModel& m = ModelOf(*s.GetCalculator());
        EXPECT_EQ(m.GetSegmentSelection(), SS_MANUALLY);
        EXPECT_EQ(m.GetNumCVS(), 3);
        // Integer division gives the segment: samples 1-4 give 1, sample 5 gives 4 / 4 + 1 = 2 and
        // sample 12 gives 11 / 4 + 1 = 3.
        for (int32_t n = 1; n <= 12; ++n)
            EXPECT_EQ(t->GetSamProps(n)->GetCrossValSegment(), (n - 1) / 4 + 1) << n;
    }
}

TEST(PCARegDlg, AConstantVariableIsOfferedForKeepingOutAndTheChecksRunAgain)
{
    const float M = fMissing;
    std::vector<float> v = Varied(6, 4);
    for (int s = 0; s < 6; ++s)
        v[size_t(2 * 6 + s)] = 5.0f; // variable 3 constant
    v[2 * 6] = M;                    // ... with its first value missing
    // Yes keeps the variable out and runs, No runs with it, and Cancel leaves the sheet open. With
    // cross validation and jack-knifing together there is no button for running with the constant
    // variable, just OK and Cancel.
    struct Case {
        int answer;
        bool bCrossAndJackKnife;
        unsigned type;
        bool bEnded;
    } const cases[] = {
        {plat::IDYES, false, plat::MB_YESNOCANCEL, true},
        {plat::IDNO, false, plat::MB_YESNOCANCEL, true},
        {plat::IDCANCEL, false, plat::MB_YESNOCANCEL, false},
        {plat::IDCANCEL, true, plat::MB_OKCANCEL, false},
    };
    for (const Case& c : cases) {
        test::ScriptedHooks hooks;
        // Core and table are made anew for each case, since the Yes case marks variable 3 in the
        // table and the next case would then have nothing to ask about.
        CoreScope core;
        auto t = MakeTable(6, 4, v);
        AddSet(*t, true, "", "1-4", SET_CONTNONDESVARS);
        CPCADlg s(t.get(), false, false, 0);
        s.OnInitDialog();
        if (c.bCrossAndJackKnife) {
            Click(s, IDC_CROSSVAL);
            Click(s, IDC_JACKKNIFE);
        }
        // Boxes from opening the sheet and from the clicks are dropped, so boxes[0] is the first
        // one that OK brings up.
        hooks.boxes.clear();
        hooks.AnswerNextBox(c.answer);
        s.OnCommand(0, SHEET_IDOK, SN_CLICKED);
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_EQ(hooks.boxes[0].text,
                  "The selected x-variable set contains constant variables.\n\nKeep out the "
                  "following constant variables?\n    3");
        // The mask leaves the button set and drops the icon and default-button bits, so the case
        // table needs to name the buttons alone.
        EXPECT_EQ(hooks.boxes[0].type & plat::MB_TYPEMASK, c.type);
        EXPECT_EQ(s.IsEnded(), c.bEnded);
        if (c.answer == plat::IDYES) {
            EXPECT_EQ(s.GetKeptOutXSet().GetIntervalString(), "3");
            EXPECT_TRUE(t->GetVarPropsList()[2]->IsKeptOut());
        } else {
            EXPECT_FALSE(t->GetVarPropsList()[2]->IsKeptOut());
        }
        if (!c.bEnded) {
            EXPECT_EQ(s.GetCalculator(), nullptr);
        }
    }
}

TEST(PCARegDlg, MultiLevelCategoryVariablesTheUserAgreesToKeepOutStayOutOfTheRun)
{
    std::vector<float> v = Varied(8, 6);
    for (int s = 0; s < 8; ++s)
        v[size_t(2 * 8 + s)] = float(s % 3 + 1); // variable 3: levels a, b, c
    // Both sheets are driven through their common base class. The regression sheet needs a Y set
    // besides, chosen on its own page before OK.
    for (const bool bRegression : {false, true}) {
        test::ScriptedHooks hooks;
        CoreScope core;
        auto t = MakeTable(8, 6, v);
        CVarProps* p = t->GetXVarProps(3);
        // The category type and the N-level mark are what single the variable out; its values 1 to
        // 3 match the three levels added below.
        p->SetDataType(DT_CATEGORY);
        p->SetVarLevelType(VL_N_LEVEL);
        for (const char* l : {"a", "b", "c"})
            p->AddCatLevel(l);
        const int32_t nX = AddSet(*t, true, "X", "1-5");
        const int32_t nY = AddSet(*t, true, "Y", "6");
        std::unique_ptr<CAnaPCARegDlg> pSheet;
        if (bRegression)
            pSheet = std::make_unique<CRegDlg>(t.get(), false, false, 0);
        else
            pSheet = std::make_unique<CPCADlg>(t.get(), false, false, 0);
        CAnaPCARegDlg& s = *pSheet;
        s.OnInitDialog();
        s.SetActivePage(PAGE_XVARS);
        ChooseSet(s, PAGE_XVARS, nX);
        if (bRegression) {
            s.SetActivePage(PAGE_YVARS);
            ChooseSet(s, PAGE_YVARS, nY);
        }
        hooks.boxes.clear();
        hooks.AnswerNextBox(plat::IDOK);
        s.OnCommand(0, SHEET_IDOK, SN_CLICKED);
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_NE(
            hooks.boxes[0].text.find("The following N-level category variables will be kept out:\n    3"),
            std::string::npos)
            << hooks.boxes[0].text;
        // The last box text is printed on failure, since a sheet that stays open has usually said
        // why in a box.
        ASSERT_TRUE(s.IsEnded()) << hooks.boxes.back().text;
        ASSERT_NE(s.GetCalculator(), nullptr);
        // The set starts at variable 1, so position 3 and variable 3 are the same here.
        EXPECT_EQ(s.GetKeptOutXSet().GetIntervalString(), "3");
        EXPECT_TRUE(t->GetXVarProps(3)->IsKeptOut());
    }
}

TEST(PCARegDlg, StoredComponentCountAndModelSizeAreClamped)
{
    // Ten samples and five variables give a limit of min(5, 10 - 1) = 5, so 500 becomes 5 and -3
    // becomes 1. A model size out of range falls back to entry 0 instead of the nearest entry: 2
    // is kept, but 3 and 9 both give 0.
    struct Case {
        int32_t nStoredPCs, nStoredSize;
        int32_t nPCs, nSize;
    } const cases[] = {{500, 9, 5, 0}, {-3, -1, 1, 0}, {4, 2, 4, 2}, {2, 3, 2, 0}};
    for (const Case& c : cases) {
        test::ScriptedHooks hooks;
        CoreScope core;
        auto t = MakeTable(10, 5, Varied(10, 5));
        AddSet(*t, true, "", "1-5", SET_CONTNONDESVARS);
        // The settings go into the table before the sheet is made, as the sheet picks them up
        // while it opens.
        t->GetDataDefsDirectory().CreateDirectory(DIR_DIALOG_ANALYSIS);
        t->GetDataDefsDirectory().SetDirItemInt(DIR_DIALOG_ANALYSIS, "nNumberOfPC", c.nStoredPCs);
        t->GetDataDefsDirectory().SetDirItemInt(DIR_DIALOG_ANALYSIS, "nModelSize", c.nStoredSize);
        CPCADlg s(t.get(), false, false, 0);
        s.OnInitDialog();
        EXPECT_EQ(s.GetNumPCsValue(), c.nPCs) << c.nStoredPCs;
        EXPECT_EQ(s.Controls().GetCurSel(0, IDC_MODELSIZE), c.nSize) << c.nStoredSize;
    }
}

TEST(RegDlg, StoredMethodAndValidationChooseTheRadios)
{
    // Stored methods 2, 4 and 5 mean PCR, PLS2 and MLR; 1 and 7 fall back to PLS1. Validation 9
    // falls back to leverage. MLR overrules a stored leverage validation, so the pair 5, 1 comes
    // out as cross validation.
    struct Case {
        int32_t nStoredMethod, nStoredValidation;
        int32_t nMethod, nValidation;
    } const cases[] = {
        {1, 1, METHOD_PLS1, VM_LEVERAGE}, {7, 2, METHOD_PLS1, VM_TESTSET}, {5, 1, METHOD_MLR, VM_CROSSVAL},
        {4, 9, METHOD_PLS2, VM_LEVERAGE}, {2, 3, METHOD_PCR, VM_CROSSVAL},
    };
    for (const Case& c : cases) {
        test::ScriptedHooks hooks;
        CoreScope core;
        auto t = MakeTable(10, 5, Varied(10, 5));
        t->GetDataDefsDirectory().CreateDirectory(DIR_DIALOG_ANALYSIS);
        t->GetDataDefsDirectory().SetDirItemInt(DIR_DIALOG_ANALYSIS, "nRegressionMethod", c.nStoredMethod);
        t->GetDataDefsDirectory().SetDirItemInt(DIR_DIALOG_ANALYSIS, "nValidationMethod",
                                                c.nStoredValidation);
        CRegDlg s(t.get(), false, false, 0);
        s.OnInitDialog();
        EXPECT_EQ(s.GetMethod(), c.nMethod) << c.nStoredMethod;
        EXPECT_EQ(s.GetSelectedMethod(), c.nMethod) << c.nStoredMethod;
        EXPECT_EQ(s.GetValidationMethod(), c.nValidation) << c.nStoredValidation;
    }
}

// A number of components that is no number of components is refused saying why and stays, with
// the focus, when the field is left and at OK, and nothing runs: read as far as it went, 2,5 was 2;
// a letter, a sign or an empty field became the largest number the sheet allows, without a word.
TEST(PCARegDlg, AComponentCountThatIsNoNumberOfComponentsIsRefusedAndStays)
{
    test::ScriptedHooks hooks;
    CoreScope core;
    auto t = MakeTable(10, 12, Varied(10, 12));
    // With 12 variables and 10 samples centering sets the limit to 9, the upper end named in the
    // box. The refused number is quoted as typed, even 99999999999, which does not fit in 32 bits.
    const std::string range = "The Input Value Is not Accepted:\n";
    const std::string within = "\n\nThe value must lie between 1 and 9.";
    const std::pair<const char*, std::string> cases[] = {
        {"2,5", "Illegal number specified."},
        {"2.5", "Illegal number specified."},
        {"3x", "Illegal number specified."},
        {"x", "Illegal number specified."},
        {"-", "Illegal number specified."},
        {"", "No number specified."},
        {"  ", "No number specified."},
        {"-3", range + "-3" + within},
        {"0", range + "0" + within},
        {"10", range + "10" + within},
        {"99999999999", range + "99999999999" + within},
    };
    for (const bool bAtOk : {false, true}) {
        for (const auto& [text, box] : cases) {
            SCOPED_TRACE(std::string(text) + (bAtOk ? " at OK" : " left"));
            // Each text gets a fresh sheet, because a refused text stays in its field and would be
            // refused again in the next round.
            CPCADlg s(t.get(), false, false, 0);
            s.OnInitDialog();
            ASSERT_EQ(s.GetComputedPCLimit(), 9);
            hooks.boxes.clear();
            s.Controls().UserSetText(0, IDC_NUM_PCS, text);
            s.OnCommand(0, IDC_NUM_PCS, SN_CHANGE);
            if (bAtOk) {
                s.OnCommand(0, SHEET_IDOK, SN_CLICKED);
                EXPECT_FALSE(s.IsEnded());
                EXPECT_EQ(s.GetCalculator(), nullptr);
            } else {
                // PerformAction stands for leaving the field: it returns 0 when the text is
                // refused and 1 when it is taken.
                EXPECT_EQ(s.PerformAction(), 0);
            }
            // Exactly one box is required, so a refusal at OK must not be reported a second time
            // by a later check.
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, box);
            EXPECT_EQ(s.Controls().GetText(0, IDC_NUM_PCS), text);
            EXPECT_EQ(s.GetFocusId(), IDC_NUM_PCS);
        }
    }
    // A whole number of components goes, written as a number.
    CPCADlg s(t.get(), false, false, 0);
    s.OnInitDialog();
    hooks.boxes.clear();
    // Blanks around the number are accepted and dropped from the field, whereas a field of blanks
    // alone counts as empty.
    s.Controls().UserSetText(0, IDC_NUM_PCS, " 2 ");
    s.OnCommand(0, IDC_NUM_PCS, SN_CHANGE);
    EXPECT_EQ(s.PerformAction(), 1);
    EXPECT_EQ(s.GetNumPCsValue(), 2);
    EXPECT_EQ(s.Controls().GetText(0, IDC_NUM_PCS), "2");
    s.OnCommand(0, SHEET_IDOK, SN_CLICKED);
    ASSERT_TRUE(s.IsEnded());
    ASSERT_NE(s.GetCalculator(), nullptr);
    EXPECT_EQ(ModelOf(*s.GetCalculator()).GetNumPCs(), 2);
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.LastBoxText();
}

TEST(RegDlg, MlrRestrictsTheControlsAndPls1RestoresThem)
{
    test::ScriptedHooks hooks;
    CoreScope core;
    auto t = MakeTable(10, 5, Varied(10, 5));
    CRegDlg s(t.get(), false, false, 0);
    s.OnInitDialog();
    // This refers to the sheet's own controls, so the checks after each click read the current
    // state.
    const CControlSupport& c = s.Controls();
    EXPECT_EQ(c.GetText(0, IDC_CROSSVAL), "C&ross Validation");
    // MLR has no components to choose, so the count is disabled, the model size goes to entry 0
    // and the centering box disappears. Cross validation is then offered as full cross validation
    // only.
    Click(s, IDC_MLR);
    EXPECT_EQ(s.GetMethod(), METHOD_MLR);
    EXPECT_FALSE(c.IsEnabled(0, IDC_NUM_PCS));
    EXPECT_EQ(c.GetCurSel(0, IDC_MODELSIZE), 0);
    EXPECT_FALSE(c.IsVisible(0, IDC_CENTER));
    EXPECT_EQ(c.GetText(0, IDC_CROSSVAL), "Full C&ross Validation");
    // Going back must undo each of these restrictions, including the caption.
    Click(s, IDC_PLS1);
    EXPECT_EQ(s.GetMethod(), METHOD_PLS1);
    EXPECT_TRUE(c.IsEnabled(0, IDC_NUM_PCS));
    EXPECT_TRUE(c.IsVisible(0, IDC_CENTER));
    EXPECT_EQ(c.GetText(0, IDC_CROSSVAL), "C&ross Validation");
    EXPECT_EQ(c.GetItemCount(0, IDC_MODELSIZE), 4);
}

TEST(RegDlg, Pls1NeedsOneYVariableAndMakesItsCalculator)
{
    test::ScriptedHooks hooks;
    CoreScope core;
    auto t = MakeTable(10, 5, Varied(10, 5));
    t->SetFileName("/data/ten.00D");
    const int32_t nX = AddSet(*t, true, "X", "1-3");
    const int32_t nY = AddSet(*t, true, "Y", "4-5");
    const int32_t nY1 = AddSet(*t, true, "Y1", "5");
    CRegDlg s(t.get(), false, false, 0);
    s.OnInitDialog();
    s.SetActivePage(PAGE_XVARS);
    ChooseSet(s, PAGE_XVARS, nX);
    s.SetActivePage(PAGE_YVARS);
    // No method is clicked, so the sheet's default, PLS1, applies. Set Y holds variables 4 and 5,
    // one more than PLS1 takes.
    ChooseSet(s, PAGE_YVARS, nY);
    hooks.boxes.clear();
    s.OnCommand(0, SHEET_IDOK, SN_CLICKED);
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().text, "PLS1 analysis requires that just one y-variable is selected.");
    EXPECT_FALSE(s.IsEnded());
    // The refusal left the sheet open with its other choices intact, so changing the Y set alone
    // is enough for OK to go through.
    ChooseSet(s, PAGE_YVARS, nY1);
    s.OnCommand(0, SHEET_IDOK, SN_CLICKED);
    ASSERT_TRUE(s.IsEnded());
    ASSERT_NE(dynamic_cast<CResPLS1Calc*>(s.GetCalculator()), nullptr);
    const CModel& m = ModelOf(*s.GetCalculator());
    EXPECT_EQ(m.GetCalibrationMethod(), CM_PLS1);
    EXPECT_EQ(s.GetYSet().GetIntervalString(), "5");
    int32_t n = 0;
    EXPECT_TRUE(t->GetDataDefsDirectory().GetDirItemInt(DIR_DIALOG_ANALYSIS, "nRegressionMethod", n));
    // PLS1 is written as 3, next to the codes 2 for PCR, 4 for PLS2 and 5 for MLR that the
    // stored-settings test reads.
    EXPECT_EQ(n, 3);
    std::string sFile;
    EXPECT_TRUE(core.core.GetRunTimeContextDir()->GetDirItemStr(DIR_REG_ANALYSIS, "sFileName", sFile));
    EXPECT_EQ(sFile, "/data/ten.00D");
}

} // namespace
