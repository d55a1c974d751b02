/*
 * Gives the events that transform cell values their codes, display names, parameter checks,
 * parameter texts and application; the arithmetic itself is done by the operations of CRawData and
 * CMatrix. A static IsValid tests proposed scopes and parameters without needing an event, and the
 * member IsValid puts the event's own members through the same test. Each ApplyOn first checks its
 * target and answers DATAEVENT_NOT_APPLIED when that fails; otherwise it passes the scopes and
 * parameters on, for a matrix together with its start plane. Macros generate the parts that differ
 * only in names and arguments. Integer parameters sit in m_anParams, while noise and compute keep
 * fields of their own and so define their own copying, comparison and storage here.
 */
#include "eventlog/ValueTransEvents.h"

#include "base/Format.h"
#include "datatable/RawData.h"
#include "kernels/ComputeExpr.h"
#include "kernels/EngineSupport.h"
#include "matrix/Matrix.h"
#include "platform/Archive.h"

#include <algorithm>
#include <climits>

IMPLEMENT_SERIAL(CDataTransDerivNorEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransDerivNorGapEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CTransDerivGapSegmentEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransDerivSGoEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransNoiseEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransNormMeanEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransNormAreaEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransNormUintVectEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransNormPeakEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransNormMaxEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransNormRangeEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransSpectAbs2RefEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransSpectRef2AbsEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransSpectRef2KMEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransSpectWN2NMEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransSpectNM2WNEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransSmoothSGoEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransSmoothMFEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransSmoothGaussianEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransSmoothMAvEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransComputeEvent, CDataTransEvent, 1)

namespace {

// The condition common to every static IsValid below: an event needs at least one variable and one
// sample. The other tests only add limits on the parameters.
bool ScopesGiven(const CSet& vars, const CSet& sams)
{
    return !vars.IsEmpty() && !sams.IsEmpty();
}

// Compares with 0 and not with 1 because the remainder takes the sign of n: -3 % 2 is -1, and -3
// still counts as odd.
bool IsOdd(int32_t n)
{
    return n % 2 != 0;
}

} // namespace

// The code, display name, validity on the event's own members and both applications of a class
// whose parameters are integers: `args` lists them for the static test and the operations.
#define VELT_DEFINE_TEXTS(cls, code, action)                                                                 \
    std::string cls::GetCode() const                                                                         \
    {                                                                                                        \
        return code;                                                                                         \
    }                                                                                                        \
    std::string cls::GetAction() const                                                                       \
    {                                                                                                        \
        return action;                                                                                       \
    }

// One argument list serves three calls, so its order has to suit the table operation, the matrix
// operation and the static IsValid alike. The two operation names are separate because table and
// matrix do not always use the same one (NormalizeUnitVect and NormalizeUnitVector). __VA_OPT__
// drops the comma when the list is empty, which lets events without parameters use the macro too.
// The generated ApplyOn checks the target but does not call IsValid: a caller who wants the
// parameter limits enforced asks for them first.
#define VELT_DEFINE_APPLY(cls, tableOp, matrixOp, ...)                                                       \
    int32_t cls::ApplyOn(CRawData* ApRawData)                                                                \
    {                                                                                                        \
        if (!CheckTable(ApRawData))                                                                          \
            return DATAEVENT_NOT_APPLIED;                                                                    \
        return ApRawData->tableOp(m_VarScope, m_SamScope __VA_OPT__(, ) __VA_ARGS__);                        \
    }                                                                                                        \
    int32_t cls::ApplyOn(CMatrix* ApMatrix)                                                                  \
    {                                                                                                        \
        if (!CheckMatrix(ApMatrix))                                                                          \
            return DATAEVENT_NOT_APPLIED;                                                                    \
        return ApMatrix->matrixOp(m_VarScope, m_SamScope,                                                    \
                                  ApMatrix->GetStartPln() __VA_OPT__(, ) __VA_ARGS__);                       \
    }                                                                                                        \
    bool cls::IsValid() const                                                                                \
    {                                                                                                        \
        return IsValid(m_VarScope, m_SamScope __VA_OPT__(, ) __VA_ARGS__);                                   \
    }

