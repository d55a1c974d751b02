// The model exports' option dialogs without windows: what each shows for its offer, the checks of
// the fields and of OK (message, focus, the dialog kept open), and the choice OK fills.

#include "impexpdlg/ModelExportDlgs.h"

#include "base/Codes.h"
#include "eventlog/PretreatEvents.h"
#include "eventlog/ScatterEvents.h"
#include "platform/UserHooks.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Truncates or creates the file and writes one byte. A failed open is not reported, so the parent
// folder has to exist first; the tests use it to set up overwrite questions.
void Touch(const std::string& path)
{
    std::ofstream(path) << "x";
}

// Gives an empty string when no box was recorded, so comparing with "" asserts silence. An older
// text stays the last one until a new box comes or the list is cleared, so a repeated message
// needs a clear or a count to prove it is new.
std::string LastBox(const test::ScriptedHooks& h)
{
    return h.boxes.empty() ? std::string() : h.boxes.back().text;
}

// Derives the offer's flags from type and size: PCA has neither Mini nor Y variables, MLR has no
// PCs, and only PLS1 above micro size offers the older form. The default path lies in a folder the
// tests do not create.
SAsciiModOffer AsciiOffer(int32_t nType, int32_t nSize)
{
    SAsciiModOffer o;
    o.nResultType = nType;
    o.nModelSize = nSize;
    // Minimum and micro models leave Mini as the single entry of the type combo.
    o.bFull = nSize != MS_MINIMUM && nSize != MS_MICRO;
    o.bMini = nType != FTC_RES_PCA;
    o.bYVars = nType != FTC_RES_PCA;
    if (o.bYVars)
        o.yVars = {{"Fat", 1}, {"Protein", 2}};
    o.bPCs = nType != FTC_RES_MLR;
    o.nMaxPCs = 6;
    o.nStartPCs = 3;
    // A micro model's PC count cannot be changed, so it starts at the maximum of 6 instead of 3.
    o.bPCsFixed = nSize == MS_MICRO;
    if (o.bPCsFixed)
        o.nStartPCs = 6;
    o.bOfferOldForm = nType == FTC_RES_PLS1 && nSize != MS_MICRO;
    o.nSelectable = 2;
    // One step out of nSelectable = 2 is preselected, which the dialog shows as "1 out of 2
    // selected".
    o.selTrans = CSet("1");
    o.sDefaultFile = "/tmp/none/Result.AMO";
    return o;
}

TEST(ExportAsciiModDlg, ControlsFollowTheResultTypeAndModelSize)
{
    const struct {
        int32_t type, size;
        const char* types; // the type combo's entries
        bool y, pcs, pcsEnabled, oldForm;
        const char* pcsText;
    } cases[] = {
        {FTC_RES_PLS1, MS_FULL, "Full Mini", true, true, true, true, "3"},
        {FTC_RES_PLS1, MS_MICRO, "Mini", true, true, false, false, "6"},
        {FTC_RES_PCA, MS_FULL, "Full", false, true, true, false, "3"},
        {FTC_RES_MLR, MS_FULL, "Full Mini", true, false, false, false, ""},
        {FTC_RES_PLS2, MS_MINIMUM, "Mini", true, true, true, false, "3"},
    };
    // No hooks are installed here: the loop opens dialogs and reads them but never calls Ok.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.size));
        const SAsciiModOffer offer = AsciiOffer(c.type, c.size);
        // Ok writes into this object through the dialog, so it must outlive the dialog.
        SAsciiModChoice choice;
        CExportAsciiModDlg dlg(offer, choice);
        dlg.Open();
        // Joins the combo entries with single spaces so that content and order are compared at
        // once, as in "Full Mini".
        std::string types;
        for (const auto& t : dlg.GetTypes())
            types += (types.empty() ? "" : " ") + t.first;
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(dlg.IsShown(IDC_MEXP_YVAR), c.y);
        EXPECT_EQ(dlg.IsShown(IDC_MEXP_PCS), c.pcs);
        EXPECT_EQ(dlg.IsEnabled(IDC_MEXP_PCS), c.pcsEnabled);
        EXPECT_EQ(dlg.IsShown(IDC_AMO_OLDFORM), c.oldForm);
        EXPECT_EQ(dlg.GetText(IDC_MEXP_PCS), c.pcsText);
        EXPECT_EQ(dlg.GetText(IDC_AMO_SELCOUNT), "1 out of 2 selected");
        EXPECT_EQ(dlg.GetText(IDC_MEXP_NAME), "/tmp/none/Result.AMO");
        // An entry reads "name|number", so the first offered variable is "Fat|1". The PCA offer
        // has no Y variables, and front() must not be called on an empty list.
        if (c.y) {
            EXPECT_EQ(dlg.GetYVars().front().first, "Fat|1");
        }
    }
}

