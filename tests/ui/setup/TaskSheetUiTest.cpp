// Task > PCA and Task > Regression in the main window: the set-up sheet opens over the opened
// table, an invalid keep-out text keeps its tab, OK runs the analysis and View (clicked with the
// mouse) opens the result; a PNG of each step goes to build/test-screens/.

#include "ui/shell/Shell.h"

#include "../shell/ShellFixture.h"

#include "datatable/DataEventLog.h"
#include "editing/EditorCmdRules.h"
#include "editing/StdEditorDoc.h"
#include "eventlog/AnalEvents.h"
#include "options/WeightsDlg.h"
#include "platform/UserHooks.h"
#include "results/ProgressModel.h"
#include "setup/AnaDlgs.h"
#include "setup/AnaPCARegDlg.h"
#include "setup/RegDlg.h"
#include "store/User.h"
#include "support/EnvScope.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/controls/ExtControls.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/setup/ReplicateDlgWx.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/MainFrame.h"
#include "ui/viewer/ViewerWx.h"

#include <cmath>
#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <tuple>
#include <utility>
#include <vector>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/docmdi.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace test {
namespace {

/// One step of a script that runs inside the modal loops: it waits until `ready` holds, then acts.
struct SStep {
    // May be empty, in which case the step runs on the next free timer tick.
    std::function<bool()> ready;
    std::function<void()> act;
};

/// The hooks of the running test (Close of a progress wait asks whether to save).
ScriptedHooks* g_pHooks = nullptr;

/// Ends every modal dialog and progress wait, so that a failed script does not hang the test.
void EscapeAll()
{
    // Reports the recorded boxes and errors first, since they usually tell why a step never became
    // ready. The pointer is null outside the life of a TaskSheetUiTest.
    if (g_pHooks) {
        for (const auto& b : g_pHooks->boxes)
            ADD_FAILURE() << "message shown: " << b.text;
        for (const auto& e : g_pHooks->internalErrors)
            ADD_FAILURE() << "internal error: " << e;
    }
    // This pass only describes the windows and their buttons; the closing is left to a second
    // pass, so the report shows the state in which the script got stuck.
    for (wxWindow* w : wxTopLevelWindows) {
        std::string sWhat = w->IsShown() ? "" : "(hidden) ";
        if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
            sWhat += "(modal) ";
        sWhat += wxString(w->GetClassInfo()->GetClassName()).utf8_string() + " \"" +
                 w->GetLabel().utf8_string() + "\"";
        for (wxWindow* c : w->GetChildren())
            if (auto* b = dynamic_cast<wxButton*>(c))
                sWhat += " [" + b->GetLabel().utf8_string() + (b->IsEnabled() ? "" : " disabled") +
                         (b->IsShown() ? "" : " hidden") + "]";
        ADD_FAILURE() << "open at the end of the script: " << sWhat;
    }
    for (wxWindow* w : wxTopLevelWindows) {
        if (auto* p = dynamic_cast<CProgressDlgWnd*>(w)) {
            // The answer has to be queued before OnClose, which asks whether to save while it
            // runs.
            if (g_pHooks)
                g_pHooks->AnswerNextBox(plat::IDNO);
            // A progress window is closed through its model and is tested for first, so it does
            // not fall into the plain EndModal branch below.
            p->GetModel().OnClose();
        } else if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
            d->EndModal(wxID_CANCEL);
    }
}

/// Runs the steps from a timer, so that the modal loops they run in keep ending as they should
/// (a handler that posts itself again would keep a loop busy).
class CScript : public wxTimer {
public:
    // The deque is shared with the test, which watches it for emptiness while the script takes
    // steps out of it. A tick comes every 20 ms, and each tick runs one step at most.
    explicit CScript(std::shared_ptr<std::deque<SStep>> steps) : m_steps(std::move(steps)) { Start(20); }
    ~CScript() override { Stop(); }
    void Notify() override
    {
        // The timer keeps firing inside PumpEvents and inside any loop a step enters, so without
        // this flag a second step could start within the first. It also means that a step must not
        // open a modal window and wait for a later step to close it, because no later step runs
        // until it has returned.
        if (m_bBusy || m_steps->empty())
            return;
        if (m_steps->front().ready && !m_steps->front().ready()) {
            // The limit applies to each wait and not to the whole script: the clock restarts when
            // a step has finished, so slow steps do not eat into the time of the next one.
            if (std::chrono::steady_clock::now() - m_since > kWaitLimit) {
                ADD_FAILURE() << "a step of the script never became ready (" << m_steps->size() << " left)";
                // Emptied before the windows are closed: the test's own wait ends on an empty
                // deque, and no leftover step can act on a window that is going away.
                m_steps->clear();
                EscapeAll();
            }
            return;
        }
        m_bBusy = true;
        const TestStep own;
        PumpEvents(3);
        SStep step = std::move(m_steps->front());
        // Popped before it acts, so the deque is already empty while the last step runs. A test
        // that needs to know that the last step did its work has to set a flag in it, as bDone
        // does.
        m_steps->pop_front();
        // A failed ASSERT inside a step leaves just that step's function; the script goes on with
        // the next one.
        step.act();
        m_since = std::chrono::steady_clock::now();
        m_bBusy = false;
    }

private:
    // Shared with the test body, and also read by the predicate of m_answered below.
    std::shared_ptr<std::deque<SStep>> m_steps;
    std::chrono::steady_clock::time_point m_since =
        std::chrono::steady_clock::now(); ///< since the next step waits
    // True from the moment a step is picked until it has returned.
    bool m_bBusy = false;
    /// The dialogs the steps answer are expected while steps are left.
    DialogsAnswered m_answered{[this](wxDialog&) { return !m_steps->empty(); }};
};

// The first shown top-level window of the type, or null. Hidden windows are passed over, so a
// dialog that has been closed but not yet destroyed does not count.
template <class T>
T* FindTop()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* p = dynamic_cast<T*>(w); p && p->IsShown())
            return p;
    return nullptr;
}

