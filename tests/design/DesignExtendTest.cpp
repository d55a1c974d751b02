// Extending a saved design through the settings record: one case per kind of extension (create,
// save, extend, compare with the existing file read by the table's own loader), the refused
// kinds and damaged files, and the completion steps (added samples, kept samples, run order).

#include "DesignFixture.h"
#include "RecordFixture.h"

#include "base/Codes.h"
#include "base/MissingValue.h"
#include "design/DoptDsg.h"
#include "design/SimplexDsg.h"
#include "matrix/Matrix.h"
#include "store/KestStdFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <sstream>

using namespace rec_test;
namespace fs = std::filesystem;

namespace {

// Reads in binary mode, so line ends are compared as they are on disk. A file that cannot be
// opened gives an empty string.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Directory iteration has no defined order, so the names are sorted to make two listings
// comparable. It does not descend into subfolders.
std::vector<std::string> Listing(const std::string& dir)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

/// Fills every response cell with a number (the sample number times 10).
void Measure(CBaseDesign& d)
{
    // The responses are the columns after the design variables. Sample 1 gets 10 and sample 17
    // gets 170, so a response that ends up on another row can be recognised, and none counts as
    // missing.
    CMatrix* m = d.GetRawDataMatrix();
    for (int32_t s = 0; s < d.GetNumSam(); ++s)
        for (int32_t v = d.GetNumDesignVar(); v < d.GetNumVar(); ++v)
            m->SetValue(float(10 * (s + 1)), m->GetStartCol() + v, m->GetStartRow() + s, m->GetStartPln());
}

// Both indexes count from 0, unlike the sample numbers in sets and run orders, which count from 1.
// The matrix is addressed by column first, then row, relative to its start.
float Cell(const CBaseDesign& d, int32_t nVar, int32_t nSam)
{
    const CMatrix* m = d.GetRawDataMatrix();
    return m->GetValue(m->GetStartCol() + nVar, m->GetStartRow() + nSam, m->GetStartPln());
}

// Returns the first set of the type, or null if there is none. The pointer belongs to the design
// and is valid only while the design lives.
const CSet* SetOfType(const CBaseDesign& d, int32_t nType)
{
    for (const auto& s : d.GetSamSets())
        if (s->GetSetType() == nType)
            return s.get();
    return nullptr;
}

::testing::AssertionResult IsPermutation(const CBaseDesign& d)
{
    // Sorts a copy, so the design's run order stays as it was. Equality with 1 to n rules out
    // duplicates, gaps and a wrong length at once: 2, 1, 3 passes, 1, 1, 3 does not.
    std::vector<int32_t> seq = d.GetSamViewSequence();
    std::sort(seq.begin(), seq.end());
    std::vector<int32_t> want(size_t(d.GetNumSam()));
    std::iota(want.begin(), want.end(), 1);
    return seq == want ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "not a permutation";
}

// A test calls Save, then Extend, which reads the file at path, then ExpectUntouched, which
// compares with the state that Save remembered. Another Save replaces that state, so the fixture
// handles one existing design at a time.
class DesignExtendTest : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
    test::TempDir dir;
    std::string path;
    std::string bytes;
    std::vector<std::string> listing;

    /// Saves the existing design and remembers its bytes and its folder.
    void Save(CBaseDesign& d, const std::string& name)
    {
        path = dir.File(name);
        d.SaveToFile(path);
        bytes = Bytes(path);
        // Taken after saving, because a design is stored as several files and all of them belong
        // to the expected folder content.
        listing = Listing(dir.path());
    }

    /// Reads the saved design for an extension, applies the wizard's settings and extends it.
    std::unique_ptr<CBaseDesign> Extend(CDesignDlgs& r, int32_t nExiType, int32_t nType, int32_t nKind,
                                        const std::function<void(CDesignDlgs&)>& settings = {})
    {
        // The reset comes before the assignments, and these come before the read, which takes its
        // file name from the record.
        r.ResetSettings(false, true);
        r.m_nExiType = nExiType;
        r.m_nDesignType = nType;
        r.m_nExtend = nKind;
        r.m_sExistingDesign = path;
        // A non-fatal check, because an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(r.ReadExistingFile(false)) << hooks.LastInternalError();
        // Applied after the read, because the settings change what it filled in, such as the
        // variables and reference points.
        if (settings)
            settings(r);
        // A refused extension gives null; the record r stays with the caller, who can look at its
        // state.
        if (!r.CreateNewDesign(true))
            return nullptr;
        // Ownership moves to the caller, so the record no longer holds the design. A test that
        // needs the record to work on it must put it back.
        return r.TakeNewDesign();
    }

    /// The existing file is unchanged and nothing was written beside it.
    void ExpectUntouched()
    {
        EXPECT_EQ(Bytes(path), bytes);
        EXPECT_EQ(Listing(dir.path()), listing);
    }

