#include "ui/editor/EditorWx.h"

#include "appcore/AppCore.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <filesystem>

namespace test {
namespace {

/// A main window of the editor's tabs.
class TestFrame : public wxDocMDIParentFrame {
public:
    explicit TestFrame(wxDocManager* m)
        : wxDocMDIParentFrame(m, nullptr, wxID_ANY, "Editor", wxDefaultPosition, wxSize(900, 600))
    {}
};

class EditorUiTest : public testing::Test {
protected:
    EditorUiTest() : manager(new wxDocManager), tmpl(manager)
    {
        CUser::SetHashLimits(1, 8192);
        CAppCore::SetLoginFailureDelay(std::chrono::milliseconds(0));
        root = tmp.path().string() + "/root/";
        CreateDataRoot(root, "Anna Berg");
        core = std::make_unique<CVeltraneCore>(50, false);
        pAppCore = core.get();
        core->SetInstalledPath(root);
        EXPECT_TRUE(core->Initialize());
        EXPECT_TRUE(core->LoginUser("Anna Berg"));
        core->InstallStdEditorDocTemplate(&tmpl);
        frame = new TestFrame(manager);
        tmpl.SetFrameFactory([this](wxDocument* d, wxView* v, const wxString& t) {
            return new wxDocMDIChildFrame(d, v, frame, wxID_ANY, t);
        });
        frame->Show();
        PumpEvents();
    }
    ~EditorUiTest() override
    {
        SetNewTableAsker({});
        CStdEditorDoc::SetSaveAsChooser({});
        for (wxObject* o : manager->GetDocuments())
            if (auto* d = dynamic_cast<CEditorWxDoc*>(o))
                if (d->GetModel())
                    d->GetModel()->ClearModified();
        frame->Close(true);
        PumpEvents();
        delete manager;
        pAppCore = nullptr;
    }
    CEditorWxView* ActiveView() const
    {
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        return child ? dynamic_cast<CEditorWxView*>(child->GetView()) : nullptr;
    }
    wxString ActiveText() const
    {
        CEditorWxView* v = ActiveView();
        return v && v->GetText() ? v->GetText()->GetLabel() : wxString();
    }
    void AnswerNew(int32_t nLayout, int32_t p, int32_t s, int32_t n, int32_t t)
    {
        SetNewTableAsker([=](wxWindow*, SNewTableChoice& c) {
            c = {nLayout, p, s, n, t};
            return true;
        });
    }

    TempDir tmp;
    ScriptedHooks hooks;
    std::string root;
    std::unique_ptr<CVeltraneCore> core;
    wxDocManager* manager;
    CEditorWxTemplate tmpl;
    TestFrame* frame = nullptr;
};

TEST_F(EditorUiTest, FileNewShowsTheTableInATab)
{
    AnswerNew(NEWTABLE_TWOWAY, 3, 0, 2, 0);
    CCoreDoc* doc = RunFileNew(frame, *core);
    ASSERT_NE(doc, nullptr);
    PumpEvents();
    ASSERT_NE(ActiveView(), nullptr);
    EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "DATA1");
    EXPECT_TRUE(ActiveText().Contains(wxString::FromUTF8("Data table: 2 samples \u00d7 3 variables")))
        << ActiveText();
    EXPECT_TRUE(ActiveText().Contains("Not saved yet"));
    EXPECT_TRUE(ActiveText().Contains("Modified"));
    EXPECT_FALSE(SaveScreenshot("editor-new-table").empty());

    AnswerNew(NEWTABLE_OV2, 4, 2, 5, 7);
    ASSERT_NE(RunFileNew(frame, *core), nullptr);
    PumpEvents();
    EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "DATA2");
    EXPECT_TRUE(ActiveText().Contains("5 rows, 8 columns")) << ActiveText();
    EXPECT_FALSE(SaveScreenshot("editor-new-three-way").empty());

    // Cancel makes nothing.
    SetNewTableAsker([](wxWindow*, SNewTableChoice&) { return false; });
    EXPECT_EQ(RunFileNew(frame, *core), nullptr);
    EXPECT_EQ(tmpl.GetDocuments().size(), 2u);
}

