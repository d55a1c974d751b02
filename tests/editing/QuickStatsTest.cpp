/*
 * Tests the six quick statistics, first as CalcQuickStats computes them for a plain vector, then
 * as the variable and sample statistics documents show them. A typical document test builds a
 * source table with Mother(), sets the answer of the scope dialog with Choose(), and opens a
 * document with VarStats() or SamStats(). It then writes cells directly and sends the matching
 * notification through the mother's link handler, because the statistics follow notifications.
 * Results are read back with GetStat(), from the hints a RecordingView collects and from the
 * message boxes in hooks. Choose() has to come before the command that opens the dialog.
 */
#include "EditorFixture.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "editing/EditorDocLinkHandler.h"
#include "editing/QuickStatsEditorDoc.h"
#include "editing/StatsScope.h"
#include "grid/GridRenderer.h"
#include "sets/BitSet.h"
#include "sets/Set.h"
#include "store/UserDefs.h"
#include "support/ScriptedScopeDlgs.h"

#include <array>
#include <cmath>
#include <vector>

namespace test {
namespace {

#include "QuickStatsReference.inc"

constexpr float M = fMissing;

// Missing matches only missing. Otherwise the tolerance is relative above magnitude 1 and absolute
// below it: an expected 90 may be off by 0.00018, an expected 0 by 0.000002. The lower bound of 1
// keeps an expected 0 from demanding exact equality.
void ExpectStat(float expected, float actual, const std::string& what)
{
    if (IsMiss(expected)) {
        EXPECT_TRUE(IsMiss(actual)) << what << ": " << actual;
        return;
    }
    EXPECT_NEAR(actual, expected, 2e-6 * std::max(1.0f, std::fabs(expected))) << what;
}

// ---- the six statistics of one vector ----------------------------------------------------------------

struct SCase {
    const char* name;
    std::vector<float> values;
    // In item order: count of missing values, minimum, maximum, mean, standard deviation,
    // skewness. Items are numbered from 1, so item k is at index k - 1.
    std::array<float, QS_NUM_ITEMS> expected;
};

TEST(QuickStats, EdgeCasesOfOneVector)
{
    // In the last case 1, 2, 4, 8 have mean 3.75 and squared deviations that sum to 28.75. The
    // standard deviation divides by n - 1: sqrt(28.75 / 3) = 3.0957. Skewness divides the summed
    // cubes, 50.625, by n = 4 and then by the cube of that deviation, which gives 0.4266. A single
    // value or equal values give 0 for both, not missing, so a zero deviation must not be divided
    // by.
    const SCase cases[] = {
        {"only missing values", {M, M, M}, {3, M, M, M, M, M}},
        {"no values at all", {}, {0, M, M, M, M, M}},
        {"1, 2 and 3", {1, 2, 3}, {0, 1, 3, 2, 1, 0}},
        {"one value among missing ones", {M, 5, M}, {2, 5, 5, 5, 0, 0}},
        {"equal values", {0.1f, 0.1f, M, 0.1f}, {1, 0.1f, 0.1f, 0.1f, 0, 0}},
        {"two equal values", {-7.25f, -7.25f}, {0, -7.25f, -7.25f, -7.25f, 0, 0}},
        {"skewed to the right", {1, 2, 4, 8, M}, {1, 1, 8, 3.75f, 3.0956959f, 0.42660914f}},
    };
    for (const SCase& c : cases) {
        float items[QS_NUM_ITEMS];
        // For the empty case the count is 0 and data() may be null, so the function must not read
        // the pointer then. The missing count is still a real 0, while the other five items are
        // missing.
        CalcQuickStats(c.values.data(), int32_t(c.values.size()), items);
        for (int k = 0; k < QS_NUM_ITEMS; ++k)
            ExpectStat(c.expected[size_t(k)], items[k],
                       std::string(c.name) + ", " + CQuickStatsEditorDoc::GetStrQuickStatsItem(k + 1));
    }
}

TEST(QuickStats, ColumnsOfRealDataWithMissingValues)
{
    // The reference table is indexed by column first, so kAirquality[j] can be passed as one
    // contiguous vector of kAirRows values.
    for (int32_t j = 0; j < kAirCols; ++j) {
        float items[QS_NUM_ITEMS];
        CalcQuickStats(kAirquality[j], kAirRows, items);
        for (int k = 0; k < QS_NUM_ITEMS; ++k)
            ExpectStat(kAirVarStats[j][k], items[k], "column " + std::to_string(j + 1));
    }
}

// ---- documents -------------------------------------------------------------------------------------

/// A renderer with a fixed selection and cursor.
class FakeRenderer : public IGridRenderer {
public:
    // Tests set these members directly between checks; the getters return copies of whatever they
    // hold at that moment.
    CSet cols, rows;
    SGridPoint cursor;
    CSet GetSelectedCols() const override { return cols; }
    CSet GetSelectedRows() const override { return rows; }
    void SaveSelection() override {}
    SGridPoint GetScrollPos() const override { return {}; }
    SGridPoint GetCursorPos() const override { return cursor; }
};

/// A view that records its hints and the sets it is told to select.
class RecordingView : public IEditorView {
public:
    bool bActive = false;
    FakeRenderer renderer;
    std::vector<int32_t> hints;
    std::vector<CSet> selections;
    IGridRenderer* GetGridRenderer() override { return &renderer; }
    bool IsActiveView() const override { return bActive; }
    // The set is copied because the pointer is only known to be good during the call. A selection
    // hint without an object is counted in hints but adds nothing to selections, so the two lists
    // can differ in length.
    void OnDocUpdate(int32_t nHint, const void* pObject) override
    {
        hints.push_back(nHint);
        if (nHint == HINT_SELECT_SET && pObject)
            selections.push_back(*static_cast<const CSet*>(pObject));
    }
    // Tells whether the hint came at least once since hints was last cleared; it says nothing
    // about order or number.
    bool Got(int32_t nHint) const { return std::find(hints.begin(), hints.end(), nHint) != hints.end(); }
};

// Adds a statistics document template and scripted scope dialogs to the editor fixture. Views are
// locals of the tests while the documents live until the destructor, so a test takes its views off
// again before it ends.
class QuickStatsTest : public EditorFixture {
protected:
    QuickStatsTest()
    {
        // The template has to be installed before a test runs a statistics command. The default
        // answer set next lets tests that don't care about the scope take the proposed set.
        core->InstallQuickStatsEditorDocTemplate(&qsTmpl);
        Choose("");
    }
    ~QuickStatsTest() override
    {
        // Documents still open are closed here, while the template and the scripted dialogs exist.
        // The front one is fetched anew in each round because closing removes it from the list
        // being tested.
        while (!qsTmpl.GetDocuments().empty())
            qsTmpl.CloseDocument(qsTmpl.GetDocuments().front().get());
    }

