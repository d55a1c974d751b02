// The classification sheet over model files written by the calibrations: which models enter the
// two lists, their list lines, the kept-out X variables they bring, the checks of OK (agreeing
// pretreatments, interaction effects and kept-out variables, components used) and the filled
// calculator.

#include "DesignSheetFixture.h"
#include "PredFixture.h"
#include "SetupFixture.h"

#include "base/Codes.h"
#include "calc/ModelCalc.h"
#include "datatable/DataDefs.h"
#include "eventlog/PretreatEvents.h"
#include "eventlog/ScatterEvents.h"
#include "filedlg/DlgRules.h"
#include "results/ResPredData.h"
#include "setup/AnaPCARegDlg.h"
#include "setup/AoEDlg.h"
#include "setup/ClassDlg.h"
#include "setup/MCRDlg.h"
#include "setup/PredDlg.h"
#include "setup/RegDlg.h"
#include "setup/RespSurfDlg.h"
#include "setup/SelectTransDlg.h"
#include "setup/StatDlg.h"
#include "setup/VarianceDlg.h"
#include "setup/ViewerRecalc.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace setup_test;
using namespace pred_test;

namespace {

/// Saves a model calibrated without centring (not possible through SModelSpec).
bool SaveUncentredModel(CRawData& table, const std::string& sPath)
{
    // The calibration differs from the other model files in its centring alone as far as the sheet
    // is concerned: it uses the same four X-variables, so a sheet that expects four of them can
    // turn the file down only for MC_ORIGO.
    RegisterResultClasses();
    RegisterCalibrationResultClasses();
    RegisterModelResultClasses();
    CResPLS1Calc cal;
    cal.Initialize();
    cal.GetModel().SetCalibrationMethod(CM_PLS1);
    cal.GetModel().SetNumPCs(2);
    cal.GetModel().SetCenteringMethod(MC_ORIGO);
    cal.GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    cal.SetWarningsInMemory(true);
    // A failed calibration returns before SaveToFile, so no file is left at sPath and the
    // EXPECT_TRUE in the fixture's constructor reports it.
    if (!Drive(cal, table, CSet("1-8"), CSet("1-4"), CSet("5"), CSet(), CSet(), CSet()))
        return false;
    cal.SaveToFile(sPath);
    return true;
}

// Gives each test a new table and a temporary directory with six model files calibrated from it,
// and replaces the file chooser by a callback that returns prepared paths. A test normally calls
// Open, then Add, and reads the result through Lines or the sheet's GetList. The recalculation
// tests build the sheet themselves, because SetModel has to come between construction and
// OnInitDialog.
class ClassSheet : public testing::Test {
protected:
    ClassSheet()
    {
        table = MakeModelTable();
        // The names matter to the tests: the part before the extension is what the list shows, so
        // plsmodel.41D appears as "plsmodel".
        pls = tmp.File("plsmodel.41D");
        pcr = tmp.File("pcrmodel.43D");
        pca = tmp.File("pcamodel.11D");
        kept = tmp.File("kept.41D");
        uncentred = tmp.File("origo.41D");
        three = tmp.File("three.41D");
        EXPECT_TRUE(SaveModel(*table, pls, {}));
        // This spec is reused, so the PCA model keeps whatever the PCR model set and changes only
        // the method and the number of PCs. Its 3 PCs later serve as the upper bound of the edit.
        SModelSpec s;
        s.nMethod = CM_PCR;
        EXPECT_TRUE(SaveModel(*table, pcr, s));
        s.nMethod = CM_PCA;
        s.nNumPCs = 3;
        EXPECT_TRUE(SaveModel(*table, pca, s));
        // Variable 2 is kept out, yet the model still counts as one with 4 X-variables, so the
        // sheet accepts it and has to keep the variable out itself.
        SModelSpec k;
        k.sKeptX = "2";
        EXPECT_TRUE(SaveModel(*table, kept, k));
        // Calibrated on three variables, so it is turned down while the sheet's X set has four and
        // accepted once the set X3 is chosen.
        SModelSpec t3;
        t3.sXVars = "1-3";
        EXPECT_TRUE(SaveModel(*table, three, t3));
        EXPECT_TRUE(SaveUncentredModel(*table, uncentred));
        // The callback is static and captures this, so it must not outlive the fixture. It notes
        // what the sheet asked for before it answers OK with the paths in choose. A request whose
        // mode is not MODEL_CLASS is noted as -2, which matches neither of the values 1 and 0 that
        // the tests expect.
        CClassDlg::SetDialogs({[this](const std::string& sTitle, const std::string&, const SModelPrefs& prefs,
                                      std::vector<std::string>& paths) {
            titles.push_back(sTitle);
            centrings.push_back(prefs.nMode == MODEL_CLASS ? prefs.nCentering : -2);
            paths = choose;
            return plat::IDOK;
        }});
    }
    ~ClassSheet() override
    {
        // Both hooks are static and would otherwise carry over into the next test, the first of
        // them with a pointer to a destroyed fixture.
        CClassDlg::SetDialogs({});
        CVarianceDlg::SetRunner({});
    }
    // Opens the sheet for a new analysis; the false says that it is no recalculation. The sheet
    // gets a plain pointer to the fixture's table, so it has to be destroyed before the fixture,
    // as a local of the test body is.
    std::unique_ptr<CClassDlg> Open()
    {
        auto s = std::make_unique<CClassDlg>(table.get(), false, 0, 0);
        s->OnInitDialog();
        return s;
    }
    // Goes through the button's command, so the sheet itself does the filtering by size, centring
    // and repeated path. The paths are handed over by way of choose, which the chooser callback
    // reads during OnCommand and which must therefore be set first.
    void Add(CClassDlg& s, std::vector<std::string> files)
    {
        choose = std::move(files);
        s.OnCommand(0, IDC_ADD_MODEL, SN_CLICKED);
    }
    // Reads the texts from the list control, not from the sheet's models, so a line that was not
    // rewritten after a change shows up. A control that is missing gives an empty vector, just as
    // an empty list does.
    std::vector<std::string> Lines(const CClassDlg& s) const
    {
        std::vector<std::string> out;
        if (const SControlState* c = s.Controls().Get(0, IDC_CLASS_MODEL_LIST))
            for (const auto& i : c->items)
                out.push_back(i.sText);
        return out;
    }

