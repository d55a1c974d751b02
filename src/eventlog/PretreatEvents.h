#pragma once
// Baseline correction, standard normal variate, filling of missing values and centring/scaling.

#include "eventlog/ValueTransEvents.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

/// TYPE (0 offset, 1 linear correction, 2 both), FIRSTVAR and SECONDVAR: the positions (from 1)
/// of the two baseline variables within the variable scope. Only the positions are held, stored
/// and compared; the event is invalid when they fall outside the scope.
class CDataTransBaselineEvent : public CIntParamTransEvent<3> {
    VELT_VALUE_TRANS_EVENT(CDataTransBaselineEvent)
    CDataTransBaselineEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                            int32_t nType, int32_t nFirstVar, int32_t nSecondVar)
        : CIntParamTransEvent(user, time, vars, sams, {nType, nFirstVar, nSecondVar})
    {}
    static bool IsValid(const CSet& vars, const CSet& sams, int32_t nType, int32_t nFirstVar,
                        int32_t nSecondVar);
    int32_t GetType() const { return m_anParams[0]; }
    int32_t GetFirstVar() const { return m_anParams[1]; }
    int32_t GetSecondVar() const { return m_anParams[2]; }
};

/// Standard normal variate of each selected sample.
class CDataTransSNVEvent : public CIntParamTransEvent<0> {
    VELT_VALUE_TRANS_EVENT(CDataTransSNVEvent)
    CDataTransSNVEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams)
        : CIntParamTransEvent(user, time, vars, sams, {})
    {}
    static bool IsValid(const CSet& vars, const CSet& sams);
};

/// Filling of missing values: METHOD (1 principal component analysis, 0 row and column means),
/// SCALE DATA (1 scale) and the centring choice. None of them is stored: an event read from a log
/// holds unknown parameters, prints empty texts for them and is not applied. Applied to the table
/// it was recorded on only (CanApply is false).
class CDataFillMissingEvent : public CValueTransEvent {
    DECLARE_SERIAL(CDataFillMissingEvent)
public:
    CDataFillMissingEvent() = default;
    CDataFillMissingEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                          int32_t nMethod, int32_t nScaleData, int32_t nCenter)
        : CValueTransEvent(user, time, vars, sams), m_bKnown(true), m_nMethod(nMethod),
          m_nScaleData(nScaleData), m_nCenter(nCenter)
    {}
    static bool IsValid(const CSet& vars, const CSet& sams, int32_t nMethod, int32_t nScaleData,
                        int32_t nCenter);
    bool IsValid() const override;
    std::string GetCode() const override { return "TRA:Fill Missing"; }
    std::string GetAction() const override { return "Fill Missing"; }
    std::string GetParameters() const override;
    bool IsReapplicable() const override { return false; }
    bool CanApply() const override { return false; }
    std::unique_ptr<CDataEvent> Duplicate() const override;
    bool IsCompatibleEvent(const CDataEvent& other) const override;
    int32_t ApplyOn(CRawData* ApRawData) override;
    void Serialize(plat::CArchive& ar) override;

    /// False for an event read from a log.
    bool ParametersKnown() const { return m_bKnown; }
    int32_t GetMethod() const { return m_nMethod; }
    int32_t GetScaleData() const { return m_nScaleData; }
    int32_t GetCenter() const { return m_nCenter; }

private:
    bool m_bKnown = false;
    int32_t m_nMethod = -1;
    int32_t m_nScaleData = -1;
    int32_t m_nCenter = -1;
};

/// Centring and scaling of the selected variables: TYPE 0 mean centring, 1 scaling by the
/// standard deviation, 2 both. Applied to the table it was recorded on only (CanApply is false).
class CDataTransCenterScaleEvent : public CIntParamTransEvent<1> {
    VELT_VALUE_TRANS_EVENT(CDataTransCenterScaleEvent)
    CDataTransCenterScaleEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                               int32_t nType)
        : CIntParamTransEvent(user, time, vars, sams, {nType})
    {}
    static bool IsValid(const CSet& vars, const CSet& sams, int32_t nType);
    bool IsReapplicable() const override { return false; }
    bool CanApply() const override { return false; }
    int32_t GetType() const { return m_anParams[0]; }
};
