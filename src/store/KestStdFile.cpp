/*
 * Reads and writes the native container file: a top record, then records that each consist of a
 * head and its payload. A save lets the object make its top record and fill a queue, then writes
 * queued items until none is left. A load first lists the heads in a directory, then lets the
 * object queue what it expects and matches each item with an entry by structure ID and key. The
 * file type code in the top record selects the class through a table of factories. Saving and
 * loading put the file's path into the file errors they pass on.
 */
#include "store/KestStdFile.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ProgressIndicator.h"
#include "platform/Text.h"
#include "platform/UserHooks.h"
#include "store/System.h"
#include "store/UserDefs.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace {

// Null until SetV5CommentReader is called; ExtractObjectInfo then has no second way to describe a
// file it cannot load.
CKestStdFile::V5CommentReader g_v5Reader = nullptr;

std::map<int32_t, FileableFactory>& FileableRegistry()
{
    // Being local to the function, the table is built on first use, so even a registration that
    // runs before main finds it constructed.
    static std::map<int32_t, FileableFactory> table;
    return table;
}

[[noreturn]] void ThrowCause(int32_t cause)
{
    // The exception carries no path. NamingFileErrors or ReadFIB adds it further up, so a direct
    // caller of GetFIB or ReadSADirectory gets the bare cause.
    throw CFileException(cause, -1);
}

// Runs `body`, turning every framework file error into one that names `path`.
template <class F>
void NamingFileErrors(const std::string& path, F body)
{
    try {
        body();
    } catch (const CExtFileException&) {
        // An error that already names a file keeps that name instead of getting this one's path.
        throw;
    } catch (const CFileException& e) {
        throw CExtFileException(e, path);
    }
}

std::unique_ptr<CProgressIndicator> StartProgress(bool bShow, int64_t nTicks, const char* sText)
{
    if (!bShow || nTicks <= 0)
        return nullptr;
    // The tick count is capped because the indicator takes an int: 3,000,000,000 bytes would not
    // fit and become 2,147,483,647 ticks.
    return std::make_unique<CProgressIndicator>(static_cast<int>(std::min<int64_t>(nTicks, INT_MAX)), sText,
                                                false);
}

} // namespace

bool IsValidFileTypeCode(int32_t n)
{
    return (n >= 101 && n <= 105) || IsDataOrResultFileType(n);
}

bool IsDesignFileType(int32_t n)
{
    // The test relies on the numeric order of the constants. A design code outside these two runs
    // has to be added here, or the file counts as neither design nor data.
    return (n >= FTC_DATA_DES_FRACFACTORIAL && n <= FTC_DATA_DES_DOPTIMAL) ||
           (n >= FTC_DATA_DES_LATTICE && n <= FTC_DATA_DES_DOPTMIXTURE);
}

bool IsDataFileType(int32_t n)
{
    return n == FTC_DATA || IsDesignFileType(n) || n == FTC_DATA_3D;
}

bool IsResultFileType(int32_t n)
{
    // The result codes lie in separate runs: 1012 and 1020 are results, 1013 is not.
    return (n >= 1010 && n <= 1012) || n == 1020 || n == 1021 || (n >= 1030 && n <= 1032) ||
           (n >= 1040 && n <= 1044) || n == 1050 || n == 1051;
}

bool IsDataOrResultFileType(int32_t n)
{
    return IsDataFileType(n) || IsResultFileType(n);
}

void RegisterFileableFactory(int32_t nFileTypeCode, FileableFactory factory)
{
    // Replaces an earlier entry, whereas the fallback registration below leaves one in place. A
    // regular factory therefore wins over a fallback in whichever order the two are registered.
    FileableRegistry()[nFileTypeCode] = factory;
}

void RegisterFallbackFileableFactory(int32_t nFileTypeCode, FileableFactory factory)
{
    FileableRegistry().try_emplace(nFileTypeCode, factory);
}

