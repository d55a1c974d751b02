#pragma once
// Modify > Transform > MSC/EMSC: the command prepares the table, hands the dialog
// (editdlgs/MSCDlg.h) the table's test samples and runs the calculator the dialog made (MSC or
// EMSC) as an analysis; the manager's step after the run turns the corrected block into the
// undoable MSC or EMSC task of the table.

#include "editdlgs/MSCDlg.h"
#include "setup/StdAnalInfoManager.h"

#include <string>

class CStdEditorDoc;

class CMSCAnalInfoManager : public CStdAnalInfoManager {
public:
    /// The dialog and the document must be given ("CMSCAnalInfoManager::CMSCAnalInfoManager-1",
    /// "-2").
    CMSCAnalInfoManager(CMSCDlg* pDlg, CStdEditorDoc* pEditorDoc, const std::string& sRawDataName);

    CRunResult* GetResData() override;
    CSet GetSamSet() override;
    CSet GetXVarSet() override;
    CSet GetYVarSet() override { return CSet(""); }
    CSet GetKeepOutSamSet() override { return CSet(""); }
    CSet GetKeepOutXVarSet() override { return CSet(""); }
    CSet GetKeepOutYVarSet() override { return CSet(""); }
    CSet GetKeepOutRefSamSet() override { return CSet(""); }
    /// Runs the dialog; after OK codes the table's test samples (-1, the others 1), takes the
    /// dialog's calculator and sets the modification flags to 0x8000.
    int LaunchAnalysisDialog() override;
    int GetProgressCompleteMode() override { return 1; }
    bool MayViewResult() override { return false; }
    std::string AskSaveResult() override;
    /// After a completed run: submits the MSC (EMSC) task with the corrected block, marks the values
    /// modified, notifies the dependents and offers to save the model.
    void PostExitAnalysis() override;
    /// The table's log receives the transformation event instead.
    std::unique_ptr<CDataEvent> GetLogEntry(const std::string&) override { return nullptr; }
    /// Whether the run is an extended correction (the dialog's answer).
    virtual bool IsEMSC() const { return m_bEMSC; }

private:
    CMSCDlg* m_pDlg;
    CStdEditorDoc* m_pEditorDoc;
    bool m_bEMSC = false;
};

/// The command body: prepare, collect the test samples, run the dialog through the manager.
void OnModifyTransformMSC(CStdEditorDoc& doc);
/// Registers the command body for 39029 with the editor document.
void RegisterMSCCommand();
