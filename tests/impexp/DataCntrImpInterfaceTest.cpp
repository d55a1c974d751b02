// The import target over a table object: range checks, the bounds and compare questions, cell
// placement with its value checks, non-numeric texts becoming levels, sets, and putting back the
// cells of a failed delivery.

#include "impexp/DataCntrImpInterface.h"
#include "ImpExpSupport.h"
#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "matrix/VarLevel.h"
#include "sets/Set.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using ie_test::FilledTable;

float Cell(CRawData& t, int32_t nCol, int32_t nRow)
{
    const CMatrix* m = t.GetRawDataMatrix();
    return m->GetValue(nCol, nRow, m->GetStartPln());
}

void SetCell(CRawData& t, int32_t nCol, int32_t nRow, float f)
{
    CMatrix* m = t.GetRawDataMatrix();
    m->SetValue(f, nCol, nRow, m->GetStartPln());
}

/// Makes variable c (from 1) a category variable with n levels "L1".."Ln".
void MakeCategory(CRawData& t, int32_t c, int32_t n)
{
    CVarProps* p = t.GetVarPropsList()[size_t(c - 1)].get();
    p->SetDataType(DT_CATEGORY);
    p->SetVarLevelType(VL_N_LEVEL);
    p->GetLevels().clear();
    for (int32_t i = 1; i <= n; ++i)
        p->AddCatLevel(("L" + std::to_string(i)).c_str());
}

std::string VarName(CRawData& t, int32_t c)
{
    return t.CreateMatrixInfo(0, false)->GetColName(c);
}

std::string SamName(CRawData& t, int32_t r)
{
    return t.CreateMatrixInfo(0, false)->GetRowName(r);
}

CVarProps& Var(CRawData& t, int32_t c)
{
    return *t.GetVarPropsList()[size_t(c - 1)];
}

std::vector<std::string> LevelTexts(const CVarProps& p)
{
    std::vector<std::string> out;
    for (const auto& l : p.GetLevels())
        if (const auto* c = dynamic_cast<const CVarLevelCat*>(l.get()))
            out.push_back(c->GetTextValue());
    return out;
}

class TargetTest : public testing::Test {
protected:
    ~TargetTest() override { ImportAskers() = {}; }
    /// Counts the non-numeric questions and answers as scripted.
    void AnswerNonNumeric(bool bNewLevels, bool bHandleAll = false)
    {
        ImportAskers().nonNumeric = [this, bNewLevels, bHandleAll](bool bCat, int32_t nVar, bool bOffer) {
            asked.push_back({bCat, nVar, bOffer});
            SNonNumericAnswer a;
            a.bNewLevels = bNewLevels;
            a.bHandleAll = bHandleAll;
            return a;
        };
    }
    struct Asked {
        bool bCat;
        int32_t nVar;
        bool bOffer;
    };
    std::vector<Asked> asked;
    test::ScriptedHooks hooks;
};

TEST_F(TargetTest, BoundsQuestionNamesTheExcessAndYesImportsWhatFits)
{
    struct Case {
        int32_t nRangeCols, nRangeRows;
        const char* sPart;
    };
    for (const Case& c : {Case{12, 14, "with 2 columns and 4 rows."}, Case{11, 10, "with 1 column."},
                          Case{10, 11, "with 1 row."}}) {
        auto t = FilledTable(10, 10);
        test::ScriptedHooks h;
        h.AnswerNextBox(plat::IDYES);
        CRawDataImpInterface target(IMPORT_PASTE, t.get(), nullptr, 0);
        ASSERT_TRUE(target.CanImport(CCellRange(0, c.nRangeRows - 1, 0, c.nRangeCols - 1), {}, {}));
        ASSERT_EQ(h.boxes.size(), 1u);
        EXPECT_EQ(h.boxes[0].text, std::string("The source data exceeds the data table bounds ") + c.sPart +
                                       "\nThe exceeding data will not be imported.\n\nDo you still want to "
                                       "perform the import?");
        target.InitImport();
        int nPlaced = 0;
        for (int32_t r = 0; r < c.nRangeRows; ++r)
            for (int32_t col = 0; col < c.nRangeCols; ++col)
                nPlaced += target.PutValue(r, col, 1.0 + r * 100 + col) ? 1 : 0;
        target.ExitImport();
        EXPECT_EQ(nPlaced, 100) << c.sPart;
        EXPECT_EQ(Cell(*t, 10, 10), 910.0f);
    }
    // No leaves the table as it was and points at the data range.
    auto t = FilledTable(10, 10, 7.0f);
    hooks.AnswerNextBox(plat::IDNO);
    CRawDataImpInterface target(IMPORT_PASTE, t.get(), nullptr, 0);
    EXPECT_FALSE(target.CanImport(CCellRange(0, 13, 0, 11), {}, {}));
    EXPECT_EQ(target.m_nFailedRange, FOCUS_DATA);
    EXPECT_EQ(Cell(*t, 1, 1), 7.0f);
}

