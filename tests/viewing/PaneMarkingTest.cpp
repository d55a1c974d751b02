// Marking over fake panes and documents: what a marking action collects in viewer numbering, how
// it merges into the document's sets, which panes redraw how, and what the linked documents learn.

#include "viewing/PaneMarking.h"

#include "plotting/PlotTypes.h"
#include "plotting/SubViewState.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

/// A pane of records on a grid: record k (from 0) at (10 k + 5, 50), vector number k + 1 unless
/// given, of plot 1 unless given.
class CFakeMarkPane : public IMarkPane {
public:
    // The pane starts with one plot of orientation o, and its n records all belong to plot 1. A
    // test that needs a second plot pushes another orientation and adds records with plot number
    // 2.
    explicit CFakeMarkPane(EMarkOrient o, int32_t n = 0) : orient{o}
    {
        for (int32_t k = 0; k < n; ++k)
            AddRecord(k + 1, 1);
    }
    // The position follows from the count before the insertion: the third record has k = 2 and
    // lies at x = 25. The returned reference stays valid when more records are added, because the
    // vector holds pointers and the records themselves do not move.
    CBrowserInfo& AddRecord(int32_t nVec, int32_t nPlot)
    {
        auto r = std::make_unique<CBrowserInfo>();
        const int32_t k = static_cast<int32_t>(records.size());
        r->m_nElement = nVec;
        r->m_nPlotNo = nPlot;
        r->m_nPointX = 10 * k + 5;
        r->m_nPointY = 50;
        // Three units to either side leave gaps between neighbours: record 0 spans 2 to 8 and
        // record 1 spans 12 to 18, so a point hits one record at most.
        r->m_rcHit = {r->m_nPointX - 3, 47, r->m_nPointX + 3, 53};
        r->m_bInside = true;
        records.push_back(std::move(r));
        return *records.back();
    }
    bool HasPlot() const override { return bPlot; }
    bool IsGraphical() const override { return bGraphical; }
    int32_t PlotID() const override { return nPlotID; }
    EMarkOrient PlotOrientation(int32_t nPlotNo) const override
    {
        // Plot numbers start at 1; a number outside the list gives None instead of an index past
        // the end.
        return nPlotNo >= 1 && nPlotNo <= static_cast<int32_t>(orient.size()) ? orient[size_t(nPlotNo - 1)]
                                                                              : EMarkOrient::None;
    }
    bool ShowsXVariables() const override { return bX; }
    bool ShowsYVariables() const override { return bY; }
    bool IsThreeWayFlag() const override { return bThreeWay; }
    int32_t XVarMode() const override { return nXVarMode; }
    SDevRect PlotRect() const override { return {0, 0, 400, 300}; }
    int32_t NoOfRecords() const override { return static_cast<int32_t>(records.size()); }
    // The index is not checked: k must lie from 0 to NoOfRecords() - 1.
    CBrowserInfo* Record(int32_t k) override { return records[static_cast<size_t>(k)].get(); }
    CBrowserInfo* HitTest(int32_t x, int32_t y) override
    {
        for (auto& r : records)
            if (RectContains(r->m_rcHit, x, y))
                return r.get();
        return nullptr;
    }
    // Looked up by the record's address, so two records with the same vector number can differ.
    // Only the key counts; the bool stored with it is not read.
    bool IsExcluded(const CBrowserInfo& r) const override { return excluded.count(&r) > 0; }
    bool IsTestSample(const CBrowserInfo& r) const override { return test.count(r.m_nElement) > 0; }
    // Stands in for a pane's own update: it keeps the two sets for the test and leaves the record
    // flags alone. Only the first plot's orientation is asked, and bSam takes precedence when both
    // flags are set. A pane that is not concerned returns false and keeps its earlier sets.
    bool UpdateMarking(const CSet& m, const CSet& u, bool bSam, bool bVar) override
    {
        const bool bMine = bSam
                               ? orient[0] == EMarkOrient::Samples
                               : bVar && (orient[0] == EMarkOrient::XVars || orient[0] == EMarkOrient::YVars);
        if (!bMine)
            return false;
        lastMarked = m;
        lastUnmarked = u;
        ++updates;
        return true;
    }

