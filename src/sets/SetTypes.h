#pragma once
// Set types: the user's types and the predefined types with their display names.

#include "base/Codes.h"

#include <cstdint>
#include <string>

// The set type codes live with the other named codes; the two below are known only to sets.
inline constexpr int32_t SET_ORIGPRIXVARS = 38;
inline constexpr int32_t SET_ORIGSECXVARS = 39;

/// True for the user's own set types (0, 1 and 21), which carry a name of the user's choosing.
inline bool IsUserSetType(int32_t nType)
{
    return nType == SET_ANY || nType == SET_ANYVARS || nType == SET_ANYSAMS;
}

/// True for the numbers that are set types at all (user or predefined).
bool IsKnownSetType(int32_t nType);

/// The string-table id of a predefined type's display name; 0 for user types and unknown numbers.
int32_t SetTypeStringId(int32_t nType);

/// The display name of a predefined type from the string table ("All Variables" for SET_ALLVARS);
/// "" for user types and for numbers that are no set type. The names are registered in the
/// program's string table when this library is loaded.
std::string SetTypeDisplayName(int32_t nType);
