// Mixture designs: the two-step creation, rows and names, loading, conversions between the three
// kinds, their extensions, the region test and the simplex adjustment.

#include "DesignFixture.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "design/SimplexDsg.h"
#include "matrix/Matrix.h"
#include "matrix/VarLevel.h"
#include "sets/InteractionTermSet.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace dsg_test;

// Both levels are added while the variable is still continuous, and the type changes to mixture
// last; lo and hi then serve as its lower and upper bound.
std::unique_ptr<CVarProps> MixVar(float lo, float hi)
{
    auto p = std::make_unique<CVarProps>();
    p->Initialize();
    p->SetVarType(VAR_DESIGNED);
    p->SetDataType(DT_CONTINUOUS);
    p->SetVarLevelType(VL_REAL_VALUE);
    p->AddContLevel(lo);
    p->AddContLevel(hi);
    p->SetDataType(DT_MIXTURE);
    return p;
}

/// q mixture variables (the first with bounds 10 and 30, the others 0 and 1), then two-level
/// continuous process variables, then a response.
SVars MixVars(int q, int nProc = 0)
{
    SVars v;
    for (int i = 0; i < q; ++i) {
        // The unequal bounds show whether a cell holds a real value or a bare fraction: the first
        // variable reads 10 + 20 x fraction, so one half gives 20, while the others read the
        // fraction itself. Tests also rely on the order: with three components the first process
        // variable has index 3.
        v.props.push_back(i == 0 ? MixVar(10, 30) : MixVar(0, 1));
        v.names.push_back(std::string(1, char('A' + i)));
    }
    for (int i = 0; i < nProc; ++i) {
        v.props.push_back(TwoLevelVar(false));
        v.names.push_back("P" + std::to_string(i + 1));
    }
    v.props.push_back(ResponseVar());
    v.names.push_back("Y");
    return v;
}

// Runs the whole two-step creation: Make sets up the points, then the mixture sum and any
// selection follow, and the data table comes last because its rows are made from the points chosen
// by then. The extra arguments go on to Make unchanged. A failed Make is passed on as null, so
// callers can assert on the result.
template <class D, class... Extra>
std::unique_ptr<D> MakeMix(SVars vars, int nCentre, int nReps, const Extra&... extra)
{
    auto d = Make<D>(std::move(vars), nCentre, CRefPointList{}, nReps, extra...);
    if (!d)
        return d;
    d->SetMixSum(1.0f, false);
    if (d->GetNumDesignVar() > d->GetNumMixVars()) {
        // With process variables the builder applies a selection: here every mixture point once
        // (the centre point is the last design point).
        std::vector<int32_t> all(size_t(d->GetNumDesignPoints() - 1));
        // Fills in 0, 1, 2 and so on; with n design points the last index is n - 2, which leaves
        // out the centre point.
        std::iota(all.begin(), all.end(), 0);
        d->SetDOptimalPoints(all, -1, 1.0f);
    }
    d->CreateDataTable();
    return d;
}

std::vector<int32_t> Types(const CBaseDesign& d)
{
    std::vector<int32_t> v;
    for (const auto& p : d.GetSamPropsList())
        v.push_back(p->GetSampleType());
    return v;
}

// Returns the point notation kept in the sample properties, not the row names of the matrix: the
// first edge of a centroid design has "++-" here and "Edge001a" in RowNames.
std::vector<std::string> Lins(const CBaseDesign& d)
{
    std::vector<std::string> v;
    for (const auto& p : d.GetSamPropsList())
        v.push_back(p->GetName());
    return v;
}

// Both var and row count from 0 and are added to the matrix's own start indices, so callers need
// not know where its numbering begins. GetValue takes the column before the row. The data table
// must exist already.
float Cell(const CBaseDesign& d, int32_t var, int32_t row)
{
    const CMatrix* m = d.GetRawDataMatrix();
    return m->GetValue(m->GetStartCol() + var, m->GetStartRow() + row, m->GetStartPln());
}

// GoogleTest builds a new fixture object for each test, so files and hook records do not carry
// over. The hooks come first and are therefore in place before the directory and destroyed after
// it.
class MixtureDesignTest : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
    test::TempDir dir;
};

