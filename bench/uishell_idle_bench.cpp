// The idle work of the main window with a large table open: one idle pass of the program (every
// window's idle and update-UI work, the tool bars' buttons among them) and one update of every
// menu of the menu bar (what opening the menus costs), with a tall table of 6,200,000 samples by 5
// variables or a wide one of 100 samples by 100,000 variables in the active tab, against the same
// with a table of 20 samples by 5 variables (the plain pass). Each runs with nothing selected, the
// second column, every row, and every other row. The summary gives large / small for each: the
// aim is about 1, an idle that costs what it costs with a small table. Needs a display: `make
// bench` runs it under xvfb-run.

#include "appcore/AppCore.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridRenderer.h"
#include "store/User.h"
#include "support/ContinuousTable.h"
#include "ui/editor/EditorWx.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/Shell.h"

#include "WxBenchMain.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/config.h>
#include <wx/docmdi.h>
#include <wx/fileconf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

enum ETable { kSmall, kTall, kWide };
const char* const kTables[] = {"small", "tall", "wide"};
const char* const kSelections[] = {"none", "column", "all_rows", "every_other_row"};

/// The shell over a data root of its own with one user logged in, its main window shown; the three
/// tables open in tabs.
struct SShell {
    SShell()
    {
        char folder[] = "/tmp/veltrane-idle-bench-XXXXXX";
        if (!mkdtemp(folder))
            std::abort();
        home = folder;
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
        delete wxConfigBase::Set(
            new wxFileConfig("Veltrane", "", home + "/veltrane.ini", "", wxCONFIG_USE_LOCAL_FILE));
        const std::string root = home + "/data/";
        CUser::SetHashLimits(1, 8192);
        CreateDataRoot(root, "Anna Berg");
        core = std::make_unique<CWxCore>(50, false);
        pAppCore = core.get();
        core->SetInstalledPath(root);
        if (!core->Initialize() || !core->LoginUser("Anna Berg"))
            std::abort();
        shell = std::make_unique<CShell>(*core);
        frame = shell->CreateMainFrame();
        frame->SetSize(1280, 900);
        frame->Show();
        tabs[kSmall] = Open(test::Numbered("V", 5), 20);
        tabs[kTall] = Open(test::Numbered("V", 5), 6200000);
        tabs[kWide] = Open(test::Numbered("V", 100000), 100);
    }
    /// A new table of continuous variables in a tab of its own; the tab.
    wxMDIChildFrame* Open(const std::vector<std::string>& vars, int nSams)
    {
        if (!core->NewEditorDocument(test::ContinuousTable(vars, nSams)))
            std::abort();
        Pump();
        return frame->GetActiveChild();
    }
    void Pump()
    {
        for (int i = 0; i < 5; ++i) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
        }
    }
    /// Brings the table's tab forward and gives the table the selection (0 none, 1 the second
    /// column, 2 every row, 3 every other row).
    void Use(ETable table, int nSelection)
    {
        wxMDIChildFrame* tab = tabs[table];
        if (frame->GetActiveChild() != tab) {
            tab->Activate();
            Pump();
        }
        CGridRenderer* r = frame->GetActiveEditorView()->GetRenderer();
        r->ClearSelection();
        const int32_t n = r->GetNumRows();
        if (nSelection == 1)
            r->SelectCols(2, 2, SEL_REPLACE);
        else if (nSelection == 2)
            r->SelectRows(1, n, SEL_REPLACE);
        else if (nSelection == 3)
            for (int32_t i = 1; i <= n; i += 2)
                r->SelectRow(i, SEL_ADD);
        Pump();
    }

    std::string home;
    std::unique_ptr<CWxCore> core;
    std::unique_ptr<CShell> shell;
    CMainFrame* frame = nullptr;
    wxMDIChildFrame* tabs[3] = {};
};

SShell& Shell()
{
    static SShell s;
    return s;
}

void Idle(benchmark::State& state, ETable table, int nSelection)
{
    SShell& s = Shell();
    s.Use(table, nSelection);
    for (auto _ : state)
        wxTheApp->ProcessIdle();
}

void MenuUpdate(benchmark::State& state, ETable table, int nSelection)
{
    SShell& s = Shell();
    s.Use(table, nSelection);
    for (auto _ : state)
        s.frame->DoMenuUpdates();
}

const bool kRegistered = [] {
    for (int k = 0; k < 4; ++k)
        for (ETable t : {kSmall, kTall, kWide}) {
            const std::string name = std::string(kTables[t]) + "/" + kSelections[k];
            benchmark::RegisterBenchmark(("BM_Idle/" + name).c_str(), Idle, t, k)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("BM_MenuUpdate/" + name).c_str(), MenuUpdate, t, k)
                ->Unit(benchmark::kMicrosecond);
        }
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    const auto summary = [](const std::map<std::string, double>& t) {
        for (const char* what : {"BM_Idle", "BM_MenuUpdate"})
            for (ETable large : {kTall, kWide})
                for (const char* sel : kSelections) {
                    const auto a = t.find(std::string(what) + "/" + kTables[large] + "/" + sel);
                    const auto b = t.find(std::string(what) + "/small/" + sel);
                    if (a != t.end() && b != t.end() && b->second > 0)
                        std::printf("%s, %s selected: %s / small table %.2f (%.1f us / %.1f us)\n", what, sel,
                                    kTables[large], a->second / b->second, a->second, b->second);
                }
    };
    // The tables close unsaved with the window, before the toolkit goes.
    const auto atEnd = [] {
        if (!pAppCore)
            return;
        SShell& s = Shell();
        for (wxMDIChildFrame* f : s.tabs)
            if (auto* d = dynamic_cast<CEditorDoc*>(CMainFrame::CoreDocOf(f)))
                d->SetModifiedFlag(false);
        s.frame->Destroy();
        s.Pump();
        s.shell.reset();
        pAppCore = nullptr;
        s.core.reset();
        delete wxConfigBase::Set(nullptr);
        std::filesystem::remove_all(s.home);
    };
    return RunWxBenchmarks(argc, argv, summary, atEnd);
}