TEST_F(TargetTest, RangeChecksTellWhatIsWrong)
{
    struct Case {
        int32_t mode;
        CCellRange data, varNames, samNames;
        const char* sText; ///< "" when accepted
        int32_t nFailed;
    };
    const Case cases[] = {
        {IMPORT_FILE, {}, {}, {}, "No data range was specified", 3},
        {IMPORT_DROP_VARNAMES, {}, CCellRange(0, 0, 0, 2), {}, "", 0},
        {IMPORT_DROP_SAMNAMES, {}, {}, CCellRange(0, 2, 0, 0), "", 0},
        {IMPORT_FILE,
         CCellRange(3, 1, 0, 2),
         {},
         {},
         "The data range is invalid.\nSpecify the upper left and the lower right corner",
         3},
        {IMPORT_FILE, CCellRange(1, 5, 1, 3), {}, CCellRange(1, 5, 0, 0), "", 0},
        {IMPORT_FILE,
         CCellRange(1, 5, 1, 3),
         {},
         CCellRange(1, 4, 0, 0),
         "The sample names range does not cover the whole data range",
         2},
        {IMPORT_FILE,
         CCellRange(1, 5, 1, 3),
         {},
         CCellRange(1, 5, 0, 1),
         "At least one dimension of the sample names range must have length 1",
         2},
        {IMPORT_FILE,
         CCellRange(1, 5, 1, 3),
         {},
         CCellRange(5, 1, 0, 0),
         "The sample names range is invalid.\nThe left value must be smaller than or equal to the right "
         "value",
         2},
        {IMPORT_FILE,
         CCellRange(1, 5, 1, 3),
         CCellRange(0, 0, 1, 2),
         {},
         "The variable names range does not cover the whole data range",
         1},
        {IMPORT_FILE,
         CCellRange(1, 5, 1, 3),
         CCellRange(0, 1, 1, 3),
         {},
         "At least one dimension of the variable names range must have length 1",
         1},
    };
    for (const Case& c : cases) {
        auto t = FilledTable(10, 10);
        test::ScriptedHooks h;
        CRawDataImpInterface target(c.mode, t.get(), nullptr, 0);
        const bool bOk = target.CanImport(c.data, c.varNames, c.samNames);
        EXPECT_EQ(bOk, *c.sText == 0) << c.sText;
        EXPECT_EQ(target.m_nFailedRange, c.nFailed) << c.sText;
        if (*c.sText) {
            ASSERT_EQ(h.boxes.size(), 1u) << c.sText;
            EXPECT_EQ(h.boxes[0].text, c.sText);
        }
    }
}

// A new table for a range whose names and records alone cannot fit in memory (a text of one
// line of "1.5," a gigabyte long) is refused before anything is made. Runs in a fresh process
// under an address-space limit: a table made on the way there would end in running out instead.
TEST_F(TargetTest, ARangeBeyondTheComputersMemoryIsRefusedBeforeAnythingIsMade)
{
#ifdef VELTRANE_SANITIZED
    GTEST_SKIP() << "the sanitizers need the address space";
#else
    auto body = [] {
        test::ScriptedHooks h;
        CRawData t;
        t.Initialize();
        CRawDataImpInterface target(IMPORT_FILE, &t, nullptr, 0);
        ie_test::LimitAddressSpace();
        const int32_t nCols = (1 << 29) - 1;
        const bool bOk = target.CanImport(CCellRange(0, 0, 0, nCols - 1), {}, {});
        const bool bTold =
            h.boxes.size() == 1 &&
            h.boxes[0].text.rfind("A data table of 1 rows by 536870911 columns needs about", 0) == 0;
        std::_Exit(!bOk && bTold && t.GetMatrixList().empty() ? 0 : 1);
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(0), "");
#endif
}