// Checks the row order: vertices, then edges, then the centre samples, which differ only in their
// letter because they share one point.
TEST_F(MixtureDesignTest, CentroidRowsFollowTheMixtureOrder)
{
    auto d = MakeMix<CCentroidDsg>(MixVars(3), 2, 1, false);
    ASSERT_TRUE(d);
    EXPECT_EQ(Types(*d), (std::vector<int32_t>{5, 5, 5, 6, 6, 6, 4, 4}));
    EXPECT_EQ(RowNames(*d), (std::vector<std::string>{"Vert001a", "Vert002a", "Vert003a", "Edge001a",
                                                      "Edge002a", "Edge003a", "Cent-a", "Cent-b"}));
    EXPECT_EQ(Lins(*d)[3], "++-");
    EXPECT_FLOAT_EQ(Cell(*d, 0, 0), 30.0f); // pure first component
    EXPECT_FLOAT_EQ(Cell(*d, 0, 3), 20.0f); // half of it
    EXPECT_FLOAT_EQ(Cell(*d, 0, 5), 10.0f); // absent
    EXPECT_FLOAT_EQ(Cell(*d, 1, 3), 0.5f);
    // The order is 2 because the largest blend among the centroid points mixes two of the three
    // components.
    EXPECT_EQ(d->GetCentroidOrder(), 2);
    // Six points are 3 vertices and 3 edges. The third argument adds the single centre point,
    // giving 7; the second adds one interior point per component, giving 9.
    EXPECT_EQ(CCentroidDsg::CalcNumPoints(3, false, false), 6);
    EXPECT_EQ(CCentroidDsg::CalcNumPoints(3, false, true), 7);
    EXPECT_EQ(CCentroidDsg::CalcNumPoints(3, true, false), 9);
}

// Four components give 4 vertices, 6 pairs and 4 triples, 14 rows in all. The number in the name
// restarts with each kind, so row 10 is "Face001a". The blend of all four is not among them.
TEST_F(MixtureDesignTest, CentroidOfFourComponentsNamesEdgesAndFaces)
{
    auto d = MakeMix<CCentroidDsg>(MixVars(4), 0, 1, false);
    ASSERT_TRUE(d);
    const auto names = RowNames(*d);
    ASSERT_EQ(names.size(), 14u);
    EXPECT_EQ(names[4], "Edge001a");
    EXPECT_EQ(names[9], "Edge006a");
    EXPECT_EQ(names[10], "Face001a");
    EXPECT_EQ(names[13], "Face004a");
}

// Each digit is 1 + degree x fraction. At degree 2, "311" is the pure first component and "221" an
// equal blend of the first two; the digits of a point always add up to 2 + 3 = 5.
TEST_F(MixtureDesignTest, LatticeRowsAndReload)
{
    auto d = MakeMix<CLatticeDsg>(MixVars(3), 0, 1, 2);
    ASSERT_TRUE(d);
    EXPECT_EQ(Lins(*d), (std::vector<std::string>{"311", "221", "212", "131", "122", "113"}));
    EXPECT_EQ(RowNames(*d), (std::vector<std::string>{"Cube001a", "Cube002a", "Cube003a", "Cube004a",
                                                      "Cube005a", "Cube006a"}));
    auto l = SaveAndLoad(*d, dir, "l.60D");
    auto* lat = dynamic_cast<CLatticeDsg*>(l.get());
    ASSERT_NE(lat, nullptr);
    EXPECT_EQ(Rows(*l), Rows(*d));
    EXPECT_EQ(lat->GetLatticePoints()->GetNumPoints(), 6);
    EXPECT_EQ(lat->GetNumUnallocSamples(), 0);
    // Points count from 0 but sample indices from 1, so with one replicate point 4 owns sample 5.
    EXPECT_EQ(lat->GetLatticePoints()->GetPoint(4)->GetSampleIdx(0), 5);
}

// The 3 vertices, 3 end points and 3 axial points at two process levels give 18 rows. The last
// character of the notation is the process level counted from 1, and within a kind all blends of
// one level come before the next: rows 0 to 2 end in 1, rows 3 to 5 in 2.
TEST_F(MixtureDesignTest, ProcessVariablesCrossTheBlends)
{
    auto d = MakeMix<CAxialDsg>(MixVars(3, 1), 0, 1, true);
    ASSERT_TRUE(d);
    // Vertices, end points and axial points, each block at process levels 0 and 1.
    EXPECT_EQ(d->GetNumSam(), 18);
    EXPECT_EQ(Lins(*d)[0], "+--1");
    EXPECT_EQ(Lins(*d)[3], "+--2");
    EXPECT_EQ(RowNames(*d)[6], "Edge001a");
    EXPECT_EQ(Lins(*d)[6], "-++1");
    EXPECT_EQ(RowNames(*d)[12], "Axis001a");
    EXPECT_FLOAT_EQ(Cell(*d, 3, 3), 20.0f); // the process variable's high level
    auto l = SaveAndLoad(*d, dir, "a.62D");
    EXPECT_EQ(Rows(*l), Rows(*d));
}

