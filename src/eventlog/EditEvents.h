#pragma once
// The edit events: insertions, appends and deletions of samples or variables and the split of a
// category variable. They only record what happened; they are never applied again.

#include "datatable/DataEventLog.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

class CUser;

/// An edit event with two numbers (RIGHTNO/BELOWNO/CATVARNO and NUM/LEVELS) or one (NUM).
class CDataEditNumEvent : public CDataEditEvent {
public:
    std::unique_ptr<CDataEvent> Duplicate() const override;
    bool IsCompatibleEvent(const CDataEvent& other) const override;
    bool DimensionsChanged() const override { return true; }
    bool CanApply() const override { return false; }
    int32_t ApplyOn(CMatrix* pMatrix) override;
    int32_t ApplyOn(CRawData* pData) override;
    /// Own fields, then the class record of CDataEditEvent and its part.
    void Serialize(plat::CArchive& ar) override;

    int32_t GetFirst() const { return m_nFirst; }
    int32_t GetNum() const { return m_nNum; }

protected:
    CDataEditNumEvent(int nFields) : m_nFields(nFields) {}
    CDataEditNumEvent(int nFields, const CUser& user, std::time_t time, int32_t nFirst, int32_t nNum)
        : CDataEditEvent(user, time), m_nFields(nFields), m_nFirst(nFirst), m_nNum(nNum)
    {}
    /// "<K1>=%d, <K2>=%d;" or "NUM=%d;".
    std::string FormatFields(const char* sFirstKey, const char* sSecondKey) const;

    int m_nFields;
    int32_t m_nFirst = 0;
    int32_t m_nNum = 0;
};

#define VELT_EDIT_EVENT_2(cls, code, action, key1, key2)                                                     \
    class cls : public CDataEditNumEvent {                                                                   \
        DECLARE_SERIAL(cls)                                                                                  \
    public:                                                                                                  \
        cls() : CDataEditNumEvent(2) {}                                                                      \
        cls(const CUser& user, std::time_t time, int32_t n1, int32_t nNum)                                   \
            : CDataEditNumEvent(2, user, time, n1, nNum)                                                     \
        {}                                                                                                   \
        std::string GetCode() const override { return code; }                                                \
        std::string GetAction() const override { return action; }                                            \
        std::string GetParameters() const override { return FormatFields(key1, key2); }                      \
    };

#define VELT_EDIT_EVENT_1(cls, code, action)                                                                 \
    class cls : public CDataEditNumEvent {                                                                   \
        DECLARE_SERIAL(cls)                                                                                  \
    public:                                                                                                  \
        cls() : CDataEditNumEvent(1) {}                                                                      \
        cls(const CUser& user, std::time_t time, int32_t nNum)                                               \
            : CDataEditNumEvent(1, user, time, 0, nNum) {}                                                   \
        std::string GetCode() const override { return code; }                                                \
        std::string GetAction() const override { return action; }                                            \
        std::string GetParameters() const override { return FormatFields(nullptr, nullptr); }                \
    };

/// RIGHTNO: the number the first new variable takes; NUM: how many were inserted.
VELT_EDIT_EVENT_2(CDataEditInsVarEvent, "INS:VAR", "Insert Variable(s)", "RIGHTNO", "NUM")
VELT_EDIT_EVENT_2(CDataEditInsCatVarEvent, "INS:VAR", "Insert Category Variable(s)", "RIGHTNO", "NUM")
/// CATVARNO: the category variable split; LEVELS: the number of new variables.
VELT_EDIT_EVENT_2(CDataEditSplitCatVarEvent, "CAT:VAR", "Split Category Variable(s)", "CATVARNO", "LEVELS")
/// BELOWNO: the number the first new sample takes; NUM: how many were inserted.
VELT_EDIT_EVENT_2(CDataEditInsSamEvent, "INS:SAM", "Insert Sample(s)", "BELOWNO", "NUM")
VELT_EDIT_EVENT_1(CDataEditAppVarEvent, "APP:VAR", "Append Variable(s)")
VELT_EDIT_EVENT_1(CDataEditAppCatVarEvent, "APP:VAR", "Append Category Variable(s)")
VELT_EDIT_EVENT_1(CDataEditAppSamEvent, "APP:SAM", "Append Sample(s)")

#undef VELT_EDIT_EVENT_2
#undef VELT_EDIT_EVENT_1

/// A deletion: INT, the deleted numbers before the deletion.
class CDataEditDelEvent : public CDataEditEvent {
public:
    const CSet& GetInterval() const { return m_Interval; }
    std::unique_ptr<CDataEvent> Duplicate() const override;
    bool IsCompatibleEvent(const CDataEvent& other) const override;
    std::string GetParameters() const override;
    bool DimensionsChanged() const override { return true; }
    bool CanApply() const override { return false; }
    int32_t ApplyOn(CMatrix* pMatrix) override;
    int32_t ApplyOn(CRawData* pData) override;
    /// The class record of CSet and INT, then the class record of CDataEditEvent and its part.
    void Serialize(plat::CArchive& ar) override;

protected:
    CDataEditDelEvent() = default;
    CDataEditDelEvent(const CUser& user, std::time_t time, const CSet& interval)
        : CDataEditEvent(user, time), m_Interval(interval)
    {}
    CSet m_Interval;
};

class CDataEditDelVarEvent : public CDataEditDelEvent {
    DECLARE_SERIAL(CDataEditDelVarEvent)
public:
    CDataEditDelVarEvent() = default;
    /// The variables without their interaction/square-term selection.
    CDataEditDelVarEvent(const CUser& user, std::time_t time, const CSet& vars);
    std::string GetCode() const override { return "DEL:VAR"; }
    std::string GetAction() const override { return "Delete Variable(s)"; }
};

class CDataEditDelSamEvent : public CDataEditDelEvent {
    DECLARE_SERIAL(CDataEditDelSamEvent)
public:
    CDataEditDelSamEvent() = default;
    CDataEditDelSamEvent(const CUser& user, std::time_t time, const CSet& sams)
        : CDataEditDelEvent(user, time, sams)
    {}
    std::string GetCode() const override { return "DEL:SAM"; }
    std::string GetAction() const override { return "Delete Sample(s)"; }
};