    /// The first rows of the extended design are those of the existing file, read by its loader.
    void ExpectExistingRowsFirst(const CBaseDesign& x, bool bWithNotation = true)
    {
        // The existing design is loaded afresh from disk, so the comparison does not depend on the
        // object that was saved.
        auto exi = dsg_test::Load(path, CKestStdFileCode());
        // Empties the fifth field of each row when the notation is not to be compared. Both
        // designs are treated alike, so the remaining fields still line up.
        auto strip = [&](std::vector<std::string> rows) {
            if (!bWithNotation)
                for (auto& r : rows) {
                    // Four steps past a tab put p at the start of the fifth field: in a, b, c, d,
                    // e, f it stands on e. The erase stops before the next tab, so the field
                    // becomes empty but its separators stay.
                    size_t p = 0;
                    for (int i = 0; i < 4; ++i)
                        p = r.find('\t', p) + 1;
                    r.erase(p, r.find('\t', p) - p);
                }
            return rows;
        };
        const auto a = strip(dsg_test::Rows(*exi)), b = strip(dsg_test::Rows(x));
        // Must be fatal: the next line builds a range of a.size() rows from b, which would run
        // past its end if b were shorter.
        ASSERT_GE(b.size(), a.size());
        EXPECT_EQ(std::vector<std::string>(b.begin(), b.begin() + long(a.size())), a);
        // The responses are also compared cell by cell, so that the numbers themselves are checked
        // and not only the text of the rows.
        for (int32_t s = 0; s < exi->GetNumSam(); ++s)
            for (int32_t v = exi->GetNumDesignVar(); v < exi->GetNumVar(); ++v)
                EXPECT_EQ(Cell(x, v, s), Cell(*exi, v, s)) << "sample " << s + 1;
    }

    // Reads the type code from the file at path, so Save must have run. ExpectExistingRowsFirst
    // passes it to the loader and thereby works for any design type.
    int32_t CKestStdFileCode() const;
};

int32_t DesignExtendTest::CKestStdFileCode() const
{
    return CKestStdFile::GetFileTypeCode(path);
}

TEST_F(DesignExtendTest, AddSamplesToAFullFactorial)
{
    // Three two-level variables give 8 cube points; two replicates make 16 samples, and the one
    // reference sample W makes 17.
    auto d = dsg_test::Make<CFullFactDsg>(dsg_test::TwoLevelVars(3), 0, dsg_test::RefPoints({{"W", 1}}), 2);
    ASSERT_TRUE(d);
    Measure(*d);
    // Gives the saved design a shuffled run order, so the later check that the existing samples
    // keep their places means more than comparing 1 to 17 with itself.
    d->Randomize({}, false, false);
    Save(*d, "full.02D");
    ASSERT_EQ(d->GetNumSam(), 17);
    CDesignDlgs r;
    auto x = Extend(r, IDCD_FULLFACT, IDCD_FULLFACT, DES_EXT_ADD_SAMPLES, [](CDesignDlgs& r) {
        // This is the number of replicates to add, not the new total: one on top of the existing
        // two gives the three expected below. The number of W, in contrast, is a total.
        r.m_nNumReplicates = 1;
        r.m_RefPointArray[0].SetNumber(2); // one more sample of W
        r.m_RefPointArray.emplace_back("New", 1);
    });
    ASSERT_TRUE(x) << hooks.LastInternalError();
    // The 17 existing samples, 8 for the new replicate, one more W and one New make 27, so the
    // added samples are 18 to 27.
    EXPECT_EQ(x->GetNumSam(), 17 + 8 + 1 + 1);
    EXPECT_EQ(x->GetNumReplicates(), 3);
    ExpectExistingRowsFirst(*x);
    const CSet* added = SetOfType(*x, SET_DURINGEXTENDSAMS);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetIntervalString(), "18-27");
    ASSERT_NE(SetOfType(*x, SET_BEFOREEXTENDSAMS), nullptr);
    EXPECT_EQ(SetOfType(*x, SET_BEFOREEXTENDSAMS)->GetIntervalString(), "1-17");
    // The result has no file of its own yet, so it is not tied to the file it was extended from.
    EXPECT_TRUE(x->GetFileName().empty());
    EXPECT_TRUE(IsPermutation(*x));
    // The existing samples keep their places in the run order.
    EXPECT_EQ(std::vector<int32_t>(x->GetSamViewSequence().begin(), x->GetSamViewSequence().begin() + 17),
              d->GetSamViewSequence());
    EXPECT_TRUE(dsg_test::EveryRowBound(*x));
    EXPECT_FALSE(r.m_bDesignCreationStarted);
    ExpectUntouched();
    // Re-randomising keeps the existing samples' places.
    CDesignDlgs again;
    auto y = Extend(again, IDCD_FULLFACT, IDCD_FULLFACT, DES_EXT_ADD_SAMPLES,
                    [](CDesignDlgs& r) { r.m_nNumReplicates = 1; });
    ASSERT_TRUE(y);
    const auto before =
        again.m_pNewDesign ? again.m_pNewDesign->GetSamViewSequence() : y->GetSamViewSequence();
    // Extend took the design out of the record, and Rerandomize works on m_pNewDesign, so it is
    // handed back first. From here on y is null.
    again.m_pNewDesign = std::move(y);
    again.Rerandomize();
    EXPECT_EQ(std::vector<int32_t>(again.m_pNewDesign->GetSamViewSequence().begin(),
                                   again.m_pNewDesign->GetSamViewSequence().begin() + 17),
              d->GetSamViewSequence());
    EXPECT_TRUE(IsPermutation(*again.m_pNewDesign));
}