// Shorthand for the integer parameters by position. Application, validity and text all rely on the
// same positions, so a parameter that moves has to move in all of them. The macros stay defined to
// the end of the file.
#define P0 m_anParams[0]
#define P1 m_anParams[1]
#define P2 m_anParams[2]
#define P3 m_anParams[3]

// --- derivatives ---------------------------------------------------------------------------------

VELT_DEFINE_TEXTS(CDataTransDerivNorEvent, "TRA:DNO", "Derivation (Norris, as until version 9.2)")
VELT_DEFINE_APPLY(CDataTransDerivNorEvent, DerivateNorris, DerivateNorris, P0, P1)

bool CDataTransDerivNorEvent::IsValid(const CSet& vars, const CSet& sams, int32_t nSegSize, int32_t nDiff)
{
    // The segment is odd and at least 3, the difference even and at least one less than the
    // segment. With nSegSize 5, differences of 4, 6 and 8 pass, while 2 is too small and 5 is odd.
    return ScopesGiven(vars, sams) && nSegSize >= 3 && IsOdd(nSegSize) && nDiff >= nSegSize - 1 &&
           !IsOdd(nDiff);
}

std::string CDataTransDerivNorEvent::GetParameters() const
{
    // The parameters come first, then a semicolon, then the scopes; most of the texts below keep
    // this form.
    return StrFormat("SEGSIZE=%d, DIFF=%d; ", P0, P1) + ScopeText();
}

VELT_DEFINE_TEXTS(CDataTransDerivNorGapEvent, "TRA:DNG", "Derivation (Norris-Gap)")
VELT_DEFINE_APPLY(CDataTransDerivNorGapEvent, DerivateNorrisGap, DerivateNorrisGap, P0, P1)

bool CDataTransDerivNorGapEvent::IsValid(const CSet& vars, const CSet& sams, int32_t nOrder, int32_t nGapSize)
{
    if (!ScopesGiven(vars, sams) || nOrder < 1 || nGapSize < 0)
        return false;
    // Orders 1 and 3 need an odd gap, which also rules out a gap of 0 for them. For other orders
    // the parity is free and 0 may pass.
    if ((nOrder == 1 || nOrder == 3) && !IsOdd(nGapSize))
        return false;
    const int32_t n = vars.GetSize(false);
    // Limits the gap by the size of the variable scope. With 11 variables and order 2, (11 - 2 -
    // 1) / 2 = 4, so a gap of 4 passes and 5 fails; at the limit 2 * 4 + 2 + 1 = 11 takes up the
    // whole scope.
    return (n - nOrder - 1) / nOrder >= nGapSize;
}

std::string CDataTransDerivNorGapEvent::GetParameters() const
{
    return StrFormat("ORDER=%d, GAPSIZE=%d; ", P0, P1) + ScopeText();
}

VELT_DEFINE_TEXTS(CTransDerivGapSegmentEvent, "TRA:DGS", "Derivation (Gap-Segment)")
VELT_DEFINE_APPLY(CTransDerivGapSegmentEvent, DerivateGapSegment, DerivateGapSegment, P0, P1, P2)

bool CTransDerivGapSegmentEvent::IsValid(const CSet& vars, const CSet& sams, int32_t nOrder, int32_t nGapSize,
                                         int32_t nSegSize)
{
    if (!ScopesGiven(vars, sams) || nOrder < 1 || nGapSize < 0 || nSegSize < 1)
        return false;
    // Parity depends on the order: 1 and 3 need an odd gap, 2 and 4 an odd segment. Orders above 4
    // are held only to the lower limits above and the size test below.
    if ((nOrder == 1 || nOrder == 3) && !IsOdd(nGapSize))
        return false;
    if ((nOrder == 2 || nOrder == 4) && !IsOdd(nSegSize))
        return false;
    const int64_t n = vars.GetSize(false);
    // Gap and segment together may take at most one of nOrder + 1 equal shares of the scope,
    // rounded down. With 20 variables and order 1 the share is 20 / 2 = 10: gap 5 with segment 5
    // passes, gap 7 with segment 4 makes 11 and fails. The 64-bit sums keep large parameters from
    // overflowing and passing as small ones.
    return int64_t(nGapSize) + nSegSize <= n / (int64_t(nOrder) + 1);
}

