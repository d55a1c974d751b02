// Response surfaces of the result viewer: the parameters taken from the plot choices, the three
// grid builders (limits, constraints, fixed values -> extent, outside nodes, border, grid columns)
// and the orientation of the border.

#include "ViewerFixture.h"

#include "calc/StatsTable.h"
#include "engine/Csv.h"

#include "base/Codes.h"
#include "calc/ResRSCalc.h"
#include "datatable/InteractionArray.h"
#include "engine/EngineHost.h"
#include "matrix/Matrix.h"
#include "matrix/VarLevel.h"
#include "matrix/VarProps.h"
#include "plotting/DocData.h"
#include "plotting/PlotTypes.h"
#include "results/ResData.h"
#include "support/ScriptedHooks.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A response-surface calculator whose result can be relabelled an analysis of effects, whose
/// surfaces are laid out in coded units.
class CRelabelledRSCalc : public CResRSCalc {
public:
    // Changes just the type code. The model was fitted the same way, so a test can compare the two
    // kinds of result on one set of numbers.
    void AsAnalysisOfEffects() { SetResultFileTypeCode(FTC_RES_ANALYSIS_OF_EFFECTS); }
};

/// A linear response-surface model of nX design variables on a designed table (nX + 6 samples).
std::unique_ptr<CResData> DesignResult(int32_t nX)
{
    viewer_test::RegisterClasses();
    // Six samples more than design variables leave five to spare over the nX + 1 coefficients of a
    // linear model, at 2 variables as at 14.
    const int32_t nSams = nX + 6;
    std::vector<std::string> names;
    for (int32_t v = 1; v <= nX; ++v)
        names.push_back("x" + std::to_string(v));
    names.push_back("y");
    std::vector<float> values;
    // Values go in variable by variable, with the samples running fastest and the response last.
    // The sine keeps each design value between 0 and 1, the range the choices use, and its
    // frequency changes with v so that the columns differ. The response at s = 7 is 7 % 5 + 0.7 =
    // 2.7.
    for (int32_t v = 0; v <= nX; ++v)
        for (int32_t s = 0; s < nSams; ++s)
            values.push_back(v == nX ? float(s % 5) + 0.1f * float(s)
                                     : 0.5f + 0.5f * float(std::sin(0.7 * (s + 1) * (v + 1) + v)));
    // The pairs run (1, 1), (1, 2), (1, 3) and so on, so the second number is different for each
    // sample.
    std::vector<std::pair<int32_t, int32_t>> pts(size_t(nSams), {1, 1});
    for (int32_t s = 0; s < nSams; ++s)
        pts[size_t(s)].second = s + 1;
    auto table = calc_test::MakeDesignTable(nSams, names, values, pts, 1);
    auto calc = std::make_unique<CRelabelledRSCalc>();
    calc->Initialize();
    calc->SetWarningsInMemory(true);
    bool ok = false;
    {
        // The host lives for the set-up and the run, and is gone before ExitAnalysis. That is why
        // ok is declared outside the block.
        CEngineRun host(calc.get());
        // Samples and variables are numbered from 1 here. With nX = 2 the sets are samples 1 to 8,
        // design variables 1 to 2 and response 3.
        calc->InitAnalysis(table.get(), CSet(1, nSams), CSet(1, nX), CSet(std::to_string(nX + 1)), CSet(),
                           CSet(), CSet(), CSet());
        ok = calc->RunAnalysis();
    }
    calc->ExitAnalysis(ok);
    // A fatal assertion cannot be used in a function that returns a value, so a failed run is
    // reported with the calculator's message and the result is still returned.
    EXPECT_TRUE(ok) << calc->GetMsg();
    return calc;
}

/// Constraint columns over nX variables: each row of `cols` is (coefficients..., constant).
CMatrix Constraints(int32_t nX, const std::vector<std::vector<float>>& cols)
{
    CMatrix m;
    m.SetDataStorage(MDS_MEMORY);
    // No constraints gives a matrix that has its storage kind but was not resized. Callers still
    // assign it, so Build has a matrix to point at.
    if (cols.empty())
        return m;
    // The layout is turned round: one matrix column per constraint, one row per coefficient and a
    // last row for the constant. {-1, -1, 1.5} over two variables becomes a column of three rows
    // and stands for 1.5 - x1 - x2 >= 0. Each entry of cols needs nX + 1 numbers, as the loop
    // below indexes it unchecked.
    m.Resize(int32_t(cols.size()), nX + 1, 1, "", "", "");
    for (size_t c = 0; c < cols.size(); ++c)
        for (int32_t r = 0; r <= nX; ++r)
            m.SetValue(cols[c][size_t(r)], m.GetStartCol() + int32_t(c), m.GetStartRow() + r,
                       m.GetStartPln());
    return m;
}

