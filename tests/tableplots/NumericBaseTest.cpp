// The table plot and table layout base: paging, the stored form and the table built once per
// state, told once when it fails.

#include "../plotting/LayoutFixture.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "tableplots/NumericLayout.h"
#include "tableplots/NumericPlot.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using plotting_test::SDrawing;

/// A table plot with one value column of its own.
class CTestTabPlot : public CNumericPlot {
    // Together with IMPLEMENT_SERIAL and the default constructor this lets an archive create the
    // object from its class record, which the round trip relies on.
    DECLARE_SERIAL(CTestTabPlot)

public:
    // The type is part of the stored image, and loading refuses an image whose type differs from
    // the one set here.
    CTestTabPlot() { m_nPlotType = PT_NUM_PREDICTION; }
    // Makes nRows rows named S1, S2 and so on, with the values 0, 0.5, 1.0 and upwards. The two
    // columns are the sample name and one value, so m_Values holds one number per row. The lists
    // are emptied first, so a plot can be filled again. m_sSelYVarName is left alone, which the
    // damaged-image test makes use of.
    void Fill(int32_t nRows)
    {
        m_nRows = nRows;
        m_nCols = 2;
        m_ColNames = {"Sample", "Value"};
        m_RowNames.clear();
        m_Values.clear();
        for (int32_t i = 0; i < nRows; ++i) {
            m_RowNames.push_back("S" + std::to_string(i + 1));
            m_Values.push_back(0.5f * static_cast<float>(i));
        }
        m_nNumSam = nRows;
        m_sPCName = "PC3";
        m_sMethodName = "Center";
    }
    std::vector<float> m_Values;

protected:
    // The own values come last in the image; the damaged-image test counts back from the end to
    // find their count.
    void StoreOwn(plat::CArchive& ar) const override { WriteFloats(ar, m_Values); }
    void LoadOwn(plat::CArchive& ar) override { m_Values = ReadFloats(ar); }
    // The cast holds only when both plots are of this class.
    void SwapOwn(CNumericPlot& o) override { m_Values.swap(static_cast<CTestTabPlot&>(o).m_Values); }
    // Adds the one rule the base can't check, one value per row. An image that reads without error
    // but breaks it is refused with badIndex.
    bool CheckLoaded() const override
    {
        return CNumericPlot::CheckLoaded() && m_Values.size() == static_cast<size_t>(m_nRows);
    }
};
IMPLEMENT_SERIAL(CTestTabPlot, CPlot, 1)

class COtherTabPlot : public CNumericPlot {
    DECLARE_SERIAL(COtherTabPlot)

public:
    // A second serial class, there so that a stored record can name a class other than the
    // expected one.
    COtherTabPlot() { m_nPlotType = PT_NUM_MEAS_PRED; }
};
IMPLEMENT_SERIAL(COtherTabPlot, CPlot, 1)

/// A table layout over the test plot; FillTable may throw.
class CTestTabLayout : public CNumericLayout {
public:
    // The layout number must be the same as the one passed to AssignLayout below, or an assignment
    // between two of these layouts would be taken for one between different kinds.
    CTestTabLayout()
    {
        m_nPlotType = PT_NUM_PREDICTION;
        m_nLayout = 21;
    }
    CLayout& operator=(const CLayout& src) override
    {
        return AssignLayout(src, 21, "CTestTabLayout::operator=");
    }
    CPlot* GetPlot() const override { return m_pPlot; }
    // The name passed to FirstPlotAs turns up in the internal error when the list doesn't hold
    // exactly one plot; a test looks for it.
    void InitPlotView() override
    {
        m_pPlot = FirstPlotAs<CTestTabPlot>("CTestTabLayout::InitPlotView");
        InitTableView({"Header line"});
    }
    // Counts the attempts to build the table, failed ones included, so the tests can tell a fresh
    // build from a reused table.
    int fills = 0;
    bool bThrow = false;
    // Not owned; the plot belongs to the test and has to outlive the layout.
    CTestTabPlot* m_pPlot = nullptr;

protected:
    void FillTable(CViewerTable& t) override
    {
        // Counted before the throw, so that a failing build shows up as well.
        ++fills;
        if (bThrow)
            throw std::runtime_error("broken");
        auto* p = m_pPlot ? m_pPlot : dynamic_cast<CTestTabPlot*>(m_pPlotList->front());
        // The row names reach the table through the plot passed here; the loop below fills nothing
        // but the value column.
        StartTable(t, *p);
        t.CreateDataTable(p->m_nRows);
        for (int32_t i = 0; i < p->m_nRows; ++i) {
            // Column 0 is the sample name, so the values go to column 1, once as text and once as
            // a number.
            t.SetCellText(i, 1, std::to_string(p->m_Values[static_cast<size_t>(i)]));
            t.SetData(i, 1, p->m_Values[static_cast<size_t>(i)]);
        }
    }
};