    // Entry i belongs to plot i + 1. It must not be empty, since UpdateMarking reads the first
    // entry unchecked.
    std::vector<EMarkOrient> orient;
    std::vector<std::unique_ptr<CBrowserInfo>> records;
    std::map<const CBrowserInfo*, bool> excluded;
    std::map<int32_t, bool> test;
    bool bPlot = true, bGraphical = true, bX = true, bY = true, bThreeWay = false;
    int32_t nPlotID = 2, nXVarMode = 0;
    CSet lastMarked, lastUnmarked;
    int updates = 0;
};

// Records what is passed on, types and sets in separate lists that the tests read side by side by
// index.
class CFakeLink : public IMarkLink {
public:
    bool HasDependency(int32_t nKind) const override { return bDependent && nKind == 4; }
    void NotifyMarkingType(bool bVars, bool bSams) override { types.push_back({bVars, bSams}); }
    void NotifyMarking(const CSet& s) override { sets.push_back(s.GetIntervalString()); }
    bool bDependent = true;
    std::vector<std::pair<bool, bool>> types;
    std::vector<std::string> sets;
};

// A document whose sets are handed out by reference, so merging changes them directly and a test
// can compare them afterwards. Redraw requests are only listed as pairs of pane index and state.
class CFakeMarkDoc : public IMarkDocument {
public:
    int32_t DocType() const override { return nDocType; }
    int32_t ResultType() const override { return nFTC; }
    int32_t NoOfSamples() const override { return nS; }
    int32_t NoOfX() const override { return nX; }
    int32_t NoOfY() const override { return nY; }
    int32_t NoOfPriX() const override { return nP; }
    CSet& MarkedSamples() override { return sams; }
    CSet& MarkedX() override { return xs; }
    CSet& MarkedY() override { return ys; }
    CSet& MarkedPriX() override { return pxs; }
    void SetSignificantMarked(bool b) override { bSignif = b; }
    bool IsSignificantMarked() const override { return bSignif; }
    int32_t FirstPane() const override { return 0; }
    // The last index is inclusive, so a document without panes gives -1 and a loop from
    // FirstPane() does not run.
    int32_t LastPane() const override { return static_cast<int32_t>(panes.size()) - 1; }
    IMarkPane* Pane(int32_t n) override { return panes[static_cast<size_t>(n)]; }
    void RedrawPane(int32_t n, int32_t nState) override { redraws.push_back({n, nState}); }
    IMarkLink* Link() override { return &link; }

    // With 8 X-variables and 3 Y-variables, the viewer numbers them 1 to 8 and 9 to 11; the
    // expected sets below rest on these counts.
    int32_t nDocType = PM_PREDEFINED, nFTC = 1041, nS = 10, nX = 8, nY = 3, nP = 4;
    CSet sams, xs, ys, pxs;
    // Starts true so that a test can see the flag being cleared.
    bool bSignif = true;
    // Not owned: the panes are locals of the tests and must outlive their use through the
    // document.
    std::vector<IMarkPane*> panes;
    std::vector<std::pair<int32_t, int32_t>> redraws;
    CFakeLink link;
};

// Expected values go through the same conversion as actual ones, so the comparisons do not depend
// on how intervals are written.
std::string Str(const CSet& s)
{
    return s.GetIntervalString();
}

