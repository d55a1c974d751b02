#pragma once
// The analysis events: one per analysis, naming the result by its file path ("<NOT SAVED>" while
// the result is only in memory) and the samples and variables that took part or were kept out.
// They are never applied to data.

#include "datatable/DataEventLog.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

/// The name of a result that has not been saved yet.
inline constexpr const char* RESULT_NOT_SAVED = "<NOT SAVED>";

class CDataAnalEvent : public CDataEvent {
    DECLARE_SERIAL(CDataAnalEvent)

public:
    CDataAnalEvent() = default;
    /// Copies of the sets; the kept-out sets lose their interaction/square-term selection.
    CDataAnalEvent(const CUser& user, std::time_t time, std::string sResultDataName, const CSet& xVars,
                   const CSet& yVars, const CSet& sams, const CSet& keptOutXVars, const CSet& keptOutYVars,
                   const CSet& keptOutSams);

    /// The result in memory whose file name the event waits for. Check
    /// "CDataAnalEvent::SetResultData-1" (document given; a null one ends the wait).
    void SetResultData(const CData* ApResultData);
    /// When the document is the result the event waits for: takes its file name, ends the wait
    /// and answers true. A result that is gone can never be matched by a later one. Check
    /// "CDataAnalEvent::ProcessDataFileNameChanged-1" (document given).
    bool ProcessDataFileNameChanged(const CData* ApData) override;
    /// Whether the event waits for the file name of a result in memory.
    bool IsWaitingForResult() const { return m_nResultSerial != 0; }

    const std::string& GetResultDataName() const { return m_sResultDataName; }
    const CSet& GetXVarSet() const { return m_XVars; }
    const CSet& GetYVarSet() const { return m_YVars; }
    const CSet& GetSamSet() const { return m_Sams; }
    const CSet& GetKeptOutXVarSet() const { return m_KeptOutXVars; }
    const CSet& GetKeptOutYVarSet() const { return m_KeptOutYVars; }
    const CSet& GetKeptOutSamSet() const { return m_KeptOutSams; }

    /// The result-data name, each of the six sets with its class record, the class record of
    /// CDataEvent and the base part.
    void Serialize(plat::CArchive& ar) override;
    bool IsCompatibleEvent(const CDataEvent& other) const override;
    bool IsReapplicable() const override { return false; }

protected:
    const char* ReportingClass() const override { return "CDataAnalEvent"; }
    /// Whether the Y and kept-out Y sets take part in IsCompatibleEvent (the base reports).
    virtual bool ComparesYSets() const;
    /// The base part written by the concrete classes: the class record of CDataAnalEvent, then it.
    void SerializeBase(plat::CArchive& ar);
    /// Fills the concrete class's copy; the copy waits for nothing.
    void CopyTo(CDataAnalEvent& copy) const;

    std::string m_sResultDataName;
    CSet m_XVars;
    CSet m_YVars;
    CSet m_Sams;
    CSet m_KeptOutXVars;
    CSet m_KeptOutYVars;
    CSet m_KeptOutSams;
    /// The document serial of the result waited for, or 0.
    uint64_t m_nResultSerial = 0;
};

/// The operations every concrete analysis event shares.
class CDataAnalConcreteEvent : public CDataAnalEvent {
public:
    std::unique_ptr<CDataEvent> Duplicate() const override;
    bool IsCompatibleEvent(const CDataEvent& other) const override;
    std::string GetParameters() const override;
    bool DimensionsChanged() const override { return false; }
    bool CanApply() const override { return false; }
    /// Reports "Not implemented here!" (<class>::ApplyOn-2) and does nothing.
    int32_t ApplyOn(CMatrix* ApMatrix) override;
    /// Reports "Not implemented here!" (<class>::ApplyOn-1) and does nothing.
    int32_t ApplyOn(CRawData* ApRawData) override;
    void Serialize(plat::CArchive& ar) override { SerializeBase(ar); }

protected:
    using CDataAnalEvent::CDataAnalEvent;
    bool ComparesYSets() const override { return true; }
};

