// D-optimal point arrays and designs: points from selected candidate rows, names and notations,
// rows of a new design, constraints kept, reload, added replicates and damaged stored rows.

#include "DesignFixture.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "design/DoptArray.h"
#include "design/DoptDsg.h"
#include "engine/EngineClock.h"
#include "matrix/Matrix.h"
#include "sets/InteractionTermSet.h"

#include <gtest/gtest.h>

namespace {

using namespace dsg_test;

// A mixture component from 0 to 1. Its two levels are added while the type is still continuous,
// and the switch to DT_MIXTURE comes last.
std::unique_ptr<CVarProps> MixVar()
{
    auto p = std::make_unique<CVarProps>();
    p->Initialize();
    p->SetVarType(VAR_DESIGNED);
    p->SetDataType(DT_CONTINUOUS);
    p->SetVarLevelType(VL_REAL_VALUE);
    p->AddContLevel(0);
    p->AddContLevel(1);
    p->SetDataType(DT_MIXTURE);
    return p;
}

// Three components A, B, C and a response Y. Properties and names are parallel lists and must stay
// equally long.
SVars Mix3()
{
    SVars v;
    for (int i = 0; i < 3; ++i) {
        v.props.push_back(MixVar());
        v.names.push_back(std::string(1, char('A' + i)));
    }
    v.props.push_back(ResponseVar());
    v.names.push_back("Y");
    return v;
}

/// 4 vertices, 6 edge centres, 3 face centroids and the centre: 14 candidate rows.
std::unique_ptr<CDoptArray> Candidates14(int nCentre = 1)
{
    // There is room for 20 rows, more than are filled; the counts below say which rows are valid.
    auto a = std::make_unique<CDoptArray>(20, 3);
    a->SetNumMixVars(3);
    const int32_t n = 13 + nCentre;
    for (int32_t r = 0; r < n; ++r) {
        // The first coordinate grows by 0.05 from row to row, so a stored value tells which
        // candidate it came from. Each row adds up to 1, as x + 0.3 + 0.7 - x. The points are not
        // real vertices or centres; the counts alone assign their kind.
        const float x = 0.05f * float(r + 1);
        a->At(r, 0) = x;
        a->At(r, 1) = 0.3f;
        a->At(r, 2) = 0.7f - x;
    }
    // Rows 0 to 3 count as vertices, 4 to 9 as edge centres, 10 to 12 as face centroids, and the
    // centre follows from row 13.
    a->Counts() = {4, 6, 3, 0, nCentre, 0};
    return a;
}

// Creates a design of class D from candidates and picked rows with default properties and no
// reference points. Returns null if the design refuses the input, so callers assert the pointer
// before using it.
template <class D>
std::unique_ptr<D> MakeDopt(SVars vars, CDoptArray& cand, CDoptResult& res, int32_t nReps)
{
    RegisterDesignClasses();
    auto d = std::make_unique<D>();
    d->Initialize();
    CVarProps dv;
    dv.Initialize();
    CSamProps ds;
    ds.Initialize();
    CRefPointList refs;
    if (!d->CreateFromDoptArray(vars.props, vars.names, dv, ds, refs, &cand, &res, nReps))
        return nullptr;
    return d;
}

class DoptDesignTest : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
    test::TempDir dir;
};

