// The GUI tests' watch over modal dialogs: a box that shows while the test waits for something
// else fails the test at once, naming its title and text, and is closed (the test goes on instead
// of waiting for its time limit); a dialog the test answers is left to its answer; a dialog left
// unanswered while the test does nothing fails and is closed.

#include "support/ui/ModalWatch.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"

#include <chrono>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>

namespace test {
namespace {

/// A dialog titled `sTitle` with one line of text and an OK button.
class CSmallDialog : public wxDialog {
public:
    CSmallDialog(const char* sTitle, const char* sText) : wxDialog(nullptr, wxID_ANY, sTitle)
    {
        auto* s = new wxBoxSizer(wxVERTICAL);
        s->Add(new wxStaticText(this, wxID_ANY, sText), 0, wxALL, 8);
        s->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 8);
        SetSizerAndFit(s);
    }
};

TEST(ModalWatch, AMessageBoxNoAnswerAwaitsFailsTheWaitAtOnceNamingItAndIsClosed)
{
    int nAnswer = 0;
    bool bEnded = false;
    EXPECT_NONFATAL_FAILURE(
        {
            // As an import asks what the walk never expected, while the walk waits for its table.
            wxTheApp->CallAfter([&] {
                wxMessageDialog box(nullptr, "Non-numeric data is being imported into variable no. 1.",
                                    "Importing Non-numeric Data", wxYES_NO);
                nAnswer = box.ShowModal();
                bEnded = true;
            });
            PumpUntil([&] { return bEnded; });
        },
        "\"Importing Non-numeric Data\": Non-numeric data is being imported into variable no. 1.");
    EXPECT_TRUE(bEnded);
    EXPECT_NE(nAnswer, wxID_YES);
}

TEST(ModalWatch, ADialogOfTheTestsOwnAnswerIsLeftToIt)
{
    // A dialog a ModalAnswer awaits, and one that a test's own timer answers under its claim.
    bool bAnswered = false;
    ModalAnswer answer("Expected", [&](wxDialog& d) {
        bAnswered = true;
        d.EndModal(wxID_OK);
    });
    int nFirst = 0, nSecond = 0;
    wxTheApp->CallAfter([&] { nFirst = CSmallDialog("Expected", "Awaited").ShowModal(); });
    EXPECT_TRUE(PumpUntil([&] { return nFirst != 0; }));
    EXPECT_TRUE(bAnswered);
    EXPECT_EQ(nFirst, wxID_OK);

    const DialogsAnswered own("Own");
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        for (wxDialog* d : modalwatch::Shown())
            if (TitleOf(*d) == "Own")
                d->EndModal(wxID_OK);
    });
    timer.Start(50);
    wxTheApp->CallAfter([&] { nSecond = CSmallDialog("Own", "Answered by a timer").ShowModal(); });
    EXPECT_TRUE(PumpUntil([&] { return nSecond != 0; }));
    EXPECT_EQ(nSecond, wxID_OK);
}

TEST(ModalWatch, ADialogLeftUnansweredWhileTheTestDoesNothingFailsAndIsClosed)
{
    const std::chrono::milliseconds kept = modalwatch::UnansweredLimit();
    modalwatch::SetUnansweredLimit(std::chrono::milliseconds(500));
    int nEnd = 0;
    // Shown by the test itself, outside any wait: nothing answers it.
    EXPECT_NONFATAL_FAILURE(nEnd = CSmallDialog("Forgotten", "Nobody answers").ShowModal(),
                            "the dialog \"Forgotten\" was left unanswered: Nobody answers");
    modalwatch::SetUnansweredLimit(kept);
    EXPECT_EQ(nEnd, wxID_CANCEL);
}

} // namespace
} // namespace test
