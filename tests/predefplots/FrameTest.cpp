// The plot frame over recording panes: the index-range loop, the pane options and the source
// variants.

#include "ViewerFixture.h"

#include "plotting/DocData.h"
#include "plotting/PlotTypes.h"
#include "plotting/ViewerInterfaces.h"
#include "predefplots/PlotFrame.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <memory>

using viewer_test::CFakePane;

namespace {

/// A viewer of seven recording panes; every matrix look-up succeeds, the Y look-up turns X
/// loadings (27) into Y loadings (29).
class CFakeHost : public IFrameHost, public IViewerDocument {
public:
    // Fresh facts describe a result with X-variables and components but set no validation and no
    // Y-variables, so a test that needs either has to set those facts itself before the frame uses
    // them.
    CFakeHost()
    {
        for (auto& p : panes) {
            p = std::make_unique<CFakePane>();
            // Panes without Source groups: one variant per plot.
            p->m_menu.m_abIncluded = {false, false, false, false};
        }
        facts.nKind = 1;
        facts.nFTC = 1011;
        facts.bXAllowed = true;
        facts.nNumXVar = 5;
        facts.bHasComponents = true;
    }

    // Returns null outside 0 to 6, while P() indexes without a check; tests must therefore pass
    // P() only a valid pane number.
    IViewerPane* Pane(int32_t n) const override
    {
        return n >= 0 && n < 7 ? panes[static_cast<size_t>(n)].get() : nullptr;
    }
    IViewerDocument& Doc() override { return *this; }
    CDocData& Data() override { return data; }
    CSubOpt& DocOpt() override { return opt; }
    SResultFacts Facts() const override { return facts; }
    IPlotSelRecord* Record(ESelRecord) const override { return nullptr; }
    SFrameState& State() override { return state; }
    // Records the requested conversion and reports success either way, so a variant that does not
    // apply shows only through *pbChanged staying false. The flag pointer may be null.
    bool Convert(EConv e, CVectorSpec& s, bool* pbChanged, bool, int32_t) override
    {
        convs.push_back(e);
        if (pbChanged)
            *pbChanged = false;
        // Only code 27 is turned into 29. A spec that already holds 29, or any other code, comes
        // back untouched and flagged as unchanged.
        if (e == EConv::YVar && s.MatrixCode == 27) {
            s.MatrixCode = 29;
            if (pbChanged)
                *pbChanged = true;
        }
        return true;
    }
    // Hands the host itself to the pane as its document, so a plot made by the frame lands in the
    // pane's recorded m_calls and m_plots, where the tests read it.
    void PanePlot(int32_t n, int32_t nType, bool bAdd) override { P(n).DoPlot(nType, bAdd, *this); }
    bool IsPlotPossible(int32_t) override { return true; }
    // Keeps the number of plots the frame says it made and returns it unchanged, so this stub
    // never signals a failure of its own.
    int32_t CheckDonePlots(int32_t n, int32_t) override
    {
        checked.push_back(n);
        return n;
    }
    void RemoveAllPlots(int32_t n) override { removed.push_back(n); }
    void SetupViewMenu(int32_t) override {}
    void StartOptions(CSubOpt&) override {}
    bool ReadPlotDlg() override { return true; }
    void SetAvailability(int32_t, int32_t) override {}
    void PostProcess(int32_t, int32_t) override {}
    void DoBiPlot(int32_t, const std::array<CVectorSpec, 2>&, const std::array<CVectorSpec, 2>&) override {}
    void Notify(const std::string&) override {}

    // IViewerDocument
    void SetModifiedState(int32_t, bool) override {}
    bool GetModifiedState(int32_t) const override { return false; }
    bool IsRestoringPlots() const override { return false; }
    CDocData& GetDocData() override { return data; }

    CFakePane& P(int32_t n) { return *panes[static_cast<size_t>(n)]; }

