#pragma once
// Applying the pre-treatments of a stored model's log to new data.

#include <cstdint>

class CDataEventLog;
class CMatrix;
class CSet;

/// For each transformation event of the log that can be applied (compute events are skipped), in
/// order: a duplicate is made; a scatter correction is made to use its saved model; the duplicate
/// is compacted to the model's variables `ArModelVars` and all rows of the matrix; it is tested
/// and applied to the matrix's start plane. Stops at the first duplicate that is invalid
/// (DATAEVENT_NOT_APPLIED) or whose application fails (its status); 0 when every one was applied.
int32_t ApplyStoredTransformations(const CDataEventLog& log, CMatrix& matrix, const CSet& ArModelVars);