TEST(PaneMarking, APlsYLoadingGoesToTheYVariablesAsXPlusK)
{
    // A loadings plot of X-variables (plot 1) and Y-variables (plot 2).
    CFakeMarkPane pane(EMarkOrient::XVars);
    pane.orient.push_back(EMarkOrient::YVars);
    pane.AddRecord(5, 1);
    pane.AddRecord(2, 2);
    CFakeMarkDoc doc;
    doc.panes = {&pane};
    CPaneMarking m(doc, pane);
    m.Clear();
    // The records lie at x = 5 and x = 15, both inside the rectangle. Y-variable 2 is collected as
    // 8 + 2 = 10, which keeps it apart from X-variable 2 in the one shared set.
    EXPECT_EQ(m.MarkInRect({0, 0, 30, 100}), 2);
    EXPECT_EQ(Str(m.JustMarked()), Str(CSet("5,10")));
    m.Apply(false);
    EXPECT_EQ(Str(doc.xs), Str(CSet("5")));
    EXPECT_EQ(Str(doc.ys), Str(CSet("10")));
    // Only marks are drawn: nothing was unmarked.
    EXPECT_EQ(doc.redraws, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}}));
}

TEST(PaneMarking, OnePointMarkedTwiceEndsUnmarked)
{
    CFakeMarkPane pane(EMarkOrient::Samples, 5);
    CFakeMarkDoc doc;
    doc.panes = {&pane};
    CPaneMarking m(doc, pane);
    for (int i = 0; i < 2; ++i) {
        m.Clear();
        // The point hits the record at index 2, vector number 3. The first pass marks it; the
        // second finds the flag set and removes the mark.
        EXPECT_TRUE(m.ToggleAt(25, 50));
        m.Apply(false);
    }
    EXPECT_FALSE(pane.records[2]->m_bMarked);
    EXPECT_TRUE(doc.sams.IsEmpty());
    // The second action unmarked: the pane copies its image to wipe the mark.
    EXPECT_EQ(doc.redraws.back(), (std::pair<int32_t, int32_t>{0, 3}));
    // A number in both collected sets ends unmarked (additions before removals).
    m.Clear();
    m.MarkRecord(*pane.records[0], true);
    m.MarkRecord(*pane.records[0], false);
    m.Merge();
    EXPECT_FALSE(doc.sams.HasMember(1));
}

TEST(PaneMarking, AnEmptyRectangleStillMergesAndPassesOn)
{
    CFakeMarkPane pane(EMarkOrient::Samples, 5);
    CFakeMarkDoc doc;
    doc.sams = "2";
    doc.panes = {&pane};
    CPaneMarking m(doc, pane);
    m.Clear();
    // The five records lie at y = 50 with x up to 45, so this rectangle reaches none of them.
    EXPECT_EQ(m.MarkInRect({200, 200, 250, 250}), 0);
    m.Apply(false);
    EXPECT_EQ(Str(doc.sams), Str(CSet("2")));
    EXPECT_EQ(pane.updates, 1);
    ASSERT_EQ(doc.link.sets.size(), 1u);
    // The link receives the document's whole merged set, not just what this action collected.
    EXPECT_EQ(doc.link.sets[0], Str(CSet("2")));
}

TEST(PaneMarking, UnmarkAllByTheVariablesShown)
{
    test::ScriptedHooks hooks;
    struct SCase {
        EMarkOrient orient;
        bool bX, bY;
        const char* unmarked;
    };
    // The orientation and the variables shown together choose the range. A loadings plot showing
    // both kinds takes 1 to 8 + 3 = 11; in the last case an X plot with only Y-variables shown
    // still takes the X range.
    for (const SCase& c :
         {SCase{EMarkOrient::Samples, true, true, "1-10"}, SCase{EMarkOrient::XVars, true, true, "1-11"},
          SCase{EMarkOrient::XVars, true, false, "1-8"}, SCase{EMarkOrient::YVars, false, true, "9-11"},
          SCase{EMarkOrient::XVars, false, true, "1-8"}}) {
        CFakeMarkPane pane(c.orient, 3);
        pane.bX = c.bX;
        pane.bY = c.bY;
        pane.records[1]->m_bMarked = true;
        CFakeMarkDoc doc;
        doc.panes = {&pane};
        doc.xs = "1-8";
        doc.ys = "9-11";
        CPaneMarking m(doc, pane);
        m.UnmarkAll();
        EXPECT_EQ(Str(m.JustUnmarked()), Str(CSet(c.unmarked))) << c.unmarked;
        EXPECT_FALSE(pane.records[1]->m_bMarked);
        EXPECT_FALSE(doc.bSignif);
        m.Apply(false);
        // Only this case follows the merge into the document: the range 9 to 11 must leave the
        // X-variables alone.
        if (c.orient == EMarkOrient::YVars) {
            // Exactly the Y-variables go.
            EXPECT_EQ(Str(doc.xs), Str(CSet("1-8")));
            EXPECT_TRUE(doc.ys.IsEmpty());
        }
    }
}