    /// Every scope dialog answers `name` ("" takes the proposed set) and is recorded.
    void Choose(const std::string& name) { scopeDlgs.Choose(name); }
    /// A table of nCols x nRows values given column by column.
    CStdEditorDoc* Mother(int32_t nCols, int32_t nRows, const std::vector<float>& values)
    {
        // Values are laid out column after column: with 4 rows, variable 2 of sample 1 is
        // values[4]. The vector must hold at least nCols x nRows values, since the index is not
        // checked.
        CStdEditorDoc* doc = NewDoc(nCols, nRows);
        for (int32_t c = 0; c < nCols; ++c)
            for (int32_t r = 0; r < nRows; ++r)
                Cell(doc, c + 1, r + 1) = values[size_t(c * nRows + r)];
        // Filling the cells must not leave the table counted as changed, so each test starts from
        // an unmodified mother.
        doc->ClearModified();
        return doc;
    }
    // Gives direct access to a stored cell, with column and row counted from 1. Writing through it
    // tells nobody, so a test that expects the statistics to follow must send the NOTIFY call
    // itself.
    static float& Cell(CEditorDoc* doc, int32_t nCol, int32_t nRow)
    {
        return doc->GetGridData()->GetColProps(nCol)->GetColData()[nRow - 1];
    }
    /// The last statistics document opened.
    CQuickStatsEditorDoc* Last() const
    {
        // The newest document is the last in the template's list. If a command opened nothing,
        // this returns an older document that is still open, or null when there is none; tests of
        // a cancelled or failed command therefore look at the list itself.
        return qsTmpl.GetDocuments().empty()
                   ? nullptr
                   : dynamic_cast<CQuickStatsEditorDoc*>(qsTmpl.GetDocuments().back().get());
    }
    CQuickStatsEditorDoc* VarStats(CEditorDoc* mother)
    {
        // The command is a toggle: when the mother already has its variable statistics open, this
        // closes them and the result is not a new document.
        mother->DoViewVariableStatistics();
        return Last();
    }
    CQuickStatsEditorDoc* SamStats(CEditorDoc* mother)
    {
        mother->DoViewSampleStatistics();
        return Last();
    }
    static std::string ColName(CEditorDoc* doc, int32_t n)
    {
        return doc->GetGridData()->GetColName(n)->GetName();
    }
    static std::string RowName(CEditorDoc* doc, int32_t n)
    {
        return doc->GetGridData()->GetRowName(n)->GetName();
    }

    CQuickStatsDocTemplate qsTmpl;
    test::ScriptedScopeDlgs scopeDlgs;
    // An alias of the record kept by scopeDlgs, so clearing it in a test clears that record too.
    std::vector<test::SAskedScope>& requests = scopeDlgs.asked;
};

TEST_F(QuickStatsTest, VariableStatisticsOpenOverTheChosenSamples)
{
    // Given by column: variable 1 is 1, 2, 3, missing; variable 2 is 10 throughout; variable 3 is
    // 4, 0, 2, 6. Sample 4 holds both the missing value and the largest value of variable 3, so a
    // scope that is ignored shows up in the count and in the maximum.
    CStdEditorDoc* mother = Mother(3, 4, {1, 2, 3, M, 10, 10, 10, 10, 4, 0, 2, 6});
    mother->GetGridData()->GetColName(2)->SetName("Sugar");
    test::AddSet(mother->GetSamSets(), "First three", "1-3", SET_ANYSAMS);
    Choose("First three");
    CQuickStatsEditorDoc* qs = VarStats(mother);
    ASSERT_NE(qs, nullptr);

    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].nDialogId, 9014);
    EXPECT_EQ(requests[0].sCaption, "Variable Statistics");
    EXPECT_EQ(requests[0].sLabel, "&Sample set:");
    EXPECT_EQ(requests[0].proposed(), "All Samples");
    // The program's own sets are not offered.
    for (const std::string& n : requests[0].names())
        EXPECT_NE(n.front(), '$') << n;

