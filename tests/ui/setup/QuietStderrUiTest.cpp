// What the toolkit writes to standard error while a person opens Task > Statistics... and a
// third tab in the main window: nothing. The process's standard error goes to a file for the
// walk and GTK's warnings are counted; a warning of a widget drawn before it has its size
// ("Drawing a gadget with negative dimensions") is a failure that quotes it.

#include "../shell/ShellFixture.h"

#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/setup/AnaSheetWnd.h"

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
    QuietStderrUiTest() { InstallSetupSheetsWx(); }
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

} // namespace
} // namespace test
