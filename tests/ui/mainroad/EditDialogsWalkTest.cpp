// The editor's small dialogs walked from a newcomer's CSV file: File > Import > ASCII... opens it,
// then the dialogs are reached through the menu bar by their labels and answered through their
// controls. A PNG of each step goes to build/test-screens/mainroad-NN-*.png.

#include "MainRoad.h"

#include "base/MissingValue.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridRenderer.h"
#include "matrix/Matrix.h"
#include "matrix/VarProps.h"
#include "support/ui/UiTest.h"
#include "ui/shell/MainFrame.h"

#include <fstream>
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/vlbox.h>

namespace test {
namespace {

/// Answers the next message box of the toolkit with OK once it shows; `step` runs first.
class MessageBoxAnswer : public wxModalDialogHook, public wxTimer {
public:
    explicit MessageBoxAnswer(std::function<void(wxMessageDialog&)> step) : m_step(std::move(step))
    {
        Register();
        Start(100);
    }
    ~MessageBoxAnswer() override
    {
        Stop();
        Unregister();
        EXPECT_TRUE(m_bDone) << "no message box was shown";
    }
    int Enter(wxDialog* d) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(d); box && !m_bDone)
            m_pBox = box;
        return wxID_NONE;
    }
    void Exit(wxDialog* d) override
    {
        if (d == m_pBox)
            m_pBox = nullptr;
    }
    void Notify() override
    {
        if (!m_pBox || m_bDone || ++m_nTicks < 3) // the toolkit maps the box first
            return;
        m_bDone = true;
        m_step(*m_pBox);
        EndDialog(*m_pBox, true);
    }

private:
    std::function<void(wxMessageDialog&)> m_step;
    wxMessageDialog* m_pBox = nullptr;
    int m_nTicks = 0;
    bool m_bDone = false;
};

class EditDialogsWalk : public MainRoad {
protected:
    /// Writes the newcomer's file (four columns with a text grade) and imports it through the
    /// menu bar: the header row names the variables, the first column the samples; the grades
    /// become the levels of a category variable.
    CStdEditorDoc* ImportGrades()
    {
        const std::string path = tmp.File("grades.csv");
        std::ofstream(path) << "Sample,Moisture,Protein,Grade\n"
                               "A1,12.5,10.2,Low\n"
                               "A2,13.1,11.0,High\n"
                               "A3,11.8,9.7,Mid\n"
                               "A4,12.0,10.5,Low\n"
                               "A5,14.2,12.1,High\n";
        ModalAnswer file("Import", [&](wxDialog&) { TypeFilePath(path); });
        ModalAnswer options("Import ASCII", [&](wxDialog& d) {
            for (const char* s : {"First row is variable names", "First column is sample names"}) {
                auto* box = dynamic_cast<wxCheckBox*>(FindByLabel(d, s));
                EXPECT_NE(box, nullptr) << s;
                if (box && !box->GetValue())
                    Click(*box);
            }
            ClickLabel(d, "OK");
        });
        ModalAnswer text("Importing Non-numeric Data", [&](wxDialog& d) {
            Shot("editdlgs-nonnumeric");
            ClickLabel(d, "OK");
        });
        // The import ends with a notice of the texts that became levels.
        std::string sNotice;
        MessageBoxAnswer notice([&](wxMessageDialog& d) {
            sNotice = d.GetMessage().utf8_string();
            Shot("editdlgs-import-notice");
        });
        EXPECT_TRUE(ChooseMenu(*frame, {"File", "Import", "ASCII..."}));
        PumpUntil([&] { return ActiveTable() != nullptr; });
        PumpEvents(10);
        EXPECT_EQ(sNotice,
                  "5 items of the ASCII data were not numbers and were imported as category levels.");
        return ActiveTable();
    }
    static wxWindow* Named(wxWindow& d, const char* sName) { return wxWindow::FindWindowByName(sName, &d); }
    static std::string LabelOf(wxWindow& d, const char* sName)
    {
        wxWindow* w = Named(d, sName);
        return w ? w->GetLabel().utf8_string() : "<none>";
    }
    /// Clicks entry n of a list of entries drawn by the program.
    static void ClickEntry(wxVListBox& list, int n)
    {
        const wxRect r = list.GetItemRect(size_t(n));
        const wxPoint p = list.ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
        wxUIActionSimulator sim;
        sim.MouseMove(p);
        PumpEvents(3);
        sim.MouseClick();
        PumpEvents(5);
    }
    float Cell(int32_t c, int32_t r) const
    {
        const CMatrix* m = ActiveTable()->GetRawData()->GetRawDataMatrix();
        return m->GetValue(c, r, m->GetStartPln());
    }
};

