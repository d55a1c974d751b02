// Delimited text in the main window as a user meets it: File > Import > ASCII... through the menu
// bar (items found by their labels, opened by their mnemonics), the file dialog, the "Import
// ASCII" dialog already set for a file with names, the table; File > Export... with the export
// dialog, read back by Python's csv module; File > Import > JCAMP-DX... listing a folder;
// a compressed JCAMP-DX file and tab-delimited text with gaps through the same menus.

#include "HelpWalk.h"
#include "ShellFixture.h"
#include "support/ui/UserWalk.h"

#include "appcore/ProgramClasses.h"
#include "base/MissingValue.h"
#include "editing/EditorDocTemplate.h"
#include "editing/EditorExport.h"
#include "editing/StdEditorDoc.h"
#include "impexp/AsciiHandler.h"
#include "impexp/DataCntrImpInterface.h"
#include "impexp/ImpExpHandler.h"
#include "impexp/SpectrumCommon.h"
#include "matrix/Matrix.h"
#include "platform/SafeSave.h"
#include "ui/editor/AsciiDlgsWx.h"
#include "ui/editor/EditorStructWx.h"
#include "ui/filedlg/FileChooserWx.h"
#include "ui/impexp/FormatDialogsWx.h"
#include "ui/impexp/SpectrumFolderDlgWx.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace test {
namespace {

wxFileDialog* FileDialog(const char* sTitle);

/// Steps run from a timer, each once its condition holds; a step that opens a modal window
/// blocks, and the next steps run inside that window's loop. While steps wait, the dialogs they
/// answer are expected; a dialog that shows when none waits is a failure of the walk.
class CStepDriver : public wxTimer {
public:
    struct SStep {
        std::function<bool()> ready;
        std::function<void()> run;
    };
    void Add(std::function<bool()> ready, std::function<void()> run)
    {
        if (m_steps.empty())
            m_since = std::chrono::steady_clock::now();
        m_steps.push_back({ready, run});
    }
    bool Done() const { return m_steps.empty() && m_nRunning == 0; }
    void Notify() override
    {
        if (m_steps.empty())
            return;
        if (!m_steps.front().ready()) {
            // A step that never gets ready ends the walk: the windows it waits in are closed.
            if (std::chrono::steady_clock::now() - m_since > kWaitLimit) {
                std::string shown;
                for (wxWindow* w : wxTopLevelWindows)
                    if (w->IsShown())
                        shown += " [" + wxString(w->GetClassInfo()->GetClassName()).utf8_string() + " \"" +
                                 w->GetLabel().utf8_string() + "\"]";
                ADD_FAILURE() << "a step never got ready; shown:" << shown;
                SaveScreenshot("ascii-step-not-ready");
                m_steps.clear();
                CloseModals();
            }
            return;
        }
        SStep s = std::move(m_steps.front());
        m_steps.pop_front();
        m_since = std::chrono::steady_clock::now();
        ++m_nRunning;
        const TestStep own;
        s.run();
        --m_nRunning;
    }
    /// Ends every modal window (a failed step would leave the test waiting); Escape for the
    /// toolkit's file dialog.
    static void CloseModals()
    {
        for (const char* title : {"Import", "Export", "Import JCAMP-DX", "Open File"})
            if (FileDialog(title))
                wxUIActionSimulator().Char(WXK_ESCAPE);
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
                d->EndModal(wxID_CANCEL);
    }

private:
    std::deque<SStep> m_steps;
    int m_nRunning = 0;
    std::chrono::steady_clock::time_point m_since; ///< since the first step waits
    DialogsAnswered m_answered{[this](wxDialog&) { return !m_steps.empty(); }};
};

/// The shown modal dialog with a title, or null.
wxDialog* Modal(const char* sTitle)
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal() && d->GetTitle().utf8_string() == sTitle)
            return d;
    return nullptr;
}

/// The toolkit's file dialogs run a loop of their own and are no top-level windows of wx: they
/// are seen as they enter and leave their modal state.
class CFileDialogWatch : public wxModalDialogHook {
public:
    CFileDialogWatch() { Register(); }
    wxFileDialog* Shown(const char* sTitle) const
    {
        return m_pShown && m_pShown->GetMessage().utf8_string() == sTitle ? m_pShown : nullptr;
    }

protected:
    int Enter(wxDialog* d) override
    {
        if (auto* f = dynamic_cast<wxFileDialog*>(d))
            m_pShown = f;
        return wxID_NONE;
    }
    void Exit(wxDialog* d) override
    {
        if (d == m_pShown)
            m_pShown = nullptr;
    }

private:
    wxFileDialog* m_pShown = nullptr;
};
CFileDialogWatch* g_pFileDialogs = nullptr;

wxFileDialog* FileDialog(const char* sTitle)
{
    return g_pFileDialogs ? g_pFileDialogs->Shown(sTitle) : nullptr;
}

/// The mnemonic of a label ("&File" gives 'f'); 0 without one.
char Mnemonic(const wxString& sLabel)
{
    const int at = sLabel.Find('&');
    return at == wxNOT_FOUND || size_t(at + 1) >= sLabel.length() ? 0
                                                                  : char(wxTolower(sLabel[size_t(at + 1)]));
}

