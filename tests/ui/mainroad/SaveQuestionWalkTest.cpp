// Esc never throws a finished result away. At the end of an analysis, Esc on the progress window
// closes it and asks "Do you want to save your PCA result?" with Yes and No: Esc there used to
// answer No and the result was gone without a word; now a box of Yes and No without Cancel answers
// by its buttons alone. Yes, then Cancel in Save Result, used to drop the result the same way: it
// goes back to the question.

#include "MainRoad.h"

#include "base/Codes.h"
#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "platform/UserHooks.h"
#include "store/KestStdFile.h"
#include "support/ui/MessageBoxWalk.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/shell/MainFrame.h"

#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <optional>

namespace test {
namespace {

/// Runs a step a while after it is given, as test code of its own: after a key, the box's loop
/// has ended by then, or the box is still up.
class Later : public wxTimer {
public:
    void Run(std::function<void()> step)
    {
        m_step = std::move(step);
        StartOnce(500);
    }
    void Notify() override
    {
        const TestStep own;
        const std::function<void()> step = std::move(m_step);
        step();
    }

private:
    std::function<void()> m_step;
};

/// Whether the message box is still up.
bool StillShown(wxMessageDialog& box)
{
    const std::vector<wxDialog*>& shown = modalwatch::Shown();
    return std::find(shown.begin(), shown.end(), &box) != shown.end();
}

/// Clicks GTK's Cancel button of a file chooser with the mouse.
void ClickChooserCancel(wxDialog& chooser)
{
    using ForResponse = void* (*)(void*, int);
    static auto forResponse =
        reinterpret_cast<ForResponse>(dlsym(RTLD_DEFAULT, "gtk_dialog_get_widget_for_response"));
    constexpr int kResponseCancel = -6;
    void* button =
        forResponse && chooser.GetHandle() ? forResponse(chooser.GetHandle(), kResponseCancel) : nullptr;
    int x = 0, y = 0;
    if (!button || !WidgetMiddleOnScreen(button, x, y)) {
        ADD_FAILURE() << "no Cancel button";
        EndDialog(chooser, false);
        return;
    }
    wxUIActionSimulator sim;
    sim.MouseMove(x, y);
    PumpEvents(2);
    sim.MouseClick();
}

} // namespace

// Esc closes a box only where the box shows Cancel: on a box of Yes and No it does nothing, and
// the box waits for a button.
TEST_F(MainRoad, EscIsCancelWhereABoxHasCancelAndNothingElse)
{
    const struct {
        const char* sCase;
        unsigned type;
        bool bStays; ///< Esc does nothing, the box is answered No by its button
    } cases[] = {
        {"yes-no", plat::MB_YESNO | plat::MB_ICONEXCLAMATION, true},
        {"yes-no-default-no", plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2, true},
        {"yes-no-cancel", plat::MB_YESNOCANCEL | plat::MB_ICONEXCLAMATION, false},
        {"ok-cancel", plat::MB_OKCANCEL | plat::MB_ICONINFORMATION, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sCase);
        Later later;
        bool bStayed = false, bChecked = false;
        MessageBoxWalk walk([&](wxMessageDialog& box) {
            wxUIActionSimulator().Char(WXK_ESCAPE);
            later.Run([&] {
                bChecked = true;
                bStayed = StillShown(box);
                if (!bStayed)
                    return;
                Shot(std::string("esc-box-") + c.sCase);
                ClickBoxButton(box, "No");
            });
        });
        frame->Raise();
        PumpEvents();
        const int nAnswer = plat::Hooks().MessageBox("Keep the measurements?", c.type, 0);
        EXPECT_TRUE(WaitFor("the box looked at after Esc", [&] { return bChecked; }));
        EXPECT_EQ(bStayed, c.bStays);
        EXPECT_EQ(nAnswer, c.bStays ? plat::IDNO : plat::IDCANCEL);
    }
}

TEST_F(MainRoad, EscAtTheEndOfAnAnalysisKeepsTheResultAndACancelledSaveAsksAgain)
{
    const std::string table = tmp.File("grain.00D"), kept = tmp.File("grain-pca.11D");
    {
        CStdEditorDoc doc;
        doc.CreateGridData(4, 12, false);
        CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
        for (int32_t i = 1; i <= 12; ++i)
            for (int32_t j = 1; j <= 4; ++j)
                m->SetValue(float(i * j % 7) + 0.5f * float(j) + 0.1f * float(i), j, i, m->GetStartPln());
        ASSERT_TRUE(doc.OnSaveDocument(table));
        doc.PrepareClose();
    }
    ASSERT_TRUE(OpenInFront(table));
    ASSERT_NE(ActiveTable(), nullptr);

    const std::string kQuestion = "Do you want to save your PCA result?";
    Later later;
    std::string sFirst, sAgain;
    bool bStayedOnce = false, bStayedTwice = false, bCancelled = false;
    std::optional<MessageBoxWalk> again;
    std::optional<ModalAnswer> saveAgain;
    {
        ModalAnswer sheet("Principal Component Analysis", [&](wxDialog& d) {
            PumpEvents(5);
            ClickLabel(d, "OK");
        });
        // Esc on the finished run's progress: Close, which asks the question.
        ModalAnswer progress(
            "PCA Progress",
            [&](wxDialog&) {
                Shot("esc-pca-finished");
                wxUIActionSimulator().Char(WXK_ESCAPE);
            },
            &RunFinished);
        // Esc on the question, twice: the question stays; then Yes.
        MessageBoxWalk question([&](wxMessageDialog& box) {
            sFirst = box.GetMessage().utf8_string();
            Shot("esc-question");
            wxUIActionSimulator().Char(WXK_ESCAPE);
            later.Run([&] {
                bStayedOnce = StillShown(box);
                if (!bStayedOnce)
                    return;
                wxUIActionSimulator().Char(WXK_ESCAPE);
                later.Run([&] {
                    bStayedTwice = StillShown(box);
                    if (!bStayedTwice)
                        return;
                    Shot("esc-question-after-esc");
                    ClickBoxButton(box, "Yes");
                });
            });
        });
        // Save Result cancelled: the question again; Yes, and the file chosen.
        ModalAnswer save("Save Result", [&](wxDialog& d) {
            again.emplace([&](wxMessageDialog& box) {
                sAgain = box.GetMessage().utf8_string();
                Shot("esc-question-again");
                saveAgain.emplace("Save Result", [&](wxDialog&) {
                    PumpEvents(20);
                    Shot("esc-save-result-again");
                    TypeFilePath(kept);
                });
                ClickBoxButton(box, "Yes");
            });
            PumpEvents(20);
            Shot("esc-save-result");
            bCancelled = true;
            ClickChooserCancel(d);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "PCA..."}));
        EXPECT_TRUE(WaitFor("the run's progress answered", [&] { return progress.Done(); }));
        EXPECT_TRUE(WaitFor("the question answered", [&] { return question.Closed(); }));
        EXPECT_TRUE(WaitFor("Save Result cancelled", [&] { return save.Done(); }));
        EXPECT_TRUE(WaitFor("the result saved", [&] {
            return again && again->Closed() && saveAgain && saveAgain->Done() &&
                   std::filesystem::is_regular_file(kept);
        }));
    }
    PumpEvents(10);
    Shot("esc-result-saved");
    EXPECT_EQ(sFirst, kQuestion);
    EXPECT_TRUE(bStayedOnce) << "Esc answered the question No";
    EXPECT_TRUE(bStayedTwice);
    EXPECT_TRUE(bCancelled);
    EXPECT_EQ(sAgain, kQuestion) << "a cancelled Save Result let the result go";
    EXPECT_EQ(CKestStdFile::GetFileTypeCode(kept), FTC_RES_PCA) << kept;
    EXPECT_NE(ActiveTable(), nullptr);
}

} // namespace test