TEST_F(EditDialogsWalk, PropertiesDeleteALevelAndRenameASample)
{
    CStdEditorDoc* doc = ImportGrades();
    ASSERT_NE(doc, nullptr);
    Shot("editdlgs-props-imported");
    CVarProps* grade = doc->GetGridData()->GetColProps(3);
    ASSERT_NE(grade, nullptr);
    ASSERT_TRUE(grade->IsCategoryVar());
    ASSERT_EQ(grade->GetNumLevels(), 3);
    const float before[] = {1, 0, 2, 1, 0}; // levels High, Low, Mid
    for (int32_t r = 1; r <= 5; ++r)
        ASSERT_EQ(Cell(3, r), before[r - 1]) << r;

    // Modify > Properties on the grade column: its levels; "Low" deleted.
    CGridRenderer* grid = doc->GetCoreRenderer();
    grid->SelectCol(3, SEL_REPLACE);
    doc->UpdateAllViews(nullptr, HINT_ALL);
    PumpEvents();
    bool bSeen = false;
    ModalAnswer props("Variable 3 - Properties", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        EXPECT_EQ(LabelOf(d, "38153"), "Category");
        EXPECT_EQ(LabelOf(d, "38177"), "Non-design");
        auto* list = dynamic_cast<wxVListBox*>(Named(d, "38084"));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetItemCount(), 3u);
        Shot("editdlgs-props-variable");
        ClickEntry(*list, 1);
        auto* value = dynamic_cast<wxTextCtrl*>(Named(d, "38047"));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->GetValue(), "Low");
        EXPECT_EQ(LabelOf(d, "38152"), "2");
        Shot("editdlgs-props-level-chosen");
        ClickLabel(d, "Delete");
        PumpEvents(5);
        EXPECT_EQ(list->GetItemCount(), 2u);
        EXPECT_EQ(value->GetValue(), "Mid") << "the next level is selected";
        Shot("editdlgs-props-level-deleted");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Properties"}));
    PumpEvents(10);
    EXPECT_TRUE(bSeen);
    // Low's cells are missing; Mid moved down to index 1; High kept its cells.
    ASSERT_EQ(grade->GetNumLevels(), 2);
    const float after[] = {fMissing, 0, 1, fMissing, 0};
    for (int32_t r = 1; r <= 5; ++r) {
        EXPECT_EQ(IsMiss(Cell(3, r)), IsMiss(after[r - 1])) << r;
        if (!IsMiss(after[r - 1])) {
            EXPECT_EQ(Cell(3, r), after[r - 1]) << r;
        }
    }
    Shot("editdlgs-props-cells-after");

    // Modify > Properties on sample 2: its type, and a new name trimmed of its blanks.
    grid->SelectRow(2, SEL_REPLACE);
    doc->UpdateAllViews(nullptr, HINT_ALL);
    PumpEvents();
    bSeen = false;
    ModalAnswer sam("Sample 2 - Properties", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        EXPECT_EQ(LabelOf(d, "38170"), "Non-design");
        wxWindow* name = Named(d, "38070");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(name)->GetValue(), "A2");
        TypeInto(*name, "  Batch 7 ");
        Shot("editdlgs-props-sample");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Properties"}));
    PumpEvents(10);
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(doc->GetGridData()->GetRowName(2)->GetName(), "Batch 7");
    EXPECT_EQ(doc->GetGridData()->GetRowName(1)->GetName(), "A1");
    Shot("editdlgs-props-sample-renamed");
}

} // namespace
} // namespace test
