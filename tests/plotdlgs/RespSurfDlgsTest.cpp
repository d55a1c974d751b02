// The response-surface plot dialogs: the mixture-sum correction, the "Configure" dialog on the
// record's copy, the "X-variables" and "General" tabs and their checks on OK, the frame's tab
// changes, and the overview's response.

#include "ScriptedRequests.h"

#include "matrix/Matrix.h"
#include "matrix/VarLevel.h"
#include "matrix/VarProps.h"
#include "plotdlgs/RespSurfDlgs.h"
#include "plotselect/SelDesigned.h"
#include "plotselect/SelOverviews.h"
#include "plotting/ResDepOpt.h"
#include "store/SubOpt.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Notes the last control to get the focus, which is how the tests see where a refused entry sends
// the user. Redraw requests are ignored.
struct SView : IPlotPageView {
    void FocusControl(int32_t nId) override { nFocus = nId; }
    void RedrawPreview() override {}
    int32_t nFocus = 0;
};

/// A response-surface record over design variables of the given kinds ('M' mixture, 'P' process,
/// 'C' category with levels "lo" and "hi"), each ranging 0.1..0.6 (mixture) or 20..80 (process).
struct SRecord {
    // Builds the record's parallel tables, one entry for each letter. Table positions are
    // zero-based while variable numbers start at 1: "MMPP" gives A and B as mixture components and
    // C and D as process variables, with C at position 2 and numbered 3.
    explicit SRecord(const std::string& kinds, int32_t nY = 1)
    {
        const int32_t n = static_cast<int32_t>(kinds.size());
        r.m_nFirstXVar = 1;
        r.m_nLastMainXVar = n;
        r.m_nLastXVar = n;
        for (int32_t i = 0; i < n; ++i) {
            auto p = std::make_unique<CVarProps>();
            p->SetVarType(VAR_DESIGNED);
            const char k = kinds[size_t(i)];
            const bool bMix = k == 'M';
            p->SetDataType(bMix ? DT_MIXTURE : (k == 'C' ? DT_CATEGORY : DT_CONTINUOUS));
            p->SetVarLevelType(k == 'C' ? VL_N_LEVEL : VL_REAL_VALUE);
            if (k == 'C') {
                p->GetLevels().push_back(std::make_unique<CVarLevelCat>(std::string("lo")));
                p->GetLevels().push_back(std::make_unique<CVarLevelCat>(std::string("hi")));
            }
            // The record gets a plain pointer and props keeps ownership. The address is taken
            // before the move, and it stays valid when props grows because only the unique_ptr is
            // relocated.
            r.m_xVarProps.push_back(p.get());
            props.push_back(std::move(p));
            r.m_lXVarNames.push_back(std::string(1, char('A' + i)));
            const float lo = bMix ? 0.1f : 20.0f, hi = bMix ? 0.6f : 80.0f;
            // Number, position, low, high and midpoint: 0.35 for a mixture component, 50 for a
            // process variable. The range entry below has the same limits, but the dialogs may
            // change that one.
            r.m_pVarValues.push_back({i + 1, i, lo, hi, (lo + hi) / 2});
            r.m_pVarRanges.push_back({i + 1, i, lo, hi, 0.0f});
            CVarNameRec set;
            if (k == 'C') {
                // A category setting carries a level number, counted from 1, and the level's name.
                // The other kinds carry -1 for "no level" and a plain value.
                set.n1 = 1;
                set.n2 = 1;
                set.sName = "lo";
            } else {
                set.n1 = -1;
                SetSettingValue(set, bMix ? 0.2f : 50.0f);
            }
            r.m_pVarSettings.push_back(set);
        }
        r.m_nFirstYVar = 1;
        r.m_nLastYVar = nY;
        for (int32_t y = 1; y <= nY; ++y) {
            r.m_lYVarNames.push_back("Y" + std::to_string(y));
            // Ranks of -1 mean that no variable is known to matter most for this response, which
            // leaves the dialog to choose its own starting axes.
            r.m_pMSMixVars.push_back({-1, -1, -1});
            r.m_pMSProcVars.push_back({-1, -1, -1});
        }
        r.m_fMixSum = 1.0f;
        r.m_bSurfaceAvailable = true;
        // Surface types are 0 for mixture, 1 for mixture/process and 2 for process. One mixture
        // component is enough to start on 0; tests that want another type set it before opening
        // the dialog.
        r.m_nSurfaceType = kinds.find('M') != std::string::npos ? 0 : 2;
    }
    void SetFixed(int32_t i, float f) { SetSettingValue(r.m_pVarSettings[size_t(i)], f); }
    float Fixed(int32_t i) const { return SettingValue(r.m_pVarSettings[size_t(i)]); }
    // Declared before the record, so the properties outlive the record that points at them.
    std::vector<std::unique_ptr<CVarProps>> props;
    CSelRSurfPlot r;
};

/// The dialog opened on a record as the Plot command opens it.
struct SOpen {
    explicit SOpen(SRecord& rec) : rs(rec) {}
    // Can be called again on the same record: each call makes a new dialog, so whatever carries
    // over comes from the record, the options or the layout passed in. nEnded becomes 1 on OK and
    // 2 on Cancel, stays 0 while a new test's dialog is open, and is not reset by a second call.
    void Open(int32_t nLayoutMat = PL_MAT_CONTOUR)
    {
        dlg = std::make_unique<CRSurfaceDlg>();
        dlg->Initialize(&rs.r, opt, dep, 0, PL_1V_CURVE, nLayoutMat);
        dlg->SetEndHandler([this](bool b) { nEnded = b ? 1 : 2; });
        dlg->AttachView(&view);
        dlg->OnInitDialog();
    }
    CControlSupport& C() { return dlg->Controls(); }
    // Typing only requests the check of the field. It is carried out later, by PerformAction, a
    // change of tab or OK, and so a test can place a wrong value and choose what triggers the
    // check.
    void Type(int32_t nId, const std::string& s)
    {
        C().UserSetText(0, nId, s);
        dlg->RequestAction(nId);
    }
    // Also presses buttons: "Configure" is called with -1, as it has no list position.
    void Choose(int32_t nId, int32_t nSel)
    {
        C().UserSetCurSel(0, nId, nSel);
        dlg->OnCommand(nId);
    }
    // The controls do not clear each other, so the whole group is set by hand before the page is
    // told once.
    void Radio(int32_t nId, std::initializer_list<int32_t> group)
    {
        for (int32_t id : group)
            C().UserSetCheck(0, id, id == nId ? 1 : 0);
        dlg->OnCommand(nId);
    }
    std::string Box() const { return hooks.LastBoxText(); }

