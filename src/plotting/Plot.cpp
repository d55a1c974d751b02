#include "plotting/Plot.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "datatable/Data.h"
#include "engine/AxisScale.h"
#include "engine/ExtraVal.h"
#include "kernels/GuardedMath.h"
#include "matrix/Matrix.h"
#include "numeric/MathUtils.h"
#include "numeric/Msg.h"
#include "platform/Archive.h"
#include "platform/UserHooks.h"
#include "plotting/AllowedCommands.h"
#include "plotting/DocData.h"
#include "plotting/Layout.h"
#include "plotting/PlotVector.h"
#include "plotting/SubViewState.h"
#include "results/ResData.h"

#include <algorithm>
#include <cmath>
#include <numeric>

IMPLEMENT_SERIAL(CPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(C1VPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(CHisPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(CCNDPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(CBoxPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(C2VPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(CMnSPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(CPwDPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(C3VPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(CMatPlot, plat::CObject, 0)

namespace {

constexpr float kFltMax = 3.4028235e38f;

void InfoBox(const char* sText)
{
    plat::Hooks().MessageBox(sText, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
}

/// Smallest and largest non-missing value of a vector's values; the marker when none is present.
void PresentMinMax(const CPlotVector& v, float& fMin, float& fMax)
{
    const CFloatArray& a = v.GetData();
    fMin = fMissing;
    fMax = fMissing;
    bool bAny = false;
    for (int32_t c = 0; c < a.Cols(); ++c)
        for (int32_t r = 0; r < a.Rows(); ++r) {
            const float x = a(r, c);
            if (IsMiss(x))
                continue;
            if (!bAny || x < fMin)
                fMin = x;
            if (!bAny || x > fMax)
                fMax = x;
            bAny = true;
        }
}

void Widen(float x, float& lo, float& hi)
{
    if (x < lo)
        lo = x;
    if (x > hi)
        hi = x;
}

void WriteVector(plat::CArchive& ar, const CPlotVector* p)
{
    ar.WriteObject(p);
}

CPlotVector* ReadVector(plat::CArchive& ar)
{
    return static_cast<CPlotVector*>(ar.ReadNewObject(RUNTIME_CLASS(CPlotVector)));
}

} // namespace

int32_t NoOfVectors(int32_t nPlotType)
{
    switch (nPlotType) {
    case PT_1V:
    case PT_HIS:
    case PT_MAT:
    case PT_CND:
    case PT_BOX:
        return 1;
    case PT_2V:
    case PT_PWD:
    case PT_MNS:
        return 2;
    case PT_3V:
        return 3;
    default:
        VCHECK_EXPR(false, "FALSE", "NoOfVectors");
        return 1;
    }
}

// --- CPlot ---

CPlot::CPlot() : m_pTextSource(std::make_shared<SBrowserTextSource>(SBrowserTextSource{this})) {}

CPlot::~CPlot()
{
    m_pTextSource->pPlot = nullptr;
    delete m_pVector1;
    delete m_pVector2;
    delete m_pVector3;
    m_pDocData = nullptr;
}

int32_t CPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    m_pDocData = pDocData;
    m_nPlotNo = nPlotNo;
    if (pDocData)
        m_aSelVector = pDocData->m_aSelVector;
    return 0;
}

CPlot& CPlot::operator=(const CPlot& src)
{
    if (this == &src)
        return *this;
    CPlotVector** dst[3] = {&m_pVector1, &m_pVector2, &m_pVector3};
    const CPlotVector* from[3] = {src.m_pVector1, src.m_pVector2, src.m_pVector3};
    for (size_t i = 0; i < 3; ++i)
        if (from[i]) {
            auto* p = new CPlotVector(*from[i]);
            delete *dst[i];
            *dst[i] = p;
        }
    m_pDocData = src.m_pDocData;
    m_fMin = src.m_fMin;
    m_fMax = src.m_fMax;
    m_aSelVector = src.m_aSelVector;
    m_fFirstSetIdx = src.m_fFirstSetIdx;
    m_fLastSetIdx = src.m_fLastSetIdx;
    m_nMissing = src.m_nMissing;
    m_nPresent = src.m_nPresent;
    m_nElements = src.m_nElements;
    m_nPlotType = src.m_nPlotType;
    m_nPlotNo = src.m_nPlotNo;
    m_bPropCalVal = src.m_bPropCalVal;
    m_bPropCVS = src.m_bPropCVS;
    m_bPropRefSample = src.m_bPropRefSample;
    return *this;
}

void CPlot::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteVector(ar, m_pVector1);
        WriteVector(ar, m_pVector2);
        WriteVector(ar, m_pVector3);
        for (size_t i = 0; i < 3; ++i)
            ar << m_fMin[i] << m_fMax[i];
        ar << m_fFirstSetIdx << m_fLastSetIdx << m_nMissing << m_nPresent << m_nElements << m_nPlotType
           << m_nPlotNo;
        ar.WriteBool32(m_bPropCalVal);
        ar.WriteBool32(m_bPropCVS);
        ar.WriteBool32(m_bPropRefSample);
        for (auto& s : m_aSelVector)
            s.Serialize(ar);
        return;
    }
    // Everything is read into locals and taken over only when the whole part was read.
    std::unique_ptr<CPlotVector> v1(ReadVector(ar));
    std::unique_ptr<CPlotVector> v2(ReadVector(ar));
    std::unique_ptr<CPlotVector> v3(ReadVector(ar));
    std::array<float, 3> fMin{}, fMax{};
    for (size_t i = 0; i < 3; ++i)
        ar >> fMin[i] >> fMax[i];
    float fFirst = 0, fLast = 0;
    int32_t nMissing = 0, nPresent = 0, nElements = 0, nType = 0, nNo = 0;
    ar >> fFirst >> fLast >> nMissing >> nPresent >> nElements >> nType >> nNo;
    const bool b1 = ar.ReadBool32(), b2 = ar.ReadBool32(), b3 = ar.ReadBool32();
    std::array<CSelVector, 3> sel;
    for (auto& s : sel)
        s.Serialize(ar);
    if (nType < 0 || nType >= NO_OF_PLOT_TYPES || nMissing < 0 || nPresent < 0 || nElements < 0)
        throw plat::CArchiveException(plat::CArchiveException::badIndex);
    delete m_pVector1;
    delete m_pVector2;
    delete m_pVector3;
    m_pVector1 = v1.release();
    m_pVector2 = v2.release();
    m_pVector3 = v3.release();
    m_fMin = fMin;
    m_fMax = fMax;
    m_fFirstSetIdx = fFirst;
    m_fLastSetIdx = fLast;
    m_nMissing = nMissing;
    m_nPresent = nPresent;
    m_nElements = nElements;
    m_nPlotType = nType;
    m_nPlotNo = nNo;
    m_bPropCalVal = b1;
    m_bPropCVS = b2;
    m_bPropRefSample = b3;
    m_aSelVector = std::move(sel);
}

CVectorSpec CPlot::GetVectorSpec(int32_t nVecNo) const
{
    if (!VCHECK_EXPR(nVecNo >= 1 && nVecNo <= 3, "nVecNo >= 1 && nVecNo <= 3", "CPlot::GetVectorSpec"))
        return {};
    return m_aSelVector[static_cast<size_t>(nVecNo - 1)].m_Spec;
}

const CSelVector* CPlot::GetSelVector(int32_t nVecNo) const
{
    if (!VCHECK_EXPR(nVecNo >= 1 && nVecNo <= 3, "nVecNo >= 1 && nVecNo <= 3", "CPlot::GetSelVector"))
        return nullptr;
    return &m_aSelVector[static_cast<size_t>(nVecNo - 1)];
}

CPlotVector* CPlot::GetPlotVector(int32_t nVecNo) const
{
    if (!VCHECK_EXPR(nVecNo >= 1 && nVecNo <= 3, "nVecNo >= 1 && nVecNo <= 3", "CPlot::GetPlotVector"))
        return nullptr;
    return nVecNo == 1 ? m_pVector1 : nVecNo == 2 ? m_pVector2 : m_pVector3;
}

void CPlot::SetPlotVector(int32_t nVecNo, CPlotVector* pVector)
{
    if (!VCHECK_EXPR(nVecNo >= 1 && nVecNo <= 3, "nVecNo >= 1 && nVecNo <= 3", "CPlot::SetPlotVector")) {
        delete pVector;
        return;
    }
    CPlotVector*& p = nVecNo == 1 ? m_pVector1 : nVecNo == 2 ? m_pVector2 : m_pVector3;
    if (p != pVector)
        delete p;
    p = pVector;
}

const CPlotVector* CPlot::VecAt(int32_t nVec, const char* sTag) const
{
    // The tags are only built for a report: this runs for every drawn point.
    if (nVec < 0 || nVec > 2) {
        VCHECK_EXPR(false, "nVec >= 0 && nVec <= 2", (std::string(sTag) + " 1").c_str());
        return nullptr;
    }
    const CPlotVector* p = nVec == 0 ? m_pVector1 : nVec == 1 ? m_pVector2 : m_pVector3;
    if (!p) {
        VCHECK_EXPR(false, "pVector", (std::string(sTag) + " 2").c_str());
        return nullptr;
    }
    return p;
}

const CPlotVector* CPlot::VecNo(int32_t nVecNo, const char* sTag) const
{
    if (nVecNo < 1 || nVecNo > 3) {
        const std::string t = sTag;
        VCHECK_EXPR(false, "nVecNo >= 1 && nVecNo <= 3", (t + " 0").c_str());
        VCHECK_EXPR(false, "nVecNo >= 1 && nVecNo <= 3", (t + " 1").c_str());
        return nullptr;
    }
    return nVecNo == 1 ? m_pVector1 : nVecNo == 2 ? m_pVector2 : m_pVector3;
}

int32_t CPlot::GetIndexPC(int32_t nVecNo) const
{
    const CPlotVector* p = VecNo(nVecNo, "CPlot::GetIndexPC");
    return p ? p->GetCurPC() : -1;
}
int32_t CPlot::GetIndexSam(int32_t nVecNo) const
{
    const CPlotVector* p = VecNo(nVecNo, "CPlot::GetIndexSam");
    return p ? p->GetCurSample() : -1;
}

int32_t CPlot::GetIndexXVar(int32_t nVecNo) const
{
    const CPlotVector* p = VecNo(nVecNo, "CPlot::GetIndexXVar");
    return p ? p->GetCurXVar() : -1;
}
int32_t CPlot::GetIndexYVar(int32_t nVecNo) const
{
    const CPlotVector* p = VecNo(nVecNo, "CPlot::GetIndexYVar");
    return p ? p->GetCurYVar() : -1;
}
int32_t CPlot::GetIndexGroup(int32_t nVecNo) const
{
    const CPlotVector* p = VecNo(nVecNo, "CPlot::GetIndexGroup");
    return p ? p->GetCurGroup() : -1;
}
int32_t CPlot::GetIndexModel(int32_t nVecNo) const
{
    const CPlotVector* p = VecNo(nVecNo, "CPlot::GetIndexModel");
    return p ? p->GetCurModel() : -1;
}
void CPlot::GetSelXVarName(std::string& sOut, int32_t nVecNo) const
{
    const CPlotVector* p = VecNo(nVecNo, "CPlot::GetSelXVarName");
    sOut = p ? p->GetSelXVarName() : std::string();
}
void CPlot::GetSelYVarName(std::string& sOut, int32_t nVecNo) const
{
    const CPlotVector* p = VecNo(nVecNo, "CPlot::GetSelYVarName");
    sOut = p ? p->GetSelYVarName() : std::string();
}
void CPlot::GetSelSamName(std::string& sOut, int32_t nVecNo) const
{
    const CPlotVector* p = VecNo(nVecNo, "CPlot::GetSelSamName");
    sOut = p ? p->GetSelSamName() : std::string();
}
void CPlot::GetSelGroupName(std::string& sOut, int32_t nVecNo) const
{
    const CPlotVector* p = VecNo(nVecNo, "CPlot::GetSelGroupName");
    sOut = p ? p->GetSelGroupName() : std::string();
}
void CPlot::GetSelModelName(std::string& sOut, int32_t nVecNo) const
{
    const CPlotVector* p = VecNo(nVecNo, "CPlot::GetSelModelName");
    sOut = p ? p->GetSelModelName() : std::string();
}
void CPlot::GetSelPriXVarName(std::string& sOut, int32_t nVecNo, int32_t nKind, int32_t nArg) const
{
    sOut.clear();
    const CPlotVector* p = VecNo(nVecNo, "CPlot::GetSelPriXVarName");
    if (!p)
        return;
    if (nKind == 1)
        sOut = p->GetPriXVarName(nArg);
    else if (nKind == 2)
        sOut = p->GetSecXVarName(nArg);
}
void CPlot::GetSelectName(std::string& sOut, int32_t nVec) const
{
    const CPlotVector* p = VecAt(nVec, "CPlot::GetSelectName");
    sOut = p ? p->GetSelectName() : std::string();
}
int32_t CPlot::GetVectorProperty(int32_t n) const
{
    const CPlotVector* v[3] = {m_pVector1, m_pVector2, m_pVector3};
    const int32_t nv = NoOfVectors(m_nPlotType);
    for (int32_t i = 0; i < nv; ++i)
        if (v[i] && v[i]->HasPropCalVal())
            return v[i]->GetPropPointType(n, D_ROW);
    return 0;
}

void CPlot::GetVectorName(std::string& sOut, int32_t nVec, int32_t nAxis) const
{
    sOut.clear();
    if (const CPlotVector* p = VecAt(nVec, "CPlot::GetVectorName"))
        sOut = p->GetVecTypeName(nAxis == 0 ? D_ROW : D_COL);
}

std::string CPlot::GetCellName(int32_t nVec, int32_t nIndex, int32_t nAxis) const
{
    const CPlotVector* p = VecAt(nVec, "CPlot::GetCellName");
    return p ? p->GetElementName(nIndex, nAxis) : std::string();
}
const std::string& CPlot::CellNameRef(int32_t nVec, int32_t nIndex, int32_t nAxis, std::string& sBuf) const
{
    if (const CPlotVector* p = VecAt(nVec, "CPlot::GetCellName"))
        return p->ElementNameRef(nIndex, nAxis);
    sBuf.clear();
    return sBuf;
}
std::string CPlot::GetCellLevelName(int32_t nVec, int32_t nIndex, int32_t nAxis) const
{
    std::string s;
    if (const CPlotVector* p = VecAt(nVec, "CPlot::GetCellLevelName"))
        p->GetProperty(1, s, nIndex, nAxis);
    return s;
}
std::string CPlot::GetCellNumRaw(int32_t nVec, int32_t nIndex, int32_t nAxis) const
{
    std::string s;
    if (const CPlotVector* p = VecAt(nVec, "CPlot::GetCellNumRaw"))
        p->GetProperty(2, s, nIndex, nAxis);
    return s;
}
std::string CPlot::GetCellNumSet(int32_t nVec, int32_t nIndex, int32_t nAxis) const
{
    std::string s;
    if (const CPlotVector* p = VecAt(nVec, "CPlot::GetCellNumSet"))
        p->GetProperty(3, s, nIndex, nAxis);
    return s;
}
int32_t CPlot::GetVectorLength(int32_t nVec, int32_t nAxis) const
{
    const CPlotVector* p = VecAt(nVec, "CPlot::GetVectorLength");
    return p ? p->GetLength(nAxis) : 0;
}
int32_t CPlot::GetFirstSetIndex(int32_t nVec, int32_t nAxis) const
{
    const CPlotVector* p = VecAt(nVec, "CPlot::GetFirstSetIndex");
    return p ? p->GetFirstSetIdx(nAxis) : 0;
}
int32_t CPlot::GetLastSetIndex(int32_t nVec, int32_t nAxis) const
{
    const CPlotVector* p = VecAt(nVec, "CPlot::GetLastSetIndex");
    return p ? p->GetLastSetIdx(nAxis) : 0;
}

bool CPlot::ReadResultData(CResData* pResult, int32_t nMatrixId, int32_t nDir, int32_t nIndex1,
                           int32_t nRowType, int32_t nIndex2, int32_t nColType, int32_t nIndex3,
                           int32_t nPlnType, CFloatArray* pData)
{
    if (!VCHECK_EXPR(pResult != nullptr, "pResult != NULL", "CPlot::ReadResultData 1"))
        return false;
    if (!VCHECK_EXPR(pData != nullptr, "pData != NULL", "CPlot::ReadResultData 2"))
        return false;
    const CMatrix* pMat = pResult->FindResultMatrix(nMatrixId);
    if (!pMat)
        return false;
    bool bOk = VCHECK_EXPR(pMat->GetRowKind() == nRowType, "pMat->GetRowType() == nRowType",
                           "CPlot::ReadResultData 4");
    bOk = VCHECK_EXPR(pMat->GetColKind() == nColType, "pMat->GetColType() == nColType",
                      "CPlot::ReadResultData 5") &&
          bOk;
    bOk = VCHECK_EXPR(pMat->GetPlnKind() == nPlnType, "pMat->GetPlnType() == nPlnType",
                      "CPlot::ReadResultData 6") &&
          bOk;
    if (!bOk)
        return false;
    const int32_t n = nDir == 0 ? pMat->GetHeight() : nDir == 1 ? pMat->GetWidth() : pMat->GetDepth();
    pData->SetSize(n, 1);
    // Kind 0 copies a column (the rows), 1 a row (the columns), 2 a cell across the planes.
    const int32_t kind = nDir == 0 ? 0 : nDir == 1 ? 1 : 2;
    pMat->CopyVector(pData, kind, nIndex2, nIndex1, nIndex3, nullptr);
    return true;
}

CPlotVector* CPlot::ReadNewVector(int32_t nSel, const char* sCreateTag, const char* sReadTag, bool bReadParam)
{
    auto p = std::make_unique<CPlotVector>(m_aSelVector[static_cast<size_t>(nSel)].m_Spec);
    CData* pData = m_pDocData ? m_pDocData->FileData() : nullptr;
    (void)sCreateTag;
    if (bReadParam && pData) {
        const int32_t ftc = pData->GetFileTypeCode();
        if (ftc == 1044 || ftc == 1032 || ftc == 1012)
            p->SetNoOfComp(m_nReadParam);
    }
    if (!VCHECK_EXPR(p->ReadVector(pData), "m_pVector->Initialize( pDD->FileData() )", sReadTag))
        return p.release();
    return p.release();
}

bool CPlot::CheckSameType(const CPlot& src, int32_t nType, const char* sTag, const char* sText) const
{
    return VCHECK_EXPR(src.GetType() == nType, sText, sTag);
}

// --- one-vector plots ---

int32_t COneVectorPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    CPlot::Initialize(pDocData, nPlotNo);
    if (!VCHECK_EXPR(m_pDocData != nullptr, "m_pDocData", "COneVectorPlot::Initialize 1"))
        return 1;
    SetPlotVector(1, ReadNewVector(0, "COneVectorPlot::Initialize 2", "COneVectorPlot::Initialize 3", true));
    return CalculatePlot();
}

C1VPlot::C1VPlot()
{
    m_nPlotType = PT_1V;
}

int32_t C1VPlot::CalculatePlot()
{
    if (!VCHECK_EXPR(m_pVector1 != nullptr, "m_pVector1", "C1VPlot::CalculatePlot"))
        return 2;
    const CPlotVector& v = *m_pVector1;
    m_fMin[0] = static_cast<float>(v.GetFirstSetIdx(D_ROW));
    m_fMax[0] = static_cast<float>(v.GetLastSetIdx(D_ROW));
    PresentMinMax(v, m_fMin[1], m_fMax[1]);
    m_fMin[2] = m_fMax[2] = 0.0f;
    m_fFirstSetIdx = m_fMin[0];
    m_fLastSetIdx = m_fMax[0];
    m_nMissing = v.GetNoOfMissing();
    m_nPresent = v.GetNoOfValues();
    m_nElements = m_nMissing + m_nPresent;
    return m_nPresent <= 0 ? 2 : 0;
}

void C1VPlot::Serialize(plat::CArchive& ar)
{
    CPlot::Serialize(ar);
}

CHisPlot::CHisPlot()
{
    m_nPlotType = PT_HIS;
}

CPlot& CHisPlot::operator=(const CPlot& src)
{
    if (this == &src || !CheckSameType(src, PT_HIS, "CHisPlot::operator=", "ASrc.GetType() == PT_HIS"))
        return *this;
    CPlot::operator=(src);
    const auto& h = static_cast<const CHisPlot&>(src);
    m_fMaxBarCount = h.m_fMaxBarCount;
    m_nNoOfBars = h.m_nNoOfBars;
    m_nElements = h.m_nElements;
    m_fBarWidth = h.m_fBarWidth;
    m_fTotalArea = h.m_fTotalArea;
    m_bMomentsValid = h.m_bMomentsValid;
    m_fMean = h.m_fMean;
    m_fSDev = h.m_fSDev;
    m_fVariance = h.m_fVariance;
    m_fKurtosis = h.m_fKurtosis;
    m_fSkewness = h.m_fSkewness;
    m_anBarCount = h.m_anBarCount;
    return *this;
}

int32_t CHisPlot::CalculatePlot()
{
    if (!VCHECK_EXPR(m_pVector1 != nullptr, "m_pVector1", "CHisPlot::CalculatePlot"))
        return 2;
    const CPlotVector& v = *m_pVector1;
    PresentMinMax(v, m_fMin[0], m_fMax[0]);
    m_fMin[1] = m_fMin[2] = m_fMax[2] = 0.0f;
    m_fFirstSetIdx = static_cast<float>(v.GetFirstSetIdx(D_ROW));
    m_fLastSetIdx = static_cast<float>(v.GetLastSetIdx(D_ROW));
    m_nElements = v.GetLength(D_ROW);
    m_nMissing = v.GetNoOfMissing();
    m_nPresent = m_nElements - m_nMissing;
    if (m_nPresent < 1)
        return 2;
    AXWIDEN(m_fMin[0], m_fMax[0]);
    if (m_nNoOfBars <= 0) {
        const int32_t n = nint(0.1f * static_cast<float>(m_nPresent));
        m_nNoOfBars = n >= 11 ? n : 11;
    }
    m_nNoOfBars = std::min(m_nNoOfBars, MAX_BARS);
    CountBars();
    m_fMax[1] = m_fMaxBarCount;
    CalcMoments();
    return 0;
}

void CHisPlot::SetNoOfBars(int32_t nBars)
{
    // The bar table has 100 entries.
    m_nNoOfBars = std::clamp(nBars, 1, MAX_BARS);
    CountBars();
    m_fMax[1] = m_fMaxBarCount;
}

void CHisPlot::CountBars()
{
    if (m_nNoOfBars < 1)
        m_nNoOfBars = 1;
    if (m_nNoOfBars > m_nPresent)
        m_nNoOfBars = m_nPresent;
    m_nNoOfBars = std::clamp(m_nNoOfBars, 1, MAX_BARS);
    m_fBarWidth = (m_fMax[0] - m_fMin[0]) / static_cast<float>(m_nNoOfBars);
    m_fTotalArea = static_cast<float>(m_nPresent) * m_fBarWidth;
    std::fill(m_anBarCount.begin(), m_anBarCount.begin() + m_nNoOfBars, 0);
    if (m_pVector1) {
        for (int32_t i = static_cast<int32_t>(m_fFirstSetIdx); static_cast<float>(i) <= m_fLastSetIdx; ++i) {
            const float x = m_pVector1->GetValue(i);
            if (IsMiss(x))
                continue;
            int32_t j = 0;
            while (j < m_nNoOfBars && !(x <= m_fMin[0] + static_cast<float>(j + 1) * m_fBarWidth))
                ++j;
            ++m_anBarCount[static_cast<size_t>(std::min(j, m_nNoOfBars - 1))];
        }
    }
    int32_t nMax = 0;
    for (int32_t j = 0; j < m_nNoOfBars; ++j)
        nMax = std::max(nMax, m_anBarCount[static_cast<size_t>(j)]);
    m_fMaxBarCount = static_cast<float>(nMax);
}

void CHisPlot::CalcMoments()
{
    m_bMomentsValid = false;
    if (!m_pVector1 || m_nPresent < 1)
        return;
    const float n = static_cast<float>(m_nPresent);
    const int32_t first = static_cast<int32_t>(m_fFirstSetIdx);
    float sum = 0.0f;
    for (int32_t i = first; static_cast<float>(i) <= m_fLastSetIdx; ++i) {
        const float x = m_pVector1->GetValue(i);
        if (!IsMiss(x))
            sum += x / n;
    }
    m_fMean = sum;
    if (m_nPresent < 2)
        return;
    float s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
    for (int32_t i = first; static_cast<float>(i) <= m_fLastSetIdx; ++i) {
        const float x = m_pVector1->GetValue(i);
        if (IsMiss(x))
            continue;
        const float d = x - m_fMean;
        s2 += d * d / (n - 1.0f);
        s3 += d * d * d / n;
        s4 += d * d * d * d / n;
    }
    m_fVariance = s2;
    m_fSDev = std::sqrt(s2);
    int32_t ok3 = 0, ok4 = 0;
    m_fSkewness = SAFEDIVIDE(s3, m_fSDev * m_fSDev * m_fSDev, ok3);
    m_fKurtosis = SAFEDIVIDE(s4, m_fSDev * m_fSDev * m_fSDev * m_fSDev, ok4);
    if (ok3 && ok4) {
        m_bMomentsValid = true;
        m_fKurtosis -= 3.0f;
    }
}

void CHisPlot::Serialize(plat::CArchive& ar)
{
    CPlot::Serialize(ar);
    if (ar.IsStoring()) {
        for (int32_t c : m_anBarCount)
            ar << c;
        ar << m_fMaxBarCount << m_nNoOfBars << m_fBarWidth << m_fTotalArea;
        ar.WriteBool32(m_bMomentsValid);
        ar << m_fMean << m_fSDev << m_fVariance << m_fKurtosis << m_fSkewness;
        return;
    }
    std::array<int32_t, MAX_BARS> counts{};
    for (int32_t& c : counts)
        ar >> c;
    float fMaxCount = 0, fWidth = 0, fArea = 0;
    int32_t nBars = 0;
    ar >> fMaxCount >> nBars >> fWidth >> fArea;
    const bool bValid = ar.ReadBool32();
    float mean = 0, sdev = 0, var = 0, kurt = 0, skew = 0;
    ar >> mean >> sdev >> var >> kurt >> skew;
    if (nBars > MAX_BARS)
        throw plat::CArchiveException(plat::CArchiveException::badIndex);
    m_anBarCount = counts;
    m_fMaxBarCount = fMaxCount;
    m_nNoOfBars = nBars;
    m_fBarWidth = fWidth;
    m_fTotalArea = fArea;
    m_bMomentsValid = bValid;
    m_fMean = mean;
    m_fSDev = sdev;
    m_fVariance = var;
    m_fKurtosis = kurt;
    m_fSkewness = skew;
}

CCNDPlot::CCNDPlot()
{
    m_nPlotType = PT_CND;
}

CPlot& CCNDPlot::operator=(const CPlot& src)
{
    if (this == &src || !CheckSameType(src, PT_CND, "CCNDPlot::operator=", "ASrc.GetType() == PT_CND"))
        return *this;
    CPlot::operator=(src);
    const auto& c = static_cast<const CCNDPlot&>(src);
    m_NormScore = c.m_NormScore;
    m_CumPercent = c.m_CumPercent;
    m_OrgSetSeq = c.m_OrgSetSeq;
    return *this;
}

int32_t CCNDPlot::CalculatePlot()
{
    // The sort reorders the vector: every calculation starts from freshly read values.
    if (m_pDocData) {
        SetPlotVector(
            1, ReadNewVector(0, "COneVectorPlot::Initialize 2", "COneVectorPlot::Initialize 3", false));
        const bool bVal = m_pDocData->m_anPlotOption[5] != 0, bCal = m_pDocData->m_anPlotOption[6] != 0;
        if (bCal || bVal)
            m_pVector1->CheckCalVal(bCal, bVal);
    }
    if (!VCHECK_EXPR(m_pVector1 != nullptr, "m_pVector1", "CCNDPlot::CalculatePlot"))
        return 2;
    const CPlotVector& v = *m_pVector1;
    PresentMinMax(v, m_fMin[0], m_fMax[0]);
    m_fMin[2] = m_fMax[2] = 0.0f;
    m_fFirstSetIdx = static_cast<float>(v.GetFirstSetIdx(D_ROW));
    m_fLastSetIdx = static_cast<float>(v.GetLastSetIdx(D_ROW));
    m_nMissing = v.GetNoOfMissing();
    m_nPresent = v.GetNoOfValues();
    m_nElements = m_nMissing + m_nPresent;
    if (m_nPresent < 1)
        return 2;
    if (m_nPresent == 1) {
        InfoBox("Cannot do Normal Probability plot with only one element!");
        return 1;
    }
    MakeCND();
    m_fMin[1] = m_NormScore.Min();
    m_fMax[1] = m_NormScore.Max();
    return 0;
}

void CCNDPlot::MakeCND()
{
    CPlotVector& v = *m_pVector1;
    const int32_t n = v.GetLength(D_ROW);
    m_NormScore.SetSize(n, 1);
    m_CumPercent.SetSize(n, 1);
    m_OrgSetSeq.SetSize(n, 1);
    const int32_t first = nint(m_fFirstSetIdx), last = nint(m_fLastSetIdx);
    for (int32_t r = 0; r < n && first + r <= last; ++r)
        m_OrgSetSeq(r, 0) = static_cast<float>(first + r);
    std::vector<float> values(static_cast<size_t>(n));
    for (int32_t r = 0; r < n; ++r)
        values[static_cast<size_t>(r)] = v.GetValue(first + r);
    // Ascending, equal values in their order before sorting; the marker sorts first.
    std::vector<int32_t> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return values[static_cast<size_t>(a)] < values[static_cast<size_t>(b)];
    });
    CFloatArray sorted(n, 1), seq(n, 1);
    for (int32_t r = 0; r < n; ++r) {
        sorted(r, 0) = values[static_cast<size_t>(order[static_cast<size_t>(r)])];
        seq(r, 0) = m_OrgSetSeq(order[static_cast<size_t>(r)], 0);
    }
    // The element records stay in set-index order; GetOrgSetSeq leads back to them.
    v.SetData(sorted);
    m_OrgSetSeq = seq;
    const int32_t nPresent = n - m_nMissing;
    if (!VCHECK_EXPR(nPresent > 0, "fDiv > 0.0f", "CCNDPlot::MakeCND"))
        return;
    int32_t k = 0;
    for (int32_t r = 0; r < n; ++r) {
        const float x = sorted(r, 0);
        if (IsMiss(x)) {
            m_NormScore(r, 0) = fMissing;
            m_CumPercent(r, 0) = fMissing;
            continue;
        }
        ++k;
        const float p = (static_cast<float>(k) - 0.5f) / static_cast<float>(nPresent);
        m_CumPercent(r, 0) = 100.0f * p;
        const float q = p > 0.5f ? 1.0f - p : p;
        float z = 0.0f;
        NORMPROBTAB(q, z);
        m_NormScore(r, 0) = m_CumPercent(r, 0) < 50.0f ? -z : z;
    }
}

int32_t CCNDPlot::GetOrgSetSeq(int32_t nSetIdx) const
{
    const int32_t first = GetFirstSetIndex(0, D_ROW), last = GetLastSetIndex(0, D_ROW);
    bool bOk =
        VCHECK_EXPR(nSetIdx >= first, "nSetIdx >= GetFirstSetIndex( AX_X )", "CCNDPlot::GetOrgSetSeq 1");
    bOk =
        VCHECK_EXPR(nSetIdx <= last, "nSetIdx <= GetLastSetIndex( AX_X )", "CCNDPlot::GetOrgSetSeq 2") && bOk;
    const int32_t r = nSetIdx - first;
    if (!bOk || r < 0 || r >= m_OrgSetSeq.Rows())
        return nSetIdx;
    return nint(m_OrgSetSeq(r, 0));
}

void CCNDPlot::Serialize(plat::CArchive& ar)
{
    CPlot::Serialize(ar);
    if (ar.IsStoring()) {
        m_NormScore.Serialize(ar);
        m_CumPercent.Serialize(ar);
        m_OrgSetSeq.Serialize(ar);
        return;
    }
    CFloatArray a, b, c;
    a.Serialize(ar);
    b.Serialize(ar);
    c.Serialize(ar);
    m_NormScore = a;
    m_CumPercent = b;
    m_OrgSetSeq = c;
}

CBoxPlot::CBoxPlot()
{
    m_nPlotType = PT_BOX;
}

CPlot& CBoxPlot::operator=(const CPlot& src)
{
    if (this == &src || !CheckSameType(src, PT_BOX, "CBoxPlot::operator=", "ASrc.GetType() == PT_BOX"))
        return *this;
    CPlot::operator=(src);
    const auto& b = static_cast<const CBoxPlot&>(src);
    m_eXVarDir = b.m_eXVarDir;
    m_PercMin = b.m_PercMin;
    m_Perc25 = b.m_Perc25;
    m_PercMedium = b.m_PercMedium;
    m_Perc75 = b.m_Perc75;
    m_PercMax = b.m_PercMax;
    m_StatNSamp = b.m_StatNSamp;
    return *this;
}

int32_t CBoxPlot::CalculatePlot()
{
    if (!VCHECK_EXPR(m_pVector1 != nullptr, "m_pVector1", "CBoxPlot::CalculatePlot() 1"))
        return 2;
    const CPlotVector& v = *m_pVector1;
    int32_t ePercDir = -1;
    if (!VCHECK_EXPR(v.GetPercDirection(ePercDir), "m_pVector1->GetPercDirection( ePercDir )",
                     "CBoxPlot::CalculatePlot() 1"))
        return 1;
    const bool bStatsAlongFirst = v.GetVecType(D_ROW) == VEC_PERCENTILES;
    m_eXVarDir = bStatsAlongFirst ? 1 : 0;
    const int32_t n = v.GetLength(m_eXVarDir);
    const int32_t first = v.GetFirstSetIdx(m_eXVarDir);
    m_fFirstSetIdx = static_cast<float>(first);
    m_fLastSetIdx = static_cast<float>(v.GetLastSetIdx(m_eXVarDir));
    CFloatArray* arrays[5] = {&m_PercMin, &m_Perc25, &m_PercMedium, &m_Perc75, &m_PercMax};
    for (CFloatArray* a : arrays)
        a->SetSize(n, 1);
    const int32_t firstStat = v.GetFirstSetIdx(bStatsAlongFirst ? D_ROW : D_COL);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t l = first + i;
        for (int32_t k = 0; k < 5; ++k) {
            const int32_t s = firstStat + k;
            (*arrays[k])(i, 0) = bStatsAlongFirst ? v(s, l) : v(l, s);
        }
        if (const int32_t status = CheckPercentiles(i))
            return status;
    }
    m_fMin[0] = m_fFirstSetIdx;
    m_fMax[0] = m_fLastSetIdx;
    m_fMin[2] = m_fMax[2] = 0.0f;
    m_fMin[1] = kFltMax;
    m_fMax[1] = -kFltMax;
    m_nMissing = m_nPresent = 0;
    for (int32_t i = 0; i < n; ++i) {
        const float lo = m_PercMin(i, 0), hi = m_PercMax(i, 0);
        if (IsMiss(lo) || IsMiss(hi)) {
            ++m_nMissing;
            continue;
        }
        if (hi > m_fMax[1])
            m_fMax[1] = hi;
        if (lo < m_fMin[1])
            m_fMin[1] = lo;
        ++m_nPresent;
    }
    if (m_nPresent < 1)
        return 2;
    m_nElements = m_nMissing + m_nPresent;
    CResData* pRes = m_pDocData ? m_pDocData->ResData() : nullptr;
    if (pRes) {
        const bool bRet =
            ReadResultData(pRes, 58, 1, m_pVector1->GetCurGroup(), 16, 0, 1, 0, 0, &m_StatNSamp);
        VCHECK_EXPR(bRet, "bRet", "CBoxPlot::CalculatePlot() 3");
    }
    return 0;
}

int32_t CBoxPlot::CheckPercentiles(int32_t i)
{
    const float a = m_PercMin(i, 0), b = m_Perc25(i, 0), c = m_PercMedium(i, 0), d = m_Perc75(i, 0),
                e = m_PercMax(i, 0);
    if (!(a > b) && !(b > c) && !(c > d) && !(d > e))
        return 0;
    InfoBox("Invalid percentile data - Box plot is aborted!");
    return 1;
}

float CBoxPlot::Perc(const CFloatArray& a, int32_t nSetIdx, const char* sTag) const
{
    const std::string t = sTag;
    const int32_t first = static_cast<int32_t>(m_fFirstSetIdx), last = static_cast<int32_t>(m_fLastSetIdx);
    bool bOk =
        VCHECK_EXPR(nSetIdx >= first, "nSetIdx >= GetFirstSetIndex( AX_X, m_eXVarDir )", (t + " 1").c_str());
    bOk =
        VCHECK_EXPR(nSetIdx <= last, "nSetIdx <= GetLastSetIndex( AX_X, m_eXVarDir )", (t + " 2").c_str()) &&
        bOk;
    const int32_t r = nSetIdx - first;
    if (!bOk || r < 0 || r >= a.Rows())
        return fMissing;
    return a(r, 0);
}

float CBoxPlot::GetPercMin(int32_t nSetIdx) const
{
    return Perc(m_PercMin, nSetIdx, "CBoxPlot::GetPercMin");
}
float CBoxPlot::GetPerc25(int32_t nSetIdx) const
{
    return Perc(m_Perc25, nSetIdx, "CBoxPlot::GetPerc25");
}
float CBoxPlot::GetPercMedium(int32_t nSetIdx) const
{
    return Perc(m_PercMedium, nSetIdx, "CBoxPlot::GetPercMedium");
}
float CBoxPlot::GetPerc75(int32_t nSetIdx) const
{
    return Perc(m_Perc75, nSetIdx, "CBoxPlot::GetPerc75");
}
float CBoxPlot::GetPercMax(int32_t nSetIdx) const
{
    return Perc(m_PercMax, nSetIdx, "CBoxPlot::GetPercMax");
}

void CBoxPlot::Serialize(plat::CArchive& ar)
{
    CPlot::Serialize(ar);
    CFloatArray* arrays[6] = {&m_PercMin, &m_Perc25, &m_PercMedium, &m_Perc75, &m_PercMax, &m_StatNSamp};
    if (ar.IsStoring()) {
        ar << static_cast<int16_t>(m_eXVarDir);
        for (CFloatArray* a : arrays)
            a->Serialize(ar);
        return;
    }
    uint16_t dir = 0;
    ar >> dir;
    std::array<CFloatArray, 6> read;
    for (auto& a : read)
        a.Serialize(ar);
    m_eXVarDir = dir;
    for (size_t i = 0; i < 6; ++i)
        *arrays[i] = read[i];
}

// --- two- and three-vector plots ---

namespace {

/// The three property flags are set when any of the vectors carries them.
void OrFlags(CPlot& p, std::initializer_list<const CPlotVector*> vecs)
{
    p.m_bPropCalVal = p.m_bPropCVS = p.m_bPropRefSample = false;
    for (const CPlotVector* v : vecs)
        if (v) {
            p.m_bPropCalVal = p.m_bPropCalVal || v->HasPropCalVal();
            p.m_bPropCVS = p.m_bPropCVS || v->HasPropCVS();
            p.m_bPropRefSample = p.m_bPropRefSample || v->HasPropRefSample();
        }
}

} // namespace

int32_t CTwoVectorPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    CPlot::Initialize(pDocData, nPlotNo);
    if (!VCHECK_EXPR(m_pDocData != nullptr, "m_pDocData", "CTwoVectorPlot::Initialize 1"))
        return 1;
    if (m_pDocData->m_bBiPlot) {
        CPlotVector* p1 = nullptr;
        CPlotVector* p2 = nullptr;
        m_pDocData->GetBiPlotVector(p1, p2);
        SetPlotVector(1, p1);
        SetPlotVector(2, p2);
    } else {
        SetPlotVector(
            1, ReadNewVector(0, "CTwoVectorPlot::Initialize 2", "CTwoVectorPlot::Initialize 4", false));
        SetPlotVector(
            2, ReadNewVector(1, "CTwoVectorPlot::Initialize 3", "CTwoVectorPlot::Initialize 5", false));
    }
    OrFlags(*this, {m_pVector1, m_pVector2});
    return CalculatePlot();
}

int32_t CThreeVectorPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    CPlot::Initialize(pDocData, nPlotNo);
    if (!VCHECK_EXPR(m_pDocData != nullptr, "m_pDocData", "CTwoVectorPlot::Initialize 1"))
        return 1;
    SetPlotVector(1, ReadNewVector(0, "CTwoVectorPlot::Initialize 2", "CTwoVectorPlot::Initialize 5", false));
    SetPlotVector(2, ReadNewVector(1, "CTwoVectorPlot::Initialize 3", "CTwoVectorPlot::Initialize 6", false));
    SetPlotVector(3, ReadNewVector(2, "CTwoVectorPlot::Initialize 4", "CTwoVectorPlot::Initialize 7", false));
    OrFlags(*this, {m_pVector1, m_pVector2, m_pVector3});
    return CalculatePlot();
}

C2VPlot::C2VPlot()
{
    m_nPlotType = PT_2V;
}

CPlot& C2VPlot::operator=(const CPlot& src)
{
    if (this == &src || !CheckSameType(src, PT_2V, "C2VPlot::operator=", "ASrc.GetType() == PT_2V"))
        return *this;
    CPlot::operator=(src);
    m_afStat = static_cast<const C2VPlot&>(src).m_afStat;
    return *this;
}

int32_t C2VPlot::CalculatePlot()
{
    if (!VCHECK_EXPR(m_pVector1 && m_pVector2, "m_pVector1 && m_pVector2", "C2VPlot::CalculatePlot"))
        return 2;
    const CPlotVector& x = *m_pVector1;
    const CPlotVector& y = *m_pVector2;
    m_fFirstSetIdx = static_cast<float>(std::max(x.GetFirstSetIdx(D_ROW), y.GetFirstSetIdx(D_ROW)));
    m_fLastSetIdx = static_cast<float>(std::min(x.GetLastSetIdx(D_ROW), y.GetLastSetIdx(D_ROW)));
    const int32_t first = static_cast<int32_t>(m_fFirstSetIdx), last = static_cast<int32_t>(m_fLastSetIdx);
    m_nElements = std::max(0, last - first + 1);
    m_fMin[0] = m_fMin[1] = kFltMax;
    m_fMax[0] = m_fMax[1] = -kFltMax;
    m_nMissing = m_nPresent = 0;
    const float* xs = first <= last ? x.ValuesOfRun(first, last) : nullptr;
    const float* ys = first <= last ? y.ValuesOfRun(first, last) : nullptr;
    if (xs && ys) {
        // The extent and the statistics; x is the reference.
        const SMissingFloats miss = MissingFloats();
        SPairExtent e{miss.lo, miss.hi, {m_fMin[0], m_fMin[1]}, {m_fMax[0], m_fMax[1]}, 0};
        std::array<float, 9> stat{};
        stat.fill(fMissing);
        EXTRAVAL(xs, ys, m_nElements, stat.data(), 1, 1, 1, e);
        m_fMin[0] = e.fMin[0];
        m_fMax[0] = e.fMax[0];
        m_fMin[1] = e.fMin[1];
        m_fMax[1] = e.fMax[1];
        m_nPresent = e.nPresent;
        m_nMissing = m_nElements - e.nPresent;
        if (m_nPresent < 1)
            return 2;
        m_fMin[2] = m_fMax[2] = 0.0f;
        std::copy(stat.begin(), stat.begin() + 7, m_afStat.begin());
        return 0;
    } else {
        for (int32_t i = first; i <= last; ++i) {
            const float a = x.GetValue(i), b = y.GetValue(i);
            if (IsMiss(a) || IsMiss(b)) {
                ++m_nMissing;
                continue;
            }
            Widen(a, m_fMin[0], m_fMax[0]);
            Widen(b, m_fMin[1], m_fMax[1]);
            ++m_nPresent;
        }
    }
    if (m_nPresent < 1)
        return 2;
    VCHECK_EXPR(m_nElements == m_nMissing + m_nPresent, "m_nElements == m_nMissing + m_nPresent",
                "C2VPlot::CalculatePlot");
    m_fMin[2] = m_fMax[2] = 0.0f;
    CalcStatistics();
    return 0;
}

void C2VPlot::CalcStatistics()
{
    const int32_t first = static_cast<int32_t>(m_fFirstSetIdx);
    const int32_t last = first + m_nElements - 1;
    // The values straight from the vectors when they lie in one run each, else copied.
    const float* px = m_nElements > 0 ? m_pVector1->ValuesOfRun(first, last) : nullptr;
    const float* py = m_nElements > 0 ? m_pVector2->ValuesOfRun(first, last) : nullptr;
    std::vector<float> x, y;
    if (!px || !py) {
        x.resize(static_cast<size_t>(m_nElements));
        y.resize(static_cast<size_t>(m_nElements));
        for (int32_t k = 0; k < m_nElements; ++k) {
            x[static_cast<size_t>(k)] = m_pVector1->GetValue(first + k);
            y[static_cast<size_t>(k)] = m_pVector2->GetValue(first + k);
        }
        px = x.data();
        py = y.data();
    }
    std::array<float, 9> out{};
    out.fill(fMissing);
    // x is the horizontal vector (the reference), y the vertical one.
    EXTRAVAL(px, py, m_nElements, out.data(), 1, 1, 1);
    std::copy(out.begin(), out.begin() + 7, m_afStat.begin());
}

float C2VPlot::Limit(int32_t nVecNo, int32_t nPlotId) const
{
    if (nPlotId != 56 && nPlotId != 57 && nPlotId != 58)
        return fMissing;
    if (!m_pDocData)
        return fMissing;
    const CVectorSpec spec = GetVectorSpec(nVecNo);
    if (spec.MatrixCode == 93)
        return m_pDocData->GetSMax(spec.nIndex1);
    if (spec.MatrixCode == 94)
        return m_pDocData->GetSiS0Max(spec.nIndex1);
    if (spec.MatrixCode >= 1200 && spec.MatrixCode <= 1299)
        return m_pDocData->GetHiMax(spec.MatrixCode - 1199);
    return fMissing;
}

float C2VPlot::GetXLimit(int32_t nPlotId) const
{
    return Limit(1, nPlotId);
}

float C2VPlot::GetYLimit(int32_t nPlotId) const
{
    return Limit(2, nPlotId);
}

void C2VPlot::Serialize(plat::CArchive& ar)
{
    CPlot::Serialize(ar);
    if (ar.IsStoring()) {
        for (float f : m_afStat)
            ar << f;
        return;
    }
    std::array<float, 7> s{};
    for (float& f : s)
        ar >> f;
    m_afStat = s;
}

namespace {

/// Range and counts of a value with a spread around it (means with SDs, predictions with deviations).
int32_t SpreadPlot(CPlot& p, const char* sTag, float fFloor, bool bFloor)
{
    if (!VCHECK_EXPR(p.m_pVector1 && p.m_pVector2, "m_pVector1 && m_pVector2", sTag))
        return 2;
    const CPlotVector& m = *p.m_pVector1;
    const CPlotVector& s = *p.m_pVector2;
    const std::string t = sTag;
    VCHECK_EXPR(m.GetFirstSetIdx(D_ROW) == s.GetFirstSetIdx(D_ROW),
                "m_pVector1->GetFirstSetIdx() == m_pVector2->GetFirstSetIdx()", (t + " 1").c_str());
    VCHECK_EXPR(m.GetLastSetIdx(D_ROW) == s.GetLastSetIdx(D_ROW),
                "m_pVector1->GetLastSetIdx() == m_pVector2->GetLastSetIdx()", (t + " 2").c_str());
    p.m_fFirstSetIdx = p.m_fMin[0] = static_cast<float>(m.GetFirstSetIdx(D_ROW));
    p.m_fLastSetIdx = p.m_fMax[0] = static_cast<float>(m.GetLastSetIdx(D_ROW));
    p.m_fMin[2] = p.m_fMax[2] = 0.0f;
    p.m_fMin[1] = kFltMax;
    p.m_fMax[1] = -kFltMax;
    p.m_nMissing = p.m_nPresent = 0;
    const int32_t first = static_cast<int32_t>(p.m_fFirstSetIdx),
                  last = static_cast<int32_t>(p.m_fLastSetIdx);
    const int32_t lastS = s.GetLastSetIdx(D_ROW), firstS = s.GetFirstSetIdx(D_ROW);
    for (int32_t i = first; i <= last; ++i) {
        const float v = m.GetValue(i);
        const float d = (i >= firstS && i <= lastS) ? s.GetValue(i) : fMissing;
        if (IsMiss(v)) {
            ++p.m_nMissing;
            continue;
        }
        if (bFloor) {
            const float dev = (!IsMiss(d) && d > fFloor) ? d : fFloor;
            Widen(v + dev, p.m_fMin[1], p.m_fMax[1]);
            Widen(v - dev, p.m_fMin[1], p.m_fMax[1]);
        } else if (IsMiss(d)) {
            Widen(v, p.m_fMin[1], p.m_fMax[1]);
        } else {
            Widen(v + d, p.m_fMin[1], p.m_fMax[1]);
            Widen(v - d, p.m_fMin[1], p.m_fMax[1]);
        }
        ++p.m_nPresent;
    }
    if (p.m_nPresent < 1)
        return 2;
    p.m_nElements = p.m_nMissing + p.m_nPresent;
    return 0;
}

} // namespace

CMnSPlot::CMnSPlot()
{
    m_nPlotType = PT_MNS;
}

int32_t CMnSPlot::CalculatePlot()
{
    return SpreadPlot(*this, "CMnSPlot::CalculatePlot()", 0.0f, false);
}

void CMnSPlot::Serialize(plat::CArchive& ar)
{
    CPlot::Serialize(ar);
}

CPwDPlot::CPwDPlot() : m_fMinDeviation(fMissing)
{
    m_nPlotType = PT_PWD;
}

int32_t CPwDPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    CResData* pRes = pDocData ? pDocData->ResData() : nullptr;
    const int32_t ftc = pRes ? pRes->GetFileTypeCode() : 0;
    VCHECK_EXPR(ftc == 1030 || ftc == 1032, "( pDD->ResData() )->GetFileTypeCode() == FTC_RES_PREDICTION",
                "CPwDPlot::Initialize 7");
    const bool bYRef = pRes && pRes->GetIncludeYRef();
    CPlot::Initialize(pDocData, nPlotNo);
    if (!VCHECK_EXPR(m_pDocData != nullptr, "m_pDocData", "CPwDPlot::Initialize 1"))
        return 1;
    for (int32_t k = 0; k < 2; ++k) {
        auto p = std::make_unique<CPlotVector>(m_aSelVector[static_cast<size_t>(k)].m_Spec);
        VCHECK_EXPR(p->ReadVector(pRes),
                    k == 0 ? "m_pVector1->Initialize( pDD->ResData() )"
                           : "m_pVector2->Initialize( pDD->ResData() )",
                    k == 0 ? "CPwDPlot::Initialize 5" : "CPwDPlot::Initialize 6");
        SetPlotVector(k + 1, p.release());
    }
    if (bYRef) {
        CFloatArray a;
        const bool bRet =
            ReadResultData(pRes, 90, 1, m_pVector1->GetCurPC(), 4, 0, 21, m_pVector1->GetCurYVar(), 2, &a);
        if (VCHECK_EXPR(bRet, "bRet", "CPwDPlot::Initialize 7") && a.GetNumElements() > 0)
            m_fMinDeviation = a(0, 0);
    }
    OrFlags(*this, {m_pVector1, m_pVector2});
    return CalculatePlot();
}

