#pragma once
// A calculator (a result derived from CResData) as the application core runs it: every step and
// every question of the engine goes to the calculator itself, so the core's run and the
// calculator frame are one run.

#include "appcore/AnalysisRun.h"
#include "results/ResData.h"

#include <memory>

class CResDataRun : public CRunResult {
public:
    /// Borrows the calculator, which must outlive the run object.
    explicit CResDataRun(CResData& calc) : m_calc(calc) {}
    /// Owns the calculator.
    explicit CResDataRun(std::unique_ptr<CResData> calc) : m_owned(std::move(calc)), m_calc(*m_owned) {}

    CResData& GetCalculator() { return m_calc; }
    /// Hands an owned calculator over (null when it was borrowed).
    std::unique_ptr<CResData> ReleaseCalculator() { return std::move(m_owned); }

    // --- CRunResult ---
    CData& GetResultData() override { return m_calc; }
    std::unique_ptr<CProgressDlgModel> CreateAnalysisProgressDialog(const std::string& sRawDataName,
                                                                    int& nCtrlId) override;
    /// The table must be a two-way data table (CRawData): "CResDataRun::InitAnalysis-1".
    void InitAnalysis(CData* pRawData, const CSet& samSet, const CSet& xVarSet, const CSet& yVarSet,
                      const CSet& keepOutSamSet, const CSet& keepOutXVarSet, const CSet& keepOutYVarSet,
                      const CSet& keepOutRefSamSet) override;
    /// The core hands the primary set before the secondary one; a three-way result takes the
    /// secondary (main) set first. Both tables must be data tables and the calculator a three-way
    /// result ("CResDataRun::Init3DAnalysis-1", "-2").
    void Init3DAnalysis(CData* pRawXData, CData* pRawYData, const CSet& samSet, const CSet& priXVarSet,
                        const CSet& secXVarSet, const CSet& yVarSet, const CSet& keepOutSamSet,
                        const CSet& keepOutPriXVarSet, const CSet& keepOutSecXVarSet,
                        const CSet& keepOutYVarSet, const CSet& emptySet) override;
    int RunAnalysis() override { return m_calc.RunAnalysis() ? 1 : 0; }
    void ExitAnalysis(int nRunStatus) override { m_calc.ExitAnalysis(nRunStatus != 0); }
    /// Duplicates of model 1's selected transformations (prediction and classification).
    void CopyModelEvents(CDataEventLog& log) override;
    int GetModelSize() const override { return m_calc.GetModelSize(); }

    // --- CEngineAnalysis: all answered by the calculator ---
    int32_t GetFileTypeCode() const override { return m_calc.GetFileTypeCode(); }
    void SaveResultMatrix(int32_t id, const float* data, int32_t ldRows, int32_t ldCols, int32_t rows,
                          int32_t cols, int32_t plane) override
    {
        m_calc.SaveResultMatrix(id, data, ldRows, ldCols, rows, cols, plane);
    }
    void OpenModel(int32_t model) override { m_calc.OpenModel(model); }
    void LoadResultMatrix(int32_t id, float* buffer, int32_t rowCount, int32_t colCount, int32_t firstRow,
                          int32_t lastRow, int32_t firstCol, int32_t lastCol, int32_t plane,
                          bool compactSamples, bool compactXVars, bool compactYVars) override
    {
        m_calc.LoadResultMatrix(id, buffer, rowCount, colCount, firstRow, lastRow, firstCol, lastCol, plane,
                                compactSamples, compactXVars, compactYVars);
    }
    void LoadResultMatrixDim(int32_t id, int32_t& firstRow, int32_t& lastRow, int32_t& firstCol,
                             int32_t& lastCol, int32_t& firstPlane, int32_t& lastPlane) override
    {
        m_calc.LoadResultMatrixDim(id, firstRow, lastRow, firstCol, lastCol, firstPlane, lastPlane);
    }
    void GetSampleRunCodes(int32_t* codes, int32_t count, bool usedOnly) override
    {
        m_calc.GetSampleRunCodes(codes, count, usedOnly);
    }
    std::string GetModelTransformationString(int32_t n) override
    {
        return m_calc.GetModelTransformationString(n);
    }
    std::string GetModelInstrParamString(int32_t n) override { return m_calc.GetModelInstrParamString(n); }
    std::string GetModelXVarName(int32_t n) override { return m_calc.GetModelXVarName(n); }
    std::string GetModelYVarName(int32_t n) override { return m_calc.GetModelYVarName(n); }
    void CloseModel() override { m_calc.CloseModel(); }
    bool ApplyModelEvents(float* data, int32_t rows, int32_t cols, int32_t model) override
    {
        return m_calc.ApplyModelEvents(data, rows, cols, model);
    }
    bool IssueObjWarning(const SObjWarning& warning) override { return m_calc.IssueObjWarning(warning); }
    void TruncateModel(int32_t nPCs) override { m_calc.TruncateModel(nPCs); }
    void SetRotationPCs(int32_t nPCs) override { m_calc.SetRotationPCs(nPCs); }
    int32_t GetNumUsedXVar() const override { return m_calc.GetNumUsedXVar(); }
    int32_t GetNumUsedMainXVar() const override { return m_calc.GetNumUsedMainXVar(); }
    int32_t GetNumTerms() const override { return m_calc.GetNumTerms(); }
    SExpandedX ExpandQuadratic(const float* xMain, int32_t n, int32_t m0,
                               const std::vector<int32_t>& sel) override
    {
        return m_calc.ExpandQuadratic(xMain, n, m0, sel);
    }
    void ExpandFromThis(float* x, int32_t n, int32_t m0, int32_t mTot, const float* cent,
                        const float* weight) override
    {
        m_calc.ExpandFromThis(x, n, m0, mTot, cent, weight);
    }

private:
    std::unique_ptr<CResData> m_owned;
    CResData& m_calc;
};
