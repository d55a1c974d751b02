#pragma once
// Driving the set-up sheets' windows in the tests: steps run one after the other from the event
// loop (inside the modal loop of the window the previous step opened), windows are found once
// they show, buttons are pressed by their objects, and a core whose viewer only keeps the result.

#include "appcore/AppCore.h"
#include "datatable/RawData.h"
#include "editing/EditorDocTemplate.h"
#include "editing/StdEditorDoc.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "tests/setup/TableTaskFixture.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/window.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace test::sheet_ui {

/// A core whose viewer keeps the result handed to it.
class ViewerCore : public CVeltraneCore {
public:
    ViewerCore() : CVeltraneCore(50, false) {}
    CCoreDoc* NewViewerDocument(std::unique_ptr<CFIB> pResult, const std::string&) override
    {
        viewed = std::move(pResult);
        return &viewerDoc;
    }
    std::unique_ptr<CFIB> viewed;
    CCoreDoc viewerDoc;
};

/// A core with a fresh data root in `tmp` and "Anna Berg" logged in, and the editor's template;
/// at its end the documents close and the core is no longer the program's.
class CSheetUiSession {
public:
    explicit CSheetUiSession(const TempDir& tmp)
    {
        setup_test::LogInOverFreshRoot(core, tmp);
        core.InstallStdEditorDocTemplate(&tmpl);
    }
    ~CSheetUiSession()
    {
        while (!tmpl.GetDocuments().empty())
            tmpl.CloseDocument(tmpl.GetDocuments().front().get());
        pAppCore = nullptr;
    }
    CSheetUiSession(const CSheetUiSession&) = delete;
    CSheetUiSession& operator=(const CSheetUiSession&) = delete;

    /// The table in an editor document titled "DATA1".
    CStdEditorDoc* OpenTable(std::unique_ptr<CRawData> table)
    {
        return setup_test::OpenAsData1(tmpl, std::move(table));
    }

    ViewerCore core;
    CStdEditorDocTemplate tmpl;
};

/// The shown top-level window of the type (null when there is none).
template <class T>
T* OpenWindow()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* t = dynamic_cast<T*>(w); t && t->IsShown())
            return t;
    return nullptr;
}

/// Ends every open modal window (a failed step would otherwise leave the test waiting).
inline void CloseModals()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
            d->EndModal(wxID_CANCEL);
}

/// The window once it is shown (null, after closing every modal window, when it never shows).
template <class T>
T* WaitForWindow()
{
    PumpUntil([] { return OpenWindow<T>() != nullptr; });
    T* t = OpenWindow<T>();
    if (!t) {
        ADD_FAILURE() << "window not shown";
        CloseModals();
    }
    return t;
}

inline void Press(wxWindow* pButton)
{
    ASSERT_NE(pButton, nullptr);
    wxCommandEvent e(wxEVT_BUTTON, pButton->GetId());
    e.SetEventObject(pButton);
    pButton->GetEventHandler()->ProcessEvent(e);
}

using Steps = std::deque<std::function<void()>>;

/// Runs the steps one after the other from the event loop, letting events settle between them. A
/// step that opens a modal window returns only when it closes: the next step is queued after it.
inline void RunSteps(Steps steps)
{
    if (steps.empty())
        return;
    wxTheApp->CallAfter([steps = std::move(steps)]() mutable {
        PumpEvents(5);
        auto step = std::move(steps.front());
        steps.pop_front();
        step();
        RunSteps(std::move(steps));
    });
}

} // namespace test::sheet_ui
