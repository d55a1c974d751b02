#pragma once
// What the two-way (StdAnalInfoManager.h) and three-way (Ana3DTasks.h) analysis information
// managers do alike: run their sheet and take its calculator as the run, answer and hand over the
// run's result, the save question and the user their log entries name.

#include <functional>
#include <memory>
#include <string>

class CAnaSheet;
class CResData;
class CResDataRun;
class CUser;

namespace anasheet {

/// Runs the sheet; its result flags go to nModifiedFlags. After OK `onOk` runs, then the sheet's
/// calculator (when it made one) becomes the run. The sheet's answer (1 OK).
int RunSheetForRun(CAnaSheet& sheet, int& nModifiedFlags, std::unique_ptr<CResDataRun>& run,
                   const std::function<void()>& onOk = {});
/// The run's calculator (null without a run).
CResData* RunResult(const std::unique_ptr<CResDataRun>& run);
/// Hands the run's calculator over and ends the run (null without one).
std::unique_ptr<CResData> ReleaseRunResult(std::unique_ptr<CResDataRun>& run);
/// "Do you want to save your <type> result?".
std::string SaveQuestion(const CResData* pResult);
/// The current user, or no user with no user logged in.
const CUser& LogUser();

} // namespace anasheet