// One dialog goes through the refusals in turn. A field corrected in one step stays corrected, so
// each later refusal comes from the next bad field.
TEST(ExportAsciiModDlg, RefusalsKeepTheDialogOpenAndOkFillsTheChoice)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const SAsciiModOffer offer = AsciiOffer(FTC_RES_PLS1, MS_FULL);
    SAsciiModChoice choice;
    CExportAsciiModDlg dlg(offer, choice);
    dlg.Open();
    // 9 lies above the offer's maximum of 6; the same maximum appears in the message.
    dlg.SetText(IDC_MEXP_PCS, "9");
    EXPECT_FALSE(dlg.ValidatePCs());
    EXPECT_EQ(LastBox(hooks), "Please enter a PC no. between 1 and 6");
    EXPECT_EQ(dlg.GetFocus(), IDC_MEXP_PCS);
    // Ok repeats the PC check itself, so a bad number is caught even if the field's own validation
    // was never run.
    EXPECT_FALSE(dlg.Ok());
    dlg.SetText(IDC_MEXP_PCS, "4");
    dlg.SetText(IDC_MEXP_NAME, "ab");
    EXPECT_FALSE(dlg.Ok());
    EXPECT_EQ(LastBox(hooks), "Give Proper name for file");
    EXPECT_EQ(dlg.GetFocus(), IDC_MEXP_NAME);
    // An existing file: No keeps the dialog, Yes goes on.
    const std::string file = dir.File("fat.AMO");
    Touch(file);
    dlg.SetText(IDC_MEXP_NAME, file);
    // The answer has to be queued before Ok, because the question is asked and answered inside
    // that call.
    hooks.AnswerNextBox(plat::IDNO);
    EXPECT_FALSE(dlg.Ok());
    EXPECT_EQ(LastBox(hooks), "The file '" + file + "' already exists. Do you want to overwrite?");
    EXPECT_EQ(plat::DefaultButton(hooks.boxes.back().type), plat::IDNO) << "Return keeps the file";
    hooks.AnswerNextBox(plat::IDYES);
    // Index 1 of "Full Mini" is Mini, which arrives as nExportSize 1.
    dlg.SetTypeIndex(1);
    // Index 1 is Protein, whose number in the offer is 2. The choice carries that number and not
    // the list index, hence nYVar 2 below.
    dlg.SetYIndex(1);
    dlg.SetOldForm(true);
    // Asserted rather than expected, since the choice is filled by a successful Ok and the
    // comparisons below mean nothing without it.
    ASSERT_TRUE(dlg.Ok());
    EXPECT_EQ(choice.sFileName, file);
    EXPECT_EQ(choice.nExportSize, 1);
    EXPECT_EQ(choice.nYVar, 2);
    EXPECT_EQ(choice.nPCs, 4);
    EXPECT_TRUE(choice.bOldForm);
    EXPECT_EQ(choice.selTrans.GetIntervalString(), "1");
}

/// A log of an SNV step (1) and an EMSC step (2) over variables 1-4.
CDataEventLog SnvEmscLog()
{
    // Events are numbered from 1 in the order they are added, so selections such as "1-2" in the
    // tests depend on this order.
    CDataEventLog log;
    const CUser user("Anna Berg", "AB", "", 0);
    log.AddEvent(std::make_unique<CDataTransSNVEvent>(user, 1709820300, CSet("1-4"), CSet("1-10")));
    log.AddEvent(std::make_unique<CDataTransEMSCEvent>(
        user, 1709820400, CSet("1-4"), CSet("1-10"), "/tmp/none/emsc.91D", 1,
        CScatterTransEvent::TASK_NEW_MODEL, CSet(), CSet(), ""));
    return log;
}

