#pragma once
// The result of a response-surface analysis (file type 1021): the model type, a component count,
// a reserved switch and the number of eigenvalues of the canonical analysis, beside the result
// matrices.
//
// Image (16,636 bytes): 0 the result image (16,620), then four 32-bit fields: model type,
// component count, reserved switch, number of eigenvalues. Files of format 13 and below hold the
// 3,012-byte result image, with the four fields at 3012.

#include "results/ResFieldsData.h"
#include "store/SmallRecords.h"

#include <array>
#include <cstdint>
#include <string>

/// Response-surface model types.
enum : int32_t { RSMT_LINEAR = 1, RSMT_FULL_QUADRATIC = 2, RSMT_CUSTOMIZED = 3 };

/// 1 "Linear", 2 "Full Quadratic", 3 "Customized"; another value as its number.
std::string RSModelType2Str(int32_t nType);
/// 0 "Not Defined", 1 "Minimum", 2 "Maximum", 3 "Value", 4 "Reference Sample"; another value as
/// its number.
std::string OptValueType2Str(int32_t nType);
class CResRespSurfData : public CResFieldsData<4> {
public:
    CResRespSurfData();
    ~CResRespSurfData() override;

    void BuildSpecificObjectInfo(CStringList* AplText) override;
    std::unique_ptr<CMatrixBroker> CreateMatrixBroker() override;
    void UpdateMSVTables() override { UpdateMSVTableP(); }
    int32_t GetDimSize(int32_t nDimKind) override;
    bool IsMLRResult() const override { return true; }
    bool HasYVars() const override { return true; }
    bool IsDesignAnalysis() const override { return true; }
    bool IsEffectsCalculator() const override { return false; }
    /// Old images held their cross and square terms implicitly; the model type becomes 3.
    int32_t GetOldImageTermMode() override;
    /// The text of the stored model type.
    std::string GetRSModelClassID() const { return RSModelType2Str(GetModelType()); }

    void SetOptValue(int32_t AnYVarNo, const COptimumValue& value);
    COptimumValue GetOptValue(int32_t AnYVarNo) const;

    int32_t GetModelType() const { return m_an[0]; }
    void SetModelType(int32_t n) { m_an[0] = n; }
    int32_t GetNumPCs() const { return m_an[1]; }
    void SetNumPCs(int32_t n) { m_an[1] = n; }
    int32_t GetReserved() const { return m_an[2]; }
    void SetReserved(int32_t n) { m_an[2] = n; }
    int32_t GetNumEVs() const { return m_an[3]; }
    void SetNumEVs(int32_t n) { m_an[3] = n; }
};
