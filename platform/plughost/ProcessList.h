#pragma once
// The processes of the system as /proc lists them, and descriptors closed above a number: what
// the program and the helper's keeper need to find and end what a library left behind.

#include <sys/types.h>

#include <functional>

namespace plughost {

/// What /proc/<pid>/stat says of one process (numbers as the /proc the process sees counts them).
struct SProcessStat {
    pid_t pid = 0;
    char state = '?'; // 'Z' and 'X' have ended
    pid_t parent = 0;
    pid_t group = 0;
    bool Ended() const { return state == 'Z' || state == 'X'; }
};

/// Calls `visit` for every process /proc lists, until it answers false.
void ForEachProcess(const std::function<bool(const SProcessStat&)>& visit);

/// What /proc says of `pid`; false when it lists no such process.
bool ReadProcessStat(pid_t pid, SProcessStat& st);

/// Closes every descriptor from `first` on (close_range where the kernel has it, else the ones
/// /proc/self/fd lists).
void CloseDescriptorsFrom(int first);

/// Marks every descriptor from `first` on close-on-exec (the same two ways).
void MarkCloseOnExecFrom(int first);

} // namespace plughost
