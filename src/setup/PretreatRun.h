#pragma once
// What the prediction and classification sheets do alike on OK when a run re-applies a model's
// transformations to the pretreatment variables of page 3: the checks of those variables and of
// the model's scatter-correction model files, and the pretreatment input of the calculator.

#include <string>

class CModel;
class CModelSheet;
class CResModelData;
class CSet;

namespace pretreatrun {

/// What the run is to do after the checks.
enum class EGo {
    Stop,                  ///< the user was told, or chose not to go on
    Go,                    ///< every check passed
    GoWithoutMissingModels ///< the user agreed to go on without the unreadable MSC/EMSC steps
};

/// The checks before the run (sRun "Classification", "Prediction"): a whole-vector pretreatment
/// of the model refuses pretreatment variables that miss a value of a used sample (the user is
/// told); an MSC or EMSC step whose model file is missing (looked up with `resultFileSet`, as
/// FindMissingScatterModelFile does) asks whether the run goes on without MSC/EMSC.
EGo CheckPretreatRun(const CModelSheet& sheet, const CModel& model, const CSet& resultFileSet,
                     const CSet& pretreatVars, const std::string& sRun);

/// The calculator re-applies the pretreatments to `pretreatVars` of a copy of the table's whole
/// data matrix.
void SetPretreatInput(CResModelData& calc, const CModelSheet& sheet, const CSet& pretreatVars);

} // namespace pretreatrun