// Writes the class record along with the data, for reading back with ReadNewObject. StoreData
// below writes the data alone, for loading into a plot that already exists.
std::vector<uint8_t> StoreObject(const CPlot& p)
{
    plat::CMemFile f;
    plat::CArchive ar(&f, plat::CArchive::store);
    ar.WriteObject(&p);
    // Closed before the bytes are taken, so that the file holds everything written.
    ar.Close();
    return f.Data();
}

std::vector<uint8_t> StoreData(CPlot& p)
{
    plat::CMemFile f;
    plat::CArchive ar(&f, plat::CArchive::store);
    p.Serialize(ar);
    ar.Close();
    return f.Data();
}

void LoadData(CPlot& p, const std::vector<uint8_t>& bytes)
{
    plat::CMemFile f(bytes);
    plat::CArchive ar(&f, plat::CArchive::load);
    p.Serialize(ar);
}

TEST(NumericPlotPaging, PagesAcrossValueColumnsAndDownRows)
{
    struct Case {
        int32_t rows, cols, lines, cells, pages, rpp, cpp;
    };
    // Four lines of a page are not available for rows and one cell goes to the name column: 10
    // lines and 8 cells leave 6 rows and 7 value columns. 20 rows then need 4 blocks and the 8
    // value columns 2, which makes 8 pages. Both numbers are at least 1, so 4 lines still give one
    // row a page, and an empty table still has one page.
    const Case cases[] = {
        {20, 9, 10, 8, 8, 6, 7},                                  // 4 row blocks x 2 column blocks
        {1, 2, 10, 8, 1, 6, 7},                                   // one value column: one page
        {1, 2, 100, 50, 1, 96, 49},  {20, 9, 4, 8, 20 * 2, 1, 7}, // no room for a row: one row a page
        {20, 9, 10, 1, 4 * 8, 6, 1},                              // one cell a page: one value column a page
        {0, 0, 10, 8, 1, 6, 7},
    };
    for (const Case& c : cases) {
        CTestTabPlot p;
        p.m_nRows = c.rows;
        p.m_nCols = c.cols;
        // This call comes first because it sets the rows and columns per page that the next two
        // checks read.
        EXPECT_EQ(p.GetNoOfPages(c.lines, c.cells), c.pages) << c.rows << "x" << c.cols << " " << c.lines;
        EXPECT_EQ(p.GetRowsPerPage(), c.rpp);
        EXPECT_EQ(p.GetColsPerPage(), c.cpp);
    }
}

