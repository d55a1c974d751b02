// The transformation dialogs' own fields: the spins and their steps, the refusals of OK with the
// field that gets the focus, and the members the opener reads.

#include "editdlgs/TransformDlgs.h"

#include "EditDlgsFixture.h"
#include "support/EnvScope.h"

using namespace editdlgs_test;

namespace {

/// What a case does to a dialog: type into an edit (then leave it), type it key by key (the text
/// growing by one character at a time, the field not left), leave a field, step a spin, click.
struct SAction {
    // Type, Keys, Leave and Combo name the control acted on itself, while Spin takes the id of the
    // spin control, not of its edit.
    enum { Type, Keys, Leave, Spin, Click, Combo } kind;
    int32_t nId;
    std::string sText;
    // The signed step for Spin and the entry chosen, counted from 0, for Combo; the other kinds
    // ignore it.
    int nStep = 0;
};
SAction Type(int32_t n, std::string s)
{
    return {SAction::Type, n, std::move(s)};
}
SAction Keys(int32_t n, std::string s)
{
    return {SAction::Keys, n, std::move(s)};
}
SAction Leave(int32_t n)
{
    return {SAction::Leave, n, {}};
}
SAction Spin(int32_t n, int nStep)
{
    return {SAction::Spin, n, {}, nStep};
}
SAction Click(int32_t n)
{
    return {SAction::Click, n, {}};
}
SAction Combo(int32_t n, int nSel)
{
    return {SAction::Combo, n, {}, nSel};
}
void Do(CEditScopeDlg& d, const std::vector<SAction>& actions)
{
    // The results of the calls are dropped on purpose: a refusal shows in the message boxes, the
    // focus request or the field's text, which the tests then check.
    for (const SAction& a : actions) {
        switch (a.kind) {
        case SAction::Type:
            d.OnTextChanged(a.nId, a.sText);
            d.OnLeaveField(a.nId);
            break;
        case SAction::Keys:
            // "25" arrives as "2" and then "25", so the dialog sees the unfinished number on the
            // way. An empty text sends nothing.
            for (size_t n = 1; n <= a.sText.size(); ++n)
                d.OnTextChanged(a.nId, a.sText.substr(0, n));
            break;
        case SAction::Leave:
            d.OnLeaveField(a.nId);
            break;
        case SAction::Spin:
            d.OnSpin(a.nId, a.nStep);
            break;
        case SAction::Click:
            d.OnClicked(a.nId);
            break;
        case SAction::Combo:
            d.OnComboSelect(a.nId, a.nStep);
            break;
        }
    }
}

} // namespace

TEST_F(EditDlgs, SGolaySpinsStepThroughOddWindows)
{
    // The dialog opens on 3 points, 1 on each side. An even number goes down to the odd one below:
    // 6 becomes 5, which leaves (5 - 1) / 2 = 2 on the left. With separate counts the window is
    // left + right + 1, so 0 and 4 give 5.
    const struct {
        std::vector<SAction> actions;
        const char* points;
        const char* left;
    } cases[] = {
        {{Spin(IDC_SG_POINTS_SPIN, 1)}, "5", "2"},
        {{Spin(IDC_SG_POINTS_SPIN, 1), Spin(IDC_SG_POINTS_SPIN, -1)}, "3", "1"},
        {{Type(IDC_SG_POINTS, "6")}, "5", "2"},
        {{Type(IDC_SG_POINTS, "1")}, "3", "1"},
        {{Spin(IDC_SG_POINTS_SPIN, -1)}, "3", "1"},
        // Separate counts: the smoothing points follow, the symmetric radio resets to 3.
        {{Click(IDC_SG_SEPARATE), Type(IDC_SG_LEFT, "0"), Type(IDC_SG_RIGHT, "4")}, "5", "0"},
        {{Click(IDC_SG_SEPARATE), Type(IDC_SG_LEFT, "4"), Click(IDC_SG_SYMMETRIC)}, "3", "1"},
        // A spin of a disabled edit does nothing.
        {{Spin(IDC_SG_LEFT_SPIN, 1)}, "3", "1"},
    };
    for (const auto& c : cases) {
        CDerivateSGolayDlg d;
        Open(d);
        EXPECT_EQ(d.GetText(IDC_SG_POINTS_TEXT), "The number of smoothing points is 3");
        Do(d, c.actions);
        EXPECT_EQ(d.GetText(IDC_SG_POINTS), c.points);
        EXPECT_EQ(d.GetText(IDC_SG_LEFT), c.left);
        // The sentence must agree with the points field after each case, including the ones that
        // set only the two sides.
        EXPECT_EQ(d.GetText(IDC_SG_POINTS_TEXT),
                  std::string("The number of smoothing points is ") + c.points);
    }
    CDerivateSGolayDlg d;
    Open(d);
    EXPECT_EQ(d.GetCaption(), "Savitzky Golay Derivatives");
    // The dialog opens with the symmetric choice, where the points field leads and the sides are
    // derived from it.
    EXPECT_FALSE(d.IsEnabled(IDC_SG_LEFT));
    EXPECT_FALSE(d.IsEnabled(IDC_SG_LEFT_SPIN));
    EXPECT_TRUE(d.IsEnabled(IDC_SG_POINTS));
    // The derivative and the smoothing dialog share their controls but not their limits; the
    // smoothing dialog, below, stops at 10000.
    EXPECT_EQ(d.Control(IDC_SG_POINTS_SPIN)->nMax, 32000);
    CSmoothSGolayDlg s;
    Open(s);
    EXPECT_EQ(s.Control(IDC_SG_POINTS_SPIN)->nMax, 10000);
    EXPECT_EQ(s.Control(IDC_SG_POLY_SPIN)->nMax, 12);
}