TEST_F(DesignExtendTest, SixteenSamplesGrowToTwentyFour)
{
    // Two replicates of 8 cube points make 16 samples; the added replicate brings 8 more, numbered
    // 17 to 24.
    auto d = dsg_test::Make<CFullFactDsg>(dsg_test::TwoLevelVars(3), 0, {}, 2);
    ASSERT_TRUE(d);
    Save(*d, "sixteen.02D");
    CDesignDlgs r;
    auto x = Extend(r, IDCD_FULLFACT, IDCD_FULLFACT, DES_EXT_ADD_SAMPLES,
                    [](CDesignDlgs& r) { r.m_nNumReplicates = 1; });
    ASSERT_TRUE(x);
    EXPECT_EQ(x->GetNumSam(), 24);
    ASSERT_NE(SetOfType(*x, SET_DURINGEXTENDSAMS), nullptr);
    EXPECT_EQ(SetOfType(*x, SET_DURINGEXTENDSAMS)->GetIntervalString(), "17-24");
    ExpectUntouched();
}

TEST_F(DesignExtendTest, FractionToFullFactorialKeepsTheSamplesOfTheKeptLevel)
{
    CGeneratorSet g;
    // With D generated as ABC, four variables need only 8 of the 16 possible points; two
    // replicates make the 16 samples expected below.
    g.AddTail(CVarWord("D=ABC"));
    auto d = dsg_test::Make<CFracFactDsg>(dsg_test::TwoLevelVars(4, 1, false), 0, {}, 2, g);
    ASSERT_TRUE(d);
    Measure(*d);
    Save(*d, "frac.01D");
    ASSERT_EQ(d->GetNumSam(), 16);
    CDesignDlgs r;
    // Indexes 2 and 3 are C and D. Both are removed from the design, and keeping out level 2 means
    // that only samples at their low level are carried over.
    auto settings = [](CDesignDlgs& r) {
        for (int v : {2, 3}) {
            r.m_DesVarArray[size_t(v)].m_bDelete = true;
            r.m_DesVarArray[size_t(v)].AddKeepOutLevel(2); // keep the low level
        }
        r.SetUseSelectLevel(true);
        r.m_bDropExistingCenter = true;
    };
    auto x = Extend(r, IDCD_FRACTFACT, IDCD_FULLFACT, DES_EXT_TO_FULL, settings);
    ASSERT_TRUE(x) << hooks.LastInternalError();
    // Take low as -1 and high as +1. D = ABC with C and D both -1 requires AB = +1, which leaves
    // the points with A and B both low or both high. These are two of the four points of the A and
    // B cube; the other two have to be added.
    EXPECT_EQ(r.m_nNumCubeKept, 2); // four cube samples at C low and D low, two replicates
    EXPECT_EQ(x->GetFileTypeCode(), FTC_DATA_DES_FULLFACTORIAL);
    EXPECT_EQ(x->GetNumDesignVar(), 2);
    EXPECT_EQ(x->GetNumReplicates(), 2);
    // Eight cube samples and the two automatic centre samples (the existing centre is dropped).
    ASSERT_EQ(x->GetNumSam(), 8 + 2);
    EXPECT_EQ(dsg_test::RowNames(*x),
              (std::vector<std::string>{"Cube001a", "Cube001b", "Cube002a", "Cube002b", "Cube003a",
                                        "Cube003b", "Cube004a", "Cube004b", "Cent-a", "Cent-b"}));
    // The kept samples are those of the existing design at C and D low; they keep their responses,
    // the other cube samples' are void.
    auto exi = dsg_test::Load(path, FTC_DATA_DES_FRACFACTORIAL);
    std::vector<float> keptResponses;
    // The low level reads as 0 in the table. Column 4 is the response, behind the four design
    // variables in columns 0 to 3.
    for (int32_t s = 0; s < exi->GetNumSam(); ++s)
        if (Cell(*exi, 2, s) == 0.0f && Cell(*exi, 3, s) == 0.0f)
            keptResponses.push_back(Cell(*exi, 4, s));
    ASSERT_EQ(keptResponses.size(), 4u);
    std::vector<float> got;
    int nVoid = 0;
    // Only the eight cube samples are looked at, not the centre samples behind them. With A and B
    // left as design variables, the response is now column 2.
    for (int32_t s = 0; s < 8; ++s) {
        if (IsMiss(Cell(*x, 2, s)))
            ++nVoid;
        else
            got.push_back(Cell(*x, 2, s));
    }
    EXPECT_EQ(nVoid, 4);
    // The kept samples may stand on other rows than before, so the responses are compared as
    // sorted lists.
    std::sort(got.begin(), got.end());
    std::sort(keptResponses.begin(), keptResponses.end());
    EXPECT_EQ(got, keptResponses);
    EXPECT_TRUE(IsPermutation(*x));
    // This set holds only the two centre samples. The four void cube samples lie among rows 1 to
    // 8, interleaved with the kept ones.
    EXPECT_EQ(SetOfType(*x, SET_DURINGEXTENDSAMS)->GetIntervalString(), "9-10");
    EXPECT_TRUE(dsg_test::EveryRowBound(*x));
    // A round trip must give the same rows. The copy goes into the folder of the existing design,
    // so its files have to be removed before ExpectUntouched compares the listing.
    auto y = dsg_test::SaveAndLoad(*x, dir, "out.02D");
    EXPECT_EQ(dsg_test::Rows(*y), dsg_test::Rows(*x));
    // Nothing else was left in the folder (the saved result aside).
    fs::remove(dir.File("out.02D"));
    fs::remove(dir.File("out.02T"));
    fs::remove(dir.File("out.02L"));
    fs::remove(dir.File("out.02P"));
    ExpectUntouched();
}