    EXPECT_EQ(qs->GetTitle(), "DATA1 - Variable Statistics");
    EXPECT_TRUE(qs->IsVarStats());
    EXPECT_EQ(qs->GetTypeText(), std::string("Variable Statistics Editor"));
    // The counts describe the statistics table, not the mother: its six "samples" are the
    // statistics, while the mother has four.
    EXPECT_EQ(qs->GetFilePropsLines(),
              (std::vector<std::string>{"Number of Samples:\t\t6", "Number of Variables:\t3"}));
    ASSERT_NE(qs->GetRawData(), nullptr);
    EXPECT_EQ(qs->GetGridData()->GetNumCols(), 3);
    EXPECT_EQ(qs->GetGridData()->GetNumRows(), 6);
    for (int32_t k = 1; k <= QS_NUM_ITEMS; ++k)
        EXPECT_EQ(RowName(qs, k), CQuickStatsEditorDoc::GetStrQuickStatsItem(k));
    EXPECT_EQ(ColName(qs, 2), "Sugar");
    // Columns are response variables of real values whatever the mother's were.
    EXPECT_EQ(qs->GetGridData()->GetColProps(2)->GetVarType(), VAR_RESPONSE);
    EXPECT_EQ(qs->GetGridData()->GetColProps(2)->GetVarLevelType(), VL_REAL_VALUE);

    // Column 1 over samples 1-3 is 1, 2, 3; sample 4 is outside the scope.
    const float col1[] = {0, 1, 3, 2, 1, 0};
    for (int32_t k = 1; k <= QS_NUM_ITEMS; ++k)
        ExpectStat(col1[k - 1], qs->GetStat(1, k), "column 1, item " + std::to_string(k));
    // What the grid shows is the same table.
    EXPECT_EQ(qs->GetGridData()->GetColProps(1)->GetColData()[QS_MEAN - 1], 2.0f);
    ExpectStat(0, qs->GetStat(2, QS_SDEV), "equal values");
    ExpectStat(4, qs->GetStat(3, QS_MAX), "column 3 without sample 4 (6)");

    // The scope lives on in the mother as its hidden set; the documents are linked.
    const CSet* scope = mother->GetSamSet(STATS_SAM_SCOPE);
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->GetSetType(), SET_ANYSAMS);
    EXPECT_EQ(scope->GetIntervalString(), "1-3");
    EXPECT_EQ(qs->GetScope().GetSetName(), STATS_SAM_SCOPE);
    // The argument selects the kind: true asks for variable statistics, false for sample
    // statistics. A mother can have one of either open at a time, as later tests do.
    EXPECT_TRUE(mother->HasStatisticsDocument(true));
    EXPECT_FALSE(mother->HasStatisticsDocument(false));
    EXPECT_EQ(qs->GetMotherDoc(), mother);

    // Read-only and never asks to be saved.
    EXPECT_EQ(qs->GetGridData()->GetModifyBits(), MODIFY_QUICKSTATS);
    EXPECT_FALSE(qs->GetGridData()->CanModify(MODIFY_VALUES));
    EXPECT_TRUE(qs->IsReadOnly());
    EXPECT_FALSE(qs->IsModified());
    EXPECT_TRUE(qs->SaveModified());
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(QuickStatsTest, SampleStatisticsOfRealDataAgreeWithTheReference)
{
    // Columns are appended one after the other, which is the order Mother() expects.
    std::vector<float> values;
    for (int32_t j = 0; j < kAirCols; ++j)
        values.insert(values.end(), kAirquality[j], kAirquality[j] + kAirRows);
    CStdEditorDoc* mother = Mother(kAirCols, kAirRows, values);

    CQuickStatsEditorDoc* vs = VarStats(mother);
    ASSERT_NE(vs, nullptr);
    for (int32_t j = 1; j <= kAirCols; ++j)
        for (int32_t k = 1; k <= QS_NUM_ITEMS; ++k)
            ExpectStat(kAirVarStats[j - 1][k - 1], vs->GetStat(j, k), "variable " + std::to_string(j));

    CQuickStatsEditorDoc* ss = SamStats(mother);
    ASSERT_NE(ss, nullptr);
    EXPECT_EQ(requests.back().nDialogId, 9015);
    EXPECT_EQ(requests.back().sCaption, "Sample Statistics");
    EXPECT_EQ(requests.back().sLabel, "&Variable set:");
    EXPECT_EQ(ss->GetTitle(), "DATA1 - Sample Statistics");
    // The layout is turned round here: samples are the rows and the six statistics are the
    // columns. GetStat() still takes the vector first and the item second, so the checks read the
    // same for both kinds.
    EXPECT_EQ(ss->GetGridData()->GetNumCols(), 6);
    EXPECT_EQ(ss->GetGridData()->GetNumRows(), kAirRows);
    EXPECT_EQ(ColName(ss, QS_SKEWNESS), "Skewness");
    EXPECT_EQ(ss->GetGridData()->GetColProps(1)->GetPixelWidth(), 75);
    for (int32_t i = 1; i <= 10; ++i)
        for (int32_t k = 1; k <= QS_NUM_ITEMS; ++k)
            ExpectStat(kAirSamStats[i - 1][k - 1], ss->GetStat(i, k), "sample " + std::to_string(i));
    EXPECT_EQ(mother->GetVarSet(STATS_VAR_SCOPE)->GetSetType(), SET_ANYVARS);
}

