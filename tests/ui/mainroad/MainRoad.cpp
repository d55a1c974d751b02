/*
 * Starts the program's main window for each test and drives it as a user would, through menus,
 * dialogs, panes and pop-ups. Program services live for a whole suite, while the core, shell,
 * frame and hooks are set up in the fixture's constructor and taken down in its destructor. The
 * viewer and menu helpers look up the frame's active child at each call, so they act on whatever
 * is in front. Answers to dialogs and pop-ups are armed before the click that opens them, and
 * pictures of these are taken from inside the answer.
 */
#include "MainRoad.h"

#include "../shell/ShellFixture.h"

#include "app/Wiring.h"
#include "app/WxHooks.h"
#include "datatable/RawData.h"
#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "platform/UserHooks.h"
#include "plotdlgs/PlotSheet.h"
#include "results/ResData.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/Shell.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/ViewerDoc.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <wx/docmdi.h>
#include <wx/fileconf.h>
#include <wx/menu.h>
#include <wx/notebook.h>

namespace test {

void MainRoad::SetUpTestSuite()
{
    InstallProgramServices();
}

void MainRoad::TearDownTestSuite()
{
    RemoveProgramServices();
}

MainRoad::MainRoad()
{
    StartShell(tmp, root, core, shell, frame);
    // StartShell has to run first, because the hooks take the frame it fills in.
    hooks = std::make_unique<WxHooks>(frame);
    plat::InstallHooks(hooks.get());
    frame->SetSize(40, 30, 1180, 820);
    frame->Show();
    frame->Raise();
    PumpEvents(20);
}

MainRoad::~MainRoad()
{
    // Whatever is still open closes without saving.
    {
        // Declared before the windows close, so that the queued answers are there for questions
        // about unsaved data.
        ScriptedHooks quiet;
        for (int i = 0; i < 20; ++i)
            quiet.AnswerNextBox(7 /* No */);
        // A close that cannot be refused may have taken the main window already.
        if (shell->GetMainFrame() && wxTopLevelWindows.Find(frame)) {
            frame->CloseAllChildFrames();
            PumpEvents();
            frame->Destroy();
            // wx defers the deletion of a top-level window to the event loop, so events are pumped
            // here to let it go before the shell does.
            PumpEvents();
        }
        shell.reset();
        core->SaveCurUserDefs();
    }
    // The global hook pointer is cleared before the hooks object dies, so that it never dangles.
    plat::InstallHooks(nullptr);
    hooks.reset();
    pAppCore = nullptr;
    core.reset();
    // Set returns the previous config object, which the caller then owns; deleting it keeps one
    // test's settings out of the next.
    delete wxConfigBase::Set(nullptr);
}

void MainRoad::Shot(const std::string& name)
{
    char number[16];
    // The counter goes up before use, so a test's first Shot("grid dropped") is saved as
    // mainroad-01-grid-dropped.
    std::snprintf(number, sizeof number, "%02d", ++nShot);
    std::string file = "mainroad-" + std::string(number) + "-" + name;
    std::replace_if(
        file.begin(), file.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '-'; }, '-');
    EXPECT_FALSE(SaveScreenshot(file).empty()) << name;
}

CStdEditorDoc* MainRoad::ActiveTable() const
{
    return frame->GetActiveEditorDoc();
}

std::vector<std::string> MainRoad::MenuItems(const std::string& sMenu) const
{
    wxMenuBar* bar = frame->GetMenuBar();
    // An active child with a menu bar of its own takes precedence over the frame's bar.
    if (auto* child = frame->GetActiveChild(); child && child->GetMenuBar())
        bar = child->GetMenuBar();
    if (!bar)
        return {};
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        if (VisibleLabel(bar->GetMenuLabel(i).utf8_string()) == sMenu) {
            // Update handlers run first, so that labels they change are read in their current
            // state.
            bar->GetMenu(i)->UpdateUI();
            return MenuLabels(*bar->GetMenu(i));
        }
    return {};
}

bool MainRoad::OpenInFront(const std::string& path)
{
    if (!core->OpenDocument(path))
        return false;
    PumpEvents(20);
    frame->Raise();
    frame->SetFocus();
    PumpEvents(5);
    return true;
}

void MainRoad::SaveSmallTable(const std::string& sPath)
{
    CStdEditorDoc doc;
    doc.CreateGridData(3, 12, false);
    CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
    for (int32_t i = 1; i <= 12; ++i)
        for (int32_t j = 1; j <= 3; ++j)
            m->SetValue(float(i * j % 7) + 0.5f * float(j), j, i, m->GetStartPln());
    ASSERT_TRUE(doc.OnSaveDocument(sPath));
    doc.PrepareClose();
}

::testing::AssertionResult MainRoad::OpenSavedResult(std::unique_ptr<CResData> res, const std::string& name)
{
    if (!res)
        return ::testing::AssertionFailure() << "no result to save as " << name;
    const std::string path = tmp.File(name);
    res->SaveToFile(path);
    if (!OpenInFront(path))
        return ::testing::AssertionFailure() << "the main window did not open " << path;
    return ::testing::AssertionSuccess();
}

CViewerWxView* MainRoad::ActiveViewer() const
{
    auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
    return child ? dynamic_cast<CViewerWxView*>(child->GetView()) : nullptr;
}

