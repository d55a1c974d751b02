// The help topic each transformation dialog, Fill Missing and Compute open by their own ids: a
// section of their family that tells what they compute, never the generic page of the editor's
// dialogs; so do File > New's "New Data Table", the import's "Import Target" and the paste's
// "Select Paste Method", each at a section of its own.

#include "EditDlgsFixture.h"

#include "appcore/AppCommands.h"
#include "editdlgs/ComputeDlgs.h"
#include "editdlgs/FillMissDlg.h"
#include "editdlgs/ImportDlgs.h"
#include "editdlgs/MSCDlg.h"
#include "editdlgs/TransformDlgs.h"
#include "scopes/ScopeDlgs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace editdlgs_test;

namespace {

// Follows the way from a dialog to its help topic for a list of dialogs: the dialog's id, the help
// context that belongs to that id, and the page and section that belong to that context. The
// dialogs are only constructed, not initialized or shown, so the id has to be known from the
// constructor on. The fixture supplies the table and the scope that some constructors take.
class HelpTopicsTest : public EditDlgs {};

TEST_F(HelpTopicsTest, EachDialogOpensTheSectionOfItsFamily)
{
    // Plain pointers that the factories below copy; the fixture keeps the objects alive for the
    // whole test.
    CRawData* t = table.get();
    CScopeInfo* s = scope.get();
    // Factories instead of finished dialogs, so that one dialog at a time exists. Several dialogs
    // may share a section: the import method dialog appears twice, with 1 (paste) and 2 (drop) as
    // its second argument, and both must open the same one.
    const struct {
        std::function<std::unique_ptr<CEditScopeDlg>()> make;
        const char* sTopic;
    } dialogs[] = {
        {[] { return std::make_unique<CDerivateSGolayDlg>(); }, "transform.html#sgolay"},
        {[] { return std::make_unique<CSmoothSGolayDlg>(); }, "transform.html#sgolay"},
        {[] { return std::make_unique<CDerivateNorrisDlg>(); }, "transform.html#norris"},
        {[] { return std::make_unique<CDerivateNorrisGapDlg>(); }, "transform.html#norris"},
        {[] { return std::make_unique<CDerivateGapSegmentDlg>(); }, "transform.html#norris"},
        {[] { return std::make_unique<CSmoothMovAvgDlg>(); }, "transform.html#smoothing"},
        {[] { return std::make_unique<CMedianFilterDlg>(); }, "transform.html#smoothing"},
        {[] { return std::make_unique<CGaussianFilterDlg>(); }, "transform.html#smoothing"},
        {[] { return std::make_unique<CNormalizeDlg>(); }, "transform.html#normalize"},
        {[] { return std::make_unique<CNoiseDlg>(); }, "transform.html#noise"},
        {[] { return std::make_unique<CSpecTransDlg>(); }, "transform.html#spectroscopic"},
        {[] { return std::make_unique<CSNVDlg>(); }, "transform.html#snv"},
        {[] { return std::make_unique<CBaselineDlg>(); }, "transform.html#baseline"},
        {[] { return std::make_unique<CCenterScaleDlg>(); }, "transform.html#centerscale"},
        {[t] { return std::make_unique<CMSCDlg>(t); }, "transform.html#msc"},
        {[t, s] { return std::make_unique<CEMSCSetupInfoDlg>(t, s, nullptr, nullptr); },
         "transform.html#emsc"},
        {[t] { return std::make_unique<CFillMissDlg>(t); }, "transform.html#fillmissing"},
        {[] { return std::make_unique<CComputeDlg>(); }, "compute.html#compute"},
        {[s] { return std::make_unique<CGuidedExpnDlg>(s); }, "compute.html#build"},
        {[] { return std::make_unique<CNewDataTableDlg>(true); }, "editor.html#newtable"},
        {[] { return std::make_unique<CImportTargetDlg>(true, true, true, false); },
         "editor.html#importtarget"},
        {[] { return std::make_unique<CImportMethodDlg>(0, 1, 2, 3, false, false); },
         "editor.html#pastemethod"},
        {[] { return std::make_unique<CImportMethodDlg>(0, 2, 2, 3, false, false); },
         "editor.html#pastemethod"},
    };
    for (const auto& d : dialogs) {
        const std::unique_ptr<CEditScopeDlg> dlg = d.make();
        // EXPECT_STREQ compares the characters, as both sides are C strings and equal text need
        // not have equal addresses; a null page would fail the comparison instead of crashing. The
        // caption names the dialog that failed.
        EXPECT_STREQ(appcmd::HelpPageOfContext(HelpContextOfDialog(dlg->GetDialogId())), d.sTopic)
            << dlg->GetCaption();
    }
}

} // namespace