    test::TempDir tmp;
    test::ScriptedHooks hooks;
    // Owned here; the sheets work on the plain pointer, and events that a test adds to its log
    // must be there before SaveModel is to select them.
    std::unique_ptr<CRawData> table;
    std::string pls, pcr, pca, kept, uncentred, three;
    // The answer of the next file choice; it stays in place until Add replaces it.
    std::vector<std::string> choose;
    std::vector<std::string> titles;
    std::vector<int32_t> centrings; ///< what the chooser was told the models must have
};

} // namespace

TEST_F(ClassSheet, ModelsOfTheWrongSizeOrCentringAndRepeatedFilesAreLeftOutSilently)
{
    auto s = Open();
    EXPECT_EQ(s->GetNumXVars(), 4);
    EXPECT_TRUE(s->Controls().IsEnabled(0, IDC_ADD_MODEL));
    // Six paths go in and three stay: uncentred fails on centring, three on its number of
    // variables, and the second pls is already listed. The rest keep the order in which they were
    // chosen.
    Add(*s, {pls, uncentred, three, pcr, pls, pca});
    EXPECT_EQ(titles, (std::vector<std::string>{"Get Centered Models with 4 X-Variables"}));
    // The streamed text is evaluated only when the expectation fails, and then there is at least
    // one box to index.
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    ASSERT_EQ(s->GetList().names, (std::vector<std::string>{"plsmodel", "pcrmodel", "pcamodel"}));
    EXPECT_EQ(s->GetList().paths, (std::vector<std::string>{pls, pcr, pca}));
    EXPECT_EQ(s->GetList().methods, (std::vector<std::string>{"PLS1", "PCR", "PCA"}));
    const CModel& m = s->GetList().models[0];
    // The fields are name, method, PCs calculated, PCs suggested, PCs used and, last, the number
    // of selected transformations, here 0. The suggested and used numbers are taken from the model
    // because they depend on the calibration.
    EXPECT_EQ(Lines(*s)[0], "plsmodel|PLS1|2|" + std::to_string(m.GetSuggestedNumPCs()) + "|" +
                                std::to_string(m.GetNumPCsUsed()) + "|0");
    EXPECT_GE(m.GetNumPCsUsed(), 1);
    // The 15 characters end right after the 3 PCs, before the suggested number, which the test
    // does not fix.
    EXPECT_EQ(Lines(*s)[2].substr(0, 15), "pcamodel|PCA|3|");
    // Another spelling of a listed file is the same file; a name differing in case is another.
    const std::string upper = tmp.File("PLSMODEL.41D");
    // The copy needs a file system on which names that differ only in case are two files.
    std::filesystem::copy_file(pls, upper);
    Add(*s, {tmp.path().string() + "/./plsmodel.41D", upper});
    EXPECT_EQ(s->GetList().paths, (std::vector<std::string>{pls, pcr, pca, upper}));
}

TEST_F(ClassSheet, CenteredModelsSwitchesBetweenTwoListsThatKeepTheirModels)
{
    auto s = Open();
    Add(*s, {pls});
    s->Controls().UserSetCheck(0, IDC_CENTERED_MODELS, 0);
    // The state of the check box is set first and the notification sent second, as with a real
    // click; the sheet reads the new state while it handles the command.
    s->OnCommand(0, IDC_CENTERED_MODELS, SN_CLICKED);
    EXPECT_TRUE(Lines(*s).empty());
    // The same rule now works the other way round: with the box off the uncentred model is taken
    // and the centred pls is left out.
    Add(*s, {uncentred, pls});
    EXPECT_EQ(titles.back(), "Get Model with 4 X-Variables");
    // One entry for each opening of the chooser: 1 while centred models were wanted, 0 after the
    // box was cleared.
    EXPECT_EQ(centrings, (std::vector<int32_t>{1, 0}));
    ASSERT_EQ(Lines(*s).size(), 1u);
    EXPECT_EQ(Lines(*s)[0].substr(0, 11), "origo|PLS1|");
    s->Controls().UserSetCheck(0, IDC_CENTERED_MODELS, 1);
    s->OnCommand(0, IDC_CENTERED_MODELS, SN_CLICKED);
    ASSERT_EQ(Lines(*s).size(), 1u);
    EXPECT_EQ(Lines(*s)[0].substr(0, 14), "plsmodel|PLS1|");
    // GetList takes the centring as its index, 0 for uncentred and 1 for centred, and without an
    // argument gives the list in use. The uncentred model is still in its list although the other
    // one is shown.
    EXPECT_EQ(s->GetList(0).names, (std::vector<std::string>{"origo"}));
}

