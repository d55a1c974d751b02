// A result's properties through the main frame's menu bar: File > Notes... opens the result's
// properties sheet on its Notes page; what the user types there goes into the result, which then
// counts as changed, and File > Save writes it into the result's notes file. The Model page sets
// the number of components the model predicts with, and the Transformations page the
// transformations that prediction re-applies to new data.

#include "MainRoad.h"
#include "MessageBoxAnswer.h"

#include "../../viewer/ViewerFixture.h"
#include "eventlog/PretreatEvents.h"
#include "results/Model.h"
#include "results/ResData.h"
#include "results/ResPxxData.h"
#include "store/User.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/shell/FilePropsWx.h"
#include "ui/shell/MainFrame.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <fstream>
#include <sstream>
#include <wx/bookctrl.h>
#include <wx/button.h>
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
            // A count that is no whole number is refused at OK, the sheet stays with the text.
            {
                std::string sBox = "(no box)";
                MessageBoxAnswer box([&](wxMessageDialog& b) {
                    sBox = b.GetMessage().utf8_string();
                    Shot("result-properties-model-refused");
                });
                ASSERT_TRUE(TypeInto(*spin, "x"));
                ASSERT_TRUE(ClickLabel(d, "OK"));
                PumpUntil([&] { return box.Closed(); });
                PumpEvents(10);
                EXPECT_EQ(sBox, "Illegal number specified.");
                EXPECT_TRUE(d.IsShown()) << "the sheet closed";
                EXPECT_EQ(spin->GetTextValue(), "x");
                EXPECT_EQ(pca->GetModel().GetNumPCsUsed(), nUsed) << "the model took a number";
            }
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

TEST_F(MainRoad, TheTransformationsPageSelectsTheResultsPretreatment)
{
    // A PCA of a table that went through SNV.
    viewer_test::RegisterClasses();
    std::unique_ptr<CResData> res = viewer_test::MakeOliveOilPca();
    res->GetEventLog().AddEvent(std::make_unique<CDataTransSNVEvent>(CUser("Anna Berg", "AB", "", 0),
                                                                     1709820300, CSet("1-5"), CSet("1-16")));
    ASSERT_TRUE(OpenSavedResult(std::move(res), "pretreat.11D"));
    CViewerWxView* v = ActiveViewer();
    ASSERT_NE(v, nullptr);
    CPreViewerDoc& doc = v->GetModel()->GetViewer();
    ASSERT_TRUE(doc.GetResult()->GetSelTransSet().IsEmpty());
    ASSERT_FALSE(doc.GetModifiedState(1));

    // The page: Select... takes every transformation; the count follows; OK hands it to the result.
    std::string sCount;
    {
        ModalAnswer sheet(tmp.File("pretreat.11D") + " - Properties", [&](wxDialog& d) {
            auto& dlg = static_cast<CFilePropertiesDlg&>(d);
            ASSERT_TRUE(ClickTab(*dlg.GetBookCtrl(), "Transformations"));
            PumpEvents(5);
            wxWindow* select = d.FindWindow(IDC_PROPS_SELECT);
            ASSERT_NE(select, nullptr);
            ASSERT_TRUE(select->IsEnabled());
            EXPECT_EQ(static_cast<wxStaticText*>(d.FindWindow(IDC_PROPS_COUNT))->GetLabel().utf8_string(),
                      "0 out of 1 transformation selected");
            ModalAnswer choose("Select Transformations", [&](wxDialog& t) {
                ClickLabel(t, "Select All");
                PumpEvents(5);
                Shot("result-transformations-chosen");
                // OK tells the number of variables the pretreatment takes and asks to go on.
                MessageBoxAnswer count(
                    [&](wxMessageDialog& m) {
                        EXPECT_NE(m.GetMessage().utf8_string().find("has been set to 5"), std::string::npos)
                            << m.GetMessage().utf8_string();
                    },
                    true);
                ClickLabel(t, "OK");
                PumpUntil([&] { return count.Done(); });
            });
            ASSERT_TRUE(ClickLabel(d, "Select..."));
            PumpUntil([&] { return choose.Done(); });
            PumpEvents(5);
            sCount = static_cast<wxStaticText*>(d.FindWindow(IDC_PROPS_COUNT))->GetLabel().utf8_string();
            Shot("result-transformations-page");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Notes..."}));
        PumpUntil([&] { return sheet.Done(); });
    }
    EXPECT_EQ(sCount, "1 out of 1 transformation selected");
    const CSet& sel = doc.GetResult()->GetSelTransSet();
    ASSERT_EQ(sel.GetSize(), 1);
    const CDataEvent* e = doc.GetResult()->GetEventLog().GetEvent(static_cast<size_t>(sel.GetMax() - 1));
    ASSERT_NE(e, nullptr);
    EXPECT_NE(e->GetAction().find("SNV"), std::string::npos) << e->GetAction();
    // its five variables are what the model expects of new data
    auto* pca = dynamic_cast<CResPxxData*>(doc.GetResult());
    ASSERT_NE(pca, nullptr);
    EXPECT_EQ(pca->GetModel().GetNumInputVars(), 5);
    EXPECT_TRUE(doc.GetModifiedState(1));
}

} // namespace test
