// The "Import ASCII" and "Export ASCII" dialogs in wx over their models: what they show, what
// clicking the layouts and delimiters enables, a refused OK that keeps the dialog open with the
// edit selected, Cancel, and the file names of the export dialog.

#include "ui/editor/AsciiDlgsWx.h"

#include "EditorWindowFixture.h"

#include "editing/EditorExport.h"
#include "impexp/AsciiDialogs.h"
#include "scopes/RawDataScopeInfo.h"
#include "support/ContinuousTable.h"
#include "support/ui/UiTest.h"
#include "ui/controls/ExtControls.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace test {
namespace {

// The helpers reach the controls by their dialog number, turned into a window id by AsciiCtrlId.
// Each test hands its steps to WhenShown before calling ShowModal, which blocks until those steps
// close the dialog; the results are checked after it returns.
class AsciiDlgsUiTest : public EditorWindowFixture {
protected:
    // Returns null, with a failure recorded, when the control is missing or of another class.
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
    template <class T>
    static T* Ctrl(wxWindow* d, int nControl)
    {
        auto* t = dynamic_cast<T*>(d->FindWindow(AsciiCtrlId(nControl)));
        EXPECT_NE(t, nullptr) << nControl;
        return t;
    }
    /// Clicks a radio button or check box as the user does (its value, then its event).
    static void Click(wxWindow* d, int nControl)
    {
        // In wx, SetValue on these controls sends no event, so the event is built by hand for the
        // dialog's handlers to run. ProcessEvent calls them directly, which is why the tests can
        // check the enabled states on the very next line.
        wxWindow* w = d->FindWindow(AsciiCtrlId(nControl));
        ASSERT_NE(w, nullptr) << nControl;
        wxEventType type = wxEVT_CHECKBOX;
        if (auto* r = dynamic_cast<wxRadioButton*>(w)) {
            r->SetValue(true);
            type = wxEVT_RADIOBUTTON;
        } else if (auto* c = dynamic_cast<wxCheckBox*>(w)) {
            // A check box is toggled, so the outcome depends on its state before the click; a
            // radio button ends up chosen either way.
            c->SetValue(!c->GetValue());
        }
        wxCommandEvent e(type, w->GetId());
        e.SetEventObject(w);
        e.SetInt(1);
        w->GetEventHandler()->ProcessEvent(e);
    }
    static bool Enabled(wxWindow* d, int nControl)
    {
        return d->FindWindow(AsciiCtrlId(nControl))->IsEnabled();
    }
};

TEST_F(AsciiDlgsUiTest, ImportDialogEnablesByLayoutAndKeepsARefusedOkOpen)
{
    CAsciiOptions o;
    // The semicolon has a box of its own. The x has none, so it ticks "other" and appears in the
    // text field beside it.
    o.sDelimiters = ";x";
    // Kept for comparison after Cancel, which must leave the record as it was.
    const CAsciiOptions before = o;
    CAsciiImportDlgModel model(&o);
    int rc = -1;
    std::string shot;
    bool bStillOpen = false, bSelected = false;
    CAsciiImportDlg dlg(frame, model);
    WhenShown(dlg, [&] {
        EXPECT_TRUE(Ctrl<wxCheckBox>(&dlg, IDC_ASCII_SEMICOLON)->GetValue());
        EXPECT_TRUE(Ctrl<wxCheckBox>(&dlg, IDC_ASCII_OTHER)->GetValue());
        EXPECT_EQ(Ctrl<wxTextCtrl>(&dlg, IDC_ASCII_OTHER_TEXT)->GetValue(), "x");
        EXPECT_FALSE(Enabled(&dlg, IDC_ASCII_SAMPLES));
        EXPECT_TRUE(Enabled(&dlg, IDC_ASCII_HEADER));
        // The stream layout swaps what can be edited: the sample and variable counts open up,
        // while the header count and the name settings close.
        Click(&dlg, IDC_ASCII_STREAM);
        EXPECT_TRUE(Enabled(&dlg, IDC_ASCII_SAMPLES));
        EXPECT_TRUE(Enabled(&dlg, IDC_ASCII_VARS_SPIN));
        EXPECT_FALSE(Enabled(&dlg, IDC_ASCII_HEADER));
        EXPECT_FALSE(Enabled(&dlg, IDC_ASCII_VARNAMES));
        EXPECT_FALSE(Enabled(&dlg, IDC_ASCII_NAMEQUAL_DOUBLE));
        // The box was ticked because of the x, so this click clears it and its text field becomes
        // disabled.
        Click(&dlg, IDC_ASCII_OTHER);
        EXPECT_FALSE(Enabled(&dlg, IDC_ASCII_OTHER_TEXT));
        // No number can be read from this text, so OK has to refuse it. Its three characters also
        // give the selection range checked below, 0 to 3.
        Ctrl<wxTextCtrl>(&dlg, IDC_ASCII_SAMPLES)->SetValue("abc");
        shot = SaveScreenshot("ascii-import-dialog-stream");
        // The arrows of each count stay clear of the right edge of the box around them.
        for (int nSpin : {IDC_ASCII_SAMPLES_SPIN, IDC_ASCII_VARS_SPIN, IDC_ASCII_HEADER_SPIN}) {
            // The 4 pixel margin is scaled by FromDIP, so the check also holds on displays with
            // another resolution.
            wxWindow* spin = dlg.FindWindow(AsciiCtrlId(nSpin));
            ASSERT_NE(spin, nullptr) << nSpin;
            EXPECT_LE(spin->GetScreenRect().GetRight() + dlg.FromDIP(4),
                      spin->GetParent()->GetScreenRect().GetRight())
                << nSpin;
        }
        ClickButton(dlg, wxID_OK);
        PumpEvents();
        // Read after pumping, so that a dialog about to close would have done so. Still being
        // modal means that OK was refused.
        bStillOpen = dlg.IsModal();
        long from = 0, to = 0;
        Ctrl<wxTextCtrl>(&dlg, IDC_ASCII_SAMPLES)->GetSelection(&from, &to);
        bSelected = from == 0 && to == 3;
        // The steps must end the dialog themselves, or ShowModal would not return.
        ClickButton(dlg, wxID_CANCEL);
    });
    rc = dlg.ShowModal();
    EXPECT_EQ(rc, wxID_CANCEL);
    EXPECT_TRUE(bStillOpen);
    EXPECT_TRUE(bSelected) << "the refused count is not selected";
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "The number of samples must be larger than 0");
    EXPECT_EQ(o, before) << "Cancel changed the record";
    EXPECT_FALSE(shot.empty());

