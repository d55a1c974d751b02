// Mixture point arrays: blends, their order, notations, normalised and real values, process
// variables, added levels, raised lattice degrees, deleted components, names and their parsing.

#include "design/SimplexPtAr.h"
#include "base/Codes.h"
#include "base/Exceptions.h"
#include "matrix/VarProps.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds each kind of mixture point array on its own, without a design around it, and compares it
// with lists and values worked out by hand. An array is initialised with the number of components,
// the level counts of the process variables and one type per variable, components first. Points
// count from 0: the blends run fastest, then the first process variable, then the next. Tests read
// the points back as notations, level indices, or normalised and real values, and follow samples
// through mapping and naming.
std::vector<int32_t> Types(int q, const std::vector<int32_t>& proc)
{
    std::vector<int32_t> t(size_t(q), LIA_TWO_LEVEL);
    for (size_t i = 0; i < proc.size(); ++i)
        t.push_back(LIA_N_LEVEL);
    return t;
}

std::vector<std::string> Lins(const CDsgPointArray& a)
{
    std::vector<std::string> v;
    for (int32_t p = 0; p < a.GetNumPoints(); ++p)
        v.push_back(a.GetLIN(p));
    return v;
}

std::vector<float> Norm(const CSimplexPtAr& a, int32_t p)
{
    std::vector<float> v;
    a.GetNormalizedValue(v, p);
    return v;
}

class SimplexPtArTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so the hooks exist before the body runs and
    // carry nothing over.
    test::ScriptedHooks hooks;
};

TEST_F(SimplexPtArTest, VerticesCrossedWithAProcessVariable)
{
    CVertexPtAr a;
    a.Initialize(3, {2}, Types(3, {2}));
    EXPECT_EQ(Lins(a), (std::vector<std::string>{"+--1", "-+-1", "--+1", "+--2", "-+-2", "--+2"}));
    EXPECT_TRUE(a.IsValid());
    // Point 4 is blend 4 % 3 = 1 at process level 4 / 3 = 1, so the second component is 1 and the
    // upper process level is normalised to 1.
    EXPECT_EQ(Norm(a, 4), (std::vector<float>{0, 1, 0, 1}));
}

TEST_F(SimplexPtArTest, TwoProcessVariablesVarySlowerThanTheBlends)
{
    CVertexPtAr a;
    a.Initialize(3, {2, 3}, Types(3, {2, 3}));
    ASSERT_EQ(a.GetNumPoints(), 18);
    for (int32_t p = 0; p < 18; ++p) {
        std::vector<int32_t> l;
        a.GetLevelValue(&l, p);
        // Level indices count from 0, while the notation counts from 1. Point 13 has 13 / 3 % 2 =
        // 0 and 13 / 6 = 2.
        EXPECT_EQ(l[3], (p / 3) % 2) << p;
        EXPECT_EQ(l[4], p / 6) << p;
    }
}

TEST_F(SimplexPtArTest, AddLevelAppendsABlockAtTheNewLevel)
{
    CVertexPtAr a;
    a.Initialize(3, {2, 3}, Types(3, {2, 3}));
    // Variable 4 is the second process variable. The new level takes index 1, so the old levels 1
    // and 2 move up to 2 and 3, and 3 blends times 2 levels of the other process variable add 6
    // points at the end.
    a.AddLevel(4, 1);
    ASSERT_EQ(a.GetNumPoints(), 24);
    std::vector<int32_t> l;
    a.GetLevelValue(&l, 6); // was level 1
    EXPECT_EQ(l[4], 2);
    a.GetLevelValue(&l, 12); // was level 2
    EXPECT_EQ(l[4], 3);
    for (int32_t p = 18; p < 24; ++p) {
        a.GetLevelValue(&l, p);
        EXPECT_EQ(l[4], 1);
        EXPECT_EQ(l[3], (p - 18) / 3);
        // The block repeats the usual order: point 22 is offset 4, so blend 1 at level 1 of the
        // first process variable.
        EXPECT_EQ(l[size_t((p - 18) % 3)], 1);
    }
    EXPECT_TRUE(a.IsValid());
}

