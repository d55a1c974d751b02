#pragma once
// The scatter corrections: multiplicative (MSC) and extended multiplicative (EMSC). Both are
// driven by a model: the run either computed a new one (TASK 1, saved later under ID) or used an
// existing model file (TASK 2, EXISTING). Applying the event to other data uses the saved model.

#include "eventlog/TransEventBase.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

class CScatterTransEvent : public CValueTransEvent {
public:
    /// TASK: a new model was computed from the table.
    static constexpr int32_t TASK_NEW_MODEL = 1;
    /// TASK: the model file EXISTING was used.
    static constexpr int32_t TASK_EXISTING_MODEL = 2;

    /// Scopes not empty, and for TASK 2 a regular file at EXISTING.
    static bool IsValid(const CSet& vars, const CSet& sams, const std::string& sId, int32_t nModel,
                        int32_t nTask, const CSet& testSams, const CSet& omitVars,
                        const std::string& sExisting);
    bool IsValid() const override;
    std::string GetParameters() const override;
    /// False for a new model whose result was never saved.
    bool IsReapplicable() const override;
    bool IsCompatibleEvent(const CDataEvent& other) const override;
    /// ID, MODEL, TASK, TESTSAMS, OMITVARS, EXISTING, then the class record of CDataTransEvent and
    /// its part.
    void Serialize(plat::CArchive& ar) override;
    /// Translates OMITVARS for the new variables, empties TESTSAMS, then fits the scopes as the
    /// base does. Check "<class>::CompactScope-1" (AbUseAllRawVars false).
    void CompactScope(const CSet& ArRawVars, const CSet& ArRawSams, bool AbUseAllRawVars,
                      bool AbUseAllRawSams) override;
    int32_t ApplyOn(CRawData* ApRawData) override;
    using CValueTransEvent::ApplyOn;

    /// Makes the event use the saved model: a new model (TASK 1) becomes TASK 2 with EXISTING = ID.
    /// The model application calls it on a duplicate before compacting and validating it, so
    /// that validity tests the file that will be read.
    void UseSavedModel();

    /// Replaces ID. Check "<class>::SetResultFileName-1" (text given).
    void SetResultFileName(const char* AsResultFileName);
    const std::string& GetResultFileName() const { return m_sId; }
    int32_t GetModel() const { return m_nModel; }
    int32_t GetTask() const { return m_nTask; }
    const CSet& GetTestSams() const { return m_TestSams; }
    const CSet& GetOmitVars() const { return m_OmitVars; }
    const std::string& GetUseModel() const { return m_sExisting; }
    void SetExistingModelFileName(const std::string& s) { m_sExisting = s; }
    /// Memory only: the variable scope before the last CompactScope, and the set handed to it.
    const CSet& GetPrevVarScope() const { return m_PrevVarScope; }
    const CSet& GetCompactedVarSet() const { return m_CompactedVars; }

protected:
    CScatterTransEvent() = default;
    CScatterTransEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                       std::string sId, int32_t nModel, int32_t nTask, const CSet& testSams,
                       const CSet& omitVars, std::string sExisting);

    std::string m_sId;
    int32_t m_nModel = 1;
    int32_t m_nTask = TASK_NEW_MODEL;
    CSet m_TestSams;
    CSet m_OmitVars;
    std::string m_sExisting;
    CSet m_PrevVarScope;
    CSet m_CompactedVars;
};

class CDataTransMSCEvent : public CScatterTransEvent {
    DECLARE_SERIAL(CDataTransMSCEvent)
public:
    CDataTransMSCEvent() = default;
    CDataTransMSCEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                       std::string sId, int32_t nModel, int32_t nTask, const CSet& testSams,
                       const CSet& omitVars, std::string sExisting)
        : CScatterTransEvent(user, time, vars, sams, std::move(sId), nModel, nTask, testSams, omitVars,
                             std::move(sExisting))
    {}
    std::string GetCode() const override { return "TRA:MSC"; }
    std::string GetAction() const override { return "Multiplicative Scatter Correction"; }
    std::unique_ptr<CDataEvent> Duplicate() const override;
    /// Reads the reference (matrices 98 and 99) of the model EXISTING through the installed MSC
    /// model loader and corrects the matrix's start plane with it. Without a loader, a model or
    /// its matrices nothing changes (DATAEVENT_NOT_AVAILABLE); file errors of the model pass on.
    int32_t ApplyOn(CMatrix* ApMatrix) override;
    using CScatterTransEvent::ApplyOn;
};

class CDataTransEMSCEvent : public CScatterTransEvent {
    DECLARE_SERIAL(CDataTransEMSCEvent)
public:
    CDataTransEMSCEvent() = default;
    CDataTransEMSCEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                        std::string sId, int32_t nModel, int32_t nTask, const CSet& testSams,
                        const CSet& omitVars, std::string sExisting)
        : CScatterTransEvent(user, time, vars, sams, std::move(sId), nModel, nTask, testSams, omitVars,
                             std::move(sExisting))
    {}
    std::string GetCode() const override { return "TRA:EMSC"; }
    std::string GetAction() const override { return "Extended Multiplicative Scatter Correction"; }
    std::unique_ptr<CDataEvent> Duplicate() const override;
    /// The extended correction with the model file EXISTING (read by the matrix's EMSC loader).
    int32_t ApplyOn(CMatrix* ApMatrix) override;
    using CScatterTransEvent::ApplyOn;
};
