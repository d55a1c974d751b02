// Delimited text walked through the main frame's menu bar: exported spectra imported with File >
// Import > ASCII... come with their wavelengths as variable names, and the RMSE table of a PLS1,
// copied from the viewer's numerical view with Edit > Copy, pastes into a new data table with
// Edit > Paste in its own columns.

#include "MainRoad.h"
#include "MessageBoxAnswer.h"

#include "../../viewer/ViewerFixture.h"

#include "base/MissingValue.h"
#include "editing/StdEditorDoc.h"
#include "impexp/TextCells.h"
#include "plotting/SubView.h"
#include "support/ui/MessageBoxWalk.h"
#include "support/ui/UiTest.h"
#include "ui/editor/ClipWx.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/Shell.h"
#include "ui/shell/ShellDropTargetWx.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"

#include "app/WxHooks.h"
#include "impexp/AsciiHandler.h"
#include "platform/SafeSave.h"
#include "platform/UserHooks.h"

#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

namespace test {
namespace {

/// A text's lines split at tabs.
std::vector<std::vector<std::string>> TabFields(const std::string& sText)
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(sText);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string>& fields = lines.emplace_back();
        std::istringstream ls(line);
        for (std::string field; std::getline(ls, field, '\t');)
            fields.push_back(field);
        if (!line.empty() && line.back() == '\t')
            fields.emplace_back();
    }
    return lines;
}

bool Checked(wxDialog& d, const std::string& sLabel)
{
    auto* box = dynamic_cast<wxCheckBox*>(FindByLabel(d, sLabel));
    return box && box->GetValue();
}

class TextExchangeWalk : public MainRoad {
protected:
    CSubView* Pane() const
    {
        CViewerWxView* v = ActiveViewer();
        return v ? v->GetSplit()->GetUtil().GetSubView(v->GetSplit()->GetUtil().ActivePane()) : nullptr;
    }
    /// Drops the text on the main window and answers the box it asks, with Alt and cAlt (Return for
    /// 0) once the screenshot sShot is taken; the question's text. No table opens before the answer.
    std::string DropAnswered(CShellDropTarget& target, CWxReadDataObject& data, const std::string& text,
                             char cAlt, const std::string& sShot)
    {
        CStdEditorDoc* before = ActiveTable();
        std::string sAsked;
        MessageBoxWalk question([&](wxMessageDialog& box) {
            sAsked = box.GetMessage().utf8_string();
            EXPECT_EQ(ActiveTable(), before) << "no table before the answer";
            Shot(sShot);
            wxUIActionSimulator().Char(cAlt ? int(cAlt) : int(WXK_RETURN), cAlt ? wxMOD_ALT : wxMOD_NONE);
        });
        data.SetData(wxDataFormat(wxDF_UNICODETEXT), text.size(), text.data());
        EXPECT_TRUE(target.DropReceived());
        PumpUntil([&] { return ActiveTable() != before; });
        return sAsked;
    }
};

} // namespace

