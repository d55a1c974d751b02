// A saved viewer reopened by a user who remembers plot settings shows its saved panes again.

#include "SelFixture.h"
#include "ViewerFixture.h"

#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelComponents.h"
#include "plotselect/SelRegression.h"
#include "plotselect/SelResiduals.h"
#include "plotselect/SelVariance.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/SubView.h"
#include "plotting/ViewerContext.h"
#include "predefplots/Builders.h"
#include "predefplots/DocHost.h"
#include "predefplots/PlotCommands.h"
#include "predefplots/PlotFrame.h"
#include "sets/Set.h"
#include "store/Directory.h"
#include "store/UserDefs.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "tableplots/TablePlots.h"
#include "viewer/PreViewerDoc.h"
#include "viewer/ViewerMenus.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <sstream>

namespace {

std::array<int32_t, 7> PlotIDs(CPreViewerDoc& doc)
{
    std::array<int32_t, 7> a{};
    for (int32_t k = 0; k < 7; ++k)
        if (auto* p = dynamic_cast<CSubView*>(doc.GetSubView(k)); p && p->HasPlot())
            a[std::size_t(k)] = p->GetPlotID();
    return a;
}

std::vector<float> Values(const CFloatArray& a)
{
    std::vector<float> v;
    for (int32_t c = 0; c < a.Cols(); ++c)
        for (int32_t r = 0; r < a.Rows(); ++r)
            v.push_back(a(r, c));
    return v;
}

/// What each test of remembered panes starts from: hooks that go on after a failed check, the plot
/// records and builders registered, a folder of its own and a user who remembers plot settings; at
/// the end no check has failed.
struct SRemembering {
    SRemembering()
    {
        hooks.SetContinueOnInternalError(true);
        RegisterPlotSelRecords();
        RegisterPredefinedPlots();
        RegisterTablePlots();
    }
    ~SRemembering() { EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError(); }
    SRemembering(const SRemembering&) = delete;
    SRemembering& operator=(const SRemembering&) = delete;

    test::ScriptedHooks hooks;
    test::TempDir dir;
    viewer_test::CPlotSettingsUser user{true};
};

} // namespace

struct SReopenCase {
    const char* sName;
    const char* sFile;
    std::unique_ptr<CResData> (*make)();
};

class RememberedPanes : public testing::TestWithParam<SReopenCase> {};

TEST_P(RememberedPanes, AReopenedResultShowsItsSavedOverview)
{
    SRemembering s;
    const std::string path = s.dir.File(GetParam().sFile);
    std::array<int32_t, 7> saved{};
    {
        CPreViewerDoc doc;
        doc.SetResultDataPtr(GetParam().make());
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        saved = PlotIDs(doc);
        // The overview's four panes.
        for (int32_t k = 3; k <= 6; ++k)
            EXPECT_NE(saved[std::size_t(k)], 0) << k;
        ASSERT_TRUE(doc.OnSaveDocument(path));
        doc.OnCloseDocument();
    }
    CPreViewerDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(PlotIDs(doc), saved);
    doc.OnCloseDocument();
}

// A regression result's overview has the total Y variance in its lower left quarter.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RememberedPanes,
    testing::Values(SReopenCase{"Pca", "oil.11D", [] { return viewer_test::MakeOliveOilPca(); }},
                    SReopenCase{"Pls1", "oil.41D", [] { return viewer_test::MakePls1(); }}),
    [](const testing::TestParamInfo<SReopenCase>& i) { return std::string(i.param.sName); });

