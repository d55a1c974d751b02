/*
 * Saves and restores a user's working state between sessions, and keeps an account of documents
 * that a session's end did not save or a start did not reopen. The working state lives in the
 * context directory of the user's defaults. The account normally lives there too, but goes to a
 * separate state note for the supervisor, or when the user's file is held or cannot be saved.
 * Readers merge both places, so an entry is told once wherever it was stored. The last functions
 * word that account for a message box and work out default toolbar and window positions.
 */
#include "appcore/StartupContext.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "platform/File.h"
#include "platform/SafeSave.h"
#include "platform/TempFiles.h"
#include "store/Directory.h"
#include "store/KestFile.h"
#include "store/KestStdFile.h"
#include "store/User.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// SaveStartupContext and LoadStartupContext both build the name here; k counts from 1, so the
// first document is stored under "Doc1".
std::string DocDirName(int32_t k)
{
    return std::string(CTXT_E_STARTUP_OPENDOCUMENTS) + "\\Doc" + std::to_string(k);
}

// Null when no user defaults are loaded, so callers test the result before using it.
CDirectory* ContextDir(const CAppCore& core)
{
    CUserDefs* defs = core.GetCurUserDefs();
    return defs ? &defs->GetContextDir() : nullptr;
}

// Changes the working folder of the whole process. The error-code overloads keep a folder that has
// vanished or cannot be entered from throwing, and the current folder then stays as it is.
void SetCurrentFolder(const std::string& sPath)
{
    std::error_code ec;
    if (!sPath.empty() && std::filesystem::is_directory(sPath, ec))
        std::filesystem::current_path(sPath, ec);
}