TEST_F(TargetTest, ValuesOutsideSinglePrecisionOrLevelsBecomeMissingAndAreCountedTinyOnesStay)
{
    struct Case {
        double dIn;
        bool bCategory; ///< column of 3 levels
        float fOut;
        bool bCounted;
    };
    const Case cases[] = {
        // Below the smallest normal float a value keeps what the float holds (subnormal or 0).
        {1e39, false, fMissing, true},
        {1e-40, false, float(1e-40), false},
        {-2e-40, false, float(-2e-40), false},
        {1e-50, false, 0.0f, false},
        {1e-37, false, 1e-37f, false},
        {-1e39, false, fMissing, true},
        {std::numeric_limits<double>::quiet_NaN(), false, fMissing, true},
        {0.0, false, 0.0f, false},
        {-2.5, false, -2.5f, false},
        {3.4e38, false, 3.4e38f, false},
        {double(fMissing), false, fMissing, false},
        {2.0, true, 2.0f, false},
        {0.0, true, 0.0f, false},
        {3.0, true, fMissing, true},
        {1.5, true, fMissing, true},
        {-1.0, true, fMissing, true},
    };
    for (const Case& c : cases) {
        auto t = FilledTable(2, 2);
        if (c.bCategory)
            MakeCategory(*t, 1, 3);
        test::ScriptedHooks h;
        CRawDataImpInterface target(IMPORT_PASTE, t.get(), nullptr, 0);
        ASSERT_TRUE(target.CanImport(CCellRange(0, 0, 0, 0), {}, {}));
        target.InitImport();
        EXPECT_TRUE(target.PutValue(0, 0, c.dIn));
        target.ExitImport();
        const float f = Cell(*t, 1, 1);
        if (IsMiss(c.fOut)) {
            EXPECT_TRUE(IsMiss(f)) << c.dIn;
        } else {
            EXPECT_EQ(f, c.fOut) << c.dIn;
        }
        EXPECT_EQ(target.GetNumReplacedWithMissing(), c.bCounted ? 1 : 0) << c.dIn;
        // One box with the count, and only when something was replaced.
        ASSERT_EQ(h.boxes.size(), c.bCounted ? 1u : 0u) << c.dIn;
        if (c.bCounted) {
            EXPECT_NE(h.boxes[0].text.find("1 imported value(s)"), std::string::npos);
        }
    }
}

TEST_F(TargetTest, TextsBecomeSortedLevelsAtTheEnd)
{
    auto t = FilledTable(1, 4);
    MakeCategory(*t, 1, 0);
    AnswerNonNumeric(true);
    CRawDataImpInterface target(IMPORT_PASTE, t.get(), nullptr, 0);
    ASSERT_TRUE(target.CanImport(CCellRange(0, 3, 0, 0), {}, {}));
    target.InitImport();
    const char* texts[] = {"b", " A ", "a", "c"};
    for (int32_t r = 0; r < 4; ++r)
        EXPECT_TRUE(target.PutText(r, 0, texts[r]));
    for (int32_t r = 1; r <= 4; ++r)
        EXPECT_TRUE(IsMiss(Cell(*t, 1, r)));
    target.ExitImport();
    EXPECT_EQ(LevelTexts(Var(*t, 1)), (std::vector<std::string>{"A", "b", "c"}));
    EXPECT_EQ(Cell(*t, 1, 1), 1.0f);
    EXPECT_EQ(Cell(*t, 1, 2), 0.0f);
    EXPECT_EQ(Cell(*t, 1, 3), 0.0f);
    EXPECT_EQ(Cell(*t, 1, 4), 2.0f);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].bCat);
    EXPECT_EQ(asked[0].nVar, 1);
}

TEST_F(TargetTest, ContinuousColumnTurnsIntoCategoryWithItsNumbersAsLevels)
{
    auto t = FilledTable(1, 3, fMissing);
    SetCell(*t, 1, 1, 2.5f); // outside the imported rows
    AnswerNonNumeric(true);
    const CSize start{0, 2};
    CRawDataImpInterface target(IMPORT_PASTE, t.get(), &start, 0);
    ASSERT_TRUE(target.CanImport(CCellRange(0, 0, 0, 0), {}, {}));
    target.InitImport();
    EXPECT_TRUE(target.PutText(0, 0, "low"));
    target.ExitImport();
    EXPECT_TRUE(Var(*t, 1).IsCategoryVar());
    EXPECT_EQ(LevelTexts(Var(*t, 1)), (std::vector<std::string>{"2.500", "low"}));
    EXPECT_EQ(Cell(*t, 1, 1), 0.0f);
    EXPECT_TRUE(IsMiss(Cell(*t, 1, 2)));
    EXPECT_EQ(Cell(*t, 1, 3), 1.0f);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].bCat);
}

