/*
 * Declares event classes whose own parameters are a fixed number of 32-bit integers.
 * CIntParamTransEvent holds those integers and supplies duplication, comparison and storage, so a
 * class here adds its texts, its validity tests and its flags. CReorgTransEvent sets the defaults
 * (not applicable, not reapplicable, dimensions changed, both ApplyOn overloads refusing), and a
 * class overrides just the ones that differ. The order of the integers in a constructor is also
 * the index order of GetParam and the order in the archive. Two macros write the repeated
 * declarations and are undefined at the end.
 */
#pragma once
// The reorganisations: transposing, reducing, sorting, shifting, swapping the three-way layout
// and reversing. History records only: none of them is applied to other data.

#include "eventlog/TransEventBase.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

/// Base of the reorganisation events with N own integers (stored first, in order).
template <size_t N>
class CReorgTransEvent : public CIntParamTransEvent<N> {
public:
    // CValueTransEvent answers true here. With false, ApplyStoredTransformations skips the event
    // before it is duplicated or compacted.
    bool CanApply() const override { return false; }
    // Independent of CanApply: a class may turn this one on and still refuse to be applied.
    bool IsReapplicable() const override { return false; }
    // Reverses the answer of CValueTransEvent. Classes that only reorder samples or variables set
    // it back to false.
    bool DimensionsChanged() const override { return true; }
    /// Reports !"Not implemented here!" (<class>::ApplyOn-2) and changes nothing.
    int32_t ApplyOn(CMatrix* /*ApMatrix*/) override
    {
        // The base class depends on N, so the call needs this-> for the compiler to find the
        // inherited member. The number in the tag tells the two overloads apart: 2 for a matrix, 1
        // for a table.
        this->ReportNotImplementedInClass("ApplyOn-2");
        return DATAEVENT_NOT_APPLIED;
    }
    /// Reports !"Not implemented here!" (<class>::ApplyOn-1) and changes nothing.
    int32_t ApplyOn(CRawData* /*ApRawData*/) override
    {
        this->ReportNotImplementedInClass("ApplyOn-1");
        return DATAEVENT_NOT_APPLIED;
    }

protected:
    using CIntParamTransEvent<N>::CIntParamTransEvent;
};

// The declarations every class of this file repeats.
#define VELT_REORG_EVENT(cls, N)                                                                             \
    DECLARE_SERIAL(cls)                                                                                      \
public:                                                                                                      \
    cls() = default;                                                                                         \
    bool IsValid() const override;                                                                           \
    std::string GetCode() const override;                                                                    \
    std::string GetAction() const override;                                                                  \
    std::string GetParameters() const override;                                                              \
    bool VarScopeUsed() const override;                                                                      \
    bool SamScopeUsed() const override;

// Holds no integers, so the archive gets only the class record and the base part, and two such
// events are compatible as soon as class and scopes agree.
class CDataTransTransposeEvent : public CReorgTransEvent<0> {
    // The macro supplies the serial declarations and a default constructor, which NewOfSameClass
    // needs to create the object that Duplicate fills. It also leaves the access at public for the
    // members that follow.
    VELT_REORG_EVENT(CDataTransTransposeEvent, 0)
    CDataTransTransposeEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams)
        : CReorgTransEvent(user, time, vars, sams, {})
    {}
    // Takes the same scopes as the constructor, so values can be tested before an event is built.
    // The virtual IsValid without arguments is a separate overload.
    static bool IsValid(const CSet& vars, const CSet& sams);
};

/// FACTOR adjacent variables averaged into one. ApplyOn on a table performs the reduction.
class CDataTransRedVarsEvent : public CReorgTransEvent<1> {
    // GetParam(0) is the factor.
    VELT_REORG_EVENT(CDataTransRedVarsEvent, 1)
    CDataTransRedVarsEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                           int32_t nFactor)
        : CReorgTransEvent(user, time, vars, sams, {nFactor})
    {}
    static bool IsValid(const CSet& vars, const CSet& sams, int32_t nFactor);
    // Declaring this overload hides the matrix one, so the using declaration below brings it back.
    // The matrix overload still refuses with DATAEVENT_NOT_APPLIED.
    int32_t ApplyOn(CRawData* ApRawData) override;
    using CReorgTransEvent::ApplyOn;
};

/// FACTOR adjacent samples averaged into one. ApplyOn on a table performs the reduction.
class CDataTransRedSamsEvent : public CReorgTransEvent<1> {
    // GetParam(0) is the factor, as in the variable reduction; the classes differ, so the two are
    // not compatible even with equal factors and scopes.
    VELT_REORG_EVENT(CDataTransRedSamsEvent, 1)
    CDataTransRedSamsEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                           int32_t nFactor)
        : CReorgTransEvent(user, time, vars, sams, {nFactor})
    {}
    static bool IsValid(const CSet& vars, const CSet& sams, int32_t nFactor);
    // CanApply stays false, so replaying a stored log passes this event by; the reduction runs
    // only when a caller calls the table overload directly.
    int32_t ApplyOn(CRawData* ApRawData) override;
    using CReorgTransEvent::ApplyOn;
};

