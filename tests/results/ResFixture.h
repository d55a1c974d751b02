#pragma once
// The tests' own calculator on the result base, with its own catalogue, and the small tables it
// runs on.

#include "datatable/RawData.h"
#include "results/ResData.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace res_test {

/// A calculator that copies its input (InitAnalysis), computes the interaction and square columns
/// of X with the expanded interaction array and, when asked, runs the engine's PCA on the used X.
/// It keeps a list of model descriptors behind the result image ({23, key, n, 1200} at 16620).
class CTestCalc : public CResData {
public:
    static constexpr int32_t STRUCT_SIZE = CResData::STRUCT_SIZE + 16;

    explicit CTestCalc(int32_t nFtc = FTC_RES_PCA) : m_nFtc(nFtc) {}

    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }

    bool RunAnalysis() override;
    std::unique_ptr<CMatrixBroker> CreateMatrixBroker() override;
    bool HasYVars() const override { return m_bHasY; }
    bool IsDesignAnalysis() const override { return m_bDesign; }
    bool IsEffectsCalculator() const override { return false; }
    bool GetIncludeYRef() const override { return m_bHasY; }

    /// The implicit terms of an old image (-1: the base's answer).
    int32_t GetOldImageTermMode() override
    {
        return m_nOldTermMode >= 0 ? m_nOldTermMode : CResData::GetOldImageTermMode();
    }
    /// Pretends the image just read was of format `nFormat` with `nStoredX` X variables.
    void SetOldImage(int32_t nFormat, int32_t nStoredX)
    {
        SetFormatNumber(nFormat);
        m_nStoredNumXVar = nStoredX;
    }

    int32_t m_nFtc;
    int32_t m_nOldTermMode = -1;
    bool m_bHasY = true;
    bool m_bDesign = false;
    /// Components of the PCA run (0: no PCA, only the term columns).
    int32_t m_nPCs = 0;
    int32_t m_nXWeight = WC_CONSTANT;
    CModelList m_Models;
};

/// Selected sets and kept-out sets of a run.
struct SSelection {
    CSet sams, xvars, yvars, keptSams, keptX, keptY, keptRef;
};

/// The mixed table: samples S1..S6; variables x1, x2, cat3 (category, three levels), dv (design
/// variable, continuous, two levels 10 and 20), x5, y (response). The table holds the cross term
/// x1*x2 and the square x1**2 as interaction variables, and sample 5 in a reference-sample set.
std::unique_ptr<CRawData> MakeMixedTable(bool bTerms = true);
/// Selection on the mixed table: samples 1, 2, 3, 4, 6 (sample 2 kept out), X 1-5 with the two
/// terms (x5 kept out), Y 6.
SSelection MixedSelection();
/// The table value of variable v (from 1) of sample s (from 1) of the mixed table.
float MixedValue(int v, int s);

/// A plain table of n samples by m variables from column-major values, names V1.. and S1...
std::unique_ptr<CRawData> MakePlainTable(int nSams, int nVars, const std::vector<float>& values);

/// Runs InitAnalysis, RunAnalysis and ExitAnalysis.
bool RunCalc(CTestCalc& calc, CRawData& table, const SSelection& sel);

/// The cell (column c, row r) of plane p of a matrix, counted from the matrix's start numbers.
float Cell(const CMatrix& m, int32_t c, int32_t r, int32_t p = -1);

} // namespace res_test
