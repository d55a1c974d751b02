/*
 * Drives the wizard sheet, the editable list, the notes and file-name edits and the print jobs as
 * live windows and real print runs, and compares what they show, report or write with fixed
 * expectations. The wizard's Run blocks, so a wizard test first queues its steps with CallAfter;
 * the queued lambda copies what it sees into locals and calls DialogEnd, and the checks on them
 * follow once Run has returned. Message boxes are read back from the `boxes` of a ScriptedHooks
 * object that stays in scope. Windows are destroyed with Destroy, which defers the deletion, so
 * events are pumped afterwards to carry it out before the next test.
 */
#include "ui/controls/ExtListCtrl.h"
#include "ui/controls/NotesEdits.h"
#include "ui/controls/PrintSupport.h"
#include "ui/controls/Wizard.h"

#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/PdfPrint.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace test {
namespace {

// ---- wizard ------------------------------------------------------------------------------------

class CountingPage : public CCommonPage {
public:
    CountingPage(CCommonWizard* w, const std::string& caption, int& inits)
        : CCommonPage(w, caption), m_inits(inits)
    {
        auto* s = new wxBoxSizer(wxVERTICAL);
        s->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("Page: " + caption)), 0, wxALL, 10);
        SetSizer(s);
    }
    void OnInitPage() override { ++m_inits; }

private:
    // Refers to the test's own int, shared by the pages of one wizard, so it totals their
    // OnInitPage calls. That int must outlive the pages, hence the pump after Destroy while it is
    // still in scope.
    int& m_inits;
};

TEST(WizardUi, CaptionsAndAWizardOpenedOnItsThirdPage)
{
    EXPECT_EQ(WizardPageCaption("Wizard", ""), "Wizard");
    EXPECT_EQ(WizardPageCaption("Wizard", "Page"), "Wizard - Page");

    ScriptedHooks hooks;
    // The last argument is the zero-based index of the page to open on: 2 is "Page", the third of
    // the four added below.
    auto* w = new CCommonWizard(nullptr, "Wizard", 2);
    int inits = 0;
    std::vector<CountingPage*> pages;
    for (const char* c : {"Start", "", "Page", "Last"}) {
        pages.push_back(new CountingPage(w, c, inits));
        w->AddPage(pages.back());
    }
    std::string title, firstTitle, nextLabel;
    // Both start at values the checks do not expect, so a lambda that never ran cannot pass for a
    // sheet opened on page 2.
    int active = -1, prev = -9;
    wxTheApp->CallAfter([&] {
        PumpEvents();
        title = w->GetTitle().utf8_string();
        active = w->m_nActivePageIndex;
        prev = w->m_nPrevPageIndex;
        nextLabel = w->FindWindow(wxID_FORWARD)->GetLabel().utf8_string();
        SaveScreenshot("wizard-page3");
        // Goes back from index 2 to index 1, the page with the empty caption, so one run covers
        // both forms of the title.
        w->ShowPage(pages[1]);
        PumpEvents();
        firstTitle = w->GetTitle().utf8_string();
        w->DialogEnd(12324);
    });
    EXPECT_EQ(w->Run(), 12324);
    EXPECT_EQ(inits, 4); // every page existed before the third was shown
    EXPECT_EQ(title, "Wizard - Page");
    EXPECT_EQ(active, 2);
    // On the page opened first, the previous index equals the active one; there is no page before
    // it to name.
    EXPECT_EQ(prev, 2);
    EXPECT_EQ(nextLabel, "&Next >");
    EXPECT_EQ(firstTitle, "Wizard"); // a page without a caption of its own
    // Run has ended the sheet but not deleted it, so its members can still be read here. ShowPage
    // left 2 as the previous page and 1 as the active one.
    EXPECT_EQ(w->m_nPrevPageIndex, 2);
    EXPECT_EQ(w->m_nActivePageIndex, 1);
    w->Destroy();
    PumpEvents();
}

