// The prediction, measured-and-predicted, classification and cross-correlation tables read from
// results made by the calculators, their layouts' cells and sorting, and their stored form.

#include "../plotting/LayoutFixture.h"
#include "TableFixture.h"

#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "calc/CalibrationCalc.h"
#include "datatable/RawData.h"
#include "engine/EngineHost.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "plotting/PaneFactories.h"
#include "sets/Set.h"
#include "support/ContinuousTable.h"
#include "support/ScriptedHooks.h"
#include "tableplots/PlotChoices.h"
#include "tableplots/ResultTableLayouts.h"
#include "tableplots/ResultTables.h"
#include "tableplots/TablePlots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <utility>

namespace {

using table_test::SDoc;

// The column and the plane are the matrix's own numbers, while row0 counts from the first row. A
// plane of 0 or less means the first plane: if rows start at 1, Mat(m, 1, 2, 0) reads row 3 of
// that plane.
float Mat(const CMatrix& m, int32_t col, int32_t row0, int32_t pln)
{
    return m.GetValue(col, m.GetStartRow() + row0, pln <= 0 ? m.GetStartPln() : pln);
}

/// Names of result matrix nId through its view, by index from the first.
struct SNames {
    SNames(CResData& r, int32_t nId) : mi(r.GetResultMatrixInfo(nId)) {}
    std::string Row(int32_t i) const { return mi->GetRowName(mi->GetMatrix().GetStartRow() + i); }
    std::string Col(int32_t i) const { return mi->GetColName(mi->GetMatrix().GetStartCol() + i); }
    std::string Pln(int32_t i) const { return mi->GetPlnName(mi->GetMatrix().GetStartPln() + i); }
    // The view reads from the result at each call and also writes to it: a SetRowName through it
    // renames the sample for every plot read afterwards.
    std::unique_ptr<CMatrixInfo> mi;
};

// Writes the object with its class, then lets the archive create a new one from the bytes. Returns
// null when what was read is not a T, so callers have to test the pointer before using it.
template <class T>
std::unique_ptr<T> RoundTrip(T& src)
{
    plat::CMemFile f;
    {
        // The inner block closes and destroys the storing archive before the file's bytes are
        // taken; data still held by the archive would otherwise be absent from them.
        plat::CArchive ar(&f, plat::CArchive::store);
        ar.WriteObject(&src);
        ar.Close();
    }
    plat::CMemFile in(f.Data());
    plat::CArchive ar(&in, plat::CArchive::load);
    std::unique_ptr<plat::CObject> o(ar.ReadNewObject(RUNTIME_CLASS(T)));
    // The object has one owner at a time. If the cast succeeds, o gives it up and the returned
    // pointer takes it; if the cast fails, o deletes it and the caller gets null.
    auto* p = dynamic_cast<T*>(o.get());
    if (p)
        o.release();
    return std::unique_ptr<T>(p);
}

struct ResultTablesTest : testing::Test {
    ResultTablesTest() { RegisterTablePlots(); }
    // Collects message boxes and internal errors for the tests to count. Unless a test switches
    // continuing on, an internal error ends in a CInternErrException.
    test::ScriptedHooks hooks;
    test::TempDir dir;
};

/// A prediction table whose names matrix throws a file error.
class CFailingNames : public CPredTabPlot {
public:
    // Chooses the failure: false throws a file error, which Initialize reports in a message box;
    // true returns no view at all, which counts as an internal error.
    bool bNull = false;

protected:
    std::unique_ptr<CMatrixInfo> NamesInfo(CResData* r, int32_t nId) override
    {
        if (bNull)
            return nullptr;
        (void)r;
        (void)nId;
        // The path is part of the exception so that the test can find it again in the message
        // shown to the user.
        throw CExtFileException(CFileException::hardIO, "/data/result.41P");
    }
};

TEST_F(ResultTablesTest, PredictionColumnsPlaneAndReference)
{
    struct Case {
        int32_t nPCs;
        bool bReference;
        std::vector<std::string> heads;
    };
    // The two cases differ in the number of components and in whether reference values exist. Only
    // the second has the fourth heading.
    const Case cases[] = {
        {2, false, {"Sample", "Predicted", "Deviation"}},
        {3, true, {"Sample", "Predicted", "Deviation", "Reference"}},
    };
    for (const Case& c : cases) {
        auto result = table_test::MakePrediction(dir, c.nPCs, c.bReference);
        SDoc d(result.get(), 1, c.nPCs);
        CPredTabPlot plot;
        EXPECT_EQ(plot.Initialize(&d.doc, 0), 0);
        // The text after << is evaluated only when the expectation fails, so boxes[0] is not read
        // while the list is empty.
        EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
        EXPECT_EQ(plot.m_ColNames, c.heads);
        EXPECT_EQ(plot.m_nCols, static_cast<int32_t>(c.heads.size()));
        EXPECT_EQ(plot.m_bHasReference, c.bReference);
        ASSERT_EQ(plot.m_nRows, 5);
        const CMatrix* pred = result->FindResultMatrix(midYPREDICTED);
        const CMatrix* dev = result->FindResultMatrix(midYDEVIATION);
        ASSERT_TRUE(pred && dev);
        const SNames names(*result, midYPREDICTED);
        // Pln counts from the first plane, whereas the number of components is the plane's own
        // number. With planes starting at 1, two components give index 1.
        EXPECT_EQ(plot.m_sPCName, names.Pln(c.nPCs - pred->GetStartPln()));
        EXPECT_FALSE(plot.m_sPCName.empty());
        EXPECT_EQ(plot.GetRowName(0), names.Row(0));
        EXPECT_FALSE(plot.GetRowName(0).empty());
        EXPECT_EQ(plot.GetIndexPC(0), c.nPCs);
        for (int32_t i = 0; i < 5; ++i) {
            // The value table has no name column, so value column k belongs to heading k + 1:
            // column 0 is "Predicted" and column 1 "Deviation".
            EXPECT_FLOAT_EQ(plot.PredTab(i, 0), Mat(*pred, 1, i, c.nPCs));
            EXPECT_FLOAT_EQ(plot.PredTab(i, 1), Mat(*dev, 1, i, c.nPCs));
            if (c.bReference) {
                EXPECT_FLOAT_EQ(plot.PredTab(i, 2), Mat(*result->FindResultMatrix(midYREFPRED), 1, i, 0));
            } else {
                // The third value column can be read without a reference too; it holds the missing
                // marker there, while the headings leave it out.
                EXPECT_TRUE(IsMiss(plot.PredTab(i, 2)));
            }
        }
        // Stored and read back whole.
        auto back = RoundTrip(plot);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->m_ColNames, plot.m_ColNames);
        EXPECT_EQ(back->m_RowNames, plot.m_RowNames);
        EXPECT_EQ(back->m_sPCName, plot.m_sPCName);
        EXPECT_EQ(back->m_bHasReference, plot.m_bHasReference);
        EXPECT_FLOAT_EQ(back->PredTab(4, 1), plot.PredTab(4, 1));
    }
}

