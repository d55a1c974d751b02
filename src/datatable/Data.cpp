/*
 * Copies, stores, loads and saves a document together with its notes and event log companions, and
 * builds the views and texts that show it. A load runs PreLoadFromFile, then UseChunk on the
 * stored record, then PostLoadFromFile, which needs the format number and save stamp already read
 * to judge the companions. A save checks names and companion targets before anything changes, then
 * passes to CFIB::SaveToFile; AddCompanionFiles puts the companions into the same save group. The
 * save stamp ties the parts together: it goes into the record, the notes and the log, and a
 * companion with a different non-zero stamp is left out on loading.
 */
#include "datatable/Data.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/Format.h"
#include "base/Hourglass.h"
#include "matrix/DimensionKinds.h"
#include "matrix/MatrixReadAhead.h"
#include "numeric/Text.h"
#include "platform/SafeSave.h"
#include "platform/Text.h"
#include "platform/UserHooks.h"
#include "sets/Set.h"
#include "store/KestFile.h"
#include "store/KestStdFile.h"
#include "store/Record.h"
#include "store/SAQueue.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Record offsets are part of the stored format. The four list heads lie 16 bytes apart, 340 to
// 388, so the last ends at 404, where the 4-byte change count brings the record to 408, which is
// STRUCT_SIZE. Moving one makes existing files unreadable.
constexpr size_t OFF_MATRICES = 340;
constexpr size_t OFF_SAMNAMES = 356;
constexpr size_t OFF_XVARNAMES = 372;
constexpr size_t OFF_YVARNAMES = 388;
constexpr size_t OFF_CHANGECOUNT = 404;
// The stamp takes 8 bytes, 260 to 267, well below the first list head.
constexpr size_t OFF_SAVESTAMP = 260;

// An empty companion name means that the document has no such companion, so it must not count as a
// match.
bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    return !a.empty() && plat::ToUpper(a) == plat::ToUpper(b);
}

// The attribute name is stored with the notes files. After a change, notes stamped under the old
// name would read as unstamped and be accepted beside a document they do not belong to.
constexpr const char* kStampAttribute = "user.veltrane.savestamp";

// The platform layer and the FE_ codes number these save failures alike, so a cause means the same
// in both. Renumbering one side alone stops the build here.
static_assert(FE_TARGET_IS_LINK == plat::kSaveTargetIsLink);
static_assert(FE_FILE_CHANGED == plat::kSaveTargetChanged);
static_assert(FE_LINK_NAMES_NOTHING == plat::kSaveLinkNamesNothing && FE_LINK_LOOPS == plat::kSaveLinkLoops);
static_assert(FE_LINK_TO_NO_FILE == plat::kSaveLinkToNoFile);
static_assert(FE_LINK_OF_ANOTHER_USER == plat::kSaveLinkOfAnotherUser &&
              FE_OLD_FILE_KEPT == plat::kSaveOldFileKept);

// Fills the digits from the right and leaves leading zeros, because StampOfHex accepts exactly 16
// characters: 42 becomes "000000000000002a".
std::string HexStamp(uint64_t n)
{
    static const char kHex[] = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, n >>= 4)
        s[size_t(i)] = kHex[n & 0xF];
    return s;
}

/// The stamp of 16 lower-case hexadecimal digits; 0 for anything else.
uint64_t StampOfHex(std::string_view s)
{
    // Sixteen digits of 4 bits fill the 64 bits exactly, so the shifts below cannot push a digit
    // out.
    if (s.size() != 16)
        return 0;
    uint64_t n = 0;
    for (char c : s) {
        // Upper-case digits give -1 as well: HexStamp writes lower case, so other text is not one
        // of its stamps.
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0)
            return 0;
        // The shift binds before the or. For a stamp ending in "2a", n is 2 after the first of
        // these digits and 2 * 16 + 10 = 42 after the second.
        n = n << 4 | uint64_t(d);
    }
    return n;
}

// The name lists a document's matrix view owns: the numbered names of the matrices 161 and 164,
// and empty lists standing in where the document has none.
struct SViewNames {
    CNameList cols;
    CNameList rows;
    CNameList plns;
};

// A matrix view that owns the name lists it was not lent. A null list argument stands for the
// view's own list of that dimension. The owned lists are a base constructed before the view, so
// the view can point at them from the start.
class CDocMatrixInfo : private SViewNames, public CMatrixInfo {
public:
    CDocMatrixInfo(SViewNames owned, CMatrix* pMatrix, CNameList* pCols, CNameList* pRows, CNameList* pPlns,
                   CVarPropsList* pColProps, CSamPropsList* pRowProps, bool bOwnColProps, bool bOwnRowProps)
        : SViewNames(std::move(owned)),
          CMatrixInfo(pMatrix, pCols ? pCols : &this->cols, pRows ? pRows : &this->rows,
                      pPlns ? pPlns : &this->plns, pColProps, pRowProps, bOwnColProps, bOwnRowProps)
    {}
};