// Variables 1 to 3 are the mixture and 4 is the process variable. Four variables form 4 x 3 / 2 =
// 6 pairs, and all of them are allowed as cross terms.
TEST_F(MixtureDesignTest, AllowedTerms)
{
    auto d = MakeMix<CCentroidDsg>(MixVars(3, 1), 0, 1, false);
    ASSERT_TRUE(d);
    CSet sub;
    sub.AddInterval(1, 4);
    CInteractionTermSet t;
    t.Initialize(sub, 4);
    d->GetAllowedInteractions(&t);
    EXPECT_EQ(t.GetCrossTerms().GetCount(), 6);
    EXPECT_EQ(t.GetNumSquareTerms(), 3); // mixture squares only: the process variable has 2 levels

    // Only the degree differs between l2 and l3. Degree 2 allows no square terms, degree 3 allows
    // one for each of the three components.
    auto l2 = MakeMix<CLatticeDsg>(MixVars(3), 0, 1, 2);
    CInteractionTermSet t2;
    CSet sub3;
    sub3.AddInterval(1, 3);
    t2.Initialize(sub3, 3);
    l2->GetAllowedInteractions(&t2);
    EXPECT_EQ(t2.GetNumSquareTerms(), 0);
    auto l3 = MakeMix<CLatticeDsg>(MixVars(3), 0, 1, 3);
    CInteractionTermSet t3;
    t3.Initialize(sub3, 3);
    l3->GetAllowedInteractions(&t3);
    EXPECT_EQ(t3.GetNumSquareTerms(), 3);
}

// Loading under another type code converts the design. Rows stay in lattice order and only their
// labels change, so vertices and edges come out mixed: "311" becomes "+--" and the next row,
// "221", becomes "++-". The old name follows in brackets with its kind cut to one letter,
// "Cube002a" to "C002a".
TEST_F(MixtureDesignTest, LatticeBecomesACentroidDesign)
{
    auto d = MakeMix<CLatticeDsg>(MixVars(3), 0, 1, 2);
    ASSERT_TRUE(d);
    const std::string path = dir.File("l.60D");
    d->SaveToFile(path);
    auto c = Load(path, FTC_DATA_DES_CENTROID);
    EXPECT_EQ(c->GetFileTypeCode(), FTC_DATA_DES_CENTROID);
    const auto lins = Lins(*c);
    const auto names = RowNames(*c);
    const auto types = Types(*c);
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(lins[0], "+--");
    EXPECT_EQ(types[0], PTA_VERTEX);
    EXPECT_EQ(lins[1], "++-");
    EXPECT_EQ(types[1], PTA_CENTROID);
    EXPECT_EQ(names[0], "Vert001a(C001a)");
    EXPECT_EQ(names[1], "Edge001a(C002a)");
    EXPECT_EQ(c->GetLatticeDegree(), 0);
    EXPECT_EQ(c->GetCentroidOrder(), 2);
    EXPECT_EQ(c->GetNumUnallocSamples(), 0);
}

// The shortening in brackets needs a kind, a number and a letter. "Run 7" does not have that form,
// so it is carried over uncut instead of being lost or refused.
TEST_F(MixtureDesignTest, AConvertedRowWhoseNameDoesNotParseKeepsItWhole)
{
    auto d = MakeMix<CLatticeDsg>(MixVars(3), 0, 1, 2);
    d->GetRawDataMatrix()->GetRowNames()[1]->SetName("Run 7");
    const std::string path = dir.File("named.60D");
    d->SaveToFile(path);
    auto c = Load(path, FTC_DATA_DES_CENTROID);
    EXPECT_EQ(RowNames(*c)[1], "Edge001a(Run 7)");
}

