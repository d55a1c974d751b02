#pragma once
// The reader's file choice through its dialog, for the library's exports, and the dialog's help
// topic, which the program's help map names too (no toolkit header).

#include "plugins/bff3/core/Bff3File.h"

#include <vector>

namespace bff3 {

/// The topic of "Brimrose Import" in the program's help book, the program's help context 4119.
inline constexpr char kHelpTopic[] = "exchange.html#brimrose";

/// Runs "Brimrose Import" modally: false when cancelled or without a display.
bool RunImportDialog(std::vector<CBff3FileInfo>& chosen, bool& bAddFileName);

} // namespace bff3
