#pragma once
// A main window of tabs over a fresh data root with one logged-in user: the core, one document
// template whose documents open as child frames of the window, and the window shown.

#include "appcore/AppCore.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "ui/controls/ClampedStatusBar.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <wx/docmdi.h>

namespace test {

/// The MDI parent of the tabs, with `nStatusFields` status fields (none for 0).
class CTestMainFrame : public wxDocMDIParentFrame {
public:
    CTestMainFrame(wxDocManager* m, const char* sTitle, wxPoint pos, wxSize size, int nStatusFields)
        : wxDocMDIParentFrame(m, nullptr, wxID_ANY, sTitle, pos, size)
    {
        if (nStatusFields > 0)
            CreateStatusBar(nStatusFields);
    }
    wxStatusBar* OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name) override
    {
        auto* bar = new CClampedStatusBar(this, id, style, name);
        bar->SetFieldsCount(number);
        return bar;
    }
};

/// How the main window looks and how the core installs the template.
struct SMainWindowSetup {
    const char* sTitle;
    wxSize size;
    int nStatusFields;
    void (CVeltraneCore::*install)(CKestMultiDocTemplate*);
    wxPoint pos = wxDefaultPosition;
};

template <class Template>
class MainWindowFixture : public testing::Test {
protected:
    explicit MainWindowFixture(const SMainWindowSetup& s) : manager(new wxDocManager), tmpl(manager)
    {
        CUser::SetHashLimits(1, 8192);
        CAppCore::SetLoginFailureDelay(std::chrono::milliseconds(0));
        root = tmp.path().string() + "/root/";
        CreateDataRoot(root, "Anna Berg");
        core = std::make_unique<CVeltraneCore>(50, false);
        pAppCore = core.get();
        core->SetInstalledPath(root);
        EXPECT_TRUE(core->Initialize());
        EXPECT_TRUE(core->LoginUser("Anna Berg"));
        ((*core).*s.install)(&tmpl);
        frame = new CTestMainFrame(manager, s.sTitle, s.pos, s.size, s.nStatusFields);
        OpenTabsInFrame(tmpl);
        frame->Show();
        PumpEvents();
    }
    ~MainWindowFixture() override
    {
        CloseWindow();
        pAppCore = nullptr;
    }
    /// Closes the window with its tabs and deletes the document manager, once: a fixture calls
    /// it first where its own clean-up must come after the tabs are gone.
    void CloseWindow()
    {
        if (!manager)
            return;
        // Whatever is still open closes without saving: No to every closing question.
        for (int i = 0; i < 20; ++i)
            hooks.AnswerNextBox(plat::IDNO);
        frame->Close(true);
        PumpEvents();
        delete manager;
        manager = nullptr;
    }
    /// Lets the documents of a template open as tabs of the main window.
    template <class T>
    void OpenTabsInFrame(T& t)
    {
        t.SetFrameFactory([this](wxDocument* d, wxView* v, const wxString& s) {
            return new wxDocMDIChildFrame(d, v, frame, wxID_ANY, s);
        });
    }
    /// The view of the active tab as `View`, or null.
    template <class View>
    View* ActiveTabView() const
    {
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        return child ? dynamic_cast<View*>(child->GetView()) : nullptr;
    }

    ScriptedHooks hooks;
    TempDir tmp;
    std::string root;
    wxDocManager* manager;
    Template tmpl;
    std::unique_ptr<CVeltraneCore> core;
    CTestMainFrame* frame = nullptr;
};

} // namespace test