    test::ScriptedHooks hooks;
    pdlg_test::ScriptedRequests req;
    SRecord& rs;
    CSubOpt opt;
    CResDepOpt dep;
    std::unique_ptr<CRSurfaceDlg> dlg;
    SView view;
    int nEnded = 0;
};

/// Scripts the "Configure" dialog for the time of a test.
struct SConfigScript {
    // The script is captured by value because the runner is kept beyond this constructor.
    // Returning true presses OK; returning false leaves the dialog without ending it, which the
    // opener sees as Cancel.
    explicit SConfigScript(std::function<bool(CConfigVarsDlg&)> f)
        : old(CConfigVarsDlg::SetRunner([f](CConfigVarsDlg& d) {
              SView v;
              d.AttachView(&v);
              d.OnInitDialog();
              bool bOk = false;
              // The result comes from the end handler and not from the script, so an OK that the
              // dialog refuses still counts as not accepted.
              d.SetEndHandler([&](bool b) { bOk = b; });
              if (f(d))
                  d.OnOK();
              // The view is local to this call and has to be detached before it goes out of scope.
              d.AttachView(nullptr);
              return bOk;
          }))
    {}
    ~SConfigScript() { CConfigVarsDlg::SetRunner(old); }
    CConfigVarsDlg::Runner old;
};

} // namespace

// ---- the mixture sum ------------------------------------------------------------------------------

TEST(RSurfMixture, CorrectionScalesClampsOrRefuses)
{
    // Each input is a value with its low and high bound. On refusal the expected output equals the
    // input, so a failed correction must leave the values as they were.
    struct SCase {
        const char* sName;
        std::vector<SMixFixed> in;
        bool bOk;
        std::vector<float> out;
    };
    // At the low bound, 0.1 and 1.1 sum to 1.2 and would scale to 0.083 and 0.917; 0.083 is below
    // 0.2, so it is held there and the other takes 0.8. In the last case the high bounds add up to
    // only 0.8, so no correction can reach 1.
    const SCase cases[] = {
        {"0.95 scaled by 1/0.95", {{0.5f, 0, 1}, {0.45f, 0, 1}}, true, {0.5f / 0.95f, 0.45f / 0.95f}},
        // 0.8/0.95 leaves its range: held at 0.82, the other takes the rest.
        {"clamped at the high bound", {{0.8f, 0, 0.82f}, {0.15f, 0, 1}}, true, {0.82f, 0.18f}},
        {"clamped at the low bound", {{0.1f, 0.2f, 1}, {1.1f, 0, 1}}, true, {0.2f, 0.8f}},
        // Scaling again after a clamp pushes the other past its bound: both end at bounds.
        {"second round of clamps",
         {{0.6f, 0, 0.62f}, {0.2f, 0, 0.2f}, {0.1f, 0, 1}},
         true,
         {0.62f, 0.2f, 0.18f}},
        {"all values zero", {{0, 0, 1}, {0, 0, 1}}, false, {0, 0}},
        {"free values zero", {{0.5f, 0, 0.5f}, {0, 0, 1}}, false, {0.5f, 0}},
        {"bounds too low for the sum", {{0.3f, 0, 0.4f}, {0.3f, 0, 0.4f}}, false, {0.3f, 0.3f}},
    };
    for (const SCase& k : cases) {
        // The correction works in place, so it gets a copy and the table keeps its input.
        std::vector<SMixFixed> v = k.in;
        EXPECT_EQ(CorrectMixtureSum(v, 1.0f), k.bOk) << k.sName;
        double sum = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_NEAR(v[i].fValue, k.out[i], 1e-5) << k.sName << " " << i;
            sum += v[i].fValue;
        }
        if (k.bOk) {
            EXPECT_NEAR(sum, 1.0, 1e-5) << k.sName;
        }
    }
    // The tolerance lies between these two: a sum short by 0.0001 counts as equal, one short by
    // 0.0002 does not.
    EXPECT_FALSE(MixtureSumDiffers(0.9999f, 1.0f));
    EXPECT_TRUE(MixtureSumDiffers(0.9998f, 1.0f));
    // The first two arguments must enclose the total with some room. 0.9995 from below and 1.0005
    // from above are both too close to 1 and leave no region to plot.
    EXPECT_TRUE(MixtureRegionEmpty(0.9995f, 2.0f, 1.0f));
    EXPECT_TRUE(MixtureRegionEmpty(0.2f, 1.0005f, 1.0f));
    EXPECT_FALSE(MixtureRegionEmpty(0.5f, 1.5f, 1.0f));
    // Percent texts multiply the stored fraction by 100; the stored limits themselves remain
    // fractions.
    EXPECT_EQ(RSurfRangeText(0.1f, 0.6f, true), "10.0% to 60.0%");
    EXPECT_EQ(RSurfRangeText(20.0f, 80.0f, false), "20.0 to 80.0");
}

// ---- "X-variables" ----------------------------------------------------------------------------------