TEST_F(DesignExtendTest, DroppedCentreSamplesBecomeReferenceSamples)
{
    CGeneratorSet g;
    g.AddTail(CVarWord("D=ABC"));
    // Eight cube samples and two centre samples, one replicate.
    auto d = dsg_test::Make<CFracFactDsg>(dsg_test::TwoLevelVars(4), 2, {}, 1, g);
    ASSERT_TRUE(d);
    Measure(*d);
    Save(*d, "frac.01D");
    CDesignDlgs r;
    auto x = Extend(r, IDCD_FRACTFACT, IDCD_FULLFACT, DES_EXT_TO_FULL, [](CDesignDlgs& r) {
        // Once D is fixed at its low level, samples taken at the centre of D are no longer centre
        // points of the A, B, C cube. Their measurements are still worth keeping, hence the
        // reference samples.
        r.m_DesVarArray[3].m_bDelete = true;
        r.m_DesVarArray[3].AddKeepOutLevel(2);
        r.SetUseSelectLevel(true);
        r.m_bDropExistingCenter = true;
    });
    ASSERT_TRUE(x) << hooks.LastInternalError();
    ASSERT_EQ(x->GetRefPoints().size(), 1u);
    EXPECT_EQ(x->GetRefPoints()[0]->GetName(), "Former Center");
    EXPECT_EQ(x->GetRefPoints()[0]->GetNumber(), 2);
    // The former centre samples keep their responses; two new centre samples are added.
    int nRef = 0;
    // Three design variables remain, so the response is column 3.
    for (int32_t s = 0; s < x->GetNumSam(); ++s)
        if (x->GetSamPropsList()[size_t(s)]->GetSampleType() == DPT_REFERENCE) {
            ++nRef;
            EXPECT_FALSE(IsMiss(Cell(*x, 3, s)));
        }
    EXPECT_EQ(nRef, 2);
    // Counts the two new centre samples only; the former ones now have the reference type.
    EXPECT_EQ(x->GetNumCenterSam(), 2);
    EXPECT_TRUE(IsPermutation(*x));
    ExpectUntouched();
}

TEST_F(DesignExtendTest, FullResolutionIsBuiltAsAFullFactorial)
{
    CGeneratorSet g;
    g.AddTail(CVarWord("D=ABC"));
    auto d = dsg_test::Make<CFracFactDsg>(dsg_test::TwoLevelVars(4), 1, {}, 1, g);
    ASSERT_TRUE(d);
    Save(*d, "frac.01D");
    CDesignDlgs r;
    auto x = Extend(r, IDCD_FRACTFACT, IDCD_FRACTFACT, DES_EXT_HIGHER_RES, [](CDesignDlgs& r) {
        // Without D, the 8 cube points of the fraction are exactly the full cube of A, B and C, so
        // no further cube samples are needed.
        r.m_DesVarArray[3].m_bDelete = true;
        // Has to follow the deletion, since the resolution is worked out from the variables that
        // remain.
        r.m_nResolution = r.CalculateResolution();
    });
    EXPECT_EQ(r.m_nResolution, FULL_FACT_RESOLUTION);
    ASSERT_TRUE(x) << hooks.LastInternalError();
    // A fraction was asked for, but the full resolution makes the result a full factorial. The
    // record still reports the kind of extension that was requested.
    EXPECT_EQ(x->GetFileTypeCode(), FTC_DATA_DES_FULLFACTORIAL);
    EXPECT_EQ(x->GetNumCubeSam(), 8);
    EXPECT_EQ(r.GetExtend(), DES_EXT_HIGHER_RES);
    ExpectUntouched();
}