// A pane of the variance of chosen variables with the total, switched to residual variance: the
// reopened pane keeps its residual variance and title, and the total's curves and the variable's.
TEST(RememberedVariancePane, ATotalAndAVariableComeBackAsResidualVarianceUnderTheirTitle)
{
    SRemembering s;
    const std::string path = s.dir.File("oil.11D");
    const int32_t n = 6;
    std::string sTitle;
    int32_t nPlots = 0;
    std::vector<float> total; // the calibration total's residual variance by component
    {
        CPreViewerDoc doc;
        doc.SetResultDataPtr(viewer_test::MakeOliveOilPca());
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        auto* r = GetSelRecordAs<CSelErrPlot>(doc, ESelRecord::ErrorMeasures);
        ASSERT_NE(r, nullptr);
        SErrXorYPage page = r->GetXorYPage();
        page.bTotal = true;
        page.sVariables = page.sXVarSet = "1";
        r->SetPlotSet(page);
        CDocHost host(doc);
        CPlotFrame frame(host);
        DoPlotErrorMeasures(frame, n, false);
        auto* p = dynamic_cast<CSubView*>(doc.GetSubView(n));
        ASSERT_NE(p, nullptr);
        p->GetSubOpt().Set_nVariance(2);
        p->SetVariancePlots(2);
        p->SetupPlotHeader();
        sTitle = p->GetState()->m_sTitle;
        ASSERT_NE(p->GetFirstPlot(), nullptr);
        ASSERT_NE(p->GetFirstPlot()->GetPlotVector(1), nullptr);
        const CFloatArray& a = p->GetFirstPlot()->GetPlotVector(1)->GetData();
        total = Values(a);
        nPlots = p->GetNumPlots();
        EXPECT_EQ(p->GetPlotID(), 14);
        ASSERT_TRUE(doc.OnSaveDocument(path));
        doc.OnCloseDocument();
    }
    EXPECT_NE(sTitle.find("Residual"), std::string::npos) << sTitle;
    EXPECT_GE(nPlots, 2);
    CPreViewerDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    auto* p = dynamic_cast<CSubView*>(doc.GetSubView(n));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetPlotID(), 14);
    EXPECT_EQ(p->GetNumPlots(), nPlots);
    EXPECT_EQ(p->GetState()->m_sTitle, sTitle);
    ASSERT_GE(total.size(), 2u);
    EXPECT_GT(total.front(), total.back()) << "residual variance falls with the components";
    ASSERT_NE(p->GetFirstPlot(), nullptr);
    ASSERT_NE(p->GetFirstPlot()->GetPlotVector(1), nullptr);
    const CFloatArray& a = p->GetFirstPlot()->GetPlotVector(1)->GetData();
    EXPECT_EQ(Values(a), total);
    EXPECT_EQ(p->GetSubOpt().Get_nVariance(), 2);
    doc.OnCloseDocument();
}

namespace {

/// The variables of the curves of a pane, 0 for a total among them.
std::string CurvesOf(const CSubView& p)
{
    CSet curves;
    for (int32_t k = 0; k < p.GetNumPlots(); ++k)
        curves.InsertSetItems(CSet(p.GetPlotSelVector(k, 1).m_Spec.sIndexRange1).CopyParseTree());
    return curves.GetIntervalString();
}

} // namespace

// A pane of the total Y variance with responses 1-3 keeps "Vector1" of its first curve, the total,
// which a program that reads "Vector1" alone shows without a failed check; its curves are stored
// apart and come back whole.
TEST(RememberedVariancePane, ATotalWithResponsesKeepsItsFirstCurveInVector1AndItsCurvesApart)
{
    SRemembering s;
    const std::string path = s.dir.File("wide.42D");
    const std::string pane = "VIEWER_DEFAULTS\\SETTINGS\\SUBVIEW0";
    {
        CPreViewerDoc doc;
        doc.SetResultDataPtr(psel_test::MakeWidePls2(6, 3));
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        auto* r = GetSelRecordAs<CSelErrPlot>(doc, ESelRecord::ErrorMeasures);
        ASSERT_NE(r, nullptr);
        SErrXorYPage page = r->GetXorYPage();
        page.nXorY = 1;
        page.bTotal = true;
        page.sVariables = page.sYVarSet = "1-3";
        r->SetPlotSet(page);
        CDocHost host(doc);
        host.DocOpt().Set_bXVariables(false);
        host.DocOpt().Set_bYVariables(true);
        CPlotFrame frame(host);
        DoPlotErrorMeasures(frame, 0, false);
        auto* p = dynamic_cast<CSubView*>(doc.GetSubView(0));
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->GetPlotID(), 15);
        ASSERT_EQ(CurvesOf(*p), "0-3");
        ASSERT_TRUE(doc.OnSaveDocument(path));
        doc.OnCloseDocument();
    }
    CPreViewerDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    const CDirectory& d = doc.GetResult()->GetDefaultsDirectory();
    std::string sVector1, sCurves;
    EXPECT_TRUE(d.GetDirItemStr(pane, "Vector1", sVector1));
    EXPECT_TRUE(d.GetDirItemStr(pane, "Curves", sCurves));
    EXPECT_EQ(sVector1, "0");
    EXPECT_EQ(sCurves, "0-3");
    auto* p = dynamic_cast<CSubView*>(doc.GetSubView(0));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetPlotID(), 15);
    EXPECT_EQ(CurvesOf(*p), "0-3");
    doc.OnCloseDocument();
}