TEST(PaneMarking, ARecordWithVectorNumberZeroNeverReachesTheDocument)
{
    CFakeMarkPane pane(EMarkOrient::Samples);
    pane.AddRecord(0, 1);
    pane.AddRecord(-1, 1);
    pane.AddRecord(3, 1);
    CFakeMarkDoc doc;
    doc.panes = {&pane};
    CPaneMarking m(doc, pane);
    int drawn = 0;
    // Adding the bool counts marks only; a call that wipes a mark would add nothing.
    m.m_OnDrawMark = [&](const CBrowserInfo&, bool b) { drawn += b; };
    m.Clear();
    // All three records are counted, drawn and flagged; the numbers 0 and -1 drop out before the
    // document's set is changed.
    EXPECT_EQ(m.MarkInRect({0, 0, 400, 300}), 3);
    EXPECT_EQ(drawn, 3);
    EXPECT_TRUE(pane.records[0]->m_bMarked);
    m.Apply(false);
    EXPECT_EQ(Str(doc.sams), Str(CSet("3")));
}

TEST(PaneMarking, LinkedDocumentsLearnSamplesFromScoresVariablesFromLoadings)
{
    struct SCase {
        EMarkOrient orient;
        bool bX, bY, bPlot;
        std::pair<bool, bool> type;
        const char* passed;
    };
    // The type pair is variables first, samples second. Both kinds shown give the union "3,9", and
    // a Y plot passes the Y-variables even when bY is false. With no orientation or no plot, the
    // link is still told, with both flags false and an empty set.
    for (const SCase& c : {SCase{EMarkOrient::Samples, true, true, true, {false, true}, "1-2"},
                           SCase{EMarkOrient::XVars, true, true, true, {true, false}, "3,9"},
                           SCase{EMarkOrient::XVars, true, false, true, {true, false}, "3"},
                           SCase{EMarkOrient::YVars, true, false, true, {true, false}, "9"},
                           SCase{EMarkOrient::YVars, false, true, true, {true, false}, "9"},
                           SCase{EMarkOrient::XVars, false, false, true, {true, false}, ""},
                           SCase{EMarkOrient::None, true, true, true, {false, false}, ""},
                           SCase{EMarkOrient::Samples, true, true, false, {false, false}, ""}}) {
        CFakeMarkPane pane(c.orient, 1);
        pane.bX = c.bX;
        pane.bY = c.bY;
        pane.bPlot = c.bPlot;
        CFakeMarkDoc doc;
        doc.sams = "1-2";
        doc.xs = "3";
        doc.ys = "9";
        CPaneMarking m(doc, pane);
        m.PassOn();
        ASSERT_EQ(doc.link.types.size(), 1u);
        EXPECT_EQ(doc.link.types[0], c.type);
        EXPECT_EQ(doc.link.sets[0], Str(CSet(c.passed))) << c.passed;
    }
    // Without a dependent of kind 4 nothing is passed; a general viewer passes nothing.
    CFakeMarkPane pane(EMarkOrient::Samples, 1);
    CFakeMarkDoc doc;
    doc.link.bDependent = false;
    CPaneMarking(doc, pane).PassOn();
    // Restored so that in the next call only the document type can hold the marks back. The final
    // check covers both calls.
    doc.link.bDependent = true;
    doc.nDocType = PM_GENERAL;
    CPaneMarking(doc, pane).PassOn();
    EXPECT_TRUE(doc.link.types.empty());
}

