// "Multiplicative Scatter Correction" and "Background Information setup" without windows: the
// pages, the positions of test samples and omitted variables, the refusals of OK in their order,
// what the calculator receives, and the set-up's stored entries.

#include "EditDlgsFixture.h"

#include "calc/ScatterCalc.h"
#include "editdlgs/MSCDlg.h"
#include "engine/EngineHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace editdlgs_test;

namespace {

// Drives the scatter correction dialog and its background set-up on a table of 20 samples and 6
// variables, from the controls to the calculator that OK creates. OpenMSC() opens a dialog on
// chosen sets, Type() enters a field and leaves it, and SavedModel() writes the model files that a
// later test loads. The set-up's run and the file choice are replaced by functions registered
// before the click that needs them. The main dialog's fields show positions within the chosen
// sets, while m_TestSamSet and the set-up use table numbers.
class MSCDlgTest : public EditDlgs {
protected:
    MSCDlgTest() : EditDlgs(20, 6)
    {
        // The result classes and strings are registered before a test creates a calculator or
        // loads a model file.
        RegisterScatterResultClasses();
        RegisterScatterCalcStrings();
    }
    // A registered runner holds references into the test that set it, so it must not outlive that
    // test.
    ~MSCDlgTest() override { ClearEditDlgRunners(); }

    /// Opens the dialog on the sets named ("" keeps the preselection).
    void OpenMSC(CMSCDlg& d, const std::string& sSams = "", const std::string& sVars = "")
    {
        Open(d, sVars);
        if (!sSams.empty()) {
            // The search goes by the beginning of an entry, and the bar ends the name, so "Late"
            // cannot match a set called "Later".
            const int n = d.SamCombo().SelectString(-1, sSams + "|");
            ASSERT_GE(n, 0) << sSams;
            d.OnSetComboChange(IDC_EDLG_SAMSET_COMBO, n);
        }
    }
    // Drops the result of OnLeaveField(); where a refusal is expected, the tests make the two
    // calls themselves.
    void Type(CEditScopeDlg& d, int32_t nId, const std::string& s)
    {
        d.OnTextChanged(nId, s);
        d.OnLeaveField(nId);
    }
    /// A computed model of the whole table's first nVars variables, saved; its path.
    template <class Calc>
    std::string SavedModel(const std::string& sName, int32_t nVars)
    {
        Calc c;
        // The dialog's refusal text asks for a full model, so the file has to hold one.
        c.SetModelType(MSC_FULL_MODEL);
        c.Initialize();
        c.InitAnalysis(table.get(), CSet("1-20"), CSet("1-" + std::to_string(nVars)), CSet(), CSet(), CSet(),
                       CSet(), CSet());
        bool ok = false;
        {
            CEngineRun run(&c);
            ok = c.RunAnalysis();
        }
        c.ExitAnalysis(ok);
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(ok);
        const std::string path = dir.File(sName);
        c.SaveToFile(path);
        return path;
    }
    std::string Stored(const char* sField) const
    {
        std::string s = "<absent>";
        table->GetDataDefsDirectory().GetDirItemStr(kSetupInfoSection, sField, s);
        return s;
    }

    test::TempDir dir;
};

} // namespace