/// A viewer on a design result, with choices over [0, 1] per variable held at 0.5.
struct SSurface {
    explicit SSurface(int32_t nX) : nX(nX)
    {
        // Lets a test run on to its own check of hooks.internalErrors, which it expects to be
        // empty.
        hooks.SetContinueOnInternalError(true);
        doc.SetResultDataPtr(DesignResult(nX));
        EXPECT_TRUE(doc.OnNewDocument("RESULT1"));
        for (int32_t v = 0; v < nX; ++v) {
            s.xVarNames.push_back("x" + std::to_string(v + 1));
            // props owns the objects and s.xVarProps points at the same ones. A data type changed
            // later through props is therefore seen by the document, and the addresses stay valid
            // while the vector grows.
            props.push_back(std::make_unique<CVarProps>());
            props.back()->SetDataType(DT_CONTINUOUS);
            s.xVarProps.push_back(props.back().get());
            s.varRanges.push_back({0.0f, 1.0f});
            // The entry holds a flag, a level counted from 1 and a value. With the flag false the
            // value 0.5 is used; with it true the level is.
            s.fixedValues.push_back({false, 1, 0.5f});
            // Low, high and centre, read in overview mode in place of the range and fixed value
            // above.
            s.overviewRanges.push_back({0.0f, 1.0f, 0.5f});
        }
        // Default axes count variables from 1 while nX1 and nX2 count from 0, so both name x1 and
        // x2.
        s.defaultAxes.assign(5, {1, 2});
        s.nX1 = 0;
        s.nX2 = 1;
    }
    /// Components 1..n on the mixture triangle.
    void Mixture(int32_t n)
    {
        // Variables past n stay continuous: Mixture(3) on four variables leaves x4 free for a
        // process axis.
        for (int32_t v = 0; v < n; ++v)
            props[size_t(v)]->SetDataType(DT_MIXTURE);
    }
    CDocData& D() { return doc.m_DocData; }
    // Sets up the parameters in plot mode, then calls one grid builder directly. The builders are
    // passed just the grid, the used variables and the axes, so limits, fixed values and
    // constraints have to reach them through the document. Ranges, data types, axes and
    // constraints must therefore be set before this call.
    bool Build(int32_t nType, const CSet& used)
    {
        s.pMLConstraints = &constraints;
        doc.SetupParametersRS(s, false);
        // Clears the header so that a test reads what this builder wrote and nothing from before.
        D().m_sHeaderRS.clear();
        CInteractionArray grid;
        bool b = false;
        // The used set counts variables from 1, the axis indices from 0. The third axis goes to
        // the mixture triangle alone, and a type that is neither process nor mixture takes the
        // last branch.
        if (nType == ST_PROCESS)
            b = doc.CreateRSProcessCoords(grid, used, s.nX1, s.nX2);
        else if (nType == ST_MIXTURE)
            b = doc.CreateRSMixtureCoords(grid, used, s.nX1, s.nX2, s.nX3);
        else
            b = doc.CreateRSMixProcCoords(grid, used, s.nX1, s.nX2);
        // Keeps the coordinates after the local grid is gone, whether or not the builder
        // succeeded.
        cells = grid;
        return b;
    }
    int32_t Outside() const
    {
        int32_t n = 0;
        for (int32_t r = 0; r < RESP_SURF_DIM; ++r)
            for (int32_t c = 0; c < RESP_SURF_DIM; ++c)
                n += doc.m_DocData.m_abMissRS[size_t(r)][size_t(c)] ? 1 : 0;
        return n;
    }
    // Nodes are stored row by row, one grid row per node and one column per variable, counted from
    // 0. With 25 nodes a side, Cell(24, 0, 1) reads x2 in row 600.
    float Cell(int32_t r, int32_t c, int32_t col) const { return cells(RESP_SURF_DIM * r + c, col); }

    // Declared ahead of doc, so the hooks are in place before the document is built and are
    // destroyed after it.
    test::ScriptedHooks hooks;
    viewer_test::FakePanes panes;
    int32_t nX;
    CPreViewerDoc doc;
    SRSurfChoices s;
    std::vector<std::unique_ptr<CVarProps>> props;
    CMatrix constraints;
    CFloatArray cells;
};

} // namespace

