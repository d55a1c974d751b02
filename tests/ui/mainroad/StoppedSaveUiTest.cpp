// A table whose last save stopped between its files, opened by a user through File > Open...: the
// defaults file of the other save is named and left out, the leftovers of the stopped save go.

#include "MainRoad.h"
#include "tests/datatable/SmallTable.h"

#include "datatable/RawData.h"
#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "platform/SafeSave.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/shell/MainFrame.h"

#include <dlfcn.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <filesystem>
#include <functional>

namespace test {

namespace {

/// A table of cells 100 v + s in its scratch file.
std::unique_ptr<CRawData> Table(int nVars, int nSams)
{
    auto t = dt_test::NamedTable(nVars, nSams);
    dt_test::FillCells(*t, dt_test::Cell);
    return t;
}

/// Answers the next message box with its OK button: the box is the toolkit's own dialog (it runs
/// the toolkit's loop and has no windows of ours), so it is found through the modal-dialog hook and
/// answered through the toolkit's response function, looked up at run time so that no toolkit
/// header is needed. `step` runs first, with the box shown.
class CMessageBoxAnswer : public wxModalDialogHook, public wxTimer {
public:
    explicit CMessageBoxAnswer(std::function<void(wxMessageDialog&)> step) : m_step(std::move(step))
    {
        Register();
        Start(100);
    }
    ~CMessageBoxAnswer() override
    {
        Stop();
        Unregister();
        EXPECT_TRUE(m_bDone) << "no message box was shown";
    }
    int Enter(wxDialog* d) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(d); box && !m_bDone)
            m_pBox = box;
        return wxID_NONE;
    }
    void Exit(wxDialog* d) override
    {
        if (d == m_pBox)
            m_pBox = nullptr;
    }
    void Notify() override
    {
        if (!m_pBox || m_bDone || ++m_nTicks < 3) // the toolkit maps the box first
            return;
        m_bDone = true;
        m_step(*m_pBox);
        using Response = void (*)(void*, int);
        auto respond = reinterpret_cast<Response>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
        constexpr int kResponseOk = -5;
        if (respond)
            respond(m_pBox->GetHandle(), kResponseOk);
    }

private:
    std::function<void(wxMessageDialog&)> m_step;
    wxMessageDialog* m_pBox = nullptr;
    int m_nTicks = 0;
    bool m_bDone = false;
};

} // namespace

TEST_F(MainRoad, ATableSavedHalfwayOpensWithItsOwnRecordsAndANotice)
{
    // The table was saved with 4 variables; a later save with 6 stopped after its first rename.
    const std::string path = tmp.File("beans.00D");
    auto four = Table(4, 3);
    four->GetSamProps(2)->SetTestSampleCode(-1);
    four->SaveToFile(path);
    auto six = Table(6, 3);
    six->GetXVarProps(5)->SetKeptOut(true);
    plat::SetSaveStopPoint([](size_t n) { return n == 1; });
    EXPECT_THROW(six->SaveToFile(path), plat::SaveStopped);
    plat::SetSaveStopPoint({});
    auto leftovers = [&] {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
            n += plat::IsSaveLeftoverName(e.path().filename().string()) ? 1 : 0;
        return n;
    };
    ASSERT_GT(leftovers(), 0);

    std::string notice;
    {
        ModalAnswer open("Open File", [&](wxDialog&) { TypeFilePath(path); });
        CMessageBoxAnswer box([&](wxMessageDialog& d) {
            notice = d.GetMessage().utf8_string();
            Shot("stopped-save-notice");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Open..."}));
        PumpUntil([&] { return ActiveTable() != nullptr; });
    }
    EXPECT_NE(notice.find(tmp.File("beans.00P")), std::string::npos) << notice;
    CStdEditorDoc* table = ActiveTable();
    ASSERT_NE(table, nullptr);
    Shot("stopped-save-opened");
    EXPECT_EQ(VariableNames(*table), (std::vector<std::string>{"V1", "V2", "V3", "V4", "V5", "V6"}));
    EXPECT_EQ(CellValue(*table, 6, 3), 603.0f);
    EXPECT_EQ(leftovers(), 0);
}

} // namespace test
