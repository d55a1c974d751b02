#pragma once
// One component call in a fresh helper process: the request goes in through a shared-memory
// block, the reply comes back in it; a crash, a broken pipe or a malformed reply is a helper
// failure, after which nothing of the reply is used. A call that takes its time shows the wait
// box, whose Stop ends the helper.

#include "udplugin/ComponentWire.h"

#include <string>

namespace udplugin {

struct SCallOutcome {
    bool bDone = false;         // the helper answered and the reply was read
    bool bHelperFailed = false; // crash, broken pipe or a bad answer
    bool bStopped = false;      // the user pressed Stop in the wait box
    std::string message;        // why not done, for the user (naming the library)
    SReply reply;
};

/// Runs `request` on the library at `path` (with the registered `sha256`, empty for none). With
/// `pData` (ApplyOn) the data object takes the component's result only when the call was done
/// and the member succeeded.
SCallOutcome CallComponent(const std::string& path, const std::string& sha256, const SRequest& request,
                           CVeltDataArrayDrv* pData, const CVeltDataArrayDrv3D* pData3D = nullptr);

} // namespace udplugin
