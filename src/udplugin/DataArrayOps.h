#pragma once
// The data object as the component interface shows it: a member table whose functions call the
// working copy's members.

#include "eventlog/UserDefTransform.h"
#include "plugins/ComponentAbi.h"

namespace udplugin {

const VeltDataArrayOps& DataArrayOps();
VeltDataArray* AsComponentData(CVeltDataArrayDrv& data);

} // namespace udplugin