// A variance pane reads as it was stored: "Vector1" alone (an older layout) gives "0" the total
// alone and other variables without the total; "Curves" gives the curves when it goes with
// "Vector1", and is passed over when a program that knows only "Vector1" has rewritten that.
TEST(RememberedVariancePane, AnOlderLayoutReadsAsItWasStored)
{
    SRemembering s;
    const struct {
        const char* sVector1;
        const char* sStoredCurves; // the "Curves" item, or none
        int32_t nPlotID;
        const char* sCurves; // the variables of the pane's curves
    } kCases[] = {{"0", nullptr, 13, "0"}, {"2-3", nullptr, 15, "2-3"}, {"0-3", nullptr, 15, "0-3"},
                  {"0", "0-3", 15, "0-3"}, {"0", "0,2", 15, "0,2"},     {"2-3", "2-3", 15, "2-3"},
                  {"2", "0-3", 15, "2"},   {"1-2", "2-3", 15, "1-2"},   {"0", "x", 13, "0"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.sVector1) + " " + (c.sStoredCurves ? c.sStoredCurves : "-"));
        CPreViewerDoc doc;
        doc.SetResultDataPtr(psel_test::MakeWidePls2(6, 3));
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        CDirectory& d = doc.GetResult()->GetDefaultsDirectory();
        const std::string pane = "VIEWER_DEFAULTS\\SETTINGS\\SUBVIEW0";
        d.SetDirItemInt(pane, "PlotID", 15);
        d.SetDirItemStr(pane, "Vector1", c.sVector1);
        if (c.sStoredCurves)
            d.SetDirItemStr(pane, "Curves", c.sStoredCurves);
        d.SetDirItemBool(pane, "XVars", false);
        d.SetDirItemBool(pane, "YVars", true);
        d.SetDirItemBool(pane, "Calibration", true);
        d.SetDirItemBool(pane, "Validation", false);
        ASSERT_TRUE(doc.RestoreViewerSettings());
        auto* p = dynamic_cast<CSubView*>(doc.GetSubView(0));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetPlotID(), c.nPlotID);
        EXPECT_EQ(CurvesOf(*p), c.sCurves);
        doc.OnCloseDocument();
    }
}

