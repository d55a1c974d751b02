/*
 * Declares one small serialisable class per transformation, built on two bases.
 * CIntParamTransEvent<N> serves where the parameters are N integers: the constructor passes them
 * in one list and the class adds no fields of its own. CValueTransEvent serves where they are
 * floats, a text or a set, so those classes hold their own fields and declare Duplicate,
 * IsCompatibleEvent and Serialize. Macros write the repeated declarations, and two of them write
 * whole classes. The unit conversions stand apart: an abstract base does the work, and its two
 * derived classes supply only the direction and the texts.
 */
#pragma once
// The value transformations: derivatives, noise, normalisations, spectroscopic transformations,
// smoothings and the computed transformation. Each keeps its parameters, tests them (the static
// IsValid takes the scopes and the parameters in their stored order), formats them and hands
// them to the table operation or the matrix kernel of the same meaning.

#include "eventlog/TransEventBase.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

// The declarations every class of this file repeats.
#define VELT_VALUE_TRANS_EVENT(cls)                                                                          \
    DECLARE_SERIAL(cls)                                                                                      \
public:                                                                                                      \
    cls() = default;                                                                                         \
    bool IsValid() const override;                                                                           \
    std::string GetCode() const override;                                                                    \
    std::string GetAction() const override;                                                                  \
    std::string GetParameters() const override;                                                              \
    int32_t ApplyOn(CMatrix* ApMatrix) override;                                                             \
    int32_t ApplyOn(CRawData* ApRawData) override;

// --- derivatives ---------------------------------------------------------------------------------

/// Norris derivative as until version 9.2: SEGSIZE, DIFF.
class CDataTransDerivNorEvent : public CIntParamTransEvent<2> {
    // The macro ends with public access, so what follows it here is public without a label. It
    // also brings the default constructor, which makes an event with no user, time, scopes or
    // parameters given, and the virtual IsValid that takes no arguments.
    VELT_VALUE_TRANS_EVENT(CDataTransDerivNorEvent)
    CDataTransDerivNorEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                            int32_t nSegSize, int32_t nDiff)
        : CIntParamTransEvent(user, time, vars, sams, {nSegSize, nDiff})
    {}
    // Static, so a set of parameters can be tested before an event is made from it. It overloads
    // the member IsValid() of the macro; the two are told apart by their arguments alone.
    static bool IsValid(const CSet& vars, const CSet& sams, int32_t nSegSize, int32_t nDiff);
};

/// Norris-Gap derivative: ORDER, GAPSIZE.
class CDataTransDerivNorGapEvent : public CIntParamTransEvent<2> {
    VELT_VALUE_TRANS_EVENT(CDataTransDerivNorGapEvent)
    CDataTransDerivNorGapEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                               int32_t nOrder, int32_t nGapSize)
        : CIntParamTransEvent(user, time, vars, sams, {nOrder, nGapSize})
    {}
    // ORDER comes first here, while CDataTransDerivNorEvent starts with SEGSIZE. Both are plain
    // int32_t, so a swapped pair compiles without a word and gives a different derivative.
    static bool IsValid(const CSet& vars, const CSet& sams, int32_t nOrder, int32_t nGapSize);
};

/// Gap-Segment derivative: ORDER, GAPSIZE, SEGSIZE.
class CTransDerivGapSegmentEvent : public CIntParamTransEvent<3> {
    VELT_VALUE_TRANS_EVENT(CTransDerivGapSegmentEvent)
    CTransDerivGapSegmentEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                               int32_t nOrder, int32_t nGapSize, int32_t nSegSize)
        : CIntParamTransEvent(user, time, vars, sams, {nOrder, nGapSize, nSegSize})
    {}
    // The same order as the list given to the base: ORDER, GAPSIZE, SEGSIZE. A parameter added or
    // moved has to change in the constructor, in that list and here together.
    static bool IsValid(const CSet& vars, const CSet& sams, int32_t nOrder, int32_t nGapSize,
                        int32_t nSegSize);
};

