#pragma once
// Shared helpers of the data-table tests: small tables with known values and the invariant check
// that every operation must leave true.

#include "datatable/RawData.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dt_test {

/// prefix followed by the number ("V3"), built without a literal-plus-string temporary (which
/// GCC 12 warns about in optimised builds).
inline std::string Numbered(const char* prefix, int n)
{
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

/// Value of variable v, sample s in a table made by MakeTable: 100 v + s.
inline float Cell(int v, int s)
{
    return float(100 * v + s);
}

/// A table of nVars x nSams with names V1.. and S1.., cells 100 v + s, in the given storage.
std::unique_ptr<CRawData> MakeTable(int nVars, int nSams, int32_t nStorage = MDS_MEMORY);

/// The table's value at variable v, sample s (from 1).
float Value(const CRawData& t, int v, int s);
std::string VarName(const CRawData& t, int v);
std::string SamName(const CRawData& t, int s);
/// The user set of that name in the sample (false) or variable (true) sets, as text ("" if none).
std::string SetText(CRawData& t, bool bVars, const char* name);
/// Adds a user set of members `text`.
void AddUserSet(CRawData& t, bool bVars, const char* name, const char* text);

/// Width = variable records, height = sample records, predefined sets complete, no user set
/// member beyond the table, data pointers consistent; for a three-way table also width = P x
/// max(S, 1), height = N x max(T, 1), at most one of S and T, and the predefined three-way sets of
/// its layout covering the counts.
::testing::AssertionResult TableInvariants(const CRawData& t);

/// Every cell of the table, variable after variable (any storage).
std::vector<float> AllValues(const CRawData& t);
/// True when both blocks hold the same bits (a missing value equals only a missing value).
::testing::AssertionResult SameValues(const std::vector<float>& before, const std::vector<float>& after);

/// What a transformation leaves as it was: the value matrix object, its sizes, storage and names,
/// the record objects and their main fields, every set (name, type, members, terms) and the
/// default set numbers, as text lines.
std::vector<std::string> ShapeAndSets(const CRawData& t);
/// TableInvariants, and ShapeAndSets unchanged since `before`.
::testing::AssertionResult TransformInvariants(const std::vector<std::string>& before, const CRawData& t);

} // namespace dt_test
