#pragma once
// The Task commands on three-way tables: the analysis information manager of the three-way sheets
// (it runs the sheet, takes its calculator and Y table, and hands the core the primary, secondary
// and Y sets) and the bodies of Task > Regression and Task > Predict there.

#include "appcore/AnalysisRun.h"

#include <functional>
#include <memory>
#include <string>

class CAna3DDlgs;
class CDataEvent;
class CRaw3DData;
class CResData;
class CResDataRun;
class CStdEditorDoc;

class CStd3DAnalInfoManager : public C3DAnalInfoManager {
public:
    /// The table and the name must be given ("C3DAnalInfoManager::C3DAnalInfoManager-2", "-3").
    CStd3DAnalInfoManager(CAna3DDlgs* pSheet, CRaw3DData* pRawXData, const std::string& sName);
    ~CStd3DAnalInfoManager() override;

    CRunResult* GetResData() override;
    CSet GetSamSet() override;
    /// The primary X variables.
    CSet GetXVarSet() override;
    CSet GetSecXVarSet() override;
    CSet GetYVarSet() override;
    CSet GetKeepOutSamSet() override;
    CSet GetKeepOutXVarSet() override;
    CSet GetSecKeepOutXVarSet() override;
    CSet GetKeepOutYVarSet() override;
    /// Runs the sheet, copies its flags and, after OK, takes its calculator and Y table.
    int LaunchAnalysisDialog() override;
    int GetProgressCompleteMode() override;
    bool MayViewResult() override;
    std::string AskSaveResult() override;

    /// The three-way analysis event for the table's log ("C3DAnalInfoManager::GetLogEntry-1" for
    /// another result kind).
    std::unique_ptr<CDataEvent> GetLogEntry(const std::string& sName);
    std::unique_ptr<CResData> ReleaseResult();
    CResData* GetResult() const;

private:
    CAna3DDlgs* m_pSheet;
    std::unique_ptr<CResDataRun> m_pRun;
};

/// Runs the manager's sheet and, after OK, the three-way analysis, then the viewer or the result's
/// deletion, the log entry and the document's flags. Failures are told with "Analysis failed".
void DoAnalysis3D(CStdEditorDoc& doc, CStd3DAnalInfoManager& manager);

using Sheet3DFactory = std::function<std::unique_ptr<CAna3DDlgs>(CRaw3DData& table)>;
/// The sheets of Task > Regression and Task > Predict on three-way tables.
void Set3DRegressionSheetFactory(Sheet3DFactory f);
void Set3DPredictionSheetFactory(Sheet3DFactory f);
bool Has3DRegressionSheet();
bool Has3DPredictionSheet();
/// Prepare, build the sheet, the manager, run.
void RunThreeWayAnalysisTask(CStdEditorDoc& doc, const Sheet3DFactory& factory);
void OnTask3DRegression(CStdEditorDoc& doc);
void OnTask3DPredict(CStdEditorDoc& doc);
