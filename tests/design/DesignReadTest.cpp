// Reading an existing design into the settings record: counts per replicate, star distance,
// variables, reference points, responses, constraints and mixture kinds; damaged designs and
// failed reads leave the record as it was.

#include "DesignFixture.h"
#include "RecordFixture.h"

#include "base/Codes.h"
#include "base/MissingValue.h"
#include "matrix/Matrix.h"

using namespace rec_test;

namespace {

// Appends straight to the level list in the fixed order low, high, centre, low star, high star.
// All five positions stay filled even when two values are equal, as with a low level and a centre
// of 0.
std::unique_ptr<CVarProps> Var5(float low, float high, float centre, float lowStar, float highStar)
{
    auto p = std::make_unique<CVarProps>();
    p->Initialize();
    p->SetVarType(VAR_DESIGNED);
    p->SetDataType(DT_CONTINUOUS);
    p->SetVarLevelType(VL_TWO_LEVEL);
    for (float f : {low, high, centre, lowStar, highStar})
        p->GetLevels().push_back(std::make_unique<CVarLevelCont>(f));
    return p;
}

/// A central composite design of three variables with the given levels each, saved as a file.
std::string SaveComposite(const test::TempDir& dir, float low, float high, float centre, float lowStar,
                          float highStar)
{
    dsg_test::SVars v;
    for (const char* n : {"A", "B", "C"}) {
        v.props.push_back(Var5(low, high, centre, lowStar, highStar));
        v.names.push_back(n);
    }
    v.props.push_back(dsg_test::ResponseVar());
    v.names.push_back("Y");
    // Two centre samples, no reference points and one replicate; the counts expected after reading
    // follow from these arguments.
    auto d = dsg_test::Make<CCentCompDsg>(std::move(v), 2, {}, 1);
    const std::string path = dir.File("cc.04D");
    d->SaveToFile(path);
    return path;
}

// Prepares a record for extending a design. The reset has to come first, or it could undo the
// fields set below it. Its two flags are the reverse of those used where a design is modified.
void Extending(CDesignDlgs& r, int32_t nType, const std::string& path, int32_t nExtend = DES_EXT_ADD_SAMPLES)
{
    r.ResetSettings(false, true);
    r.m_nDesignType = r.m_nExiType = nType;
    r.m_nExtend = nExtend;
    r.m_sExistingDesign = path;
}

TEST(DesignRead, StarDistanceFromTheLevels)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    CDesignDlgs r;
    Extending(r, IDCD_CENCOMP, SaveComposite(dir, -1, 1, 0, -1.68f, 1.68f));
    ASSERT_TRUE(r.ReadExistingFile(false)) << hooks.LastInternalError();
    // With the centre at 0 and the high level at 1, the high star at 1.68 lies 1.68 half-ranges
    // out, so level and distance are the same number.
    EXPECT_FLOAT_EQ(r.m_fStarDistance, 1.68f);
    ASSERT_EQ(r.m_DesVarArray.size(), 3u);
    for (const CVar& v : r.m_DesVarArray) {
        // Only low and high arrive in the record's variable; the centre and star levels are not
        // kept among its levels. There is one new-level flag for each level kept.
        EXPECT_EQ(Levels(v), (std::vector<float>{-1, 1}));
        EXPECT_FALSE(v.IsNew());
        EXPECT_EQ(v.m_NewLevelFlags, (std::vector<int32_t>{0, 0}));
    }
    EXPECT_EQ(r.m_ProcVarNames, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(r.m_DesVarArray[2].m_nVarIndex, 2);
    EXPECT_EQ(r.m_nNumDesVarsExisting, 3);
    EXPECT_EQ(r.m_nNumNonDesVarsExisting, 1);
    // Three variables give 2^3 = 8 cube points and 2 * 3 = 6 star points.
    EXPECT_EQ(r.m_nNumCubeExisting, 8);
    EXPECT_EQ(r.m_nNumStarExisting, 6);
    EXPECT_EQ(r.m_nNumCenterExisting, 2);
    EXPECT_FALSE(r.m_bSettingsChanged);
    EXPECT_TRUE(r.m_bHasEmptyResponses); // no response was measured yet

    // A centre equal to the low level gives no distance: the rotatable one is taken.
    CDesignDlgs s;
    // Low and centre are both 0, so a distance scaled by their difference would divide by zero.
    // The fallback is the fourth root of the 8 cube points, 8^(1/4) = 1.6817929.
    Extending(s, IDCD_CENCOMP, SaveComposite(dir, 0, 1, 0, -1, 2));
    ASSERT_TRUE(s.ReadExistingFile(false));
    EXPECT_FLOAT_EQ(s.m_fStarDistance, 1.6817929f);
    EXPECT_TRUE(std::isfinite(s.m_fStarDistance));
}

TEST(DesignRead, CountsPerReplicateAndModification)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    // Eleven two-level variables need 12 runs; with two replicates the cube part fills 24 rows.
    auto d = dsg_test::Make<CPlacBurmDsg>(dsg_test::TwoLevelVars(11), 3, dsg_test::RefPoints({{"W", 1}}), 2);
    ASSERT_TRUE(d);
    const std::string path = dir.File("pb.05D");
    d->SaveToFile(path);
    CDesignDlgs r;
    Extending(r, IDCD_PLACKETTBURMAN, path);
    ASSERT_TRUE(r.ReadExistingFile(false));
    // The cube count is for one replicate, 24 / 2 = 12, and not the number of rows.
    EXPECT_EQ(r.m_nNumCubeExisting, 12);
    EXPECT_EQ(r.m_nNumCubeKept, 12);
    EXPECT_EQ(r.GetNumReplicates(NUM_EXISTING), 2);
    // When extending, the file's replicates count as existing, and the number of new ones starts
    // at 0.
    EXPECT_EQ(r.m_nNumReplicates, 0);
    // Replication applies to the cube runs only: the 3 centre samples and the 1 reference sample
    // are added once.
    EXPECT_EQ(r.m_nNumSamExisting, 24 + 3 + 1);
    EXPECT_EQ(r.m_nNumCenterExisting, 3);
    EXPECT_EQ(r.m_nNumCenterNew, 0);
    ASSERT_EQ(r.m_RefPointArray.size(), 1u);
    EXPECT_FALSE(r.m_RefPointArray[0].m_bIsNew);
    EXPECT_EQ(r.m_RefPointArray[0].m_nOrgNumber, 1);