TEST_F(ResultTablesTest, PredictionAccessorOutsideTheTableGivesTheMarker)
{
    auto result = table_test::MakePrediction(dir, 2, false);
    SDoc d(result.get(), 1, 2);
    CPredTabPlot plot;
    plot.Initialize(&d.doc, 0);
    // Set after Initialize, so an internal error during the reading would still stop the test.
    hooks.SetContinueOnInternalError(true);
    // The table has rows 0 to 4 and value columns 0 to 2. Row 5 and column 3 are each one past the
    // end, and each access reports one error and returns the marker.
    EXPECT_TRUE(IsMiss(plot.PredTab(5, 0)));
    EXPECT_TRUE(IsMiss(plot.PredTab(0, 3)));
    EXPECT_EQ(hooks.internalErrors.size(), 2u);
}

TEST_F(ResultTablesTest, PredictionFileErrorWhileReadingNamesKeepsTheValues)
{
    auto result = table_test::MakePrediction(dir, 2, false);
    SDoc d(result.get(), 1, 2);
    CFailingNames plot;
    // Failing to read the names is not fatal: Initialize still returns 0, one box is shown, and
    // the predicted values are in place.
    EXPECT_EQ(plot.Initialize(&d.doc, 0), 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    const std::string& text = hooks.boxes[0].text;
    const std::string phrase = "Unable to get data for the Prediction Table";
    EXPECT_EQ(text.substr(text.size() - phrase.size()), phrase);
    EXPECT_NE(text.find("/data/result.41P"), std::string::npos);
    const CMatrix* pred = result->FindResultMatrix(midYPREDICTED);
    EXPECT_FLOAT_EQ(plot.PredTab(3, 0), Mat(*pred, 1, 3, 2));

    // A declined internal error is not swallowed: the operation stops.
    CFailingNames declined;
    declined.bNull = true;
    EXPECT_THROW(declined.Initialize(&d.doc, 0), CInternErrException);
}

TEST_F(ResultTablesTest, PredictionShapeDisagreementIsAFileError)
{
    auto result = table_test::MakePrediction(dir, 2, false);
    struct Case {
        int32_t nYVar, nPC;
    };
    // The first case asks for a Y-variable the result does not have, the second for too many
    // components. Both are reported with the name of the result file and leave the predicted
    // column missing.
    for (const Case c : {Case{5, 2}, Case{1, 9}}) {
        // The hooks live through both cases, so the boxes of the first have to go before those of
        // the second are counted.
        hooks.boxes.clear();
        SDoc d(result.get(), c.nYVar, c.nPC);
        CPredTabPlot plot;
        EXPECT_EQ(plot.Initialize(&d.doc, 0), 0);
        ASSERT_EQ(hooks.boxes.size(), 1u) << c.nYVar << " " << c.nPC;
        EXPECT_NE(hooks.boxes[0].text.find("result.41P"), std::string::npos);
        for (int32_t i = 0; i < plot.m_nRows; ++i)
            EXPECT_TRUE(IsMiss(plot.PredTab(i, 0)));
    }
}

TEST_F(ResultTablesTest, MeasuredAndPredictedColumns)
{
    struct Case {
        const char* what;
        std::unique_ptr<CResData> result;
        bool bPCModel, bThreeWay;
    };
    // The cases are added one by one because each owns its result through a unique_ptr, which
    // cannot be moved out of an initializer list.
    std::vector<Case> cases;
    cases.push_back({"pls", psel_test::MakePls(1, false), true, false});
    cases.push_back({"mlr", psel_test::MakeMlr(), false, false});
    cases.push_back({"3-way", psel_test::Make3DPls(3, 4, 1), true, true});
    for (Case& c : cases) {
        SDoc d(c.result.get(), 1, 2);
        CMeasPredPlot plot;
        EXPECT_EQ(plot.Initialize(&d.doc, 0), 0) << c.what;
        EXPECT_TRUE(hooks.boxes.empty()) << c.what;
        const CMatrix* yPred = c.result->FindResultMatrix(midYPREDCAL);
        const CMatrix* yRaw = c.result->FindResultMatrix(midYRAW);
        const CMatrix* xRaw = c.result->FindResultMatrix(midXRAW);
        ASSERT_TRUE(yPred && yRaw && xRaw) << c.what;
        // Whether the standard error column exists depends on the result, so the expected headings
        // and column positions are derived from it instead of being fixed here.
        const bool bStdErr = c.result->FindResultMatrix(midYPREDSTDERR) != nullptr;
        EXPECT_EQ(plot.m_bHasStdErr, bStdErr) << c.what;
        std::vector<std::string> heads{"Sample", "Measured", "Predicted"};
        if (bStdErr)
            heads.emplace_back("Pred STDErr");
        // A three-way result lists no X-variables in the table. For the others, one column for
        // each main X-variable follows the predictions.
        const int32_t p = c.bThreeWay ? 0 : c.result->GetNumMainXVar();
        const SNames xNames(*c.result, midXRAW);
        for (int32_t k = 0; k < p; ++k)
            heads.push_back(xNames.Col(k));
        EXPECT_EQ(plot.m_ColNames, heads) << c.what;
        EXPECT_EQ(plot.m_nCols, static_cast<int32_t>(heads.size())) << c.what;
        // MLR has no components: the index is 0 and the component name empty, although the
        // document asks for 2.
        EXPECT_EQ(plot.GetIndexPC(0), c.bPCModel ? 2 : 0) << c.what;
        EXPECT_EQ(plot.m_sPCName.empty(), !c.bPCModel) << c.what;
        EXPECT_EQ(plot.GetRowName(1), xNames.Row(1)) << c.what;
        EXPECT_FALSE(plot.GetRowName(1).empty()) << c.what;
        // The component number is also the plane of the predictions. For MLR it is 0, which Mat
        // turns into the first plane.
        const int32_t pln = c.bPCModel ? 2 : 0;
        for (int32_t i = 0; i < plot.m_nRows; ++i) {
            EXPECT_FLOAT_EQ(plot.PredMeasTab(i, 0), Mat(*yRaw, 1, i, 0));
            EXPECT_FLOAT_EQ(plot.PredMeasTab(i, 1), Mat(*yPred, 1, i, pln));
            if (p > 0) {
                // The first X-variable stands in value column 2, or in column 3 when the standard
                // error comes before it.
                EXPECT_FLOAT_EQ(plot.PredMeasTab(i, bStdErr ? 3 : 2), Mat(*xRaw, xRaw->GetStartCol(), i, 0));
            }
        }
        auto back = RoundTrip(plot);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->m_ColNames, plot.m_ColNames);
        EXPECT_EQ(back->m_nNumMainXVar, plot.m_nNumMainXVar);
        EXPECT_FLOAT_EQ(back->PredMeasTab(2, 1), plot.PredMeasTab(2, 1));
    }
}

