#pragma once
// What the application core knows of an analysis: the result object, which is also its
// calculator (initialise, run, exit, progress dialog), and the analysis information manager that
// a document fills from its set-up dialog and reads after the run.

#include "engine/EngineHost.h"
#include "sets/Set.h"
#include "store/KeptWork.h"

#include <memory>
#include <string>

class CData;
class CDataEventLog;
class CProgressDlgModel;

/// The result of an analysis as the core drives it. Each analysis kind implements the steps.
class CRunResult : public CEngineAnalysis {
public:
    ~CRunResult() override = default;

    /// The result's stored object: file information, notes and data event log.
    virtual CData& GetResultData() = 0;

    /// The progress dialog of the run (owned by the core until the exit step), or null for none;
    /// `nCtrlId` receives the id of its abort control.
    virtual std::unique_ptr<CProgressDlgModel> CreateAnalysisProgressDialog(const std::string& sRawDataName,
                                                                            int& nCtrlId) = 0;
    /// Takes the data and the sets; throws on failure.
    virtual void InitAnalysis(CData* pRawData, const CSet& samSet, const CSet& xVarSet, const CSet& yVarSet,
                              const CSet& keepOutSamSet, const CSet& keepOutXVarSet,
                              const CSet& keepOutYVarSet, const CSet& keepOutRefSamSet) = 0;
    /// The three-way form; the base reports an internal error (a two-way result).
    virtual void Init3DAnalysis(CData* pRawXData, CData* pRawYData, const CSet& samSet, const CSet& xVarSet,
                                const CSet& secXVarSet, const CSet& yVarSet, const CSet& keepOutSamSet,
                                const CSet& keepOutXVarSet, const CSet& keepOutSecXVarSet,
                                const CSet& keepOutYVarSet, const CSet& emptySet);
    /// The calculation; non-zero on success. It tells the user of its own errors before 0.
    virtual int RunAnalysis() = 0;
    /// Ends the calculation with its status.
    virtual void ExitAnalysis(int nRunStatus) = 0;
    /// Prediction and classification: appends duplicates of the model's selected transformation
    /// events to `log`. The base reports the missing model.
    virtual void CopyModelEvents(CDataEventLog& log);
    /// The model size (0 Full, 1 Compact, 2 Minimum, 3 Micro).
    virtual int GetModelSize() const { return 0; }
};

/// The record of one analysis run.
class CAnalInfoManager {
public:
    CAnalInfoManager() = default;
    virtual ~CAnalInfoManager() = default;

    virtual CRunResult* GetResData() = 0;
    virtual CSet GetSamSet() { return CSet(""); }
    virtual CSet GetXVarSet() { return CSet(""); }
    virtual CSet GetYVarSet() { return CSet(""); }
    virtual CSet GetKeepOutSamSet() { return CSet(""); }
    virtual CSet GetKeepOutXVarSet() { return CSet(""); }
    virtual CSet GetKeepOutYVarSet() { return CSet(""); }
    virtual CSet GetKeepOutRefSamSet() { return CSet(""); }
    /// Runs the set-up dialog; IDOK starts the analysis.
    virtual int LaunchAnalysisDialog() = 0;
    /// 1 Close only, 2 View and Close, 3 View only.
    virtual int GetProgressCompleteMode() { return 2; }
    virtual bool MayViewResult() { return true; }
    virtual std::string AskSaveResult() { return "Do you want to save your analysis result?"; }
    /// After the exit step: offers to save a successful result that was closed.
    virtual void PostExitAnalysis();
    /// Asks, lets the user choose a file and stores the result; true when stored, false once the
    /// question is answered No. A cancelled choice or a failed store asks again (without a main
    /// window a cancelled choice ends it: nobody can choose again).
    virtual bool SaveResultToFile();
    /// The lowest file format number that holds the result's data events (16 to 20).
    int GetResultFileVersion();
    /// The end of a session while the result waits at its save question: the result stored without
    /// a question under a free name in `sFolder`, or without one in the folder Save Result
    /// proposes, and what was done (a failure told in a box, and the folder in
    /// SKeptWork::sFolderTried). The question, should it come again, then has nothing to ask.
    SKeptWork KeepResultForForcedClose(const std::string& sFolder = {});

    std::string GetRawDataName() const { return m_sRawDataName; }

private:
    /// The folder Save Result proposes: the data table's, else the working folder.
    std::string ProposedResultFolder() const;
    /// Stores the result in `sPath` at the lowest format that holds it; throws on failure.
    void StoreResult(const std::string& sPath);

public:
    int m_nModifiedFlags = 0;
    int m_nRunStatus = 0;
    bool m_bResultSaved = false;
    bool m_bKeptForForcedClose = false;
    std::string m_sProposedTitle; // the title Save Result proposed last
    bool m_bViewResult = false;
    CData* m_pRawData = nullptr;
    std::string m_sRawDataName;
};

/// The three-way manager: a second data pointer and the secondary X-variable sets.
class C3DAnalInfoManager : public CAnalInfoManager {
public:
    virtual CSet GetSecXVarSet() { return CSet(""); }
    virtual CSet GetSecKeepOutXVarSet() { return CSet(""); }
    CData* m_pRawYData = nullptr;
};
