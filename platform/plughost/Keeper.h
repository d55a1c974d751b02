#pragma once
// The helper's side of one run. The process the program starts is the run's keeper: it runs no
// library code, goes on as the library's process only in a child, and when that process ends, or
// the program stops the run (SIGTERM) or ends, it ends every process the library started and then
// ends as the library's process did (its exit code, or its signal). Where the system allows, the
// library's process is the second process of a PID namespace of its own (with a user namespace
// of this account alone where the program is unprivileged) whose first process is the keeper's:
// once that one ends the kernel ends the rest, and nothing in the namespace can signal the keeper
// or the program. Elsewhere the keeper is a child subreaper: whatever the library leaves behind
// becomes its child, and it ends them all; there a library can also signal the program, and a
// program it stopped is continued while the run lasts. The keeper and every process of the run
// are undumpable before the library's code runs, so that no library of this account can trace
// them or open their memory; a process of the run that is stopped all the same ends the run.
// Once the keeper has seen every process of the run end (the namespace's first process reaped,
// or no child left to the subreaper) it says so on a descriptor of its own (wire::kEndedFd): a
// keeper killed before, as a library on the subreaper's road can kill it, says nothing, and
// what the library left may still run.

namespace plughost {

/// The environment variable that names the program's process to its helper.
inline constexpr const char* kParentVar = "VELTRANE_PLUGHOST_PARENT";
/// The environment variable with which the program asks for a way of keeping ("user": a user
/// and PID namespace even when privileged, "reaper": no namespace); unset, the first the system
/// gives of a PID namespace, a user and PID namespace, and the subreaper.
inline constexpr const char* kRoadVar = "VELTRANE_PLUGHOST_ROAD";

/// The keeper's exit code when the library's process (or the namespace's first process) was
/// stopped, by a signal or a tracer: the run is ended, and an answer already whole is the run's. A
/// library's own exit with this code is handed on as 1.
inline constexpr int kHaltedExitCode = 120;

/// First thing in the helper's main. Returns true only in the library's process, which holds
/// descriptors 0-4 alone, has every signal at its default and unblocked, and ends when its keeper
/// ends; false when the program is gone already or the run cannot be kept. The keeper itself
/// never returns from it.
bool BindHelperToProgram(int argc, char** argv);

} // namespace plughost