TEST(RSurfXTab, RadiosListsAndRanges)
{
    struct SCase {
        const char* sKinds;
        std::array<bool, 3> abEnabled; ///< Mixture, Mixture/Process, Process
        int32_t nType;
        std::vector<std::string> axis1;
        std::string sRange1;
    };
    // With one kind of variable there is nothing to choose, so all three radios are off. "MMMP"
    // leaves the process surface off because it needs two process variables, while mixture/process
    // needs just one.
    const SCase cases[] = {
        {"PP", {false, false, false}, 2, {"A", "B"}, "20.0 to 80.0"},
        {"MMM", {false, false, false}, 0, {"A", "B", "C"}, "10.0% to 60.0%"},
        {"MMMPP", {true, true, true}, 0, {"A", "B", "C"}, "10.0% to 60.0%"},
        {"MMMP", {true, true, false}, 0, {"A", "B", "C"}, "10.0% to 60.0%"},
    };
    for (const SCase& k : cases) {
        SRecord rs(k.sKinds);
        SOpen o(rs);
        o.Open();
        const int32_t radios[] = {IDC_RS_MIX, IDC_RS_MIXPROC, IDC_RS_PROC};
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(o.C().IsEnabled(0, radios[i]), k.abEnabled[i]) << k.sKinds << i;
        // The surface type doubles as the index into the radio buttons, so their order in the
        // array matters.
        EXPECT_EQ(o.C().GetCheck(0, radios[k.nType]), 1) << k.sKinds;
        const SControlState* a1 = o.C().Get(0, IDC_RS_AXIS1);
        std::vector<std::string> names;
        for (const auto& it : a1->items)
            names.push_back(it.sText);
        EXPECT_EQ(names, k.axis1) << k.sKinds;
        EXPECT_EQ(o.C().GetText(0, IDC_RS_RANGE1), k.sRange1) << k.sKinds;
        // Only a mixture surface has a third axis; the other two types span two variables.
        EXPECT_EQ(o.C().IsEnabled(0, IDC_RS_AXIS3), k.nType == 0) << k.sKinds;
        // Unknown ranks: the axes start on different variables.
        const std::array<int32_t, 3> ax = o.dlg->XVars().GetAxesUsed2All();
        EXPECT_NE(ax[0], ax[1]) << k.sKinds;
        EXPECT_TRUE(o.hooks.internalErrors.empty()) << o.hooks.LastInternalError();
    }
    // "Mixture/Process": one mixture component, one process variable, no third axis.
    SRecord rs("MMMPP");
    SOpen o(rs);
    o.Open();
    o.Radio(IDC_RS_MIXPROC, {IDC_RS_MIX, IDC_RS_MIXPROC, IDC_RS_PROC});
    EXPECT_EQ(o.C().GetItemCount(0, IDC_RS_AXIS2), 2);
    EXPECT_EQ(o.C().GetText(0, IDC_RS_RANGE2), "20.0 to 80.0");
    EXPECT_FALSE(o.C().IsVisible(0, IDC_RS_RANGE3));
    // Results are positions among all variables, not in the axis list: D is first in the process
    // list of axis 2 but has index 3.
    EXPECT_EQ(o.dlg->XVars().GetAxesUsed2All(), (std::array<int32_t, 3>{0, 3, -1}));
}

TEST(RSurfXTab, DefaultAxesFollowTheResponse)
{
    SRecord rs("PPPP", 2);
    // Ranked variables are numbered from 1 and the axes from 0, so {3, 1} opens as {2, 0} and {2,
    // 4} as {1, 3}.
    rs.r.m_pMSProcVars[0] = {3, 1, -1};
    rs.r.m_pMSProcVars[1] = {2, 4, -1};
    SOpen o(rs);
    o.Open();
    EXPECT_EQ(o.dlg->XVars().GetAxesUsed2All(), (std::array<int32_t, 3>{2, 0, -1}));
    // The user's axes stay while the response stays; another response brings its own.
    o.Choose(IDC_RS_AXIS1, 3);
    // Leaving the tab and coming back must not reset the axes, as the response is still the same:
    // axis 1 keeps the chosen index 3.
    EXPECT_TRUE(o.dlg->OnTabChanging(1));
    EXPECT_EQ(o.dlg->XVars().GetAxesUsed2All(), (std::array<int32_t, 3>{3, 0, -1}));
    EXPECT_TRUE(o.dlg->OnTabChanging(0));
    // List position 1 is response 2. The new axes are set on the way back to the X-variables tab,
    // and the user's earlier choice is dropped.
    o.Choose(IDC_RS_YLIST, 1);
    EXPECT_TRUE(o.dlg->OnTabChanging(1));
    EXPECT_EQ(o.dlg->XVars().GetAxesUsed2All(), (std::array<int32_t, 3>{1, 3, -1}));
}

