/*
 * Takes a calibration result from its file to an export and shows it to the engine as model 1 of a
 * record. ExportModelFromResultFile loads the result and lends it to a callback,
 * CResModelExportData presents a lent result as the open model, and CExportModelScope makes that
 * record current while an export runs. MakeExportModel and MakeModelImage turn the result's
 * descriptor into bytes. The result is borrowed throughout the record, although the base class
 * keeps its open model in an owning pointer.
 */
#include "impexp/ResModelExport.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "engine/EngineHost.h"
#include "results/ResMLRData.h"
#include "results/ResPxxData.h"
#include "store/KestStdFile.h"
#include "store/Record.h"
#include "store/SAQueue.h"

#include <cstring>
#include <filesystem>

namespace {

IModelExportHost* g_pHost = nullptr;

} // namespace

CResModelExportData::CResModelExportData(CResData* pExportModel) : m_pExportModel(pExportModel)
{
    VCHECK_EXPR(pExportModel != nullptr, "ApExportModel != NULL",
                "CResModelExportData::CResModelExportData-1");
}

CResModelExportData::~CResModelExportData()
{
    // The exported result is borrowed: never let the base delete it.
    if (m_nCurrentModelNo == 1)
        (void)m_pCurrentModel.release();
}

void CResModelExportData::OpenModel(int32_t nModNo)
{
    // Resetting an occupied pointer would delete the model it holds, which for model 1 is the
    // borrowed result.
    if (!VCHECK_EXPR(m_pCurrentModel == nullptr, "pCurrentModel == NULL", "CResModelExportData::OpenModel-1"))
        throw CInternErrException();
    if (nModNo != 1) {
        CResModelData::OpenModel(nModNo);
        return;
    }
    if (!VCHECK_EXPR(m_pExportModel != nullptr, "m_pExportModel != NULL", "CResModelExportData::OpenModel-2"))
        throw CInternErrException();
    // From here an owning pointer holds an object this class does not own. The number 1 marks that
    // state, and both CloseModel and the destructor release the pointer when they see it.
    m_pCurrentModel.reset(m_pExportModel);
    m_nCurrentModelNo = 1;
}

void CResModelExportData::CloseModel()
{
    if (m_nCurrentModelNo != 1) {
        CResModelData::CloseModel();
        return;
    }
    (void)m_pCurrentModel.release();
    // With the number no longer 1, the destructor leaves the pointer to the base again.
    m_nCurrentModelNo = -1;
}

IModelExportHost* InstallModelExportHost(IModelExportHost* pHost)
{
    IModelExportHost* old = g_pHost;
    g_pHost = pHost;
    return old;
}

// The host is copied into the scope, so construction and destruction address the same one even if
// another is installed in between. If InitExportModel throws, the destructor does not run and
// ExitExportModel is not called. The record must outlive the scope.
CExportModelScope::CExportModelScope(CResModelExportData& record, const CSet& transSet) : m_pHost(g_pHost)
{
    if (m_pHost) {
        m_pHost->InitExportModel(record, transSet);
        return;
    }
    m_pRun = std::make_unique<CEngineRun>(&record);
    std::vector<int32_t> members;
    transSet.FillArray(members);
    m_pRun->m_exportVarSet = members;
}

CExportModelScope::~CExportModelScope()
{
    if (m_pHost)
        m_pHost->ExitExportModel();
}

bool IsExportableModel(const CResData* pRes)
{
    if (!pRes)
        return false;
    // The type code and the actual class must agree; a PCA code on an object that is not a
    // CResPxxData gives false.
    switch (pRes->GetFileTypeCode()) {
    case FTC_RES_PCA:
    case FTC_RES_PCR:
    case FTC_RES_PLS1:
    case FTC_RES_PLS2:
        return dynamic_cast<const CResPxxData*>(pRes) != nullptr;
    case FTC_RES_MLR:
        return dynamic_cast<const CResMLRData*>(pRes) != nullptr;
    default:
        return false;
    }
}

// Goes by the class alone and does not look at the type code, unlike IsExportableModel.
std::unique_ptr<CModel> MakeExportModel(CResData& res)
{
    const CModel* pEmbedded = nullptr;
    if (auto* p = dynamic_cast<CResPxxData*>(&res))
        pEmbedded = &p->GetModel();
    else if (auto* m = dynamic_cast<CResMLRData*>(&res))
        pEmbedded = &m->GetModel();
    if (!pEmbedded)
        return nullptr;
    auto model = std::make_unique<CModel>();
    model->SetFromResult(res, *pEmbedded);
    return model;
}

std::vector<uint8_t> MakeModelImage(CModel& model)
{
    CSAQueue q(MDS_SCRATCHFILE, 999);
    uint8_t* p = nullptr;
    model.MakeChunk(&p, &q);
    // Frees the block on return, also when allocating the image throws.
    const rec::ChunkPtr owned(p); // a C-heap block (rec::AllocZeroed)
    std::vector<uint8_t> image(static_cast<size_t>(CModel::STRUCT_SIZE), 0);
    // Copies STRUCT_SIZE bytes, so the chunk must be at least that long. Without a chunk the image
    // stays all zeros at full size.
    if (p)
        std::memcpy(image.data(), p, image.size());
    return image;
}

int ExportModelFromResultFile(const char* fileName, const std::function<int(CResData*)>& exportFn)
{
    try {
        const std::string path = fileName ? fileName : "";
        std::error_code ec;
        // With the error code argument the test does not throw, so a path that cannot be examined
        // is reported as not found.
        if (path.empty() || !std::filesystem::is_regular_file(path, ec))
            throw CExtFileException(plat::CFileException::fileNotFound, path);
        const int32_t code = CKestStdFile::GetFileTypeCode(path);
        std::unique_ptr<CFIB> obj = IsResultFileType(code) ? CQORAStdFile::NewFileableObject(code) : nullptr;
        auto* pRes = dynamic_cast<CResData*>(obj.get());
        if (!pRes)
            throw CExtFileException(FE_NOT_RESULT_DATA_FILE, path);
        pRes->Initialize();
        pRes->FastLoadFromFile(path.c_str(), MDS_MEMORY, true, false, false);
        // The result belongs to obj and is deleted on return, so the callback must not keep the
        // pointer.
        return exportFn(pRes);
    } catch (const CInternErrException&) {
        // Internal errors go on to the caller unreported; other standard exceptions are reported
        // and become 3001.
        throw;
    } catch (const std::exception& e) {
        ReportCaughtException("Unable to export model", e);
        return 3001;
    }
}
