// The analysis-of-variance, effects overview and detailed effects tables: cell texts, symbols,
// the COSCIND display, tables read from results of the calculators, and their archives.

#include "../plotting/LayoutFixture.h"
#include "DesignFixture.h"

#include "base/MissingValue.h"
#include "numeric/Text.h"
#include "platform/Exceptions.h"
#include "plotting/PaneFactories.h"
#include "support/ScriptedHooks.h"
#include "tableplots/DesignTables.h"
#include "tableplots/TablePlots.h"

#include <gtest/gtest.h>

using namespace design_test;

namespace {

std::vector<uint8_t> Store(CPlot& p)
{
    plat::CMemFile f;
    plat::CArchive ar(&f, plat::CArchive::store);
    p.Serialize(ar);
    ar.Close();
    return f.Data();
}

void Load(CPlot& p, const std::vector<uint8_t>& bytes)
{
    plat::CMemFile f(bytes);
    plat::CArchive ar(&f, plat::CArchive::load);
    p.Serialize(ar);
}

/// The table a layout builds for one plot.
struct STable {
    explicit STable(CPlot* p, int32_t nWidth = 400) : d(nWidth, 300) { d.plots.push_back(p); }
    CViewerTable& Draw(CLayout& l, CNumericLayout& n)
    {
        d.Bind(l);
        EXPECT_TRUE(l.DrawPlot(&d.dc, nullptr, nullptr)) << d.hooks.LastInternalError();
        return n.GetTable();
    }
    plotting_test::SDrawing d;
};

} // namespace