TEST(RespSurfParameters, PlotAndOverviewModes)
{
    SSurface t(3);
    t.s.fixedValues[2] = {true, 2, 9.0f}; // held at its second level
    t.s.nYVar = 1;
    t.doc.SetupParametersRS(t.s, false);
    EXPECT_EQ(t.D().m_afFixedValuesRS.Rows(), 3);
    EXPECT_EQ(t.D().m_afLowRS.Rows(), 3);
    EXPECT_EQ(t.D().m_afHighRS.Rows(), 3);
    // The chosen level 2 is stored counted from 0, as 1.0, and the value 9.0 beside it is ignored.
    EXPECT_FLOAT_EQ(t.D().m_afFixedValuesRS(2, 0), 1.0f);
    EXPECT_FLOAT_EQ(t.D().m_afFixedValuesRS(0, 0), 0.5f);

    struct SCase {
        const char* sY;
        int32_t nResponse;
        bool bTold;
    };
    // The first number of the list decides: "2,4-5" gives response 2, and " 3" gives 3 in spite of
    // the blank. "0", "A" and "9" fall back to response 1 with one message.
    const SCase cases[] = {
        {"2,4-5", 2, false}, {" 3", 3, false}, {"0", 1, true}, {"A", 1, true}, {"9", 1, true}};
    for (const SCase& c : cases) {
        // The cases share one fixture, so the messages of the case before must go or the count
        // below would add up.
        t.hooks.boxes.clear();
        t.doc.GetResDepOpt().m_sYVariables = c.sY;
        // These figures differ from the plot range 0 to 1 and the fixed value 0.5, which shows
        // that overview mode reads its own ranges.
        t.s.overviewRanges[1] = {-2.0f, 4.0f, 1.5f};
        t.doc.SetupParametersRS(t.s, true);
        EXPECT_EQ(t.D().m_nYVarRS, c.nResponse) << c.sY;
        EXPECT_EQ(t.D().m_nX1RS, 0) << c.sY;
        EXPECT_EQ(t.D().m_nX2RS, 1) << c.sY;
        EXPECT_EQ(t.D().m_nX3RS, -1) << c.sY;
        // A category variable is held at its first level, the others at their centres.
        EXPECT_FLOAT_EQ(t.D().m_afFixedValuesRS(2, 0), 0.0f) << c.sY;
        // The centre is taken as given: 1.5, not 1, the midpoint of -2 and 4.
        EXPECT_FLOAT_EQ(t.D().m_afFixedValuesRS(1, 0), 1.5f) << c.sY;
        EXPECT_FLOAT_EQ(t.D().m_afLowRS(1, 0), -2.0f) << c.sY;
        EXPECT_FLOAT_EQ(t.D().m_afHighRS(1, 0), 4.0f) << c.sY;
        EXPECT_EQ(t.hooks.boxes.size(), c.bTold ? 1u : 0u) << c.sY;
        // The size check above does not stop the test, so the list is tested again before its
        // first entry is read.
        if (c.bTold && !t.hooks.boxes.empty()) {
            EXPECT_NE(t.hooks.boxes[0].text.find("response 1 is shown"), std::string::npos);
        }
    }
    // No two process variables to put on the axes: no surface, nothing reported.
    t.s.defaultAxes.assign(5, {-1, -1});
    // With x2 and x3 as categories, x1 is the one variable left that could be an axis.
    t.props[1]->SetDataType(DT_CATEGORY);
    t.props[2]->SetDataType(DT_CATEGORY);
    t.doc.SetupParametersRS(t.s, true);
    EXPECT_FALSE(t.doc.MakeResponseSurface2D());
    EXPECT_EQ(t.D().m_afValuesRS.GetNumElements(), 0);
    EXPECT_TRUE(t.hooks.internalErrors.empty()) << t.hooks.LastInternalError();
}