TEST_F(TextExchangeWalk, ExportedSpectraComeWithTheirWavelengthsAsNames)
{
    const std::string dir = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/";
    const auto expected = TabFields([&] {
        std::ifstream in(dir + "spectral_expected.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }());
    ASSERT_EQ(expected.size(), 7u);
    bool bVarNames = false, bSamNames = false;
    {
        ModalAnswer file("Import", [&](wxDialog&) { TypeFilePath(dir + "spectral_libreoffice.csv"); });
        ModalAnswer options("Import ASCII", [&](wxDialog& d) {
            bVarNames = Checked(d, "First row is variable names");
            bSamNames = Checked(d, "First column is sample names");
            Shot("spectra-import-ascii-dialog");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "ASCII..."}));
        PumpUntil([&] { return ActiveTable() != nullptr; });
    }
    EXPECT_TRUE(bVarNames) << "the wavelengths are names";
    EXPECT_TRUE(bSamNames);
    CStdEditorDoc* table = ActiveTable();
    ASSERT_NE(table, nullptr);
    PumpEvents(10);
    Shot("spectra-imported");
    EXPECT_EQ(VariableNames(*table), expected[0]);
    std::vector<std::string> samples;
    for (size_t s = 1; s < expected.size(); ++s) {
        samples.push_back(expected[s][0]);
        for (size_t v = 1; v < expected[s].size(); ++v) {
            float f = 0;
            ASSERT_TRUE(ReadFloatItem(expected[s][v], &f));
            EXPECT_EQ(CellValue(*table, int32_t(v), int32_t(s)), f) << s << "," << v;
        }
    }
    EXPECT_EQ(SampleNames(*table), samples);
}

TEST_F(TextExchangeWalk, AViewerTablePastesIntoItsColumns)
{
    viewer_test::RegisterClasses();
    ASSERT_TRUE(OpenSavedResult(viewer_test::MakePls1(), "moisture.11D"));
    PumpUntil([&] { return Pane() && !Pane()->m_State.m_rcFrame.IsEmpty(); });
    ASSERT_NE(Pane(), nullptr);

    // Plot > Variances and RMSEP, its RMSE page with calibration and validation; View > Numerical.
    {
        ModalAnswer sheet("Variances and RMSEP", [&](wxDialog& d) {
            wxNotebook* book = FindNotebook(d);
            ASSERT_TRUE(book && ClickTab(*book, "RMSE"));
            PumpEvents(5);
            for (const char* samples : {"Calibration", "Validation"})
                SetCheckBox(*book->GetCurrentPage(), samples, true);
            Shot("viewer-rmse-dialog");
            ClickLabel(*book->GetCurrentPage(), "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "Variances and RMSEP"}));
        PumpUntil([&] { return sheet.Done(); });
    }
    PumpEvents(10);
    ASSERT_EQ(Pane()->GetNoOfPlots(), 2);
    ASSERT_TRUE(ChooseMenu(*frame, {"View", "Numerical"}));
    PumpEvents(20);
    Shot("viewer-rmse-table");

    // Edit > Copy: the table as text, a tab before each heading.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject("before"));
    wxTheClipboard->Close();
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Copy"}));
    PumpEvents(5);
    std::string sCopied;
    ASSERT_TRUE(wxTheClipboard->Open());
    {
        wxTextDataObject text;
        if (wxTheClipboard->GetData(text))
            sCopied = text.GetText().utf8_string();
    }
    wxTheClipboard->Close();
    const auto copied = TabFields(sCopied);
    ASSERT_GE(copied.size(), 2u) << sCopied;
    ASSERT_EQ(copied[0].size(), 3u) << sCopied;
    EXPECT_EQ(copied[0][0], "");
    EXPECT_NE(copied[0][1].find(' '), std::string::npos) << "a heading with a blank: " << copied[0][1];
    const int32_t nRows = int32_t(copied.size()) - 1;

    // File > New... a table of 2 variables by as many samples; Edit > Paste at its first cell.
    {
        ModalAnswer dlg("New Data Table", [&](wxDialog& d) {
            TypeInto(*FieldAfterLabel(d, "Variables:"), "2");
            TypeInto(*FieldAfterLabel(d, "Samples:"), std::to_string(nRows));
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "New..."}));
        PumpUntil([&] { return ActiveTable() != nullptr; });
    }
    CStdEditorDoc* table = ActiveTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetRawData()->GetNumVar(), 2);
    ASSERT_EQ(table->GetRawData()->GetNumSam(), nRows);
    bool bSpace = true, bVarNames = false, bSamNames = false;
    {
        ModalAnswer text("Import ASCII", [&](wxDialog& d) {
            // The box shows what the paste does: the tab alone separates the items.
            bSpace = Checked(d, "Space");
            bVarNames = Checked(d, "First row is variable names");
            bSamNames = Checked(d, "First column is sample names");
            Shot("paste-import-ascii-dialog");
            ClickLabel(d, "OK");
        });
        ModalAnswer method("Select Paste Method", [&](wxDialog& d) {
            EXPECT_NE(FindByLabel(d, "Insert as 2 new columns"), nullptr) << "two columns, as copied";
            auto* overwrite = dynamic_cast<wxRadioButton*>(FindByLabel(d, "Overwrite existing data"));
            ASSERT_NE(overwrite, nullptr);
            ClickUntil(*overwrite, "\"Overwrite existing data\" chosen",
                       [&] { return overwrite->GetValue(); });
            Shot("paste-method");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Paste"}));
        PumpUntil([&] { return text.Done() && method.Done(); });
        PumpEvents(10);
    }
    EXPECT_FALSE(bSpace);
    EXPECT_TRUE(bVarNames);
    EXPECT_TRUE(bSamNames);
    Shot("paste-viewer-table");
    EXPECT_EQ(table->GetRawData()->GetNumVar(), 2) << "nothing beside the copied columns";
    EXPECT_EQ(VariableNames(*table), (std::vector<std::string>{copied[0][1], copied[0][2]}));
    std::vector<std::string> rows;
    for (int32_t r = 1; r <= nRows; ++r) {
        const std::vector<std::string>& line = copied[size_t(r)];
        ASSERT_EQ(line.size(), 3u);
        rows.push_back(line[0]);
        for (int32_t c = 1; c <= 2; ++c) {
            float f = 0;
            ASSERT_TRUE(ReadFloatItem(line[size_t(c)], &f)) << line[size_t(c)];
            EXPECT_EQ(CellValue(*table, c, r), f) << r << "," << c;
        }
    }
    EXPECT_EQ(SampleNames(*table), rows);
}

// File > Import > ASCII... of texts whose numbers leave the decimal sign open, the question answered
// with Return at the toolkit's own box, as a user who trusts the default does: the default is the
// strongest of the writer's evidence that speaks, and it says why, so that Return gives the
// writer's numbers (a German spreadsheet's versions beside counts under semicolons: the comma, the
// versions named as codes; R's three places beside whole numbers under commas: the point). A text
// whose numbers settle the sign is not asked at all, on a desktop of either convention; Cancel
// imports nothing.
TEST_F(TextExchangeWalk, ReturnOnTheDecimalSignQuestionGivesTheWritersNumbers)
{
    const std::string signs = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/textsigns/";
    const std::string grid = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/textgrid/";
    SetAsciiDesktopDecimalSign(EDecimalSign::UNSETTLED); // a desktop whose locale has no decimal sign
    struct SSeen {
        std::string sText;
        std::vector<SBoxButton> buttons;
        std::string sTexts; // the box after the import that tells of texts read as such
    };
    // File > Import > ASCII... of `path`, OK on the proposal; the question, where one comes,
    // answered by `answer` at the toolkit's box, and the box after it, where bTexts, by OK (before
    // it, where bLevels, the question whether texts become levels). What the boxes showed.
    auto importFile = [&](const std::string& path, bool bAsked,
                          const std::function<void(wxMessageDialog&)>& answer, const std::string& sShot,
                          bool bTexts = false, bool bLevels = true) {
        SSeen seen;
        std::unique_ptr<ModalAnswer> target;
        if (ActiveTable()) // a new data table
            target = std::make_unique<ModalAnswer>("Import Target", [](wxDialog& d) { ClickLabel(d, "OK"); });
        ModalAnswer file("Import", [&](wxDialog&) { TypeFilePath(path); });
        ModalAnswer options("Import ASCII", [&](wxDialog& d) { ClickLabel(d, "OK"); });
        std::optional<ModalAnswer> levels; // the texts of a column become its levels
        if (bTexts && bLevels)
            levels.emplace("Importing Non-numeric Data", [](wxDialog& d) { ClickLabel(d, "OK"); });
        std::optional<MessageBoxWalk> question, texts;
        if (bAsked)
            question.emplace([&](wxMessageDialog& box) {
                seen.sText = box.GetMessage().utf8_string();
                seen.buttons = BoxButtons(box);
                Shot(sShot);
                if (bTexts) // the next box, once this one is answered
                    texts.emplace([&](wxMessageDialog& next) {
                        seen.sTexts = next.GetMessage().utf8_string();
                        ClickBoxButton(next, "OK");
                    });
                answer(box);
            });
        CStdEditorDoc* before = ActiveTable();
        EXPECT_TRUE(ChooseMenu(*frame, {"File", "Import", "ASCII..."}));
        if (question)
            EXPECT_TRUE(PumpUntil([&] { return question->Closed() && (!texts || texts->Closed()); }));
        else
            EXPECT_TRUE(PumpUntil([&] { return ActiveTable() != before; }));
        PumpEvents(10);
        return seen;
    };
    auto pressReturn = [](wxMessageDialog&) { wxUIActionSimulator().Char(WXK_RETURN); };

    // Versions beside counts of 1,000 and more under semicolons: the comma, for the semicolons.
    const SSeen german =
        importFile(grid + "lo_de_semicolon_versions.csv", true, pressReturn, "sign-question-return", true);
    EXPECT_EQ(
        german.sText,
        "Nothing in the text shows whether its decimal sign is the point or the comma, and the numbers "
        "of the column below read otherwise by each:\ncolumn 2 (Count): 33.741 reads as 33.741 with a "
        "decimal point or as 33741 with a point between thousands\n2.10 in column 1 (Version) may be a "
        "code: with a decimal comma it is read as a text\n\nThe decimal comma is proposed: the items are "
        "separated by semicolons, as writers of a decimal comma separate them. Which is the decimal sign "
        "of the text?");
    ASSERT_EQ(german.buttons.size(), 3u);
    EXPECT_EQ(german.buttons[0].sLabel, "Decimal point");
    EXPECT_EQ(german.buttons[1].sLabel, "Decimal comma");
    EXPECT_EQ(german.buttons[2].sLabel, "Cancel");
    EXPECT_TRUE(german.buttons[1].bDefault) << "the comma, for the semicolons";
    EXPECT_EQ(german.sTexts,
              "12 items of the ASCII data were not numbers and were imported as category levels.");
    CStdEditorDoc* table = ActiveTable();
    ASSERT_NE(table, nullptr);
    Shot("sign-return-comma-table");
    EXPECT_EQ(VariableNames(*table), (std::vector<std::string>{"Version", "Count"}));
    EXPECT_EQ(CellValue(*table, 2, 1), 33741.0f);
    EXPECT_EQ(CellValue(*table, 2, 2), 5490.0f);

    // 25 versions beside counts: the comma again; the versions, more codes than a category variable
    // takes, keep the numbers the point reads, and the box after the import says so.
    const SSeen many = importFile(grid + "lo_de_semicolon_manyversions.csv", true, pressReturn,
                                  "sign-question-many-versions", true, false);
    EXPECT_TRUE(many.buttons.size() == 3 && many.buttons[1].bDefault);
    EXPECT_EQ(
        many.sTexts,
        "The decimal sign of the numbers in column 1 (Version) is not clear: 1.1 and the column's other "
        "items were read with a decimal point: with a decimal comma, as the text was read, they are more "
        "different codes than the 20 levels a category variable takes. Check the column's values.");
    table = ActiveTable();
    ASSERT_NE(table, nullptr);
    Shot("sign-many-versions-table");
    EXPECT_EQ(CellValue(*table, 1, 3), 1.1f); // «1.10»
    EXPECT_EQ(CellValue(*table, 1, 25), 5.63f);
    EXPECT_EQ(CellValue(*table, 2, 1), 33741.0f);

    // R's write.csv of three places beside whole numbers under commas: the point, for the commas.
    const SSeen r =
        importFile(grid + "r_write_csv_thirds.csv", true, pressReturn, "sign-question-return-point");
    ASSERT_EQ(r.buttons.size(), 3u);
    EXPECT_TRUE(r.buttons[0].bDefault) << "the point, for the commas";
    EXPECT_NE(
        r.sText.find("The decimal point is proposed: the items are separated by commas, as writers of a "
                     "decimal point separate them."),
        std::string::npos)
        << r.sText;
    table = ActiveTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CellValue(*table, 1, 1), 2.038f);
    EXPECT_EQ(CellValue(*table, 1, 2), 103.0f);
    // The comma by its mnemonic, Alt+M (Alt+C is Cancel's): the counts.
    importFile(
        grid + "r_write_csv_thirds.csv", true,
        [](wxMessageDialog&) { wxUIActionSimulator().Char('m', wxMOD_ALT); }, "sign-question-alt-m");
    table = ActiveTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CellValue(*table, 1, 1), 2038.0f);

    // A German spreadsheet's three decimals on an English desktop, and an English one's counts
    // beside whole numbers under semicolons: settled by their minus signs, nothing asked.
    SetAsciiDesktopDecimalSign(EDecimalSign::POINT);
    // A Swiss spreadsheet's three decimals under semicolons on a desktop of the point: the semicolons
    // and the shapes disagree, and the desktop sides with the shapes.
    const SSeen swiss =
        importFile(grid + "lo_ch_semicolon_places.csv", true, pressReturn, "sign-question-desktop-point");
    EXPECT_TRUE(swiss.buttons.size() == 3 && swiss.buttons[0].bDefault) << "the point, for the desktop";
    EXPECT_NE(
        swiss.sText.find("The decimal point is proposed: the numbers of column 1 (Mass) such as 1.234 have "
                         "three decimals, and this desktop's language settings use it."),
        std::string::npos)
        << swiss.sText;
    table = ActiveTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CellValue(*table, 1, 1), 1.234f);
    EXPECT_EQ(CellValue(*table, 2, 3), 250.25f);
    importFile(grid + "lo_de_semicolon_thirds.csv", false, {}, "");
    table = ActiveTable();
    ASSERT_NE(table, nullptr);
    Shot("sign-settled-table");
    EXPECT_EQ(CellValue(*table, 1, 1), 1.234f);
    EXPECT_EQ(CellValue(*table, 1, 2), 12.5f);
    SetAsciiDesktopDecimalSign(EDecimalSign::COMMA);
    importFile(signs + "lo_en_semicolon.csv", false, {}, "");
    table = ActiveTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CellValue(*table, 1, 1), 3414.0f);
    EXPECT_EQ(CellValue(*table, 2, 1), 187.103f);
    EXPECT_EQ(CellValue(*table, 1, 5), -4321.0f);
    SetAsciiDesktopDecimalSign(EDecimalSign::UNSETTLED);

    // Cancel: no table.
    const size_t nTables = frame->GetChildrenByActivation().size();
    importFile(
        grid + "lo_de_semicolon_versions.csv", true,
        [](wxMessageDialog& box) { ClickBoxButton(box, "Cancel"); }, "sign-question-cancel");
    EXPECT_EQ(frame->GetChildrenByActivation().size(), nTables);
}

// A blank-separated file whose lines split at blanks into other counts, and line up in no columns
// (R's formatted frame with a code written as nothing): File > Import > ASCII... asks, naming the
// lines, before anything is imported; Yes imports the lines as they split. Its names line of four
// names, R's over the values after the row names, fits no width of the lines so split: the box
// after the import says so.
TEST_F(TextExchangeWalk, LinesOfOtherCountsAreAskedAbout)
{
    const std::string path =
        std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/textnumbers/r_format_unpadded.txt";
    std::string sAsked, sNames;
    {
        ModalAnswer file("Import", [&](wxDialog&) { TypeFilePath(path); });
        ModalAnswer options("Import ASCII", [&](wxDialog& d) { ClickLabel(d, "OK"); });
        ModalAnswer told("Information", [&](wxDialog& d) { ClickLabel(d, "OK"); }); // what it tells after
        std::optional<MessageBoxAnswer> names; // the box after the import
        MessageBoxAnswer box(
            [&](wxMessageDialog& m) {
                sAsked = m.GetMessage().utf8_string();
                Shot("ascii-import-blank-counts-question");
                names.emplace([&](wxMessageDialog& n) {
                    sNames = n.GetMessage().utf8_string();
                    Shot("ascii-import-names-fit-no-width");
                });
            },
            true);
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "ASCII..."}));
        PumpUntil([&] { return ActiveTable() != nullptr && names && names->Closed(); });
    }
    EXPECT_NE(sAsked.find("but lines 3 and 6 hold other counts"), std::string::npos) << sAsked;
    EXPECT_NE(sAsked.find("Import the lines as they split at blanks?"), std::string::npos) << sAsked;
    EXPECT_NE(sNames.find("The names line holds 4 names, but most lines of the table hold 5 values: the text "
                          "does not show which name stands over which column."),
              std::string::npos)
        << sNames;
    CStdEditorDoc* table = ActiveTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CellValue(*table, 4, 1), 12.25f);
}

