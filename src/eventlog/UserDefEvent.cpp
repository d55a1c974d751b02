/*
 * Records a user-defined transformation as a name, a class id and the bytes of its saved state,
 * and rebuilds the component from them through the installed host each time it is run or
 * described. Both ApplyOn overloads lead to ApplyToCells, which copies the scope's cells into a
 * data array, lets the component work on that, repeats its layout steps on the table and writes
 * the values back. Without a host that knows the class id the event can still be stored, loaded
 * and shown, but not applied.
 */
#include "eventlog/UserDefEvent.h"

#include "base/Assert.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"

#include <algorithm>

IMPLEMENT_SERIAL(CDataTransUserDefEvent, CDataTransEvent, 1)

namespace {

CUserDefComponentHost*& Host()
{
    // A plain pointer that nothing here deletes: the host must outlive its installation.
    static CUserDefComponentHost* s_pHost = nullptr;
    return s_pHost;
}

} // namespace

// --- the layer -----------------------------------------------------------------------------------

CUserDefComponentHost* SetUserDefComponentHost(CUserDefComponentHost* pHost)
{
    // The old host goes back to the caller, who can reinstall it; null removes the current one.
    CUserDefComponentHost* pOld = Host();
    Host() = pHost;
    return pOld;
}

CUserDefComponentHost* GetUserDefComponentHost()
{
    return Host();
}

// --- the event -----------------------------------------------------------------------------------

CDataTransUserDefEvent::CDataTransUserDefEvent(const CUser& user, std::time_t time, const CSet& vars,
                                               const CSet& sams, CVeltTransformationDrv* pTrans)
    : CValueTransEvent(user, time, vars, sams)
{
    // Without a component the name, the class id and the state stay at their defaults.
    if (pTrans == nullptr)
        return;
    m_sName = pTrans->GetName();
    m_ClassId = pTrans->GetClassId();
    int32_t nSize = 0;
    int32_t sc = pTrans->GetStorageSize(nSize);
    // A negative status is a failure. Throwing from the constructor means that no event without
    // its state comes into being.
    if (sc < 0)
        throw COleException(sc);
    // A component without state leaves m_InstanceData empty, and CreateComponent then skips
    // Restore.
    if (nSize < 1)
        return;
    std::vector<uint8_t> data(static_cast<size_t>(nSize));
    sc = pTrans->Store(data.data(), nSize);
    if (sc < 0)
        throw COleException(sc);
    m_InstanceData = std::move(data);
}

bool CDataTransUserDefEvent::IsValid(const CSet& vars, const CSet& sams,
                                     const CVeltTransformationDrv* /*pTrans*/)
{
    // Only the scopes count; whether the component is installed is the business of CanApply.
    return !vars.IsEmpty() && !sams.IsEmpty();
}

bool CDataTransUserDefEvent::IsValid() const
{
    return IsValid(m_VarScope, m_SamScope, nullptr);
}

std::string CDataTransUserDefEvent::GetAction() const
{
    return "UserDef(" + m_sName + ")";
}

bool CDataTransUserDefEvent::CanApply() const
{
    const CUserDefComponentHost* pHost = GetUserDefComponentHost();
    // Depends on the host installed at the moment, so the answer can change during a run. While it
    // is false, ApplyStoredTransformations skips the event and reports no failure.
    return pHost != nullptr && pHost->IsRegistered(m_ClassId);
}

std::unique_ptr<CVeltTransformationDrv> CDataTransUserDefEvent::CreateComponent() const
{
    CUserDefComponentHost* pHost = GetUserDefComponentHost();
    if (pHost == nullptr || !pHost->IsRegistered(m_ClassId))
        return nullptr;
    // Each call makes a new component and gives it the recorded state. Null comes back when there
    // is no host, the id is not registered, the creation yields nothing or Restore fails, so
    // callers must test for it.
    std::unique_ptr<CVeltTransformationDrv> pTrans = pHost->Create(m_sName, m_ClassId);
    if (pTrans && !m_InstanceData.empty() &&
        pTrans->Restore(m_InstanceData.data(), static_cast<int32_t>(m_InstanceData.size())) < 0)
        return nullptr;
    return pTrans;
}

std::string CDataTransUserDefEvent::GetParameters() const
{
    std::string sPrefix = "<Not installed>; ";
    if (CanApply()) {
        // Stays in the text when the component is registered but cannot be created or fails to
        // give its parameters.
        sPrefix = "<?>; ";
        std::string sText;
        if (std::unique_ptr<CVeltTransformationDrv> pTrans = CreateComponent();
            pTrans && pTrans->GetParamString(sText) >= 0)
            sPrefix = sText + "; ";
    }
    return sPrefix + ScopeText();
}

std::unique_ptr<CDataEvent> CDataTransUserDefEvent::Duplicate() const
{
    return std::make_unique<CDataTransUserDefEvent>(*this);
}