std::string CTransDerivGapSegmentEvent::GetParameters() const
{
    return StrFormat("ORDER=%d, GAPSIZE=%d, SEGSIZE = %d; ", P0, P1, P2) + ScopeText();
}

VELT_DEFINE_TEXTS(CDataTransDerivSGoEvent, "TRA:DSG", "Derivation (S.Golay)")
VELT_DEFINE_APPLY(CDataTransDerivSGoEvent, DerivateSGolay, DerivateSGolay, P0, P1, P2, P3)

bool CDataTransDerivSGoEvent::IsValid(const CSet& vars, const CSet& sams, int32_t nType, int32_t nLeft,
                                      int32_t nRight, int32_t nOrder)
{
    const int64_t n = vars.GetSize(false);
    // The window of nLeft + nRight + 1 points has to be smaller than the scope, not just equal to
    // it. A polynomial of order nOrder has nOrder + 1 coefficients and needs at least as many
    // points, hence the limit nLeft + nRight. With 3 points on either side the window is 7, so at
    // least 8 variables are needed and the order may go up to 6. As nType is at least 0 and at
    // most nOrder, a negative order is refused as well.
    return ScopesGiven(vars, sams) && nType >= 0 && int64_t(nLeft) + nRight + 1 < n &&
           int64_t(nOrder) <= int64_t(nLeft) + nRight && nType <= nOrder;
}

std::string CDataTransDerivSGoEvent::GetParameters() const
{
    return StrFormat("TYPE=%d, NL=%d, NR=%d, ORDER=%d; ", P0, P1, P2, P3) + ScopeText();
}

// --- noise ---------------------------------------------------------------------------------------

VELT_DEFINE_TEXTS(CDataTransNoiseEvent, "TRA:NOI", "Add Noise")
VELT_DEFINE_APPLY(CDataTransNoiseEvent, AddNoise, AddNoise, m_fPropNoise, m_fSDevAddNoise)

bool CDataTransNoiseEvent::IsValid(const CSet& vars, const CSet& sams, float fPropNoise, float fSDevAddNoise)
{
    // Both bounds of fPropNoise are inclusive, and zero is accepted for either value. A NaN fails
    // these comparisons and is refused.
    return ScopesGiven(vars, sams) && fPropNoise >= 0.0f && fPropNoise <= 100.0f && fSDevAddNoise >= 0.0f;
}

std::string CDataTransNoiseEvent::GetParameters() const
{
    // Rounded to two decimals for reading only: 0.004 appears as 0.00. Two events with the same
    // text can therefore still differ, and IsCompatibleEvent compares the stored values instead.
    return StrFormat("PROPN=%1.2f, SDEVADDN=%1.2f; ", double(m_fPropNoise), double(m_fSDevAddNoise)) +
           ScopeText();
}

std::unique_ptr<CDataEvent> CDataTransNoiseEvent::Duplicate() const
{
    return std::make_unique<CDataTransNoiseEvent>(*this);
}

bool CDataTransNoiseEvent::IsCompatibleEvent(const CDataEvent& other) const
{
    // Has to come first: the static_cast below is valid only once the other event is known to be
    // of the same class.
    if (!SameClassAndScopes(other))
        return false;
    const auto& o = static_cast<const CDataTransNoiseEvent&>(other);
    return m_fPropNoise == o.m_fPropNoise && m_fSDevAddNoise == o.m_fSDevAddNoise;
}

