#pragma once
// The request that Modify > Transform > MSC/EMSC hands its dialog: the document's sets to choose
// from, the table's test samples, and the answers the run is built from. The checks of OK are
// here, so that every form of the dialog refuses the same input.

#include "sets/Set.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CRawData;

struct SMSCRequest {
    // --- what the dialog offers ---
    std::vector<std::string> samSetNames, varSetNames;
    std::vector<CSet> samSetMembers, varSetMembers; ///< the members of each offered set
    int32_t nNumSams = 0, nNumVars = 0;             ///< the table's size
    // --- the answers (preset by the command) ---
    std::string sSamSetName, sVarSetName;
    CSet samSet, varSet; ///< the chosen sets' members, filled by the form from the names
    /// The test samples as table sample numbers (preset: the rows coded -1).
    CSet testSams;
    /// 0 Full MSC, 1 Common offset, 2 Common amplification.
    int32_t nFunction = 0;
    /// True: apply the model file `sModelFile` instead of computing a new model.
    bool bUseModel = false;
    std::string sModelFile;
    /// Omitted variables as positions within the variable set.
    CSet omitVars;
};
using MSCDialogRunner = std::function<bool(SMSCRequest&)>;
void SetMSCDialog(MSCDialogRunner runner);
/// The installed form, or null.
const MSCDialogRunner* GetMSCDialog();

/// Chooses the sets by name: names and members (empty for a name not offered).
void ChooseMSCSets(SMSCRequest& q, const std::string& sSamSetName, const std::string& sVarSetName);
/// The numbers of the rows whose sample properties carry the test-sample code -1, ascending.
CSet CollectTestSamples(const CRawData& table);
/// The test samples that lie in the sample set, as positions within it (what the dialog's
/// "Test sam&ples:" field shows).
CSet TestSamplePositions(const SMSCRequest& q);
/// Takes positions within the sample set back as table sample numbers; false (and nothing
/// changed) for a position outside the set.
bool SetTestSamplePositions(SMSCRequest& q, const CSet& positions);
/// The refusal of OK, or "" when the answers may run. The sets must be chosen and lie in the
/// table, a new model needs two variables and two samples that are not test samples, omitted
/// variables must lie in the variable set and leave two, a model file must be named.
std::string CheckMSCRequest(const SMSCRequest& q);