TEST_F(SimplexPtArTest, CentroidPointsInOrder)
{
    CCentroidPtAr c3;
    // The last argument is the largest number of components in a blend. Blends start at two
    // components, so the pure vertices are absent.
    c3.Initialize(3, {}, Types(3, {}), 2);
    EXPECT_EQ(Lins(c3), (std::vector<std::string>{"++-", "+-+", "-++"}));
    EXPECT_EQ(Norm(c3, 1), (std::vector<float>{0.5f, 0.0f, 0.5f}));

    CCentroidPtAr c4;
    c4.Initialize(4, {}, Types(4, {}), 3);
    EXPECT_EQ(Lins(c4), (std::vector<std::string>{"++--", "+-+-", "+--+", "-++-", "-+-+", "--++", "+++-",
                                                  "++-+", "+-++", "-+++"}));
    c4.AddReplicates(1);
    c4.AssignNameNos();
    // Blends of two are named Edge and blends of three Face, each with its own numbering: point 5
    // is the sixth pair and point 6 the first triple. The final letter is the replicate, with a
    // for 0.
    EXPECT_EQ(c4.GetSamName(5, 0), "Edge006a");
    EXPECT_EQ(c4.GetSamName(6, 0), "Face001a");
    EXPECT_EQ(c4.GetSamName(9, 0), "Face004a");

    CCentroidPtAr withProc;
    withProc.Initialize(3, {2}, Types(3, {2}), 3);
    // Three pairs and the overall centroid make 4 blends, at 2 process levels. Point 3 is that
    // centroid at the lower level.
    ASSERT_EQ(withProc.GetNumPoints(), 8);
    const auto v = Norm(withProc, 3);
    EXPECT_FLOAT_EQ(v[0], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(v[2], 1.0f / 3.0f);
    EXPECT_EQ(v[3], 0.0f);

    CCentroidPtAr none;
    none.Initialize(3, {}, Types(3, {}), 1);
    EXPECT_EQ(none.GetNumPoints(), 0);
}

TEST_F(SimplexPtArTest, CentroidOfAllComponentsWithoutProcessVariablesIsRefused)
{
    CCentroidPtAr c;
    // The same blend size is accepted above when a process variable is present.
    EXPECT_THROW(c.Initialize(3, {}, Types(3, {}), 3), CInternErrException);
}

TEST_F(SimplexPtArTest, AxialValuesInSinglePrecision)
{
    struct Case {
        int q;
        float x, y;
    };
    // The large share is (q + 1) / 2q and the others are 1 / 2q: for q = 4, 5/8 and 1/8. The
    // comparison is exact because the last bit of the single-precision result matters here.
    for (const Case& c :
         {Case{3, 0.16666667f, 0.66666669f}, Case{4, 0.125f, 0.625f}, Case{6, 0.083333336f, 0.58333337f}}) {
        CAxialPtAr a;
        a.Initialize(c.q, {}, Types(c.q, {}));
        const auto v = Norm(a, 0);
        EXPECT_EQ(v[0], c.y) << c.q;
        EXPECT_EQ(v[1], c.x) << c.q;
    }
    // 7/12 rounded once would be 0.58333331.
    EXPECT_NE(0.58333337f, float(7.0 / 12.0));
}

TEST_F(SimplexPtArTest, AxialEndPointsAreNamedByTheirSize)
{
    CAxialEndPtAr e4;
    e4.Initialize(4, {}, Types(4, {}));
    // Each point leaves one component out and shares the total equally among the rest, so 4
    // components give thirds and Face names, and 3 components give halves and Edge names.
    EXPECT_EQ(Lins(e4), (std::vector<std::string>{"-+++", "+-++", "++-+", "+++-"}));
    const auto v = Norm(e4, 0);
    EXPECT_FLOAT_EQ(v[0], 0.0f);
    EXPECT_FLOAT_EQ(v[1], 1.0f / 3.0f);
    e4.AddReplicates(1);
    e4.AssignNameNos();
    EXPECT_EQ(e4.GetSamName(0, 0), "Face001a");
    CAxialEndPtAr e3;
    e3.Initialize(3, {}, Types(3, {}));
    e3.AddReplicates(1);
    e3.AssignNameNos();
    EXPECT_EQ(e3.GetSamName(2, 0), "Edge003a");
}

TEST_F(SimplexPtArTest, LatticePointCounts)
{
    struct Case {
        int q, m;
        bool proc;
        int n;
    };
    // The count is the binomial (q + m - 1 over m), less one when m equals q and there are no
    // process variables, because the overall centroid is then left out. For q = 3 and m = 3 that
    // is 10 - 1 = 9.
    for (const Case& c :
         {Case{3, 1, false, 3}, Case{3, 2, false, 6}, Case{3, 3, false, 9}, Case{3, 3, true, 10},
          Case{3, 4, false, 15}, Case{3, 5, false, 21}, Case{4, 2, false, 10}, Case{4, 3, false, 20},
          Case{4, 4, false, 34}, Case{4, 4, true, 35}, Case{4, 5, false, 56}, Case{5, 4, false, 70},
          Case{5, 5, false, 125}, Case{5, 5, true, 126}})
        EXPECT_EQ(CLatticePtAr::CalcNumMixturePoints(c.q, c.m, c.proc), c.n) << c.q << " " << c.m;
    // Degrees 1 to 5 are accepted for three components; 0 and 6 lie just outside.
    EXPECT_THROW(CLatticePtAr::CalcNumMixturePoints(3, 6, false), CInternErrException);
    EXPECT_THROW(CLatticePtAr::CalcNumMixturePoints(3, 0, false), CInternErrException);
}

TEST_F(SimplexPtArTest, LatticeInDescendingOrder)
{
    CLatticePtAr a;
    a.Initialize(3, {}, Types(3, {}), 2);
    // A digit is one more than the component's share in steps of 1/degree: 221 at degree 2 means
    // 1/2, 1/2, 0.
    EXPECT_EQ(Lins(a), (std::vector<std::string>{"311", "221", "212", "131", "122", "113"}));
    EXPECT_EQ(Norm(a, 1), (std::vector<float>{0.5f, 0.5f, 0.0f}));
    CLatticePtAr v;
    v.Initialize(3, {}, Types(3, {}), 1);
    EXPECT_EQ(Lins(v), (std::vector<std::string>{"211", "121", "112"}));
    CLatticePtAr c;
    c.Initialize(3, {}, Types(3, {}), 3);
    EXPECT_EQ(c.GetNumPoints(), 9);
    // 222 is one third of each component, the overall centroid.
    for (const auto& s : Lins(c))
        EXPECT_NE(s, "222");
    CLatticePtAr cp;
    cp.Initialize(3, {2}, Types(3, {2}), 3);
    // With a process variable the centroid stays: 10 blends at 2 levels.
    EXPECT_EQ(cp.GetNumPoints(), 20);
}

TEST_F(SimplexPtArTest, IncreaseDegreeAppendsOnlyNewBlends)
{
    CLatticePtAr a;
    a.Initialize(3, {}, Types(3, {}), 1);
    // Raising the degree rewrites the old notations, so the vertex 211 becomes 311, and keeps the
    // old points first. The second argument gives replicates to the new points only.
    a.IncreaseDegree(2, 2);
    EXPECT_EQ(Lins(a), (std::vector<std::string>{"311", "131", "113", "221", "212", "122"}));
    EXPECT_EQ(a.GetNumReplicates(3), 2);
    EXPECT_EQ(a.GetNumReplicates(0), 0);

    CLatticePtAr b;
    b.Initialize(3, {}, Types(3, {}), 1);
    b.IncreaseDegree(3, 0);
    EXPECT_EQ(Lins(b),
              (std::vector<std::string>{"411", "141", "114", "321", "312", "231", "213", "132", "123"}));

    CLatticePtAr c;
    c.Initialize(4, {}, Types(4, {}), 2);
    c.IncreaseDegree(4, 1);
    EXPECT_EQ(c.GetNumPoints(), 34);
    EXPECT_TRUE(c.IsValid());

    CLatticePtAr d;
    d.Initialize(3, {}, Types(3, {}), 2);
    // The new degree must be a multiple of the old one: a half-and-half blend has no place on a
    // lattice of thirds.
    EXPECT_THROW(d.IncreaseDegree(3, 0), CInternErrException);
}

TEST_F(SimplexPtArTest, DeletingAComponent)
{
    {
        CLatticePtAr a;
        a.Initialize(4, {}, Types(4, {}), 2);
        std::vector<int32_t> deleted;
        // The pure blend and the three pairs that use the component go, and the other 6 of the 10
        // points lose that position in their notation.
        a.DeleteMixVariable(2, &deleted);
        EXPECT_EQ(Lins(a), (std::vector<std::string>{"311", "221", "212", "131", "122", "113"}));
    }
    {
        CVertexPtAr v;
        v.Initialize(4, {}, Types(4, {}));
        v.AddReplicates(1);
        for (int32_t p = 0; p < 4; ++p)
            v.MapToMatrixSample(v.GetLIN(p), 0, 10 + p);
        std::vector<int32_t> deleted;
        v.DeleteMixVariable(1, &deleted);
        // The vertices were mapped to samples 10 to 13; the one that goes held 11, and the caller
        // learns this through the list.
        EXPECT_EQ(deleted, (std::vector<int32_t>{11}));
        EXPECT_EQ(Lins(v), (std::vector<std::string>{"+--", "-+-", "--+"}));
    }
    {
        CCentroidPtAr c;
        c.Initialize(3, {}, Types(3, {}), 2);
        std::vector<int32_t> deleted;
        c.DeleteMixVariable(0, &deleted);
        EXPECT_EQ(Lins(c), (std::vector<std::string>{"++"}));
    }
    {
        CAxialPtAr x;
        x.Initialize(3, {}, Types(3, {}));
        std::vector<int32_t> deleted;
        // Every axial point contains every component, so none could survive the deletion. The
        // refusal leaves the point count as it was.
        EXPECT_THROW(x.DeleteMixVariable(0, &deleted), CInternErrException);
        EXPECT_EQ(x.GetNumPoints(), 3);
    }
}

TEST_F(SimplexPtArTest, RealValues)
{
    auto mix = [](float lo, float hi) {
        auto p = std::make_unique<CVarProps>();
        p->Initialize();
        p->SetVarType(VAR_DESIGNED);
        p->SetDataType(DT_CONTINUOUS);
        p->SetVarLevelType(VL_TWO_LEVEL);
        p->AddContLevel(lo);
        p->AddContLevel(hi);
        // The bounds are added while the type is still continuous; the switch to mixture comes
        // last.
        p->SetDataType(DT_MIXTURE);
        return p;
    };
    auto m1 = mix(10, 30), m2 = mix(0, 1), m3 = mix(0, 1);
    auto cont = std::make_unique<CVarProps>();
    cont->Initialize();
    cont->SetVarType(VAR_DESIGNED);
    cont->SetDataType(DT_CONTINUOUS);
    cont->SetVarLevelType(VL_TWO_LEVEL);
    cont->AddContLevel(50);
    cont->AddContLevel(80);
    auto cat = std::make_unique<CVarProps>();
    cat->Initialize();
    cat->SetVarType(VAR_DESIGNED);
    cat->SetDataType(DT_CATEGORY);
    cat->SetVarLevelType(VL_N_LEVEL);
    cat->AddCatLevel("a");
    cat->AddCatLevel("b");
    const std::vector<const CVarProps*> props{m1.get(), m2.get(), m3.get(), cont.get(), cat.get()};
    CCentroidPtAr c;
    c.Initialize(3, {2, 2}, Types(3, {2, 2}), 2);
    std::vector<float> v;
    // The index is blend 0, plus 3 for level 1 of the first process variable, plus 6 for level 1
    // of the second.
    c.GetRealValue(v, 0 + 3 + 6, props); // {1,2} at process levels 1 and 1
    // Half of the first component's range above its lower bound: 10 + 0.5 * (30 - 10) = 20.
    EXPECT_FLOAT_EQ(v[0], 20.0f);
    EXPECT_FLOAT_EQ(v[1], 0.5f);
    EXPECT_FLOAT_EQ(v[2], 0.0f);
    EXPECT_FLOAT_EQ(v[3], 80.0f);
    // A category variable yields its level index, not a measured value.
    EXPECT_FLOAT_EQ(v[4], 1.0f);
    c.GetRealValue(v, 2, props); // {2,3}
    EXPECT_FLOAT_EQ(v[0], 10.0f);
    EXPECT_FLOAT_EQ(v[3], 50.0f);
}

TEST_F(SimplexPtArTest, MapToMatrixSample)
{
    CVertexPtAr a;
    a.Initialize(3, {}, Types(3, {}));
    a.AddReplicates(0, 1);
    EXPECT_EQ(a.MapToMatrixSample("+++", 0, 5), -1);
    // The return value is the point's index, or -1 for a notation the array lacks. Replicate 3 is
    // beyond those present, so the point grows to 4 replicates.
    EXPECT_EQ(a.MapToMatrixSample("+--", 3, 5), 0);
    EXPECT_EQ(a.GetNumReplicates(0), 4);
    EXPECT_EQ(a.GetPoint(0)->GetSampleIdx(3), 5);
    // A replicate slot holds one sample, so a second sample for the same slot is refused, as is a
    // negative replicate.
    EXPECT_THROW(a.MapToMatrixSample("+--", 3, 6), CFileException);
    EXPECT_THROW(a.MapToMatrixSample("+--", -1, 6), CFileException);
}

TEST_F(SimplexPtArTest, NameNumbersFollowTheLoadedNames)
{
    CVertexPtAr a;
    a.Initialize(3, {}, Types(3, {}));
    a.AddReplicates(1);
    // XXX stands in the name until the point has a number.
    EXPECT_EQ(a.GetSamName(0, 0), "VertXXXa");
    a.MapSampleWithNameNo("+--", 0, 1, 2);
    a.MapSampleWithNameNo("-+-", 0, 2, 7);
    // Points without a number continue after the highest loaded one: 2 and 7 are taken, so the
    // third vertex becomes 8.
    a.AssignNameNos();
    EXPECT_EQ(a.GetSamName(2, 0), "Vert008a");
    EXPECT_EQ(a.GetSamName(0, 0), "Vert002a");
    a.MapSampleWithNameNo("+--", 1, 3, 12);
    EXPECT_EQ(a.GetSamName(0, 1), "Vert012b");
    // All replicates of a point share one number, and the larger wins: 12 replaced 2, but 5 does
    // not replace 12.
    a.MapSampleWithNameNo("+--", 2, 4, 5);
    EXPECT_EQ(a.GetSamName(0, 0), "Vert012a");

    CVertexPtAr b;
    b.Initialize(3, {}, Types(3, {}));
    b.AddReplicates(1);
    b.AssignNameNos();
    EXPECT_EQ(b.GetSamName(2, 0), "Vert003a");
    b.DeletePoint(1);
    // Numbers belong to the points, so the former third vertex keeps 3 after moving to index 1.
    EXPECT_EQ(b.GetSamName(1, 0), "Vert003a");
    b.AddReplicates(0, 26);
    // Replicate letters run on through the ASCII table, and the 27th replicate falls on the
    // character after z.
    EXPECT_EQ(b.GetSamName(0, 26), "Vert001{");
}

TEST_F(SimplexPtArTest, ParsingNames)
{
    struct Case {
        const char* name;
        bool ok;
        int n, r;
    };
    for (const Case& c :
         {Case{"Vert001a", true, 1, 0}, Case{"Vert000a", true, 0, 0}, Case{"Vert123c", true, 123, 2},
          Case{"Vert01a", false, -1, -1}, Case{"vert001a", false, -1, -1}, Case{"VertXXXa", false, -1, -1},
          Case{"Vert-01a", false, -1, -1}, Case{"Vert001A", false, -1, -1},
          Case{"Edge001a", false, -1, -1}}) {
        // Both start at 7 so that a failed parse shows that it overwrites them with -1.
        int32_t n = 7, r = 7;
        EXPECT_EQ(CVertexPtAr::ParseSamName(c.name, &n, &r), c.ok) << c.name;
        EXPECT_EQ(n, c.n) << c.name;
        EXPECT_EQ(r, c.r) << c.name;
    }
    int32_t n = 0, r = 0;
    // Each array type accepts its own prefixes; the centroid array takes both Edge and Face.
    EXPECT_TRUE(CCentroidPtAr::ParseSamName("Edge004b", &n, &r));
    EXPECT_EQ(n, 4);
    EXPECT_TRUE(CCentroidPtAr::ParseSamName("Face002a", &n, &r));
    EXPECT_TRUE(CLatticePtAr::ParseSamName("Cube002a", &n, &r));
    EXPECT_TRUE(CAxialPtAr::ParseSamName("Axis002a", &n, &r));
}

TEST_F(SimplexPtArTest, TooManyPointsIsNotValid)
{
    CVertexPtAr a;
    a.Initialize(3, {}, Types(3, {}));
    a.DeletePoint(0);
    // Fewer points than the full set still pass, as after a deletion; 2 + 2 = 4 exceeds the 3
    // vertices and fails.
    EXPECT_TRUE(a.HasExpectedNumPoints());
    a.AddPoints(2);
    EXPECT_FALSE(a.HasExpectedNumPoints());
}

} // namespace
