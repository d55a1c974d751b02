// The grid dialog "Editor" over a selector's renderer: its caption follows the grid's selection
// mode, a column is fitted to its content when the dialog opens, and a smaller dialog keeps the
// "&Current:" row and the buttons below the grid. A PNG of each state.

#include "ui/editor/EditorDlgWx.h"

#include "datatable/RawData.h"
#include "grid/GridSelector.h"
#include "matrix/MatrixInfo.h"
#include "support/ScriptedHooks.h"
#include "support/ui/UiTest.h"
#include "ui/editor/GridWnd.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>

namespace test {
namespace {

/// A table of one column of wide values and 8 rows.
std::unique_ptr<CRawData> OneColumn()
{
    auto t = std::make_unique<CRawData>();
    t->Initialize();
    CVarProps v;
    v.Initialize();
    CSamProps s;
    s.Initialize();
    CNameList vn, sn;
    vn.push_back(MakeName("width"));
    for (int32_t r = 1; r <= 8; ++r)
        sn.push_back(MakeName("s" + std::to_string(r)));
    t->CreateMatrix(1, 8, v, s, std::move(vn), std::move(sn));
    CMatrix* m = t->GetRawDataMatrix();
    m->SetDataStorage(MDS_MEMORY);
    for (int32_t r = 1; r <= 8; ++r)
        m->SetValue(123456.75f * float(r), 1, r, m->GetStartPln());
    t->SetupVarDataBufs();
    return t;
}

TEST(EditorDlgUi, FitsTheColumnAndKeepsTheButtonsBelowTheGridWhenSmaller)
{
    ScriptedHooks hooks;
    std::unique_ptr<CRawData> t = OneColumn();
    CGridData g(4, 1);
    g.Initialize();
    g.AddSubGrid(t->CreateMatrixInfo(0, true), "");
    g.SetModifyBits(MODIFY_VARWIDTH | MODIFY_SAMNAMEWIDTH | MODIFY_VIEW);
    g.UpdateDataPointers();
    CGridDlgRenderer r(&g);
    const CSet scope("1");
    ASSERT_TRUE(r.Initialize(1, &scope, nullptr, nullptr, true, nullptr));
    r.DisableCursor();
    {
        CEditorDlg dlg(nullptr, r);
        EXPECT_EQ(dlg.GetTitle(), "Select Variables"); // columns and rows both selectable
        dlg.Show();
        PumpEvents(10);
        // Fitted: wider than a fresh column, and the table's record keeps its width.
        EXPECT_GT(r.GetColPixWidth(1), 60);
        EXPECT_EQ(t->GetVarPropsList()[0]->GetPixelWidth(), 60);
        EXPECT_FALSE(SaveScreenshot("editor-dlg-1-opened").empty());

        r.SelectCol(1, SEL_ADD);
        dlg.OnCurrent();
        EXPECT_EQ(dlg.GetCurrentText()->GetValue(), "1");
        r.ClearSelection();
        dlg.OnCurrent();
        EXPECT_EQ(dlg.GetCurrentText()->GetValue(), "");

        const wxSize big = dlg.GetSize();
        dlg.SetSize(wxSize(big.x - 60, big.y - 80));
        PumpEvents(10);
        const wxSize client = dlg.GetClientSize();
        const wxRect grid = dlg.GetEditorWnd()->GetRect();
        auto* ok = dynamic_cast<wxButton*>(dlg.FindWindow(wxID_OK));
        ASSERT_NE(ok, nullptr);
        const wxRect okRect = ok->GetRect();
        const wxRect current = dlg.GetCurrentText()->GetRect();
        EXPECT_LE(grid.GetBottom(), current.GetTop());
        EXPECT_LE(current.GetBottom(), okRect.GetTop());
        EXPECT_LE(okRect.GetBottom(), client.y);
        EXPECT_GT(grid.GetHeight(), 0);
        EXPECT_FALSE(SaveScreenshot("editor-dlg-2-smaller").empty());
        dlg.Hide();
    }
    CGridData rows(2, 1);
    EXPECT_EQ(GridDlgCaption(rows), "Select Samples");
}

} // namespace
} // namespace test