TEST_F(MSCDlgTest, OpeningAndThePages)
{
    CMSCDlg d(table.get());
    OpenMSC(d);
    EXPECT_TRUE(d.IsChecked(IDC_MSC_COMPUTE_NEW));
    EXPECT_FALSE(d.IsChecked(IDC_MSC_USE_EXISTING));
    EXPECT_FALSE(d.IsEnabled(IDC_MSC_MODEL_FILE));
    EXPECT_FALSE(d.IsEnabled(IDC_MSC_FIND));
    EXPECT_TRUE(d.IsChecked(IDC_MSC_FULL));
    EXPECT_FALSE(d.IsEMSCPageShown());
    // The EMSC page's start: both channel terms modelled and subtracted, the squared spectrum not
    // used, "Setup..." off until background information is checked.
    EXPECT_TRUE(d.IsChecked(IDC_EMSC_CHANNEL_SUBTRACT));
    EXPECT_TRUE(d.IsChecked(IDC_EMSC_SQCHANNEL_SUBTRACT));
    EXPECT_TRUE(d.IsChecked(IDC_EMSC_SQSPECTRUM_UNUSED));
    EXPECT_FALSE(d.IsEnabled(IDC_EMSC_SETUP));
    d.OnClicked(IDC_EMSC_BACKGROUND);
    EXPECT_TRUE(d.IsEnabled(IDC_EMSC_SETUP));

    d.OnClicked(IDC_MSC_ENABLE_EMSC);
    EXPECT_TRUE(d.IsEMSCPageShown());
    EXPECT_EQ(d.GetActivePage(), 1);
    EXPECT_TRUE(d.IsEMSC());
    // An existing model removes the page and disables "Enable EMSC", which keeps its check.
    d.OnClicked(IDC_MSC_USE_EXISTING);
    EXPECT_FALSE(d.IsEMSCPageShown());
    EXPECT_FALSE(d.IsEnabled(IDC_MSC_ENABLE_EMSC));
    EXPECT_TRUE(d.IsChecked(IDC_MSC_ENABLE_EMSC));
    EXPECT_TRUE(d.IsEnabled(IDC_MSC_MODEL_FILE));
    EXPECT_FALSE(d.IsEnabled(IDC_MSC_TEST_SAMS));
    // Because the EMSC check was kept, going back brings the page back without another click.
    d.OnClicked(IDC_MSC_COMPUTE_NEW);
    EXPECT_TRUE(d.IsEMSCPageShown());
    EXPECT_TRUE(d.IsEnabled(IDC_MSC_TEST_SAMS));
    EXPECT_TRUE(hooks.boxes.empty());
}

// Positions count within the set: in "Late", 11-20, sample 11 is position 1. The preset 3,11-12
// therefore shows as 1-2, and sample 3, which has no position, stays in m_TestSamSet through the
// edits. "Middle", 2-5, has 4 positions, so 3-9 is cut to 3-4.
TEST_F(MSCDlgTest, TestSamplesAndOmittedVariablesArePositionsWithinTheChosenSets)
{
    AddSamSet("Late", "11-20");
    AddVarSet("Middle", "2-5");
    CMSCDlg d(table.get());
    d.m_TestSamSet = CSet("3,11-12");
    OpenMSC(d, "Late", "Middle");
    EXPECT_EQ(d.GetText(IDC_MSC_TEST_SAMS), "1-2");
    // Positions beyond the set are dropped; test samples outside it stay.
    Type(d, IDC_MSC_TEST_SAMS, "25");
    EXPECT_EQ(d.GetText(IDC_MSC_TEST_SAMS), "");
    Type(d, IDC_MSC_TEST_SAMS, "2,4");
    EXPECT_EQ(d.m_TestSamSet.GetIntervalString(), "3,12,14");
    Type(d, IDC_MSC_OMIT_VARS, "1,3-9");
    EXPECT_EQ(d.GetText(IDC_MSC_OMIT_VARS), "1,3-4");
    // A bad character is refused with the character selected.
    d.OnTextChanged(IDC_MSC_TEST_SAMS, "1-x");
    EXPECT_FALSE(d.OnLeaveField(IDC_MSC_TEST_SAMS));
    EXPECT_EQ(LastBox(), "You have specified an invalid test sample interval");
    EXPECT_EQ(d.GetFocusRequest(), IDC_MSC_TEST_SAMS);
    EXPECT_EQ(d.GetFocusSelFrom(), 2);
    // OK does not close while the field keeps the focus.
    const size_t n = Boxes();
    EXPECT_FALSE(d.OnOK(false));
    // The refused field has already shown its message, so OK adds no second one and creates no
    // calculator.
    EXPECT_EQ(Boxes(), n);
    EXPECT_EQ(d.GetResData(), nullptr);

    // "Select..." shows the grid's picks as positions within the set.
    d.OnTextChanged(IDC_MSC_TEST_SAMS, "2");
    ASSERT_TRUE(d.OnLeaveField(IDC_MSC_TEST_SAMS));
    // The picks are table numbers: 15 and 17 become positions 5 and 7 and replace sample 12, while
    // 3 stays.
    scope->picks = {CSet("15,17")};
    d.OnClicked(IDC_MSC_SELECT_TEST);
    EXPECT_EQ(d.GetText(IDC_MSC_TEST_SAMS), "5,7");
    EXPECT_EQ(d.m_TestSamSet.GetIntervalString(), "3,15,17");
    // Variables 2 and 5 are the first and the last of "Middle", hence positions 1 and 4.
    scope->picks = {CSet("2,5")};
    d.OnClicked(IDC_MSC_SELECT_OMIT);
    EXPECT_EQ(d.GetText(IDC_MSC_OMIT_VARS), "1,4");
}

