#pragma once
// What the set dialogs ask of a scope beyond the common interface: the three-way operations,
// answered by the three-way scopes, by an editor scope over a three-way table, or (as none) by a
// two-way scope.

#include "datatable/RawData.h"

#include <cstdint>
#include <string>
#include <vector>

class CScopeInfo;
class CSet;

/// The scope is a three-way data-table scope.
bool IsRaw3DScope(const CScopeInfo& scope);
/// The numbers of primary and secondary variables of a three-way table; 0 for a two-way scope.
int32_t ScopeNumPriVars(const CScopeInfo& scope);
int32_t ScopeNumSecVars(const CScopeInfo& scope);
/// The number of Y variables of a three-way data-table scope; 0 for any other.
int32_t ScopeNumYVars(const CScopeInfo& scope);
/// The Y-variable sets of a three-way data-table scope with a Y table; null for any other.
CSetList* ScopeYVarSets(CScopeInfo& scope);
CSet* ScopeYVarSet(CScopeInfo& scope, const std::string& sName);
/// The primary-variable set of that name (a three-way scope's look-up, else the variable set).
CSet* ScopePriVarSet(CScopeInfo& scope, const std::string& sName);
/// The default primary X-variable set of a three-way scope; 0 for any other.
int32_t ScopeDefPriXVarSet(const CScopeInfo& scope);
void ScopeSetDefPriXVarSet(CScopeInfo& scope, int32_t n);

/// The names of the set's variables in member order, as the scope names them (a member without a
/// name is named by its number).
std::vector<std::string> ScopeVarNames(CScopeInfo& scope, const CSet& vars);
