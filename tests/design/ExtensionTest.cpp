// Extending an existing design: centre samples, reference points and samples, replicates, a new
// level, deleted variables; each extended design saved and loaded binds every row again.

#include "DesignFixture.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "matrix/VarLevel.h"

using namespace dsg_test;

namespace {

// The new level 25.0 makes A an N-level variable, which leaves the design without a centre point.
// Its three centre runs are not dropped: they become replicates of one reference point called
// "Former Center", so no existing row is lost.
TEST(Extension, ALevelTurnsTheCentreIntoAReferencePoint)
{
    test::ScriptedHooks hooks;
    auto d = Make<CFullFactDsg>(TwoLevelVars(2), 3, {}, 1);
    ASSERT_TRUE(d);
    // Points change first, then rows, then sets. The added level creates two cube points, A at its
    // third level with B low and with B high. AllocMissingSamples gives them rows, and
    // UpdatePredefinedSets follows once the row count is final.
    d->ExtAddLevel(d->GetVarPropsList()[0].get(), nullptr, std::make_unique<CVarLevelCont>(25.0f));
    d->AllocMissingSamples();
    d->UpdatePredefinedSets();
    EXPECT_EQ(d->GetVarPropsList()[0]->GetVarLevelType(), VL_N_LEVEL);
    EXPECT_EQ(d->GetVarPropsList()[0]->GetNumLevels(), 3);
    EXPECT_EQ(d->GetCenterPoint(), nullptr);
    ASSERT_EQ(d->GetRefPoints().size(), 1u);
    EXPECT_EQ(d->GetRefPoints()[0]->GetName(), "Former Center");
    EXPECT_EQ(d->GetRefPoints()[0]->GetNumber(), 3);
    // Fields of a row are the sample name, the kind of point (1 cube, 2 reference, 3 star, 4
    // centre), the point index, the replicate index, the point's notation and one level position
    // per design variable, with m for missing. The seven old rows keep their places, so the new
    // cube points 4 and 5 come after the reference rows.
    const std::vector<std::string> want = {"Cube001a\t1\t0\t0\t1-\t0\t0",
                                           "Cube002a\t1\t1\t0\t2-\t1\t0",
                                           "Cube003a\t1\t2\t0\t1+\t0\t1",
                                           "Cube004a\t1\t3\t0\t2+\t1\t1",
                                           "Ref Cent-a\t2\t0\t0\tFormer Center\tm\tm",
                                           "Ref Cent-b\t2\t0\t1\tFormer Center\tm\tm",
                                           "Ref Cent-c\t2\t0\t2\tFormer Center\tm\tm",
                                           "Cube005a\t1\t4\t0\t3-\t2\t0",
                                           "Cube006a\t1\t5\t0\t3+\t2\t1"};
    EXPECT_EQ(Rows(*d), want);
    EXPECT_TRUE(EveryRowBound(*d));
    test::TempDir dir;
    // Loading has to find each row's point again from what the file holds, so the saved copy is
    // checked for binding as well as for equal rows.
    auto x = SaveAndLoad(*d, dir);
    EXPECT_TRUE(EveryRowBound(*x));
    EXPECT_EQ(Rows(*x), want);
}

// Deletes C from a three-variable design of 6 star, 8 cube and 2 centre runs. Without C the stars
// of C sit at the centre of A and B, and the 8 cube points fall together in pairs. The 16 old rows
// all stay in use.
TEST(Extension, DeletingACentralCompositeVariableMovesItsStarsToTheCentre)
{
    test::ScriptedHooks hooks;
    auto d = Make<CCentCompDsg>(TwoLevelVars(3, 1, true, true), 2, {}, 1);
    ASSERT_TRUE(d);
    // The same variable is named twice: DeleteVar counts the column from 1, ExtDeleteVariable
    // counts the design variable from 0. The column goes first, then the points are adapted.
    d->DeleteVar(3);
    d->ExtDeleteVariable(2);
    d->AllocMissingSamples();
    d->UpdatePredefinedSets();
    // The two star runs of C are centre runs now, with their names.
    EXPECT_EQ(d->GetCenterPoint()->GetNumReplicates(), 4);
    EXPECT_EQ(d->GetNumCenterSam(), 4);
    const auto rows = Rows(*d);
    // Star rows lead the table, so C's two stars are rows 4 and 5. They now have kind 4 and
    // replicates 2 and 3, after the centre's own replicates 0 and 1. Their cells hold 2, the
    // centre position.
    EXPECT_EQ(rows[4], "*L:C-a\t4\t0\t2\t00\t2\t2");
    EXPECT_EQ(rows[5], "*H:C-a\t4\t0\t3\t00\t2\t2");
    // Four cube points of 2 replicates; the stars follow with a second replicate each.
    EXPECT_EQ(d->GetNumReplicates(), 2);
    EXPECT_EQ(d->GetCubePoints()->GetNumPoints(), 4);
    EXPECT_EQ(d->GetStarPoints()->GetCommonReplicates(), 2);
    // 6 former star rows, 8 cube rows and 2 centre rows, plus 4 new rows for the second replicate
    // of the stars of A and B, which makes 20.
    EXPECT_EQ(d->GetNumSam(), 6 + 8 + 2 + 4);
    EXPECT_TRUE(EveryRowBound(*d));
    EXPECT_TRUE(d->AssertValidDesign());
    test::TempDir dir;
    auto x = SaveAndLoad(*d, dir);
    EXPECT_TRUE(EveryRowBound(*x));
    EXPECT_EQ(Rows(*x), Rows(*d));
}

TEST(Extension, DeletingAFactorialVariableMergesPoints)
{
    test::ScriptedHooks hooks;
    auto d = Make<CFullFactDsg>(TwoLevelVars(2), 0, {}, 1);
    ASSERT_TRUE(d);
    d->DeleteVar(2);
    // Without B, the points -- and -+ are both -, and +- and ++ are both +. Two points with two
    // replicates each use exactly the four existing rows, so AllocMissingSamples is not needed
    // here.
    d->ExtDeleteVariable(1);
    EXPECT_EQ(d->GetCubePoints()->GetNumPoints(), 2);
    EXPECT_EQ(d->GetNumReplicates(), 2);
    EXPECT_EQ(RowNames(*d), (std::vector<std::string>{"Cube001a", "Cube002a", "Cube003a", "Cube004a"}));
    const auto rows = Rows(*d);
    // The third row keeps its name although its point is gone: it is now replicate 1 of point 0.
    EXPECT_EQ(rows[2], "Cube003a\t1\t0\t1\t-\t0");
    test::TempDir dir;
    auto x = SaveAndLoad(*d, dir);
    EXPECT_TRUE(EveryRowBound(*x));
}

TEST(Extension, CentreSamplesReferencePointsAndReplicates)
{
    test::ScriptedHooks hooks;
    auto d = Make<CFullFactDsg>(TwoLevelVars(2), 1, RefPoints({{"W", 1}}), 1);
    ASSERT_TRUE(d);
    // Four kinds of extension are applied to the points one after another, and a single
    // AllocMissingSamples call then creates the rows for all of them.
    d->ExtAddCenterSamples(2);
    auto refs = RefPoints({{"New", 2}});
    EXPECT_TRUE(d->ExtAddReferencePoints(refs));
    // On success the entries are taken out of the caller's list. The list must not be used
    // afterwards as if it still held the new points.
    EXPECT_TRUE(refs.empty());
    // The list names all the reference points in their present order, with 0 for a point that gets
    // no more samples. W goes from 1 to 2 and New stays at 2.
    d->ExtAddReferenceSamples(RefPoints({{"W", 1}, {"New", 0}}));
    d->ExtAddReplicates(1);
    d->AllocMissingSamples();
    // In order: 4 cube runs, 1 centre, 1 W, 2 added centres, 2 New, 1 more W, and a second
    // replicate of the 4 cube points, 15 in all.
    EXPECT_EQ(d->GetNumSam(), 4 + 1 + 1 + 2 + 2 + 1 + 4);
    EXPECT_EQ(d->GetRefPoints()[0]->GetNumber(), 2);
    EXPECT_TRUE(EveryRowBound(*d));
    const auto names = RowNames(*d);
    // The first six rows are the original ones. Appended rows follow the point arrays, cube then
    // centre then reference points, and not the order of the Ext calls: the cube replicates were
    // asked for last but come first.
    EXPECT_EQ(std::vector<std::string>(names.begin() + 6, names.end()),
              (std::vector<std::string>{"Cube001b", "Cube002b", "Cube003b", "Cube004b", "Cent-b", "Cent-c",
                                        "W-b", "New-a", "New-b"}));
    // A long reference name is refused with a message and adds nothing.
    auto longRefs = RefPoints({{"Sixteen chars...", 1}});
    EXPECT_FALSE(d->ExtAddReferencePoints(longRefs));
    EXPECT_EQ(d->GetRefPoints().size(), 2u);
    ASSERT_FALSE(hooks.boxes.empty());
    // Names in another order are an internal error.
    EXPECT_THROW(d->ExtAddReferenceSamples(RefPoints({{"New", 1}, {"W", 0}})), CInternErrException);
    test::TempDir dir;
    auto x = SaveAndLoad(*d, dir);
    EXPECT_TRUE(EveryRowBound(*x));
    EXPECT_EQ(Rows(*x), Rows(*d));
}

// Replicate letters start at a, so index 25 is z and index 26 continues with aa. The last of the
// 28 centre runs has index 27 and is named ab. Loading must read the two-letter endings back to
// bind those rows.
TEST(Extension, ManyReplicatesGetTwoLetterNames)
{
    test::ScriptedHooks hooks;
    auto d = Make<CFullFactDsg>(TwoLevelVars(2), 28, {}, 27);
    ASSERT_TRUE(d);
    const auto names = RowNames(*d);
    EXPECT_EQ(names[25], "Cube001z");
    EXPECT_EQ(names[26], "Cube001aa");
    EXPECT_EQ(names.back(), "Cent-ab");
    test::TempDir dir;
    auto x = SaveAndLoad(*d, dir);
    EXPECT_TRUE(EveryRowBound(*x));
    EXPECT_EQ(RowNames(*x), names);
}

TEST(Extension, FullFactorialBuiltFromAFraction)
{
    test::ScriptedHooks hooks;
    CGeneratorSet g;
    g.AddTail(CVarWord("C=AB"));
    // The generator C=AB leaves 4 of the 8 combinations of three variables; one centre run makes
    // five rows.
    auto d = Make<CFracFactDsg>(TwoLevelVars(3), 1, {}, 1, g);
    ASSERT_TRUE(d);
    test::TempDir dir;
    const std::string path = dir.File("frac.00D");
    d->SaveToFile(path);
    // The full factorial takes the fraction's rows and appends the other half.
    auto x = Load(path, FTC_DATA_DES_FULLFACTORIAL);
    // The type passed to Load decides what is built, not the type that was saved. As a full
    // factorial the result has no generators left and a reduction of 0.
    EXPECT_EQ(x->GetFileTypeCode(), FTC_DATA_DES_FULLFACTORIAL);
    EXPECT_EQ(x->GetNumSam(), 4 + 1 + 4);
    EXPECT_TRUE(EveryRowBound(*x));
    EXPECT_TRUE(x->GetGenerators().empty());
    EXPECT_EQ(x->GetReduction(), 0);
    // Saved again in its new type and loaded once more, which shows that the converted design no
    // longer depends on the fraction it came from.
    auto y = SaveAndLoad(*x, dir, "full.00D");
    EXPECT_TRUE(EveryRowBound(*y));
    EXPECT_EQ(Rows(*y), Rows(*x));
}

TEST(Extension, CentralCompositeBuiltFromAFullFactorial)
{
    test::ScriptedHooks hooks;
    auto d = Make<CFullFactDsg>(TwoLevelVars(2, 1, true, true), 2, {}, 1);
    ASSERT_TRUE(d);
    test::TempDir dir;
    const std::string path = dir.File("full.00D");
    d->SaveToFile(path);
    auto x = Load(path, FTC_DATA_DES_CENTRALCOMPOSITE);
    EXPECT_EQ(x->GetFileTypeCode(), FTC_DATA_DES_CENTRALCOMPOSITE);
    // The factorial's rows stay first; the four star runs are appended.
    const auto names = RowNames(*x);
    // A central composite made from scratch lists its star rows first. Here they come last,
    // because the rows read from the file keep their positions.
    EXPECT_EQ(names, (std::vector<std::string>{"Cube001a", "Cube002a", "Cube003a", "Cube004a", "Cent-a",
                                               "Cent-b", "*L:A-a", "*H:A-a", "*L:B-a", "*H:B-a"}));
    EXPECT_TRUE(EveryRowBound(*x));
    auto y = SaveAndLoad(*x, dir, "cc.00D");
    EXPECT_TRUE(EveryRowBound(*y));
    EXPECT_EQ(Rows(*y), Rows(*x));
    // A Plackett-Burman table cannot become a full factorial.
    auto pb = Make<CPlacBurmDsg>(TwoLevelVars(4), 0, {}, 1);
    ASSERT_TRUE(pb);
    pb->SaveToFile(dir.File("pb.00D"));
    EXPECT_THROW(Load(dir.File("pb.00D"), FTC_DATA_DES_FULLFACTORIAL), CExtFileException);
}

} // namespace
