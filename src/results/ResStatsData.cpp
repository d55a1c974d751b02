#include "results/ResStatsData.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "matrix/DimensionKinds.h"
#include "store/Record.h"
#include "store/SAQueue.h"

#include <string>

namespace {

constexpr int32_t FIRST_NEW_LAYOUT = 14;

} // namespace

CResStatsData::CResStatsData() = default;

CResStatsData::~CResStatsData() = default;

void CResStatsData::Initialize()
{
    CResData::Initialize();
    SetResultFileTypeCode(FTC_RES_STATISTICS);
}

int64_t CResStatsData::GetChunkSize(bool bOwnRecord) const
{
    return CResData::GetChunkSize(false) + (bOwnRecord ? STRUCT_SIZE : 0);
}

void CResStatsData::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(AppChunk != nullptr, "AppChunk != NULL", "CResStatsData::MakeChunk-1"))
        return;
    if (!VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "CResStatsData::MakeChunk-2"))
        return;
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    CResData::MakeChunk(AppChunk, ApSAQueue);
    uint8_t* p = *AppChunk;
    rec::PutI32(p, CResData::STRUCT_SIZE + 0, m_nSubgroupFlag);
    rec::PutI32(p, CResData::STRUCT_SIZE + 4, m_nReserved1);
    rec::PutI32(p, CResData::STRUCT_SIZE + 8, m_nReserved2);
    rec::PutI32(p, CResData::STRUCT_SIZE + 12, m_nNumGroups);
}

void CResStatsData::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(ApChunk != nullptr, "ApChunk != NULL", "CResStatsData::UseChunk-1"))
        return;
    if (!VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "CResStatsData::UseChunk-2"))
        return;
    CResData::UseChunk(ApChunk, ApSAQueue);
    const int32_t off =
        ApSAQueue->GetFormatNumber() < FIRST_NEW_LAYOUT ? OLD_FIELDS_OFFSET : CResData::STRUCT_SIZE;
    m_nSubgroupFlag = rec::GetI32(ApChunk, off + 0);
    m_nReserved1 = rec::GetI32(ApChunk, off + 4);
    m_nReserved2 = rec::GetI32(ApChunk, off + 8);
    m_nNumGroups = rec::GetI32(ApChunk, off + 12);
}

void CResStatsData::BuildSpecificObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", "CRawStatsData::BuildSpecificObjectInfo-1"))
        return;
    CResData::BuildSpecificObjectInfo(AplText);
    BuildDataSetInfo(AplText, false, false, false);
}

void CResStatsData::BuildDetailedObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", "CResStatsData::BuildDetailedObjectInfo-1"))
        return;
    CResData::BuildDetailedObjectInfo(AplText);
}

bool CResStatsData::RunAnalysis()
{
    VCHECK_EXPR(GetMatrixBroker() != nullptr, "pMatrixBroker != NULL", "CResStatsData::RunAnalysis-1");
    return true;
}

std::unique_ptr<CMatrixBroker> CResStatsData::CreateMatrixBroker()
{
    auto p = std::make_unique<CMatrixBroker>(0, GetNumSam(), 0, GetNumYVar(), GetNumMainXVar(), GetNumXVar(),
                                             GetNumLVar(), 0, 0, 0, 0, 0, 0, 0, m_nNumGroups, 0, false,
                                             nullptr, MDS_SCRATCHFILE, false);
    p->RegisterMatrices();
    return p;
}

int32_t CResStatsData::GetDimSize(int32_t nDimKind)
{
    if (nDimKind == DK_GROUPS)
        return m_nNumGroups;
    return CResData::GetDimSize(nDimKind);
}

std::unique_ptr<CMatrix> CResStatsData::CreateResultMatrix(int32_t nID)
{
    std::unique_ptr<CMatrix> p = CResData::CreateResultMatrix(nID);
    if (!p) {
        const std::string tag = "CResStatsData::CreateResultMatrix(" + std::to_string(nID) + ")-1";
        VCHECK_EXPR(false, "pMatrix != NULL", tag.c_str());
        return p;
    }
    if (p->GetColKind() == DK_GROUPS)
        SetGroupVectorNames(&p->GetColNames());
    if (p->GetRowKind() == DK_GROUPS)
        SetGroupVectorNames(&p->GetRowNames());
    if (p->GetPlnKind() == DK_GROUPS)
        SetGroupVectorNames(&p->GetPlnNames());
    return p;
}

void CResStatsData::SetGroupVectorNames(CNameList* ApVecNames)
{
    VCHECK_EXPR(ApVecNames != nullptr, "ApVecNames != NULL", "CResStatsData::SetGroupVectorNames-1");
}
