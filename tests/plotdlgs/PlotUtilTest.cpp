// The utilities every plot page shares: set texts, name lists, the pane of a choice, the
// selection and picture tables, the preview's places and the checks with their error dialogs.

#include "ScriptedRequests.h"

#include "plotdlgs/PlotPage.h"
#include "plotdlgs/PlotUtil.h"
#include "sets/Set.h"
#include "store/SubOpt.h"
#include "support/ScriptedHooks.h"
#include "viewer/ViewerDoc.h"

#include <gtest/gtest.h>

namespace {

/// A page that counts its mappings and repaints.
class CProbePage : public CPlotPageModel, public IPlotPageView {
public:
    // The page attaches itself as its own view, so the repaints it asks for land in nRedraws
    // without a window.
    CProbePage() : CPlotPageModel(14001, "Probe") { AttachView(this); }
    void TakeOver(IPlotSelRecord&) override {}
    void MapSelToPlot() override { ++nMaps; }
    void FocusControl(int32_t) override {}
    void RedrawPreview() override { ++nRedraws; }
    int nMaps = 0, nRedraws = 0;

protected:
    // The check that pages normally do is replaced by a fixed answer, so the counters depend on
    // the utility under test and not on control contents.
    int PerformCheck(int32_t) override { return 1; }
    // The base wants a reference, so the flag needs storage that outlives the call. As a function
    // static it is shared by all probe pages; a page that left it set would hand it on to the next
    // one.
    bool& BusyFlag() override
    {
        static bool b = false;
        return b;
    }
};

} // namespace

TEST(PlotUtil, SetTexts)
{
    struct SCase {
        const char* what;
        std::string sIn;
        int32_t n;
        std::string sFirst, sNonEmpty;
    };
    // FirstInRange reduces the text to its smallest member, not the one written first: "5-8,2"
    // gives "2". EnsureNonEmpty puts in the number n when the text is empty or blank and otherwise
    // leaves it exactly as typed, without sorting it.
    const SCase cases[] = {
        {"members out of order", "5-8,2", 1, "2", "5-8,2"},
        {"empty", "", 1, "1", "1"},
        {"blanks", "   ", 1, "1", "1"},
        {"a range", "3-4", 1, "3", "3-4"},
    };
    for (const SCase& c : cases) {
        // Both functions edit their argument in place, so each gets its own copy of the input.
        std::string a = c.sIn, b = c.sIn;
        CPlotUtil::FirstInRange(a, c.n);
        CPlotUtil::EnsureNonEmpty(b, c.n);
        EXPECT_EQ(a, c.sFirst) << c.what;
        EXPECT_EQ(b, c.sNonEmpty) << c.what;
    }
}

TEST(PlotUtil, NextComponentFollowsAndWraps)
{
    struct SCase {
        const char* first;
        bool bKeep;
        std::string sSecond;
    };
    // With the range 1 to 5, 3 is followed by 4 and 5 wraps to 1. A first component outside the
    // range (7) or the keep flag leaves the second text alone, which the "x" put in beforehand
    // shows.
    const SCase cases[] = {{"3", false, "4"}, {"5", false, "1"}, {"7", false, "x"}, {"3", true, "x"}};
    for (const SCase& c : cases) {
        std::string s = "x";
        CPlotUtil::SetNextComponent(c.first, s, c.bKeep, 1, 5);
        EXPECT_EQ(s, c.sSecond) << c.first << (c.bKeep ? " kept" : "");
    }
}

