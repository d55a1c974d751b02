// Modify > Compute General in the main window, through the menu bar by its labels: Build Expression
// makes "S1=S1*LN(S2)" from its buttons and list, "More >>" shows the other functions; OK with
// sample 2 outside the chosen set is refused with that character selected; a good expression
// computes. An expression typed past the 79 characters the field takes is told the limit at the
// key that is refused and again at OK. A PNG of each step goes to build/test-screens/.

#include "EditDlgFixture.h"

#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "support/ui/UserWalk.h"
#include "ui/editdlgs/ComputeDlgsWx.h"
#include "ui/editdlgs/TransformDlgsWx.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

namespace test {
namespace {

class ComputeDlgsUiTest : public EditDlgFixture {
protected:
    ComputeDlgsUiTest() { InstallEditDialogsWx(); }
    ~ComputeDlgsUiTest() override
    {
        ClearEditDlgRunners();
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
    }
    CStdEditorDoc* OpenTable()
    {
        const std::string p = tmp.File("compute.00D");
        {
            CStdEditorDoc doc;
            doc.CreateGridData(4, 6, false);
            CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
            for (int32_t i = 1; i <= 6; ++i)
                for (int32_t j = 1; j <= 4; ++j)
                    m->SetValue(float(i + j), j, i, m->GetStartPln());
            auto odd = std::make_unique<CSet>("1,3,5");
            odd->SetSetType(SET_ANYSAMS);
            odd->SetSetName("Odd");
            doc.GetRawData()->AddSamSet(std::move(odd));
            EXPECT_TRUE(doc.OnSaveDocument(p));
            doc.PrepareClose();
        }
        EXPECT_NE(frame->OpenFile(p), nullptr);
        PumpEvents();
        return frame->GetActiveEditorDoc();
    }
    static void Shot(const std::string& s) { EXPECT_FALSE(SaveScreenshot("editdlgs-compute-" + s).empty()); }
};

TEST_F(ComputeDlgsUiTest, BuildExpressionThenARefusalThenTheComputation)
{
    CStdEditorDoc* doc = OpenTable();
    ASSERT_NE(doc, nullptr);
    bool bBuilt = false;
    ModalAnswer compute("Compute", [&](wxDialog& d) {
        PumpEvents(5);
        EXPECT_NE(FindByLabel(d, "Examples:"), nullptr);
        Shot("1-open");
        ModalAnswer build("Build Expression", [&](wxDialog& b) {
            PumpEvents(5);
            Shot("2-builder");
            Click(*Dlg(b).Window(IDC_GE_NUMBERS));
            Click(*Dlg(b).Window(IDC_GE_SAMPLE));
            wxWindow* list = Dlg(b).Window(IDC_GE_ELEMENTS);
            ASSERT_NE(list, nullptr);
            EXPECT_TRUE(ChooseListEntry(*list, "S1   (1)"));
            // The same entry again: away from it first, as the list reports only changes.
            EXPECT_TRUE(ChooseListEntry(*list, " (select sample)"));
            EXPECT_TRUE(ChooseListEntry(*list, "S1   (1)"));
            ClickLabel(b, "*");
            ClickLabel(b, "LN(X)");
            EXPECT_TRUE(ChooseListEntry(*list, "S2   (2)"));
            ClickLabel(b, ")");
            PumpEvents(5);
            auto* shown = dynamic_cast<wxTextCtrl*>(Dlg(b).Window(IDC_GE_DISPLAY));
            EXPECT_EQ(shown->GetValue(), "S1=S1*LN(S2)");
            const int nHeight = b.GetSize().y;
            ClickLabel(b, "More >>");
            PumpEvents(5);
            EXPECT_NE(FindByLabel(b, "ATAN2(X1,X2)"), nullptr);
            EXPECT_NE(FindByLabel(b, "SIGN(X)"), nullptr);
            EXPECT_GT(b.GetSize().y, nHeight);
            Shot("3-builder-more");
            bBuilt = true;
            ClickLabel(b, "OK");
        });
        ClickLabel(d, "Build Expression");
        PumpUntil([&] { return build.Done(); });
        PumpEvents(5);
        auto* combo = dynamic_cast<wxComboBox*>(Dlg(d).Window(IDC_COMPUTE_EXPRESSION));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->GetValue(), "S1=S1*LN(S2)");

        // Sample 2 is not in "Odd": refused, the offending character selected.
        wxWindow* sams = Dlg(d).Window(IDC_EDLG_SAMSET_COMBO);
        ASSERT_NE(sams, nullptr);
        EXPECT_TRUE(ChooseListEntry(*sams, "Odd"));
        const size_t n = hooks.boxes.size();
        ClickLabel(d, "OK");
        PumpEvents(10);
        ASSERT_EQ(hooks.boxes.size(), n + 1);
        EXPECT_EQ(hooks.boxes.back().text, "Specified sample has to be in selected sample set");
        long from = 0, to = 0;
        combo->GetSelection(&from, &to);
        EXPECT_EQ(to - from, 1);
        EXPECT_EQ(combo->GetValue().Mid(size_t(from), 1), "2");
        Shot("4-refused");

        EXPECT_TRUE(ChooseListEntry(*sams, "All Samples"));
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Compute General..."}));
    EXPECT_TRUE(bBuilt);
    EXPECT_EQ(doc->GetTaskManager()->GetNumTasks(), 1);
    const CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
    // Sample 1 becomes itself times the log of sample 2, for every variable.
    EXPECT_NEAR(m->GetValue(1, 1, m->GetStartPln()), 2.0f * std::log(3.0f), 1e-5);
    Shot("5-computed");
}

TEST_F(ComputeDlgsUiTest, AnExpressionTypedPastTheLimitIsToldTheLimit)
{
    ASSERT_NE(OpenTable(), nullptr);
    const std::string sNote =
        "The expression can not be longer than 79 characters: the field did not take the "
        "text that would have made it longer.";
    // 80 characters: the field keeps 79, which end in "*"
    const std::string sTyped =
        "V1 = V1 / 2 + SIN( V2 / V3 ) + V2 * 3 + V3 * 4 + V4 * 5 + V1 * 6 + V2 * 7 + V3*8";
    ASSERT_EQ(sTyped.size(), 80u);
    ModalAnswer compute("Compute", [&](wxDialog& d) {
        PumpEvents(5);
        auto* combo = dynamic_cast<wxComboBox*>(Dlg(d).Window(IDC_COMPUTE_EXPRESSION));
        ASSERT_NE(combo, nullptr);
        const size_t n = hooks.boxes.size();
        ASSERT_TRUE(TypeInto(*combo, sTyped));
        PumpEvents(10);
        EXPECT_EQ(combo->GetValue().utf8_string(), sTyped.substr(0, 79));
        ASSERT_EQ(hooks.boxes.size(), n + 1);
        EXPECT_EQ(hooks.boxes.back().text, sNote);
        ClickLabel(d, "OK");
        PumpEvents(10);
        ASSERT_EQ(hooks.boxes.size(), n + 2);
        EXPECT_EQ(hooks.boxes.back().text, "Syntax error\n\n" + sNote);
        Shot("6-too-long");
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Compute General..."}));
    EXPECT_TRUE(PumpUntil([&] { return compute.Done(); }));
}

} // namespace
} // namespace test
