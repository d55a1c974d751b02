// A result's properties through the main frame's menu bar: File > Notes... opens the result's
// properties sheet on its Notes page; what the user types there goes into the result, which then
// counts as changed, and File > Save writes it into the result's notes file. The Model page sets
// the number of components the model predicts with.

#include "MainRoad.h"

#include "../../viewer/ViewerFixture.h"
#include "results/Model.h"
#include "results/ResData.h"
#include "results/ResPxxData.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/shell/FilePropsWx.h"
#include "ui/shell/MainFrame.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <fstream>
#include <sstream>
#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace test {

TEST_F(MainRoad, FileNotesEditsTheResultsNotesAndSaveWritesThem)
{
    viewer_test::RegisterClasses();
    ASSERT_TRUE(OpenSavedResult(viewer_test::MakeOliveOilPca(), "harvest.11D"));
    CViewerWxView* v = ActiveViewer();
    ASSERT_NE(v, nullptr);
    CPreViewerDoc& doc = v->GetModel()->GetViewer();
    ASSERT_FALSE(doc.GetModifiedState(1));

    std::vector<std::string> pages;
    std::string sShown;
    {
        ModalAnswer sheet(tmp.File("harvest.11D") + " - Properties", [&](wxDialog& d) {
            auto& dlg = static_cast<CFilePropertiesDlg&>(d);
            pages = dlg.PageCaptions();
            wxBookCtrlBase* book = dlg.GetBookCtrl();
            sShown = book->GetPageText(size_t(book->GetSelection())).utf8_string();
            auto* notes = dynamic_cast<wxTextCtrl*>(d.FindWindow(IDC_PROPS_NOTES));
            ASSERT_NE(notes, nullptr);
            ASSERT_TRUE(notes->IsEditable());
            ASSERT_TRUE(TypeInto(*notes, "Oils of the 2026 harvest"));
            PumpEvents(5);
            Shot("result-notes-typed");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Notes..."}));
        PumpUntil([&] { return sheet.Done(); });
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"General", "Notes", "Transformations", "Model"}));
    EXPECT_EQ(sShown, "Notes");
    std::string sNotes;
    for (const std::string& line : doc.GetResult()->GetNotes())
        sNotes += line;
    EXPECT_NE(sNotes.find("Oils of the 2026 harvest"), std::string::npos) << sNotes;
    EXPECT_TRUE(doc.GetModifiedState(1));

    // File > Save writes the notes beside the result.
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Save"}));
    PumpEvents(10);
    EXPECT_FALSE(doc.GetModifiedState(1));
    std::ifstream in(tmp.File("harvest.11T"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Oils of the 2026 harvest"), std::string::npos);

    // The Model page: its label beside its field; one component fewer goes into the model.
    auto* pca = dynamic_cast<CResPxxData*>(doc.GetResult());
    ASSERT_NE(pca, nullptr);
    const int32_t nUsed = pca->GetModel().GetNumPCsUsed();
    ASSERT_GE(nUsed, 2);
    {
        ModalAnswer sheet(tmp.File("harvest.11D") + " - Properties", [&](wxDialog& d) {
            auto& dlg = static_cast<CFilePropertiesDlg&>(d);
            ASSERT_TRUE(ClickTab(*dlg.GetBookCtrl(), "Model"));
            PumpEvents(5);
            auto* spin = dynamic_cast<wxSpinCtrl*>(d.FindWindow(IDC_PROPS_NUMPCS));
            wxWindow* label = FindByLabel(d, "Number of PCs used:");
            ASSERT_NE(spin, nullptr);
            ASSERT_NE(label, nullptr);
            const wxRect s = spin->GetScreenRect(), l = label->GetScreenRect();
            EXPECT_LE(l.GetRight(), s.GetLeft());
            EXPECT_GE(l.GetTop() + l.GetHeight() / 2, s.GetTop());
            EXPECT_LE(l.GetTop() + l.GetHeight() / 2, s.GetBottom());
            ASSERT_TRUE(TypeInto(*spin, std::to_string(nUsed - 1)));
            PumpEvents(5);
            Shot("result-properties-model");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Notes..."}));
        PumpUntil([&] { return sheet.Done(); });
    }
    EXPECT_EQ(pca->GetModel().GetNumPCsUsed(), nUsed - 1);
    EXPECT_TRUE(doc.GetModifiedState(1));
}

} // namespace test
