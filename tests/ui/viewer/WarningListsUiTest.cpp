// The warning lists of a result on the screen: the outlier list sorted by clicks on its column
// heads, the recommendation list of a curve resolution, the text-warning dialog and the bar stepped
// with their buttons; a PNG of each goes to build/test-screens/.

#include "calc/CalibrationCalc.h"
#include "calc/McrCalc.h"
#include "support/ScriptedHooks.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/viewer/WarningListsWx.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace test {
namespace {

std::unique_ptr<CResPCACalc> PcaWithWarnings()
{
    auto c = std::make_unique<CResPCACalc>();
    c->Initialize();
    c->SetWarningsOn(true);
    c->SetWarningsInMemory(true);
    const int32_t rows[][5] = {{102, 4, -1, 2, 1}, {121, 1, 3, -1, 2}, {350, 7, 5, -1, 1}};
    float v = 3.5f;
    for (const auto& r : rows) {
        OBJWARNING w;
        w.nWarning = r[0];
        w.nSamNo = r[1];
        w.nVarNo = r[2];
        w.nVarNo2 = r[3];
        w.nExtra = r[4];
        w.fValue = v;
        w.fValue2 = 0;
        v -= 1.0f;
        c->AddObjWarning(&w);
    }
    return c;
}

/// The header row of a report list (the generic list's own child window), or null.
wxWindow* HeaderOf(wxListCtrl& list)
{
    // The generic report list has two children: the head row at the top and the rows below it.
    wxWindow* head = nullptr;
    for (wxWindow* c : list.GetChildren())
        if (c->GetPosition().y <= 2 && (!head || c->GetSize().GetHeight() < head->GetSize().GetHeight()))
            head = c;
    return head && head->GetSize().GetHeight() < list.GetSize().GetHeight() / 2 ? head : nullptr;
}

/// Clicks the head of column n of the list with the mouse.
void ClickHead(wxListCtrl& list, int n)
{
    wxWindow* head = HeaderOf(list);
    ASSERT_NE(head, nullptr);
    int x = 0;
    for (int c = 0; c < n; ++c)
        x += list.GetColumnWidth(c);
    wxUIActionSimulator sim;
    sim.MouseMove(head->ClientToScreen(wxPoint(x + 6, head->GetClientSize().GetHeight() / 2)));
    PumpEvents(3);
    sim.MouseClick();
    PumpEvents(5);
}

std::vector<std::string> Samples(wxListCtrl& list)
{
    std::vector<std::string> out;
    for (long i = 0; i < list.GetItemCount(); ++i)
        out.push_back(list.GetItemText(i, 1).utf8_string());
    return out;
}

} // namespace

TEST(WarningListsUi, TheOutlierListSortsByClicksOnItsColumnHeads)
{
    ScriptedHooks hooks;
    auto pca = PcaWithWarnings();
    ModalAnswer answer("Outlier List", [&](wxDialog& d) {
        auto* dlg = dynamic_cast<COutlierDlgWx*>(&d);
        ASSERT_NE(dlg, nullptr);
        wxListCtrl& l = *dlg->GetList();
        PumpEvents(5);
        EXPECT_EQ(l.GetColumnCount(), 7);
        EXPECT_EQ(l.GetItemCount(), 3);
        ClickHead(l, 0); // the first click on "PCs" sorts it descending
        EXPECT_EQ(Samples(l), (std::vector<std::string>{"1", "4", "7"}));
        ClickHead(l, 2); // "Vars" ascending: 2 (second variable), 3, 5
        EXPECT_EQ(Samples(l), (std::vector<std::string>{"4", "1", "7"}));
        EXPECT_FALSE(SaveScreenshot("viewer-outlier-list-sorted").empty());
        ClickLabel(d, "Close");
    });
    EXPECT_TRUE(ShowOutlierList(nullptr, pca.get(), "pca.11D", ""));
    EXPECT_TRUE(answer.Done());
}