CPlot& CPwDPlot::operator=(const CPlot& src)
{
    if (this == &src || !CheckSameType(src, PT_PWD, "CPwDPlot::operator=", "ASrc.GetType() == PT_PWD"))
        return *this;
    CPlot::operator=(src);
    m_fMinDeviation = static_cast<const CPwDPlot&>(src).m_fMinDeviation;
    return *this;
}

int32_t CPwDPlot::CalculatePlot()
{
    const float f = IsMiss(m_fMinDeviation) ? 0.0f : m_fMinDeviation;
    return SpreadPlot(*this, "CPwDPlot::CalculatePlot()", f, true);
}

void CPwDPlot::Serialize(plat::CArchive& ar)
{
    CPlot::Serialize(ar);
    if (ar.IsStoring())
        ar << m_fMinDeviation;
    else
        ar >> m_fMinDeviation;
}

C3VPlot::C3VPlot()
{
    m_nPlotType = PT_3V;
}

CPlot& C3VPlot::operator=(const CPlot& src)
{
    if (this == &src || !CheckSameType(src, PT_3V, "C3VPlot::operator=", "ASrc.GetType() == PT_3V"))
        return *this;
    CPlot::operator=(src);
    return *this;
}

int32_t C3VPlot::CalculatePlot()
{
    if (!VCHECK_EXPR(m_pVector1 && m_pVector2 && m_pVector3, "m_pVector1 && m_pVector2 && m_pVector3",
                     "C3VPlot::CalculatePlot"))
        return 2;
    const CPlotVector* v[3] = {m_pVector1, m_pVector2, m_pVector3};
    int32_t first = v[0]->GetFirstSetIdx(D_ROW), last = v[0]->GetLastSetIdx(D_ROW);
    for (const CPlotVector* p : v) {
        first = std::max(first, p->GetFirstSetIdx(D_ROW));
        last = std::min(last, p->GetLastSetIdx(D_ROW));
    }
    m_fFirstSetIdx = static_cast<float>(first);
    m_fLastSetIdx = static_cast<float>(last);
    m_nElements = std::max(0, last - first + 1);
    m_fMin.fill(kFltMax);
    m_fMax.fill(-kFltMax);
    m_nMissing = m_nPresent = 0;
    for (int32_t i = first; i <= last; ++i) {
        const float a = v[0]->GetValue(i), b = v[1]->GetValue(i), c = v[2]->GetValue(i);
        if (IsMiss(a) || IsMiss(b) || IsMiss(c)) {
            ++m_nMissing;
            continue;
        }
        Widen(a, m_fMin[0], m_fMax[0]);
        Widen(b, m_fMin[1], m_fMax[1]);
        Widen(c, m_fMin[2], m_fMax[2]);
        ++m_nPresent;
    }
    VCHECK_EXPR(m_nElements == m_nMissing + m_nPresent, "m_nElements == m_nMissing + m_nPresent",
                "C3VPlot::CalculatePlot");
    return m_nPresent < 1 ? 2 : 0;
}