// R's write.table with sep = " " and na = "" (an empty field between two single blanks) imported
// through File > Import > ASCII... with another delimiter ticked than the dialog proposed: the
// proposal's single blanks are the shown delimiters', so the import asks before it reads; Yes reads
// each single blank as a separator and no value moves.
TEST_F(TextExchangeWalk, SingleBlanksAreAskedAboutWhenTheDelimitersChange)
{
    const std::string path =
        std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/textnumbers/r_sep_blank.txt";
    std::string sAsked;
    {
        ModalAnswer file("Import", [&](wxDialog&) { TypeFilePath(path); });
        ModalAnswer options("Import ASCII", [&](wxDialog& d) {
            SetCheckBox(d, "Semicolon", true);
            ClickLabel(d, "OK");
        });
        ModalAnswer told("Information", [&](wxDialog& d) { ClickLabel(d, "OK"); }); // the missing values
        MessageBoxAnswer box(
            [&](wxMessageDialog& m) {
                sAsked = m.GetMessage().utf8_string();
                Shot("ascii-import-single-blanks-question");
            },
            true);
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "ASCII..."}));
        PumpUntil([&] { return ActiveTable() != nullptr; });
    }
    EXPECT_NE(sAsked.find("Each line of the text holds 4 items where each single blank separates them"),
              std::string::npos)
        << sAsked;
    EXPECT_NE(sAsked.find("in lines 2, 3, 4 and 7.\n\nRead each single blank as a separator?"),
              std::string::npos)
        << sAsked;
    CStdEditorDoc* table = ActiveTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(SampleNames(*table)[1], "A2");
    EXPECT_TRUE(IsMiss(CellValue(*table, 1, 2))); // A2's dose
    EXPECT_EQ(CellValue(*table, 2, 2), 3.1f);
    EXPECT_EQ(CellValue(*table, 3, 2), 70.5f);
}

