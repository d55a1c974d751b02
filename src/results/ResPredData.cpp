#include "results/ResPredData.h"

#include "base/Assert.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "kernels/Distributions.h"
#include "matrix/DimensionKinds.h"
#include "store/KestFile.h"
#include "store/KestStdFile.h"
#include "store/Record.h"
#include "store/SAQueue.h"

#include <algorithm>
#include <array>

namespace {

constexpr size_t OFF_INCLUDE_YREF = CResModelData::STRUCT_SIZE;
constexpr size_t OLD_OFF_INCLUDE_YREF = 3028;
constexpr std::array<float, 6> kSignifLevels = {0.001f, 0.005f, 0.01f, 0.05f, 0.10f, 0.25f};

std::string Tag(const char* sBase, int32_t n, int nCheck)
{
    return StrFormat("%s(%ld)-%d", sBase, static_cast<long>(n), nCheck);
}

} // namespace

// ---- prediction -----------------------------------------------------------------------------------

void CResPredData::Initialize()
{
    CResModelData::Initialize();
    SetResultFileTypeCode(FTC_RES_PREDICTION);
    auto m = std::make_unique<CModel>();
    m->Initialize();
    m_plModels.push_back(std::move(m));
}

int64_t CResPredData::GetChunkSize(bool bOwnRecord) const
{
    return CResModelData::GetChunkSize(false) + (bOwnRecord ? STRUCT_SIZE : 0);
}

void CResPredData::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(AppChunk != nullptr, "AppChunk != NULL", "CResPredData::MakeChunk-1"))
        return;
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    CResModelData::MakeChunk(AppChunk, ApSAQueue);
    rec::PutI32(*AppChunk, OFF_INCLUDE_YREF, m_bIncludeYRef ? 1 : 0);
}

void CResPredData::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    CResModelData::UseChunk(ApChunk, ApSAQueue);
    if (!ApChunk || !ApSAQueue)
        return;
    const size_t off = ApSAQueue->GetFormatNumber() < 14 ? OLD_OFF_INCLUDE_YREF : OFF_INCLUDE_YREF;
    m_bIncludeYRef = rec::GetI32(ApChunk, off) != 0;
}

bool CResPredData::RunAnalysis()
{
    return VCHECK_EXPR(m_pMatrixBroker != nullptr, "pMatrixBroker != NULL", "CResPredData::RunAnalysis-1");
}

CModel& CResPredData::GetModelUsed()
{
    if (!VCHECK(!m_plModels.empty(), "CResPredData::GetModelUsed()-1") ||
        !VCHECK(m_plModels.size() == 1 && m_plModels.front(), "CResPredData::GetModelUsed()-2"))
        throw CInternErrException();
    return *m_plModels.front();
}

const CModel& CResPredData::GetModelUsed() const
{
    return const_cast<CResPredData*>(this)->GetModelUsed();
}

std::unique_ptr<CMatrixBroker> CResPredData::CreateMatrixBroker()
{
    const CModel& m = GetModelUsed();
    auto p = std::make_unique<CMatrixBroker>(
        0, GetNumSam(), 0, m_bIncludeYRef ? GetNumYVar() : 0, GetNumMainXVar(), GetNumXVar(), GetNumLVar(), 0,
        0, m.GetNumPCsUsed(), 0, 1, m.GetNumCVS(), 0, 0, 0, false, BrokerModels(), MDS_SCRATCHFILE, false);
    p->RegisterMatrices();
    return p;
}

std::unique_ptr<CMatrix> CResPredData::CreateResultMatrix(int32_t nID)
{
    std::unique_ptr<CMatrix> p = CResData::CreateResultMatrix(nID);
    if (!VCHECK(p != nullptr, Tag("CResPredData::CreateResultMatrix", nID, 1).c_str()))
        return p;
    auto takeModelNames = [&](CNameList& own, int nCheck) {
        if (!VCHECK(m_pCurrentModel != nullptr, Tag("CResPredData::CreateResultMatrix", nID, nCheck).c_str()))
            return;
        own.clear();
        m_plCommonYVarNames.clear();
        m_plYVarProps.clear();
        const CNameList& names = m_pCurrentModel->GetYVarNameList();
        const CSet& kept = m_pCurrentModel->GetKeepOutYVarSet();
        for (int32_t v = 1; v <= m_pCurrentModel->GetNumYVar(); ++v) {
            if (kept.HasMember(v))
                continue;
            const std::string s = size_t(v) <= names.size() && names[size_t(v - 1)]
                                      ? names[size_t(v - 1)]->GetName()
                                      : std::string();
            m_plCommonYVarNames.push_back(MakeName(s));
            auto props = std::make_unique<CVarProps>();
            props->Initialize();
            m_plYVarProps.push_back(std::move(props));
        }
    };
    if (p->GetColKind() == DK_YVARS)
        takeModelNames(p->GetColNames(), 2);
    if (p->GetPlnKind() == DK_YVARS)
        takeModelNames(p->GetPlnNames(), 3);
    return p;
}

