/*
 * Exercises the tabbed sheet frame by building small sheets and checking which pages get filled,
 * which control an id yields and what a refused field does to a tab change or OK. The sheets
 * record what the frame calls on them, and the tests compare those records with the expected
 * order. Where a window is modal, the driving code is queued on the event loop first, because the
 * call that opens the window blocks until it closes. Message boxes are read back from the scripted
 * hooks that a test creates before its sheet.
 */
#include "ui/setup/Sheet.h"
#include "ui/setup/SheetTemplates.h"

#include "support/ScriptedHooks.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <deque>
#include <functional>
#include <map>

namespace test {
namespace {

enum { kSetCombo = 1155, kDefine = 1156, kKeepOut = 1158, kNumPCs = 1042 };

/// A sheet of two set pages (ids 1 and 10) with a keep-out field on each and a component count
/// in the part that stays visible.
class CTestSheet : public CSheet {
public:
    CTestSheet() : CSheet("Test Sheet")
    {
        AddPage(1, "X-Variables");
        AddPage(10, "Samples");
        // Both sets are in place before any page is filled, because OnInitPage hands out their
        // addresses and copies one into the combo.
        sets[1] = CSet("1-8");
        sets[1].SetSetName("All Variables");
        sets[10] = CSet("1-30");
        sets[10].SetSetName("All Samples");
    }
    void CreateMainControls(wxBoxSizer* pSizer) override
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, "Number of PCs:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        numPCs = new CNumEdit(this, kNumPCs, 1, 7);
        numPCs->SetLong(7);
        row->Add(numPCs, 0);
        pSizer->Add(row, 0, wxALL, 8);
    }
    void OnInitPage(int nPageId) override
    {
        // The first call creates the entry at 0 and makes it 1, so a page that was never filled
        // has no entry at all.
        ++inits[nPageId];
        CPage* p = GetPageById(nPageId);
        auto* s = new wxFlexGridSizer(2, 6, 6);
        s->Add(new wxStaticText(p, wxID_ANY, "Set:"), 0, wxALIGN_CENTER_VERTICAL);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* combo = new CSetComboBox(p, kSetCombo, wxDefaultPosition, wxSize(240, -1));
        row->Add(combo, 1);
        auto* define = new wxButton(p, kDefine, "&Define...");
        define->Enable(false);
        row->Add(define, 0, wxLEFT, 6);
        s->Add(row, 1, wxEXPAND);
        s->Add(new wxStaticText(p, wxID_ANY, "Keep out of calculation:"), 0, wxALIGN_CENTER_VERTICAL);
        // The edit is given pointers into the map, not copies. A std::map keeps its elements at
        // fixed addresses, so filling another page later does not move them; a vector would not
        // give that guarantee.
        auto* keep = new CSetEdit(p, kKeepOut, &sets[nPageId], &sets[nPageId], true, wxDefaultPosition,
                                  wxSize(240, -1));
        s->Add(keep, 1, wxEXPAND);
        s->AddGrowableCol(1);
        auto* outer = new wxBoxSizer(wxVERTICAL);
        outer->Add(s, 1, wxEXPAND | wxALL, 10);
        p->SetSizer(outer);
        combo->InitColumns();
        combo->AddSet(sets[nPageId], 1);
        combo->SetSelection(0);
    }
    void OnActivatePage(int nPageId, bool bFirst) override { activations.emplace_back(nPageId, bFirst); }
    // Null when the page has not been filled yet, so callers that dereference the result must have
    // shown or loaded the page first.
    CSetEdit* KeepOut(int nPageId) const { return dynamic_cast<CSetEdit*>(GetControl(kKeepOut, nPageId)); }