// The first case breaks two rules at once, one variable and nothing but test samples, and shows
// only the message of the first. The omitted "1-2" are positions in "Two", so variables 2 and 3 of
// the table and therefore the whole set.
TEST_F(MSCDlgTest, RefusalsOfOkInTheirOrder)
{
    AddVarSet("One", "3");
    AddVarSet("Two", "2-3");
    struct Case {
        const char* what;
        const char* sVars;
        bool bEMSC;
        const char* sTest;
        const char* sOmit;
        std::string message;
    };
    const Case cases[] = {
        {"one variable comes first", "One", true, "1-20", "", "EMSC cannot be performed on one variable"},
        {"every sample a test sample", "Two", true, "1-20", "", "No EMSC Solution found"},
        {"every variable omitted", "Two", true, "", "1-2", "No EMSC Solution found"},
        {"MSC: every sample a test sample", "Two", false, "1-20", "", "No MSC Solution found"},
        {"MSC: every variable omitted", "Two", false, "", "1-2", "No MSC Solution found"},
        {"MSC on one variable passes the dialog", "One", false, "", "", ""},
    };
    for (const Case& c : cases) {
        hooks.boxes.clear();
        CMSCDlg d(table.get());
        OpenMSC(d, "", c.sVars);
        if (c.bEMSC)
            d.OnClicked(IDC_MSC_ENABLE_EMSC);
        Type(d, IDC_MSC_TEST_SAMS, c.sTest);
        Type(d, IDC_MSC_OMIT_VARS, c.sOmit);
        const bool ok = d.OnOK(true);
        EXPECT_EQ(ok, c.message.empty()) << c.what;
        EXPECT_EQ(LastBox(), c.message) << c.what;
        EXPECT_LE(Boxes(), 1u) << c.what;
        // The calculator exists exactly when OK succeeded.
        EXPECT_EQ(d.GetResData() != nullptr, ok) << c.what;
    }
}

TEST_F(MSCDlgTest, MissingCellsOnlyInTestSamplesAndOmittedVariables)
{
    // Variable 2 of sample 4. The cell is excused if its sample is a test sample or its variable
    // is omitted; either one is enough.
    SetMissing(2, 4);
    struct Case {
        const char* sTest;
        const char* sOmit;
        bool ok;
    };
    for (const Case& c : {Case{"", "", false}, Case{"4", "", true}, Case{"", "2", true}}) {
        hooks.boxes.clear();
        CMSCDlg d(table.get());
        OpenMSC(d);
        Type(d, IDC_MSC_TEST_SAMS, c.sTest);
        Type(d, IDC_MSC_OMIT_VARS, c.sOmit);
        EXPECT_EQ(d.OnOK(true), c.ok) << c.sTest << "/" << c.sOmit;
        if (!c.ok) {
            EXPECT_EQ(LastBox(),
                      "The selected vector(s) contain missing data.\nMissing data is only allowed in test "
                      "samples and omitted variables");
        }
    }
    // The cell from above is still missing and not excused, yet the message about locked cells is
    // the one expected.
    scope->lockedVars = CSet("5");
    CMSCDlg d(table.get());
    OpenMSC(d);
    EXPECT_FALSE(d.OnOK(true));
    EXPECT_EQ(LastBox(),
              "The selected vector(s) contain locked cells and/or levelled/mixture variables.\nCannot "
              "perform MSC/EMSC using such vectors");
}