TEST(DesignTables, CellTexts)
{
    struct Case {
        float value;
        bool bInteger, bPValue;
        std::string text;
    };
    const Case cases[] = {
        {4.6f, true, false, "  5"},
        {fMissing, true, false, "   "},
        {0.00004f, false, true, "0.0000"},
        {0.05f, false, true, "0.0500"},
        {fMissing, false, true, "     m"},
        {1.234f, false, false, "     1.234"},
        {-1000.0f, false, false, " -1000.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesignCellText(c.value, c.bInteger, c.bPValue), c.text) << c.value;
    EXPECT_EQ(DesignCellText(fMissing, false, false).size(), 10u);
    EXPECT_EQ(DesignCellText(fMissing, false, false).back(), 'm');
}

TEST(DesignTables, SignificanceSymbols)
{
    struct Case {
        float p, sign;
        bool bSigned;
        const char* text;
    };
    const Case cases[] = {
        {0.05f, 1, true, "NS "},    {0.01f, 1, true, "+  "},   {0.01f, -1, true, "-  "},
        {0.001f, 2, true, "++ "},   {0.001f, -2, true, "-- "}, {0.0009f, 0, true, "+++"},
        {0.0009f, -1, true, "---"}, {0.02f, 1, false, "*  "},  {0.0001f, -1, false, "***"},
        {fMissing, 1, true, "   "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SignificanceSymbol(c.p, c.sign, c.bSigned), c.text) << c.p << " " << c.sign;
}

TEST(DesignTables, CoscindDisplay)
{
    // A small effect at p 0.002, then larger effects at p 0.3: all show 0.5 %.
    EXPECT_EQ(CoscindColumn({"A", "B", "C"}, {0.9f, 0.1f, 0.5f}, {0.3f, 0.002f, 0.3f}, 2),
              (std::vector<std::string>{"B  0.5%", "C  0.5%", "A  0.5%"}));
    // Ties keep row order; a missing p-value shows NS and leaves the minimum alone.
    EXPECT_EQ(CoscindColumn({"AB", "A", "B"}, {-0.5f, 0.5f, 2.0f}, {fMissing, 0.04f, 0.2f}, 3),
              (std::vector<std::string>{"AB    NS", "A     5%", "B     5%"}));
    const std::pair<float, const char*> levels[] = {
        {0.05f, "   NS"}, {0.01f, "   5%"}, {0.005f, "   1%"}, {0.001f, " 0.5%"}, {0.0009f, " 0.1%"}};
    for (const auto& [p, s] : levels)
        EXPECT_EQ(CoscindLevel(p), s) << p;
}

TEST(DesignTables, AnovaTableOfAMultiLevelResult)
{
    test::ScriptedHooks hooks;
    auto res = ToothGrowth();
    ASSERT_TRUE(res);
    CDocData doc;
    Choose(doc, res.get(), 0, 1);
    CANOVATabPlot p;
    ASSERT_EQ(p.Initialize(&doc, 0), 0) << hooks.LastInternalError();
    ASSERT_GE(p.m_nRows, 8);
    const std::vector<std::string> head(p.m_RowNames.begin(), p.m_RowNames.begin() + 5);
    EXPECT_EQ(head, (std::vector<std::string>{"Summary", "Model", "Error", "Adjusted Total", "Variable"}));
    // One row per X term after the intercept row (when there is one), and nothing else.
    EXPECT_EQ(p.m_nFirstVarRow, p.m_bANOVATab0 ? 6 : 5);
    EXPECT_EQ(p.m_nRows, p.m_nFirstVarRow + 3 + (p.m_bModCheck ? 6 : 0) + (p.m_bLackOfFit ? 4 : 0));
    EXPECT_EQ(p.m_RowNames[size_t(p.m_nFirstVarRow)].substr(0, 4), "supp");
    EXPECT_EQ(p.m_sSelYVarName, "len");
    // The error row's F-ratio and p-value stay blank; degrees of freedom print as integers.
    const std::vector<std::string> error = p.RowTexts(2);
    EXPECT_EQ(error[1], " 54");
    EXPECT_EQ(error[3], "  ");
    EXPECT_EQ(error[4], "  ");
    EXPECT_TRUE(p.RowTexts(0)[0].empty());
    EXPECT_EQ(p.m_ColNames[5], "p-value");
    // Without coefficients or a stationary point: six columns.
    EXPECT_EQ(p.m_nCols, 6);

    // The table layout shows the same texts.
    STable t(&p);
    CANOVATabLayout l;
    CViewerTable& table = t.Draw(l, l);
    EXPECT_EQ(table.GetRows(), p.m_nRows);
    EXPECT_EQ(table.GetCellText(2, 2), " 54");
    EXPECT_EQ(table.GetRowName(1), "Model");

    // Archive round trip; a damaged image changes nothing.
    CANOVATabPlot q;
    const std::vector<uint8_t> bytes = Store(p);
    Load(q, bytes);
    EXPECT_EQ(q.m_RowNames, p.m_RowNames);
    EXPECT_EQ(q.m_ANOVATable, p.m_ANOVATable);
    EXPECT_EQ(q.m_nFirstVarRow, p.m_nFirstVarRow);
    EXPECT_EQ(q.m_nSummaryRow, 0);
    EXPECT_EQ(q.m_nVariableRow, 4);
    EXPECT_THROW(Load(q, std::vector<uint8_t>(bytes.begin(), bytes.end() - 5)), plat::CArchiveException);
    EXPECT_EQ(q.m_ANOVATable, p.m_ANOVATable);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(DesignTables, StationaryPointAndHeaderTexts)
{
    CANOVATabPlot p;
    p.m_nStatPointType = 3;
    p.m_nStatPointCol = 6;
    p.m_ColNames.resize(8);
    p.m_fStatPointValue = 12.5f;
    p.m_bMultCorrVal = true;
    p.m_fMultCorrVal = 0.5f;
    p.SetHeaderTexts();
    EXPECT_EQ(p.m_ColNames[7], "Saddle Point");
    EXPECT_EQ(
        p.m_HeaderLabels,
        (std::vector<std::string>{"Multiple Correlation: ", "R-Square: ", "Predicted Saddle Point Value: "}));
    EXPECT_EQ(p.m_HeaderValues, (std::vector<std::string>{"0.500 (val)", "0.250 (val)", "12.500"}));
    // Paging: 3 header lines, 30 lines and 80 columns a page: 25 rows a page.
    p.m_nRows = 40;
    p.m_nCols = 8;
    EXPECT_EQ(p.GetNoOfPages(30, 80), 2);
    EXPECT_EQ(p.GetRowsPerPage(), 25);
}

TEST(DesignTables, EffectsOverviewOfATwoLevelResult)
{
    test::ScriptedHooks hooks;
    for (bool bKeepOut : {false, true}) {
        auto res = TwoByTwo(5, bKeepOut);
        ASSERT_TRUE(res) << hooks.LastInternalError();
        CDocData doc;
        Choose(doc, res.get(), 0, 1, 4, STM_CENTER);
        CEffOvwPlot p;
        ASSERT_EQ(p.Initialize(&doc, 0), 0) << hooks.LastInternalError();
        EXPECT_EQ(p.GetResTyp(), eAOE_2);
        // Kept-out responses get no column.
        EXPECT_EQ(p.m_nNoOfYVars, bKeepOut ? 1 : 2);
        EXPECT_EQ(p.m_nCols, p.m_nNoOfYVars + 1);
        EXPECT_EQ(p.m_ColNames[0], "Variable");
        EXPECT_EQ(p.m_ColNames[1], "y1");
        EXPECT_EQ(p.m_nRows, 3);
        EXPECT_EQ(p.GetMethodName(), "Center");
        for (int32_t r = 0; r < 3; ++r)
            EXPECT_EQ(p.FormatCell(r, 0), SignificanceSymbol(p.ValEff(r, 0), p.Effects(r, 0), true));
        STable t(&p);
        CEffOvwLayout l;
        CViewerTable& table = t.Draw(l, l);
        EXPECT_EQ(table.GetCellText(0, 1), p.FormatCell(0, 0));
        EXPECT_TRUE(t.d.HasText("Significance Testing Method: Center"));
    }
    // COSCIND: one sorted list per response, no row-name column.
    auto res = TwoByTwo(0);
    ASSERT_TRUE(res);
    CDocData doc;
    Choose(doc, res.get(), 0, 1, 4, STM_COSCIND);
    CEffOvwPlot p;
    ASSERT_EQ(p.Initialize(&doc, 0), 0);
    EXPECT_EQ(p.GetResTyp(), eAOE_2C);
    EXPECT_EQ(p.m_ColNames[0], " ");
    STable t(&p);
    CEffOvwLayout l;
    CViewerTable& table = t.Draw(l, l);
    EXPECT_FALSE(table.HasRowNames());
    const std::string first = table.GetCellText(0, 1);
    size_t nWidth = 0;
    for (const std::string& n : p.m_RowNames)
        nWidth = std::max(nWidth, n.size());
    // Every entry: the name padded to the longest one, then the level.
    EXPECT_EQ(first.size(), nWidth + 5);
    CEffOvwPlot q;
    Load(q, Store(p));
    EXPECT_EQ(q.m_Effects, p.m_Effects);
    EXPECT_EQ(q.GetResTyp(), eAOE_2C);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(DesignTables, DetailedEffectsHeadingsAndOrder)
{
    test::ScriptedHooks hooks;
    struct Case {
        int nCentre;
        int32_t nMethod;
        const char* stat;
        const char* p;
    };
    const Case cases[] = {{0, STM_COSCIND, "Psi-value", "COSCIND p"}, {5, STM_CENTER, "F-ratio", "p-value"}};
    for (const Case& c : cases) {
        auto res = TwoByTwo(c.nCentre);
        ASSERT_TRUE(res);
        CDocData doc;
        Choose(doc, res.get(), 0, 1, 4, c.nMethod);
        CDetEffPlot p;
        ASSERT_EQ(p.Initialize(&doc, 0), 0) << hooks.LastInternalError();
        EXPECT_EQ(p.m_ColNames, (std::vector<std::string>{"Variable", "Effect", c.stat, c.p}));
        EXPECT_EQ(p.m_HeaderLabels.size(), 3u);
        STable t(&p);
        CDetEffLayout l;
        CViewerTable& table = t.Draw(l, l);
        ASSERT_EQ(table.GetRows(), 3);
        std::vector<float> shown;
        for (int32_t r = 0; r < 3; ++r)
            shown.push_back(std::fabs(p.DetEff(table.GetRowOrdinal(r), 0)));
        if (c.nMethod == STM_COSCIND)
            EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "ascending |effect|";
        else
            for (int32_t r = 0; r < 3; ++r)
                EXPECT_EQ(table.GetRowOrdinal(r), r);
        CDetEffPlot q;
        Load(q, Store(p));
        EXPECT_EQ(q.m_DetEff, p.m_DetEff);
        EXPECT_EQ(q.m_ColNames, p.m_ColNames);
    }
    // A missing correlation shows "m" for it and its square.
    CDetEffPlot p;
    p.m_fMultCorr = fMissing;
    p.m_fPValCurv = 0.25f;
    p.MakeHeaderTexts();
    EXPECT_EQ(p.m_HeaderValues, (std::vector<std::string>{"m", "m", "0.250"}));
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(DesignTables, RegisteredWithThePane)
{
    RegisterTablePlots();
    for (int32_t t :
         {PT_NUM_ANOVA, PT_NUM_EFF_OVERVIEW, PT_NUM_EFF_DETAIL, PT_MULT_COMP, PT_MAIN_EFF, PT_INT_EFF})
        EXPECT_TRUE(IsPlotTypeImplemented(t)) << t;
}

TEST(DesignTables, AnovaTableOfAResponseSurface)
{
    test::ScriptedHooks hooks;
    auto res = ResponseSurface();
    ASSERT_TRUE(res) << hooks.LastInternalError();
    for (bool bOld : {false, true}) {
        const int32_t nFormat = res->GetFormatNumber();
        if (bOld)
            res->SetFormatNumber(5);
        CDocData doc;
        Choose(doc, res.get(), 0, 1);
        CANOVATabPlot p;
        ASSERT_EQ(p.Initialize(&doc, 0), 0) << hooks.LastInternalError();
        res->SetFormatNumber(nFormat);
        ASSERT_TRUE(p.m_bModCheck);
        const auto at = [&](int32_t r) { return p.m_RowNames[size_t(r)]; };
        std::vector<std::string> check;
        for (int32_t r = p.m_nModCheckRow; r < p.m_nModCheckRow + (bOld ? 4 : 6); ++r)
            check.push_back(at(r));
        const std::vector<std::string> expected =
            bOld ? std::vector<std::string>{"Model Check", "Linear", "Quadratic", "Error"}
                 : std::vector<std::string>{"Model Check", "Main", "Int", "Int + Squ", "Squ", "Error"};
        EXPECT_EQ(check, expected);
        // Blank tests in the first and the last row of the section.
        EXPECT_TRUE(p.IsBlankTestCell(p.m_nModCheckRow + 1));
        EXPECT_TRUE(p.IsBlankTestCell(p.m_nModCheckRow + (bOld ? 3 : 5)));
        EXPECT_FALSE(p.IsBlankTestCell(p.m_nModCheckRow + 2));
        // The intercept and five term rows, the coefficient and standard-error columns.
        EXPECT_TRUE(p.m_bANOVATab0);
        EXPECT_EQ(at(5), "Intercept");
        EXPECT_EQ(p.m_nFirstVarRow, 6);
        EXPECT_TRUE(p.m_bBCoeff);
        EXPECT_EQ(p.m_ColNames[size_t(p.m_nBCoeffCol) + 1], "B-coefficients");
        if (p.m_bLackOfFit) {
            EXPECT_EQ(at(p.m_nLackOfFitRow + 2), "Pure Error");
        }
        // A stationary point gives its column and header line; only the main variables' rows
        // have a coordinate.
        if (p.m_nStatPointType != 0) {
            EXPECT_EQ(p.m_ColNames[size_t(p.m_nStatPointCol) + 1], p.m_sStatPointName + " Point");
            EXPECT_FALSE(p.RowTexts(p.m_nFirstVarRow)[size_t(p.m_nStatPointCol)].empty());
            EXPECT_TRUE(p.RowTexts(p.m_nFirstVarRow + 2)[size_t(p.m_nStatPointCol)].empty());
        }
    }
    // The effects overview of a response surface: symbols signed by the coefficients.
    CDocData doc;
    Choose(doc, res.get(), 0, 1);
    CEffOvwPlot o;
    ASSERT_EQ(o.Initialize(&doc, 0), 0);
    EXPECT_EQ(o.GetResTyp(), eRS);
    EXPECT_EQ(o.m_nRows, 5);
    EXPECT_EQ(o.FormatCell(0, 0), SignificanceSymbol(o.ValEff(0, 0), o.BCoeff(0, 0), true));
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(DesignTables, HeaderBlockAtTheTopRight)
{
    test::ScriptedHooks hooks;
    CDetEffPlot p;
    p.m_nRows = 1;
    p.m_nCols = 4;
    p.m_RowNames = {"A"};
    p.m_ColNames = {"Variable", "Effect", "F-ratio", "p-value"};
    p.m_DetEff = {1.0f, 2.0f, 0.5f};
    p.m_sMethodName = "HOIE";
    p.m_fMultCorr = 0.9f;
    p.m_fPValCurv = 0.1f;
    p.MakeHeaderTexts();
    // Wide enough for the method line left of the block.
    STable t(&p, 800);
    CDetEffLayout l;
    t.Draw(l, l);
    const std::vector<plotting_test::Rec> texts = t.d.Texts();
    const plotting_test::Rec* corr = nullptr;
    const plotting_test::Rec* method = nullptr;
    for (const auto& r : texts) {
        if (r.text == "Multiple Correlation: 0.900")
            corr = &r;
        if (r.text == "Significance Testing Method: HOIE")
            method = &r;
    }
    ASSERT_NE(corr, nullptr);
    ASSERT_NE(method, nullptr);
    // The block ends half a character from the right edge; the method line is at the left, two
    // lines down.
    EXPECT_GT(corr->pts[0].x, 500);
    EXPECT_LT(method->pts[0].x, 20);
    EXPECT_NEAR(method->pts[0].y - corr->pts[0].y, 2 * 13, 2);
    EXPECT_TRUE(t.d.HasText("R-Square: 0.810"));
    // In a narrow pane the method line gives way; the block stays.
    STable n(&p, 400);
    CDetEffLayout ln;
    n.Draw(ln, ln);
    EXPECT_FALSE(n.d.HasText("Significance Testing Method: HOIE"));
    EXPECT_TRUE(n.d.HasText("Multiple Correlation: 0.900"));
}

TEST(DesignTables, LayoutCodesAndCheckTags)
{
    struct Case {
        std::unique_ptr<CNumericLayout> (*make)();
        std::unique_ptr<CPlot> (*plot)();
        int32_t nPlotType, nLayout;
        const char* sClass;
    };
    const Case cases[] = {
        {[] { return std::unique_ptr<CNumericLayout>(new CANOVATabLayout); },
         [] { return std::unique_ptr<CPlot>(new CANOVATabPlot); }, PT_NUM_ANOVA, PL_NUM_ANOVA,
         "CANOVATabLayout"},
        {[] { return std::unique_ptr<CNumericLayout>(new CEffOvwLayout); },
         [] { return std::unique_ptr<CPlot>(new CEffOvwPlot); }, PT_NUM_EFF_OVERVIEW, PL_NUM_EFF_OVERVIEW,
         "CEffOvwLayout"},
        {[] { return std::unique_ptr<CNumericLayout>(new CDetEffLayout); },
         [] { return std::unique_ptr<CPlot>(new CDetEffPlot); }, PT_NUM_EFF_DETAIL, PL_NUM_EFF_DETAIL,
         "CDetEffLayout"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.sClass);
        const std::unique_ptr<CNumericLayout> l = c.make();
        EXPECT_EQ(l->m_nPlotType, c.nPlotType);
        EXPECT_EQ(l->m_nLayout, c.nLayout);
        EXPECT_EQ(l->GetPlot(), nullptr);

        // A layout of the same code is taken; one of another code is refused under the class name.
        plotting_test::SDrawing d;
        d.hooks.SetContinueOnInternalError(true);
        CLayout& target = *l;
        const std::unique_ptr<CNumericLayout> same = c.make();
        target = static_cast<const CLayout&>(*same);
        EXPECT_TRUE(d.hooks.internalErrors.empty()) << d.hooks.LastInternalError();
        const std::unique_ptr<CNumericLayout> other = cases[(i + 1) % std::size(cases)].make();
        target = static_cast<const CLayout&>(*other);
        ASSERT_EQ(d.hooks.internalErrors.size(), 1u);
        EXPECT_NE(d.hooks.LastInternalError().find(std::string(c.sClass) + "::operator="), std::string::npos);
        EXPECT_EQ(l->m_nLayout, c.nLayout);

        // Asked for its table before the first drawing with a plot of another class in the pane: the
        // check is told under the class name and no table is filled.
        const std::unique_ptr<CPlot> wrong = cases[(i + 1) % std::size(cases)].plot();
        d.plots = {wrong.get()};
        d.Bind(*l);
        EXPECT_EQ(l->GetTable().GetRows(), 0);
        ASSERT_EQ(d.hooks.internalErrors.size(), 2u);
        EXPECT_NE(d.hooks.LastInternalError().find(std::string(c.sClass) + "::FillTable 1"),
                  std::string::npos);
        EXPECT_EQ(l->GetPlot(), nullptr);
    }
}
