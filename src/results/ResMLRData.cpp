/*
 * Stores and describes a regression result together with an embedded model descriptor and keeps
 * the two in step. Saving and loading handle the base's part first, then the model's, within one
 * record. InitAnalysis fills the model from the base's data-set counts and ExitAnalysis gives it
 * the result's creation stamp. The model's segment count also goes into the matrix catalogue, so
 * it has to be set before CreateMatrixBroker is called.
 */
#include "results/ResMLRData.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "matrix/DimensionKinds.h"
#include "results/ResStatsData.h"
#include "store/KestStdFile.h"
#include "store/Record.h"
#include "store/SAQueue.h"
#include "store/User.h"

#include <cstdio>
#include <ctime>

namespace {

// First format number with the longer result image: a format 13 file has its model at 3012, a
// format 14 file at 16620.
constexpr int32_t FIRST_NEW_LAYOUT = 14;

} // namespace

CResMLRData::CResMLRData() = default;

CResMLRData::~CResMLRData() = default;

void CResMLRData::Initialize()
{
    CResData::Initialize();
    SetResultFileTypeCode(FTC_RES_MLR);
    m_Model.Initialize();
    m_Model.SetCalibrationMethod(CM_MLR);
    m_Model.SetNumPCs(0);
    m_Model.SetSuggestedNumPCs(0);
    m_Model.SetNumPCsUsed(0);
    m_Model.SetStartNoise(0);
    m_Model.SetSegmentSelection(SS_FULL);
    m_Model.SetCenteringMethod(MC_ORIGO);
}

int64_t CResMLRData::GetChunkSize(bool bOwnRecord) const
{
    // The base and the model are asked with false because their fixed images already lie inside
    // STRUCT_SIZE; counting them again would make the total too large.
    return (bOwnRecord ? STRUCT_SIZE : 0) + CResData::GetChunkSize(false) + m_Model.GetChunkSize(false);
}

void CResMLRData::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(AppChunk != nullptr, "AppChunk != NULL", "CResMLRData::MakeChunk-1"))
        return;
    if (!VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "CResMLRData::MakeChunk-2"))
        return;
    // A record passed in by the caller is filled in place. Otherwise the full 17,820 bytes are
    // allocated here, before the base's call, so that there is room for the model behind the
    // base's part.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    CResData::MakeChunk(AppChunk, ApSAQueue);
    // A local pointer is handed on, so *AppChunk keeps pointing at the start of the record while
    // the model writes from 16620.
    uint8_t* pModel = *AppChunk + CResData::STRUCT_SIZE;
    m_Model.MakeChunk(&pModel, ApSAQueue);
}

void CResMLRData::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(ApChunk != nullptr, "ApChunk != NULL", "CResMLRData::UseChunk-1"))
        return;
    if (!VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "CResMLRData::UseChunk-2"))
        return;
    CResData::UseChunk(ApChunk, ApSAQueue);
    const bool bOld = ApSAQueue->GetFormatNumber() < FIRST_NEW_LAYOUT;
    m_Model.UseChunk(ApChunk + (bOld ? OLD_MODEL_OFFSET : CResData::STRUCT_SIZE), ApSAQueue);
}

void CResMLRData::PostLoadFromFile(const std::string& sFileName)
{
    CResData::PostLoadFromFile(sFileName);
    m_Model.SetName(sFileName);
}

void CResMLRData::PreSaveToFile(const std::string& sFileName, CUser* pUser)
{
    CResData::PreSaveToFile(sFileName, pUser);
    m_Model.SetName(sFileName);
    // Without a user, the name and initials already in the stamp stay as they are; the time below
    // is set on every save.
    if (pUser) {
        m_Model.GetUserTime().SetUserName(pUser->GetName());
        m_Model.GetUserTime().SetUserInitials(pUser->GetInitials());
    }
    m_Model.GetUserTime().SetTime(static_cast<int64_t>(std::time(nullptr)));
}

const char* CResMLRData::ValidationMethodName(int32_t nMethod)
{
    switch (nMethod) {
    case VAL_METHOD_NONE:
        return "No Validation";
    case VAL_METHOD_LEVERAGE:
        return "Leverage Correction";
    case VAL_METHOD_TESTSET:
        return "Test Set";
    case VAL_METHOD_CROSS:
        return "Cross Validation";
    default:
        return "";
    }
}