void C3VPlot::Serialize(plat::CArchive& ar)
{
    CPlot::Serialize(ar);
}

// --- matrix plots ---

int32_t C2DMatrixPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    CPlot::Initialize(pDocData, nPlotNo);
    if (!VCHECK_EXPR(m_pDocData != nullptr, "m_pDocData", "C2DMatrixPlot::Initialize 1"))
        return 1;
    SetPlotVector(1, ReadNewVector(0, "C2DMatrixPlot::Initialize 2", "C2DMatrixPlot::Initialize 3", false));
    m_nNoOfRows = m_pVector1->GetLength(D_ROW);
    m_nNoOfCols = m_pVector1->GetLength(D_COL);
    OrFlags(*this, {m_pVector1});
    return CalculatePlot();
}

CMatPlot::CMatPlot()
{
    m_nPlotType = PT_MAT;
}

CMatPlot::~CMatPlot() = default;

int32_t CMatPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    CPlot::Initialize(pDocData, nPlotNo);
    if (!VCHECK_EXPR(m_pDocData != nullptr, "m_pDocData", "CMatPlot::Initialize 1"))
        return 1;
    CDocData& dd = *m_pDocData;
    m_bRespSurf = dd.m_bPlotRS;
    if (m_bRespSurf) {
        m_nSurfaceTypeRS = dd.m_nSurfaceTypeRS;
        m_afGridToValueRS = dd.m_afGridToValueRS;
        m_afBorderRS = dd.m_afBorderRS;
        m_pMissRS = std::make_unique<MissTable>();
        for (int32_t r = 0; r < RESP_SURF_DIM; ++r)
            for (int32_t c = 0; c < RESP_SURF_DIM; ++c)
                (*m_pMissRS)[static_cast<size_t>(r)][static_cast<size_t>(c)] = dd.IsMissRS(r, c);
        m_asVarNamesRS.insert(m_asVarNamesRS.end(), dd.m_asVarNamesRS.begin(), dd.m_asVarNamesRS.end());
        m_asLabelRS = {dd.m_sAxis1NameRS, dd.m_sAxis2NameRS, dd.m_sAxis3NameRS, dd.GetRangeRS1(),
                       dd.GetRangeRS2(),  dd.GetRangeRS3(),  dd.GetMinRS1(),    dd.GetMaxRS1(),
                       dd.GetMinRS2(),    dd.GetMaxRS2(),    dd.GetMinRS3(),    dd.GetMaxRS3()};
        if (!InitPlotMatrix()) {
            InfoBox("No Response Surface available");
            return 2;
        }
    } else {
        CData* pData = dd.FileData();
        auto p = std::make_unique<CPlotVector>(m_aSelVector[0].m_Spec);
        if (pData && (pData->GetFileTypeCode() == 1044 || pData->GetFileTypeCode() == 1032))
            p->SetNoOfComp(m_nReadParam);
        VCHECK_EXPR(p->ReadVector(pData), "m_pVector1->Initialize( pDD->FileData() )",
                    "C2DMatrixPlot::Initialize 3");
        SetPlotVector(1, p.release());
    }
    m_nNoOfRows = m_pVector1->GetLength(D_ROW);
    m_nNoOfCols = m_pVector1->GetLength(D_COL);
    OrFlags(*this, {m_pVector1});
    return CalculatePlot();
}

