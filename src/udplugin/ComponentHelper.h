#pragma once
// The helper process's side of a component call: `veltrane-plughost comp-call PATH SHA256` reads
// the request from the shared-memory block on descriptor 4, loads the library, makes the
// component, restores its instance data, calls the member, and writes the reply (instance data,
// parameter text, the data object after ApplyOn) back into the block; the answer on descriptor 3
// says whether it did.

#include <cstdint>

namespace udplugin {

/// True for the helper operations this file answers.
bool IsComponentOperation(const char* op);
int ComponentHelperMain(int argc, char** argv);

namespace helperwire {

constexpr uint32_t kMagic = 0x56434831; // "VCH1"
constexpr int kResultFd = 3;
constexpr int kBlockFd = 4;

enum class Status : int32_t {
    Done = 0,    // the reply is in the block
    Refused = 1, // the library could not be loaded or is not the registered component
    Failed = 2,  // the component could not be made, or threw; `message` says why
    BadSize = 3, // GetStorageSize answered a negative or oversized size
};

struct Answer {
    uint32_t magic;
    Status status;
    int32_t code;
    uint32_t replyBytes;
    char message[256];
};

} // namespace helperwire

} // namespace udplugin
