// The keep-out field of each set page of every sheet with several set pages: what is typed on one
// page becomes that page's kept-out members and leaves every other page's field and members as
// they were; variables that the X and Y sets of the regression sheet share carry one keep-out mark.

#include "DesignSheetFixture.h"
#include "PcaRegFixture.h"
#include "SetupFixture.h"
#include "ThreeWayFixture.h"

#include "platform/UserHooks.h"
#include "setup/Ana3DRegDlg.h"
#include "setup/AnaPCARegDlg.h"
#include "setup/AoEDlg.h"
#include "setup/ClassDlg.h"
#include "setup/ClusterDlg.h"
#include "setup/MCRDlg.h"
#include "setup/PredDlg.h"
#include "setup/RegDlg.h"
#include "setup/RespSurfDlg.h"
#include "setup/StatDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using setup_test::AddSet;

void ChooseSet(CSheetModel& s, int32_t nKey, int32_t nPosition)
{
    ASSERT_TRUE(s.Controls().SelectByData(nKey, IDC_SET_COMBO, nPosition)) << "page " << nKey;
    s.OnCommand(nKey, IDC_SET_COMBO, SN_SELCHANGE);
}

/// Types into the page's keep-out field, then the focus moves on (the field's check runs).
void TypeKeepOut(CSheetModel& s, int32_t nKey, const std::string& sText)
{
    s.SetActivePage(nKey);
    s.Controls().UserSetText(nKey, IDC_KEEPOUT_EDIT, sText);
    s.OnCommand(nKey, IDC_KEEPOUT_EDIT, SN_CHANGE);
    s.OnFocus(0, SHEET_IDOK);
}

/// What a page shows and holds: its field's text and its kept-out members.
struct SPageState {
    std::string sField;
    std::string sKeptOut;
    bool operator==(const SPageState&) const = default;
};

SPageState StateOf(CAnaSheet& s, int32_t nKey)
{
    CSet* pSet = nullptr;
    CSet* pKeptOut = nullptr;
    SPageState st;
    st.sField = s.Controls().GetText(nKey, IDC_KEEPOUT_EDIT);
    if (s.GetPageSets(nKey, pSet, pKeptOut))
        st.sKeptOut = pKeptOut->GetIntervalString();
    return st;
}

/// A sheet over its table, opened, with its sets chosen; the keys of its set pages.
struct SOpenSheet {
    std::shared_ptr<void> keep; ///< the tables and the fixtures the sheet reads
    std::unique_ptr<CAnaSheet> sheet;
    std::vector<int32_t> keys;
};

/// 12 samples by 7 variables with the variable sets "X" (1-5) and "Y" (6-7); their positions.
std::shared_ptr<CRawData> RegressionTable(int32_t& nX, int32_t& nY)
{
    std::shared_ptr<CRawData> t = setup_test::MakeTable(12, 7, [] {
        std::vector<float> v;
        for (int c = 1; c <= 7; ++c)
            for (int s = 1; s <= 12; ++s)
                v.push_back(float((s * 7 + c * 3) % 11) + 0.1f * float(c * s % 5) + float(c));
        return v;
    }());
    nX = AddSet(*t, true, "X", "1-5");
    nY = AddSet(*t, true, "Y", "6-7");
    return t;
}

/// The regression sheet with the given method radio, "X" and "Y" chosen.
SOpenSheet Regression(int32_t nMethodRadio)
{
    int32_t nX = 0, nY = 0;
    auto t = RegressionTable(nX, nY);
    auto s = std::make_unique<CRegDlg>(t.get(), false, false, 0);
    s->OnInitDialog();
    s->Controls().UserSetCheck(0, nMethodRadio, 1);
    s->OnCommand(0, nMethodRadio, SN_CLICKED);
    s->SetActivePage(PAGE_XVARS);
    ChooseSet(*s, PAGE_XVARS, nX);
    s->SetActivePage(PAGE_YVARS);
    ChooseSet(*s, PAGE_YVARS, nY);
    return {t, std::move(s), {PAGE_SAMPLES, PAGE_XVARS, PAGE_YVARS}};
}

/// A two-way sheet over a plain table with its own preselections, every page loaded.
template <class TSheet, class... A>
SOpenSheet TwoWay(std::vector<int32_t> keys, A... args)
{
    int32_t nX = 0, nY = 0;
    auto t = RegressionTable(nX, nY);
    auto s = std::make_unique<TSheet>(t.get(), args...);
    s->OnInitDialog();
    for (int32_t k : keys)
        s->SetActivePage(k);
    return {t, std::move(s), std::move(keys)};
}

