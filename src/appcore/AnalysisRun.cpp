#include "appcore/AnalysisRun.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/ErrorMsg.h"
#include "datatable/Data.h"
#include "numeric/Msg.h"
#include "platform/UserHooks.h"

#include <algorithm>
#include <filesystem>

void CRunResult::Init3DAnalysis(CData*, CData*, const CSet&, const CSet&, const CSet&, const CSet&,
                                const CSet&, const CSet&, const CSet&, const CSet&, const CSet&)
{
    ReportAssertion("Init3DAnalysis", "CResData::Init3DAnalysis-1", __FILE__, __LINE__);
    throw CInternErrException();
}

void CRunResult::CopyModelEvents(CDataEventLog&)
{
    VCHECK_EXPR(false, "pModel != NULL", "CAppCore::DoAnalysis-3");
}

void CAnalInfoManager::PostExitAnalysis()
{
    if (!m_bViewResult && m_nRunStatus != 0)
        m_bResultSaved = SaveResultToFile();
}

int CAnalInfoManager::GetResultFileVersion()
{
    CRunResult* pRes = GetResData();
    return pRes && pRes->GetModelSize() == 3 ? 20 : 16;
}

bool CAnalInfoManager::SaveResultToFile()
{
    if (!VCHECK(m_pRawData != nullptr, "CAnalInfoManager::SaveResultToFile-1"))
        return false;
    CRunResult* pRes = GetResData();
    if (!pRes || !pAppCore)
        return false;
    for (;;) {
        if (ExclamationMsg("%s", AskSaveResult().c_str()) != plat::IDYES)
            return false;
        CData& data = pRes->GetResultData();
        data.SetCreator(pAppCore->GetCreatorProgram(), pAppCore->GetCreatorVersion(),
                        pAppCore->GetCreatorFlag());
        const int32_t code = pRes->GetFileTypeCode();
        std::string ext;
        FTC2EXT(code, ext);
        const std::string name = pAppCore->GetNewDocTitle(code) + ext;
        std::string folder = m_pRawData->GetFileDirectory();
        if (folder.empty()) {
            std::error_code ec;
            folder = std::filesystem::current_path(ec).string() + "/";
        }
        std::string chosen;
        if (!pAppCore->RunSaveResultDialog(name, folder, chosen))
            return false;
        if (chosen.empty())
            continue;
        try {
            int version = GetResultFileVersion();
            if (code == FTC_RES_MSC)
                version = std::max(version, 17);
            else if (code == FTC_RES_EMSC)
                version = std::max(version, 19);
            data.SetFormatNumber(version);
            CUser* pUser = pAppCore->IsNoUserLogin() ? nullptr : pAppCore->GetCurUser();
            data.SaveToFile(chosen, nullptr, pUser, true);
            return true;
        } catch (const CFileException& e) {
            ReportCaughtException("Unable to save result file", e);
        }
    }
}