bool MainRoad::ChoosePlot(const std::string& sLabel, const std::string& sShot)
{
    std::unique_ptr<ModalAnswer> dialog;
    CViewerWxView* v = ActiveViewer();
    wxMenuItem* item = FindMenuPath(*frame, {"Plot", sLabel});
    // The answer is armed only for a plot that has a dialog, and before the menu choice, since a
    // modal dialog would otherwise hold up ChooseMenu.
    if (v && item && MakePlotDialog(PlotSheetOf(v->GetModel()->GetViewer(), item->GetId() + 40000)))
        dialog = std::make_unique<ModalAnswer>("", [this, sShot](wxDialog& d) {
            Shot(sShot + "-dialog");
            wxNotebook* book = FindNotebook(d);
            ClickLabel(book ? *book->GetCurrentPage() : static_cast<wxWindow&>(d), "OK");
        });
    const bool bChosen = ChooseMenu(*frame, {"Plot", sLabel});
    if (dialog)
        PumpUntil([&] { return dialog->Done(); });
    return bChosen;
}

std::vector<int32_t> MainRoad::EmptyShownPanes() const
{
    std::vector<int32_t> out;
    CViewerWxView* v = ActiveViewer();
    // An empty list also comes back when no viewer is active, so a caller has to check for the
    // viewer separately.
    if (!v || !v->GetViewer())
        return out;
    for (int32_t n = 0; n < 7; ++n) {
        CPaneWnd* w = v->GetSplit()->GetPaneWnd(n);
        const IViewerPane* pane = v->GetViewer()->GetSubView(n);
        // A shown window without a pane counts as empty too; results are numbered from 1, so index
        // 2 is reported as 3.
        if (w && w->IsShownOnScreen() && (!pane || pane->GetNumPlots() == 0))
            out.push_back(n + 1);
    }
    return out;
}

void MainRoad::RightClickEveryPane(const std::string& sKind)
{
    auto rightClickShown = [&](const std::string& sWhere) {
        CViewerWxView* v = ActiveViewer();
        // A failed assertion leaves only this lambda, so the second pass below still runs.
        ASSERT_NE(v, nullptr);
        for (int32_t n = 0; n < 7; ++n) {
            CPaneWnd* w = v->GetSplit()->GetPaneWnd(n);
            if (!w || !w->IsShownOnScreen())
                continue;
            // Kept outside the inner scope to outlive the pop-up's answer; if no menu comes, it
            // stays empty and both checks below fail.
            std::vector<std::string> labels;
            {
                PopupAnswer menu([&](wxMenu& m) {
                    labels = MenuLabels(m);
                    Shot(sKind + "-" + sWhere + "-pane-" + std::to_string(n + 1) + "-menu");
                });
                Click(*w, 3);
                PumpUntil([&] { return menu.Done(); });
                PumpEvents(5);
            }
            EXPECT_NE(std::find(labels.begin(), labels.end(), "Plot"), labels.end())
                << sKind << " pane " << n + 1;
            EXPECT_NE(std::find(labels.begin(), labels.end(), "View"), labels.end())
                << sKind << " pane " << n + 1;
        }
    };
    rightClickShown("shown");
    EXPECT_TRUE(ChooseMenu(*frame, {"Window", "Go To", "1"}));
    rightClickShown("goto1");
}

float CellValue(const CStdEditorDoc& doc, int32_t nCol, int32_t nRow)
{
    const CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
    // Column comes before row, and both count from 1.
    return m->GetValue(nCol, nRow, m->GetStartPln());
}

std::vector<std::string> SampleNames(const CStdEditorDoc& doc)
{
    std::vector<std::string> out;
    for (const auto& n : doc.GetRawData()->GetRawDataMatrix()->GetRowNames())
        out.push_back(n->GetName());
    return out;
}

std::vector<std::string> VariableNames(const CStdEditorDoc& doc)
{
    std::vector<std::string> out;
    for (const auto& n : doc.GetRawData()->GetRawDataMatrix()->GetColNames())
        out.push_back(n->GetName());
    return out;
}

std::vector<std::vector<std::string>> ReadCsvWithPython(const std::string& sPath)
{
    // Python prints each cell on its own line, rows ended by an empty line: names and numbers as
    // the csv module reads them (quotes removed, doubled quotes undone).
    const std::string script = "import csv,sys\n"
                               "for row in csv.reader(open(sys.argv[1], newline='')):\n"
                               "    for c in row: print(c.replace('\\n', ' '))\n"
                               "    print('\\x1e')\n";
    const std::string scriptPath = sPath + ".py";
    if (FILE* f = std::fopen(scriptPath.c_str(), "w")) {
        std::fputs(script.c_str(), f);
        std::fclose(f);
    }
    std::string out;
    if (FILE* p = popen(("python3 '" + scriptPath + "' '" + sPath + "'").c_str(), "r")) {
        char buf[4096];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    // Starts with one open row, and each separator line opens another. The cells a, b, separator,
    // c, separator give {a, b}, {c} and a trailing empty row, which is dropped at the end. With no
    // output from Python, the result is therefore empty.
    std::vector<std::vector<std::string>> rows(1);
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos)
            end = out.size();
        const std::string line = out.substr(start, end - start);
        if (line == "\x1e")
            rows.emplace_back();
        else
            rows.back().push_back(line);
        start = end + 1;
    }
    rows.pop_back();
    return rows;
}

} // namespace test