    std::array<std::unique_ptr<CFakePane>, 7> panes;
    CDocData data;
    CSubOpt opt;
    SResultFacts facts;
    SFrameState state;
    std::vector<EConv> convs;
    std::vector<int32_t> checked, removed;
};

// Sets only the matrix code and the first index range, as text such as "1-3"; an empty text stands
// for a vector without indexes.
CVectorSpec Vec(int32_t code, const char* range)
{
    CVectorSpec s;
    s.MatrixCode = code;
    s.sIndexRange1 = range;
    return s;
}

/// The first indexes of vector k of each plot the pane holds.
std::vector<int32_t> Indexes(const CFakePane& p, size_t k)
{
    std::vector<int32_t> v;
    for (const auto& plot : p.m_plots)
        v.push_back(plot[k].m_Spec.nIndex1);
    return v;
}

// The add flag of each plot call, in call order: false for a plot that starts the pane afresh,
// true for one laid over what is there.
std::vector<bool> Adds(const CFakePane& p)
{
    std::vector<bool> v;
    for (const auto& c : p.m_calls)
        v.push_back(c.add);
    return v;
}

} // namespace

TEST(PlotFrame, OnePlotPerMemberOfTheFirstRange)
{
    struct SCase {
        int32_t type;
        int32_t id;
        const char* r1;
        const char* r2;
        std::vector<int32_t> i1, i2;
    };
    // The first range normally sets the number of plots and the second moves along with it,
    // staying on its last member when it runs out: "1-3" with "4-5" gives the pairs 1/4, 2/5, 3/5.
    // Matrix, histogram and PT_CND plots are made once, from the first member. Plot ID 78 reverses
    // the roles: "1" with "1-3" gives 1/1, 1/2, 1/3, whereas ID 2 with "2" and "1-3" stops after
    // 2/1.
    const SCase cases[] = {
        {PT_1V, 4, "1-3", "", {1, 2, 3}, {}},
        {PT_2V, 2, "1-3", "4-5", {1, 2, 3}, {4, 5, 5}},
        {PT_2V, 2, "2", "1-3", {2}, {1}},
        {PT_MAT, 20, "1-3", "", {1}, {}},
        {PT_HIS, 4, "1-4", "", {1}, {}},
        {PT_CND, 29, "2-5", "", {2}, {}},
        {PT_2V, 78, "1", "1-3", {1, 1, 1}, {1, 2, 3}},
        {PT_1V, 4, "", "", {}, {}},
    };
    for (const SCase& c : cases) {
        CFakeHost h;
        CPlotFrame f(h);
        // The ID must be in the pane before DoPrePlot, because the loop depends on it as well as
        // on the plot type.
        h.P(3).SetPlotID(c.id);
        const CVectorSpec v[2] = {Vec(30, c.r1), Vec(30, c.r2)};
        f.DoPrePlot(c.type, v, 2, 3, false, true);
        EXPECT_EQ(Indexes(h.P(3), 0), c.i1) << c.type << " " << c.r1;
        // Rows that leave i2 empty make one-vector plots or none, so there is no second vector to
        // read.
        if (!c.i2.empty()) {
            EXPECT_EQ(Indexes(h.P(3), 1), c.i2) << c.r2;
        }
        // Only the first plot replaces the pane's content; three plots are expected as false,
        // true, true, and an empty range as no calls at all.
        std::vector<bool> adds(c.i1.size(), true);
        if (!adds.empty())
            adds[0] = false;
        EXPECT_EQ(Adds(h.P(3)), adds);
        // The failure check counts the plots made; an empty pane is cleared.
        EXPECT_EQ(h.checked.back(), static_cast<int32_t>(c.i1.size()));
        EXPECT_EQ(h.removed.size(), c.i1.empty() ? 1u : 0u);
    }
}

// With the add argument true even the first plot of the range is laid over the pane, so the flags
// are true, true instead of false, true.
TEST(PlotFrame, AddingKeepsThePlotsShown)
{
    CFakeHost h;
    CPlotFrame f(h);
    const CVectorSpec v = Vec(30, "1-2");
    f.DoPrePlot(PT_1V, &v, 1, 1, true, true);
    EXPECT_EQ(Adds(h.P(1)), (std::vector<bool>{true, true}));
}