    std::map<int, CSet> sets;
    std::map<int, int> inits;
    std::vector<std::pair<int, bool>> activations;
    CNumEdit* numPCs = nullptr;
};

/// Runs the steps one after the other inside the modal loop of the sheet, letting events settle
/// between them.
void RunSteps(std::deque<std::function<void()>> steps)
{
    if (steps.empty())
        return;
    // The lambda owns the remaining steps and is mutable because it takes the front one out of its
    // own copy.
    wxTheApp->CallAfter([steps = std::move(steps)]() mutable {
        PumpEvents(5);
        // Moved out before the pop, so the function and what it captured stay alive while it runs.
        auto step = std::move(steps.front());
        steps.pop_front();
        step();
        // Queued after the step has returned, so two steps cannot overlap; the recursion ends with
        // the empty deque.
        RunSteps(std::move(steps));
    });
}

TEST(SheetFrame, PagesAreFilledWhenFirstShownAndIdsRepeat)
{
    ScriptedHooks hooks;
    CTestSheet sheet;
    ASSERT_TRUE(sheet.Create());
    sheet.Show();
    PumpEvents();
    EXPECT_EQ(sheet.inits[1], 1);
    // Asked with count(), because operator[] would insert page 10 and make later counts
    // meaningless.
    EXPECT_EQ(sheet.inits.count(10), 0u);
    EXPECT_EQ(sheet.GetControl(kKeepOut, 10), nullptr);
    EXPECT_NE(sheet.GetControl(kKeepOut, 1), nullptr);
    EXPECT_EQ(sheet.GetControl(kKeepOut, 0), sheet.GetControl(kKeepOut, 1)); // the active page's
    EXPECT_EQ(sheet.GetControl(kNumPCs, 0), sheet.numPCs);                   // the sheet's own
    EXPECT_EQ(sheet.GetControl(kNumPCs, 1), nullptr);

    sheet.LoadPage(10);
    EXPECT_EQ(sheet.inits[10], 1);
    EXPECT_EQ(sheet.GetActivePageId(), 1); // the visible page is unchanged
    EXPECT_EQ(sheet.GetCurPageId(), 10);
    ASSERT_NE(sheet.GetControl(kKeepOut, 10), nullptr);
    EXPECT_NE(sheet.GetControl(kKeepOut, 10), sheet.GetControl(kKeepOut, 1));
    // Showing the sheet gives {1, true}. Loading page 10 gives two calls, {10, true} as it is
    // filled and then {10, false}, although page 1 stays the visible one.
    EXPECT_EQ(sheet.activations, (std::vector<std::pair<int, bool>>{{1, true}, {10, true}, {10, false}}));

    EXPECT_TRUE(sheet.SetActivePage(10));
    EXPECT_EQ(sheet.GetActivePageId(), 10);
    // Still 1: making a loaded page visible activates it again but does not build its controls a
    // second time.
    EXPECT_EQ(sheet.inits[10], 1);
    EXPECT_EQ(sheet.activations.back(), (std::pair<int, bool>{10, false}));
    sheet.Hide();
}

TEST(SheetFrame, AnInvalidKeepOutKeepsTheTabAndOkRunsTheCheck)
{
    ScriptedHooks hooks;
    CTestSheet sheet;
    int rc = -1;
    std::vector<std::string> shots;
    RunSteps({
        [&] {
            shots.push_back(SaveScreenshot("sheet-1-opened"));
            CSetEdit* keep = sheet.KeepOut(1);
            keep->SetFocus();
            keep->ChangeValue("1-5;8");
        },
        [&] {
            // A tab change as a click makes it.
            sheet.GetNotebook()->SetSelection(1);
        },
        [&] {
            PumpEvents(10);
            shots.push_back(SaveScreenshot("sheet-2-refused-tab"));
            EXPECT_EQ(sheet.GetActivePageId(), 1);
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, "Syntax error:\n1-5;8");
            EXPECT_EQ(wxWindow::FindFocus(), sheet.KeepOut(1));
            EXPECT_EQ(sheet.inits.count(10), 0u);
            sheet.KeepOut(1)->ChangeValue("2-3");
            // The notebook counts tabs from 0 in the order of AddPage, so index 1 is the page with
            // id 10.
            sheet.GetNotebook()->SetSelection(1);
        },
        [&] {
            PumpEvents(10);
            EXPECT_EQ(sheet.GetActivePageId(), 10);
            EXPECT_EQ(sheet.inits[10], 1);
            shots.push_back(SaveScreenshot("sheet-3-samples-page"));
            // OK with a refused field leaves the sheet open.
            sheet.KeepOut(10)->SetFocus();
            sheet.KeepOut(10)->ChangeValue("x");
        },
        [&] {
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            // ProcessEvent runs the OK handler before it returns, so the refusal has already
            // happened when the next step looks.
            sheet.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
        },
        [&] {
            EXPECT_TRUE(sheet.IsModal());
            // The boxes add up over the whole test: one from the refused tab change, the second
            // from OK with "x".
            EXPECT_EQ(hooks.boxes.size(), 2u);
            sheet.KeepOut(10)->ChangeValue("4-6");
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            sheet.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
        },
    });
    // The steps were queued beforehand because this call returns only once the last of them has
    // pressed OK with a valid field.
    rc = sheet.ShowModal();
    EXPECT_EQ(rc, wxID_OK);
    EXPECT_EQ(sheet.KeepOut(10)->GetInterval(), "4-6");
    EXPECT_EQ(sheet.KeepOut(1)->GetInterval(), "2-3");
    for (const std::string& s : shots)
        EXPECT_FALSE(s.empty());
}