bool CMatPlot::InitPlotMatrix()
{
    const CDocData& dd = *m_pDocData;
    if (dd.m_afValuesRS.GetNumElements() == 0)
        return false;
    auto p = std::make_unique<CPlotVector>();
    *p = dd.m_afValuesRS; // set indices 1 to 25 along both directions
    SetPlotVector(1, p.release());
    m_afRangeRS = {dd.m_fMin1RS, dd.m_fMax1RS, dd.m_fMin2RS, dd.m_fMax2RS};
    m_sAxis1NameRS = dd.m_sAxis1NameRS;
    m_sAxis2NameRS = dd.m_sAxis2NameRS;
    return true;
}

CPlot& CMatPlot::operator=(const CPlot& src)
{
    if (this == &src || !CheckSameType(src, PT_MAT, "CMatPlot::operator=", "ASrc.GetType() == PT_MAT"))
        return *this;
    CPlot::operator=(src);
    const auto& m = static_cast<const CMatPlot&>(src);
    m_nNoOfRows = m.m_nNoOfRows;
    m_nNoOfCols = m.m_nNoOfCols;
    m_nUpAngle = m.m_nUpAngle;
    m_nRightAngle = m.m_nRightAngle;
    m_bRespSurf = m.m_bRespSurf;
    m_nSurfaceTypeRS = m.m_nSurfaceTypeRS;
    m_afGridToValueRS = m.m_afGridToValueRS;
    m_afBorderRS = m.m_afBorderRS;
    m_asVarNamesRS = m.m_asVarNamesRS;
    m_asLabelRS = m.m_asLabelRS;
    m_afRangeRS = m.m_afRangeRS;
    m_sAxis1NameRS = m.m_sAxis1NameRS;
    m_sAxis2NameRS = m.m_sAxis2NameRS;
    if (m_bRespSurf && m.m_pMissRS)
        m_pMissRS = std::make_unique<MissTable>(*m.m_pMissRS);
    else
        m_pMissRS.reset();
    return *this;
}

