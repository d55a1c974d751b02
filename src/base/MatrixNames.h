#pragma once
// Names of result matrices by identifier, and the messages of text warnings.

#include <cstdint>
#include <string>

/// Whether a three-way analysis runs or the current result is a three-way PLS result; decides the
/// name of identifier 28. The application core installs its answer; without one it is false.
using ThreeWayContextFn = bool (*)();
/// Installs the three-way context query; returns the previous one (nullptr: none).
ThreeWayContextFn SetThreeWayContext(ThreeWayContextFn fn);

/// The internal name of a result matrix ("RawData", "Tai", "ModDist(3)" ...); identifiers without
/// a name give their decimal value followed by " (Unknown)".
std::string MatrixID2Name(int32_t nMatrixId);
/// As above with the three-way context given: identifier 28 is "WaxSecX" when true, else "Wax".
std::string MatrixID2Name(int32_t nMatrixId, bool bThreeWay);

/// The message of a text warning, from the string table; an unlisted number gives
/// "Error: Unknown Text Warning.". A text missing from the string table fails "GETSTR-1" and gives "".
std::string TWNo2Str(int32_t nTextWarningNo);