TEST(RespSurfProcessGrid, LimitsAndConstraintsGiveTheRegion)
{
    struct SCase {
        const char* what;
        std::vector<std::vector<float>> constraints; // over x1, x2, constant
        int32_t nVertices, nOutside;
        int32_t nOutR, nOutC; // a node outside (-1: none)
        int32_t nInR, nInC;   // a node inside
    };
    // Cutting off the corner (1, 1) puts two vertices, (0.5, 1) and (1, 0.5), in place of one, so
    // the border has five rows instead of four.
    const SCase cases[] = {
        {"no constraints", {}, 4, 0, -1, -1, 0, 24},
        // x1 + x2 <= 1.5 cuts the upper right corner; node (6, 18) at (0.75, 0.75) lies on the line.
        {"corner cut", {{-1.0f, -1.0f, 1.5f}}, 5, 0, 0, 24, 6, 18},
    };
    for (const SCase& c : cases) {
        SSurface t(2);
        t.constraints = Constraints(2, c.constraints);
        ASSERT_TRUE(t.Build(ST_PROCESS, CSet("1-2"))) << c.what;
        const CDocData& d = t.D();
        EXPECT_EQ(d.m_nSurfaceTypeRS, ST_PROCESS) << c.what;
        EXPECT_EQ(d.m_afBorderRS.Rows(), c.nVertices) << c.what;
        EXPECT_FLOAT_EQ(d.m_fMin1RS, 0.0f) << c.what;
        EXPECT_FLOAT_EQ(d.m_fMax1RS, 1.0f) << c.what;
        EXPECT_FLOAT_EQ(d.m_fMax2RS, 1.0f) << c.what;
        if (c.nOutR >= 0) {
            EXPECT_TRUE(d.IsMissRS(c.nOutR, c.nOutC)) << c.what;
            // Node (r, c) lies at x1 = c / 24 and x2 = (24 - r) / 24. One step right of the node
            // on the line, (6, 19) has 0.792 + 0.75 = 1.542, which is above 1.5.
            EXPECT_TRUE(d.IsMissRS(6, 19)) << c.what;
        } else {
            EXPECT_EQ(t.Outside(), 0) << c.what;
        }
        // In the cut case this node lies exactly on the constraint, so a node on the limit must
        // count as inside.
        EXPECT_FALSE(d.IsMissRS(c.nInR, c.nInC)) << c.what;
        // Row 0 holds the highest x2, column 0 the lowest x1.
        EXPECT_FLOAT_EQ(t.Cell(0, 0, 1), 1.0f) << c.what;
        EXPECT_FLOAT_EQ(t.Cell(24, 0, 1), 0.0f) << c.what;
        EXPECT_FLOAT_EQ(t.Cell(0, 0, 0), 0.0f) << c.what;
        EXPECT_FLOAT_EQ(t.Cell(0, 24, 0), 1.0f) << c.what;
        // 25 nodes make 24 steps, so an axis from 0 to 1 advances 1/24 per node.
        EXPECT_FLOAT_EQ(d.m_afGridToValueRS(0, 0), 1.0f / 24.0f) << c.what;
        EXPECT_TRUE(t.hooks.internalErrors.empty()) << c.what << ": " << t.hooks.LastInternalError();
    }
}

TEST(RespSurfProcessGrid, ARegionWithoutAreaShowsNoSurfaceAndSaysSo)
{
    struct SCase {
        const char* what;
        std::vector<std::vector<float>> constraints;
        float fHigh2;
    };
    // In the first case -x1 - x2 - 3 is already -3 at the origin and falls from there, so no point
    // qualifies. In the second x2 runs from 0 to 0. Both end in the same message.
    const SCase cases[] = {
        {"constraints exclude the rectangle", {{-1.0f, -1.0f, -3.0f}}, 1.0f},
        {"an axis of no extent", {}, 0.0f},
    };
    for (const SCase& c : cases) {
        SSurface t(2);
        t.constraints = Constraints(2, c.constraints);
        t.s.varRanges[1].fHigh = c.fHigh2;
        EXPECT_FALSE(t.Build(ST_PROCESS, CSet("1-2"))) << c.what;
        ASSERT_EQ(t.hooks.boxes.size(), 1u) << c.what;
        EXPECT_EQ(t.hooks.boxes[0].text, "The constraints leave no region to plot.") << c.what;
        EXPECT_TRUE(t.hooks.internalErrors.empty()) << c.what << ": " << t.hooks.LastInternalError();
    }
}

TEST(RespSurfProcessGrid, FixedVariablesInTheHeader)
{
    struct SCase {
        int32_t nX;
        std::string sStart; // the first entries
        bool bEllipsis;
        int32_t nEntries;
    };
    // Two fixed variables appear under their names; from three on the third variable appears as C.
    // Thirteen variables leave 11 fixed, and the header has 11 entries. Fourteen leave 12, yet the
    // count stays 11 and the text ends in "...".
    const SCase cases[] = {
        {2, "", false, 0},       {4, "x3 = ", false, 2}, {5, "C = ", false, 3},
        {13, "C = ", false, 11}, {14, "C = ", true, 11},
    };
    for (const SCase& c : cases) {
        SSurface t(c.nX);
        t.constraints = Constraints(c.nX, {});
        // Two variables have no third entry to set. The value 0.25 differs from the 0.5 of the
        // other fixed variables, so a mixed-up column would show.
        if (c.nX > 2)
            t.s.fixedValues[2].fValue = 0.25f;
        ASSERT_TRUE(t.Build(ST_PROCESS, CSet(1, c.nX))) << c.nX;
        const std::string& h = t.D().m_sHeaderRS;
        EXPECT_EQ(h.substr(0, c.sStart.size()), c.sStart) << c.nX << ": " << h;
        // Entries are counted as separators plus one: eleven entries have ten ", " between them.
        int32_t n = c.nEntries > 0 ? 1 : 0;
        for (size_t p = h.find(", "); p != std::string::npos; p = h.find(", ", p + 1))
            ++n;
        EXPECT_EQ(n, c.nEntries) << h;
        // The length is tested first because size() - 3 would wrap round on the empty header of
        // the two-variable case and make substr throw.
        EXPECT_EQ(h.size() >= 3 && h.substr(h.size() - 3) == "...", c.bEllipsis) << h;
        // The fixed columns hold the fixed values in every row.
        if (c.nX > 2) {
            EXPECT_FLOAT_EQ(t.Cell(0, 0, 2), 0.25f);
            EXPECT_FLOAT_EQ(t.Cell(24, 24, 2), 0.25f);
        }
    }
}