TEST_F(ResultTablesTest, ClassificationFollowsTheSignificanceLevel)
{
    auto result = psel_test::MakeClassification(dir, 2);
    SDoc d(result.get(), 1, 1, 4);
    CClassTabPlot plot;
    EXPECT_EQ(plot.Initialize(&d.doc, 0), 0);
    const CMatrix* members = result->FindResultMatrix(midMEMBERS);
    ASSERT_TRUE(members);
    const SNames mNames(*result, midMEMBERS);
    // The significance level selects the plane of the membership matrix by its own number. Level
    // 4, set in the document above, is the plane named "5%".
    EXPECT_EQ(mNames.Pln(4 - members->GetStartPln()), "5%");
    ASSERT_EQ(plot.m_nCols, 3);
    EXPECT_EQ(plot.m_ColNames[0], "Sample");
    EXPECT_EQ(plot.m_ColNames[1], mNames.Col(0));
    EXPECT_EQ(plot.m_ColNames[2], mNames.Col(1));
    EXPECT_EQ(plot.GetRowName(0), mNames.Row(0));
    for (int32_t i = 0; i < plot.m_nRows; ++i)
        for (int32_t m = 0; m < 2; ++m)
            EXPECT_FLOAT_EQ(plot.ClassTab(i, m), Mat(*members, members->GetStartCol() + m, i, 4));

    // The layout reads the codes again when the level changes; names and headings stay.
    plotting_test::SDrawing draw;
    draw.plots.push_back(&plot);
    CClassTabLayout layout;
    draw.Bind(layout);
    // This comes after Bind and points the layout at d.doc, the document that holds the
    // classification result and whose level is changed below.
    layout.Init(&draw.pane, &d.doc, &draw.plots, &draw.opt);
    EXPECT_TRUE(layout.DrawPlot(&draw.dc, nullptr, nullptr));
    const std::vector<std::string> names = plot.m_RowNames;
    const uint32_t v = layout.GetTableVersion();
    d.doc.m_nSignificanceLevel = 6;
    EXPECT_TRUE(layout.DrawPlot(&draw.dc, nullptr, nullptr));
    // The level is compared at each drawing. Going from 4 to 6 makes the layout read the codes
    // again and build a new table, which the higher number shows.
    EXPECT_GT(layout.GetTableVersion(), v);
    EXPECT_EQ(layout.GetBuiltSigLevel(), 6);
    EXPECT_EQ(plot.m_RowNames, names);
    const CViewerTable& t = layout.GetTable();
    for (int32_t i = 0; i < plot.m_nRows; ++i)
        for (int32_t m = 0; m < 2; ++m) {
            const float f = Mat(*members, members->GetStartCol() + m, i, 6);
            EXPECT_FLOAT_EQ(plot.ClassTab(i, m), f);
            // The missing marker is tested first, then 1 gives a star, 0 a blank and any other
            // code a question mark.
            const std::string s = IsMiss(f) ? "m" : f == 1.0f ? "*" : f == 0.0f ? " " : "?";
            EXPECT_EQ(t.GetCellText(i, m + 1), s);
        }
    // Codes 0 and 1 read the same plane.
    CClassTabPlot p0, p1;
    // Both plots are read anew at their own level; the first plot still holds the codes of level
    // 6, since nothing draws it again.
    d.doc.m_nSignificanceLevel = 0;
    p0.Initialize(&d.doc, 0);
    d.doc.m_nSignificanceLevel = 1;
    p1.Initialize(&d.doc, 0);
    for (int32_t i = 0; i < plot.m_nRows; ++i)
        EXPECT_FLOAT_EQ(p0.ClassTab(i, 0), p1.ClassTab(i, 0));
    auto back = RoundTrip(plot);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->m_ExtraNames.empty());
    EXPECT_EQ(back->m_ColNames, plot.m_ColNames);
}