TEST_F(MSCDlgTest, WhatTheCalculatorReceives)
{
    // MSC: the function, the omitted positions and the test samples as table numbers.
    {
        AddSamSet("Late", "11-20");
        CMSCDlg d(table.get());
        OpenMSC(d, "Late");
        d.OnClicked(IDC_MSC_OFFSET);
        Type(d, IDC_MSC_TEST_SAMS, "1,10");
        Type(d, IDC_MSC_OMIT_VARS, "6");
        ASSERT_TRUE(d.OnOK(true));
        auto* c = dynamic_cast<CResMSCCalc*>(d.GetResData());
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(d.IsEMSC());
        EXPECT_EQ(c->GetModelType(), MSC_COMMON_OFFSET);
        EXPECT_EQ(c->GetResultType(), MSC_RES_COMPLETE);
        // The calculator's variable set holds the omitted positions here, not the variables in
        // use.
        EXPECT_EQ(c->GetVarSet().GetIntervalString(), "6");
        EXPECT_EQ(d.m_TestSamSet.GetIntervalString(), "11,20");
        EXPECT_EQ(d.sSamSetName, "Late");
    }
    // EMSC without background information: terms coded 1, -1, 0, no spectra, both weights 0.
    {
        CMSCDlg d(table.get());
        OpenMSC(d);
        d.OnClicked(IDC_MSC_ENABLE_EMSC);
        // Subtract is coded 1, model only -1 and unused 0; the three terms get one choice each, so
        // that each code is seen.
        d.OnClicked(IDC_EMSC_CHANNEL_SUBTRACT);
        d.OnClicked(IDC_EMSC_SQCHANNEL_MODEL);
        d.OnClicked(IDC_EMSC_SQSPECTRUM_UNUSED);
        ASSERT_TRUE(d.OnOK(true));
        auto* e = dynamic_cast<CResEMSCCalc*>(d.GetResData());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetChannelTerm(), 1);
        EXPECT_EQ(e->GetSqChannelTerm(), -1);
        EXPECT_EQ(e->GetSqSpectrumTerm(), 0);
        EXPECT_EQ(e->GetOffsetTerm(), 1);
        EXPECT_EQ(e->GetSlopeTerm(), 1);
        EXPECT_EQ(e->GetGoodSpectraWeight(), 0.0f);
        EXPECT_EQ(e->GetBadSpectraWeight(), 0.0f);
        EXPECT_EQ(e->GetNumReweightings(), 0);
        EXPECT_EQ(e->GetRefSpectrum().GetNumElements(), 0);
        EXPECT_EQ(e->GetChannelWeights().GetNumElements(), 0);
        EXPECT_TRUE(e->GetBadSpectraSamSet().IsEmpty());
    }
}

TEST_F(MSCDlgTest, BackgroundFromTheSetupReachesTheCalculator)
{
    AddSamSet("First", "1-12");
    // The set-up: reference 15, bad spectra 3 and 16 with weight "0.5", good 17 with "m".
    SetEditDlgRunner<CEMSCSetupInfoDlg>([&](CEMSCSetupInfoDlg& s) {
        EXPECT_TRUE(s.OnInitDialog());
        Type(s, IDC_SETUP_REF, "15");
        Type(s, IDC_SETUP_BAD, "3,16");
        s.OnTextChanged(IDC_SETUP_BAD_WEIGHT, "0.5");
        Type(s, IDC_SETUP_GOOD, "17");
        s.OnTextChanged(IDC_SETUP_GOOD_WEIGHT, "m");
        s.OnTextChanged(IDC_SETUP_REWEIGHTINGS, "2");
        return s.OnOK(true);
    });
    hooks.AnswerNextBox(plat::IDYES); // keep the background sample 3 out
    CMSCDlg d(table.get());
    OpenMSC(d, "First");
    d.OnClicked(IDC_MSC_ENABLE_EMSC);
    d.OnClicked(IDC_EMSC_BACKGROUND);
    d.OnClicked(IDC_EMSC_SETUP);
    EXPECT_TRUE(d.IsSetupDone());
    // Of samples 3, 15, 16 and 17 only 3 lies in "First", 1-12, so only 3 has to be asked about
    // and kept out.
    EXPECT_EQ(d.GetPageKeptOut(), "3");
    ASSERT_EQ(Boxes(), 2u);
    EXPECT_EQ(hooks.boxes[0].text,
              "Would you like to keep the selected background spectra out of transformation?");
    EXPECT_EQ(hooks.boxes[1].text, "The following samples will be kept out: \n3");
    // The entries are stored as typed, so the weight "m" survives as text although the calculator
    // gets 0 for it.
    EXPECT_EQ(Stored("BadSamples"), "3,16");
    EXPECT_EQ(Stored("GoodWeighting"), "m");

    ASSERT_TRUE(d.OnOK(true));
    auto* e = dynamic_cast<CResEMSCCalc*>(d.GetResData());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetBadSpectraWeight(), 0.5f);
    EXPECT_EQ(e->GetGoodSpectraWeight(), 0.0f); // "m" reads as 0
    EXPECT_EQ(e->GetNumReweightings(), 2);
    EXPECT_EQ(e->GetBadSpectraSamSet().GetIntervalString(), "3,16");
    // Spectra rows are the samples' values over the variable set.
    ASSERT_EQ(e->GetBadSpectra().Rows(), 2);
    ASSERT_EQ(e->GetBadSpectra().Cols(), 6);
    // Both values checked here fit 10 * variable + sample: 50 + 16 = 66, and 10 + 15 = 25 for the
    // reference's first value. Indexes start at 0, so row 1 is the second bad sample and column 4
    // is variable 5.
    EXPECT_EQ(e->GetBadSpectra()(1, 4), 66.0f); // variable 5, sample 16
    EXPECT_EQ(e->GetRefSpectrum()(0, 0), 25.0f);
    // Sample 3 is position 3 of "First" and stays out of the transformation.
    EXPECT_EQ(e->KeptOutOfTransSamSet.GetIntervalString(), "3");
}