// A continuous column whose numbers and new texts are more than a category variable takes stays
// continuous though the user chose levels: its numbers are kept and the texts become missing
// values, told once (by the reader where it names its texts itself).
TEST_F(TargetTest, NumbersBeyondACategoryVariablesLevelsStayNumbersBesideAText)
{
    for (const bool bReaderNames : {false, true}) {
        SCOPED_TRACE(bReaderNames);
        hooks.boxes.clear();
        auto t = FilledTable(1, 25, fMissing);
        AnswerNonNumeric(true);
        CRawDataImpInterface target(IMPORT_PASTE, t.get(), nullptr, 0);
        target.m_bReaderNamesTexts = bReaderNames;
        ASSERT_TRUE(target.CanImport(CCellRange(0, 24, 0, 0), {}, {}));
        target.InitImport();
        for (int32_t r = 0; r < 25; ++r)
            EXPECT_TRUE(r == 7 ? target.PutText(r, 0, "bad") : target.PutValue(r, 0, 1.5 + r));
        target.ExitImport();
        EXPECT_TRUE(Var(*t, 1).IsContinuousVar());
        EXPECT_TRUE(IsMiss(Cell(*t, 1, 8)));
        EXPECT_EQ(Cell(*t, 1, 7), 7.5f);
        EXPECT_EQ(Cell(*t, 1, 25), 25.5f);
        int64_t nLevels = -1, nMissing = -1;
        ASSERT_TRUE(target.GetTextCellOutcome(nLevels, nMissing));
        EXPECT_EQ(nLevels, 0);
        EXPECT_EQ(nMissing, 1);
        if (bReaderNames) {
            EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
        } else {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text,
                      "1 imported value(s) could not be stored (out of range or not a valid "
                      "level) and were replaced with missing.");
        }
    }
}

TEST_F(TargetTest, MissingChoiceAndHandleAllAnswerForLaterVariablesOfTheSameKind)
{
    auto t = FilledTable(3, 1);
    MakeCategory(*t, 3, 1);
    AnswerNonNumeric(false, true);
    CRawDataImpInterface target(IMPORT_PASTE, t.get(), nullptr, 0);
    ASSERT_TRUE(target.CanImport(CCellRange(0, 0, 0, 2), {}, {}));
    target.InitImport();
    for (int32_t c = 0; c < 3; ++c)
        EXPECT_TRUE(target.PutText(0, c, "x"));
    target.ExitImport();
    // Continuous 1 asks and answers for continuous 2; the category variable 3 is asked itself.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].nVar, 1);
    EXPECT_EQ(asked[1].nVar, 3);
    for (int32_t c = 1; c <= 3; ++c)
        EXPECT_TRUE(IsMiss(Cell(*t, c, 1)));
    EXPECT_TRUE(Var(*t, 1).IsContinuousVar());
    EXPECT_EQ(Var(*t, 3).GetNumLevels(), 1);
}

TEST_F(TargetTest, SurplusLevelsBecomeMissingWithOneBox)
{
    auto t = FilledTable(2, 3);
    MakeCategory(*t, 1, 19);
    MakeCategory(*t, 2, 20);
    AnswerNonNumeric(true);
    CRawDataImpInterface target(IMPORT_PASTE, t.get(), nullptr, 0);
    ASSERT_TRUE(target.CanImport(CCellRange(0, 2, 0, 1), {}, {}));
    target.InitImport();
    for (int32_t r = 0; r < 3; ++r) {
        target.PutText(r, 0, ("new" + std::to_string(r)).c_str());
        target.PutText(r, 1, ("more" + std::to_string(r)).c_str());
    }
    target.ExitImport();
    EXPECT_EQ(Var(*t, 1).GetNumLevels(), 20);
    EXPECT_EQ(Cell(*t, 1, 1), 19.0f);
    EXPECT_TRUE(IsMiss(Cell(*t, 1, 2)));
    EXPECT_TRUE(IsMiss(Cell(*t, 1, 3)));
    EXPECT_EQ(Var(*t, 2).GetNumLevels(), 20);
    EXPECT_EQ(target.GetNumReplacedWithMissing(), 5);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "Some of your variable(s) are receiving more than 20 levels.\nSome values will be "
              "replaced with missing\n\n5 value(s) were replaced with missing.");
}

TEST_F(TargetTest, MixtureVariableOffersOnlyMissing)
{
    auto t = FilledTable(1, 2);
    CVarProps& p = Var(*t, 1);
    p.SetVarLevelType(VL_REAL_VALUE);
    p.AddContLevel(0.0f);
    p.AddContLevel(1.0f);
    p.SetDataType(DT_MIXTURE);
    AnswerNonNumeric(true);
    CRawDataImpInterface target(IMPORT_PASTE, t.get(), nullptr, 0);
    ASSERT_TRUE(target.CanImport(CCellRange(0, 1, 0, 0), {}, {}));
    target.InitImport();
    EXPECT_TRUE(target.PutText(0, 0, "lots"));
    EXPECT_TRUE(target.PutValue(1, 0, 1.5)); // outside the bounds
    target.ExitImport();
    EXPECT_TRUE(hooks.internalErrors.empty());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].bOffer);
    EXPECT_TRUE(Var(*t, 1).IsMixtureVar());
    EXPECT_TRUE(IsMiss(Cell(*t, 1, 1)));
    EXPECT_TRUE(IsMiss(Cell(*t, 1, 2)));
}