CAnaSheetWnd* Sheet()
{
    return FindTop<CAnaSheetWnd>();
}

/// The progress dialog once its run has finished and offers View.
CProgressDlgWnd* FinishedProgress()
{
    CProgressDlgWnd* p = FindTop<CProgressDlgWnd>();
    if (!p)
        return nullptr;
    // The same button serves during the run and after it, so its label decides. GetLabel keeps the
    // mnemonic, hence the comparison with "&View" and not "View".
    wxWindow* b = p->FindWindow(IDCC_BUTTON_ABORT);
    return b && b->IsShown() && b->IsEnabled() && b->GetLabel() == "&View" ? p : nullptr;
}

// Finds the tab by its page window, so callers need not know the order in which a sheet adds its
// pages. Without a match the selection stays as it is.
void Select(wxNotebook* nb, int nPageId, CSheet& sheet)
{
    for (size_t i = 0; i < nb->GetPageCount(); ++i)
        if (nb->GetPage(i) == sheet.GetPageById(nPageId))
            nb->SetSelection(i);
}

void PressOk(wxWindow& sheet)
{
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    wxWindow* b = sheet.FindWindow(wxID_OK);
    ok.SetEventObject(b);
    // Handled synchronously: when this returns, the sheet's OK handler has run. The button must
    // exist, as its pointer is used unchecked.
    b->GetEventHandler()->ProcessEvent(ok);
}

class TaskSheetUiTest : public ShellFixture {
protected:
    TaskSheetUiTest()
    {
        InstallSetupSheetsWx();
        g_pHooks = &hooks;
        // The notice's switch is shared by the whole program, so its old value is kept and put
        // back by the destructor. It is turned off here because no script below has a step that
        // would answer the notice.
        bNoticeWas = LeverageNoticeOff();
        LeverageNoticeOff() = true;
    }
    ~TaskSheetUiTest() override
    {
        LeverageNoticeOff() = bNoticeWas;
        // Cleared because hooks belongs to the fixture and is about to go; EscapeAll tests the
        // pointer before using it.
        g_pHooks = nullptr;
        CSheetModel::SetRunner({});
    }
    /// A saved table of 30 samples and 8 continuous variables without constant columns; with
    /// sets "X" (1-7) and "Y" (8) for the regression, or the given variable sets.
    std::string TableFile(const std::string& name,
                          const std::vector<std::pair<const char*, const char*>>& sets = {{"X", "1-7"},
                                                                                          {"Y", "8"}})
    {
        const std::string p = tmp.File(name);
        // A document of its own, apart from the main window: it writes the file and is closed, and
        // the test then opens that file as a user would.
        CStdEditorDoc doc;
        doc.CreateGridData(8, 30, false);
        CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
        // The sine term varies the values and the 0.1 * j * i term gives each column its own
        // trend. Column 8 rises faster by 0.5 * i, so at i = 10 its trend is 8 + 5 = 13 against 7
        // in column 7. No column comes out constant.
        for (int32_t i = 1; i <= 30; ++i)
            for (int32_t j = 1; j <= 8; ++j)
                m->SetValue(float(std::sin(0.7 * i * j) + 0.1 * j * i + (j == 8 ? 0.5 * i : 0.0)), j, i,
                            m->GetStartPln());
        CSetList& vars = doc.GetRawData()->GetVarSets();
        // The loop's name hides the parameter of the same name; the path was already built from
        // the parameter above.
        for (auto [name, members] : sets) {
            auto s = std::make_unique<CSet>(members);
            s->SetSetType(SET_ANYVARS);
            s->SetSetName(name);
            vars.push_back(std::move(s));
        }
        EXPECT_TRUE(doc.OnSaveDocument(p));
        doc.PrepareClose();
        return p;
    }
    CStdEditorDoc* Doc() const { return frame->GetActiveEditorDoc(); }
    /// Clicks the View button of the finished progress dialog with the mouse.
    void ClickView()
    {
        CProgressDlgWnd* p = FinishedProgress();
        // The caller must have waited for FinishedProgress, since the button is looked up in this
        // window.
        ASSERT_NE(p, nullptr);
        // The simulated mouse hits whatever lies at the screen position, so the dialog has to be
        // in front and the events for that handled before the pointer moves.
        p->Raise();
        PumpEvents();
        wxWindow* b = p->FindWindow(IDCC_BUTTON_ABORT);
        wxUIActionSimulator sim;
        // The centre of the button: its top left corner on the screen plus half its size.
        sim.MouseMove(b->GetScreenRect().GetPosition() + b->GetSize() / 2);
        PumpEvents();
        // The click travels through the window system and may not have been handled when this
        // returns. Steps that follow therefore wait for the progress window to disappear.
        sim.MouseClick();
    }

    bool bNoticeWas = false;
};