// Three dialogs in turn on one table: the first is cancelled, the second stores its entries and
// the third starts from them. Each block ends the life of its dialog before the next one opens.
TEST_F(MSCDlgTest, SetupShowsAndStoresItsEntries)
{
    AddSamSet("First", "1-12");
    const CSet* pSams = table->GetSamSet("First");
    const CSet* pVars = table->GetVarSet("All Variables");
    {
        // A table never set up.
        CEMSCSetupInfoDlg s(table.get(), scope.get(), pSams, pVars);
        ASSERT_TRUE(s.OnInitDialog());
        EXPECT_EQ(s.GetText(IDC_SETUP_REWEIGHTINGS), "0");
        EXPECT_EQ(s.GetText(IDC_SETUP_WEIGHT_SUMMARY), "All 1.0");
        for (int32_t n : {IDC_SETUP_GOOD_WEIGHT, IDC_SETUP_BAD_WEIGHT}) {
            EXPECT_EQ(s.GetText(n), "") << n;
            EXPECT_FALSE(s.IsEnabled(n)) << n;
        }
        // The first good sample brings a weight of 0.0 and the first bad one 1.0, without the
        // field being left; emptying the bad list disables its weight again.
        s.OnTextChanged(IDC_SETUP_GOOD, "2");
        EXPECT_EQ(s.GetText(IDC_SETUP_GOOD_WEIGHT), "0.0");
        EXPECT_TRUE(s.IsEnabled(IDC_SETUP_GOOD_WEIGHT));
        s.OnTextChanged(IDC_SETUP_BAD, "4-5");
        EXPECT_EQ(s.GetText(IDC_SETUP_BAD_WEIGHT), "1.0");
        s.OnTextChanged(IDC_SETUP_BAD, "");
        EXPECT_FALSE(s.IsEnabled(IDC_SETUP_BAD_WEIGHT));
        // An overlap is refused after the entries were written...
        s.OnTextChanged(IDC_SETUP_REF, "2");
        EXPECT_FALSE(s.OnOK(true));
        EXPECT_EQ(LastBox(), "Reference, Good and Bad Spectra are not allowed to overlap");
        // OK writes the section first and checks for the overlap afterwards, so a refused OK has
        // already changed the table and OnCancel() has to take that back.
        EXPECT_EQ(Stored("RefSample"), "2");
        EXPECT_EQ(Stored("GoodSamples"), "2");
        // ...and Cancel leaves the table's defaults as they were.
        s.OnCancel();
        EXPECT_FALSE(table->GetDataDefsDirectory().DirectoryExists(kSetupInfoSection));
    }
    {
        CEMSCSetupInfoDlg s(table.get(), scope.get(), pSams, pVars);
        ASSERT_TRUE(s.OnInitDialog());
        Type(s, IDC_SETUP_GOOD, "14");
        s.OnTextChanged(IDC_SETUP_GOOD_WEIGHT, "");
        s.OnTextChanged(IDC_SETUP_REWEIGHTINGS, "6");
        EXPECT_FALSE(s.OnOK(true));
        EXPECT_EQ(LastBox(), "Please enter an integer between 0 and 5.");
        // The 6 is still there, yet the weight is named, so weights are checked before the number
        // of reweightings. The empty weight above was let through to that later check.
        s.OnTextChanged(IDC_SETUP_GOOD_WEIGHT, "x1");
        EXPECT_FALSE(s.OnOK(true));
        EXPECT_EQ(LastBox(), "Invalid entry for GoodWeighting");
        EXPECT_EQ(s.GetFocusRequest(), IDC_SETUP_GOOD_WEIGHT);
        s.OnTextChanged(IDC_SETUP_GOOD_WEIGHT, "0.25");
        s.OnTextChanged(IDC_SETUP_REWEIGHTINGS, "5");
        ASSERT_TRUE(s.OnOK(true));
        EXPECT_EQ(s.m_sKeptOut, ""); // 14 lies outside "First"
        EXPECT_EQ(s.m_nNumReweightings, 5);
    }
    {
        // The next set-up starts from the stored entries.
        CEMSCSetupInfoDlg s(table.get(), scope.get(), pSams, pVars);
        ASSERT_TRUE(s.OnInitDialog());
        EXPECT_EQ(s.GetText(IDC_SETUP_GOOD), "14");
        EXPECT_EQ(s.GetText(IDC_SETUP_GOOD_WEIGHT), "0.25");
        EXPECT_TRUE(s.IsEnabled(IDC_SETUP_GOOD_WEIGHT));
        // No bad samples were stored, so their weight stays empty and is not preset to 1.0.
        EXPECT_EQ(s.GetText(IDC_SETUP_BAD_WEIGHT), "");
        EXPECT_EQ(s.GetText(IDC_SETUP_REWEIGHTINGS), "5");
        // A sample beyond the table is refused when the field is left.
        s.OnTextChanged(IDC_SETUP_REF, "21");
        EXPECT_FALSE(s.OnLeaveField(IDC_SETUP_REF));
        EXPECT_EQ(LastBox(), "Please enter sample numbers from 1 to 20");
        // "Select..." takes the grid's sample numbers.
        scope->picks = {CSet("7-8")};
        s.OnClicked(IDC_SETUP_SELECT_BAD);
        EXPECT_EQ(s.GetText(IDC_SETUP_BAD), "7-8");
        EXPECT_EQ(s.GetText(IDC_SETUP_BAD_WEIGHT), "1.0");
    }
}

