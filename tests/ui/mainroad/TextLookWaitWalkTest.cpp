// A large text whose numbers leave the decimal sign open, imported with File > Import > ASCII... in
// the program as its main starts it: the look that reads the whole text for its sign shows the
// "Please Wait" box naming the file while the main window holds its input; Escape stops it and
// nothing is imported or asked, and a key pressed meanwhile (Alt+P, which answers the question
// "Decimal point") answers no question: the question of the sign comes after the look and waits for
// its own answer. A PNG of each step goes to build/test-screens/.

#include "MainRoad.h"

#include "editing/StdEditorDoc.h"
#include "support/ui/MessageBoxWalk.h"
#include "support/ui/UiTest.h"
#include "ui/shell/LibraryWaitWx.h"
#include "ui/shell/MainFrame.h"

#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace test {
namespace {

/// Writes 8,000 lines of 1,000 items (40 MB), counts with a point between thousands (1.234) in
/// every other line and whole numbers (999) between them: nothing settles the sign, and the look
/// reads to the end before it asks.
void WriteCounts(const std::string& sPath)
{
    std::string a, b;
    for (int j = 0; j < 1000; ++j) {
        a += j ? "\t1.234" : "1.234";
        b += j ? "\t999" : "999";
    }
    std::ofstream out(sPath, std::ios::binary);
    for (int i = 0; i < 4000; ++i)
        out << a << '\n' << b << '\n';
}

class TextLookWaitWalk : public MainRoad {
protected:
    /// File > Import > ASCII... of `sPath` with the dialog as it proposes, OK clicked and then the
    /// keys `afterOK` pressed at once (0: none); `onWait` runs while the wait box shows (its text in
    /// *pText, whether the main window held its input in *pbHeld).
    void Import(const std::string& sPath, const std::string& sShot, char afterOK,
                const std::function<void(wxDialog&)>& onWait, std::string* pText, bool* pbHeld)
    {
        ModalAnswer file("Import", [&](wxDialog&) { TypeFilePath(sPath); });
        ModalAnswer options("Import ASCII", [&](wxDialog& d) {
            PumpEvents(5);
            Shot(sShot + "-options");
            ClickLabel(d, "OK");
            if (afterOK)
                wxUIActionSimulator().Char(afterOK, wxMOD_ALT);
        });
        ModalAnswer wait(CLibraryWaitBox::kCaption, [&](wxDialog& d) {
            PumpEvents(3);
            for (wxWindow* w : d.GetChildren())
                if (auto* t = dynamic_cast<wxStaticText*>(w))
                    *pText = t->GetLabel().utf8_string();
            *pbHeld = !frame->IsEnabled();
            Shot(sShot + "-wait");
            onWait(d);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "ASCII..."}));
        PumpUntil([&] { return wait.Done(); });
        PumpEvents(10);
    }
};

} // namespace

TEST_F(TextLookWaitWalk, EscapeStopsTheLookAndKeysMeanwhileAnswerNoQuestion)
{
    const std::string path = tmp.File("counts.txt");
    WriteCounts(path);
    const std::string sWaitText = "Reading the whole text for its decimal sign:\n" + path;

    // The main window's idle work, counted while the wait box shows and after it: the look's
    // pumps hold it (a large table's tool bar states cost each pump many times its read).
    int nIdleInWait = 0, nIdleAfter = 0;
    const auto countIdle = [&](wxIdleEvent& e) {
        e.Skip();
        const bool bWait = std::any_of(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), [](wxWindow* w) {
            return dynamic_cast<CLibraryWaitBox*>(w) && w->IsShown();
        });
        ++(bWait ? nIdleInWait : nIdleAfter);
    };
    frame->Bind(wxEVT_IDLE, countIdle);

    // Escape while the box shows: the look stops, nothing is asked (a box would fail the walk) and
    // no table opens.
    std::string text;
    bool bHeld = false;
    Import(
        path, "look-escape", 0,
        [&](wxDialog& d) {
            d.SetFocus();
            PumpEvents(3);
            wxUIActionSimulator().Char(WXK_ESCAPE);
            PumpEvents(10);
        },
        &text, &bHeld);
    EXPECT_EQ(text, sWaitText);
    EXPECT_TRUE(bHeld);
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_EQ(ActiveTable(), nullptr);
    Shot("look-escape-stopped");
    frame->Unbind(wxEVT_IDLE, countIdle);
    EXPECT_EQ(nIdleInWait, 0);
    EXPECT_GT(nIdleAfter, 0);

    // Alt+P, the mnemonic of the question's "Decimal point", pressed right after OK and again during
    // the look: the question shows after it unanswered, and Alt+P pressed then answers it.
    bool bAsked = false;
    {
        MessageBoxWalk question([&](wxMessageDialog& box) {
            bAsked = true;
            EXPECT_NE(box.GetMessage().utf8_string().find("Which is the decimal sign of the text?"),
                      std::string::npos);
            Shot("look-question");
            wxUIActionSimulator().Char('p', wxMOD_ALT);
        });
        Import(
            path, "look-keys", 'p',
            [&](wxDialog& d) {
                d.SetFocus();
                PumpEvents(3);
                wxUIActionSimulator().Char('p', wxMOD_ALT);
                PumpEvents(10);
            },
            &text, &bHeld);
        PumpUntil([&] { return ActiveTable() != nullptr; });
    }
    EXPECT_TRUE(bAsked);
    CStdEditorDoc* table = ActiveTable();
    ASSERT_NE(table, nullptr);
    PumpEvents(10);
    Shot("look-keys-imported");
    EXPECT_EQ(CellValue(*table, 1, 1), 1.234f);
    EXPECT_EQ(CellValue(*table, 1000, 2), 999.0f);
}

} // namespace test