TEST(RSurfXTab, OkChecksTheConfiguration)
{
    struct SCase {
        const char* sName;
        const char* sKinds;
        int32_t nType;
        std::vector<std::pair<int32_t, float>> fixed;
        std::array<int32_t, 3> sel; ///< list positions of the axes
        int nAnswer;                ///< to the question (0: none expected)
        bool bClosed;
        std::string sBox; ///< a part of the last box
    };
    // The empty region has 0.5 + 0.4 fixed, which leaves 0.1 for three axes whose minimums alone
    // need 0.3. With 0.1 + 0.1 fixed, 0.8 is left, between their minimums of 0.3 and maximums of
    // 1.8. The "MMPP" cases plot process variables, so both mixture components are fixed and must
    // sum to 1 by themselves.
    const SCase cases[] = {
        {"equal axes", "PPP", 2, {}, {1, 1, -1}, 0, false, "The selected X-variables are the same."},
        {"axes 1 and 2 equal, 3 differs",
         "MMMMM",
         0,
         {},
         {0, 0, 2},
         0,
         false,
         "The selected X-variables are the same."},
        {"mixture region empty",
         "MMMMM",
         0,
         {{3, 0.5f}, {4, 0.4f}},
         {0, 1, 2},
         0,
         false,
         "plot region is empty"},
        {"mixture region fits", "MMMMM", 0, {{3, 0.1f}, {4, 0.1f}}, {0, 1, 2}, 0, true, ""},
        {"fixed sum 0.95 refused",
         "MMPP",
         2,
         {{0, 0.5f}, {1, 0.45f}},
         {0, 1, -1},
         plat::IDNO,
         false,
         "not equal to the constant"},
        {"fixed sum 0.95 corrected",
         "MMPP",
         2,
         {{0, 0.5f}, {1, 0.45f}},
         {0, 1, -1},
         plat::IDYES,
         true,
         "not equal to the constant"},
        {"fixed sum 0.9999 passes", "MMPP", 2, {{0, 0.5f}, {1, 0.4999f}}, {0, 1, -1}, 0, true, ""},
        {"fixed sum 0 cannot be corrected",
         "MMPP",
         2,
         {{0, 0.0f}, {1, 0.0f}},
         {0, 1, -1},
         plat::IDYES,
         false,
         "cannot be corrected"},
    };
    for (const SCase& k : cases) {
        SRecord rs(k.sKinds);
        // Set before the dialog opens, because the axis lists depend on it and the positions in
        // sel refer to those lists.
        rs.r.m_nSurfaceType = k.nType;
        for (const auto& [i, f] : k.fixed)
            rs.SetFixed(i, f);
        SOpen o(rs);
        o.Open();
        // The changes are made one at a time, as a user would; -1 skips the axis the surface does
        // not have.
        for (int32_t a = 0; a < 3; ++a)
            if (k.sel[size_t(a)] >= 0)
                o.Choose(kRSurfAxisIds[size_t(a)], k.sel[size_t(a)]);
        // The answer must be queued before OK, which asks the question and reads the reply within
        // the same call.
        if (k.nAnswer != 0)
            o.hooks.AnswerNextBox(k.nAnswer);
        // Counted after the axes are chosen, so only boxes raised by OK are compared.
        const size_t nBoxes = o.hooks.boxes.size();
        EXPECT_EQ(o.dlg->OnOK(), k.bClosed) << k.sName;
        EXPECT_EQ(o.nEnded, k.bClosed ? 1 : 0) << k.sName;
        if (!k.sBox.empty()) {
            ASSERT_GT(o.hooks.boxes.size(), nBoxes) << k.sName;
            EXPECT_NE(o.Box().find(k.sBox), std::string::npos) << k.sName << ": " << o.Box();
        } else {
            EXPECT_EQ(o.hooks.boxes.size(), nBoxes) << k.sName << ": " << o.Box();
        }
        if (!k.bClosed) {
            // The dialog opens on "General" and no step here changes the tab, so OK itself has to
            // bring the tab with the problem to the front.
            EXPECT_EQ(o.dlg->GetActiveTab(), 1) << k.sName;
        }
    }
}

TEST(RSurfXTab, CorrectionStaysInTheRecordAndASecondOkPasses)
{
    SRecord rs("MMMPP");
    rs.r.m_nSurfaceType = 2;
    rs.SetFixed(0, 0.5f);
    rs.SetFixed(1, 0.3f);
    rs.SetFixed(2, 0.15f);
    // Lowering the maximum from 0.6 to 0.52 forces a clamp: plain scaling would give 0.526.
    rs.r.m_pVarRanges[0].f2 = 0.52f;
    SOpen o(rs);
    o.Open();
    o.hooks.AnswerNextBox(plat::IDYES);
    o.nEnded = 0;
    o.dlg->SetEndHandler([&](bool) { ++o.nEnded; });
    ASSERT_TRUE(o.dlg->OnOK());
    // 0.5 / 0.95 would leave 0.1..0.52: held at 0.52; the others share the remaining 0.48.
    EXPECT_NEAR(rs.Fixed(0), 0.52f, 1e-6);
    // The remaining 0.48 is split in the old proportion 0.3 to 0.15, giving 0.32 and 0.16.
    EXPECT_NEAR(rs.Fixed(1), 0.48f * 0.3f / 0.45f, 1e-5);
    EXPECT_NEAR(rs.Fixed(0) + rs.Fixed(1) + rs.Fixed(2), 1.0f, 1e-5);
    const size_t nBoxes = o.hooks.boxes.size();
    // A new dialog on the same record finds the corrected sum, so OK closes it without asking
    // again.
    o.Open();
    EXPECT_TRUE(o.dlg->OnOK());
    EXPECT_EQ(o.hooks.boxes.size(), nBoxes) << o.Box();
}

TEST(RSurfXTab, AnAxisWithoutVariablesRefusesOk)
{
    // Both process variables kept out: the lists of the process surface are empty.
    SRecord rs("PPC");
    rs.r.m_KeepOutXVarSet = CSet("1-2");
    SOpen o(rs);
    o.Open();
    // The category variable is not offered as an axis either, so keeping out the two process
    // variables leaves nothing.
    EXPECT_EQ(o.C().GetItemCount(0, IDC_RS_AXIS1), 0);
    EXPECT_FALSE(o.dlg->OnOK());
    EXPECT_NE(o.Box().find("no X-variable to put on axis"), std::string::npos) << o.Box();
    EXPECT_EQ(o.nEnded, 0);
}

