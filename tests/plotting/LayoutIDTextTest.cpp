// The identification line of a plot and the analysis of name axes.

#include "plotting/DocData.h"
#include "plotting/Layout.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "results/Res3DPLSData.h"
#include "store/SubOpt.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A line plot whose selection and element names the test chooses.
class CNamedPlot : public C1VPlot {
public:
    // The base slot gets a one-cell vector so that slot 1 is not null. Lengths, set indices and
    // cell names do not come from it: the overrides below answer from names.
    CNamedPlot()
    {
        CFloatArray a(1, 1);
        a(0, 0) = 1.0f;
        auto* v = new CPlotVector;
        *v = a;
        SetPlotVector(1, v);
    }
    int32_t GetIndexXVar(int32_t) const override { return xIndex; }
    int32_t GetIndexYVar(int32_t) const override { return yIndex; }
    void GetSelYVarName(std::string& s, int32_t) const override { s = yName; }
    // Kind 1 gives the prefix P and any other kind S, followed by the number asked for, so a test
    // can read from the text which variable was requested: kind 1 with 2 gives "P2".
    void GetSelPriXVarName(std::string& s, int32_t, int32_t nKind, int32_t nArg) const override
    {
        s = (nKind == 1 ? "P" : "S") + std::to_string(nArg);
    }
    int32_t GetIndexPC(int32_t) const override { return pc; }
    void GetSelXVarName(std::string& s, int32_t) const override { s = xName; }
    // The index counts from 1, as set indices do: with names {"400", "402"} index 2 gives "402",
    // while 0 and 3 give an empty string instead of reading outside the vector.
    std::string GetCellName(int32_t, int32_t nIndex, int32_t) const override
    {
        return nIndex >= 1 && nIndex <= static_cast<int32_t>(names.size())
                   ? names[static_cast<size_t>(nIndex - 1)]
                   : std::string();
    }
    int32_t GetVectorLength(int32_t, int32_t) const override { return static_cast<int32_t>(names.size()); }
    int32_t GetFirstSetIndex(int32_t, int32_t) const override { return 1; }
    // With no names the last index is 0, below the first index 1, which makes the range empty.
    int32_t GetLastSetIndex(int32_t, int32_t) const override { return static_cast<int32_t>(names.size()); }

    // The value -1 stands for "not chosen". For pc it makes the layout fall back to the component
    // count of the pane.
    int32_t xIndex = -1, yIndex = -1, pc = -1;
    std::string xName, yName;
    std::vector<std::string> names;
};

class CPane : public ILayoutPane {
public:
    int32_t GetHeaderCode() const override { return code; }
    int32_t GetPlotID() const override { return pid; }
    // This count shows up as the ",4" in the three-way texts, where the plot's own pc is -1.
    int32_t GetNoOfComp() const override { return 4; }
    int32_t code = 3;
    int32_t pid = 0;
};

// The drawing steps are empty because these tests call the text and name methods directly and draw
// nothing; the overrides only make the class concrete.
class CBareLayout : public CLayout {
public:
    CBareLayout() { m_nPlotType = PT_1V; }
    void CalcPlotRange() override {}
    bool PreInitPlot() override { return true; }
    void InitPlotView() override {}
    void PlotIDLine() override {}
    void DrawFrame() override {}
    void Plot() override {}
    void PostPlot() override {}
};

// The layout keeps pointers to the other members, so it is declared last: members are destroyed in
// reverse order, and the layout goes before what it points to. For the same reason a Scene must
// not be copied or moved.
struct Scene {
    Scene()
    {
        dd.m_nDocumentType = PM_PREDEFINED;
        // Only "Bread" reaches the identification line; the folder and the extension are dropped.
        dd.m_sFileName = "/results/Bread.11D";
        dd.m_bHasPCs = true;
        opt.Set_bXVariables(true);
        opt.Set_bYVariables(false);
        plots.push_back(&plot);
        layout.Init(&pane, &dd, &plots, &opt);
    }
    test::ScriptedHooks hooks;
    CDocData dd;
    CSubOpt opt;
    CPane pane;
    CNamedPlot plot;
    std::list<CPlot*> plots;
    CBareLayout layout;
};