TEST_F(QuickStatsTest, CategoryVariablesCountAsMissing)
{
    // Variable 2 holds category indices 0, 1, 1, 0 and variable 3 holds the level indices 0, 1, 1,
    // 0. The properties set below decide how these numbers count; the cells are not changed.
    CStdEditorDoc* mother = Mother(3, 4, {1, 2, 3, 4, 0, 1, 1, 0, 0, 1, 1, 0});
    CVarProps* cat = mother->GetGridData()->GetColProps(2);
    cat->SetDataType(DT_CATEGORY);
    cat->SetVarLevelType(VL_N_LEVEL);
    cat->AddCatLevel("low");
    cat->AddCatLevel("high");
    // A continuous variable whose cells are level indices counts with its level values.
    CVarProps* levels = mother->GetGridData()->GetColProps(3);
    levels->SetDataType(DT_CONTINUOUS);
    levels->SetVarLevelType(VL_N_LEVEL);
    levels->AddContLevel(10);
    levels->AddContLevel(20);

    CQuickStatsEditorDoc* vs = VarStats(mother);
    ASSERT_NE(vs, nullptr);
    // All six items are missing for a category variable, even the count of missing values. That
    // differs from a continuous vector of missing values, which still reports how many there are.
    for (int32_t k = 1; k <= QS_NUM_ITEMS; ++k)
        EXPECT_TRUE(IsMiss(vs->GetStat(2, k))) << k;
    // The indices 0, 1, 1, 0 stand for 10, 20, 20, 10. Mean 15, and a deviation of sqrt(100 / 3) =
    // 5.7735.
    const float col3[] = {0, 10, 20, 15, 5.7735027f, 0};
    for (int32_t k = 1; k <= QS_NUM_ITEMS; ++k)
        ExpectStat(col3[k - 1], vs->GetStat(3, k), "levelled column, item " + std::to_string(k));

    CQuickStatsEditorDoc* ss = SamStats(mother);
    ASSERT_NE(ss, nullptr);
    // Sample 2: 2, (category), 20.
    const float row2[] = {1, 2, 20, 11, 12.727922f, 0};
    for (int32_t k = 1; k <= QS_NUM_ITEMS; ++k)
        ExpectStat(row2[k - 1], ss->GetStat(2, k), "sample 2, item " + std::to_string(k));
}

TEST_F(QuickStatsTest, TheCommandTogglesAndTheScopeSetIsReused)
{
    CStdEditorDoc* mother = Mother(2, 4, {1, 2, 3, 4, 5, 6, 7, 8});
    test::AddSet(mother->GetSamSets(), "Odd", "1,3", SET_ANYSAMS);

    // Cancel opens nothing.
    scopeDlgs.Cancel();
    mother->DoViewVariableStatistics();
    EXPECT_TRUE(qsTmpl.GetDocuments().empty());
    EXPECT_EQ(requests.size(), 1u);
    // Drops the cancelled request, so the counts below start from zero: one for the first opening,
    // still one after the toggle closes it, two after the reopening.
    requests.clear();

    Choose("");
    ASSERT_NE(VarStats(mother), nullptr);
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(mother->GetSamSet(STATS_SAM_SCOPE)->GetIntervalString(), "1-4");
    // The second time closes the document without a dialog.
    mother->DoViewVariableStatistics();
    EXPECT_TRUE(qsTmpl.GetDocuments().empty());
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_FALSE(mother->HasStatisticsDocument(true));

    // The set was added as "Odd"; the choice is written in lower case and still finds it, as the
    // scope 1,3 below shows.
    Choose("odd");
    CQuickStatsEditorDoc* qs = VarStats(mother);
    ASSERT_NE(qs, nullptr);
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(mother->GetSamSet(STATS_SAM_SCOPE)->GetIntervalString(), "1,3");
    const CSetList& sets = mother->GetSamSets();
    // Choosing a new scope replaces the hidden set of the earlier opening. A second set of the
    // same name would make the lookup by name ambiguous.
    EXPECT_EQ(std::count_if(sets.begin(), sets.end(),
                            [](const auto& s) { return s->GetSetName() == STATS_SAM_SCOPE; }),
              1);
    ExpectStat(2, qs->GetStat(1, QS_MEAN), "mean of samples 1 and 3");
}

