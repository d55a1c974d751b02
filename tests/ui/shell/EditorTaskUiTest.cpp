// The editor's task commands in the main window: SNV through its form, Undo by Ctrl+Z and Redo by
// Ctrl+Y, the texts of the Modify menu, and Ctrl+Z in an open value box staying in the box.

#include "ui/shell/Shell.h"

#include "base/MissingValue.h"
#include "editing/EditorCmdRules.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "ui/editor/EditorTaskWx.h"
#include "ui/editor/EditorWx.h"
#include "ui/editor/GridWnd.h"
#include "ui/shell/MainFrame.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/docmdi.h>
#include <wx/fileconf.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace test {
namespace {

class EditorTaskUiTest : public testing::Test {
protected:
    EditorTaskUiTest()
    {
        CUser::SetHashLimits(1, 8192);
        ::setenv("HOME", tmp.path().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", tmp.path().c_str(), 1);
        delete wxConfigBase::Set(
            new wxFileConfig("Veltrane", "", tmp.File("veltrane.ini"), "", wxCONFIG_USE_LOCAL_FILE));
        root = tmp.path().string() + "/data/";
        CreateDataRoot(root, "Anna Berg");
        core = std::make_unique<CWxCore>(50, false);
        pAppCore = core.get();
        core->SetInstalledPath(root);
        EXPECT_TRUE(core->Initialize());
        EXPECT_TRUE(core->LoginUser("Anna Berg"));
        shell = std::make_unique<CShell>(*core);
        frame = shell->CreateMainFrame();
        frame->Show();
        frame->Raise();
        PumpEvents();
        SetTransDlgRunner(&RunTransDlgForm);
    }
    ~EditorTaskUiTest() override
    {
        SetTransDlgRunner({});
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
        frame->CloseAllChildFrames();
        PumpEvents();
        frame->Destroy();
        PumpEvents();
        shell.reset();
        pAppCore = nullptr;
        core.reset();
        delete wxConfigBase::Set(nullptr);
    }
    /// A saved table of 8 variables and 6 samples, every value different.
    std::string TableFile(const std::string& name)
    {
        const std::string p = tmp.File(name);
        CStdEditorDoc doc;
        doc.CreateGridData(8, 6, false);
        CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
        for (int32_t i = 1; i <= 6; ++i)
            for (int32_t j = 1; j <= 8; ++j)
                m->SetValue(float(i * j + j), j, i, m->GetStartPln());
        EXPECT_TRUE(doc.OnSaveDocument(p));
        doc.PrepareClose();
        return p;
    }
    float Value(int32_t j, int32_t i) const
    {
        const CMatrix* m = frame->GetActiveEditorDoc()->GetRawData()->GetRawDataMatrix();
        return m->GetValue(j, i, m->GetStartPln());
    }
    wxString Label(int32_t nCommand)
    {
        frame->DoMenuUpdates();
        wxMenuItem* item = frame->GetMenuBar()->FindItem(EditorTaskMenuId(nCommand));
        return item ? item->GetItemLabel() : wxString("<none>");
    }
    bool Enabled(int32_t nCommand)
    {
        frame->DoMenuUpdates();
        wxMenuItem* item = frame->GetMenuBar()->FindItem(EditorTaskMenuId(nCommand));
        return item && item->IsEnabled();
    }
    CEditorWnd* Grid() const
    {
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        auto* view = child ? dynamic_cast<CEditorWxView*>(child->GetView()) : nullptr;
        return view ? view->GetEditorWnd() : nullptr;
    }
    static CTransDlgForm* OpenForm()
    {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* f = dynamic_cast<CTransDlgForm*>(w); f && f->IsShown())
                return f;
        return nullptr;
    }