TEST(RSurfXTab, ConfigureEditsTheRecordOnOkOnly)
{
    SRecord rs("MMMPP");
    rs.r.m_nSurfaceType = 2;
    rs.SetFixed(0, 0.25f);
    // A copy from before the dialog, to compare with after Cancel.
    const std::vector<CVarNameRec> before = rs.r.m_pVarSettings;
    SOpen o(rs);
    o.Open();
    {
        // Percent: the list shows 25.000%, the edit 25.00000; 30 typed stores 0.3; then Cancel.
        SConfigScript s([&](CConfigVarsDlg& d) {
            EXPECT_EQ(d.GetNumAxes(), 2);
            EXPECT_FALSE(d.Controls().IsVisible(0, IDC_CV_AXIS3));
            EXPECT_EQ(d.Controls().Get(0, IDC_CV_LIST)->items[0].sText, "A||25.000%");
            // D is on an axis, so the list shows it as varied instead of giving a value; A is
            // fixed and can be edited.
            EXPECT_EQ(d.Controls().Get(0, IDC_CV_LIST)->items[3].sText, "D| |(Varied)");
            EXPECT_EQ(d.Controls().GetText(0, IDC_CV_VALUE), "25.00000");
            d.Controls().UserSetText(0, IDC_CV_VALUE, "30");
            d.RequestAction(IDC_CV_VALUE);
            // The dialog's own list follows the accepted entry at once, although the record is not
            // changed yet.
            EXPECT_EQ(d.PerformAction(), 1);
            EXPECT_EQ(d.Controls().Get(0, IDC_CV_LIST)->items[0].sText, "A||30.000%");
            return false;
        });
        o.Choose(IDC_RS_CONFIGURE, -1);
    }
    // Cancel throws away the dialog's copy of the settings, so even an accepted entry does not
    // reach the record.
    EXPECT_EQ(rs.Fixed(0), SettingValue(before[0]));
    {
        SConfigScript s([&](CConfigVarsDlg& d) {
            d.Controls().UserSetText(0, IDC_CV_VALUE, "30");
            d.RequestAction(IDC_CV_VALUE);
            EXPECT_EQ(d.PerformAction(), 1);
            // The second process variable on axis 1: the first becomes the fixed one.
            d.Controls().UserSetCurSel(0, IDC_CV_AXIS1, 1);
            d.OnCommand(IDC_CV_AXIS1);
            return true;
        });
        o.Choose(IDC_RS_CONFIGURE, -1);
    }
    EXPECT_FLOAT_EQ(rs.Fixed(0), 0.3f);
    EXPECT_EQ(o.dlg->XVars().GetAxesUsed2All()[0], 4);
    EXPECT_TRUE(o.hooks.internalErrors.empty()) << o.hooks.LastInternalError();
}

// ---- "Configure" ------------------------------------------------------------------------------------

namespace {

/// "Configure" on a copy of a record's tables, as the X-variables tab opens it.
struct SConfig {
    // The dialog edits through pointers into copy and the sets below, so these are members and
    // live as long as the dialog does.
    SConfig(SRecord& rec, int32_t nType, bool bLevelMode, bool bPercent)
        : rs(rec), copy(rec.r.BeginConfigure())
    {
        used.SetInterval(1, rec.r.m_nLastMainXVar);
        // Whatever is not a mixture component goes into the process set, category variables
        // included. The sets hold variable numbers from 1, hence the -1 for the property table.
        for (int32_t i = 1; i <= rec.r.m_nLastMainXVar; ++i)
            (rec.r.m_xVarProps[size_t(i - 1)]->GetDataType() == DT_MIXTURE ? mix : proc) += i;
        SConfigVarsSetup s;
        s.bLevelMode = bLevelMode;
        s.nSurfaceType = nType;
        // Positions count within the set of their own axis, not among all variables. On "MMMPP"
        // with type 1, {0, 1} is A on the first axis and E, second of D and E, on the other.
        s.anAxisIdx = {0, 1, nType == 0 ? 2 : -1};
        s.nVars = rec.r.m_nLastMainXVar;
        s.pUsedVars = &used;
        // A mixture surface offers the components on all three axes. Mixture/process takes its
        // first axis from the components and its second from the process set, and the null third
        // entry goes with axis index -1.
        s.apAxisVars = nType == 0 ? std::array<const CSet*, 3>{&mix, &mix, &mix}
                                  : std::array<const CSet*, 3>{nType == 1 ? &mix : &proc, &proc, nullptr};
        s.pNames = &rec.r.m_lXVarNames;
        s.pProps = &rec.r.m_xVarProps;
        // The design ranges come straight from the record and limit what may be typed; the plot
        // ranges and settings come from the copy, which is what the dialog writes to.
        s.pDesignRanges = &rec.r.m_pVarValues;
        s.pRanges = &copy.ranges;
        s.pSettings = &copy.settings;
        s.fMixSum = 1.0f;
        s.bPercent = bPercent;
        EXPECT_TRUE(dlg.Initialize(s));
        dlg.AttachView(&view);
        dlg.SetEndHandler([this](bool b) { nEnded = b ? 1 : 2; });
        dlg.OnInitDialog();
    }
    CControlSupport& C() { return dlg.Controls(); }
    void Select(int32_t nLine)
    {
        C().UserSetCurSel(0, IDC_CV_LIST, nLine);
        dlg.OnCommand(IDC_CV_LIST);
    }
    // Enters a text and leaves the field, which runs the check at once. Returns 1 when the value
    // was accepted and 0 when it was refused.
    int Leave(int32_t nId, const std::string& s)
    {
        C().UserSetText(0, nId, s);
        dlg.RequestAction(nId);
        return dlg.PerformAction();
    }
    test::ScriptedHooks hooks;
    pdlg_test::ScriptedRequests req;
    SRecord& rs;
    SRSurfConfigure copy;
    CSet used, mix, proc;
    CConfigVarsDlg dlg;
    SView view;
    int nEnded = 0;
};

} // namespace

