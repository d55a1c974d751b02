#pragma once
// What a plot needs to show sample groups: each sample's design group (one group per level
// combination of the chosen design variables that has samples) with the groups' names, and each
// sample's value of one variable with a text for it (grouping or labels by a variable's value).
// Both over an analysis result or a data table.

#include "matrix/VarProps.h"

#include <cstdint>
#include <string>
#include <vector>

class CRawData;
class CResData;

/// Variable kinds of the value-of-variable grouping.
inline constexpr int32_t SGV_X = 0, SGV_Y = 1, SGV_LEVELLED = 3;

/// One group number per sample (-1: in no group), groups numbered from 0 in the order of their
/// group index; a level combination without samples gets neither a number nor a name. `lVarProps`
/// holds the levelled variables with their sub-group order (0: not chosen).
void MakeSampleGroups(const CVarPropsList& lVarProps, std::vector<int32_t>& anGroups,
                      std::vector<std::string>& asNames, CResData& res);
/// The same over a data table, whose levelled variables lead its variables.
void MakeSampleGroups(const CVarPropsList& lVarProps, std::vector<int32_t>& anGroups,
                      std::vector<std::string>& asNames, CRawData& table);

/// The design groups of the result's levelled variables named by `sGroupVars` (positions from 1 as
/// interval text, in their order): every levelled variable is in the list, the others with order 0.
void MakeDesignGroups(const std::string& sGroupVars, std::vector<int32_t>& anGroups,
                      std::vector<std::string>& asNames, CResData& res);

/// Each sample's value of variable nVar (from 1) of a kind and its text: a number with three
/// decimals, a level's text (with the level's real value for a continuous variable). The number
/// comes from a stored plot's options and is checked against the matrix: outside it, or for a
/// kind the source does not have, every value is missing, no text is made and the answer is false
/// (no grouping).
bool MakeValOfVarNames(int32_t nVarType, int32_t nVar, std::vector<float>& afValues,
                       std::vector<std::string>& asNames, bool& bCategory, CResData& res);
/// The same over a data table (kinds SGV_X for its variables and SGV_LEVELLED, which lead them).
bool MakeValOfVarNames(int32_t nVarType, int32_t nVar, std::vector<float>& afValues,
                       std::vector<std::string>& asNames, bool& bCategory, CRawData& table);
