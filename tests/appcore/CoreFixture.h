#pragma once
// A core over a fresh data root in a temporary folder, with scripted password dialogs and
// headless document templates.

#include "appcore/AppCore.h"
#include "appcore/SystemSetup.h"
#include "store/System.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace test {

class TestCore : public CVeltraneCore {
public:
    TestCore() : CVeltraneCore(50, false) {}

    std::deque<std::string> passwords;    ///< answers of the password dialog; empty: cancel
    std::deque<std::string> newPasswords; ///< answers of the change-password dialog (new)
    std::string oldPassword;              ///< the old password typed in it
    int passwordDialogs = 0;
    int changeDialogs = 0;
    std::vector<bool> changeDialogsFirst; ///< of each change-password dialog: no old password asked
    int mainWindowDisabled = 0;           ///< disables minus enables
    int progressWindows = 0;              ///< windows shown and not yet destroyed
    std::string saveProposal;             ///< the name the save dialog proposed
    std::string saveTarget;               ///< the save dialog's answer; empty: cancel
    std::deque<std::string> saveTargets;  ///< the answers of the next save dialogs, before saveTarget
    std::vector<std::string> activated;
    std::string storedDataRoot; ///< what StoreDataRoot was given last
    /// The time that paces the core's message pump, moved on by `pumpStep` at every reading (a
    /// test may move it itself); the steady clock when unset.
    mutable std::optional<std::chrono::steady_clock::time_point> pumpTime;
    std::chrono::microseconds pumpStep{0};

    void StoreDataRoot(const std::string& sRoot) override { storedDataRoot = sRoot; }

    std::function<void()> duringSaveDialog; ///< runs while the save dialog is open
    /// Runs while the password dialog is open (another program at work meanwhile), before its answer.
    std::function<void()> duringPasswordDialog;
    /// Runs while the change-password dialog is open, before its answer.
    std::function<void()> duringChangePasswordDialog;

    bool RunSaveResultDialog(const std::string& sName, const std::string&, std::string& sChosen) override
    {
        saveProposal = sName;
        if (duringSaveDialog)
            duringSaveDialog();
        sChosen = saveTarget;
        if (!saveTargets.empty()) {
            sChosen = saveTargets.front();
            saveTargets.pop_front();
        }
        return !sChosen.empty();
    }

protected:
    bool RunPasswordDlg(const std::string&, std::string& sPassword) override
    {
        ++passwordDialogs;
        if (duringPasswordDialog)
            duringPasswordDialog();
        if (passwords.empty())
            return false;
        sPassword = passwords.front();
        passwords.pop_front();
        return true;
    }
    bool RunChangePasswordDlg(const std::string&, bool bFirst, std::string& sOld, std::string& sNew) override
    {
        ++changeDialogs;
        changeDialogsFirst.push_back(bFirst);
        if (duringChangePasswordDialog)
            duringChangePasswordDialog();
        if (newPasswords.empty())
            return false;
        sOld = oldPassword;
        sNew = newPasswords.front();
        newPasswords.pop_front();
        return true;
    }
    void EnableMainWindow(bool b) override { mainWindowDisabled += b ? -1 : 1; }
    void CreateProgressWindow(CProgressDlgModel&) override { ++progressWindows; }
    void DestroyProgressWindow(CProgressDlgModel&) override { --progressWindows; }
    void ActivateDocFrame(CCoreDoc& doc) override { activated.push_back(doc.GetPathName()); }
    std::chrono::steady_clock::time_point PumpClock() const override
    {
        if (!pumpTime)
            return CVeltraneCore::PumpClock();
        const auto t = *pumpTime;
        *pumpTime += pumpStep;
        return t;
    }
};

/// The row of a user on the Users page, in the list's order; -1 where the page lists none of
/// that name.
inline int32_t UsersPageRow(const CUsersPPage& page, const std::string& name)
{
    const auto rows = page.Rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->pUser->GetName() == name)
            return static_cast<int32_t>(i);
    return -1;
}

/// A data root with users and a core that has read it.
class CoreFixture : public testing::Test {
protected:
    CoreFixture()
    {
        // What the program keeps in the user's own state folder stays in the test's.
        if (const char* s = std::getenv("XDG_STATE_HOME"))
            savedStateHome = s;
        ::setenv("XDG_STATE_HOME", stateHome.path().c_str(), 1);
        CUser::SetHashLimits(1, 8192);
        CAppCore::SetLoginFailureDelay(std::chrono::milliseconds(0));
        std::error_code ec;
        cwd = std::filesystem::current_path(ec); // a login moves into its data root
        root = tmp.path().string() + "/";
        CreateDataRoot(root, "Anna Berg");
    }
    ~CoreFixture() override
    {
        if (pAppCore == core.get())
            pAppCore = nullptr;
        std::error_code ec;
        if (!cwd.empty())
            std::filesystem::current_path(cwd, ec);
        if (savedStateHome)
            ::setenv("XDG_STATE_HOME", savedStateHome->c_str(), 1);
        else
            ::unsetenv("XDG_STATE_HOME");
    }

    std::string SystemFile() const { return root + "SYSTEM/VELTRANE.SYS"; }

    /// Edits the system file on disk.
    template <class F>
    void EditSystem(F f)
    {
        CSystem s;
        s.Initialize();
        s.LoadFromFile(SystemFile());
        f(s);
        s.SaveToFile(SystemFile(), nullptr, nullptr, false);
    }

    /// A new core over the root, initialised and made the program's core.
    TestCore& StartCore()
    {
        if (core)
            core->SaveCurUserDefs();
        core.reset();
        core = std::make_unique<TestCore>();
        pAppCore = core.get();
        core->SetInstalledPath(root);
        EXPECT_TRUE(core->Initialize());
        return *core;
    }

    TempDir stateHome;
    std::optional<std::string> savedStateHome;
    std::filesystem::path cwd; ///< the working folder before the test, put back after it
    TempDir tmp;
    ScriptedHooks hooks;
    std::string root;
    std::unique_ptr<TestCore> core;
};

} // namespace test