TEST_F(QuickStatsTest, AChangedMotherCellIsRecalculatedWithinTheScope)
{
    CStdEditorDoc* mother = Mother(2, 3, {1, 2, 3, 10, 20, 30});
    CQuickStatsEditorDoc* vs = VarStats(mother);
    // The set is added after the variable statistics are open, so the two documents have different
    // scopes: all three samples for vs, variable 1 alone for ss.
    test::AddSet(mother->GetVarSets(), "First", "1", SET_ANYVARS);
    Choose("First");
    CQuickStatsEditorDoc* ss = SamStats(mother);
    ASSERT_NE(vs, nullptr);
    ASSERT_NE(ss, nullptr);
    RecordingView vsView, ssView;
    vs->AddView(&vsView);
    ss->AddView(&ssView);
    CDocLinkHandler* h = mother->GetDocLinkHandler();

    // Variable 1, sample 2 becomes 8: both documents see it.
    Cell(mother, 1, 2) = 8;
    // The sample comes first and the variable second, the reverse of Cell(). Variable 1 is now 1,
    // 8, 3, so its mean is 12 / 3 = 4.
    h->NOTIFY_ValueChanged(h, 2, 1);
    ExpectStat(8, vs->GetStat(1, QS_MAX), "new maximum of variable 1");
    ExpectStat(4, vs->GetStat(1, QS_MEAN), "new mean of variable 1");
    ExpectStat(8, ss->GetStat(2, QS_MEAN), "sample 2 over variable 1");
    // A changed variable is one column in the variable statistics. In the sample statistics the
    // changed sample is a row that crosses the columns of all items, hence the other hint.
    EXPECT_TRUE(vsView.Got(HINT_COL_CHANGED));
    EXPECT_TRUE(ssView.Got(HINT_COLS_CHANGED));

    // Variable 2 is outside the sample statistics' scope: only the variable statistics follow.
    ssView.hints.clear();
    Cell(mother, 2, 3) = 90;
    h->NOTIFY_ValueChanged(h, 3, 2);
    ExpectStat(90, vs->GetStat(2, QS_MAX), "new maximum of variable 2");
    ExpectStat(3, ss->GetStat(3, QS_MEAN), "sample 3 over variable 1");
    EXPECT_TRUE(ssView.hints.empty());

    // A whole variable or sample changed.
    Cell(mother, 1, 1) = 5;
    Cell(mother, 1, 3) = 5;
    h->NOTIFY_VarChanged(h, 1);
    ExpectStat(6, vs->GetStat(1, QS_MEAN), "variable 1 after it changed");
    ExpectStat(5, ss->GetStat(3, QS_MEAN), "sample 3 after variable 1 changed");
    // The sample notification reaches variable 2 too: it is now 0, 20, 90, and its minimum drops
    // to 0.
    Cell(mother, 2, 1) = 0;
    h->NOTIFY_SamChanged(h, 1);
    ExpectStat(0, vs->GetStat(2, QS_MIN), "variable 2 after sample 1 changed");
    vs->RemoveView(&vsView);
    ss->RemoveView(&ssView);
}

TEST_F(QuickStatsTest, RenamingTheMotherRetitlesTheDocuments)
{
    CStdEditorDoc* mother = Mother(2, 2, {1, 2, 3, 4});
    CQuickStatsEditorDoc* vs = VarStats(mother);
    CQuickStatsEditorDoc* ss = SamStats(mother);
    ASSERT_NE(vs, nullptr);
    ASSERT_NE(ss, nullptr);
    RecordingView view;
    vs->AddView(&view);
    SaveAsTo(tmp.File("wine.00D"));
    // Saving under a new name changes the mother's title; the statistics titles are built from it
    // and have to follow, with a hint to their views.
    ASSERT_TRUE(mother->OnFileSaveas());
    EXPECT_EQ(mother->GetTitle(), "wine");
    EXPECT_EQ(vs->GetTitle(), "wine - Variable Statistics");
    EXPECT_EQ(ss->GetTitle(), "wine - Sample Statistics");
    EXPECT_TRUE(view.Got(HINT_TITLE_CHANGED));
    vs->RemoveView(&view);

    // Names follow too: variable names in variable statistics, sample names in sample statistics.
    CDocLinkHandler* h = mother->GetDocLinkHandler();
    h->NOTIFY_NewVarName(h, 2, "Acid");
    h->NOTIFY_NewSamName(h, 1, "Chablis");
    EXPECT_EQ(ColName(vs, 2), "Acid");
    EXPECT_EQ(RowName(ss, 1), "Chablis");
    // The rows of variable statistics are named after the items, so a new name for the mother's
    // sample 1 must not replace the name of row 1.
    EXPECT_EQ(RowName(vs, 1), "#of Missing");
}