TEST(PlotIDText, XVariableAtAComponent)
{
    Scene s;
    s.plot.xIndex = 2;
    s.plot.xName = "Fat";
    s.plot.pc = 1;
    std::string syntax;
    // The result false means that the syntax is only the first part of the line and that the text
    // from GetPlotID belongs after it; true means that the line is already whole.
    EXPECT_FALSE(s.layout.GetIDSyntax(syntax, 0, 1, 1, 0));
    EXPECT_EQ(syntax, " Bread, (X-var, PC): ");
    EXPECT_EQ(s.layout.GetPlotID(&s.plot, true, true), "(Fat,1) ");
    s.plot.xName.clear(); // a variable without a name shows its index
    EXPECT_EQ(s.layout.GetPlotID(&s.plot, true, true), "(2,1) ");
}

/// A table plot: no plot vectors, its own response name and component.
class CTablePlot : public CNamedPlot {
public:
    // The base constructor has already filled slot 1, so it is emptied again here. With no vector
    // to ask, GetPlotID has to take the names from the plot itself.
    CTablePlot()
    {
        SetPlotVector(1, nullptr);
        m_nPlotType = PT_NUM_PREDICTION;
    }
};

TEST(PlotIDText, ATablePlotNamesItsOwnResponseAndComponent)
{
    Scene s;
    CTablePlot table;
    table.yName = "Fat";
    table.pc = 3;
    s.opt.Set_bXVariables(false);
    s.opt.Set_bYVariables(true);
    EXPECT_EQ(s.layout.GetPlotID(&table, true, true), "(Fat,3) ");
}

TEST(PlotIDText, SyntaxByHeaderCode)
{
    Scene s;
    // One Scene serves the whole table, since GetIDSyntax reads the header code and the component
    // flag at each call. The flag changes codes 3 and 4, which drop "PC" without components; code
    // 7 names no component even with the flag set, and code 0 leaves just the file name.
    const struct {
        int32_t code;
        bool pcs;
        const char* text;
    } cases[] = {{4, true, " Bread, (Sample, PC): "},
                 {4, false, " Bread, Sample: "},
                 {3, false, " Bread, X-var: "},
                 {7, true, " Bread, (X-var,Y-var): "},
                 {0, true, " Bread"},
                 {8, true, " Bread, Model: "}};
    for (const auto& c : cases) {
        s.pane.code = c.code;
        s.dd.m_bHasPCs = c.pcs;
        std::string syntax;
        s.layout.GetIDSyntax(syntax, 0, 1, 1, 0);
        EXPECT_EQ(syntax, c.text) << c.code;
    }
}

TEST(PlotIDText, LongBaseNamesAreShortened)
{
    // Sixteen characters still fit. A longer name is cut to 15 characters and gets an ellipsis:
    // the 20 letters A to T end at O. In the last case the cut falls after the first of three
    // spaces, and that space is dropped too, which leaves 14 letters before the ellipsis.
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {{"/a/Bread.11D", "Bread"},
                 {"/a/ABCDEFGHIJKLMNOPQRST.11D", "ABCDEFGHIJKLMNO\xE2\x80\xA6"},
                 {"/a/ABCDEFGHIJKLMNOP.11D", "ABCDEFGHIJKLMNOP"},
                 {"/a/ABCDEFGHIJKLMN   XYZ.11D", "ABCDEFGHIJKLMN\xE2\x80\xA6"}};
    for (const auto& c : cases)
        EXPECT_EQ(CLayout::ShortBaseName(c.path), c.shown) << c.path;
}

TEST(PlotIDText, ExplainedVarianceFormats)
{
    Scene s;
    s.dd.m_bTotExpVarX = true;
    s.dd.m_bTotExpVarY = true;
    // Percentages are rounded to whole numbers: 45.6 gives 46 and 12.4 gives 12.
    EXPECT_EQ(s.layout.FormatIDType15({45.6f, 0, 0}, {12.4f, 0, 0}, true, true, 1),
              " X-expl: 46%  Y-expl: 12%  ");
    // With the Y flag off the second format keeps only the component and the X share, so 3 and
    // 80.2 become "3(80%) ".
    s.dd.m_bTotExpVarY = false;
    EXPECT_EQ(s.layout.FormatIDType16({3, 0, 0}, {80.2f, 0, 0}, {0, 0, 0}, 1), "3(80%) ");
}