int32_t CResPredData::GetSuggestedNumPCs() const
{
    return GetModelUsed().GetSuggestedNumPCs();
}

int32_t CResPredData::GetRecommendedPC() const
{
    if (!VCHECK(m_plModels.size() == 1, "CResPredData::GetRecommendedPC"))
        return 0;
    const int32_t s = GetSuggestedNumPCs(), u = GetModelUsed().GetNumPCsUsed();
    return s >= 1 && u >= s ? s : u;
}

int32_t CResPredData::GetDimSize(int32_t nDimKind)
{
    switch (nDimKind) {
    case DK_PCS:
        return GetModelUsed().GetNumPCsUsed();
    case DK_SEGMENTS:
        return GetModelUsed().GetNumCVS();
    case DK_MODELS:
        return 1;
    default:
        return CResData::GetDimSize(nDimKind);
    }
}

// ---- classification ---------------------------------------------------------------------------------

void CResClassData::Initialize()
{
    CResModelData::Initialize();
    SetResultFileTypeCode(FTC_RES_CLASSIFICATION);
}

bool CResClassData::RunAnalysis()
{
    return VCHECK_EXPR(m_pMatrixBroker != nullptr, "pMatrixBroker != NULL", "CResClassData::RunAnalysis-1");
}

std::unique_ptr<CMatrixBroker> CResClassData::CreateMatrixBroker()
{
    auto p = std::make_unique<CMatrixBroker>(
        0, GetNumSam(), 0, GetNumYVar(), GetNumMainXVar(), GetNumXVar(), GetNumLVar(), 0, 0, 0, 0,
        static_cast<int32_t>(m_plModels.size()), 0, 0, 0, 0, false, BrokerModels(), MDS_SCRATCHFILE, false);
    p->RegisterMatrices();
    return p;
}

std::unique_ptr<CMatrix> CResClassData::CreateResultMatrix(int32_t nID)
{
    std::unique_ptr<CMatrix> p = CResData::CreateResultMatrix(nID);
    if (!VCHECK(p != nullptr, Tag("CResClassData::CreateResultMatrix", nID, 1).c_str()))
        return p;
    if (nID >= RM_MODDIST_FIRST && nID <= RM_MODDIST_FIRST + 99) {
        const size_t n = static_cast<size_t>(nID - RM_MODDIST_FIRST);
        std::unique_ptr<CResData> pModel =
            n < m_plModels.size() && m_plModels[n] ? m_plModels[n]->RestoreFromFile() : nullptr;
        if (VCHECK(pModel != nullptr, Tag("CResClassData::CreateResultMatrix", nID, 2).c_str())) {
            p->GetColNames().clear();
            const CNameList& names = pModel->GetSamNameList();
            for (int32_t s = 1; s <= pModel->GetNumSam(); ++s)
                if (!pModel->GetKeepOutSamSet().HasMember(s) && size_t(s) <= names.size() &&
                    names[size_t(s - 1)])
                    p->GetColNames().push_back(MakeName(names[size_t(s - 1)]->GetName()));
        }
    }
    auto nameModels = [&](CNameList& names, int nCheck) {
        for (size_t i = 0; i < m_plModels.size(); ++i) {
            if (!VCHECK(i < names.size() && names[i],
                        Tag("CResClassData::CreateResultMatrix", nID, nCheck).c_str()))
                return;
            names[i]->SetName(CKestFile::SplitTitle(m_plModels[i]->GetName()));
        }
    };
    if (p->GetColKind() == DK_MODELS)
        nameModels(p->GetColNames(), 4);
    if (p->GetRowKind() == DK_MODELS)
        nameModels(p->GetRowNames(), 5);
    if (p->GetPlnKind() == DK_MODELS)
        nameModels(p->GetPlnNames(), 6);
    return p;
}

int32_t CResClassData::GetDimSize(int32_t nDimKind)
{
    switch (nDimKind) {
    case DK_PCS:
        return -1;
    case DK_MODELS:
        return static_cast<int32_t>(m_plModels.size());
    default:
        return CResData::GetDimSize(nDimKind);
    }
}