// A PLS2 result saved by the program of commit 79b528ca (made by tests/reference/viewer_old_layout.cpp):
// the overview with the RMSE of responses 1 and 3 in pane 4, the total Y variance with responses
// 1-3 in pane 1 (stored as "0", the total, which is what that program kept of it) and responses 2-3
// in pane 2. It opens with those panes, as it always has.
TEST(RememberedVariancePane, AResultSavedByTheEarlierProgramOpensWithItsPanes)
{
    SRemembering s;
    viewer_test::RegisterClasses();
    for (const char* ext : {"D", "P", "L", "T"}) {
        std::filesystem::copy_file(VELTRANE_SOURCE_DIR "/tests/predefplots/data/layout79b5/wide.42" +
                                       std::string(ext),
                                   s.dir.File("wide.42" + std::string(ext)));
    }
    CPreViewerDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(s.dir.File("wide.42D")));
    const std::array<int32_t, 7> ids = PlotIDs(doc);
    std::array<std::string, 7> curves;
    for (int32_t k : {1, 2, 4})
        if (auto* p = dynamic_cast<CSubView*>(doc.GetSubView(k)); p && p->HasPlot())
            curves[size_t(k)] = CurvesOf(*p);
    EXPECT_EQ(ids[1], 13);
    EXPECT_EQ(curves[1], "0");
    EXPECT_EQ(ids[2], 15);
    EXPECT_EQ(curves[2], "2-3");
    EXPECT_EQ(ids[4], 69);
    EXPECT_EQ(curves[4], "1,3");
    for (int32_t k : {3, 5, 6})
        EXPECT_NE(ids[size_t(k)], 0) << "the overview's pane " << k;
    // On the pane its "ActiveView" names.
    int32_t nActive = -1;
    EXPECT_TRUE(doc.GetResult()->GetDefaultsDirectory().GetDirItemInt("VIEWER_DEFAULTS\\SETTINGS\\SUBVIEW6",
                                                                      "ActiveView", nActive));
    EXPECT_EQ(doc.GetPlotSV(), nActive);
    doc.OnCloseDocument();
}

namespace {

/// The matrix codes and values of every vector of every plot of a pane.
struct SPaneVectors {
    std::vector<std::vector<int32_t>> codes;
    std::vector<std::vector<float>> values;
};

SPaneVectors VectorsOf(const CSubView& p)
{
    SPaneVectors s;
    for (int32_t k = 1; k <= p.GetNumPlots(); ++k) {
        const CPlot* pPlot = p.GetPlot(k);
        std::vector<int32_t> codes;
        for (int32_t i = 1; i <= 2; ++i)
            if (const CPlotVector* v = pPlot->GetPlotVector(i)) {
                codes.push_back(v->GetMatrixCode());
                s.values.push_back(Values(v->GetData()));
            }
        s.codes.push_back(codes);
    }
    return s;
}

struct SResidualPane {
    const char* sName;
    int32_t nPlot, id, nResiduals;
    std::vector<std::vector<int32_t>> codes;
};

} // namespace

class RememberedResidualPane : public testing::TestWithParam<SResidualPane> {};

// A pane of Y residuals against predicted Y or scores, with calibration and validation, comes back
// with the vectors it was drawn from: predicted Y or scores on the horizontal axis, the residuals
// on the vertical one, and the validation series beside the calibration one.
TEST_P(RememberedResidualPane, ComesBackWithItsAxesAndSeries)
{
    const SResidualPane& c = GetParam();
    SRemembering s;
    const std::string path = s.dir.File("pls1.41D");
    const int32_t n = 6;
    SPaneVectors saved;
    {
        CPreViewerDoc doc;
        doc.SetResultDataPtr(viewer_test::MakePls1());
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        auto* r = GetSelRecordAs<CSelResidPlot>(doc, ESelRecord::Residuals);
        ASSERT_NE(r, nullptr);
        SResidGenPage page = r->GetGenPage();
        page.nPlot = c.nPlot;
        page.out.anPlotId[0] = c.id;
        page.sYVar = "1";
        page.nXYVars = 1;
        page.nYResid = c.nResiduals == 2 ? 1 : 0;
        r->SetPlotSel(page);
        CSubOpt& opt = doc.GetSubOpt();
        opt.Set_bCalibration(true);
        opt.Set_bValidation(true);
        opt.Set_bXVariables(false);
        opt.Set_bYVariables(true);
        opt.Set_nResiduals(c.nResiduals);
        CDocHost host(doc);
        CPlotFrame frame(host);
        DoPlotResiduals(frame, n, false);
        auto* p = dynamic_cast<CSubView*>(doc.GetSubView(n));
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->GetPlotID(), c.id);
        saved = VectorsOf(*p);
        ASSERT_EQ(saved.codes, c.codes);
        ASSERT_TRUE(doc.OnSaveDocument(path));
        doc.OnCloseDocument();
    }
    CPreViewerDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    auto* p = dynamic_cast<CSubView*>(doc.GetSubView(n));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetPlotID(), c.id);
    const SPaneVectors back = VectorsOf(*p);
    EXPECT_EQ(back.codes, saved.codes);
    EXPECT_EQ(back.values, saved.values);
    doc.OnCloseDocument();
}