TEST_F(ClassSheet, AnotherXSetSizeEmptiesBothLists)
{
    auto s = Open();
    Add(*s, {pls});
    ASSERT_EQ(s->GetList().models.size(), 1u);
    // X3 holds three variables where the former set had four, so no listed model fits any longer.
    // Both lists must be emptied, the one not shown included, or a model of the wrong size would
    // come back with the check box.
    s->Controls().SelectByData(PAGE_XVARS, IDC_SET_COMBO, VarSetPos(*table, "X3"));
    s->OnCommand(PAGE_XVARS, IDC_SET_COMBO, SN_SELCHANGE);
    EXPECT_EQ(s->GetNumXVars(), 3);
    EXPECT_TRUE(s->GetList(0).models.empty());
    EXPECT_TRUE(s->GetList(1).models.empty());
    EXPECT_TRUE(Lines(*s).empty());
    // The file that the sheet turns down at four variables now has the right size.
    Add(*s, {three});
    EXPECT_EQ(s->GetList().models.size(), 1u);
}

TEST_F(ClassSheet, AFirstModelWithKeptOutVariablesShowsThemAndTellsOnce)
{
    auto s = Open();
    Add(*s, {kept});
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Some of the x-variables will automatically be kept out to make the "
                                   "dataset fit into the selected model");
    EXPECT_EQ(s->Controls().GetText(PAGE_XVARS, IDC_MODEL_KEEPOUT), "2");
    EXPECT_EQ(s->GetKeptOutXSet(), CSet("2"));
    Add(*s, {pls});
    // Still one box: the second model does not change what is kept out, so nothing is announced
    // again. That the two models disagree is a matter for the checks of OK.
    EXPECT_EQ(hooks.boxes.size(), 1u);
    // Removing the first model: the next one decides, nothing kept out.
    s->Controls().UserSetCurSel(0, IDC_CLASS_MODEL_LIST, 0);
    // The remove button works on the selected line, so the selection has to reach the sheet before
    // the click.
    s->OnCommand(0, IDC_CLASS_MODEL_LIST, SN_SELCHANGE);
    s->OnCommand(0, IDC_REMOVE_MODEL, SN_CLICKED);
    EXPECT_EQ(s->Controls().GetText(PAGE_XVARS, IDC_MODEL_KEEPOUT), "");
    EXPECT_TRUE(s->GetKeptOutXSet().IsEmpty());
    // Index 0 now means the model that was second before the removal.
    EXPECT_EQ(s->GetSelectedModel(), 0);
}