TEST(RespSurfProcessGrid, AnAnalysisOfEffectsGetsCodedColumnsAndAnUncodedHeader)
{
    struct SCase {
        bool bCoded;
        float lo1, hi1, lo2, hi2, fixed3;
    };
    // x1 over 2..6, x2 over 10..20, x3 over 0..4 held at 1 (coded -0.5).
    const SCase cases[] = {
        {false, 2.0f, 6.0f, 10.0f, 20.0f, 1.0f},
        {true, -1.0f, 1.0f, -1.0f, 1.0f, -0.5f},
    };
    // Filled by the first case and compared in the second, so the uncoded case has to stay first.
    std::string sUncodedHeader;
    for (const SCase& c : cases) {
        SSurface t(3);
        // The cast holds because DesignResult builds this class. The relabelling must come before
        // Build, which picks the units from the kind of result.
        if (c.bCoded)
            dynamic_cast<CRelabelledRSCalc&>(*t.doc.GetResult()).AsAnalysisOfEffects();
        t.s.varRanges = {{2.0f, 6.0f}, {10.0f, 20.0f}, {0.0f, 4.0f}};
        t.s.fixedValues[2].fValue = 1.0f;
        t.constraints = Constraints(3, {});
        ASSERT_TRUE(t.Build(ST_PROCESS, CSet("1-3"))) << c.bCoded;
        const CDocData& d = t.D();
        // The axes keep the variables' own units.
        EXPECT_FLOAT_EQ(d.m_fMin1RS, 2.0f) << c.bCoded;
        EXPECT_FLOAT_EQ(d.m_fMax1RS, 6.0f) << c.bCoded;
        EXPECT_FLOAT_EQ(d.m_fMin2RS, 10.0f) << c.bCoded;
        EXPECT_FLOAT_EQ(d.m_fMax2RS, 20.0f) << c.bCoded;
        // Column 0 the lowest x1, row 0 the highest x2.
        EXPECT_FLOAT_EQ(t.Cell(0, 0, 0), c.lo1) << c.bCoded;
        EXPECT_FLOAT_EQ(t.Cell(0, 24, 0), c.hi1) << c.bCoded;
        // Column 12 is the middle of 0 to 24: 4 in own units, 0 in coded ones. Near zero a
        // relative comparison would allow almost no rounding, hence the absolute tolerance.
        EXPECT_NEAR(t.Cell(7, 12, 0), 0.5f * (c.lo1 + c.hi1), 1e-6f) << c.bCoded;
        EXPECT_FLOAT_EQ(t.Cell(0, 5, 1), c.hi2) << c.bCoded;
        EXPECT_FLOAT_EQ(t.Cell(24, 5, 1), c.lo2) << c.bCoded;
        EXPECT_FLOAT_EQ(t.Cell(0, 0, 2), c.fixed3) << c.bCoded;
        EXPECT_FLOAT_EQ(t.Cell(24, 24, 2), c.fixed3) << c.bCoded;
        EXPECT_EQ(d.m_sHeaderRS.substr(0, 5), "x3 = ") << d.m_sHeaderRS;
        if (!c.bCoded)
            sUncodedHeader = d.m_sHeaderRS;
        else
            EXPECT_EQ(d.m_sHeaderRS, sUncodedHeader);
        EXPECT_TRUE(t.hooks.internalErrors.empty()) << t.hooks.LastInternalError();
    }
}

TEST(RespSurfProcessGrid, AFixedVariableWithLevelsShowsItsValue)
{
    // A design variable of two levels held at its centre: the value, not a level index.
    SSurface t(3);
    t.constraints = Constraints(3, {});
    // The choices and the result each have their own properties for x3. Both get the levels, so
    // the outcome does not depend on which of them the header is made from.
    std::vector<CVarProps*> levelled{t.props[2].get()};
    if (CResData* r = t.D().ResData(); r && r->GetXVarPropsList().size() > 2)
        levelled.push_back(r->GetXVarPropsList()[2].get());
    for (CVarProps* p : levelled) {
        p->SetVarLevelType(VL_TWO_LEVEL);
        for (float f : {10.0f, 20.0f})
            p->GetLevels().push_back(std::make_unique<CVarLevelCont>(f));
    }
    // 15 lies midway between the levels 10 and 20 and equals neither, so no level could stand for
    // it.
    t.s.fixedValues[2].fValue = 15.0f;
    ASSERT_TRUE(t.Build(ST_PROCESS, CSet(1, 3)));
    EXPECT_EQ(t.D().m_sHeaderRS.find("= m"), std::string::npos) << t.D().m_sHeaderRS;
    EXPECT_NE(t.D().m_sHeaderRS.find("15"), std::string::npos) << t.D().m_sHeaderRS;
    EXPECT_TRUE(t.hooks.internalErrors.empty()) << t.hooks.LastInternalError();
}