bool CDataTransUserDefEvent::IsCompatibleEvent(const CDataEvent& other) const
{
    if (!SameClassAndScopes(other))
        return false;
    const auto& o = static_cast<const CDataTransUserDefEvent&>(other);
    // An event whose component is not registered is compatible with nothing, not even an identical
    // one. The name is not compared; the class id and the state decide.
    return CanApply() && o.CanApply() && m_bDimensionsChanged == o.m_bDimensionsChanged &&
           m_ClassId == o.m_ClassId && m_InstanceData == o.m_InstanceData;
}

void CDataTransUserDefEvent::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteBool32(m_bDimensionsChanged);
        ar << m_sName;
        // The length of the class id, written so that reading can check it.
        ar << int32_t(16);
        ar.Write(m_ClassId.data(), m_ClassId.size());
        ar << static_cast<int32_t>(m_InstanceData.size());
        if (!m_InstanceData.empty())
            ar.Write(m_InstanceData.data(), m_InstanceData.size());
    } else {
        // Everything is read into locals first, so an exception in this part leaves the event's
        // own members as they were.
        bool bChanged = ar.ReadBool32();
        std::string sName;
        ar >> sName;
        int32_t nIdLength = 0;
        ar >> nIdLength;
        ComponentClassId id{};
        std::vector<uint8_t> data;
        // With a length of 0 neither id bytes nor state follow, and both become empty. Any other
        // positive length than 16 is refused.
        if (nIdLength > 0) {
            if (nIdLength != 16)
                ar.Throw(plat::CArchiveException::genericException);
            ar.ReadExact(id.data(), id.size());
            int32_t nSize = 0;
            ar >> nSize;
            if (nSize < 0)
                ar.Throw(plat::CArchiveException::genericException);
            // The size is checked against the archive before the vector grows to it.
            ar.CheckAvailable(uint64_t(nSize));
            data.resize(size_t(nSize));
            if (nSize > 0)
                ar.ReadExact(data.data(), data.size());
        }
        m_bDimensionsChanged = bChanged;
        m_sName = std::move(sName);
        m_ClassId = id;
        m_InstanceData = std::move(data);
    }
    // Just the class record, as this event has no integer parameters.
    SerializeTransParams(ar, nullptr, 0);
    CDataTransEvent::Serialize(ar);
}

int32_t CDataTransUserDefEvent::ApplyToCells(CMatrix& matrix, CRawData* pTable, const char* sTag)
{
    // Created before any cell is read, so a missing component leaves the matrix untouched.
    std::unique_ptr<CVeltTransformationDrv> pTrans = CreateComponent();
    if (!VCHECK_EXPR(pTrans != nullptr, "m_pTrans != NULL", (std::string(sTag) + "-2").c_str()))
        return DATAEVENT_NOT_AVAILABLE;
    const int32_t nPln = matrix.GetStartPln();
    std::vector<int32_t> rows, cols;
    // GetNext yields 0 at the end, which stops the loop.
    for (SETPOS p = m_SamScope.GetHeadPosition(); int32_t n = m_SamScope.GetNext(p);)
        rows.push_back(n);
    for (SETPOS p = m_VarScope.GetHeadPosition(); int32_t n = m_VarScope.GetNext(p);)
        cols.push_back(n);
    // 64-bit, so that adding height or width cannot overflow. With first row 1 and height 50, row
    // 50 passes and row 51 is refused before the component runs.
    const int64_t nFirstRow = matrix.GetStartRow(), nFirstCol = matrix.GetStartCol();
    for (int32_t r : rows)
        if (r < nFirstRow || r >= nFirstRow + matrix.GetHeight())
            return DATAEVENT_NOT_APPLIED;
    for (int32_t c : cols)
        if (c < nFirstCol || c >= nFirstCol + matrix.GetWidth())
            return DATAEVENT_NOT_APPLIED;
    std::vector<float> values;
    values.reserve(rows.size() * cols.size());
    // Row by row: rows 1 and 2 with columns 3 and 5 give the cells (1,3), (1,5), (2,3), (2,5). The
    // loop that writes back relies on the same order.
    for (int32_t r : rows)
        for (int32_t c : cols)
            values.push_back(matrix.GetValue(c, r, nPln));
    std::vector<std::string> names;
    for (int32_t c : cols) {
        const CNameList& l = matrix.GetColNames();
        // Column numbers start at 1 and the list at 0. A column without an entry gets an empty
        // name, which keeps names parallel to cols.
        names.push_back(c >= 1 && size_t(c) <= l.size() && l[size_t(c) - 1] ? l[size_t(c) - 1]->GetName()
                                                                            : std::string());
    }
    // Compared by count, and false whenever only a matrix is given.
    const bool bAllSamples = pTable && m_SamScope.GetSize(false) == pTable->GetNumSam();
    const bool bAllVariables = pTable && m_VarScope.GetSize(false) == pTable->GetNumVar();
    // Without a table the last column number stands in for the count: first column 1 and width 10
    // give 10.
    const int32_t nTableCols = pTable ? pTable->GetNumVar() : int32_t(nFirstCol + matrix.GetWidth() - 1);
    const int32_t nTableRows = pTable ? pTable->GetNumSam() : int32_t(nFirstRow + matrix.GetHeight() - 1);
    CVeltDataArrayDrv data(cols, rows, std::move(values), nTableCols, nTableRows, bAllSamples, bAllVariables,
                           std::move(names));
    const int32_t sc = pTrans->ApplyOn(data);
    // Comes before the status test so that it also happens after a failure.
    data.Detach();
    if (sc < 0)
        return sc;
    CMatrix* pTarget = &matrix;
    // The component changed the layout of its array only; the table has to follow before the
    // values fit. A bare matrix cannot, so the call ends there with no cell written.
    if (!data.Steps().empty()) {
        if (!VCHECK_EXPR(pTable != nullptr, "pTable != NULL", (std::string(sTag) + "-3").c_str()))
            return DATAEVENT_NOT_APPLIED;
        ApplySteps(*pTable, data.Steps());
        m_bDimensionsChanged = true;
        // Fetched again because the steps have reorganised the table since the matrix was passed
        // in.
        pTarget = pTable->GetRawDataMatrix();
        if (pTarget == nullptr)
            return DATAEVENT_NOT_APPLIED;
    }
    size_t i = 0;
    // Takes the rows and columns from the array and not from the scopes, since the component may
    // have added or removed some.
    for (int32_t r : data.Rows())
        for (int32_t c : data.Columns())
            pTarget->SetValue(data.Values()[i++], c, r, pTarget->GetStartPln());
    return CMatrix::PRETREAT_DONE;
}