// Text dropped on the main window is read at once as the import's look proposes it: R's blanks with
// an empty field between two (write.table, na = "") land in their columns without a word; lines
// of other counts that no reading fits are asked about, and No opens no table.
TEST_F(TextExchangeWalk, ADroppedTextReadsAsTheLookProposesAndAsksAboutOtherCounts)
{
    const std::string dir = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/textnumbers/";
    CShellDropTarget target(*core);
    auto* data = dynamic_cast<CWxReadDataObject*>(target.GetDataObject());
    ASSERT_NE(data, nullptr);
    auto drop = [&](const char* file) {
        std::ifstream in(dir + file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        data->SetData(wxDataFormat(wxDF_UNICODETEXT), text.size(), text.data());
        return target.DropReceived();
    };

    ASSERT_TRUE(drop("r_sep_blank.txt"));
    PumpUntil([&] { return ActiveTable() != nullptr; });
    CStdEditorDoc* table = ActiveTable();
    ASSERT_NE(table, nullptr);
    Shot("drop-single-blanks");
    EXPECT_EQ(table->GetRawData()->GetNumVar(), 3);
    EXPECT_EQ(SampleNames(*table)[1], "A2");
    EXPECT_TRUE(IsMiss(CellValue(*table, 1, 2))); // A2's dose
    EXPECT_EQ(CellValue(*table, 2, 2), 3.1f);
    EXPECT_EQ(CellValue(*table, 3, 2), 70.5f);

    std::string sAsked;
    bool bDropped = true;
    {
        MessageBoxWalk question([&](wxMessageDialog& box) {
            sAsked = box.GetMessage().utf8_string();
            Shot("drop-blank-counts-question");
            ClickBoxButton(box, "No");
        });
        bDropped = drop("r_format_unpadded.txt");
    }
    EXPECT_NE(sAsked.find("but lines 3 and 6 hold other counts"), std::string::npos) << sAsked;
    EXPECT_NE(sAsked.find("Import the lines as they split at blanks?"), std::string::npos) << sAsked;
    EXPECT_FALSE(bDropped);
    EXPECT_EQ(ActiveTable(), table) << "No opens no table";
}

namespace {

/// Whether the shown box lies on the screen: its frame inside the display, and every button too.
bool BoxOnScreen(wxMessageDialog& box, wxRect* pFrame)
{
    struct SRect {
        int x, y, width, height;
    };
    using WidgetWindow = void* (*)(void*);
    using Extents = void (*)(void*, SRect*);
    static auto widgetWindow = reinterpret_cast<WidgetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static auto extents = reinterpret_cast<Extents>(dlsym(RTLD_DEFAULT, "gdk_window_get_frame_extents"));
    void* window = widgetWindow && box.GetHandle() ? widgetWindow(box.GetHandle()) : nullptr;
    if (!window || !extents)
        return false;
    SRect r{};
    extents(window, &r);
    *pFrame = wxRect(r.x, r.y, r.width, r.height);
    const wxRect screen(wxPoint(0, 0), wxGetDisplaySize());
    const std::vector<SBoxButton> buttons = BoxButtons(box);
    return screen.Contains(*pFrame) && !buttons.empty() &&
           std::all_of(buttons.begin(), buttons.end(),
                       [&](const SBoxButton& b) { return screen.Contains(wxPoint(b.x, b.y)); });
}

} // namespace

// A box whose text is longer than a message box once allowed for (its format's length and 1,024
// characters), on the road a user takes: LibreOffice's German semicolons with four values typed
// with a point and a remark after the last column, imported with File > Import > ASCII... and every
// box answered by Return. The box after the import shows its whole text and lies on the screen,
// and the table is imported. A text taller than the screen scrolls inside its box, whose frame and
// buttons stay on the screen.
TEST_F(TextExchangeWalk, ALongBoxShowsItsWholeTextOnTheScreen)
{
    const std::string path =
        std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/textlines/lo_de_typed_points.csv";
    std::string doubts;
    bool bOnScreen = false;
    wxRect rFrame;
    {
        MessageBoxesAnswered boxes;
        boxes.bReturn = true;
        boxes.onShown = [&](wxMessageDialog& box) {
            const std::string text = box.GetMessage().utf8_string();
            if (text.find("is not clear") == std::string::npos)
                return;
            doubts = text;
            bOnScreen = BoxOnScreen(box, &rFrame);
            Shot("long-doubts-box");
        };
        ModalAnswer file("Import", [&](wxDialog&) { TypeFilePath(path); });
        ModalAnswer options("Import ASCII", [&](wxDialog& d) { ClickLabel(d, "OK"); });
        // The remark and the values typed with a point are texts in numeric columns: asked once
        // for all of them.
        ModalAnswer nonNumeric("Importing Non-numeric Data", [&](wxDialog& d) {
            SetCheckBox(d, "Handle all continuous variables receiving non-numeric data this way", true);
            Shot("long-doubts-non-numeric");
            ClickLabel(d, "OK");
        });
        ModalAnswer told("Information", [&](wxDialog& d) { ClickLabel(d, "OK"); }); // the missing values
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "ASCII..."}));
        PumpUntil([&] { return ActiveTable() != nullptr && !doubts.empty(); });
        PumpEvents(10);
        EXPECT_FALSE(boxes.texts.empty());
    }
    EXPECT_GT(doubts.size(), std::strlen("%s") + 1024);
    for (const char* part :
         {"column 1 (Masse): 13.75 has a decimal point", "column 3 (pH): 6.95 has a decimal point",
          "column 4 (Temp): 18.65 has a decimal point", "column 5 (Leitf): 415.5 has a decimal point",
          "holds one item more", "moves the values after it one column right."})
        EXPECT_NE(doubts.find(part), std::string::npos) << part << "\n" << doubts;
    EXPECT_TRUE(bOnScreen) << rFrame.x << "," << rFrame.y << " " << rFrame.width << "x" << rFrame.height;
    CStdEditorDoc* table = ActiveTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CellValue(*table, 2, 1), 0.9733f);
    PumpEvents(10);
    Shot("long-doubts-imported");

    std::string tall;
    for (int i = 1; i <= 300; ++i)
        tall += "Line " + std::to_string(i) + " of a text taller than the screen\n";
    tall += "The last line.";
    bOnScreen = false;
    {
        MessageBoxesAnswered boxes;
        boxes.bReturn = true;
        boxes.onShown = [&](wxMessageDialog& box) {
            bOnScreen = BoxOnScreen(box, &rFrame);
            Shot("tall-box");
        };
        EXPECT_EQ(hooks->MessageBox(tall, plat::MB_OK | plat::MB_ICONINFORMATION, 0), plat::IDOK);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], tall);
    }
    EXPECT_TRUE(bOnScreen) << rFrame.x << "," << rFrame.y << " " << rFrame.width << "x" << rFrame.height;
}

