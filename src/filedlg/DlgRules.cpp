/*
 * Holds the rules behind the file dialogs: what they list, what a user may do with a file, what is
 * remembered and whether a choice is accepted. The functions keep no state; filter manager, user
 * and preferences come in as arguments. A Setup function must fill the manager first, since
 * GetInitialFilterIndex and the accept functions work on its list and selection. A chosen name
 * then goes through the AddExtension and AcceptFile functions of its dialog, and WriteDlgContext
 * stores the settings for the next time. The accept functions report through bMessageShown that
 * the user has been told.
 */
#include "filedlg/DlgRules.h"

#include "base/CodeTexts.h"
#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/PathParts.h"
#include "filedlg/DlgSupport.h"
#include "filedlg/FilterKinds.h"
#include "filedlg/TypedNames.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/SafeSave.h"
#include "platform/UserHooks.h"
#include "results/Model.h"
#include "results/Model3D.h"
#include "store/Directory.h"
#include "store/FIB.h"
#include "store/KestFile.h"
#include "store/KestStdFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

std::string FormatMsg(const char* sFormat, const std::string& sArg)
{
    // Only the first %s is replaced, and the argument is inserted as plain text. A path such as
    // "50%s.dat" therefore cannot upset the message, and a format without %s comes back unchanged.
    std::string s = sFormat;
    const size_t p = s.find("%s");
    if (p != std::string::npos)
        s.replace(p, 2, sArg);
    return s;
}

