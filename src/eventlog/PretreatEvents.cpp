/*
 * Checks, prints and re-applies four pretreatments of a data table: baseline correction, standard
 * normal variate, filling of missing values, and centring with scaling. Each event holds a
 * variable and a sample scope, leaves the arithmetic to CRawData or CMatrix and passes their
 * result code back. CheckTable or CheckMatrix comes first, and a refusal there returns
 * DATAEVENT_NOT_APPLIED before any value is changed. Baseline correction may take two steps, so it
 * keeps a copy of the selected cells to undo the first one.
 */
#include "eventlog/PretreatEvents.h"

#include "base/Format.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "platform/Archive.h"

#include <vector>

// The runtime base named here is CDataTransEvent, although the C++ classes derive from it through
// helpers such as CIntParamTransEvent. The class name is what a log record is matched by, so
// renaming a class cuts it off from logs already written.
IMPLEMENT_SERIAL(CDataTransBaselineEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransSNVEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataFillMissingEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransCenterScaleEvent, CDataTransEvent, 1)

namespace {

bool ScopesGiven(const CSet& vars, const CSet& sams)
{
    return !vars.IsEmpty() && !sams.IsEmpty();
}

/// The selected cells of one plane, to be put back when a second step fails after a first one
/// changed them.
class CSelectionCopy {
public:
    // Must be built before the first step changes the matrix, since it reads the values at once.
    CSelectionCopy(const CMatrix& m, const CSet& cols, const CSet& rows, int32_t nPln)
        : m_cols(cols), m_rows(rows), m_nPln(nPln)
    {
        // GetNext returns 0 after the last number, which ends the loop; this works because
        // variables and samples are numbered from 1. Columns run outside and rows inside, so
        // columns {2, 5} with rows {1, 3} are stored as (2,1), (2,3), (5,1), (5,3).
        for (SETPOS c = cols.GetHeadPosition(); int32_t nc = cols.GetNext(c);)
            for (SETPOS r = rows.GetHeadPosition(); int32_t nr = rows.GetNext(r);)
                m_values.push_back(m.GetValue(nc, nr, nPln));
    }
    void Restore(CMatrix& m) const
    {
        // The values carry no cell numbers, so this walk must keep the same nesting and order as
        // the constructor: in the example there, index 2 goes back to column 5, row 1.
        size_t i = 0;
        for (SETPOS c = m_cols.GetHeadPosition(); int32_t nc = m_cols.GetNext(c);)
            for (SETPOS r = m_rows.GetHeadPosition(); int32_t nr = m_rows.GetNext(r);)
                m.SetValue(m_values[i++], nc, nr, m_nPln);
    }

private:
    // The sets are held by reference and must outlive the copy and stay unchanged until Restore.
    // Here they are the event's own scopes, which last through ApplyOn.
    const CSet& m_cols;
    const CSet& m_rows;
    int32_t m_nPln;
    std::vector<float> m_values;
};

} // namespace

// --- baseline ------------------------------------------------------------------------------------

std::string CDataTransBaselineEvent::GetCode() const
{
    return "TRA:BAS";
}

std::string CDataTransBaselineEvent::GetAction() const
{
    return "Baseline";
}

// The two positions are checked for every type, also for type 0, which does not use them.
bool CDataTransBaselineEvent::IsValid(const CSet& vars, const CSet& sams, int32_t /*nType*/,
                                      int32_t nFirstVar, int32_t nSecondVar)
{
    const int32_t n = vars.GetSize(false);
    // Positions count within the scope and are not variable numbers. With variables 10 to 14
    // selected n is 5, so the pair 2 and 5 passes, while 2 and 6, 0 and 3 or 4 and 4 are refused.
    return n >= 2 && !sams.IsEmpty() && nFirstVar >= 1 && nSecondVar >= 1 && nFirstVar != nSecondVar &&
           nFirstVar <= n && nSecondVar <= n;
}

bool CDataTransBaselineEvent::IsValid() const
{
    return IsValid(m_VarScope, m_SamScope, m_anParams[0], m_anParams[1], m_anParams[2]);
}

std::string CDataTransBaselineEvent::GetParameters() const
{
    return StrFormat("TYPE=%d, FIRSTVAR=%d, SECONDVAR=%d; ", m_anParams[0], m_anParams[1], m_anParams[2]) +
           ScopeText();
}