/// A design sheet over a full factorial of three variables with one reference sample.
template <class TSheet>
SOpenSheet Design()
{
    std::shared_ptr<CBaseDesign> d = design_sheet_test::MakeDesign({IDCD_FULLFACT, 3, 0, 2, 1, 0, 2});
    auto s = std::make_unique<TSheet>(d.get(), false, false, 0);
    s->OnInitDialog();
    const std::vector<int32_t> keys = {PAGE_SAMPLES, PAGE_REFSAMPLES, PAGE_XVARS, PAGE_YVARS};
    for (int32_t k : keys)
        s->SetActivePage(k);
    return {d, std::move(s), keys};
}

/// The three-way regression sheet with its Y table chosen.
SOpenSheet ThreeWay()
{
    struct STables {
        std::unique_ptr<CRaw3DData> x = setup_test::Make3DTable(8, 3, 4);
        std::unique_ptr<CRawData> y = setup_test::MakeTable(8, 2);
        setup_test::OpenTables open{{{"YDATA", "/data/y.00D", y.get(), nullptr}}};
    };
    auto tables = std::make_shared<STables>();
    tables->y->SetFileName("/data/y.00D");
    auto s = std::make_unique<CAna3DRegDlg>(tables->x.get());
    s->OnInitDialog();
    s->Controls().UserSetCurSel(PAGE3D_YVARS, IDC3D_YDATA, 0);
    s->OnCommand(PAGE3D_YVARS, IDC3D_YDATA, SN_SELCHANGE);
    const std::vector<int32_t> keys = {PAGE3D_SAMPLES, PAGE3D_PRIVARS, PAGE3D_SECVARS, PAGE3D_YVARS};
    for (int32_t k : keys)
        s->SetActivePage(k);
    return {tables, std::move(s), keys};
}

