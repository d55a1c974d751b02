#pragma once
// Helpers of the spectrum format tests: an import through a handler with the direct chooser,
// and readers of the resulting table.

#include "datatable/RawData.h"
#include "impexp/SpectrumCommon.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace spec_test {

struct Imported {
    int32_t code = -1;
    std::unique_ptr<CRawData> t; ///< null unless the import succeeded
};

/// Imports the files through the handler with these chooser options ("addname=1", ...).
Imported Import(CSpectrumImpExpHandler& h, const std::vector<std::string>& files,
                const std::vector<std::string>& options = {});

/// Values of a sample (row from 1) as text: numbers with %g, "m" for missing, separated by blanks.
std::string Row(const CRawData& t, int s);
/// Variable names from v1 to v2 (from 1), separated by blanks.
std::string VarNames(const CRawData& t, int v1, int v2);
/// All sample names, separated by "|".
std::string SamNames(const CRawData& t);
/// "name:members" of the user sets of one kind, separated by "; ".
std::string Sets(const CRawData& t, bool bVars);

/// Little-endian byte builders for binary fixtures.
void PutU8(std::string& s, size_t off, uint8_t v);
void PutI16(std::string& s, size_t off, int16_t v);
void PutI32(std::string& s, size_t off, int32_t v);
void PutF32(std::string& s, size_t off, float v);
void PutF64(std::string& s, size_t off, double v);
void PutText(std::string& s, size_t off, const std::string& text);

} // namespace spec_test