void CDataTransNoiseEvent::Serialize(plat::CArchive& ar)
{
    // The event's own values stand before the parts written by the two calls below. Storing and
    // loading must keep the same order, or everything after this point would be read from the
    // wrong place.
    if (ar.IsStoring())
        ar << m_fPropNoise << m_fSDevAddNoise;
    else
        ar >> m_fPropNoise >> m_fSDevAddNoise;
    // There are no integer parameters to hand over, hence null and 0, but the call keeps its place
    // between the event's own values and the base class part in both directions.
    SerializeTransParams(ar, nullptr, 0);
    CDataTransEvent::Serialize(ar);
}

// --- normalisations and value spectroscopy -------------------------------------------------------

#define VELT_DEFINE_NO_PARAM(cls, code, action, tableOp, matrixOp)                                           \
    VELT_DEFINE_TEXTS(cls, code, action)                                                                     \
    VELT_DEFINE_APPLY(cls, tableOp, matrixOp)                                                                \
    bool cls::IsValid(const CSet& vars, const CSet& sams)                                                    \
    {                                                                                                        \
        return ScopesGiven(vars, sams);                                                                      \
    }                                                                                                        \
    std::string cls::GetParameters() const                                                                   \
    {                                                                                                        \
        return "; " + ScopeText();                                                                           \
    }

// Mean, Area, Unit Vector and the Peak event further down share the code TRA:NOR, so the code
// alone does not identify the class; the action text does. Maximum and Range have codes of their
// own.
VELT_DEFINE_NO_PARAM(CDataTransNormMeanEvent, "TRA:NOR", "Normalize (Mean)", NormalizeMean, NormalizeMean)
VELT_DEFINE_NO_PARAM(CDataTransNormAreaEvent, "TRA:NOR", "Normalize (Area)", NormalizeArea, NormalizeArea)
VELT_DEFINE_NO_PARAM(CDataTransNormUintVectEvent, "TRA:NOR", "Normalize (Unit Vector)", NormalizeUnitVect,
                     NormalizeUnitVector)
VELT_DEFINE_NO_PARAM(CDataTransNormMaxEvent, "TRA:MNO", "Normalize (Maximum)", NormalizeMaximum,
                     NormalizeMaximum)
VELT_DEFINE_NO_PARAM(CDataTransNormRangeEvent, "TRA:RNO", "Normalize (Range)", NormalizeRange, NormalizeRange)
VELT_DEFINE_NO_PARAM(CDataTransSpectAbs2RefEvent, "TRA:ATR", "Spectroscopic (Abs2Ref)", SpectroscopicAbs2Ref,
                     SpectroscopicAbs2Ref)
VELT_DEFINE_NO_PARAM(CDataTransSpectRef2AbsEvent, "TRA:RTA", "Spectroscopic (Ref2Abs)", SpectroscopicRef2Abs,
                     SpectroscopicRef2Abs)
VELT_DEFINE_NO_PARAM(CDataTransSpectRef2KMEvent, "TRA:RTK", "Spectroscopic (Ref2KM)", SpectroscopicRef2KM,
                     SpectroscopicRef2KM)

VELT_DEFINE_TEXTS(CDataTransNormPeakEvent, "TRA:NOR", "Normalize (Peak)")

bool CDataTransNormPeakEvent::IsValid(const CSet& vars, const CSet& sams, int32_t nPeakVar)
{
    // nPeakVar is a position within the variable scope, counted from 1, and not a variable number
    // of the table. For a scope of variables 11 to 20, positions 1 to 10 are valid and 15 is
    // refused.
    return ScopesGiven(vars, sams) && nPeakVar >= 1 && nPeakVar <= vars.GetSize(false);
}

bool CDataTransNormPeakEvent::IsValid() const
{
    return IsValid(m_VarScope, m_SamScope, P0);
}

std::string CDataTransNormPeakEvent::GetParameters() const
{
    // Here the parameter follows the semicolon and stands with the scopes, unlike the texts that
    // put their parameters in front of it.
    return StrFormat("; PEAKVAR=%d, ", P0) + ScopeText();
}

// A position outside the scope is refused before the operation sees it.
int32_t CDataTransNormPeakEvent::ApplyOn(CRawData* ApRawData)
{
    if (!CheckTable(ApRawData) || !IsValid())
        return DATAEVENT_NOT_APPLIED;
    return ApRawData->NormalizePeak(m_VarScope, m_SamScope, P0);
}