// A degree 3 lattice has blends of one third and two thirds, which a centroid design has no point
// for. In the other direction, interior points contain all three components, whereas each degree 2
// lattice point lacks at least one.
TEST_F(MixtureDesignTest, ConversionsThatAreRefused)
{
    auto d3 = MakeMix<CLatticeDsg>(MixVars(3), 0, 1, 3);
    const std::string p3 = dir.File("l3.60D");
    d3->SaveToFile(p3);
    CCentroidDsg probe;
    probe.Initialize();
    // CanExtendFrom gives the answer without a file; the load below must come to the same result
    // by throwing.
    EXPECT_FALSE(probe.CanExtendFrom(*d3));
    EXPECT_THROW(Load(p3, FTC_DATA_DES_CENTROID), CExtFileException);

    auto ci = MakeMix<CCentroidDsg>(MixVars(3), 0, 1, true);
    const std::string pc = dir.File("ci.61D");
    ci->SaveToFile(pc);
    EXPECT_THROW(Load(pc, FTC_DATA_DES_LATTICE), CExtFileException);

    CAxialDsg axial;
    axial.Initialize();
    EXPECT_FALSE(axial.CanExtendFrom(*ci));
}

// Rows keep the centroid order here too, while the new number comes from the lattice point, so
// names do not count up with the rows.
TEST_F(MixtureDesignTest, CentroidBecomesALattice)
{
    auto c = MakeMix<CCentroidDsg>(MixVars(3), 0, 1, false);
    const std::string p = dir.File("c.61D");
    c->SaveToFile(p);
    auto l = Load(p, FTC_DATA_DES_LATTICE);
    EXPECT_EQ(Lins(*l), (std::vector<std::string>{"311", "131", "113", "221", "212", "122"}));
    EXPECT_EQ(RowNames(*l)[0], "Cube001a(V001a)");
    EXPECT_EQ(RowNames(*l)[3], "Cube002a(E001a)"); // (1/2, 1/2, 0) is the second lattice point
    EXPECT_EQ(l->GetLatticeDegree(), 2);
}

// Going from degree 2 to 4 keeps the old blends, because halves are also quarters. Their notation
// is rescaled by 1 + degree x fraction: "311" becomes "511" and "221" becomes "331".
TEST_F(MixtureDesignTest, RaisingTheLatticeDegree)
{
    auto d = MakeMix<CLatticeDsg>(MixVars(3), 0, 1, 2);
    ASSERT_TRUE(d);
    d->ExtIncLatticeDegree(4);
    EXPECT_EQ(d->GetLatticePoints()->GetNumPoints(), 15);
    EXPECT_EQ(d->GetLatticeDegree(), 4);
    EXPECT_EQ(Lins(*d)[0], "511");
    EXPECT_EQ(Lins(*d)[1], "331");
    // The extension adds points without rows; this call gives the 9 new points theirs, after the 6
    // existing rows. Without it the table would stay at 6.
    d->AllocMissingSamples();
    EXPECT_EQ(d->GetNumSam(), 15);
    EXPECT_EQ(d->GetNumUnallocSamples(), 0);
    auto l = SaveAndLoad(*d, dir, "l4.60D");
    EXPECT_EQ(Rows(*l), Rows(*d));
    // A lower degree is refused by an exception, since a design can only be extended.
    EXPECT_THROW(d->ExtIncLatticeDegree(3), CInternErrException);
}

// Six points with two replicates fill rows 0 to 11, so the 3 interior points, also run twice,
// start at row 12 and bring the total to 18. Adding them again throws, which prevents duplicate
// points.
TEST_F(MixtureDesignTest, InteriorAndEndPointsAreAddedOnce)
{
    auto c = MakeMix<CCentroidDsg>(MixVars(3), 0, 2, false);
    c->ExtAddIntPoints();
    c->AllocMissingSamples();
    EXPECT_EQ(c->GetNumSam(), 18);
    EXPECT_EQ(RowNames(*c)[12], "Axis001a");
    EXPECT_THROW(c->ExtAddIntPoints(), CInternErrException);

    auto a = MakeMix<CAxialDsg>(MixVars(4), 0, 1, false);
    a->ExtAddEndPoints();
    a->AllocMissingSamples();
    EXPECT_EQ(a->GetNumSam(), 12);
    // With four components an end point blends the other three, hence "Face"; with three
    // components the same kind of point is called "Edge".
    EXPECT_EQ(RowNames(*a)[8], "Face001a");
}