TEST(ConfigVarsDlg, AxesRowsAndLines)
{
    struct SCase {
        const char* sKinds;
        int32_t nType;
        bool bLevelMode;
        int32_t nAxes;
        std::vector<std::string> lines;
    };
    // A line reads name, level, value. The level part stays empty unless level mode is on, as in
    // "C|1|lo". On a mixture/process surface the components off the axis show dashes, as they have
    // no fixed value of their own.
    const SCase cases[] = {
        {"MMMPP", 2, false, 2, {"A||0.20000", "B||0.20000", "C||0.20000", "D| |(Varied)", "E| |(Varied)"}},
        {"MMMPP",
         1,
         false,
         2,
         {"A| |(Varied)", "B||   ------   ", "C||   ------   ", "D||50.00000", "E| |(Varied)"}},
        {"MMMMP", 0, false, 3, {"A| |(Varied)", "B| |(Varied)", "C| |(Varied)", "D||0.20000", "E||50.00000"}},
        {"PPC", 2, true, 2, {"A| |(Varied)", "B| |(Varied)", "C|1|lo"}},
    };
    for (const SCase& k : cases) {
        SRecord rs(k.sKinds);
        SConfig c(rs, k.nType, k.bLevelMode, false);
        EXPECT_EQ(c.dlg.GetNumAxes(), k.nAxes) << k.sKinds;
        EXPECT_EQ(c.C().IsVisible(0, IDC_CV_AXIS3), k.nAxes == 3) << k.sKinds;
        EXPECT_EQ(c.C().IsVisible(0, IDC_CV_LEVELHEAD), k.bLevelMode) << k.sKinds;
        // In level mode the axis limits cannot be edited.
        EXPECT_EQ(c.C().IsEnabled(0, IDC_CV_MIN1), !k.bLevelMode) << k.sKinds;
        std::vector<std::string> lines;
        for (const auto& it : c.C().Get(0, IDC_CV_LIST)->items)
            lines.push_back(it.sText);
        EXPECT_EQ(lines, k.lines) << k.sKinds;
        // Two axes hand back axis 3 as -1.
        ASSERT_TRUE(c.dlg.OnOK()) << k.sKinds;
        // The untouched dialog must hand back its third axis as it was given: 2 for a mixture
        // surface, -1 for the others.
        EXPECT_EQ(c.dlg.GetAxisIndexes()[2], k.nAxes == 3 ? 2 : -1) << k.sKinds;
        EXPECT_TRUE(c.hooks.internalErrors.empty()) << c.hooks.LastInternalError();
    }
}

TEST(ConfigVarsDlg, ValuesLevelsAndTheMixtureSum)
{
    SRecord rs("MMMPP");
    rs.SetFixed(0, 0.25f);
    SConfig c(rs, 2, false, true);
    EXPECT_EQ(c.C().Get(0, IDC_CV_LIST)->items[0].sText, "A||25.000%");
    EXPECT_EQ(c.C().GetText(0, IDC_CV_VALUE), "25.00000");
    EXPECT_TRUE(c.C().IsVisible(0, IDC_CV_VALUEPCT));
    EXPECT_EQ(c.Leave(IDC_CV_VALUE, "30"), 1);
    // Percent is a matter of display and entry only; the setting stores the fraction.
    EXPECT_FLOAT_EQ(SettingValue(c.copy.settings[0]), 0.3f);
    // Above the design range: the value-error dialog.
    EXPECT_EQ(c.Leave(IDC_CV_VALUE, "70"), 0);
    // Comparing rfind at position 0 with 0 checks that the text starts with these words, whatever
    // follows them.
    EXPECT_EQ(c.req.Last().rfind("decimal refused", 0), 0u);
    EXPECT_EQ(c.view.nFocus, IDC_CV_VALUE);
    // 0.3 + 0.2 + 0.55 exceeds the mixture sum of 1.
    c.Select(2);
    // 55% lies within the design range of 10% to 60%, so this refusal comes from the sum of the
    // fixed components alone, and the old 0.2 stays.
    EXPECT_EQ(c.Leave(IDC_CV_VALUE, "55"), 0);
    EXPECT_NE(c.hooks.LastBoxText().find("exceeds the total"), std::string::npos);
    EXPECT_FLOAT_EQ(SettingValue(c.copy.settings[2]), 0.2f);
    // 0.3 + 0.2 + 0.5 reaches the total exactly, which is still allowed.
    EXPECT_EQ(c.Leave(IDC_CV_VALUE, "50"), 1);
    EXPECT_FLOAT_EQ(SettingValue(c.copy.settings[2]), 0.5f);
    // The record is left alone until the opener takes the copy.
    EXPECT_FLOAT_EQ(rs.Fixed(0), 0.25f);
}

TEST(ConfigVarsDlg, ContinuousLevelsGiveTheirNumber)
{
    SRecord rs("PPP");
    // The levels have to be in place before SConfig opens the dialog on the variable.
    for (float f : {20.0f, 50.0f, 80.0f})
        rs.props[2]->GetLevels().push_back(std::make_unique<CVarLevelCont>(f));
    rs.props[2]->SetVarLevelType(VL_N_LEVEL);
    SConfig c(rs, 2, false, false);
    c.Select(2);
    // Level mode off: the level edit stands beside the value edit all the same.
    EXPECT_TRUE(c.C().IsVisible(0, IDC_CV_LEVEL));
    EXPECT_EQ(c.Leave(IDC_CV_VALUE, "80"), 1);
    // Value and level are kept in step. 80 is the third level, so the number becomes 3; 60 matches
    // no level and gives -1; entering level 2 sets the value to 50.
    EXPECT_EQ(c.copy.settings[2].n1, 3);
    EXPECT_EQ(c.Leave(IDC_CV_VALUE, "60"), 1);
    EXPECT_EQ(c.copy.settings[2].n1, -1);
    EXPECT_EQ(c.Leave(IDC_CV_LEVEL, "2"), 1);
    EXPECT_FLOAT_EQ(SettingValue(c.copy.settings[2]), 50.0f);
    EXPECT_EQ(c.C().GetText(0, IDC_CV_VALUE), "50.00000");
}

TEST(ConfigVarsDlg, OkRefusesAMinimumNotBelowItsMaximum)
{
    SRecord rs("PPP");
    SConfig c(rs, 2, false, false);
    // Both texts are set without leaving the field, so it is OK that has to read and compare them.
    c.C().UserSetText(0, IDC_CV_MIN2, "40");
    c.C().UserSetText(0, IDC_CV_MAX2, "40");
    // Equal limits are refused as well, since the axis would have no length. The focus goes to the
    // minimum of the row concerned and the dialog stays open.
    EXPECT_FALSE(c.dlg.OnOK());
    EXPECT_EQ(c.req.shown, (std::vector<std::string>{"14504"}));
    EXPECT_EQ(c.view.nFocus, IDC_CV_MIN2);
    EXPECT_EQ(c.nEnded, 0);
    c.C().UserSetText(0, IDC_CV_MAX2, "70");
    EXPECT_TRUE(c.dlg.OnOK());
    // Row 2 belongs to the second axis, here variable B, so the limits land at position 1 of the
    // copied ranges.
    EXPECT_FLOAT_EQ(c.copy.ranges[1].f1, 40.0f);
    EXPECT_FLOAT_EQ(c.copy.ranges[1].f2, 70.0f);
}

