// The leverage dialog: its keys and plots, the samples box by the leverages' validation, the
// components text, a result without components, and the checks of OK.

#include "ScriptedRequests.h"
#include "SelFixture.h"
#include "SheetHarness.h"
#include "ViewerFixture.h"

#include "matrix/Matrix.h"
#include "plotdlgs/LeverageDlg.h"
#include "plotdlgs/PlotSheet.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelRegression.h"
#include "predefplots/DocHost.h"
#include "support/ScriptedHooks.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

namespace {

// Holds a leverage dialog on its own, without a sheet around it, together with everything it
// refers to. The constructor opens the document first, because the dialog is initialized with that
// document's record, and calls OnInitDialog last, once options, end handler and view are in place.
// Calibration samples are on and validation samples off unless the result decides otherwise.
struct SLeverage {
    explicit SLeverage(std::unique_ptr<CResData> res, const std::string& sComponents = "2")
    {
        RegisterPlotSelRecords();
        RegisterPredefinedPlots();
        doc.SetResultDataPtr(std::move(res));
        EXPECT_TRUE(doc.OnNewDocument("RESULT1"));
        opt.Set_bCalibration(true);
        opt.Set_bValidation(false);
        dep.m_sComponents = sComponents;
        int32_t nPane = 0;
        dlg.Initialize(doc.GetSelRecord(ESelRecord::Leverage), opt, dep, nPane, PL_1V_BARS, PL_MAT_BARS);
        // 0 means the dialog is still open, 1 that it ended with OK and 2 that it ended otherwise.
        // The handler keeps the address of this object, so the fixture must not be moved or
        // copied.
        dlg.SetEndHandler([this](bool bOk) { nEnded = bOk ? 1 : 2; });
        dlg.AttachView(&view);
        dlg.OnInitDialog();
    }
    CSelLevPlot& Record() { return *GetSelRecordAs<CSelLevPlot>(doc, ESelRecord::Leverage); }
    // Acts out a click: the two plot types are set as a pair, the two sample boxes are flipped,
    // and another control, such as the All button, has no check to change. The command is sent in
    // each case.
    void Click(int32_t nId)
    {
        CControlSupport& c = dlg.Controls();
        if (nId == IDC_LEV_LINE || nId == IDC_LEV_MATRIX) {
            c.UserSetCheck(0, IDC_LEV_LINE, nId == IDC_LEV_LINE);
            c.UserSetCheck(0, IDC_LEV_MATRIX, nId == IDC_LEV_MATRIX);
        } else if (nId == PLOT_IDC_CALIBRATION || nId == PLOT_IDC_VALIDATION) {
            c.UserSetCheck(0, nId, c.GetCheck(0, nId) ? 0 : 1);
        }
        dlg.OnCommand(nId);
    }
    struct SView : IPlotPageView {
        void FocusControl(int32_t nId) override { nFocus = nId; }
        void RedrawPreview() override {}
        int32_t nFocus = 0;
    } view;
    test::ScriptedHooks hooks;
    pdlg_test::ScriptedRequests req;
    CPreViewerDoc doc;
    CSubOpt opt;
    CResDepOpt dep;
    // Declared after the view, the document and the options, so it is destroyed before them while
    // its pointers to the view and the record still hold.
    CLeverageDlg dlg;
    int nEnded = 0;
};

} // namespace

