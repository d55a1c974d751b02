#pragma once
// The helper's side of one run. The process the program starts is the run's keeper: it runs no
// library code, goes on as the library's process only in a child, and when that process ends, or
// the program stops the run (SIGTERM) or ends, it ends every process the library started and then
// ends as the library's process did (its exit code, or its signal). Where the system allows, the
// library's process is the second process of a PID namespace of its own (with a user namespace
// of this account alone where the program is unprivileged) whose first process is the keeper's:
// once that one ends the kernel ends the rest, and nothing in the namespace can signal the keeper
// or the program. Elsewhere the keeper is a child subreaper: whatever the library leaves behind
// becomes its child, and it ends them all.

namespace plughost {

/// The environment variable that names the program's process to its helper.
inline constexpr const char* kParentVar = "VELTRANE_PLUGHOST_PARENT";
/// The environment variable with which the program asks for a way of keeping ("user": a user
/// and PID namespace even when privileged, "reaper": no namespace); unset, the first the system
/// gives of a PID namespace, a user and PID namespace, and the subreaper.
inline constexpr const char* kRoadVar = "VELTRANE_PLUGHOST_ROAD";

/// First thing in the helper's main. Returns true only in the library's process, which holds
/// descriptors 0-4 alone, has every signal at its default and unblocked, and ends when its keeper
/// ends; false when the program is gone already or the run cannot be kept. The keeper itself
/// never returns from it.
bool BindHelperToProgram(int argc, char** argv);

} // namespace plughost