TEST_F(TargetTest, CompareModesWriteDifferencesAndClearNothing)
{
    struct Case {
        int32_t nMode;
        float fOld;
        double dNew;
        float fOut;
    };
    for (const Case& c :
         {Case{2, 50.0f, 40.0, 20.0f}, Case{1, 50.0f, 40.0, 10.0f}, Case{2, fMissing, 40.0, fMissing},
          Case{2, 0.0f, 40.0, fMissing}, Case{1, 5.0f, double(fMissing), fMissing}}) {
        auto t = FilledTable(2, 1, 3.0f);
        SetCell(*t, 1, 1, c.fOld);
        test::ScriptedHooks h;
        h.AnswerNextBox(plat::IDYES); // the dimensions differ
        CRawDataImpInterface target(IMPORT_FILE, t.get(), nullptr, c.nMode);
        ASSERT_TRUE(target.CanImport(CCellRange(0, 0, 0, 1), {}, {}));
        target.InitImport();
        EXPECT_EQ(Cell(*t, 2, 1), 3.0f); // not cleared
        target.PutValue(0, 0, c.dNew);
        target.ExitImport();
        if (IsMiss(c.fOut)) {
            EXPECT_TRUE(IsMiss(Cell(*t, 1, 1))) << c.nMode << " " << c.fOld;
        } else {
            EXPECT_FLOAT_EQ(Cell(*t, 1, 1), c.fOut) << c.nMode;
        }
    }
    // A source of another size asks first; No stops.
    auto t = FilledTable(2, 2);
    hooks.AnswerNextBox(plat::IDNO);
    CRawDataImpInterface target(IMPORT_FILE, t.get(), nullptr, 2);
    EXPECT_FALSE(target.CanImport(CCellRange(0, 0, 0, 0), {}, {}));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "The selected source data has different dimensions than the target data table.\nDo you want to "
              "compare anyway?");
}

TEST_F(TargetTest, VariableSetsAreShiftedClippedAndMerged)
{
    struct Case {
        int32_t nOffset;
        bool bPlaced;
        const char* sMembers;
    };
    for (const Case& c : {Case{4, true, "5-6"}, Case{6, false, ""}, Case{0, true, "1-3"}}) {
        auto t = FilledTable(6, 2);
        hooks.AnswerNextBox(plat::IDYES); // offset 6 lies beyond the table
        const CSize start{c.nOffset, 0};
        CRawDataImpInterface target(IMPORT_PASTE, t.get(), &start, 0);
        ASSERT_TRUE(target.CanImport(CCellRange(0, 0, 0, 0), {}, {}));
        target.InitImport();
        CSet s("1-3");
        s.SetSetType(SET_ANYVARS);
        s.SetSetName("Mine");
        EXPECT_EQ(target.PutSetUpdateEx(s), c.bPlaced) << c.nOffset;
        target.ExitImport();
        CSet* p = t->GetVarSet("mine");
        ASSERT_EQ(p != nullptr, c.bPlaced);
        if (p) {
            EXPECT_EQ(p->GetIntervalString(), c.sMembers);
        }
    }
    // An existing set of the same name from another source: asked once, Yes gives the union.
    auto t = FilledTable(6, 2);
    auto own = std::make_unique<CSet>("6");
    own->SetSetType(SET_ANYVARS);
    own->SetSetName("Mine");
    t->AddVarSet(std::move(own));
    hooks.boxes.clear(); // the bounds question of offset 6
    hooks.AnswerNextBox(plat::IDYES);
    CRawDataImpInterface target(IMPORT_PASTE, t.get(), nullptr, 0);
    target.SetSourceID("another");
    ASSERT_TRUE(target.CanImport(CCellRange(0, 0, 0, 0), {}, {}));
    target.InitImport();
    for (const char* m : {"1-2", "4"}) {
        CSet s(m);
        s.SetSetType(SET_ANYVARS);
        s.SetSetName("MINE");
        target.PutSetUpdateEx(s);
    }
    target.ExitImport();
    ASSERT_EQ(hooks.boxes.size(), 1u) << hooks.boxes[1].text;
    EXPECT_EQ(t->GetVarSet("Mine")->GetIntervalString(), "1-2,4,6");

    // The same source updates without a question.
    test::ScriptedHooks h;
    CRawDataImpInterface same(IMPORT_PASTE, t.get(), nullptr, 0);
    same.SetSourceID(same.m_sTgtID.c_str());
    ASSERT_TRUE(same.CanImport(CCellRange(0, 0, 0, 0), {}, {}));
    same.InitImport();
    CSet s("3");
    s.SetSetType(SET_ANYVARS);
    s.SetSetName("Mine");
    same.PutSetUpdateEx(s);
    same.ExitImport();
    EXPECT_TRUE(h.boxes.empty());
    EXPECT_EQ(t->GetVarSet("Mine")->GetIntervalString(), "1-4,6");
}