int32_t CDataTransNormPeakEvent::ApplyOn(CMatrix* ApMatrix)
{
    if (!CheckMatrix(ApMatrix) || !IsValid())
        return DATAEVENT_NOT_APPLIED;
    return ApMatrix->NormalizePeak(m_VarScope, m_SamScope, ApMatrix->GetStartPln(), P0);
}

// --- unit conversions ----------------------------------------------------------------------------

bool CDataTransSpectUnitEvent::IsValid(const CSet& vars, const CSet& sams)
{
    return ScopesGiven(vars, sams);
}

bool CDataTransSpectUnitEvent::IsValid() const
{
    return IsValid(m_VarScope, m_SamScope);
}

std::string CDataTransSpectUnitEvent::GetParameters() const
{
    // The part before the semicolon is empty because these events show no parameters; the scopes
    // still follow it as elsewhere.
    return "; " + ScopeText();
}

std::unique_ptr<CDataEvent> CDataTransSpectUnitEvent::Duplicate() const
{
    // The new object gets the class of this event, so one Duplicate serves the classes derived
    // from this one. The assignment below works at the level of CDataTransSpectUnitEvent: a
    // derived class that adds fields needs its own Duplicate, or the copy would lack them. When no
    // object can be made the result is null.
    std::unique_ptr<CDataEvent> p = NewOfSameClass();
    if (p)
        *static_cast<CDataTransSpectUnitEvent*>(p.get()) = *this;
    return p;
}

int32_t CDataTransSpectUnitEvent::ApplyOn(CRawData* ApRawData)
{
    if (!CheckTable(ApRawData))
        return DATAEVENT_NOT_APPLIED;
    // The direction comes from Direction(), which lets both conversions share this code. The
    // status does not depend on the conversion: once the table check has passed, the answer is
    // PRETREAT_DONE.
    ApRawData->SpectroscopicUnitConv(m_VarScope, m_SamScope, m_nUnitFlag != 0, Direction(), m_Excluded);
    return CMatrix::PRETREAT_DONE;
}

int32_t CDataTransSpectUnitEvent::ApplyOn(CMatrix* ApMatrix)
{
    if (!CheckMatrix(ApMatrix))
        return DATAEVENT_NOT_APPLIED;
    ApMatrix->ConvertSpectroscopicColNames(m_VarScope, m_SamScope, ApMatrix->GetStartPln(), m_nUnitFlag != 0,
                                           Direction(), m_Excluded);
    return CMatrix::PRETREAT_DONE;
}

void CDataTransSpectUnitEvent::Serialize(plat::CArchive& ar)
{
    // The unit flag and the excluded set are not written by this class, so loading resets them to
    // 0 and empty. Without the reset, an object that is loaded into would keep values from its
    // earlier use.
    if (ar.IsLoading()) {
        m_nUnitFlag = 0;
        m_Excluded = CSet();
    }
    SerializeTransParams(ar, nullptr, 0);
    CDataTransEvent::Serialize(ar);
}

// --- smoothings ----------------------------------------------------------------------------------

VELT_DEFINE_TEXTS(CDataTransSmoothSGoEvent, "TRA:SSG", "Smoothing (S.Golay)")
VELT_DEFINE_APPLY(CDataTransSmoothSGoEvent, SmoothSGolay, SmoothSGolay, P0, P1, P2)

bool CDataTransSmoothSGoEvent::IsValid(const CSet& vars, const CSet& sams, int32_t nLeft, int32_t nRight,
                                       int32_t nOrder)
{
    const int64_t n = vars.GetSize(false);
    // The same window and order limits as for the S.Golay derivative, but without a type to bound
    // the order from below, so nOrder >= 0 is tested directly. With 2 points on either side the
    // window is 5: at least 6 variables are needed and orders 0 to 4 pass.
    return ScopesGiven(vars, sams) && int64_t(nLeft) + nRight + 1 < n &&
           int64_t(nOrder) <= int64_t(nLeft) + nRight && nOrder >= 0;
}