void CMatPlot::GetVectorName(std::string& sOut, int32_t nVec, int32_t nAxis) const
{
    if (m_bRespSurf) {
        sOut = nAxis != 0 ? m_sAxis1NameRS : m_sAxis2NameRS;
        return;
    }
    CPlot::GetVectorName(sOut, nVec, nAxis);
}

bool CMatPlot::IsMissRS(int32_t nRow, int32_t nCol) const
{
    bool bOk = VCHECK_EXPR(nRow >= 1, "nRow >= 0", "CMatPlot::IsMissRS-1");
    bOk = VCHECK_EXPR(nRow <= RESP_SURF_DIM, "nRow < RESP_SURF_DIM", "CMatPlot::IsMissRS-2") && bOk;
    bOk = VCHECK_EXPR(nCol >= 1, "nCol >= 0", "CMatPlot::IsMissRS-3") && bOk;
    bOk = VCHECK_EXPR(nCol <= RESP_SURF_DIM, "nCol < RESP_SURF_DIM", "CMatPlot::IsMissRS-4") && bOk;
    if (!bOk || !m_pMissRS)
        return false;
    return (*m_pMissRS)[static_cast<size_t>(nRow - 1)][static_cast<size_t>(nCol - 1)];
}

float CMatPlot::GetMatValue(int32_t nRow, int32_t nCol) const
{
    if (m_bRespSurf && IsMissRS(nRow, nCol))
        return fMissing;
    if (!m_pVector1)
        return fMissing;
    return (*m_pVector1)(nRow, nCol);
}

