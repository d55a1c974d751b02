#pragma once
// One run of the helper process veltrane-plughost. It starts in a process group of its own with
// its standard input, output and error on /dev/null (a library's output can never block it) and
// none of the program's descriptors but the answer pipe, the cell block and the pipe of its
// keeper's word that the run has ended whole, and ends when the program does. The process started
// keeps the run (Keeper.h): nothing the library starts outlives it. While its answer is awaited
// the program's windows paint, a box with Stop is shown through the hooks' outside wait, and Stop
// ends the run; a helper that is stopped (by a signal or a tracer) ends it too. While a run lasts
// the program is undumpable: a library of the same account can neither trace it nor open its
// memory. When a run returns, no process the library started is left, unless a library killed its
// keeper (on the subreaper's road): then the program stays undumpable for the rest of the session.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace plughost {

/// The action phrase of every failed run.
inline constexpr const char* kUnableToProceed = "Unable to proceed";

/// How the helper's keeper holds what a library starts: `Best` takes the first the system gives
/// of a PID namespace, a user and PID namespace, and the child subreaper; the others are for
/// tests of each way.
enum class EHelperRoad { Best, UserNamespace, Reaper };
void SetHelperRoad(EHelperRoad road);

/// Sets the helper program's path (the default: veltrane-plughost beside the running program,
/// else the one of the build tree).
void SetHelperPath(const std::string& path);
std::string HelperPath();

/// How a helper run ended.
enum class EHelperEnd {
    Answered,   // exited with 0 after an answer of exactly the expected size
    Crashed,    // ended by a signal (a crash, an overflow the C library caught)
    BadAnswer,  // another exit code, or an answer cut short, too long or missing
    NotStarted, // the helper could not be started
    Stopped,    // the user pressed Stop: the helper's group was ended
    Halted,     // the helper, or the library's process, was stopped before its answer was whole
};

/// What the wait of one helper saw.
struct SHelperWait {
    std::size_t got = 0;  // answer bytes read
    bool tooLong = false; // more came than the answer holds
    bool stopped = false; // Stop was pressed
    bool halted = false;  // the helper was seen stopped (by a signal or a tracer)
    bool killed = false;  // the helper did not end its run when asked and was killed
    int status = 0;       // the helper's wait status (waitpid)
};

/// Awaits the helper `pid`, the leader of its own process group and a child of this process, and
/// reads its answer from `fd`: at most `bytes` into `dst`. While nothing has come for a moment the
/// hooks' outside wait shows `waitText`; their stop request ends the run (SIGTERM to the keeper,
/// which ends what it keeps), and so does a helper seen stopped (continued to end its run), after
/// what it had sent is read. Once the helper has exited (or sent too much) its group is ended
/// too, so that neither a child it left holding the answer pipe nor one that still works on the
/// cell block outlives it. Reaps the helper.
SHelperWait AwaitHelper(pid_t pid, int fd, void* dst, std::size_t bytes, const std::string& waitText);

/// Starts the helper program with `args` (the answer pipe on descriptor 3, `blockFd` on 4 unless
/// it is negative, the keeper's word of the run's end on 5) and awaits its answer of `bytes` into
/// `answer`. A run stopped on the way (Halted) keeps an answer that was whole by then, once the
/// keeper has ended the run.
EHelperEnd RunHelper(const std::vector<std::string>& args, int blockFd, void* answer, std::size_t bytes,
                     const std::string& waitText);

/// What the user is told of a run that did not answer, naming the library at `path`: for example
/// "The import library crashed:\n<path>\n\nUnable to proceed" for `noun` "import library". A
/// stopped run gives "The import library was stopped:\n<path>"; a halted one "The process of the
/// import library was halted:\n<path>\n\nUnable to proceed".
std::string HelperFailureText(EHelperEnd end, const std::string& noun, const std::string& path);

/// Marks every descriptor from 3 on close-on-exec: what the program holds now (its lock, its
/// socket, what its launcher left open) reaches no program it starts.
void MarkDescriptorsCloseOnExec();

} // namespace plughost
