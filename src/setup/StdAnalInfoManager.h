#pragma once
// The analysis information manager of the two-way set-up sheets: runs the sheet, takes the
// calculator it created on OK, hands the seven sets to the run, answers the result's completion
// mode and save question, and makes the table's analysis event.

#include "appcore/AnalysisRun.h"

#include <memory>
#include <string>

class CAnaDlgs;
class CDataEvent;
class CRawData;
class CResData;
class CResDataRun;

class CStdAnalInfoManager : public CAnalInfoManager {
public:
    /// The table and the name must be given ("CStdAnalInfoManager::CStdAnalInfoManager-2", "-3").
    CStdAnalInfoManager(CAnaDlgs* pAnalDlg, CRawData* pRawData, const std::string& sRawDataName);
    ~CStdAnalInfoManager() override;

    /// The calculator the sheet created on OK (null before, and after it was released).
    CRunResult* GetResData() override;
    CSet GetSamSet() override;
    CSet GetXVarSet() override;
    CSet GetYVarSet() override;
    CSet GetKeepOutSamSet() override;
    CSet GetKeepOutXVarSet() override;
    CSet GetKeepOutYVarSet() override;
    CSet GetKeepOutRefSamSet() override;
    /// Runs the sheet, copies its result flags (whatever the answer) and, after OK, takes over
    /// the calculator.
    int LaunchAnalysisDialog() override;
    /// 1 (Close only) for a Minimum or Micro model, else 2.
    int GetProgressCompleteMode() override;
    bool MayViewResult() override;
    /// "Do you want to save your %s result?" with the result's type name.
    std::string AskSaveResult() override;

    /// A new analysis event for the table's log named sName, or null for a result kind without
    /// one ("CStdAnalInfoManager::GetLogEntry-1"). Linked to the live result while it is viewed.
    virtual std::unique_ptr<CDataEvent> GetLogEntry(const std::string& sName);
    /// The calculator (the result object), taken out of the manager.
    std::unique_ptr<CResData> ReleaseResult();
    /// The calculator, or null.
    CResData* GetResult() const;

protected:
    CAnaDlgs* m_pAnalDlg;
    std::unique_ptr<CResDataRun> m_pRun;
};