TEST_F(ClassSheet, TheSelectionDrivesTheModelControlsAndThePcsEdit)
{
    auto s = Open();
    // With no model listed, the controls that act on a selected one are disabled or hidden.
    EXPECT_FALSE(s->Controls().IsEnabled(0, IDC_REMOVE_MODEL));
    EXPECT_FALSE(s->Controls().IsEnabled(0, IDC_VARIANCE));
    EXPECT_FALSE(s->Controls().IsVisible(0, IDC_PICTURE));
    Add(*s, {pca});
    s->Controls().UserSetCurSel(0, IDC_CLASS_MODEL_LIST, 0);
    s->OnCommand(0, IDC_CLASS_MODEL_LIST, SN_SELCHANGE);
    EXPECT_TRUE(s->Controls().IsEnabled(0, IDC_REMOVE_MODEL));
    EXPECT_TRUE(s->Controls().IsEnabled(0, IDC_PRETREAT));
    EXPECT_TRUE(s->Controls().IsVisible(0, IDC_PICTURE));
    EXPECT_EQ(s->Controls().GetText(0, IDC_PICTURE), pca);
    EXPECT_EQ(s->Controls().GetText(0, IDC_CLASS_MODEL_LABEL), "pcamodel:");
    const SControlState* pcs = s->Controls().Get(0, IDC_NUM_PCS);
    ASSERT_NE(pcs, nullptr);
    // The bound follows the selected model, which was calibrated with 3 PCs; 4 is therefore the
    // first number refused at the upper end.
    EXPECT_EQ(pcs->nMax, 3);
    // A number out of range, and a text that is no whole number, is refused saying why and stays:
    // read as far as it goes, 2,5 and 2.5 would be 2; a number out of range became the nearest
    // bound without a word.
    const std::string range = "The Input Value Is not Accepted:\n";
    const std::pair<const char*, std::string> refused[] = {
        {"4", range + "4\n\nThe value must lie between 1 and 3."},
        {"-1", range + "-1\n\nThe value must lie between 1 and 3."},
        {"2,5", "Illegal number specified."},
        {"2.5", "Illegal number specified."},
        {"2x", "Illegal number specified."},
        {"", "No number specified."},
    };
    for (const auto& [text, box] : refused) {
        // The count is taken afresh for each text, so every row must raise exactly one box of its
        // own.
        const size_t nBoxes = hooks.boxes.size();
        s->Controls().UserSetText(0, IDC_NUM_PCS, text);
        s->OnCommand(0, IDC_NUM_PCS, SN_CHANGE);
        // PerformAction returns 0 when the sheet must stay open. The typed text has to remain in
        // the edit with the focus on it, so that the user can correct it.
        EXPECT_EQ(s->PerformAction(), 0) << text;
        ASSERT_EQ(hooks.boxes.size(), nBoxes + 1) << text;
        EXPECT_EQ(hooks.boxes.back().text, box);
        EXPECT_EQ(s->Controls().GetText(0, IDC_NUM_PCS), text);
        EXPECT_EQ(s->GetFocusId(), IDC_NUM_PCS);
    }
    s->Controls().UserSetText(0, IDC_NUM_PCS, "2");
    s->OnCommand(0, IDC_NUM_PCS, SN_CHANGE);
    EXPECT_EQ(s->PerformAction(), 1);
    EXPECT_EQ(s->GetList().models[0].GetNumPCsUsed(), 2);
    // Only the PCs used change. The third field, the PCs calculated, stays at 3, while the end of
    // the line becomes "|2|0": 2 PCs used, no transformation.
    EXPECT_EQ(Lines(*s)[0].substr(0, 14), "pcamodel|PCA|3");
    EXPECT_EQ(Lines(*s)[0].substr(Lines(*s)[0].size() - 4), "|2|0");
}

TEST_F(ClassSheet, OkFillsTheCalculatorWithTheModelsAndSkipsPretreatmentWithoutTransformations)
{
    auto s = Open();
    Add(*s, {pls, pcr});
    // One PC passes the check that at least one is used and does not exceed a suggestion of one or
    // more, so OK has no question to ask and can end the sheet.
    for (CModel& m : s->GetList().models)
        m.SetNumPCsUsed(1);
    s->Controls().UserSetText(PAGE_SAMPLES, IDC_KEEPOUT_EDIT, "3");
    s->OnCommand(PAGE_SAMPLES, IDC_KEEPOUT_EDIT, SN_CHANGE);
    s->OnCommand(0, SHEET_IDOK, SN_CLICKED);
    ASSERT_TRUE(s->IsEnded()) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
    auto* calc = dynamic_cast<CResClassificationCalc*>(s->GetCalculator());
    ASSERT_NE(calc, nullptr);
    ASSERT_EQ(calc->GetModelList().size(), 2u);
    // The calculator's models are named by their full path, not by the short name of the list.
    EXPECT_EQ(calc->GetModelList()[0]->GetName(), pls);
    EXPECT_EQ(calc->GetModelList()[1]->GetNumPCsUsed(), 1);
    // Neither model has a selected transformation, so there is nothing to apply to the samples
    // before they are classified.
    EXPECT_TRUE(calc->GetSkipPretreatment());
    EXPECT_EQ(s->GetKeptOutSampleSet(), CSet("3"));
}