void ShowFileDlgMessage(const std::string& sText)
{
    plat::Hooks().MessageBox(sText, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
}

const char* DialogSection(EFileDlg kind)
{
    // The names are keys of stored settings: WriteDlgContext writes under them and the Read
    // functions and GetInitialFilterIndex look there again. A changed name loses what users have
    // stored. The last return serves a kind without a case of its own.
    switch (kind) {
    case EFileDlg::Open:
        return "DIALOG\\COPENDLG";
    case EFileDlg::Import:
        return "DIALOG\\CIMPORTDLG";
    case EFileDlg::SaveAs:
        return "DIALOG\\CSAVEASDLG";
    case EFileDlg::Export:
        return "DIALOG\\CEXPORTDLG";
    case EFileDlg::Results:
        return "DIALOG\\CRESULTSDLG";
    case EFileDlg::Model:
        return "DIALOG\\CMODELDLG";
    }
    return "DIALOG\\CVELTR95DLG";
}

// --- owners ---

bool IsFileMine(const CFileFilterManager& fm, const std::string& sPath, const SDlgUser& user)
{
    // A file is the user's when the filter for its name knows creators and the creator read from
    // the file matches. Whatever cannot be decided counts as not owned, so it drops out of a
    // mine-only list and gives no right to delete or rename.
    if (sPath.empty())
        return false;
    const CFileFilter& f = fm.GetFilterFromFileName(std::filesystem::path(sPath).filename().string());
    if (!f.HasCreator())
        return false;
    // Reading the creator can throw. Caught here, one unreadable file costs its own entry and not
    // the whole listing.
    try {
        return EqualNoCase(f.GetCreator(sPath).GetUserName(), user.bSupervisor ? std::string() : user.sName);
    } catch (const std::exception&) {
        return false;
    }
}

bool IsFileShownMineOnly(const CFileFilterManager& fm, const std::string& sPath, const SDlgUser& user,
                         bool bMineOnly)
{
    return !bMineOnly || IsFileMine(fm, sPath, user);
}

bool IsFoundFileListed(const CFileFilterManager& fm, const std::string& sPath, const SDlgUser& user,
                       bool bMineOnly)
{
    if (sPath.empty() || fm.GetSelectedFilterIdx() < 0)
        return false;
    const std::string sName = std::filesystem::path(sPath).filename().string();
    // The name is matched first, so the creator is read only for files that the selected filter
    // takes.
    return fm.GetSelectedFilter().GetFilterIdxFromFileName(sName) >= 0 &&
           IsFileShownMineOnly(fm, sPath, user, bMineOnly);
}

std::string FileNotAcceptedText(const std::string& sPath)
{
    return FormatMsg("%s\nThe above file name is not accepted by the current filter conditions.", sPath);
}

bool CanDeleteFile(const CFileFilterManager& fm, const std::string& sPath, const SDlgUser& user)
{
    const CFileFilter& f = fm.GetFilterFromFileName(std::filesystem::path(sPath).filename().string());
    // The filter has the first word: where it forbids deletion, a supervisor is refused too. After
    // that a supervisor, a user with the cross-user right or the owner may delete.
    return f.CanDelete() &&
           (user.bSupervisor || user.bAllowCrossUserDeletions || IsFileMine(fm, sPath, user));
}

bool CanRenameFile(const CFileFilterManager& fm, const std::string& sPath, const SDlgUser& user)
{
    const CFileFilter& f = fm.GetFilterFromFileName(std::filesystem::path(sPath).filename().string());
    // The cross-user deletion right does not count here. A user holding it may delete a
    // colleague's file but not rename it.
    return f.CanRename() && (user.bSupervisor || IsFileMine(fm, sPath, user));
}

// --- lists ---

namespace {
using K = EFileKind;

std::unique_ptr<CAllFileFilter> MakeAll(const std::vector<K>& m)
{
    return MakeGroupFilter("All", m);
}

void AddKind(CFileFilterManager& fm, K k)
{
    fm.AddFilter(MakeNativeFilter(k));
}
} // namespace

void SetupOpenFilters(CFileFilterManager& fm, int nFilterSet)
{
    // Set 1 offers plain data tables alone and set 0 the full list. Any other number leaves the
    // manager as it came, with no filter added or selected.
    if (nFilterSet == 1) {
        AddKind(fm, K::Data);
        fm.SelectFilter(0);
        return;
    }
    if (nFilterSet != 0)
        return;
    fm.AddFilter(MakeAll({K::Data, K::Data3D, K::DesignedData, K::PCA, K::PCR, K::PLS1, K::PLS2, K::MLR,
                          K::ResponseSurface, K::AnalysisOfEffects, K::Statistics, K::Classification,
                          K::Prediction, K::PLS3D, K::Prediction3D, K::MCR}));
    fm.AddFilter(MakeAllDataFilter());
    for (K k : {K::Data, K::Data3D, K::DesignedData, K::PCA})
        AddKind(fm, k);
    fm.AddFilter(MakeRegressionFilter());
    for (K k : {K::ResponseSurface, K::AnalysisOfEffects, K::Statistics, K::Classification, K::Prediction,
                K::PLS3D, K::Prediction3D, K::MCR})
        AddKind(fm, k);
    // Filter 2 is plain Data: 0 is All, 1 is all data, 2 the first of the single kinds.
    // GetInitialFilterIndex uses the same number for the Open dialog, so a filter put in before
    // Data must change both places.
    fm.SelectFilter(2);
}

void SetupResultsFilters(CFileFilterManager& fm)
{
    // Wider than the Open list: MSC and EMSC are in, and PCR, PLS1, PLS2 and MLR also get entries
    // of their own below.
    fm.AddFilter(MakeAll({K::Data, K::Data3D, K::DesignedData, K::PCA, K::PCR, K::PLS1, K::PLS2, K::MLR,
                          K::ResponseSurface, K::AnalysisOfEffects, K::Statistics, K::Classification,
                          K::Prediction, K::MSC, K::EMSC, K::PLS3D, K::Prediction3D, K::MCR}));
    fm.AddFilter(MakeResultsFilter(true));
    fm.AddFilter(MakeAllDataFilter());
    for (K k : {K::Data, K::Data3D, K::DesignedData, K::PCA})
        AddKind(fm, k);
    fm.AddFilter(MakeRegressionFilter());
    for (K k : {K::PCR, K::PLS1, K::PLS2, K::MLR, K::ResponseSurface, K::AnalysisOfEffects, K::Statistics,
                K::Classification, K::Prediction, K::MSC, K::EMSC, K::PLS3D, K::Prediction3D, K::MCR})
        AddKind(fm, k);
    fm.SelectFilter(0);
}

void SetupModelFilters(CFileFilterManager& fm, int nMode)
{
    // For classification and prediction the kinds are the ones that ModelRefusalReason names as
    // taken. A kind added here and not there would be listed and, when refused for another reason,
    // explained wrongly.
    switch (nMode) {
    case MODEL_MSC:
        AddKind(fm, K::MSC);
        AddKind(fm, K::EMSC);
        break;
    case MODEL_CLASS:
        fm.AddFilter(MakeAll({K::PCA, K::PCR, K::PLS1, K::PLS2, K::PLS3D}));
        for (K k : {K::PCA, K::PCR, K::PLS1, K::PLS2, K::PLS3D})
            AddKind(fm, k);
        break;
    case MODEL_PRED:
        fm.AddFilter(MakeAll({K::PCR, K::PLS1, K::PLS2}));
        for (K k : {K::PCR, K::PLS1, K::PLS2})
            AddKind(fm, k);
        break;
    case MODEL_3DPRED:
        fm.AddFilter(MakeAll({K::PLS3D}));
        AddKind(fm, K::PLS3D);
        break;
    default:
        // Every other mode gets the long list, without MSC and EMSC, which have their own mode.
        fm.AddFilter(MakeAll({K::Data, K::Data3D, K::DesignedData, K::PCA, K::PCR, K::PLS1, K::PLS2, K::MLR,
                              K::ResponseSurface, K::AnalysisOfEffects, K::Statistics, K::Classification,
                              K::Prediction, K::PLS3D, K::Prediction3D, K::MCR}));
        fm.AddFilter(MakeResultsFilter(false));
        fm.AddFilter(MakeAllDataFilter());
        for (K k : {K::Data, K::Data3D, K::DesignedData, K::PCA})
            AddKind(fm, k);
        fm.AddFilter(MakeRegressionFilter());
        for (K k : {K::PCR, K::PLS1, K::PLS2, K::MLR, K::ResponseSurface, K::AnalysisOfEffects, K::Statistics,
                    K::Classification, K::Prediction, K::PLS3D, K::Prediction3D, K::MCR})
            AddKind(fm, k);
        break;
    }
    if (fm.GetNumFilters() > 0)
        fm.SelectFilter(0);
}

int32_t SetupSaveAsFilters(CFileFilterManager& fm, const std::string& sFullPath, const CFIB* pObject,
                           bool b3D)
{
    int32_t nSel = 0;
    // A path with no file behind it is emptied, so that the kind is then asked of the object
    // alone.
    const std::string sExisting = CKestFile::FileExists(sFullPath) ? sFullPath : std::string();
    if (IsResultFile(sExisting, pObject)) {
        fm.AddFilter(MakeResultsFilter(true));
        EFileKind kind;
        // The kind is read only after FileKindOfTypeCode has succeeded, as it is not set before.
        // The three data kinds get no entry of their own here, and then the results filter at 0
        // stays selected.
        if (FileKindOfTypeCode(FileOrObjectTypeCode(sExisting, pObject), kind) && kind != K::DesignedData &&
            kind != K::Data && kind != K::Data3D) {
            fm.AddFilter(MakeNativeFilter(kind));
            nSel = 1;
        }
    } else if (IsDesignDataFile(sExisting, pObject)) {
        fm.AddFilter(MakeAllDataFilter());
        AddKind(fm, K::DesignedData);
        nSel = 1;
    } else {
        fm.AddFilter(MakeAllDataFilter());
        // The old format is offered only for an object that is not three-way. SaveAsAcceptFile
        // turns this choice into save format 0.
        if (pObject && !b3D)
            fm.AddFilter(MakeOldDataFilter());
    }
    fm.SelectFilter(nSel);
    return nSel;
}

// --- memory ---

namespace {

bool ReadBool(CDirectory* pDir, const char* sSection, const char* sKey, bool bDefault)
{
    bool b = bDefault;
    if (pDir && pDir->GetDirItemBool(sSection, sKey, b))
        return b;
    // Returns the default itself and not b, which the failed call may have touched.
    return bDefault;
}

void WriteBool(CDirectory* pDir, const char* sSection, const char* sKey, bool b)
{
    // The section is created before the value is set, and without a directory or a section nothing
    // is written. The caller is not told; the next read then gives its default.
    if (pDir && pDir->CreateDirectory(sSection))
        pDir->SetDirItemBool(sSection, sKey, b);
}

bool HasMineOnly(EFileDlg kind)
{
    return kind == EFileDlg::Open || kind == EFileDlg::Results || kind == EFileDlg::Model;
}

} // namespace

int32_t GetInitialFilterIndex(EFileDlg kind, const CFileFilterManager& fm, const SDlgUser& user,
                              int32_t nInitialFilter)
{
    // A supervisor's choice is never looked up in a user directory: either the caller's index or
    // the filter already selected is taken.
    if (user.bSupervisor)
        return nInitialFilter != -1 ? nInitialFilter : fm.GetSelectedFilterIdx();
    int32_t n = 0;
    // An index from the caller wins over the stored one and is passed on without a range test.
    if (nInitialFilter != -1)
        n = nInitialFilter;
    else {
        std::string s;
        if (user.pUserDir && user.pUserDir->GetDirItemStr(DialogSection(kind), "Filter", s)) {
            // The pattern is stored, not the index, because the lists differ between commands and
            // an index could point to another filter. A pattern no longer in the list falls back
            // to 0.
            const int32_t k = fm.FindFilterByPattern(s);
            n = k >= 0 ? k : 0;
        }
    }
    // For Open a 0 becomes 2, whether nothing was stored, the pattern was not found or it stood at
    // 0. With the full list of SetupOpenFilters that is plain Data. Filter set 1 has a single
    // filter, so there the 0 stays, as does a 0 asked for by the caller.
    if (kind == EFileDlg::Open && n == 0 && nInitialFilter == -1 && fm.GetNumFilters() > 2)
        n = 2;
    return n;
}

void WriteDlgContext(EFileDlg kind, const CFileFilterManager& fm, const SDlgUser& user, bool bExtracted,
                     bool bMineOnly)
{
    if (user.bSupervisor)
        return;
    const char* sSection = DialogSection(kind);
    // The two switches go to the run-time directory and the filter to the user directory, so
    // either can be absent without the other being lost.
    WriteBool(user.pRunTimeDir, sSection, "ExtractedInfo", bExtracted);
    if (HasMineOnly(kind))
        WriteBool(user.pRunTimeDir, sSection, "MineOnly", bMineOnly);
    if (user.pUserDir && fm.GetSelectedFilterIdx() >= 0 && user.pUserDir->CreateDirectory(sSection))
        user.pUserDir->SetDirItemStr(sSection, "Filter", fm.GetSelectedFilter().GetFilter());
}

bool ReadExtractedInfo(EFileDlg kind, const SDlgUser& user)
{
    // On unless switched off earlier, and on for a supervisor, for whom nothing is stored.
    return user.bSupervisor || ReadBool(user.pRunTimeDir, DialogSection(kind), "ExtractedInfo", true);
}

bool ReadMineOnly(EFileDlg kind, const SDlgUser& user)
{
    // Off unless stored, and off for the dialogs in which HasMineOnly finds no such switch, even
    // if a value should lie there.
    return !user.bSupervisor && HasMineOnly(kind) &&
           ReadBool(user.pRunTimeDir, DialogSection(kind), "MineOnly", false);
}

// --- names and files chosen ---

std::string CreateFailureText(const std::string& sPath, int nError)
{
    // These errors concern the folder, so the text names the folder and not the file: EACCES on
    // "/data/a/x.dat" speaks of "/data/a". Other errors show the full path with the cause.
    if (nError == EACCES || nError == EPERM || nError == EROFS) {
        const std::string sFolder = std::filesystem::path(sPath).parent_path().string();
        return FormatMsg(
            "%s\nThe folder cannot be written: it is read-only, or you have no permission to write in it.",
            sFolder.empty() ? std::string("/") : sFolder);
    }
    std::string sCause;
    FileExceptionCause2Str(CFileException::OsErrorToCause(nError), sCause);
    return sPath + "\n" + sCause + ".";
}

bool CanCreateFile(const std::string& sPath, bool bQuiet)
{
    // An existing file passes without a trial, so true does not say that it can be overwritten.
    // ConfirmSaveFileChoice deals with replacing.
    if (CKestFile::FileExists(sPath))
        return true;
    // The surest test is to make the file and remove it again. O_EXCL lets the call succeed only
    // if this process made the file, so the unlink below cannot remove one that someone else
    // created since the test above.
    const int fd = ::open(sPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(sPath.c_str());
        return true;
    }
    // Kept at once, as the calls that follow may overwrite errno.
    const int err = errno;
    if (err == EEXIST)
        return true; // made by someone else in between: it is theirs, and it exists
    if (bQuiet)
        return false;
    const std::string sName = std::filesystem::path(sPath).filename().string();
    int64_t nMaxPath = 0, nMaxName = 0;
    bool bLong = true;
    const std::string sFolder = std::filesystem::path(sPath).parent_path().string();
    // The length limits are asked only where the folder exists; with the folder gone, that is the
    // real cause and the general text at the end tells it. The lengths are in bytes, so an
    // accented letter in UTF-8 counts as two.
    if (err != ENOENT || CKestFile::FileExists(sFolder.empty() ? "/" : sFolder)) {
        if (!GetMaxNameLength(sPath, nMaxPath, nMaxName, bLong))
            return false;
        if (static_cast<int64_t>(sName.size()) > nMaxName) {
            ShowFileDlgMessage(FormatMsg("%s\nThe file name is too long.", sName));
            return false;
        }
        if (static_cast<int64_t>(sPath.size()) > nMaxPath) {
            ShowFileDlgMessage(FormatMsg("%s\nThe file name is too long.", sPath));
            return false;
        }
    }
    // The characters are looked at only after the system has refused the name, to choose the
    // message. A name with a colon that the file system takes has already passed above.
    if (sName.find_first_of("\\/:*?\"<>|") == std::string::npos)
        ShowFileDlgMessage(CreateFailureText(sPath, err));
    else
        ShowFileDlgMessage("A filename cannot contain any of the following characters:\n\\ / : * ? \" < > |");
    return false;
}

bool FolderHoldsFiles(const std::string& sFolder, size_t nNameLength, std::string& sWhy)
{
    std::error_code ec;
    // The error_code form does not throw, so a folder that cannot be examined is reported like one
    // that does not exist.
    if (sFolder.empty() || !std::filesystem::is_directory(sFolder, ec)) {
        sWhy = FormatMsg("%s\nThe folder does not exist.", sFolder);
        return false;
    }
    const long nMaxName = ::pathconf(sFolder.c_str(), _PC_NAME_MAX);
    const long nMaxPath = ::pathconf(sFolder.c_str(), _PC_PATH_MAX);
    // pathconf gives -1 both on an error and where there is no fixed limit. Neither leaves a
    // number to compare with, so both are refused.
    if (nMaxName <= 0 || nMaxPath <= 0) {
        sWhy = FormatMsg("%s\nThe limits of the folder's file names cannot be read.", sFolder);
        return false;
    }
    std::string sBase = sFolder;
    // Trailing slashes are dropped so that exactly one separator is counted, but the root keeps
    // its own. "/data//" with a name of 12 bytes gives 5 + 1 + 12 = 18.
    while (sBase.size() > 1 && sBase.back() == '/')
        sBase.pop_back();
    if (nNameLength > static_cast<size_t>(nMaxName) ||
        sBase.size() + 1 + nNameLength > static_cast<size_t>(nMaxPath)) {
        sWhy = FormatMsg("%s\nThe folder's path is too long to hold files.", sFolder);
        return false;
    }
    return true;
}

namespace {
std::string ExtOf(const std::string& s)
{
    // A dot before the last slash belongs to a folder: "/a.b/c" has no extension. The result
    // includes its dot, and unlike std::filesystem, a name such as ".40D" counts wholly as
    // extension.
    const size_t slash = s.find_last_of('/');
    const size_t dot = s.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return s.substr(dot);
}
std::string NameOf(const std::string& s)
{
    return std::filesystem::path(s).filename().string();
}
// GTK's chooser selects only the proposed name's stem, so a full name typed over it ends in the
// extension twice ("loss.40D.40D"): the second is dropped.
std::string WithoutDoubledExtension(const std::string& sName)
{
    const std::string sExt = ExtOf(sName);
    // Nothing, or a lone dot at the end, is no extension that could be doubled. Only one
    // repetition is dropped, so "a.x.x.x" becomes "a.x.x".
    if (sExt.size() < 2)
        return sName;
    const std::string sRest = sName.substr(0, sName.size() - sExt.size());
    return EqualNoCase(ExtOf(sRest), sExt) ? sRest : sName;
}
} // namespace

std::string SaveAsAddExtension(const std::string& sName, const std::string& sSaveAsExt)
{
    const std::string s = WithoutDoubledExtension(sName);
    // sSaveAsExt must bring its dot, since ExtOf returns one. With ".40D", "loss" becomes
    // "loss.40D", "loss.txt" becomes "loss.txt.40D", and "loss.40d" keeps the case in which it was
    // typed.
    if (EqualNoCase(ExtOf(s), sSaveAsExt))
        return s;
    return s + sSaveAsExt;
}

bool SaveAsAcceptFile(const CFileFilterManager& fm, const std::string& sFullPath,
                      const std::string& sSaveAsExt, bool bQuiet, bool& bMessageShown, int32_t& nSaveFormat)
{
    bool bOk = false;
    const std::string sExt = ExtOf(sFullPath);
    // A name without an extension is refused without a message, and bMessageShown stays as the
    // caller set it. The flag is only ever raised here, so the caller must clear it beforehand.
    if (!sExt.empty()) {
        if (EqualNoCase(sExt, sSaveAsExt)) {
            bOk = true;
            if (!CanCreateFile(sFullPath, bQuiet)) {
                bOk = false;
                bMessageShown = true;
            }
        } else if (!bQuiet) {
            ShowFileDlgMessage(FormatMsg("%s\nThe above file has an illegal extension.", NameOf(sFullPath)));
            bMessageShown = true;
        }
    }
    // Set on refusal too: 0 when the old data format is selected, otherwise -1.
    nSaveFormat = fm.GetSelectedFilterIdx() >= 0 &&
                          EqualNoCase(fm.GetSelectedFilter().GetFileType(), OLD_DATA_FILE_TYPE)
                      ? 0
                      : -1;
    return bOk;
}

std::string ExportAddExtension(const CFileFilterManager& fm, const std::string& sTyped)
{
    std::string sName = WithoutDoubledExtension(sTyped);
    if (fm.GetSelectedFilterIdx() >= 0 &&
        IsExtensionFoundInThisFilters(fm, sName, fm.GetSelectedFilterIdx()) == 0) {
        // A full name of another listed type typed over the proposed stem keeps the selected type's
        // extension behind it ("out.csv.INP"): the name typed is "out.csv".
        const std::string sRest = sName.substr(0, sName.size() - ExtOf(sName).size());
        if (FindFilterByExtension(fm, sRest) != -1)
            sName = sRest;
    }
    // An extension known to any listed filter is kept even if it is not the selected one;
    // ExportAcceptFile then decides whether the filter may change.
    if (FindFilterByExtension(fm, sName) != -1 || fm.GetSelectedFilterIdx() < 0)
        return sName;
    const CFileFilter& f = fm.GetSelectedFilter();
    if (f.GetPrefExtList().empty())
        return sName;
    // The preferred extension may be written with or without a dot. Taking it from the last dot
    // on, both "*.INP" and "INP" add ".INP".
    std::string e = f.GetPrefExt(0);
    const size_t dot = e.find_last_of('.');
    return sName + (dot == std::string::npos ? "." + e : e.substr(dot));
}

bool ExportAcceptFile(const CFileFilterManager& fm, const std::string& sFullPath, bool bQuiet,
                      bool& bMessageShown, int32_t& nFilterIdx)
{
    const int32_t n = FindFilterByExtension(fm, sFullPath);
    nFilterIdx = fm.GetSelectedFilterIdx();
    // The extension decides the format. With filter 1 selected and a name that belongs to filter
    // 3, nFilterIdx becomes 3, provided the selected filter allows switching; otherwise it stays 1
    // and the name is refused.
    if (n != -1 && (n == nFilterIdx || fm.GetSelectedFilter().CanSwitchFilter())) {
        nFilterIdx = n;
        const bool b = CanCreateFile(sFullPath, bQuiet);
        if (!b)
            bMessageShown = true;
        return b;
    }
    if (!bQuiet) {
        ShowFileDlgMessage(FormatMsg("%s\nThe above file has an illegal extension.", NameOf(sFullPath)));
        bMessageShown = true;
    }
    return false;
}

bool ConfirmSaveFileChoice(const std::string& sPath)
{
    if (!CKestFile::FileExists(sPath))
        return true;
    // A folder, a pipe or a device is never replaced by a saved file.
    std::error_code ec;
    // is_regular_file follows links, so a link to an ordinary file goes on to the question below.
    if (!std::filesystem::is_regular_file(sPath, ec)) {
        ShowFileDlgMessage(FormatMsg("%s\nThe above is not a file and cannot be replaced.", sPath));
        return false;
    }
    std::string sShown = sPath;
    const std::string e = ExtOf(sPath);
    sShown.resize(sShown.size() - e.size());
    const int32_t nCode = CKestStdFile::GetFileTypeCode(sPath);
    // Only data and result files have the header that is read here. Other existing files go
    // straight to the question.
    if (IsDataOrResultFileType(nCode)) {
        std::string head;
        try {
            plat::CFile f(sPath, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
            head.resize(CFIB::STRUCT_SIZE);
            size_t n = 0;
            // One Read may deliver fewer bytes than asked for, so it is repeated until the header
            // is full or the file ends. The resize after it leaves the true length, by which a
            // short file is recognised.
            while (n < head.size()) {
                const size_t k = f.Read(head.data() + n, head.size() - n);
                if (k == 0)
                    break;
                n += k;
            }
            head.resize(n);
        } catch (const CFileException& e2) {
            // A file that cannot be read ends in an exception carrying its path, not in a false,
            // so callers have to be ready for it.
            throw CExtFileException(e2, sPath);
        }
        const bool bDataTable = IsDataFileType(nCode);
        // The size is tested before byte 256 is touched, as a short file may not reach that far. A
        // value of 1 there in a data table means locked, and the user is not even offered to
        // replace it.
        if (head.size() == static_cast<size_t>(CFIB::STRUCT_SIZE) && static_cast<uint8_t>(head[256]) == 1 &&
            bDataTable) {
            plat::Hooks().MessageBox(
                FormatMsg(
                    "%s\n\nThis file is locked you can not save with same name\nSave with another name.",
                    sShown),
                plat::MB_OK, 0);
            return false;
        }
    }
    // The second button, No, is the default, so a hasty Enter does not replace the file.
    return plat::Hooks().MessageBox(
               FormatMsg("%s\nThis file already exists.\n\nReplace the existing file?", sShown),
               plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2, 0) == plat::IDYES;
}

bool ResultsAcceptFile(const std::string& sPath, const SDlgUser& user, bool bQuiet, bool& bMessageShown)
{
    // Comes before the file is looked at and shows its message even when bQuiet is set.
    if (user.bSupervisor) {
        bMessageShown = true;
        ShowFileDlgMessage("Supervisor is not allowed to view any files.");
        return false;
    }
    // The Results commands open data tables too (Results > Data Table... lists nothing else).
    const int32_t nCode = FileOrObjectTypeCode(sPath, nullptr);
    const bool bDataTable = IsDataFileType(nCode);
    if (bDataTable || IsResultFile(sPath, nullptr))
        return true;
    if (!bQuiet) {
        bMessageShown = true;
        std::string s = sPath;
        s.resize(s.size() - ExtOf(sPath).size());
        ShowFileDlgMessage(FormatMsg("%s\nThe above file is not a viewable result file.", s));
    }
    return false;
}

bool ResultsExportAllowed(const CFileFilterManager& fm, const std::string& sPath, const SDlgUser& user)
{
    if (user.bSupervisor || sPath.empty())
        return false;
    // Judged by the name first, so that only files of a model filter are opened.
    if (!fm.GetFilterFromFileName(NameOf(sPath)).IsModelFile())
        return false;
    CModel model;
    // Refuses a model that uses more X-variables than main ones: 10 used with 10 main passes, 12
    // with 10 does not.
    return GetModel(sPath, model, false, nullptr) && model.GetNumUsedXVar() <= model.GetNumUsedMainXVar();
}

// --- models ---

namespace {

bool CommonModelChecks(const CModel& m, const SModelPrefs& p)
{
    // The chosen set may match either the main variables the model uses or all it was given. A
    // model with 10 of which 8 are used takes a set of 10 or of 8, but not of 9.
    if (p.nNumXVar != m.GetNumUsedMainXVar() && p.nNumXVar != m.GetNumMainXVar())
        return false;
    if (p.nNumYVar > 0 && p.nNumYVar != m.GetNumUsedYVar())
        return false;
    // A preference of -1 takes either kind. Otherwise method 1 stands for centred and 2 for
    // uncentred, as the texts in ModelRefusalReason show.
    if (p.nCentering != -1 && m.GetCenteringMethod() != (p.nCentering ? 1 : 2))
        return false;
    return true;
}

bool ScatterModelFits(const std::string& sPath, int32_t nNumXVar)
{
    const int32_t nCode = CKestStdFile::GetFileTypeCode(sPath);
    std::string bytes;
    int32_t nX = 0, nTask = 0;
    // The whole prefix must have been read before a value is taken from it, so a cut-off file is
    // refused. The && chain compares nX and nTask only after they have been read. The X count must
    // match exactly, without the second chance CommonModelChecks gives, and this type must also
    // hold task 1.
    if (nCode == 1050)
        return ReadFilePrefix(sPath, 21764, bytes) && bytes.size() == 21764 &&
               ReadInt32At(bytes, 16624, nTask) && ReadInt32At(bytes, 1144, nX) && nTask == 1 &&
               nX == nNumXVar;
    if (nCode == 1051)
        return ReadFilePrefix(sPath, 37208, bytes) && bytes.size() == 37208 && ReadInt32At(bytes, 1144, nX) &&
               nX == nNumXVar;
    return false;
}

} // namespace

bool IsAcceptedModel(const std::string& sPath, const SModelPrefs& prefs)
{
    switch (prefs.nMode) {
    case MODEL_CLASS:
    case MODEL_PRED: {
        CModel m;
        int32_t nSize = 0;
        if (!GetModel(sPath, m, false, &nSize))
            return false;
        // Size 3 is the micro model. It is refused for classification only, so the same file can
        // still serve for prediction.
        if (prefs.nMode == MODEL_CLASS && nSize == 3)
            return false;
        return CommonModelChecks(m, prefs);
    }
    case MODEL_3DPRED: {
        C3DModel m;
        if (!GetModel(sPath, m, false, nullptr))
            return false;
        // A three-way model must match in its primary X-variables as well, again either the used
        // or all, before the common checks run.
        if (prefs.nNumPriXVar != m.GetNumUsedPriXVar() && prefs.nNumPriXVar != m.GetNumPriXVar())
            return false;
        return CommonModelChecks(m, prefs);
    }
    case MODEL_MSC:
        return ScatterModelFits(sPath, prefs.nNumXVar);
    default:
        // Modes without a rule accept any path, and the file is not opened.
        return true;
    }
}

namespace {
std::string Count(int32_t n, const char* sWhat)
{
    // Zero takes the plural too: "0 X-variables", "1 X-variable", "2 X-variables".
    return std::to_string(n) + " " + sWhat + (n == 1 ? "" : "s");
}
} // namespace

std::string ModelRefusalReason(const std::string& sPath, const SModelPrefs& prefs)
{
    // Repeats the tests of IsAcceptedModel in the same order and words the first that fails. A
    // test changed in one must change in the other, or a refusal comes without a reason or with a
    // wrong one. Modes without such texts give an empty string.
    if (prefs.nMode != MODEL_PRED && prefs.nMode != MODEL_CLASS)
        return {};
    const bool bPred = prefs.nMode == MODEL_PRED;
    const int32_t nCode = FileOrObjectTypeCode(sPath, nullptr);
    const bool bKindTaken = nCode == FTC_RES_PCR || nCode == FTC_RES_PLS1 || nCode == FTC_RES_PLS2 ||
                            (!bPred && (nCode == FTC_RES_PCA || nCode == FTC_RES_3DPLS));
    // The kind comes first, so that a wrong sort of file is called by its kind and not merely
    // unreadable.
    if (!bKindTaken) {
        std::string sKind;
        if (nCode > 0)
            FTC2Str(nCode, sKind);
        // A code without a usable name gets the general sentence, so that "(Unknown)" does not
        // reach the user.
        const std::string sIs = sKind.empty() || sKind.find("(Unknown)") != std::string::npos
                                    ? "It is no result file of these kinds."
                                    : "It is a result of the kind " + sKind + ".";
        return std::string(
                   bPred ? "A prediction takes PCR, PLS1 and PLS2 models only."
                         : "A classification takes PCA, PCR, PLS1, PLS2 and Three Way PLS models only.") +
               "\n" + sIs;
    }
    CModel m;
    int32_t nSize = 0;
    if (!GetModel(sPath, m, false, &nSize))
        return "Its model cannot be read.";
    if (!bPred && nSize == 3)
        return "It holds a micro model, which classification cannot use.";
    if (prefs.nNumXVar != m.GetNumUsedMainXVar() && prefs.nNumXVar != m.GetNumMainXVar())
        return "Its model has " + Count(m.GetNumMainXVar(), "X-variable") +
               "; the chosen X-variable set has " + std::to_string(prefs.nNumXVar) + ".";
    if (prefs.nNumYVar > 0 && prefs.nNumYVar != m.GetNumUsedYVar())
        return "Its model uses " + Count(m.GetNumUsedYVar(), "Y-variable") +
               "; the chosen Y-reference set has " + std::to_string(prefs.nNumYVar) + ".";
    if (prefs.nCentering != -1 && m.GetCenteringMethod() != (prefs.nCentering ? 1 : 2))
        return prefs.nCentering ? "Its model is not mean-centred, and centred models were asked for."
                                : "Its model is mean-centred, and uncentred models were asked for.";
    return {};
}

bool ModelAcceptFile(const std::string& sPath, const SModelPrefs& prefs, bool bQuiet, bool& bMessageShown)
{
    if (IsAcceptedModel(sPath, prefs))
        return true;
    if (!bQuiet) {
        bMessageShown = true;
        std::string sMsg = FormatMsg("%s\nThe above file is not an accepted model.", NameOf(sPath));
        // An empty reason adds nothing, and the general sentence stands alone, as it does for the
        // MSC and three-way modes.
        if (const std::string sWhy = ModelRefusalReason(sPath, prefs); !sWhy.empty())
            sMsg += "\n" + sWhy;
        ShowFileDlgMessage(sMsg);
    }
    return false;
}

SInfoButtons InfoButtonsFor(const CFileFilterManager& fm, const std::string& sPath, const SDlgUser& user,
                            bool bPropertiesAllowed)
{
    SInfoButtons b;
    // Without a file, or for a supervisor, the buttons keep the defaults of SInfoButtons.
    if (sPath.empty() || user.bSupervisor)
        return b;
    const CFileFilter& f = fm.GetFilterFromFileName(NameOf(sPath));
    b.bPrint = true;
    b.bLabReport = f.HasLabReport();
    b.bWarnings = f.HasObjWarnFile();
    b.bVariance = f.HasVariance();
    // Depends on the same file property as the warnings button, and on the caller's permission as
    // well.
    b.bProperties = bPropertiesAllowed && f.HasObjWarnFile();
    return b;
}

bool PrintTextToFile(const std::string& sPath, const std::vector<std::string>& lines)
{
    if (sPath.empty())
        return false;
    // Asked before anything is written. A No returns false like a failure does, but without an
    // error message, since the user made the choice.
    if (CKestFile::FileExists(sPath) &&
        plat::Hooks().MessageBox(FormatMsg("Do you want to replace the existing %s?", NameOf(sPath)),
                                 plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2,
                                 0) != plat::IDYES)
        return false;
    // The whole text is put together first so that it goes out in a single save. Each line gets
    // its newline, the last one too, and an empty list saves an empty text.
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    try {
        plat::SafeSaveBytes(sPath, text, false, plat::ELinkTarget::writeThrough);
        return true;
    } catch (const CFileException& e) {
        std::string sCause;
        FileExceptionCause2Str(e.m_cause, sCause);
        plat::Hooks().MessageBox(sCause + ":\n" + sPath + "\n\nCannot Proceed",
                                 plat::MB_OK | plat::MB_ICONERROR, 0);
        return false;
    }
}