/// A scripted transformation selection: what it was shown, and its answer.
struct SFakeSelection {
    std::string sCaption, sShownSel;
    int nEvents = 0, nRuns = 0;
    bool bViewOnly = false;
    // False plays a cancelled dialog.
    bool bAnswer = true;
    std::string sAnswerSel = "1-2";
    // The number of the EMSC step in SnvEmscLog, so it fits the default selection "1-2".
    int32_t nAnswerMSC = 2;
    // The runner captures this, so the object must not be copied or moved and has to live as long
    // as a dialog may call the runner. Creating one replaces the runner set before.
    SFakeSelection()
    {
        SetTransSelectionRunner(
            [this](const std::string& sCap, const CDataEventLog& log, bool bView, CSet& sel, int32_t& nMSC) {
                // The inputs are recorded before sel is overwritten, so sShownSel holds what the
                // dialog passed in and not the scripted answer.
                ++nRuns;
                sCaption = sCap;
                nEvents = log.GetNumEvents();
                bViewOnly = bView;
                sShownSel = sel.GetIntervalString();
                if (!bAnswer) {
                    sel = CSet("2"); // a cancelled dialog's changes are not taken
                    return false;
                }
                sel = CSet(sAnswerSel.c_str());
                nMSC = nAnswerMSC;
                return true;
            });
    }
    // Clears the runner, which would otherwise keep a pointer to a destroyed object for the tests
    // that follow.
    ~SFakeSelection() { SetTransSelectionRunner({}); }
};

// Runs a cancelled and then an accepted selection before OK. With both steps chosen, the newer
// form exports "1-2" with model 2 and asks nothing. The older form asks: No keeps the dialog open,
// Yes drops step 2 and leaves "1" with model 0.
TEST(ExportAsciiModDlg, SelectTakesTheTransformationsAndTheOlderFormDropsEmscOnlyAfterAsking)
{
    const char* kEmsc =
        "EMSC is not supported in 9.1 export format. \nDo you want to continue without EMSC information ?";
    const struct {
        bool oldForm;
        int answer;      // to the EMSC question (0: not asked)
        bool ok;         // OK closes the dialog
        const char* sel; // the exported selection
        int32_t msc;     // the scatter model that goes along
    } cases[] = {
        {false, 0, true, "1-2", 2},
        {true, plat::IDNO, false, "", 0},
        {true, plat::IDYES, true, "1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.oldForm) + "/" + std::to_string(c.answer));
        test::ScriptedHooks hooks;
        test::TempDir dir;
        // Created anew for each case, so the scripted answers and the recorded values start from
        // their defaults.
        SFakeSelection fake;
        SAsciiModOffer offer = AsciiOffer(FTC_RES_PLS1, MS_FULL);
        offer.log = SnvEmscLog();
        SAsciiModChoice choice;
        CExportAsciiModDlg dlg(offer, choice);
        dlg.Open();
        ASSERT_TRUE(dlg.IsEnabled(IDC_AMO_SELECT));
        // Cancel takes nothing back.
        fake.bAnswer = false;
        // The fake changes sel to "2" and reports a cancel. The count would read 1 for "2" as
        // well, so the scatter model staying 0 is checked too.
        dlg.OnSelect();
        EXPECT_EQ(fake.sCaption, "Select Transformations");
        EXPECT_EQ(fake.nEvents, 2);
        EXPECT_FALSE(fake.bViewOnly);
        EXPECT_EQ(fake.sShownSel, "1");
        EXPECT_EQ(dlg.GetText(IDC_AMO_SELCOUNT), "1 out of 2 selected");
        EXPECT_EQ(dlg.GetMSCModel(), 0);
        fake.bAnswer = true;
        // The accepted run takes both values from the fake: "1-2" raises the count to 2, and the
        // scatter model becomes 2.
        dlg.OnSelect();
        EXPECT_EQ(dlg.GetText(IDC_AMO_SELCOUNT), "2 out of 2 selected");
        EXPECT_EQ(dlg.GetMSCModel(), 2);
        dlg.SetText(IDC_MEXP_NAME, dir.File("m.AMO"));
        dlg.SetOldForm(c.oldForm);
        // With answer 0 nothing is queued, and the empty LastBox below shows that the newer form
        // did not ask.
        if (c.answer)
            hooks.AnswerNextBox(c.answer);
        EXPECT_EQ(dlg.Ok(), c.ok);
        EXPECT_EQ(LastBox(hooks), c.answer ? kEmsc : "");
        // A refused OK leaves no choice to compare, which is why that row's sel and msc are mere
        // placeholders.
        if (c.ok) {
            EXPECT_EQ(choice.selTrans.GetIntervalString(), c.sel);
            EXPECT_EQ(choice.nMSCModel, c.msc);
            EXPECT_EQ(choice.bOldForm, c.oldForm);
        }
    }
}

// The scatter model can also come from the offer alone: no selection runner has been installed
// when the first dialog opens.
TEST(ExportAsciiModDlg, ASelectedScatterStepTakesItsModelAndNothingSelectableDisablesSelect)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    SAsciiModOffer offer = AsciiOffer(FTC_RES_PLS2, MS_FULL);
    offer.log = SnvEmscLog();
    offer.selTrans = CSet("1-2");
    SAsciiModChoice choice;
    CExportAsciiModDlg dlg(offer, choice);
    dlg.Open();
    // The preselection "1-2" includes the EMSC step, so opening already finds model 2 without a
    // run of Select.
    EXPECT_EQ(dlg.GetMSCModel(), 2);
    dlg.SetText(IDC_MEXP_NAME, dir.File("m.AMO"));
    ASSERT_TRUE(dlg.Ok());
    EXPECT_EQ(choice.nMSCModel, 2);
    // The target does not exist in the fresh folder and the older form is off, so neither the
    // overwrite question nor the EMSC question comes up.
    EXPECT_TRUE(hooks.boxes.empty());

    // Installed before the second dialog so that an unwanted run would be counted in nRuns.
    SFakeSelection fake;
    offer.nSelectable = 0;
    offer.selTrans = CSet();
    CExportAsciiModDlg none(offer, choice);
    none.Open();
    EXPECT_FALSE(none.IsEnabled(IDC_AMO_SELECT));
    // Calls the handler directly, past the disabled button: the handler itself has to do nothing
    // when there is nothing to select.
    none.OnSelect();
    EXPECT_EQ(fake.nRuns, 0);
    EXPECT_EQ(none.GetText(IDC_AMO_SELCOUNT), "0 out of 0 selected");
}