TEST(LeverageDlg, SamplesStartUnfixed)
{
    // The dialog is made in storage that reads "fixed" everywhere, then opened on leverages of a
    // validation code other than 5 or 6, which keeps the flag as made: the samples stay free.
    RegisterPlotSelRecords();
    RegisterPredefinedPlots();
    test::ScriptedHooks hooks;
    // The unknown validation code is reported as an internal error, and the test has to run on
    // past those reports.
    hooks.SetContinueOnInternalError(true);
    auto res = viewer_test::MakeOliveOilPca("", "", true);
    CMatrix* hi = res->FindResultMatrix(33);
    ASSERT_NE(hi, nullptr);
    // Set before the document is opened, because the leverage record takes its validation code
    // from this matrix; the check on GetHiValCode confirms that the 7 arrived.
    hi->SetValidationType(7);
    CPreViewerDoc doc;
    doc.SetResultDataPtr(std::move(res));
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    ASSERT_EQ(GetSelRecordAs<CSelLevPlot>(doc, ESelRecord::Leverage)->GetHiValCode(), 7);
    hooks.internalErrors.clear(); // the plot vectors' reports of the unknown code
    alignas(CLeverageDlg) unsigned char storage[sizeof(CLeverageDlg)];
    std::memset(storage, 1, sizeof storage);
    // The missing parentheses matter. With them, a class without a constructor of its own would be
    // zeroed first, and a flag that nobody sets would read false in spite of the filled storage.
    auto* dlg = new (storage) CLeverageDlg;
    // An object made by placement new is not destroyed by itself. This guard calls the destructor
    // on each way out, including the early return of a failed ASSERT.
    struct SDestroy {
        CLeverageDlg* p;
        ~SDestroy() { p->~CLeverageDlg(); }
    } destroy{dlg};
    EXPECT_FALSE(dlg->m_bSamplesFixed);
    EXPECT_EQ(dlg->m_nPlotType, -1);
    CSubOpt opt;
    CResDepOpt dep;
    int32_t nPane = 0;
    dlg->Initialize(doc.GetSelRecord(ESelRecord::Leverage), opt, dep, nPane, PL_1V_BARS, PL_MAT_BARS);
    // The list was emptied after the document was opened, so the one error counted here comes from
    // Initialize, which reports the code and leaves the samples flag as the constructor set it.
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.LastInternalError().find("CLeverageDlg::Initialize"), std::string::npos);
    EXPECT_FALSE(dlg->m_bSamplesFixed);
    dlg->OnInitDialog();
    for (int32_t id : {IDC_LEV_SAMPLES_BOX, PLOT_IDC_CALIBRATION, PLOT_IDC_VALIDATION})
        EXPECT_TRUE(dlg->Controls().IsEnabled(0, id)) << id;
}

TEST(LeverageDlg, KeysAndPlots)
{
    SLeverage l(viewer_test::MakeOliveOilPca("", "", true));
    const CControlSupport& c = l.dlg.Controls();
    // The test samples' leverages: the samples box follows the options.
    ASSERT_EQ(l.Record().GetHiValCode(), 6);
    EXPECT_TRUE(c.IsEnabled(0, PLOT_IDC_CALIBRATION));
    // Folds both boxes into one number: 10 is calibration alone, 1 would be validation alone and
    // 11 both.
    EXPECT_EQ(c.GetCheck(0, PLOT_IDC_CALIBRATION) * 10 + c.GetCheck(0, PLOT_IDC_VALIDATION), 10);
    EXPECT_EQ(c.GetText(0, IDC_LEV_COMPONENTS), "2");
    EXPECT_EQ(c.GetText(0, PLOT_IDC_SUGGESTED), SuggestedPCsText(l.Record().GetSuggestedPC()));
    struct SCase {
        int32_t nClick;
        int32_t nPlot;
        bool bEditEnabled;
    };
    // The rows run in order on one dialog, each starting from the state the last one left.
    // Unchecking calibration in the third row leaves the line plot in place, and only the next
    // click on Line finds no samples and gives plot 0. Checking validation likewise changes
    // nothing until Matrix is clicked. The components field and the All button are open for the
    // line plot only.
    const SCase cases[] = {
        {IDC_LEV_MATRIX, kLeverageMatrix, false},
        {IDC_LEV_LINE, kLeverageLine, true},
        {PLOT_IDC_CALIBRATION, kLeverageLine, true}, // no handler: mapped at the next click
        {IDC_LEV_LINE, 0, true},                     // neither kind: nothing to plot
        {IDC_LEV_MATRIX, 0, false},
        {PLOT_IDC_VALIDATION, 0, false},
        {IDC_LEV_MATRIX, kLeverageMatrix, false},
    };
    for (const SCase& k : cases) {
        l.Click(k.nClick);
        EXPECT_EQ(l.dlg.Util().GetPlotID(0), k.nPlot) << k.nClick;
        EXPECT_EQ(c.IsEnabled(0, IDC_LEV_COMPONENTS), k.bEditEnabled) << k.nClick;
        EXPECT_EQ(c.IsEnabled(0, IDC_LEV_ALL), k.bEditEnabled) << k.nClick;
    }
    // The preview shows the matrix picture of the bars layout.
    ASSERT_EQ(l.dlg.Util().PreviewPlaces().size(), 1u);
    EXPECT_EQ(l.dlg.Util().PreviewPlaces()[0].nPicture, 71);
    EXPECT_TRUE(l.hooks.internalErrors.empty()) << l.hooks.LastInternalError();
}