TEST(NumericPlotArchive, RoundTripsNamesCountsAndOwnValues)
{
    // Covers the empty table, a small one, and a count above 65535, which does not fit in 16 bits.
    for (int32_t nRows : {0, 3, 70000}) {
        CTestTabPlot a;
        a.Fill(nRows);
        // Gives the source plot a page size of 6 rows; without it the check below that paging is
        // not stored would prove nothing.
        a.GetNoOfPages(10, 8);
        const std::vector<uint8_t> bytes = StoreObject(a);
        plat::CMemFile f(bytes);
        plat::CArchive ar(&f, plat::CArchive::load);
        // The archive hands over a new object, and the smart pointer frees it even when an
        // assertion leaves the test early.
        std::unique_ptr<plat::CObject> o(ar.ReadNewObject(RUNTIME_CLASS(CTestTabPlot)));
        auto* b = dynamic_cast<CTestTabPlot*>(o.get());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->m_nRows, nRows);
        EXPECT_EQ(b->m_nCols, 2);
        EXPECT_EQ(b->m_RowNames, a.m_RowNames);
        EXPECT_EQ(b->m_ColNames, a.m_ColNames);
        EXPECT_EQ(b->m_Values, a.m_Values);
        EXPECT_EQ(b->m_nNumSam, nRows);
        EXPECT_EQ(b->m_sPCName, "PC3");
        EXPECT_EQ(b->GetMethodName(), "Center");
        EXPECT_EQ(b->GetType(), PT_NUM_PREDICTION);
        EXPECT_EQ(b->GetRowsPerPage(), 0); // paging is not stored
        if (nRows > 0) {
            EXPECT_EQ(b->GetRowName(nRows - 1), "S" + std::to_string(nRows));
        }
    }
}

TEST(NumericPlotArchive, DamagedImageIsAFileErrorAndLeavesThePlot)
{
    CTestTabPlot src;
    src.Fill(4);
    const std::vector<uint8_t> good = StoreData(src);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t cause;
    };
    std::vector<Case> cases;
    // Cut short anywhere in the block.
    cases.push_back(
        {"cut", std::vector<uint8_t>(good.begin(), good.end() - 3), plat::CArchiveException::endOfFile});
    // A value count beyond the bytes left (the last count of the image: 4 floats follow it).
    {
        std::vector<uint8_t> b = good;
        // Steps back over 4 floats of 4 bytes and the 2-byte count in front of them.
        const size_t at = b.size() - 4 * 4 - 2;
        // The low byte comes first, so the count becomes 240. That asks for 960 bytes where 16 are
        // left.
        b[at] = 0xF0;
        b[at + 1] = 0x00;
        cases.push_back({"count", b, plat::CArchiveException::endOfFile});
    }
    // Fewer values than rows: sizes disagree.
    {
        CTestTabPlot shortPlot;
        shortPlot.Fill(4);
        // Leaves 3 values for 4 rows. The image is complete and reads to its end, so only
        // CheckLoaded can refuse it.
        shortPlot.m_Values.pop_back();
        cases.push_back({"sizes", StoreData(shortPlot), plat::CArchiveException::badIndex});
    }
    // The image of another table plot type.
    {
        CTestTabPlot other;
        other.Fill(4);
        // Changed after filling, so the type is the only difference from a good image.
        other.m_nPlotType = PT_NUM_CLASS;
        cases.push_back({"type", StoreData(other), plat::CArchiveException::badIndex});
    }
    for (const Case& c : cases) {
        CTestTabPlot target;
        // Two rows against the four of the images, so that a partly applied load would show in the
        // sizes below.
        target.Fill(2);
        target.m_sSelYVarName = "keep";
        // Caught by hand because the cause is checked as well as the exception type.
        try {
            LoadData(target, c.bytes);
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const plat::CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.what;
        }
        EXPECT_EQ(target.m_nRows, 2) << c.what;
        EXPECT_EQ(target.m_RowNames.size(), 2u) << c.what;
        EXPECT_EQ(target.m_Values.size(), 2u) << c.what;
        EXPECT_EQ(target.m_sSelYVarName, "keep") << c.what;
    }
}

TEST(NumericPlotArchive, WrongClassRecordIsAFileError)
{
    COtherTabPlot other;
    const std::vector<uint8_t> bytes = StoreObject(other);
    plat::CMemFile f(bytes);
    plat::CArchive ar(&f, plat::CArchive::load);
    try {
        // The delete frees the object in case the read succeeds against expectation.
        delete ar.ReadNewObject(RUNTIME_CLASS(CTestTabPlot));
        ADD_FAILURE() << "no exception";
    } catch (const plat::CArchiveException& e) {
        EXPECT_EQ(e.m_cause, plat::CArchiveException::badClass);
    }
}