TEST(RespSurfMixtureGrid, TheTriangleItsCornersAndFixedComponents)
{
    // Without constraints, bounds 0 to 1, sum 1: the whole triangle.
    SSurface t(3);
    t.Mixture(3);
    t.s.nX3 = 2;
    t.constraints = Constraints(3, {});
    ASSERT_TRUE(t.Build(ST_MIXTURE, CSet("1-3")));
    const CDocData& d = t.D();
    EXPECT_EQ(d.m_nSurfaceTypeRS, ST_MIXTURE);
    EXPECT_EQ(d.m_afBorderRS.Rows(), 3);
    for (int32_t r = 0; r < RESP_SURF_DIM; ++r)
        for (int32_t c = 0; c < RESP_SURF_DIM; ++c) {
            const int32_t x = c, y = 24 - r;
            // The triangle has its base along row 24 and its tip at (0, 12). In row 12, y is 12:
            // column 5 is outside as 12 > 10, column 7 inside as 12 < 14, and column 6 lies on the
            // edge. Edge nodes are left unchecked, as rounding may put them on either side.
            if (y > 2 * x || y > 2 * (24 - x)) {
                EXPECT_TRUE(d.IsMissRS(r, c)) << r << "," << c;
            } else if (y < 2 * x && y < 2 * (24 - x)) {
                EXPECT_FALSE(d.IsMissRS(r, c)) << r << "," << c;
            }
            // The sum holds at the nodes outside the triangle too, so it is checked at each node.
            EXPECT_NEAR(t.Cell(r, c, 0) + t.Cell(r, c, 1) + t.Cell(r, c, 2), 1.0f, 1e-6f);
        }
    struct SCorner {
        int32_t r, c;
        float x1, x2, x3;
    };
    // The first component is pure at the top, the second at the lower left and the third at the
    // lower right.
    for (const SCorner& k : {SCorner{0, 12, 1, 0, 0}, SCorner{24, 0, 0, 1, 0}, SCorner{24, 24, 0, 0, 1}}) {
        EXPECT_NEAR(t.Cell(k.r, k.c, 0), k.x1, 1e-6f) << k.r << "," << k.c;
        EXPECT_NEAR(t.Cell(k.r, k.c, 1), k.x2, 1e-6f) << k.r << "," << k.c;
        EXPECT_NEAR(t.Cell(k.r, k.c, 2), k.x3, 1e-6f) << k.r << "," << k.c;
    }

    // A fourth component held at 0.2 leaves 0.8 to the three: their upper limits come down to it.
    SSurface f(4);
    f.Mixture(4);
    f.s.nX3 = 2;
    f.s.fixedValues[3].fValue = 0.2f;
    f.constraints = Constraints(4, {});
    ASSERT_TRUE(f.Build(ST_MIXTURE, CSet("1-4")));
    EXPECT_NEAR(f.D().m_fMax1RS, 0.8f, 1e-6f);
    EXPECT_NEAR(f.D().m_fMin2RS, 0.0f, 1e-6f);
    // Node (12, 12) is halfway up the middle: 0.4, 0.2 and 0.2, which with the fixed 0.2 make 1.
    EXPECT_NEAR(f.Cell(12, 12, 0) + f.Cell(12, 12, 1) + f.Cell(12, 12, 2), 0.8f, 1e-6f);
    EXPECT_FLOAT_EQ(f.Cell(12, 12, 3), 0.2f);
    EXPECT_TRUE(t.hooks.internalErrors.empty()) << t.hooks.LastInternalError();
    EXPECT_TRUE(f.hooks.internalErrors.empty()) << f.hooks.LastInternalError();
}