TEST(SetPageKeepOut, TypingOnOnePageChangesNoOtherPage)
{
    const struct {
        const char* sSheet;
        std::function<SOpenSheet()> open;
    } cases[] = {
        {"PLS2", [] { return Regression(IDC_PLS2); }},
        {"PLS1", [] { return Regression(IDC_PLS1); }},
        {"PCR", [] { return Regression(IDC_PCR); }},
        {"MLR", [] { return Regression(IDC_MLR); }},
        {"PCA",
         [] {
             return TwoWay<CPCADlg>({PAGE_SAMPLES, PAGE_XVARS}, false, false, 0);
         }},
        {"statistics",
         [] {
             return TwoWay<CStatDlg>({PAGE_SAMPLES, PAGE_XVARS}, false, false, 0);
         }},
        {"curve resolution",
         [] {
             return TwoWay<CMCRDlg>({PAGE_SAMPLES, PAGE_XVARS}, false, false, 0);
         }},
        {"clustering",
         [] {
             return TwoWay<CClusterDlg>({PAGE_SAMPLES, PAGE_XVARS}, false, 0, 0);
         }},
        {"prediction",
         [] {
             return TwoWay<CPredDlg>({PAGE_SAMPLES, PAGE_XVARS, PAGE_YVARS, PAGE_PRETREATVARS}, false, 0, 0);
         }},
        {"classification",
         [] {
             return TwoWay<CClassDlg>({PAGE_SAMPLES, PAGE_XVARS, PAGE_PRETREATVARS}, false, 0, 0);
         }},
        {"analysis of effects", [] { return Design<CAoEDlg>(); }},
        {"response surface", [] { return Design<CRespSurfDlg>(); }},
        {"three-way regression", [] { return ThreeWay(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sSheet);
        test::ScriptedHooks hooks;
        pcareg_test::CoreScope core;
        SOpenSheet o = c.open();
        CAnaSheet& s = *o.sheet;
        int nTyped = 0;
        for (int32_t nTyping : o.keys) {
            CSet* pSet = nullptr;
            CSet* pKeptOut = nullptr;
            const CControlSupport& ctl = s.Controls();
            if (!s.GetPageSets(nTyping, pSet, pKeptOut) || !ctl.Exists(nTyping, IDC_KEEPOUT_EDIT) ||
                !ctl.IsVisible(nTyping, IDC_KEEPOUT_EDIT) || !ctl.IsEnabled(nTyping, IDC_KEEPOUT_EDIT) ||
                pSet->GetSize() < 2)
                continue;
            SCOPED_TRACE("typed on page " + std::to_string(nTyping));
            std::map<int32_t, SPageState> before;
            for (int32_t k : o.keys)
                if (k != nTyping)
                    before[k] = StateOf(s, k);
            const CSet first(std::to_string(pSet->GetMin()));
            TypeKeepOut(s, nTyping, "1");
            EXPECT_EQ(StateOf(s, nTyping), (SPageState{"1", first.GetIntervalString()}));
            for (const auto& [k, st] : before)
                EXPECT_EQ(StateOf(s, k), st) << "page " << k;
            // Emptied again, the page keeps nothing out and the others still hold their own.
            TypeKeepOut(s, nTyping, "");
            EXPECT_EQ(StateOf(s, nTyping), (SPageState{"", ""}));
            for (const auto& [k, st] : before)
                EXPECT_EQ(StateOf(s, k), st) << "page " << k;
            ++nTyped;
        }
        EXPECT_GE(nTyped, 1);
        for (const auto& b : hooks.boxes)
            ADD_FAILURE() << "message shown: " << b.text;
    }
}

TEST(SetPageKeepOut, EachPageOfTheRegressionSheetKeepsItsOwnFieldAndComponentLimit)
{
    test::ScriptedHooks hooks;
    pcareg_test::CoreScope core;
    SOpenSheet o = Regression(IDC_PLS2);
    auto& s = dynamic_cast<CRegDlg&>(*o.sheet);
    const CControlSupport& ctl = s.Controls();
    TypeKeepOut(s, PAGE_XVARS, "1-2");
    EXPECT_EQ(ctl.GetText(0, IDC_NUM_PCS), "3");
    TypeKeepOut(s, PAGE_YVARS, "2");
    s.SetActivePage(PAGE_XVARS);
    EXPECT_EQ(ctl.GetText(PAGE_XVARS, IDC_KEEPOUT_EDIT), "1-2");
    EXPECT_EQ(s.GetKeptOutXSet().GetIntervalString(), "1-2");
    EXPECT_EQ(ctl.GetText(PAGE_YVARS, IDC_KEEPOUT_EDIT), "2");
    EXPECT_EQ(s.GetKeptOutYSet().GetIntervalString(), "7");
    EXPECT_EQ(ctl.GetText(0, IDC_NUM_PCS), "3");
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(SetPageKeepOut, VariablesThatTheXAndYSetsShareAreKeptOutOnBothPagesAndOkRefusesTheOverlap)
{
    test::ScriptedHooks hooks;
    pcareg_test::CoreScope core;
    int32_t nX = 0, nY = 0;
    auto t = RegressionTable(nX, nY);
    const int32_t nXY = AddSet(*t, true, "X and Y", "4-7");
    CRegDlg s(t.get(), false, false, 0);
    s.OnInitDialog();
    s.SetActivePage(PAGE_XVARS);
    ChooseSet(s, PAGE_XVARS, nX);
    // Variable 4 kept out of X (1-5): the Y set 4-7 opens with it kept out too.
    TypeKeepOut(s, PAGE_XVARS, "4");
    s.SetActivePage(PAGE_YVARS);
    ChooseSet(s, PAGE_YVARS, nXY);
    const CControlSupport& ctl = s.Controls();
    EXPECT_EQ(ctl.GetText(PAGE_YVARS, IDC_KEEPOUT_EDIT), "1");
    EXPECT_EQ(s.GetKeptOutYSet().GetIntervalString(), "4");
    // Variable 5 kept out of Y instead of 4: the X page follows for the shared variables only.
    TypeKeepOut(s, PAGE_YVARS, "2");
    EXPECT_EQ(s.GetKeptOutYSet().GetIntervalString(), "5");
    EXPECT_EQ(s.GetKeptOutXSet().GetIntervalString(), "5");
    EXPECT_EQ(ctl.GetText(PAGE_XVARS, IDC_KEEPOUT_EDIT), "5");
    // Keep-outs do not tell X from Y: OK refuses the overlapping sets.
    s.OnCommand(0, SHEET_IDOK, SN_CLICKED);
    EXPECT_FALSE(s.IsEnded());
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().text, "The selected variable sets must be non-overlapping.\nIt is not "
                                       "sufficient to use the Keep Out list to distinguish between the X "
                                       "and Y variables.");
}

} // namespace
