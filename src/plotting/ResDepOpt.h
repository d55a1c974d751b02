#pragma once
// The options of one result that its viewer remembers inside the result (its defaults directory,
// section "VIEWER_DEFAULTS"): the samples, variables and components its plot dialogs offer first,
// the preferred optimum of every response of a designed-experiment model, the significance level
// of a classification and the user's line-plot layout.

#include "numeric/FloatArray.h"
#include "platform/Object.h"

#include <cstdint>
#include <string>
#include <vector>

class CResData;

class CResDepOpt : public plat::CObject {
public:
    CResDepOpt() = default;
    ~CResDepOpt() override = default;

    /// LoadOptions(pResFile, true, false): a stored line-plot layout serves this result's viewer
    /// and leaves the user's default alone. A null result fails "CResDepOpt::Initialize,1".
    virtual void Initialize(CResData* pResFile);
    /// Reads the options from the result (bLoad) or writes them into it. A null result fails
    /// "CResDepOpt::LoadOptions,1". With bApplyLayout false the stored line-plot layout is read
    /// into GetLinePlotLayout only and the user's default is left alone.
    void LoadOptions(CResData* pResData, bool bLoad, bool bApplyLayout = true);

    int32_t Get_nPreferredOptimum(int32_t AnYVarNo) const;
    void Set_nPreferredOptimum(int32_t n, int32_t AnYVarNo);
    float Get_fPrefOptValue(int32_t AnYVarNo) const;
    void Set_fPrefOptValue(float f, int32_t AnYVarNo);
    int32_t Get_nPrefOptRefSample(int32_t AnYVarNo) const;
    void Set_nPrefOptRefSample(int32_t n, int32_t AnYVarNo);
    void Set_nSignificanceLevelType(int32_t n) { m_nSignificanceLevelType = n; }
    int32_t Get_nSignificanceLevelType() const { return m_nSignificanceLevelType; }

    const std::string& GetXVariables() const { return m_sXVariables; }
    const std::string& GetPriXVariables() const { return m_sPriXVariables; }
    const std::string& GetYVariables() const { return m_sYVariables; }
    const std::string& GetSamples() const { return m_sSamples; }
    const std::string& GetComponents() const { return m_sComponents; }
    /// The line-plot layout of this result: the one stored with it (-1 when none was stored, the
    /// user's default applies then); written back on save.
    int32_t GetLinePlotLayout() const { return m_nLinePlotLayout; }

    std::string m_sXVariables = "1";
    std::string m_sPriXVariables;
    std::string m_sYVariables = "1";
    std::string m_sSamples = "1";
    std::string m_sComponents = "1";
    std::vector<int32_t> m_anPreferredOptimum;
    CFloatArray m_afPrefOptValue;
    std::vector<int32_t> m_anPrefOptRefSample;
    int32_t m_nSignificanceLevelType = 3;

private:
    int32_t m_nLinePlotLayout = -1;
};