// TYPE 2 corrects the linear baseline, then the offset; when the offset fails the linear
// correction is taken back, so that a refused event changes nothing.
int32_t CDataTransBaselineEvent::ApplyOn(CRawData* ApRawData)
{
    if (!CheckTable(ApRawData) || !IsValid())
        return DATAEVENT_NOT_APPLIED;
    const int32_t nType = GetType();
    std::unique_ptr<CSelectionCopy> pBefore;
    // Type 0 skips this block and runs the offset alone, type 1 runs the linear step alone, and
    // any other value runs both.
    if (nType != 0) {
        if (nType != 1) {
            // The copy is taken only when a second step follows; with the linear step alone there
            // is nothing to undo, and the memory for one float per selected cell is saved.
            const CMatrix* m = ApRawData->GetRawDataMatrix();
            pBefore = std::make_unique<CSelectionCopy>(*m, m_VarScope, m_SamScope, m->GetStartPln());
        }
        const int32_t n =
            ApRawData->LinearBaselineOffsetCorr(m_VarScope, m_SamScope, GetFirstVar(), GetSecondVar());
        // A refused linear step ends the event with its own code, and the offset is not tried.
        if (n != CMatrix::PRETREAT_DONE)
            return n;
    }
    if (nType != 1) {
        const int32_t n = ApRawData->BaselineOffset(m_VarScope, m_SamScope);
        // pBefore is null for type 0, where no earlier step has to be taken back. The code
        // returned below is still that of the failed offset.
        if (n != CMatrix::PRETREAT_DONE && pBefore)
            pBefore->Restore(*ApRawData->GetRawDataMatrix());
        return n;
    }
    return CMatrix::PRETREAT_DONE;
}

// Same steps as for the table, but the start plane is fetched once and used for the copy and both
// corrections, so that they all address the same cells.
int32_t CDataTransBaselineEvent::ApplyOn(CMatrix* ApMatrix)
{
    if (!CheckMatrix(ApMatrix) || !IsValid())
        return DATAEVENT_NOT_APPLIED;
    const int32_t nType = GetType();
    const int32_t nPln = ApMatrix->GetStartPln();
    std::unique_ptr<CSelectionCopy> pBefore;
    if (nType != 0) {
        if (nType != 1)
            pBefore = std::make_unique<CSelectionCopy>(*ApMatrix, m_VarScope, m_SamScope, nPln);
        const int32_t n =
            ApMatrix->LinearBaselineCorr(m_VarScope, m_SamScope, nPln, GetFirstVar(), GetSecondVar());
        if (n != CMatrix::PRETREAT_DONE)
            return n;
    }
    if (nType != 1) {
        const int32_t n = ApMatrix->BaselineOffset(m_VarScope, m_SamScope, nPln);
        if (n != CMatrix::PRETREAT_DONE && pBefore)
            pBefore->Restore(*ApMatrix);
        return n;
    }
    return CMatrix::PRETREAT_DONE;
}

// --- SNV -----------------------------------------------------------------------------------------

std::string CDataTransSNVEvent::GetCode() const
{
    return "TRA:SNV";
}

std::string CDataTransSNVEvent::GetAction() const
{
    return "SNV";
}

bool CDataTransSNVEvent::IsValid(const CSet& vars, const CSet& sams)
{
    return ScopesGiven(vars, sams);
}

bool CDataTransSNVEvent::IsValid() const
{
    return IsValid(m_VarScope, m_SamScope);
}

std::string CDataTransSNVEvent::GetParameters() const
{
    return ScopeText();
}

// Scopes are used as recorded; the result code of the table is returned unchanged.
int32_t CDataTransSNVEvent::ApplyOn(CRawData* ApRawData)
{
    if (!CheckTable(ApRawData))
        return DATAEVENT_NOT_APPLIED;
    return ApRawData->StandardNormalVariate(m_VarScope, m_SamScope);
}

int32_t CDataTransSNVEvent::ApplyOn(CMatrix* ApMatrix)
{
    if (!CheckMatrix(ApMatrix))
        return DATAEVENT_NOT_APPLIED;
    return ApMatrix->StandardNormalVariate(m_VarScope, m_SamScope, ApMatrix->GetStartPln());
}

// --- fill missing --------------------------------------------------------------------------------

bool CDataFillMissingEvent::IsValid(const CSet& vars, const CSet& sams, int32_t /*nMethod*/,
                                    int32_t /*nScaleData*/, int32_t /*nCenter*/)
{
    return ScopesGiven(vars, sams);
}