TEST_F(DoptDesignTest, PointsFromSelectedRows)
{
    CDoptVertexPtAr v;
    // Picks are filtered to the row range, sorted and merged. Row 9 is out of range, row 2 becomes
    // point 0 and row 4 becomes point 1. Replicates are the times picked multiplied by 2, which
    // gives 2 for row 2 and 4 for row 4.
    v.Initialize(3, 3, {4, 2, 4, 9}, 0, 6, 2);
    ASSERT_EQ(v.GetNumPoints(), 2);
    EXPECT_EQ(v.GetNumReplicates(0), 2);
    EXPECT_EQ(v.GetNumReplicates(1), 4);
    EXPECT_EQ(v.GetDoptIndex(1), 4);
    // Point numbers in names start at 1 and the letter is the replicate, so point 1 with replicate
    // 2 is Vert002c.
    EXPECT_EQ(v.GetSamName(1, 2), "Vert002c");
    EXPECT_EQ(v.GetLIN(0), "vvv");
    EXPECT_TRUE(v.IsSamePoint(1, 1));
    EXPECT_FALSE(v.IsSamePoint(0, 1));
    EXPECT_TRUE(v.IsValid());

    CDoptVertexPtAr none;
    // No pick falls into the range. That is a valid empty group without samples to allocate.
    none.Initialize(3, 3, {7}, 0, 6, 1);
    EXPECT_EQ(none.GetNumPoints(), 0);
    EXPECT_EQ(none.GetNumUnallocSamples(), 0);

    CDoptCentroidPtAr c;
    // The range starts at row 10 and faces begin at row 14. Rows 11 and 12 are therefore edges,
    // the second with two samples, and row 15 is a face. Numbering starts again at 001 for the
    // faces.
    c.Initialize(3, 3, {11, 15, 12, 12}, 10, 20, 14, 1);
    ASSERT_EQ(c.GetNumPoints(), 3);
    EXPECT_EQ(c.GetNumEdgePoints(), 2);
    EXPECT_EQ(c.GetSamName(0, 0), "Edge001a");
    EXPECT_EQ(c.GetSamName(1, 1), "Edge002b");
    EXPECT_EQ(c.GetSamName(2, 0), "Face001a");
    EXPECT_EQ(c.GetLIN(1), "eee");
    EXPECT_EQ(c.GetLIN(2), "ccc");

    CDoptCentroidPtAr faces;
    // Edges end where the range begins, so there are none and row 11 is a face.
    faces.Initialize(3, 3, {11}, 10, 20, 10, 1);
    EXPECT_EQ(faces.GetSamName(0, 0), "Face001a");

    CDoptCubePtAr k;
    // The letter is counted up from 'a' without a wrap, so replicate 26 gets the character after
    // 'z', which is '{' in ASCII.
    k.Initialize(3, 0, {0}, 0, 1, 27);
    EXPECT_EQ(k.GetLIN(0), "kkk");
    EXPECT_EQ(k.GetSamName(0, 26), "Cube001{");
}

TEST_F(DoptDesignTest, StoredRowsBindToTheirPoints)
{
    CDoptCentroidPtAr c;
    c.Initialize(4, 4, {0, 1}, 0, 2, 2, 1);
    // The notation has to match the kind of point, one letter per variable. The refused call
    // leaves the place free, as the next line shows.
    EXPECT_THROW(c.AllocSampleAtPoint("vvvv", 0, 1, 0), CFileException);
    EXPECT_EQ(c.AllocSampleAtPoint("eeee", 0, 1, 0), 0);
    // Point 0 has its single replicate bound already. A taken place is reported by -1, whereas a
    // replicate or a point that does not exist throws.
    EXPECT_EQ(c.AllocSampleAtPoint("eeee", 0, 2, 0), -1);
    EXPECT_THROW(c.AllocSampleAtPoint("eeee", 0, 3, 5), CFileException);
    EXPECT_THROW(c.AllocSampleAtPoint("eeee", 4, 3, 1), CFileException);
}