TEST(ExportV5ModDlg, FolderAndNameFromTheResultAndTheChecksOfOk)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    SV5ModOffer offer;
    // The folder part keeps its final slash in the edit, and the title is cut to five characters:
    // PLSMODEL gives PLSMO.
    offer.sResultPath = dir.File("run/PLSMODEL.11D");
    SV5ModChoice choice;
    CExportV5ModDlg dlg(offer, choice);
    dlg.Open();
    EXPECT_EQ(dlg.GetText(IDC_MEXP_FOLDER), dir.File("run/"));
    EXPECT_EQ(dlg.GetText(IDC_MEXP_NAME), "PLSMO");
    EXPECT_FALSE(dlg.IsEnabled(IDC_V5M_RESIDUALS));
    // Setting the check box while it is disabled has no effect, so it still reads false.
    dlg.SetResiduals(true);
    EXPECT_FALSE(dlg.GetResiduals());
    // The folder does not exist yet.
    EXPECT_FALSE(dlg.Ok());
    EXPECT_EQ(LastBox(hooks), dir.File("run/") + "\nInvalid path");
    EXPECT_EQ(dlg.GetFocus(), IDC_MEXP_FOLDER);
    // With the folder in place, the next OK gets past the path check and reaches the name check.
    std::filesystem::create_directory(dir.File("run"));
    // An empty name keeps the dialog without a message.
    const size_t nBoxes = hooks.boxes.size();
    dlg.SetText(IDC_MEXP_NAME, "");
    EXPECT_FALSE(dlg.Ok());
    EXPECT_EQ(hooks.boxes.size(), nBoxes);
    // The edit keeps at most five characters, so the two surplus letters are gone before OK reads
    // the name.
    dlg.SetText(IDC_MEXP_NAME, "ABCDEFG");
    EXPECT_EQ(dlg.GetText(IDC_MEXP_NAME), "ABCDE");
    ASSERT_TRUE(dlg.Ok());
    // The choice holds the folder without the final slash that the edit shows.
    EXPECT_EQ(choice.sFolder, dir.File("run"));
    EXPECT_EQ(choice.sModelName, "ABCDE");
    EXPECT_FALSE(choice.bReplaceFamily);
    // An existing family: No keeps the dialog; Yes deletes nothing yet and asks the export to.
    Touch(dir.File("run/C00ABCDE.VTM"));
    // A member with another number belongs to the same family, although the question names the C00
    // file.
    Touch(dir.File("run/C07ABCDE.VTM"));
    hooks.AnswerNextBox(plat::IDNO);
    EXPECT_FALSE(dlg.Ok());
    EXPECT_EQ(LastBox(hooks), OverwriteQuestion(dir.File("run/C00ABCDE.VTM")));
    hooks.AnswerNextBox(plat::IDYES);
    ASSERT_TRUE(dlg.Ok());
    EXPECT_TRUE(choice.bReplaceFamily);
    // Both files are still on disk after Yes; replacing them is left to whoever reads
    // bReplaceFamily.
    EXPECT_EQ(V5FamilyMembers(dir.File("run"), "ABCDE").size(), 2u);
    // Browse's file: its folder and its title without "C00".
    dlg.TakeBrowsedFile(dir.File("other/C00XYZ.VTM"));
    // The browsed folder is taken as it is; "other" was never created, and its existence is a
    // matter for OK.
    EXPECT_EQ(dlg.GetText(IDC_MEXP_FOLDER), dir.File("other/"));
    EXPECT_EQ(dlg.GetText(IDC_MEXP_NAME), "XYZ");
}