TEST(ConstNameDiff, Table)
{
    // The distance is the first step between neighbours. 400, 402, 405 has steps 2 and 3: the
    // analysis is done, but the step is not constant. A first name that is no number, or a first
    // step of 0, ends it with distance 0. A bad third name ends it after the distance 2 has been
    // stored.
    const struct {
        std::vector<std::string> names;
        bool done, constant;
        float dist;
    } cases[] = {
        {{"400", "402", "404", "406"}, true, true, 2.0f}, {{"400", "402", "405"}, true, false, 2.0f},
        {{"x400", "402", "404"}, false, false, 0.0f},     {{"400", "400", "404"}, false, false, 0.0f},
        {{"400", "402", "abc"}, false, false, 2.0f},      {{"400", "402"}, true, true, 2.0f},
    };
    for (const auto& c : cases) {
        Scene s;
        s.plot.names = c.names;
        // The start values differ from what the failing rows expect, so those rows pass only if
        // the call really writes its results.
        bool done = true, constant = true;
        float dist = -1;
        s.layout.ConstNameDiff(AX_X, LL_NAME, &done, &constant, &dist);
        EXPECT_EQ(done, c.done) << c.names.size();
        EXPECT_EQ(constant, c.constant) << c.names.size();
        EXPECT_FLOAT_EQ(dist, c.dist) << c.names.size();
    }
}

TEST(ConstNameDiff, FirstNameExtrapolated)
{
    Scene s;
    s.plot.names = {"400", "402", "404", "406"};
    // The outcome of the analysis is set by hand here, so this test does not depend on
    // ConstNameDiff.
    s.layout.m_bConstNameDiff[0] = true;
    s.layout.m_fConstLabDist[0] = 2.0f;
    // Names outside the vector are continued with the step: index -2 lies 3 before index 1, so 400
    // - 3 x 2 = 394. Index 6 lies 2 after index 4, so 406 + 2 x 2 = 410. Index 3 is inside and
    // gives its own name.
    EXPECT_FLOAT_EQ(s.layout.GetFirstConstName(AX_X, LL_NAME, -2), 394.0f);
    EXPECT_FLOAT_EQ(s.layout.GetLastConstName(AX_X, LL_NAME, 6), 410.0f);
    EXPECT_FLOAT_EQ(s.layout.GetFirstConstName(AX_X, LL_NAME, 3), 404.0f);
}

TEST(VectorLabel, EmptyNumberTextBecomesTheIndex)
{
    Scene s;
    s.plot.names = {"", ""};
    // An empty name stays empty when names are asked for; just the number form falls back to the
    // index, even for 7, which is beyond the two names.
    EXPECT_EQ(s.layout.GetVectorLabel(AX_X, 0, 2, LL_NAME), "");
    EXPECT_EQ(s.layout.GetVectorLabel(AX_X, 0, 7, LL_NUMBER), "7");
}

} // namespace