// Four paths: one EMSC and one MSC model with the table's 6 variables, one model with 4 variables,
// and a name with no file behind it. The last two get the same message. The kind of model, and
// with it IsEMSC(), comes from the file, as "Enable EMSC" is not clicked here.
TEST_F(MSCDlgTest, AnExistingModelFile)
{
    const std::string emsc = SavedModel<CResEMSCCalc>("model.51D", 6);
    const std::string msc = SavedModel<CResMSCCalc>("model.50D", 6);
    const std::string narrow = SavedModel<CResMSCCalc>("narrow.50D", 4);
    struct Case {
        std::string path;
        bool ok, emsc;
    };
    for (const Case& c : {Case{emsc, true, true}, Case{msc, true, false}, Case{narrow, false, false},
                          Case{dir.File("none.50D"), false, false}}) {
        hooks.boxes.clear();
        CMSCDlg d(table.get());
        OpenMSC(d);
        d.OnClicked(IDC_MSC_USE_EXISTING);
        // The chooser is told the number of variables in the chosen set and must be in place
        // before the click on Find.
        SetMSCModelChooser([&](int32_t nVars, std::string& s) {
            EXPECT_EQ(nVars, 6);
            s = c.path;
            return true;
        });
        d.OnClicked(IDC_MSC_FIND);
        EXPECT_EQ(d.GetText(IDC_MSC_MODEL_FILE), c.path);
        EXPECT_EQ(d.IsEMSC(), c.emsc) << c.path;
        EXPECT_EQ(d.OnOK(true), c.ok) << c.path;
        if (!c.ok) {
            EXPECT_EQ(LastBox(),
                      "Please enter a valid MSC (full model) file name.\nThe entered file must have the "
                      "same number of variables as the currently selected variable set.");
            EXPECT_EQ(d.GetFocusRequest(), IDC_MSC_MODEL_FILE);
            continue;
        }
        ASSERT_NE(d.GetResData(), nullptr);
        EXPECT_EQ(dynamic_cast<CResEMSCCalc*>(d.GetResData()) != nullptr, c.emsc);
        EXPECT_EQ(d.GetResData()->GetResultType(), MSC_RES_COEFFS_ONLY);
        EXPECT_EQ(d.GetResData()->GetUsedMSCModelFileName(), c.path);
    }
    // The chooser refers to a loop variable that is gone, so it is removed before it can be called
    // again.
    SetMSCModelChooser({});
}

// Reads the number a text begins with and ignores the rest; a text without one gives 0, just as
// the weight "m" above reads as 0. The values are exact in binary, so the floats can be compared
// with EXPECT_EQ.
TEST(MSCDlgText, LeadingNumber)
{
    for (auto [s, f] : {std::pair{"0.5", 0.5f}, {"2.5x", 2.5f}, {"", 0.0f}, {"m", 0.0f}, {" -1", -1.0f}})
        EXPECT_EQ(LeadingNumber(s), f) << s;
}