// Shared setup: a plot of 5 rows, drawn without the identification line. Members are destroyed in
// reverse order, so the layout goes before the plot and the drawing it was bound to.
struct TableLayoutTest : testing::Test {
    TableLayoutTest()
    {
        plot.Fill(5);
        d.plots.push_back(&plot);
        d.opt.Set_bShowPlotID(false);
        d.Bind(layout);
    }
    SDrawing d;
    CTestTabPlot plot;
    CTestTabLayout layout;
};

TEST_F(TableLayoutTest, BuildsOnceAndPlacesTheTableBelowTheHeader)
{
    EXPECT_TRUE(layout.DrawPlot(&d.dc, nullptr, nullptr));
    EXPECT_TRUE(layout.DrawPlot(&d.dc, nullptr, nullptr));
    // The second draw uses the table built by the first.
    EXPECT_EQ(layout.fills, 1);
    EXPECT_TRUE(d.HasText("Header line"));
    EXPECT_FLOAT_EQ(layout.m_fPIDHeight, 0.0f);
    SDevRect rc;
    ASSERT_TRUE(layout.GetTableRect(rc));
    EXPECT_GT(rc.top, 0);
    EXPECT_EQ(rc.bottom, 300); // no identification line
    EXPECT_EQ(layout.GetTable().GetRows(), 5);
    EXPECT_EQ(layout.GetTable().GetRowName(4), "S5");
    // The size is counted as 64 bytes for each cell: 5 rows x 2 columns x 64 = 640.
    EXPECT_EQ(layout.GetClipboardDataSize(), 5 * 2 * 64);
    const std::string text = layout.FormatClipboardData();
    // The first 13 characters are the heading line: 6 + 5 letters, a tab and a line end.
    EXPECT_EQ(text.substr(0, 13), "Sample\tValue\n");

    // An assignment from the same kind builds anew; another kind is an internal error.
    CTestTabLayout other;
    d.Bind(other);
    const uint32_t v = layout.GetTableVersion();
    // The cast picks the virtual operator that takes a CLayout. A plain assignment between two
    // CTestTabLayout objects would choose the implicit copy assignment and go past the check of
    // the layout number.
    static_cast<CLayout&>(layout) = other;
    EXPECT_TRUE(layout.DrawPlot(&d.dc, nullptr, nullptr));
    EXPECT_EQ(layout.fills, 2);
    EXPECT_GT(layout.GetTableVersion(), v);
    CTestTabLayout wrong;
    wrong.m_nLayout = 22;
    // Lets the test run on after the internal error, which is then counted below.
    d.hooks.SetContinueOnInternalError(true);
    static_cast<CLayout&>(layout) = wrong;
    EXPECT_EQ(d.hooks.internalErrors.size(), 1u);
}

TEST_F(TableLayoutTest, ShowPlotIDReservesTheBand)
{
    d.opt.Set_bShowPlotID(true);
    EXPECT_TRUE(layout.DrawPlot(&d.dc, nullptr, nullptr));
    // The band for the identification line is 1.1 character heights, taken off the bottom of the
    // table's area.
    EXPECT_NEAR(layout.m_fPIDHeight, 1.1f * layout.m_fCharHeight, 1e-6);
    SDevRect rc;
    ASSERT_TRUE(layout.GetTableRect(rc));
    EXPECT_LT(rc.bottom, 300);
}

TEST_F(TableLayoutTest, PlotListMustHoldOnePlot)
{
    d.hooks.SetContinueOnInternalError(true);
    CTestTabPlot second;
    d.plots.push_back(&second);
    // The return value is left unchecked here; what counts is that the second plot is reported.
    layout.DrawPlot(&d.dc, nullptr, nullptr);
    ASSERT_FALSE(d.hooks.internalErrors.empty());
    EXPECT_NE(d.hooks.internalErrors[0].find("CTestTabLayout::InitPlotView"), std::string::npos);
    d.plots.clear();
    // Cleared so that entry 0 below comes from the draw with the empty list.
    d.hooks.internalErrors.clear();
    EXPECT_FALSE(layout.DrawPlot(&d.dc, nullptr, nullptr));
    ASSERT_FALSE(d.hooks.internalErrors.empty());
    EXPECT_NE(d.hooks.internalErrors[0].find("CNumericLayout::DrawPlot 2"), std::string::npos);
}

