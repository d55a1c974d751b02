#include "editing/MSCCommand.h"

#include "datatable/RawData.h"
#include "matrix/SamProps.h"

namespace {

MSCDialogRunner& Runner()
{
    static MSCDialogRunner r;
    return r;
}

} // namespace

void SetMSCDialog(MSCDialogRunner runner)
{
    Runner() = std::move(runner);
}

const MSCDialogRunner* GetMSCDialog()
{
    return Runner() ? &Runner() : nullptr;
}

void ChooseMSCSets(SMSCRequest& q, const std::string& sSamSetName, const std::string& sVarSetName)
{
    auto find = [](const std::vector<std::string>& names, const std::vector<CSet>& members,
                   const std::string& s) {
        for (size_t i = 0; i < names.size() && i < members.size(); ++i)
            if (names[i] == s)
                return members[i];
        return CSet();
    };
    q.sSamSetName = sSamSetName;
    q.sVarSetName = sVarSetName;
    q.samSet = find(q.samSetNames, q.samSetMembers, sSamSetName);
    q.varSet = find(q.varSetNames, q.varSetMembers, sVarSetName);
}

CSet CollectTestSamples(const CRawData& table)
{
    CSet s;
    s.SetSetType(SET_ANYSAMS);
    for (int32_t i = 1; i <= table.GetNumSam(); ++i)
        if (const CSamProps* p = table.GetSamProps(i); p && p->GetTestSampleCode() == -1)
            s.Add(i);
    return s;
}

CSet TestSamplePositions(const SMSCRequest& q)
{
    return q.samSet.MembersToIndices(CSet::Intersection(q.testSams, q.samSet));
}

bool SetTestSamplePositions(SMSCRequest& q, const CSet& positions)
{
    if (!positions.IsEmpty() && (positions.GetMin() < 1 || positions.GetMax() > q.samSet.GetSize()))
        return false;
    // Test samples outside the chosen set are kept: the set may be chosen again.
    CSet kept;
    for (int32_t k = 1; k <= q.testSams.GetSize(); ++k)
        if (const int32_t n = q.testSams.GetMemberFromIndex(k); !q.samSet.HasMember(n))
            kept.Add(n);
    for (int32_t k = 1; k <= positions.GetSize(); ++k)
        kept.Add(q.samSet.GetMemberFromIndex(positions.GetMemberFromIndex(k)));
    kept.SetSetType(SET_ANYSAMS);
    q.testSams = kept;
    return true;
}

std::string CheckMSCRequest(const SMSCRequest& q)
{
    if (q.sSamSetName.empty() || q.samSet.IsEmpty())
        return "Please select or define a sample set";
    if (q.sVarSetName.empty() || q.varSet.IsEmpty())
        return "Please select or define a variable set";
    if (q.samSet.GetMin() < 1 || q.samSet.GetMax() > q.nNumSams)
        return "The sample set \"" + q.sSamSetName + "\" does not fit the table";
    if (q.varSet.GetMin() < 1 || q.varSet.GetMax() > q.nNumVars)
        return "The variable set \"" + q.sVarSetName + "\" does not fit the table";
    if (q.bUseModel)
        return q.sModelFile.empty() ? "Please enter the name of an MSC or EMSC model file" : "";
    if (q.varSet.GetSize() < 2)
        return "MSC needs at least 2 variables";
    if (!q.omitVars.IsEmpty() && (q.omitVars.GetMin() < 1 || q.omitVars.GetMax() > q.varSet.GetSize()))
        return "Omitted variables must lie between 1 and " + std::to_string(q.varSet.GetSize());
    if (q.varSet.GetSize() - q.omitVars.GetSize() < 2)
        return "At least 2 variables must be left after the omitted ones";
    const int32_t nModelSams = q.samSet.GetSize() - CSet::Intersection(q.testSams, q.samSet).GetSize();
    if (nModelSams < 2)
        return "At least 2 samples of the sample set must not be test samples";
    return "";
}