/// What stands at a stored document's name that is no file ("a named pipe"), or "" for a file or
/// nothing.
std::string NoFileAt(const std::string& sPath)
{
    // stat follows links, so a link to a regular file counts as a file, and a link whose target is
    // gone counts as nothing there.
    struct stat st = {};
    if (sPath.empty() || ::stat(sPath.c_str(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    if (S_ISFIFO(st.st_mode))
        return "a named pipe";
    if (S_ISDIR(st.st_mode))
        return "a folder";
    if (S_ISSOCK(st.st_mode))
        return "a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return "a device";
    return "something other than a file";
}

/// Opens one stored document; false when it was not opened, for whatever reason.
bool OpenStoredDocument(CAppCore& core, const SStartupDoc& d)
{
    if (d.sFileName.empty() || !CKestFile::FileExists(d.sFileName))
        return false;
    std::error_code ec;
    // This test has to come before the type code is read: opening a named pipe for reading can
    // block until some process opens it for writing.
    if (!std::filesystem::is_regular_file(d.sFileName, ec))
        return false;
    int32_t nCode = 0;
    try {
        nCode = CKestStdFile::GetFileTypeCode(d.sFileName);
    } catch (const std::exception&) {
        return false;
    }
    // Setting the icon doubles as a test: a type the core has no frame icon for is not opened.
    if (nCode == 0 || !core.SetFrameIconIdFromFileType(nCode))
        return false;
    CKestMultiDocTemplate* pTemplate = nullptr;
    // Each template opens only its own kind of file.
    if (d.nDocType == CTXT_DOC_DATATABLE && IsDataFileType(nCode))
        pTemplate = core.GetStdEditorDocTemplate();
    else if (d.nDocType == CTXT_DOC_RESULT && IsResultFileType(nCode))
        pTemplate = core.GetPreViewerDocTemplate();
    if (!pTemplate)
        return false;
    CCoreDoc* pDoc = pTemplate->CreateDocument();
    if (!pDoc)
        return false;
    // The parsed placement is used only to test the text. The template gets the stored text
    // itself, or null when it does not parse, so a damaged placement does not keep the document
    // from opening.
    SWindowPlacement wp;
    const bool bPlacement = WindowPlacementFromString(wp, d.sPlacement.c_str());
    return pTemplate->OpenDocumentFile(pDoc, d.sFileName, bPlacement ? &d.sPlacement : nullptr, true) !=
           nullptr;
}

} // namespace

// The position of a name is its CAppCore::CtrlBar value, because saving and restoring cast the
// index to that type. A bar added or moved in one place must be added or moved in the other. The
// names are also the stored field names, so a renamed one no longer finds its saved state.
const std::array<const char*, 12>& CtrlBarStateItems()
{
    static const std::array<const char*, 12> items = {
        "GnToolBar",        "EdGeneralToolBar", "EdMainToolBar",           "EdPlotsToolBar",
        "VwGeneralToolBar", "VwMainToolBar",    "VwPlotsToolBar",          "VwSourceToolBar",
        "VwDrawToolBar",    "VwMarkingToolBar", "VwPlotIdentificationBar", "VwTextWarningsBar"};
    return items;
}

// Gate for both saving and loading: an ordinary user must be logged in, the program must not run
// embedded, and the user's own setting must ask for it.
bool IsStartupContextKept(const CAppCore& core)
{
    if (core.IsNoUserLogin() || core.UserIsSupervisor() || core.IsRunEmbedded())
        return false;
    CUserDefs* defs = core.GetCurUserDefs();
    return defs && defs->GetGnSaveContext();
}

// The inverse of the template choice in OpenStoredDocument: the two must pair the same document
// types with the same templates. A document of any other template, or of none, gives 0.
int32_t StartupDocType(const CAppCore& core, const CCoreDoc& doc)
{
    CKestMultiDocTemplate* t = doc.GetDocTemplate();
    if (!t)
        return 0;
    if (t == core.GetStdEditorDocTemplate())
        return CTXT_DOC_DATATABLE;
    if (t == core.GetPreViewerDocTemplate())
        return CTXT_DOC_RESULT;
    return 0;
}

// Pads the text with NULs to a multiple of four bytes, adding at least one so that the end can be
// found again. Five characters give 8 bytes with three NULs; eight characters give 12 bytes with
// four.
std::vector<uint8_t> DockLayoutToBytes(const std::string& sLayout)
{
    const size_t n = sLayout.size() - sLayout.size() % 4 + 4;
    std::vector<uint8_t> bytes(n, 0);
    std::copy(sLayout.begin(), sLayout.end(), bytes.begin());
    return bytes;
}

// Accepts just what DockLayoutToBytes makes from a non-empty text without control characters. On
// false sLayout is left untouched, so the caller can keep its default.
bool DockLayoutFromBytes(const std::vector<uint8_t>& bytes, std::string& sLayout)
{
    if (bytes.empty() || bytes.size() % 4 != 0)
        return false;
    const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    // Padding only after the text: 1 to 4 NULs, nothing else.
    if (end == bytes.end() || bytes.end() - end > 4 || end == bytes.begin())
        return false;
    if (std::any_of(end, bytes.end(), [](uint8_t c) { return c != 0; }))
        return false;
    // Control characters and DEL are refused, while bytes from 0x80 up pass, so UTF-8 text is not
    // rejected.
    if (std::any_of(bytes.begin(), end, [](uint8_t c) { return c < 0x20 || c == 0x7f; }))
        return false;
    sLayout.assign(bytes.begin(), end);
    return true;
}

// False covers a context that is not kept, a missing or empty field and a text that does not
// parse; the caller then has no stored placement to use.
bool ReadMainWindowPlacement(const CAppCore& core, SWindowPlacement& placement)
{
    if (!IsStartupContextKept(core))
        return false;
    const CDirectory* ctx = ContextDir(core);
    std::string text;
    if (!ctx || !ctx->GetDirItemStr(CTXT_E_STARTUP, CTXT_F_MAINWINDOWPLACEMENT, text) || text.empty())
        return false;
    return WindowPlacementFromString(placement, text.c_str());
}

bool ReadDockLayout(const CAppCore& core, std::string& sLayout)
{
    if (!IsStartupContextKept(core))
        return false;
    const CDirectory* ctx = ContextDir(core);
    std::vector<uint8_t> bytes;
    if (!ctx || !ctx->GetDirItemBytes(CTXT_E_STARTUP, CTXT_F_DOCKSTATE, bytes))
        return false;
    return DockLayoutFromBytes(bytes, sLayout);
}

// True means that a stored section was found, even if it lacks some of the bars.
bool RestoreControlBars(CAppCore& core)
{
    if (!IsStartupContextKept(core))
        return false;
    CDirectory* ctx = ContextDir(core);
    if (!ctx || !ctx->DirectoryExists(CTXT_E_STARTUP_CONTROLBARSTATE))
        return false;
    const CDirHandle h = ctx->GetDirectoryHandle(CTXT_E_STARTUP_CONTROLBARSTATE);
    for (size_t i = 0; i < CtrlBarStateItems().size(); ++i) {
        // A bar whose entry is missing or of another kind keeps its state.
        bool b = true;
        if (ctx->GetDirItemBool(h, CtrlBarStateItems()[i], b))
            core.GetCtrlBar(static_cast<CAppCore::CtrlBar>(i)).Enable(b);
    }
    return true;
}

// The section must already exist, as its handle is fetched here without creating it;
// SaveStartupContext makes it beforehand.
void SaveControlBarState(CAppCore& core, CDirectory& context)
{
    const CDirHandle h = context.GetDirectoryHandle(CTXT_E_STARTUP_CONTROLBARSTATE);
    for (size_t i = 0; i < CtrlBarStateItems().size(); ++i)
        VCHECK(context.SetDirItemBool(h, CtrlBarStateItems()[i],
                                      core.GetCtrlBar(static_cast<CAppCore::CtrlBar>(i)).IsEnabled()),
               "CMainApp::SaveStartupContext-3");
}

// Runs as one guarded step: an exception from any part is reported and goes no further, so it
// cannot stop the caller. Fields written before the failure stay in the context directory.
void SaveStartupContext(CAppCore& core, const SStartupState& state)
{
    if (!IsStartupContextKept(core))
        return;
    try {
        CDirectory* ctx = ContextDir(core);
        if (!VCHECK(ctx != nullptr, "CMainApp::SaveStartupContext-1"))
            return;
        for (const char* dir :
             {CTXT_E_STARTUP_CONTROLBARSTATE, CTXT_E_STARTUP_OPENDOCUMENTS, CTXT_E_STARTUP_MRUFILES}) {
            // Each section is emptied before it is filled again. Otherwise, after a session with
            // five documents and then one with two, Doc3 to Doc5 would still be there and would be
            // reopened.
            if (ctx->DirectoryExists(dir))
                ctx->DeleteDirectory(dir);
            VCHECK(ctx->CreateDirectory(dir), "CMainApp::SaveStartupContext-2");
        }
        ctx->SetDirItemStr(CTXT_E_STARTUP, CTXT_F_MAINWINDOWPLACEMENT,
                           WindowPlacementToString(state.mainPlacement));
        // An empty layout removes the field, so the next start finds none instead of a value that
        // DockLayoutFromBytes rejects.
        if (state.sDockLayout.empty())
            ctx->DeleteField(CTXT_E_STARTUP, CTXT_F_DOCKSTATE);
        else
            ctx->SetDirItemBytes(CTXT_E_STARTUP, CTXT_F_DOCKSTATE, DockLayoutToBytes(state.sDockLayout));
        SaveControlBarState(core, *ctx);
        std::error_code ec;
        const std::string cwd = std::filesystem::current_path(ec).string();
        // When the current folder cannot be found out, an empty text is stored, which
        // SetCurrentFolder ignores at the next start.
        ctx->SetDirItemStr(CTXT_E_STARTUP, CTXT_F_CURDIRECTORY, ec ? std::string() : cwd);
        if (VCHECK(core.GetRecentFileList() != nullptr, "CMainApp::SaveStartupContext-4"))
            core.GetRecentFileList()->Save(*ctx);
        int32_t k = 0;
        for (const SStartupDoc& d : state.documents) {
            if (d.sFileName.empty())
                continue;
            // The number rises only for documents that have a file name. This leaves no gaps,
            // which matters because loading stops at the first missing number.
            const std::string dir = DocDirName(++k);
            VCHECK(ctx->CreateDirectory(dir), "CMainApp::SaveStartupContext-5");
            ctx->SetDirItemInt(dir, CTXT_F_DOCTYPE, d.nDocType);
            ctx->SetDirItemStr(dir, CTXT_F_FILENAME, d.sFileName);
            ctx->SetDirItemStr(dir, CTXT_F_WINDOWPLACEMENT, d.sPlacement);
        }
    } catch (...) {
        ReportCaughtException("Unable save startup context", std::current_exception());
    }
}

// Restores the folder, the recent files and, when asked, the documents. Window placement, dock
// layout and control bars have their own functions above. Exceptions are reported here and do not
// reach the caller.
void LoadStartupContext(CAppCore& core, bool bOpenDocuments)
{
    if (!IsStartupContextKept(core))
        return;
    try {
        CDirectory* ctx = ContextDir(core);
        // The data root is set first as the fallback; the stored folder replaces it only if it
        // still exists.
        SetCurrentFolder(core.GetDataRoot());
        if (!ctx || !ctx->DirectoryExists(CTXT_E_STARTUP))
            return;
        std::string cwd;
        if (ctx->GetDirItemStr(CTXT_E_STARTUP, CTXT_F_CURDIRECTORY, cwd))
            SetCurrentFolder(cwd);
        CMainRecentFileList* mru = core.GetRecentFileList();
        if (VCHECK(mru != nullptr, "CMainApp::LoadStartupContext-1"))
            mru->Load(*ctx);
        // The folder and the recent list are restored even when the documents are not wanted.
        if (!bOpenDocuments)
            return;
        std::vector<SKeptWork> notReopened;
        for (int32_t k = 1;; ++k) {
            const std::string dir = DocDirName(k);
            if (!ctx->DirectoryExists(dir))
                break;
            SStartupDoc d;
            ctx->GetDirItemInt(dir, CTXT_F_DOCTYPE, d.nDocType);
            ctx->GetDirItemStr(dir, CTXT_F_FILENAME, d.sFileName);
            ctx->GetDirItemStr(dir, CTXT_F_WINDOWPLACEMENT, d.sPlacement);
            if (OpenStoredDocument(core, d))
                continue;
            // A file gone is left out as ever; something else at its name is said.
            if (const std::string what = NoFileAt(d.sFileName); !what.empty()) {
                SKeptWork w;
                w.eKept = SKeptWork::EKept::NotReopened;
                w.sFile = d.sFileName;
                w.sReason = "its name holds " + what + " now, not the file";
                notReopened.push_back(std::move(w));
            }
            // A document that did not open also leaves the recent-file list, whatever the cause.
            // The list was loaded above, so the entry can already be found.
            if (mru && !d.sFileName.empty())
                if (const int i = mru->FindFile(d.sFileName); i >= 0)
                    mru->Remove(i);
        }
        // Stored after the loop, so all the entries go into the account in one call.
        if (!notReopened.empty())
            StoreSessionEndNote(core, notReopened);
    } catch (...) {
        ReportCaughtException("Unable to load startup context", std::current_exception());
    }
}

namespace {

std::string SessionEndDocDir(int32_t k)
{
    return std::string(CTXT_E_SESSIONEND) + "\\Doc" + std::to_string(k);
}

constexpr const char* kFieldKept = "Kept";
constexpr const char* kFieldDocument = "Document";
constexpr const char* kFieldOriginal = "Original";
constexpr const char* kFieldReason = "Reason";

// Guards the casts from a stored number to the enumeration. Nothing is left out on purpose, as
// such an entry has no text to show; a new kind must be added here or both readers will refuse it.
bool IsToldKind(int32_t n)
{
    return n == int32_t(SKeptWork::EKept::NewFile) || n == int32_t(SKeptWork::EKept::NotKept) ||
           n == int32_t(SKeptWork::EKept::NotReopened);
}

// Two entries are the same only when all five fields match, so the same document with another
// reason is told separately.
bool SameEntry(const SKeptWork& a, const SKeptWork& b)
{
    return a.eKept == b.eKept && a.sDocument == b.sDocument && a.sFile == b.sFile &&
           a.sOriginal == b.sOriginal && a.sReason == b.sReason;
}

/// The entries stored now, in order.
std::vector<SKeptWork> ReadSessionEndNote(const CDirectory& ctx)
{
    std::vector<SKeptWork> out;
    for (int32_t k = 1;; ++k) {
        const std::string dir = SessionEndDocDir(k);
        if (!ctx.DirectoryExists(dir))
            break;
        SKeptWork w;
        int32_t n = 0;
        ctx.GetDirItemInt(dir, kFieldKept, n);
        // A missing or unknown kind drops only this entry; the count goes on to the next number.
        if (!IsToldKind(n))
            continue;
        w.eKept = static_cast<SKeptWork::EKept>(n);
        ctx.GetDirItemStr(dir, kFieldDocument, w.sDocument);
        ctx.GetDirItemStr(dir, CTXT_F_FILENAME, w.sFile);
        ctx.GetDirItemStr(dir, kFieldOriginal, w.sOriginal);
        ctx.GetDirItemStr(dir, kFieldReason, w.sReason);
        out.push_back(std::move(w));
    }
    return out;
}

// Replaces the whole section, so callers pass the old entries along with the new ones. An empty
// list just leaves the section deleted.
void WriteSessionEndEntries(CDirectory& ctx, const std::vector<SKeptWork>& all)
{
    if (ctx.DirectoryExists(CTXT_E_SESSIONEND))
        ctx.DeleteDirectory(CTXT_E_SESSIONEND);
    int32_t k = 0;
    for (const SKeptWork& w : all) {
        const std::string dir = SessionEndDocDir(++k);
        VCHECK(ctx.CreateDirectory(dir), "StoreSessionEndNote-1");
        ctx.SetDirItemInt(dir, kFieldKept, int32_t(w.eKept));
        ctx.SetDirItemStr(dir, kFieldDocument, w.sDocument);
        ctx.SetDirItemStr(dir, CTXT_F_FILENAME, w.sFile);
        ctx.SetDirItemStr(dir, kFieldOriginal, w.sOriginal);
        ctx.SetDirItemStr(dir, kFieldReason, w.sReason);
    }
}

// The state note: a text of lines, its fields separated by tabs, with backslash escapes for a
// backslash, a tab and a line end. Its first line names the form, then the data root and the
// user it is for, then one line per entry.
constexpr const char* kStateNoteHead = "Veltrane session end 1";
// 4 MiB. A larger file is not parsed but treated as damaged by ReadStateNote.
constexpr size_t kMostStateNoteBytes = size_t(4) << 20;
constexpr size_t kMostStateNoteEntries = 10000;

// Escaping the backslash itself keeps the text reversible: a real tab becomes a backslash and a t,
// while a backslash followed by a t in the input becomes two backslashes and a t.
std::string Escaped(const std::string& s)
{
    std::string out;
    for (const char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

/// The fields of one line, unescaped; false for a line that is no such text.
bool SplitFields(const std::string& line, std::vector<std::string>& fields)
{
    // Starts with one empty field, so an empty line yields one field and each tab adds another;
    // empty fields between tabs are kept.
    fields.assign(1, std::string());
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c != '\\') {
            // The increment steps onto the escaped character. A backslash at the end of the line,
            // or before any character other than the three known ones, makes the whole line
            // invalid.
            fields.back() += c;
        } else if (++i < line.size() && (line[i] == '\\' || line[i] == 't' || line[i] == 'n')) {
            fields.back() += line[i] == 't' ? '\t' : line[i] == 'n' ? '\n' : '\\';
        } else {
            return false;
        }
    }
    return true;
}

// Trailing slashes are cut so that "/data" and "/data/" name the same note; the size test keeps a
// root of "/" from becoming empty.
std::string CanonicalRoot(const CAppCore& core)
{
    std::string root = plat::CanonicalPath(core.GetDataRoot());
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

/// The initials the state note is kept under: the user's, or the supervisor's.
std::string CurrentInitials(const CAppCore& core)
{
    // Without a login the initials are empty, which makes SessionEndStateNotePath return an empty
    // path and so turns the state note off.
    if (core.IsNoUserLogin())
        return {};
    if (core.UserIsSupervisor())
        return CAppCore::SUPERVISOR_INITIALS;
    return core.GetCurUser() ? core.GetCurUser()->GetInitials() : std::string();
}

/// Whether the state note at `path` may be read or replaced: nothing there, or a regular file of
/// this account's (never a link, whatever it names).
bool IsOwnNote(const std::string& path)
{
    struct stat st = {};
    // A missing file counts as usable, because a new note can be made there. Any other failure
    // says nothing about the owner and gives false. errno must be read before another call can
    // change it.
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// The layout must match ParseStateNote: three head lines, then entry lines of exactly six fields.
// Escaping removes line ends from the values, so an entry cannot spill over into a second line.
std::string StateNoteText(const CAppCore& core, const std::vector<SKeptWork>& entries)
{
    std::string text = std::string(kStateNoteHead) + "\nroot\t" + Escaped(CanonicalRoot(core)) + "\nuser\t" +
                       Escaped(CurrentInitials(core)) + "\n";
    for (const SKeptWork& w : entries)
        text += "entry\t" + std::to_string(int32_t(w.eKept)) + "\t" + Escaped(w.sDocument) + "\t" +
                Escaped(w.sFile) + "\t" + Escaped(w.sOriginal) + "\t" + Escaped(w.sReason) + "\n";
    return text;
}

/// The entries of the state note `text` for this user and data root; false with why where it is no
/// such note.
bool ParseStateNote(const CAppCore& core, const std::string& text, std::vector<SKeptWork>& out,
                    std::string& why)
{
    // On failure `out` still holds the entries read before the bad line; ReadStateNote uses them.
    if (text.empty()) {
        why = "it is empty";
        return false;
    }
    std::vector<std::string> f;
    size_t nLine = 0;
    for (size_t pos = 0; pos < text.size();) {
        // The minimum turns "not found" into the end of the text, so a last line without a line
        // end is read too. A closing line end adds no empty line, because pos then equals the size
        // and the loop stops.
        const size_t end = std::min(text.find('\n', pos), text.size());
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++nLine;
        const std::string at = "line " + std::to_string(nLine);
        if (!SplitFields(line, f)) {
            why = at + " does not read";
            return false;
        }
        switch (nLine) {
        case 1:
            if (line != kStateNoteHead) {
                why = "its first line is not that of a note of this program's";
                return false;
            }
            // Inside the switch this continues the surrounding loop, so the three head lines never
            // reach the entry code below.
            continue;
        case 2:
            if (f.size() != 2 || f[0] != "root" || f[1] != CanonicalRoot(core)) {
                why = at + " does not name this data root";
                return false;
            }
            continue;
        case 3:
            if (f.size() != 2 || f[0] != "user" || f[1] != CurrentInitials(core)) {
                why = at + " does not name this user";
                return false;
            }
            continue;
        default:
            break;
        }
        if (out.size() >= kMostStateNoteEntries) {
            why = "it holds more entries than a note of the program's";
            return false;
        }
        // The kind must be a single character, so its numbers have to stay within 0 to 9: a
        // two-digit kind would be written by StateNoteText but refused here. Anything malformed
        // becomes -1.
        const int32_t n = f.size() == 6 && f[0] == "entry" && f[1].size() == 1 ? f[1][0] - '0' : -1;
        if (!IsToldKind(n)) {
            why = at + " is no entry of such a note";
            return false;
        }
        SKeptWork w;
        w.eKept = static_cast<SKeptWork::EKept>(n);
        w.sDocument = f[2];
        w.sFile = f[3];
        w.sOriginal = f[4];
        w.sReason = f[5];
        out.push_back(std::move(w));
    }
    // Catches a text that stops within the head. Three head lines without entries are a valid,
    // empty note.
    if (nLine < 3) {
        why = "it ends before its entries";
        return false;
    }
    return true;
}

// Declared early because ReadStateNote, when it finds damage, writes a replacement note.
void WriteStateNote(const CAppCore& core, const std::vector<SKeptWork>& entries);

/// The entries of the state note for this user and data root; none where there is no note (or a
/// link, another's file, a read the system refused this time). A note that does not read (damaged,
/// cut short, another data root's or user's under this name) is set aside whole beside itself, and
/// a note of the entries read before the damage and one that names it and why takes its place: the
/// next box tells them once.
std::vector<SKeptWork> ReadStateNote(const CAppCore& core)
{
    const std::string path = SessionEndStateNotePath(core);
    std::string text;
    if (path.empty() || !IsOwnNote(path))
        return {};
    const plat::EFileRead read = plat::ReadFileText(path, kMostStateNoteBytes, text);
    std::vector<SKeptWork> out;
    std::string why;
    if (read == plat::EFileRead::read) {
        if (ParseStateNote(core, text, out, why))
            return out;
    } else if (read == plat::EFileRead::tooLarge) {
        why = "it is larger than a note of the program's";
    } else {
        // A read that merely failed proves no damage, so the note stays where it is for a later
        // try.
        return {};
    }
    // The entries before the damage are told with the one that names it.
    int err = 0;
    // The damaged file is moved before anything is written, since the replacement takes the same
    // path.
    const std::string aside = plat::SetFileAside(path, "damaged", err);
    SKeptWork w;
    w.eKept = SKeptWork::EKept::NotKept;
    w.sDocument = "the note of the last session's end " + path;
    // The wording depends on how far the reading got: with no entry read, all of the account is
    // lost, otherwise only the part from the line named in `why`.
    w.sReason = "it is damaged (" + why + "), so what it said " +
                (out.empty() ? "of the work that session did not keep" : "from that line on") +
                " cannot be told here; " +
                (aside.empty() ? "it could not be set aside (" + std::string(std::strerror(err)) + ")"
                               : "it is kept as " + aside);
    out.push_back(std::move(w));
    // Written only when the damaged note was moved away. If it is still at its place, a new note
    // would overwrite the only copy of what it holds.
    if (!aside.empty()) {
        try {
            WriteStateNote(core, out);
        } catch (...) {
            // told this time only
        }
    }
    return out;
}

// Only a regular file is deleted; a link or a folder at the name stays. A failed deletion is
// ignored.
void RemoveStateNote(const CAppCore& core)
{
    const std::string path = SessionEndStateNotePath(core);
    struct stat st = {};
    if (!path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        (void)::unlink(path.c_str());
}

/// The context's entries, then those of the state note it lacks.
std::vector<SKeptWork> UntoldEntries(const CAppCore& core, const CDirectory& ctx)
{
    // The same entry can stand in both places, for WriteSessionEndNote copies the context's
    // entries into the state note when the user's file cannot take them. Comparing whole entries
    // keeps them from being told twice.
    std::vector<SKeptWork> all = ReadSessionEndNote(ctx);
    for (SKeptWork& w : ReadStateNote(core))
        if (std::none_of(all.begin(), all.end(), [&](const SKeptWork& a) { return SameEntry(a, w); }))
            all.push_back(std::move(w));
    return all;
}

// Works on the text alone without touching the disk: "/a/b/../c/x.dat" gives "/a/c", so two
// spellings of one folder compare equal.
std::string FolderPart(const std::string& sPath)
{
    return std::filesystem::path(sPath).parent_path().lexically_normal().string();
}

/// Writes the state note with `entries`, in the user's own state folder (made where it is not
/// there); throws what the save threw, or a file error naming the note where it cannot be had.
void WriteStateNote(const CAppCore& core, const std::vector<SKeptWork>& entries)
{
    // Asked for before the path, as this call may make the folder, while SessionEndStateNotePath
    // only looks for it and returns an empty path when it finds none.
    const std::string state = plat::OwnStateFolder();
    const std::string path = SessionEndStateNotePath(core);
    if (state.empty() || path.empty() || !IsOwnNote(path))
        ThrowExtFileException(CFileException::accessDenied, path.empty() ? state : path);
    plat::SafeSaveBytes(path, StateNoteText(core, entries));
}

/// The state folders the program passed over (another account's, a link, open to others), as an
/// entry of the note: the next start says that they were not used, and where the program went.
std::vector<SKeptWork> PassedStateFolders()
{
    std::vector<std::string> passed;
    const std::string used = plat::OwnStateFolder(&passed, false);
    std::vector<SKeptWork> out;
    for (const std::string& p : passed) {
        // Each text is split at its first ": " into folder and reason. Without that separator the
        // whole text is the folder, and a general reason is put in.
        const size_t colon = p.find(": ");
        SKeptWork w;
        w.eKept = SKeptWork::EKept::NotKept;
        w.sDocument = "the state folder " + p.substr(0, colon);
        w.sReason =
            (colon == std::string::npos ? std::string("it is not this account's own") : p.substr(colon + 2)) +
            ", so the program keeps nothing there" +
            (used.empty() ? std::string() : "; it uses " + used + " instead");
        out.push_back(std::move(w));
    }
    return out;
}

} // namespace

// Lists the places in order: the data root first, then the "kept" folder in the user's state
// folder. The list may be empty.
std::vector<std::string> SessionEndKeepPlaces(const CAppCore& core)
{
    std::vector<std::string> places;
    if (!core.GetDataRoot().empty())
        places.push_back(core.GetDataRoot());
    // The state folder and its "kept" folder only where they are this account's own (no link).
    if (const std::string state = plat::OwnStateFolder(nullptr, false); !state.empty()) {
        const std::string kept = state + "/kept";
        struct stat st = {};
        // A "kept" folder that does not exist yet is accepted; one that does must pass
        // TakeOwnFolder. Any other lstat error also leads to that check.
        if ((::lstat(kept.c_str(), &st) != 0 && errno == ENOENT) || plat::TakeOwnFolder(kept))
            places.push_back(kept);
    }
    return places;
}

// Empty when nobody is logged in or no state folder is available; callers take that as having no
// note.
std::string SessionEndStateNotePath(const CAppCore& core)
{
    const std::string initials = CurrentInitials(core), state = plat::OwnStateFolder(nullptr, false);
    if (initials.empty() || state.empty())
        return {};
    // One note for each data root the account's users work in (FNV-1a of its canonical path).
    uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : CanonicalRoot(core)) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen hex digits, highest first, and a closing NUL. Should two roots ever share a key, the
    // root line inside the note still tells them apart, as ParseStateNote compares it.
    char key[17] = {};
    for (int i = 0; i < 16; ++i)
        key[i] = "0123456789abcdef"[(h >> (60 - 4 * i)) & 0xF];
    return state + "/session-end-" + initials + "-" + key;
}

// Adds to what is stored already and does not replace it. For an ordinary user this changes only
// the context directory; WriteSessionEndNote then saves it, so it has to be called afterwards.
void StoreSessionEndNote(CAppCore& core, const std::vector<SKeptWork>& kept)
{
    if (core.IsNoUserLogin())
        return;
    std::vector<SKeptWork> added;
    for (const SKeptWork& w : kept)
        if (w.eKept != SKeptWork::EKept::Nothing)
            added.push_back(w);
    // The passed-over state folders are mentioned only alongside real entries, so they alone do
    // not cause a message. Each entry is compared with the growing list, which also removes
    // duplicates within the new ones.
    const auto append = [&](std::vector<SKeptWork>& all) {
        std::vector<SKeptWork> more = added;
        if (!more.empty())
            for (SKeptWork& w : PassedStateFolders())
                more.push_back(std::move(w));
        for (SKeptWork& w : more)
            if (std::none_of(all.begin(), all.end(), [&](const SKeptWork& a) { return SameEntry(a, w); }))
                all.push_back(std::move(w));
    };
    // The supervisor has no file of user defaults: the account goes into the state note at once.
    if (core.UserIsSupervisor()) {
        if (added.empty())
            return;
        std::vector<SKeptWork> all = ReadStateNote(core);
        append(all);
        WriteStateNote(core, all);
        return;
    }
    CDirectory* ctx = ContextDir(core);
    if (!ctx)
        return;
    // Starts from both stores, so entries that so far stood only in the state note move into the
    // context as well.
    std::vector<SKeptWork> all = UntoldEntries(core, *ctx);
    append(all);
    WriteSessionEndEntries(*ctx, all);
}

// Saves what StoreSessionEndNote put into the context. An exception leaves here only when the
// account could be stored in neither place, or when there was no account to fall back on. The
// supervisor is skipped because StoreSessionEndNote has already written that note.
void WriteSessionEndNote(CAppCore& core)
{
    if (core.IsNoUserLogin() || core.UserIsSupervisor())
        return;
    if (core.IsUserFileHeld()) {
        // The user's file is left as it is this session: the state note holds the account.
        const CDirectory* ctx = ContextDir(core);
        if (const std::vector<SKeptWork> all = ctx ? ReadSessionEndNote(*ctx) : std::vector<SKeptWork>();
            !all.empty())
            WriteStateNote(core, all);
        return;
    }
    try {
        // Saves the user's whole defaults, not just the account, so it runs even when there is
        // nothing to tell.
        core.SaveCurUserDefsFile();
    } catch (...) {
        // The user's file cannot take it (a full data root): the user's own state folder can.
        const std::exception_ptr error = std::current_exception();
        const CDirectory* ctx = ContextDir(core);
        const std::string path = SessionEndStateNotePath(core);
        const std::vector<SKeptWork> all = ctx ? ReadSessionEndNote(*ctx) : std::vector<SKeptWork>();
        // With no entries or no place for a note there is nothing to rescue, and the caller gets
        // the save's own error.
        if (all.empty() || path.empty())
            std::rethrow_exception(error);
        try {
            WriteStateNote(core, all);
        } catch (...) {
            // Passes on the first error, not the one from the note, since the failed save of the
            // user's file is what the caller asked about.
            std::rethrow_exception(error);
        }
        ReportCaughtException("Unable to save the user's defaults", error);
        return;
    }
    // Reached only after the user's file was saved. The note must not go earlier, as until then it
    // may be the only copy on disk. Its entries live on only if StoreSessionEndNote merged them
    // into the context first.
    RemoveStateNote(core);
}

// Returns the entries without clearing them; ForgetSessionEndNote does that after they were told.
// Despite the const core this can change the disk, because ReadStateNote sets a damaged note
// aside.
std::vector<SKeptWork> PendingSessionEndNote(const CAppCore& core)
{
    if (core.IsNoUserLogin())
        return {};
    if (core.UserIsSupervisor())
        return ReadStateNote(core);
    const CDirectory* ctx = ContextDir(core);
    if (!ctx)
        return {};
    return UntoldEntries(core, *ctx);
}

void ForgetSessionEndNote(CAppCore& core)
{
    if (core.IsNoUserLogin())
        return;
    if (core.UserIsSupervisor()) {
        RemoveStateNote(core);
        return;
    }
    CDirectory* ctx = ContextDir(core);
    if (!ctx)
        return;
    // The user's file is saved only when there was a section to delete, so a start with nothing to
    // tell does not rewrite it.
    if (ctx->DirectoryExists(CTXT_E_SESSIONEND)) {
        ctx->DeleteDirectory(CTXT_E_SESSIONEND);
        try {
            core.SaveCurUserDefsFile();
        } catch (...) {
            // told again at the next start
        }
    }
    RemoveStateNote(core);
}

// Gives one line of plain text per entry. NotKept names the document and NotReopened the file; the
// code after those two tests words work kept in a new file.
std::string KeptWorkLine(const SKeptWork& w)
{
    if (w.eKept == SKeptWork::EKept::NotKept)
        return w.sDocument + ": " + (w.sReason.empty() ? "it could not be saved" : w.sReason);
    if (w.eKept == SKeptWork::EKept::NotReopened)
        return w.sFile + ": " + w.sReason;
    std::string s = w.sDocument + " as " + w.sFile;
    // Tells whether the copy lies next to the original: "/d/a.x" and "/d/b.x" share the folder
    // "/d", so the line says "beside its file".
    if (!w.sOriginal.empty())
        s += FolderPart(w.sOriginal) == FolderPart(w.sFile)
                 ? ", beside its file " + w.sOriginal + ", which is as it was"
                 : "; its file " + w.sOriginal + " is as it was";
    if (!w.sReason.empty())
        s += " (" + w.sReason + ")";
    return s;
}

namespace {

/// The start of `s` up to byte `n`, never ending inside a UTF-8 character.
size_t CharStart(const std::string& s, size_t n)
{
    // In UTF-8 the second and later bytes of a character have the top bits 10. For a two-byte
    // character C3 A9, an offset at A9 moves back to C3. Offsets of 0 or the full length are
    // returned as they are.
    while (n > 0 && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

} // namespace

std::string BoxLineOfKeptWork(const SKeptWork& w)
{
    std::string line = KeptWorkLine(w);
    if (line.size() <= kMostBoxLineBytes)
        return line;
    // Its start and its end (a file's name): the note keeps it whole.
    const size_t head = CharStart(line, kMostBoxLineBytes * 2 / 3);
    // The head takes two thirds of the limit and the tail the rest: a limit of 300 would give the
    // first 200 and the last 100 bytes. Both cuts move back to the start of a character.
    const size_t tail = CharStart(line, line.size() - (kMostBoxLineBytes - head));
    return line.substr(0, head) + " \xE2\x80\xA6 " + line.substr(tail);
}

// Sorts the entries into three groups and keeps their order within each. Empty groups get no
// heading, and a list without any entry to tell gives an empty text.
std::string SessionEndNoteText(const std::vector<SKeptWork>& kept)
{
    std::string sKept, sLost, sNotReopened;
    for (const SKeptWork& w : kept) {
        if (w.eKept == SKeptWork::EKept::NewFile)
            sKept += "\n- " + BoxLineOfKeptWork(w);
        else if (w.eKept == SKeptWork::EKept::NotKept)
            sLost += "\n- " + BoxLineOfKeptWork(w);
        else if (w.eKept == SKeptWork::EKept::NotReopened)
            sNotReopened += "\n- " + BoxLineOfKeptWork(w);
    }
    std::string s;
    // The sentence about unsaved work is left out when documents merely failed to reopen, as
    // nothing was lost then.
    if (!sKept.empty() || !sLost.empty())
        s = "The last session ended (a logout or a shutdown) with work unsaved.";
    if (!sKept.empty())
        s += "\n\nKept in new files:" + sKept;
    if (!sLost.empty())
        s += "\n\nNot kept:" + sLost;
    if (!sNotReopened.empty())
        s += (s.empty() ? "" : "\n\n") + std::string("Not reopened from the last session:") + sNotReopened;
    return s;
}

// Reduces the texts of message boxes to the bare cause. "Save Error", "Disk full", "Unable to
// save", "Try again" on four lines becomes "Disk full": the title goes, then everything from the
// "Unable to" line on.
std::string FailureReason(const std::vector<std::string>& boxTexts)
{
    std::string out;
    for (const std::string& text : boxTexts) {
        std::vector<std::string> lines;
        for (size_t pos = 0; pos <= text.size();) {
            const size_t end = std::min(text.find('\n', pos), text.size());
            if (end > pos)
                lines.push_back(text.substr(pos, end - pos));
            pos = end + 1;
        }
        // A heading is dropped only when other lines follow; a text of one line is kept whole.
        if (lines.size() > 1 && lines.front().ends_with("Error"))
            lines.erase(lines.begin());
        // The action phrase and what follows it: what became of the document, told to the user.
        for (size_t i = lines.size(); i-- > 1;)
            if (lines[i].starts_with("Unable to")) {
                lines.resize(i);
                break;
            }
        std::string reason;
        for (const std::string& l : lines)
            reason += (reason.empty() ? "" : " ") + l;
        // A reason already contained in the collected text is skipped, so several boxes about one
        // failure give it once.
        if (!reason.empty() && out.find(reason) == std::string::npos)
            out += (out.empty() ? "" : "; ") + reason;
    }
    return out;
}

// Decides by widths alone. With bars of 300, 300 and 200 the sum is 830 including the fixed 30. On
// a screen of 1000, a source bar of 150 gives 980 and the plots bar stays; one of 200 gives 1030
// and plots is disabled. An exact fit counts as too wide.
SDefaultBarLayout ComputeDefaultBarLayout(int nScreenWidth, int nVwGeneral, int nVwMain, int nVwMarking,
                                          int nVwSource)
{
    SDefaultBarLayout l;
    // Summed in 64 bits, so large widths cannot overflow.
    int64_t sum = int64_t{nVwGeneral} + nVwMain + nVwMarking + 30;
    if (sum < nScreenWidth) {
        l.bSourceOnViewerRow = true;
        sum += nVwSource;
        if (sum < nScreenWidth)
            l.bPlotsOnViewerRow = true;
        else
            l.bPlotsDisabled = true;
    } else {
        l.bSourceDisabled = l.bPlotsDisabled = true;
    }
    return l;
}

void ApplyDefaultBarStates(CAppCore& core, const SDefaultBarLayout& layout)
{
    // Everything is switched on first, so the result does not depend on the earlier state; the
    // lines below then switch single bars off. They must stay after this loop.
    for (int i = 0; i < CAppCore::NumCtrlBars; ++i)
        core.GetCtrlBar(static_cast<CAppCore::CtrlBar>(i)).Enable(true);
    core.GetCtrlBar(CAppCore::VwDrawToolBar).Enable(!layout.bDrawDisabled);
    core.GetCtrlBar(CAppCore::VwPlotsToolBar).Enable(!layout.bPlotsDisabled);
    core.GetCtrlBar(CAppCore::VwSourceToolBar).Enable(!layout.bSourceDisabled);
    core.GetCtrlBar(CAppCore::VwTextWarningsBar).Disable();
    core.GetCtrlBar(CAppCore::VwPlotIdentificationBar).Disable();
}

// Keeps the size where possible and moves the rectangle inside. In an area from 0 to 1000, a span
// from 900 to 1300 keeps its width of 400 and becomes 600 to 1000. The area must not be inverted,
// as std::clamp needs ordered bounds.
SRect ClampRectToArea(const SRect& r, const SRect& area)
{
    SRect out = r;
    const int64_t aw = int64_t{area.right} - area.left, ah = int64_t{area.bottom} - area.top;
    // The size is limited before the position: a width no larger than the area's keeps the bounds
    // for x in order. An inverted rectangle gets size 0.
    int64_t w = std::clamp<int64_t>(int64_t{r.right} - r.left, 0, aw);
    int64_t h = std::clamp<int64_t>(int64_t{r.bottom} - r.top, 0, ah);
    int64_t x = std::clamp<int64_t>(r.left, area.left, area.right - w);
    int64_t y = std::clamp<int64_t>(r.top, area.top, area.bottom - h);
    out.left = static_cast<int32_t>(x);
    out.top = static_cast<int32_t>(y);
    out.right = static_cast<int32_t>(x + w);
    out.bottom = static_cast<int32_t>(y + h);
    return out;
}