TEST(LeverageDlg, LeverageCorrectionFixesTheSamples)
{
    SLeverage l(viewer_test::MakeOliveOilPca());
    ASSERT_EQ(l.Record().GetHiValCode(), 5);
    const CControlSupport& c = l.dlg.Controls();
    for (int32_t id : {IDC_LEV_SAMPLES_BOX, PLOT_IDC_CALIBRATION, PLOT_IDC_VALIDATION})
        EXPECT_FALSE(c.IsEnabled(0, id)) << id;
    // Both boxes are checked although the options asked for calibration alone: with code 5 the
    // result decides, and the user cannot change it.
    EXPECT_EQ(c.GetCheck(0, PLOT_IDC_CALIBRATION) + c.GetCheck(0, PLOT_IDC_VALIDATION), 2);
}

TEST(LeverageDlg, ComponentsText)
{
    struct SCase {
        const char* what;
        std::function<std::unique_ptr<CResData>()> make;
        std::string sOption;
        std::string sShown;
        bool bCompact;
    };
    // Empty and blank texts start on component 1, while a set is shown as it stands. A result
    // without components ignores the option 3, shows 0 and takes the compact form, which hides the
    // component controls.
    const SCase cases[] = {
        {"an empty option", [] { return viewer_test::MakeOliveOilPca(); }, "", "1", false},
        {"blanks", [] { return viewer_test::MakeOliveOilPca(); }, "  ", "1", false},
        {"a set", [] { return viewer_test::MakeOliveOilPca(); }, "1-2", "1-2", false},
        {"no components", [] { return psel_test::MakeMlr(); }, "3", "0", true},
    };
    for (const SCase& k : cases) {
        SLeverage l(k.make(), k.sOption);
        EXPECT_EQ(l.dlg.Controls().GetText(0, IDC_LEV_COMPONENTS), k.sShown) << k.what;
        EXPECT_EQ(l.dlg.IsCompact(), k.bCompact) << k.what;
        for (int32_t id : {IDC_LEV_COMP_BOX, PLOT_IDC_SUGGESTED, IDC_LEV_COMPONENTS, IDC_LEV_ALL})
            EXPECT_EQ(l.dlg.Controls().IsVisible(0, id), !k.bCompact) << k.what << " " << id;
        // OK has to accept the 0 of the compact form too, where the user has no visible field to
        // correct.
        EXPECT_TRUE(l.dlg.OnOK()) << k.what;
        CSubOpt opt;
        CResDepOpt dep;
        int32_t nPane = 0, n1V = 0, nMat = 0;
        l.dlg.GetSelection(opt, dep, nPane, n1V, nMat);
        // The text goes out by two ways, into the options through GetSelection and into the record
        // through TakeOver, and both must match what the dialog showed.
        EXPECT_EQ(dep.m_sComponents, k.sShown) << k.what;
        l.dlg.TakeOver(l.Record());
        EXPECT_EQ(l.Record().GetDialog().sComponents, k.sShown) << k.what;
    }
}

