// Help in the analysis set-up sheets as a person meets it: Task > MCR..., Task > Classify...,
// Task > Clustering... and Task > Statistics... each open their sheet with a Help button, and
// F1 and the button open the help book at the sheet's topic; the "Sample Subgrouping" dialog of
// the statistics has its own. A PNG of each book goes to build/test-screens/.

#include "../shell/ShellFixture.h"

#include "matrix/VarLevel.h"
#include "setup/StatDlg.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "tests/ui/PollTimer.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/setup/Sheet.h"
#include "ui/setup/StatSheetsWx.h"

#include <gtest/gtest.h>
#include <string>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/uiaction.h>

namespace test {
namespace {

class SheetHelpUiTest : public ShellFixture {
protected:
    SheetHelpUiTest()
    {
        InstallSetupSheetsWx();
        // As the program wires it: Help shows the book at the context.
        SetSheetHelp([this](int32_t n) { frame->GetHelp().DisplayContext(n); });
    }
    ~SheetHelpUiTest() override
    {
        SetSheetHelp({});
        CSheetModel::SetRunner({});
    }

    /// 12 samples of four measured variables and two category variables ("Feed", two levels;
    /// "Site", three).
    std::string TableFile()
    {
        return SaveNewTable("help.00D", 6, 12, [](CStdEditorDoc& doc) {
            CRawData* t = doc.GetRawData();
            CMatrix* m = t->GetRawDataMatrix();
            for (int32_t i = 1; i <= 12; ++i) {
                for (int32_t j = 1; j <= 4; ++j)
                    m->SetValue(float(j * 10 + (i * 7 + j) % 5 + 0.1 * i), j, i, m->GetStartPln());
                m->SetValue(float((i - 1) % 2), 5, i, m->GetStartPln());
                m->SetValue(float((i - 1) % 3), 6, i, m->GetStartPln());
            }
            const std::pair<int, std::vector<const char*>> cats[] = {{4, {"Hay", "Grain"}},
                                                                     {5, {"North", "East", "South"}}};
            for (const auto& [v, levels] : cats) {
                CVarProps& vp = *t->GetVarPropsList()[size_t(v)];
                vp.SetDataType(DT_CATEGORY);
                vp.SetVarLevelType(levels.size() == 2 ? VL_TWO_LEVEL : VL_N_LEVEL);
                for (const char* l : levels)
                    vp.GetLevels().push_back(std::make_unique<CVarLevelCat>(l));
            }
        });
    }

    /// Runs `open` (a click or a key that asks for help) and gives the page and anchor the book
    /// then shows ("" when it did not open), with a picture of the screen; the book is closed
    /// again.
    std::string PageOfHelp(const std::function<void()>& open, const std::string& sShot)
    {
        std::string page;
        // Over a modal dialog the book's window holds the input until it closes.
        CPoll book([&] {
            wxHtmlHelpController* h = frame->GetHelp().GetController();
            if (!h || !h->GetFrame() || !h->GetFrame()->IsShown() || !h->GetHelpWindow())
                return false;
            wxHtmlWindow* html = h->GetHelpWindow()->GetHtmlWindow();
            page = (html->GetOpenedPage().AfterLast(':').AfterLast('/') + "#" + html->GetOpenedAnchor())
                       .utf8_string();
            SaveScreenshot(sShot);
            h->GetFrame()->Close();
            return true;
        });
        open();
        PumpUntil([&] { return book.bDone; });
        PumpEvents(5);
        return page;
    }

    /// In the open dialog `d`: F1 with the keyboard in its first field, then its Help button;
    /// the pages each opened.
    std::pair<std::string, std::string> HelpOf(wxDialog& d, const std::string& sShot)
    {
        PumpEvents(5);
        std::pair<std::string, std::string> pages;
        wxWindow* help = d.FindWindow(wxID_HELP);
        EXPECT_NE(help, nullptr) << d.GetTitle();
        if (!help)
            return pages;
        EXPECT_TRUE(help->IsShownOnScreen());
        EXPECT_EQ(VisibleLabel(help->GetLabel().utf8_string()), "Help");
        pages.first = PageOfHelp(
            [&] {
                d.Raise();
                PumpEvents(3);
                wxUIActionSimulator().Char(WXK_F1);
            },
            sShot + "-f1");
        pages.second = PageOfHelp([&] { Click(*help); }, sShot + "-button");
        return pages;
    }
};

TEST_F(SheetHelpUiTest, TheSheetsOfCurveResolutionClassificationClusteringAndStatisticsOpenTheirTopics)
{
    DialogWatchdog watchdog(90000);
    ASSERT_NE(frame->OpenFile(TableFile()), nullptr);
    PumpEvents();
    const struct {
        const char* sMenu;
        const char* sTitle;
        const char* sPage;
        const char* sShot;
    } sheets[] = {
        {"MCR...", "Multivariate Curve Resolution (MCR)", "analyses.html#mcr", "sheet-help-mcr"},
        {"Classify...", "Classification", "analyses.html#classification", "sheet-help-classify"},
        {"Clustering...", "Clustering - KMeans", "analyses.html#clustering", "sheet-help-clustering"},
        {"Statistics...", "Statistics", "analyses.html#statistics", "sheet-help-statistics"}};
    for (const auto& s : sheets) {
        std::pair<std::string, std::string> pages, subgroups;
        {
            ModalAnswer sheet(s.sTitle, [&](wxDialog& d) {
                pages = HelpOf(d, s.sShot);
                if (std::string(s.sMenu) == "Statistics...") {
                    auto* wnd = dynamic_cast<CAnaSheetWnd*>(&d);
                    wxWindow* define = wnd ? wnd->FindControl(PAGE_SAMPLES, IDC_DEFINE_GROUPS) : nullptr;
                    ASSERT_NE(define, nullptr);
                    ModalAnswer groups("Sample Subgrouping", [&](wxDialog& g) {
                        subgroups = HelpOf(g, "sheet-help-subgrouping");
                        ClickLabel(g, "Cancel");
                    });
                    EXPECT_TRUE(Click(*define));
                    PumpUntil([&] { return groups.Done(); });
                }
                ClickLabel(d, "Cancel");
            });
            ASSERT_TRUE(ChooseMenu(*frame, {"Task", s.sMenu}));
            PumpUntil([&] { return sheet.Done(); });
        }
        EXPECT_EQ(pages.first, s.sPage) << s.sMenu << ": F1";
        EXPECT_EQ(pages.second, s.sPage) << s.sMenu << ": Help";
        if (std::string(s.sMenu) == "Statistics...") {
            EXPECT_EQ(subgroups.first, "analyses.html#subgroups") << "Sample Subgrouping: F1";
            EXPECT_EQ(subgroups.second, "analyses.html#subgroups") << "Sample Subgrouping: Help";
        }
    }
    EXPECT_TRUE(hooks.boxes.empty());
}

} // namespace
} // namespace test
