// The curve-resolution result: its image and texts, and its run against a scripted library.

#include "AnalysisFixture.h"
#include "ResFixture.h"

#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "engine/EngineHost.h"
#include "matrix/MatrixInfo.h"
#include "results/McrLibrary.h"
#include "results/ResMCRData.h"
#include "store/Record.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>

using namespace res_test;

namespace {

// With sample 2 kept out the library gets 5 rows, while the stored results have 6, so a missing
// step back to table rows shows.
constexpr int kSams = 6, kVars = 5;

// A library that answers as scripted: code, count, and solutions whose values tell the entry
// (k * 100 + row * 10 + column, from 1); entries before `firstComputed` are left empty.
class CFakeMcr : public VeltMCRNs::VeltMCR {
public:
    // The code travels as a float in the first cell of the code block; 0 means success.
    float fCode = 0.0f;
    // Number of solutions returned; solution k has k components.
    int32_t nCount = 4;
    int32_t nFirstComputed = 2;
    bool bThrow = false;
    // Returns the third residual block without a size; the result stores that block as matrix 161.
    bool bEmptyTotals = false;
    std::vector<float> codeCounts; // values after the code in the code block
    int32_t nRows = 0, nCols = 0;  // the data the library was given
    int nCalls = 0;

    // Builds a column-major block, page after page, whose values tell their own position: base +
    // 1000 * page (from 0) + 10 * row + column (both from 1). Row 2, column 2 of a block with base
    // 300 holds 322. The data comes from new[] and is not freed here.
    static FloatMatrixBlock Block(int32_t rows, int32_t cols, int32_t pages, float base)
    {
        FloatMatrixBlock b;
        b.nRows = rows;
        b.nCols = cols;
        b.nPages = pages;
        b.pData = new float[size_t(rows) * cols * pages];
        for (int32_t p = 0; p < pages; ++p)
            for (int32_t c = 0; c < cols; ++c)
                for (int32_t r = 0; r < rows; ++r)
                    b.pData[(size_t(p) * cols + c) * rows + r] =
                        base + 1000.0f * p + (r + 1) * 10.0f + (c + 1);
        return b;
    }

