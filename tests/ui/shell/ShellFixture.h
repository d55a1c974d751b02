#pragma once
// The shell over a fresh data root with one logged-in user and its main frame shown, for the
// tests of the shell program; and a small PCA result made by the calculator.

#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "results/ResData.h"
#include "store/System.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/HookScope.h"
#include "support/ui/UiTest.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/Shell.h"
#include "ui/viewer/ViewerWx.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <wx/docmdi.h>
#include <wx/fileconf.h>

namespace test {

/// Puts the home and runtime folders and the program's settings file into `tmp`.
inline void UseHomeIn(const TempDir& tmp)
{
    ::setenv("HOME", tmp.path().c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", tmp.path().c_str(), 1);
    // The user's own state folder: in the home given.
    ::unsetenv("XDG_STATE_HOME");
    delete wxConfigBase::Set(
        new wxFileConfig("Veltrane", "", tmp.File("veltrane.ini"), "", wxCONFIG_USE_LOCAL_FILE));
}

/// Logs `user` in to a new core (the application's core) over the data root `root` and makes the
/// shell and its main frame, not shown yet.
inline void LoginShell(const std::string& root, std::unique_ptr<CWxCore>& core,
                       std::unique_ptr<CShell>& shell, CMainFrame*& frame,
                       const std::string& user = "Anna Berg")
{
    core = std::make_unique<CWxCore>(50, false);
    pAppCore = core.get();
    core->SetInstalledPath(root);
    EXPECT_TRUE(core->Initialize());
    EXPECT_TRUE(core->LoginUser(user));
    shell = std::make_unique<CShell>(*core);
    frame = shell->CreateMainFrame();
}

/// Puts the home into `tmp`, makes the data root tmp/data/ with the user "Anna Berg", logs her in to
/// a new core (the application's core) and makes the shell and its main frame, not shown yet.
inline void StartShell(const TempDir& tmp, std::string& root, std::unique_ptr<CWxCore>& core,
                       std::unique_ptr<CShell>& shell, CMainFrame*& frame)
{
    CUser::SetHashLimits(1, 8192);
    UseHomeIn(tmp);
    root = tmp.path().string() + "/data/";
    CreateDataRoot(root, "Anna Berg");
    LoginShell(root, core, shell, frame);
}

/// Closes the main window as the user would (which stores the context), then ends the run.
inline void StopShell(std::unique_ptr<CWxCore>& core, std::unique_ptr<CShell>& shell, CMainFrame*& frame)
{
    if (!core)
        return;
    if (shell && shell->GetMainFrame()) {
        // A result still unsaved goes without being saved: No to its closing question.
        ScriptedHooks quiet;
        for (int i = 0; i < 20; ++i)
            quiet.AnswerNextBox(plat::IDNO);
        frame->Close();
        PumpEvents();
    }
    shell.reset();
    core->SaveCurUserDefs();
    pAppCore = nullptr;
    core.reset();
    frame = nullptr;
}

class ShellFixture : public testing::Test {
protected:
    ShellFixture()
    {
        StartShell(tmp, root, core, shell, frame);
        frame->Show();
        frame->Raise();
        frame->SetFocus();
        PumpEvents();
    }
    ~ShellFixture() override
    {
        if (shell->GetMainFrame()) {
            // Whatever is still open closes without saving: No to every closing question.
            ScriptedHooks quiet;
            for (int i = 0; i < 20; ++i)
                quiet.AnswerNextBox(plat::IDNO);
            frame->CloseAllChildFrames();
            PumpEvents();
            frame->Destroy();
            PumpEvents();
        }
        shell.reset();
        core->SaveCurUserDefs();
        pAppCore = nullptr;
        core.reset();
        delete wxConfigBase::Set(nullptr);
    }

    /// Saves a table of nVars variables by nSams samples in the test's folder, cell (j, i) holding
    /// value(j, i), named V1.. and S1.. when bNames, `more` run on it before the save; opens it.
    CStdEditorDoc* OpenSavedTable(const std::string& name, int32_t nVars, int32_t nSams,
                                  const std::function<float(int32_t j, int32_t i)>& value, bool bNames,
                                  const std::function<void(CStdEditorDoc&)>& more = {})
    {
        const std::string p = SaveNewTable(name, nVars, nSams, [&](CStdEditorDoc& doc) {
            CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
            for (int32_t i = 1; i <= nSams; ++i)
                for (int32_t j = 1; j <= nVars; ++j)
                    m->SetValue(value(j, i), j, i, m->GetStartPln());
            if (bNames) {
                for (int32_t i = 1; i <= nSams; ++i)
                    m->GetRowNames()[size_t(i - 1)]->SetName(("S" + std::to_string(i)).c_str());
                for (int32_t j = 1; j <= nVars; ++j)
                    m->GetColNames()[size_t(j - 1)]->SetName(("V" + std::to_string(j)).c_str());
            }
            if (more)
                more(doc);
        });
        EXPECT_NE(frame->OpenFile(p), nullptr);
        PumpEvents();
        return frame->GetActiveEditorDoc();
    }
    /// Saves a new table of nVars variables by nSams samples in the test's folder as `name`, `fill`
    /// run on it first; its path.
    std::string SaveNewTable(const std::string& name, int32_t nVars, int32_t nSams,
                             const std::function<void(CStdEditorDoc&)>& fill)
    {
        const std::string p = tmp.File(name);
        CStdEditorDoc doc;
        doc.CreateGridData(nVars, nSams, false);
        fill(doc);
        EXPECT_TRUE(doc.OnSaveDocument(p));
        doc.PrepareClose();
        return p;
    }
    /// Saves a new three-way table of nPri primary by nSec secondary variables and nSams samples in
    /// the test's folder as `name`, unfolded column j of sample i holding value(j, i); its path.
    std::string SaveThreeWayTable(const std::string& name, int32_t nPri, int32_t nSec, int32_t nSams,
                                  const std::function<float(int32_t j, int32_t i)>& value)
    {
        const std::string p = tmp.File(name);
        CStdEditorDoc doc;
        doc.Create3DGridData(nPri, nSec, nSams, 0, false);
        CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
        for (int32_t i = 1; i <= nSams; ++i)
            for (int32_t j = 1; j <= nPri * nSec; ++j)
                m->SetValue(value(j, i), j, i, m->GetStartPln());
        EXPECT_TRUE(doc.OnSaveDocument(p));
        doc.PrepareClose();
        return p;
    }
    /// The result viewer document of the active tab, or null.
    CViewerWxDoc* ActiveViewerDoc() const
    {
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        return child ? dynamic_cast<CViewerWxDoc*>(child->GetDocument()) : nullptr;
    }

    /// What the test installs (handlers, choosers, askers) comes back out when it ends.
    HookScope installed;
    TempDir tmp;
    ScriptedHooks hooks;
    std::string root;
    std::unique_ptr<CWxCore> core;
    std::unique_ptr<CShell> shell;
    CMainFrame* frame = nullptr;
};

/// A shell core whose password dialog answers "super1".
class SupervisorWxCore : public CWxCore {
public:
    SupervisorWxCore() : CWxCore(50, false) {}

protected:
    bool RunPasswordDlg(const std::string&, std::string& s) override
    {
        s = "super1";
        return true;
    }
};

/// A fresh data root with the user "Anna Berg" and the supervisor's password "super1"; Start logs a
/// user in (the supervisor answers the password dialog) and shows the main frame as the program
/// does. Stop (also at the end) closes the shell, its tables unmodified, and saves the user's
/// defaults.
class LoginShellFixture : public testing::Test {
protected:
    LoginShellFixture()
    {
        CUser::SetHashLimits(1, 8192);
        CAppCore::SetLoginFailureDelay(std::chrono::milliseconds(0));
        UseHomeIn(tmp);
        root = tmp.path().string() + "/data/";
        CreateDataRoot(root, "Anna Berg");
        CSystem s;
        s.Initialize();
        s.LoadFromFile(root + "SYSTEM/VELTRANE.SYS");
        s.SetSupervisorPassword("super1");
        s.SaveToFile(root + "SYSTEM/VELTRANE.SYS", nullptr, nullptr, false);
    }
    ~LoginShellFixture() override
    {
        Stop();
        delete wxConfigBase::Set(nullptr);
    }
    void Start(const std::string& user)
    {
        core = std::make_unique<SupervisorWxCore>();
        pAppCore = core.get();
        core->SetInstalledPath(root);
        ASSERT_TRUE(core->Initialize());
        ASSERT_TRUE(core->LoginUser(user));
        shell = std::make_unique<CShell>(*core);
        frame = shell->CreateMainFrame();
        frame->InitialShowWindow();
        PumpEvents();
    }
    void Stop()
    {
        if (!core)
            return;
        if (shell && shell->GetMainFrame()) {
            // Nothing is left to save: no question at the end.
            for (wxMDIChildFrame* f : std::vector<wxMDIChildFrame*>(frame->GetChildrenByActivation()))
                if (auto* d = dynamic_cast<CEditorDoc*>(CMainFrame::CoreDocOf(f)))
                    d->SetModifiedFlag(false);
            frame->Destroy();
            PumpEvents();
        }
        shell.reset();
        frame = nullptr;
        core->SaveCurUserDefs();
        pAppCore = nullptr;
        core.reset();
    }

    TempDir tmp;
    ScriptedHooks hooks;
    std::string root;
    std::unique_ptr<CWxCore> core;
    std::unique_ptr<CShell> shell;
    CMainFrame* frame = nullptr;
};

/// A PCA (2 components) of a small table of 6 samples by 4 variables, made by the calculator.
std::unique_ptr<CResData> SmallPca();
/// Switches the result's object warnings on and adds one warning of each id on sample 2.
void AddSampleTwoWarnings(CResData& r, std::initializer_list<int32_t> ids);

} // namespace test