// R's write.table of a column of decimal commas without a heading (1,5 2,25 3,75), which reads as
// one column or as two: File > Import > ASCII... on a comma desktop asks before the dialog, its
// buttons in their order from the moment the box shows, Return takes the decimal comma, the dialog
// shows no comma among the delimiters and the table is one column; dropped on the main window on a point
// desktop it asks before any table opens, and Alt+M (the comma) makes one column too, Return (the point) two.
TEST_F(TextExchangeWalk, AHeaderlessColumnOfDecimalCommasIsAsked)
{
    const std::string path =
        std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/textgrid/r_dec_comma_column.txt";
    SetAsciiDesktopDecimalSign(EDecimalSign::COMMA);
    std::string sAsked;
    std::vector<SBoxButton> buttons;
    bool bCommaShown = true, bQuestionFirst = false;
    {
        ModalAnswer file("Import", [&](wxDialog&) { TypeFilePath(path); });
        ModalAnswer options("Import ASCII", [&](wxDialog& d) {
            bCommaShown = Checked(d, "Comma");
            Shot("ascii-import-dialog-after-the-comma-question");
            ClickLabel(d, "OK");
        });
        const BoxAsShown asShown;
        MessageBoxWalk question([&](wxMessageDialog& box) {
            sAsked = box.GetMessage().utf8_string();
            buttons = BoxButtons(box);
            bQuestionFirst = bCommaShown; // the dialog has not shown yet
            Shot("ascii-import-comma-question");
            wxUIActionSimulator().Char(WXK_RETURN);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "ASCII..."}));
        PumpUntil([&] { return ActiveTable() != nullptr; });
        // As the toolkit showed the box, before its loop ran: no button moved after it showed.
        ASSERT_TRUE(asShown.Seen());
        EXPECT_EQ(asShown.buttons,
                  (std::vector<std::string>{"Decimal point", "Decimal comma (default)", "Cancel"}));
    }
    EXPECT_TRUE(bQuestionFirst);
    EXPECT_NE(sAsked.find("Each line of the text holds two whole numbers around one comma, such as 1,5 and "
                          "2,25"),
              std::string::npos)
        << sAsked;
    EXPECT_NE(sAsked.find("The decimal comma is proposed: this desktop's language settings use it."),
              std::string::npos)
        << sAsked;
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[1].sLabel, "Decimal comma");
    EXPECT_TRUE(buttons[1].bDefault);
    EXPECT_FALSE(bCommaShown);
    CStdEditorDoc* table = ActiveTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetRawData()->GetNumVar(), 1);
    EXPECT_EQ(CellValue(*table, 1, 2), 2.25f);

    // Dropped on the main window of a point desktop: asked before a table opens.
    SetAsciiDesktopDecimalSign(EDecimalSign::POINT);
    CShellDropTarget target(*core);
    auto* data = dynamic_cast<CWxReadDataObject*>(target.GetDataObject());
    ASSERT_NE(data, nullptr);
    const std::string text = "1,5\n2,25\n3,75\n";
    for (const bool bComma : {true, false}) {
        SCOPED_TRACE(bComma);
        CStdEditorDoc* before = ActiveTable();
        const std::string sDropAsked =
            DropAnswered(target, *data, text, bComma ? 'm' : 0,
                         bComma ? "drop-comma-question" : "drop-comma-question-return");
        EXPECT_NE(sDropAsked.find("The decimal point is proposed"), std::string::npos) << sDropAsked;
        CStdEditorDoc* dropped = ActiveTable();
        ASSERT_NE(dropped, before);
        ASSERT_NE(dropped, nullptr);
        Shot(bComma ? "drop-comma-one-column" : "drop-comma-two-columns");
        EXPECT_EQ(dropped->GetRawData()->GetNumVar(), bComma ? 1 : 2);
        EXPECT_EQ(CellValue(*dropped, bComma ? 1 : 2, 2), bComma ? 2.25f : 25.0f);
    }
    SetAsciiDesktopDecimalSign(EDecimalSign::UNSETTLED);
}

