#pragma once
// Dialogs opened from the main window's menu bar by their labels and cancelled, one after another.

#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/dialog.h>
#include <wx/frame.h>

namespace test {

/// A menu bar path, the title of the dialog it opens and the name of its picture.
struct SMenuDialog {
    std::vector<std::string> path;
    const char* title;
    const char* shot;
};

/// Chooses each item's path on the menu bar of `frame`: its dialog opens with a control labelled
/// `sLabel`, `shot` takes its picture and Cancel closes it.
inline void OpenAndCancelEach(wxFrame& frame, const std::vector<SMenuDialog>& items,
                              const std::string& sLabel, const std::function<void(const std::string&)>& shot)
{
    for (const auto& it : items) {
        SCOPED_TRACE(it.title);
        bool bSeen = false;
        ModalAnswer answer(it.title, [&](wxDialog& d) {
            bSeen = true;
            PumpEvents(5);
            EXPECT_NE(FindByLabel(d, sLabel), nullptr);
            shot(it.shot);
            ClickLabel(d, "Cancel");
        });
        ASSERT_TRUE(ChooseMenu(frame, it.path));
        EXPECT_TRUE(bSeen);
    }
}

} // namespace test
