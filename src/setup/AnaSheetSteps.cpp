/*
 * Stateless helpers for the analysis sheets that give results back through reference parameters,
 * which keep their old value on each path that doesn't assign them, so callers initialise them
 * first.
 */
#include "setup/AnaSheetSteps.h"

#include "appcore/AppCore.h"
#include "platform/UserHooks.h"
#include "setup/SheetStrings.h"
#include "store/UserDefs.h"

namespace anasheet {

std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

const CSet* SetAt(const CSetList& list, int32_t nPos)
{
    // Tested before the cast: place 0 would turn into -1 and then into a huge unsigned index.
    if (nPos < 1 || nPos > static_cast<int32_t>(list.size()))
        return nullptr;
    return list[static_cast<size_t>(nPos - 1)].get();
}

void ContextDirs(CDirectory*& pRuntime, CDirectory*& pUser)
{
    if (pAppCore) {
        pRuntime = pAppCore->GetRunTimeContextDir();
        if (CUserDefs* pDefs = pAppCore->GetCurUserDefs())
            pUser = &pDefs->GetContextDir();
    }
}

bool RunSetEditorGuarded(const SSetEditorRequest& request, SSetEditorAnswer& answer)
{
    try {
        return RunSetEditorDialog(request, answer);
    } catch (...) {
        ReportScopeFailure("Unable to launch set editor", std::current_exception());
        return false;
    }
}

int ParseKeepOut(const std::string& sText, const CSet& set, CSet& keptOut, bool bTell,
                 std::optional<std::string>& rsFixed)
{
    if (sText.empty()) {
        keptOut = CSet();
        return 1;
    }
    // The text must pass this test before a set is built from it; the range test below then works
    // on parsed numbers.
    if (!CSet::IsValid(sText)) {
        if (bTell)
            SheetMessage("Syntax error:\n" + sText, plat::MB_OK | plat::MB_ICONINFORMATION);
        return 0;
    }
    const CSet indices(sText);
    const int32_t nSize = set.GetSize();
    if (indices.GetMin() < 1 || indices.GetMax() > nSize) {
        if (bTell &&
            SheetMessage(
                "One or more of the members are not found in the set.\nKeep Out of Calculation counts "
                "positions within the selected set: 1 to " +
                    std::to_string(nSize) + ".\nOk to remove this/these member(s) from the selection ?",
                plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION) == plat::IDOK) {
            // For a set of 5 members, "2,4,9" is cut to 2 and 4. The answer is still 0 and keptOut
            // stays untouched, so the shortened text takes effect only when it is parsed in turn.
            const CSet kept = nSize > 0 ? CSet::Intersection(indices, CSet(1, nSize)) : CSet();
            rsFixed = kept.GetIntervalString(-1);
        }
        return 0;
    }
    // Positions become members here: in the set 3,5,8 the text "1,3" keeps out 3 and 8.
    keptOut = set.IndicesToMembers(indices);
    return 1;
}

} // namespace anasheet
