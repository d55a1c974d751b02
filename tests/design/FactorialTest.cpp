// The full factorial and central composite designs: the rows of the worked examples, point counts,
// allowed terms, predefined sets, and the binding of every row after save and load.

#include "DesignFixture.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "matrix/Matrix.h"
#include "sets/InteractionTermSet.h"

using namespace dsg_test;

namespace {

// The table is built in the order cube, centre, reference: 4 points times 2 replicates, 3 centre
// runs and 2 of R give 13 rows. Replicates of a point stand next to each other, and A changes
// fastest from point to point.
TEST(FullFactorial, RowsOfTheWorkedExample)
{
    test::ScriptedHooks hooks;
    auto d = Make<CFullFactDsg>(TwoLevelVars(2), 3, RefPoints({{"R", 2}}), 2);
    ASSERT_TRUE(d);
    const std::vector<std::string> want = {
        "Cube001a\t1\t0\t0\t--\t0\t0", "Cube001b\t1\t0\t1\t--\t0\t0", "Cube002a\t1\t1\t0\t+-\t1\t0",
        "Cube002b\t1\t1\t1\t+-\t1\t0", "Cube003a\t1\t2\t0\t-+\t0\t1", "Cube003b\t1\t2\t1\t-+\t0\t1",
        "Cube004a\t1\t3\t0\t++\t1\t1", "Cube004b\t1\t3\t1\t++\t1\t1", "Cent-a\t4\t0\t0\t00\t2\t2",
        "Cent-b\t4\t0\t1\t00\t2\t2",   "Cent-c\t4\t0\t2\t00\t2\t2",   "R-a\t2\t0\t0\tR\tm\tm",
        "R-b\t2\t0\t1\tR\tm\tm"};
    EXPECT_EQ(Rows(*d), want);
    EXPECT_EQ(d->GetNumCubeSam(), 8);
    EXPECT_EQ(d->GetNumCenterSam(), 3);
    EXPECT_EQ(d->GetNumRefSamReplicates(), 2);
    // The centre counts as one design point however many replicates it has. Reference points are
    // left out of this count.
    EXPECT_EQ(d->GetNumDesignPoints(), 1 + 4);
    EXPECT_TRUE(d->AssertValidDesign());
    EXPECT_TRUE(EveryRowBound(*d));
    // The response cells stay missing; design columns are locked, rows too.
    const CMatrix* m = d->GetRawDataMatrix();
    // The matrix counts columns and rows from 1 and the property lists from 0, so column 3 here
    // and entry 2 of the variable list are the same response variable.
    EXPECT_TRUE(IsMiss(m->GetValue(3, 1, m->GetStartPln())));
    // Lock level 2 on a design column is stricter than the 1 on the response column and on the
    // sample rows.
    EXPECT_EQ(d->GetVarPropsList()[0]->GetLockLevel(), 2);
    EXPECT_EQ(d->GetVarPropsList()[2]->GetLockLevel(), 1);
    EXPECT_EQ(d->GetSamPropsList()[0]->GetLockLevel(), 1);

    test::TempDir dir;
    auto x = SaveAndLoad(*d, dir);
    EXPECT_EQ(Rows(*x), want);
    EXPECT_TRUE(EveryRowBound(*x));
    EXPECT_TRUE(x->AssertValidDesign());
    EXPECT_FALSE(x->GetRefuseOpen());
}

// Mixes both kinds of variable in one cube. A is written with digits from 1 and B with signs, and
// A runs through its three levels before B changes, which gives 3 x 2 = 6 points.
TEST(FullFactorial, ThreeLevelByTwoLevelCube)
{
    test::ScriptedHooks hooks;
    SVars v;
    v.props.push_back(NLevelVar(3));
    v.props.push_back(TwoLevelVar(false));
    v.names = {"A", "B"};
    auto d = Make<CFullFactDsg>(std::move(v), 0, {}, 1);
    ASSERT_TRUE(d);
    EXPECT_EQ(Notations(*d->GetCubePoints()), (std::vector<std::string>{"1-", "2-", "3-", "1+", "2+", "3+"}));
    // The N-level variable allows its square term, the two-level one none.
    CInteractionTermSet t;
    t.Initialize(CSet("1-2"), 2);
    d->GetAllowedInteractions(&t);
    // Two variables have one cross term, AB. Only A has a square term, since two levels cannot
    // show curvature.
    EXPECT_EQ(t.GetCrossTerms().GetCount(), 1);
    EXPECT_EQ(t.GetSquareTerms().GetVarString(), "A");
}

// Refusals come in two forms. A request that a user could make returns false and shows a message
// box; a broken precondition of the caller throws CInternErrException. The message boxes are
// collected in the shared hooks, so their number grows from block to block.
TEST(FullFactorial, RefusedRequests)
{
    test::ScriptedHooks hooks;
    RegisterDesignClasses();
    CVarProps dv;
    dv.Initialize();
    CSamProps ds;
    ds.Initialize();
    {
        // A reference name the table could not keep whole.
        CFullFactDsg d;
        d.Initialize();
        // This name has 19 characters, over the limit of 15.
        auto refs = RefPoints({{"A name of twenty ch", 1}});
        auto v = TwoLevelVars(2);
        EXPECT_FALSE(d.CreateFromScratch(v.props, v.names, dv, ds, 0, refs, 1));
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_NE(hooks.boxes.back().text.find("longer than 15 characters"), std::string::npos);
    }
    {
        // 32 two-level variables: 2^32 runs are refused before anything is built.
        CFullFactDsg d;
        d.Initialize();
        CRefPointList none;
        // 2^32 is 4294967296. Held in 32 bits it would wrap to 0 and seem to be under the limit of
        // 1000000, so this case also guards the width of the run count.
        auto v = TwoLevelVars(32, 1, false);
        EXPECT_FALSE(d.CreateFromScratch(v.props, v.names, dv, ds, 0, none, 1));
        ASSERT_EQ(hooks.boxes.size(), 2u);
        EXPECT_NE(hooks.boxes.back().text.find("more than 1000000 runs"), std::string::npos);
    }
    {
        // 0 replicates and a non-design variable before a design variable are internal errors.
        CFullFactDsg d;
        d.Initialize();
        CRefPointList none;
        auto v = TwoLevelVars(2);
        EXPECT_THROW(d.CreateFromScratch(v.props, v.names, dv, ds, 0, none, 0), CInternErrException);
        CFullFactDsg e;
        e.Initialize();
        // TwoLevelVars(2) gives two design variables followed by one response. The swap puts the
        // response first, which breaks the rule that design variables come before the others.
        std::swap(v.props[0], v.props[2]);
        EXPECT_THROW(e.CreateFromScratch(v.props, v.names, dv, ds, 0, none, 1), CInternErrException);
    }
    {
        // Centre samples with an N-level variable.
        CFullFactDsg d;
        d.Initialize();
        CRefPointList none;
        SVars v;
        v.props.push_back(NLevelVar(3));
        v.props.push_back(TwoLevelVar());
        v.names = {"A", "B"};
        // A centre run needs a middle between low and high for each design variable, and A as an
        // N-level variable has none. The 3 centre samples are therefore an error here, while 0
        // would be accepted.
        EXPECT_THROW(d.CreateFromScratch(v.props, v.names, dv, ds, 3, none, 1), CInternErrException);
    }
}

// With 4 cube, 3 centre and 2 reference runs, the sample sets are the blocks 1-4, 5-7 and 8-9 and
// unions of them. These intervals rely on the order in which the rows are laid out.
TEST(FullFactorial, PredefinedSetsInOrderAndStable)
{
    test::ScriptedHooks hooks;
    auto d = Make<CFullFactDsg>(TwoLevelVars(2), 3, RefPoints({{"R", 2}}), 1);
    ASSERT_TRUE(d);
    d->UpdatePredefinedSets();
    // Joins name and interval into one text, so that comparing two lists checks content and order
    // together.
    auto names = [](const CSetList& l) {
        std::vector<std::string> out;
        for (const auto& s : l)
            out.push_back(s->GetSetName() + "|" + s->GetIntervalString());
        return out;
    };
    const std::vector<std::string> vars = {"All Variables|1-3",      "Design Variables|1-2",
                                           "Design Vars + Int|1-2",  "Design Vars + Int + Squ|1-2",
                                           "Non-Design Variables|3", "Cont Design Vars|1-2",
                                           "Cont Non-Design Vars|3", "Response Variables|3"};
    const std::vector<std::string> sams = {"All Samples|1-9",       "Design Samples|1-7",
                                           "Reference Samples|8-9", "Cube Samples|1-4",
                                           "Center Samples|5-7",    "Cube & Center Samples|1-7"};
    EXPECT_EQ(names(d->GetVarSets()), vars);
    EXPECT_EQ(names(d->GetSamSets()), sams);
    // A second update must give the same lists again: the predefined sets are replaced and not
    // added a second time.
    d->UpdatePredefinedSets();
    EXPECT_EQ(names(d->GetVarSets()), vars);
    EXPECT_EQ(names(d->GetSamSets()), sams);
    // A user set of a predefined name stays beside it.
    auto user = std::make_unique<CSet>();
    // The user's set shares only its name with the predefined one. Its type is SET_ANYVARS and its
    // interval is 3, so an update that matched sets by name alone would lose it.
    user->SetSetType(SET_ANYVARS);
    user->SetSetName("Design Variables");
    user->SetInterval("3");
    d->GetVarSets().push_back(std::move(user));
    d->UpdatePredefinedSets();
    // The predefined sets keep their places at the front and the user's set stays last, with its
    // own interval.
    EXPECT_EQ(names(d->GetVarSets()).back(), "Design Variables|3");
    EXPECT_EQ(names(d->GetVarSets())[1], "Design Variables|1-2");
}

// Two star points per variable and 2^3 cube points give 6 + 8 runs, then come 2 centre runs and 1
// reference run. Unlike the full factorial, this design begins its table with the star rows.
TEST(CentralComposite, RowsAndStarPoints)
{
    test::ScriptedHooks hooks;
    auto d = Make<CCentCompDsg>(TwoLevelVars(3, 1, true, true), 2, RefPoints({{"Ref", 1}}), 1);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetCubePoints()->GetNumPoints(), 8);
    EXPECT_EQ(d->GetStarPoints()->GetNumPoints(), 6);
    const std::vector<std::string> names = RowNames(*d);
    const std::vector<std::string> want = {"*L:A-a",   "*H:A-a",   "*L:B-a",   "*H:B-a",   "*L:C-a",
                                           "*H:C-a",   "Cube001a", "Cube002a", "Cube003a", "Cube004a",
                                           "Cube005a", "Cube006a", "Cube007a", "Cube008a", "Cent-a",
                                           "Cent-b",   "Ref-a"};
    EXPECT_EQ(names, want);
    EXPECT_EQ(Notations(*d->GetStarPoints()),
              (std::vector<std::string>{"s00", "S00", "0s0", "0S0", "00s", "00S"}));
    // Star cells hold the star level positions 3 and 4.
    EXPECT_EQ(Rows(*d)[1], "*H:A-a\t3\t1\t0\tS00\t4\t2\t2");
    struct Case {
        int vars, centre;
    };
    // CalcNumPoints gives the number from a table for 2 to 6 variables, for example 6 for 3
    // variables.
    for (const Case& c : {Case{2, 5}, Case{3, 6}, Case{4, 7}, Case{5, 10}, Case{6, 15}})
        EXPECT_EQ(CCentCompDsg::CalcNumPoints(c.vars), c.centre);
    // Seven variables are outside that range and raise an internal error. The hook lets the call
    // go on so that its result 0 can be seen, and it is switched off again so that later internal
    // errors throw.
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(CCentCompDsg::CalcNumPoints(7), 0);
    hooks.SetContinueOnInternalError(false);
    CInteractionTermSet t;
    t.Initialize(CSet("1-3"), 3);
    d->GetAllowedInteractions(&t);
    // Three variables have the pairs AB, AC and BC. All three may have a square term, as the star
    // and centre levels make curvature visible.
    EXPECT_EQ(t.GetCrossTerms().GetCount(), 3);
    EXPECT_EQ(t.GetSquareTerms().GetVarString(), "ABC");