TEST_F(ResultTablesTest, ClassificationSymbolsAndStrategies)
{
    // Codes set by hand: one row per code, one model column and three more to reach column 4.
    struct Case {
        int32_t nModels;
        std::vector<int32_t> strategies;
    };
    // Column 0 sorts by original order, columns 1 and 4 by text, and columns 2 and 3 by value. Two
    // models reach only column 2, so four are needed to see column 4.
    for (const Case& c : {Case{2, {SORT_ORDINAL, SORT_TEXT, SORT_VALUE}},
                          Case{4, {SORT_ORDINAL, SORT_TEXT, SORT_VALUE, SORT_VALUE, SORT_TEXT}}}) {
        CClassTabPlot plot;
        plot.m_nRows = 4;
        plot.m_nCols = c.nModels + 1;
        plot.m_RowNames = {"a", "b", "c", "d"};
        plot.m_ColNames.assign(size_t(c.nModels + 1), "M");
        plot.m_ClassTab.SetSize(4, c.nModels);
        // Row r holds code r in every model column, so the four rows cover the four texts compared
        // below: star, blank, question mark and m.
        const float codes[] = {1.0f, 0.0f, -1.0f, fMissing};
        for (int32_t r = 0; r < 4; ++r)
            for (int32_t m = 0; m < c.nModels; ++m)
                plot.m_ClassTab(r, m) = codes[r];
        CDocData doc;
        doc.m_nSignificanceLevel = 4;
        plotting_test::SDrawing draw;
        draw.plots.push_back(&plot);
        CClassTabLayout layout;
        draw.Bind(layout);
        layout.Init(&draw.pane, &doc, &draw.plots, &draw.opt);
        // No result: reading the codes again is reported; the codes stay.
        draw.hooks.SetContinueOnInternalError(true);
        EXPECT_TRUE(layout.DrawPlot(&draw.dc, nullptr, nullptr));
        const CViewerTable& t = layout.GetTable();
        const char* texts[] = {"*", " ", "?", "m"};
        for (int32_t r = 0; r < 4; ++r)
            EXPECT_EQ(t.GetCellText(r, 1), texts[r]);
        for (size_t col = 0; col < c.strategies.size(); ++col)
            EXPECT_EQ(t.GetSortFlag(int32_t(col)), c.strategies[col]) << col;
    }
}