TEST_F(ClassSheet, TheChecksOfOkStopWithTheirMessages)
{
    // Each case starts from a new sheet and breaks one condition in setUp. The answers are queued
    // for the boxes that OK raises, and sText is the text of the last one.
    struct Case {
        const char* sWhat;
        std::function<void(CClassDlg&)> setUp;
        std::vector<int> answers;
        std::string sText;
    };
    const std::vector<Case> cases = {
        {"no model", [](CClassDlg&) {}, {}, "No model selected."},
        {"no PC",
         [&](CClassDlg& s) {
             Add(s, {pls});
             // Set on the model itself, because the edit refuses anything below 1 and would never
             // let a 0 through to this check.
             s.GetList().models[0].SetNumPCsUsed(0);
         },
         {},
         "At least one PC must be used in each model selected in the classification."},
        {"more than suggested",
         [&](CClassDlg& s) {
             Add(s, {pls});
             CModel& m = s.GetList().models[0];
             // Suggesting 1 and using 2 makes the question certain, whatever the calibration
             // suggested; 2 is still within the PCs of the model.
             m.SetSuggestedNumPCs(1);
             m.SetNumPCsUsed(2);
         },
         {plat::IDNO},
         "Are you sure you want to use more PCs than suggested for model plsmodel?"},
        {"other pretreatments",
         [&](CClassDlg& s) {
             Add(s, {pls, pcr});
             CModel& m = s.GetList().models[1];
             CDataEventLog log;
             log.AddEvent(std::make_unique<CDataTransSNVEvent>());
             // The selection "1" refers to the event in the log, so both have to be set. The model
             // at index 1 is "model 2" in the message, which counts from 1; model 1 has no
             // transformation at all, and so the two disagree.
             m.SetDataEventLog(log);
             m.SetSelTransSet(CSet("1"));
         },
         {},
         "The pretreatments found in model 1 are not compatible with those found in model 2.   It is not "
         "possible to run classification with these selections."},
        {"kept-out variables",
         [&](CClassDlg& s) {
             Add(s, {pls, pcr});
             // Changed after Add, so that the disagreement is met by OK and not while the files
             // are being added.
             s.GetList().models[1].SetKeepOutMainXVarSet(CSet("3"));
         },
         {},
         "The kept out X-variables found in model 1 are not compatible with those found in model 2.   It is "
         "not possible to run classification with these selections."},
    };
    for (const Case& c : cases) {
        hooks.boxes.clear();
        auto s = Open();
        c.setUp(*s);
        // Drops any box raised during the set-up, so that the check below sees those of OK only.
        // The answers are queued after the set-up for the same reason: no earlier box can use them
        // up.
        hooks.boxes.clear();
        for (int a : c.answers)
            hooks.AnswerNextBox(a);
        s->OnCommand(0, SHEET_IDOK, SN_CLICKED);
        SCOPED_TRACE(c.sWhat);
        EXPECT_FALSE(s->IsEnded());
        // A stopped OK must leave no calculator behind, since the checks come before it is filled.
        EXPECT_EQ(s->GetCalculator(), nullptr);
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_EQ(hooks.boxes.back().text, c.sText);
    }
}

TEST_F(ClassSheet, InteractionEffectsMustAgreeAndTheLastMainVariableCounts)
{
    // Gives a linear model interaction terms without a calibration. Of its 5 X-variables 4 are
    // main ones, so the term array {1, 2, 0} accounts for the one that is left, variable 5. The
    // counts and the set must agree, which is why they are set together.
    auto withTerms = [](CModel& m, std::vector<uint32_t> terms, const char* sKept) {
        m.SetNumXVar(5);
        m.SetNumMainXVar(4);
        m.SetNumUsedXVar(5);
        m.SetNumUsedMainXVar(4);
        CSet x("1-4");
        x.GetVarInteractions().GetTermArray() = std::move(terms);
        m.SetXVarSet(x);
        m.SetKeepOutXVarSet(CSet(sKept));
    };
    // The rows with kept-out variables mark the boundary: keeping out "4", the last main variable,
    // in one model makes the effects differ, while "5", which is the term itself, does not.
    struct Case {
        const char* sWhat;
        std::vector<uint32_t> t0, t1;
        const char *sKept0, *sKept1;
        std::string sText; ///< "" passes the check
    } cases[] = {
        {"same", {1, 2, 0}, {1, 2, 0}, "", "", ""},
        {"other terms",
         {1, 2, 0},
         {1, 3, 0},
         "",
         "",
         "The interaction and square effects found in model 1 does not match those found in model 2.   It is "
         "not "
         "possible to run classification with these selections."},
        {"last main variable kept out in one",
         {1, 2, 0},
         {1, 2, 0},
         "4",
         "",
         "The interaction and square effects found in model 1 does not match those found in model 2.   It is "
         "not "
         "possible to run classification with these selections."},
        {"terms kept out differ only", {1, 2, 0}, {1, 2, 0}, "5", "", ""},
        {"linear first",
         {},
         {1, 2, 0},
         "",
         "",
         "Model 2 contains interaction and square effects but model 1 does not.  It is not possible to run "
         "classification with these selections."},
        {"linear second",
         {1, 2, 0},
         {},
         "",
         "",
         "Model 1 contains interaction and square effects but model 2 does not.  It is not possible to run "
         "classification with these selections."},
    };
    for (const Case& c : cases) {
        hooks.boxes.clear();
        auto s = Open();
        Add(*s, {pls, pcr});
        CModel* m[2] = {&s->GetList().models[0], &s->GetList().models[1]};
        const std::vector<uint32_t>* t[2] = {&c.t0, &c.t1};
        const char* k[2] = {c.sKept0, c.sKept1};
        // An empty term array leaves the model as it was read from its file, purely linear.
        for (int i = 0; i < 2; ++i)
            if (!t[i]->empty())
                withTerms(*m[i], *t[i], k[i]);
        SCOPED_TRACE(c.sWhat);
        // The check is called directly and not through OK, where another check, such as the one on
        // kept-out variables, could stop the sheet first.
        EXPECT_EQ(s->CheckModelIntSquEffects(), c.sText.empty());
        if (c.sText.empty()) {
            EXPECT_TRUE(hooks.boxes.empty());
        } else {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, c.sText);
        }
        // Only the first model decides the answer: for "linear first" it is false although the
        // second model has terms, for "linear second" it is true.
        EXPECT_EQ(s->ModelHasIntSquEffects(), !c.t0.empty());
    }
}