TEST_F(EditorUiTest, SaveAsThenOpenAgainShowsTheFile)
{
    AnswerNew(NEWTABLE_TWOWAY, 4, 0, 6, 0);
    auto* doc = dynamic_cast<CStdEditorDoc*>(RunFileNew(frame, *core));
    ASSERT_NE(doc, nullptr);
    const std::string path = tmp.File("wine.00D");
    CStdEditorDoc::SetSaveAsChooser([&](const SSaveAsRequest& r, std::string& s) {
        EXPECT_EQ(r.sName, "DATA1.00D");
        s = path;
        return true;
    });
    auto* wxd = dynamic_cast<CEditorWxDoc*>(
        dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild())->GetDocument());
    ASSERT_NE(wxd, nullptr);
    EXPECT_TRUE(wxd->Save()); // an unnamed table saves as
    PumpEvents();
    EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "wine");
    EXPECT_TRUE(ActiveText().Contains(wxString::FromUTF8("File: " + path)));
    EXPECT_FALSE(ActiveText().Contains("Modified"));

    // Close the tab; the file is released and opens again in a new tab.
    frame->GetActiveChild()->Close();
    PumpUntil([&] { return tmpl.GetDocuments().empty(); });
    EXPECT_TRUE(tmpl.GetDocuments().empty());
    CCoreDoc* again = core->OpenDocument(path);
    ASSERT_NE(again, nullptr);
    PumpEvents();
    EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "wine");
    EXPECT_TRUE(ActiveText().Contains(wxString::FromUTF8("6 samples \u00d7 4 variables"))) << ActiveText();
    EXPECT_FALSE(SaveScreenshot("editor-open-table").empty());
}

TEST_F(EditorUiTest, ClosingAModifiedTableAsksAndCancelKeepsTheTab)
{
    AnswerNew(NEWTABLE_TWOWAY, 2, 0, 2, 0);
    ASSERT_NE(RunFileNew(frame, *core), nullptr);
    PumpEvents();
    hooks.AnswerNextBox(plat::IDCANCEL);
    frame->GetActiveChild()->Close();
    PumpEvents();
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().text, "Do you want to save changes in DATA1?");
    EXPECT_EQ(tmpl.GetDocuments().size(), 1u);
    hooks.AnswerNextBox(plat::IDNO);
    frame->GetActiveChild()->Close();
    PumpUntil([&] { return tmpl.GetDocuments().empty(); });
    EXPECT_TRUE(tmpl.GetDocuments().empty());
}

TEST_F(EditorUiTest, TheNewDataTableDialogOffersTheLayoutsAndChecksTheSizes)
{
    CNewDataTableDlg dlg(true, frame);
    dlg.Show();
    PumpEvents();
    auto* layout = dynamic_cast<wxRadioBox*>(dlg.FindWindow("layout"));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetCount(), 3u);
    EXPECT_EQ(layout->GetString(1),
              wxString::FromUTF8("Samples \u00d7 primary \u00d7 secondary variables (OV\u00b2)"));
    auto* secVars = dynamic_cast<wxSpinCtrl*>(dlg.FindWindow("secondaryVariables"));
    ASSERT_NE(secVars, nullptr);
    EXPECT_FALSE(secVars->IsEnabled());
    SNewTableChoice c = dlg.GetChoice();
    EXPECT_EQ(c.nPriVars, 25);
    EXPECT_EQ(c.nPriSams, 25);
    EXPECT_EQ(c.nSecVars, 0);
    layout->SetSelection(NEWTABLE_OV2);
    wxCommandEvent e(wxEVT_RADIOBOX, layout->GetId());
    e.SetInt(NEWTABLE_OV2);
    e.SetEventObject(layout);
    layout->GetEventHandler()->ProcessEvent(e);
    EXPECT_TRUE(secVars->IsEnabled());
    c = dlg.GetChoice();
    EXPECT_EQ(c.nSecVars, 1);
    EXPECT_EQ(c.nSecSams, 0);
    EXPECT_FALSE(SaveScreenshot("editor-new-dialog").empty());
    dlg.Hide();
}

} // namespace
} // namespace test