// ---- "General" and the frame --------------------------------------------------------------------------

TEST(RSurfGeneralTab, ComponentsResponseAndLayout)
{
    SRecord rs("PP", 4);
    rs.r.m_bUsesPCs = true;
    rs.r.m_nNumPCs = 6;
    rs.r.m_nNoPCs = 3;
    rs.r.m_KeepOutYVarSet = CSet("2");
    SOpen o(rs);
    // The dialog offers only landscape and contour. Another layout, such as bars here, opens as
    // contour, and OK then returns contour.
    o.Open(PL_MAT_BARS);
    EXPECT_EQ(o.C().Get(0, IDC_RS_PCS)->nMin, 1);
    EXPECT_EQ(o.C().Get(0, IDC_RS_PCS)->nMax, 6);
    EXPECT_EQ(o.C().GetText(0, IDC_RS_PCS), "3");
    EXPECT_EQ(o.C().GetText(0, IDC_RS_SUGGESTED), "Suggested no. of PCs is 3");
    EXPECT_EQ(o.C().GetCheck(0, IDC_RS_CONTOUR), 1);
    EXPECT_EQ(o.C().GetCheck(0, IDC_RS_INCTABLES), 0);
    // A kept-out response: the warning names the used ones and the first of them is taken.
    o.Choose(IDC_RS_YLIST, 1);
    EXPECT_NE(o.Box().find("Y-Variable, no. 2, was kept out"), std::string::npos) << o.Box();
    EXPECT_NE(o.Box().find("(1,3-4)"), std::string::npos) << o.Box();
    EXPECT_EQ(o.C().GetText(0, IDC_RS_YVAR), "1");
    // 0 components: the range error, the focus back in the field.
    o.Type(IDC_RS_PCS, "0");
    // Makes the scripted range request refuse a number outside the limits. It stays set, yet the 5
    // typed further down passes because it lies within 1 to 6.
    o.req.bNumberOk = false;
    EXPECT_EQ(o.dlg->PerformAction(), 0);
    EXPECT_EQ(o.req.Last(), "number 1-6 refused 0");
    EXPECT_EQ(o.view.nFocus, IDC_RS_PCS);
    o.C().UserSetText(0, IDC_RS_PCS, "5");
    o.C().UserSetCheck(0, IDC_RS_INCTABLES, 1);
    o.dlg->OnCommand(IDC_RS_INCTABLES);
    // Ticking the box changes the format at once; the pane returned after OK is then 1 instead of
    // 0.
    EXPECT_EQ(o.dlg->Util().GetPlotFormat(), PV_DOUBLE);
    ASSERT_TRUE(o.dlg->OnOK());
    // OK closes the dialog but does not fill the record: TakeOver copies the choices into it, and
    // GetSelection gives the pane and layout.
    o.dlg->TakeOver(rs.r);
    int32_t nPane = 0, n1V = 0, nMat = 0;
    o.dlg->GetSelection(o.opt, o.dep, nPane, n1V, nMat);
    EXPECT_EQ(nMat, PL_MAT_CONTOUR);
    EXPECT_EQ(nPane, 1);
    EXPECT_EQ(rs.r.m_nNoPCs, 5);
    EXPECT_TRUE(rs.r.m_bIncTable);
    // The next opening shows the number chosen, and "Include Tables" cleared again.
    o.Open(PL_MAT_LANDSCAPE);
    EXPECT_EQ(o.C().GetText(0, IDC_RS_PCS), "5");
    // The suggestion is read from the number in the record, so it follows the user's last choice
    // of 5.
    EXPECT_EQ(o.C().GetText(0, IDC_RS_SUGGESTED), "Suggested no. of PCs is 5");
    // The flag is true in the record at this point, but the dialog does not open with it.
    EXPECT_EQ(o.C().GetCheck(0, IDC_RS_INCTABLES), 0);
    EXPECT_EQ(o.C().GetCheck(0, IDC_RS_LANDSCAPE), 1);
    EXPECT_EQ(o.dlg->Util().GetLayoutMat(), PL_MAT_LANDSCAPE);
}

TEST(RSurfGeneralTab, WithoutComponentsTheFieldIsOff)
{
    SRecord rs("PP");
    SOpen o(rs);
    o.Open(PL_MAT_MAP);
    EXPECT_FALSE(o.C().IsEnabled(0, IDC_RS_PCS));
    // The map layout is not offered either and falls back to contour.
    EXPECT_EQ(o.C().GetCheck(0, IDC_RS_CONTOUR), 1);
    ASSERT_TRUE(o.dlg->OnOK());
    // A model without components reports 0, and the disabled field is not checked against a range
    // on OK.
    EXPECT_EQ(o.dlg->Choice().nNoPCs, 0);
    EXPECT_EQ(o.dlg->Util().GetLayoutMat(), PL_MAT_CONTOUR);
}