// Octave's dlmwrite of an index beside temperatures in kelvin (1,293.15 2,293.4 ... 4,295), whose
// lines read as one column of numbers grouped by the comma or as two: File > Import > ASCII...
// asks One column or Two columns before the dialog, Two columns the default (the numbers before the
// commas count the lines), and Return gives the index and the kelvin; a pasted column of amounts
// (1,293.15 12,345.6) dropped on the main window is proposed as one column, and Alt+T makes two.
TEST_F(TextExchangeWalk, LinesOfOneGroupedNumberAreAskedOneColumnOrTwo)
{
    const std::string path =
        std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/textgrid/oct_dlmwrite_kelvin.csv";
    SetAsciiDesktopDecimalSign(EDecimalSign::COMMA);
    std::string sAsked;
    bool bCommaShown = false;
    {
        ModalAnswer file("Import", [&](wxDialog&) { TypeFilePath(path); });
        ModalAnswer options("Import ASCII", [&](wxDialog& d) {
            bCommaShown = Checked(d, "Comma");
            ClickLabel(d, "OK");
        });
        const BoxAsShown asShown;
        MessageBoxWalk question([&](wxMessageDialog& box) {
            sAsked = box.GetMessage().utf8_string();
            Shot("ascii-import-grouped-question");
            wxUIActionSimulator().Char(WXK_RETURN);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "ASCII..."}));
        PumpUntil([&] { return ActiveTable() != nullptr; });
        ASSERT_TRUE(asShown.Seen());
        EXPECT_EQ(asShown.buttons,
                  (std::vector<std::string>{"One column", "Two columns (default)", "Cancel"}));
    }
    EXPECT_NE(
        sAsked.find("Each line of the text holds one number with a comma, such as 1,293.15 and 2,293.4"),
        std::string::npos)
        << sAsked;
    EXPECT_NE(sAsked.find("(1,293.15 is 1293.15)"), std::string::npos) << sAsked;
    EXPECT_NE(
        sAsked.find("Two columns are proposed: the numbers before the commas count the lines from 1, as the "
                    "row index beside a column of values does."),
        std::string::npos)
        << sAsked;
    EXPECT_TRUE(bCommaShown);
    CStdEditorDoc* table = ActiveTable();
    ASSERT_NE(table, nullptr);
    Shot("ascii-import-grouped-two-columns");
    ASSERT_EQ(table->GetRawData()->GetNumVar(), 2);
    EXPECT_EQ(CellValue(*table, 1, 4), 4.0f);
    EXPECT_EQ(CellValue(*table, 2, 4), 295.0f);
    EXPECT_EQ(CellValue(*table, 2, 1), 293.15f);

    CShellDropTarget target(*core);
    auto* data = dynamic_cast<CWxReadDataObject*>(target.GetDataObject());
    ASSERT_NE(data, nullptr);
    const std::string text = "1,293.15\n12,345.6\n3,999.99\n7,250\n";
    for (const bool bTwo : {false, true}) {
        SCOPED_TRACE(bTwo);
        CStdEditorDoc* before = ActiveTable();
        const std::string sDropAsked =
            DropAnswered(target, *data, text, bTwo ? 't' : 0,
                         bTwo ? "drop-grouped-question-two" : "drop-grouped-question-return");
        EXPECT_NE(sDropAsked.find("One column is proposed"), std::string::npos) << sDropAsked;
        CStdEditorDoc* dropped = ActiveTable();
        ASSERT_NE(dropped, before);
        ASSERT_NE(dropped, nullptr);
        EXPECT_EQ(dropped->GetRawData()->GetNumVar(), bTwo ? 2 : 1);
        EXPECT_EQ(CellValue(*dropped, 1, 2), bTwo ? 12.0f : 12345.6f);
    }
    SetAsciiDesktopDecimalSign(EDecimalSign::UNSETTLED);
}

} // namespace test