void CDataTransUserDefEvent::ApplySteps(CRawData& table, const std::vector<SDataArrayStep>& steps)
{
    using Kind = SDataArrayStep::Kind;
    for (const SDataArrayStep& step : steps) {
        switch (step.kind) {
        case Kind::InsertColumns:
            // With 10 variables, position 11 lies past the end and widens the table, while
            // position 4 goes through InsertVars.
            if (step.nPos > table.GetNumVar()) {
                CVarProps props;
                props.Initialize();
                table.ExpandWidth(step.nCount, props, step.sName.c_str());
            } else {
                auto pProps = std::make_unique<CVarProps>();
                pProps->Initialize();
                table.InsertVars(step.nPos, std::move(pProps), step.sName.c_str(), nullptr, step.nCount);
            }
            break;
        case Kind::InsertRows:
            if (step.nPos > table.GetNumSam()) {
                CSamProps props;
                props.Initialize();
                table.ExpandHeight(step.nCount, props, step.sName.c_str());
            } else {
                // Insertion takes over ownership of the properties, whereas the expansion above
                // works with a local object.
                auto pProps = std::make_unique<CSamProps>();
                pProps->Initialize();
                table.InsertSams(step.nPos, std::move(pProps), step.sName.c_str(), nullptr, step.nCount);
            }
            break;
        case Kind::DeleteColumns:
        case Kind::DeleteRows: {
            CSet members;
            for (int32_t n : step.members)
                members.Add(n);
            if (step.kind == Kind::DeleteColumns)
                table.DeleteVars(members);
            else
                table.DeleteSams(members);
            break;
        }
        }
        // Runs after every step, because the next one works on the table as this one left it.
        table.SetupVarDataBufs();
    }
}

int32_t CDataTransUserDefEvent::ApplyOn(CRawData* ApRawData)
{
    if (!VCHECK_EXPR(ApRawData != nullptr, "ApRawData != NULL", "CDataTransUserDefEvent::ApplyOn(1)-1"))
        return DATAEVENT_NOT_APPLIED;
    CMatrix* pMatrix = ApRawData->GetRawDataMatrix();
    if (pMatrix == nullptr)
        return DATAEVENT_NOT_APPLIED;
    // With the table at hand the component may also insert or delete rows and columns.
    return ApplyToCells(*pMatrix, ApRawData, "CDataTransUserDefEvent::ApplyOn(1)");
}

int32_t CDataTransUserDefEvent::ApplyOn(CMatrix* ApMatrix)
{
    if (!VCHECK_EXPR(ApMatrix != nullptr, "ApMatrix != NULL", "CDataTransUserDefEvent::ApplyOn(2)-1"))
        return DATAEVENT_NOT_APPLIED;
    // No table is passed, so a component that records layout steps ends in DATAEVENT_NOT_APPLIED.
    return ApplyToCells(*ApMatrix, nullptr, "CDataTransUserDefEvent::ApplyOn(2)");
}