TEST_F(DoptDesignTest, RowsOfANewMixtureDesign)
{
    auto cand = Candidates14();
    CDoptResult res;
    // Row 0 is picked twice and the design has two replicates, so Vert001 gets 2 * 2 = 4 samples.
    // Rows 2 and 5 get two each. The centre also gets two, although it was picked twice: repeated
    // picks do not multiply it.
    res.m_anPickedPoints = {0, 0, 5, 13, 13, 2};
    res.m_fConditionNo = 7.5f;
    res.m_nSlackVariable = 1;
    auto d = MakeDopt<CDoptMixDsg>(Mix3(), *cand, res, 2);
    ASSERT_TRUE(d);
    EXPECT_EQ(RowNames(*d),
              (std::vector<std::string>{"Vert001a", "Vert001b", "Vert001c", "Vert001d", "Vert002a",
                                        "Vert002b", "Edge001a", "Edge001b", "Cent-a", "Cent-b"}));
    const CMatrix* m = d->GetRawDataMatrix();
    // Sample 4 is Vert002a, the second vertex, and must carry the values of candidate row 2 and
    // not of row 1.
    EXPECT_FLOAT_EQ(m->GetValue(m->GetStartCol(), m->GetStartRow() + 4, m->GetStartPln()), cand->At(2, 0));
    EXPECT_FLOAT_EQ(m->GetValue(m->GetStartCol(), m->GetStartRow() + 8, m->GetStartPln()), cand->At(13, 0));
    // The mixture option takes over the slack variable of the selection result.
    EXPECT_EQ(d->GetMixOption(), 1);
    EXPECT_FLOAT_EQ(d->GetCondNumber(), 7.5f);
    EXPECT_EQ(d->GetVertexPoints()->GetNumReplicates(0), 4);

    auto l = SaveAndLoad(*d, dir, "d.63D");
    EXPECT_EQ(Rows(*l), Rows(*d));
    auto* ld = dynamic_cast<CDoptMixDsg*>(l.get());
    ASSERT_NE(ld, nullptr);
    EXPECT_EQ(ld->GetVertexPoints()->GetNumReplicates(0), 4);
    // After loading, every place of every point is bound to a stored sample.
    EXPECT_EQ(ld->GetNumUnallocSamples(), 0);

    ld->ExtAddReplicates(1);
    EXPECT_EQ(ld->GetNumReplicates(), 3);
    EXPECT_EQ(ld->GetVertexPoints()->GetNumReplicates(0), 6);
    // Going from 2 to 3 replicates adds two samples for row 0, which was picked twice, and one
    // each for rows 2 and 5. The centre gets none, so 4 are missing and the design grows from 10
    // to 14.
    EXPECT_EQ(ld->GetNumUnallocSamples(), 4);
    ld->AllocMissingSamples();
    EXPECT_EQ(ld->GetNumSam(), 14);
    // New samples are appended behind the existing ones, and their letters go on after the a to d
    // already in use.
    EXPECT_EQ(RowNames(*ld)[10], "Vert001e");
    const CMatrix* lm = ld->GetRawDataMatrix();
    EXPECT_FLOAT_EQ(lm->GetValue(lm->GetStartCol(), lm->GetStartRow() + 10, lm->GetStartPln()),
                    cand->At(0, 0));
}

TEST_F(DoptDesignTest, PointsBackAsCandidates)
{
    auto cand = Candidates14();
    CDoptResult res;
    res.m_anPickedPoints = {0, 0, 5, 13, 13, 2};
    auto d = MakeDopt<CDoptMixDsg>(Mix3(), *cand, res, 2);
    ASSERT_TRUE(d);
    auto l = SaveAndLoad(*d, dir, "p.63D");
    // Ten rows are enough here, since replicates do not take rows of their own.
    CDoptArray again(10, 3);
    again.SetNumMixVars(3);
    std::vector<int32_t> rows;
    l->MapToDoptArray(again, &rows, nullptr);
    // Two vertices, the edge centre and the centre point, each listed by its multiplicity.
    EXPECT_EQ(again.GetNumDesignPts(), 4);
    // The vertex picked twice appears twice in the list. The two replicates of the design are not
    // counted, and the centre is listed once although it was picked twice.
    EXPECT_EQ(rows, (std::vector<int32_t>{0, 0, 1, 2, 3}));
    for (int32_t j = 0; j < 3; ++j) {
        // Row 1 holds the second vertex, which was candidate row 2, and row 3 holds the centre.
        // The values have passed through the file.
        EXPECT_FLOAT_EQ(again.At(1, j), cand->At(2, j));
        EXPECT_FLOAT_EQ(again.At(3, j), cand->At(13, j));
    }
}

