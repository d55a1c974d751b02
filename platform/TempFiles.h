#pragma once
// The private temporary folder of the running process and the temporary files inside it.
//
// The folder is made on first use under $TMPDIR (when it names a folder) or /tmp, with mode 0700,
// named "veltrane-<pid>-<process start time>-<random>", so that a later start can tell whether
// the process that made it still runs (a reused process number has another start time). It is
// removed with everything in it when the process ends normally (exit or return from main; a
// forked child never removes its parent's folder). Files inside are made with mkstemp, mode 0600.

#include "platform/File.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

/// A new temporary file: its full path and the file, open for reading and writing.
struct CTempFile {
    std::string path;
    std::unique_ptr<CFile> file;
};

/// $TMPDIR when it names an existing folder, else "/tmp".
std::string TempBaseFolder();

/// The private folder of this process, made on first use. Throws CFileException when it cannot
/// be made.
std::string TempFolder();

/// Makes a new file "<prefix>XXXXXX<suffix>" in the private folder (mkstemps, mode 0600) and
/// returns it open. Throws CFileException.
CTempFile CreateTempFile(std::string_view prefix = "CTF", std::string_view suffix = ".TMP");

/// The full name of a new, empty file in the private folder; with `keep` false the file is
/// deleted again, so only the name is used. An empty name when none can be made; never throws.
std::string MakeTempFileName(bool keep);

/// Removes the folders under `baseFolder` that processes of this program made and that no longer
/// run: only real folders (no links) of this user whose name has the form above and whose process
/// is gone or has another start time. Folders of running processes, and everything else, stay.
/// Returns the number of folders removed; errors are ignored.
int RemoveTempLeftovers(const std::string& baseFolder = TempBaseFolder());

/// Removes the private folder now, with everything in it (the next TempFolder makes a new one).
void RemoveTempFolder();

/// A folder of this user's alone for the program's sockets and its instance lock:
/// $XDG_RUNTIME_DIR when it is a real folder of this user that others cannot reach, else
/// "<baseFolder>/veltrane-runtime-<uid>", made with mode 0700 or taken when it already is such a
/// folder; where that name holds anything else (another user's folder, a link, a file, a folder
/// open to others), "runtime-<host name>" in the user's own state folder (OwnStateFolder, which
/// passes over a state folder of another account's), made or taken likewise. An empty string when
/// none can be had; never throws.
std::string PrivateRuntimeFolder(const std::string& baseFolder = TempBaseFolder());

/// The program's folder for this user's own state: "$XDG_STATE_HOME/veltrane" for an absolute
/// XDG_STATE_HOME, else "<home>/.local/state/veltrane" (the home of $HOME, else the account's). An
/// empty string without a home. Nothing is made.
std::string UserStateFolder();

/// Makes the folder `path` (absolute) and the folders missing on its way, each new one with mode
/// 0700; true when `path` then is a real folder (no link) of this user. Never throws.
bool MakeOwnFolder(const std::string& path);

/// Whether `path` is a folder the program may keep this user's files in, as the data root's
/// owner rule has it: a real folder (no symbolic link) of this account that no other account can
/// write; a folder of this account's that its group or others could write is closed to them first.
/// Made (MakeOwnFolder) when nothing is at the name. `pWhy` gets why not ("it is a symbolic link").
/// Never throws.
bool TakeOwnFolder(const std::string& path, std::string* pWhy = nullptr);

/// The user's state folder the program uses: UserStateFolder() where TakeOwnFolder takes it, else,
/// where XDG_STATE_HOME named that one, "<home>/.local/state/veltrane" likewise; "" when neither
/// can be had. `pPassed` (when given) gets each folder passed over with why ("/x/veltrane: it is a
/// symbolic link"). Without `bMake` a folder that is not there yet is taken as it would be made,
/// and nothing is made. Never throws.
std::string OwnStateFolder(std::vector<std::string>* pPassed = nullptr, bool bMake = true);

/// The start of the folder name for process `pid` ("veltrane-<pid>-<start time>-"), or an
/// empty string when the process does not run.
std::string TempFolderStem(int pid);

} // namespace plat