/// Savitzky-Golay derivative: TYPE (derivative order), NL, NR, ORDER (polynomial order).
class CDataTransDerivSGoEvent : public CIntParamTransEvent<4> {
    VELT_VALUE_TRANS_EVENT(CDataTransDerivSGoEvent)
    CDataTransDerivSGoEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                            int32_t nType, int32_t nLeft, int32_t nRight, int32_t nOrder)
        : CIntParamTransEvent(user, time, vars, sams, {nType, nLeft, nRight, nOrder})
    {}
    // The window holds NL + 1 + NR points, and a polynomial of order ORDER needs at least ORDER +
    // 1 of them. With NL 2 and NR 2 there are 5 points, enough for orders up to 4. TYPE and ORDER
    // are two different orders, at the two ends of the list.
    static bool IsValid(const CSet& vars, const CSet& sams, int32_t nType, int32_t nLeft, int32_t nRight,
                        int32_t nOrder);
};

// --- noise and normalisations --------------------------------------------------------------------

/// Proportional noise PROPN (percent) and additive noise of standard deviation SDEVADDN.
class CDataTransNoiseEvent : public CValueTransEvent {
    // The two parameters are floats, which the integer base cannot hold. This class therefore has
    // its own fields and declares the copying, comparing and storing that the integer classes
    // leave to their base.
    VELT_VALUE_TRANS_EVENT(CDataTransNoiseEvent)
    CDataTransNoiseEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                         float fPropNoise, float fSDevAddNoise)
        : CValueTransEvent(user, time, vars, sams), m_fPropNoise(fPropNoise), m_fSDevAddNoise(fSDevAddNoise)
    {}
    static bool IsValid(const CSet& vars, const CSet& sams, float fPropNoise, float fSDevAddNoise);
    // Has to carry both noise fields as well as the scopes, since the base knows nothing of them.
    // A field added to this class must be taken up here, in IsCompatibleEvent and in Serialize.
    std::unique_ptr<CDataEvent> Duplicate() const override;
    bool IsCompatibleEvent(const CDataEvent& other) const override;
    void Serialize(plat::CArchive& ar) override;
    float GetPropNoise() const { return m_fPropNoise; }
    float GetSDevAddNoise() const { return m_fSDevAddNoise; }

private:
    // In percent, unlike the additive part, which is a standard deviation in the unit of the data.
    // Both start at 0, which means no noise, until the constructor or Serialize fills them.
    float m_fPropNoise = 0.0f;
    float m_fSDevAddNoise = 0.0f;
};

// Writes a whole class for a transformation that the scopes alone describe. The empty braces give
// the base its list of zero parameters. Each use makes a type of its own, so the class is what
// tells, say, a mean from an area normalisation.
#define VELT_NO_PARAM_TRANS_EVENT(cls)                                                                       \
    class cls : public CIntParamTransEvent<0> {                                                              \
        VELT_VALUE_TRANS_EVENT(cls)                                                                          \
        cls(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams)                         \
            : CIntParamTransEvent(user, time, vars, sams, {})                                                \
        {}                                                                                                   \
        static bool IsValid(const CSet& vars, const CSet& sams);                                             \
    };

VELT_NO_PARAM_TRANS_EVENT(CDataTransNormMeanEvent)
VELT_NO_PARAM_TRANS_EVENT(CDataTransNormAreaEvent)
VELT_NO_PARAM_TRANS_EVENT(CDataTransNormUintVectEvent)
VELT_NO_PARAM_TRANS_EVENT(CDataTransNormMaxEvent)
VELT_NO_PARAM_TRANS_EVENT(CDataTransNormRangeEvent)