TEST(PlotFrame, PaneOptionsFromTheModes)
{
    struct SCase {
        const char* what;
        // The pane's plot ID, then the calibration, X/Y, variance and residual modes in the order
        // UpdateDefaultSubOpt takes them. In the rows below 1 selects the first choice, 2 the
        // second and, for calibration and X/Y, 3 both; 0 leaves the choice to the defaults.
        int32_t id, c, x, v, r;
        bool docCal, docVal, docX, docY;
        bool hasVal;
        int32_t noOfY;
        // expected pane options and document options after
        bool cal, val, bx, by;
        bool docCalAfter, docValAfter;
        int32_t variance, residuals;
    };
    // Impossible choices fall back instead of leaving nothing to plot. Validation mode 2 without
    // results ends as calibration only, and X/Y mode 3 without Y-variables ends as X only. With
    // mode 0 and both document options off, calibration and validation both come on where results
    // exist, and X comes on alone for the X/Y pair.
    const SCase cases[] = {
        {"both off switch on",
         2,
         0,
         0,
         0,
         0,
         false,
         false,
         true,
         false,
         true,
         0,
         true,
         true,
         true,
         false,
         true,
         true,
         1,
         1},
        {"validation without results",
         2,
         2,
         0,
         0,
         0,
         true,
         false,
         true,
         false,
         false,
         0,
         true,
         false,
         true,
         false,
         true,
         false,
         1,
         1},
        {"both without results",
         2,
         3,
         0,
         0,
         0,
         true,
         false,
         true,
         false,
         false,
         0,
         true,
         false,
         true,
         false,
         true,
         false,
         1,
         1},
        {"X and Y on a PCA",
         22,
         1,
         3,
         2,
         0,
         true,
         false,
         true,
         false,
         true,
         0,
         true,
         false,
         true,
         false,
         true,
         false,
         2,
         1},
        {"Y only with Y", 13,    1,    2,    2,     2, true, false, true, false, true, 1, true,
         false,           false, true, true, false, 2, 2},
        {"X/Y off in the document",
         12,
         0,
         0,
         1,
         1,
         true,
         false,
         false,
         false,
         true,
         1,
         true,
         false,
         true,
         false,
         true,
         false,
         1,
         1},
    };
    // A new host for each row, since UpdateDefaultSubOpt can write to the document's options too:
    // the first row starts with both off there and ends with both on.
    for (const SCase& c : cases) {
        CFakeHost h;
        h.facts.bHasValidation = c.hasVal;
        h.facts.nNoOfY = c.noOfY;
        h.opt.Set_bCalibration(c.docCal);
        h.opt.Set_bValidation(c.docVal);
        h.opt.Set_bXVariables(c.docX);
        h.opt.Set_bYVariables(c.docY);
        h.opt.Set_nResiduals(1);
        // No row expects 3, so a variance left over from the pane's earlier plot would fail the
        // check.
        h.P(2).GetSubOpt().Set_nVariance(3);
        CPlotFrame f(h);
        f.UpdateDefaultSubOpt(2, c.id, c.c, c.x, c.v, c.r);
        const CSubOpt& o = h.P(2).GetSubOpt();
        EXPECT_EQ(h.P(2).GetPlotID(), c.id) << c.what;
        EXPECT_EQ(o.Get_bCalibration(), c.cal) << c.what;
        EXPECT_EQ(o.Get_bValidation(), c.val) << c.what;
        EXPECT_EQ(o.Get_bXVariables(), c.bx) << c.what;
        EXPECT_EQ(o.Get_bYVariables(), c.by) << c.what;
        EXPECT_EQ(o.Get_nVariance(), c.variance) << c.what;
        EXPECT_EQ(o.Get_nResiduals(), c.residuals) << c.what;
        EXPECT_EQ(h.opt.Get_bCalibration(), c.docCalAfter) << c.what;
        EXPECT_EQ(h.opt.Get_bValidation(), c.docValAfter) << c.what;
    }
}

TEST(PlotFrame, EqualScaleOfMeasuredAgainstPredictedAndInfluence)
{
    struct SCase {
        int32_t id;
        bool before, after;
    };
    // ID 31 switches equal scaling on, and 22, 24 and 2 switch it off even when the pane had it
    // on. ID 13 ends with the pane's setting still on.
    const SCase cases[] = {
        {31, false, true}, {22, true, false}, {24, true, false}, {2, true, false}, {13, true, true}};
    for (const SCase& c : cases) {
        CFakeHost h;
        CPlotFrame f(h);
        h.P(1).GetSubOpt().Set_bEqualScale(c.before);
        f.UpdateDefaultSubOpt(1, c.id, 0, 0, 0, 0);
        // Three vectors are passed for all rows; only ID 24 is plotted as PT_3V, the others as
        // PT_2V.
        const CVectorSpec v[3] = {Vec(33, "1"), Vec(19, "1"), Vec(21, "1")};
        f.DoPrePlot(c.id == 24 ? PT_3V : PT_2V, v, 3, 1, false, true);
        EXPECT_EQ(h.P(1).GetSubOpt().Get_bEqualScale(), c.after) << c.id;
    }
}