TEST(PaneMarking, ReverseLeavesHiddenAndExcludedAndInABiPlotSamplesOnly)
{
    CFakeMarkPane pane(EMarkOrient::Samples, 10);
    for (int k : {0, 1, 2})
        pane.records[size_t(k)]->m_bMarked = true;
    // A hidden marked record and an excluded unmarked one keep their flags.
    CBrowserInfo& hidden = pane.AddRecord(11, 1);
    hidden.m_bMarked = true;
    hidden.m_bHidden = true;
    CBrowserInfo& excluded = pane.AddRecord(12, 1);
    pane.excluded[&excluded] = true;
    CFakeMarkDoc doc;
    // Raised from 10 so that 11 and 12 are valid sample numbers; their absence from the result
    // then comes from skipping the two records.
    doc.nS = 12;
    doc.panes = {&pane};
    CPaneMarking m(doc, pane);
    m.ReverseMarking();
    int n = 0;
    for (int k = 0; k < 10; ++k)
        n += pane.records[size_t(k)]->m_bMarked;
    EXPECT_EQ(n, 7);
    EXPECT_TRUE(hidden.m_bMarked);
    EXPECT_FALSE(excluded.m_bMarked);
    m.Apply(true);
    // Samples 1 to 3 were marked and 4 to 10 were not, so reversing leaves 10 - 3 = 7 marks. The
    // hidden record keeps its flag, yet its number is not collected.
    EXPECT_EQ(Str(doc.sams), Str(CSet("4-10")));
    EXPECT_EQ(doc.redraws.back().second, 3);

    // A bi-plot: the loadings (plot 2) stay as they are.
    CFakeMarkPane bi(EMarkOrient::Samples, 2);
    bi.orient.push_back(EMarkOrient::XVars);
    bi.nPlotID = 82;
    bi.AddRecord(1, 2);
    CFakeMarkDoc doc2;
    CPaneMarking m2(doc2, bi);
    m2.ReverseMarking();
    EXPECT_TRUE(bi.records[0]->m_bMarked);
    EXPECT_TRUE(bi.records[1]->m_bMarked);
    EXPECT_FALSE(bi.records[2]->m_bMarked);
}

TEST(PaneMarking, RecordsPastTheFlagsAreSkipped)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    // Three flags, records 1 to 5: n - 1 < C holds for 1 to 3 only.
    CFakeMarkPane pane(EMarkOrient::XVars, 5);
    // Marked beforehand, because only a set flag can show that the record was left alone.
    pane.records[4]->m_bMarked = true;
    CFakeMarkDoc doc;
    doc.bSignif = false;
    doc.panes = {&pane};
    CPaneMarking m(doc, pane);
    // Guard values lie right after the flags, inside the vector's storage: a reading past the end
    // would mark record 4 and unmark record 5.
    const auto guarded = [](std::vector<uint8_t> flags) {
        const size_t n = flags.size();
        flags.insert(flags.end(), {1, 0, 1, 0, 1, 0, 1, 0});
        // Shrinking a vector keeps its storage, and returning the parameter moves it, so the guard
        // values stay behind the last flag.
        flags.resize(n);
        return flags;
    };
    const std::vector<uint8_t> flags = guarded({1, 0, 1});
    // Records 4 and 5 correspond to indexes 3 and 4, so the storage must hold at least five
    // elements for the guards to count.
    ASSERT_GE(flags.capacity(), 5u);
    m.MarkSignificantVariables(flags);
    EXPECT_EQ(Str(m.JustMarked()), Str(CSet("1,3")));
    EXPECT_EQ(Str(m.JustUnmarked()), Str(CSet("2")));
    EXPECT_FALSE(pane.records[3]->m_bMarked);
    EXPECT_TRUE(pane.records[4]->m_bMarked);
    EXPECT_TRUE(doc.bSignif);

    CFakeMarkPane sams(EMarkOrient::Samples, 4);
    sams.records[3]->m_bMarked = true;
    CPaneMarking ms(doc, sams);
    // The same check for samples with two flags: the guards at indexes 2 and 3 are 1 and 0, which
    // would mark record 3 and unmark record 4.
    ms.MarkSamplesAdvanced(guarded({0, 1}));
    EXPECT_EQ(Str(ms.JustMarked()), Str(CSet("2")));
    EXPECT_EQ(Str(ms.JustUnmarked()), Str(CSet("1")));
    EXPECT_FALSE(sams.records[2]->m_bMarked);
    EXPECT_TRUE(sams.records[3]->m_bMarked);
}

