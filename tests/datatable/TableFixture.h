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
/// member beyond the table, data pointers consistent.
::testing::AssertionResult TableInvariants(const CRawData& t);

} // namespace dt_test