TEST(PlotFrame, VariantsOfXAndYVariablesAndOfThreeWayWeights)
{
    struct SCase {
        const char* what;
        int32_t kind;
        int32_t pane;
        int32_t flaggedPane;
        std::vector<bool> adds;
        std::vector<int32_t> codes;
    };
    // The X variant comes first with code 27, then the Y variant with 29 laid over it. Kind 10
    // with both flags set for the plotted pane gets a second Y plot, hence 27, 29, 29.
    const SCase cases[] = {
        {"two-way X and Y", 3, 3, -1, {false, true}, {27, 29}},
        {"three-way, flags of the plotted pane", 10, 3, 3, {false, true, true}, {27, 29, 29}},
        // Another pane's flags do not decide for this one.
        {"three-way, flags of another pane", 10, 3, 4, {false, true}, {27, 29}},
    };
    for (const SCase& c : cases) {
        CFakeHost h;
        h.facts.nKind = c.kind;
        // Y-variables must exist and be allowed; otherwise mode 3 below would be cut down to X
        // only and no plot with code 29 would be made.
        h.facts.nNoOfY = 1;
        h.facts.bYAllowed = true;
        CPlotFrame f(h);
        if (c.flaggedPane >= 0)
            f.SetXVarFlags(c.flaggedPane, true, true);
        CFakePane& p = h.P(c.pane);
        // Only the first Source group is offered, the one for X and Y, so calibration and
        // validation add no variants to the expected calls.
        p.m_menu.m_abIncluded = {true, false, false, false};
        h.opt.Set_bXVariables(true);
        h.opt.Set_bYVariables(true);
        f.UpdateDefaultSubOpt(c.pane, 72, 1, 3, 0, 0);
        const CVectorSpec v[2] = {Vec(27, "1"), Vec(27, "2")};
        f.DoPrePlot(PT_2V, v, 2, c.pane, false, true);
        EXPECT_EQ(Adds(p), c.adds) << c.what;
        std::vector<int32_t> codes;
        for (const auto& call : p.m_calls)
            codes.push_back(call.code1);
        EXPECT_EQ(codes, c.codes) << c.what;
    }
}

TEST(PlotFrame, CalibrationAndValidationVariants)
{
    CFakeHost h;
    h.facts.bHasValidation = true;
    CPlotFrame f(h);
    CFakePane& p = h.P(0);
    // Only the second Source group is offered, the one for calibration and validation; mode 3
    // below then asks for both variants.
    p.m_menu.m_abIncluded = {false, true, false, false};
    f.UpdateDefaultSubOpt(0, 2, 3, 1, 0, 0);
    const CVectorSpec v[2] = {Vec(30, "1"), Vec(30, "2")};
    f.DoPrePlot(PT_2V, v, 2, 0, false, true);
    // The look-up changes nothing: the validation variant is not plotted over the calibration one.
    EXPECT_EQ(p.m_calls.size(), 1u);
    EXPECT_EQ(h.convs.front(), EConv::Cal);
    // Without calibration the validation variant is plotted.
    CFakeHost h2;
    // Validation results are needed here, because without them mode 2 would fall back to
    // calibration and this part would test the wrong variant.
    h2.facts.bHasValidation = true;
    CPlotFrame f2(h2);
    h2.P(0).m_menu.m_abIncluded = {false, true, false, false};
    f2.UpdateDefaultSubOpt(0, 2, 2, 1, 0, 0);
    f2.DoPrePlot(PT_2V, v, 2, 0, false, true);
    EXPECT_EQ(h2.P(0).m_calls.size(), 1u);
    // With calibration left out, the validation plot is the first one and must replace the pane's
    // content, so its add flag is false.
    EXPECT_EQ(Adds(h2.P(0)), (std::vector<bool>{false}));
}