// The remembered place is 300 by 200, yet the page needs at least 500 by 400. Keeping the old top
// left corner would put the sheet at least 200 pixels past the right and bottom edges, so it has
// to be moved back in.
TEST(WizardUi, ThePlaceOfASmallerSheetKeepsALargerSheetWholeOnTheDisplay)
{
    ScriptedHooks hooks;
    const wxRect area = wxDisplay(0u).GetClientArea();
    // A small sheet was last in the display's bottom right corner.
    const wxRect remembered(area.GetRight() - 299, area.GetBottom() - 199, 300, 200);
    // wxRect's right edge is inclusive: if the area ends at x 1919, the place starts at 1620, and
    // 1620 + 300 - 1 is 1919 again, exactly on the edge.
    auto* w = new CCommonWizard(nullptr, "Wizard", 0, remembered);
    int inits = 0;
    auto* page = new CountingPage(w, "Large", inits);
    // An empty spacer is enough to force the page's minimum size up, without a control of that
    // size.
    page->GetSizer()->Add(500, 400);
    w->AddPage(page);
    w->AddPage(new CountingPage(w, "Next", inits));
    wxRect shown, next;
    wxTheApp->CallAfter([&] {
        PumpEvents(10);
        shown = w->GetRect();
        SaveScreenshot("wizard-kept-on-display");
        // A change of page may lay the sheet out anew, so its place is checked a second time on
        // the smaller page.
        w->ShowPage(w->GetPage(1));
        PumpEvents(5);
        next = w->GetRect();
        w->DialogEnd(wxID_CANCEL);
    });
    w->Run();
    EXPECT_GE(shown.width, 500);
    EXPECT_GE(shown.height, 400);
    EXPECT_TRUE(area.Contains(shown))
        << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
    EXPECT_TRUE(area.Contains(next)) << next.x << "," << next.y << " " << next.width << "x" << next.height;
    w->Destroy();
    PumpEvents();
}

TEST(WizardUi, ASheetWithoutARememberedPlaceIsCentredOnItsParent)
{
    ScriptedHooks hooks;
    const wxRect area = wxDisplay(0u).GetClientArea();
    // Set near the top left corner so that its middle differs from the display's: on a 1920 by
    // 1080 area starting at 0,0 the frame's middle is 370,300 and the display's 960,540.
    auto* frame =
        new wxFrame(nullptr, wxID_ANY, "Parent", area.GetTopLeft() + wxPoint(20, 20), wxSize(700, 560));
    frame->Show();
    PumpEvents();
    auto* w = new CCommonWizard(frame, "Wizard", 0);
    int inits = 0;
    w->AddPage(new CountingPage(w, "Only", inits));
    wxRect shown;
    wxTheApp->CallAfter([&] {
        PumpEvents(10);
        shown = w->GetScreenRect();
        w->DialogEnd(wxID_CANCEL);
    });
    w->Run();
    const wxPoint mid = frame->GetScreenRect().GetPosition() + frame->GetSize() / 2;
    const wxPoint got = shown.GetPosition() + shown.GetSize() / 2;
    // Halving whole pixels rounds down, for the sheet as for the frame, so the middles may differ
    // by a pixel or two.
    EXPECT_LE(std::abs(got.x - mid.x), 2) << got.x << " " << mid.x;
    EXPECT_LE(std::abs(got.y - mid.y), 2) << got.y << " " << mid.y;
    w->Destroy();
    frame->Destroy();
    PumpEvents();
}

// ---- editable list -----------------------------------------------------------------------------

class ListFixture : public testing::Test {
protected:
    // Builds a fresh frame and list and overwrites both pointers, so a test that calls it twice
    // must destroy the first frame itself.
    void Make(bool bNumeric, bool bNames)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "List", wxDefaultPosition, wxSize(420, 260));
        // 1 and 10 are the bounds of the numeric check, as the refusal text in the numeric test
        // shows.
        list = new CExtListCtrl(frame, 1200, true, bNumeric, 1, 10, bNames);
        list->SetupColumns({"Name", "Level", "Note"}, {120, 60, 80});
        list->AddRow({"Low", "1", "a"});
        list->AddRow({"High", "2", "b"});
        list->AddRow({"Mid", "3", "a rather long note that cannot fit"});
        auto* s = new wxBoxSizer(wxVERTICAL);
        s->Add(list, 1, wxEXPAND);
        frame->SetSizer(s);
        frame->Show();
        // Records how an edit ended and returns false, with which the list still stores the typed
        // text in the cell.
        list->m_onEndLabelEdit = [this](const SListEditInfo& i) {
            ends.push_back(i);
            return false;
        };
        PumpEvents();
    }
    ~ListFixture() override
    {
        // Null when a test has destroyed its frame and not made another. The members are still
        // alive in this body, so a callback that runs during the pump can still reach `ends`.
        if (frame)
            frame->Destroy();
        PumpEvents();
    }
    /// Types `text` into the open editor and presses `key`.
    void TypeAndPress(const std::string& text, int key, bool shift = false)
    {
        // A failed ASSERT returns from this helper alone; the calling test goes on with its next
        // line.
        ASSERT_NE(list->GetEditor(), nullptr);
        list->GetEditor()->SetText(text);
        // The key goes straight to the editor's handler, so the outcome does not hang on which
        // window has the keyboard focus.
        list->GetEditor()->HandleKey(key, shift);
        PumpEvents();
    }

    ScriptedHooks hooks;
    wxFrame* frame = nullptr;
    CExtListCtrl* list = nullptr;
    std::vector<SListEditInfo> ends;
};