TEST(PlotIDText, GroupAndSignificanceTestSyntax)
{
    Scene s;
    s.plot.xName = "Temp";
    s.plot.yName = "Yield";
    s.dd.m_nSignifTestMethod = 2;
    // An empty group text also drops the parentheses. Method 2 is shown as HOIE. Code 19 puts both
    // variable names into the syntax itself and is the one row that returns true, so nothing is to
    // be added after it.
    const struct {
        int32_t code;
        const char* group;
        const char* text;
        bool whole;
    } cases[] = {{5, "", " Bread, Group: ", false},
                 {5, "Batch", " Bread, Group (Batch): ", false},
                 {18, "", " Signifi.Test.Method = HOIE, Y-var: ", false},
                 {19, "", " X-Var = Temp, Y-Var = Yield, Signif.Test.Method = HOIE", true}};
    for (const auto& c : cases) {
        s.pane.code = c.code;
        s.dd.m_sGroupText = c.group;
        std::string syntax;
        EXPECT_EQ(s.layout.GetIDSyntax(syntax, 0, 1, 1, 0), c.whole) << c.code;
        EXPECT_EQ(syntax, c.text) << c.code;
    }
    // Code 20 belongs to interaction-effects plots only: another plot is a failed check.
    s.pane.code = 20;
    // This lets the call return after its failed check, so that the result and the single recorded
    // error can be tested.
    s.hooks.SetContinueOnInternalError(true);
    std::string syntax;
    EXPECT_FALSE(s.layout.GetIDSyntax(syntax, 0, 1, 1, 0));
    EXPECT_EQ(s.hooks.internalErrors.size(), 1u);
}

TEST(PlotIDText, ThreeWayRegressionCoefficients)
{
    Scene s;
    CRes3DPLSData res;
    res.Initialize();
    // The three-way texts below depend on this type code, so the test stops here if it differs.
    ASSERT_EQ(res.GetFileTypeCode(), 1044);
    s.dd.m_pResData = &res;
    s.dd.m_nCurPriXVar = 2;
    s.dd.m_nCurSecXVar = 5;
    s.plot.xIndex = 3;
    s.plot.yIndex = 0;
    s.plot.yName = "Protein";
    s.plot.pc = -1; // the model's component count
    s.pane.code = 3;
    // Plot 16 shows the variable that the mode selects, or both in mode 3. Plot 32 puts the
    // response first and shows the other kind: mode 1 gives the secondary variable S5 and mode 2
    // the primary P2.
    const struct {
        int32_t pid, mode;
        const char* syntax;
        const char* item;
    } cases[] = {{16, 1, " Bread, (Pri X-var, PC): ", "(P2,4) "},
                 {16, 2, " Bread, (Sec X-var, PC): ", "(S5,4) "},
                 {16, 3, " Bread, (Pri/Sec X-var, PC): ", "(P2 / S5,4) "},
                 {32, 1, " Bread, (Y-var, Sec X-var, PC): ", "(Protein, S5,4) "},
                 {32, 2, " Bread, (Y-var, Pri X-var, PC): ", "(Protein, P2,4) "}};
    for (const auto& c : cases) {
        s.pane.pid = c.pid;
        s.dd.m_n3WayMode = c.mode;
        std::string syntax;
        EXPECT_FALSE(s.layout.GetIDSyntax(syntax, 0, 1, 1, 0));
        EXPECT_EQ(syntax, c.syntax) << c.pid << "/" << c.mode;
        EXPECT_EQ(s.layout.GetPlotID(&s.plot, true, true), c.item) << c.pid << "/" << c.mode;
    }
    // With the range flag the names run over the range.
    s.dd.m_b3WayRange = true;
    // The ranges now replace the current variables 2 and 5: 1 to 3 is written out as "P1 P2 P3 "
    // and the one-element range 4 to 4 as "S4 ".
    s.dd.m_3WayPriRange = CSet(1, 3);
    s.dd.m_3WaySecRange = CSet(4, 4);
    s.pane.pid = 16;
    s.dd.m_n3WayMode = 3;
    EXPECT_EQ(s.layout.GetPlotID(&s.plot, true, true), "(P1 P2 P3  / S4 ,4) ");
    // Code 2: only the listed plots of a three-way result say " PC: ".
    s.pane.code = 2;
    // Each std::pair deduces its text as const char*, so texts of different length give the same
    // pair type and can stand in one braced list.
    for (const auto& [pid, text] : {std::pair{22, " Bread, PC: "}, std::pair{40, " Bread,"}}) {
        s.pane.pid = pid;
        std::string syntax;
        s.layout.GetIDSyntax(syntax, 0, 1, 1, 0);
        EXPECT_EQ(syntax, text) << pid;
    }
    // The result object was declared after the scene and is destroyed before it, so the pointer is
    // cleared while both still exist.
    s.dd.m_pResData = nullptr;
}