void CResMLRData::BuildSpecificObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", "CResMLRData::BuildSpecificObjectInfo-1"))
        return;
    CResData::BuildSpecificObjectInfo(AplText);
    char line[128];
    // The labels are padded to 31 characters so that the value fields of the three lines start in
    // the same column.
    std::snprintf(line, sizeof line, "Number of Test Samples:        %4ld", long(m_Model.GetNumTestSam()));
    AplText->push_back(line);
    std::snprintf(line, sizeof line, "Number of Calibration Samples: %4ld", long(m_Model.GetNumCalSam()));
    AplText->push_back(line);
    AplText->push_back(std::string("Validation Method:             ") +
                       ValidationMethodName(m_Model.GetValidationMethod()));
    BuildDataSetInfo(AplText, false, false, false);
}

void CResMLRData::BuildDetailedObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", "CResMLRData::BuildDetailedObjectInfo-1"))
        return;
    CResData::BuildDetailedObjectInfo(AplText);
    BuildValidationInfo(AplText, m_Model.GetValidationMethod());
    BuildTextWarningsInfo(AplText);
}

void CResMLRData::InitAnalysis(CRawData* pRawData, const CSet& rSelectedSamSet, const CSet& rSelectedXVarSet,
                               const CSet& rSelectedYVarSet, const CSet& rKeepOutSamSet,
                               const CSet& rKeepOutXVarSet, const CSet& rKeepOutYVarSet,
                               const CSet& rKeepOutRefSamSet)
{
    CResData::InitAnalysis(pRawData, rSelectedSamSet, rSelectedXVarSet, rSelectedYVarSet, rKeepOutSamSet,
                           rKeepOutXVarSet, rKeepOutYVarSet, rKeepOutRefSamSet);
    // Relies on the base's set-up having run, since that supplies the counts copied here. The
    // settings below are then cleared, so values of an earlier run do not carry over; a segment
    // count set before this step is lost.
    CopyDataSetInfoToModel(m_Model);
    m_Model.SetNumPCs(0);
    m_Model.SetSuggestedNumPCs(0);
    m_Model.SetStartNoise(0);
    m_Model.SetSegmentSelection(0);
    m_Model.SetCenteringMethod(0);
    m_Model.SetNumCVS(0);
    m_Model.SetSegSelCatVarNo(0);
    m_Model.SetTestSetSelection(0);
}

bool CResMLRData::RunAnalysis()
{
    VCHECK_EXPR(GetMatrixBroker() != nullptr, "pMatrixBroker != NULL", "CResMLRData::RunAnalysis-1");
    return true;
}

void CResMLRData::ExitAnalysis(bool bSucceeded)
{
    CResData::ExitAnalysis(bSucceeded);
    // Replaces the whole stamp, user included. A later PreSaveToFile overwrites the time again,
    // and the user if one is given.
    m_Model.GetUserTime() = GetCreated();
}

std::unique_ptr<CMatrixBroker> CResMLRData::CreateMatrixBroker()
{
    auto p = std::make_unique<CMatrixBroker>(
        m_Model.GetValidationMethod(), GetNumSam(), 0, GetNumYVar(), GetNumMainXVar(), GetNumXVar(),
        GetNumLVar(), 0, 0, 0, 0, 0, m_Model.GetNumCVS(), 0, 0, 0, true, nullptr, MDS_SCRATCHFILE, false);
    p->RegisterMatrices();
    return p;
}

int32_t CResMLRData::GetDimSize(int32_t nDimKind)
{
    // Segments are counted by the model, with the same number that CreateMatrixBroker passes on,
    // so both must keep reading it from there.
    if (nDimKind == DK_SEGMENTS)
        return m_Model.GetNumCVS();
    return CResData::GetDimSize(nDimKind);
}

void RegisterMLRAndStatsResultClasses()
{
    RegisterFileableFactory(FTC_RES_MLR, [] { return std::unique_ptr<CFIB>(new CResMLRData); });
    RegisterFileableFactory(FTC_RES_STATISTICS, [] { return std::unique_ptr<CFIB>(new CResStatsData); });
}