/// Peak normalisation: PEAKVAR, the position (from 1) of the peak variable within the variable
/// scope. Only the position is held, so that a stored and a loaded event compare alike; the event
/// is invalid when the position lies outside the scope.
class CDataTransNormPeakEvent : public CIntParamTransEvent<1> {
    VELT_VALUE_TRANS_EVENT(CDataTransNormPeakEvent)
    CDataTransNormPeakEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                            int32_t nPeakVar)
        : CIntParamTransEvent(user, time, vars, sams, {nPeakVar})
    {}
    // Needs the variable scope to judge nPeakVar, because the position counts within that scope.
    // In a scope of the variables 11 to 20, position 3 is variable 13, while 0 and 11 lie outside.
    static bool IsValid(const CSet& vars, const CSet& sams, int32_t nPeakVar);
    int32_t GetPeakVar() const { return m_anParams[0]; }
    // Stores the position untested. Since the position has a meaning only together with the
    // variable scope, ask IsValid() again after a change.
    void SetPeakVar(int32_t nPeakVar) { m_anParams[0] = nPeakVar; }
};

// --- spectroscopic transformations ---------------------------------------------------------------

VELT_NO_PARAM_TRANS_EVENT(CDataTransSpectAbs2RefEvent)
VELT_NO_PARAM_TRANS_EVENT(CDataTransSpectRef2AbsEvent)
VELT_NO_PARAM_TRANS_EVENT(CDataTransSpectRef2KMEvent)

/// A conversion of the variable names between wavenumbers and nanometres: a history record,
/// never applied again. Its unit flag and excluded set are not stored (a loaded event has flag 0
/// and an empty set); the comparison looks at the class and the scopes only.
class CDataTransSpectUnitEvent : public CValueTransEvent {
public:
    bool IsValid() const override;
    // Takes the scopes only: the unit flag and the excluded set have no part in the test, so an
    // event loaded without them is judged like a new one.
    static bool IsValid(const CSet& vars, const CSet& sams);
    std::string GetParameters() const override;
    // Both answers are fixed for the two derived classes, whatever their scopes. A history that is
    // run again must pass over these records.
    bool IsReapplicable() const override { return false; }
    bool CanApply() const override { return false; }
    std::unique_ptr<CDataEvent> Duplicate() const override;
    bool IsCompatibleEvent(const CDataEvent& other) const override { return SameClassAndScopes(other); }
    int32_t ApplyOn(CMatrix* ApMatrix) override;
    int32_t ApplyOn(CRawData* ApRawData) override;
    void Serialize(plat::CArchive& ar) override;
    // Any flag other than 0 reads as true, so the exact number handed to the constructor cannot be
    // had back from here.
    bool GetUnitFlag() const { return m_nUnitFlag != 0; }
    const CSet& GetExcluded() const { return m_Excluded; }

protected:
    // Protected, as only the derived classes can be made: Direction() is pure virtual and leaves
    // this class abstract.
    CDataTransSpectUnitEvent() = default;
    CDataTransSpectUnitEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                             int32_t nUnitFlag, const CSet& excluded)
        : CValueTransEvent(user, time, vars, sams), m_nUnitFlag(nUnitFlag), m_Excluded(excluded)
    {}
    /// 3 to nanometres, 4 to wavenumbers.
    virtual int32_t Direction() const = 0;

    int32_t m_nUnitFlag = 0;
    CSet m_Excluded;
};

class CDataTransSpectWN2NMEvent : public CDataTransSpectUnitEvent {
    // DECLARE_SERIAL stands in each concrete class and not in the base, because an abstract class
    // cannot be created when an archive is read. The VELT macro is not used, as the base already
    // supplies IsValid, GetParameters and ApplyOn.
    DECLARE_SERIAL(CDataTransSpectWN2NMEvent)
public:
    CDataTransSpectWN2NMEvent() = default;
    CDataTransSpectWN2NMEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                              int32_t nUnitFlag, const CSet& excluded)
        : CDataTransSpectUnitEvent(user, time, vars, sams, nUnitFlag, excluded)
    {}
    std::string GetCode() const override { return "TRA:WTN"; }
    std::string GetAction() const override { return "Spectroscopic (cm-1_2nm)"; }

