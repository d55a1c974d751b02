#include "eventlog/UserDefEvent.h"

#include "base/Assert.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"

#include <algorithm>

IMPLEMENT_SERIAL(CDataTransUserDefEvent, CDataTransEvent, 1)

namespace {

CUserDefComponentHost*& Host()
{
    static CUserDefComponentHost* s_pHost = nullptr;
    return s_pHost;
}

} // namespace

// --- the layer -----------------------------------------------------------------------------------

CVeltDataArrayDrv::CVeltDataArrayDrv(int32_t nRows, int32_t nCols, std::vector<float> values,
                                     bool bAllSamples, bool bAllVariables)
    : m_nRows(nRows), m_nCols(nCols), m_values(std::move(values)), m_bAllSamples(bAllSamples),
      m_bAllVariables(bAllVariables)
{
    m_values.resize(size_t(std::max(nRows, 0)) * size_t(std::max(nCols, 0)), fMissing);
}

float CVeltDataArrayDrv::GetValue(int32_t nRow, int32_t nCol) const
{
    if (nRow < 0 || nRow >= m_nRows || nCol < 0 || nCol >= m_nCols)
        return fMissing;
    return m_values[size_t(nRow) * size_t(m_nCols) + size_t(nCol)];
}

void CVeltDataArrayDrv::SetValue(int32_t nRow, int32_t nCol, float fValue)
{
    if (nRow < 0 || nRow >= m_nRows || nCol < 0 || nCol >= m_nCols)
        return;
    m_values[size_t(nRow) * size_t(m_nCols) + size_t(nCol)] = fValue;
}

CUserDefComponentHost* SetUserDefComponentHost(CUserDefComponentHost* pHost)
{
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
    if (pTrans == nullptr)
        return;
    m_sName = pTrans->GetName();
    m_ClassId = pTrans->GetClassId();
    int32_t nSize = 0;
    int32_t sc = pTrans->GetStorageSize(nSize);
    if (sc < 0)
        throw COleException(sc);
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
    return pHost != nullptr && pHost->IsRegistered(m_ClassId);
}

std::unique_ptr<CVeltTransformationDrv> CDataTransUserDefEvent::CreateComponent() const
{
    CUserDefComponentHost* pHost = GetUserDefComponentHost();
    if (pHost == nullptr || !pHost->IsRegistered(m_ClassId))
        return nullptr;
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
    return CanApply() && o.CanApply() && m_bDimensionsChanged == o.m_bDimensionsChanged &&
           m_ClassId == o.m_ClassId && m_InstanceData == o.m_InstanceData;
}

void CDataTransUserDefEvent::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteBool32(m_bDimensionsChanged);
        ar << m_sName;
        ar << int32_t(16);
        ar.Write(m_ClassId.data(), m_ClassId.size());
        ar << static_cast<int32_t>(m_InstanceData.size());
        if (!m_InstanceData.empty())
            ar.Write(m_InstanceData.data(), m_InstanceData.size());
    } else {
        bool bChanged = ar.ReadBool32();
        std::string sName;
        ar >> sName;
        int32_t nIdLength = 0;
        ar >> nIdLength;
        ComponentClassId id{};
        std::vector<uint8_t> data;
        if (nIdLength > 0) {
            if (nIdLength != 16)
                ar.Throw(plat::CArchiveException::genericException);
            ar.ReadExact(id.data(), id.size());
            int32_t nSize = 0;
            ar >> nSize;
            if (nSize < 0)
                ar.Throw(plat::CArchiveException::genericException);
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
    SerializeTransParams(ar, nullptr, 0);
    CDataTransEvent::Serialize(ar);
}

int32_t CDataTransUserDefEvent::ApplyToCells(CMatrix& matrix, bool bAllSamples, bool bAllVariables,
                                             const char* sTag)
{
    std::unique_ptr<CVeltTransformationDrv> pTrans = CreateComponent();
    if (!VCHECK_EXPR(pTrans != nullptr, "m_pTrans != NULL", (std::string(sTag) + "-2").c_str()))
        return DATAEVENT_NOT_AVAILABLE;
    const int32_t nPln = matrix.GetStartPln();
    std::vector<int32_t> rows, cols;
    for (SETPOS p = m_SamScope.GetHeadPosition(); int32_t n = m_SamScope.GetNext(p);)
        rows.push_back(n);
    for (SETPOS p = m_VarScope.GetHeadPosition(); int32_t n = m_VarScope.GetNext(p);)
        cols.push_back(n);
    const int64_t nFirstRow = matrix.GetStartRow(), nFirstCol = matrix.GetStartCol();
    for (int32_t r : rows)
        if (r < nFirstRow || r >= nFirstRow + matrix.GetHeight())
            return DATAEVENT_NOT_APPLIED;
    for (int32_t c : cols)
        if (c < nFirstCol || c >= nFirstCol + matrix.GetWidth())
            return DATAEVENT_NOT_APPLIED;
    std::vector<float> values;
    values.reserve(rows.size() * cols.size());
    for (int32_t r : rows)
        for (int32_t c : cols)
            values.push_back(matrix.GetValue(c, r, nPln));
    CVeltDataArrayDrv data(int32_t(rows.size()), int32_t(cols.size()), std::move(values), bAllSamples,
                           bAllVariables);
    const int32_t sc = pTrans->ApplyOn(data);
    if (sc < 0)
        return sc;
    size_t i = 0;
    for (int32_t r : rows)
        for (int32_t c : cols)
            matrix.SetValue(data.Values()[i++], c, r, nPln);
    return CMatrix::PRETREAT_DONE;
}

int32_t CDataTransUserDefEvent::ApplyOn(CRawData* ApRawData)
{
    if (!VCHECK_EXPR(ApRawData != nullptr, "ApRawData != NULL", "CDataTransUserDefEvent::ApplyOn(1)-1"))
        return DATAEVENT_NOT_APPLIED;
    CMatrix* pMatrix = ApRawData->GetRawDataMatrix();
    if (pMatrix == nullptr)
        return DATAEVENT_NOT_APPLIED;
    const bool bAllSamples = m_SamScope.GetSize(false) == ApRawData->GetNumSam();
    const bool bAllVariables = m_VarScope.GetSize(false) == ApRawData->GetNumVar();
    return ApplyToCells(*pMatrix, bAllSamples, bAllVariables, "CDataTransUserDefEvent::ApplyOn(1)");
}

int32_t CDataTransUserDefEvent::ApplyOn(CMatrix* ApMatrix)
{
    if (!VCHECK_EXPR(ApMatrix != nullptr, "ApMatrix != NULL", "CDataTransUserDefEvent::ApplyOn(2)-1"))
        return DATAEVENT_NOT_APPLIED;
    return ApplyToCells(*ApMatrix, false, false, "CDataTransUserDefEvent::ApplyOn(2)");
}