TEST_F(QuickStatsTest, LosingTheScopeClosesTheDocumentWithAMessage)
{
    CStdEditorDoc* mother = Mother(2, 4, {1, 2, 3, 4, 5, 6, 7, 8});
    test::AddSet(mother->GetSamSets(), "Pair", "2-3", SET_ANYSAMS);
    Choose("Pair");
    ASSERT_NE(VarStats(mother), nullptr);
    CDocLinkHandler* h = mother->GetDocLinkHandler();

    // A change of size that keeps the scope rebuilds the table.
    h->NOTIFY_NewSize(h, 2, 4);
    ASSERT_EQ(qsTmpl.GetDocuments().size(), 1u);
    EXPECT_TRUE(hooks.boxes.empty());

    // Deleting samples 2 and 3 takes them out of every user set of the table, the hidden one too.
    mother->GetSamSet(STATS_SAM_SCOPE)->RemoveShift(CBitSet(CSet("2-3")));
    h->NOTIFY_NewSize(h, 2, 2);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "The source data for 'DATA1 - Variable Statistics' no longer exists.\nThis statistics editor "
              "will be closed");
    EXPECT_TRUE(qsTmpl.GetDocuments().empty());
    // The hidden set goes with the document, so the mother keeps neither a stale scope nor a link
    // to a closed document.
    EXPECT_EQ(mother->GetSamSet(STATS_SAM_SCOPE), nullptr);
    EXPECT_FALSE(mother->HasStatisticsDocument(true));
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(QuickStatsTest, AUserSetSurvivesARebuild)
{
    CStdEditorDoc* mother = Mother(2, 3, {1, 2, 3, 4, 5, 6});
    CQuickStatsEditorDoc* qs = VarStats(mother);
    ASSERT_NE(qs, nullptr);
    test::AddSet(qs->GetSamSets(), "Spread", "5-6", SET_ANYSAMS);
    // A stored selection is not a user set in this sense: the rebuild drops it, keeps "Spread" and
    // provides the set of all six rows.
    test::AddSet(qs->GetSamSets(), "Old picks", "1", SET_SELECTEDSAMS);
    // Remembered to compare addresses after the rebuild, which must refill this grid object
    // instead of making another.
    const CGridData* grid = qs->GetGridData();

    Cell(mother, 2, 3) = 60;
    CDocLinkHandler* h = mother->GetDocLinkHandler();
    h->NOTIFY_DataChanged(h);
    ExpectStat(60, qs->GetStat(2, QS_MAX), "rebuilt from the new data");
    // The views keep the same grid object: their renderers hold it.
    EXPECT_EQ(qs->GetGridData(), grid);

    const CSetList& sets = qs->GetRawData()->GetSamSets();
    // Returns the first set of the given type, or null. The pointer belongs to the list and is
    // used only while the list stays unchanged.
    auto find = [&](int32_t nType) -> const CSet* {
        for (const auto& s : sets)
            if (s->GetSetType() == nType)
                return s.get();
        return nullptr;
    };
    ASSERT_NE(find(SET_ANYSAMS), nullptr);
    EXPECT_EQ(find(SET_ANYSAMS)->GetSetName(), "Spread");
    EXPECT_EQ(find(SET_ANYSAMS)->GetIntervalString(), "5-6");
    EXPECT_EQ(find(SET_SELECTEDSAMS), nullptr);
    ASSERT_NE(find(SET_ALLSAMS), nullptr);
    // The set of all samples covers the six statistic rows, not the mother's three samples.
    EXPECT_EQ(find(SET_ALLSAMS)->GetIntervalString(), "1-6");
    // Variable statistics take their variable sets from the mother.
    EXPECT_EQ(&qs->GetVarSets(), &mother->GetVarSets());
}