TEST_F(ResultTablesTest, CrossCorrelationOfUsArrests)
{
    auto result = table_test::MakeUsArrestsStats();
    SDoc d(result.get());
    CCrossCorrPlot plot;
    EXPECT_EQ(plot.Initialize(&d.doc, 0), 0);
    EXPECT_TRUE(hooks.boxes.empty());
    ASSERT_EQ(plot.m_nRows, 4);
    ASSERT_EQ(plot.m_nCols, 5);
    // The first heading is empty because that column holds the variable names, which also serve as
    // headings of the other four.
    const std::vector<std::string> heads{"", "Murder", "Assault", "UrbanPop", "Rape"};
    EXPECT_EQ(plot.m_ColNames, heads);
    EXPECT_EQ(plot.GetRowName(2), "UrbanPop");
    // cor(USArrests) in R (tests/reference/tableplots_references.R).
    const auto ref = table_test::ReadCsv(std::string(VELTRANE_TEST_DATA_DIR) + "/usarrests_cor.csv");
    ASSERT_EQ(ref.size(), 4u);
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_NEAR(plot.PredMeasTab(i, k), ref[size_t(i)][size_t(k)], 1e-5) << i << "," << k;
    // Four coefficients are written out as well, so an altered reference file cannot hide a wrong
    // result. Murder and Assault, for instance, are variables 0 and 1 and correlate at 0.801873.
    EXPECT_NEAR(plot.PredMeasTab(0, 1), 0.801873, 1e-5);
    EXPECT_NEAR(plot.PredMeasTab(0, 2), 0.069573, 1e-5);
    EXPECT_NEAR(plot.PredMeasTab(0, 3), 0.563579, 1e-5);
    EXPECT_NEAR(plot.PredMeasTab(2, 3), 0.411341, 1e-5);
    // Column 4 lies past the four variables and reads as missing. Continuing on internal errors is
    // not switched on here, so the access must not raise one.
    EXPECT_TRUE(IsMiss(plot.PredMeasTab(0, 4)));
    auto back = RoundTrip(plot);
    ASSERT_TRUE(back);
    // A correlation table belongs to no component and no Y-variable; both numbers are -1 after
    // loading.
    EXPECT_EQ(back->m_nIndexPC, -1);
    EXPECT_EQ(back->m_nNumYVar, -1);
    EXPECT_EQ(back->m_ColNames, heads);
    EXPECT_FLOAT_EQ(back->PredMeasTab(3, 2), plot.PredMeasTab(3, 2));
}