TEST(PlotUtil, NameListsLeaveOutKeptOutNumbers)
{
    std::vector<std::string> names;
    for (int i = 1; i <= 10; ++i)
        names.push_back("v" + std::to_string(i));
    struct SCase {
        const char* kept;
        int32_t nCurrent;
        int32_t nSel;
        int32_t nCount;
    };
    // Keeping out 1-3 leaves v4 to v10, seven names, so list positions no longer equal variable
    // numbers. Number 6 sits at index 2; number 2 is itself kept out and the selection falls to
    // index 0, which is number 4. With all ten kept out the list is empty and the selection is -1.
    const SCase cases[] = {{"1-3", 2, 0, 7}, {"1-3", 6, 2, 7}, {"1-10", 6, -1, 0}};
    for (const SCase& c : cases) {
        CControlSupport ctl;
        ctl.Create(0, 44100);
        CPlotUtil::InitVarNameList(ctl, 0, 44100, 1, names, c.nCurrent, CSet(c.kept));
        EXPECT_EQ(ctl.GetCurSel(0, 44100), c.nSel) << c.kept << " " << c.nCurrent;
        EXPECT_EQ(ctl.GetItemCount(0, 44100), c.nCount);
        // A start value no variable can have: it shows that a failed lookup leaves the output
        // number untouched.
        int32_t n = -7;
        // Nothing selected gives no number (the box's names are all kept out).
        EXPECT_EQ(CPlotUtil::GetMatIndexFromName(ctl, 0, 44100, 1, n), c.nSel >= 0);
        // The number comes back from the selected name, not from the index: index 0 must give 4
        // and index 2 must give 6.
        EXPECT_EQ(n, c.nSel < 0 ? -7 : (c.nCurrent == 6 ? 6 : 4));
    }
}

TEST(PlotUtil, ChecksTellAndRefuse)
{
    test::ScriptedHooks hooks;
    pdlg_test::ScriptedRequests req;
    std::string s = "   ";
    EXPECT_FALSE(CPlotUtil::ValidateAtLeastOneSel(s, "component"));
    // The text is trimmed even when the check refuses it, so the caller is left with an empty
    // string and not with blanks.
    EXPECT_EQ(s, "");
    EXPECT_EQ(req.Last(), "14505 At least one component must be selected.");
    s = " 2 ";
    EXPECT_TRUE(CPlotUtil::ValidateAtLeastOneSel(s, "component"));
    EXPECT_EQ(s, "2");

    // 12 lies outside the used set 1-10. The refusal also overwrites the number with 1, so the
    // same variable passes when it is checked again below.
    int32_t n = 12;
    EXPECT_FALSE(CPlotUtil::ValidateUsedVector(1, n, CSet("1-10")));
    // This refusal arrives as a message box in the hooks, while the other checks of this test
    // answer through the scripted request dialogs.
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "The selected X-Variable, no. 12, was kept out of the analysis.\n"
                                   "The selected X-Variable must be among the used X-Variables (1-10).");
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(CPlotUtil::ValidateUsedVector(1, n, CSet("1-10")));

    // Refused because the flag is off and the text is empty; either one alone is enough to pass,
    // as the two calls below show.
    EXPECT_FALSE(CPlotUtil::ValidateVars(false, "", true));
    EXPECT_EQ(req.Last(), "14503 No X-variables have been selected");
    EXPECT_TRUE(CPlotUtil::ValidateVars(true, "", false));
    EXPECT_TRUE(CPlotUtil::ValidateVars(false, "1-3", false));
}

TEST(PlotUtil, CalibrationOrValidationAskedAgain)
{
    test::ScriptedHooks hooks;
    pdlg_test::ScriptedRequests req;
    struct SCase {
        const char* what;
        bool bOk, bCalTicked, bValTicked;
        bool bCal, bVal;
        int nMaps;
    };
    // The check returns false whenever both flags were clear on entry, even after OK with a tick,
    // so the caller has to come round again. OK copies the ticks back and maps and redraws the
    // page once, also with both clear; Cancel drops the ticks and touches nothing.
    const SCase cases[] = {
        {"OK after ticking Validation", true, false, true, false, true, 1},
        {"OK with both clear", true, false, false, false, false, 1},
        {"Cancel", false, true, true, false, false, 0},
    };
    for (const SCase& c : cases) {
        CProbePage page;
        req.bCalValOk = c.bOk;
        req.bCal = c.bCalTicked;
        req.bVal = c.bValTicked;
        bool bCal = false, bVal = false;
        EXPECT_FALSE(CPlotUtil::ValidateCalVal(page, bCal, bVal)) << c.what;
        EXPECT_EQ(bCal, c.bCal) << c.what;
        EXPECT_EQ(bVal, c.bVal) << c.what;
        EXPECT_EQ(page.nMaps, c.nMaps) << c.what;
        EXPECT_EQ(page.nRedraws, c.nMaps) << c.what;
    }
    bool bCal = true, bVal = false;
    // The number of dialogs shown so far. With Calibration already on the check must pass without
    // asking, so the count has to stay the same.
    const size_t nShown = req.shown.size();
    CProbePage page;
    EXPECT_TRUE(CPlotUtil::ValidateCalVal(page, bCal, bVal));
    EXPECT_EQ(req.shown.size(), nShown);
}