#define VELT_ANAL_EVENT(cls, code, action, bCompareY)                                                        \
    class cls : public CDataAnalConcreteEvent {                                                              \
        DECLARE_SERIAL(cls)                                                                                  \
    public:                                                                                                  \
        cls() = default;                                                                                     \
        cls(const CUser& user, std::time_t time, std::string sResultDataName, const CSet& xVars,             \
            const CSet& yVars, const CSet& sams, const CSet& keptOutXVars, const CSet& keptOutYVars,         \
            const CSet& keptOutSams)                                                                         \
            : CDataAnalConcreteEvent(user, time, std::move(sResultDataName), xVars, yVars, sams,             \
                                     keptOutXVars, keptOutYVars, keptOutSams)                                \
        {}                                                                                                   \
        std::string GetCode() const override { return code; }                                                \
        std::string GetAction() const override { return action; }                                            \
                                                                                                             \
    protected:                                                                                               \
        bool ComparesYSets() const override { return bCompareY; }                                            \
    };

VELT_ANAL_EVENT(CDataAnalStatsEvent, "ANA:STA", "Statistics", true)
VELT_ANAL_EVENT(CDataAnalPCAEvent, "ANA:PCA", "PCA", false)
VELT_ANAL_EVENT(CDataAnalMCREvent, "ANA:MCR", "MCR", false)
VELT_ANAL_EVENT(CDataAnalAnaOfEffEvent, "ANA:AOE", "Analysis of Effects", true)
VELT_ANAL_EVENT(CDataAnalRespSurfEvent, "ANA:RES", "Response Surface", true)
VELT_ANAL_EVENT(CDataAnalPredEvent, "ANA:PRE", "Prediction", true)
VELT_ANAL_EVENT(CDataAnalClassEvent, "ANA:CLA", "Classification", true)
VELT_ANAL_EVENT(CDataAnalMLREvent, "ANA:MLR", "MLR", true)
VELT_ANAL_EVENT(CDataAnalPLS1Event, "ANA:PL1", "PLS1", true)
VELT_ANAL_EVENT(CDataAnalPLS2Event, "ANA:PL2", "PLS2", true)
VELT_ANAL_EVENT(CDataAnalPCREvent, "ANA:PCR", "PCR", true)
VELT_ANAL_EVENT(CDataAnalClusterEvent, "ANA:CLUSTERING", "Clustering - KMeans", false)

#undef VELT_ANAL_EVENT

/// Three-way PLS (calibration and prediction): the primary X variables and those kept out too.
class CDataAnal3DPLSEvent : public CDataAnalConcreteEvent {
    DECLARE_SERIAL(CDataAnal3DPLSEvent)
public:
    CDataAnal3DPLSEvent() = default;
    CDataAnal3DPLSEvent(const CUser& user, std::time_t time, std::string sResultDataName, const CSet& xVars,
                        const CSet& yVars, const CSet& sams, const CSet& keptOutXVars,
                        const CSet& keptOutYVars, const CSet& keptOutSams, const CSet& priXVars,
                        const CSet& keptOutPriXVars)
        : CDataAnalConcreteEvent(user, time, std::move(sResultDataName), xVars, yVars, sams, keptOutXVars,
                                 keptOutYVars, keptOutSams),
          m_PriXVars(priXVars), m_KeptOutPriXVars(keptOutPriXVars)
    {}
    std::string GetCode() const override { return "ANA:PL2"; }
    std::string GetAction() const override { return "3DPLS"; }
    std::string GetParameters() const override;
    std::unique_ptr<CDataEvent> Duplicate() const override;
    bool IsCompatibleEvent(const CDataEvent& other) const override;
    /// The result-data name, the two primary sets with their class records, then the base part
    /// (so the name stands twice).
    void Serialize(plat::CArchive& ar) override;
    const CSet& GetPriXVarSet() const { return m_PriXVars; }
    const CSet& GetKeptOutPriXVarSet() const { return m_KeptOutPriXVars; }

private:
    CSet m_PriXVars;
    CSet m_KeptOutPriXVars;
};