    // Follows the script in a fixed order: note the data size, throw if asked, report progress,
    // fill the code block, and only on code 0 write the count, solutions, residuals and texts. On
    // failure these outputs stay untouched, so the caller must look at the code first.
    int32_t Run(const FloatMatrixBlock* data, const FloatMatrixBlock*, const FloatMatrixBlock*, int32_t,
                int32_t, int32_t, int32_t, int32_t, FloatMatrixBlock** conc, FloatMatrixBlock** spec,
                FloatMatrixBlock* r1, FloatMatrixBlock* r2, FloatMatrixBlock* r3, FloatMatrixBlock* r4,
                FloatMatrixBlock* r5, FloatMatrixBlock* r6, int32_t* count, void*,
                FloatMatrixBlock* errorCode, const VeltMCRNs::McrTextList* messages,
                const ProgressCallbacks* callbacks) override
    {
        ++nCalls;
        nRows = data->nRows;
        nCols = data->nCols;
        if (bThrow)
            throw std::runtime_error("library failure");
        // An early, small progress value; the list test expects the first percentage shown to be
        // at most 1.
        float f = 0.5f;
        callbacks->setprogpercent(&f);
        *errorCode = Block(1, 1 + int32_t(codeCounts.size()), 1, 0.0f);
        // Replaces the pattern value in the first cell. With code 6 and counts 3 and 5 the block
        // reads 6, 3, 5.
        errorCode->pData[0] = fCode;
        std::copy(codeCounts.begin(), codeCounts.end(), errorCode->pData + 1);
        if (fCode != 0.0f)
            return int32_t(fCode);
        *count = nCount;
        *conc = new FloatMatrixBlock[size_t(nCount)];
        *spec = new FloatMatrixBlock[size_t(nCount)];
        // Solution k goes to index k - 1. Its base is 100 * k, so the first cell of the
        // 3-component solution is 300 + 10 + 1 = 311. The residual blocks have bases 0 and 0.5,
        // which keeps the two groups of three apart.
        for (int32_t k = 1; k <= nCount; ++k) {
            if (k < nFirstComputed) {
                (*conc)[k - 1] = FloatMatrixBlock{0, 0, 1, new float[1]{kBlockMissingMarker}};
                (*spec)[k - 1] = FloatMatrixBlock{0, 0, 1, new float[1]{kBlockMissingMarker}};
                // A skipped entry has no rows or columns but still carries one marker value, so
                // its size, not its pointer, says that it is empty.
                continue;
            }
            (*conc)[k - 1] = Block(nRows, k, 1, 100.0f * k);
            (*spec)[k - 1] = Block(nCols, k, 1, 100.0f * k);
        }
        *r1 = Block(1, nRows, nCount, 0.0f);
        *r2 = Block(1, nCols, nCount, 0.0f);
        *r3 = bEmptyTotals ? FloatMatrixBlock{} : Block(1, nCount, 1, 0.0f);
        *r4 = Block(1, nRows, nCount, 0.5f);
        *r5 = Block(1, nCols, nCount, 0.5f);
        *r6 = Block(1, nCount, 1, 0.5f);
        // One text more than the result's four places, so the run also meets a surplus text.
        for (const char* t : {"first", "second", "third", "fourth", "fifth"})
            messages->append(messages->context, t);
        return 0;
    }
};

// The factory is a plain function without arguments, so it reaches the current test's library
// through this pointer. Null stands for a library that cannot be had.
CFakeMcr* g_pFake = nullptr;

// The object handed out is a member of the fixture and stays owned by it.
VeltMCRNs::VeltMCR* FakeFactory()
{
    return g_pFake;
}

// Records the percentages the run shows.
class CPercentDlg : public CEngineProgressDlg {
public:
    // Keeps each value in order of arrival, so tests can look at the first, the last and those
    // between.
    void SetPercentComplete(int32_t percent) override { percents.push_back(percent); }
    std::vector<int32_t> percents;
};

// Runs the curve resolution on a small table, with the library replaced by a scripted one. Tests
// set options on the result and the script on `fake`, call Run or RunOn, then examine the result,
// the message boxes in `hooks` and the percentages in `dlg`. Two tests put the real library in
// place of the fake.
class ResMCRDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterMCRResultClasses();
        std::vector<float> v;
        // Variables form the outer loop because the table takes its values column by column. No
        // product i * j here is a multiple of 7, so the values run from 2 to 7 and none is 1 or
        // missing.
        for (int j = 1; j <= kVars; ++j)
            for (int i = 1; i <= kSams; ++i)
                v.push_back(float(i * j % 7 + 1));
        table = MakePlainTable(kSams, kVars, v);
        table->SetFileName(dir.File("mix.00D"));
        g_pFake = &fake;
    }
    // Clears the pointer before the fixture, and the fake inside it, is destroyed.
    void TearDown() override { g_pFake = nullptr; }

    // Runs the result on the table with sample 2 kept out.
    bool Run(CResMCRData& r)
    {
        // Initialize comes after the options a test has set, and the tests count on those options
        // surviving it.
        r.Initialize();
        return RunOn(r, table.get(), CSet("1-6"), CSet("1-5"), CSet("2"));
    }
    /// Sets up and runs the analysis of the samples and variables of `t`, `keptOut` samples kept out.
    bool RunOn(CResMCRData& r, CRawData* t, const CSet& sams, const CSet& vars, const CSet& keptOut = CSet())
    {
        // The fifth argument holds the kept-out samples; the variables beyond X and the other
        // kept-out sets stay empty.
        r.InitAnalysis(t, sams, vars, CSet(), keptOut, CSet(), CSet(), CSet());
        bool ok = false;
        {
            // The engine run exists only around RunAnalysis and ends with this block, before
            // ExitAnalysis. It links the result to the dialog that records the percentages.
            CEngineRun run(&r, &dlg);
            ok = r.RunAnalysis();
        }
        // Called after a failure too, with the outcome, so that each InitAnalysis is closed.
        r.ExitAnalysis(ok);
        return ok;
    }

    test::ScriptedHooks hooks;
    test::TempDir dir;
    std::unique_ptr<CRawData> table;
    CFakeMcr fake;
    CPercentDlg dlg;
    // Declared last, so it is destroyed first, while the fake and the hooks still exist.
    mcrlib::CScopedFactory factory{&FakeFactory};
};

// Returns raw bytes, zeros included, so fields can be compared beyond the first zero.
std::string Bytes(const std::string& b, size_t off, size_t n)
{
    return b.substr(off, n);
}

} // namespace

