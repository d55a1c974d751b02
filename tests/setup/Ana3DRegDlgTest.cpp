// The three-way regression sheet: its page protocol, the Y tables it offers, the component limit,
// the checks of OK and the calculator it fills.

#include "ThreeWayFixture.h"

#include "platform/UserHooks.h"
#include "results/Res3DPLSData.h"
#include "setup/Ana3DRegDlg.h"
#include "setup/Ana3DTasks.h"

#include <gtest/gtest.h>

using namespace setup_test;

namespace {

// Gives each test its own cube, two Y tables and the list of open tables the sheet offers. Member
// order matters: `open` takes the raw pointers of `y` and `other`, so it is built after them and
// destroyed before them. The sheets hold plain pointers into the fixture too, so a test must
// declare the fixture before the sheet.
struct Fixture {
    // A negative nYSams means as many Y rows as the cube has samples. Fixture(8, 3, 4, 6) gives a
    // cube of 8 samples and a Y table of 6 rows, while `other` keeps 8.
    explicit Fixture(int nSams = 8, int nPri = 3, int nSec = 4, int nYSams = -1)
        : x(Make3DTable(nSams, nPri, nSec)), y(MakeTable(nYSams < 0 ? nSams : nYSams, 2)),
          other(MakeTable(nSams, 1)),
          open({{"YDATA", "/data/y.00D", y.get(), nullptr}, {"OTHER", "/data/o.00D", other.get(), nullptr}})
    {
        // The same path as in the open list; the calculator later reports it as the name of the Y
        // data.
        y->SetFileName("/data/y.00D");
    }
    /// Opens the sheet and chooses the Y table (entry 0 "YDATA").
    std::unique_ptr<CAna3DRegDlg> Open(bool bChooseY = true)
    {
        // The sheet works on the fixture's own cube, so a test can still change that cube through
        // f.x.
        auto s = std::make_unique<CAna3DRegDlg>(x.get());
        s->OnInitDialog();
        // Without this step the combo stays on "(none)" and OK stays disabled.
        if (bChooseY)
            ChooseY(*s, 0);
        return s;
    }
    static void ChooseY(CAna3DRegDlg& s, int i)
    {
        // The index counts combo entries: 0 is YDATA, 1 is OTHER and 2 is "(none)". The control
        // gets its new state first and the notification follows, as with a real choice.
        s.Controls().UserSetCurSel(PAGE3D_YVARS, IDC3D_YDATA, i);
        s.OnCommand(PAGE3D_YVARS, IDC3D_YDATA, SN_SELCHANGE);
    }
    static void TypeKeepOut(CAna3DRegDlg& s, int32_t nKey, const std::string& t)
    {
        s.Controls().UserSetText(nKey, IDC3D_KEEPOUT, t);
        // The change notification only leaves a request to check the text; the PerformAction that
        // follows carries it out, so the kept-out set is settled when this helper returns.
        s.OnCommand(nKey, IDC3D_KEEPOUT, SN_CHANGE);
        s.PerformAction();
    }
    test::ScriptedHooks hooks;
    std::unique_ptr<CRaw3DData> x;
    std::unique_ptr<CRawData> y, other;
    OpenTables open;
};

bool Shown(const test::ScriptedHooks& h, const std::string& part)
{
    // Looks through all recorded boxes for a part of the text, so a box from an earlier step
    // counts as well. Tests clear the list first where that would blur the result.
    for (const auto& b : h.boxes)
        if (b.text.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(Ana3DRegDlg, OffersTheOpenTwoWayTablesAndWaitsForOneBeforeOk)
{
    Fixture f;
    auto s = f.Open(false);
    const SControlState* combo = s->Controls().Get(PAGE3D_YVARS, IDC3D_YDATA);
    ASSERT_NE(combo, nullptr);
    // The two open tables in list order, then "(none)" as the last entry, which is also the
    // starting choice.
    ASSERT_EQ(combo->items.size(), 3u);
    EXPECT_EQ(combo->items[0].sText, "YDATA");
    EXPECT_EQ(combo->items[1].sText, "OTHER");
    EXPECT_EQ(combo->items[2].sText, "(none)");
    EXPECT_EQ(combo->nCurSel, 2);
    EXPECT_FALSE(s->Controls().IsEnabled(0, SHEET_IDOK));
    Fixture::ChooseY(*s, 1);
    EXPECT_EQ(s->GetRawYData(), f.other.get());
    EXPECT_TRUE(s->Controls().IsEnabled(0, SHEET_IDOK));
    Fixture::ChooseY(*s, 2);
    // Going back to "(none)" takes the permission away again, so the button follows the current
    // choice and not the first one made.
    EXPECT_FALSE(s->Controls().IsEnabled(0, SHEET_IDOK));
}

TEST(Ana3DRegDlg, TwoOpenTablesOfOneTitleAreChosenByDocumentAndTheAnalysedTableNever)
{
    Fixture f;
    // This list takes the place of the fixture's own: with both in force the combo would hold more
    // than three entries. Two entries share the title "Y", and the third is the cube under
    // analysis, which must not be offered as its own Y.
    OpenTables same({{"Y", "/a/y.00D", f.y.get(), nullptr},
                     {"Y", "/b/y.00D", f.other.get(), nullptr},
                     {"CUBE", "/data/cube.00D", f.x.get(), nullptr}});
    auto s = f.Open(false);
    EXPECT_EQ(s->Controls().GetItemCount(PAGE3D_YVARS, IDC3D_YDATA), 3); // two tables and "(none)"
    Fixture::ChooseY(*s, 1);
    // Entry 1 must lead to the second table. A lookup by title would find the first "Y" and return
    // f.y instead.
    EXPECT_EQ(s->GetRawYData(), f.other.get());
}

TEST(Ana3DRegDlg, PerformAnswersOneWithNothingPendingMinusOneNestedAndHiddenRequestsAreIgnored)
{
    Fixture f;
    auto s = f.Open();
    // Choosing the Y table was handled at once and left no request behind.
    EXPECT_EQ(s->PerformAction(), 1);
    // A nested perform (a message box of the check asking again) is refused.
    s->Controls().UserSetText(PAGE3D_SAMPLES, IDC3D_KEEPOUT, "x");
    s->OnCommand(PAGE3D_SAMPLES, IDC3D_KEEPOUT, SN_CHANGE);
    int nNested = 0;
    // Stands in for the user hooks while the box is up and calls the sheet again from inside it.
    // It then passes the call to the base class, which records the box and supplies the answer.
    struct Nest : test::ScriptedHooks {
        CSheetModel* pSheet = nullptr;
        int* pOut = nullptr;
        int MessageBox(std::string_view t, unsigned type, unsigned id) override
        {
            *pOut = pSheet->PerformAction();
            return test::ScriptedHooks::MessageBox(t, type, id);
        }
    } nest;
    nest.pSheet = s.get();
    nest.pOut = &nNested;
    // 0 means that the text was checked and refused; the box of that refusal is what sets off the
    // nested call.
    EXPECT_EQ(s->PerformAction(), 0);
    EXPECT_EQ(nNested, -1);
    // A hidden edit does not ask.
    s->Controls().Show(PAGE3D_PRIVARS, IDC3D_KEEPOUT, false);
    s->Controls().UserSetText(PAGE3D_PRIVARS, IDC3D_KEEPOUT, "junk");
    s->OnCommand(PAGE3D_PRIVARS, IDC3D_KEEPOUT, SN_CHANGE);
    // "junk" would be refused like "x" if it were read, so 1 shows that the hidden edit was
    // skipped. The earlier "x" is not checked again either.
    EXPECT_EQ(s->PerformAction(), 1);
}

TEST(Ana3DRegDlg, KeepOutTextsArePositionsWithinTheChosenSet)
{
    Fixture f(12);
    // The set is added before the sheet opens, because the combo is looked at right after opening.
    // Twelve samples make room for members 5, 7 and 9.
    AddSet(*f.x, false, "Odd", "5,7,9");
    auto s = f.Open();
    const SControlState* c = s->Controls().Get(PAGE3D_SAMPLES, IDC3D_SET_COMBO);
    int idx = -1;
    // Entries read as name and size, so the set of three members is found as "Odd|[3]". Searching
    // by text keeps the test independent of the order of the sets.
    for (size_t i = 0; i < c->items.size(); ++i)
        if (c->items[i].sText == "Odd|[3]")
            idx = int(i);
    ASSERT_GE(idx, 0);
    s->Controls().UserSetCurSel(PAGE3D_SAMPLES, IDC3D_SET_COMBO, idx);
    s->OnCommand(PAGE3D_SAMPLES, IDC3D_SET_COMBO, SN_SELCHANGE);
    Fixture::TypeKeepOut(*s, PAGE3D_SAMPLES, "2");
    // Position 2 in the set 5,7,9 is sample 7. While the sheet is open the kept-out set holds
    // sample numbers; only OK turns them into positions.
    EXPECT_EQ(s->GetSamKeepOut().GetIntervalString(-1), "7");
}

TEST(Ana3DRegDlg, TheComponentLimitFollowsSamplesSegmentsCentringAndVariables)
{
    // 5 samples, 4 primary and 6 secondary variables, cross validation with segments of 2.
    Fixture f(5, 4, 6);
    auto s = f.Open();
    // Taken by reference, so the settings below change the sheet's own validation.
    CCrossValidation& cv = s->GetCrossValidation();
    cv.SetMethod(SS_SYS_111222333);
    cv.SetNumberOfSegments(3);
    // Five samples in three segments make a largest segment of 2. That leaves 5 - 2 = 3 samples to
    // model, and centring takes one more: 3 - 1 = 2.
    EXPECT_EQ(s->UpdateNumPCs(), 2);
    EXPECT_EQ(s->Controls().GetText(0, IDC3D_NUM_PCS), "2");
    s->Controls().UserSetCheck(0, IDC3D_CENTER, 0);
    s->OnCommand(0, IDC3D_CENTER, SN_CLICKED);
    // Without centring nothing is taken off the 3 remaining samples, so the limit rises by one.
    EXPECT_EQ(s->UpdateNumPCs(), 3);
    // Centred, keeping out all but one sample leaves no component: the edit is disabled.
    s->Controls().UserSetCheck(0, IDC3D_CENTER, 1);
    Fixture::TypeKeepOut(*s, PAGE3D_SAMPLES, "1-4");
    s->OnCommand(0, IDC3R_LEVERAGE, SN_CLICKED);
    // Keeping out 1-4 leaves one sample, and centring uses it up: 1 - 1 = 0.
    EXPECT_EQ(s->UpdateNumPCs(), 0);
    EXPECT_FALSE(s->Controls().IsEnabled(0, IDC3D_NUM_PCS));
}

// A number of components that is no number of components is refused saying why and stays when
// the field is left: none of it becomes the limit.
TEST(Ana3DRegDlg, AComponentCountThatIsNoNumberOfComponentsIsRefusedAndStays)
{
    Fixture f(5, 4, 6);
    auto s = f.Open();
    const int32_t nLimit = s->UpdateNumPCs();
    // The limit is read from the sheet and not written down here. It must be at least 2 so that
    // the range in the message spans more than one value.
    ASSERT_GE(nLimit, 2);
    const std::string range = "Please enter an integer between 1 and " + std::to_string(nLimit) + ".";
    // Three kinds of refusal: text without a number, an empty field, and a number out of range. A
    // lone "-" has no digits and belongs to the first kind, while "-3" is read as a number and
    // gets the range message.
    const std::pair<std::string, std::string> cases[] = {
        {"x", "Illegal number specified."},
        {"-", "Illegal number specified."},
        {"", "No number specified."},
        {"-3", range},
        {"0", range},
        {std::to_string(nLimit + 1), range},
    };
    for (const auto& [text, box] : cases) {
        SCOPED_TRACE(text);
        // The same sheet serves all cases, so the boxes are cleared to make the count of exactly
        // one hold for each text.
        f.hooks.boxes.clear();
        s->Controls().UserSetText(0, IDC3D_NUM_PCS, text);
        s->OnCommand(0, IDC3D_NUM_PCS, SN_CHANGE);
        EXPECT_EQ(s->PerformAction(), 0);
        ASSERT_EQ(f.hooks.boxes.size(), 1u);
        EXPECT_EQ(f.hooks.boxes[0].text, box);
        EXPECT_EQ(s->Controls().GetText(0, IDC3D_NUM_PCS), text);
    }
    f.hooks.boxes.clear();
    // A blank after the number is accepted, and the field is rewritten without it.
    s->Controls().UserSetText(0, IDC3D_NUM_PCS, "1 ");
    s->OnCommand(0, IDC3D_NUM_PCS, SN_CHANGE);
    EXPECT_EQ(s->PerformAction(), 1);
    EXPECT_EQ(s->Controls().GetText(0, IDC3D_NUM_PCS), "1");
    EXPECT_TRUE(f.hooks.boxes.empty());
}

TEST(Ana3DRegDlg, TwoCrossValidationSegmentsAreRefusedEvenWhenSilent)
{
    Fixture f(10);
    auto s = f.Open();
    // A copy, unlike the reference taken in the limit test: the settings below go into the object
    // handed to the check and leave the sheet's own validation alone.
    CCrossValidation cv = s->GetCrossValidation();
    cv.SetMethod(SS_SYS_111222333);
    cv.SetNumberOfSegments(2);
    f.hooks.boxes.clear();
    // Ten samples would fill two segments of five, so the refusal is about the number of segments
    // and not about a lack of samples.
    EXPECT_FALSE(s->CheckCrossValidation(cv, 15, false, true));
    EXPECT_TRUE(Shown(f.hooks, "to create cross validation segments"));
}

TEST(Ana3DRegDlg, OkStopsOnTheFirstBrokenRuleAndKeepsTheSheetOpen)
{
    struct Case {
        const char* sName;
        int nYSams;
        const char* sPriKeepOut;
        bool bNoValidation;
        const char* sMessage;
    };
    // Each case breaks one rule: 6 Y rows against 8 samples, keeping out 1-2 of three primary
    // variables so that one is left, and no validation method. In the Y row count, -1 means the
    // same number as the cube.
    const Case cases[] = {
        {"Y rows short", 6, "", false, "Number of Samples in Y Variable Set does not match with sample set"},
        {"one primary left", -1, "1-2", false,
         "N-way PLS requires that more than one Primary-variable is selected."},
        {"no validation", -1, "", true, "No validation method selected."},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so that no choice or box of the previous case carries over.
        Fixture f(8, 3, 4, c.nYSams);
        auto s = f.Open();
        if (*c.sPriKeepOut)
            Fixture::TypeKeepOut(*s, PAGE3D_PRIVARS, c.sPriKeepOut);
        if (c.bNoValidation) {
            // Set directly and without a click command, so the sheet gets no chance to react
            // before OK looks at the checks.
            s->Controls().SetCheck(0, IDC3R_CROSSVAL, 0);
            s->Controls().SetCheck(0, IDC3R_TESTSET, 0);
        }
        f.hooks.boxes.clear();
        s->OnCommand(0, SHEET_IDOK, SN_CLICKED);
        EXPECT_TRUE(Shown(f.hooks, c.sMessage)) << c.sName;
        EXPECT_FALSE(s->IsEnded()) << c.sName;
        // A refused OK must leave no half-made calculator behind for the caller.
        EXPECT_EQ(s->GetCalculator(), nullptr) << c.sName;
    }
}

TEST(Ana3DRegDlg, DuplicateYSampleNamesAskAtOnceAndNoGoesBackToRowNumbers)
{
    Fixture f;
    auto s = f.Open();
    ASSERT_FALSE(f.y->GetSamPropsList().empty());
    // The name of the first row is copied onto the second through the matrix info. The test relies
    // on this reaching the table's own sample names, since the sheet reads the duplicate from
    // there.
    std::unique_ptr<CMatrixInfo> mi = f.y->CreateMatrixInfo(0, false);
    (*mi->GetRowNames())[1]->SetName((*mi->GetRowNames())[0]->GetName());
    // Queued beforehand, because the question comes up inside the command itself and not at OK.
    f.hooks.AnswerNextBox(plat::IDNO);
    s->OnCommand(PAGE3D_SAMPLES, IDC3D_MATCH_NAMES, SN_CLICKED);
    EXPECT_TRUE(Shown(f.hooks, "Matching Y-samples by name is not possible"));
    EXPECT_EQ(s->Controls().GetCheck(PAGE3D_SAMPLES, IDC3D_MATCH_ROWS), 1);
    EXPECT_EQ(s->Controls().GetCheck(PAGE3D_SAMPLES, IDC3D_MATCH_NAMES), 0);
}

TEST(Ana3DRegDlg, AConstantPrimaryVariableKeptOutRepeatsTheChecksOnce)
{
    // With four secondary variables to each primary one, primary variable 2 takes columns 5 to 8,
    // which is 4 + s for s from 1 to 4.
    Fixture f;
    // Primary variable 2 holds one value in every sample and secondary variable.
    for (int s = 1; s <= 4; ++s)
        for (int n = 1; n <= 8; ++n)
            f.x->GetRawDataMatrix()->SetValue(3.0f, 4 + s, n, f.x->GetRawDataMatrix()->GetStartPln());
    auto s = f.Open();
    s->GetCrossValidation().SetMethod(SS_FULL);
    // Yes lets the constant variable be kept out. Two of three primary variables remain, which
    // still meets the rule of more than one.
    f.hooks.AnswerNextBox(plat::IDYES);
    s->Controls().SetText(0, IDC3D_NUM_PCS, "2");
    s->OnCommand(0, SHEET_IDOK, SN_CLICKED);
    int nAsked = 0;
    for (const auto& b : f.hooks.boxes)
        nAsked += b.text.find("primary x-variable set contains constant") != std::string::npos;
    // Keeping out the variable sends OK through its checks again; the second pass must neither
    // find it constant again nor repeat the question.
    EXPECT_EQ(nAsked, 1);
    ASSERT_TRUE(s->IsEnded());
    EXPECT_EQ(s->GetResult(), plat::IDOK);
    // After OK the kept-out sets hold positions within their sets.
    EXPECT_EQ(s->GetPriKeepOut().GetIntervalString(-1), "2");
    // The sheet hands out a base pointer, so the cast also proves that the right kind of
    // calculator was made.
    auto* calc = dynamic_cast<CRes3DPLSData*>(s->GetCalculator());
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->GetModel().GetNumPCs(), 2);
    EXPECT_EQ(calc->GetModel().GetValidationMethod(), VAL_METHOD_CROSS);
    // Full cross validation makes one segment for each sample, so 8 samples give 8 segments.
    EXPECT_EQ(calc->GetModel().GetNumCVS(), 8);
    EXPECT_EQ(calc->GetModel().GetCenteringMethod(), MC_MEAN);
    EXPECT_EQ(calc->GetModel().GetYDataName(), "/data/y.00D");
}

TEST(Ana3DRegDlg, AReadFailureFailsTheScanInsteadOfPassingOnPartialData)
{
    Fixture f;
    auto s = f.Open();
    std::vector<float> v;
    // 999 lies far outside the table, so the read fails. The call returns false and the sheet also
    // remembers the failure.
    EXPECT_FALSE(s->GetMatrixData(0, true, 999, nullptr, v));
    EXPECT_TRUE(s->HasReadFailure());
    EXPECT_FALSE(f.hooks.boxes.empty());
    // An empty row subset makes no column constant.
    CSet found;
    // With no rows to compare, every column would count as constant by default; the scan has to
    // answer no instead.
    EXPECT_FALSE(s->FindConstantVectors(0, CSet("1-3"), found, CSet()));

    // The Y table loses its second column after it was chosen: OK's scans cannot read it, and
    // the sheet refuses OK instead of passing checks on what it did read.
    Fixture g;
    // A second sheet on a fixture of its own, because the first one already carries a read
    // failure.
    auto t = g.Open();
    t->GetCrossValidation().SetMethod(SS_FULL);
    t->Controls().SetText(0, IDC3D_NUM_PCS, "2");
    // The sheet chose its Y variables while there were two columns, so its set still names one
    // that is now gone.
    g.y->GetRawDataMatrix()->DeleteColVector(g.y->GetRawDataMatrix()->GetEndCol());
    g.hooks.boxes.clear();
    t->OnCommand(0, SHEET_IDOK, SN_CLICKED);
    EXPECT_TRUE(Shown(g.hooks, "Unable to read the data of the analysis"));
    EXPECT_TRUE(t->HasReadFailure());
    EXPECT_FALSE(t->IsEnded());
    EXPECT_EQ(t->GetCalculator(), nullptr);
}

TEST(Ana3DTasks, TheManagerHandsThePrimaryAndSecondarySetsAndTheYTable)
{
    Fixture f;
    CAna3DRegDlg sheet(f.x.get());
    // Takes the place of the modal loop: the manager opens the sheet, and this function plays the
    // user up to OK and returns the result.
    CSheetModel::SetRunner([&](CSheetModel& m) {
        m.OnInitDialog();
        Fixture::ChooseY(sheet, 0);
        sheet.GetCrossValidation().SetMethod(SS_FULL);
        sheet.Controls().SetText(0, IDC3D_NUM_PCS, "2");
        m.OnCommand(0, SHEET_IDOK, SN_CLICKED);
        return m.GetResult();
    });
    CStd3DAnalInfoManager manager(&sheet, f.x.get(), "CUBE");
    EXPECT_EQ(manager.LaunchAnalysisDialog(), 1);
    // The runner is shared by all sheets and holds references to this test's locals, so it must be
    // reset before they go. The checks before it are EXPECT and not ASSERT, so this line is
    // reached even when they fail.
    CSheetModel::SetRunner({});
    EXPECT_NE(manager.GetResData(), nullptr);
    EXPECT_EQ(manager.m_pRawYData, f.y.get());
    // Nothing was kept out, so the sets are complete: 3 primary variables, 4 secondary variables
    // and 2 Y columns.
    EXPECT_EQ(manager.GetXVarSet().GetIntervalString(-1), "1-3");
    EXPECT_EQ(manager.GetSecXVarSet().GetIntervalString(-1), "1-4");
    EXPECT_EQ(manager.GetYVarSet().GetIntervalString(-1), "1-2");
    // Only this one bit is tested; the others may have any value.
    EXPECT_NE(manager.m_nModifiedFlags & 0x8000, 0);
}