TEST_F(TargetTest, FailedDeliveryPutsTheClearedCellsBack)
{
    auto t = FilledTable(3, 3, 5.0f);
    MakeCategory(*t, 2, 0);
    AnswerNonNumeric(true);
    const CSize start{1, 1};
    CRawDataImpInterface target(IMPORT_FILE, t.get(), &start, 0);
    ASSERT_TRUE(target.CanImport(CCellRange(0, 1, 0, 1), {}, {}));
    {
        target.InitImport();
        CImportGuard guard(&target);
        EXPECT_TRUE(IsMiss(Cell(*t, 2, 2)));
        target.PutText(0, 0, "half");
        target.PutValue(0, 1, 1.0);
        // the reader stops here (an exception or an error code): the guard ends the import
    }
    EXPECT_EQ(Var(*t, 2).GetNumLevels(), 1);
    target.RestoreTarget();
    for (int32_t c = 1; c <= 3; ++c)
        for (int32_t r = 1; r <= 3; ++r)
            EXPECT_EQ(Cell(*t, c, r), 5.0f) << c << "," << r;
    EXPECT_EQ(Var(*t, 2).GetNumLevels(), 0);
}

// What an import changes besides the cells: names, a sample's record, a column made levels and a
// set. An existing table gets all of it back when the import fails; a table the import made keeps
// no copy of it (its maker discards it), and still receives everything.
TEST_F(TargetTest, OnlyAnExistingTableKeepsWhatTheImportChangesForARestore)
{
    auto deliver = [](CRawDataImpInterface& target) {
        target.InitImport();
        CImportGuard guard(&target);
        target.m_nFocus = FOCUS_VARNAMES;
        target.PutText(0, 1, "alpha");
        target.m_nFocus = FOCUS_SAMNAMES;
        target.PutText(1, 0, "first");
        CSamProps props;
        props.Initialize();
        props.SetTestSampleCode(SRC_TEST_SAMPLE);
        target.PutSamProps(1, props);
        target.m_nFocus = FOCUS_DATA;
        target.PutText(1, 1, "half");
        target.PutValue(2, 1, 2.0);
        CSet set("1");
        set.SetSetType(SET_ANYSAMS);
        set.SetSetName("Imported");
        target.PutSetUpdateEx(set);
        // the reader stops here: the guard ends the import
    };
    AnswerNonNumeric(true);
    {
        SCOPED_TRACE("an existing table");
        auto t = FilledTable(2, 2, 5.0f);
        const size_t nSamSets = t->GetSamSets().size();
        CRawDataImpInterface target(IMPORT_FILE, t.get(), nullptr, 0);
        target.SetSourceKind(SOURCE_KIND_SAMS);
        ASSERT_TRUE(target.CanImport(CCellRange(1, 2, 1, 1), CCellRange(0, 0, 1, 1), CCellRange(1, 2, 0, 0)));
        ASSERT_FALSE(target.IsTgtCreated());
        deliver(target);
        EXPECT_EQ(VarName(*t, 1), "alpha");
        EXPECT_EQ(SamName(*t, 1), "first");
        EXPECT_EQ(t->GetSamProps(1)->GetTestSampleCode(), SRC_TEST_SAMPLE);
        EXPECT_EQ(Var(*t, 1).GetNumLevels(), 2); // «half» and 2
        EXPECT_EQ(t->GetSamSets().size(), nSamSets + 1);
        EXPECT_GT(target.GetNumKept(), 0u);
        target.RestoreTarget();
        EXPECT_EQ(target.GetNumKept(), 0u);
        EXPECT_EQ(VarName(*t, 1), "v1");
        EXPECT_EQ(SamName(*t, 1), "s1");
        EXPECT_NE(t->GetSamProps(1)->GetTestSampleCode(), SRC_TEST_SAMPLE);
        EXPECT_EQ(Var(*t, 1).GetNumLevels(), 0);
        EXPECT_EQ(t->GetSamSets().size(), nSamSets);
        for (int32_t c = 1; c <= 2; ++c)
            for (int32_t r = 1; r <= 2; ++r)
                EXPECT_EQ(Cell(*t, c, r), 5.0f) << c << "," << r;
    }
    {
        SCOPED_TRACE("a table the import made");
        RegisterDataTableClasses();
        CRawData t;
        t.Initialize();
        CRawDataImpInterface target(IMPORT_FILE, &t, nullptr, 0);
        ASSERT_TRUE(target.CanImport(CCellRange(1, 2, 1, 1), CCellRange(0, 0, 1, 1), CCellRange(1, 2, 0, 0)));
        ASSERT_TRUE(target.IsTgtCreated());
        deliver(target);
        EXPECT_EQ(target.GetNumKept(), 0u);
        EXPECT_EQ(VarName(t, 1), "alpha");
        EXPECT_EQ(SamName(t, 1), "first");
        EXPECT_EQ(t.GetSamProps(1)->GetTestSampleCode(), SRC_TEST_SAMPLE);
        EXPECT_EQ(Var(t, 1).GetNumLevels(), 2);
        EXPECT_NE(t.GetSamSet("Imported"), nullptr);
    }
}

