#pragma once
// What the engine's callbacks reach on the program side: the running analysis (the result object
// that receives result matrices and holds stored models), the progress dialog of the run, and the
// host (the application core) that hands both out and pumps window messages.
//
// The program installs its own host (the application core); tests and tools install a
// CEngineRun over a result store of their own. The engine never sees anything above these
// interfaces: every result leaves it through the callbacks of engine/Callbacks.h.

#include "base/Codes.h"

#include <cstdint>
#include <string>
#include <vector>

/// One object warning: number, value, limit, and the sample, X-variable and Y-variable numbers
/// (-1 where they do not apply) and an extra number quoted by some texts.
struct SObjWarning {
    int32_t nNumber = 0;
    float fValue = 0.0f;
    float fLimit = -1.0f;
    int32_t nSample = -1;
    int32_t nXVar = -1;
    int32_t nYVar = -1;
    int32_t nExtra = -1;
};

/// X expanded with interaction and square columns, with the centres and weights of the main
/// variables that built them.
struct SExpandedX {
    int32_t nRows = 0;
    int32_t nCols = 0;
    std::vector<float> x;      ///< nRows x nCols, column-major
    std::vector<float> cent;   ///< one per main variable
    std::vector<float> weight; ///< one per main variable
};

/// The running analysis as the engine's callbacks see it. Operations that a kind of result does
/// not support keep the default, which throws CInternErrException without a report (the
/// callbacks turn it into status 101). Indices count from 1; rows and columns of result matrices
/// count only the items that are not kept out, unless a compaction flag says otherwise.
class CEngineAnalysis {
public:
    virtual ~CEngineAnalysis() = default;

    /// File type code of the result (FTC_RES_...).
    virtual int32_t GetFileTypeCode() const = 0;

    /// Stores the rows x cols block of `data` (leading dimension ldRows) as plane `plane` of
    /// result matrix `id`, creating the matrix on first use.
    virtual void SaveResultMatrix(int32_t id, const float* data, int32_t ldRows, int32_t ldCols, int32_t rows,
                                  int32_t cols, int32_t plane) = 0;

    /// Makes stored model `model` (from 1) the current model.
    virtual void OpenModel(int32_t model);
    /// Copies rows first..last and columns first..last of plane `plane` of matrix `id` of the
    /// current model into `buffer` (leading dimension lastRow - firstRow + 1).
    virtual void LoadResultMatrix(int32_t id, float* buffer, int32_t rowCount, int32_t colCount,
                                  int32_t firstRow, int32_t lastRow, int32_t firstCol, int32_t lastCol,
                                  int32_t plane, bool compactSamples, bool compactXVars, bool compactYVars);
    /// The index range of each dimension of matrix `id` of the current model.
    virtual void LoadResultMatrixDim(int32_t id, int32_t& firstRow, int32_t& lastRow, int32_t& firstCol,
                                     int32_t& lastCol, int32_t& firstPlane, int32_t& lastPlane);
    /// One run code per sample of the current model (kept-out samples skipped when `usedOnly`,
    /// else given code 0); `count` must equal the number of codes written.
    virtual void GetSampleRunCodes(int32_t* codes, int32_t count, bool usedOnly);
    /// The log line of data event n of the current model.
    virtual std::string GetModelTransformationString(int32_t n);
    /// The n-th instrument parameter text of the current model.
    virtual std::string GetModelInstrParamString(int32_t n);
    /// Name of the n-th used X (Y) variable of the current model.
    virtual std::string GetModelXVarName(int32_t n);
    virtual std::string GetModelYVarName(int32_t n);
    /// Releases the current model.
    virtual void CloseModel();
    /// Applies the stored pre-treatments of model `model` to the block in place; true when all
    /// applied (or there was nothing to apply).
    virtual bool ApplyModelEvents(float* data, int32_t rows, int32_t cols, int32_t model);

    /// Counts and stores an object warning; true when it was stored.
    virtual bool IssueObjWarning(const SObjWarning& warning);
    /// Cuts every per-component matrix to `nPCs` components (calibration results only).
    virtual void TruncateModel(int32_t nPCs);
    /// Sets the number of rotated components of the uncertainty test when still unset.
    virtual void SetRotationPCs(int32_t nPCs);

    /// Used X variables with interaction and square columns, and used main X variables.
    virtual int32_t GetNumUsedXVar() const;
    virtual int32_t GetNumUsedMainXVar() const;
    /// Number of interaction and square terms of the analysis (the model's for prediction and
    /// classification).
    virtual int32_t GetNumTerms() const;
    /// Builds X with its interaction and square columns from the n x m0 main X, centring and
    /// weighting the main variables over the samples whose flag is non-zero.
    virtual SExpandedX ExpandQuadratic(const float* xMain, int32_t n, int32_t m0,
                                       const std::vector<int32_t>& sel);
    /// Fills the interaction and square columns of x (n x mTot, the first m0 columns holding the
    /// main variables) with the given centres and weights.
    virtual void ExpandFromThis(float* x, int32_t n, int32_t m0, int32_t mTot, const float* cent,
                                const float* weight);
};