// The names count from 1, so 3 gives "1", "2", "3". Zero or a negative n gives an empty list; the
// max keeps a negative number from becoming a huge size in reserve.
CNameList NumberNames(int32_t n)
{
    CNameList list;
    list.reserve(size_t(std::max(n, 0)));
    for (int32_t i = 1; i <= n; ++i)
        list.push_back(MakeName(std::to_string(i)));
    return list;
}

// One initialised record per column or row, held by pointer as the view's property lists expect;
// zero or a negative n gives an empty list, not null.
template <class Props>
std::unique_ptr<std::vector<std::unique_ptr<Props>>> DefaultRecords(int32_t n)
{
    auto list = std::make_unique<std::vector<std::unique_ptr<Props>>>();
    list->reserve(size_t(std::max(n, 0)));
    for (int32_t i = 0; i < n; ++i) {
        auto p = std::make_unique<Props>();
        p->Initialize();
        list->push_back(std::move(p));
    }
    return list;
}

} // namespace

// Atomic, so two threads creating documents cannot draw the same number. Relaxed order is enough
// because nothing but the number itself is shared.
uint64_t CData::NextDocumentSerial()
{
    static std::atomic<uint64_t> s_nNext{1};
    return s_nNext.fetch_add(1, std::memory_order_relaxed);
}

// The members first take their default initialisers, which draw a new document serial; the
// assignment then brings over the content and leaves that serial alone.
CData::CData(const CData& src) : CFIB(src)
{
    *this = src;
}

CData::~CData() = default;

// The document serial stays this object's own, and the texts and flags of the last load are not
// taken over from the source either.
CData& CData::operator=(const CData& src)
{
    if (this == &src)
        return *this;
    // Everything is built before anything of this document changes.
    CMatrixList matrices;
    // Deep copies: the two documents share no matrix. If copying one throws, this document still
    // has its old content.
    matrices.reserve(src.m_plMatrices.size());
    for (const auto& m : src.m_plMatrices)
        matrices.push_back(std::make_unique<CMatrix>(*m));
    CStringList notes = src.m_plNotes;
    CDataEventLog log(src.m_EventLog);

    CFIB::operator=(src);
    m_plMatrices = std::move(matrices);
    // Derived matrices and common names are emptied, not copied. A caller that needs names in the
    // copy must fill them afterwards.
    m_plDerivedMatrices.clear();
    m_plCommonSamNames.clear();
    m_plCommonXVarNames.clear();
    m_plCommonMainXVarNames.clear();
    m_plCommonYVarNames.clear();
    m_plNotes = std::move(notes);
    m_EventLog = std::move(log);
    m_nChangeCount = src.m_nChangeCount;
    m_nSaveStamp = src.m_nSaveStamp;
    return *this;
}

void CData::Initialize()
{
    CFIB::Initialize();
}

// The base is asked without its own record, because its fields lie inside the 408 bytes counted
// here. The lists added must be the ones MakeChunk saves; derived matrices and main X names are
// not stored and so not counted.
int64_t CData::GetChunkSize(bool bOwnRecord) const
{
    int64_t n = CFIB::GetChunkSize(false) + (bOwnRecord ? STRUCT_SIZE : 0);
    n += GetListChunkSize(m_plMatrices);
    n += GetListChunkSize(m_plCommonSamNames);
    n += GetListChunkSize(m_plCommonXVarNames);
    n += GetListChunkSize(m_plCommonYVarNames);
    return n;
}

void CData::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(AppChunk != nullptr, "CData::MakeChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CData::MakeChunk-2"))
        return;
    // A subclass with a longer record passes one it has already allocated, and this method fills
    // the leading 408 bytes. Memory is allocated here just for a document that has no larger
    // record.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    CFIB::MakeChunk(AppChunk, ApSAQueue);
    uint8_t* p = *AppChunk;
    rec::PutI32(p, OFF_CHANGECOUNT, m_nChangeCount);
    // The stamp is stored as two 32-bit halves, low first: 0x1122334455667788 puts 0x55667788 at
    // 260 and 0x11223344 at 264.
    rec::PutU32(p, OFF_SAVESTAMP, static_cast<uint32_t>(m_nSaveStamp));
    rec::PutU32(p, OFF_SAVESTAMP + 4, static_cast<uint32_t>(m_nSaveStamp >> 32));
    // The heads are handled in the same order as in UseChunk; a change to a list, an offset or the
    // order belongs in both methods, and a new list in GetChunkSize too.
    SaveListHead(*ApSAQueue, p, OFF_MATRICES, SID_MATRIX, m_plMatrices, CMatrix::STRUCT_SIZE);
    SaveListHead(*ApSAQueue, p, OFF_SAMNAMES, SID_NAME, m_plCommonSamNames, CName::STRUCT_SIZE);
    SaveListHead(*ApSAQueue, p, OFF_XVARNAMES, SID_NAME, m_plCommonXVarNames, CName::STRUCT_SIZE);
    SaveListHead(*ApSAQueue, p, OFF_YVARNAMES, SID_NAME, m_plCommonYVarNames, CName::STRUCT_SIZE);
}