TEST_F(TableLayoutTest, AFailureIsToldOnceThenShownInThePane)
{
    layout.bThrow = true;
    EXPECT_FALSE(layout.DrawPlot(&d.dc, nullptr, nullptr));
    EXPECT_FALSE(layout.DrawPlot(&d.dc, nullptr, nullptr));
    EXPECT_FALSE(layout.DrawPlot(&d.dc, nullptr, nullptr));
    ASSERT_EQ(d.hooks.boxes.size(), 1u);
    EXPECT_NE(d.hooks.boxes[0].text.find("Unable to complete drawing"), std::string::npos);
    // The two later draws don't try to build again; they only show the stored failure.
    EXPECT_EQ(layout.fills, 1);
    EXPECT_TRUE(d.HasText("Unable to complete drawing"));
    EXPECT_TRUE(layout.HasFailed());
    // A failed build leaves an empty table, not a partly filled one.
    EXPECT_EQ(layout.GetTable().GetRows(), 0);
    // A change of state tries again (and tells again).
    layout.ResetTable();
    EXPECT_FALSE(layout.DrawPlot(&d.dc, nullptr, nullptr));
    EXPECT_EQ(d.hooks.boxes.size(), 2u);
    // Removing the cause is not enough, because the layout remembers the failure until ResetTable
    // is called.
    layout.bThrow = false;
    layout.ResetTable();
    EXPECT_TRUE(layout.DrawPlot(&d.dc, nullptr, nullptr));
    EXPECT_EQ(layout.GetTable().GetRows(), 5);
}

TEST_F(TableLayoutTest, FullScreenSwitchBuildsAnew)
{
    EXPECT_TRUE(layout.DrawPlot(&d.dc, nullptr, nullptr));
    d.pane.state.m_bFullScreen = true;
    EXPECT_TRUE(layout.DrawPlot(&d.dc, nullptr, nullptr));
    // The full-screen state is part of what the table was built for, so the switch forces a second
    // build, while the next draw in the same state reuses it.
    EXPECT_EQ(layout.fills, 2);
    EXPECT_TRUE(layout.DrawPlot(&d.dc, nullptr, nullptr));
    EXPECT_EQ(layout.fills, 2);
}

TEST(TableLayoutPrint, PrintsTheCurrentPageIntoThePrintRect)
{
    SDrawing d(800, 1000, true);
    CTestTabPlot plot;
    plot.Fill(60);
    d.plots.push_back(&plot);
    CTestTabLayout layout;
    d.Bind(layout);
    // 24 lines leave 20 rows a page, so 60 rows take 3 pages. The call also sets the page size the
    // printout uses, so it has to come before the draw.
    EXPECT_EQ(plot.GetNoOfPages(24, 8), 3);
    // Pages count from 1: page 2 holds rows 21 to 40, and the names just outside that range must
    // be missing.
    layout.SetPrintPage(2);
    EXPECT_TRUE(layout.DrawPlot(&d.dc, nullptr, nullptr));
    EXPECT_TRUE(d.HasText("S21"));
    EXPECT_TRUE(d.HasText("S40"));
    EXPECT_FALSE(d.HasText("S20"));
    EXPECT_FALSE(d.HasText("S41"));
    // The table's place on the screen is the screen drawing's, also after a printout.
    SDrawing screen;
    screen.plots.push_back(&plot);
    screen.Bind(layout);
    EXPECT_TRUE(layout.DrawPlot(&screen.dc, nullptr, nullptr));
    SDevRect before, after;
    ASSERT_TRUE(layout.GetTableRect(before));
    // The same layout goes back to the print surface, so that a printout overwriting the screen
    // rectangle would be noticed.
    d.Bind(layout);
    EXPECT_TRUE(layout.DrawPlot(&d.dc, nullptr, nullptr));
    ASSERT_TRUE(layout.GetTableRect(after));
    EXPECT_EQ(before, after);
    // 300 is the height of the screen pane; a rectangle taken from the 1000-pixel print page could
    // reach beyond it.
    EXPECT_LE(after.bottom, 300);
}

} // namespace