TEST(PlotUtil, PaneOfTheChoiceAndPreviewPlaces)
{
    test::ScriptedHooks hooks;
    // The end of this test provokes internal errors on purpose, and the run has to carry on past
    // them.
    hooks.SetContinueOnInternalError(true);
    struct SCase {
        int32_t nFormat;
        int nToggles;
        int32_t nPane;
        std::vector<std::array<int32_t, 3>> places; ///< size, x, y
    };
    // A single plot alternates between its own pane 4, drawn as a quarter, and the full view in
    // pane 0, so two toggles end where they began. The double format reports pane 1 and the quad
    // format pane 3, although the current pane was set to 4. Neighbouring pictures share one
    // pixel: 19 + 74 - 1 = 92 across and 19 + 55 - 1 = 73 down.
    const SCase cases[] = {
        {PV_SINGLE, 0, 4, {{PIC_QUARTER, 92, 19}}},
        {PV_SINGLE, 1, 0, {{PIC_FULL, 19, 19}}},
        {PV_SINGLE, 2, 4, {{PIC_QUARTER, 92, 19}}},
        {PV_DOUBLE, 0, 1, {{PIC_HALF, 19, 19}, {PIC_HALF, 19, 73}}},
        {PV_QUAD,
         1,
         3,
         {{PIC_QUARTER, 19, 19}, {PIC_QUARTER, 92, 19}, {PIC_QUARTER, 19, 73}, {PIC_QUARTER, 92, 73}}},
    };
    for (const SCase& c : cases) {
        CPlotUtil u;
        u.SetCurPane(4);
        u.SetLayout1V(PL_1V_BARS);
        // The entry has to be in the table under key 7 before SetPlotsFromSelTable looks it up;
        // all four plots are 30, so each place shows the same picture.
        u.AddSelItem(7, c.nFormat, 30, 30, 30, 30);
        u.SetPlotsFromSelTable(7);
        for (int i = 0; i < c.nToggles; ++i)
            EXPECT_TRUE(u.TogglePreviewPane(100, 80));
        // The return value tells whether the point hit the preview. The rightmost quarter ends at
        // 92 + 74 = 166, so x = 187 misses and must not toggle the pane checked next.
        EXPECT_FALSE(u.TogglePreviewPane(187, 10)) << "outside the preview";
        EXPECT_EQ(u.GetActiveSV(), c.nPane) << c.nFormat << "/" << c.nToggles;
        const auto places = u.PreviewPlaces();
        ASSERT_EQ(places.size(), c.places.size());
        for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i].nPicture, 37);
            EXPECT_EQ((std::array<int32_t, 3>{places[i].nSize, places[i].x, places[i].y}), c.places[i]);
        }
    }
    int32_t w = 0, h = 0;
    PictureSize(PIC_QUARTER, w, h);
    // Width and height in one number: 74 wide, 55 high.
    EXPECT_EQ(w * 1000 + h, 74055);
    // An unknown format reports and draws no picture.
    CPlotUtil u;
    EXPECT_TRUE(u.PreviewPlaces().empty());
    EXPECT_EQ(u.GetActiveSV(), 0);
    // The reports are not cleared anywhere in this test, so one from a case in the loop above
    // would upset this count as well.
    EXPECT_EQ(hooks.internalErrors.size(), 2u);
}