std::unique_ptr<CFIB> CQORAStdFile::NewFileableObject(int32_t nFileTypeCode)
{
    auto& reg = FileableRegistry();
    // The table is asked before the two built-in classes, so a registered factory can take their
    // place. A null factory counts as no entry.
    if (auto it = reg.find(nFileTypeCode); it != reg.end() && it->second)
        return it->second();
    if (nFileTypeCode == FTC_SYSTEM)
        return std::make_unique<CSystem>();
    if (nFileTypeCode == FTC_USERDEFAULTS)
        return std::make_unique<CUserDefs>();
    VCHECK(false, "CQORAStdFile::NewFileableObject-2");
    return nullptr;
}

bool CQORAStdFile::HasFileableClass(int32_t nFileTypeCode)
{
    // Has to accept the same codes as NewFileableObject. It lets a caller test a code read from a
    // file without setting off the failed check there.
    auto& reg = FileableRegistry();
    if (auto it = reg.find(nFileTypeCode); it != reg.end() && it->second)
        return true;
    return nFileTypeCode == FTC_SYSTEM || nFileTypeCode == FTC_USERDEFAULTS;
}

void CKestStdFile::SetV5CommentReader(V5CommentReader reader)
{
    g_v5Reader = reader;
}

std::unique_ptr<CKestFile> CKestStdFile::CreateFileObject(int hFile)
{
    // This override makes SmartDuplicate produce a file that can read records, where the base
    // class's object would refuse the object operations.
    auto f = std::make_unique<CKestStdFile>(hFile);
    f->Reset();
    return f;
}

int32_t CKestStdFile::GetFileTypeCode(const std::string& path)
{
    if (!VCHECK(!path.empty(), "CKestStdFile::GetFileTypeCode-1"))
        return 0;
    plat::CFile f;
    if (!f.Open(path, plat::CFile::modeRead | plat::CFile::shareDenyWrite))
        return 0;
    try {
        uint8_t buf[CFIB::STRUCT_SIZE];
        size_t done = 0;
        // A read may deliver fewer bytes than asked for, so it is repeated until the header is
        // full or the file ends.
        while (done < sizeof buf) {
            size_t n = f.Read(buf + done, sizeof buf - done);
            if (n == 0)
                break;
            done += n;
        }
        f.Abort();
        // A file shorter than the whole top record gives 0 even if it reaches past the code at
        // offset 80. The code is returned as read, without asking IsValidFileTypeCode.
        return done == sizeof buf ? rec::GetI32(buf, 80) : 0;
    } catch (const CException&) {
        f.Abort();
        return 0;
    }
}

std::unique_ptr<CFIB> CKestStdFile::GetFIB()
{
    // UseChunk needs a queue for the records the header refers to. This one is dropped on return,
    // so nothing beyond the top record is loaded.
    CSAQueue queue(MDS_SCRATCHFILE, CFIB::DEFAULT_FORMAT_NUMBER);
    auto fib = std::make_unique<CFIB>();
    fib->Initialize();
    // Tested before the read, so that a file too short is reported as not being of this format
    // instead of as a read error.
    if (GetReadLength() < uint64_t(CFIB::STRUCT_SIZE))
        ThrowCause(FE_NOT_KEST_FILE);
    uint8_t buf[CFIB::STRUCT_SIZE];
    store_detail::ReadCheckedPayloadInto(*this, 0, CFIB::STRUCT_SIZE, buf);
    if (!IsValidFileTypeCode(rec::GetI32(buf, 80)))
        ThrowCause(FE_NOT_KEST_FILE);
    fib->UseChunk(buf, &queue);
    fib->SetFileInfo(*this);
    return fib;
}

std::unique_ptr<CFIB> CKestStdFile::ReadFIB(const std::string& sPath)
{
    std::error_code ec;
    // A folder or device at the path gives FE_NOT_KEST_FILE, an empty or missing path
    // fileNotFound. Testing before the open matters for a pipe, where opening for reading can wait
    // for a writer.
    if (sPath.empty() || !std::filesystem::is_regular_file(sPath, ec))
        throw CExtFileException(!sPath.empty() && std::filesystem::exists(sPath, ec)
                                    ? int32_t(FE_NOT_KEST_FILE)
                                    : int32_t(CFileException::fileNotFound),
                                sPath);
    CKestStdFile file;
    CFileException fe;
    if (!file.Open(sPath, plat::CFile::modeRead | plat::CFile::shareDenyWrite, &fe))
        throw CExtFileException(fe, sPath);
    std::unique_ptr<CFIB> pFIB;
    try {
        pFIB = file.GetFIB();
    } catch (const CFileException& e) {
        file.Abort();
        throw CExtFileException(e, sPath);
    }
    file.Abort();
    return pFIB;
}