TEST(RespSurfMixtureGrid, CornersOfABoundedRegionAgreeWithR)
{
    test::SCsv ref;
    std::string error;
    ASSERT_TRUE(test::ReadCsv(
        std::string(VELTRANE_SOURCE_DIR) + "/tests/predefplots/data/rs_mixture_corners.csv", ref, error))
        << error;
    ASSERT_EQ(ref.rows, 3);
    SSurface t(3);
    t.Mixture(3);
    t.s.nX3 = 2;
    t.s.varRanges = {{0.1f, 1.0f}, {0.2f, 1.0f}, {0.1f, 1.0f}};
    // As the components sum to 1, 0.8 - x1 - x2 >= 0 means x3 >= 0.2, tighter than its own bound
    // of 0.1. The region's corners are then (0.6, 0.2, 0.2), (0.1, 0.7, 0.2) and (0.1, 0.2, 0.7).
    t.constraints = Constraints(3, {{-1.0f, -1.0f, 0.0f, 0.8f}});
    ASSERT_TRUE(t.Build(ST_MIXTURE, CSet("1-3")));
    const CDocData& d = t.D();
    // Laid out like the reference: minima in the first row, maxima in the second. The third
    // reference row holds the length of a side in its first column.
    const float got[2][3] = {{d.m_fMin1RS, d.m_fMin2RS, d.m_fMin3RS},
                             {d.m_fMax1RS, d.m_fMax2RS, d.m_fMax3RS}};
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_NEAR(got[r][k], ref.at(r, k), 1e-5 * std::fabs(ref.at(r, k))) << r << "," << k;
    EXPECT_NEAR(d.m_fMax1RS - d.m_fMin1RS, ref.at(2, 0), 1e-5 * ref.at(2, 0));
    // Three corners (the third bound is met all over the region), turned clockwise.
    ASSERT_EQ(d.m_afBorderRS.Rows(), 3);
    const CFloatMatrix& B = d.m_afBorderRS;
    // Compares the two products of the cross product of the first two sides; the left one is
    // smaller when the corners turn clockwise. For (0, 0), (0, 24), (24, 24) it reads 0 < 576.
    EXPECT_LT((B(1, 0) - B(0, 0)) * (B(2, 1) - B(0, 1)), (B(1, 1) - B(0, 1)) * (B(2, 0) - B(0, 0)));
    EXPECT_TRUE(t.hooks.internalErrors.empty()) << t.hooks.LastInternalError();
}

TEST(RespSurfMixProcGrid, PathAlongOneComponentAndTheProcessAxis)
{
    struct SCase {
        const char* what;
        std::vector<std::vector<float>> constraints; // x1, x2, x3, x4, constant
        float fLow4;
        float fMin2;
    };
    // The second constraint means x4 >= 0.5 and lifts the low end of the process axis from 0.3.
    // The third misses by 0.000005 at x4 = 0.3, which is within tolerance, so the axis keeps its
    // end.
    const SCase cases[] = {
        {"no constraints", {}, 0.3f, 0.3f},
        {"2 x4 - 1 >= 0", {{0, 0, 0, 2.0f, -1.0f}}, 0.3f, 0.5f},
        {"just short at the end", {{0, 0, 0, 1.0f, -0.300005f}}, 0.3f, 0.3f},
    };
    for (const SCase& c : cases) {
        SSurface t(4);
        t.Mixture(3);
        t.s.nX1 = 0;
        t.s.nX2 = 3;
        // The middles of the three component ranges, 0.3, 0.3 and 0.4, already sum to 1. When x1
        // drops to 0.1, the other two take up 0.1 each.
        t.s.varRanges = {{0.1f, 0.5f}, {0.1f, 0.5f}, {0.2f, 0.6f}, {c.fLow4, 1.0f}};
        t.constraints = Constraints(4, c.constraints);
        ASSERT_TRUE(t.Build(ST_MIX_PROC, CSet("1-4"))) << c.what;
        const CDocData& d = t.D();
        EXPECT_EQ(d.m_nSurfaceTypeRS, ST_MIX_PROC);
        // A limit on the process variable shortens the axis instead of marking nodes, so the
        // region stays a full rectangle with four corners.
        EXPECT_EQ(t.Outside(), 0) << c.what;
        EXPECT_EQ(d.m_afBorderRS.Rows(), 4) << c.what;
        EXPECT_NEAR(d.m_fMin2RS, c.fMin2, 1e-6f) << c.what;
        EXPECT_NEAR(d.m_fMin1RS, 0.1f, 1e-6f) << c.what;
        for (int32_t r : {0, 12, 24})
            for (int32_t k : {0, 7, 24})
                EXPECT_NEAR(t.Cell(r, k, 0) + t.Cell(r, k, 1) + t.Cell(r, k, 2), 1.0f, 1e-6f) << c.what;
        // Centre (0.3, 0.3, 0.4): the low end of the first component is (0.1, 0.4, 0.5).
        EXPECT_NEAR(t.Cell(5, 0, 0), 0.1f, 1e-6f) << c.what;
        EXPECT_NEAR(t.Cell(5, 0, 1), 0.4f, 1e-6f) << c.what;
        EXPECT_NEAR(t.Cell(5, 0, 2), 0.5f, 1e-6f) << c.what;
        EXPECT_FLOAT_EQ(t.Cell(0, 3, 3), 1.0f) << c.what;
        EXPECT_NEAR(t.Cell(24, 3, 3), c.fMin2, 1e-6f) << c.what;
        EXPECT_TRUE(t.hooks.internalErrors.empty()) << c.what << ": " << t.hooks.LastInternalError();
    }
}