TEST_F(TargetTest, NewTableTakesTheRangeSizeNamesAndInstrumentParameters)
{
    RegisterDataTableClasses();
    CRawData t;
    t.Initialize();
    CRawDataImpInterface target(IMPORT_FILE, &t, nullptr, 0);
    target.SetNewVarFormat(1, 2);
    ASSERT_TRUE(target.CanImport(CCellRange(1, 3, 1, 2), CCellRange(0, 0, 1, 2), CCellRange(1, 3, 0, 0)));
    EXPECT_TRUE(target.IsTgtCreated());
    target.InitImport();
    target.m_nFocus = FOCUS_VARNAMES;
    target.PutText(0, 1, "alpha");
    target.PutText(0, 2, "");
    target.m_nFocus = FOCUS_SAMNAMES;
    target.PutValue(3, 0, 7.0);
    target.m_nFocus = FOCUS_DATA;
    target.PutValue(1, 1, 1.0);
    target.PutBool(3, 2, true);
    target.PutInstrParam("Lamp=Xenon");
    target.ExitImport();
    ASSERT_EQ(t.GetNumVar(), 2);
    ASSERT_EQ(t.GetNumSam(), 3);
    EXPECT_EQ(VarName(t, 1), "alpha");
    EXPECT_EQ(VarName(t, 2), "*");
    EXPECT_EQ(SamName(t, 3), "7");
    EXPECT_EQ(Cell(t, 1, 1), 1.0f);
    EXPECT_EQ(Cell(t, 2, 3), 1.0f);
    EXPECT_TRUE(IsMiss(Cell(t, 2, 1)));
    EXPECT_EQ(Var(t, 1).GetFormatPrecision(), 2);
    EXPECT_EQ(Var(t, 1).GetPixelWidth(), 75);
    EXPECT_EQ(t.GetInstrumentInfo().GetNumInstrParams(), 1);
}

TEST_F(TargetTest, DropOntoNamesUsesLevelTexts)
{
    auto t = FilledTable(3, 1);
    CRawDataImpInterface target(IMPORT_DROP_VARNAMES, t.get(), nullptr, 0);
    ASSERT_TRUE(target.CanImport({}, CCellRange(0, 0, 0, 2), {}));
    target.InitImport();
    CVarProps cat;
    cat.Initialize();
    cat.SetDataType(DT_CATEGORY);
    cat.SetVarLevelType(VL_N_LEVEL);
    cat.AddCatLevel("red");
    cat.AddCatLevel("blue");
    EXPECT_FALSE(target.PutVarProps(0, cat));
    target.PutValue(0, 0, 1.0);
    target.PutValue(0, 1, double(fMissing));
    target.PutBlank(0, 2);
    target.ExitImport();
    EXPECT_EQ(VarName(*t, 1), "blue");
    EXPECT_EQ(VarName(*t, 2), "m");
    EXPECT_EQ(VarName(*t, 3), "*");
}

} // namespace

namespace {

TEST_F(TargetTest, LevelsAndSetNamesFoldLetterCaseBeyondAscii)
{
    auto t = FilledTable(1, 3);
    MakeCategory(*t, 1, 0);
    AnswerNonNumeric(true);
    auto own = std::make_unique<CSet>("1");
    own->SetSetType(SET_ANYVARS);
    own->SetSetName("\xC3\x84RGER"); // ÄRGER
    t->AddVarSet(std::move(own));
    CRawDataImpInterface target(IMPORT_PASTE, t.get(), nullptr, 0);
    target.SetSourceID(target.m_sTgtID.c_str());
    ASSERT_TRUE(target.CanImport(CCellRange(0, 2, 0, 0), {}, {}));
    target.InitImport();
    target.PutText(0, 0, "\xC3\x84pfel"); // Äpfel
    target.PutText(1, 0, "\xC3\xA4pfel"); // äpfel
    target.PutText(2, 0, "Birne");
    CSet s("1");
    s.SetSetType(SET_ANYVARS);
    s.SetSetName("\xC3\xA4rger"); // ärger
    EXPECT_TRUE(target.PutSetUpdateEx(s));
    target.ExitImport();
    // Sorted by folded code point: "B" before "\xC3\x84".
    EXPECT_EQ(LevelTexts(Var(*t, 1)), (std::vector<std::string>{"Birne", "\xC3\x84pfel"}));
    EXPECT_EQ(Cell(*t, 1, 1), 1.0f);
    EXPECT_EQ(Cell(*t, 1, 2), 1.0f);
    size_t nNamed = 0;
    for (const auto& p : t->GetVarSets())
        nNamed += (p->GetSetName() == "\xC3\x84RGER" || p->GetSetName() == "\xC3\xA4rger") ? 1 : 0;
    EXPECT_EQ(nNamed, 1u); // joined the existing set
}

} // namespace