// Typed key by key, a number keeps its digits until the field is left: 11 does not become 31 on
// the way (a 1 alone would be corrected to 3), and the window below follows what it will give.
TEST_F(EditDlgs, SGolayPointsTypedKeyByKeyAreCorrectedWhenTheFieldIsLeft)
{
    // The field and the sentence part ways only while the typing goes on: "10" stays in the field
    // while the sentence already shows 9 and the left side 4. The spin in the last row starts from
    // that corrected 9 and steps by two, to 11.
    const struct {
        std::vector<SAction> actions;
        const char* points; ///< the field's text
        const char* shown;  ///< the number "The number of smoothing points is" shows
        const char* left;
    } cases[] = {
        {{Keys(IDC_SG_POINTS, "11"), Leave(IDC_SG_POINTS)}, "11", "11", "5"},
        {{Keys(IDC_SG_POINTS, "25"), Leave(IDC_SG_POINTS)}, "25", "25", "12"},
        {{Keys(IDC_SG_POINTS, "10"), Leave(IDC_SG_POINTS)}, "9", "9", "4"},
        {{Keys(IDC_SG_POINTS, "1"), Leave(IDC_SG_POINTS)}, "3", "3", "1"},
        // While the field is being typed in it shows what was typed.
        {{Keys(IDC_SG_POINTS, "1")}, "1", "3", "1"},
        {{Keys(IDC_SG_POINTS, "10")}, "10", "9", "4"},
        // A spin step corrects at once, from what was typed.
        {{Keys(IDC_SG_POINTS, "10"), Spin(IDC_SG_POINTS_SPIN, 1)}, "11", "11", "5"},
    };
    for (const auto& c : cases) {
        CSmoothSGolayDlg d;
        Open(d);
        Do(d, c.actions);
        EXPECT_EQ(d.GetText(IDC_SG_POINTS), c.points);
        EXPECT_EQ(d.GetText(IDC_SG_POINTS_TEXT), std::string("The number of smoothing points is ") + c.shown);
        EXPECT_EQ(d.GetText(IDC_SG_LEFT), c.left);
        // The typed points are split evenly, so the right side equals the left.
        EXPECT_EQ(d.GetText(IDC_SG_RIGHT), c.left);
    }
    // OK with the field still in hand takes the corrected window.
    MakeTable(4, 30);
    CSmoothSGolayDlg d;
    Open(d);
    // No Leave follows, so the correction has to come from OK itself: 12 becomes 11, with 5 points
    // on each side. The table of 30 variables leaves room for it, as the points must be fewer than
    // the variables.
    Do(d, {Keys(IDC_SG_POINTS, "12")});
    ASSERT_TRUE(d.OnOK(true)) << LastBox();
    EXPECT_EQ(d.nLeftPoints, 5);
    EXPECT_EQ(d.nRightPoints, 5);
    EXPECT_EQ(d.GetText(IDC_SG_POINTS), "11");
}