bool CKestStdFile::CanWrite(const std::string& sPath)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::perms perms = fs::status(sPath, ec).permissions();
    // The mode bits are tested besides access() because the superuser passes access() even on a
    // file of mode 0444. With no write bit set for anyone, the file counts as protected for that
    // user too.
    if (ec || ::access(sPath.c_str(), W_OK) != 0 ||
        (perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) ==
            fs::perms::none)
        return false;
    plat::CFile probe;
    // The exclusive open asks what the mode bits cannot tell: whether the file can be had for
    // writing alone. The probe is closed again, so the answer keeps no hold on the file.
    if (!probe.Open(sPath, plat::CFile::modeReadWrite | plat::CFile::shareExclusive))
        return false;
    probe.Close();
    return true;
}

bool CKestStdFile::AcceptReadOnly(const std::string& sPath)
{
    const std::string q = "The file '" + sPath +
                          "' has already been opened\nby another program or is protected from "
                          "modification.\nIt can be opened on a read-only basis only.\n\nDo you want to "
                          "open the file as read-only?";
    // Any answer other than Yes counts as a refusal.
    return plat::Hooks().MessageBox(q, plat::MB_YESNO | plat::MB_ICONWARNING, 0) == plat::IDYES;
}

std::unique_ptr<CSADirectory> CKestStdFile::ReadSADirectory()
{
    auto dir = std::make_unique<CSADirectory>();
    std::unique_ptr<CFIB> fib = GetFIB();
    const int64_t len = static_cast<int64_t>(GetReadLength());
    const int64_t headerSize = fib->GetHeaderSize();
    dir->SetTopObject(std::move(fib));
    // The header size comes from the file and becomes the offset of the first head. Too small a
    // value would start the scan inside the top record, too large a one beyond the end.
    if (headerSize < CFIB::STRUCT_SIZE || headerSize > len)
        ThrowCause(FE_NOT_KEST_FILE);

    // Read all heads from one pass over the file, in blocks, checking each against the rest.
    int64_t pos = headerSize;
    // The walk ends when a payload stops exactly at the end of the file; leftover bytes too few
    // for a head are an error. An empty payload is allowed, as the position still moves on by the
    // head.
    while (pos < len) {
        if (len - pos < int64_t(rec::RECORD_HEAD_SIZE))
            ThrowCause(CFileException::endOfFile);
        uint8_t h[rec::RECORD_HEAD_SIZE];
        store_detail::ReadCheckedPayloadInto(*this, pos, rec::RECORD_HEAD_SIZE, h);
        rec::SRecordHead head = rec::GetHead(h, 0);
        if (head.nStructID <= 0 || head.nNumEntries < 0 || head.nStructSize < 0)
            ThrowCause(FE_NOT_KEST_FILE);
        // Multiplied in 64 bits: 100,000 entries of 50,000 bytes make 5,000,000,000, too much for
        // 32. The result is compared with the bytes that remain, so a false size is caught before
        // it moves the position.
        int64_t payload = int64_t(head.nNumEntries) * int64_t(head.nStructSize);
        if (payload > len - pos - int64_t(rec::RECORD_HEAD_SIZE))
            ThrowCause(CFileException::endOfFile);
        // The entry stores the offset of the payload, not of the head, and LoadObject hands it to
        // LoadData as it is.
        dir->AddEntry(head, pos + int64_t(rec::RECORD_HEAD_SIZE));
        pos += int64_t(rec::RECORD_HEAD_SIZE) + payload;
    }
    return dir;
}

void CKestStdFile::CheckSavedSize(const CFIB& object)
{
    const int64_t nTotal = object.GetChunkSize(true);
    // A negative total is refused like one that is too large. SaveObject calls this before it
    // writes, so a refused object leaves the file's content untouched.
    if (nTotal < 0 || nTotal > MAX_FILE_SIZE)
        ThrowCause(FE_FILE_TOO_LARGE);
}