TEST(RespSurfMixtureGrids, ConstraintsThatLeaveNoRegionShowNoSurfaceAndSaySo)
{
    struct SCase {
        const char* what;
        int32_t nType;
        int32_t nX, nMix;
        std::vector<SRSurfChoices::SRange> ranges;
        std::vector<std::vector<float>> constraints; // coefficients..., constant
        float fFixed4;                               // the fourth component's fixed value (-1: none)
    };
    // The lower bounds sum to 1.1, above 1. A fixed component of 1 leaves nothing for the others,
    // and x1 >= 1.5 is beyond any share. With a single component on the axis no other can balance
    // its change. The path ends at x1 = 0.5, short of the 0.9 demanded, and the last axis runs
    // from 0.5 to 0.5.
    const SCase cases[] = {
        {"lower bounds above the sum",
         ST_MIXTURE,
         3,
         3,
         {{0.4f, 1.0f}, {0.4f, 1.0f}, {0.3f, 1.0f}},
         {},
         -1.0f},
        {"a fixed component takes the whole sum", ST_MIXTURE, 4, 4, {}, {}, 1.0f},
        {"constraints exclude the triangle", ST_MIXTURE, 3, 3, {}, {{1.0f, 0.0f, 0.0f, -1.5f}}, -1.0f},
        {"one component on the mixture axis", ST_MIX_PROC, 4, 1, {}, {}, -1.0f},
        {"constraints exclude the path",
         ST_MIX_PROC,
         4,
         3,
         {{0.1f, 0.5f}, {0.1f, 0.5f}, {0.2f, 0.6f}, {0.3f, 1.0f}},
         {{1.0f, 0.0f, 0.0f, 0.0f, -0.9f}},
         -1.0f},
        {"a process axis of no extent",
         ST_MIX_PROC,
         4,
         3,
         {{0.1f, 0.5f}, {0.1f, 0.5f}, {0.2f, 0.6f}, {0.5f, 0.5f}},
         {},
         -1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SSurface t(c.nX);
        t.Mixture(c.nMix);
        // A triangle needs x3 as its third axis, whereas the mixed plot puts the process variable
        // x4 on its second.
        if (c.nType == ST_MIXTURE)
            t.s.nX3 = 2;
        else
            t.s.nX2 = 3;
        // A case without ranges keeps the 0 to 1 of the fixture for each variable.
        if (!c.ranges.empty())
            t.s.varRanges = c.ranges;
        if (c.fFixed4 >= 0.0f)
            t.s.fixedValues[3].fValue = c.fFixed4;
        t.constraints = Constraints(c.nX, c.constraints);
        EXPECT_FALSE(t.Build(c.nType, CSet(1, c.nX)));
        EXPECT_EQ(t.hooks.boxes.size(), 1u);
        if (!t.hooks.boxes.empty()) {
            EXPECT_EQ(t.hooks.boxes[0].text, "The constraints leave no region to plot.");
        }
        EXPECT_TRUE(t.hooks.internalErrors.empty()) << t.hooks.LastInternalError();
    }
}

TEST(RespSurfValues, BorderTurnedClockwise)
{
    struct SCase {
        const char* what;
        std::vector<std::array<float, 2>> border;
        bool bReversed;
    };
    const SCase cases[] = {
        {"clockwise", {{0, 0}, {0, 24}, {24, 24}, {24, 0}}, false},
        {"counter-clockwise", {{0, 0}, {24, 0}, {24, 24}, {0, 24}}, true},
        {"on one line", {{0, 0}, {12, 12}, {24, 24}, {24, 0}}, true},
    };
    for (const SCase& c : cases) {
        SSurface t(2);
        CDocData& d = t.D();
        // No builder runs in this test, so the surface type and the border are filled in by hand
        // before the check is called.
        d.m_nSurfaceTypeRS = ST_PROCESS;
        const int32_t n = int32_t(c.border.size());
        d.m_afBorderRS.SetSize(n, 2);
        for (int32_t k = 0; k < n; ++k) {
            d.m_afBorderRS(k, 0) = c.border[size_t(k)][0];
            d.m_afBorderRS(k, 1) = c.border[size_t(k)][1];
        }
        t.doc.CheckConstraintsBorder();
        for (int32_t k = 0; k < n; ++k) {
            // Reversing turns the whole order round, the starting point included: the
            // counter-clockwise border comes out as (0, 24), (24, 24), (24, 0), (0, 0).
            const auto& want = c.border[size_t(c.bReversed ? n - 1 - k : k)];
            EXPECT_FLOAT_EQ(d.m_afBorderRS(k, 0), want[0]) << c.what << " " << k;
            EXPECT_FLOAT_EQ(d.m_afBorderRS(k, 1), want[1]) << c.what << " " << k;
        }
    }
}