TEST_F(ListFixture, KeysMoveTheEditorAndEndItAtTheEdges)
{
    Make(false, false);
    // One edit from a closed editor: start at row and col, press key, then compare the cell moved
    // to. -1, -1 stands for no further cell.
    struct Step {
        int row, col, key;
        bool shift;
        bool open; ///< an editor is open afterwards
        int nextRow, nextCol;
    } steps[] = {
        {2, 2, WXK_TAB, false, false, -1, -1},    // Tab in the last cell
        {0, 0, WXK_TAB, true, false, -1, -1},     // Shift+Tab in the first cell
        {0, 1, WXK_UP, false, false, -1, -1},     // Up in the first row
        {2, 1, WXK_DOWN, false, false, -1, -1},   // Down in the last row
        {0, 2, WXK_TAB, false, true, 1, 0},       // Tab at a row's end: the next row's first cell
        {1, 0, WXK_TAB, true, true, 0, 2},        // Shift+Tab back
        {1, 1, WXK_RETURN, false, false, -1, -1}, // Enter commits and ends
    };
    for (const Step& s : steps) {
        ends.clear();
        ASSERT_TRUE(list->StartEditItem(s.row, s.col));
        // The text names its cell, "x12" for row 1, column 2, so a commit into the wrong cell
        // shows.
        TypeAndPress("x" + std::to_string(s.row) + std::to_string(s.col), s.key, s.shift);
        ASSERT_EQ(ends.size(), 1u) << s.row << "," << s.col;
        EXPECT_EQ(ends[0].nNextItem, s.nextRow);
        EXPECT_EQ(ends[0].nNextSubItem, s.nextCol);
        EXPECT_EQ(list->GetCellText(s.row, s.col), "x" + std::to_string(s.row) + std::to_string(s.col));
        EXPECT_EQ(list->GetEditor() != nullptr, s.open);
        if (s.open) {
            EXPECT_EQ(list->GetEditItem(), s.nextRow);
            EXPECT_EQ(list->GetEditSubItem(), s.nextCol);
            // Closes the editor that Tab opened, so the next step starts with none. This adds a
            // second entry to `ends`, which the next round clears.
            list->GetEditor()->HandleKey(WXK_ESCAPE, false);
            PumpEvents();
        }
        EXPECT_EQ(list->GetEditor(), nullptr);
    }
    // Esc: action 0, no text, the cell keeps its text.
    ends.clear();
    ASSERT_TRUE(list->StartEditItem(0, 0));
    TypeAndPress("changed", WXK_ESCAPE);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].nAction, 0);
    EXPECT_FALSE(ends[0].bHasText);
    // "x00" was stored by the Shift+Tab step above; "changed" was dropped.
    EXPECT_EQ(list->GetCellText(0, 0), "x00");
    // An owner that refuses column 0 keeps Tab from moving into it.
    list->m_onBeginLabelEdit = [](int32_t, int32_t col) { return col == 0; };
    // True from the begin callback means refusal, so no editor opens in column 0.
    EXPECT_FALSE(list->StartEditItem(1, 0));
    ASSERT_TRUE(list->StartEditItem(0, 2));
    // Tab from row 0, column 2 would go on to row 1, column 0, as in the table above; that cell is
    // refused, so editing ends instead.
    TypeAndPress("n", WXK_TAB);
    EXPECT_EQ(list->GetEditor(), nullptr);
    // Texts wider than the column end with "...".
    list->SetCellText(2, 2, "a rather long note that cannot fit");
    // The first step had replaced the long note with "x22", which is why it is set again before
    // the shortened form is read.
    const std::string shown = list->GetDisplayText(2, 2);
    EXPECT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(list->GetDisplayText(1, 1), list->GetCellText(1, 1));
    SaveScreenshot("ext-list");
}