// The gap and segment fields of the gap derivatives likewise: typed key by key, 25 stays 25 (a 2
// alone would be made the odd 3 and the 5 added after it).
TEST_F(EditDlgs, GapFieldsTypedKeyByKeyAreCorrectedWhenTheFieldIsLeft)
{
    // A wide table keeps the limit on the gap out of the way, so that only the rule for odd
    // numbers changes what is typed.
    MakeTable(4, 90);
    // The order of the derivative decides which field must be odd. Entries 0 and 2, the 1st and
    // 3rd derivative, need an odd gap, so 24 becomes 25. Entry 1, the 2nd, leaves a gap of 24 or
    // 22 as it is, but in the gap-segment dialog it needs an odd segment, so 22 becomes 23. The
    // correction goes up here, where the smoothing points go down.
    const struct {
        bool bGapSegment;
        int nOrder; ///< combo entry
        int32_t nField;
        const char* typed;
        const char* after; ///< the text once the field is left
    } cases[] = {
        {false, 0, IDC_GAP, "25", "25"},    {false, 0, IDC_GAP, "24", "25"},
        {false, 2, IDC_GAP, "27", "27"},    {false, 1, IDC_GAP, "24", "24"},
        {true, 0, IDC_GAP, "25", "25"},     {true, 0, IDC_GAP, "12", "13"},
        {true, 1, IDC_SEGMENT, "25", "25"}, {true, 1, IDC_SEGMENT, "22", "23"},
        {true, 1, IDC_GAP, "22", "22"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bGapSegment ? "gap-segment " : "Norris gap ") + c.typed);
        CDerivateNorrisGapDlg gap;
        CDerivateGapSegmentDlg seg;
        // Both dialogs are built for each case and only one is used. The cast gives the two
        // branches of the choice a common base type.
        CEditScopeDlg& d = c.bGapSegment ? static_cast<CEditScopeDlg&>(seg) : gap;
        Open(d);
        // The order goes first: it sets the rule for the fields, and in the gap-segment dialog a
        // change of order puts both back to 1.
        Do(d, {Combo(IDC_SG_DERIV_ORDER, c.nOrder), Keys(c.nField, c.typed)});
        EXPECT_EQ(d.GetText(c.nField), c.typed) << "the field keeps what is typed";
        Do(d, {Leave(c.nField)});
        EXPECT_EQ(d.GetText(c.nField), c.after);
    }
    // OK with the gap still in hand takes the corrected gap.
    CDerivateNorrisGapDlg d;
    Open(d);
    Do(d, {Combo(IDC_SG_DERIV_ORDER, 0), Keys(IDC_GAP, "24")});
    ASSERT_TRUE(d.OnOK(true)) << LastBox();
    // The field was not left, so it was OK that made 24 into 25.
    EXPECT_EQ(d.nGapSize, 25);
}

TEST_F(EditDlgs, SGolayRefusalsWithTheirFocus)
{
    // Five variables meet a window of five points head on: the points must be fewer than the
    // variables, so an equal number is refused.
    AddVarSet("Five", "1-5");
    const char* kPoints = "You have selected 5 variable(s).\nThe smoothing points must be less than this "
                          "number.\nPlease retype";
    const char* kSum =
        "You have selected 5 variable(s).\nThe sum of left side and right side points + 1 must be "
        "less than this number.\nPlease retype";
    // Most rows sit right at a limit. Order 7 is not less than 7 points, 0 + 4 + 1 is not less
    // than 5 variables, and order 2 is more than the 0 + 1 side points. Combo entry 2 is the 3rd
    // derivative, above the polynomial order of 2 that the dialog opens with. The message and the
    // focus follow the radio: the points field for a symmetric window, the left side for separate
    // counts.
    const struct {
        bool bDeriv;
        const char* varSet;
        std::vector<SAction> actions;
        const char* message; // "" passes
        int32_t nFocus;
        bool bSelectAll;
    } cases[] = {
        {true,
         "",
         {Type(IDC_SG_POINTS, "7"), Type(IDC_SG_POLY, "7")},
         "Order must be less than smoothing points. Please retype",
         IDC_SG_POLY,
         true},
        {true, "Five", {Type(IDC_SG_POINTS, "5")}, kPoints, IDC_SG_POINTS, false},
        {true,
         "Five",
         {Click(IDC_SG_SEPARATE), Type(IDC_SG_LEFT, "0"), Type(IDC_SG_RIGHT, "4")},
         kSum,
         IDC_SG_LEFT,
         true},
        {true,
         "",
         {Combo(IDC_SG_DERIV_ORDER, 2)},
         "Derivation order must be less than or equal the polynomial order. Please retype",
         IDC_SG_POLY,
         true},
        {true,
         "",
         {Type(IDC_SG_POLY, "13")},
         "The polynomial order must be between 0 and 12. Please retype",
         IDC_SG_POLY,
         true},
        {true,
         "",
         {Click(IDC_SG_SEPARATE), Type(IDC_SG_LEFT, "0"), Type(IDC_SG_RIGHT, "1"), Type(IDC_SG_POLY, "2")},
         "Order must be less than or equal the sum of left side and right side points. Please retype",
         IDC_SG_POLY,
         true},
        {true, "", {}, "", 0, false},
        {false, "", {}, "", 0, false}, // order 0 and three points: a moving window
    };
    for (const auto& c : cases) {
        std::unique_ptr<CSGolayDlgBase> d;
        if (c.bDeriv)
            d = std::make_unique<CDerivateSGolayDlg>();
        else
            d = std::make_unique<CSmoothSGolayDlg>();
        Open(*d, c.varSet);
        Do(*d, c.actions);
        // Counted after the actions, so that a box shown while typing is not taken for one from
        // OK.
        const size_t n = Boxes();
        const bool bOk = d->OnOK(true);
        EXPECT_EQ(bOk, std::string(c.message).empty()) << c.message;
        if (!bOk) {
            EXPECT_EQ(LastBox(), c.message);
            EXPECT_EQ(d->GetFocusRequest(), c.nFocus) << c.message;
            // The selection starts at 0 when the whole text is marked; the refusal of the points
            // field asks for the focus without that.
            EXPECT_EQ(d->GetFocusSelFrom() == 0, c.bSelectAll) << c.message;
        } else {
            EXPECT_EQ(Boxes(), n);
        }
    }
    CDerivateSGolayDlg ok;
    Open(ok);
    // One spin step takes the window from 3 to 5 points, 2 on each side, and combo entry 1 is the
    // 2nd derivative. The polynomial order is left at 2, which is just enough for it.
    Do(ok, {Spin(IDC_SG_POINTS_SPIN, 1), Combo(IDC_SG_DERIV_ORDER, 1)});
    ASSERT_TRUE(ok.OnOK(true));
    EXPECT_EQ(ok.nDerivOrder, 2);
    EXPECT_EQ(ok.nLeftPoints, 2);
    EXPECT_EQ(ok.nRightPoints, 2);
    EXPECT_EQ(ok.nPolyOrder, 2);
    EXPECT_EQ(ok.sVarSetName, "All Variables");
}