// The argument is the number to add, not the new total: 0 leaves two replicates and 1 makes three.
// The third runs are appended behind the 12 existing rows and get the letter c.
TEST_F(MixtureDesignTest, AddedReplicatesKeepTheirMultiples)
{
    auto d = MakeMix<CCentroidDsg>(MixVars(3), 0, 2, false);
    d->ExtAddReplicates(0);
    EXPECT_EQ(d->GetNumReplicates(), 2);
    d->ExtAddReplicates(1);
    EXPECT_EQ(d->GetNumReplicates(), 3);
    EXPECT_EQ(d->GetVertexPoints()->GetNumReplicates(0), 3);
    d->AllocMissingSamples();
    EXPECT_EQ(d->GetNumSam(), 18);
    EXPECT_EQ(RowNames(*d)[12], "Vert001c");
}

// The array has one entry per point, in the order vertices, centroids, centre, and each entry is a
// number of runs. Points with 0 are removed from their lists. The runs 1 + 1 + 2 + 1 make the 5
// rows. Make is used directly because the selection must precede the data table.
TEST_F(MixtureDesignTest, SelectionAmongTheDesignsPoints)
{
    auto d = Make<CCentroidDsg>(MixVars(3), 1, CRefPointList{}, 1, false);
    ASSERT_TRUE(d);
    // Vertices 1 and 3, centroid 1 twice, the centre point.
    d->SetDOptimalPtArrays({1, 0, 1, 2, 0, 0, 1}, 0);
    EXPECT_EQ(d->GetVertexPoints()->GetNumPoints(), 2);
    EXPECT_EQ(d->GetCentroidPoints()->GetNumPoints(), 1);
    EXPECT_EQ(d->GetCentroidPoints()->GetNumReplicates(0), 2);
    d->CreateDataTable();
    EXPECT_EQ(d->GetNumSam(), 5);
}

// Pairs run AB, AC, AD, BC, BD, CD and triples ABC, ABD, ACD, BCD. Without B, edges 2, 3 and 6 and
// face 3 remain. Row names keep their old numbers with the gaps, while the notation loses its
// second character, so face 3 turns into "+++".
TEST_F(MixtureDesignTest, DeletingAComponentDropsItsBlends)
{
    auto d = MakeMix<CCentroidDsg>(MixVars(4), 0, 1, false);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->GetNumSam(), 14);
    // As the builder does: the column first, the stored count, then the design.
    d->DeleteVar(2);
    d->SetNumMixVars(3);
    d->ExtDeleteMixVariable(1);
    EXPECT_EQ(RowNames(*d), (std::vector<std::string>{"Vert001a", "Vert003a", "Vert004a", "Edge002a",
                                                      "Edge003a", "Edge006a", "Face003a"}));
    EXPECT_EQ(Lins(*d), (std::vector<std::string>{"+--", "-+-", "--+", "++-", "+-+", "-++", "+++"}));
    auto l = SaveAndLoad(*d, dir, "del.61D");
    EXPECT_EQ(Rows(*l), Rows(*d));
}

// The process variable starts with two levels: 3 vertices and 4 centroids at each make the 14
// rows. A third level adds another block of 3 and 4 points behind the old ones, so point 6 is the
// first new vertex, "+--3". Having no replicates yet, the new points do not count as unallocated.
TEST_F(MixtureDesignTest, ANewProcessLevelAddsABlockOfPoints)
{
    auto d = MakeMix<CCentroidDsg>(MixVars(3, 1), 0, 1, false);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->GetNumSam(), 14);
    const auto before = Rows(*d);
    d->ExtAddLevel(d->GetVarPropsList()[3].get(), nullptr, std::make_unique<CVarLevelCont>(25.0f));
    // Vertices and centroids (3 + 4 with the process variable) at the new level, without runs
    // until a selection gives them some.
    EXPECT_EQ(d->GetVertexPoints()->GetNumPoints(), 9);
    EXPECT_EQ(d->GetCentroidPoints()->GetNumPoints(), 12);
    EXPECT_EQ(d->GetVertexPoints()->GetLIN(6), "+--3");
    EXPECT_EQ(d->GetNumUnallocSamples(), 0);
    EXPECT_EQ(Rows(*d), before);
    auto l = SaveAndLoad(*d, dir, "lvl.61D");
    EXPECT_EQ(Rows(*l), before);
}

