// Return presses OK in every plot dialog of the Plot menu of a PCA, a PLS1 and an MLR result: each
// item chosen by its label, Return typed once the dialog shows, on every page of a dialog with
// tabs. A picture of each dialog's first page before Return (build/test-screens/plotdlgs-return-*.png).

#include "PlotSheetFixture.h"

#include "SelFixture.h"
#include "ViewerFixture.h"

#include "appcore/ProgramClasses.h"
#include "support/ui/UserWalk.h"
#include "ui/plotdlgs/PlotSheetWx.h"
#include "ui/viewer/ViewerWx.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>

namespace test {
namespace {

/// Waits for a modal dialog, shows page `nPage` of a sheet, types Return and tells how the dialog
/// ended: "OK", "Cancel", "open" (Return left it open; it is cancelled then) or "none" (no dialog
/// met while it ran).
class CReturnTyper : public wxTimer {
public:
    CReturnTyper(int nPage, std::string sShot) : m_nPage(nPage), m_sShot(std::move(sShot)) { Start(50); }
    void Notify() override
    {
        wxDialog* d = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dlg = dynamic_cast<wxDialog*>(w); dlg && dlg->IsShown() && dlg->IsModal())
                d = dlg;
        if (!d || m_pDialog)
            return; // none yet, or ended (the outcome was taken in the loop below)
        Stop();
        m_pDialog = d;
        const TestStep own;
        m_sTitle = d->GetTitle().utf8_string();
        // The window takes the keyboard as after a click on its title (no window manager here).
        d->Raise();
        PumpEvents(5);
        auto* sheet = dynamic_cast<CPlotSheetWnd*>(d);
        if (sheet && sheet->GetNotebook()) {
            m_nPages = static_cast<int>(sheet->GetNotebook()->GetPageCount());
            if (m_nPage < m_nPages && sheet->GetNotebook()->GetSelection() != m_nPage)
                ClickTab(*sheet->GetNotebook(),
                         sheet->GetNotebook()->GetPageText(size_t(m_nPage)).utf8_string());
            PumpEvents(10);
        }
        if (m_nPage == 0) {
            EXPECT_FALSE(SaveScreenshot("plotdlgs-return-" + m_sShot).empty());
        }
        wxUIActionSimulator().Char(WXK_RETURN);
        PumpUntil([d] { return !d->IsShown(); });
        if (d->IsShown()) {
            m_sOutcome = "open";
            d->EndModal(wxID_CANCEL);
        } else {
            m_sOutcome = d->GetReturnCode() == wxID_OK ? "OK" : "Cancel";
        }
    }
    std::string Outcome() const { return m_pDialog ? m_sOutcome : "none"; }
    const std::string& Title() const { return m_sTitle; }
    int Pages() const { return m_nPages; }

private:
    int m_nPage;
    std::string m_sShot;
    wxDialog* m_pDialog = nullptr;
    std::string m_sTitle, m_sOutcome;
    int m_nPages = 1;
    /// The dialog a command opens is expected until one was met.
    DialogsAnswered m_expected{[this](wxDialog&) { return m_pDialog == nullptr; }};
};

class ReturnKeyUiTest : public PlotSheetFixture {
protected:
    ReturnKeyUiTest() : PlotSheetFixture("plotdlgs-return-") {}

    bool Open(std::unique_ptr<CResData> result, const char* sName)
    {
        return OpenView(std::move(result), sName) != nullptr;
    }
    /// The visible labels of the Plot menu's commands (sub-menu items as "Menu/Item").
    std::vector<std::vector<std::string>> PlotItems()
    {
        std::vector<std::vector<std::string>> items;
        wxMenuBar* bar = frame->GetActiveChild() ? frame->GetActiveChild()->GetMenuBar() : nullptr;
        if (!bar)
            bar = frame->GetMenuBar();
        const int n = bar ? bar->FindMenu("Plot") : wxNOT_FOUND;
        if (n == wxNOT_FOUND)
            return items;
        std::function<void(wxMenu&, std::vector<std::string>)> walk = [&](wxMenu& m,
                                                                          std::vector<std::string> path) {
            for (wxMenuItem* it : m.GetMenuItems()) {
                if (it->IsSeparator())
                    continue;
                std::vector<std::string> p = path;
                p.push_back(VisibleLabel(it->GetItemLabel().utf8_string()));
                if (it->GetSubMenu())
                    walk(*it->GetSubMenu(), p);
                else
                    items.push_back(p);
            }
        };
        walk(*bar->GetMenu(size_t(n)), {"Plot"});
        return items;
    }
    /// Every dialog of the Plot menu on every page: the items whose Return did not press OK.
    std::vector<std::string> ReturnFailures(const std::string& sResult, int& nDialogs)
    {
        std::vector<std::string> failures;
        for (const std::vector<std::string>& path : PlotItems()) {
            std::string name = sResult;
            for (size_t k = 1; k < path.size(); ++k)
                name += "-" + path[k];
            for (char& c : name)
                if (c == ' ' || c == '/')
                    c = '_';
            for (int page = 0;; ++page) {
                CReturnTyper typer(page, name + "-" + std::to_string(page));
                if (!ChooseMenu(*frame, path))
                    break;
                // The command has run: a dialog it opened was answered inside it.
                PumpEvents(10);
                typer.Stop();
                if (typer.Outcome() == "none")
                    break;
                if (page == 0)
                    ++nDialogs;
                if (typer.Outcome() != "OK")
                    failures.push_back(sResult + " " + path.back() + " (\"" + typer.Title() + "\" page " +
                                       std::to_string(page + 1) + "): " + typer.Outcome());
                if (page + 1 >= typer.Pages())
                    break;
            }
        }
        return failures;
    }
};

} // namespace

TEST_F(ReturnKeyUiTest, ReturnPressesOkInEveryPlotDialogOfPcaPls1AndMlr)
{
    const struct {
        const char* sName;
        std::function<std::unique_ptr<CResData>()> make;
    } results[] = {
        {"pca", [] { return viewer_test::MakeOliveOilPca("", "", false, 4); }},
        {"pls1", [] { return psel_test::MakePls(1, false); }},
        {"mlr", [] { return psel_test::MakeMlr(); }},
    };
    for (const auto& r : results) {
        ASSERT_TRUE(Open(r.make(), r.sName)) << r.sName;
        int nDialogs = 0;
        const std::vector<std::string> failures = ReturnFailures(r.sName, nDialogs);
        EXPECT_GT(nDialogs, 0) << r.sName;
        std::string all;
        for (const std::string& f : failures)
            all += f + "\n";
        EXPECT_TRUE(failures.empty()) << all;
        hooks.AnswerNextBox(plat::IDNO); // the unsaved result goes unsaved
        frame->CloseAllChildFrames();
        PumpEvents(10);
    }
}

} // namespace test