/// The progress (abort) dialog of the running analysis. The defaults are headless: they show
/// through the platform hooks (status text, progress bar, message boxes, stop request), so a
/// test or tool only overrides what it wants to script.
class CEngineProgressDlg {
public:
    virtual ~CEngineProgressDlg() = default;

    /// True when the user asked to stop and confirmed "Are you sure you want to abort the task?".
    virtual bool CheckAbort();
    /// Shows "%ld %% Complete".
    virtual void SetPercentComplete(int32_t percent);
    /// Shows the text in the dialog's status line.
    virtual void SetProgressText(const std::string& text);

    // --- calibration status (the answers of calrunpc and calierr: 0 go on, 1 stop without a
    // model, 2 keep the model computed so far) ---

    /// Adds the line of component `pc` and handles a pending stop request.
    virtual int32_t CalRunPC(int32_t pc, int32_t nWarnings, int32_t calPass, float xValue, float yValue,
                             int32_t yPresent);
    /// "Computing Model..." when `fullModel` is non-zero, else "Validation Segment: %ld of %ld".
    virtual void CalValSeg(int32_t fullModel, int32_t segment);
    /// "Iteration: %ld".
    virtual void CalIter(int32_t iteration);
    /// Within a validation segment, between its status lines: handles a pending stop request as
    /// CalRunPC does there (no model can be kept) without adding a line; 1 stop, 0 go on.
    virtual int32_t CalCheckStop();
    /// Shows the text of error code 1..5 and answers 1 (code 2, or the first component failed)
    /// or 2 (keep one component fewer).
    virtual int32_t CalIErr(int32_t pc, int32_t code);

    /// Number of cross-validation segments shown by CalValSeg.
    int32_t m_nSegments = 0;
    /// Set when a kept model could not be saved (the stop question then offers no keep).
    bool m_bNoKeep = false;

    /// The lines added by CalRunPC, in order.
    struct SLine {
        int32_t nPC;
        int32_t nWarnings;
        float fValue;
    };
    std::vector<SLine> m_lines;
};

/// The host: the application core of the running program.
class CEngineHost {
public:
    virtual ~CEngineHost() = default;
    /// The running analysis, or nullptr when none runs.
    virtual CEngineAnalysis* GetCurAnalysis() = 0;
    /// The progress dialog of the running analysis, or nullptr.
    virtual CEngineProgressDlg* GetAbortDlg() = 0;
    /// Lets pending window messages run (only while stopping is possible).
    virtual void PumpMessages();
    /// Ends the chance to stop: the stop control is disabled and a wait cursor shown.
    virtual void DisableAbort();
    /// The n-th member (from 1) of the set of data events to export, 0 beyond its size.
    virtual int32_t GetExportVarSetMember(int32_t n);
};

/// The host in force, or nullptr when none is installed.
CEngineHost* EngineHost();
/// Installs `host` (not owned); nullptr removes it. Returns the host that was in force.
CEngineHost* InstallEngineHost(CEngineHost* host);

/// A host for one run: installs itself for its lifetime with the given analysis and progress
/// dialog (a headless default dialog when none is given).
class CEngineRun : public CEngineHost {
public:
    explicit CEngineRun(CEngineAnalysis* analysis, CEngineProgressDlg* dlg = nullptr);
    ~CEngineRun() override;
    CEngineRun(const CEngineRun&) = delete;
    CEngineRun& operator=(const CEngineRun&) = delete;

    CEngineAnalysis* GetCurAnalysis() override { return m_pAnalysis; }
    CEngineProgressDlg* GetAbortDlg() override { return m_pDlg; }
    void DisableAbort() override { m_bAbortEnabled = false; }
    /// Pumps through the platform hooks while stopping is possible.
    void PumpMessages() override;

    /// Changes the running analysis (a model export makes its model's result the running one).
    void SetAnalysis(CEngineAnalysis* analysis) { m_pAnalysis = analysis; }
    /// The data events to export (members, from 1), read by getintrstr.
    std::vector<int32_t> m_exportVarSet;
    int32_t GetExportVarSetMember(int32_t n) override;

    bool IsAbortEnabled() const { return m_bAbortEnabled; }

private:
    CEngineAnalysis* m_pAnalysis;
    CEngineProgressDlg m_defaultDlg;
    CEngineProgressDlg* m_pDlg;
    CEngineHost* m_pOld;
    bool m_bAbortEnabled = true;
};