    // Modifying marks everything new and takes the replicates as new ones.
    CDesignDlgs m;
    // Swapped flags select modification instead of extension. The same file is read, so the
    // differences below come from the mode alone.
    m.ResetSettings(true, false);
    m.m_nDesignType = m.m_nExiType = IDCD_PLACKETTBURMAN;
    m.m_sExistingDesign = path;
    ASSERT_TRUE(m.ReadExistingFile(false));
    EXPECT_EQ(m.m_nNumReplicates, 2);
    EXPECT_EQ(m.m_nNumReplicatesExisting, 0);
    EXPECT_EQ(m.m_nNumCenterNew, 3);
    for (const CVar& v : m.m_DesVarArray) {
        EXPECT_TRUE(v.IsNew());
        EXPECT_EQ(v.m_NewLevelFlags, (std::vector<int32_t>{1, 1}));
    }
    EXPECT_TRUE(m.m_NonDesVarArray[0].IsNew());
    EXPECT_TRUE(m.m_RefPointArray[0].m_bIsNew);
    // No variable counts as existing here, although all eleven were read from the file.
    EXPECT_EQ(m.m_nNumDesVarsExisting, 0);
    EXPECT_EQ(m.m_pGeneratorList, nullptr);
}

TEST(DesignRead, FractionGeneratorsAndResponses)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    CGeneratorSet g;
    // D=ABC makes a half fraction, 2^(4-1) = 8 runs. Its defining word ABCD has four letters,
    // hence the reduction of 1 and the resolution of 4 expected below.
    g.AddTail(CVarWord("D=ABC"));
    auto d = dsg_test::Make<CFracFactDsg>(dsg_test::TwoLevelVars(4), 0, {}, 1, g);
    ASSERT_TRUE(d);
    // Every sample has a response but one.
    CMatrix* m = d->GetRawDataMatrix();
    // Column offset 4 is the response, right after the four design columns. The first row gets the
    // value 0, which must count as measured; only the missing value marks an empty cell.
    for (int32_t s = 0; s < d->GetNumSam(); ++s)
        m->SetValue(float(s), m->GetStartCol() + 4, m->GetStartRow() + s, m->GetStartPln());
    const std::string all = dir.File("all.01D");
    d->SaveToFile(all);
    // Both files come from the same object, so the complete one has to be saved before this cell
    // is cleared.
    m->SetValue(fMissing, m->GetStartCol() + 4, m->GetStartRow() + 3, m->GetStartPln());
    const std::string one = dir.File("one.01D");
    d->SaveToFile(one);
    CDesignDlgs r;
    Extending(r, IDCD_FRACTFACT, all);
    ASSERT_TRUE(r.ReadExistingFile(false));
    ASSERT_NE(r.m_pGeneratorList, nullptr);
    ASSERT_EQ(r.m_pGeneratorList->size(), 1u);
    EXPECT_FALSE(r.m_bHasEmptyResponses);
    EXPECT_EQ(r.GetReduction(2), 1);
    EXPECT_EQ(r.CalculateResolution(), 4);
    CDesignDlgs s;
    Extending(s, IDCD_FRACTFACT, one);
    ASSERT_TRUE(s.ReadExistingFile(false));
    EXPECT_TRUE(s.m_bHasEmptyResponses);
    // A table without non-design variables has no empty responses.
    auto noResp = dsg_test::Make<CFullFactDsg>(dsg_test::TwoLevelVars(2, 0), 0, {}, 1);
    // The check is static and takes the design itself, so no record has to be read for this case.
    EXPECT_FALSE(CDesignDlgs::CheckForMissingValues(noResp.get()));
}