protected:
    int32_t Direction() const override { return 3; }
};

class CDataTransSpectNM2WNEvent : public CDataTransSpectUnitEvent {
    DECLARE_SERIAL(CDataTransSpectNM2WNEvent)
public:
    CDataTransSpectNM2WNEvent() = default;
    CDataTransSpectNM2WNEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                              int32_t nUnitFlag, const CSet& excluded)
        : CDataTransSpectUnitEvent(user, time, vars, sams, nUnitFlag, excluded)
    {}
    std::string GetCode() const override { return "TRA:NTW"; }
    std::string GetAction() const override { return "Spectroscopic (nm2cm-1)"; }

protected:
    // The counterpart of the 3 in CDataTransSpectWN2NMEvent. Direction, code and action text must
    // turn together, or the record would name the wrong conversion.
    int32_t Direction() const override { return 4; }
};

// --- smoothings and compute ----------------------------------------------------------------------

/// Savitzky-Golay smoothing: NL, NR, ORDER.
class CDataTransSmoothSGoEvent : public CIntParamTransEvent<3> {
    VELT_VALUE_TRANS_EVENT(CDataTransSmoothSGoEvent)
    CDataTransSmoothSGoEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                             int32_t nLeft, int32_t nRight, int32_t nOrder)
        : CIntParamTransEvent(user, time, vars, sams, {nLeft, nRight, nOrder})
    {}
    // The same NL, NR, ORDER as in the Savitzky-Golay derivative but without the leading TYPE, so
    // every parameter sits one place earlier than there.
    static bool IsValid(const CSet& vars, const CSet& sams, int32_t nLeft, int32_t nRight, int32_t nOrder);
};

// Writes a whole class around one window size. The size must be odd so that the smoothed point has
// as many neighbours on its left as on its right: 5 takes two on each side, and 3 is the least
// that has any.
#define VELT_SEGMENT_TRANS_EVENT(cls)                                                                        \
    class cls : public CIntParamTransEvent<1> {                                                              \
        VELT_VALUE_TRANS_EVENT(cls)                                                                          \
        cls(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams, int32_t nSegSize)       \
            : CIntParamTransEvent(user, time, vars, sams, {nSegSize})                                        \
        {}                                                                                                   \
        static bool IsValid(const CSet& vars, const CSet& sams, int32_t nSegSize);                           \
    };

/// SEGSIZE: the odd window of at least 3 points.
VELT_SEGMENT_TRANS_EVENT(CDataTransSmoothMFEvent)
VELT_SEGMENT_TRANS_EVENT(CDataTransSmoothGaussianEvent)
VELT_SEGMENT_TRANS_EVENT(CDataTransSmoothMAvEvent)

/// The computed transformation: EXPR applied to the selected cells. Applied once, never again.
class CDataTransComputeEvent : public CValueTransEvent {
    VELT_VALUE_TRANS_EVENT(CDataTransComputeEvent)
    CDataTransComputeEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                           std::string sExpression)
        : CValueTransEvent(user, time, vars, sams), m_sExpression(std::move(sExpression))
    {}
    // Takes the expression by reference, as it only tests it; the constructor takes it by value
    // and moves it into the event.
    static bool IsValid(const CSet& vars, const CSet& sams, const std::string& sExpression);
    // Only IsReapplicable is fixed here. CanApply is left as the base has it, unlike in the unit
    // conversions.
    bool IsReapplicable() const override { return false; }
    std::unique_ptr<CDataEvent> Duplicate() const override;
    bool IsCompatibleEvent(const CDataEvent& other) const override;
    void Serialize(plat::CArchive& ar) override;
    // Refers to the event's own string, so it must not be kept longer than the event.
    const std::string& GetExpression() const { return m_sExpression; }

private:
    std::string m_sExpression;
};

#undef VELT_SEGMENT_TRANS_EVENT
#undef VELT_NO_PARAM_TRANS_EVENT