class AsciiExchangeUiTest : public ShellFixture {
protected:
    AsciiExchangeUiTest()
    {
        g_pFileDialogs = &fileDialogs;
        // The program's file classes, as the program registers them: the chooser reads files.
        RegisterProgramClasses();
        CreateImpExpHandlers();
        InstallEditorStructDialogs();
        InstallAsciiDialogs();
        InstallFormatDialogs();
        InstallFileChoosers();
        driver.Start(50);
    }
    ~AsciiExchangeUiTest() override
    {
        driver.Stop();
        // The Open test moves the working folder into its own.
        std::error_code ec;
        std::filesystem::current_path(cwd, ec);
        g_pFileDialogs = nullptr;
        SetImportFileChooser({});
        SetClassicImportFileChooser({});
        CMainFrame::SetOpenFileChooser({});
        SetExportFileChooser({});
        SetAsciiOptionsChooser(nullptr);
        RemoveFormatDialogs();
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
        frame->CloseAllChildFrames();
        PumpEvents();
        DestroyImpExpHandlers();
        // The editor's questions go with the test that installed them.
        ImportAskers() = {};
        StructAskers() = {};
    }

    /// Opens a menu item through the menu bar the user sees: each label is looked up among the
    /// items shown (mnemonics aside), must be enabled, and is reached by its mnemonic with the
    /// keyboard (Alt for the bar's menu). A picture of the last open menu is saved.
    void OpenMenuItem(const std::vector<std::string>& labels, const std::string& sShot)
    {
        wxMenuBar* bar = frame->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        frame->DoMenuUpdates();
        std::vector<char> keys;
        int nMenu = wxNOT_FOUND;
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            if (wxStripMenuCodes(bar->GetMenuLabel(i)).utf8_string() == labels[0])
                nMenu = int(i);
        ASSERT_NE(nMenu, wxNOT_FOUND) << labels[0];
        keys.push_back(Mnemonic(bar->GetMenuLabel(size_t(nMenu))));
        wxMenu* menu = bar->GetMenu(size_t(nMenu));
        for (size_t k = 1; k < labels.size(); ++k) {
            wxMenuItem* found = nullptr;
            for (wxMenuItem* item : menu->GetMenuItems())
                if (item->GetItemLabelText().utf8_string() == labels[k])
                    found = item;
            ASSERT_NE(found, nullptr) << labels[k];
            ASSERT_TRUE(found->IsEnabled()) << labels[k];
            keys.push_back(Mnemonic(found->GetItemLabel()));
            if (found->GetSubMenu())
                menu = found->GetSubMenu();
        }
        for (char c : keys)
            ASSERT_NE(c, 0) << "an item without a mnemonic";
        frame->Raise();
        frame->SetFocus();
        PumpEvents();
        wxUIActionSimulator sim;
        sim.Char(keys[0], wxMOD_ALT);
        PumpEvents(10);
        for (size_t k = 1; k + 1 < keys.size(); ++k) {
            sim.Char(keys[k]);
            PumpEvents(10);
        }
        EXPECT_FALSE(SaveScreenshot(sShot).empty());
        sim.Char(keys.back());
    }
    /// File > Import > ASCII... of a file into a new table (after "Import Target" where a table is
    /// open), the "Import ASCII" dialog read by `onDialog` once it has settled, its picture saved,
    /// then OK; the new table left unmodified, so that the closing at the end asks nothing.
    void ImportThroughTheDialog(const std::string& path, const char* sShot,
                                const std::function<void(wxDialog*)>& onDialog)
    {
        if (frame->GetActiveEditorDoc())
            driver.Add([] { return Modal("Import Target") != nullptr; },
                       [&] { Click(Modal("Import Target")->FindWindow(wxID_OK)); }); // a new data table
        driver.Add([] { return FileDialog("Import") != nullptr; }, [&] { TypePath(path, false); });
        driver.Add([] { return Modal("Import ASCII") != nullptr; },
                   [&] {
                       wxDialog* d = Modal("Import ASCII");
                       PumpEvents(10);
                       onDialog(d);
                       EXPECT_FALSE(SaveScreenshot(sShot).empty());
                       Click(d->FindWindow(wxID_OK));
                   });
        OpenMenuItem({"File", "Import", "ASCII..."}, std::string(sShot) + "-menu");
        RunSteps();
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
    }
    /// Types a path into the toolkit's file dialog (its location field) and confirms it.
    static void TypePath(const std::string& sPath, bool bSave)
    {
        wxUIActionSimulator sim;
        if (bSave) {
            sim.Char('a', wxMOD_CONTROL);
        } else {
            sim.Char('l', wxMOD_CONTROL);
        }
        PumpEvents(5);
        sim.Text(sPath.c_str());
        PumpEvents(5);
        sim.Char(WXK_RETURN);
    }
    /// Clicks a button of a dialog with the mouse.
    static void Click(wxWindow* pButton)
    {
        ASSERT_NE(pButton, nullptr);
        wxUIActionSimulator sim;
        sim.MouseMove(pButton->GetScreenRect().GetPosition() + pButton->GetSize() / 2);
        PumpEvents(3);
        sim.MouseClick();
    }
    /// Runs the steps and waits for them (every modal window is closed when they do not finish).
    void RunSteps()
    {
        if (!PumpUntil([this] { return driver.Done(); }, std::chrono::minutes(1))) {
            ADD_FAILURE() << "the steps did not finish";
            CStepDriver::CloseModals();
            PumpEvents();
        }
    }
    float Cell(int32_t v, int32_t s) const
    {
        const CMatrix* m = frame->GetActiveEditorDoc()->GetRawData()->GetRawDataMatrix();
        return m->GetValue(v, s, m->GetStartPln());
    }

    const std::filesystem::path cwd = std::filesystem::current_path();
    CFileDialogWatch fileDialogs;
    CStepDriver driver;
};