TEST(DesignRead, MixtureKindsAndConstraintGroups)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    // A simplex-centroid design of three components and a process variable, made by the record.
    CDesignDlgs b;
    b.m_nDesignType = IDCD_MIXTURE;
    b.m_MixAndDOptDes.m_MixVarArray = {MixVar("A", 0, 1), MixVar("B", 0, 1), MixVar("C", 0, 1)};
    b.m_MixAndDOptDes.m_nMixDesignKind = MIXDES_CENTROID;
    b.m_DesVarArray = {ContVar("P")};
    b.m_NonDesVarArray = {Response("Y")};
    b.m_bDefaultCenter = false;
    // The sample combinations are generated before the design object is created from them.
    ASSERT_TRUE(b.GenerateDesignUsingFullFactorialCombinations());
    ASSERT_TRUE(b.CreateNewDesign(true));
    CBaseDesign* d = b.GetNewDesign();
    // Constraint 0 touches the process variable first (the tiny mixture coefficient does not
    // count), constraint 1 the mixture, constraint 2 nothing.
    CMatrix& c = d->GetMixConstraints();
    c.SetDataStorage(MDS_MEMORY);
    c.Resize(3, 5, 1, "", "", "");
    // Each column is a constraint; the rows are the coefficients of A, B, C and P, then the
    // constant. Constraint 0 is (0.00000001, 0, 0, -1, 18), constraint 1 is (0, 1, 2, 0, -0.5) and
    // constraint 2 has only its constant 3.
    const float cells[5][3] = {{1e-8f, 0, 0}, {0, 1, 0}, {0, 2, 0}, {-1, 0, 0}, {18, -0.5f, 3}};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 3; ++j)
            c.SetValue(cells[i][j], c.GetStartCol() + j, c.GetStartRow() + i, c.GetStartPln());
    const std::string path = dir.File("mix.61D");
    d->SaveToFile(path);

    CDesignDlgs r;
    Extending(r, IDCD_MIXTURE, path, DES_EXT_TO_LATTICE);
    ASSERT_TRUE(r.ReadExistingFile(false)) << hooks.LastInternalError();
    // The file holds a centroid design while the extension asks for a lattice, so the existing
    // kind and the chosen kind must differ.
    EXPECT_EQ(r.m_MixAndDOptDes.m_nExiMixDesignKind, 2);
    EXPECT_EQ(r.m_MixAndDOptDes.m_nMixDesignKind, 1);
    EXPECT_EQ(r.m_MixAndDOptDes.m_nMixPurpose, 1);
    EXPECT_EQ(r.m_MixAndDOptDes.m_MixVarArray.size(), 3u);
    EXPECT_EQ(r.m_MixVarNames, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(r.m_DesVarArray.size(), 1u);
    // The index counts over all variables of the design: A, B and C take 0 to 2, so P has 3,
    // although it is the first entry of its own array.
    EXPECT_EQ(r.m_DesVarArray[0].m_nVarIndex, 3);
    const CFloatArray& mix = r.m_MixAndDOptDes.GetConstrArray();
    // Three component coefficients and the constant make four rows. The single column is
    // constraint 1, so row 1 holds B's coefficient 1 and row 3 the constant -0.5.
    ASSERT_EQ(mix.Rows(), 4);
    ASSERT_EQ(mix.Cols(), 1);
    EXPECT_EQ(mix.ElementAt(1, 0), 1.0f);
    EXPECT_EQ(mix.ElementAt(3, 0), -0.5f);
    const CFloatArray& proc = r.GetConstrArray();
    // The process group keeps only P's coefficient and the constant, -1 and 18 from constraint 0.
    // Constraint 2 has no coefficient and appears in neither group.
    ASSERT_EQ(proc.Rows(), 2);
    ASSERT_EQ(proc.Cols(), 1);
    EXPECT_EQ(proc.ElementAt(0, 0), -1.0f);
    EXPECT_EQ(proc.ElementAt(1, 0), 18.0f);
    EXPECT_TRUE(r.m_MixAndDOptDes.m_bUseConstraints);
    EXPECT_TRUE(r.m_bUseConstraints);
}

