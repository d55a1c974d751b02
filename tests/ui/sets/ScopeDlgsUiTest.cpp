// The scope dialogs in the main window: View > Sample Statistics reached through the menu bar by
// its labels asks for the variable set in the scope dialog (with "&Define..." and the table's
// default), OK opens the statistics; Define of the PCA sheet offers and selects a new sample set,
// and the set editor it opens answers Help and F1 with the topic of sets.
// A PNG of each step goes to build/test-screens/.

#include "../shell/HelpWalk.h"
#include "../shell/ShellFixture.h"

#include "editing/QuickStatsEditorDoc.h"
#include "editing/StatsScope.h"
#include "editing/StdEditorDoc.h"
#include "setup/AnaDlgs.h"
#include "setup/AnaPCARegDlg.h"
#include "support/ui/UserWalk.h"
#include "ui/controls/ExtControls.h"
#include "ui/sets/ScopeDlgsWx.h"
#include "ui/sets/SetDialogsWx.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/setup/Sheet.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace test {
namespace {

/// The mnemonic of a label ("&Sample Statistics" 's'), 0 without one.
int Mnemonic(const wxString& sLabel)
{
    const int at = sLabel.Find('&');
    return at == wxNOT_FOUND || size_t(at) + 1 >= sLabel.size() ? 0 : int(wxTolower(sLabel[size_t(at) + 1]));
}

template <class T>
T* FindTop()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* p = dynamic_cast<T*>(w); p && p->IsShown())
            return p;
    return nullptr;
}

/// Acts on a top-level window of the type once it shows, from a timer (so also inside the modal
/// loop the window runs), which is expected until then; gives up after the wait limit.
template <class T>
class CWhenShown : public wxTimer {
public:
    explicit CWhenShown(std::function<void(T&)> act) : m_act(std::move(act)) { Start(50); }
    void Notify() override
    {
        if (T* w = FindTop<T>(); w && w->IsShown()) {
            Stop();
            m_bDone = true;
            m_expected.Release();
            const TestStep own;
            m_act(*w);
        } else if (std::chrono::steady_clock::now() > m_deadline) {
            Stop();
        }
    }
    bool IsDone() const { return m_bDone; }

private:
    std::function<void(T&)> m_act;
    std::chrono::steady_clock::time_point m_deadline = std::chrono::steady_clock::now() + kWaitLimit;
    bool m_bDone = false;
    DialogsAnswered m_expected{[](wxDialog& d) { return dynamic_cast<T*>(&d) != nullptr; }};
};

class ScopeDlgsUiTest : public ShellFixture {
protected:
    ScopeDlgsUiTest()
    {
        InstallScopeDialogsWx();
        InstallSetupSheetsWx();
    }
    ~ScopeDlgsUiTest() override
    {
        SetScopeDlgRunner({});
        SetSetEditorRunner({});
        CSheetModel::SetRunner({});
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
    }
    /// A saved table of 4 variables and 6 samples with a variable set "Acids" (2-3) as the
    /// default X-variable set.
    std::string TableFile(const std::string& name)
    {
        return SaveNewTable(name, 4, 6, [](CStdEditorDoc& doc) {
            CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
            for (int32_t i = 1; i <= 6; ++i)
                for (int32_t j = 1; j <= 4; ++j)
                    m->SetValue(float(std::sin(0.9 * i * j) + j + 0.3 * i), j, i, m->GetStartPln());
            auto acids = std::make_unique<CSet>("2-3");
            acids->SetSetType(SET_ANYVARS);
            acids->SetSetName("Acids");
            CSetList& vars = doc.GetRawData()->GetVarSets();
            vars.push_back(std::move(acids));
            doc.GetRawData()->SetDefXVarSet(int32_t(vars.size()));
        });
    }
    /// Opens menu `sMenu` of the menu bar and chooses its item `sItem` with the keyboard, both
    /// found by their visible labels.
    void ChooseMenuItem(const wxString& sMenu, const wxString& sItem)
    {
        frame->DoMenuUpdates();
        wxMenuBar* bar = frame->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        int nMenu = wxNOT_FOUND;
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            if (wxMenuItem::GetLabelText(bar->GetMenuLabel(i)) == sMenu)
                nMenu = int(i);
        ASSERT_NE(nMenu, wxNOT_FOUND) << sMenu;
        wxMenu* menu = bar->GetMenu(size_t(nMenu));
        wxMenuItem* pItem = nullptr;
        for (wxMenuItem* it : menu->GetMenuItems())
            if (it->GetItemLabelText() == sItem)
                pItem = it;
        ASSERT_NE(pItem, nullptr) << sItem;
        ASSERT_TRUE(pItem->IsEnabled()) << sItem;
        // The menu opens by its mnemonic; the item is reached with the arrow keys from the first
        // item (separators and disabled items are passed over) and chosen with Return.
        int nSteps = 0;
        for (wxMenuItem* it : menu->GetMenuItems()) {
            if (it == pItem)
                break;
            if (it->IsEnabled() && !it->IsSeparator())
                ++nSteps;
        }
        wxUIActionSimulator sim;
        sim.Char(Mnemonic(bar->GetMenuLabel(size_t(nMenu))), wxMOD_ALT);
        PumpEvents(10);
        sim.Char(WXK_HOME);
        for (int k = 0; k < nSteps; ++k)
            sim.Char(WXK_DOWN);
        PumpEvents(10);
        EXPECT_FALSE(SaveScreenshot("sets-menu-" + sMenu.utf8_string()).empty());
        sim.Char(WXK_RETURN);
    }
};