INSTANTIATE_TEST_SUITE_P(
    Plots, RememberedResidualPane,
    testing::Values(SResidualPane{"YResidualsVsPredicted", 0, 27, 1, {{45, 38}, {46, 38}}},
                    SResidualPane{"StudentizedVsPredicted", 0, 27, 2, {{45, 50}, {46, 50}}},
                    SResidualPane{"YResidualsVsScores", 2, 28, 1, {{30, 38}}}),
    [](const testing::TestParamInfo<SResidualPane>& i) { return std::string(i.param.sName); });

namespace {

/// A plot dialog that is left with OK on one page, its choices as the record holds them.
class CPageOk : public IPlotDialogUI {
public:
    CPageOk(const SPlotSheet& sheet, int32_t nPage) : m_Sheet(sheet), m_nPage(nPage) {}
    void Initialize(IPlotSelRecord*, CSubOpt&, CResDepOpt&, int32_t& nSubView, int32_t&, int32_t&) override
    {
        m_nSubView = nSubView;
    }
    bool Run() override { return true; }
    int32_t AcceptedPage() const override { return m_nPage; }
    void TakeOver(IPlotSelRecord& r) override
    {
        TakeRecordChoice(r, m_Sheet, m_nPage);
        m_nFormat = FormatOfPage(r, m_Sheet, m_nPage);
    }
    void GetSelection(CSubOpt&, CResDepOpt&, int32_t& nSubView, int32_t&, int32_t&) override
    {
        nSubView = FirstPaneOf(m_nFormat, m_nSubView);
    }

private:
    SPlotSheet m_Sheet;
    int32_t m_nPage = 0, m_nSubView = 0, m_nFormat = PV_SINGLE;
};

/// What a user sees of every pane: the plot, its representation, title, axis texts and sources,
/// and every vector of every plot (its matrix and its values).
std::vector<std::string> Shown(CPreViewerDoc& doc)
{
    std::vector<std::string> panes;
    for (int32_t k = 0; k < 7; ++k) {
        auto* p = dynamic_cast<CSubView*>(doc.GetSubView(k));
        std::ostringstream o;
        o << "pane " << k << ": ";
        if (p && p->HasPlot()) {
            const CSubOpt& opt = p->GetSubOpt();
            o << "plot " << p->GetPlotID() << " type " << p->GetCurPlotType()
              << (p->m_State.m_bGraphic ? " graph" : " table") << " '" << p->m_State.m_sTitle << "' axes '"
              << p->GetVectorText(0) << "' '" << p->GetVectorText(1) << "' variance " << opt.Get_nVariance()
              << " residuals " << opt.Get_nResiduals() << " cal " << opt.Get_bCalibration() << " val "
              << opt.Get_bValidation();
            for (int32_t i = 1; i <= p->GetNumPlots(); ++i) {
                o << " |";
                for (int32_t v = 1; v <= 3; ++v)
                    if (const CPlotVector* pv = p->GetPlot(i)->GetPlotVector(v)) {
                        o << " m" << pv->GetMatrixCode() << ":";
                        for (float f : Values(pv->GetData()))
                            o << ' ' << f;
                    }
            }
        }
        panes.push_back(o.str());
    }
    return panes;
}

/// What a user sees of a viewer saved and closed, and of the viewer opened again from its file, with
/// the pane that one opens on.
struct SSeenAgain {
    std::vector<std::string> saved, reopened;
    int32_t nInitialSV = -1;
};

SSeenAgain SaveCloseAndReopen(CPreViewerDoc& doc, const std::string& path)
{
    SSeenAgain seen;
    seen.saved = Shown(doc);
    EXPECT_TRUE(doc.OnSaveDocument(path));
    doc.OnCloseDocument();
    CPreViewerDoc again;
    EXPECT_TRUE(again.OnOpenDocument(path));
    seen.reopened = Shown(again);
    seen.nInitialSV = again.GetInitialSV();
    again.OnCloseDocument();
    return seen;
}

struct SRememberKind {
    const char* sName;
    const char* sFile;
    std::unique_ptr<CResData> (*make)();
};

} // namespace