namespace {

// A set of the import joins the first set of the table whose name equals its own without regard
// to case (ASCII and the letters both cases of Windows-1252 hold; broken UTF-8 bytes as one
// replacement character each), as the table's own search finds it: never a set whose name only
// starts or ends like it, and a set the import added is found by later sets of its name.
TEST_F(TargetTest, ImportedSetsJoinTheFirstSetOfTheirNameWhateverItsCase)
{
    struct Case {
        bool bVar;
        const char* sName;
        const char* sMember;
        const char* sJoins; // the set it must join (its name as the table holds it), or null: a new one
    };
    const Case cases[] = {
        {true, "peak", "5", "Peak"},                  // the first of "Peak" and "PEAK"
        {true, "PEAK", "6", "Peak"},                  //
        {true, "pea", "7", "Pea"},                    // a prefix of "Peak" is its own set
        {true, "Peak 1", "8", "Peak 1"},              // and so is a longer name
        {true, "peak 10", "9", nullptr},              // a new set, though "Peak 1" starts it
        {true, "eak", "10", nullptr},                 // the end of a name is no match
        {true, "PEAK 10", "11", "peak 10"},           // joins the set the import added
        {true, "\xC3\xA4rger", "12", "\xC3\x84RGER"}, // Ä, ä
        {true, "x\xFE", "13", "x\xFF"},               // broken bytes compare as the same character
        {false, "batch", "2", "Batch"},               // sample sets alike, apart from the variable sets
        {false, "peak", "3", nullptr},
        {false, "Peak", "4", "peak"},
    };
    auto t = FilledTable(20, 6);
    auto add = [](CSetList& list, const char* sName, const char* sMembers, int32_t nType) {
        auto s = std::make_unique<CSet>(sMembers);
        s->SetSetType(nType);
        s->SetSetName(sName);
        list.push_back(std::move(s));
    };
    for (const char* n : {"Pea", "Peak", "PEAK", "Peak 1", "\xC3\x84RGER", "x\xFF"})
        add(t->GetVarSets(), n, "1", SET_ANYVARS); // the table's own search finds the first of a name
    add(t->GetSamSets(), "Batch", "1", SET_ANYSAMS);
    const size_t nVarSets0 = t->GetVarSets().size(), nSamSets0 = t->GetSamSets().size();
    CRawDataImpInterface target(IMPORT_PASTE, t.get(), nullptr, 0);
    target.SetSourceID(target.m_sTgtID.c_str()); // the same source: sets update without a question
    ASSERT_TRUE(target.CanImport(CCellRange(0, 0, 0, 0), {}, {}));
    target.InitImport();
    size_t nAdded[2] = {0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sName);
        // The set the table's own search finds before the import's set arrives.
        CSet* pFound = c.bVar ? t->GetVarSet(c.sName) : t->GetSamSet(c.sName);
        ASSERT_EQ(pFound != nullptr, c.sJoins != nullptr);
        if (pFound) {
            EXPECT_EQ(pFound->GetSetName(), c.sJoins);
        }
        CSet s(c.sMember);
        s.SetSetType(c.bVar ? SET_ANYVARS : SET_ANYSAMS);
        s.SetSetName(c.sName);
        ASSERT_TRUE(target.PutSetUpdateEx(s));
        CSetList& list = c.bVar ? t->GetVarSets() : t->GetSamSets();
        if (pFound) {
            EXPECT_TRUE(pFound->HasMember(std::stoi(c.sMember)));
        } else {
            ++nAdded[c.bVar ? 1 : 0];
            EXPECT_EQ(list.back()->GetSetName(), c.sName);
            EXPECT_EQ(list.back()->GetIntervalString(), c.sMember);
        }
    }
    target.ExitImport();
    EXPECT_EQ(t->GetVarSets().size(), nVarSets0 + nAdded[1]);
    EXPECT_EQ(t->GetSamSets().size(), nSamSets0 + nAdded[0]);
    // The second set of a name is left alone; the others have what their cases put in.
    std::string sAll;
    for (const auto& p : t->GetVarSets())
        sAll += p->GetSetName() + ":" + p->GetIntervalString() + ";";
    EXPECT_EQ(sAll, "All Variables:1-20;Pea:1,7;Peak:1,5-6;PEAK:1;Peak "
                    "1:1,8;\xC3\x84RGER:1,12;x\xFF:1,13;peak 10:9,11;eak:10;");
    EXPECT_EQ(t->GetVarSet("Peak")->GetIntervalString(), "1,5-6");
    EXPECT_EQ(t->GetVarSet("peak 10")->GetIntervalString(), "9,11");
}

} // namespace
