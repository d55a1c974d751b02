#pragma once
// Warnings of the numeric routines: printed, never fatal.

#include <string_view>

namespace matrt {

/// Receives the text of every warning.
using WarningHandler = void (*)(std::string_view text);

/// Passes the text to the installed handler. The default handler writes "Warning: <text>" and a
/// line end to standard output.
void Warning(std::string_view text);

/// Installs `handler` (nullptr restores the default) and returns the previous one. The handler
/// belongs to the library image that calls it; a plug-in has its own.
WarningHandler SetWarningHandler(WarningHandler handler);

} // namespace matrt