class EveryRememberedPane : public testing::TestWithParam<SRememberKind> {};

// Every plot of the result's Plot menu, on every page of its dialog, made in the whole window or
// a quarter, as a graph or a table: the result saved, closed and opened again shows every pane as
// it was, with the same vectors, and opens on the pane of that plot. (A response surface comes
// back as a graph.)
TEST_P(EveryRememberedPane, ComesBackAsItWasSaved)
{
    SRemembering s;
    int32_t nPage = 0;
    const PlotDialogMaker old =
        SetPlotDialogMaker([&nPage](const SPlotSheet& sheet) -> std::unique_ptr<IPlotDialogUI> {
            return std::make_unique<CPageOk>(sheet, nPage);
        });
    int32_t nChecked = 0;
    CMenuItems menu;
    {
        CPreViewerDoc doc;
        doc.SetResultDataPtr(GetParam().make());
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        menu = doc.SetupPlotMenu();
        doc.OnCloseDocument();
    }
    for (const SMenuItem& item : menu)
        for (int32_t page = 0; page < 6; ++page)
            for (int32_t nPane : {0, 3})
                for (bool bTable : {false, true}) {
                    // A response surface comes back as a graph: its table is not remembered.
                    if (item.bSeparator || item.nCommand == 0 || (item.nCommand == 42602 && page == 1) ||
                        (item.nCommand == 42611 && bTable))
                        continue;
                    SCOPED_TRACE(testing::Message() << "command " << item.nCommand << " page " << page
                                                    << " pane " << nPane << (bTable ? " table" : " graph"));
                    test::TempDir dir;
                    const std::string path = dir.File(GetParam().sFile);
                    {
                        CPreViewerDoc doc;
                        doc.SetResultDataPtr(GetParam().make());
                        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
                        const SPlotSheet sheet = PlotSheetOf(doc, item.nCommand);
                        if (!IsPlotCommandEnabled(doc, item.nCommand) ||
                            page >= std::max<int32_t>(1, static_cast<int32_t>(sheet.pages.size()))) {
                            doc.OnCloseDocument();
                            continue;
                        }
                        nPage = page;
                        SPlotCommandCall call;
                        call.nCommand = item.nCommand;
                        call.nViewPane = call.nActiveSplitPane = nPane;
                        const SPlotCommandResult r = RunPlotCommand(doc, call);
                        ASSERT_TRUE(r.bRun);
                        if (bTable) {
                            auto* p = dynamic_cast<CSubView*>(doc.GetSubView(r.nSubView));
                            if (!p || !p->m_pNumLayout || !p->ShowNumeric()) {
                                doc.OnCloseDocument();
                                continue;
                            }
                            p->GetSubOpt().Set_bNumeric(true);
                        }
                        const SSeenAgain seen = SaveCloseAndReopen(doc, path);
                        EXPECT_EQ(seen.reopened, seen.saved);
                        EXPECT_EQ(seen.nInitialSV, r.nSubView);
                    }
                    ++nChecked;
                }
    SetPlotDialogMaker(old);
    EXPECT_GT(nChecked, 20);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EveryRememberedPane,
    testing::Values(SRememberKind{"Pca", "oil.11D", [] { return viewer_test::MakeOliveOilPca(); }},
                    SRememberKind{"Pls1", "pls1.41D", [] { return viewer_test::MakePls1(); }},
                    SRememberKind{"Pls2", "pls2.42D", [] { return viewer_test::MakePls2JackKnifed(); }}),
    [](const testing::TestParamInfo<SRememberKind>& i) { return std::string(i.param.sName); });