TEST(TableCells, TenCharactersRightAligned)
{
    struct Case {
        float f;
        const char* text;
    };
    // Numbers get three decimals and are padded on the left to ten characters. -1000 takes nine of
    // them and keeps one blank, and a missing value becomes a single m in the last place.
    const Case cases[] = {
        {1.234f, "     1.234"},   {-1000.0f, " -1000.000"}, {12.5f, "    12.500"},
        {fMissing, "         m"}, {0.0f, "     0.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTableCell(c.f), c.text) << c.f;
}

// The layout's table holds the plot's names and every cell as FormatTableCell of the plot's value,
// shown and copied as a table filled cell by cell, with those values to sort by.
TEST_F(ResultTablesTest, MeasuredAndPredictedLayoutIsThePlotCellByCell)
{
    std::vector<std::unique_ptr<CResData>> results;
    results.push_back(psel_test::MakePls(1, false));
    results.push_back(psel_test::MakeMlr());
    for (auto& result : results) {
        SDoc d(result.get(), 1, 2);
        CMeasPredPlot plot;
        ASSERT_EQ(plot.Initialize(&d.doc, 0), 0);
        plotting_test::SDrawing draw;
        draw.plots.push_back(&plot);
        CMeasPredLayout layout;
        draw.Bind(layout);
        EXPECT_TRUE(layout.DrawPlot(&draw.dc, nullptr, nullptr));
        const CViewerTable& t = layout.GetTable();
        ASSERT_EQ(t.GetRows(), plot.m_nRows);
        ASSERT_EQ(t.GetColumns(), plot.m_nCols);
        CViewerTable byCell;
        // The comparison table is filled through the plain calls, in the order they need: size and
        // headings first, then the storage for the rows, then each row before its cells.
        byCell.Initialize(plot.m_nRows, plot.m_nCols, plot.m_ColNames, false);
        byCell.CreateDataTable(plot.m_nRows);
        for (int32_t r = 0; r < plot.m_nRows; ++r) {
            byCell.InsertItem(r, plot.GetRowName(r), r);
            EXPECT_EQ(t.GetRowName(r), plot.GetRowName(r));
            for (int32_t c = 1; c < plot.m_nCols; ++c) {
                // Table column 0 is the name, so table column c shows value column c - 1.
                const float f = plot.PredMeasTab(r, c - 1);
                byCell.SetCellText(r, c, FormatTableCell(f));
                EXPECT_EQ(t.GetCellText(r, c), FormatTableCell(f)) << r << "," << c;
                // Compared exactly: the layout hands on the plot's float for sorting, not a number
                // read back from the rounded text.
                EXPECT_EQ(t.GetData(r, c), f) << r << "," << c;
            }
        }
        EXPECT_EQ(t.FormatClipboardData(), byCell.FormatClipboardData());
    }
}

TEST_F(ResultTablesTest, ATableKeepsTheNamesItShowedWhenTheResultChangesOrGoes)
{
    std::unique_ptr<CResData> result = psel_test::MakePls(1, false);
    SDoc d(result.get(), 1, 2);
    // Held by pointer so that the plot can be destroyed below while the layout and its table live
    // on.
    auto plot = std::make_unique<CMeasPredPlot>();
    ASSERT_EQ(plot->Initialize(&d.doc, 0), 0);
    plotting_test::SDrawing draw;
    draw.plots.push_back(plot.get());
    CMeasPredLayout layout;
    draw.Bind(layout);
    EXPECT_TRUE(layout.DrawPlot(&draw.dc, nullptr, nullptr));
    const CViewerTable& t = layout.GetTable();
    // Copies are taken now, because the name in the result is about to change and the result
    // itself to go.
    const std::string old = t.GetRowName(0);
    const std::string text = t.FormatClipboardData();
    ASSERT_FALSE(old.empty());
    // The clipboard text has to contain the old name; otherwise comparing it again at the end
    // would say nothing about names.
    ASSERT_NE(text.find(old), std::string::npos);
    // The result's first sample is renamed: the table and its plot keep the old name, a new plot
    // reads the new one.
    {
        const SNames x(*result, midXRAW);
        x.mi->SetRowName(x.mi->GetMatrix().GetStartRow(), "renamed");
    }
    CMeasPredPlot fresh;
    ASSERT_EQ(fresh.Initialize(&d.doc, 0), 0);
    EXPECT_EQ(fresh.GetRowName(0), "renamed");
    EXPECT_EQ(plot->GetRowName(0), old);
    EXPECT_EQ(t.GetRowName(0), old);
    // The result and the plot go: the built table still shows and copies what it showed.
    result.reset();
    // The document and the drawing hold bare pointers, so they are cleared as the result and the
    // plot go.
    d.doc.m_pResData = nullptr;
    draw.plots.clear();
    plot.reset();
    EXPECT_EQ(t.GetRowName(0), old);
    // The name column can be read as a cell too and gives the same text as the row name.
    EXPECT_EQ(t.GetCellText(0, 0), old);
    EXPECT_EQ(t.FormatClipboardData(), text);
}

/// A PLS1 result of nSamples samples of four X-variables and a response made from them.
std::unique_ptr<CResData> LargePls(CRawData& table, int32_t nSamples)
{
    constexpr int32_t kX = 4;
    CMatrix* m = table.GetRawDataMatrix();
    for (int32_t s = 1; s <= nSamples; ++s) {
        float y = 0.0f;
        for (int32_t v = 1; v <= kX; ++v) {
            // The values come from a formula, so every run gives the same data. The faster second
            // term keeps neighbouring samples apart, and v in both terms makes the four variables
            // differ.
            const float x = float(std::sin(0.01 * s * v) + 0.3 * std::cos(0.7 * s + v));
            m->SetValue(x, v, s, m->GetStartPln());
            y += float(v) * x;
        }
        // The response is x1 + 2 x2 + 3 x3 + 4 x4 plus a small part of 0 to 0.06 that repeats
        // every seven samples. It goes to column 5, which is the variable passed as "5" below.
        m->SetValue(y + 0.01f * float(s % 7), kX + 1, s, m->GetStartPln());
    }
    table.SetupVarDataBufs();
    auto c = std::make_unique<CResPLS1Calc>();
    c->Initialize();
    c->GetModel().SetCalibrationMethod(CM_PLS1);
    // Two components are computed so that the caller can switch from 2 to 1 and get other
    // predictions from the same result.
    c->GetModel().SetNumPCs(2);
    c->GetModel().SetCenteringMethod(MC_MEAN);
    c->GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    c->SetWarningsInMemory(true);
    // The sets are given as text ranges counted from 1: all samples, X-variables 1-4 and the
    // response 5. The model settings above have to be made before this call.
    c->InitAnalysis(&table, CSet("1-" + std::to_string(nSamples)), CSet("1-4"), CSet("5"), CSet(), CSet(),
                    CSet(), CSet());
    bool ok = false;
    {
        // The engine run lasts for this block only: it surrounds RunAnalysis and has ended before
        // ExitAnalysis is called.
        CEngineRun run(c.get(), nullptr);
        ok = c->RunAnalysis();
    }
    // Called after success and failure alike, with the outcome passed on. After a failure the
    // result is dropped and the caller gets null.
    c->ExitAnalysis(ok);
    return ok ? std::move(c) : nullptr;
}

TEST_F(ResultTablesTest, ALargeTableShowsWhatItsPlotHeldWhenBuiltAfterThePlotAndNamesChange)
{
    // Many rows: the table reads the plot's values and the result's names where they lie. The
    // plot is read anew and a sample renamed before any name was shown: the table still shows,
    // sorts and copies what the plot held when it was built, as a table of those texts does.
    constexpr int32_t kSamples = 600;
    auto raw = test::ContinuousTable({"x1", "x2", "x3", "x4", "y"}, kSamples);
    std::unique_ptr<CResData> result = LargePls(*raw, kSamples);
    ASSERT_TRUE(result);
    SDoc d(result.get(), 1, 2);
    CMeasPredPlot plot;
    ASSERT_EQ(plot.Initialize(&d.doc, 0), 0);
    ASSERT_EQ(plot.m_nRows, kSamples);
    CMeasPredLayout layout;
    std::list<CPlot*> plots{&plot};
    // There is no pane and no options here, and nothing is drawn: the table is built by GetTable,
    // and no cell text has been asked for yet.
    layout.Init(nullptr, &d.doc, &plots, nullptr);
    CViewerTable& t = layout.GetTable();
    // Only the counts are checked at this point. Reading a name or a cell of t here would defeat
    // the purpose, since the changes below have to come before the first text is fetched.
    ASSERT_EQ(t.GetRows(), kSamples);
    ASSERT_EQ(t.GetColumns(), plot.m_nCols);
    CViewerTable texts;
    texts.Initialize(plot.m_nRows, plot.m_nCols, plot.m_ColNames, false);
    texts.CreateDataTable(plot.m_nRows);
    {
        const SNames x(*result, midXRAW);
        for (int32_t r = 0; r < kSamples; ++r) {
            texts.InsertItem(r, x.Row(r), r);
            for (int32_t c = 1; c < plot.m_nCols; ++c) {
                const float f = plot.PredMeasTab(r, c - 1);
                texts.SetCellText(r, c, FormatTableCell(f));
                // The values are stored beside the texts so that this table can sort by value like
                // the one from the layout.
                texts.SetData(r, c, f);
            }
        }
        // a sample renamed, and one named as another
        x.mi->SetRowName(x.mi->GetMatrix().GetStartRow(), "zz renamed");
        // Row 1 takes the name of row 2, so the result now has two samples with the same name. A
        // table that looked its names up late would show and sort them differently.
        x.mi->SetRowName(x.mi->GetMatrix().GetStartRow() + 1, x.Row(2).c_str());
    }
    // Reading the plot again with one component overwrites its predictions, while t still has to
    // show those of two components.
    tableplots::SetSelPC(d.doc, 1);
    ASSERT_EQ(plot.Initialize(&d.doc, 0), 0);
    // Guards the test itself: if both predictions gave the same text, a table that followed the
    // plot would pass unnoticed. Value column 1 is table column 2.
    ASSERT_NE(FormatTableCell(plot.PredMeasTab(5, 1)), texts.GetCellText(5, 2));
    EXPECT_EQ(plot.GetRowName(0), "zz renamed");
    // A failed ASSERT leaves only this lambda, so the clipboard comparison is skipped but the next
    // sort is still tried.
    auto same = [&] {
        for (int32_t r = 0; r < kSamples; ++r)
            for (int32_t c = 0; c < plot.m_nCols; ++c)
                ASSERT_EQ(t.GetCellText(r, c), texts.GetCellText(r, c)) << r << "," << c;
        EXPECT_EQ(t.FormatClipboardData(), texts.FormatClipboardData());
    };
    // Column 0 is switched to sorting by text, so that sorting it orders the rows by name.
    for (CViewerTable* v : {&t, &texts})
        v->SetSortStrategy(0, SORT_TEXT);
    // Three sorts follow each other on the same tables: names forward, predicted values reversed,
    // names reversed. Each starts from the order the previous one left.
    for (const auto& [col, order] : {std::pair{0, SORT_FIRST}, {2, SORT_REVERSED}, {0, SORT_REVERSED}}) {
        for (CViewerTable* v : {&t, &texts}) {
            if (col > 0)
                v->SetSortStrategy(col, SORT_VALUE);
            v->Sort(col, order);
        }
        same();
    }
}

TEST_F(ResultTablesTest, LayoutSortsByStoredValueAndColumnZeroRestoresOrder)
{
    CPredTabPlot plot;
    plot.m_nRows = 4;
    plot.m_nCols = 3;
    plot.m_RowNames = {"s1", "s2", "s3", "s4"};
    plot.m_ColNames = {"Sample", "Predicted", "Deviation"};
    // Three value columns beside the name, although only two have headings: the third is for the
    // reference and is filled with the missing marker below.
    plot.m_PredTab.SetSize(4, 3);
    // By text "  10.000" < "   2.000" would sort otherwise.
    const float pred[] = {10.0f, 2.0f, -3.0f, 1000.5f};
    for (int32_t r = 0; r < 4; ++r) {
        plot.m_PredTab(r, 0) = pred[r];
        plot.m_PredTab(r, 1) = 0.1f * float(r);
        plot.m_PredTab(r, 2) = fMissing;
    }
    plotting_test::SDrawing draw;
    draw.plots.push_back(&plot);
    CPredTabLayout layout;
    draw.Bind(layout);
    EXPECT_TRUE(layout.DrawPlot(&draw.dc, nullptr, nullptr));
    CViewerTable& t = layout.GetTable();
    EXPECT_EQ(t.GetColumns(), 3);
    t.Sort(1, SORT_FIRST);
    // Ascending by value: -3, 2, 10 and 1000.5.
    const char* order[] = {"s3", "s2", "s1", "s4"};
    for (int32_t r = 0; r < 4; ++r)
        EXPECT_EQ(t.GetRowName(r), order[r]);
    // 1000.5 is shown in exponent form to fit ten characters, which loses its half. The order can
    // therefore not be taken from the text.
    EXPECT_EQ(t.GetCellText(3, 1), " 1.000e+03");
    t.Sort(0, SORT_FIRST);
    for (int32_t r = 0; r < 4; ++r)
        EXPECT_EQ(t.GetRowName(r), plot.m_RowNames[size_t(r)]);
    // Column 0 sorts by the order in which the rows were put in, which is why sorting it undoes
    // the sort above.
    EXPECT_EQ(t.GetSortFlag(0), SORT_ORDINAL);
    EXPECT_EQ(t.GetSortFlag(2), SORT_VALUE);
}

TEST_F(ResultTablesTest, PanesMakeTheTablePlotsAndTheirLayouts)
{
    struct Case {
        int32_t type;
        const plat::CRuntimeClass* cls;
    };
    const Case cases[] = {{PT_NUM_PREDICTION, RUNTIME_CLASS(CPredTabPlot)},
                          {PT_NUM_MEAS_PRED, RUNTIME_CLASS(CMeasPredPlot)},
                          {PT_NUM_CLASS, RUNTIME_CLASS(CClassTabPlot)},
                          {PT_NUM_CROSSCORR, RUNTIME_CLASS(CCrossCorrPlot)}};
    for (const Case& c : cases) {
        std::unique_ptr<CPlot> p = MakeRegisteredPlot(c.type);
        ASSERT_TRUE(p) << c.type;
        // Each class has one runtime class object, so comparing the addresses proves the exact
        // class and would not accept a derived one.
        EXPECT_EQ(p->GetRuntimeClass(), c.cls);
        EXPECT_EQ(p->GetType(), c.type);
        const SLayoutEntry* e = FindLayoutEntry(c.type, 0);
        ASSERT_TRUE(e && e->make) << c.type;
        // The layout made here is a temporary that is gone at the end of the statement; it has to
        // know its plot type from the start, without a pane.
        EXPECT_EQ(e->make()->m_nPlotType, c.type);
        // The class can also be found by its name, and the lookup gives the same object as the
        // type number does.
        EXPECT_EQ(plat::CRuntimeClass::FromName(c.cls->m_lpszClassName), c.cls);
    }
}

} // namespace
