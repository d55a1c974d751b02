/*
 * Holds the steps by which a manager turns a sheet's calculator into a run and later gives the
 * result away, passing ownership from sheet to run to caller.
 */
#include "setup/ManagerSteps.h"

#include "appcore/AppCore.h"
#include "appcore/ResDataRun.h"
#include "base/CodeTexts.h"
#include "results/ResData.h"
#include "setup/AnaSheet.h"
#include "store/User.h"

namespace anasheet {

int RunSheetForRun(CAnaSheet& sheet, int& nModifiedFlags, std::unique_ptr<CResDataRun>& run,
                   const std::function<void()>& onOk)
{
    const int nResult = sheet.DoModal();
    // Copied whatever the answer, so a cancelled sheet changes the caller's flags too.
    nModifiedFlags = sheet.GetResultFlags();
    if (nResult == 1) {
        // Runs while the sheet still owns its calculator.
        if (onOk)
            onOk();
        if (std::unique_ptr<CResData> pCalc = sheet.ReleaseCalculator())
            run = std::make_unique<CResDataRun>(std::move(pCalc));
    }
    return nResult;
}

CResData* RunResult(const std::unique_ptr<CResDataRun>& run)
{
    return run ? &run->GetCalculator() : nullptr;
}

std::unique_ptr<CResData> ReleaseRunResult(std::unique_ptr<CResDataRun>& run)
{
    if (!run)
        return nullptr;
    // Must come before the reset, which destroys the run.
    std::unique_ptr<CResData> p = run->ReleaseCalculator();
    run.reset();
    return p;
}

std::string SaveQuestion(const CResData* pResult)
{
    std::string sType;
    if (pResult)
        FTC2Str(pResult->GetFileTypeCode(), sType);
    return "Do you want to save your " + sType + " result?";
}

const CUser& LogUser()
{
    // Static, so the returned reference stays valid.
    static const CUser kNoUser;
    const CUser* pUser = pAppCore && !pAppCore->IsNoUserLogin() ? pAppCore->GetCurUser() : nullptr;
    return pUser ? *pUser : kNoUser;
}

} // namespace anasheet
