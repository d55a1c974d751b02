/*
 * Puts the model's stored transformations through two checks before a run, then hands their input
 * to the calculator. Missing data stops the run outright, while an unavailable scatter-correction
 * file is left to the user, so the caller must tell all three results apart.
 */
#include "setup/PretreatRun.h"

#include "matrix/Matrix.h"
#include "platform/UserHooks.h"
#include "results/ResModelData.h"
#include "setup/ModelSheet.h"
#include "setup/SheetStrings.h"

namespace pretreatrun {

EGo CheckPretreatRun(const CModelSheet& sheet, const CModel& model, const CSet& resultFileSet,
                     const CSet& pretreatVars, const std::string& sRun)
{
    std::string sName;
    if (FindFullSpectrumPretreatment(model, sName) && sheet.PretreatVarsHaveMissing(pretreatVars)) {
        SheetMessage("The selected pretreat var set contain missing data.\n Pretreatment '" + sName +
                         "' can not be performed on such vectors",
                     plat::MB_OK | plat::MB_ICONINFORMATION);
        return EGo::Stop;
    }
    std::string sMissing;
    // No missing file means a plain Go; sMissing is filled for the question below, and any answer
    // but Yes stops the run.
    if (!FindMissingScatterModelFile(model, resultFileSet, sMissing))
        return EGo::Go;
    if (SheetMessage("MSC/EMSC Model file not found in path:\n" + sMissing + "\n\nDo you want to continue " +
                         sRun + " without MSC/EMSC?",
                     plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
        return EGo::Stop;
    return EGo::GoWithoutMissingModels;
}

void SetPretreatInput(CResModelData& calc, const CModelSheet& sheet, const CSet& pretreatVars)
{
    // The whole table goes in, since pretreatVars picks its variables from it.
    calc.SetSkipPretreatment(false);
    calc.SetPretreatVarSet(pretreatVars);
    CMatrix full;
    sheet.GetFullDataMatrix(full);
    calc.SetPretreatMatrix(full);
}

} // namespace pretreatrun
