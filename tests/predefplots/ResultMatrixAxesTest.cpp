// The result plots drawn as matrices: each axis title names the elements along that axis, in
// every matrix layout and in the numerical view (columns for the first axis, rows for the second).

#include "CalibrationRuns.h"
#include "ResultViewer.h"
#include "SelFixture.h"
#include "ViewerFixture.h"

#include "../calc/CalcFixture.h"
#include "../calc/StatsTable.h"

#include "calc/CalibrationCalc.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelPrediction.h"
#include "plotselect/SelRegression.h"
#include "plotselect/SelResiduals.h"
#include "plotting/Layout.h"
#include "plotting/Plot.h"
#include "plotting/RecordingSurface.h"
#include "plotting/SubView.h"
#include "plotting/ViewerContext.h"
#include "predefplots/DocHost.h"
#include "store/ViewerDefs.h"
#include "support/ScriptedHooks.h"
#include "tableplots/NumericLayout.h"
#include "tableplots/TablePlots.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <sstream>

namespace {

using Names = std::set<std::string>;

// The set iterates in sorted order, not in the order written, so JuicePca gives row 1 the name
// "AJ-1" and row 7 "OJ-2". The count must stay at the seven rows of that table.
const Names kJuices{"OJ-1", "OJ-2", "AJ-1", "AJ-2", "GJ-1", "GJ-2", "GJ-3"};

/// A PCA (2 components) of 7 named juices by 3 variables V1 to V3.
std::unique_ptr<CResData> JuicePca()
{
    viewer_test::RegisterClasses();
    std::vector<float> v;
    // The values are pushed variable by variable, seven rows at a time. The remainder scatters
    // them, and the product term grows with row and column, so no variable is just a shifted copy
    // of another: c = 1, r = 2 gives 17 % 11 + 0.5 * 2 = 7.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 7; ++r)
            v.push_back(static_cast<float>((r * 7 + c * 3) % 11) + 0.5f * static_cast<float>(c * r));
    // Being static, the table stays alive after the return, while the result is in use. A second
    // call destroys the table of the first, so only one result of this function should be in use
    // at a time.
    static std::unique_ptr<CRawData> table;
    table = calc_test::MakeTable(7, 3, v, std::vector<std::string>(kJuices.begin(), kJuices.end()));
    return predef_test::LeverageCalibration<CResPCACalc>(CM_PCA, 2, *table, "1-7", "1-3", "");
}

using SViewer = predef_test::SResultViewer;

// nId both names the plot and picks the side: 20 selects the X residuals, 21 the Y residuals. The
// case passes it a second time as nArg, because this function doesn't see the nId of SCase.
void Residuals(CPreViewerDoc& doc, int32_t nId)
{
    auto* r = GetSelRecordAs<CSelResidPlot>(doc, ESelRecord::Residuals);
    ASSERT_NE(r, nullptr);
    SResidGenPage page = r->GetGenPage();
    page.nPlot = 7; // "Sample and Variable Residuals"
    page.out.anPlotId = {nId, 0, 0, 0};
    page.sComponents = "1";
    // The choice of X or Y is written in two places, the page and the pane options below, and they
    // have to agree. An id other than 20 or 21 would leave both option flags off.
    page.nXYVars = nId == 20 ? 0 : 1;
    r->SetPlotSel(page);
    doc.GetSubOpt().Set_bXVariables(nId == 20);
    doc.GetSubOpt().Set_bYVariables(nId == 21);
}

// The second parameter is unused and is there so that the function fits the pointer SCase::choose.
// The dialog is taken as a copy, changed and put back, so the fields not named here keep the
// record's values.
void LeverageMatrix(CPreViewerDoc& doc, int32_t)
{
    auto* r = GetSelRecordAs<CSelLevPlot>(doc, ESelRecord::Leverage);
    ASSERT_NE(r, nullptr);
    SLeverageDlg d = r->GetDialog();
    d.out.anPlotId = {45, 0, 0, 0};
    // Asking for "2" yields a matrix over components 1 and 2: the test expects PC_01 and PC_02
    // along the second axis.
    d.sComponents = "2";
    d.nPlotType = 1;
    r->SetPlotSel(d);
}

// Meant for a model with several responses, since the matrix sets X-variables against Y-variables.
// The PLS2 case gives four by two names.
void CoefficientMatrix(CPreViewerDoc& doc, int32_t)
{
    auto* r = GetSelRecordAs<CSelRegCoefPlot>(doc, ESelRecord::RegCoef);
    ASSERT_NE(r, nullptr);
    SRegCoefDlg d = r->GetDialog();
    d.out.anPlotId = {33, 0, 0, 0};
    d.sComponents = "2";
    d.nPlotType = 1;
    r->SetPlotSel(d);
}

/// The three-way X residuals of all samples at primary variable 2 (bAtPrimary) or at secondary
/// variable 2.
void ThreeWayResiduals(CPreViewerDoc& doc, bool bAtPrimary)
{
    auto* r = GetSelRecordAs<CSelResid3DPlot>(doc, ESelRecord::Residuals3D);
    ASSERT_NE(r, nullptr);
    SResidGen3DPage page = r->GetGenPage();
    page.nPlot = 7;
    page.out.anPlotId = {20, 0, 0, 0};
    page.sComponents = "1";
    // Exactly one of the two modes is held fixed, and the other one then runs along the first
    // axis: held at a primary variable, the abscissa shows the secondary names S1 to S3. Both
    // variable fields below are "2", so the same page serves either choice.
    page.bPrimary = bAtPrimary;
    page.bSecondary = !bAtPrimary;
    page.sVariable = "2";
    page.sSecXVar = "2";
    r->SetPlotSel(page);
    doc.GetSubOpt().Set_bXVariables(true);
    doc.GetSubOpt().Set_bYVariables(false);
}

// One response and one component are fixed, which leaves a plain matrix of the primary by the
// secondary variables.
void ThreeWayCoefficients(CPreViewerDoc& doc, int32_t)
{
    auto* r = GetSelRecordAs<CSelRegCoefPlot3D>(doc, ESelRecord::RegCoef3D);
    ASSERT_NE(r, nullptr);
    SRegCoefDlg3D d = r->GetDialog();
    d.out.anPlotId = {33, 0, 0, 0};
    d.sComponents = "1";
    d.sYVar = "1";
    d.nPlotType = 1;
    d.nMatrixPair = 0; // primary against secondary
    r->SetPlotSel(d);
}

/// The matrix of a three-way prediction's X residuals of its first sample.
void PredictionResiduals(CPreViewerDoc& doc, int32_t)
{
    auto* r = GetSelRecordAs<CSelPredPlot>(doc, ESelRecord::Prediction);
    ASSERT_NE(r, nullptr);
    SPredResidPage3D page = r->GetResidPage3D();
    page.out.anPlotId = {18, 0, 0, 0};
    page.nPlot = 0;
    page.bMatrix = true;
    // Holding one sample takes the third direction out of the residuals, so what is left to draw
    // is primary against secondary variables.
    page.sSample = "1";
    page.sComponents = "2";
    page.nXYVars = 0;
    r->SetPlotSel(page);
}

/// The important-variables overview of a three-way PLS, its modes chosen by nSecondary.
void ImportantVariables(CPreViewerDoc& doc, int32_t nSecondary)
{
    auto* r = GetSelRecordAs<CSelImpVar3DPlot>(doc, ESelRecord::ImportantVariables3D);
    ASSERT_NE(r, nullptr);
    SImpVar3DDlg d = r->GetDialog();
    // Two plots are requested. The cases look at pane 1 and expect id 33, the coefficient matrix,
    // there; the axes must be the same for both values of nSecondary.
    d.out.anPlotId = {33, 70, 0, 0};
    d.sComponents = "2";
    d.sYVar = "1";
    d.nXVarMode = nSecondary;
    r->SetPlotSel(d);
}

// One row of the test: make builds the result, choose writes the selection into the viewer's
// record with nArg, and builder nBuilder then draws plot nId in pane nPane. make is a
// std::function because one case captures the temporary directory, while choose is a plain pointer
// and takes only functions and lambdas without captures.
struct SCase {
    const char* name;
    std::function<std::unique_ptr<CResData>()> make;
    void (*choose)(CPreViewerDoc&, int32_t);
    int32_t nBuilder, nId;
    std::string sFirst, sSecond; // the axis titles
    Names first, second;         // the names of the elements along each axis
    int32_t nArg = 0, nPane = 0;
};

// A text as the recording surface received it, with the first point of its record as position.
struct SText {
    std::string text;
    int32_t x, y;
};

std::string Dump(const std::vector<SText>& texts)
{
    std::ostringstream o;
    for (const SText& t : texts)
        o << " '" << t.text << "'@" << t.x << "," << t.y;
    return o.str();
}

/// The drawn texts that are among the names, in drawing order.
std::vector<SText> Of(const std::vector<SText>& texts, const Names& names)
{
    // Whole texts are compared, so the single characters of a title drawn letter by letter, such
    // as the "P" of "PCs", are not mistaken for a name like "P1".
    std::vector<SText> out;
    for (const SText& t : texts)
        if (names.count(t.text))
            out.push_back(t);
    return out;
}

/// Every name is drawn once, the names side by side along the abscissa (bAlongX) or the ordinate.
void ExpectAlong(const std::vector<SText>& texts, const Names& names, bool bAlongX, const std::string& sAxis)
{
    const std::vector<SText> drawn = Of(texts, names);
    Names seen;
    for (const SText& t : drawn)
        seen.insert(t.text);
    EXPECT_EQ(seen, names) << sAxis << ":" << Dump(texts);
    // The set above hides repetitions, so the count is needed to catch a name that is drawn twice.
    EXPECT_EQ(drawn.size(), names.size()) << sAxis << ":" << Dump(texts);
    // Names beside the ordinate are aligned on their right ends: their left ends differ a little.
    std::set<int32_t> along;
    for (const SText& t : drawn) {
        EXPECT_LE(std::abs(bAlongX ? t.y - drawn[0].y : t.x - drawn[0].x), bAlongX ? 0 : 16)
            << sAxis << ": " << t.text << Dump(texts);
        along.insert(bAlongX ? t.x : t.y);
    }
    // Two names at the same coordinate would fall together in the set and make it smaller than the
    // list.
    EXPECT_EQ(along.size(), drawn.size()) << sAxis << Dump(texts);
}

/// The direction in which a title drawn one character at a time runs: from its first to its last
/// character; false when it is not drawn so.
bool TitleDirection(const std::vector<SText>& texts, const std::string& sTitle, double& dx, double& dy)
{
    // The sum on the left keeps the unsigned arithmetic from wrapping: with fewer texts than
    // characters the loop doesn't run and the title counts as not found. "PCs" needs the three
    // consecutive texts "P", "C" and "s", and the first such run wins.
    for (size_t i = 0; i + sTitle.size() <= texts.size(); ++i) {
        bool bAll = true;
        for (size_t k = 0; k < sTitle.size() && bAll; ++k)
            bAll = texts[i + k].text == std::string(1, sTitle[k]);
        if (bAll) {
            dx = texts[i + sTitle.size() - 1].x - texts[i].x;
            dy = texts[i + sTitle.size() - 1].y - texts[i].y;
            return true;
        }
    }
    return false;
}

/// The sine of the angle between the title's direction and the line of the drawn names.
double SineToNames(const std::vector<SText>& texts, const Names& names, double dx, double dy)
{
    const std::vector<SText> drawn = Of(texts, names);
    // A line needs two points. The -1 can't be confused with a real answer, which lies between 0
    // and 1.
    if (drawn.size() < 2)
        return -1.0;
    const double nx = drawn.back().x - drawn.front().x, ny = drawn.back().y - drawn.front().y;
    // The cross product over both lengths. A title (30, 0) against names running (40, 30) gives
    // 900 / (30 * 50) = 0.6, and parallel lines give 0. The absolute value makes it irrelevant
    // whether the names are drawn in the title's direction or against it.
    return std::fabs(dx * ny - dy * nx) / (std::hypot(dx, dy) * std::hypot(nx, ny));
}

// Draws the pane on a fresh recording surface of fixed size, so the positions can be compared
// within one call. A failed draw is reported, but the texts recorded so far are still returned.
std::vector<SText> DrawnTexts(CSubView& pane)
{
    CRecordingSurface surface(800, 600);
    EXPECT_TRUE(pane.Draw(surface));
    std::vector<SText> out;
    for (const auto& r : surface.Of(CRecordingSurface::EKind::Text))
        out.push_back({r.text, r.pts[0].x, r.pts[0].y});
    return out;
}

} // namespace