namespace {

/// A plot dialog left with OK on one page after the user's own choices: `choose` gives the record
/// the page as the user edited it, `options` the pane options the page writes.
class CPageChoice : public IPlotDialogUI {
public:
    using Choose = std::function<void(IPlotSelRecord&)>;
    using Options = std::function<void(CSubOpt&)>;
    CPageChoice(const SPlotSheet& sheet, int32_t nPage, Choose choose, Options options)
        : m_Sheet(sheet), m_nPage(nPage), m_choose(std::move(choose)), m_options(std::move(options))
    {}
    void Initialize(IPlotSelRecord*, CSubOpt&, CResDepOpt&, int32_t& nSubView, int32_t&, int32_t&) override
    {
        m_nSubView = nSubView;
    }
    bool Run() override { return true; }
    int32_t AcceptedPage() const override { return m_nPage; }
    void TakeOver(IPlotSelRecord& r) override
    {
        m_choose(r);
        m_nFormat = FormatOfPage(r, m_Sheet, m_nPage);
    }
    void GetSelection(CSubOpt& opt, CResDepOpt&, int32_t& nSubView, int32_t&, int32_t&) override
    {
        if (m_options)
            m_options(opt);
        nSubView = FirstPaneOf(m_nFormat, m_nSubView);
    }

private:
    SPlotSheet m_Sheet;
    int32_t m_nPage = 0, m_nSubView = 0, m_nFormat = PV_SINGLE;
    Choose m_choose;
    Options m_options;
};

/// The record of a choice as its type.
template <class T>
T& As(IPlotSelRecord& r)
{
    auto* p = dynamic_cast<T*>(&r);
    EXPECT_NE(p, nullptr);
    return *p;
}

/// Calibration and validation samples, the Y variables and residual variance.
void ResidualYVariance(CSubOpt& o)
{
    o.Set_bCalibration(true);
    o.Set_bValidation(true);
    o.Set_bXVariables(false);
    o.Set_bYVariables(true);
    o.Set_nVariance(2);
}

struct SChosenPane {
    const char* sName;
    int32_t nCommand, nPage, nPane;
    CPageChoice::Choose choose;
    CPageChoice::Options options;
};

void PrintTo(const SChosenPane& c, std::ostream* os)
{
    *os << c.sName;
}

/// The RMSE page with the responses sYs.
CPageChoice::Choose Rmse(std::string sYs)
{
    return [sYs](IPlotSelRecord& r) {
        auto& e = As<CSelErrPlot>(r);
        SErrRmsePage p = e.GetRmsePage();
        p.sYVarSet = sYs;
        e.SetPlotSet(p);
    };
}

/// The X- or Y-variance page: X (0) or Y (1), the total or not, the variables and the variance type
/// (0 explained, 1 residual).
CPageChoice::Choose XorY(int32_t nXorY, bool bTotal, std::string sVars, int32_t nVarianceType)
{
    return [=](IPlotSelRecord& r) {
        auto& e = As<CSelErrPlot>(r);
        SErrXorYPage p = e.GetXorYPage();
        p.nXorY = nXorY;
        p.bTotal = bTotal;
        p.sVariables = sVars;
        (nXorY == 0 ? p.sXVarSet : p.sYVarSet) = sVars;
        p.nVarianceType = nVarianceType;
        e.SetPlotSet(p);
    };
}

/// The general page of a component family: the plot kind (0 line, 1 two components) and the
/// components.
template <class Record, class Page>
CPageChoice::Choose General(int32_t nPlotKind, std::array<std::string, 3> asPC)
{
    return [=](IPlotSelRecord& r) {
        auto& rec = As<Record>(r);
        Page p = rec.GetGenPage();
        p.nPlotKind = nPlotKind;
        p.asPC = asPC;
        rec.SetPlotSel(p);
    };
}

/// Calibration alone, the X variables and explained variance.
void CalibrationXVariance(CSubOpt& o)
{
    o.Set_bCalibration(true);
    o.Set_bValidation(false);
    o.Set_bXVariables(true);
    o.Set_bYVariables(false);
    o.Set_nVariance(1);
}

const std::vector<SChosenPane>& ChosenPanes()
{
    static const std::vector<SChosenPane> cases = {
        {"RmseOfEveryResponse", 42602, 2, 0, Rmse("1-6"), ResidualYVariance},
        {"RmseOfChosenResponses", 42602, 2, 4, Rmse("2,4-6"), {}},
        {"TotalAndEveryResponse", 42602, 0, 5, XorY(1, true, "1-6", 1), ResidualYVariance},
        {"ChosenResponsesWithoutTotal", 42602, 0, 0, XorY(1, false, "2,5-6", 1), ResidualYVariance},
        {"TotalAndChosenXVariables", 42602, 0, 3, XorY(0, true, "2,5", 0), CalibrationXVariance},
        {"XAndYRows", 42602, 1, 0,
         [](IPlotSelRecord& r) {
             auto& e = As<CSelErrPlot>(r);
             SErrXandYPage p = e.GetXandYPage();
             p.bXTotal = true;
             p.sXVarSet = "1,3";
             p.bYTotal = false;
             p.sYVarSet = "2-6";
             p.nVarianceType = 1;
             e.SetPlotSet(p);
         },
         ResidualYVariance},
        {"ScoresOfComponentsThreeAndTwo",
         42600,
         0,
         0,
         General<CSelScoresPlot, SScoresGenPage>(1, {"3", "2", ""}),
         {}},
        {"LoadingsOfComponentThree", 42601, 0, 6, General<CSelLoadPlot, SLoadGenPage>(0, {"3", "", ""}), {}},
        {"ResidualsOfTheFifthResponse", 42603, 0, 0,
         [](IPlotSelRecord& r) {
             auto& s = As<CSelResidPlot>(r);
             SResidGenPage p = s.GetGenPage();
             p.nPlot = 0;
             p.out.anPlotId[0] = 27;
             p.sComponents = "2";
             p.sYVar = "5";
             p.nXYVars = 1;
             s.SetPlotSel(p);
         },
         [](CSubOpt& o) {
             o.Set_bXVariables(false);
             o.Set_bYVariables(true);
         }},
        {"LeverageOfComponentTwo",
         42604,
         0,
         0,
         [](IPlotSelRecord& r) {
             auto& l = As<CSelLevPlot>(r);
             SLeverageDlg d = l.GetDialog();
             d.sComponents = "2";
             l.SetPlotSel(d);
         },
         {}},
    };
    return cases;
}

} // namespace