void CData::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CData::UseChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CData::UseChunk-2"))
        return;
    CFIB::UseChunk(ApChunk, ApSAQueue);
    m_nChangeCount = rec::GetI32(ApChunk, OFF_CHANGECOUNT);
    // The high half is widened to 64 bits before the shift, since shifting a 32-bit value by 32 is
    // undefined. PostLoadFromFile compares the companions with this stamp.
    m_nSaveStamp =
        rec::GetU32(ApChunk, OFF_SAVESTAMP) | (uint64_t(rec::GetU32(ApChunk, OFF_SAVESTAMP + 4)) << 32);
    LoadListHead(*ApSAQueue, ApChunk, OFF_MATRICES, m_plMatrices);
    LoadListHead(*ApSAQueue, ApChunk, OFF_SAMNAMES, m_plCommonSamNames);
    LoadListHead(*ApSAQueue, ApChunk, OFF_XVARNAMES, m_plCommonXVarNames);
    LoadListHead(*ApSAQueue, ApChunk, OFF_YVARNAMES, m_plCommonYVarNames);
}

// --- loading and saving --------------------------------------------------------------------------

void CData::PreLoadFromFile(const std::string& sFileName)
{
    CFIB::PreLoadFromFile(sFileName);
    // Reading companions is the default for a load. FastLoadFromFile sets the caller's choice
    // later, between this method and PostLoadFromFile.
    m_bReadCompanionFiles = true;
    // What stopped saves left in the folder goes (only their own files, and none in use); a
    // folder unchanged since it was found clean is not read again.
    const size_t slash = sFileName.find_last_of('/');
    (void)plat::RemoveSaveLeftoversIfChanged(slash == std::string::npos ? std::string(".")
                                                                        : sFileName.substr(0, slash + 1));
}

void CData::PostLoadFromFile(const std::string& sFileName)
{
    CFIB::PostLoadFromFile(sFileName);
    // Cleared before the flag is tested, so a load without companions does not keep notes, log
    // entries or messages from an earlier one.
    m_plNotes.clear();
    m_EventLog.RemoveAll();
    m_sLogLoadError.clear();
    m_sForeignCompanions.clear();
    m_bForeignPending = false;
    if (!m_bReadCompanionFiles)
        return;

    std::string sNotes = GetNotesFileName(sFileName);
    if (!sNotes.empty() &&
        LeaveOutLinkOfAnotherUser(sNotes,
                                  "its notes are not shown, and a save is refused while the link is there.")
            .empty()) {
        ReadStringListFromSiblingFile(m_plNotes, sNotes, NOTES_MAX_LINE);
        // The stamp matters just when some notes were read: an empty file hides nothing from the
        // user and needs no message.
        if (!m_plNotes.empty() && IsForeignStamp(NotesFileStamp(sNotes))) {
            m_plNotes.clear();
            NoteForeignCompanion(sNotes, sFileName, "its notes are not shown, and saving replaces them.");
        }
    }

    std::string sLog = GetLogFileName(sFileName);
    // The tests below run from left to right, with the link test last, so a missing or empty log
    // returns without a message about a link.
    plat::CFileStatus status;
    if (sLog.empty() || !plat::CFile::GetStatus(sLog, status) || status.m_size == 0 ||
        !LeaveOutLinkOfAnotherUser(sLog,
                                   "its log entries are not shown, and a save is refused while the link "
                                   "is there.")
             .empty())
        return;
    // The format number of the file just read decides what kind of log lies beside it: 3 means
    // plain text, 5 a dropped format, 6 an event log.
    int32_t nFormat = GetFormatNumber();
    if (nFormat < 4) {
        m_plNotes.push_back("\n");
        m_plNotes.push_back("THESE ENTRIES HAVE BEEN MOVED FROM THE LOG:\n");
        m_plNotes.push_back("===========================================\n");
        // Appended after the stamp test on the notes, which would otherwise clear this text along
        // with foreign notes. Saving raises the format number, so the next load does not append it
        // a second time.
        ReadStringListFromSiblingFile(m_plNotes, sLog, NOTES_MAX_LINE);
    } else if (nFormat <= 5) {
        m_plNotes.push_back("\n");
        m_plNotes.push_back("The log file has been removed due to old format\n");
    } else {
        LoadEventLog(sLog, sFileName);
    }
}

