#pragma once
// printf-style formatting that always runs in the C locale, whatever locale the process or the
// user has: the decimal point is '.', there are no grouping characters.

#include <cstdarg>
#include <string>

/// Formats like vsnprintf in the C locale. Never writes past its own buffer. `pStatus` (may be
/// null) receives vsnprintf's result: the length, or a negative value when formatting failed.
std::string StrFormatV(const char* format, va_list args, int* pStatus = nullptr);

/// Formats like snprintf in the C locale.
std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