/// The PCA sheet's templates: its own part below the tabs, the samples and variables pages.
class CTemplateSheet : public CSheet {
public:
    CTemplateSheet(int nMain) : CSheet("Template"), m_nMain(nMain)
    {
        AddPage(10, "Samples");
        AddPage(1, "Variables");
    }
    void CreateMainControls(wxBoxSizer* pSizer) override
    {
        // The found template is dereferenced, so nMain has to be a known id; an unknown one such
        // as 4711 yields null.
        main = BuildTemplate(*FindSheetTemplate(m_nMain), this, pSizer);
    }
    void OnInitPage(int nPageId) override
    {
        CPage* p = GetPageById(nPageId);
        auto* s = new wxBoxSizer(wxVERTICAL);
        pages[nPageId] = BuildTemplate(*FindSheetTemplate(nPageId == 10 ? 10112 : 10110), p, s);
        p->SetSizer(s);
    }
    int m_nMain;
    SBuiltTemplate main;
    std::map<int, SBuiltTemplate> pages;
};

TEST(SheetFrame, TemplatesMakeTheirControls)
{
    // One main template with the ids it must create and some ids that belong to other templates
    // and must be missing.
    struct Case {
        int nMain;
        std::vector<int> ids;
        std::vector<int> absent;
    };
    const Case cases[] = {
        {10001,
         {1021, 1049, 1034, 1287, 1288, 1298, 1303, 1305, 1042, 1307, 1161, 1054, 1162, 1235},
         {1232, 1186}},
        {10002, {1021, 1049, 1034, 1232, 1023}, {1042, 1287}},
        {10003, {1186, 1185, 1035, 1187, 1042, 1307}, {1023}},
        {10004, {1186, 1232, 1023}, {1042}},
    };
    for (const Case& c : cases) {
        CTemplateSheet sheet(c.nMain);
        ASSERT_TRUE(sheet.Create());
        for (int id : c.ids)
            EXPECT_NE(sheet.GetControl(id, 0), nullptr) << c.nMain << " " << id;
        for (int id : c.absent)
            EXPECT_EQ(sheet.GetControl(id, 0), nullptr) << c.nMain << " " << id;
        // Page 10 was added first and is already filled after Create, without Show. The variables
        // page needs LoadPage before its 1290 exists.
        EXPECT_NE(sheet.GetControl(1294, 10), nullptr);
        EXPECT_EQ(sheet.GetControl(1290, 10), nullptr);
        sheet.LoadPage(1);
        EXPECT_NE(sheet.GetControl(1290, 1), nullptr);
        // The same id lives on both pages, so the page argument must select between two different
        // windows.
        EXPECT_NE(sheet.GetControl(1158, 1), sheet.GetControl(1158, 10));
        if (c.nMain == 10001) {
            sheet.Show();
            PumpEvents();
            EXPECT_FALSE(SaveScreenshot("sheet-pca-template").empty());
            sheet.SetActivePage(1);
            PumpEvents();
            EXPECT_FALSE(SaveScreenshot("sheet-pca-template-variables").empty());
            sheet.Hide();
        }
    }
    EXPECT_EQ(FindSheetTemplate(4711), nullptr);
}

TEST(SheetFrame, LeverageNoticeStaysAwayOnceTicked)
{
    // The accessor returns a reference to a flag that outlives the dialog, so it is cleared here
    // for a known start and again at the end for the tests that follow.
    CLeverageCorrectionDlg::DontShowFlag() = false;
    int shown = 0;
    wxTheApp->CallAfter([&] {
        PumpEvents(5);
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<CLeverageCorrectionDlg*>(w); d && d->IsModal()) {
                ++shown;
                SaveScreenshot("sheet-leverage-notice");
                wxCommandEvent click(wxEVT_CHECKBOX, 1308);
                // In wxWidgets SetValue sends no event, so the click is sent by hand, and after
                // the value, so that the handler sees a ticked box.
                d->GetCheckBox()->SetValue(true);
                d->GetCheckBox()->GetEventHandler()->ProcessEvent(click);
                d->EndModal(wxID_OK);
            }
    });
    CLeverageCorrectionDlg::ShowIfWanted();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(CLeverageCorrectionDlg::DontShowFlag());
    // Nothing is queued to close a second dialog, so a notice that opened here would hold up the
    // test.
    CLeverageCorrectionDlg::ShowIfWanted(); // returns at once
    CLeverageCorrectionDlg::DontShowFlag() = false;
}

} // namespace
} // namespace test
