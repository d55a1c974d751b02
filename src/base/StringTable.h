#pragma once
// The program's string table: texts looked up by numeric identifier. Base registers the texts it
// uses itself (the framework's idle message, the text warnings); other libraries register their
// tables once at start-up (or in a test) with RegisterStrings.

#include <cstdint>
#include <span>
#include <string>

struct SStringEntry {
    uint32_t nId;
    const char* sText;
};

/// Adds entries to the table; a later entry with the same identifier replaces the earlier one.
/// The texts must live as long as the program (string literals).
void RegisterStrings(std::span<const SStringEntry> entries);

/// Looks up `nId`: true and the text in `out`, or false with `out` cleared when it is unknown.
bool LoadResString(uint32_t nId, std::string& out);

/// The framework's idle message of the status bar ("For Help, press F1").
inline constexpr uint32_t AFX_IDS_IDLEMESSAGE = 0xE001;