void CKestStdFile::SaveObject(CFIB* pObject, bool bShowProgress)
{
    if (!VCHECK(pObject != nullptr, "CKestStdFile::SaveObject-1"))
        throw CInternErrException();
    NamingFileErrors(GetFilePath(), [&] {
        CheckSavedSize(*pObject);
        SeekToBegin();
        const int64_t nTotal = pObject->GetChunkSize(true);
        auto progress = StartProgress(bShowProgress, nTotal, "Saving file");
        int32_t nFormat = IsDataFileType(pObject->GetFileTypeCode()) ? pObject->GetFormatNumber()
                                                                     : CFIB::DEFAULT_FORMAT_NUMBER;
        CSAQueue queue(MDS_SCRATCHFILE, nFormat, progress.get());

        const int32_t nStruct = pObject->GetStructSize();
        queue.Tick(nStruct);
        uint8_t* raw = nullptr;
        pObject->MakeChunk(&raw, &queue);
        // The chunk gets its owner at once, so that it is released when the check below or the
        // write throws.
        rec::ChunkPtr chunk(raw);
        if (!VCHECK(raw != nullptr, "CKestStdFile::SaveObject-2"))
            throw CInternErrException();
        Write(chunk.get(), size_t(nStruct));
        chunk.reset();

        // SaveData gets the queue as well, so items added while saving are written in their turn.
        // Head directly before data is the layout ReadSADirectory walks through.
        while (std::unique_ptr<CSAQueueItem> item = queue.Pop()) {
            queue.Tick(16);
            uint8_t head[rec::RECORD_HEAD_SIZE];
            rec::PutHead(head, 0, item->MakeHead());
            Write(head, sizeof head);
            item->SaveData(*this, queue);
        }
        // The sizes a class reports and what it wrote must agree, or the file cannot be read.
        if (!VCHECK(GetPosition() == uint64_t(nTotal), "CKestStdFile::SaveObject-3"))
            throw CInternErrException();
        if (progress)
            progress->Finish();
        // Comes after the size check, so a save that fails does not reach the object's file
        // information.
        pObject->SetFileInfo(*this);
    });
}

void CKestStdFile::LoadObject(CFIB* pObject, int32_t nStorageMode, bool bShowProgress)
{
    if (!VCHECK(pObject != nullptr, "CKestStdFile::LoadObject-5"))
        throw CInternErrException();
    if (!VCHECK(!IsDuplicated(), "CKestStdFile::LoadObject-1"))
        ClearDuplicate();
    // The load asks the file's length once: nothing writes to the file while it is read.
    const int64_t nOwnLength = m_nOpenLength;
    // The destructor puts the earlier length back on a normal exit and on an exception alike. A
    // negative value means the length is not held; a length already set before the load is used
    // and stays.
    struct SRestoreLength {
        int64_t& n;
        int64_t own;
        ~SRestoreLength() { n = own; }
    } restoreLength{m_nOpenLength, nOwnLength};
    try {
        NamingFileErrors(GetFilePath(), [&] {
            if (m_nOpenLength < 0)
                m_nOpenLength = int64_t(GetLength());
            std::unique_ptr<CSADirectory> dir = ReadSADirectory();
            const CFIB& fib = *dir->GetTopObject();
            const int32_t nCode = fib.GetFileTypeCode();
            const int32_t nFormat = fib.GetFormatNumber();
            const int32_t nHeader = fib.GetHeaderSize();
            // The order decides the message: an unknown code means the file is not of this format,
            // a known code the object does not accept means the wrong type.
            if (!IsValidFileTypeCode(nCode))
                ThrowCause(FE_NOT_KEST_FILE);
            if (!pObject->IsFileTypeAccepted(nCode))
                ThrowCause(FE_WRONG_FILE_TYPE);

            auto progress =
                StartProgress(bShowProgress, static_cast<int64_t>(GetReadLength()), "Loading file");
            CSAQueue queue(nStorageMode, nFormat, progress.get());

            queue.Tick(nHeader);
            {
                store_detail::CPayload top = store_detail::ReadPayload(*this, 0, nHeader);
                // A top record shorter than the class's own (an older layout) is read padded with
                // zeros.
                if (int64_t(top.size()) < pObject->GetStructSize()) {
                    // UseChunk gets a pointer without a length, so the buffer has to cover the
                    // class's whole structure. With a header of 160 bytes and a class of 200,
                    // bytes 160 to 199 are zero.
                    store_detail::CPayload padded(size_t(pObject->GetStructSize()));
                    std::memcpy(padded.data(), top.data(), top.size());
                    std::memset(padded.data() + top.size(), 0, padded.size() - top.size());
                    top = std::move(padded);
                }
                pObject->UseChunk(top.data(), &queue);
            }
            pObject->SetFileInfo(*this);

            // The items come from UseChunk, and LoadData may add more through the queue it is
            // given. The order of the records in the file does not matter, since each is looked up
            // in the directory.
            while (std::unique_ptr<CSAQueueItem> item = queue.Pop()) {
                queue.Tick(16);
                CSADirEntry* entry = dir->GetEntry(item->GetStructID(), item->GetKey());
                if (!entry)
                    ThrowCause(FE_INVALID_SA_LINK);
                // Each record is read once: a file whose heads point back at records already
                // read would never end.
                if (entry->IsUsed() || entry->GetNumEntries() != item->GetNumEntries() ||
                    entry->GetStructSize() != item->GetStructSize())
                    ThrowCause(FE_NOT_KEST_FILE);
                entry->SetUsed();
                item->LoadData(*this, entry->GetOffset(), queue);
            }
            // Records no item asked for are counted, not refused: with 12 in the directory and 10
            // loaded, the object is told 2 and the load still succeeds.
            int32_t nUnread = 0;
            for (const CSADirEntry& e : dir->GetEntries())
                nUnread += e.IsUsed() ? 0 : 1;
            pObject->SetUnreadRecords(nUnread);
            if (progress)
                progress->Finish();
        });
    } catch (...) {
        ClearDuplicate();
        throw;
    }
    // Drops this object's reference to a duplicate made during the load. Its users keep theirs,
    // and SmartClose can then recognise the last of them.
    ClearDuplicate();
}