// A PCA model and then a regression, with the same choice object filled by both dialogs, so the
// second OK has to replace the Y value of -1 left by the first.
TEST(ExportTrackerModDlg, TypeYListAndChecks)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    STrackerOffer pca;
    pca.bPca = true;
    pca.nMaxPCs = 4;
    pca.nStartPCs = 2;
    pca.sResultPath = dir.File("PLS1.41D");
    STrackerChoice choice;
    {
        CExportTrackerModDlg dlg(pca, choice);
        dlg.Open();
        EXPECT_FALSE(dlg.IsShown(IDC_MEXP_YVAR));
        EXPECT_EQ(dlg.GetText(IDC_TRK_TYPE), "PIF");
        EXPECT_EQ(dlg.GetText(IDC_MEXP_FOLDER), dir.File(""));
        EXPECT_EQ(dlg.GetText(IDC_MEXP_NAME), "PLS1");
        // 0 and 5 lie just outside the range 1 to 4, and "x" is no number; the three get the same
        // message.
        for (const char* bad : {"0", "5", "x"}) {
            dlg.SetText(IDC_MEXP_PCS, bad);
            EXPECT_FALSE(dlg.ValidatePCs()) << bad;
            EXPECT_EQ(LastBox(hooks), "Please enter a PC no. between 1 and 4");
        }
        dlg.SetText(IDC_MEXP_PCS, "3");
        ASSERT_TRUE(dlg.Ok());
        EXPECT_EQ(TrackerModelPath(choice), dir.File("PLS1.INP"));
        // PCA has no Y variable, which the choice expresses as -1.
        EXPECT_EQ(choice.nYVar, -1);
        EXPECT_EQ(choice.nPCs, 3);
        // A missing folder keeps the dialog with the focus in the folder edit.
        dlg.SetText(IDC_MEXP_FOLDER, dir.File("none"));
        EXPECT_FALSE(dlg.Ok());
        EXPECT_EQ(LastBox(hooks), dir.File("none") + "\nInvalid path");
        EXPECT_EQ(dlg.GetFocus(), IDC_MEXP_FOLDER);
    }
    // A regression: the Y names not kept out, sorted by name, numbered by position.
    STrackerOffer pls = pca;
    // The copy keeps the PCA offer's path, maximum and starting PC count, so only the type and the
    // Y names differ.
    pls.bPca = false;
    pls.yNames = {"Protein", "Fat"};
    CExportTrackerModDlg dlg(pls, choice);
    dlg.Open();
    EXPECT_EQ(dlg.GetText(IDC_TRK_TYPE), "CAL");
    ASSERT_EQ(dlg.GetYVars().size(), 2u);
    EXPECT_EQ(dlg.GetYVars()[0].first, "Fat|2");
    EXPECT_EQ(dlg.GetYVars()[1].first, "Protein|1");
    // After sorting, index 1 is Protein. Its number is 1 because it came first in yNames, whatever
    // its place in the list.
    dlg.SetYIndex(1);
    ASSERT_TRUE(dlg.Ok());
    EXPECT_EQ(choice.nYVar, 1);
}