TEST_F(TaskSheetUiTest, PcaOpensTheSheetRefusesABadKeepOutRunsAndViews)
{
    ASSERT_NE(frame->OpenFile(TableFile("pca.00D")), nullptr);
    PumpEvents();
    CStdEditorDoc* pDoc = Doc();
    ASSERT_NE(pDoc, nullptr);
    CRawData* pRaw = pDoc->GetRawData();
    // Taken before the run; because events count from 0, this number is also the index of the
    // event that the run will add.
    const int32_t nEventsBefore = pRaw->GetEventLog().GetNumEvents();

    auto steps = std::make_shared<std::deque<SStep>>();
    // Filled in by the first step and used by the later ones. The steps capture these locals by
    // reference, so they must outlive the script.
    CAnaSheetWnd* sheet = nullptr;
    CPCADlg* model = nullptr;
    bool bDone = false;
    steps->push_back({[] { return Sheet() != nullptr; },
                      [&] {
                          sheet = Sheet();
                          model = dynamic_cast<CPCADlg*>(&sheet->GetModel());
                          ASSERT_NE(model, nullptr);
                          EXPECT_EQ(model->GetSampleSet().GetSetName(), "All Samples");
                          EXPECT_FALSE(SaveScreenshot("setup-pca-1-opened").empty());
                          Select(sheet->GetNotebook(), PAGE_XVARS, *sheet);
                      }});
    // The page's controls are made when the page is filled, so the step waits for the field itself
    // and not just for the tab.
    steps->push_back({[&] { return sheet->FindControl(PAGE_XVARS, IDC_KEEPOUT_EDIT) != nullptr; },
                      [&] {
                          auto* edit =
                              dynamic_cast<wxTextCtrl*>(sheet->FindControl(PAGE_XVARS, IDC_KEEPOUT_EDIT));
                          ASSERT_NE(edit, nullptr);
                          edit->SetFocus();
                          // A range without its upper end, which the field's check must refuse.
                          edit->SetValue("3-");
                      }});
    // The change of tab has a step to itself, so the refusal and its message box are over before
    // the next step checks them.
    steps->push_back({{}, [&] { Select(sheet->GetNotebook(), PAGE_SAMPLES, *sheet); }});
    steps->push_back({{}, [&] {
                          PumpEvents(10);
                          EXPECT_FALSE(SaveScreenshot("setup-pca-2-refused-tab").empty());
                          EXPECT_EQ(sheet->GetActivePageId(), PAGE_XVARS);
                          ASSERT_FALSE(hooks.boxes.empty());
                          EXPECT_EQ(hooks.boxes.back().text, "Syntax error:\n3-");
                          auto* edit =
                              dynamic_cast<wxTextCtrl*>(sheet->FindControl(PAGE_XVARS, IDC_KEEPOUT_EDIT));
                          // A valid text, after which the same change of tab has to succeed.
                          edit->SetValue("2");
                          Select(sheet->GetNotebook(), PAGE_SAMPLES, *sheet);
                      }});
    steps->push_back({{}, [&] {
                          PumpEvents(10);
                          EXPECT_EQ(sheet->GetActivePageId(), PAGE_SAMPLES);
                          // The accepted text has reached the model by the time the page has
                          // changed, before OK is pressed.
                          EXPECT_EQ(model->GetKeptOutXSet().GetIntervalString(), "2");
                          EXPECT_FALSE(SaveScreenshot("setup-pca-3-samples").empty());
                          PressOk(*sheet);
                      }});
    steps->push_back({[] { return FinishedProgress() != nullptr; },
                      [&] {
                          PumpEvents();
                          EXPECT_FALSE(SaveScreenshot("setup-pca-4-finished").empty());
                          ClickView();
                      }});
    // The click ends the wait (a missed click ends the script by its time limit).
    steps->push_back({[] { return FindTop<CProgressDlgWnd>() == nullptr; }, [&] { bDone = true; }});
    // Created before the command, because the steps have to be ticking when the modal sheet opens.
    CScript script(steps);
    EXPECT_TRUE(frame->RunCommand(ID_TASK_PCA));
    PumpUntil([&] {
        // The short sleep keeps the wait from using a full processor core while the timer does the
        // work.
        wxMilliSleep(5);
        return steps->empty();
    });
    EXPECT_TRUE(bDone);
    EXPECT_TRUE(steps->empty());
    // The result is shown and the run is logged as not saved.
    auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
    ASSERT_NE(child, nullptr);
    EXPECT_NE(dynamic_cast<CViewerWxDoc*>(child->GetDocument()), nullptr);
    EXPECT_FALSE(SaveScreenshot("setup-pca-5-viewed").empty());
    const CDataEventLog& log = pRaw->GetEventLog();
    // Exactly one event more than before, although the result itself was not saved.
    ASSERT_EQ(log.GetNumEvents(), nEventsBefore + 1);
    const auto* ev = dynamic_cast<const CDataAnalEvent*>(log.GetEvent(static_cast<size_t>(nEventsBefore)));
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ(ev->GetResultDataName(), RESULT_NOT_SAVED);
    // Clears the mark left by the logged event, so the fixture is not left with a changed document
    // to close.
    pDoc->ClearModified();
}

TEST_F(TaskSheetUiTest, AnAnalysisLeavesTheTableTabUnmarkedAndAnEditMarksIt)
{
    ASSERT_NE(frame->OpenFile(TableFile("tab.00D")), nullptr);
    PumpEvents();
    CStdEditorDoc* pDoc = Doc();
    ASSERT_NE(pDoc, nullptr);
    auto* tableTab = dynamic_cast<wxMDIChildFrame*>(frame->GetActiveChild());
    ASSERT_NE(tableTab, nullptr);
    EXPECT_EQ(tableTab->GetTitle(), "tab");

    auto steps = std::make_shared<std::deque<SStep>>();
    // OK straight away: the sheet must be able to run on the sets it opens with.
    steps->push_back({[] { return Sheet() != nullptr; }, [] { PressOk(*Sheet()); }});
    steps->push_back({[] { return FinishedProgress() != nullptr; }, [&] { ClickView(); }});
    steps->push_back({[] { return FindTop<CProgressDlgWnd>() == nullptr; }, [] {}});
    CScript script(steps);
    EXPECT_TRUE(frame->RunCommand(ID_TASK_PCA));
    PumpUntil([&] {
        wxMilliSleep(5);
        return steps->empty();
    });
    PumpEvents(10);
    ASSERT_TRUE(steps->empty());
    // The run is in the table's log, kept without asking when the table closes; the table's
    // values are as they were.
    EXPECT_NE(frame->GetActiveChild(), tableTab);
    // The two lines belong together: the document counts as modified because of the log entry, yet
    // its title has no asterisk.
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(tableTab->GetTitle(), "tab");
    EXPECT_FALSE(SaveScreenshot("setup-pca-tab-unmarked").empty());

    // A change the close asks about marks the tab, though the document was marked already.
    pDoc->SetModified(MODIFY_VALUES);
    PumpEvents();
    EXPECT_EQ(tableTab->GetTitle(), "*tab");
    // Takes the asterisk away again, which shows that the title follows the state in both
    // directions.
    pDoc->ClearModified();
    PumpEvents();
    EXPECT_EQ(tableTab->GetTitle(), "tab");
}