TEST_F(DesignExtendTest, HigherResolutionOfAFraction)
{
    CGeneratorSet g;
    // Two generators for five variables: 8 of the 32 possible points.
    g.AddTail(CVarWord("D=AB"));
    g.AddTail(CVarWord("E=AC"));
    auto d = dsg_test::Make<CFracFactDsg>(dsg_test::TwoLevelVars(5), 0, {}, 1, g);
    ASSERT_TRUE(d);
    Save(*d, "frac.01D");
    CDesignDlgs r;
    auto x = Extend(r, IDCD_FRACTFACT, IDCD_FRACTFACT, DES_EXT_HIGHER_RES, [](CDesignDlgs& r) {
        r.m_DesVarArray[4].m_bDelete = true;
        r.m_nResolution = r.CalculateResolution();
    });
    // Without E only D = AB is left. Its defining word ABD has three letters, so the resolution is
    // 3 and, unlike in the previous test, the design remains a fraction.
    EXPECT_EQ(r.m_nResolution, 3);
    ASSERT_TRUE(x) << hooks.LastInternalError();
    EXPECT_EQ(x->GetFileTypeCode(), FTC_DATA_DES_FRACFACTORIAL);
    EXPECT_EQ(x->GetNumDesignVar(), 4);
    ExpectUntouched();
}

TEST_F(DesignExtendTest, FullFactorialToCentralComposite)
{
    // Four cube samples and two centre samples, which the composite design takes over as its first
    // six rows.
    auto d = dsg_test::Make<CFullFactDsg>(dsg_test::TwoLevelVars(2), 2, {}, 1);
    ASSERT_TRUE(d);
    Measure(*d);
    Save(*d, "full.02D");
    CDesignDlgs r;
    auto x = Extend(r, IDCD_FULLFACT, IDCD_CENCOMP, DES_EXT_TO_CCD);
    ASSERT_TRUE(x) << hooks.LastInternalError();
    EXPECT_EQ(x->GetFileTypeCode(), FTC_DATA_DES_CENTRALCOMPOSITE);
    EXPECT_EQ(x->GetNumStarSam(), 4);
    // The recommended centre samples of a two-variable composite design are 5: three are added.
    EXPECT_EQ(x->GetNumSam(), 4 + 2 + 4 + 3);
    ExpectExistingRowsFirst(*x);
    // The star levels of the rotatable distance for two variables.
    const auto lv = Levels(*x->GetVarPropsList()[0]);
    ASSERT_EQ(lv.size(), 5u);
    EXPECT_FLOAT_EQ(lv[3], 15.0f - 1.4142135f * 5.0f);
    EXPECT_FLOAT_EQ(lv[4], 15.0f + 1.4142135f * 5.0f);
    EXPECT_TRUE(dsg_test::EveryRowBound(*x));
    ExpectUntouched();
}

TEST_F(DesignExtendTest, NewLevelOfAFullFactorial)
{
    auto d = dsg_test::Make<CFullFactDsg>(dsg_test::TwoLevelVars(2, 1, false), 0, {}, 1);
    ASSERT_TRUE(d);
    Save(*d, "full.02D");
    CDesignDlgs r;
    auto x = Extend(r, IDCD_FULLFACT, IDCD_FULLFACT, DES_EXT_ADD_LEVELS, [](CDesignDlgs& r) {
        // The new value, the level type and the flag for the new level belong together: with three
        // levels, A can no longer be a two-level variable.
        CVar& a = r.m_DesVarArray[0];
        a.AddContLevel(25.0f);
        a.SetVarLevelType(VL_N_LEVEL);
        a.m_NewLevelFlags.push_back(1);
    });
    ASSERT_TRUE(x) << hooks.LastInternalError();
    EXPECT_EQ(x->GetVarPropsList()[0]->GetVarLevelType(), VL_N_LEVEL);
    EXPECT_EQ(Levels(*x->GetVarPropsList()[0]), (std::vector<float>{10, 20, 25}));
    // A had two levels and B has two, which gives four existing samples. The level 25 is combined
    // with both levels of B, adding samples 5 and 6.
    EXPECT_EQ(x->GetNumSam(), 6);
    ExpectExistingRowsFirst(*x, false); // an N-level variable writes its levels as digits
    EXPECT_EQ(SetOfType(*x, SET_DURINGEXTENDSAMS)->GetIntervalString(), "5-6");
    ExpectUntouched();
}

