#pragma once
// The host's side of an import library: each use runs in a fresh helper process; what it read
// arrives whole in a shared-memory cell block, or not at all.

#include "platform/plughost/HelperProcess.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plughost {

/// The import framework's result for a library's error code (0 stays 0).
int32_t UdiResultCode(int32_t libraryCode);

struct UdiTable {
    int32_t nSamples = 0;
    int32_t nVariables = 0;
    std::vector<std::string> variableNames; // nVariables, at most 19 characters each
    std::vector<std::string> sampleNames;   // nSamples, at most 19 characters each
    std::vector<std::string> cells;         // by sample, then variable; at most 29 characters
    // The BFF-3 reader's groups of variables, in this order from the first column; 0 for none.
    int32_t nIngredients = 0;
    int32_t nSensors = 0;
    int32_t nSpectra = 0;

    const std::string& Cell(int32_t sample, int32_t variable) const
    {
        return cells[static_cast<std::size_t>(sample) * static_cast<std::size_t>(nVariables) +
                     static_cast<std::size_t>(variable)];
    }
};

struct UdiOutcome {
    int32_t result = 0;        // the import framework's result: 0, 3000, 3002, 3006, 3007, 3008
    bool helperFailed = false; // crash, broken pipe or a bad answer
    bool stopped = false;      // the user pressed Stop (result 3000)
    std::string message;       // for the user or the log; HelperFailureText when helperFailed
};

/// Runs one import through the library at `path` (registered with `sha256`). `table` is filled
/// only when the result is 0. The cell block is sealed against shrinking before the helper gets
/// it, so that nothing the library leaves behind can cut it under the reading.
UdiOutcome RunUdiImport(const std::string& path, const std::string& sha256, UdiTable& table);

/// Runs one import through the BFF-3 reader at `path` (the program's own, no hash registered):
/// also asks its three group counts, refused with 3006 when together they exceed the variables.
UdiOutcome RunBff3Import(const std::string& path, UdiTable& table);

struct UdiProbe {
    bool loaded = false;
    std::string message;              // why it was not loaded (naming the library)
    std::vector<std::string> missing; // protocol functions the library lacks, in order
    bool helperFailed = false;
};

/// Loads the library in a helper process and lists the protocol functions it lacks; an empty
/// `sha256` takes the file as it is (registration).
UdiProbe ProbeUdiLibrary(const std::string& path, const std::string& sha256);

/// How a value text of the protocol is read.
enum class UdiValueKind { Blank, Missing, Number, Text };
UdiValueKind ClassifyUdiValue(const std::string& text, float& number);

} // namespace plughost