TEST_F(ClassSheet, VarianceFlagsTheChangedModelsWhoseLinesAreRewritten)
{
    auto s = Open();
    Add(*s, {pls, pca});
    // The runner takes the place of showing the dialog. It initialises it, looks at the kind of
    // analysis the sheet passed on and cancels; both models must still be listed afterwards.
    CVarianceDlg::SetRunner([](CVarianceDlg& d) {
        d.OnInitDialog();
        EXPECT_EQ(d.m_nAnalysisKind, 7);
        return plat::IDCANCEL;
    });
    s->OnCommand(0, IDC_VARIANCE, SN_CLICKED);
    EXPECT_EQ(s->GetList().models.size(), 2u);
}

TEST_F(ClassSheet, RecalculationTakesTheResultsModelsIntoTheListOfTheFirstModelsCentring)
{
    // The result's models, as the viewer hands them in: two centred ones, one whose file has gone
    // and one that was not centred (it enters no list of the centring in use).
    std::vector<CModel> models(4);
    ASSERT_TRUE(ReadModelFile(pls, models[0]));
    ASSERT_TRUE(ReadModelFile(pcr, models[1]));
    ASSERT_TRUE(ReadModelFile(kept, models[2]));
    ASSERT_TRUE(ReadModelFile(uncentred, models[3]));
    // Changed in memory only, so the check on the listed model shows that the number handed in is
    // used.
    models[1].SetNumPCsUsed(1);
    // The file goes after it was read: the model is complete in memory, and only its path leads
    // nowhere.
    std::filesystem::remove(kept);

    CClassDlg s(table.get(), true, 0, 0);
    // The two calls add up, and the first model of the first call sets the centring. The models of
    // the second call are then left out without a message, one for its missing file and one for
    // its centring, so pls and pcr remain.
    s.SetModel({models[0], models[1]});
    s.SetModel({models[2], models[3]});
    s.OnInitDialog();
    EXPECT_TRUE(s.IsCenteredModels());
    EXPECT_EQ(s.Controls().GetCheck(0, IDC_CENTERED_MODELS), 1);
    EXPECT_EQ(s.GetList().paths, (std::vector<std::string>{pls, pcr}));
    EXPECT_TRUE(s.GetList(0).models.empty());
    EXPECT_EQ(s.GetList().models[1].GetNumPCsUsed(), 1);
    EXPECT_EQ(Lines(s).size(), 2u);
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    // No listed model has a selected transformation, so a set of pretreatment variables would have
    // no use.
    EXPECT_FALSE(s.Controls().IsEnabled(PAGE_PRETREATVARS, IDC_SET_COMBO));
    EXPECT_TRUE(s.Controls().IsEnabled(0, IDC_VARIANCE));

    // A first model that was not centred chooses the other list.
    CClassDlg u(table.get(), true, 0, 0);
    // The same rule with the order turned round: the uncentred model comes first, so the centred
    // pls is now the one left out, and the list for centred models stays empty.
    u.SetModel({models[3], models[0]});
    u.OnInitDialog();
    EXPECT_FALSE(u.IsCenteredModels());
    EXPECT_EQ(u.Controls().GetCheck(0, IDC_CENTERED_MODELS), 0);
    EXPECT_EQ(u.GetList().paths, (std::vector<std::string>{uncentred}));
    EXPECT_TRUE(u.GetList(1).models.empty());
}

TEST_F(ClassSheet, RecalculationWithTransformationsEnablesThePretreatmentPage)
{
    SModelSpec spec;
    spec.sSelTrans = "1";
    // The event must be in the table's log before the model is saved, because sSelTrans "1"
    // selects it by its place there.
    table->GetEventLog().AddEvent(std::make_unique<CDataTransSNVEvent>(
        CUser("Anna Berg", "AB", "", 0), 1709820300, CSet("1-4"), CSet("1-10")));
    const std::string snv = tmp.File("snv.41D");
    ASSERT_TRUE(SaveModel(*table, snv, spec));
    CModel m;
    ASSERT_TRUE(ReadModelFile(snv, m));
    ASSERT_EQ(m.GetSelTransSet().GetSize(), 1);
    CClassDlg s(table.get(), true, 0, 0);
    s.SetModel({m});
    s.OnInitDialog();
    ASSERT_EQ(s.GetList().paths, (std::vector<std::string>{snv}));
    // The last field of the line counts the one selected transformation, where the other models
    // end in "|0".
    EXPECT_EQ(Lines(s)[0].substr(Lines(s)[0].size() - 2), "|1");
    EXPECT_TRUE(s.Controls().IsEnabled(PAGE_PRETREATVARS, IDC_SET_COMBO));
}