TEST_F(DesignExtendTest, MixtureExtensions)
{
    // Builds the variables anew for every design: three components that range from 0 to 1, and one
    // response.
    auto mix = [] {
        dsg_test::SVars v;
        for (const char* n : {"A", "B", "C"}) {
            auto p = std::make_unique<CVarProps>(MixVar(n, 0, 1));
            v.props.push_back(std::move(p));
            v.names.push_back(n);
        }
        v.props.push_back(dsg_test::ResponseVar());
        v.names.push_back("Y");
        return v;
    };
    // Sets the mixture sum before the table is created. This must happen before Save, which stores
    // that table.
    auto finish = [](CSimplexDsg& d) {
        d.SetMixSum(1.0f, false);
        d.CreateDataTable();
    };
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CSimplexDsg>()> make;
        int32_t kind;
        int32_t newCode;
        std::function<void(CDesignDlgs&)> settings;
        int nSamples;
    } cases[] = {
        {"lattice degree 2 to 4",
         [&] {
             // A lattice of degree m in three components has (m + 1)(m + 2) / 2 points: 6 for
             // degree 2 and 15 for degree 4, which include the 6 existing ones.
             return std::unique_ptr<CSimplexDsg>(dsg_test::Make<CLatticeDsg>(mix(), 0, {}, 1, 2).release());
         },
         DES_EXT_INC_LATTICE_DEGREE, FTC_DATA_DES_LATTICE,
         [](CDesignDlgs& r) { r.m_MixAndDOptDes.m_nLatticeDegree = 4; }, 15},
        {"lattice replicate",
         [&] {
             // The same 6 points once more make 12 samples.
             return std::unique_ptr<CSimplexDsg>(dsg_test::Make<CLatticeDsg>(mix(), 0, {}, 1, 2).release());
         },
         DES_EXT_ADD_SAMPLES, FTC_DATA_DES_LATTICE, [](CDesignDlgs& r) { r.m_nNumReplicates = 1; }, 12},
        {"lattice to centroid",
         [&] {
             // The 6 lattice points, three vertices and three edge midpoints, are also centroid
             // points. Three interior points make 9; the overall centroid is not counted, as
             // default centre samples are switched off.
             return std::unique_ptr<CSimplexDsg>(dsg_test::Make<CLatticeDsg>(mix(), 0, {}, 1, 2).release());
         },
         DES_EXT_TO_CENTROID, FTC_DATA_DES_CENTROID,
         [](CDesignDlgs& r) { r.m_MixAndDOptDes.m_bInteriorPoints = true; }, 9},
        {"centroid to lattice",
         [&] {
             // Both designs share their 6 points, so nothing is added. This is why the loop checks
             // only the set of existing samples and not the set of added ones.
             return std::unique_ptr<CSimplexDsg>(
                 dsg_test::Make<CCentroidDsg>(mix(), 0, {}, 1, false).release());
         },
         DES_EXT_TO_LATTICE, FTC_DATA_DES_LATTICE,
         [](CDesignDlgs& r) { r.m_MixAndDOptDes.m_nLatticeDegree = 2; }, 6},
        {"axial end points",
         [&] {
             // Six existing samples and one end point for each of the three components make 9.
             return std::unique_ptr<CSimplexDsg>(dsg_test::Make<CAxialDsg>(mix(), 0, {}, 1, false).release());
         },
         DES_EXT_ADD_ENDPOINTS, FTC_DATA_DES_AXIAL,
         [](CDesignDlgs& r) { r.m_MixAndDOptDes.m_bEndPoints = true; }, 9},
        {"centroid interior points",
         [&] {
             // Again 6 existing samples, with three interior points added.
             return std::unique_ptr<CSimplexDsg>(
                 dsg_test::Make<CCentroidDsg>(mix(), 0, {}, 1, false).release());
         },
         DES_EXT_ADD_INTPOINTS, FTC_DATA_DES_CENTROID,
         [](CDesignDlgs& r) { r.m_MixAndDOptDes.m_bInteriorPoints = true; }, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = c.make();
        ASSERT_TRUE(d);
        finish(*d);
        // The index of the case gives each design its own file name. Files of earlier cases stay
        // in the folder, and Save takes a new listing that includes them.
        Save(*d, std::string("m") + std::to_string(&c - cases) + ".6xD");
        CDesignDlgs r;
        auto x = Extend(r, IDCD_MIXTURE, IDCD_MIXTURE, c.kind, [&](CDesignDlgs& r) {
            // Keeps automatic centre samples out, so that the expected counts hold only the points
            // of the design itself. Set first, so that a case could still override it.
            r.m_bDefaultCenter = false;
            c.settings(r);
        });
        ASSERT_TRUE(x) << hooks.LastInternalError();
        EXPECT_EQ(x->GetFileTypeCode(), c.newCode);
        EXPECT_EQ(x->GetNumSam(), c.nSamples);
        EXPECT_TRUE(IsPermutation(*x));
        EXPECT_EQ(SetOfType(*x, SET_BEFOREEXTENDSAMS)->GetIntervalString(),
                  "1-" + std::to_string(d->GetNumSam()));
        auto y = dsg_test::SaveAndLoad(*x, dir, "x.00D");
        EXPECT_EQ(dsg_test::Rows(*y), dsg_test::Rows(*x));
        for (const char* f : {"x.00D", "x.00T", "x.00L", "x.00P"})
            fs::remove(dir.File(f));
        ExpectUntouched();
    }
}