TEST_F(EditDlgs, DerivativeTestsCellsFirstSmoothingTheOrderFirst)
{
    // Both dialogs get two reasons to refuse, a missing cell and an order of 13. Only the first
    // check that fails shows its message, so the text tells which of them runs first.
    SetMissing(1, 1);
    CDerivateSGolayDlg d;
    Open(d);
    Do(d, {Type(IDC_SG_POLY, "13")});
    EXPECT_FALSE(d.OnOK(true));
    EXPECT_EQ(LastBox(), kDerivCellRefusal);
    CSmoothSGolayDlg s;
    Open(s);
    Do(s, {Type(IDC_SG_POLY, "13")});
    EXPECT_FALSE(s.OnOK(true));
    EXPECT_EQ(LastBox(), "The polynomial order must be between 0 and 12. Please retype");
}

TEST_F(EditDlgs, NorrisNormalisesSegmentAndDifference)
{
    // The difference follows the segment as segment - 1. A typed segment of 4 goes down to 3 with
    // difference 2, and a difference of 5 typed beside a segment of 9 is put back to 8. The spin
    // moves the segment by two, so the last row goes 3, 5, 7, 5.
    const struct {
        std::vector<SAction> actions;
        const char* segment;
        const char* difference;
    } cases[] = {
        {{Type(IDC_SEGMENT, "4")}, "3", "2"},
        {{Type(IDC_SEGMENT, "9")}, "9", "8"},
        {{Type(IDC_SEGMENT, "9"), Type(IDC_DIFFERENCE, "5")}, "9", "8"},
        {{Spin(IDC_SEGMENT_SPIN, 1)}, "5", "4"},
        {{Spin(IDC_SEGMENT_SPIN, 1), Spin(IDC_SEGMENT_SPIN, 1), Spin(IDC_SEGMENT_SPIN, -1)}, "5", "4"},
    };
    for (const auto& c : cases) {
        CDerivateNorrisDlg d;
        Open(d);
        Do(d, c.actions);
        EXPECT_EQ(d.GetText(IDC_SEGMENT), c.segment);
        EXPECT_EQ(d.GetText(IDC_DIFFERENCE), c.difference);
    }
}