void CData::LoadEventLog(const std::string& sLog, const std::string& sFileName)
{
    // A damaged log does not keep the document from loading: it is reported by name and the
    // document gets an empty log.
    try {
        m_EventLog.LoadFromFile(sLog); // all or nothing
        // The log's stamp is known once the log has been loaded, so a foreign log is read first
        // and then emptied.
        if (IsForeignStamp(m_EventLog.GetFileStamp())) {
            m_EventLog.RemoveAll();
            NoteForeignCompanion(sLog, sFileName, "its log entries are not shown, and saving replaces them.");
        }
    } catch (const std::exception& e) {
        // The report should name the log file. An extended exception is passed on as it is, a
        // plain file exception keeps its cause and gains the path, and anything else counts as a
        // file of the wrong form.
        const auto* pExt = dynamic_cast<const CExtFileException*>(&e);
        const auto* pFile = dynamic_cast<const CFileException*>(&e);
        const CExtFileException report =
            pExt ? *pExt : CExtFileException(pFile ? pFile->m_cause : int32_t(FE_NOT_KEST_FILE), sLog);
        // Kept for GetLogLoadError as well as reported at once, so a caller can still ask for the
        // reason after the load.
        m_sLogLoadError = CaughtExceptionText("loading the event log", report);
        ReportCaughtException("loading the event log", report);
        m_EventLog.RemoveAll();
    }
}

// The length is counted in UTF-16 units, not bytes: a name of three accented letters may take 6
// bytes in UTF-8 and still counts as 3.
bool CData::IsCompanionClash(const std::string& sFileName)
{
    if (plat::Utf8ToUtf16(sFileName).size() <= 3)
        return true;
    for (const std::string& s : {GetDefaultsFileName(sFileName), GetLogFileName(sFileName),
                                 GetNotesFileName(sFileName), GetObjWarnFileName(sFileName)})
        if (SameNameIgnoringCase(s, sFileName))
            return true;
    return false;
}

void CData::SaveToFile(const std::string& sGivenName, CKestStdFile* pFile, CUser* pUser, bool bShowProgress)
{
    // Saved through a link, the document is the file the link names: its companions are that
    // file's, beside it.
    const std::string sFileName = SaveTargetOf(sGivenName);
    if (IsCompanionClash(sFileName))
        throw CExtFileException(CFileException::badPath, sFileName);
    // Runs before the format number is touched, so a refused save leaves the document unchanged.
    CheckCompanionTargets(sFileName);
    // Every record is written in its current layout; the file must say so, or a reader would take
    // the sets and names for the older ones.
    const int32_t nFormat = GetFormatNumber();
    // Kept with the format number for a failed save: the stamp must go on matching the file the
    // document was last read from or saved to.
    const uint64_t nStamp = m_nSaveStamp;
    // A document of format 9 is written with the default number, while one of format 14 keeps its
    // 14.
    if (nFormat < FIRST_CURRENT_LAYOUT_FORMAT)
        SetFormatNumber(DEFAULT_FORMAT_NUMBER);
    try {
        CFIB::SaveToFile(sFileName, pFile, pUser, bShowProgress);
    } catch (...) {
        SetFormatNumber(nFormat);
        m_nSaveStamp = nStamp;
        throw;
    }
}

// A missing attribute or one longer than the buffer makes getxattr return -1, and a text that is
// not 16 lower-case hex digits fails in StampOfHex. These cases give 0, the same as no stamp.
uint64_t CData::NotesFileStamp(const std::string& sPath)
{
    char buf[32];
    const ssize_t n = ::getxattr(sPath.c_str(), kStampAttribute, buf, sizeof buf);
    return n > 0 ? StampOfHex(std::string_view(buf, size_t(n))) : 0;
}

void CData::StampNotesFile(plat::CFile& file, uint64_t nStamp)
{
    // Without an attribute NotesFileStamp gives 0 anyway, so a zero stamp need not be written.
    if (nStamp == 0)
        return;
    const std::string text = HexStamp(nStamp);
    // A file system without extended attributes keeps no stamp: the notes then read as an older
    // program's.
    (void)::fsetxattr(file.GetHandle(), kStampAttribute, text.data(), text.size(), 0);
}

void CData::NoteForeignCompanion(const std::string& sCompanion, const std::string& sFileName,
                                 const char* sWhat)
{
    // Several companions can be left out in one load; a blank line separates their paragraphs in
    // the single message.
    if (!m_sForeignCompanions.empty())
        m_sForeignCompanions += "\n\n";
    m_sForeignCompanions += StrFormat("The file\n%s\nwas not saved with\n%s\nand is ignored: %s",
                                      sCompanion.c_str(), sFileName.c_str(), sWhat);
    // Kept apart from the text because the text must outlive the message: GetForeignCompanionText
    // still returns it afterwards.
    m_bForeignPending = true;
}

std::string CData::LeaveOutLinkOfAnotherUser(const std::string& sCompanion, const char* sWhat)
{
    // The result is the link that belongs to another user. It equals the companion's full path
    // when the companion itself is the link, and otherwise is a link further up the path, which
    // the second text names in addition.
    const std::string sLink = plat::FollowedLinkOfAnotherUser(sCompanion);
    if (sLink.empty())
        return {};
    // A companion is another user's only when the link is: the save refuses any link there.
    const std::string text =
        sLink == plat::FullPath(sCompanion)
            ? StrFormat("The file\n%s\nis a symbolic link of another user, which is not followed: %s",
                        sCompanion.c_str(), sWhat)
            : StrFormat("The file\n%s\nleads through a symbolic link of another user,\n%s\nwhich is not "
                        "followed: %s",
                        sCompanion.c_str(), sLink.c_str(), sWhat);
    if (!m_sForeignCompanions.empty())
        m_sForeignCompanions += "\n\n";
    m_sForeignCompanions += text;
    m_bForeignPending = true;
    return text;
}

