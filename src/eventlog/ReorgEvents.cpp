/*
 * Defines the names, validity rules and parameter texts of the events that change the shape or
 * order of a data table: transposing, reducing, sorting, shifting, swapping the 3-D layout and
 * reversing. VELT_DEFINE_REORG writes the parts that are alike, and its virtual IsValid() passes
 * the stored scopes and numbers to the static IsValid of the same class, where the actual rule
 * stands. GetParameters builds its text from small helpers shared by similar events. The two
 * reductions also apply themselves, by calling CRawData once their rule is met.
 */
#include "eventlog/ReorgEvents.h"

#include "base/Format.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"

// Each class is entered under its own name with CDataTransEvent as runtime base. Logs refer to
// these names, so they have to stay as they are for stored events to be readable.
IMPLEMENT_SERIAL(CDataTransTransposeEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransRedVarsEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransRedSamsEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransSortSamsOnNameEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransSortSamsOnValueEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransSortSamsBySetsEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransSortVarsBySetsEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransShiftVarsUpEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransShiftVarsDownEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransSwap3DLayoutEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransRevSamOrderEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransRevVarOrderEvent, CDataTransEvent, 1)

namespace {

// The text opens with a semicolon because the events using it print no items before the scope. A
// set named Odd holding samples 1, 3 and 5 starts as ; SAMS="Odd", NUMSAMS=3 and goes on with the
// interval.
std::string SamsText(const CSet& sams)
{
    // The strings go in as char pointers for the %s items. Any temporary behind c_str() lives
    // until the whole return expression is done, so the pointers remain valid while the text is
    // formatted.
    return StrFormat("; SAMS=\"%s\", NUMSAMS=%d, SAMSINT=\"%s\";", sams.GetSetName().c_str(),
                     sams.GetSize(false), sams.GetIntervalString(-1).c_str());
}

// Counterpart of SamsText with the variable keys; the layout is kept the same, so a change to one
// normally belongs in both.
std::string VarsText(const CSet& vars)
{
    return StrFormat("; VARS=\"%s\", NUMVARS=%d, VARSINT=\"%s\";", vars.GetSetName().c_str(),
                     vars.GetSize(false), vars.GetIntervalString(-1).c_str());
}

// Used by both shift directions, so the text does not tell up from down; the event's code and
// action do. The keys here are XVARS, NUMXVARS and XVARSINT, not those of VarsText.
std::string ShiftText(int32_t nUnits, const CSet& vars)
{
    return StrFormat("UNITS=%d; XVARS=\"%s\", NUMXVARS=%d, XVARSINT=\"%s\";", nUnits,
                     vars.GetSetName().c_str(), vars.GetSize(false), vars.GetIntervalString(-1).c_str());
}

} // namespace

// Code, display name, scopes used and the virtual validity (the static test on the own members).
#define VELT_DEFINE_REORG(cls, code, action, bVars, bSams, ...)                                              \
    std::string cls::GetCode() const                                                                         \
    {                                                                                                        \
        return code;                                                                                         \
    }                                                                                                        \
    std::string cls::GetAction() const                                                                       \
    {                                                                                                        \
        return action;                                                                                       \
    }                                                                                                        \
    bool cls::VarScopeUsed() const                                                                           \
    {                                                                                                        \
        return bVars;                                                                                        \
    }                                                                                                        \
    bool cls::SamScopeUsed() const                                                                           \
    {                                                                                                        \
        return bSams;                                                                                        \
    }                                                                                                        \
    bool cls::IsValid() const                                                                                \
    {                                                                                                        \
        return IsValid(m_VarScope, m_SamScope __VA_OPT__(, ) __VA_ARGS__);                                   \
    }

// No extra arguments are given, so __VA_OPT__ drops its comma and the virtual test becomes
// IsValid(m_VarScope, m_SamScope). Both scopes are marked unused, in line with a static test that
// ignores them.
VELT_DEFINE_REORG(CDataTransTransposeEvent, "TRA:TSP", "Transpose", false, false)
bool CDataTransTransposeEvent::IsValid(const CSet&, const CSet&)
{
    return true;
}
std::string CDataTransTransposeEvent::GetParameters() const
{
    // The lone semicolon closes an empty parameter list.
    return ";";
}