TEST_F(QuickStatsTest, SelectionsCrossOnlyWhereTheyMeanTheSameVectors)
{
    CStdEditorDoc* mother = Mother(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    CQuickStatsEditorDoc* qs = VarStats(mother);
    ASSERT_NE(qs, nullptr);
    RecordingView motherView, qsView;
    mother->AddView(&motherView);
    qs->AddView(&qsView);
    CDocLinkHandler* mh = mother->GetDocLinkHandler();
    CDocLinkHandler* qh = qs->GetDocLinkHandler();
    // The type tells whether the members are variables or samples, and that decides if a selection
    // means the same vectors in the other document.
    auto set = [](const char* members, int32_t nType) {
        CSet s(members);
        s.SetSetType(nType);
        return s;
    };

    mh->NOTIFY_NewSelection(mh, set("2", SET_ANYVARS));
    ASSERT_EQ(qsView.selections.size(), 1u);
    EXPECT_EQ(qsView.selections[0].GetIntervalString(), "2");
    // Samples of the mother have no counterpart among the statistic rows. An empty set is sent on
    // instead of nothing, so the earlier selection of variable 2 is cleared in the statistics
    // views.
    mh->NOTIFY_NewSelection(mh, set("1", SET_ANYSAMS));
    ASSERT_EQ(qsView.selections.size(), 2u);
    EXPECT_TRUE(qsView.selections[1].IsEmpty());

    // The statistics document's own rows are not the mother's samples.
    qh->NOTIFY_NewSelection(qh, set("3", SET_ANYSAMS));
    ASSERT_EQ(motherView.selections.size(), 1u);
    EXPECT_TRUE(motherView.selections[0].IsEmpty());
    qh->NOTIFY_NewSelection(qh, set("1-2", SET_ANYVARS));
    ASSERT_EQ(motherView.selections.size(), 2u);
    EXPECT_EQ(motherView.selections[1].GetIntervalString(), "1-2");
    // Its own selection is not sent back to its views.
    EXPECT_EQ(qsView.selections.size(), 2u);

    // The grid mode follows the mother's, the statistic rows stay selectable.
    mh->NOTIFY_NewViewFlags(mh, false, true);
    EXPECT_EQ(qs->GetGridData()->GetSelectAxes(), 2);
    mh->NOTIFY_NewViewFlags(mh, true, true);
    EXPECT_EQ(qs->GetGridData()->GetSelectAxes(), 4);
    mother->RemoveView(&motherView);
    qs->RemoveView(&qsView);
}

TEST_F(QuickStatsTest, PlotCommandsFollowTheSelection)
{
    CStdEditorDoc* mother = Mother(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    CQuickStatsEditorDoc* qs = VarStats(mother);
    ASSERT_NE(qs, nullptr);
    // The order matters: the enabled flags in the table below are matched to these ids by
    // position.
    const int32_t commands[] = {39039, 39036, 39037, 39041, 39038, 39040};
    // The selection is read through a view's renderer, so without a view there is nothing to plot
    // and every command is off.
    for (int32_t id : commands)
        EXPECT_FALSE(qs->IsPlotCommandEnabled(id)) << "no view: " << id;

    RecordingView view;
    view.bActive = true;
    qs->AddView(&view);
    struct SRow {
        const char* cols;
        const char* rows;
        std::array<bool, 6> enabled; // in the order of `commands`
    };
    // The number of selected vectors decides, not the axis: two columns and two rows enable the
    // same commands. In these rows the second command needs exactly two vectors, the third exactly
    // three, and the fourth and fifth exactly one.
    const SRow table[] = {
        {"", "", {false, false, false, false, false, false}},
        {"2", "", {true, false, false, true, true, true}},
        {"1-2", "", {true, true, false, false, false, true}},
        {"", "4-5", {true, true, false, false, false, true}},
        {"1-3", "", {true, false, true, false, false, true}},
    };
    for (const SRow& r : table) {
        view.renderer.cols = CSet(r.cols);
        view.renderer.rows = CSet(r.rows);
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(qs->IsPlotCommandEnabled(commands[i]), r.enabled[i])
                << "cols " << r.cols << " rows " << r.rows << " command " << commands[i];
    }
    qs->RemoveView(&view);
}

TEST_F(QuickStatsTest, TheNewGridStartsAtTheMothersCursor)
{
    CStdEditorDoc* mother = Mother(4, 5, std::vector<float>(20, 1.0f));
    RecordingView view;
    // The cursor is at variable 3, sample 4, and the view is added before the documents open
    // because they take their start position from it. Only the shared axis carries over: variable
    // statistics start in column 3, row 1, sample statistics in column 1, row 4.
    view.renderer.cursor = {3, 4};
    mother->AddView(&view);
    CQuickStatsEditorDoc* vs = VarStats(mother);
    CQuickStatsEditorDoc* ss = SamStats(mother);
    ASSERT_NE(vs, nullptr);
    ASSERT_NE(ss, nullptr);
    EXPECT_EQ(vs->GetInitialCursorPos(), (SGridPoint{3, 1}));
    EXPECT_EQ(ss->GetInitialCursorPos(), (SGridPoint{1, 4}));
    mother->RemoveView(&view);
}

TEST_F(QuickStatsTest, ADetachedDocumentKeepsItsValues)
{
    // With this setting off, closing the mother detaches its statistics instead of closing them.
    // It must be set before Close().
    core->GetCurUserDefs()->SetGnKillSubwinsOnClose(false);
    CStdEditorDoc* mother = Mother(2, 2, {1, 3, 5, 7});
    CQuickStatsEditorDoc* qs = VarStats(mother);
    ASSERT_NE(qs, nullptr);
    Close(mother);
    ASSERT_EQ(qsTmpl.GetDocuments().size(), 1u);
    EXPECT_EQ(qs->GetTitle(), "DATA1 - Variable Statistics (Detached)");
    EXPECT_EQ(qs->GetMotherDoc(), nullptr);
    // The mean of 5 and 7 has to come from the document's own table, since there is no mother left
    // to calculate from.
    ExpectStat(6, qs->GetStat(2, QS_MEAN), "last computed mean");
    // Without a mother the grid has the same select mode as when both view flags are true.
    EXPECT_EQ(qs->GetGridData()->GetSelectAxes(), 4);
    EXPECT_TRUE(qs->SaveModified());
}

TEST_F(QuickStatsTest, ClosingTheMotherClosesItsStatisticsWhenTheUserSaysSo)
{
    core->GetCurUserDefs()->SetGnKillSubwinsOnClose(true);
    // Both kinds are opened, so the check covers closing two linked documents in one go.
    CStdEditorDoc* mother = Mother(2, 2, {1, 3, 5, 7});
    ASSERT_NE(VarStats(mother), nullptr);
    ASSERT_NE(SamStats(mother), nullptr);
    Close(mother);
    EXPECT_TRUE(qsTmpl.GetDocuments().empty());
}

TEST_F(QuickStatsTest, AFailedRecalculationIsReportedAndKeepsTheTable)
{
    // Variable 2 holds level indices 0, 1, 0, which stand for 10, 20, 10 once the two levels are
    // added.
    CStdEditorDoc* mother = Mother(2, 3, {1, 2, 3, 0, 1, 0});
    CVarProps* levels = mother->GetGridData()->GetColProps(2);
    levels->SetDataType(DT_CONTINUOUS);
    levels->SetVarLevelType(VL_N_LEVEL);
    levels->AddContLevel(10);
    levels->AddContLevel(20);
    CQuickStatsEditorDoc* qs = VarStats(mother);
    ASSERT_NE(qs, nullptr);
    ExpectStat(20, qs->GetStat(2, QS_MAX), "levelled column");

    // A cell that names no level: the check fails, the error is reported, the column stays.
    Cell(mother, 2, 2) = -1;
    CDocLinkHandler* h = mother->GetDocLinkHandler();
    h->NOTIFY_ValueChanged(h, 2, 2);
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes.back().text.find("Unable to calculate statistics"), std::string::npos)
        << hooks.boxes.back().text;
    // The value tells keeping from recalculating: if the bad cell were simply skipped, the
    // remaining level values would be 10 and 10 and the maximum would fall to 10.
    ExpectStat(20, qs->GetStat(2, QS_MAX), "kept after the failure");
    EXPECT_EQ(qsTmpl.GetDocuments().size(), 1u);
}

TEST_F(QuickStatsTest, AFailedFirstBuildOpensNothing)
{
    // The -1 in variable 2 names no level from the start, so the calculation fails while the
    // document is being made. Variable 1 is fine, yet one bad variable stops the whole table.
    CStdEditorDoc* mother = Mother(2, 3, {1, 2, 3, 0, -1, 0});
    CVarProps* levels = mother->GetGridData()->GetColProps(2);
    levels->SetDataType(DT_CONTINUOUS);
    levels->SetVarLevelType(VL_N_LEVEL);
    levels->AddContLevel(10);
    mother->DoViewVariableStatistics();
    EXPECT_TRUE(qsTmpl.GetDocuments().empty());
    EXPECT_FALSE(mother->HasStatisticsDocument(true));
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes.back().text.find("Unable to view variable statistics"), std::string::npos)
        << hooks.boxes.back().text;
    // A title prepared for the failed document must not remain set in the template, where it could
    // reach the next document.
    EXPECT_TRUE(qsTmpl.GetNewDocTitle().empty());
}