/// Ascending (non-zero) or descending.
class CDataTransSortSamsOnNameEvent : public CReorgTransEvent<1> {
    // The integer is kept as given and compared as a number: 1 and 2 both mean ascending, yet two
    // events holding them are not compatible.
    VELT_REORG_EVENT(CDataTransSortSamsOnNameEvent, 1)
    CDataTransSortSamsOnNameEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                                  int32_t nAscending)
        : CReorgTransEvent(user, time, vars, sams, {nAscending})
    {}
    static bool IsValid(const CSet& vars, const CSet& sams, int32_t nAscending);
    // Sorting moves samples but keeps their number.
    bool DimensionsChanged() const override { return false; }
};

/// Ascending, the variable numbers of the primary and the secondary sort key.
class CDataTransSortSamsOnValueEvent : public CReorgTransEvent<3> {
    // GetParam(0) is the direction, GetParam(1) the primary key and GetParam(2) the secondary key.
    // A new order in the constructor's braces would change the meaning of logs already stored.
    VELT_REORG_EVENT(CDataTransSortSamsOnValueEvent, 3)
    CDataTransSortSamsOnValueEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                                   int32_t nAscending, int32_t nPrimaryKey, int32_t nSecondaryKey)
        : CReorgTransEvent(user, time, vars, sams, {nAscending, nPrimaryKey, nSecondaryKey})
    {}
    static bool IsValid(const CSet& vars, const CSet& sams, int32_t nAscending, int32_t nPrimaryKey,
                        int32_t nSecondaryKey);
    // The order of the samples changes, not the size of the table.
    bool DimensionsChanged() const override { return false; }
};

// Builds a whole class without integers; bDims is the answer of DimensionsChanged. The body uses
// VELT_REORG_EVENT, which is expanded at each use, so that macro must stay defined until the last
// class below.
#define VELT_PLAIN_REORG_EVENT(cls, bDims)                                                                   \
    class cls : public CReorgTransEvent<0> {                                                                 \
        VELT_REORG_EVENT(cls, 0)                                                                             \
        cls(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams)                         \
            : CReorgTransEvent(user, time, vars, sams, {})                                                   \
        {}                                                                                                   \
        static bool IsValid(const CSet& vars, const CSet& sams);                                             \
        bool DimensionsChanged() const override { return bDims; }                                            \
    };

// The macro ends with its own semicolon, so none follows here. These four only reorder and
// therefore pass false.
VELT_PLAIN_REORG_EVENT(CDataTransSortSamsBySetsEvent, false)
VELT_PLAIN_REORG_EVENT(CDataTransSortVarsBySetsEvent, false)
VELT_PLAIN_REORG_EVENT(CDataTransRevSamOrderEvent, false)
VELT_PLAIN_REORG_EVENT(CDataTransRevVarOrderEvent, false)

/// The three-way layout swapped; counted among the reapplicable events of a log.
class CDataTransSwap3DLayoutEvent : public CReorgTransEvent<0> {
    VELT_REORG_EVENT(CDataTransSwap3DLayoutEvent, 0)
    CDataTransSwap3DLayoutEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams)
        : CReorgTransEvent(user, time, vars, sams, {})
    {}
    static bool IsValid(const CSet& vars, const CSet& sams);
    // Only this flag changes. CanApply is still false, so ApplyStoredTransformations skips the
    // event all the same.
    bool IsReapplicable() const override { return true; }
};

/// UNITS: the number of positions the variables moved.
class CDataTransShiftVarsUpEvent : public CReorgTransEvent<1> {
    // GetParam(0) is the number of units.
    VELT_REORG_EVENT(CDataTransShiftVarsUpEvent, 1)
    CDataTransShiftVarsUpEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                               int32_t nUnits)
        : CReorgTransEvent(user, time, vars, sams, {nUnits})
    {}
    static bool IsValid(const CSet& vars, const CSet& sams, int32_t nUnits);
};

// The direction lies in the class and not in the stored integer, so an upward and a downward shift
// by 3 are never compatible.
class CDataTransShiftVarsDownEvent : public CReorgTransEvent<1> {
    VELT_REORG_EVENT(CDataTransShiftVarsDownEvent, 1)
    CDataTransShiftVarsDownEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                                 int32_t nUnits)
        : CReorgTransEvent(user, time, vars, sams, {nUnits})
    {}
    static bool IsValid(const CSet& vars, const CSet& sams, int32_t nUnits);
};

#undef VELT_PLAIN_REORG_EVENT
#undef VELT_REORG_EVENT