class RememberedChosenPane : public testing::TestWithParam<SChosenPane> {};

// A pane made with the user's own choices on a page (variables, responses, components other than
// the page's first offer) in a PLS2 of more responses than components: the result saved, closed and
// opened again shows every pane with the same curves, and opens on the pane of that plot.
TEST_P(RememberedChosenPane, ComesBackWithTheChosenCurves)
{
    const SChosenPane& c = GetParam();
    SRemembering s;
    const PlotDialogMaker old =
        SetPlotDialogMaker([&c](const SPlotSheet& sheet) -> std::unique_ptr<IPlotDialogUI> {
            return std::make_unique<CPageChoice>(sheet, c.nPage, c.choose, c.options);
        });
    const std::string path = s.dir.File("wide.42D");
    {
        CPreViewerDoc doc;
        doc.SetResultDataPtr(psel_test::MakeWidePls2(6, 3));
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        SPlotCommandCall call;
        call.nCommand = c.nCommand;
        call.nViewPane = call.nActiveSplitPane = c.nPane;
        const SPlotCommandResult r = RunPlotCommand(doc, call);
        ASSERT_TRUE(r.bRun);
        const SSeenAgain seen = SaveCloseAndReopen(doc, path);
        EXPECT_EQ(seen.reopened, seen.saved);
        // The window opens on the pane of the last plot.
        EXPECT_EQ(seen.nInitialSV, r.nSubView);
    }
    SetPlotDialogMaker(old);
}

INSTANTIATE_TEST_SUITE_P(Choices, RememberedChosenPane, testing::ValuesIn(ChosenPanes()),
                         [](const testing::TestParamInfo<SChosenPane>& i) {
                             return std::string(i.param.sName);
                         });
