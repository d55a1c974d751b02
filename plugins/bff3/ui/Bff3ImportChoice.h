#pragma once
// The reader's file choice through its dialog, for the library's exports (no toolkit header).

#include "plugins/bff3/core/Bff3File.h"

#include <vector>

namespace bff3 {

/// Runs "Brimrose Import" modally: false when cancelled or without a display.
bool RunImportDialog(std::vector<CBff3FileInfo>& chosen, bool& bAddFileName);

} // namespace bff3