TEST(DesignRead, FailuresLeaveTheRecordAsItWas)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    CDesignDlgs r;
    Extending(r, IDCD_FULLFACT, dir.File("missing.02D"));
    r.m_nNumReplicates = 4;
    // The argument true reads from the design object set in the record, not from the path. With
    // none set, the call fails without showing a box.
    EXPECT_FALSE(r.ReadExistingFile(true)); // no design in memory: nothing is read
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_FALSE(r.ReadExistingFile(false));
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes.back().text.find("missing.02D"), std::string::npos);
    EXPECT_NE(hooks.boxes.back().text.find("Cannot Proceed"), std::string::npos);
    EXPECT_TRUE(r.m_DesVarArray.empty());
    // The value 4 was set before the read and differs from the default, so it shows that a failed
    // read does not reset the settings.
    EXPECT_EQ(r.m_nNumReplicates, 4);

    // A design object without a replicate is damaged: a file error, and nothing is taken over.
    auto d = dsg_test::Make<CFullFactDsg>(dsg_test::TwoLevelVars(2), 1, {}, 2);
    ASSERT_TRUE(d);
    // Everything else in the design stays intact, so the replicate count alone causes the failure.
    d->SetNumReplicates(0);
    CDesignDlgs m;
    Extending(m, IDCD_FULLFACT, "");
    // The record only borrows the pointer: d keeps ownership and must outlive the read. The same
    // object later serves a second record too.
    m.m_pExiRawDesignData = d.get();
    m.m_fStarDistance = 1.25f;
    const size_t nBoxes = hooks.boxes.size();
    EXPECT_FALSE(m.ReadExistingFile(true));
    EXPECT_EQ(hooks.boxes.size(), nBoxes + 1);
    // Searching backwards from position 0 can match only at the start, so the box text must begin
    // with these words.
    EXPECT_EQ(hooks.boxes.back().text.rfind("File Error", 0), 0u);
    EXPECT_TRUE(m.m_DesVarArray.empty());
    EXPECT_TRUE(m.m_NonDesVarArray.empty());
    EXPECT_EQ(m.m_nNumReplicatesExisting, 0);
    EXPECT_EQ(m.m_fStarDistance, 1.25f);
    // A successful read clears this flag, so finding it still set shows that the failed one did
    // not get that far.
    EXPECT_TRUE(m.m_bSettingsChanged);
    // A failure late in the reading (a mixture road given a factorial table) rolls everything back.
    d->SetNumReplicates(2);
    // The replicate count is valid again, so this read gets past that check and fails only because
    // the design type does not fit the table.
    CDesignDlgs x;
    Extending(x, IDCD_MIXTURE, "");
    x.m_pExiRawDesignData = d.get();
    EXPECT_FALSE(x.ReadExistingFile(true));
    EXPECT_NE(hooks.LastInternalError().find("CDesignDlgs::ReadExistingFile()"), std::string::npos);
    EXPECT_TRUE(x.m_DesVarArray.empty());
    EXPECT_TRUE(x.m_ProcVarNames.empty());
    // The counters must be back at zero as well as the arrays, or the record would claim variables
    // and samples it does not hold.
    EXPECT_EQ(x.m_nNumDesVarsExisting, 0);
    EXPECT_EQ(x.m_nNumSamExisting, 0);
    EXPECT_EQ(x.m_nNumCenterExisting, 0);
    // The same object with its replicates reads.
    d->SetNumReplicates(2);
    // Uses the record whose read failed before, still pointing at the same object, to show that a
    // failure does not block a later read.
    EXPECT_TRUE(m.ReadExistingFile(true));
    EXPECT_EQ(m.m_nNumReplicatesExisting, 2);
    EXPECT_EQ(m.m_DesVarArray.size(), 2u);
}

} // namespace