TEST_F(ListFixture, NumericAndNameChecksKeepTheEditorOpen)
{
    Make(true, false);
    ASSERT_TRUE(list->StartEditItem(0, 1));
    TypeAndPress("12", WXK_RETURN);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    // 12 is above 10: the box shows, the editor stays open with the nearest bound as its text, and
    // no end is reported.
    EXPECT_EQ(hooks.boxes[0].text, "The value must be within the range 1 - 10");
    ASSERT_NE(list->GetEditor(), nullptr);
    EXPECT_EQ(list->GetEditor()->GetText(), "10");
    EXPECT_TRUE(ends.empty());
    // Presses Return without TypeAndPress, which would overwrite the corrected "10".
    list->GetEditor()->HandleKey(WXK_RETURN, false);
    PumpEvents();
    EXPECT_EQ(list->GetCellText(0, 1), "10");
    frame->Destroy();
    frame = nullptr;
    PumpEvents();

    hooks.boxes.clear();
    Make(false, true);
    ASSERT_TRUE(list->StartEditItem(2, 0));
    // Differs from "High" in row 1 by case alone, so the name comparison must ignore case.
    TypeAndPress("hIGH", WXK_RETURN);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "This name already exists");
    EXPECT_NE(list->GetEditor(), nullptr);
}

TEST(ListUi, ReshapeWidensTheLastColumn)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Reshape", wxDefaultPosition, wxSize(300, 200));
    auto* list = new CExtListCtrl(frame, wxID_ANY, false);
    list->SetupColumns({"A", "B"}, {50, 60});
    frame->Show();
    PumpEvents();
    list->SetClientSize(200, 150);
    PumpEvents();
    // Read back rather than taken as 200, as layout may alter it. At 200, the last column gets 200
    // - 50 = 150.
    const int client = list->GetClientSize().x;
    list->ReshapeColumns();
    EXPECT_EQ(list->GetColumnWidth(1), client - 50);
    frame->Destroy();
    PumpEvents();
}

// ---- notes and file-name edits -----------------------------------------------------------------

TEST(NotesEditsUi, FileNameEditCutsAndChecks)
{
    ScriptedHooks hooks;
    TempDir tmp;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Names");
    auto* edit = new CFileNameEdit(frame, 1100, 8, false);
    EXPECT_FALSE(edit->AcceptsChar(' '));
    EXPECT_FALSE(edit->AcceptsChar('+'));
    EXPECT_FALSE(edit->AcceptsChar('.'));
    EXPECT_TRUE(edit->AcceptsChar('a'));
    edit->SetText("abcdefgh");
    EXPECT_EQ(edit->ValidateName(tmp.path().string()), 1);
    // The same good name gives 0 here because the folder does not exist; 1 needs both a valid name
    // and an existing folder.
    EXPECT_EQ(edit->ValidateName(tmp.File("none")), 0);
    edit->SetText("a<b");
    EXPECT_EQ(edit->ValidateName(tmp.path().string()), 0);
    EXPECT_EQ(hooks.boxes.back().text, "a<b\nThe above file name is invalid.");
    edit->SetText("abcdefgh");
    edit->SetMaxLength(5, true);
    // The new limit cuts text already in the field, and the true flag now lets the dot in.
    EXPECT_EQ(edit->GetText(), "abcde");
    EXPECT_TRUE(edit->AcceptsChar('.'));
    frame->Destroy();
    PumpEvents();
}