TEST_F(DesignExtendTest, DOptimalReplicate)
{
    CDesignDlgs b;
    b.m_nDesignType = IDCD_D_OPTIMAL_NON_MIX;
    b.m_DesVarArray = {ContVar("A", {1, 2, 3}), ContVar("B", {1, 2, 3})};
    b.m_NonDesVarArray = {Response("Y")};
    auto cand = std::make_unique<CDoptArray>();
    std::vector<int32_t> fixed;
    ASSERT_TRUE(b.GenerateDOPTarray(cand.get(), &fixed, nullptr, nullptr));
    CDoptResult res;
    // Selects five runs from the candidates; 0 means success. It has to run before the candidate
    // array is handed over to the record.
    ASSERT_EQ(cand->CalcDOptimal(5, &res, nullptr), 0);
    // The record needs both the selected points and the candidate array they were taken from.
    // After the move, cand is null.
    b.m_MixAndDOptDes.m_DoptPoints = res;
    b.m_MixAndDOptDes.SetDoptResult(std::move(cand));
    // Built from scratch rather than extended, to have a D-optimal design on disk. The record b
    // keeps ownership, so Save works on a borrowed design.
    ASSERT_TRUE(b.CreateNewDesign(true));
    Save(*b.GetNewDesign(), "dopt.07D");
    CDesignDlgs r;
    auto x = Extend(r, IDCD_D_OPTIMAL_NON_MIX, IDCD_D_OPTIMAL_NON_MIX, DES_EXT_ADD_SAMPLES,
                    [](CDesignDlgs& r) { r.m_nNumReplicates = 1; });
    ASSERT_TRUE(x) << hooks.LastInternalError();
    // One more replicate of the five runs doubles the samples to ten.
    EXPECT_EQ(x->GetNumSam(), 10);
    ExpectExistingRowsFirst(*x);
    ExpectUntouched();
}

TEST_F(DesignExtendTest, RefusedKindsAndDamagedFiles)
{
    // A refused kind may report an internal error; the run must go on so that the state left
    // behind can be checked.
    hooks.SetContinueOnInternalError(true);
    auto pb = dsg_test::Make<CPlacBurmDsg>(dsg_test::TwoLevelVars(5), 0, {}, 1);
    auto bb = dsg_test::Make<CBoxBehnkenDsg>(dsg_test::TwoLevelVars(3, 1, true), 1, {}, 1);
    auto cc = dsg_test::Make<CCentCompDsg>(dsg_test::TwoLevelVars(2, 1, true, true), 1, {}, 1);
    struct Case {
        const char* what;
        // Borrowed from the pointers above, which outlive the loop; the central composite design
        // serves two cases.
        CBaseDesign* d;
        int32_t exiType, type, kind;
    } cases[] = {
        {"Plackett-Burman", pb.get(), IDCD_PLACKETTBURMAN, IDCD_PLACKETTBURMAN, DES_EXT_ADD_SAMPLES},
        {"Box-Behnken", bb.get(), IDCD_BOXBEHNKEN, IDCD_BOXBEHNKEN, DES_EXT_ADD_SAMPLES},
        {"levels of a central composite", cc.get(), IDCD_CENCOMP, IDCD_CENCOMP, DES_EXT_ADD_LEVELS},
        {"unknown kind", cc.get(), IDCD_CENCOMP, IDCD_CENCOMP, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.d, nullptr);
        Save(*c.d, "refused.00D");
        CDesignDlgs r;
        EXPECT_EQ(Extend(r, c.exiType, c.type, c.kind), nullptr);
        EXPECT_EQ(r.m_pNewDesign, nullptr);
        // The flag has to be down after a refusal too, not only after success, and the record
        // still names the kind that was asked for.
        EXPECT_FALSE(r.m_bDesignCreationStarted);
        EXPECT_EQ(r.GetExtend(), c.kind);
        ExpectUntouched();
    }
    // A damaged file: a file error naming it, no design, nothing written.
    hooks.SetContinueOnInternalError(false);
    auto d = dsg_test::Make<CFullFactDsg>(dsg_test::TwoLevelVars(2), 0, {}, 1);
    Save(*d, "good.02D");
    CDesignDlgs r;
    r.ResetSettings(false, true);
    r.m_nExiType = r.m_nDesignType = IDCD_FULLFACT;
    r.m_nExtend = DES_EXT_ADD_SAMPLES;
    r.m_sExistingDesign = path;
    // The file is still intact at this point. It is damaged between the read and the creation, so
    // the creation itself has to notice the damage.
    ASSERT_TRUE(r.ReadExistingFile(false));
    {
        std::string cut = bytes.substr(0, bytes.size() / 2);
        // The temporary stream is closed at the end of this statement, so the shortened file is
        // complete on disk before it is read.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << cut;
        // ExpectUntouched must now compare with the shortened content, as that is what the
        // extension finds.
        bytes = cut;
    }
    const size_t nBoxes = hooks.boxes.size();
    EXPECT_FALSE(r.CreateNewDesign(true));
    // Exactly one box, so the failure is reported once although several steps depend on the file.
    EXPECT_EQ(hooks.boxes.size(), nBoxes + 1);
    EXPECT_NE(hooks.boxes.back().text.find("good.02D"), std::string::npos);
    EXPECT_EQ(r.m_pNewDesign, nullptr);
    ExpectUntouched();
}