// The trailing argument becomes the third one of the static test, giving IsValid(m_VarScope,
// m_SamScope, m_anParams[0]). The order of such arguments must follow the parameter order of that
// function.
VELT_DEFINE_REORG(CDataTransRedVarsEvent, "TRA:RDV", "Reduce Variables", true, true, m_anParams[0])
bool CDataTransRedVarsEvent::IsValid(const CSet& vars, const CSet& sams, int32_t nFactor)
{
    // A factor of 1 would reduce nothing, and the scope must fill at least one group. Factor 4 is
    // accepted for 10 variables, as the count need not be a multiple, but refused for 3.
    return !vars.IsEmpty() && !sams.IsEmpty() && nFactor > 1 && vars.GetSize(false) >= nFactor;
}
std::string CDataTransRedVarsEvent::GetParameters() const
{
    return StrFormat("FACTOR=%d; ", m_anParams[0]) + ScopeText();
}
int32_t CDataTransRedVarsEvent::ApplyOn(CRawData* ApRawData)
{
    // The validity test matters here because an event loaded from a log brings its own factor and
    // scopes; a failed test returns before the table is touched.
    if (ApRawData == nullptr || !IsValid())
        return DATAEVENT_NOT_APPLIED;
    ApRawData->ReduceVars(m_VarScope, m_SamScope, m_anParams[0]);
    // Reached whenever ReduceVars returns; an exception from it passes through to the caller.
    return CMatrix::PRETREAT_DONE;
}

VELT_DEFINE_REORG(CDataTransRedSamsEvent, "TRA:RDS", "Reduce Samples", true, true, m_anParams[0])
bool CDataTransRedSamsEvent::IsValid(const CSet& vars, const CSet& sams, int32_t nFactor)
{
    // Same rule as for variables, but the factor is measured against the samples: with factor 5, a
    // scope of 4 samples is refused however many variables are selected.
    return !vars.IsEmpty() && !sams.IsEmpty() && nFactor > 1 && sams.GetSize(false) >= nFactor;
}
std::string CDataTransRedSamsEvent::GetParameters() const
{
    return StrFormat("FACTOR=%d; ", m_anParams[0]) + ScopeText();
}
int32_t CDataTransRedSamsEvent::ApplyOn(CRawData* ApRawData)
{
    // Same order as in the variable reduction: null and validity are tested first, so ReduceSams
    // gets a factor above 1 and scopes that are not empty.
    if (ApRawData == nullptr || !IsValid())
        return DATAEVENT_NOT_APPLIED;
    ApRawData->ReduceSams(m_VarScope, m_SamScope, m_anParams[0]);
    return CMatrix::PRETREAT_DONE;
}

// The stored number is handed on to match the static signature but has no part in validity, which
// asks only for samples to sort. The code SOR:SAM is shared by three sort events, so the action
// text is needed to tell them apart.
VELT_DEFINE_REORG(CDataTransSortSamsOnNameEvent, "SOR:SAM", "Sort Samples (on names)", false, true,
                  m_anParams[0])
bool CDataTransSortSamsOnNameEvent::IsValid(const CSet&, const CSet& sams, int32_t)
{
    return !sams.IsEmpty();
}
std::string CDataTransSortSamsOnNameEvent::GetParameters() const
{
    return SamsText(m_SamScope);
}

// Three numbers follow the scopes: the first is accepted with any value, the other two are the
// keys.
VELT_DEFINE_REORG(CDataTransSortSamsOnValueEvent, "SOR:SAM", "Sort Samples (on values)", false, true,
                  m_anParams[0], m_anParams[1], m_anParams[2])