// A centre sample needs a middle setting for each process variable. One two-level continuous
// variable passes; three levels or a category variable rule the samples out.
TEST_F(MixtureDesignTest, CentreSamplesNeedTwoLevelContinuousProcessVariables)
{
    auto two = Make<CCentroidDsg>(MixVars(3, 1), 0, CRefPointList{}, 1, false);
    EXPECT_TRUE(two->CenterSamplesAllowed());
    SVars v3 = MixVars(3);
    // The extra variable goes in at index 3, behind the components and before the response. Names
    // and properties are matched by position, so both lists get the insertion.
    v3.props.insert(v3.props.begin() + 3, NLevelVar(3));
    v3.names.insert(v3.names.begin() + 3, "T");
    auto three = Make<CCentroidDsg>(std::move(v3), 0, CRefPointList{}, 1, false);
    EXPECT_FALSE(three->CenterSamplesAllowed());
    SVars vc = MixVars(3);
    auto cat = std::make_unique<CVarProps>();
    cat->Initialize();
    cat->SetVarType(VAR_DESIGNED);
    cat->SetDataType(DT_CATEGORY);
    cat->SetVarLevelType(VL_TWO_LEVEL);
    cat->AddCatLevel("a");
    cat->AddCatLevel("b");
    vc.props.insert(vc.props.begin() + 3, std::move(cat));
    vc.names.insert(vc.names.begin() + 3, "K");
    auto category = Make<CCentroidDsg>(std::move(vc), 0, CRefPointList{}, 1, false);
    EXPECT_FALSE(category->CenterSamplesAllowed());
    // Four vertices and four axial points make 8, and end points add four more. A lattice of
    // degree 1 has only the pure components.
    EXPECT_EQ(CAxialDsg::CalcNumPoints(4, false), 8);
    EXPECT_EQ(CAxialDsg::CalcNumPoints(4, true), 12);
    EXPECT_EQ(CLatticeDsg::CalcNumPoints(4, 1, false), 4);
}

// Candidates are distinct points, so the second replicate adds no row: 6 blends and the centre
// give 7. Cells hold real values, not fractions: the centre has one third of the first component,
// 10 + 20 / 3. The marked rows are "311", "131" and "113".
TEST_F(MixtureDesignTest, PointsAsCandidateRows)
{
    auto d = MakeMix<CLatticeDsg>(MixVars(3), 1, 2, 2);
    ASSERT_TRUE(d);
    CDoptArray cand(10, 3);
    cand.SetNumMixVars(3);
    std::vector<int32_t> rows, marked;
    d->MapToDoptArray(cand, &rows, &marked);
    EXPECT_EQ(cand.GetNumDesignPts(), 7);                         // six blends and the centre
    EXPECT_EQ(rows, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6})); // each blend once, the centre run
    EXPECT_EQ(marked, (std::vector<int32_t>{0, 3, 5}));           // the pure components
    EXPECT_FLOAT_EQ(cand.At(1, 0), 20.0f);
    EXPECT_FLOAT_EQ(cand.At(1, 1), 0.5f);
    EXPECT_FLOAT_EQ(cand.At(6, 0), 10.0f + 20.0f / 3.0f);
}

// Three ways a row can fail to match: a notation with no such lattice point; "311" given to a
// second row although its point has just one replicate; and an axial sample type in a design made
// without interior points.
TEST_F(MixtureDesignTest, RowsThatFitNoPointAreDamage)
{
    auto d = MakeMix<CLatticeDsg>(MixVars(3), 0, 1, 2);
    const_cast<CSamProps&>(*d->GetSamPropsList()[2]).SetName("999");
    const std::string p = dir.File("bad.60D");
    d->SaveToFile(p);
    EXPECT_THROW(Load(p, FTC_DATA_DES_LATTICE), CExtFileException);

    auto e = MakeMix<CLatticeDsg>(MixVars(3), 0, 1, 2);
    const_cast<CSamProps&>(*e->GetSamPropsList()[2]).SetName("311");
    const std::string p2 = dir.File("twice.60D");
    e->SaveToFile(p2);
    EXPECT_THROW(Load(p2, FTC_DATA_DES_LATTICE), CExtFileException);

    auto f = MakeMix<CCentroidDsg>(MixVars(3), 0, 1, false);
    const_cast<CSamProps&>(*f->GetSamPropsList()[0]).SetSampleType(PTA_AXIAL);
    const std::string p3 = dir.File("axial.61D");
    f->SaveToFile(p3);
    EXPECT_THROW(Load(p3, FTC_DATA_DES_CENTROID), CExtFileException);
}