float CMatPlot::ToFloatScale(int32_t nAxis, float fPos) const
{
    const float min0 = m_afRangeRS[0], max0 = m_afRangeRS[1], min1 = m_afRangeRS[2], max1 = m_afRangeRS[3];
    if (nAxis == 0)
        return max0 - (max0 - min0) * (25.0f - fPos) / 24.0f;
    if (nAxis == 1)
        return max1 - (max1 - min1) * (1.0f - fPos) / (1.0f - 25.0f);
    VCHECK_EXPR(false, "FALSE", "CMatPlot::ToFloatScale");
    return 0.0f;
}

float CMatPlot::ToIntScale(int32_t nAxis, float fValue) const
{
    if (nAxis != 0 && nAxis != 1) {
        VCHECK_EXPR(false, "FALSE", "CMatPlot::ToIntScale");
        return 0.0f;
    }
    const float lo = m_afRangeRS[static_cast<size_t>(2 * nAxis)],
                hi = m_afRangeRS[static_cast<size_t>(2 * nAxis + 1)];
    return nAxis == 0 ? ChangeScale(fValue, lo, hi, 1.0f, 25.0f) : ChangeScale(fValue, lo, hi, 25.0f, 1.0f);
}

void CMatPlot::ToFloatRect(CFloatRect& r) const
{
    r.left = ToFloatScale(0, r.left);
    r.right = ToFloatScale(0, r.right);
    r.top = ToFloatScale(1, r.top);
    r.bottom = ToFloatScale(1, r.bottom);
}