TEST(WarningListsUi, TheRecommendationListShowsFourRows)
{
    ScriptedHooks hooks;
    CResMCRCalc mcr;
    mcr.Initialize();
    mcr.SetSensitivity(50);
    ModalAnswer answer("MCR Message List", [&](wxDialog& d) {
        auto* dlg = dynamic_cast<CMCRListDlgWx*>(&d);
        ASSERT_NE(dlg, nullptr);
        PumpEvents(5);
        EXPECT_EQ(dlg->GetList()->GetItemCount(), 4);
        EXPECT_EQ(dlg->GetList()->GetItemText(3, 1), "");
        EXPECT_EQ(dlg->GetList()->GetItemText(0, 1), "50");
        EXPECT_FALSE(SaveScreenshot("viewer-mcr-message-list").empty());
        ClickLabel(d, "Close");
    });
    CMCRListDlgWx dlg(nullptr, &mcr);
    dlg.ShowModal();
    EXPECT_TRUE(answer.Done());
}

TEST(WarningListsUi, TheBarAndTheDialogStepThroughTheTextWarnings)
{
    ScriptedHooks hooks;
    auto pca = PcaWithWarnings();
    ASSERT_EQ(pca->GetNumTextWarnings(), 3);
    // Neither the bar nor the dialog gives the toolkit a widget of no size.
    int nWarnings = GtkWarningCount();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Text warnings", wxDefaultPosition, wxSize(760, 220));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddStretchSpacer();
    auto* bar = new CTextWarnBarWx(frame);
    sizer->Add(bar, 0, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    bar->SetResData(pca.get(), 1, 1);
    frame->Layout();
    PumpEvents(5);
    auto* counter = dynamic_cast<wxStaticText*>(bar->FindWindow(1254));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->GetLabel(), "Warning 1 of 3");
    EXPECT_FALSE(bar->FindWindow(1256)->IsEnabled());
    EXPECT_TRUE(ClickLabel(*bar, ">>"));
    EXPECT_TRUE(ClickLabel(*bar, ">>"));
    PumpEvents(5);
    EXPECT_EQ(counter->GetLabel(), "Warning 3 of 3");
    EXPECT_FALSE(bar->FindWindow(1255)->IsEnabled());
    EXPECT_EQ(bar->GetCurWarning(pca.get(), 1), 3);
    EXPECT_FALSE(SaveScreenshot("viewer-text-warning-bar").empty());
    EXPECT_EQ(GtkWarningCount() - nWarnings, 0) << "the bar";
    nWarnings = GtkWarningCount();
    // A right click offers "&Close", which hides the bar.
    bool bClosed = false;
    bar->m_onClose = [&] {
        bClosed = true;
        bar->Hide();
    };
    PopupAnswer popup([&](wxMenu& m) { ChoosePopupItem(m, {"Close"}); });
    Click(*counter, 3);
    PumpUntil([&] { return popup.Done(); });
    PumpEvents(5);
    EXPECT_TRUE(bClosed);
    frame->Destroy();
    PumpEvents();

    CTextWarnings model;
    model.SetResData(pca.get(), 0, 1);
    ModalAnswer answer("Text Warning List", [&](wxDialog& d) {
        PumpEvents(5);
        EXPECT_FALSE(d.FindWindow(1256)->IsEnabled());
        EXPECT_TRUE(ClickLabel(d, "Next >>"));
        PumpEvents(3);
        EXPECT_EQ(dynamic_cast<wxStaticText*>(d.FindWindow(1254))->GetLabel(), "Warning 2 of 3");
        EXPECT_FALSE(SaveScreenshot("viewer-text-warning-dialog").empty());
        ClickLabel(d, "Close");
    });
    CTextWarnDlgWx dlg(nullptr, model);
    dlg.ShowModal();
    EXPECT_TRUE(answer.Done());
    EXPECT_EQ(GtkWarningCount() - nWarnings, 0) << "the dialog";
}

} // namespace test