TEST_F(TaskSheetUiTest, RegressionOpensTheSheetAndRunsPls1)
{
    ASSERT_NE(frame->OpenFile(TableFile("reg.00D")), nullptr);
    PumpEvents();
    CStdEditorDoc* pDoc = Doc();
    ASSERT_NE(pDoc, nullptr);
    const int32_t nEventsBefore = pDoc->GetRawData()->GetEventLog().GetNumEvents();
    auto steps = std::make_shared<std::deque<SStep>>();
    CAnaSheetWnd* sheet = nullptr;
    CRegDlg* model = nullptr;
    bool bRan = false;
    steps->push_back({[] { return Sheet() != nullptr; },
                      [&] {
                          sheet = Sheet();
                          model = dynamic_cast<CRegDlg*>(&sheet->GetModel());
                          ASSERT_NE(model, nullptr);
                          // A table with no earlier regression opens the sheet on PLS1.
                          EXPECT_EQ(model->GetSelectedMethod(), METHOD_PLS1);
                          EXPECT_FALSE(SaveScreenshot("setup-reg-1-opened").empty());
                      }});
    // The X and Y sets are chosen in their combos as a user does.
    for (auto [nKey, sName] : {std::pair{PAGE_XVARS, "X"}, std::pair{PAGE_YVARS, "Y"}}) {
        // Copied into plain constants because the steps run long after the loop has ended, and
        // because C++17 does not let a lambda capture a structured binding.
        const int32_t key = nKey;
        const std::string name = sName;
        steps->push_back({{}, [&, key] { Select(sheet->GetNotebook(), key, *sheet); }});
        steps->push_back({[&, key] { return sheet->FindControl(key, IDC_SET_COMBO) != nullptr; },
                          [&, key, name] {
                              auto* combo =
                                  dynamic_cast<CExtComboBox*>(sheet->FindControl(key, IDC_SET_COMBO));
                              ASSERT_NE(combo, nullptr);
                              int found = -1;
                              // An entry holds several columns separated by '|' with the set's
                              // name first, so the text before the first bar, without trailing
                              // blanks, is compared.
                              for (unsigned i = 0; i < combo->GetCount(); ++i)
                                  if (combo->GetString(i).BeforeFirst('|').Trim() == name)
                                      found = static_cast<int>(i);
                              ASSERT_GE(found, 0) << name;
                              combo->SetSelection(found);
                              // Choosing an entry in code sends no event in wxWidgets, so the one
                              // a user's choice would cause is sent by hand, with the index the
                              // handler may ask for.
                              wxCommandEvent ev(wxEVT_COMBOBOX, IDC_SET_COMBO);
                              ev.SetEventObject(combo);
                              ev.SetInt(found);
                              combo->GetEventHandler()->ProcessEvent(ev);
                          }});
    }
    steps->push_back({{}, [&] {
                          PumpEvents(10);
                          // Read while the Y page is showing, so the choice made on the X page
                          // must have survived the change of tab.
                          EXPECT_EQ(model->GetXSet().GetSetName(), "X");
                          EXPECT_EQ(model->GetYSet().GetSetName(), "Y");
                          EXPECT_FALSE(SaveScreenshot("setup-reg-2-y-set").empty());
                          PressOk(*sheet);
                      }});
    steps->push_back({[] { return FinishedProgress() != nullptr; },
                      [&] {
                          PumpEvents();
                          EXPECT_FALSE(SaveScreenshot("setup-reg-3-finished").empty());
                          bRan = true;
                          // Close asks whether to save; No deletes the result.
                          hooks.AnswerNextBox(plat::IDNO);
                          // Closed through the model and not by View, so the question about saving
                          // comes up and takes the answer queued just before.
                          FinishedProgress()->GetModel().OnClose();
                      }});
    CScript script(steps);
    EXPECT_TRUE(frame->RunCommand(ID_TASK_REGRESSION));
    PumpUntil([&] {
        wxMilliSleep(5);
        return steps->empty();
    });
    EXPECT_TRUE(bRan);
    EXPECT_TRUE(steps->empty());
    ASSERT_FALSE(hooks.boxes.empty());
    // The question names the method, so this also shows that the run really was PLS1.
    EXPECT_EQ(hooks.boxes.back().text, "Do you want to save your PLS1 result?");
    EXPECT_EQ(pDoc->GetRawData()->GetEventLog().GetNumEvents(),
              nEventsBefore); // nothing saved, nothing logged
    pDoc->ClearModified();
}