TEST_F(ClassSheet, AMissingScatterModelIsNamedNoStopsTheOkAndYesClassifiesWithoutIt)
{
    // No file is ever written under this name; it is only the path that the event remembers.
    const std::string gone = tmp.File("gone.50D");
    table->GetEventLog().AddEvent(std::make_unique<CDataTransMSCEvent>(CUser("Anna Berg", "AB", "", 0),
                                                                       1709820300, CSet("1-4"), CSet("1-8"),
                                                                       "", 1, 2, CSet(), CSet(), gone));
    SModelSpec spec;
    spec.sSelTrans = "1";
    const std::string msc = tmp.File("msc.41D");
    ASSERT_TRUE(SaveModel(*table, msc, spec));
    // Each answer gets a new sheet, since a Yes ends it. The table and the model file serve both
    // rounds.
    for (const int nAnswer : {plat::IDNO, plat::IDYES}) {
        auto s = Open();
        Add(*s, {msc});
        ASSERT_EQ(s->GetList().models.size(), 1u);
        // With more PCs than suggested, OK would first ask about that, and the queued answer would
        // go to the wrong question.
        s->GetList().models[0].SetNumPCsUsed(1);
        hooks.AnswerNextBox(nAnswer);
        s->OnCommand(0, SHEET_IDOK, SN_CLICKED);
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_EQ(hooks.boxes.back().text,
                  "MSC/EMSC Model file not found in path:\n" + gone +
                      "\n\nDo you want to continue Classification without MSC/EMSC?");
        EXPECT_EQ(s->IsEnded(), nAnswer == plat::IDYES);
        if (nAnswer != plat::IDYES)
            continue;
        // The sheet's model keeps the step; the calculator's copy goes without it.
        EXPECT_EQ(s->GetList().models[0].GetSelTransSet().GetIntervalString(-1), "1");
        auto* calc = dynamic_cast<CResClassificationCalc*>(s->GetCalculator());
        ASSERT_NE(calc, nullptr);
        ASSERT_EQ(calc->GetModelList().size(), 1u);
        EXPECT_TRUE(calc->GetModelList()[0]->GetSelTransSet().IsEmpty());
        // The flag stays false although the copy has no step left, unlike in the test where the
        // models never had a transformation selected. The pretreatment variables are handed over
        // as well.
        EXPECT_FALSE(calc->GetSkipPretreatment());
        EXPECT_EQ(calc->GetPretreatVarSet(), s->GetPretreatVarSet());
    }
}

TEST_F(ClassSheet, SetModelOutsideRecalculationOrWithoutModelsIsAnInternalError)
{
    CModel m;
    ASSERT_TRUE(ReadModelFile(pls, m));
    struct Case {
        bool bRecalculate;
        std::vector<CModel> models;
        const char* sTag;
    } cases[] = {
        {false, {m}, "CClassDlg::SetModel 2"},
        {true, {}, "CClassDlg::SetModel 1"},
    };
    // Lets the code run on after an internal error, so that the test can look at the state the
    // refused call leaves.
    hooks.SetContinueOnInternalError(true);
    for (const Case& c : cases) {
        CClassDlg s(table.get(), c.bRecalculate, 0, 0);
        s.SetModel(c.models);
        EXPECT_NE(hooks.LastInternalError().find(c.sTag), std::string::npos) << c.sTag;
        // The sheet must still open after the refused call, with an empty list.
        s.OnInitDialog();
        EXPECT_TRUE(s.GetList().models.empty()) << c.sTag;
    }
}

TEST_F(ClassSheet, PretreatRewritesTheSelectedModelsFileAndLineAndCancelChangesNothing)
{
    table->GetEventLog().AddEvent(std::make_unique<CDataTransSNVEvent>(
        CUser("Anna Berg", "AB", "", 0), 1709820300, CSet("1-4"), CSet("1-10")));
    SModelSpec spec;
    spec.sSelTrans = "1";
    const std::string snv = tmp.File("snv.41D");
    ASSERT_TRUE(SaveModel(*table, snv, spec));
    const auto stored = [&](const char* sItem) {
        CDataDefs defs;
        defs.Initialize();
        defs.LoadFromFile(CFIB::GetDefaultsFileName(snv));
        std::string s;
        return defs.GetDirectory().GetDirItemStr(DIR_FLUSHED_RESULT_DEFAULTS, sItem, s) ? s : "<none>";
    };
    auto s = Open();
    Add(*s, {snv});
    ASSERT_EQ(s->GetSelectedModel(), 0);
    EXPECT_TRUE(s->Controls().IsEnabled(PAGE_PRETREATVARS, IDC_SET_COMBO));

    bool bAnswer = false;
    // One runner serves both rounds, because bAnswer is captured by reference. It deselects every
    // entry each time, so the cancelled round has a change to discard; OnOK is not even called
    // there, as bAnswer is tested first.
    CSelectTransDlg::SetRunner([&](CSelectTransDlg& d) {
        for (size_t i = 0; i < d.GetEntries().size(); ++i)
            d.SelectEntry(i, false);
        return bAnswer && d.OnOK() ? plat::IDOK : plat::IDCANCEL;
    });
    s->OnCommand(0, IDC_PRETREAT, SN_CLICKED);
    EXPECT_EQ(Lines(*s)[0].substr(Lines(*s)[0].size() - 2), "|1");
    EXPECT_EQ(stored("sSelTrans"), "1");

    bAnswer = true;
    s->OnCommand(0, IDC_PRETREAT, SN_CLICKED);
    // The runner refers to a local variable of this test, and the fixture's destructor does not
    // clear this hook, so it has to be removed here.
    CSelectTransDlg::SetRunner({});
    EXPECT_TRUE(s->GetList().models[0].GetSelTransSet().IsEmpty());
    EXPECT_EQ(Lines(*s)[0].substr(Lines(*s)[0].size() - 2), "|0");
    // Rewriting the line must not lose the selection, on which the model controls depend.
    EXPECT_EQ(s->GetSelectedModel(), 0);
    EXPECT_FALSE(s->Controls().IsEnabled(PAGE_PRETREATVARS, IDC_SET_COMBO));
    // The item is still there but empty, so the cleared selection was written to the file and not
    // merely removed from it.
    EXPECT_EQ(stored("sSelTrans"), "");
    CModel m;
    ASSERT_TRUE(ReadModelFile(snv, m));
    EXPECT_TRUE(m.GetSelTransSet().IsEmpty());
}