    test::TempDir dir;
    auto x = SaveAndLoad(*d, dir);
    EXPECT_EQ(Rows(*x), Rows(*d));
    EXPECT_TRUE(EveryRowBound(*x));
}

} // namespace

namespace {

/// A factorial whose candidate coordinates are (point number, replicate count).
class CCandidateDsg : public CFullFactDsg {
public:
    void GetDoptData(std::vector<float>& ApafData, const CDsgPointArray& rPtAr, int32_t AnPtNo) override
    {
        // The caller sets the length of the vector and assign keeps it. It must have room for two
        // values, because entries 0 and 1 are written without a check; the test provides two
        // columns. With these values a packed row shows which point it came from.
        ApafData.assign(ApafData.size(), 0.0f);
        ApafData[0] = float(AnPtNo);
        ApafData[1] = float(rPtAr.GetNumReplicates(AnPtNo));
    }
};

// The reference array has points P, Q and S with 2, 0 and 1 replicates. Packing must skip Q, write
// P and S as one candidate row each, and note the row used by each replicate.
TEST(DOptimal, PointsWithReplicatesArePackedIntoTheCandidates)
{
    test::ScriptedHooks hooks;
    auto d = Make<CCandidateDsg>(TwoLevelVars(2), 0, {}, 1);
    ASSERT_TRUE(d);
    CRefPtAr r;
    r.Initialize({"P", "Q", "S"});
    r.AddReplicates(0, 2);
    r.AddReplicates(2, 1);
    CDoptArray cand(6, 2);
    // Rows 0 and 1 of the six count as taken, so the reference points start at row 2.
    cand.Counts()[0] = 2; // two vertices present
    std::vector<int32_t> rows;
    d->MapPtArToDoptArray(cand, &rows, &r);
    // One entry per replicate and not per point: both replicates of P lead to row 2, the single
    // one of S to row 3.
    EXPECT_EQ(rows, (std::vector<int32_t>{2, 2, 3}));
    // Two reference points were added under count 5, which with the two vertices makes four
    // candidates in total.
    EXPECT_EQ(cand.Counts()[5], 2);
    EXPECT_EQ(cand.GetNumPoints(), 4);
    EXPECT_EQ(cand.At(2, 0), 0.0f);
    EXPECT_EQ(cand.At(3, 0), 2.0f); // point 2 lands right after point 0
    // Column 1 holds the replicate count of S, as written by GetDoptData above.
    EXPECT_EQ(cand.At(3, 1), 1.0f);

    // A count per point of the centre array.
    d->CBaseDesign::SetDOptimalPtArrays({3}, 0);
    EXPECT_EQ(d->GetCenterPoint()->GetNumReplicates(), 3);
}

// A Plackett-Burman design offers no interaction or square terms. Three set types that a full
// factorial has must therefore be absent: interactions, squares and both together.
TEST(PredefinedSets, DesignsWithoutTermsHaveNoTermSets)
{
    test::ScriptedHooks hooks;
    auto d = Make<CPlacBurmDsg>(TwoLevelVars(4), 0, {}, 1);
    ASSERT_TRUE(d);
    d->UpdatePredefinedSets();
    for (const auto& s : d->GetVarSets()) {
        EXPECT_NE(s->GetSetType(), SET_DESIGNINTVARS);
        EXPECT_NE(s->GetSetType(), SET_DESIGNSQUVARS);
        EXPECT_NE(s->GetSetType(), SET_DESIGNINTSQUVARS);
    }
    // No reference rows: no reference set.
    for (const auto& s : d->GetSamSets())
        EXPECT_NE(s->GetSetType(), SET_REFERENCESAMS);
}

} // namespace