bool CDataFillMissingEvent::IsValid() const
{
    return IsValid(m_VarScope, m_SamScope, m_nMethod, m_nScaleData, m_nCenter);
}

std::string CDataFillMissingEvent::GetParameters() const
{
    std::string sScopes = ScopeText();
    // Relies on ScopeText ending in its semicolon, as exactly one character is cut off.
    sScopes.pop_back(); // the closing ";" comes after the fill items
    const char* sMethod = "";
    const char* sScale = "";
    // An event read from a log prints METHOD="" and SCALE DATA="". A known event with method 1 and
    // scaling 0 prints "Principal Component Analysis" and "FALSE".
    if (m_bKnown) {
        sMethod = m_nMethod == 1 ? "Principal Component Analysis"
                                 : (m_nMethod == 0 ? "Row Column Mean Analysis" : "");
        sScale = m_nScaleData == 1 ? "TRUE" : "FALSE";
    }
    return sScopes + StrFormat(", METHOD=\"%s\", SCALE DATA=\"%s\";", sMethod, sScale);
}

std::unique_ptr<CDataEvent> CDataFillMissingEvent::Duplicate() const
{
    return std::make_unique<CDataFillMissingEvent>(*this);
}

bool CDataFillMissingEvent::IsCompatibleEvent(const CDataEvent& other) const
{
    // This test has to come before the cast, which is only valid for an object of the same class.
    if (!SameClassAndScopes(other))
        return false;
    const auto& o = static_cast<const CDataFillMissingEvent&>(other);
    // m_bKnown takes part, so an event read from a log never matches one recorded with parameters,
    // while two read from logs match when their scopes do.
    return m_bKnown == o.m_bKnown && m_nMethod == o.m_nMethod && m_nScaleData == o.m_nScaleData &&
           m_nCenter == o.m_nCenter;
}

int32_t CDataFillMissingEvent::ApplyOn(CRawData* ApRawData)
{
    // Without known parameters the members are all -1, which must not reach FillMissing.
    if (!CheckTable(ApRawData) || !m_bKnown)
        return DATAEVENT_NOT_APPLIED;
    return ApRawData->FillMissing(m_VarScope, m_SamScope, m_nMethod, m_nScaleData == 1, m_nCenter);
}

void CDataFillMissingEvent::Serialize(plat::CArchive& ar)
{
    // The record has no room for the fill parameters, so loading clears whatever the object held
    // before; storing leaves the members as they are.
    if (ar.IsLoading()) {
        m_bKnown = false;
        m_nMethod = m_nScaleData = m_nCenter = -1;
    }
    // Passes no numbers, so the record has an empty parameter part. It comes before the base class
    // part in both directions, and swapping the two calls would break reading of stored logs.
    SerializeTransParams(ar, nullptr, 0);
    CDataTransEvent::Serialize(ar);
}

// --- centre and scale ----------------------------------------------------------------------------

std::string CDataTransCenterScaleEvent::GetCode() const
{
    return "TRA:SNV";
}

std::string CDataTransCenterScaleEvent::GetAction() const
{
    return "Center and Scale";
}

bool CDataTransCenterScaleEvent::IsValid(const CSet& vars, const CSet& sams, int32_t nType)
{
    // The range test makes types 0, 1 and 2 the only accepted ones; -1 and 3 are refused even with
    // both scopes filled.
    return ScopesGiven(vars, sams) && nType >= 0 && nType <= 2;
}

bool CDataTransCenterScaleEvent::IsValid() const
{
    return IsValid(m_VarScope, m_SamScope, m_anParams[0]);
}

std::string CDataTransCenterScaleEvent::GetParameters() const
{
    return StrFormat("TYPE=%d, ; ", m_anParams[0]) + ScopeText();
}

int32_t CDataTransCenterScaleEvent::ApplyOn(CRawData* ApRawData)
{
    if (!CheckTable(ApRawData))
        return DATAEVENT_NOT_APPLIED;
    return ApRawData->CenterScale(m_VarScope, m_SamScope, m_anParams[0]);
}

// Centring and scaling of other data would need the means and deviations of the table it was
// recorded on, which the event does not hold.
int32_t CDataTransCenterScaleEvent::ApplyOn(CMatrix* ApMatrix)
{
    CheckMatrix(ApMatrix);
    return DATAEVENT_NOT_APPLIED;
}