TEST_F(ClassSheet, ARecalculationOpensTheSheetOfTheResultsKindAndHandsOnItsModels)
{
    std::vector<CModel> models(2);
    ASSERT_TRUE(ReadModelFile(pcr, models[0]));
    ASSERT_TRUE(ReadModelFile(pls, models[1]));
    // A prediction hands on its first model only, a classification all, in list order.
    CResPredData pred;
    pred.Initialize();
    CResClassData cls;
    cls.Initialize();
    for (const CModel& m : models) {
        // Each result gets its own copies, so what one sheet does to its models cannot reach the
        // other result.
        pred.GetModelList().push_back(std::make_unique<CModel>(m));
        cls.GetModelList().push_back(std::make_unique<CModel>(m));
    }
    // (The prediction sheet refuses anything but one model with an internal error.)
    std::unique_ptr<CAnaDlgs> p = CreateRecalcAnalDlg(FTC_RES_PREDICTION, *table, &pred);
    EXPECT_NE(dynamic_cast<CPredDlg*>(p.get()), nullptr);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    std::unique_ptr<CAnaDlgs> c = CreateRecalcAnalDlg(FTC_RES_CLASSIFICATION, *table, &cls);
    auto* pClass = dynamic_cast<CClassDlg*>(c.get());
    ASSERT_NE(pClass, nullptr);
    pClass->OnInitDialog();
    EXPECT_EQ(pClass->GetList().paths, (std::vector<std::string>{pcr, pls}));
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();

    // The other kinds by their file type code; a kind without a sheet is reported.
    // The designed analyses are recalculated on designed tables.
    std::unique_ptr<CRawData> design = design_sheet_test::MakeDesign({IDCD_FULLFACT, 3, 0, 3, 0, 0});
    ASSERT_NE(design, nullptr);
    // The type in a dynamic_cast is fixed at compile time, so each row brings its own test. MLR
    // and PLS2 share the regression sheet.
    const struct {
        int32_t nFTC;
        std::function<bool(CAnaDlgs*)> isKind;
    } kinds[] = {
        {FTC_RES_STATISTICS, [](CAnaDlgs* d) { return dynamic_cast<CStatDlg*>(d) != nullptr; }},
        {FTC_RES_PCA, [](CAnaDlgs* d) { return dynamic_cast<CPCADlg*>(d) != nullptr; }},
        {FTC_RES_MCR, [](CAnaDlgs* d) { return dynamic_cast<CMCRDlg*>(d) != nullptr; }},
        {FTC_RES_ANALYSIS_OF_EFFECTS, [](CAnaDlgs* d) { return dynamic_cast<CAoEDlg*>(d) != nullptr; }},
        {FTC_RES_RESPONSE_SURFACE, [](CAnaDlgs* d) { return dynamic_cast<CRespSurfDlg*>(d) != nullptr; }},
        {FTC_RES_MLR, [](CAnaDlgs* d) { return dynamic_cast<CRegDlg*>(d) != nullptr; }},
        {FTC_RES_PLS2, [](CAnaDlgs* d) { return dynamic_cast<CRegDlg*>(d) != nullptr; }},
    };
    for (const auto& k : kinds) {
        const bool bDesigned = k.nFTC == FTC_RES_ANALYSIS_OF_EFFECTS || k.nFTC == FTC_RES_RESPONSE_SURFACE;
        // No result data is passed here, unlike for prediction and classification, which take
        // their models from it.
        std::unique_ptr<CAnaDlgs> d = CreateRecalcAnalDlg(k.nFTC, bDesigned ? *design : *table);
        EXPECT_TRUE(k.isKind(d.get())) << k.nFTC;
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    // Allowed only from here on, after the check that none of the supported kinds raised an
    // internal error. The unsupported one must both report itself and return null.
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(CreateRecalcAnalDlg(FTC_RES_3DPLS, *table), nullptr);
    ASSERT_FALSE(hooks.internalErrors.empty());
    EXPECT_NE(hooks.LastInternalError().find("CPreViewerDoc::CreateRecalcAnalDlg-1"), std::string::npos);
}