TEST(NotesEditsUi, InfoEditReadsAndSavesTheNotes)
{
    ScriptedHooks hooks;
    TempDir tmp;
    std::string header(260, '\0');
    const int32_t code = 1000;
    // Copied in the machine's own byte order, at byte offset 80 of an otherwise zero header.
    std::memcpy(header.data() + 80, &code, 4);
    WriteFileBytes(tmp.File("t.00D"), header);
    WriteFileBytes(tmp.File("t.00T"), "one\ntwo");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Notes");
    auto* edit = new CInfoEdit(frame, 1101);
    // Takes the path of the .00D file, while the notes are read from and saved to the .00T file of
    // the same name.
    edit->ReadNotes(tmp.File("t.00D"), false);
    EXPECT_TRUE(edit->IsEditable());
    EXPECT_EQ(edit->GetNumberOfLines(), 2);
    edit->SetValue("one\ntwo\nthree");
    ASSERT_TRUE(edit->SaveNotes());
    // Line feeds come out as CR LF, with none added after the last line.
    EXPECT_EQ(ReadFileBytes(tmp.File("t.00T")), "one\r\ntwo\r\nthree");
    edit->CloseIfOpen();
    // No notes companion: an empty, read-only field.
    edit->ReadNotes(tmp.File("t.abc"), false);
    EXPECT_FALSE(edit->IsEditable());
    EXPECT_TRUE(edit->GetValue().empty());
    frame->Destroy();
    PumpEvents();
}

// ---- printing ----------------------------------------------------------------------------------

TEST(PrintUi, NotesPrintedToPdfCarryHeaderFooterAndPageCount)
{
    TempDir tmp;
    const std::string pdf = tmp.File("notes.pdf");
    // Points the application's print data at the PDF file, so it must come before PrintDocument.
    ASSERT_TRUE(PrintToPdf(AppPrintData(), pdf));
    std::vector<std::string> lines;
    for (int i = 1; i <= 120; ++i)
        lines.push_back("Notes line " + std::to_string(i));
    CPrintNotes job("Yarn calibration", lines, 0);
    // Must exist before PrintDocument, whose dialog would otherwise wait for an answer.
    PrintDialogAccepter accept;
    ASSERT_TRUE(PrintDocument(nullptr, job, true)) << wxPrinter::GetLastError();
    EXPECT_TRUE(accept.Accepted());
    // The file may appear only after PrintDocument has returned, so it is waited for before it is
    // read.
    ASSERT_TRUE(PumpUntil([&] { return wxFileExists(pdf); }));
    const int per = job.GetLinesPerPage();
    ASSERT_GT(per, 1);
    // The lines per page come from the job itself. With 50, 120 / 50 is 2.4 and makes 3 pages;
    // 120.0 keeps the division from dropping the remainder.
    const int pages = static_cast<int>(std::ceil(120.0 / per));
    ASSERT_GE(pages, 2) << per; // the footer counts the pages
    EXPECT_EQ(PdfPages(pdf), pages) << per;
    const std::string text = PdfText(pdf);
    const std::string pageText = pages >= 2 ? "Page 1 of " + std::to_string(pages) : "Page 1";
    EXPECT_NE(text.find(pageText), std::string::npos) << text.substr(0, 2000);
    EXPECT_NE(text.find("Yarn calibration"), std::string::npos);
    EXPECT_NE(text.find("Extracted Info"), std::string::npos);
    EXPECT_NE(text.find("Notes line 120"), std::string::npos);
    // Together with the check before it, this shows that the print ends exactly at the last line.
    EXPECT_EQ(text.find("Notes line 121"), std::string::npos);
}

TEST(PrintUi, AnEmptyWarningListPrintsOnePageWithItsTitleRow)
{
    TempDir tmp;
    const std::string pdf = tmp.File("warn.pdf");
    ASSERT_TRUE(PrintToPdf(AppPrintData(), pdf));
    CPrintObjectWarnings job("PCA warnings", {}, true, 1011);
    PrintDialogAccepter accept;
    ASSERT_TRUE(PrintDocument(nullptr, job, true));
    ASSERT_TRUE(PumpUntil([&] { return wxFileExists(pdf); }));
    EXPECT_EQ(PdfPages(pdf), 1);
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Description"), std::string::npos);
    EXPECT_NE(text.find("PCA: PCA warnings"), std::string::npos);
    EXPECT_NE(text.find("Object Warnings"), std::string::npos);
    // An absent word proves something only because the finds above show that text was extracted
    // from the PDF.
    EXPECT_EQ(text.find("PCs"), std::string::npos);
}

} // namespace
} // namespace test
