/*
 * Answers three-way questions about a scope by testing its concrete class at run time, so callers
 * can hold a plain CScopeInfo. A scope that fails the cast gets a neutral answer: zero, null, the
 * ordinary variable set, or a setter that does nothing. Variable names take a longer path, through
 * the scope's own interaction-term naming.
 */
#include "scopes/SetEditorScope.h"

#include "scopes/Scope3DInfo.h"
#include "sets/InteractionTermSet.h"

#include <algorithm>

bool IsRaw3DScope(const CScopeInfo& scope)
{
    return dynamic_cast<const CRaw3DDataScopeInfo*>(&scope) != nullptr;
}

int32_t ScopeNumPriVars(const CScopeInfo& scope)
{
    return scope.GetNumPriVars();
}

int32_t ScopeNumSecVars(const CScopeInfo& scope)
{
    // The three-way data-table scope counts its secondary variables as its columns.
    return IsRaw3DScope(scope) ? scope.GetMaxCol() : scope.GetNumSecVars();
}

int32_t ScopeNumYVars(const CScopeInfo& scope)
{
    const auto* s = dynamic_cast<const CRaw3DDataScopeInfo*>(&scope);
    return s ? s->GetNumYVars() : 0;
}

CSetList* ScopeYVarSets(CScopeInfo& scope)
{
    auto* s = dynamic_cast<CRaw3DDataScopeInfo*>(&scope);
    // Both conditions matter: without a Y table the result is null even for a three-way data-table
    // scope. Otherwise the pointer leads to the scope's own list, so changes made through it
    // change the scope.
    return s && s->GetRawYData() ? &s->GetYVarSets() : nullptr;
}

CSet* ScopeYVarSet(CScopeInfo& scope, const std::string& sName)
{
    auto* s = dynamic_cast<CRaw3DDataScopeInfo*>(&scope);
    return s && s->GetRawYData() ? s->GetYVarSet(sName) : nullptr;
}

CSet* ScopePriVarSet(CScopeInfo& scope, const std::string& sName)
{
    if (auto* s = dynamic_cast<CScope3DInfo*>(&scope))
        return s->GetPriVarSet(sName);
    return scope.GetVarSet(sName);
}

int32_t ScopeDefPriXVarSet(const CScopeInfo& scope)
{
    const auto* s = dynamic_cast<const CScope3DInfo*>(&scope);
    return s ? s->GetDefPriXVarSet() : 0;
}

// Ignored without notice by a scope that is not a CScope3DInfo; reading the default back then
// still gives 0.
void ScopeSetDefPriXVarSet(CScopeInfo& scope, int32_t n)
{
    if (auto* s = dynamic_cast<CScope3DInfo*>(&scope))
        s->SetDefPriXVarSet(n);
}

std::vector<std::string> ScopeVarNames(CScopeInfo& scope, const CSet& vars)
{
    // The scope names variables only within model terms: the squares of each member, "**2" cut.
    std::vector<int32_t> members;
    vars.FillArray(members);
    std::vector<std::string> names;
    names.reserve(members.size());
    // Members go in blocks of at most MAXNUM_INTSQU_MAINVARS; one member over the limit means a
    // second pass with a single variable.
    for (size_t at = 0; at < members.size(); at += MAXNUM_INTSQU_MAINVARS) {
        const size_t n = std::min<size_t>(MAXNUM_INTSQU_MAINVARS, members.size() - at);
        CSet chunk;
        for (size_t i = 0; i < n; ++i)
            chunk.Add(members[at + i]);
        CInteractionTermSet terms;
        // Terms number the variables by place in the block, 1 to n, not by their number in the
        // scope.
        terms.Initialize(CSet(1, static_cast<int32_t>(n)), static_cast<int32_t>(n));
        for (int32_t k = 1; k <= static_cast<int32_t>(n); ++k)
            terms.AddSquareTerm(k);
        const CStringArrayPtr list = scope.BuildInteractionNameList(chunk, terms, -1, -1);
        for (size_t i = 0; i < n; ++i) {
            std::string s = list && i < list->size() ? (*list)[i] : std::string();
            // "Temp**2" becomes "Temp". An empty or missing name falls back to the member's
            // number, so the result has one entry per member.
            if (s.size() >= 3 && s.compare(s.size() - 3, 3, "**2") == 0)
                s.resize(s.size() - 3);
            names.push_back(s.empty() ? std::to_string(members[at + i]) : s);
        }
    }
    return names;
}