/// The rows of a delimited text as Python's csv module reads them.
std::vector<std::vector<std::string>> PythonCsvRows(const std::string& sPath)
{
    const std::string cmd =
        "python3 -c 'import csv,sys\n"
        "for r in csv.reader(open(sys.argv[1], newline=\"\")): print(\"\\t\".join(r))' '" +
        sPath + "'";
    std::vector<std::vector<std::string>> rows;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p)
        return rows;
    std::string out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    if (::pclose(p) != 0)
        return {};
    size_t at = 0;
    while (at < out.size()) {
        const size_t lf = out.find('\n', at);
        const std::string line = out.substr(at, lf == std::string::npos ? std::string::npos : lf - at);
        std::vector<std::string> r;
        size_t f = 0;
        for (;;) {
            const size_t tab = line.find('\t', f);
            r.push_back(line.substr(f, tab == std::string::npos ? std::string::npos : tab - f));
            if (tab == std::string::npos)
                break;
            f = tab + 1;
        }
        rows.push_back(r);
        if (lf == std::string::npos)
            break;
        at = lf + 1;
    }
    return rows;
}

float Float(const std::string& s)
{
    float f = -1e30f;
    std::from_chars(s.data(), s.data() + s.size(), f);
    return f;
}

TEST_F(AsciiExchangeUiTest, ImportAsciiThroughTheMenuThenExportAndReadBackWithPython)
{
    const std::string csv = tmp.File("people.csv");
    plat::SafeSaveBytes(
        csv, "Sample,Height,Weight,Age\nAnna,1.62,58.5,34\nBert,1.80,81.25,41\nCarl,1.755,72,29\n");

    // File > Import > ASCII...: the file dialog, then the options already set for the file.
    driver.Add([] { return FileDialog("Import") != nullptr; },
               [&] {
                   PumpEvents(20);
                   EXPECT_FALSE(SaveScreenshot("ascii-import-1-file-dialog").empty());
                   TypePath(csv, false);
               });
    driver.Add([] { return Modal("Import ASCII") != nullptr; },
               [&] {
                   wxDialog* d = Modal("Import ASCII");
                   PumpEvents(10);
                   EXPECT_FALSE(SaveScreenshot("ascii-import-2-options").empty());
                   auto checked = [d](int id) {
                       auto* c = dynamic_cast<wxCheckBox*>(d->FindWindow(AsciiCtrlId(id)));
                       return c && c->GetValue();
                   };
                   EXPECT_TRUE(checked(IDC_ASCII_VARNAMES));
                   EXPECT_TRUE(checked(IDC_ASCII_SAMNAMES));
                   EXPECT_TRUE(checked(IDC_ASCII_COMMA));
                   EXPECT_FALSE(checked(IDC_ASCII_SEMICOLON));
                   auto* block = dynamic_cast<wxRadioButton*>(d->FindWindow(AsciiCtrlId(IDC_ASCII_BLOCK)));
                   EXPECT_TRUE(block && block->GetValue());
                   EXPECT_FALSE(d->FindWindow(AsciiCtrlId(IDC_ASCII_SAMPLES))->IsEnabled());
                   Click(d->FindWindow(wxID_OK));
               });
    OpenMenuItem({"File", "Import", "ASCII..."}, "ascii-import-0-menu");
    RunSteps();
    ASSERT_NE(frame->GetActiveEditorDoc(), nullptr);
    CRawData* t = frame->GetActiveEditorDoc()->GetRawData();
    ASSERT_EQ(t->GetNumVar(), 3);
    ASSERT_EQ(t->GetNumSam(), 3);
    const CMatrix* m = t->GetRawDataMatrix();
    const std::vector<std::string> vars = {"Height", "Weight", "Age"}, sams = {"Anna", "Bert", "Carl"};
    const float values[3][3] = {{1.62f, 58.5f, 34.0f}, {1.80f, 81.25f, 41.0f}, {1.755f, 72.0f, 29.0f}};
    for (int v = 1; v <= 3; ++v)
        EXPECT_EQ(m->GetColNames()[size_t(v - 1)]->GetName(), vars[size_t(v - 1)]);
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(m->GetRowNames()[size_t(s - 1)]->GetName(), sams[size_t(s - 1)]);
        for (int v = 1; v <= 3; ++v)
            EXPECT_EQ(Cell(v, s), values[s - 1][v - 1]) << v << " " << s;
    }
    EXPECT_FALSE(SaveScreenshot("ascii-import-3-table").empty());

    // File > Export...: the file dialog on the ASCII type, the export dialog, the file.
    const std::string out = tmp.File("people-out.csv");
    driver.Add([] { return FileDialog("Export") != nullptr; },
               [&] {
                   auto* d = FileDialog("Export");
                   d->SetFilterIndex(1); // "ASCII Files", as the user picks it in the type list
                   PumpEvents(20);
                   EXPECT_FALSE(SaveScreenshot("ascii-export-1-file-dialog").empty());
                   TypePath(out, true);
               });
    driver.Add([] { return Modal("Export ASCII") != nullptr; },
               [&] {
                   wxDialog* d = Modal("Export ASCII");
                   PumpEvents(10);
                   EXPECT_FALSE(SaveScreenshot("ascii-export-2-options").empty());
                   EXPECT_FALSE(d->FindWindow(AsciiCtrlId(IDC_ASCII_DELIM_CRLF))->IsEnabled());
                   Click(d->FindWindow(wxID_OK));
               });
    OpenMenuItem({"File", "Export..."}, "ascii-export-0-menu");
    RunSteps();
    // The names line begins with an empty field above the sample names.
    const auto rows = PythonCsvRows(out);
    ASSERT_EQ(rows.size(), 4u) << "python3 could not read " << out;
    std::vector<std::string> header = {""};
    header.insert(header.end(), vars.begin(), vars.end());
    EXPECT_EQ(rows[0], header);
    for (size_t s = 0; s < 3; ++s) {
        ASSERT_EQ(rows[s + 1].size(), 4u);
        EXPECT_EQ(rows[s + 1][0], sams[s]);
        for (size_t v = 0; v < 3; ++v)
            EXPECT_EQ(Float(rows[s + 1][v + 1]), values[s][v]) << rows[s + 1][v + 1];
    }
}