void CMatPlot::ToFloatPoint(float& x, float& y) const
{
    x = ToFloatScale(0, x);
    y = ToFloatScale(1, y);
}

void CMatPlot::AdjustRanges(float& fAxis1Low, float& fAxis1High, float& fAxis0Low, float& fAxis0High) const
{
    if (!VCHECK_EXPR(m_bRespSurf, "m_bRespSurf", "CMatPlot::AdjustRanges"))
        return;
    const int32_t p1High = std::max(1, nint(ToIntScale(1, fAxis1High)));
    const int32_t p1Low = std::min(RESP_SURF_DIM, nint(ToIntScale(1, fAxis1Low)));
    const int32_t p0Low = std::max(1, nint(ToIntScale(0, fAxis0Low)));
    const int32_t p0High = std::min(RESP_SURF_DIM, nint(ToIntScale(0, fAxis0High)));
    fAxis1High = ToFloatScale(1, static_cast<float>(p1High));
    fAxis1Low = ToFloatScale(1, static_cast<float>(p1Low));
    fAxis0Low = ToFloatScale(0, static_cast<float>(p0Low));
    fAxis0High = ToFloatScale(0, static_cast<float>(p0High));
}

void CMatPlot::GetZRange(float f1, float f2, float f3, float f4, float* pMin, float* pMax) const
{
    int32_t r1, r2, c1, c2;
    if (m_bRespSurf) {
        r1 = nint(ToIntScale(1, f2));
        r2 = nint(ToIntScale(1, f1));
        c1 = nint(ToIntScale(0, f3));
        c2 = nint(ToIntScale(0, f4));
    } else {
        r1 = nint(f1);
        r2 = nint(f2);
        c1 = nint(f3);
        c2 = nint(f4);
    }
    float lo = fMissing, hi = fMissing;
    bool bAny = false;
    if (m_pVector1) {
        const int32_t rFirst = std::max(r1, m_pVector1->GetFirstSetIdx(D_ROW));
        const int32_t rLast = std::min(r2, m_pVector1->GetLastSetIdx(D_ROW));
        const int32_t cFirst = std::max(c1, m_pVector1->GetFirstSetIdx(D_COL));
        const int32_t cLast = std::min(c2, m_pVector1->GetLastSetIdx(D_COL));
        for (int32_t r = rFirst; r <= rLast; ++r)
            for (int32_t c = cFirst; c <= cLast; ++c) {
                const float x = (*m_pVector1)(r, c);
                if (IsMiss(x))
                    continue;
                if (!bAny || x < lo)
                    lo = x;
                if (!bAny || x > hi)
                    hi = x;
                bAny = true;
            }
    }
    if (pMin)
        *pMin = lo;
    if (pMax)
        *pMax = hi;
}