TEST_F(QuickStatsTest, AThreeWayTableGivesStatisticsOfItsUnfoldedVectors)
{
    // 2 primary x 3 secondary variables, 4 samples: 6 columns named "*-*".
    auto* mother = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
    // The table is shaped before the document is opened, and Mother() is not used because it takes
    // plain column and row counts. Opening comes before the cells are filled.
    mother->Create3DGridData(2, 3, 4, 0, false);
    ASSERT_NE(tmpl.OpenDocumentFile(mother, "", nullptr, true), nullptr);
    for (int32_t c = 1; c <= 6; ++c)
        for (int32_t r = 1; r <= 4; ++r)
            Cell(mother, c, r) = float(c * r);
    CQuickStatsEditorDoc* vs = VarStats(mother);
    CQuickStatsEditorDoc* ss = SamStats(mother);
    ASSERT_NE(vs, nullptr);
    ASSERT_NE(ss, nullptr);
    EXPECT_EQ(vs->GetGridData()->GetNumCols(), 6);
    EXPECT_EQ(ColName(vs, 6), "*-*");
    // Each unfolded column counts as a variable of its own: column 6 sums to 60 over 4 samples,
    // mean 15. Row 3 sums to 63 over 6 columns, mean 10.5.
    ExpectStat(15, vs->GetStat(6, QS_MEAN), "column 6: 6, 12, 18, 24");
    EXPECT_EQ(ss->GetGridData()->GetNumRows(), 4);
    ExpectStat(10.5f, ss->GetStat(3, QS_MEAN), "row 3: 3, 6, ..., 18");
}

TEST_F(QuickStatsTest, AnIllegalItemIsAnInternalError)
{
    EXPECT_EQ(CQuickStatsEditorDoc::GetStrQuickStatsItem(QS_SDEV), "SDev");
    // Items run from 1 to 6, so 7 is the first number past the end. The error is both thrown and
    // recorded in the hooks.
    EXPECT_THROW(CQuickStatsEditorDoc::GetStrQuickStatsItem(7), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("Illegal QS item"), std::string::npos);
}

} // namespace
} // namespace test