    // OK takes what the controls show; Help opens the dialog's own page.
    int32_t nHelp = 0;
    SetAsciiDlgHelp([&](int32_t n) { nHelp = n; });
    // The second dialog works on the same record, which Cancel left with the delimiters ";x".
    CAsciiImportDlgModel m2(&o);
    CAsciiImportDlg d2(frame, m2);
    WhenShown(d2, [&] {
        ClickButton(d2, wxID_HELP);
        Click(&d2, IDC_ASCII_VARNAMES);
        Click(&d2, IDC_ASCII_COMMA);
        Click(&d2, IDC_ASCII_NAMEQUAL_DOUBLE);
        Ctrl<wxTextCtrl>(&d2, IDC_ASCII_HEADER)->SetValue("2");
        Ctrl<wxTextCtrl>(&d2, IDC_ASCII_MISSING)->SetValue("NA");
        ClickButton(d2, wxID_OK);
    });
    EXPECT_EQ(d2.ShowModal(), wxID_OK);
    // The help callback holds a reference to the local nHelp, so it is removed before the test
    // ends.
    SetAsciiDlgHelp({});
    EXPECT_EQ(nHelp, 0x20000 + 19003);
    EXPECT_TRUE(o.bVarNames);
    // OK rebuilds the delimiters from the controls instead of appending to the old text: ";x" with
    // the comma ticked becomes "x,;", the other character first.
    EXPECT_EQ(o.sDelimiters, "x,;");
    EXPECT_EQ(o.cNameQualifier, '"');
    EXPECT_EQ(o.nHeaderLines, 2);
    EXPECT_EQ(o.sMissing, "NA");
}

TEST_F(AsciiDlgsUiTest, ExportDialogShowsTheSetsAndMovesCrLfToTheComma)
{
    // 12 values fill 3 variables by 4 samples.
    auto table = ContinuousTable(Numbered("V", 3), 4, std::vector<float>(12, 1.0f));
    table->UpdatePredefinedSets();
    CRawDataScopeInfo scope(table.get());
    CAsciiOptions o = CAsciiOptions::FileExportDefaults();
    o.nLayout = ASCII_STREAM;
    // A line break as delimiter goes with the stream layout. It starts the dialog on the CR LF
    // button, which the block layout then takes away.
    o.sDelimiters = "\n";
    CAsciiExportDlgModel model(&scope, &o);
    CAsciiExportDlg dlg(frame, model);
    std::string shot, samSet;
    bool bCrLf = false, bCommaAfter = false, bCrLfDisabled = false;
    WhenShown(dlg, [&] {
        if (auto* c = Ctrl<CSetComboBox>(&dlg, IDC_ASCII_SAMSET))
            samSet = c->GetSelectedSetName();
        bCrLf = Ctrl<wxRadioButton>(&dlg, IDC_ASCII_DELIM_CRLF)->GetValue();
        EXPECT_FALSE(Enabled(&dlg, IDC_ASCII_EXP_VARNAMES));
        Click(&dlg, IDC_ASCII_BLOCK);
        // The CR LF button is disabled in the block layout, so the choice must have moved to the
        // comma by the time the click returns.
        bCommaAfter = Ctrl<wxRadioButton>(&dlg, IDC_ASCII_DELIM_COMMA)->GetValue();
        bCrLfDisabled = !Enabled(&dlg, IDC_ASCII_DELIM_CRLF);
        EXPECT_TRUE(Enabled(&dlg, IDC_ASCII_EXP_VARNAMES));
        Click(&dlg, IDC_ASCII_DELIM_OTHER);
        EXPECT_TRUE(Enabled(&dlg, IDC_ASCII_DELIM_OTHER_TEXT));
        // The "other" button has to be chosen first, as it enables this field; the text then
        // replaces the comma in the record on OK.
        Ctrl<wxTextCtrl>(&dlg, IDC_ASCII_DELIM_OTHER_TEXT)->SetValue("|");
        shot = SaveScreenshot("ascii-export-dialog-block");
        ClickButton(dlg, wxID_OK);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    // The text in the box need only contain the set's name, while the model has to return exactly
    // that name further down.
    EXPECT_NE(samSet.find("All Samples"), std::string::npos) << samSet;
    EXPECT_TRUE(bCrLf);
    EXPECT_TRUE(bCommaAfter);
    EXPECT_TRUE(bCrLfDisabled);
    EXPECT_EQ(o.nLayout, ASCII_BLOCK);
    EXPECT_EQ(o.sDelimiters, "|");
    EXPECT_EQ(model.GetSamSetName(), "All Samples");
    EXPECT_FALSE(shot.empty());
}

} // namespace
} // namespace test