// Three groups without a math treatment. The SNsasMath values stand in the order type, segment,
// gap, divisor, so {0, 2, 2, 0} has type 0, segment 2 and gap 2.
SNsasOffer NsasOffer(bool bVision)
{
    SNsasOffer o;
    o.bVision = bVision;
    o.sModelFileName = "/data/WHEATPROTEIN.43D";
    o.nMaxPCs = 6;
    o.nRecommendedPCs = 3;
    o.yNames = {"Protein", "Fat", "Moisture"};
    o.xNames = {"1100", "1102"};
    o.values.math = {SNsasMath{0, 2, 2, 0}, SNsasMath{0, 2, 2, 0}, SNsasMath{0, 2, 2, 0}};
    return o;
}

TEST(NsasExportSheet, GeneralAndInstrumentPages)
{
    test::ScriptedHooks hooks;
    const SNsasOffer offer = NsasOffer(false);
    SNsasChoice choice;
    CNsasExportSheet sheet(offer, choice);
    sheet.Open();
    EXPECT_EQ(sheet.GetTitle(), "NSAS Export");
    EXPECT_EQ(sheet.GetText(IDC_MEXP_FOLDER), "/data/");
    // WHEATPROTEIN is cut to the ten characters the name field takes.
    EXPECT_EQ(sheet.GetText(IDC_MEXP_NAME), "WHEATPROTE");
    EXPECT_EQ(sheet.GetText(IDC_MEXP_PCS), "3");
    ASSERT_EQ(sheet.GetYVars().size(), 3u);
    EXPECT_EQ(sheet.GetYVars()[0].first, "Fat|2");
    EXPECT_EQ(sheet.GetYVars()[1].first, "Moisture|3");
    EXPECT_EQ(sheet.GetYVars()[2].first, "Protein|1");
    EXPECT_EQ(sheet.GetYIndex(), 0);
    // No instrument information: model 6500, the check boxes disabled and clear.
    EXPECT_EQ(sheet.GetText(IDC_NSAS_MODEL), "6500");
    for (int id : {IDC_NSAS_TRANSPORT, IDC_NSAS_REFPOS, IDC_NSAS_SAMPOS, IDC_NSAS_ONLINE}) {
        EXPECT_FALSE(sheet.IsEnabled(id));
        EXPECT_FALSE(sheet.GetCheck(id));
    }
    EXPECT_TRUE(hooks.boxes.empty());
    // The field as it is left, then OK.
    sheet.SetText(IDC_MEXP_PCS, "7");
    EXPECT_FALSE(sheet.ValidatePCs());
    EXPECT_EQ(LastBox(hooks), "Please enter a PC no. between 1 and 6");
    EXPECT_EQ(sheet.GetFocus(), IDC_MEXP_PCS);
    // Ok is expected to give the same text as ValidatePCs, so the list is emptied to prove that
    // the message is a new one.
    hooks.boxes.clear();
    EXPECT_FALSE(sheet.Ok());
    EXPECT_EQ(LastBox(hooks), "Please enter a PC no. between 1 and 6");
    EXPECT_EQ(sheet.GetFocus(), IDC_MEXP_PCS);
    sheet.SetText(IDC_MEXP_PCS, "6");
    hooks.boxes.clear();
    EXPECT_TRUE(sheet.ValidatePCs());
    EXPECT_TRUE(hooks.boxes.empty());
    // A valid PC number is needed here, or its message would come before the one about the name.
    sheet.SetText(IDC_MEXP_PCS, "2");
    sheet.SetText(IDC_MEXP_NAME, "");
    EXPECT_FALSE(sheet.Ok());
    EXPECT_EQ(LastBox(hooks), "No filename entered");
    EXPECT_EQ(sheet.GetPage(), CNsasExportSheet::PAGE_GENERAL);
    test::TempDir dir;
    // The browsed title has 13 characters and OK refuses it. The folder taken with it stays, so
    // the accepted path below lies in dir.
    sheet.TakeBrowsedFile(dir.File("LONGERTHANTEN.CA"));
    EXPECT_FALSE(sheet.Ok());
    sheet.SetText(IDC_MEXP_NAME, "wheat");
    // The sample name is cut to ten characters: "sample-name-long" arrives as "sample-nam".
    sheet.SetText(IDC_NSAS_SAMPLE, "sample-name-long");
    sheet.SetText(IDC_NSAS_COMMENTS, "two PCs");
    // Index 2 of the sorted list is Protein, which is first in yNames, so nYPos is 1.
    sheet.SetYIndex(2);
    ASSERT_TRUE(sheet.Ok());
    EXPECT_EQ(choice.sPath, dir.File("wheat.CA"));
    EXPECT_EQ(choice.nPCs, 2);
    EXPECT_EQ(choice.nYPos, 1);
    EXPECT_EQ(choice.values.sSampleName, "sample-nam");
    EXPECT_EQ(choice.values.sComments, "two PCs");
}

