#pragma once
// Texts of the set-up sheets: the string-table look-up the sheets use everywhere, their message
// boxes through plat::Hooks(), and the weight line of a variable page.

#include "sets/Set.h"

#include <cstdint>
#include <string>

/// The string-table text of the id; an unknown id is an internal error ("GetStr()-1") and gives "".
std::string GetStr(uint32_t nId);

/// sFormat with its first "%s" replaced by sArg (unchanged without one).
std::string WithText(std::string sFormat, const std::string& sArg);

/// A message box with the text as it stands (no formatting); the button pressed.
int SheetMessage(const std::string& sText, unsigned nType);

/// The weight summary line for a summary code and its constants: 1 "All 1.0", 2 "All %.2f/SDev"
/// (B 0) or "All %.2f/(SDev + %.2f)", 3 "Set Individually", 4 "All Passified", 5 "All %.2f";
/// other codes "".
std::string WeightSummaryLine(int32_t nCode, float fA, float fB);