// F1 in "Import ASCII" opens the topic its Help button opens, at its heading, beside the dialog,
// whole on the screen and with nothing on stderr from the toolkit: with the dialog where the
// newcomer's window manager put it on a screen of 1600 x 1000 (449 px free to its right, 310
// below: the book went below it, 285 px high inside its frame, and the toolkit laid out the
// contents' search list below a scroll bar's minimum), and in the middle of the screen.
TEST_F(AsciiExchangeUiTest, F1InImportAsciiOpensTheTopicOfItsHelpButton)
{
    // As the program wires it: Help shows the book at the dialog's context.
    SetAsciiDlgHelp([this](int32_t n) { frame->GetHelp().DisplayContext(n); });
    const std::string csv = tmp.File("people.csv");
    plat::SafeSaveBytes(csv, "Sample,Height\nAnna,1.62\nBert,1.80\n");
    const struct {
        const char* sShot;
        std::function<wxPoint(const wxRect& area, const wxSize& dialog)> place;
    } cases[] = {
        {"ascii-import-help",
         [](const wxRect& area, const wxSize& d) {
             return wxPoint(area.GetRight() + 1 - 449 - d.x, area.GetBottom() + 1 - 310 - d.y);
         }},
        {"ascii-import-help-middle",
         [](const wxRect& area, const wxSize& d) {
             return wxPoint(area.x + (area.width - d.x) / 2, area.y + (area.height - d.y) / 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sShot);
        std::pair<std::string, std::string> pages;
        driver.Add([] { return FileDialog("Import") != nullptr; },
                   [&] {
                       PumpEvents(20);
                       TypePath(csv, false);
                   });
        driver.Add([] { return Modal("Import ASCII") != nullptr; },
                   [&] {
                       wxDialog* d = Modal("Import ASCII");
                       d->Move(c.place(wxDisplay(0u).GetClientArea(), d->GetSize()));
                       pages = HelpOf(*frame, *d, c.sShot);
                       ClickLabel(*d, "Cancel");
                   });
        // Cancel goes back to the file dialog, whose Escape ends the import.
        driver.Add([] { return FileDialog("Import") != nullptr; },
                   [&] {
                       PumpEvents(10);
                       wxUIActionSimulator().Char(WXK_ESCAPE);
                   });
        OpenMenuItem({"File", "Import", "ASCII..."}, std::string(c.sShot) + "-menu");
        RunSteps();
        EXPECT_EQ(pages.first, "exchange.html#import") << "F1";
        EXPECT_EQ(pages.second, pages.first) << "Help";
    }
    SetAsciiDlgHelp({});
}

// F1 in "Export ASCII" opens its own section of the exchange topic, as its Help button does, not
// the top of the page above the imports.
TEST_F(AsciiExchangeUiTest, F1InExportAsciiOpensTheExportSection)
{
    SetAsciiDlgHelp([this](int32_t n) { frame->GetHelp().DisplayContext(n); });
    ASSERT_NE(OpenSavedTable(
                  "people.00D", 2, 3, [](int32_t v, int32_t s) { return float(v * 10 + s); }, true),
              nullptr);
    std::pair<std::string, std::string> pages;
    driver.Add([] { return FileDialog("Export") != nullptr; },
               [&] {
                   auto* d = FileDialog("Export");
                   d->SetFilterIndex(1); // "ASCII Files"
                   PumpEvents(20);
                   TypePath(tmp.File("people-out.csv"), true);
               });
    driver.Add([] { return Modal("Export ASCII") != nullptr; },
               [&] {
                   wxDialog* d = Modal("Export ASCII");
                   pages = HelpOf(*frame, *d, "ascii-export-help");
                   ClickLabel(*d, "Cancel");
               });
    // Cancel goes back to the file dialog, whose Escape ends the export.
    driver.Add([] { return FileDialog("Export") != nullptr; },
               [&] {
                   PumpEvents(10);
                   wxUIActionSimulator().Char(WXK_ESCAPE);
               });
    OpenMenuItem({"File", "Export..."}, "ascii-export-help-menu");
    RunSteps();
    SetAsciiDlgHelp({});
    EXPECT_EQ(pages.first, "exchange.html#export") << "F1";
    EXPECT_EQ(pages.second, "exchange.html#export") << "Help";
}

// A spreadsheet's semicolon text with decimal commas: the dialog proposes the semicolon, and the
// numbers come in as their values.
TEST_F(AsciiExchangeUiTest, SemicolonTextWithDecimalCommasImportsItsNumbers)
{
    const std::string csv = tmp.File("messwerte.csv");
    plat::SafeSaveBytes(csv, "Probe;L\xC3\xA4nge;Gewicht\nA;1,62;58,5\nB;1,80;81,25\nC;-0,5e1;72\n");
    driver.Add([] { return FileDialog("Import") != nullptr; }, [&] { TypePath(csv, false); });
    driver.Add([] { return Modal("Import ASCII") != nullptr; },
               [&] {
                   wxDialog* d = Modal("Import ASCII");
                   PumpEvents(10);
                   EXPECT_FALSE(SaveScreenshot("ascii-decimal-comma-options").empty());
                   auto checked = [d](int id) {
                       auto* c = dynamic_cast<wxCheckBox*>(d->FindWindow(AsciiCtrlId(id)));
                       return c && c->GetValue();
                   };
                   EXPECT_TRUE(checked(IDC_ASCII_SEMICOLON));
                   EXPECT_FALSE(checked(IDC_ASCII_COMMA));
                   EXPECT_TRUE(checked(IDC_ASCII_VARNAMES));
                   EXPECT_TRUE(checked(IDC_ASCII_SAMNAMES));
                   Click(d->FindWindow(wxID_OK));
               });
    OpenMenuItem({"File", "Import", "ASCII..."}, "ascii-decimal-comma-menu");
    RunSteps();
    ASSERT_NE(frame->GetActiveEditorDoc(), nullptr);
    CRawData* t = frame->GetActiveEditorDoc()->GetRawData();
    ASSERT_EQ(t->GetNumVar(), 2);
    ASSERT_EQ(t->GetNumSam(), 3);
    EXPECT_EQ(t->GetRawDataMatrix()->GetColNames()[0]->GetName(), "L\xC3\xA4nge");
    const float values[3][2] = {{1.62f, 58.5f}, {1.80f, 81.25f}, {-5.0f, 72.0f}};
    for (int s = 1; s <= 3; ++s)
        for (int v = 1; v <= 2; ++v)
            EXPECT_EQ(Cell(v, s), values[s - 1][v - 1]) << v << " " << s;
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text; // every item was a number
    PumpEvents(10);
    EXPECT_FALSE(SaveScreenshot("ascii-decimal-comma-table").empty());
}

// Every import looks at its file: a box ticked for another file does not carry over to the next
// file's delimiters and names.
TEST_F(AsciiExchangeUiTest, TheSameSemicolonFileIsProposedRightAfterAChangedImport)
{
    const std::string semicolon = tmp.File("weine.csv");
    plat::SafeSaveBytes(semicolon, "\"Wine\";\"Alkohol\";\"S\xC3\xA4ure\"\n\"Wein 01\";8,15;3,06\n"
                                   "\"Wein 02\";4,38;3,54\n\"Wein 03\";6,79;4,09\n");
    const std::string comma = tmp.File("people.csv");
    plat::SafeSaveBytes(comma, "Name,Height\nAnna,1.62\nBert,1.80\n");
    auto checked = [](wxDialog* d, int id) {
        auto* c = dynamic_cast<wxCheckBox*>(d->FindWindow(AsciiCtrlId(id)));
        return c && c->GetValue();
    };
    // Items read as texts are answered at once (a text column would stop the walk with a question).
    ImportAskers().nonNumeric = [](bool, int32_t, bool) {
        SNonNumericAnswer a;
        a.bHandleAll = true;
        return a;
    };
    struct SShown {
        bool bSemicolon = false, bComma = false, bSpace = false, bVarNames = false, bSamNames = false;
    };
    auto import = [&](const std::string& path, bool bTickSpace, const char* sShot) {
        SShown shown;
        ImportThroughTheDialog(path, sShot, [&](wxDialog* d) {
            shown = {checked(d, IDC_ASCII_SEMICOLON), checked(d, IDC_ASCII_COMMA),
                     checked(d, IDC_ASCII_SPACE), checked(d, IDC_ASCII_VARNAMES),
                     checked(d, IDC_ASCII_SAMNAMES)};
            if (bTickSpace) {
                Click(d->FindWindow(AsciiCtrlId(IDC_ASCII_SPACE)));
                PumpEvents(5);
                EXPECT_TRUE(checked(d, IDC_ASCII_SPACE));
            }
        });
        return shown;
    };
    SShown first = import(semicolon, false, "ascii-again-1-semicolon");
    EXPECT_TRUE(first.bSemicolon && !first.bComma && first.bVarNames && first.bSamNames);
    SShown other = import(comma, true, "ascii-again-2-comma-space-ticked");
    EXPECT_TRUE(other.bComma && !other.bSemicolon && !other.bSpace && other.bSamNames);
    hooks.boxes.clear();
    SShown again = import(semicolon, false, "ascii-again-3-semicolon-proposed");
    EXPECT_TRUE(again.bSemicolon) << "the semicolon file's delimiter";
    EXPECT_FALSE(again.bComma);
    EXPECT_FALSE(again.bSpace) << "the box ticked for the other file carried over";
    EXPECT_TRUE(again.bVarNames);
    EXPECT_TRUE(again.bSamNames);
    ASSERT_NE(frame->GetActiveEditorDoc(), nullptr);
    const CRawData* t = frame->GetActiveEditorDoc()->GetRawData();
    ASSERT_EQ(t->GetNumVar(), 2);
    ASSERT_EQ(t->GetNumSam(), 3);
    EXPECT_EQ(t->GetRawDataMatrix()->GetRowNames()[2]->GetName(), "Wein 03");
    EXPECT_EQ(Cell(1, 1), 8.15f);
    EXPECT_EQ(Cell(2, 3), 4.09f);
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text; // every item a number
}

// The dialog shows what the look proposes for each file: a title line to skip above 28 spectra,
// then none above R's airquality, whose "NA" is the missing-value text; OK gives every row.
TEST_F(AsciiExchangeUiTest, EachFileShowsItsOwnHeaderLinesAndMissingText)
{
    // The writers' files, from a folder of the test's own (as the other walks' files).
    auto copy = [&](const char* name) {
        const std::string to = tmp.File(name);
        std::filesystem::copy_file(std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/textlook/" + name,
                                   to);
        return to;
    };
    const std::string titledFile = copy("title_r.csv"), airFile = copy("r_airquality.csv");
    struct SShown {
        std::string sHeader, sMissing;
        bool bComma = false, bVarNames = false, bSamNames = false;
    };
    auto import = [&](const std::string& path, const char* sShot) {
        SShown shown;
        ImportThroughTheDialog(path, sShot, [&](wxDialog* d) {
            auto text = [d](int id) {
                auto* t = dynamic_cast<wxTextCtrl*>(d->FindWindow(AsciiCtrlId(id)));
                return t ? t->GetValue().utf8_string() : std::string("?");
            };
            auto checked = [d](int id) {
                auto* c = dynamic_cast<wxCheckBox*>(d->FindWindow(AsciiCtrlId(id)));
                return c && c->GetValue();
            };
            shown = {text(IDC_ASCII_HEADER), text(IDC_ASCII_MISSING), checked(IDC_ASCII_COMMA),
                     checked(IDC_ASCII_VARNAMES), checked(IDC_ASCII_SAMNAMES)};
        });
        return shown;
    };
    SShown titled = import(titledFile, "ascii-header-1-title-line");
    EXPECT_EQ(titled.sHeader, "1");
    EXPECT_TRUE(titled.bComma && titled.bVarNames && titled.bSamNames);
    ASSERT_NE(frame->GetActiveEditorDoc(), nullptr);
    EXPECT_EQ(frame->GetActiveEditorDoc()->GetRawData()->GetNumSam(), 28);
    hooks.boxes.clear();
    SShown air = import(airFile, "ascii-header-2-airquality");
    EXPECT_EQ(air.sHeader, "0") << "the title line of the file before carried over";
    EXPECT_EQ(air.sMissing, "NA");
    EXPECT_TRUE(air.bComma && air.bVarNames && air.bSamNames);
    ASSERT_NE(frame->GetActiveEditorDoc(), nullptr);
    const CRawData* t = frame->GetActiveEditorDoc()->GetRawData();
    ASSERT_EQ(t->GetNumVar(), 6);
    ASSERT_EQ(t->GetNumSam(), 153);
    EXPECT_EQ(t->GetRawDataMatrix()->GetRowNames()[0]->GetName(), "1");
    EXPECT_EQ(Cell(1, 1), 41.0f);
    EXPECT_TRUE(IsMiss(Cell(1, 5))) << "Ozone of May 5 is NA";
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text; // no question about texts
    PumpEvents(10);
    EXPECT_FALSE(SaveScreenshot("ascii-header-3-airquality-table").empty());
}

// A tab file whose sample names hold blanks and one with two title lines above its table: the
// dialog proposes the tab alone (no Space box) and skips the titles; the names stay in their columns.
TEST_F(AsciiExchangeUiTest, BlanksInsideItemsAndTitleLinesAreProposedAsTheTextSettlesThem)
{
    struct SShown {
        std::string sHeader;
        bool bComma = true, bSemicolon = true, bSpace = true, bOther = true, bVarNames = false,
             bSamNames = false;
    };
    auto import = [&](const char* name, const char* sShot) {
        const std::string to = tmp.File(name);
        std::filesystem::copy_file(std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/textlook/" + name,
                                   to);
        SShown shown;
        ImportThroughTheDialog(to, sShot, [&](wxDialog* d) {
            auto checked = [d](int id) {
                auto* c = dynamic_cast<wxCheckBox*>(d->FindWindow(AsciiCtrlId(id)));
                return c && c->GetValue();
            };
            auto* header = dynamic_cast<wxTextCtrl*>(d->FindWindow(AsciiCtrlId(IDC_ASCII_HEADER)));
            shown = {header ? header->GetValue().utf8_string() : "?",
                     checked(IDC_ASCII_COMMA),
                     checked(IDC_ASCII_SEMICOLON),
                     checked(IDC_ASCII_SPACE),
                     checked(IDC_ASCII_OTHER),
                     checked(IDC_ASCII_VARNAMES),
                     checked(IDC_ASCII_SAMNAMES)};
        });
        return shown;
    };
    const SShown blank = import("pandas_tab_blank_index.txt", "ascii-look-1-blank-in-names");
    EXPECT_EQ(blank.sHeader, "0");
    EXPECT_FALSE(blank.bComma || blank.bSemicolon || blank.bSpace || blank.bOther) << "the tab alone";
    EXPECT_TRUE(blank.bVarNames && blank.bSamNames);
    ASSERT_NE(frame->GetActiveEditorDoc(), nullptr);
    const CRawData* t = frame->GetActiveEditorDoc()->GetRawData();
    ASSERT_EQ(t->GetNumVar(), 3);
    ASSERT_EQ(t->GetNumSam(), 12);
    EXPECT_EQ(t->GetRawDataMatrix()->GetRowNames()[0]->GetName(), "Sample 1");
    EXPECT_EQ(t->GetRawDataMatrix()->GetColNames()[0]->GetName(), "Ca");
    EXPECT_EQ(Cell(1, 1), 6.11f);
    EXPECT_EQ(Cell(3, 12), 2.57f);
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
    PumpEvents(10);
    EXPECT_FALSE(SaveScreenshot("ascii-look-2-blank-in-names-table").empty());

    const SShown titled = import("r_two_titles.txt", "ascii-look-3-two-titles");
    EXPECT_EQ(titled.sHeader, "2");
    EXPECT_FALSE(titled.bComma || titled.bSemicolon || titled.bSpace || titled.bOther) << "the tab alone";
    EXPECT_TRUE(titled.bVarNames && titled.bSamNames);
    ASSERT_NE(frame->GetActiveEditorDoc(), nullptr);
    t = frame->GetActiveEditorDoc()->GetRawData();
    ASSERT_EQ(t->GetNumVar(), 3);
    ASSERT_EQ(t->GetNumSam(), 15);
    EXPECT_EQ(t->GetRawDataMatrix()->GetRowNames()[0]->GetName(), "S01");
    EXPECT_EQ(Cell(1, 1), 0.755f);
    EXPECT_EQ(Cell(3, 15), 976.0f);
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
}

TEST_F(AsciiExchangeUiTest, OpenShowsThePanelAndKeepsTheNotesTyped)
{
    // A folder holding the table alone: the user moves to it in the list with the arrow keys.
    const std::string folder = tmp.File("open");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/oil.00D";
    {
        CStdEditorDoc doc;
        doc.CreateGridData(3, 4, false);
        ASSERT_TRUE(doc.OnSaveDocument(path));
        doc.PrepareClose();
    }
    const std::string notes = folder + "/oil.00T";
    // The chooser starts in the working folder.
    std::error_code ec;
    std::filesystem::current_path(folder, ec);
    // The checks of the open chooser; the caller closes it whatever they found.
    const auto check = [&](wxFileDialog* d) {
        PumpEvents(20);
        // The chooser opens on the data tables.
        const wxArrayString types = wxSplit(d->GetWildcard(), '|', 0);
        const int nType = d->GetFilterIndex();
        ASSERT_GE(nType, 0);
        ASSERT_LT(size_t(2 * nType), types.size());
        EXPECT_EQ(types[size_t(2 * nType)].BeforeFirst(' ').utf8_string(), "Data");
        wxUIActionSimulator().Char(WXK_DOWN);
        PumpEvents(40);
        EXPECT_EQ(d->GetCurrentlySelectedFilename().utf8_string(), path);
        EXPECT_EQ(d->GetFilterIndex(), nType) << "the type changed as the file was focused";
        auto* info = dynamic_cast<wxTextCtrl*>(FieldAfterLabel(*d, "Information:"));
        ASSERT_NE(info, nullptr);
        EXPECT_FALSE(info->GetValue().empty()) << "no information for the focused file";
        // The panel shows its fields: the information box is one the user can read.
        EXPECT_GT(info->GetSize().y, 60);
        EXPECT_GT(info->GetSize().x, 300);
        EXPECT_FALSE(SaveScreenshot("filedlg-open-1-information").empty());
        EXPECT_TRUE(ClickLabel(*d, "Notes"));
        PumpEvents(10);
        info->SetFocus();
        PumpEvents(5);
        EXPECT_TRUE(TypeInto(*info, "calibrated on oil"));
        PumpEvents(10);
        EXPECT_EQ(info->GetValue().utf8_string(), "calibrated on oil");
        EXPECT_FALSE(SaveScreenshot("filedlg-open-2-notes").empty());
        EXPECT_TRUE(ClickLabel(*d, "Extracted"));
        PumpEvents(10);
    };
    driver.Add([] { return FileDialog("Open File") != nullptr; },
               [&] {
                   auto* d = FileDialog("Open File");
                   check(d);
                   d->EndModal(wxID_CANCEL);
               });
    OpenMenuItem({"File", "Open..."}, "filedlg-open-0-menu");
    RunSteps();
    EXPECT_EQ(test::ReadFileBytes(notes), "calibrated on oil");
}

/// In the shown spectrum import dialog: types the file's folder, Enter lists it, a click chooses
/// the file and OK takes it.
void ChooseSpectrumFile(const char* sTitle, const std::string& sPath)
{
    auto* d = dynamic_cast<CSpectrumFolderDlgWx*>(Modal(sTitle));
    ASSERT_NE(d, nullptr);
    const std::filesystem::path p(sPath);
    ASSERT_TRUE(TypeInto(*d->Window(IDC_SPF_FOLDER), p.parent_path().string()));
    wxUIActionSimulator sim;
    sim.Char(WXK_RETURN);
    PumpEvents(10);
    wxListCtrl* list = d->List();
    const long i = list->FindItem(-1, wxString::FromUTF8(p.stem().string()));
    ASSERT_GE(i, 0);
    wxRect r;
    ASSERT_TRUE(list->GetItemRect(i, r));
    sim.MouseMove(list->ClientToScreen(wxPoint(r.x + 20, r.y + r.height / 2)));
    PumpEvents(3);
    sim.MouseClick();
    PumpEvents(10);
    Click(*d->FindWindow(wxID_OK));
}

TEST_F(AsciiExchangeUiTest, JcampDxImportListsTheFilesOfAFolder)
{
    const std::string jdx = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/spectra/jcamp_affn.jdx";
    driver.Add([] { return Modal("JCAMP-DX Import") != nullptr; },
               [&] {
                   PumpEvents(20);
                   EXPECT_FALSE(SaveScreenshot("jcamp-import-folder-dialog").empty());
                   ChooseSpectrumFile("JCAMP-DX Import", jdx);
               });
    OpenMenuItem({"File", "Import", "JCAMP-DX..."}, "jcamp-import-menu");
    RunSteps();
    ASSERT_NE(frame->GetActiveEditorDoc(), nullptr);
    EXPECT_EQ(frame->GetActiveEditorDoc()->GetRawData()->GetNumSam(), 1);
    EXPECT_GT(frame->GetActiveEditorDoc()->GetRawData()->GetNumVar(), 1);
}

TEST_F(AsciiExchangeUiTest, CompressedJcampDxAndTabTextWithGapsImportThroughTheMenus)
{
    // A JCAMP-DX table in the difference form with duplicate counts and Y checks.
    const std::string jdx = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/spectra/jcamp_difdup.jdx";
    driver.Add([] { return Modal("JCAMP-DX Import") != nullptr; },
               [&] { ChooseSpectrumFile("JCAMP-DX Import", jdx); });
    OpenMenuItem({"File", "Import", "JCAMP-DX..."}, "jcamp-difdup-menu");
    RunSteps();
    ASSERT_NE(frame->GetActiveEditorDoc(), nullptr);
    CRawData* t = frame->GetActiveEditorDoc()->GetRawData();
    ASSERT_EQ(t->GetNumVar(), 22);
    const int ys[] = {0, 5, 5, 5, 12, 20, 20, -3, -3, -3, -3, 100, 1000, 999, 998, 997, 996, 50, 0, 0, 0, 7};
    for (int v = 1; v <= 22; ++v)
        EXPECT_EQ(Cell(v, 1), 0.25f * float(ys[v - 1])) << v;
    PumpEvents(10);
    EXPECT_FALSE(SaveScreenshot("jcamp-difdup-table").empty());
    frame->GetActiveEditorDoc()->ClearModified(); // the closing at the end asks nothing

    // Tab-delimited text with an empty field and a quoted name over two lines.
    const std::string tsv = tmp.File("gaps.txt");
    plat::SafeSaveBytes(tsv, "Sample\tA\tB\tC\n\"two\nlines\"\t1\t\t3\nS2\t4\t5\t6\n");
    driver.Add([] { return Modal("Import Target") != nullptr; },
               [&] {
                   PumpEvents(10);
                   EXPECT_FALSE(SaveScreenshot("ascii-tab-gaps-target").empty());
                   Click(Modal("Import Target")->FindWindow(wxID_OK)); // a new data table
               });
    driver.Add([] { return FileDialog("Import") != nullptr; }, [&] { TypePath(tsv, false); });
    driver.Add([] { return Modal("Import ASCII") != nullptr; },
               [&] {
                   wxDialog* d = Modal("Import ASCII");
                   auto* names = dynamic_cast<wxCheckBox*>(d->FindWindow(AsciiCtrlId(IDC_ASCII_VARNAMES)));
                   EXPECT_TRUE(names && names->GetValue());
                   PumpEvents(10);
                   EXPECT_FALSE(SaveScreenshot("ascii-tab-gaps-options").empty());
                   Click(d->FindWindow(wxID_OK));
               });
    OpenMenuItem({"File", "Import", "ASCII..."}, "ascii-tab-gaps-menu");
    RunSteps();
    ASSERT_NE(frame->GetActiveEditorDoc(), nullptr);
    t = frame->GetActiveEditorDoc()->GetRawData();
    ASSERT_EQ(t->GetNumVar(), 3);
    ASSERT_EQ(t->GetNumSam(), 2);
    EXPECT_EQ(t->GetRawDataMatrix()->GetRowNames()[0]->GetName(), "two lines");
    EXPECT_EQ(Cell(1, 1), 1.0f);
    EXPECT_TRUE(IsMiss(Cell(2, 1)));
    EXPECT_EQ(Cell(3, 1), 3.0f);
    EXPECT_EQ(Cell(3, 2), 6.0f);
    PumpEvents(10);
    EXPECT_FALSE(SaveScreenshot("ascii-tab-gaps-table").empty());
}

TEST_F(AsciiExchangeUiTest, TheCommandLineImportReadsTheNamesItIsToldOfWithoutADialog)
{
    const std::string csv = tmp.File("cmd.csv");
    {
        std::ofstream out(csv);
        out << "a,b\ns1,1,2\ns2,3,4\n";
    }
    // -cmd -row -col: names in the first column and the first row; no dialog is shown.
    EXPECT_EQ(DoFileImportCmdLine(csv, true, true), 1);
    PumpEvents();
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "cmd");
    const CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
    ASSERT_EQ(doc->GetRawData()->GetNumVar(), 2);
    ASSERT_EQ(doc->GetRawData()->GetNumSam(), 2);
    EXPECT_EQ(m->GetColNames()[1]->GetName(), "b");
    EXPECT_EQ(m->GetRowNames()[1]->GetName(), "s2");
    EXPECT_EQ(Cell(2, 2), 4.0f);
    EXPECT_TRUE(hooks.boxes.empty());
    doc->ClearModified();

    // A file that is not there is told, and no table is left behind.
    const size_t nBefore = frame->GetChildrenByActivation().size();
    EXPECT_EQ(DoFileImportCmdLine(tmp.File("missing.csv"), false, false), 2);
    PumpEvents();
    EXPECT_EQ(frame->GetChildrenByActivation().size(), nBefore);
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes.back().text.find("missing.csv"), std::string::npos) << hooks.boxes.back().text;
}

} // namespace
} // namespace test