TEST_F(TaskSheetUiTest, RegressionFromTheMenuBarShowsTheModelsPageAndEachClickedTab)
{
    ASSERT_NE(frame->OpenFile(TableFile("tabs.00D")), nullptr);
    PumpEvents();
    DialogWatchdog watchdog(60000);
    std::vector<std::pair<std::string, int32_t>> seen; // the shown tab and the model's page
    bool bAnswered = false;
    // The answer is set up before the menu is chosen, because the sheet is modal and the menu call
    // does not come back while it is open.
    ModalAnswer sheet("Regression", [&](wxDialog& d) {
        auto* wnd = dynamic_cast<CAnaSheetWnd*>(&d);
        ASSERT_NE(wnd, nullptr);
        wxNotebook* book = FindNotebook(d);
        ASSERT_NE(book, nullptr);
        auto note = [&] {
            // The notebook reports -1 when no tab is selected; converting that to size_t would ask
            // for a page that does not exist.
            const int n = book->GetSelection();
            seen.emplace_back(n < 0 ? std::string("(none)") : book->GetPageText(size_t(n)).utf8_string(),
                              wnd->GetModel().GetActivePageId());
        };
        PumpEvents(10);
        EXPECT_FALSE(SaveScreenshot("setup-reg-tabs-1-opened").empty());
        // The state on opening, before any click. It is the first of the six entries expected
        // below; the five clicks give the others.
        note();
        // The first click goes to the tab already showing, which must change nothing. After that
        // each variables page is left for Samples again, so a page that stayed behind in the model
        // would show up.
        for (const char* tab : {"Samples", "Y-variables", "Samples", "X-variables", "Samples"}) {
            ASSERT_TRUE(ClickTab(*book, tab));
            PumpEvents(10);
            note();
        }
        EXPECT_FALSE(SaveScreenshot("setup-reg-tabs-2-samples-again").empty());
        // Reached only if no ASSERT above has left the function early, so the check after the
        // sheet has closed also covers the whole walk.
        bAnswered = true;
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Regression..."}));
    PumpUntil([&] { return sheet.Done(); });
    EXPECT_TRUE(bAnswered);
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"Samples", PAGE_SAMPLES}, {"Samples", PAGE_SAMPLES},   {"Y-variables", PAGE_YVARS},
        {"Samples", PAGE_SAMPLES}, {"X-variables", PAGE_XVARS}, {"Samples", PAGE_SAMPLES}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(hooks.boxes.empty());
    if (CStdEditorDoc* pDoc = Doc())
        pDoc->ClearModified();
}

TEST_F(TaskSheetUiTest, RegressionPagesKeepTheirOwnKeepOutFieldsAndTheXCount)
{
    ASSERT_NE(frame->OpenFile(TableFile("keepout.00D", {{"X", "1-6"}, {"Y", "7-8"}})), nullptr);
    PumpEvents();
    DialogWatchdog watchdog(60000);
    // What the fields show at one moment, read from both pages regardless of which one is in
    // front.
    struct SSeen {
        std::string sXField, sYField, sPCs;
    };
    std::vector<SSeen> seen; // after typing on X, after typing on Y, back on X
    std::string sKeptX, sKeptY;
    ModalAnswer sheet("Regression", [&](wxDialog& d) {
        auto* wnd = dynamic_cast<CAnaSheetWnd*>(&d);
        ASSERT_NE(wnd, nullptr);
        wxNotebook* book = FindNotebook(d);
        ASSERT_NE(book, nullptr);
        // Key 0 asks for a control in the part of the sheet outside the tabs, which is how the
        // component count is read. A missing or different control gives "(none)", which no
        // expected value matches.
        const auto field = [&](int32_t nKey, int32_t nId) {
            auto* t = dynamic_cast<wxTextCtrl*>(wnd->FindControl(nKey, nId));
            return t ? t->GetValue().utf8_string() : std::string("(none)");
        };
        const auto note = [&] {
            seen.push_back({field(PAGE_XVARS, IDC_KEEPOUT_EDIT), field(PAGE_YVARS, IDC_KEEPOUT_EDIT),
                            field(0, IDC_NUM_PCS)});
        };
        // The user's own sets on each page, then a keep-out typed into the page's field.
        for (auto [tab, set, keep] :
             {std::tuple{"X-variables", "X", "1-2"}, std::tuple{"Y-variables", "Y", "2"}}) {
            // Each pass fills one page completely, so the Y pass would reveal a field that
            // overwrites the one on the X page.
            ASSERT_TRUE(ClickTab(*book, tab));
            PumpEvents(10);
            wxWindow* combo = FieldAfterLabel(d, "Variable Set:");
            ASSERT_NE(combo, nullptr) << tab;
            ASSERT_TRUE(ChooseListEntry(*combo, set)) << tab;
            PumpEvents(10);
            wxWindow* keepOut = FieldAfterLabel(d, "Keep Out of Calculation:");
            ASSERT_NE(keepOut, nullptr) << tab;
            ASSERT_TRUE(TypeInto(*keepOut, keep)) << tab;
            PumpEvents(10);
            // The focus moves on to the number of components: the field's check runs.
            ClickLabel(d, "Center Data");
            // The second click undoes the first, so the check box ends as it began and only the
            // focus has moved.
            ClickLabel(d, "Center Data");
            PumpEvents(10);
            note();
            EXPECT_FALSE(SaveScreenshot(std::string("setup-reg-keepout-") + set).empty());
        }
        ASSERT_TRUE(ClickTab(*book, "X-variables"));
        PumpEvents(10);
        // The third snapshot, after returning to X, shows whether the texts survive a change of
        // tab without new typing.
        note();
        EXPECT_FALSE(SaveScreenshot("setup-reg-keepout-x-again").empty());
        if (auto* m = dynamic_cast<CRegDlg*>(&wnd->GetModel())) {
            sKeptX = m->GetKeptOutXSet().GetIntervalString();
            sKeptY = m->GetKeptOutYSet().GetIntervalString();
        }
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Regression..."}));
    PumpUntil([&] { return sheet.Done(); });
    ASSERT_EQ(seen.size(), 3u);
    // X: 6 variables, 2 kept out, 4 components at most; Y's field is its own.
    EXPECT_EQ(seen[0].sXField, "1-2");
    EXPECT_EQ(seen[0].sPCs, "4");
    EXPECT_EQ(seen[1].sYField, "2");
    EXPECT_EQ(seen[1].sXField, "1-2");
    EXPECT_EQ(seen[2].sXField, "1-2");
    EXPECT_EQ(seen[2].sYField, "2");
    // Still 6 - 2 = 4: what is kept out on the Y page does not lower the count.
    EXPECT_EQ(seen[2].sPCs, "4");
    EXPECT_EQ(sKeptX, "1-2");
    // The number typed is a position within the chosen set, not a column of the table. Y holds
    // columns 7-8, so "2" means its second member, column 8. For X, which starts at column 1,
    // positions and columns are the same.
    EXPECT_EQ(sKeptY, "8");
    EXPECT_TRUE(hooks.boxes.empty());
    if (CStdEditorDoc* pDoc = Doc())
        pDoc->ClearModified();
}

TEST_F(TaskSheetUiTest, ASheetOpenedOnMlrRenamesItsValidationAndShowsCenterDataInItsPlaceForPcr)
{
    ASSERT_NE(frame->OpenFile(TableFile("mlr.00D")), nullptr);
    PumpEvents();
    CStdEditorDoc* pDoc = Doc();
    ASSERT_NE(pDoc, nullptr);
    // The last regression on this table was an MLR: the sheet opens on it, without "Center Data".
    pDoc->GetRawData()->GetDataDefsDirectory().CreateDirectory(DIR_DIALOG_ANALYSIS);
    pDoc->GetRawData()->GetDataDefsDirectory().SetDirItemInt(DIR_DIALOG_ANALYSIS, "nRegressionMethod",
                                                             METHOD_MLR);
    DialogWatchdog watchdog(60000);
    // The findings are collected while the sheet is open and checked after it has closed, so a
    // failed check cannot keep the function from reaching Cancel.
    bool bMlrRenamed = false, bMlrHidden = false, bPcrRenamed = false, bChecked = false;
    std::vector<std::string> overlaps;
    // Both rectangles start out empty, and centre stays so when no "Center Data" is found; that is
    // how its absence is noticed below.
    wxRect centre, client;
    ModalAnswer sheet("Regression", [&](wxDialog& d) {
        PumpEvents(10);
        bMlrRenamed = FindByLabel(d, "Full Cross Validation") != nullptr;
        bMlrHidden = FindByLabel(d, "Center Data") == nullptr;
        EXPECT_FALSE(SaveScreenshot("setup-reg-mlr-opened").empty());
        ClickLabel(d, "PCR");
        PumpEvents(10);
        EXPECT_FALSE(SaveScreenshot("setup-reg-mlr-then-pcr").empty());
        // Both halves are needed: the short label has to be there and the one used for MLR has to
        // be gone.
        bPcrRenamed =
            FindByLabel(d, "Cross Validation") != nullptr && !FindByLabel(d, "Full Cross Validation");
        if (auto* c = dynamic_cast<CExtCheckBox*>(FindByLabel(d, "Center Data"))) {
            bChecked = c->GetCheck();
            centre = c->GetScreenRect();
            // Moved to screen coordinates to match centre, which comes from GetScreenRect.
            client = wxRect(d.ClientToScreen(wxPoint(0, 0)), d.GetClientSize());
            // Controls that share the place but are hidden for this method are allowed to overlap;
            // only shown siblings count.
            for (wxWindow* o : c->GetParent()->GetChildren())
                if (o != c && o->IsShown() && o->GetScreenRect().Intersects(centre))
                    overlaps.push_back(o->GetLabel().utf8_string());
        }
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Regression..."}));
    PumpUntil([&] { return sheet.Done(); });
    EXPECT_TRUE(bMlrRenamed);
    EXPECT_TRUE(bMlrHidden);
    EXPECT_TRUE(bPcrRenamed);
    ASSERT_FALSE(centre.IsEmpty()) << "no Center Data shown for PCR";
    EXPECT_TRUE(bChecked);
    // The text after << is evaluated only when the check fails, and then the vector has at least
    // one entry, so front() is valid.
    EXPECT_TRUE(overlaps.empty()) << "Center Data runs under " << overlaps.front();
    EXPECT_TRUE(client.Contains(centre));
    EXPECT_TRUE(hooks.boxes.empty());
    pDoc->ClearModified();
}

TEST_F(TaskSheetUiTest, WeightsOfOneOverTheSdevAreSummedUpBesideTheirButton)
{
    ASSERT_NE(frame->OpenFile(TableFile("weights.00D")), nullptr);
    PumpEvents();
    DialogWatchdog watchdog(60000);
    std::string sSummary;
    bool bClear = false, bWeights = false;
    ModalAnswer sheet("Principal Component Analysis", [&](wxDialog& d) {
        wxNotebook* book = FindNotebook(d);
        ASSERT_NE(book, nullptr);
        ASSERT_TRUE(ClickTab(*book, "Variables"));
        PumpEvents(10);
        {
            // All, A/(SDev + B) with its A of 1 and B of 0, Update, OK.
            ModalAnswer weights("Set Weights", [&](wxDialog& w) {
                bWeights = true;
                PumpEvents(5);
                ClickLabel(w, "All");
                ClickLabel(w, "A / ( SDev + B )");
                PumpEvents(5);
                ClickLabel(w, "Update");
                PumpEvents(5);
                ClickLabel(w, "OK");
            });
            // The inner answer is already waiting when the button is pressed, and the sheet's own
            // answer goes on after the inner dialog has been dealt with.
            ClickLabel(d, "Weights...");
            PumpUntil([&] { return weights.Done(); });
        }
        PumpEvents(10);
        EXPECT_FALSE(SaveScreenshot("setup-pca-weights-summary").empty());
        auto* wnd = dynamic_cast<CAnaSheetWnd*>(&d);
        ASSERT_NE(wnd, nullptr);
        auto* text = dynamic_cast<wxStaticText*>(wnd->FindControl(PAGE_XVARS, IDC_WEIGHT_SUMMARY));
        wxWindow* button = FindByLabel(d, "Weights...");
        ASSERT_NE(text, nullptr);
        ASSERT_NE(button, nullptr);
        sSummary = text->GetLabel().utf8_string();
        // The whole text shows: it ends before the button begins.
        const wxRect r = text->GetRect();
        // Two conditions: the label is at least as wide as its text needs, so nothing is cut off,
        // and it ends left of the button. GetRect is relative to the parent, so the comparison
        // relies on both having the same one.
        bClear = r.GetWidth() >= text->GetBestSize().GetWidth() && r.GetRight() < button->GetRect().GetLeft();
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Task", "PCA..."}));
    PumpUntil([&] { return sheet.Done(); });
    EXPECT_TRUE(bWeights);
    // With B at 0 the summary leaves it out and shows A with two decimals, and "All" stands for
    // every variable having the same weight.
    EXPECT_EQ(sSummary, "All 1.00/SDev");
    EXPECT_TRUE(bClear);
    if (CStdEditorDoc* pDoc = Doc())
        pDoc->ClearModified();
}

// On a German desktop (numbers with a decimal comma) 2,5 typed into Warning Limits' Leverage Limit
// and 0,5 into Set Weights' A, reached from Task > PCA... by their buttons, stay as typed: the
// fields drop no key, and Tab and Update refuse them saying that the point is the decimal sign
// there (a dropped comma made them 25 and 5, every weight 5.00, without a word). The same numbers
// typed with the point are taken.
TEST_F(TaskSheetUiTest, ACommaTypedIntoWarningLimitsAndSetWeightsOnAGermanDesktopIsRefusedSayingWhy)
{
    if (!LocaleInstalled("de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is needed (scripts/install-deps.sh installs it)";
    // Set before the table is opened and in force until the test ends, so every dialog below is
    // created under the comma locale.
    CDesktopLocaleScope comma("de_DE.UTF-8");
    ASSERT_NE(frame->OpenFile(TableFile("comma.00D")), nullptr);
    PumpEvents();
    DialogWatchdog watchdog(60000);
    const std::string sHead =
        "Illegal number specified.\n\nThe decimal sign of numbers here is the point, not the comma of "
        "your desktop's language settings: ";
    const auto textOf = [](wxWindow& field) {
        auto* t = dynamic_cast<wxTextCtrl*>(&field);
        return t ? t->GetValue().utf8_string() : std::string("(no text field)");
    };
    // Types sText into the field, then Tab: the box it brings (none: empty) once the check ran (a
    // box, or the focus gone on), and the field's text.
    const auto typeAndTab = [&](wxWindow& field, const std::string& sText, const std::string& sShot) {
        // The boxes pile up during the test, so a new one is recognised by the count growing and
        // not by the list being non-empty.
        const size_t nBoxes = hooks.boxes.size();
        EXPECT_TRUE(TypeInto(field, sText));
        // Checked before Tab, so a key lost while typing is told apart from a text changed by the
        // field's check.
        EXPECT_EQ(textOf(field), sText) << "every key typed is in the field";
        EXPECT_FALSE(SaveScreenshot(sShot).empty());
        wxUIActionSimulator().Char(WXK_TAB);
        // Either outcome ends the wait: a refusal brings a box, an accepted number lets the focus
        // go on. Waiting for a box alone would run out of time for valid input.
        EXPECT_TRUE(WaitFor("the field's check",
                            [&] { return hooks.boxes.size() > nBoxes || wxWindow::FindFocus() != &field; }));
        PumpEvents(10);
        return std::make_pair(hooks.boxes.size() > nBoxes ? hooks.boxes.back().text : std::string(),
                              textOf(field));
    };
    std::string sSummary;
    bool bLimits = false, bWeights = false;
    ModalAnswer sheet("Principal Component Analysis", [&](wxDialog& d) {
        auto* issue = dynamic_cast<wxCheckBox*>(FindByLabel(d, "Issue Warnings"));
        ASSERT_NE(issue, nullptr);
        // Clicked only when it is off, since a click on a ticked box would switch the warnings off
        // and the button with them.
        if (!issue->GetValue()) {
            ClickLabel(d, "Issue Warnings");
            PumpUntil([&] { return EnabledButton(d, "Warning Limits...") != nullptr; });
        }
        {
            ModalAnswer limits("Warning Limits", [&](wxDialog& w) {
                bLimits = true;
                PumpEvents(5);
                wxWindow* leverage = FieldAfterLabel(w, "Leverage Limit:");
                ASSERT_NE(leverage, nullptr);
                // The message repeats the number in both forms, so "2,5" has to bring "type 2.5
                // for 2,5." at its end.
                const auto [sBox, sShown] = typeAndTab(*leverage, "2,5", "comma-warning-limits-typed");
                EXPECT_EQ(sBox, sHead + "type 2.5 for 2,5.");
                EXPECT_EQ(sShown, "2,5") << "the refused text stays";
                EXPECT_EQ(wxWindow::FindFocus(), leverage) << "and keeps the focus";
                // Typed into the same field, which still holds the refused text; the new text must
                // replace it and not be added to it.
                const auto [sNoBox, sTaken] = typeAndTab(*leverage, "2.5", "comma-warning-limits-point");
                EXPECT_EQ(sNoBox, "");
                EXPECT_EQ(sTaken, "2.5");
                ClickLabel(w, "OK");
            });
            ASSERT_TRUE(ClickLabel(d, "Warning Limits..."));
            PumpUntil([&] { return limits.Done(); });
        }
        wxNotebook* book = FindNotebook(d);
        ASSERT_NE(book, nullptr);
        ASSERT_TRUE(ClickTab(*book, "Variables"));
        PumpEvents(10);
        {
            ModalAnswer weights("Set Weights", [&](wxDialog& w) {
                bWeights = true;
                PumpEvents(5);
                ClickLabel(w, "All");
                ClickLabel(w, "A / ( SDev + B )");
                PumpEvents(5);
                // The field beside "A:" (made before its label, which FieldAfterLabel does not find).
                wxWindow* a = w.FindWindow(CWeightsDlg::IDC_EDIT_A);
                ASSERT_NE(a, nullptr);
                // The field can be typed into only after the formula with A has been chosen, so
                // the wait comes before the first key.
                ASSERT_TRUE(WaitFor("A enabled", [&] { return a->IsEnabled(); }));
                const auto [sBox, sShown] = typeAndTab(*a, "0,5", "comma-set-weights-typed");
                EXPECT_EQ(sBox, sHead + "type 0.5 for 0,5.");
                EXPECT_EQ(sShown, "0,5");
                // Update refuses it too, and no weight changes.
                const size_t nBoxes = hooks.boxes.size();
                // The field still holds "0,5" here, so the button has to run the check itself. The
                // count is taken afresh because Tab has already brought one box.
                ClickLabel(w, "Update");
                EXPECT_TRUE(WaitFor("Update's refusal", [&] { return hooks.boxes.size() > nBoxes; }));
                ASSERT_GT(hooks.boxes.size(), nBoxes);
                EXPECT_EQ(hooks.boxes.back().text, sHead + "type 0.5 for 0,5.");
                auto* list = dynamic_cast<wxListView*>(w.FindWindow(CWeightsDlg::IDC_LIST));
                ASSERT_NE(list, nullptr);
                // Without this an empty list would let the loop below pass without comparing
                // anything.
                ASSERT_GT(list->GetItemCount(), 0);
                for (long i = 0; i < list->GetItemCount(); ++i)
                    EXPECT_NE(list->GetItemText(i, 2), "5.00/SDev") << i;
                EXPECT_FALSE(SaveScreenshot("comma-set-weights-refused").empty());
                const auto [sNoBox, sTaken] = typeAndTab(*a, "0.5", "comma-set-weights-point");
                EXPECT_EQ(sNoBox, "");
                // Once accepted, the number is shown with two decimals, so the text differs from
                // the "0.5" typed. The leverage field above keeps "2.5" as it was.
                EXPECT_EQ(sTaken, "0.50");
                ClickLabel(w, "Update");
                PumpEvents(10);
                // The first row stands for the list: the weight changes now that Update has a
                // valid A, where the refused attempt had left it alone.
                EXPECT_EQ(list->GetItemText(0, 2), "0.50/SDev");
                EXPECT_FALSE(SaveScreenshot("comma-set-weights-updated").empty());
                ClickLabel(w, "OK");
            });
            ASSERT_TRUE(ClickLabel(d, "Weights..."));
            PumpUntil([&] { return weights.Done(); });
        }
        PumpEvents(10);
        auto* wnd = dynamic_cast<CAnaSheetWnd*>(&d);
        ASSERT_NE(wnd, nullptr);
        if (auto* text = dynamic_cast<wxStaticText*>(wnd->FindControl(PAGE_XVARS, IDC_WEIGHT_SUMMARY)))
            sSummary = text->GetLabel().utf8_string();
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Task", "PCA..."}));
    PumpUntil([&] { return sheet.Done(); });
    EXPECT_TRUE(bLimits);
    EXPECT_TRUE(bWeights);
    // The accepted 0.5 has come through OK into the sheet's own summary, so neither refused
    // attempt left a trace.
    EXPECT_EQ(sSummary, "All 0.50/SDev");
    // The refusals were the only boxes.
    for (const auto& b : hooks.boxes)
        EXPECT_EQ(b.text.rfind("Illegal number specified.", 0), 0u) << b.text;
    hooks.boxes.clear();
    if (CStdEditorDoc* pDoc = Doc())
        pDoc->ClearModified();
}

} // namespace
} // namespace test

namespace test {
namespace {

TEST(ReplicateDlg, AtLeastOneReplicateComesBackIntoTheCalculation)
{
    ScriptedHooks hooks;
    const CSet group("4,9,12");
    // Receives the members that remain kept out; it starts empty, so the text checked at the end
    // comes from the dialog.
    CSet stay;
    int nTries = 0;
    // Queued before the dialog is opened, because RunReplicateDlg blocks until this function ends
    // it.
    wxTheApp->CallAfter([&] {
        PumpUntil([] { return FindTop<CErrorDlg>() != nullptr; });
        CErrorDlg* dlg = FindTop<CErrorDlg>();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->GetTitle(), "Remove One Sample from Keep Out List");
        // All three kept out is refused; two of them pass.
        dlg->GetNewEdit()->ChangeValue("4,9,12");
        ++nTries;
        // Called directly, without pressing OK, so the result of the check can be read while the
        // dialog stays open for the second try.
        EXPECT_FALSE(dlg->TransferDataFromWindow());
        dlg->GetNewEdit()->ChangeValue("9,12");
        ++nTries;
        EXPECT_TRUE(dlg->TransferDataFromWindow());
        // Ends the dialog after the accepted transfer; the text "9,12" is what the caller then
        // finds in stay.
        dlg->EndModal(wxID_OK);
    });
    wxFrame owner(nullptr, wxID_ANY, "Owner");
    owner.Show();
    ASSERT_TRUE(RunReplicateDlg(&owner, group, stay));
    // Shows that the queued function got past both attempts, since a failed ASSERT in it would not
    // stop the test body.
    EXPECT_EQ(nTries, 2);
    EXPECT_EQ(stay.GetIntervalString(), "9,12");
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes[0].text, "At least one of the members must be removed from the set.\n4,9,12");
}

} // namespace
} // namespace test