TEST_F(EditDlgs, TheDerivativeAndFilterLimitsOnTheVariableSet)
{
    // The sizes are chosen around the limits. Eight variables allow a Norris segment of 8 / 2 - 1
    // = 3, so the segment the dialog opens with passes and 5 is refused. Four variables fall just
    // short of the minimum of 5.
    AddVarSet("Eight", "1-8");
    AddVarSet("Six", "1-6");
    AddVarSet("Five", "1-5");
    AddVarSet("Four", "1-4");
    AddVarSet("Nine", "1-9");
    const char* kSegLimit = "The segment size should be less than or equal to (number of variables/2 - 1)";
    // With nine variables and the 2nd derivative the limit is 9 / (2 + 1) = 3: a segment and a gap
    // of 1 each stay under it, while a segment of 3 with a gap of 1 makes 4.
    const char* kGapSeg = "The Segment size + Gap size should be less than or equal to \"(Number of "
                          "Variables/(Derivative Order  + 1))\"";
    // Tells the loop which class to build; the last one, NorrisGap, is built in the default
    // branch.
    enum { Norris, Median, Gaussian, GapSeg, NorrisGap };
    const struct {
        int kind;
        const char* varSet;
        std::vector<SAction> actions;
        const char* message;
    } cases[] = {
        {Norris, "Eight", {}, ""},
        {Norris, "Eight", {Type(IDC_SEGMENT, "5")}, kSegLimit},
        {Norris, "Four", {}, "You must select at least 5 variables to perform Norris derivation"},
        {Median, "Eight", {}, ""},
        {Median, "Eight", {Type(IDC_FILTER_SEGMENT, "5")}, kSegLimit},
        {Median, "Six", {}, ""},
        {Median, "Six", {Type(IDC_FILTER_SEGMENT, "5")}, kSegLimit},
        {Median, "Five", {Type(IDC_FILTER_SEGMENT, "9")}, ""},
        {Median, "", {Type(IDC_FILTER_SEGMENT, "4")}, "The segment size should be odd number"},
        {Median,
         "",
         {Type(IDC_FILTER_SEGMENT, "1")},
         "The segment size should be grater than or equal to 3 "},
        {Gaussian, "Four", {}, "You must select at least 5 variables to perform Gaussian Filter Smoothing"},
        {GapSeg, "Nine", {}, ""},
        {GapSeg, "Nine", {Type(IDC_SEGMENT, "3")}, kGapSeg},
        {GapSeg, "Four", {}, "You must select at least 5 variables to perform Gap-Segment derivation"},
        {NorrisGap, "Four", {}, "You must select at least 5 variables to perform Norris-Gap derivation"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CEditScopeDlg> d;
        switch (c.kind) {
        case Norris:
            d = std::make_unique<CDerivateNorrisDlg>();
            break;
        case Median:
            d = std::make_unique<CMedianFilterDlg>();
            break;
        case Gaussian:
            d = std::make_unique<CGaussianFilterDlg>();
            break;
        case GapSeg:
            d = std::make_unique<CDerivateGapSegmentDlg>();
            break;
        default:
            d = std::make_unique<CDerivateNorrisGapDlg>();
        }
        // An empty set name opens the dialog on its default set.
        Open(*d, c.varSet);
        Do(*d, c.actions);
        const bool bOk = d->OnOK(true);
        EXPECT_EQ(bOk, std::string(c.message).empty())
            << d->GetCaption() << " " << c.varSet << " " << c.message;
        if (!bOk) {
            EXPECT_EQ(LastBox(), c.message);
        }
    }
}

TEST_F(EditDlgs, FewVariablesComeBeforeTheCellTest)
{
    // The dialog has two grounds for refusal, too few variables and a missing cell inside the set.
    // The message shows that the count is checked first.
    AddVarSet("Four", "1-4");
    SetMissing(2, 2);
    CDerivateNorrisDlg d;
    Open(d, "Four");
    EXPECT_FALSE(d.OnOK(true));
    EXPECT_EQ(LastBox(), "You must select at least 5 variables to perform Norris derivation");
}

TEST_F(EditDlgs, NorrisGapKeepsOddGapsUnderTheLimit)
{
    MakeTable(4, 20);
    AddVarSet("One", "3");
    CDerivateNorrisGapDlg d;
    Open(d);
    // The dialog opens on the 2nd derivative, so the 1st has to be chosen before the limit worked
    // out below applies.
    EXPECT_EQ(d.GetCurSel(IDC_SG_DERIV_ORDER), 1);
    d.OnComboSelect(IDC_SG_DERIV_ORDER, 0); // 1st derivative: limit (20 - 1 - 1) / 1 = 18
    EXPECT_EQ(d.Control(IDC_GAP_SPIN)->nMax, 18);
    EXPECT_EQ(d.GetText(IDC_GAP), "1");
    // 18 is within the limit but even. Going up would give 19, beyond the limit, so the field ends
    // at 17.
    Do(d, {Type(IDC_GAP, "18")});
    EXPECT_EQ(d.GetText(IDC_GAP), "17");
    // The spin moves by two from 3 to 5 and so stays on odd gaps.
    Do(d, {Type(IDC_GAP, "3"), Spin(IDC_GAP_SPIN, 1)});
    EXPECT_EQ(d.GetText(IDC_GAP), "5");
    EXPECT_TRUE(d.OnOK(true));
    EXPECT_EQ(d.nDerivOrder, 1);
    EXPECT_EQ(d.nGapSize, 5);

    // A set of one variable keeps the gap's range at 0 and above.
    CDerivateNorrisGapDlg one;
    // Sets are numbered from 1, so the size of the list is the number of the last one, which is
    // One. This comes after the OK above, because OK stores its own choice as the default.
    table->SetDefXVarSet(int32_t(table->GetVarSets().size()));
    Open(one);
    EXPECT_EQ(one.VarCombo().GetSelectedSetName(), "One");
    // With one variable the count 1 - 1 - 1 is negative; both ends of the range are held at 0
    // instead.
    EXPECT_EQ(one.Control(IDC_GAP_SPIN)->nMin, 0);
    EXPECT_EQ(one.Control(IDC_GAP_SPIN)->nMax, 0);
}

TEST_F(EditDlgs, GapSegmentKeepsTheSegmentOddForEvenOrders)
{
    // Nine variables give the spin its end at 3, the same 9 / 3 as the limit on segment plus gap.
    MakeTable(4, 9);
    CDerivateGapSegmentDlg d;
    Open(d);
    EXPECT_EQ(d.GetText(IDC_SEGMENT), "1");
    EXPECT_EQ(d.Control(IDC_SEGMENT_SPIN)->nMax, 3);
    // A step from 1 goes to 3 and skips the even 2.
    Do(d, {Spin(IDC_SEGMENT_SPIN, 1)});
    EXPECT_EQ(d.GetText(IDC_SEGMENT), "3");
    Do(d, {Combo(IDC_SG_DERIV_ORDER, 0)}); // resets both to 1
    EXPECT_EQ(d.GetText(IDC_SEGMENT), "1");
    EXPECT_EQ(d.GetText(IDC_GAP), "1");
}

TEST_F(EditDlgs, MovingAverageStepsByTwoAndTakesAnySize)
{
    // Even input goes down to the odd number below, 0 is raised to the smallest window of 3, and
    // 40001 is cut to 32001, the largest.
    const struct {
        std::vector<SAction> actions;
        const char* segment;
    } cases[] = {
        {{Type(IDC_SEGMENT, "4")}, "3"},
        {{Type(IDC_SEGMENT, "0")}, "3"},
        {{Spin(IDC_SEGMENT_SPIN, 1)}, "5"},
        {{Type(IDC_SEGMENT, "40001")}, "32001"},
    };
    for (const auto& c : cases) {
        CSmoothMovAvgDlg d;
        Open(d);
        Do(d, c.actions);
        EXPECT_EQ(d.GetText(IDC_SEGMENT), c.segment);
    }
    CSmoothMovAvgDlg d;
    Open(d);
    // A window this wide is taken as typed and reaches nSegmentSize unchanged.
    Do(d, {Type(IDC_SEGMENT, "99")});
    EXPECT_TRUE(d.OnOK(true));
    EXPECT_EQ(d.nSegmentSize, 99);

    CMedianFilterDlg m;
    Open(m);
    // The median dialog steps by two like the moving average, but it leaves a typed even number
    // alone; OK refuses it with a message instead.
    Do(m, {Spin(IDC_FILTER_SEGMENT_SPIN, 1)});
    EXPECT_EQ(m.GetText(IDC_FILTER_SEGMENT), "5");
    Do(m, {Type(IDC_FILTER_SEGMENT, "4")});
    EXPECT_EQ(m.GetText(IDC_FILTER_SEGMENT), "4"); // stays until OK
}

TEST_F(EditDlgs, NormalizePeakFollowsTheVariableSet)
{
    // Twelve variables, of which the set Mid takes the five from 5 to 9, so a position in the set
    // and a number in the table never coincide.
    MakeTable(4, 12);
    AddVarSet("Mid", "5-9");
    CNormalizeDlg d;
    // The names are set before the dialog opens, as the text beside the peak field is looked up in
    // them.
    d.cVarNames = test::Numbered("V", 12);
    Open(d);
    EXPECT_FALSE(d.IsEnabled(IDC_NORM_PEAK_VAR));
    EXPECT_FALSE(d.IsEnabled(IDC_NORM_PEAK_SPIN));
    d.OnClicked(IDC_NORM_PEAK);
    EXPECT_TRUE(d.IsEnabled(IDC_NORM_PEAK_VAR));
    EXPECT_TRUE(d.IsEnabled(IDC_NORM_SELECT));
    d.OnClicked(IDC_NORM_MEAN);
    EXPECT_FALSE(d.IsEnabled(IDC_NORM_SELECT));
    d.OnClicked(IDC_NORM_PEAK);

    // SelectString only moves the combo. The dialog learns of the change through OnSetComboChange,
    // which puts the peak back to the first variable of the set, V5.
    const int nMid = d.VarCombo().SelectString(-1, "Mid|");
    d.OnSetComboChange(IDC_EDLG_VARSET_COMBO, nMid);
    EXPECT_EQ(d.GetText(IDC_NORM_PEAK_VAR), "1");
    EXPECT_EQ(d.GetText(IDC_NORM_PEAK_NAME), "V5");
    // The field counts within the set: position 2 of 5-9 is variable 6.
    Do(d, {Type(IDC_NORM_PEAK_VAR, "2")});
    EXPECT_EQ(d.GetText(IDC_NORM_PEAK_NAME), "V6");
    Do(d, {Type(IDC_NORM_PEAK_VAR, "0")});
    EXPECT_EQ(d.GetText(IDC_NORM_PEAK_VAR), "1");
    // Mid has five members, so 9 is cut to 5; the spin below then goes from that last position
    // round to 1.
    Do(d, {Type(IDC_NORM_PEAK_VAR, "9")});
    EXPECT_EQ(d.GetText(IDC_NORM_PEAK_VAR), "5");
    Do(d, {Spin(IDC_NORM_PEAK_SPIN, 1)}); // wraps
    EXPECT_EQ(d.GetText(IDC_NORM_PEAK_VAR), "1");

    // Select... answers a table variable; the field holds its position in the set.
    scope->picks.push_back(CSet("7"));
    // The click takes the variable waiting in the scope's picks. Variable 7 is the third member of
    // 5-9, so the field shows 3.
    d.OnClicked(IDC_NORM_SELECT);
    EXPECT_EQ(d.GetText(IDC_NORM_PEAK_VAR), "3");
    EXPECT_EQ(d.GetText(IDC_NORM_PEAK_NAME), "V7");
    Do(d, {Type(IDC_NORM_PEAK_VAR, "2")});
    // The missing cell lies in variable 6, the peak variable itself.
    SetMissing(6, 1); // missing cells are accepted
    ASSERT_TRUE(d.OnOK(true));
    EXPECT_EQ(d.nNormType, 5);
    // The peak is handed over twice: nPeakVar is the position in the set and nPeakVarNo the number
    // in the table, 5 + 2 - 1 = 6.
    EXPECT_EQ(d.nPeakVar, 2);
    EXPECT_EQ(d.nPeakVarNo, 6);
}

TEST_F(EditDlgs, NoiseRangesWithTheFieldSelected)
{
    // Both ends of the proportional range, 0 and 100, are allowed, and so is an additive value of
    // 0; only values beyond them are refused.
    const struct {
        const char* prop;
        const char* add;
        const char* message;
        int32_t nFocus;
    } cases[] = {
        {"100", "0", "", 0},
        {"0", "0", "", 0},
        {"100.5", "0", "Please enter a proportional noise value between   0.0 and 100.0", IDC_NOISE_PROP},
        {"3", "-1", "Please enter a SDev value for additive noise above   0.0", IDC_NOISE_ADD},
    };
    for (const auto& c : cases) {
        CNoiseDlg d;
        Open(d);
        EXPECT_EQ(d.GetInitialFocus(), IDC_NOISE_PROP);
        EXPECT_EQ(d.GetText(IDC_NOISE_PROP), "3");
        // The fields are typed into but not left, so it is OK that has to read and check both of
        // them.
        d.OnTextChanged(IDC_NOISE_PROP, c.prop);
        d.OnTextChanged(IDC_NOISE_ADD, c.add);
        const bool bOk = d.OnOK(true);
        EXPECT_EQ(bOk, std::string(c.message).empty()) << c.prop;
        if (!bOk) {
            EXPECT_EQ(LastBox(), c.message);
            EXPECT_EQ(d.GetFocusRequest(), c.nFocus);
            EXPECT_EQ(d.GetFocusSelFrom(), 0);
        }
    }
}

// A number field of an editor's dialog refuses a number typed with the decimal comma of the
// desktop, and says that the point is the decimal sign there; the field keeps the focus.
TEST_F(EditDlgs, ANumberWithTheDesktopsCommaIsRefusedSayingWhy)
{
    if (!test::LocaleInstalled("de_DE.UTF-8") || !test::LocaleInstalled("en_US.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 and en_US.UTF-8 are needed (scripts/install-deps.sh installs them)";
    // The same text is refused on both desktops. The explanation is added only where the comma is
    // the desktop's own decimal sign; elsewhere "2,5" is merely not a number.
    const struct {
        const char* locale;
        const char* message;
    } desktops[] = {
        {"de_DE.UTF-8",
         "Please enter a number.\n\nThe decimal sign of numbers here is the point, not the comma "
         "of your desktop's language settings: type 2.5 for 2,5."},
        {"en_US.UTF-8", "Please enter a number."},
    };
    for (const auto& k : desktops) {
        // Declared before the dialog, so the dialog is opened, used and destroyed under this
        // locale.
        test::CDesktopLocaleScope desktop(k.locale);
        CNoiseDlg d;
        Open(d);
        d.OnTextChanged(IDC_NOISE_PROP, "2,5");
        EXPECT_FALSE(d.OnOK(true)) << k.locale;
        EXPECT_EQ(LastBox(), k.message);
        EXPECT_EQ(d.GetFocusRequest(), IDC_NOISE_PROP);
        // The member keeps the 3 it opened with, so the text was not read in part as 2.
        EXPECT_FLOAT_EQ(d.fPropNoise, 3.0f) << "nothing taken";
    }
}

TEST_F(EditDlgs, SpectroscopicStatesFollowTheRadio)
{
    CSpecTransDlg d;
    Open(d);
    EXPECT_FALSE(d.IsEnabled(IDC_SPEC_UNIT_IN_NAME));
    // This choice turns the unit box on and checks it, and takes the sample set and its Define
    // button out of use.
    d.OnClicked(IDC_SPEC_WN_NM);
    EXPECT_TRUE(d.IsEnabled(IDC_SPEC_UNIT_IN_NAME));
    EXPECT_TRUE(d.IsChecked(IDC_SPEC_UNIT_IN_NAME));
    EXPECT_FALSE(d.IsEnabled(IDC_EDLG_SAMSET_COMBO));
    EXPECT_FALSE(d.IsEnabled(IDC_EDLG_DEFINE_SAMSET));
    d.OnClicked(IDC_SPEC_ABS_REFL);
    EXPECT_FALSE(d.IsEnabled(IDC_SPEC_UNIT_IN_NAME));
    // Going to another radio clears the check as well as disabling the box, so the earlier choice
    // does not linger.
    EXPECT_FALSE(d.IsChecked(IDC_SPEC_UNIT_IN_NAME));
    EXPECT_TRUE(d.IsEnabled(IDC_EDLG_SAMSET_COMBO));
}

TEST_F(EditDlgs, BaselineKeysBecomeTheSetsVariables)
{
    MakeTable(4, 30);
    // The set starts at variable 11, so a key in the dialog and the variable it stands for differ
    // by 10.
    AddVarSet("Tens", "11-20");
    AddVarSet("Split", "1-10,21-30");
    CBaselineDlg d;
    // Set before Open: the dialog takes its opening state from the member.
    d.m_bOffset = true;
    d.m_cVarNames = test::Numbered("V", 30);
    Open(d, "Tens");
    EXPECT_TRUE(d.IsChecked(IDC_BASE_OFFSET));
    // The offset alone needs no key variables, so the fields stay off until the correction is
    // chosen.
    EXPECT_FALSE(d.IsEnabled(IDC_BASE_FIRST));
    EXPECT_FALSE(d.IsEnabled(IDC_BASE_GROUP));
    EXPECT_EQ(d.GetText(IDC_BASE_FIRST), "1");
    EXPECT_EQ(d.GetText(IDC_BASE_SECOND), "10");
    EXPECT_EQ(d.GetText(IDC_BASE_SECOND_NAME), "V20");
    d.OnClicked(IDC_BASE_CORRECTION);
    EXPECT_TRUE(d.IsEnabled(IDC_BASE_FIRST));
    // The keys are held within the set's ten positions: 0 becomes 1 and 99 becomes 10.
    Do(d, {Type(IDC_BASE_FIRST, "0"), Type(IDC_BASE_SECOND, "99")});
    EXPECT_EQ(d.GetText(IDC_BASE_FIRST), "1");
    EXPECT_EQ(d.GetText(IDC_BASE_SECOND), "10");
    ASSERT_TRUE(d.OnOK(true));
    // Offset and correction are both checked at this point, which gives type 2.
    EXPECT_EQ(d.GetBaselineType(), 2);
    // The keys 1 and 10 are turned into table numbers through the set, giving 11 and 20.
    EXPECT_EQ(d.m_nFirstVar, 11);
    EXPECT_EQ(d.m_nSecondVar, 20);

    // Two groups ask; Cancel stays. The offset alone asks nothing.
    CBaselineDlg s;
    s.m_bOffset = true;
    s.m_cVarNames = test::Numbered("V", 30);
    // Split leaves out variables 11 to 20, so its members form two separate groups.
    Open(s, "Split");
    s.OnClicked(IDC_BASE_CORRECTION);
    // The answer has to be waiting before OnOK is called, because the box opens inside it.
    hooks.AnswerNextBox(plat::IDCANCEL);
    EXPECT_FALSE(s.OnOK(true));
    EXPECT_NE(LastBox().find("two or more groups"), std::string::npos);
    // The second click takes the correction off again, and the same set then passes without a
    // question.
    s.OnClicked(IDC_BASE_CORRECTION);
    const size_t n = Boxes();
    EXPECT_TRUE(s.OnOK(true));
    EXPECT_EQ(Boxes(), n);
}

TEST_F(EditDlgs, BaselineAndCenterScaleRefusals)
{
    CBaselineDlg b;
    b.m_cVarNames = test::Numbered("V", 10);
    Open(b);
    // Neither box is checked, so OK stops although both sets are valid.
    EXPECT_FALSE(b.OnOK(true));
    EXPECT_EQ(LastBox(), "You have to select at least one transformation");
    // With one transformation chosen, the empty variable combo is the only ground left for a
    // refusal.
    b.OnClicked(IDC_BASE_OFFSET);
    b.VarCombo().SetCurSel(-1);
    EXPECT_FALSE(b.OnOK(true)); // an empty variable combo is refused, not an internal error
    EXPECT_EQ(LastBox(), kEdlgNoVarSet);
    EXPECT_TRUE(hooks.internalErrors.empty());

    CCenterScaleDlg c;
    Open(c);
    EXPECT_FALSE(c.OnOK(true));
    EXPECT_EQ(LastBox(), "You have to select at least one transformation");
    c.OnClicked(IDC_CS_SCALE);
    c.VarCombo().SetCurSel(-1);
    EXPECT_FALSE(c.OnOK(true));
    EXPECT_EQ(LastBox(), kEdlgNoVarSet);
    c.VarCombo().SetCurSel(0);
    EXPECT_TRUE(c.OnOK(true));
    // Scaling without centering is type 1.
    EXPECT_EQ(c.GetCenterScaleType(), 1);

    scope->lockedVars = CSet("1");
    CCenterScaleDlg l;
    // Centering is chosen before the dialog opens, so that the refusal comes from the locked
    // variable and not from the lack of a transformation.
    l.m_bMeanCenter = true;
    Open(l);
    EXPECT_FALSE(l.OnOK(true));
    EXPECT_EQ(LastBox(),
              "The selected sample(s) contain locked cells or levelled/mixture variables.\nCenter and "
              "Scale transformation cannot be performed on such data");
}