TEST(RSurfaceDlg, TabChangesCheckTheResponseAndOkTheComponents)
{
    SRecord rs("PP", 3);
    rs.r.m_bUsesPCs = true;
    rs.r.m_nNumPCs = 4;
    rs.r.m_nNoPCs = 2;
    SOpen o(rs);
    o.Open();
    // A response beyond the last: the range error keeps "General".
    o.Type(IDC_RS_YVAR, "7");
    o.req.bNumberOk = false;
    // The response decides the default axes of the next tab, so it has to be valid before the tab
    // may change.
    EXPECT_FALSE(o.dlg->OnTabChanging(1));
    EXPECT_EQ(o.dlg->GetActiveTab(), 0);
    EXPECT_EQ(o.view.nFocus, IDC_RS_YVAR);
    o.C().UserSetText(0, IDC_RS_YVAR, "2");
    EXPECT_TRUE(o.dlg->OnTabChanging(1));
    EXPECT_EQ(o.C().GetCurSel(0, IDC_RS_TABS), 1);
    // A number of components typed and left by the change of tab is checked on OK.
    EXPECT_TRUE(o.dlg->OnTabChanging(0));
    // No check is requested for this text, and the tab change lets it pass; only OK looks at it.
    o.C().UserSetText(0, IDC_RS_PCS, "9");
    EXPECT_TRUE(o.dlg->OnTabChanging(1));
    EXPECT_FALSE(o.dlg->OnOK());
    EXPECT_EQ(o.req.Last(), "number 1-4 refused 9");
    // OK was pressed on the X-variables tab, so the dialog goes back to the tab with the wrong
    // number and puts the focus there.
    EXPECT_EQ(o.dlg->GetActiveTab(), 0);
    EXPECT_EQ(o.view.nFocus, IDC_RS_PCS);
    EXPECT_EQ(o.nEnded, 0);
    o.C().UserSetText(0, IDC_RS_PCS, "4");
    ASSERT_TRUE(o.dlg->OnOK());
    o.dlg->TakeOver(rs.r);
    EXPECT_EQ(rs.r.m_nYVar, 2);
    EXPECT_EQ(rs.r.m_nNoPCs, 4);
    EXPECT_FALSE(rs.r.m_bIncTable);
    // The response is not written back to the options.
    int32_t nPane = 0, n1V = 0, nMat = 0;
    o.dlg->GetSelection(o.opt, o.dep, nPane, n1V, nMat);
    // The record took response 2, while the options still name 1. The overview dialog differs
    // here, as it writes its response to the options.
    EXPECT_EQ(o.dep.GetYVariables(), "1");
}

// ---- "Response Surface Overview" --------------------------------------------------------------------

TEST(RSOviewDlg, OpensOnTheOptionsResponseAndWritesItBack)
{
    test::ScriptedHooks hooks;
    pdlg_test::ScriptedRequests req;
    CSelRSOviewPlot rec;
    // A record without a result: its responses are set through its dialog's reading only.
    CRSOviewDlg dlg;
    CSubOpt opt;
    CResDepOpt dep;
    dep.m_sYVariables = "2-3";
    SView view;
    dlg.Initialize(&rec, opt, dep, 0, 0, 0);
    // Filled in between Initialize and OnInitDialog: late enough not to be overwritten by the
    // empty record, early enough for the controls to use them.
    dlg.m_nFirstYVar = 1;
    dlg.m_nLastYVar = 3;
    dlg.m_YNames = {"Y1", "Y2", "Y3"};
    dlg.m_UsedY = CSet("1,3");
    dlg.AttachView(&view);
    int nEnded = 0;
    dlg.SetEndHandler([&](bool b) { nEnded = b ? 1 : 2; });
    dlg.OnInitDialog();
    // The first response of "2-3" is shown although it is kept out; that is only checked on OK.
    EXPECT_EQ(dlg.Controls().GetText(0, IDC_REG_YVAR), "2");
    EXPECT_EQ(dlg.Util().GetPlotFormat(), PV_QUAD);
    EXPECT_EQ(dlg.Util().GetPlotID(2), 4001);
    // The kept-out response: OK tells, takes the first used one and stays; a second OK closes.
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_NE(hooks.LastBoxText().find("no. 2, was kept out"), std::string::npos);
    // The replacement is shown and the dialog stays open, so the user sees the changed response
    // before confirming it.
    EXPECT_EQ(dlg.Controls().GetText(0, IDC_REG_YVAR), "1");
    EXPECT_EQ(view.nFocus, IDC_REG_YVAR);
    dlg.Controls().UserSetText(0, IDC_REG_YVAR, "3");
    ASSERT_TRUE(dlg.OnOK());
    int32_t nPane = 0, n1V = 0, nMat = 0;
    dlg.GetSelection(opt, dep, nPane, n1V, nMat);
    EXPECT_EQ(dep.GetYVariables(), "3");
    EXPECT_EQ(nPane, 3);
}

TEST(RSurfXTab, FixedValuesMustKeepTheConstraints)
{
    // C >= 60 (C - 60 >= 0) binds only the fixed variable; A + B >= 0 binds the varied ones.
    CMatrix ml;
    ml.SetDataStorage(MDS_MEMORY);
    ml.Resize(2, 4, 1, "", "", "");
    // Each column is one constraint: the coefficients of A, B and C, then the constant. The second
    // stands for A + B - 1000 >= 0, which variables up to 80 can never meet, so the passing case
    // below shows that a constraint on varied variables does not stop OK.
    const float cols[2][4] = {{0, 0, 1, -60}, {1, 1, 0, -1000}};
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t r = 0; r < 4; ++r)
            ml.SetValue(cols[c][r], ml.GetStartCol() + c, ml.GetStartRow() + r, ml.GetStartPln());
    struct SCase {
        float fC;
        bool bOk;
    };
    // C = 50 gives 50 - 60 = -10 and is refused; C = 60 gives exactly 0, which still satisfies the
    // constraint.
    for (const SCase& k : {SCase{50.0f, false}, SCase{60.0f, true}}) {
        SRecord rs("PPP");
        // The record gets only the address, so the matrix is declared outside the loop and
        // outlives each record.
        rs.r.m_pMLConstraints = &ml;
        rs.SetFixed(2, k.fC);
        SOpen o(rs);
        o.Open();
        EXPECT_EQ(o.dlg->OnOK(), k.bOk) << k.fC;
        if (!k.bOk) {
            EXPECT_NE(o.Box().find("multi-linear constraint:\n\n"), std::string::npos) << o.Box();
            EXPECT_NE(o.Box().find(">= 0"), std::string::npos) << o.Box();
        }
        EXPECT_TRUE(o.hooks.internalErrors.empty()) << o.hooks.LastInternalError();
    }
}