TEST_F(ResMCRDataTest, CountGivesComponentsAndSuggestion)
{
    struct Case {
        int32_t closure, unimodality, comps, suggested;
    };
    // The library reports 4 solutions in each case. The suggestion is one less, 3, unless closure
    // or unimodality is on; then it is the full 4.
    for (const Case& c : {Case{0, 0, 4, 3}, Case{1, 0, 4, 4}, Case{0, 1, 4, 4}}) {
        CResMCRData r;
        r.SetClosure(c.closure);
        r.SetUnimodality(c.unimodality);
        ASSERT_TRUE(Run(r));
        EXPECT_EQ(r.GetNumComponents(), c.comps);
        EXPECT_EQ(r.GetSuggestedNumPCs(), c.suggested);
        EXPECT_EQ(r.GetMCRModel().GetNumPCs(), c.comps);
    }
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(ResMCRDataTest, ListsHoldOneEntryPerComponentCount)
{
    CResMCRData r;
    ASSERT_TRUE(Run(r));
    // The library saw the five used samples.
    EXPECT_EQ(fake.nRows, kSams - 1);
    EXPECT_EQ(fake.nCols, kVars);
    ASSERT_EQ(r.GetEstimatedConcList().size(), 4u);
    ASSERT_EQ(r.GetEstimatedSpecList().size(), 4u);
    // Entry 1 is a placeholder; entry 3 holds the library's 3-component solution.
    const CMatrix& c1 = *r.GetEstimatedConcList()[0];
    // The library left this entry without a size, yet the list holds a matrix of the proper width
    // and full height, filled with missing values.
    EXPECT_EQ(c1.GetWidth(), 1);
    for (int s = 1; s <= kSams; ++s)
        EXPECT_EQ(Cell(c1, 1, s), fMissing) << s;
    const CMatrix& c3 = *r.GetEstimatedConcList()[2];
    EXPECT_EQ(c3.GetWidth(), 3);
    EXPECT_EQ(c3.GetHeight(), kSams);
    // 300 for three components, 10 for row 1, 1 for column 1.
    EXPECT_EQ(Cell(c3, 1, 1), 311.0f);
    // The library never saw sample 2, so its rows 2 to 5 belong to table rows 3 to 6, and row 2 is
    // filled with missing values.
    EXPECT_EQ(Cell(c3, 2, 2), fMissing); // kept-out sample 2
    EXPECT_EQ(Cell(c3, 2, 3), 322.0f);   // the library's second row
    const CMatrix& s4 = *r.GetEstimatedSpecList()[3];
    EXPECT_EQ(s4.GetWidth(), 4);
    EXPECT_EQ(s4.GetHeight(), kVars);
    // 400 + 5 * 10 + 4: variable 5 in the fourth component.
    EXPECT_EQ(Cell(s4, 4, 5), 454.0f);
    // Residuals: samples as rows, one plane per component count; kept-out rows missing.
    const CMatrix* p159 = r.FindResultMatrix(159);
    ASSERT_NE(p159, nullptr);
    EXPECT_EQ(p159->GetDepth(), 4);
    EXPECT_EQ(Cell(*p159, 1, 2, p159->GetStartPln()), fMissing);
    // The second plane adds 1000. Sample 3 is the library's second used sample, stored in row 1,
    // column 2 of its block: 10 + 2.
    EXPECT_EQ(Cell(*p159, 1, 3, p159->GetStartPln() + 1), 1000.0f + 12.0f);
    const CMatrix* p161 = r.FindResultMatrix(161);
    ASSERT_NE(p161, nullptr);
    // The totals arrive as one row of four values and are stored as one column with a row for each
    // component count; the fourth value is 10 + 4 = 14.
    EXPECT_EQ(p161->GetHeight(), 4);
    EXPECT_EQ(Cell(*p161, 1, 4), 14.0f);
    for (int id : {160, 162, 163, 164})
        EXPECT_NE(r.FindResultMatrix(id), nullptr) << id;
    // The first four texts.
    EXPECT_EQ(r.GetMCRText(0), "first");
    EXPECT_EQ(r.GetMCRText(3), "fourth");
    // Progress starts near 0, then 85 and 90 while saving.
    ASSERT_FALSE(dlg.percents.empty());
    EXPECT_LE(dlg.percents.front(), 1);
    EXPECT_NE(std::find(dlg.percents.begin(), dlg.percents.end(), 85), dlg.percents.end());
    // The final value is 90, not 100, when the run itself is over.
    EXPECT_EQ(dlg.percents.back(), 90);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(ResMCRDataTest, GuessLeavesEarlierEntriesAsPlaceholders)
{
    CResMCRData r;
    r.SetInitGuess(1);
    r.SetInitGuessKind(0);
    // A spectra guess has a row for each component and a column for each variable: here 3 by 5.
    CFloatArray guess(3, kVars);
    guess.Fill(1.0f);
    // Filling the array does not mark it valid, so the tests do this before handing it over.
    guess.SetValid(true);
    r.SetSpectraGuess(guess);
    fake.nCount = 3;
    // The fake now fills entries 1 and 2 with real numbers, so placeholders in them can only be
    // the result's own doing.
    fake.nFirstComputed = 1; // whatever the library leaves in entries 1 and 2
    ASSERT_TRUE(Run(r));
    EXPECT_EQ(r.GetNumComponents(), 3);
    // With a guess the suggestion equals the count; it is not lowered by one.
    EXPECT_EQ(r.GetSuggestedNumPCs(), 3);
    ASSERT_EQ(r.GetEstimatedConcList().size(), 3u);
    // Placeholders keep the width their position calls for, so entry k has k columns even though
    // nothing was computed for it.
    for (int k = 1; k <= 2; ++k) {
        const CMatrix& m = *r.GetEstimatedConcList()[size_t(k - 1)];
        EXPECT_EQ(m.GetWidth(), k);
        EXPECT_EQ(Cell(m, k, 1), fMissing) << k;
        const CMatrix& s = *r.GetEstimatedSpecList()[size_t(k - 1)];
        EXPECT_EQ(Cell(s, 1, 1), fMissing) << k;
    }
    EXPECT_EQ(Cell(*r.GetEstimatedConcList()[2], 3, 1), 313.0f);
}

TEST_F(ResMCRDataTest, EveryLibraryCodeHasItsOwnText)
{
    // A set drops equal texts, so the size of 16 below proves that the 15 codes and the failed
    // call all differ.
    std::set<std::string> texts;
    for (int32_t code = 1; code <= 15; ++code) {
        const std::string t = CResMCRData::GetErrorMessage(code);
        EXPECT_FALSE(t.empty()) << code;
        texts.insert(t);
    }
    texts.insert(CResMCRData::GetErrorMessage(MCR_STATUS_CALL_FAILED));
    EXPECT_EQ(texts.size(), 16u);
    EXPECT_EQ(CResMCRData::GetErrorMessage(2),
              "At least one sample or one variable has more than 50% points missing");
    EXPECT_EQ(CResMCRData::GetErrorMessage(15),
              "Initial guess must not contain a component whose values are all zero");
    // A code beyond the known ones still gets some text, so the warning box is never blank.
    EXPECT_FALSE(CResMCRData::GetErrorMessage(16).empty());
}

TEST_F(ResMCRDataTest, FailuresShowOneWarningAndStoreNothing)
{
    struct Case {
        float code;
        bool bThrow;
        std::string text;
        std::vector<float> counts;
    };
    // 13.7 must give the text of code 13: the fraction is dropped. Code 6 has two forms. With the
    // counts 3 and 5 the text names both and allows at most 3 + 1 = 4 components; without counts
    // the general text is shown.
    const Case cases[] = {
        {2.0f, false, CResMCRData::GetErrorMessage(2), {}},
        {11.0f, false, CResMCRData::GetErrorMessage(11), {}},
        {13.7f, false, CResMCRData::GetErrorMessage(13), {}},
        {0.0f, true, CResMCRData::GetErrorMessage(MCR_STATUS_CALL_FAILED), {}},
        // A guess of too many components: the estimate and the guess's count follow the code.
        {6.0f,
         false,
         "Initial guess must have reasonable number of pure components.\n\n"
         "The initial guess has 5 components; the estimate from the data (at sensitivity 100) finds 3, "
         "so the guess may have at most 4.",
         {3.0f, 5.0f}},
        {6.0f, false, CResMCRData::GetErrorMessage(6), {}},
    };
    for (const Case& c : cases) {
        // The hooks live as long as the test, so boxes of the previous case must go before this
        // case's are counted.
        hooks.boxes.clear();
        fake.fCode = c.code;
        fake.bThrow = c.bThrow;
        fake.codeCounts = c.counts;
        CResMCRData r;
        // With bThrow set, this also checks that the library's exception is caught inside the run
        // and turned into a plain failure.
        EXPECT_FALSE(Run(r)) << c.code;
        // Fatal, because the next lines read the first box.
        ASSERT_EQ(hooks.boxes.size(), 1u) << c.code;
        EXPECT_EQ(hooks.boxes[0].text, c.text);
        EXPECT_EQ(hooks.boxes[0].type, unsigned(plat::MB_ICONEXCLAMATION | plat::MB_OK));
        // A failed run leaves neither solutions nor residual matrices behind.
        EXPECT_TRUE(r.GetEstimatedConcList().empty());
        EXPECT_EQ(r.FindResultMatrix(159), nullptr);
    }
    // Without a library object the run fails the same way.
    g_pFake = nullptr;
    hooks.boxes.clear();
    CResMCRData r;
    EXPECT_FALSE(Run(r));
    ASSERT_EQ(hooks.boxes.size(), 1u);
}

TEST_F(ResMCRDataTest, ResidualWithoutSizeIsNotStored)
{
    fake.bEmptyTotals = true;
    CResMCRData r;
    ASSERT_TRUE(Run(r));
    // A block without a size is left out and the run still succeeds; the other total, 164, is
    // stored as usual.
    EXPECT_EQ(r.FindResultMatrix(161), nullptr);
    EXPECT_NE(r.FindResultMatrix(164), nullptr);
}

TEST_F(ResMCRDataTest, ImageRoundTrip)
{
    CResMCRData r;
    // The options get values that can be told apart after loading; the spectra constraint stays
    // off to show that the two constraints are not mixed up.
    r.SetNonNegConc(1);
    r.SetUnimodality(1);
    r.SetSensitivity(30);
    r.SetInitGuess(1);
    r.SetInitGuessKind(1);
    r.SetInitGuessSamples("1-3");
    r.SetInitGuessVars("2,4");
    // A concentration guess has a row for each used sample, so 5 rows with sample 2 kept out, and
    // a column for each of the 3 components.
    CFloatArray guess(kSams - 1, 3);
    guess.Fill(0.5f);
    guess.SetValid(true);
    r.SetConcGuess(guess);
    // Matches the three components of the guess.
    fake.nCount = 3;
    ASSERT_TRUE(Run(r));
    const std::string path = dir.File("mcr.12D");
    r.SaveToFile(path);
    const std::string b = test::ReadFileBytes(path);
    EXPECT_EQ(r.GetStructSize(), 29176);
    // The size computed beforehand must equal what was written, with the records behind the fixed
    // part included.
    EXPECT_EQ(int64_t(b.size()), r.GetChunkSize(true));
    auto i32 = [&](size_t off) { return rec::GetI32(reinterpret_cast<const uint8_t*>(b.data()), off); };
    // Head of the concentration list: record number at 16620, count at 16628 and entry size at
    // 16632.
    EXPECT_EQ(i32(16620), SID_MATRIX);
    EXPECT_EQ(i32(16628), 3);
    EXPECT_EQ(i32(16632), 276);
    EXPECT_EQ(i32(26948), 30);
    // Texts are stored one byte per character. The length 6 is given so that the closing zero is
    // compared too.
    EXPECT_EQ(Bytes(b, 28152, 6), std::string("first\0", 6));

    CResMCRData l;
    l.Initialize();
    l.FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
    EXPECT_EQ(l.GetNonNegConc(), 1);
    EXPECT_EQ(l.GetNonNegSpectra(), 0);
    EXPECT_EQ(l.GetUnimodality(), 1);
    EXPECT_EQ(l.GetSensitivity(), 30);
    EXPECT_EQ(l.GetInitGuess(), 1);
    EXPECT_EQ(l.GetInitGuessKind(), 1);
    EXPECT_EQ(l.GetInitGuessSamples(), "1-3");
    EXPECT_EQ(l.GetInitGuessVars(), "2,4");
    EXPECT_EQ(l.GetMCRText(2), "third");
    // The four stored texts come back through GetMCRText, but the list of texts and the guess
    // arrays belong to the run and are not in the file.
    EXPECT_TRUE(l.GetMCRTextList().empty());
    EXPECT_EQ(l.GetConcGuess().GetNumElements(), 0);
    // The model takes the path of the file as its name.
    EXPECT_EQ(l.GetMCRModel().GetName(), path);
    EXPECT_EQ(l.GetSuggestedNumPCs(), 3);
    ASSERT_EQ(l.GetEstimatedConcList().size(), 3u);
    EXPECT_EQ(Cell(*l.GetEstimatedConcList()[2], 3, 1), 313.0f);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

// Fault guarded: the residual matrices' component-count and single-column dimensions had no
// names, so plotting them reported "CData::GetCommonNameList-1".
TEST_F(ResMCRDataTest, ResidualViewsNameEveryDimension)
{
    CResMCRData r;
    ASSERT_TRUE(Run(r));
    // Opens a view on each of the six residual matrices and requires as many names as cells in
    // each direction. It is used on the fresh result and on the loaded one.
    auto checkViews = [](CResMCRData& d, const char* sWhen) {
        for (int32_t id = 159; id <= 164; ++id) {
            const CMatrix* m = d.FindResultMatrix(id);
            ASSERT_NE(m, nullptr) << sWhen << " " << id;
            std::unique_ptr<CMatrixInfo> v = d.CreateMatrixInfo(id, false);
            ASSERT_NE(v, nullptr) << sWhen << " " << id;
            EXPECT_EQ(v->GetColNames()->size(), size_t(m->GetWidth())) << sWhen << " " << id;
            EXPECT_EQ(v->GetRowNames()->size(), size_t(m->GetHeight())) << sWhen << " " << id;
            EXPECT_EQ(v->GetPlnNames()->size(), size_t(m->GetDepth())) << sWhen << " " << id;
        }
    };
    checkViews(r, "run");
    // The sample direction holds no names in the matrix itself, yet the view above supplied all of
    // them.
    EXPECT_EQ(r.FindResultMatrix(159)->GetRowNames().size(), 0u); // samples: the table's names
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();

    // A file written before the labels existed.
    for (int32_t id : {159, 160, 162, 163}) {
        // Removing the names before saving gives a file without labels, so the loaded result has
        // to supply them itself.
        CMatrix* m = r.FindResultMatrix(id);
        m->GetColNames().clear();
        m->GetPlnNames().clear();
    }
    const std::string path = dir.File("unnamed.12D");
    r.SaveToFile(path);
    CResMCRData l;
    l.Initialize();
    l.FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
    checkViews(l, "loaded");
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(ResMCRDataTest, EmptyListsWriteZeroHeads)
{
    CResMCRData r;
    r.Initialize();
    // RunAnalysis is left out on purpose, so the solution lists stay empty.
    r.InitAnalysis(table.get(), CSet("1-6"), CSet("1-5"), CSet(), CSet(), CSet(), CSet(), CSet());
    r.ExitAnalysis(true);
    const std::string path = dir.File("empty.12D");
    r.SaveToFile(path);
    const std::string b = test::ReadFileBytes(path);
    // Two heads of 16 bytes, for concentrations at 16620 and spectra at 16636. An empty list
    // writes its whole head as zeros, record number included.
    EXPECT_EQ(Bytes(b, 16620, 32), std::string(32, '\0'));
    EXPECT_EQ(int64_t(b.size()), r.GetChunkSize(true));
    // With no solutions there is nothing to view, and the answer is null rather than an error.
    EXPECT_EQ(r.GetCompMatrixInfo(1, 157), nullptr);
}

TEST_F(ResMCRDataTest, ComponentViews)
{
    CResMCRData none;
    none.Initialize();
    EXPECT_EQ(none.GetCompMatrixInfo(1, 157), nullptr);

    CResMCRData r;
    ASSERT_TRUE(Run(r));
    // 157 asks for concentrations and 158 for spectra. Asking for 9 components when there are only
    // 4 solutions gives the last one.
    std::unique_ptr<CMatrixInfo> v = r.GetCompMatrixInfo(9, 157);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(&v->GetMatrix(), r.GetEstimatedConcList().back().get());
    ASSERT_EQ(v->GetColNames()->size(), 4u);
    // Components have no names of their own; they are labelled by number.
    EXPECT_EQ((*v->GetColNames())[3]->GetName(), "4");
    EXPECT_EQ(v->GetRowNames()->size(), size_t(kSams));
    std::unique_ptr<CMatrixInfo> s = r.GetCompMatrixInfo(2, 158);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetMatrix().GetWidth(), 2);
}

TEST_F(ResMCRDataTest, ObjectText)
{
    CResMCRData r;
    // Only this constraint is switched on, so the text must show it as On and the concentration
    // constraint as Off.
    r.SetNonNegSpectra(1);
    r.SetSensitivity(20);
    ASSERT_TRUE(Run(r));
    CStringList l;
    r.BuildSpecificObjectInfo(&l);
    // Whole lines are compared, tabs and spaces included, but their order is not checked.
    for (const char* s : {"\tInitial Guess Samples:\tNone", "\tInitial Guess Variables: None",
                          "\tNon-Negative Concentrations: Off", "\tNon-Negative Spectra: On",
                          "\tClosure: Off", "\tUnimodality: Off", "\tSensitivity to pure components: 20"})
        EXPECT_NE(std::find(l.begin(), l.end(), s), l.end()) << s;
}

TEST_F(ResMCRDataTest, LibraryResolvesTwoComponents)
{
    // Two pure spectra mixed in ten samples.
    auto mix = MakePlainTable(10, 8, analysis_test::TwoSpectraMixtures());
    // With the pointer cleared, a run that still reached the scripted factory would fail instead
    // of passing on made-up numbers.
    g_pFake = nullptr;
    mcrlib::CScopedFactory real(mcrlib::LibraryFactory());
    CResMCRData r;
    r.Initialize();
    r.SetNonNegConc(1);
    r.SetNonNegSpectra(1);
    r.SetSensitivity(20);
    // RunOn is used because this table has its own size of 10 by 8 and no sample is kept out.
    ASSERT_TRUE(RunOn(r, mix.get(), CSet("1-10"), CSet("1-8")))
        << (hooks.boxes.empty() ? "" : hooks.boxes[0].text);
    // Fatal, because the 2-component solution is read at index 1.
    ASSERT_GE(r.GetEstimatedConcList().size(), 2u);
    const CMatrix& c2 = *r.GetEstimatedConcList()[1];
    EXPECT_EQ(c2.GetWidth(), 2);
    // A missing value here would mean that the entry is a placeholder and not a solution.
    EXPECT_NE(Cell(c2, 1, 1), fMissing);
    EXPECT_FALSE(r.GetMCRText(0).empty());
}

// The stored residuals are those of the data less the concentrations times the spectra: on exact
// mixtures whose fractions sum to 1 they vanish with closure as without it, and with closure the
// concentrations are the fractions, whatever the heights of the bands (closed concentrations with
// spectra of unit length once left the data's scale to no one).
TEST_F(ResMCRDataTest, ClosureResolvesExactMixturesIntoTheirFractions)
{
    g_pFake = nullptr;
    mcrlib::CScopedFactory real(mcrlib::LibraryFactory());
    // Equal bands first, then bands of unequal height, where a wrong split of scale between
    // concentrations and spectra would show.
    for (const auto& heights : {std::array<double, 3>{1, 1, 1}, std::array<double, 3>{1, 2, 4}}) {
        // 21 blends in steps of 1/5 of three Gaussian bands over 24 channels.
        std::vector<std::array<double, 3>> fractions;
        // The steps a and b with a + b up to 5 give 6 + 5 + 4 + 3 + 2 + 1 = 21 blends. For a = 1
        // and b = 2 the fractions are 0.2, 0.4 and 0.4. The three pure bands are among them.
        for (int a = 0; a <= 5; ++a)
            for (int b = 0; a + b <= 5; ++b)
                fractions.push_back({a / 5.0, b / 5.0, (5 - a - b) / 5.0});
        std::vector<float> v;
        double sst = 0;
        // Channels form the outer loop because the table is column-major, with the blends as rows.
        for (int j = 0; j < 24; ++j)
            for (const auto& f : fractions) {
                // The bands are centred at channels 4.8, 12 and 19.2, so they overlap only
                // slightly.
                double x = 0;
                for (int k = 0; k < 3; ++k)
                    x += f[size_t(k)] * heights[size_t(k)] *
                         std::exp(-0.5 * std::pow((j - (4.8 + 7.2 * k)) / 2.4, 2));
                v.push_back(float(x));
                // Sums the squares of the values after rounding to float, as the table holds them;
                // the total residual is judged against this sum.
                sst += double(float(x)) * double(float(x));
            }
        auto mix = MakePlainTable(21, 24, v);
        for (int32_t closure : {0, 1}) {
            SCOPED_TRACE(std::string(closure ? "closure" : "no closure") +
                         ", heights 1 : " + std::to_string(heights[1]) + " : " + std::to_string(heights[2]));
            CResMCRData r;
            r.Initialize();
            r.SetNonNegConc(1);
            r.SetNonNegSpectra(1);
            r.SetClosure(closure);
            r.SetSensitivity(100);
            ASSERT_TRUE(RunOn(r, mix.get(), CSet("1-21"), CSet("1-24")))
                << (hooks.boxes.empty() ? "" : hooks.boxes[0].text);
            const CMatrix* tot = r.FindResultMatrix(161);
            const CMatrix* samples = r.FindResultMatrix(159);
            ASSERT_NE(tot, nullptr);
            ASSERT_NE(samples, nullptr);
            // Row 3 and the third plane are read below, so at least three component counts must be
            // present.
            ASSERT_GE(tot->GetHeight(), 3);
            ASSERT_GE(samples->GetDepth(), 3);
            EXPECT_LT(Cell(*tot, 1, 3), 1e-6 * sst) << "the total residual of three components";
            for (int32_t s = 1; s <= 21; ++s)
                EXPECT_LT(Cell(*samples, 1, s, samples->GetStartPln() + 2), 1e-3) << "sample " << s;
            // Guards against a trivial pass: the residual must be small because the third band is
            // found, not because two components already suffice.
            EXPECT_GT(Cell(*tot, 1, 2), 100 * Cell(*tot, 1, 3)) << "two components leave a band out";
            // Without closure the scale of the concentrations is not fixed by the data, so they
            // are compared with the fractions only when closure is on.
            if (!closure)
                continue;
            ASSERT_GE(r.GetEstimatedConcList().size(), 3u);
            const CMatrix& c3 = *r.GetEstimatedConcList()[2];
            ASSERT_EQ(c3.GetWidth(), 3);
            // The library may return the components in any order, so all six assignments to the
            // true bands are tried. The array starts sorted because next_permutation reaches every
            // order only from there.
            std::array<int32_t, 3> order{1, 2, 3};
            double best = INFINITY;
            do {
                // Largest deviation over all samples and bands for this order; the order with the
                // smallest one counts. The limit of 0.005 is far below the step of 0.2 between
                // blends.
                double worst = 0;
                for (int32_t s = 1; s <= 21; ++s)
                    for (size_t k = 0; k < 3; ++k)
                        worst =
                            std::max(worst, std::fabs(Cell(c3, order[k], s) - fractions[size_t(s - 1)][k]));
                best = std::min(best, worst);
            } while (std::next_permutation(order.begin(), order.end()));
            EXPECT_LT(best, 0.005) << "the concentrations are the fractions";
        }
    }
}

TEST_F(ResMCRDataTest, DamagedFilesAreRefused)
{
    CResMCRData r;
    fake.nCount = 3;
    ASSERT_TRUE(Run(r));
    const std::string path = dir.File("good.12D");
    r.SaveToFile(path);
    const std::string good = test::ReadFileBytes(path);
    // Takes the string by value, so each call changes a copy and `good` stays whole for the next
    // case.
    auto put = [](std::string b, size_t off, int32_t v) {
        rec::PutI32(reinterpret_cast<uint8_t*>(b.data()), off, v);
        return b;
    };
    // Three cuts: inside the fixed part, within the head at 16636, and 10 bytes before the end.
    // Then three wrong numbers: a count far beyond the file, an entry size of 100 instead of 276,
    // and a foreign record number in the second head.
    const std::string cases[] = {
        good.substr(0, 1000),      good.substr(0, 16640), good.substr(0, good.size() - 10),
        put(good, 16628, 1000000), put(good, 16632, 100), put(good, 16636, SID_SAMPROPS)};
    // Numbers the files from 1 and names the failing case in the message.
    int n = 0;
    for (const std::string& bytes : cases) {
        const std::string p = dir.File("bad" + std::to_string(++n) + ".12D");
        test::WriteFileBytes(p, bytes);
        CResMCRData l;
        l.Initialize();
        EXPECT_THROW(l.FastLoadFromFile(p.c_str(), MDS_MEMORY, true, false, false), CFileException) << n;
    }
}