// Loading reads the number out of the row name and stores it with the point. Replicates added
// later are named from it, so the new run is "Vert012b" while its neighbour stays "Vert002b".
TEST_F(MixtureDesignTest, LoadedNamesKeepTheirNumbers)
{
    auto d = MakeMix<CCentroidDsg>(MixVars(3), 0, 1, false);
    d->GetRawDataMatrix()->GetRowNames()[0]->SetName("Vert012a");
    auto l = SaveAndLoad(*d, dir, "n.61D");
    auto* c = dynamic_cast<CCentroidDsg*>(l.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetVertexPoints()->GetNameNo(0), 12);
    c->ExtAddReplicates(1);
    c->AllocMissingSamples();
    EXPECT_EQ(RowNames(*c)[6], "Vert012b");
    EXPECT_EQ(RowNames(*c)[7], "Vert002b");
}

TEST_F(MixtureDesignTest, RegionCodes)
{
    struct Case {
        std::vector<std::pair<float, float>> bounds;
        int32_t code;
    };
    const Case cases[] = {
        {{{0.1f, 0.5f}, {0.2f, 0.6f}, {0.1f, 0.4f}}, 1},   {{{0.1f, 0.7f}, {0.2f, 0.8f}, {0.1f, 0.7f}}, 0},
        {{{0.4f, 0.9f}, {0.4f, 0.9f}, {0.3f, 0.9f}}, 3},   {{{0, 0.3f}, {0, 0.3f}, {0, 0.3f}}, 2},
        {{{0.5f, 0.9f}, {0.25f, 0.9f}, {0.25f, 0.9f}}, 3}, {{{0, 0.5f}, {0, 0.25f}, {0, 0.25f}}, 2},
    };
    for (const Case& c : cases) {
        CVarPropsList l;
        for (auto [lo, hi] : c.bounds)
            l.push_back(MixVar(lo, hi));
        EXPECT_EQ(CSimplexDsg::TestSimplexRegion(l, 1.0f), c.code);
    }
    // Without mixture variables there are no upper bounds to add up, and the result is 2 as well.
    CVarPropsList none;
    none.push_back(ResponseVar());
    EXPECT_EQ(CSimplexDsg::TestSimplexRegion(none, 1.0f), 2);
}

// All ranges become their mean, (0.4 + 0.4 + 0.3) / 3 = 0.366667 in the first case, and the lower
// bounds add up to 1 minus that. Each interval's middle moves by the same 0.077778. In the second
// case an equal shift would take the first lower bound below 0; it stops there and the other two
// make up the difference.
TEST_F(MixtureDesignTest, AdjustingToASimplex)
{
    struct Case {
        std::vector<std::pair<float, float>> in, out;
    };
    const Case cases[] = {
        {{{0.1f, 0.5f}, {0.2f, 0.6f}, {0.1f, 0.4f}},
         {{0.194444f, 0.561111f}, {0.294444f, 0.661111f}, {0.144444f, 0.511111f}}},
        {{{0, 0.05f}, {0, 0.1f}, {0.8f, 1.0f}},
         {{0, 0.116667f}, {0.016667f, 0.133333f}, {0.866667f, 0.983333f}}},
    };
    for (const Case& c : cases) {
        CVarPropsList l;
        for (auto [lo, hi] : c.in)
            l.push_back(MixVar(lo, hi));
        CSimplexDsg::AdjustToSimplex(l, 1.0f);
        for (size_t j = 0; j < c.out.size(); ++j) {
            EXPECT_NEAR(l[j]->GetMinValue(), c.out[j].first, 2e-6f) << j;
            EXPECT_NEAR(l[j]->GetMaxValue(), c.out[j].second, 2e-6f) << j;
        }
        // The result must pass the region test as a simplex, which ties the two functions
        // together.
        EXPECT_EQ(CSimplexDsg::TestSimplexRegion(l, 1.0f), 0);
    }
    // Two variables are left as they are. The shift used for three would have moved the first
    // lower bound from 0.1 to 0.25.
    CVarPropsList two;
    two.push_back(MixVar(0.1f, 0.5f));
    two.push_back(MixVar(0.2f, 0.6f));
    CSimplexDsg::AdjustToSimplex(two, 1.0f);
    EXPECT_FLOAT_EQ(two[0]->GetMinValue(), 0.1f);
}

} // namespace