// Each row stores one treatment in one group and follows it to the fields shown and the five
// header words. Values a type does not use go out as 0: type 9 moves 1100 into the fourth word and
// drops segment and gap. None in the first group is written as {1, 2, 0, 0, 0}, but in the third
// as zeros. Code 2 is reset in the third group for NSAS and kept for Vision.
TEST(NsasExportSheet, MathPageFromTheStoredPretreatments)
{
    const struct {
        bool vision;
        int group;
        SNsasMath stored;
        const char* box;          // the message at opening, "" none
        int32_t type;             // the group's type after opening
        const char* segLabel;     // "" when the segment field is hidden
        bool gap;                 // the gap field shown
        std::array<int32_t, 5> w; // the header words
    } cases[] = {
        {false, 1, {4, 10, 5, 0}, "", 4, "Segment size (nm):", true, {4, 10, 5, 0, 0}},
        {false, 1, {9, 2, 2, 1100}, "", 9, "Divisor point:", false, {9, 0, 0, 1100, 0}},
        {false,
         0,
         {4, 2, 2, 0},
         "Illegal math code in instrument info:\nMath no. 1 = Math Code 4\nReset to None.",
         0,
         "",
         false,
         {1, 2, 0, 0, 0}},
        {false, 0, {11, 2, 2, 0}, "", 11, "", false, {11, 0, 0, 0, 0}},
        {false, 0, {1, 2, 2, 0}, "", 0, "", false, {1, 2, 0, 0, 0}},
        {false,
         2,
         {2, 5, 2, 0},
         "Illegal math code in instrument info:\nMath no. 3 = Math Code 2\nReset to None.",
         0,
         "",
         false,
         {0, 0, 0, 0, 0}},
        {true, 2, {2, 5, 2, 0}, "", 2, "Segment size (nm):", false, {2, 5, 0, 0, 0}},
        {true, 1, {32, 7, 3, 0}, "", 32, "Segm. size (nm/#):", true, {32, 7, 3, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + ":" + std::to_string(c.stored.nType));
        test::ScriptedHooks hooks;
        SNsasOffer offer = NsasOffer(c.vision);
        // The other two groups keep type 0, so a message at opening can only concern the group
        // under test.
        offer.values.math[size_t(c.group)] = c.stored;
        SNsasChoice choice;
        CNsasExportSheet sheet(offer, choice);
        sheet.Open();
        EXPECT_EQ(LastBox(hooks), c.box);
        EXPECT_EQ(sheet.GetMathType(c.group), c.type);
        const SNsasMathIds& ids = kNsasMathIds[c.group];
        // An empty label marks a hidden segment field; its label text is then not compared.
        EXPECT_EQ(sheet.IsShown(ids.nSegment), *c.segLabel != 0);
        if (*c.segLabel) {
            EXPECT_EQ(sheet.GetText(ids.nSegLabel), c.segLabel);
        }
        EXPECT_EQ(sheet.IsShown(ids.nGap), c.gap);
        EXPECT_EQ(sheet.GetMathTypeData(c.group), c.w);
    }
}

// The fake answers true with a changed selection, so the test also covers a viewer that returns
// something: the offer's log must still hold its two events.
TEST(NsasExportSheet, LogShowsACopyOfTheResultsLogAndChangesNothing)
{
    test::ScriptedHooks hooks;
    SFakeSelection fake;
    SNsasOffer offer = NsasOffer(false);
    offer.log = SnvEmscLog();
    SNsasChoice choice;
    CNsasExportSheet sheet(offer, choice);
    sheet.Open();
    ASSERT_TRUE(sheet.IsEnabled(IDC_NSAS_LOG));
    sheet.OnLog();
    EXPECT_EQ(fake.nRuns, 1);
    EXPECT_EQ(fake.sCaption, "Log");
    EXPECT_TRUE(fake.bViewOnly);
    EXPECT_EQ(fake.nEvents, 2);
    EXPECT_EQ(offer.log.GetNumEvents(), 2);
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(NsasExportSheet, VisionGroupThreeFollowsTheSecondAndValuesAreBoundOnOk)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    SNsasOffer offer = NsasOffer(true);
    offer.sModelFileName = dir.File("wheat.43D");
    SNsasChoice choice;
    CNsasExportSheet sheet(offer, choice);
    sheet.Open();
    EXPECT_EQ(sheet.GetTitle(), "Vision Export");
    const SNsasMathIds& g3 = kNsasMathIds[2];
    EXPECT_TRUE(sheet.IsShown(g3.nList));
    EXPECT_FALSE(sheet.IsEnabled(g3.nList));
    // The type can be set while the list is disabled. It becomes editable once the second group
    // has a type, and goes back to disabled when that returns to 0.
    sheet.SelectMathType(2, 5);
    sheet.SelectMathType(1, 4);
    EXPECT_TRUE(sheet.IsEnabled(g3.nList));
    sheet.SelectMathType(1, 0);
    EXPECT_FALSE(sheet.IsEnabled(g3.nList));
    EXPECT_EQ(sheet.GetMathType(2), 5); // kept while disabled
    // The second group needs a type again, since the rows below expect the third group's gap to be
    // checked too.
    sheet.SelectMathType(1, 4);
    // Typed values outside the spins' ranges are refused, never cut to 16 bits.
    const struct {
        int id;
        const char* text;
        const char* box;
    } refused[] = {
        {kNsasMathIds[1].nSegment, "70000", "Please enter a segment size between 1 and 100"},
        {kNsasMathIds[1].nSegment, "0", "Please enter a segment size between 1 and 100"},
        {kNsasMathIds[1].nGap, "101", "Please enter a gap size between 0 and 100"},
        {g3.nGap, "-1", "Please enter a gap size between 0 and 100"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        // The three fields are made valid first, so the row's own value is the only bad one.
        // Without this, the value left by the row before could be reported instead. Cut to 16
        // bits, 70000 would have become 4464.
        sheet.SetText(kNsasMathIds[1].nSegment, "10");
        sheet.SetText(kNsasMathIds[1].nGap, "5");
        sheet.SetText(g3.nGap, "4");
        sheet.SetText(r.id, r.text);
        EXPECT_FALSE(sheet.Ok());
        EXPECT_EQ(LastBox(hooks), r.box);
        EXPECT_EQ(sheet.GetPage(), CNsasExportSheet::PAGE_MATH);
        EXPECT_EQ(sheet.GetFocus(), r.id);
    }
    // Type 9 turns the segment field into the divisor point, with its own range. 40000 is above
    // 32767 and would be -25536 as a signed 16-bit value.
    sheet.SelectMathType(1, 9);
    sheet.SetText(kNsasMathIds[1].nSegment, "40000");
    EXPECT_FALSE(sheet.Ok());
    EXPECT_EQ(LastBox(hooks), "Please enter a divisor point between 0 and 32767");
    sheet.SetText(kNsasMathIds[1].nSegment, "1100");
    // The last refused row left -1 in this field, which would stop the OK that follows.
    sheet.SetText(g3.nGap, "4");
    ASSERT_TRUE(sheet.Ok());
    EXPECT_EQ(choice.values.math[1].nType, 9);
    EXPECT_EQ(choice.values.math[1].nDivisor, 1100);
    EXPECT_EQ(choice.values.math[2].nType, 5);
    EXPECT_EQ(choice.values.math[2].nGap, 4);
    // The first group was never touched: its None goes out as type 1 with segment 2, the same pair
    // the header words carry.
    EXPECT_EQ(choice.values.math[0].nType, 1);
    EXPECT_EQ(choice.values.math[0].nSegment, 2);
}

} // namespace
