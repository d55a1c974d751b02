#pragma once
// Steps of the design wizard walks: the sheet's title, the page it shows, a radio choice on that
// page, Next up to a given page or through several, the build-mode page answered, variables added
// in their dialog, a row of a page's list clicked, the texts of the pages and of the advice that
// follows Finish, Finish pressed and the tab it makes, and a saved fraction to start from.

#include "datatable/RawDesignData.h"
#include "design/BaseDesign.h"
#include "design/DesignDlgs.h"
#include "editing/StdEditorDoc.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "tests/design/RecordFixture.h"
#include "ui/controls/ExtControls.h"
#include "ui/shell/MainFrame.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/wizard.h>

namespace test {

inline std::string Title(wxWindow& w)
{
    auto* t = dynamic_cast<wxTopLevelWindow*>(&w);
    return std::string((t ? t->GetTitle() : w.GetLabel()).utf8_str());
}

/// The page the wizard shows: labels of the other pages are never matched.
inline wxWindow& Page(wxDialog& w)
{
    auto* wiz = dynamic_cast<wxWizard*>(&w);
    wxWindow* p = wiz ? wiz->GetCurrentPage() : nullptr;
    return p ? *p : w;
}

/// The text of the shown page's Information pane.
inline std::string InfoText(wxDialog& w)
{
    auto* t = dynamic_cast<wxTextCtrl*>(Page(w).FindWindow(1010));
    return t ? std::string(t->GetValue().utf8_str()) : std::string("(no pane)");
}

/// Waits until the shown page's Information pane reads `sWant` (it follows a choice or a typed
/// field once the field has settled); the failure names what it read.
inline ::testing::AssertionResult InfoBecomes(wxDialog& w, const std::string& sWant)
{
    return Becomes(
        "the Information pane", [&] { return InfoText(w); }, sWant);
}

/// Clicks a radio button of the shown page until it is on (within the wait limit): a sheet that has
/// just opened may still be moving to its place, and a click there misses.
inline bool ChooseOption(wxDialog& w, const std::string& sLabel)
{
    auto* b = dynamic_cast<wxRadioButton*>(FindByLabel(Page(w), sLabel));
    if (!b)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (!b->GetValue() && std::chrono::steady_clock::now() < deadline) {
        PumpEvents(5);
        Click(*b);
        PumpUntil([&] { return b->GetValue(); }, std::chrono::seconds(2));
    }
    return b->GetValue();
}

/// Presses the wizard's Next or Finish button and waits until the title shows `sNext`.
inline bool NextTo(wxDialog& w, const std::string& sNext)
{
    wxWindow* next = w.FindWindow(wxID_FORWARD);
    if (!next || !next->IsEnabled())
        return false;
    Click(*next);
    return PumpUntil([&] { return Title(w) == sNext; });
}

/// Presses Next through the pages titled `titles`, in order; a failure names the page not reached.
inline ::testing::AssertionResult NextThrough(wxDialog& w, std::initializer_list<const char*> titles)
{
    for (const char* t : titles)
        if (!NextTo(w, t))
            return ::testing::AssertionFailure()
                   << "Next did not reach \"" << t << "\" (at \"" << Title(w) << "\")";
    return ::testing::AssertionSuccess();
}

/// The static text of control `id` below `w` on one line, or "<none>".
inline std::string Label(wxWindow& w, int id)
{
    auto* t = dynamic_cast<wxStaticText*>(w.FindWindow(id));
    std::string s = t ? std::string(t->GetLabel().utf8_str()) : std::string("<none>");
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

/// Waits until the static text `id` of the shown page reads `sWant`.
inline ::testing::AssertionResult LabelBecomes(wxDialog& w, int id, const std::string& sWant)
{
    return Becomes(
        "label " + std::to_string(id), [&] { return Label(Page(w), id); }, sWant);
}

/// The texts of a message dialog (the advice after Finish) on one line.
inline std::string AdviceText(wxDialog& d)
{
    std::string s;
    for (wxWindow* c : d.GetChildren())
        if (auto* t = dynamic_cast<wxStaticText*>(c))
            s += std::string(t->GetLabelText().utf8_str());
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

/// The advice that follows Finish, answered with OK once it shows: its text, and a picture of it
/// when `sShot` is given.
struct AdviceAnswer {
    bool bShown = false;
    std::string sText;
    ModalAnswer answer;
    explicit AdviceAnswer(const std::string& sShot = "")
        : answer("Veltrane", [this, sShot](wxDialog& d) {
              if (!sShot.empty())
                  SaveScreenshot(sShot);
              sText = AdviceText(d);
              bShown = true;
              d.EndModal(wxID_OK);
          })
    {}
};

/// The build-mode sheet: the option is chosen (empty: the one offered) and Next pressed, with a
/// picture when `sShot` is given.
struct BuildMode {
    bool bDone = false;
    ModalAnswer answer;
    explicit BuildMode(const std::string& sOption = "", const std::string& sShot = "")
        : answer("Design Wizard - Select Method to Use", [this, sOption, sShot](wxDialog& w) {
              if (!sOption.empty()) {
                  ASSERT_TRUE(ChooseOption(w, sOption));
                  PumpEvents();
              }
              if (!sShot.empty())
                  SaveScreenshot(sShot);
              bDone = true;
              Click(*w.FindWindow(wxID_FORWARD));
          })
    {}
};

/// File > New Design... with its pages answered beforehand; waits for the advice that follows
/// Finish. True when the menu item ran.
inline bool RunNewDesign(wxFrame& frame, const AdviceAnswer& advice)
{
    const bool bChosen = ChooseMenu(frame, {"File", "New Design..."});
    PumpUntil([&] { return advice.answer.Done(); });
    return bChosen;
}

/// The editor tab in front and the designed table it holds, once there is one.
inline ::testing::AssertionResult FrontDesign(CMainFrame& frame, CStdEditorDoc*& doc, CRawDesignData*& design)
{
    PumpUntil([&] {
        CStdEditorDoc* d = frame.GetActiveEditorDoc();
        return d && dynamic_cast<CRawDesignData*>(d->GetRawData());
    });
    doc = frame.GetActiveEditorDoc();
    design = doc ? dynamic_cast<CRawDesignData*>(doc->GetRawData()) : nullptr;
    if (!doc)
        return ::testing::AssertionFailure() << "no editor tab in front";
    if (!design)
        return ::testing::AssertionFailure() << "the tab in front holds no designed table";
    return ::testing::AssertionSuccess();
}

/// A choice on the shown page and Next to the page titled `sNext`, with a picture between when
/// `sShot` is given; a failure names the step that did not happen.
inline ::testing::AssertionResult ChooseThenNext(wxDialog& w, const std::string& sOption,
                                                 const std::string& sNext, const std::string& sShot = "")
{
    if (!ChooseOption(w, sOption))
        return ::testing::AssertionFailure() << "\"" << sOption << "\" could not be chosen";
    PumpEvents();
    if (!sShot.empty())
        SaveScreenshot(sShot);
    if (!NextTo(w, sNext))
        return ::testing::AssertionFailure()
               << "Next did not reach \"" << sNext << "\" (at \"" << Title(w) << "\")";
    return ::testing::AssertionSuccess();
}

/// The end of a walk through the pages: `bWalked` is set and Finish pressed.
inline void PressFinish(wxDialog& w, bool& bWalked)
{
    bWalked = true;
    Click(*w.FindWindow(wxID_FORWARD));
}

/// The editor tab a design walk made and the designed table it holds.
struct MadeDesign {
    CStdEditorDoc* doc = nullptr;
    CRawDesignData* design = nullptr;

    /// A picture of the tab; the new table is not saved, so the tab closes without the save question.
    void LeaveUnsaved(const std::string& sShot) const
    {
        SaveScreenshot(sShot);
        doc->SetModifiedFlag(false);
    }
};

/// File > New Design... with its pages answered beforehand, up to the tab it makes: the menu item
/// ran, each step of `walked` was done, the advice showed (beginning with `sAdvice`, when given)
/// and the tab in front holds a designed table (the one failure that ends the walk).
inline ::testing::AssertionResult NewDesignTab(CMainFrame& frame, std::initializer_list<const bool*> walked,
                                               const std::string& sAdvice, MadeDesign& made)
{
    AdviceAnswer advice;
    EXPECT_TRUE(RunNewDesign(frame, advice));
    int nStep = 0;
    for (const bool* b : walked)
        EXPECT_TRUE(*b) << "step " << nStep++ << " of the walk";
    EXPECT_TRUE(advice.bShown);
    if (!sAdvice.empty()) {
        EXPECT_EQ(advice.sText.rfind(sAdvice, 0), 0u) << advice.sText;
    }
    return FrontDesign(frame, made.doc, made.design);
}

/// Presses Generate on the Generate Design page and waits until the first solution (`sol1`) is
/// offered and chosen, then for the events to settle.
inline ::testing::AssertionResult GenerateFirst(wxDialog& w, wxRadioButton*& sol1)
{
    sol1 = dynamic_cast<wxRadioButton*>(Page(w).FindWindow(1225));
    if (!sol1)
        return ::testing::AssertionFailure() << "no first solution on " << Title(w);
    if (!ClickLabel(Page(w), "Generate"))
        return ::testing::AssertionFailure() << "no Generate on " << Title(w);
    const bool bChosen =
        PumpUntil([&] { return sol1->IsEnabled() && sol1->GetValue(); }, std::chrono::minutes(2));
    PumpEvents();
    if (!bChosen)
        return ::testing::AssertionFailure() << "Generate offered no first solution";
    return ::testing::AssertionSuccess();
}

/// Adds `n` variables with the page's New... in the dialog titled `sTitle`; `answer` (i from 0)
/// answers each, OK when not given. A failure names the step that did not happen.
inline ::testing::AssertionResult AddVariables(wxDialog& w, int n,
                                               const std::string& sTitle = "Add Design Variable",
                                               const std::function<void(wxDialog&, int)>& answer = {})
{
    for (int i = 0; i < n; ++i) {
        ModalAnswer add(sTitle, [&](wxDialog& d) {
            if (answer)
                answer(d, i);
            else
                Click(*d.FindWindow(wxID_OK));
        });
        if (!ClickLabel(Page(w), "New..."))
            return ::testing::AssertionFailure() << "no New... on " << Title(w);
        if (!PumpUntil([&] { return add.Done(); }))
            return ::testing::AssertionFailure() << "\"" << sTitle << "\" did not show (" << i << ")";
        PumpEvents();
    }
    return ::testing::AssertionSuccess();
}

/// Clicks row n of a list of the wizard's page.
inline bool ClickRow(wxWindow& page, int nList, int nRow)
{
    auto* list = dynamic_cast<CExtListBox*>(page.FindWindow(nList));
    if (!list || nRow >= list->GetCount())
        return false;
    const wxRect rc = list->GetItemRect(size_t(nRow));
    wxUIActionSimulator sim;
    sim.MouseMove(list->ClientToScreen(wxPoint(rc.x + 20, rc.y + rc.height / 2)));
    PumpEvents(3);
    sim.MouseClick();
    return PumpUntil([&] { return list->GetSelection() == nRow; });
}

/// Whether Last Checks has built its design: the design's name shows (the page builds it when it
/// first shows).
inline bool SummaryShown(wxDialog& w)
{
    return PumpUntil([&] { return !static_cast<wxStaticText*>(w.FindWindow(1186))->GetLabel().empty(); });
}

/// A fractional factorial design of four variables in 8 runs with two centre samples, saved.
inline std::string SaveFraction(const TempDir& dir)
{
    CDesignDlgs r;
    rec_test::FillTwoLevel(r, IDCD_FRACTFACT, 4);
    r.m_nNumCubeSamples = 8;
    EXPECT_TRUE(r.CreateNewDesign(true));
    const std::string path = dir.File("screening.01D");
    r.TakeNewDesign()->SaveToFile(path);
    return path;
}

} // namespace test
