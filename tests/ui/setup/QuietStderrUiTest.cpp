// What the toolkit writes to standard error while a person opens Task > Statistics... and a
// third tab in the main window, a saved result as the first document, or logs in to reopen the
// saved result the last run left open: nothing. The process's
// standard error goes to a file for the walk and GTK's warnings are counted; a warning of a
// widget drawn before it has its size ("Drawing a gadget with negative dimensions") or the
// toolkit's report of a pane that lost a focus it never had is a failure that quotes it.

#include "../shell/ShellFixture.h"

#include "../../setup/PredFixture.h"

#include "appcore/ProgramClasses.h"
#include "appcore/StartupContext.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/shell/ShellServices.h"
#include "ui/viewer/ViewerWx.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <wx/docmdi.h>

namespace test {
namespace {

/// Standard error (file descriptor 2) into a file of the test's folder while the object lives;
/// Text gives what arrived.
class StderrCapture {
public:
    explicit StderrCapture(const std::string& sFile) : m_sFile(sFile)
    {
        std::fflush(stderr);
        m_nSaved = ::dup(2);
        if (std::FILE* f = std::fopen(sFile.c_str(), "w")) {
            ::dup2(::fileno(f), 2);
            std::fclose(f);
        }
    }
    ~StderrCapture() { Restore(); }
    void Restore()
    {
        if (m_nSaved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_nSaved, 2);
        ::close(m_nSaved);
        m_nSaved = -1;
    }
    std::string Text()
    {
        Restore();
        std::ifstream in(m_sFile);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string m_sFile;
    int m_nSaved = -1;
};

class QuietStderrUiTest : public ShellFixture {
protected:
    // Results open as in the program: with their classes, plots and plot records registered.
    QuietStderrUiTest()
    {
        RegisterProgramClasses();
        InstallSetupSheetsWx();
    }
    ~QuietStderrUiTest() override { CSheetModel::SetRunner({}); }

    std::string Table(const std::string& name)
    {
        return SaveNewTable(name, 4, 12, [](CStdEditorDoc& doc) {
            CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
            for (int32_t i = 1; i <= 12; ++i)
                for (int32_t j = 1; j <= 4; ++j)
                    m->SetValue(float(j * 10 + (i * 7 + j) % 5), j, i, m->GetStartPln());
        });
    }
};

TEST_F(QuietStderrUiTest, StatisticsSheetAndThirdTabWriteNothingToStandardError)
{
    const std::string first = Table("first.00D"), second = Table("second.00D"), third = Table("third.00D");
    const int nWarnings = GtkWarningCount();
    StderrCapture capture(tmp.File("stderr.txt"));
    ASSERT_NE(frame->OpenFile(first), nullptr);
    PumpEvents(10);
    bool bShown = false;
    {
        ModalAnswer sheet("Statistics", [&](wxDialog& d) {
            PumpEvents(10);
            bShown = d.IsShown();
            SaveScreenshot("quiet-stderr-statistics");
            ClickLabel(d, "Cancel");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Statistics..."}));
        PumpUntil([&] { return sheet.Done(); });
    }
    EXPECT_TRUE(bShown);
    for (const std::string& p : {second, third}) {
        ASSERT_NE(frame->OpenFile(p), nullptr);
        PumpEvents(10);
    }
    EXPECT_EQ(frame->GetChildrenByActivation().size(), 3u);
    SaveScreenshot("quiet-stderr-third-tab");
    EXPECT_EQ(GtkWarningCount(), nWarnings);
    const std::string sErr = capture.Text();
    EXPECT_EQ(sErr.find("negative dimensions"), std::string::npos) << sErr;
    EXPECT_EQ(sErr, "");
}

TEST_F(QuietStderrUiTest, ASavedResultOpenedAsTheFirstDocumentWritesNothingToStandardError)
{
    // The viewer activates its first pane while its tab is still being made: the pane must not
    // take a keyboard focus then, which GTK takes back when the overview hides that pane.
    std::unique_ptr<CRawData> table = pred_test::MakeModelTable();
    const std::string model = tmp.File("fat.41D");
    ASSERT_TRUE(pred_test::SaveModel(*table, model, pred_test::SModelSpec{}));
    installed.Install(shell::SetResultsChooser, [&](wxWindow*, int, std::vector<std::string>& files) {
        files = {model};
        return shell::kResultsView;
    });
    const int nWarnings = GtkWarningCount();
    StderrCapture capture(tmp.File("stderr.txt"));
    ASSERT_TRUE(ChooseMenu(*frame, {"Results", "Regression..."}));
    PumpEvents(20);
    ASSERT_EQ(frame->GetChildrenByActivation().size(), 1u);
    auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
    EXPECT_NE(child ? dynamic_cast<CViewerWxView*>(child->GetView()) : nullptr, nullptr);
    SaveScreenshot("quiet-stderr-first-result");
    EXPECT_EQ(GtkWarningCount(), nWarnings);
    EXPECT_EQ(capture.Text(), "");
}

// The login reopens the result the user left open while the main window is still hidden: its
// panes ask nothing of the screen then.
TEST_F(QuietStderrUiTest, ALoginThatReopensASavedResultWritesNothingToStandardError)
{
    // The first run leaves a saved result open.
    std::unique_ptr<CRawData> table = pred_test::MakeModelTable();
    const std::string model = tmp.File("fat.41D");
    ASSERT_TRUE(pred_test::SaveModel(*table, model, pred_test::SModelSpec{}));
    ASSERT_NE(core->OpenViewerDocument(model), nullptr);
    PumpEvents(10);
    StopShell(core, shell, frame);
    // The login of the next run, as the program's start makes it.
    const int nWarnings = GtkWarningCount();
    StderrCapture capture(tmp.File("stderr.txt"));
    LoginShell(root, core, shell, frame);
    LoadStartupContext(*core, true);
    frame->InitialShowWindow();
    PumpEvents(20);
    ASSERT_EQ(frame->GetChildrenByActivation().size(), 1u);
    auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
    EXPECT_NE(child ? dynamic_cast<CViewerWxView*>(child->GetView()) : nullptr, nullptr);
    SaveScreenshot("quiet-stderr-login-reopens-result");
    EXPECT_EQ(GtkWarningCount(), nWarnings);
    EXPECT_EQ(capture.Text(), "");
}

} // namespace
} // namespace test