TEST(LeverageDlg, OkRefusesWhatIsNotOffered)
{
    SLeverage l(viewer_test::MakeOliveOilPca());
    CControlSupport& c = l.dlg.Controls();
    // A component the result lacks: the proposal is the legal part.
    c.UserSetText(0, IDC_LEV_COMPONENTS, "2,9");
    // The result has components 1 to 3, so 9 is dropped from 2,9 and the remaining 2 is written
    // into the field. The action still counts as refused, and the focus goes back there for the
    // user to look at the change.
    l.dlg.RequestAction(IDC_LEV_COMPONENTS);
    EXPECT_EQ(l.dlg.PerformAction(), 0);
    EXPECT_EQ(l.req.Last(), "set 2,9 of 1-3 proposed 2");
    EXPECT_EQ(c.GetText(0, IDC_LEV_COMPONENTS), "2");
    EXPECT_EQ(l.view.nFocus, IDC_LEV_COMPONENTS);
    // Blanks: at least one component.
    c.UserSetText(0, IDC_LEV_COMPONENTS, "   ");
    // The blanks are trimmed away before the check, which is why the field reads empty afterwards;
    // the dialog stays open.
    EXPECT_FALSE(l.dlg.OnOK());
    EXPECT_EQ(l.req.Last(), "14505 At least one component must be selected.");
    EXPECT_EQ(c.GetText(0, IDC_LEV_COMPONENTS), "");
    EXPECT_EQ(l.nEnded, 0);
    // The word is not understood as a set when typed. The button of that meaning writes the full
    // range 1-3 instead, which OK then accepts.
    c.UserSetText(0, IDC_LEV_COMPONENTS, "All");
    EXPECT_FALSE(l.dlg.OnOK()) << "no set";
    l.Click(IDC_LEV_ALL);
    EXPECT_EQ(c.GetText(0, IDC_LEV_COMPONENTS), "1-3");
    EXPECT_TRUE(l.dlg.OnOK());
    EXPECT_EQ(l.nEnded, 1);
}

TEST(LeverageDlg, TheLeverageCommand)
{
    test::ScriptedHooks hooks;
    RegisterPlotSelRecords();
    RegisterPredefinedPlots();
    const PlotDialogMaker oldMaker = InstallPlotDialogs();
    CPreViewerDoc doc;
    doc.SetResultDataPtr(viewer_test::MakeOliveOilPca());
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    std::string sCaption;
    const SPlotCommandResult r = pdlg_test::RunCommandWith(doc, 42604, [&](CPlotSheetModel& s) {
        sCaption = s.GetCaption() + "|" + s.Page(0).GetCaption();
        s.OnInitDialog();
        // The pair is switched by hand, and the command then makes the page map the choice to the
        // matrix plot before OK.
        s.Page(0).Controls().UserSetCheck(0, IDC_LEV_LINE, 0);
        s.Page(0).Controls().UserSetCheck(0, IDC_LEV_MATRIX, 1);
        s.Page(0).OnCommand(IDC_LEV_MATRIX);
        s.Page(0).OnOK();
        return s.GetResult();
    });
    // The former dialog maker is put back before the check on bRun, which would leave the test
    // early if it failed.
    SetPlotDialogMaker(oldMaker);
    // The bar divides the sheet's caption from the page's: the sheet has none of its own here.
    EXPECT_EQ(sCaption, "|Leverage");
    ASSERT_TRUE(r.bRun);
    const auto* rec = GetSelRecordAs<CSelLevPlot>(doc, ESelRecord::Leverage);
    // The matrix is plot choice 1 in the record. The record and the pane must then name the same
    // plot, which shows that the choice went from the dialog through the record to the view.
    EXPECT_EQ(rec->GetPlotChoice(), 1);
    EXPECT_EQ(rec->GetPlotId(0), kLeverageMatrix);
    EXPECT_EQ(doc.GetSubView(r.nSubView)->GetPlotID(), kLeverageMatrix);
}