void CResClassData::PostLoadFromFile(const std::string& sFileName)
{
    CResModelData::PostLoadFromFile(sFileName);
    if (GetFormatNumber() > 7)
        return;
    ConvertOldMembership();
}

void CResClassData::ConvertOldMembership()
{
    const char* sTag = "CResClassData::PostLoadFromFile";
    std::unique_ptr<CMatrixBroker> pOwn = CreateMatrixBroker();
    std::swap(pOwn, m_pMatrixBroker);
    struct SRestore {
        std::unique_ptr<CMatrixBroker>& a;
        std::unique_ptr<CMatrixBroker>& b;
        ~SRestore() { std::swap(a, b); }
    } restore{pOwn, m_pMatrixBroker};

    auto& list = GetMatrixList();
    auto itMoSiHi = std::find_if(list.begin(), list.end(), [](const std::unique_ptr<CMatrix>& m) {
        return m && m->GetMatrixId() == RM_MOSIHI;
    });
    if (!VCHECK(itMoSiHi != list.end(), (std::string(sTag) + "-1").c_str()))
        return;
    list.erase(itMoSiHi);
    CMatrix* pS0 = FindResultMatrix(RM_S0);
    CMatrix* pSi = FindResultMatrix(RM_SI);
    if (!VCHECK(pS0 != nullptr, (std::string(sTag) + "-3").c_str()) ||
        !VCHECK(pSi != nullptr, (std::string(sTag) + "-4").c_str()))
        return;
    const int32_t nModels = static_cast<int32_t>(m_plModels.size());
    std::vector<int32_t> pcs, sams, tests, cents, valids;
    std::vector<float> s0;
    for (int32_t k = 1; k <= nModels; ++k) {
        const CModel& m = *m_plModels[size_t(k - 1)];
        pcs.push_back(m.GetNumPCsUsed());
        sams.push_back(m.GetNumUsedSam());
        tests.push_back(m.GetNumTestSam());
        cents.push_back(m.GetCenteringMethod());
        valids.push_back(m.GetValidationMethod());
        s0.push_back(pS0->GetValue(pS0->GetStartCol(), pS0->GetStartRow() + k - 1, pS0->GetStartPln()));
    }
    const int32_t nVar = GetNumUsedXVar();
    std::unique_ptr<CMatrix> pMembers = m_pMatrixBroker->MakeInstance(RM_MEMBERS, MDS_MEMORY);
    if (!pMembers)
        return;
    std::vector<float> limit(size_t(std::max(nModels, 1))), levlim(size_t(std::max(nModels, 1)));
    for (int32_t j = 1; j <= 6; ++j) {
        SIGLIMCLAS(limit.data(), levlim.data(), pcs.data(), nVar, sams.data(), tests.data(), nModels,
                   kSignifLevels[size_t(j - 1)] * 100.0f, s0.data(), cents.data(), valids.data());
        for (int32_t k = 1; k <= nModels; ++k) {
            CMatrix* pHi = FindResultMatrix(RM_HICLASS_FIRST + k - 1);
            if (!VCHECK(pHi != nullptr, (std::string(sTag) + "-5").c_str()))
                return;
            for (int32_t i = 1; i <= GetNumSam(); ++i) {
                const float si =
                    pSi->GetValue(pSi->GetStartCol() + i - 1, pSi->GetStartRow() + k - 1, pSi->GetStartPln());
                const int32_t nPC = std::clamp(pcs[size_t(k - 1)], 1, pHi->GetHeight());
                const float hi = pHi->GetValue(pHi->GetStartCol() + i - 1, pHi->GetStartRow() + nPC - 1,
                                               pHi->GetStartPln());
                float v;
                if (limit[size_t(k - 1)] == -1.0f)
                    v = -1.0f;
                else if (IsMiss(si))
                    v = fMissing;
                else
                    v = si <= limit[size_t(k - 1)] && hi <= levlim[size_t(k - 1)] ? 1.0f : 0.0f;
                pMembers->SetValue(v, pMembers->GetStartCol() + k - 1, pMembers->GetStartRow() + i - 1,
                                   pMembers->GetStartPln() + j - 1);
            }
        }
    }
    list.push_back(std::move(pMembers));
}

void RegisterModelResultClasses()
{
    RegisterFileableFactory(FTC_RES_PREDICTION, [] { return std::unique_ptr<CFIB>(new CResPredData); });
    RegisterFileableFactory(FTC_RES_CLASSIFICATION, [] { return std::unique_ptr<CFIB>(new CResClassData); });
}