void CData::ReportForeignCompanions()
{
    if (!m_bForeignPending)
        return;
    // Cleared before the box opens, so a second call, even one made while the box is showing, does
    // not repeat the message.
    m_bForeignPending = false;
    plat::Hooks().MessageBox(m_sForeignCompanions, plat::MB_OK | plat::MB_ICONWARNING, 0);
}

uint64_t CData::MakeSaveStamp()
{
    static std::mutex lock;
    // Seeded once, on the first call; C++ makes this initialisation safe between threads. The
    // process number and clock add variety to the random device's values.
    static std::mt19937_64 rng([] {
        std::random_device rd;
        std::seed_seq seq{rd(),
                          rd(),
                          rd(),
                          rd(),
                          static_cast<unsigned>(::getpid()),
                          static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
        return std::mt19937_64(seq);
    }());
    // The generator's state changes with each draw, so threads must take turns.
    std::lock_guard<std::mutex> g(lock);
    uint64_t n = 0;
    // Zero is drawn again because it stands for "no stamp" and would switch off the comparison in
    // IsForeignStamp.
    while (n == 0)
        n = rng();
    return n;
}

void CData::PostSaveToFile(const std::string& sFileName, CUser* pUser)
{
    // Notes and log are not written here: AddCompanionFiles has already handed them to the save
    // group, so that they change together with the document.
    CFIB::PostSaveToFile(sFileName, pUser);
}

void CData::AddCompanionFiles(const std::string& sFileName, CUser* pUser, plat::CSafeSaveGroup& group)
{
    CFIB::AddCompanionFiles(sFileName, pUser, group);
    // Adds one file to the group and lets the callback fill it. A plain file exception does not
    // say which companion failed, so the path is added; an extended one passes through with the
    // path it has.
    auto add = [&](const std::string& sPath, const std::function<void(plat::CFile&)>& write) {
        try {
            write(group.Add(sPath, true).File());
        } catch (const CExtFileException&) {
            throw;
        } catch (const CFileException& e) {
            throw CExtFileException(e, sPath);
        }
    };
    // Each companion carries the save's stamp: a load can tell a companion of another save.
    if (std::string sNotes = GetNotesFileName(sFileName); !sNotes.empty()) {
        // Lines are joined without separators, since they carry their own line ends, like the
        // headings added in PostLoadFromFile.
        std::string text;
        for (const auto& line : m_plNotes)
            text += line;
        add(sNotes, [&](plat::CFile& f) {
            f.Write(text.data(), text.size());
            // The attribute belongs to the file and not to its name, so it survives the rename
            // into place. The stamp must be the one MakeChunk stores, or the next load would leave
            // these notes out.
            StampNotesFile(f, m_nSaveStamp);
        });
    }
    if (std::string sLog = GetLogFileName(sFileName); !sLog.empty())
        add(sLog, [&](plat::CFile& f) { m_EventLog.Save(f, 0, m_nSaveStamp); });
}

bool CData::IsEventLogFile(const std::string& sPath)
{
    // The length 15 is 6 bytes plus the 9 letters and must be given, because the zero bytes would
    // end a C string early. The literal is split since \x00 followed by C and F would be read as
    // one longer hex escape.
    static const std::string kHead("\xFF\xFF\x01\x00\x09\x00"
                                   "CFileInfo",
                                   15);
    plat::CFile f;
    if (!f.Open(sPath, plat::CFile::modeRead | plat::CFile::shareDenyNone))
        return false;
    std::string head(kHead.size(), '\0');
    bool bLog = false;
    try {
        // A file shorter than the head gives a short read and is not a log; a read error counts
        // the same way.
        bLog = f.Read(head.data(), head.size()) == head.size() && head == kHead;
    } catch (const CFileException&) {
    }
    f.Abort();
    return bLog;
}

bool CData::IsNativeFile(const std::string& sPath)
{
    // Both tests must hold: an event log is turned away even when its type code is a valid one.
    return IsValidFileTypeCode(CKestStdFile::GetFileTypeCode(sPath)) && !IsEventLogFile(sPath);
}

// Returning means the save may replace the companion; throwing means it may not. Existence and
// links come first, then the form the file's content shows, and last its size and the document it
// lies beside.
void CData::CheckCompanionTarget(const std::string& sFileName, const std::string& sCompanion, ECompanion kind)
{
    struct stat st = {};
    // lstat looks at the link itself, where stat would report the file behind it and the link test
    // below could not work.
    if (sCompanion.empty() || ::lstat(sCompanion.c_str(), &st) != 0)
        return; // none yet; any other failure is the save's own to report
    if (S_ISLNK(st.st_mode))
        throw CExtFileException(FE_TARGET_IS_LINK, sCompanion);
    if (!S_ISREG(st.st_mode))
        return; // the save refuses a folder itself, and replaces only the name of anything else
    // Throws, so the code after a call to it is not reached.
    auto refuse = [&] { throw CExtFileException(FE_NOT_A_COMPANION, sCompanion); };
    const bool bLog = IsEventLogFile(sCompanion);
    // A log is given code 0 instead of being looked up, and the cases below test bLog separately.
    const int32_t nCode = bLog ? 0 : CKestStdFile::GetFileTypeCode(sCompanion);
    const bool bNative = IsValidFileTypeCode(nCode);
    // A file of a companion's form is replaced only under its kind's name: never another document.
    switch (kind) {
    case ECompanion::notes:
        if (bNative || bLog)
            refuse();
        // A valid stamp is proof enough. Unstamped notes go on to the tests after the switch.
        if (NotesFileStamp(sCompanion) != 0)
            return;
        break;
    case ECompanion::log:
        if (bNative)
            refuse();
        if (bLog)
            return;
        break;
    case ECompanion::defaults:
        // A native file is accepted here if it is a defaults store; a data table under this name
        // is refused.
        if (bLog || (bNative && nCode != FTC_DATADEFAULTS))
            refuse();
        if (bNative)
            return;
        break;
    }
    // Of no companion's form: empty, it holds nothing; else it is taken as the companion of a table
    // or result of this program under the document's name (notes of an older program or of the
    // file dialogs, which carry no stamp; an older program's text log), and as another program's
    // file anywhere else.
    if (st.st_size == 0)
        return;
    if (IsEventLogFile(sFileName) || !IsDataOrResultFileType(CKestStdFile::GetFileTypeCode(sFileName)))
        refuse();
}

void CData::CheckCompanionTargets(const std::string& sFileName)
{
    CheckCompanionTarget(sFileName, GetNotesFileName(sFileName), ECompanion::notes);
    CheckCompanionTarget(sFileName, GetLogFileName(sFileName), ECompanion::log);
    CheckCompanionTarget(sFileName, GetDefaultsFileName(sFileName), ECompanion::defaults);
}

// Writes the notes alone, outside a document save. They carry the document's present stamp, so the
// next load still takes them as belonging to it.
void CData::SaveNotes(const std::string& sFileName) const
{
    std::string sNotes = GetNotesFileName(sFileName);
    if (sNotes.empty())
        return;
    CheckCompanionTarget(sFileName, sNotes, ECompanion::notes);
    std::string text;
    for (const auto& line : m_plNotes)
        text += line;
    try {
        plat::CSafeSave save(sNotes, true);
        plat::CFile& f = save.File();
        f.Write(text.data(), text.size());
        StampNotesFile(f, m_nSaveStamp);
        save.Commit();
    } catch (const CExtFileException&) {
        throw;
    } catch (const CFileException& e) {
        throw CExtFileException(e, sNotes);
    }
}

void CData::SaveEventLog(const std::string& sFileName) const
{
    std::string sLog = GetLogFileName(sFileName);
    if (sLog.empty())
        return;
    CheckCompanionTarget(sFileName, sLog, ECompanion::log);
    // The cast is needed because SaveToFile is not a const method; the stamp is the one the
    // document already has, as for the notes.
    const_cast<CDataEventLog&>(m_EventLog).SaveToFile(sLog, 0, m_nSaveStamp);
}

void CData::FastLoadFromFile(const char* AsFileName, int32_t nDataStorage, bool bReadOnly,
                             bool bReadCompanionFiles, bool bShowProgress)
{
    if (!VCHECK(AsFileName != nullptr, "CData::FastLoadFromFile-1"))
        return;
    // An unknown storage kind fails the check but does not stop the load; the scratch file is used
    // instead.
    if (nDataStorage != MDS_MEMORY && nDataStorage != MDS_SCRATCHFILE && nDataStorage != MDS_DATAFILE) {
        VCHECK(false, "CData::FastLoadFromFile-2");
        nDataStorage = MDS_SCRATCHFILE;
    }
    std::string sFileName(AsFileName);
    // Write access with an exclusive lock is needed just when the matrices keep their numbers in
    // the file itself and may change. Other loads read and keep writers out.
    uint32_t flags = (nDataStorage == MDS_DATAFILE && !bReadOnly)
                         ? (plat::CFile::modeReadWrite | plat::CFile::shareExclusive)
                         : (plat::CFile::modeRead | plat::CFile::shareDenyWrite);
    CKestStdFile file;
    CFileException err;
    if (!file.Open(sFileName, flags, &err))
        throw CExtFileException(err, sFileName);
    try {
        {
            // A table in memory: its values are read on other threads while the rest is read.
            std::optional<CMatrixReadAhead> readAhead;
            // The inner block ends the read-ahead before file.Close() below, since its threads
            // read from that file.
            if (nDataStorage == MDS_MEMORY)
                readAhead.emplace(file);
            if (bShowProgress) {
                CHourglass wait("Preprocessing...");
                PreLoadFromFile(sFileName);
            } else {
                PreLoadFromFile(sFileName);
            }
            file.LoadObject(this, nDataStorage, bShowProgress);
        }
        file.Close();
        // Must stand after PreLoadFromFile, which sets the flag to true, and before
        // PostLoadFromFile, which tests it.
        m_bReadCompanionFiles = bReadCompanionFiles;
        if (bShowProgress) {
            CHourglass wait("Postprocessing...");
            PostLoadFromFile(sFileName);
        } else {
            PostLoadFromFile(sFileName);
        }
        // Shown last, so a load that fails brings up no message about companions.
        ReportForeignCompanions();
    } catch (...) {
        // The file is already closed when PostLoadFromFile is what failed, hence the test.
        if (file.IsOpen())
            file.Abort();
        throw;
    }
}

// --- file information ------------------------------------------------------------------------------

void CData::BuildCommonObjectInfo(CStringList* AplText)
{
    if (!VCHECK(AplText != nullptr, "CData::BuildCommonObjectInfo-1"))
        return;
    std::string sVersion, sType, sDate;
    FileVersion2Str(GetCreatorVersion(), sVersion);
    std::string sFile = GetFileName();
    std::string sTitle = GetFileTitle();
    std::string sDir = GetFileDirectory();
    std::string sCreator = GetCreated().GetUserName();
    FormatDateTime(sDate, static_cast<std::time_t>(GetCreated().GetTime()), true);
    // Labels are padded by hand so that the values line up: 13 characters for results, 11 for
    // data. A new label needs the same width.
    if (IsResultFileType(GetFileTypeCode())) {
        AplText->push_back(FTC2Str(GetFileTypeCode(), sType));
        AplText->push_back(" ");
        AplText->push_back(StrFormat("Result Name: %s", sTitle.c_str()));
        AplText->push_back(StrFormat("Directory:   %s", sDir.c_str()));
        AplText->push_back(StrFormat("Creator:     %s", sCreator.c_str()));
        AplText->push_back(StrFormat("Date:        %s", sDate.c_str()));
    } else {
        AplText->push_back(StrFormat("Data Name: %s", sTitle.c_str()));
        AplText->push_back(StrFormat("Directory: %s", sDir.c_str()));
        AplText->push_back(StrFormat("Creator:   %s", sCreator.c_str()));
        AplText->push_back(StrFormat("Date:      %s", sDate.c_str()));
    }
    AplText->push_back(StrFormat("Software Version: %s", sVersion.c_str()));
}

void CData::BuildSpecificObjectInfo(CStringList* AplText)
{
    if (!VCHECK(AplText != nullptr, "CData::BuildSpecificObjectInfo-1"))
        return;
    CFIB::BuildSpecificObjectInfo(AplText);
}

void CData::BuildDetailedObjectInfo(CStringList* AplText)
{
    if (!VCHECK(AplText != nullptr, "CData::BuildDetailedObjectInfo-1"))
        return;
    CFIB::BuildDetailedObjectInfo(AplText);
    AplText->push_back("Log:");
    AplText->push_back(" ");
    // Speaks of the log itself, not of what the filter below lets through.
    if (m_EventLog.IsEmpty())
        AplText->push_back("(empty)");
    bool bResult = IsResultFileType(GetFileTypeCode());
    for (const auto& ev : m_EventLog.GetEvents()) {
        // For a result the list is limited to the data transformation events.
        if (bResult && !ev->IsKindOf(RUNTIME_CLASS(CDataTransEvent)))
            continue;
        std::time_t t = ev->GetTime();
        std::tm tmv{};
        // Converts to local time into a buffer of its own, so no static buffer is shared between
        // threads.
        localtime_r(&t, &tmv);
        char buf[32] = {};
        std::strftime(buf, sizeof buf, "%m/%d/%y %H:%M", &tmv);
        AplText->push_back(std::string(buf) + " " + ev->GetUserInitials() + " " + ev->GetAction() + " " +
                           ev->GetParameters());
    }
    AplText->push_back(" ");
}

// --- generic questions -------------------------------------------------------------------------------

CNameList* CData::GetCommonPriXVarNames()
{
    return nullptr;
}

const CNameList* CData::GetCommonPriXVarNames() const
{
    return nullptr;
}

CNameList* CData::GetCommonNameList(int32_t nDimensionKind)
{
    switch (nDimensionKind) {
    case 1:
        return &m_plCommonMainXVarNames;
    case 2:
        return &m_plCommonYVarNames;
    case 3:
        return &m_plCommonSamNames;
    // Kinds 27 and 37 share one list; kind 1 has the separate main X list, which is not stored in
    // the file.
    case 27:
    case 37:
        return &m_plCommonXVarNames;
    case 36:
        // Goes through the virtual method, so a subclass that has such names supplies them by
        // overriding it. The null given here is something callers must expect.
        return GetCommonPriXVarNames();
    default:
        VCHECK(false, "CData::GetCommonNameList-1");
        return nullptr;
    }
}

std::unique_ptr<CMatrixInfo> CData::CreateMatrixInfo(int32_t nMatrixId, bool bWithProps)
{
    if (m_plMatrices.empty())
        return nullptr;
    CMatrix* m = FindMatrix(nMatrixId);
    // A matrix without values (a file may hold one) has no view.
    if (!m || m->IsEmpty())
        return nullptr;
    // Null stands for an empty list of the view's own: also for a kind without names of the
    // document's (a file's matrix may say any kind).
    auto names = [this](CNameList& own, int32_t nKind) -> CNameList* {
        // The matrix's own names come first, then the document's common list, then null. A matrix
        // without row names of its own and with row kind 3 shows the common sample names. Testing
        // the kind first keeps an odd one from failing the check in GetCommonNameList.
        return !own.empty() ? &own : IsDataNamedKind(nKind) ? GetCommonNameList(nKind) : nullptr;
    };
    CNameList* pCols = names(m->GetColNames(), m->GetColKind());
    CNameList* pRows = names(m->GetRowNames(), m->GetRowKind());
    CNameList* pPlns = names(m->GetPlnNames(), m->GetPlnKind());
    SViewNames owned;
    // These two matrices drop the names found above. Null makes the view point at its own lists,
    // which hold the numbers.
    if (nMatrixId == 161 || nMatrixId == 164) {
        owned.cols = NumberNames(m->GetWidth());
        owned.rows = NumberNames(m->GetHeight());
        pCols = nullptr;
        pRows = nullptr;
    }
    // Columns can show variable records and rows sample records; a column kind that has sample
    // records therefore counts as having none.
    CVarPropsList* pColProps = GetVectorProps(m->GetColKind()).pVarProps;
    CSamPropsList* pRowProps = GetVectorProps(m->GetRowKind()).pSamProps;
    // These hold the new default records until the view exists, so they are freed if something
    // throws before that.
    std::unique_ptr<CVarPropsList> ownColProps;
    std::unique_ptr<CSamPropsList> ownRowProps;
    if (bWithProps && !pColProps) {
        ownColProps = DefaultRecords<CVarProps>(m->GetWidth());
        pColProps = ownColProps.get();
    }
    if (bWithProps && !pRowProps) {
        ownRowProps = DefaultRecords<CSamProps>(m->GetHeight());
        pRowProps = ownRowProps.get();
    }
    // The two flags are true exactly when default records were made here. Lists that belong to the
    // document are lent with false, so the view does not delete them.
    auto view = std::make_unique<CDocMatrixInfo>(std::move(owned), m, pCols, pRows, pPlns, pColProps,
                                                 pRowProps, ownColProps != nullptr, ownRowProps != nullptr);
    // The view owns them now.
    (void)ownColProps.release();
    (void)ownRowProps.release();
    view->Refresh();
    return view;
}

std::unique_ptr<CMatrixDescList> CData::CreateMatrixDescList(bool /*bWithExplainedVariances*/)
{
    if (m_plMatrices.empty())
        return nullptr;
    auto list = std::make_unique<CMatrixDescList>();
    list->reserve(m_plMatrices.size());
    for (const auto& m : m_plMatrices)
        list->push_back(std::make_unique<CMatrixDesc>(*m));
    return list;
}

void CData::CopyNames(std::vector<std::string>* ApasNames, const CNameList& ArlNameList,
                      const CSet* ApUsedNames)
{
    if (!VCHECK(ApasNames != nullptr, "CData::CopyNames,1"))
        return;
    // Emptied before the set is checked, so a set that does not fit the list leaves an empty
    // result and not the old names.
    ApasNames->clear();
    if (!ApUsedNames) {
        for (const auto& p : ArlNameList)
            ApasNames->push_back(p->GetName());
        return;
    }
    if (!VCHECK(ApUsedNames->GetMax() <= static_cast<int32_t>(ArlNameList.size()), "CData::CopyNames,2"))
        return;
    // Positions start at 1, which leaves 0 free to mark the end. The set {1, 3} over the names A,
    // B, C reads indexes 0 and 2 and gives A and C.
    SETPOS pos = ApUsedNames->GetHeadPosition();
    for (int32_t n = ApUsedNames->GetNext(pos); n != 0; n = ApUsedNames->GetNext(pos)) {
        if (!VCHECK(n >= 1 && n <= static_cast<int32_t>(ArlNameList.size()), "CData::CopyNames,3"))
            continue;
        ApasNames->push_back(ArlNameList[static_cast<size_t>(n - 1)]->GetName());
    }
}