TEST(PaneMarking, ThreeWayKindsKeepYVariablesFromOne)
{
    for (int32_t ftc : {FTC_THREEWAY_PLS, FTC_THREEWAY_PRED}) {
        CFakeMarkPane pane(EMarkOrient::XVars);
        pane.orient.push_back(EMarkOrient::YVars);
        pane.bThreeWay = true;
        pane.nXVarMode = 1;
        pane.AddRecord(2, 1);
        pane.AddRecord(1, 2);
        CFakeMarkDoc doc;
        doc.nFTC = ftc;
        doc.panes = {&pane};
        CPaneMarking m(doc, pane);
        m.Clear();
        m.MarkInRect({0, 0, 400, 300});
        // Y-variables are collected in a set of their own here, so number 1 stays 1 and is not
        // shifted by the X count.
        EXPECT_EQ(Str(m.JustMarkedY()), Str(CSet("1")));
        m.Apply(false);
        // The X marks go to the MarkedPriX set, whose count of 4 also gives the range 1-4 in the
        // unmarking below.
        EXPECT_EQ(Str(doc.pxs), Str(CSet("2"))) << ftc;
        EXPECT_EQ(Str(doc.ys), Str(CSet("1"))) << ftc;
        m.UnmarkAll();
        EXPECT_EQ(Str(m.JustUnmarked()), Str(CSet("1-4")));
        EXPECT_EQ(Str(m.JustUnmarkedY()), Str(CSet("1-3")));
    }
}

TEST(PaneMarking, OutliersGoToTheirOrientationWithoutMerging)
{
    CFakeMarkPane scores(EMarkOrient::Samples, 1), loads(EMarkOrient::XVars, 1);
    scores.bGraphical = false;
    CFakeMarkDoc doc;
    doc.panes = {&scores, &loads};
    CPaneMarking m(doc, scores);
    // The Y outlier is given in viewer numbering already: 10 stands for Y-variable 2. Panes get
    // their marks through UpdateMarking, and the unmarked set is the rest of the range, 1 to 10
    // for samples and 1 to 11 for variables.
    m.MarkOutliers(CSet("2,5"), CSet("1"), CSet("10"));
    EXPECT_EQ(Str(scores.lastMarked), Str(CSet("2,5")));
    EXPECT_EQ(Str(scores.lastUnmarked), Str(CSet("1,3-4,6-10")));
    EXPECT_EQ(Str(loads.lastMarked), Str(CSet("1,10")));
    EXPECT_EQ(Str(loads.lastUnmarked), Str(CSet("2-9,11")));
    EXPECT_TRUE(doc.sams.IsEmpty());
    // The numerical pane is laid out again; the graphical one copies its image.
    EXPECT_EQ(doc.redraws, (std::vector<std::pair<int32_t, int32_t>>{{0, 4}, {1, 3}}));
}

TEST(PaneMarking, OutsideTheResultViewerMarksStayInThePane)
{
    CFakeMarkPane pane(EMarkOrient::Samples, 3);
    CFakeMarkDoc doc;
    doc.nDocType = PM_GENERAL;
    doc.panes = {&pane};
    CPaneMarking m(doc, pane);
    m.Clear();
    m.MarkInRect({0, 0, 400, 300});
    m.Apply(false);
    EXPECT_TRUE(pane.records[0]->m_bMarked);
    // The records are flagged on screen but nothing is collected, so Apply has nothing to merge
    // and asks for no redraw.
    EXPECT_TRUE(m.JustMarked().IsEmpty());
    EXPECT_TRUE(doc.sams.IsEmpty());
    EXPECT_TRUE(doc.redraws.empty());
}

} // namespace