TEST(PlotUtil, PicturesByPlotAndLayout)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    struct SCase {
        int32_t nPlot, n1V, nMat, nPicture;
        bool bReported;
    };
    // Plot 30 changes its picture with the vector layout (37 for bars, 95 for symbols), plot 45
    // with the matrix layout (71 and 72). Plot 0 and the unknown 9999 both give picture 1, but the
    // unknown id is reported as well.
    const SCase cases[] = {
        {30, PL_1V_BARS, PL_MAT_MAP, 37, false},           {30, PL_1V_SYMBOLS, PL_MAT_BARS, 95, false},
        {45, PL_1V_CURVE, PL_MAT_BARS, 71, false},         {45, PL_1V_CURVE, PL_MAT_CONTOUR, 72, false},
        {89, PL_1V_ACC_BARS, PL_MAT_LANDSCAPE, 17, false}, {0, PL_1V_CURVE, PL_MAT_MAP, 1, false},
        {53, PL_1V_CURVE, PL_MAT_CONTOUR, 99, false},      {100014, PL_1V_SYMBOLS, PL_MAT_MAP, 90, false},
        {9999, PL_1V_CURVE, PL_MAT_MAP, 1, true},
    };
    for (const SCase& c : cases) {
        // Cleared for each case, so that a report found below belongs to this plot id.
        hooks.internalErrors.clear();
        EXPECT_EQ(PlotPictures().GetPictureNo(c.nPlot, c.n1V, c.nMat), c.nPicture) << c.nPlot;
        EXPECT_EQ(!hooks.internalErrors.empty(), c.bReported) << c.nPlot;
    }
    // Every picture the table names exists.
    for (int32_t id : {1, 2, 3, 12, 1016, 4002, 99926})
        for (int32_t l1 = PL_1V_CURVE; l1 <= PL_1V_SYMBOLS; ++l1) {
            // The loop steps through the vector layouts by value; each result must lie within the
            // picture numbers 1 to 101.
            const int32_t p = PlotPictures().GetPictureNo(id, l1, PL_MAT_MAP);
            EXPECT_TRUE(p >= 1 && p <= 101) << id;
        }

    // The later of two entries wins; a missing key reports and gives the first entry.
    CSelTable t;
    t.AddItem(1, PV_SINGLE, 30, 0, 0, 0);
    t.AddItem(2, PV_SINGLE, 45, 0, 0, 0);
    t.AddItem(1, PV_DOUBLE, 31, 32, 0, 0);
    ASSERT_NE(t.FindItem(1), nullptr);
    EXPECT_EQ(t.FindItem(1)->anId[0], 31);
    hooks.internalErrors.clear();
    ASSERT_NE(t.FindItem(9), nullptr);
    // The missing key 9 does not give null but the entry added first, whose plot is 30.
    EXPECT_EQ(t.FindItem(9)->anId[0], 30);
    EXPECT_FALSE(hooks.internalErrors.empty());
    // Deleting key 1 takes away just the later entry, so the earlier one with plot 30 comes to
    // light again.
    EXPECT_TRUE(t.DelItem(1));
    EXPECT_EQ(t.FindItem(1)->anId[0], 30);
    CPlotToBM bm;
    bm.AddItem(7, 0, 0, 3);
    bm.AddItem(7, 0, 0, 4);
    // The entries were added with layouts 0, 0 and still answer for layouts 1 and 12; of the two,
    // the later picture 4 wins.
    EXPECT_EQ(bm.GetPictureNo(7, 1, 12), 4);
}

TEST(PlotUtil, OptionsWritten)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    struct SCase {
        int32_t n;
        bool bX, bY;
    };
    // Choice 0 stands for X alone, 2 for both, and 1 and 3 both for Y alone.
    for (const SCase& c :
         {SCase{0, true, false}, SCase{1, false, true}, SCase{2, true, true}, SCase{3, false, true}}) {
        CSubOpt opt;
        CPlotUtil::SetSubOptXYVars(opt, c.n);
        EXPECT_EQ(opt.Get_bXVariables(), c.bX) << c.n;
        EXPECT_EQ(opt.Get_bYVariables(), c.bY) << c.n;
    }
    CSubOpt opt;
    // X on and Y off is the known state that the invalid choice 4 must leave as it is.
    CPlotUtil::SetSubOptXY(opt, true, false);
    CPlotUtil::SetSubOptXYVars(opt, 4);
    EXPECT_TRUE(opt.Get_bXVariables()) << "an invalid choice writes nothing";
    EXPECT_EQ(hooks.LastInternalError().find("invalid x & y vars") != std::string::npos, true);
    CPlotUtil::SetSubOptVariance(opt, 1);
    CPlotUtil::SetSubOptResiduals(opt, 0);
    CPlotUtil::SetSubOptXVarMode(opt, 1);
    // Three options in one number, read digit by digit: variance 2, residuals 1, X variable mode
    // 2. Each is stored one higher than the argument passed, 1, 0 and 1.
    EXPECT_EQ(opt.Get_nVariance() * 100 + opt.Get_nResiduals() * 10 + opt.Get_nXVarMode(), 212);
}