TEST_F(DoptDesignTest, CentreCandidates)
{
    auto cand = Candidates14();
    CDoptResult res;
    res.m_anPickedPoints = {0, 0, 5, 2};
    // The candidates include a centre but row 13 is not among the picks. A design is not built
    // from such a selection.
    EXPECT_THROW(MakeDopt<CDoptMixDsg>(Mix3(), *cand, res, 2), CInternErrException);

    // Without a centre candidate (process variables of more than two levels) there are no
    // centre samples.
    auto none = Candidates14(0);
    CDoptResult r0;
    r0.m_anPickedPoints = {0, 5, 12};
    auto d = MakeDopt<CDoptMixDsg>(Mix3(), *none, r0, 1);
    ASSERT_TRUE(d);
    EXPECT_EQ(RowNames(*d), (std::vector<std::string>{"Vert001a", "Edge001a", "Face001a"}));
}

TEST_F(DoptDesignTest, ActiveConstraintsAreKept)
{
    auto upper = std::make_unique<CFloatArray>(3, 1), lower = std::make_unique<CFloatArray>(3, 1);
    for (int32_t j = 0; j < 3; ++j) {
        upper->ElementAt(j, 0) = 1.0f;
        lower->ElementAt(j, 0) = 0.0f;
    }
    CFloatArray constr(4, 3);
    // The constraints say x1 <= 0.8, a sum of at least 0.5, and x2 <= 0.9. The second always holds
    // for a mixture with the sum 1 and gets status 1.
    const float c[3][4] = {{-1, 0, 0, 0.8f}, {1, 1, 1, -0.5f}, {0, -1, 0, 0.9f}};
    for (int32_t k = 0; k < 3; ++k)
        for (int32_t r = 0; r < 4; ++r)
            constr.ElementAt(r, k) = c[k][r];
    CDoptArray cand;
    cand.Initialize2(std::move(upper), std::move(lower), constr, 3, 3, 1.0f, 100);
    ASSERT_EQ(cand.CalcVertices(false), 0);
    EXPECT_EQ(cand.GetConstStatus(), (std::vector<int32_t>{0, 1, 0}));
    ASSERT_EQ(cand.CalcCentroids(false), 0);
    ASSERT_EQ(cand.CalcCenterPoint(), 0);
    CDoptResult res;
    res.SetAllPoints(cand.GetNumPoints());
    auto d = MakeDopt<CDoptMixDsg>(Mix3(), cand, res, 1);
    ASSERT_TRUE(d);
    const CMatrix& m = d->GetMixConstraints();
    // One column for each constraint that cuts the region, with three coefficients and the
    // constant as rows. The inactive one is dropped.
    ASSERT_EQ(m.GetWidth(), 2);
    ASSERT_EQ(m.GetHeight(), 4);
    EXPECT_FLOAT_EQ(m.GetValue(m.GetStartCol(), m.GetStartRow() + 3, m.GetStartPln()), 0.8f);
    // The third constraint has moved up to column 1; its coefficient for x2 is -1.
    EXPECT_FLOAT_EQ(m.GetValue(m.GetStartCol() + 1, m.GetStartRow() + 1, m.GetStartPln()), -1.0f);
    EXPECT_EQ(d->GetNumSam(), cand.GetNumPoints());
    auto l = SaveAndLoad(*d, dir, "c.63D");
    EXPECT_EQ(l->GetMixConstraints().GetWidth(), 2);
}