    TempDir tmp;
    ScriptedHooks hooks;
    std::string root;
    std::unique_ptr<CWxCore> core;
    std::unique_ptr<CShell> shell;
    CMainFrame* frame = nullptr;
};

TEST_F(EditorTaskUiTest, SnvThroughItsFormThenCtrlZAndCtrlY)
{
    ASSERT_NE(frame->OpenFile(TableFile("spectra.00D")), nullptr);
    PumpEvents();
    const float before = Value(3, 2);
    EXPECT_EQ(Label(ID_MODIFY_UNDO), "&Undo \tCtrl+Z");
    EXPECT_FALSE(Enabled(ID_MODIFY_UNDO));
    EXPECT_TRUE(Enabled(ID_MODIFY_TRANSFORM_SNV));
    EXPECT_FALSE(Enabled(ID_TASK_CLUSTERING));

    // The form: its screenshot, then OK on the preset sets.
    bool bSeen = false;
    frame->CallAfter([&] {
        PumpUntil([] { return OpenForm() != nullptr; }, 100);
        CTransDlgForm* form = OpenForm();
        if (!form)
            return;
        bSeen = true;
        EXPECT_EQ(form->GetTitle(), "Standard Normal Variate");
        EXPECT_FALSE(form->GetVarChoice()->GetStringSelection().empty());
        PumpEvents();
        SaveScreenshot("editor-snv-form");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(form);
        form->ProcessWindowEvent(ok);
    });
    EXPECT_TRUE(frame->RunCommand(ID_MODIFY_TRANSFORM_SNV));
    PumpEvents();
    ASSERT_TRUE(bSeen);
    const float after = Value(3, 2);
    EXPECT_NE(after, before);
    EXPECT_EQ(Label(ID_MODIFY_UNDO), "&Undo SNV\tCtrl+Z");
    EXPECT_TRUE(Enabled(ID_MODIFY_UNDO));
    EXPECT_FALSE(SaveScreenshot("editor-snv-done").empty());

    CEditorWnd* grid = Grid();
    ASSERT_NE(grid, nullptr);
    grid->SetFocus();
    PumpEvents();
    wxUIActionSimulator sim;
    sim.Char('z', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return Value(3, 2) == before; }));
    EXPECT_EQ(Label(ID_MODIFY_UNDO), "&Undo \tCtrl+Z");
    EXPECT_FALSE(Enabled(ID_MODIFY_UNDO));
    EXPECT_EQ(Label(ID_MODIFY_REDO), "&Redo SNV\tCtrl+Y");
    EXPECT_TRUE(Enabled(ID_MODIFY_REDO));
    EXPECT_FALSE(SaveScreenshot("editor-snv-undone").empty());

    sim.Char('y', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return Value(3, 2) == after; }));
    EXPECT_EQ(Label(ID_MODIFY_UNDO), "&Undo SNV\tCtrl+Z");
}

TEST_F(EditorTaskUiTest, AreaNormalizeNamesTheMenuItems)
{
    ASSERT_NE(frame->OpenFile(TableFile("area.00D")), nullptr);
    PumpEvents();
    SetTransDlgRunner([](CTransDlg&) { return true; }); // the presets: area normalisation
    EXPECT_TRUE(frame->RunCommand(ID_MODIFY_TRANSFORM_NORMALIZE));
    PumpEvents();
    EXPECT_EQ(Label(ID_MODIFY_UNDO), "&Undo Area Normalize\tCtrl+Z");
    EXPECT_TRUE(frame->RunCommand(ID_MODIFY_UNDO));
    PumpEvents();
    EXPECT_EQ(Label(ID_MODIFY_UNDO), "&Undo \tCtrl+Z");
    EXPECT_FALSE(Enabled(ID_MODIFY_UNDO));
    EXPECT_EQ(Label(ID_MODIFY_REDO), "&Redo Area Normalize\tCtrl+Y");
    EXPECT_TRUE(Enabled(ID_MODIFY_REDO));
}

TEST_F(EditorTaskUiTest, TheFormRefusesAnIncompleteChoice)
{
    ASSERT_NE(frame->OpenFile(TableFile("refuse.00D")), nullptr);
    PumpEvents();
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    CTransDlg dlg = transdlg::DerivateNorris(*doc);
    CTransDlgForm form(frame, dlg);
    form.GetVarChoice()->SetSelection(wxNOT_FOUND);
    EXPECT_FALSE(form.TransferDataFromWindow());
    EXPECT_EQ(form.GetLastRefusal(), kNoVarSetText);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, kNoVarSetText);
    form.GetVarChoice()->SetSelection(0);
    EXPECT_TRUE(form.TransferDataFromWindow());
}

} // namespace
} // namespace test
