#pragma once
// The result of an analysis of effects of a designed experiment (file type 1020): the kind of
// analysis (two-level or multi-level), the analysed effects, one flag per significance-testing
// method whose results exist and the largest number of levels, beside the result matrices.
//
// Image (16,660 bytes): 0 the result image (16,620), then ten 32-bit fields: two-level flag,
// analysed effects, component count, include-reference-samples switch, the five method flags,
// maximum number of levels. Files of format 13 and below hold the 3,012-byte result image, with
// the ten fields at 3012.

#include "results/ResFieldsData.h"
#include "store/SmallRecords.h"

#include <array>
#include <cstdint>
#include <string>

/// The significance-testing methods, numbered from 1.
enum SignificanceTestMethod : int32_t {
    STM_COSCIND = 1,
    STM_HOIE = 2,
    STM_REFERENCE = 3,
    STM_CENTER = 4,
    STM_REF_CENTER = 5,
};
inline constexpr int32_t VECSIZE_VALMETHOD = 5;

/// "COSCIND", "HOIE", "Reference", "Center", "Ref+Center"; "" for another number.
const char* SignificanceTestMethod2Str(int32_t nMethod);
/// 1 "Main Effects", 2 "Main and all 1st Order Interaction Effects", 3 "Main and some 1st Order
/// Interaction Effects"; another value as its number followed by " (Unknown)".
std::string AnalysedEffects2Str(int32_t nCode);

/// The preferred optimum of Y variable AnYVarNo (from 1) in a result's defaults: field
/// "OPT_VALUE<n>" of "VIEWER_DEFAULTS"; the default optimum when absent.
void SetResultOptValue(CResData& res, int32_t AnYVarNo, const COptimumValue& value, const char* sTag);
COptimumValue GetResultOptValue(const CResData& res, int32_t AnYVarNo, const char* sTag);

class CResAnOfEffData : public CResFieldsData<10> {
public:
    CResAnOfEffData();
    ~CResAnOfEffData() override;

    void BuildSpecificObjectInfo(CStringList* AplText) override;
    std::unique_ptr<CMatrixBroker> CreateMatrixBroker() override;
    /// The effects table for a two-level result; nothing for a multi-level one.
    void UpdateMSVTables() override;
    int32_t GetDimSize(int32_t nDimKind) override;
    bool IsMLRResult() const override { return true; }
    bool HasYVars() const override { return true; }
    bool IsDesignAnalysis() const override { return true; }
    bool IsEffectsCalculator() const override { return true; }
    /// Old images held their cross terms implicitly; the analysed effects become 3.
    int32_t GetOldImageTermMode() override;

    void SetOptValue(int32_t AnYVarNo, const COptimumValue& value);
    COptimumValue GetOptValue(int32_t AnYVarNo) const;

    bool GetIsTwoLevelDesign() const { return m_an[0] != 0; }
    void SetIsTwoLevelDesign(bool b) { m_an[0] = b ? 1 : 0; }
    int32_t GetAnalysedEffects() const { return m_an[1]; }
    void SetAnalysedEffects(int32_t n) { m_an[1] = n; }
    int32_t GetNumPCs() const { return m_an[2]; }
    void SetNumPCs(int32_t n) { m_an[2] = n; }
    bool GetIncludeRefSamsInPCA() const { return m_an[3] != 0; }
    void SetIncludeRefSamsInPCA(bool b) { m_an[3] = b ? 1 : 0; }
    /// Method nMethod (1 to 5).
    bool GetValMethodFlag(int32_t nMethod) const;
    void SetValMethodFlag(int32_t nMethod, bool b);
    bool GetValMethodFlag1() const { return GetValMethodFlag(1); }
    bool GetValMethodFlag2() const { return GetValMethodFlag(2); }
    bool GetValMethodFlag3() const { return GetValMethodFlag(3); }
    bool GetValMethodFlag4() const { return GetValMethodFlag(4); }
    bool GetValMethodFlag5() const { return GetValMethodFlag(5); }
    void SetValMethodFlag1(bool b) { SetValMethodFlag(1, b); }
    void SetValMethodFlag2(bool b) { SetValMethodFlag(2, b); }
    void SetValMethodFlag3(bool b) { SetValMethodFlag(3, b); }
    void SetValMethodFlag4(bool b) { SetValMethodFlag(4, b); }
    void SetValMethodFlag5(bool b) { SetValMethodFlag(5, b); }
    int32_t GetMaxNumLevels() const { return m_an[9]; }
    void SetMaxNumLevels(int32_t n) { m_an[9] = n; }
};

/// Registers the classes of the analysis-of-effects and response-surface results (file types 1020
/// and 1021) with the native file layer. Calling it again does no harm.
void RegisterDesignResultClasses();