bool CDataTransSortSamsOnValueEvent::IsValid(const CSet&, const CSet& sams, int32_t, int32_t nPrimaryKey,
                                             int32_t nSecondaryKey)
{
    // Both keys must be positive: the stored numbers 0, 3, 1 pass, while 0, 3, 0 do not. The keys
    // may be equal.
    return !sams.IsEmpty() && nPrimaryKey > 0 && nSecondaryKey > 0;
}
std::string CDataTransSortSamsOnValueEvent::GetParameters() const
{
    return SamsText(m_SamScope);
}

// Has no numbers of its own, so the two scopes are the whole argument list and only the sample
// scope counts.
VELT_DEFINE_REORG(CDataTransSortSamsBySetsEvent, "SOR:SAM", "Sort Samples (by sets)", false, true)
bool CDataTransSortSamsBySetsEvent::IsValid(const CSet&, const CSet& sams)
{
    return !sams.IsEmpty();
}
std::string CDataTransSortSamsBySetsEvent::GetParameters() const
{
    return SamsText(m_SamScope);
}

// The variable side of sorting by sets: the scope flags are swapped, and the empty test and the
// text follow the variable scope.
VELT_DEFINE_REORG(CDataTransSortVarsBySetsEvent, "SOR:VAR", "Sort Variables (by sets)", true, false)
bool CDataTransSortVarsBySetsEvent::IsValid(const CSet& vars, const CSet&)
{
    return !vars.IsEmpty();
}
std::string CDataTransSortVarsBySetsEvent::GetParameters() const
{
    return VarsText(m_VarScope);
}

// The direction lies in the class and not in the sign of the number.
VELT_DEFINE_REORG(CDataTransShiftVarsUpEvent, "SHI:UPV", "Shift Variables Up", true, false, m_anParams[0])
bool CDataTransShiftVarsUpEvent::IsValid(const CSet& vars, const CSet&, int32_t nUnits)
{
    // Zero units would leave the order as it is and a negative count is refused, so a shift by 3
    // the other way is a CDataTransShiftVarsDownEvent with 3 and not this event with -3.
    return !vars.IsEmpty() && nUnits > 0;
}
std::string CDataTransShiftVarsUpEvent::GetParameters() const
{
    return ShiftText(m_anParams[0], m_VarScope);
}

// Mirrors the upward shift with the same limits and the same text helper; a rule changed in one of
// the two should be weighed for the other.
VELT_DEFINE_REORG(CDataTransShiftVarsDownEvent, "SHI:DNV", "Shift Variables Down", true, false, m_anParams[0])
bool CDataTransShiftVarsDownEvent::IsValid(const CSet& vars, const CSet&, int32_t nUnits)
{
    return !vars.IsEmpty() && nUnits > 0;
}
std::string CDataTransShiftVarsDownEvent::GetParameters() const
{
    return ShiftText(m_anParams[0], m_VarScope);
}

// Like transposing, it concerns the table as a whole: no scope is used, it is valid even with
// empty sets, and its parameter text is a bare semicolon.
VELT_DEFINE_REORG(CDataTransSwap3DLayoutEvent, "TRA:S3D", "Swap 3-D Layout", false, false)
bool CDataTransSwap3DLayoutEvent::IsValid(const CSet&, const CSet&)
{
    return true;
}
std::string CDataTransSwap3DLayoutEvent::GetParameters() const
{
    return ";";
}

// Needs at least one selected sample; a single one is accepted.
VELT_DEFINE_REORG(CDataTransRevSamOrderEvent, "REV:SAM", "Reverse Sample Order", false, true)
bool CDataTransRevSamOrderEvent::IsValid(const CSet&, const CSet& sams)
{
    return !sams.IsEmpty();
}
std::string CDataTransRevSamOrderEvent::GetParameters() const
{
    return SamsText(m_SamScope);
}

// Follows the variable scope alone, so an empty sample set does not make it invalid.
VELT_DEFINE_REORG(CDataTransRevVarOrderEvent, "REV:VAR", "Reverse Variable Order", true, false)
bool CDataTransRevVarOrderEvent::IsValid(const CSet& vars, const CSet&)
{
    return !vars.IsEmpty();
}
std::string CDataTransRevVarOrderEvent::GetParameters() const
{
    return VarsText(m_VarScope);
}