TEST_F(ScopeDlgsUiTest, ViewSampleStatisticsAsksThroughTheScopeDialog)
{
    ASSERT_NE(frame->OpenFile(TableFile("wine.00D")), nullptr);
    PumpEvents();
    frame->Raise();
    frame->SetFocus();
    PumpEvents();
    bool bAsked = false;
    CWhenShown<CScopeDlgWx> step([&](CScopeDlgWx& d) {
        CScopeDlgWx* dlg = &d;
        PumpEvents(5);
        bAsked = true;
        EXPECT_EQ(dlg->GetTitle(), "Sample Statistics");
        EXPECT_EQ(dlg->GetSamCombo(), nullptr);
        ASSERT_NE(dlg->GetVarCombo(), nullptr);
        EXPECT_EQ(dlg->GetVarCombo()->GetSelectedSetName(), "Acids");
        EXPECT_EQ(dlg->GetVarCombo()->GetCount(), 2u);
        wxWindow* define = dlg->FindWindow(ScopeDlgWindowId(IDC_SCOPE_DEFINE_VARSET));
        ASSERT_NE(define, nullptr);
        EXPECT_EQ(define->GetLabel(), "&Define...");
        EXPECT_FALSE(SaveScreenshot("sets-scope-dialog-sample-statistics").empty());
        int32_t nHelp = 0;
        SetScopeDlgHelp([&](int32_t n) { nHelp = n; });
        ClickButton(*dlg, wxID_HELP);
        SetScopeDlgHelp({});
        EXPECT_EQ(nHelp, HelpContextOfDialog(9015));
        ClickButton(*dlg, wxID_OK);
    });
    ChooseMenuItem("View", "Sample Statistics");
    PumpUntil([&] { return !shell->GetQuickStatsTemplate().GetDocuments().empty(); });
    ASSERT_TRUE(bAsked) << "no scope dialog";
    ASSERT_FALSE(shell->GetQuickStatsTemplate().GetDocuments().empty());
    PumpEvents(10);
    EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "wine - Sample Statistics");
    EXPECT_FALSE(SaveScreenshot("sets-sample-statistics-opened").empty());
    auto* stats =
        dynamic_cast<CQuickStatsEditorDoc*>(shell->GetQuickStatsTemplate().GetDocuments().front().get());
    ASSERT_NE(stats, nullptr);
    EXPECT_FALSE(stats->IsVarStats());
    // The chosen set is the scope the table keeps for its statistics.
    auto* table = dynamic_cast<CStdEditorDoc*>(stats->GetMotherDoc());
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->GetVarSet(STATS_VAR_SCOPE), nullptr);
    EXPECT_EQ(table->GetVarSet(STATS_VAR_SCOPE)->GetIntervalString(), "2-3");
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(ScopeDlgsUiTest, DefineOnThePcaSheetOffersAndSelectsTheNewSampleSet)
{
    ASSERT_NE(frame->OpenFile(TableFile("pca.00D")), nullptr);
    PumpEvents();
    frame->Raise();
    frame->SetFocus();
    PumpEvents();
    // The set editor's answer: a new sample set, the one the user ends on.
    std::vector<SSetEditorRequest> requests;
    SetSetEditorRunner([&](const SSetEditorRequest& r, SSetEditorAnswer& a) {
        requests.push_back(r);
        auto p = std::make_unique<CSet>("1-4");
        p->SetSetType(SET_ANYSAMS);
        p->SetSetName("Calibration");
        r.pScope->GetSamSets().push_back(std::move(p));
        a.bSetsChanged = true;
        a.sChosenSetName = "Calibration";
        return true;
    });
    bool bSeen = false;
    std::string sShown;
    CWhenShown<CAnaSheetWnd> step([&](CAnaSheetWnd& sheet) {
        PumpEvents(10);
        bSeen = true;
        wxWindow* define = sheet.FindControl(PAGE_SAMPLES, IDC_DEFINE);
        ASSERT_NE(define, nullptr);
        EXPECT_TRUE(define->IsEnabled());
        EXPECT_FALSE(SaveScreenshot("sets-pca-1-samples-page").empty());
        wxCommandEvent e(wxEVT_BUTTON, define->GetId());
        e.SetEventObject(define);
        define->GetEventHandler()->ProcessEvent(e);
        PumpEvents(10);
        auto* combo = dynamic_cast<CExtComboBox*>(sheet.FindControl(PAGE_SAMPLES, IDC_SET_COMBO));
        if (combo)
            sShown = combo->GetSelectedText();
        auto* model = dynamic_cast<CAnaDlgs*>(&sheet.GetModel());
        EXPECT_TRUE(model && model->GetSampleSet().GetIntervalString() == "1-4");
        EXPECT_FALSE(SaveScreenshot("sets-pca-2-new-set-selected").empty());
        ClickButton(sheet, wxID_CANCEL);
    });
    ChooseMenuItem("Task", "PCA...");
    PumpUntil([&] { return bSeen && FindTop<CAnaSheetWnd>() == nullptr; });
    ASSERT_TRUE(bSeen) << "no sheet";
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].nDefaultSetType, SET_ANYSAMS);
    EXPECT_EQ(requests[0].sDefaultSetName, "All Samples");
    EXPECT_EQ(sShown, "Calibration|[4]");
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(ScopeDlgsUiTest, TheSetEditorOfThePcaSheetOpensTheTopicOfSets)
{
    ASSERT_NE(frame->OpenFile(TableFile("sets.00D")), nullptr);
    PumpEvents();
    InstallSetDialogsWx();
    // As the program wires it: Help shows the book at the context.
    SetScopeDlgHelp([this](int32_t n) { frame->GetHelp().DisplayContext(n); });
    std::pair<std::string, std::string> pages;
    bool bEditor = false;
    {
        ModalAnswer sheet("Principal Component Analysis", [&](wxDialog& d) {
            auto* wnd = dynamic_cast<CAnaSheetWnd*>(&d);
            wxWindow* define = wnd ? wnd->FindControl(PAGE_SAMPLES, IDC_DEFINE) : nullptr;
            ASSERT_NE(define, nullptr);
            ModalAnswer editor("Set Editor", [&](wxDialog& e) {
                bEditor = true;
                pages = HelpOf(*frame, e, "sets-editor-help");
                ClickLabel(e, "Cancel");
            });
            EXPECT_TRUE(Click(*define));
            PumpUntil([&] { return editor.Done(); });
            ClickLabel(d, "Cancel");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "PCA..."}));
        PumpUntil([&] { return sheet.Done(); });
    }
    SetScopeDlgHelp({});
    ASSERT_TRUE(bEditor) << "no set editor";
    EXPECT_EQ(pages.first, "editor.html#sets") << "F1";
    EXPECT_EQ(pages.second, "editor.html#sets") << "Help";
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(ScopeDlgsUiTest, EscInAnOpenListClosesTheListOnly)
{
    ASSERT_NE(frame->OpenFile(TableFile("esc.00D")), nullptr);
    PumpEvents();
    bool bListOpened = false, bOpenAfterEsc = false, bListClosed = false;
    CWhenShown<CScopeDlgWx> step([&](CScopeDlgWx& dlg) {
        PumpEvents(5);
        CSetComboBox* combo = dlg.GetVarCombo();
        ASSERT_NE(combo, nullptr);
        // The list opens by a click on the combo's button, as a user opens it.
        wxUIActionSimulator sim;
        const wxRect r = combo->GetScreenRect();
        sim.MouseMove(r.GetRight() - combo->FromDIP(6), r.GetTop() + r.GetHeight() / 2);
        PumpEvents(5);
        sim.MouseClick();
        PumpUntil([&] { return combo->IsPopupShown(); });
        bListOpened = combo->IsPopupShown();
        EXPECT_FALSE(SaveScreenshot("sets-scope-dialog-list-open").empty());
        sim.Char(WXK_ESCAPE);
        PumpEvents(10);
        bOpenAfterEsc = dlg.IsShown() && dlg.IsModal();
        bListClosed = !combo->IsPopupShown();
        EXPECT_FALSE(SaveScreenshot("sets-scope-dialog-after-esc").empty());
        if (dlg.IsModal())
            ClickButton(dlg, wxID_CANCEL);
    });
    frame->Raise();
    PumpEvents();
    EXPECT_TRUE(frame->RunCommand(39059));
    PumpUntil([&] { return step.IsDone() && FindTop<CScopeDlgWx>() == nullptr; });
    EXPECT_TRUE(bListOpened);
    EXPECT_TRUE(bOpenAfterEsc) << "Esc in the open list closed the dialog";
    EXPECT_TRUE(bListClosed);
    EXPECT_TRUE(shell->GetQuickStatsTemplate().GetDocuments().empty());
}

} // namespace
} // namespace test
