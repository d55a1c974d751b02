/*
 * Launches the grid selector and the set editor for a scope, and guards interval saving and the
 * creation of level sets with tagged checks. Each launcher fills a request, passes it to a runner
 * and catches whatever is thrown on the way, so a failed launch reaches the caller as false, like
 * a refusal. A failed check ends its function before the guarded call.
 */
#include "scopes/TableScope.h"

#include "base/Assert.h"
#include "matrix/VarProps.h"

namespace scope {

bool SelectInGrid(CScopeInfo& s, int32_t nOrientation, bool bMultiple, const CSet& candidates,
                  CSet& selection, const CSet* pExcluded, bool bVecNumbers,
                  const std::function<bool(SGridSelectRequest&)>& prepare)
{
    try {
        SGridSelectRequest r;
        // prepare runs before the assignments below, so whatever it writes to the fields set there
        // is overwritten.
        if (!prepare(r))
            return false;
        r.pScope = &s;
        r.nCandidateSetType = candidates.GetSetType();
        r.nOrientation = nOrientation;
        r.bMultiple = bMultiple;
        r.pCandidates = &candidates;
        r.pExcluded = pExcluded;
        r.bVecNumbers = bVecNumbers;
        r.pParentWindow = s.GetParentWindow();
        return RunGridSelector(r, selection);
    } catch (...) {
        ReportScopeFailure("Unable to launch editor dialog", std::current_exception());
        return false;
    }
}

bool EditSets(CScopeInfo& s, int32_t nDefaultSetType, std::string& rsSetName, const bool* pbYVarSets)
{
    try {
        SSetEditorRequest r;
        r.pScope = &s;
        r.nDefaultSetType = nDefaultSetType;
        r.sDefaultSetName = rsSetName;
        if (pbYVarSets)
            r.bYVarSetsEnabled = *pbYVarSets;
        r.pParentWindow = s.GetParentWindow();
        SSetEditorAnswer a;
        if (!RunSetEditorDialog(r, a))
            return false;
        // The name goes back only after the editor was accepted; on cancel the caller's text stays
        // as it was.
        rsSetName = a.sChosenSetName;
        return true;
    } catch (...) {
        ReportScopeFailure("Unable to launch set editor", std::current_exception());
        return false;
    }
}

bool CanSaveInterval(const char* AsSetInterval, const char* sTag)
{
    if (!VCHECK_EXPR(AsSetInterval != nullptr, "AsSetInterval != NULL", sTag))
        return false;
    return IntervalFits(AsSetInterval);
}

void CreateLevelSets(CRawData& table, int32_t nCatVarNo, int32_t nMax, const char* sBoundText,
                     const std::string& sClass)
{
    const std::string sTag = sClass + "::CreateSamSetsFromCatVarLevels-";
    if (!VCHECK_EXPR(nCatVarNo >= 1, "AnCatVarNo >= 1", (sTag + "1").c_str()))
        return;
    if (!VCHECK_EXPR(nCatVarNo <= nMax, sBoundText, (sTag + "2").c_str()))
        return;
    // The column number is 1-based and the list 0-based: column 3 is element 2. Both bounds must
    // be checked before this line indexes the list.
    const CVarProps& var = *table.GetVarPropsList()[static_cast<size_t>(nCatVarNo) - 1];
    if (!VCHECK_EXPR(var.IsCategoryVar(), "CatVar.IsCategoryVar()", (sTag + "4").c_str()))
        return;
    AppendLevelSets(table, nCatVarNo, table.GetSamSets());
}

} // namespace scope