TEST(ResultMatrixAxes, EachAxisTitleNamesTheElementsAlongIt)
{
    const Names kPcaVars{"V1", "V2", "V3"};
    const Names kSams{"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8"};
    const Names kXVars{"V1", "V2", "V3", "V4"}, kYVars{"V5", "V6"};
    // Secondary variables are "S1" and so on, while the three-way samples below are "s1" and so
    // on. The difference in case keeps the two axes apart when names are looked up among the drawn
    // texts.
    const Names kPrimary{"P1", "P2", "P3", "P4"}, kSecondary{"S1", "S2", "S3"};
    Names k3DSams, kPredPrimary, kPredSecondary;
    for (int32_t i = 1; i <= 12; ++i)
        k3DSams.insert("s" + std::to_string(i));
    for (int32_t i = 1; i <= 10; ++i)
        kPredPrimary.insert("P" + std::to_string(i));
    for (int32_t i = 1; i <= 6; ++i)
        kPredSecondary.insert("S" + std::to_string(i));
    // Declared before the cases and the viewers, so it is destroyed after them; the prediction
    // case holds a reference to it.
    test::TempDir dir; // the prediction's model files
    const SCase cases[] = {
        {"PCA X residuals", JuicePca, Residuals, 4, 20, "X-variables", "Samples", kPcaVars, kJuices, 20},
        {"PLS2 Y residuals", viewer_test::MakePls2JackKnifed, Residuals, 4, 21, "Y-variables", "Samples",
         kYVars, kSams, 21},
        {"PCA leverage", JuicePca, LeverageMatrix, 5, 45, "Samples", "PCs", kJuices, {"PC_01", "PC_02"}},
        {"PLS2 coefficients", viewer_test::MakePls2JackKnifed, CoefficientMatrix, 7, 33, "X-variables",
         "Y-variables", kXVars, kYVars},
        {"three-way X residuals at a primary variable", [] { return psel_test::Make3DPls(4, 3, 1); },
         [](CPreViewerDoc& d, int32_t) { ThreeWayResiduals(d, true); }, 4, 20, "X-variables", "Samples",
         kSecondary, k3DSams},
        {"three-way X residuals at a secondary variable", [] { return psel_test::Make3DPls(4, 3, 1); },
         [](CPreViewerDoc& d, int32_t) { ThreeWayResiduals(d, false); }, 4, 20, "X-variables", "Samples",
         kPrimary, k3DSams},
        {"three-way coefficients", [] { return psel_test::Make3DPls(4, 3, 1); }, ThreeWayCoefficients, 7, 33,
         "X2-variables", "X1-variables", kSecondary, kPrimary},
        {"three-way prediction residuals", [&dir] { return psel_test::Make3DPrediction(dir); },
         PredictionResiduals, 16, 18, "X2-variables", "X1-variables", kPredSecondary, kPredPrimary},
        {"three-way important variables, primary", [] { return psel_test::Make3DPls(4, 3, 1); },
         ImportantVariables, 25, 33, "X2-variables", "X1-variables", kSecondary, kPrimary, 0, 1},
        {"three-way important variables, secondary", [] { return psel_test::Make3DPls(4, 3, 1); },
         ImportantVariables, 25, 33, "X2-variables", "X1-variables", kSecondary, kPrimary, 1, 1},
    };
    CViewerDefs& defs = ViewerCurViewerDefs();
    // The default layout belongs to the shared viewer definitions, not to this test. The
    // destructor puts it back even when an ASSERT leaves the test early.
    struct SRestore {
        CViewerDefs& defs;
        int32_t nLayout;
        ~SRestore() { defs.SetDefaultLayout(nLayout, PT_MAT); }
    } restore{defs, defs.GetDefaultLayout(PT_MAT)};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SViewer v(c.make());
        for (int32_t layout : {PL_MAT_MAP, PL_MAT_CONTOUR, PL_MAT_BARS, PL_MAT_LANDSCAPE}) {
            SCOPED_TRACE(layout);
            // Set before the plot is made, because the new pane takes its layout from this
            // default, as the assertion on m_nLayout confirms.
            defs.SetDefaultLayout(layout, PT_MAT);
            c.choose(v.doc, c.nArg);
            int32_t nFormat = 0;
            ASSERT_TRUE(v.doc.PerformPlot(c.nBuilder, c.nPane, false, nFormat));
            CSubView& pane = v.Pane(c.nPane);
            ASSERT_EQ(pane.GetPlotID(), c.nId);
            ASSERT_EQ(pane.GetCurPlotType(), PT_MAT);
            ASSERT_NE(pane.m_pPlotLayout, nullptr);
            ASSERT_EQ(pane.m_pPlotLayout->m_nLayout, layout);
            EXPECT_EQ(pane.m_State.m_asAxisTitle[0], c.sFirst);
            EXPECT_EQ(pane.m_State.m_asAxisTitle[1], c.sSecond);
            // The checks below search for element names, so the labels have to be switched to
            // names before the drawing.
            pane.GetSubOpt().Set_nLabelLayout(LL_NAME);
            const std::vector<SText> texts = DrawnTexts(pane);
            if (layout == PL_MAT_MAP || layout == PL_MAT_CONTOUR) {
                // The first title stands under the abscissa, the second beside the ordinate.
                ExpectAlong(texts, c.first, true, c.sFirst);
                ExpectAlong(texts, c.second, false, c.sSecond);
            } else {
                // Each title is written along the edge that carries the names it names.
                for (int32_t ax = 0; ax < 2; ++ax) {
                    const std::string& t = ax == 0 ? c.sFirst : c.sSecond;
                    double dx = 0, dy = 0;
                    ASSERT_TRUE(TitleDirection(texts, t, dx, dy)) << t << Dump(texts);
                    const Names& along = ax == 0 ? c.first : c.second;
                    const Names& across = ax == 0 ? c.second : c.first;
                    // The limits correspond to angles of about 6 and 17 degrees. A title must run
                    // nearly parallel to its own names and clearly across the others, so two
                    // swapped titles fail.
                    EXPECT_LT(SineToNames(texts, along, dx, dy), 0.1) << t << Dump(texts);
                    EXPECT_GT(SineToNames(texts, across, dx, dy), 0.3) << t << Dump(texts);
                    // A long edge names every second element.
                    const std::vector<SText> drawn = Of(texts, along);
                    // Rounded up, for an edge that starts with its first element: of seven juices
                    // at least four must be drawn, of four variables at least two.
                    EXPECT_GE(drawn.size(), (along.size() + 1) / 2) << t << Dump(texts);
                    EXPECT_LE(drawn.size(), along.size()) << t << Dump(texts);
                }
            }
            // The numerical view: a column per element along the first axis, a row per element along
            // the second.
            ASSERT_TRUE(pane.ShowNumeric());
            // The texts are ignored; the pane is drawn in its numerical state before its layout
            // and table are read.
            DrawnTexts(pane);
            auto* num = dynamic_cast<CNumericLayout*>(pane.m_pNumLayout.get());
            ASSERT_NE(num, nullptr);
            const CViewerTable& t = num->GetTable();
            std::vector<std::string> cols, rows;
            // Column 0 holds no element of the first axis, so the names start at 1, while the rows
            // start at 0.
            for (int32_t k = 1; k < t.GetColumns(); ++k)
                cols.push_back(t.GetColumnName(k));
            for (int32_t k = 0; k < t.GetRows(); ++k)
                rows.push_back(t.GetRowName(k));
            EXPECT_EQ(Names(cols.begin(), cols.end()), c.first);
            // The comparison of sets ignores order and repetition; the size shows that no column
            // occurs twice.
            EXPECT_EQ(cols.size(), c.first.size());
            EXPECT_EQ(Names(rows.begin(), rows.end()), c.second);
            EXPECT_EQ(rows.size(), c.second.size());
            // The same viewer serves the next layout, so the pane is returned to its graphic state
            // first.
            ASSERT_TRUE(pane.ShowGraphic());
        }
        EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
        // The message is evaluated only when the check fails, which is when front() has an element
        // to return.
        EXPECT_TRUE(v.hooks.boxes.empty()) << v.hooks.boxes.front().text;
    }
}