int32_t CMatPlot::CalculatePlot()
{
    if (!VCHECK_EXPR(m_pVector1 != nullptr, "m_pVector1", "CMatPlot::CalculatePlot"))
        return 2;
    if (m_bRespSurf) {
        m_fMin[2] = kFltMax;
        m_fMax[2] = -kFltMax;
        for (int32_t r = 1; r <= RESP_SURF_DIM; ++r)
            for (int32_t c = 1; c <= RESP_SURF_DIM; ++c) {
                const float x = GetMatValue(r, c);
                if (!IsMiss(x))
                    Widen(x, m_fMin[2], m_fMax[2]);
            }
        m_fMin[0] = m_afRangeRS[2];
        m_fMax[0] = m_afRangeRS[3];
        m_fMin[1] = m_afRangeRS[0];
        m_fMax[1] = m_afRangeRS[1];
    } else {
        PresentMinMax(*m_pVector1, m_fMin[2], m_fMax[2]);
        m_fMin[0] = static_cast<float>(m_pVector1->GetFirstSetIdx(D_ROW));
        m_fMax[0] = static_cast<float>(m_pVector1->GetLastSetIdx(D_ROW));
        m_fMin[1] = static_cast<float>(m_pVector1->GetFirstSetIdx(D_COL));
        m_fMax[1] = static_cast<float>(m_pVector1->GetLastSetIdx(D_COL));
    }
    m_nMissing = m_pVector1->GetNoOfMissing();
    m_nPresent = m_pVector1->GetNoOfValues();
    m_nElements = m_nMissing + m_nPresent;
    return m_nPresent <= 0 ? 2 : 0;
}

void CMatPlot::Serialize(plat::CArchive& ar)
{
    CPlot::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nNoOfRows << m_nNoOfCols << m_nUpAngle << m_nRightAngle;
        ar.WriteBool32(m_bRespSurf);
        ar << m_nSurfaceTypeRS;
        for (const auto& s : m_asLabelRS)
            ar << s;
        for (float f : m_afRangeRS)
            ar << f;
        ar << m_sAxis1NameRS << m_sAxis2NameRS;
        m_afGridToValueRS.Serialize(ar);
        m_afBorderRS.Serialize(ar);
        ar << static_cast<int32_t>(m_asVarNamesRS.size());
        for (const auto& s : m_asVarNamesRS)
            ar << s;
        // The missing-cell grid travels with the plot, so a reloaded surface hides the same cells.
        ar.WriteBool32(m_pMissRS != nullptr);
        if (m_pMissRS)
            for (const auto& row : *m_pMissRS)
                for (bool b : row)
                    ar << static_cast<uint8_t>(b ? 1 : 0);
        return;
    }
    int32_t nRows = 0, nCols = 0, nUp = 0, nRight = 0, nType = 0;
    ar >> nRows >> nCols >> nUp >> nRight;
    const bool bRS = ar.ReadBool32();
    ar >> nType;
    std::array<std::string, 12> labels;
    for (auto& s : labels)
        s = ar.ReadString();
    std::array<float, 4> range{};
    for (float& f : range)
        ar >> f;
    std::string a1 = ar.ReadString(), a2 = ar.ReadString();
    CFloatMatrix grid, border;
    grid.Serialize(ar);
    border.Serialize(ar);
    int32_t nNames = 0;
    ar >> nNames;
    if (nNames < 0 || static_cast<uint64_t>(nNames) > ar.GetFile()->GetLength())
        throw plat::CArchiveException(plat::CArchiveException::badIndex);
    std::vector<std::string> names;
    for (int32_t i = 0; i < nNames; ++i)
        names.push_back(ar.ReadString());
    std::unique_ptr<MissTable> miss;
    if (ar.ReadBool32()) {
        miss = std::make_unique<MissTable>();
        for (auto& row : *miss)
            for (bool& b : row) {
                uint8_t v = 0;
                ar >> v;
                b = v != 0;
            }
    }
    m_nNoOfRows = nRows;
    m_nNoOfCols = nCols;
    m_nUpAngle = nUp;
    m_nRightAngle = nRight;
    m_bRespSurf = bRS;
    m_nSurfaceTypeRS = nType;
    m_asLabelRS = labels;
    m_afRangeRS = range;
    m_sAxis1NameRS = a1;
    m_sAxis2NameRS = a2;
    m_afGridToValueRS = grid;
    m_afBorderRS = border;
    m_asVarNamesRS = std::move(names);
    m_pMissRS = std::move(miss);
}

// --- element properties and models ---

const CPlotVector* CPlot::CalValVector() const
{
    const CPlotVector* v[3] = {m_pVector1, m_pVector2, m_pVector3};
    const int32_t nv = NoOfVectors(m_nPlotType);
    for (int32_t i = 0; i < nv; ++i)
        if (v[i] && v[i]->HasPropCalVal())
            return v[i];
    return nullptr;
}

int32_t CPlot::GetPropCalVal(int32_t n) const
{
    const CPlotVector* p = CalValVector();
    if (!VCHECK_EXPR(p != nullptr, "FALSE", "CPlot::GetPropCalVal"))
        return -1;
    return p->GetPropCalVal(n, D_ROW);
}

int32_t CPlot::GetPropCVS(int32_t n) const
{
    const CPlotVector* p = CalValVector();
    if (!VCHECK_EXPR(p != nullptr, "FALSE", "CPlot::GetPropCVS"))
        return -99;
    return p->GetPropCVS(n, D_ROW);
}

int32_t CPlot::GetPropRefSample(int32_t n) const
{
    const CPlotVector* p = CalValVector();
    if (!VCHECK_EXPR(p != nullptr, "FALSE", "CPlot::GetPropRefSample"))
        return -1;
    return p->GetPropRefSample(n, D_ROW) ? 1 : 0;
}

bool CPlot::GetCalValText(int32_t n, std::string& s) const
{
    s.clear();
    if (m_bPropCalVal) {
        const int32_t c = GetPropCalVal(n);
        s = c == 1 ? "Cal" : c == 2 ? "Val" : "";
    }
    return !s.empty();
}

void CPlot::GetModelName(std::string& s) const
{
    s.clear();
    int32_t nModel = -1;
    if (m_pVector1 && m_pDocData && m_pVector1->GetMatrixCode() >= 1000 &&
        m_pVector1->GetMatrixCode() <= 1299 && m_pVector1->GetModelIndex(&nModel))
        CPlotVector::GetModelName(m_pDocData->FileData(), s, nModel);
}

void CPlot::GetModelNames(std::string& s1, std::string& s2) const
{
    s1.clear();
    s2.clear();
    int32_t a = -1, b = -1;
    if (m_pVector1 && m_pDocData && m_pVector1->GetMatrixCode() == 96 &&
        m_pVector1->GetModelIndices(&a, &b)) {
        CPlotVector::GetModelName(m_pDocData->FileData(), s1, a);
        CPlotVector::GetModelName(m_pDocData->FileData(), s2, b);
    }
}

// --- what a pane asks of its plots ---

bool CPlot::IsSampleOriented() const
{
    return m_pVector1 && m_pVector1->HasSamples();
}

bool CPlot::IsXVarOriented() const
{
    return m_pVector1 && m_pVector1->HasXVars();
}

bool CPlot::IsYVarOriented() const
{
    return m_pVector1 && m_pVector1->HasYVars();
}

bool CPlot::HasCalValSamples() const
{
    const int32_t n = NoOfVectors(m_nPlotType);
    for (int32_t i = 1; i <= n && i <= 3; ++i) {
        const CPlotVector* p = GetPlotVector(i);
        if (p && p->GetValidationType() == 6 && p->HasSamples())
            return true;
    }
    return false;
}

bool CPlot::CheckCalVal(bool bCal, bool bVal, bool* pbChanged, CAllowedCommands* pAllowed, bool bAdjust)
{
    const int32_t nType = m_pVector1 ? m_pVector1->GetValidationType() : 0;
    bool bChanged = false;
    const int32_t n = NoOfVectors(m_nPlotType);
    for (int32_t i = 1; i <= n && i <= 3; ++i)
        if (CPlotVector* p = GetPlotVector(i))
            bChanged = p->CheckCalVal(bCal, bVal) || bChanged;
    if (pbChanged)
        *pbChanged = *pbChanged || bChanged;
    if (bAdjust && pAllowed && pAllowed->Has(MENU_SOURCE_CALVAL) &&
        (nType == 0 || nType == 5 || nType == 2 || nType == 4)) {
        if (nType == 2)
            VCHECK_EXPR(bCal && !bVal, "bCal && !bVal", "CPlot::CheckCalVal 1");
        else if (nType == 4)
            VCHECK_EXPR(!bCal && bVal, "!bCal && bVal", "CPlot::CheckCalVal 2");
        pAllowed->SetSourceCalVal(1, 0, 0, 0);
    }
    if (bChanged && CalculatePlot() == 2)
        InformationMsg("All elements were missing in plot");
    return nType == 0 || nType == 5;
}