std::string CDataTransSmoothSGoEvent::GetParameters() const
{
    return StrFormat("NL=%d, NR=%d, ORDER=%d; ", P0, P1, P2) + ScopeText();
}

#define VELT_DEFINE_SEGMENT(cls, code, action, tableOp, matrixOp)                                            \
    VELT_DEFINE_TEXTS(cls, code, action)                                                                     \
    VELT_DEFINE_APPLY(cls, tableOp, matrixOp, P0)                                                            \
    bool cls::IsValid(const CSet& vars, const CSet& sams, int32_t nSegSize)                                  \
    {                                                                                                        \
        return ScopesGiven(vars, sams) && nSegSize >= 3 && IsOdd(nSegSize);                                  \
    }                                                                                                        \
    std::string cls::GetParameters() const                                                                   \
    {                                                                                                        \
        return StrFormat("SEGSIZE=%d; ", P0) + ScopeText();                                                  \
    }

// The three filters share one rule: the segment size is odd and at least 3, so 3, 5 and 7 pass
// while 1 and 4 do not. It is not compared with the size of the scope here.
VELT_DEFINE_SEGMENT(CDataTransSmoothMFEvent, "TRA:SMF", "Smoothing (Median Filter)", SmoothMedianFilter,
                    MedianFilter)
VELT_DEFINE_SEGMENT(CDataTransSmoothGaussianEvent, "TRA:SGF", "Smoothing (Gaussian Filter)",
                    SmoothGaussianFilter, GuassianFilter)
VELT_DEFINE_SEGMENT(CDataTransSmoothMAvEvent, "TRA:SMA", "Smoothing (Moving Average)", SmoothMovingAverage,
                    SmoothMovingAverage)

// --- compute -------------------------------------------------------------------------------------

VELT_DEFINE_TEXTS(CDataTransComputeEvent, "COM:000", "Compute")
VELT_DEFINE_APPLY(CDataTransComputeEvent, Compute, Compute, m_sExpression.c_str())

bool CDataTransComputeEvent::IsValid(const CSet& vars, const CSet& sams, const std::string& /*sExpression*/)
{
    // The expression is part of the signature because VELT_DEFINE_APPLY passes the same arguments
    // to IsValid as to the operations. It is not examined, so true says nothing about whether the
    // expression can be computed.
    return ScopesGiven(vars, sams);
}

std::string CDataTransComputeEvent::GetParameters() const
{
    // The expression is put between the quotes unchanged; a quote inside it is not escaped.
    return "EXPR=\"" + m_sExpression + "\"; " + ScopeText();
}

std::unique_ptr<CDataEvent> CDataTransComputeEvent::Duplicate() const
{
    return std::make_unique<CDataTransComputeEvent>(*this);
}

bool CDataTransComputeEvent::IsCompatibleEvent(const CDataEvent& other) const
{
    // Compares the expressions as text, so two that differ only in blanks count as different. The
    // class test on the left runs first and makes the cast valid.
    return SameClassAndScopes(other) &&
           static_cast<const CDataTransComputeEvent&>(other).m_sExpression == m_sExpression;
}

void CDataTransComputeEvent::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_sExpression;
    } else {
        // The string is read whole before its length is judged. LENTEXT takes a 32-bit count, so
        // the size is capped at INT32_MAX before the cast; a larger size could otherwise turn
        // negative and slip under the limit. Exactly kComputeMaxChars characters still pass.
        ar >> m_sExpression;
        // The compute dialog takes expressions of up to kComputeMaxChars characters (trailing
        // blanks not counted): a longer one is a damaged file.
        if (LENTEXT(m_sExpression.data(), static_cast<int32_t>(std::min<size_t>(
                                              m_sExpression.size(), INT32_MAX))) > compu::kComputeMaxChars)
            ar.Throw(plat::CArchiveException::badIndex);
    }
    // As with the noise event, the expression comes first, then the parameter record without
    // integers, then the base class part. Loading depends on this order.
    SerializeTransParams(ar, nullptr, 0);
    CDataTransEvent::Serialize(ar);
}