TEST(DesignCompletion, RunOrderLosesTheDroppedSamples)
{
    struct Case {
        std::vector<int32_t> seq;
        const char* dropped;
        std::vector<int32_t> want;
    } cases[] = {
        {{1, 3, 4, 2}, "2", {1, 2, 3}},
        {{3, 1, 2, 4}, "3", {1, 2, 3}},
        {{5, 2, 4, 1, 3, 6}, "2,5", {3, 1, 2, 4}},
        {{2, 1}, "", {2, 1}},
    };
    // The dropped samples leave the order, and the rest are renumbered without gaps while keeping
    // their sequence. For 5, 2, 4, 1, 3, 6 without 2 and 5, the remainder is 4, 1, 3, 6; sample 3
    // becomes 2, 4 becomes 3 and 6 becomes 4, which gives 3, 1, 2, 4.
    for (const Case& c : cases)
        EXPECT_EQ(CorrectRunOrder(c.seq, CSet(c.dropped)), c.want) << c.dropped;
}

} // namespace

namespace {

/// A record extending a fraction to a central composite design, with its existing replicates.
void FractionToComposite(CDesignDlgs& r, int32_t nExistingReps)
{
    // Sets the fields directly instead of reading a file, so the completion steps can be tested on
    // a design built in memory.
    r.m_bExtend = true;
    r.m_nExiType = IDCD_FRACTFACT;
    r.m_nDesignType = IDCD_CENCOMP;
    r.m_nExtend = DES_EXT_TO_CCD;
    r.m_nNumReplicatesExisting = nExistingReps;
}

// The tests compare this with a sorted list, so they rely on the set giving its members in
// ascending order.
std::vector<int32_t> Members(const CSet& s)
{
    std::vector<int32_t> v;
    s.FillArray(v);
    return v;
}

TEST(DesignCompletion, SelectingReplicates)
{
    test::ScriptedHooks hooks;
    auto d = dsg_test::Make<CCentCompDsg>(dsg_test::TwoLevelVars(2, 1, true, true), 1, {}, 2);
    ASSERT_TRUE(d);
    // Rows: cube points in point order with both replicates, then centre, then stars.
    std::map<int32_t, std::vector<int32_t>> cube;
    std::vector<int32_t> star0, star1, centre;
    for (int32_t s = 1; s <= d->GetNumSam(); ++s) {
        // Sample numbers count from 1 and the property list from 0. Replicates count from 0, so
        // star0 holds the stars of the first replicate.
        const CSamProps& p = *d->GetSamPropsList()[size_t(s - 1)];
        if (p.GetSampleType() == DPT_CUBE)
            cube[p.GetDesignPoint()].push_back(s);
        else if (p.GetSampleType() == DPT_STAR)
            (p.GetReplicate() == 0 ? star0 : star1).push_back(s);
        else
            centre.push_back(s);
    }
    // Guards the cube[0] to cube[3] accesses below: operator[] would silently insert an empty list
    // for a missing point.
    ASSERT_EQ(cube.size(), 4u);
    CDesignDlgs r;
    // One existing replicate against the two of the design, so the selection has something to
    // choose.
    FractionToComposite(r, 1);
    CSet keep;
    keep.Add(cube[0][0]); // point 0: both kept
    keep.Add(cube[0][1]);
    keep.Add(cube[2][1]); // point 2: its second
    CSet sel = keep;
    // The set is both input and output. Points 1 and 3 have no kept sample and get their first
    // replicate; point 2 already has its one, and point 0 keeps both although one would do. The
    // centre and the stars of the first replicate are added as well.
    r.SelectCorrectNumberOfReplicates(d.get(), sel);
    std::vector<int32_t> want = {cube[0][0], cube[0][1], cube[1][0], cube[2][1], cube[3][0]};
    want.insert(want.end(), star0.begin(), star0.end());
    want.insert(want.end(), centre.begin(), centre.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Members(sel), want);
    // Not fewer existing replicates than the design has: nothing is selected.
    CDesignDlgs same;
    // Two existing replicates equal the two of the design, so the set comes back unchanged,
    // without even the centre and star samples.
    FractionToComposite(same, 2);
    CSet sel2 = keep;
    same.SelectCorrectNumberOfReplicates(d.get(), sel2);
    EXPECT_EQ(sel2, keep);

    // Then the responses of the cube samples not kept are voided; with as many replicates as the
    // existing design nothing is renamed or deleted.
    Measure(*d);
    const auto names = dsg_test::RowNames(*d);
    same.PostOperations(d.get(), keep);
    EXPECT_EQ(dsg_test::RowNames(*d), names);
    for (int32_t s = 1; s <= d->GetNumSam(); ++s) {
        const bool bCube = d->GetSamPropsList()[size_t(s - 1)]->GetSampleType() == DPT_CUBE;
        // Column 2 is the response behind the two design variables. Three of the eight cube
        // samples are kept, so five become void, while centre and star samples keep their
        // responses although they are not in the set.
        EXPECT_EQ(IsMiss(Cell(*d, 2, s - 1)), bCube && !keep.HasMember(s)) << s;
    }
}

} // namespace