TEST_F(DoptDesignTest, DamagedStoredRows)
{
    // One change to a stored sample: its index, the point and replicate written over the correct
    // ones, and a notation that replaces the stored one unless it is null.
    struct Case {
        const char* what;
        int32_t row;
        int32_t point, repl;
        const char* lin;
    };
    // The samples are in the order of RowsOfANewMixtureDesign: 0 to 3 are Vert001, 4 and 5
    // Vert002, 6 and 7 Edge001. Sample 1 set to point 0 and replicate 0 thus collides with sample
    // 0, and replicate 7 exceeds the two of Vert002.
    const Case cases[] = {
        {"point beyond the rebuilt ones", 4, 40, 0, nullptr}, // vertex row 2 names point 40: a gap
        {"negative point", 0, -1, 0, nullptr},
        {"replicate taken", 1, 0, 0, nullptr},
        {"replicate beyond the point", 5, 1, 7, nullptr},
        {"notation of another kind", 6, 0, 0, "vvv"},
        {"centroid notation", 7, 0, 1, "xxx"},
    };
    for (const Case& c : cases) {
        auto cand = Candidates14();
        CDoptResult res;
        res.m_anPickedPoints = {0, 0, 5, 13, 13, 2};
        // A new design for each case keeps the damage to a single sample.
        auto d = MakeDopt<CDoptMixDsg>(Mix3(), *cand, res, 2);
        ASSERT_TRUE(d);
        // The list gives read access, so the cast is needed to damage the sample before saving.
        auto& p = const_cast<CSamProps&>(*d->GetSamPropsList()[size_t(c.row)]);
        p.SetDesignPoint(c.point);
        p.SetReplicate(c.repl);
        if (c.lin)
            p.SetName(c.lin);
        const std::string path = dir.File("bad.63D");
        // Saving does not check the points. The error has to come from loading, where the points
        // are rebuilt and the samples are bound to them.
        d->SaveToFile(path);
        EXPECT_THROW(Load(path, FTC_DATA_DES_DOPTMIXTURE), CExtFileException) << c.what;
    }
}

TEST_F(DoptDesignTest, DesignWithoutMixtureComponents)
{
    // Fixes the start values, so the selection is repeatable.
    CFixedEngineClock clock{{0, 0, 0, 12, 1, 1, 2020}, {41, 42, 43}};
    auto n = std::make_unique<std::vector<int32_t>>(std::vector<int32_t>{3, 3});
    auto lv = std::make_unique<CFloatArray>(2, 3);
    for (int32_t v = 0; v < 2; ++v)
        for (int32_t l = 0; l < 3; ++l)
            lv->ElementAt(v, l) = float(l + 1);
    CDoptArray cand;
    cand.Initialize3(std::move(n), std::move(lv), CFloatArray(), 0, 100);
    // The calls give 4 vertices, 4 edge centres and 1 cube point, which together are the 3 x 3
    // grid.
    ASSERT_EQ(cand.CalcVertices(false), 0);
    ASSERT_EQ(cand.CalcCentroids(false), 0);
    ASSERT_EQ(cand.CalcCubePoints(false), 0);
    CSet sub;
    sub.AddInterval(1, 2);
    CInteractionTermSet t;
    t.Initialize(sub, 2);
    t.AddAllCrossTerms();
    t.AddSquareTerm(1);
    t.AddSquareTerm(2);
    cand.SetModel(t, -1);
    CDoptResult res;
    // Nine runs over nine candidates for a model of six parameters. The counts below require that
    // each candidate is taken once.
    ASSERT_EQ(cand.CalcDOptimal(9, &res, nullptr), 0);
    SVars vars;
    vars.props.push_back(NLevelVar(3));
    vars.props.push_back(NLevelVar(3));
    vars.names = {"A", "B"};
    auto d = MakeDopt<CDoptCubeDsg>(std::move(vars), cand, res, 1);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetFileTypeCode(), FTC_DATA_DES_DOPTIMAL);
    EXPECT_EQ(d->GetNumSam(), 9);
    // The full quadratic needs the whole 3 x 3 grid: corners, edge centres and the cube point.
    EXPECT_EQ(d->GetVertexPoints()->GetNumPoints(), 4);
    EXPECT_EQ(d->GetCentroidPoints()->GetNumPoints(), 4);
    EXPECT_EQ(d->GetCubePoints()->GetNumPoints(), 1);
    EXPECT_EQ(d->GetNumDesignPoints(), 10);
    // In this design the samples of the cube point come before those of the vertices.
    EXPECT_EQ(RowNames(*d)[0], "Cube001a");
    auto l = SaveAndLoad(*d, dir, "k.07D");
    EXPECT_EQ(Rows(*l), Rows(*d));
    // The set has its variables but no terms. The design must not add any cross or square term of
    // its own.
    CInteractionTermSet t2;
    t2.Initialize(sub, 2);
    d->GetAllowedInteractions(&t2);
    EXPECT_EQ(t2.GetNumTerms(), 0);
}

} // namespace