// Unlike the matrices above, the rows are compared as a list, so their order counts too.
TEST(ResultMatrixAxes, TheNumericalViewOfPercentilesHasARowPerVariable)
{
    predef_test::SResultViewer v(calc_test::SmallStatistics());
    CSubView& pane = v.Pane(1);
    ASSERT_EQ(pane.GetPlotID(), 39);
    ASSERT_EQ(pane.GetCurPlotType(), PT_BOX);
    ASSERT_TRUE(pane.ShowNumeric());
    DrawnTexts(pane);
    auto* num = dynamic_cast<CNumericLayout*>(pane.m_pNumLayout.get());
    ASSERT_NE(num, nullptr);
    const CViewerTable& t = num->GetTable();
    // the boxes' variables name the rows, the five statistics the columns
    std::vector<std::string> rows;
    for (int32_t k = 0; k < t.GetRows(); ++k)
        rows.push_back(t.GetRowName(k));
    EXPECT_EQ(rows, (std::vector<std::string>{"a", "b", "c"}));
    // Five statistics and the leading column that holds none. This is an ASSERT because columns 1
    // and 5 are read next.
    ASSERT_EQ(t.GetColumns(), 6);
    EXPECT_NE(t.GetColumnName(1).find("(Min)"), std::string::npos);
    EXPECT_NE(t.GetColumnName(5).find("(Max)"), std::string::npos);
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}
