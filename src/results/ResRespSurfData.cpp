#include "results/ResRespSurfData.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Codes.h"
#include "matrix/DimensionKinds.h"
#include "results/ResAnOfEffData.h"
#include "store/Record.h"
#include "store/SAQueue.h"

#include <cstdio>

namespace {

constexpr int32_t FIRST_NEW_LAYOUT = 14;

} // namespace

std::string RSModelType2Str(int32_t nType)
{
    if (nType < RSMT_LINEAR || nType > RSMT_CUSTOMIZED)
        return std::to_string(nType);
    std::string s;
    return RSModel2Str(nType, s);
}

std::string OptValueType2Str(int32_t nType)
{
    std::string s;
    return OptimumType2Str(nType, s);
}

CResRespSurfData::CResRespSurfData() = default;

CResRespSurfData::~CResRespSurfData() = default;

void CResRespSurfData::Initialize()
{
    CResData::Initialize();
    SetResultFileTypeCode(FTC_RES_RESPONSE_SURFACE);
}

int64_t CResRespSurfData::GetChunkSize(bool bOwnRecord) const
{
    return CResData::GetChunkSize(false) + (bOwnRecord ? STRUCT_SIZE : 0);
}

void CResRespSurfData::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(AppChunk != nullptr, "AppChunk != NULL", "CResRespSurfData::MakeChunk-1"))
        return;
    if (!VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "CResRespSurfData::MakeChunk-2"))
        return;
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    CResData::MakeChunk(AppChunk, ApSAQueue);
    for (int32_t i = 0; i < NUM_FIELDS; ++i)
        rec::PutI32(*AppChunk, size_t(CResData::STRUCT_SIZE + 4 * i), m_an[size_t(i)]);
}

void CResRespSurfData::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(ApChunk != nullptr, "ApChunk != NULL", "CResRespSurfData::UseChunk-1"))
        return;
    if (!VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "CResRespSurfData::UseChunk-2"))
        return;
    CResData::UseChunk(ApChunk, ApSAQueue);
    const int32_t off =
        ApSAQueue->GetFormatNumber() < FIRST_NEW_LAYOUT ? OLD_FIELDS_OFFSET : CResData::STRUCT_SIZE;
    for (int32_t i = 0; i < NUM_FIELDS; ++i)
        m_an[size_t(i)] = rec::GetI32(ApChunk, size_t(off + 4 * i));
}

void CResRespSurfData::BuildSpecificObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", "CResRespSurfData::BuildSpecificObjectInfo-1"))
        return;
    CResData::BuildSpecificObjectInfo(AplText);
    AplText->push_back("Model Type: " + RSModelType2Str(GetModelType()));
    BuildDataSetInfo(AplText, false, false, false);
    AplText->push_back(" ");
    AplText->push_back("Preferred Optimums:");
    AplText->push_back(" ");
    char line[160];
    for (int32_t n = 1; n <= GetNumYVar(); ++n) {
        const COptimumValue v = GetOptValue(n);
        const std::string type = OptValueType2Str(v.GetOptValueType());
        if (v.GetOptValueType() == 3)
            std::snprintf(line, sizeof line, "   #%ld: %s %5.3f", long(n), type.c_str(),
                          double(v.GetOptValue()));
        else if (v.GetOptValueType() == 4)
            std::snprintf(line, sizeof line, "   #%ld: %s %5.0f", long(n), type.c_str(),
                          double(v.GetOptValue()));
        else
            std::snprintf(line, sizeof line, "   #%ld: %s", long(n), type.c_str());
        AplText->push_back(line);
    }
}

void CResRespSurfData::BuildDetailedObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", "CResRespSurfData::BuildDetailedObjectInfo-1"))
        return;
    CResData::BuildDetailedObjectInfo(AplText);
    BuildTextWarningsInfo(AplText);
}

bool CResRespSurfData::RunAnalysis()
{
    VCHECK_EXPR(GetMatrixBroker() != nullptr, "pMatrixBroker != NULL", "CResRespSurfData::RunAnalysis-1");
    return true;
}

std::unique_ptr<CMatrixBroker> CResRespSurfData::CreateMatrixBroker()
{
    auto p =
        std::make_unique<CMatrixBroker>(0, GetNumSam(), GetDataSetInfo().GetNumRefSamReplicates(),
                                        GetNumYVar(), GetNumMainXVar(), GetNumXVar(), GetNumLVar(), 0, 0, 0,
                                        0, 0, 0, GetNumEVs(), 0, 0, true, nullptr, MDS_SCRATCHFILE, false);
    p->RegisterMatrices();
    return p;
}

int32_t CResRespSurfData::GetDimSize(int32_t nDimKind)
{
    if (nDimKind == DK_PCS)
        return GetNumPCs();
    if (nDimKind == DK_EIGENVALUES)
        return GetNumEVs();
    return CResData::GetDimSize(nDimKind);
}

int32_t CResRespSurfData::GetOldImageTermMode()
{
    SetModelType(RSMT_CUSTOMIZED);
    return 2;
}

void CResRespSurfData::SetOptValue(int32_t AnYVarNo, const COptimumValue& value)
{
    SetResultOptValue(*this, AnYVarNo, value, "CResRespSurfData::SetOptValue-1");
}

COptimumValue CResRespSurfData::GetOptValue(int32_t AnYVarNo) const
{
    return GetResultOptValue(*this, AnYVarNo, "CResRespSurfData::GetOptValue-1");
}