std::vector<std::string> CKestStdFile::ExtractObjectInfo(int nLevel)
{
    // A level out of range is treated as 1. The levels add up: 3 gives the common, specific and
    // detailed parts, separated by lines holding a blank.
    if (nLevel < 1 || nLevel > 3)
        nLevel = 1;
    std::vector<std::string> lines;
    try {
        std::unique_ptr<CFIB> fib;
        NamingFileErrors(GetFilePath(), [&] { fib = GetFIB(); });
        // A type code of no class here (damaged, or of a program part not built in) has no
        // document to describe.
        std::unique_ptr<CFIB> obj = CQORAStdFile::HasFileableClass(fib->GetFileTypeCode())
                                        ? CQORAStdFile::NewFileableObject(fib->GetFileTypeCode())
                                        : nullptr;
        if (!obj) {
            lines.emplace_back("(File information unavailable)");
            return lines;
        }
        obj->Initialize();
        LoadObject(obj.get(), MDS_DATAFILE, false);
        if (IsDataOrResultFileType(obj->GetFileTypeCode()))
            obj->LoadInfoCompanions();
        obj->BuildCommonObjectInfo(&lines);
        if (nLevel >= 2) {
            lines.emplace_back(" ");
            obj->BuildSpecificObjectInfo(&lines);
        }
        if (nLevel >= 3) {
            lines.emplace_back(" ");
            obj->BuildDetailedObjectInfo(&lines);
        }
    } catch (const CFileException&) {
        // The failure may come after some lines were added, so these go before the replacement
        // text is built.
        lines.clear();
        std::string comment;
        if (g_v5Reader && g_v5Reader(GetFilePath(), comment)) {
            std::u16string units = plat::Utf8ToUtf16(comment);
            // Always gives seven lines of up to 36 UTF-16 units: a comment of 80 units becomes 36,
            // 36 and 8, then four empty lines. Anything beyond 252 units is left out. The test of
            // the start is needed because substr throws when it lies past the end.
            for (size_t k = 0; k < 7; ++k) {
                size_t start = k * 36;
                std::u16string piece = start < units.size() ? units.substr(start, 36) : std::u16string();
                lines.push_back(plat::Utf16ToUtf8(piece));
            }
        } else {
            lines.emplace_back("(File information unavailable)");
        }
    }
    return lines;
}
