/*
 * Holds an editable data table together with its grid, its file locks and its stored view state. A
 * table enters by creation, by hand-over from the application core or by opening a file, and is
 * then installed before the grid is built over it. Opening locks the data file and its notes, log
 * and defaults companions; saving releases the companions, writes, and locks the resulting files.
 * The grid's change mask decides at closing between no question, a silent rewrite of the
 * companions and a full save. The document owns the table through its base object, and m_pRawData
 * is a plain pointer to it.
 */
#include "editing/StdEditorDoc.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/Hourglass.h"
#include "base/MissingValue.h"
#include "datatable/Raw3DData.h"
#include "editing/EditorDocLinkHandler.h"
#include "editing/EditorImpInterface.h"
#include "editing/EditorTask.h"
#include "eventlog/AnalEvents.h"
#include "eventlog/PretreatEvents.h"
#include "eventlog/ScatterEvents.h"
#include "eventlog/ValueTransEvents.h"
#include "grid/GridRenderer.h"
#include "numeric/FloatArray.h"
#include "platform/UserHooks.h"
#include "store/KeptWork.h"
#include "store/KestStdFile.h"
#include "store/SAQueue.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <optional>
#include <unistd.h>
#include <utility>

namespace {

/// What a table whose save failed is then, in the box that says so.
const char kStaysOpen[] =
    "The table stays open with its changes; File > Save As... can save it in another folder.";

} // namespace

namespace {

SaveAsChooser& Chooser()
{
    // Constructed on the first call, so a chooser can be installed at any time, even during static
    // initialisation. While it is empty, Save As behaves as if cancelled.
    static SaveAsChooser chooser;
    return chooser;
}

/// Identity numbers: one per document, never repeated within the process.
std::atomic<uint64_t> g_nNextIdentity{1};

CUser* CurUser()
{
    return pAppCore ? pAppCore->GetCurUser() : nullptr;
}

// Writes the low byte first whatever the machine's own order, so stored state reads the same
// everywhere. nWord counts words of four bytes: word 1 with value 0x0102 puts 02 in byte 4 and 01
// in byte 5. The buffer must already be long enough.
void PutU32(std::vector<uint8_t>& out, size_t nWord, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[nWord * 4 + size_t(i)] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetU32(const std::vector<uint8_t>& in, size_t nWord)
{
    uint32_t v = 0;
    // The byte is widened to unsigned before the shift; as a plain int, a high byte shifted by 24
    // could run into the sign bit.
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(in[nWord * 4 + size_t(i)]) << (8 * i);
    return v;
}

/// Words of the stored selection of n vectors: (n - 1) / 32 + 2, the division truncating toward
/// zero (two words for n = 0).
int64_t SelectionWords(int64_t n)
{
    // This is one word more than the bits need: 32 vectors give 31 / 32 + 2 = 2 words and 33 give
    // 3. Writer and reader both use this function, and the reader refuses any other length.
    return (n - 1) / 32 + 2;
}

bool IsFile(const std::string& s)
{
    // With the error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    return !s.empty() && std::filesystem::is_regular_file(s, ec);
}

/// Ranges of a stored editor state that the grid can show.
constexpr int32_t kMinPixWidth = 30;
constexpr int32_t kMaxPixWidth = 300;
constexpr int32_t kMaxDecimals = 20;

} // namespace

// Ownership of the link handler passes to the document before the handler is initialised, which is
// why a plain pointer to it is kept. The post-increment of the atomic counter gives two documents
// different numbers even when they are made on different threads.
CStdEditorDoc::CStdEditorDoc() : m_nIdentity(g_nNextIdentity++)
{
    auto handler = std::make_unique<CStdEditorDocLinkHandler>();
    CStdEditorDocLinkHandler* p = handler.get();
    SetDocLinkHandler(std::move(handler));
    p->Initialize(DOCID_STD_EDITOR, this);
    m_pTaskManager = std::make_unique<CEditorTaskManager>(this, 1);
}

CStdEditorDoc::~CStdEditorDoc()
{
    // Links first (their detaching may look at the table's kind), then the grid over the table.
    m_pTaskManager.reset();
    m_pDocLinkHandler.reset();
    m_pGridData.reset();
}

SaveAsChooser CStdEditorDoc::SetSaveAsChooser(SaveAsChooser chooser)
{
    return std::exchange(Chooser(), std::move(chooser));
}

// ---- the table ------------------------------------------------------------------------------------

void CStdEditorDoc::SetTable(std::unique_ptr<CRawData> pTable)
{
    // The pointer and the type code are read before the last line moves the table away, after
    // which pTable is null. A null table clears the pointer and sets type code 0.
    m_pRawData = pTable.get();
    SetFileTypeCode(pTable ? pTable->GetFileTypeCode() : 0);
    SetObject(std::move(pTable));
}

void CStdEditorDoc::BuildGridData(std::unique_ptr<CMatrixInfo> pMI)
{
    auto grid = std::make_unique<CGridData>(4, 1);
    grid->Initialize();
    // A three-way table passes its primary and secondary counts along with the matrix. The grid
    // becomes the document's only after the sub-grid was added, so an exception here leaves
    // m_pGridData as it was.
    if (const auto* t3 = dynamic_cast<const CRaw3DData*>(m_pRawData))
        grid->AddSubGrid(std::move(pMI), "", t3->GetNumPriVars(), t3->GetNumSecVars(), t3->GetNumPriSams(),
                         t3->GetNumSecSams());
    else
        grid->AddSubGrid(std::move(pMI), "");
    m_pGridData = std::move(grid);
}

// Needs m_pRawData, so it runs after SetTable. Without a current user the table keeps the creator
// it has.
void CStdEditorDoc::StampCreator()
{
    if (const CUser* u = CurUser()) {
        m_pRawData->GetCreated().SetUserName(u->GetName());
        m_pRawData->GetCreated().SetUserInitials(u->GetInitials());
    }
}

namespace {

// Fills the properties that the new columns and rows start from. The number format and decimals
// come from the user's defaults, or are 3 and 4 without them. The format string is built after
// SetCellFormat so that it reflects the chosen format.
void Templates(CVarProps& var, CSamProps& sam)
{
    int32_t nFormat = 3;
    int32_t nDecimals = 4;
    if (const CUserDefs* d = pAppCore ? pAppCore->GetCurUserDefs() : nullptr) {
        nFormat = d->GetEdFormat();
        nDecimals = d->GetEdDecimals();
    }
    var.Initialize();
    var.SetCellFormat(nFormat, var.GetFormatWidth(), nDecimals);
    var.BuildFormatString();
    var.SetPixelWidth(75);
    sam.Initialize();
}

CNameList Names(int64_t n, const char* sText)
{
    CNameList list;
    list.reserve(size_t(n));
    for (int64_t i = 0; i < n; ++i)
        list.push_back(MakeName(sText));
    return list;
}

void FillMissing(CRawData& t)
{
    CMatrix* m = t.GetRawDataMatrix();
    float* buf = m ? m->GetDataBuf() : nullptr;
    // The count is computed in 64 bits: 50000 by 50000 cells are 2.5 billion, more than an int32_t
    // holds. A depth of 0 counts as 1, and a matrix without a buffer is left alone.
    if (buf)
        std::fill(buf, buf + int64_t(m->GetWidth()) * m->GetHeight() * std::max(1, m->GetDepth()), fMissing);
}

// The callers run this before they fill the buffer or call SetupVarDataBufs, because both depend
// on where the values lie and a change of storage may move them.
void ToMemory(CRawData& t)
{
    if (CMatrix* m = t.GetRawDataMatrix(); m && m->GetDataStorage() != MDS_MEMORY)
        m->SetDataStorage(MDS_MEMORY);
}

} // namespace

// The order matters: StampCreator and BuildGridData read the pointer that SetTable sets. The
// change mark comes last, when the grid exists from which the saving methods read their mask.
void CStdEditorDoc::InstallNewTable(std::unique_ptr<CRawData> pTable, std::unique_ptr<CMatrixInfo> pMI)
{
    SetTable(std::move(pTable));
    StampCreator();
    BuildGridData(std::move(pMI));
    SetModified(MODIFY_ALL);
}

void CStdEditorDoc::CreateGridData(int32_t nNumCols, int32_t nNumRows, bool bFillMissing)
{
    // A document receives its table once: an existing grid or table refuses a second creation. A
    // failed check returns with the document unchanged.
    if (!VCHECK(nNumCols > 0, "CStdEditorDoc::CreateGridData-1") ||
        !VCHECK(nNumRows > 0, "CStdEditorDoc::CreateGridData-2") ||
        !VCHECK(m_pGridData == nullptr, "CStdEditorDoc::CreateGridData-3") ||
        !VCHECK(m_pRawData == nullptr, "CStdEditorDoc::CreateGridData-4"))
        return;
    auto table = std::make_unique<CRawData>();
    table->Initialize();
    CVarProps var;
    CSamProps sam;
    Templates(var, sam);
    std::unique_ptr<CMatrixInfo> mi =
        table->CreateMatrix(nNumCols, nNumRows, var, sam, Names(nNumCols, "*"), Names(nNumRows, "*"));
    // The table is still local here, so giving up destroys it and leaves the document empty;
    // OnNewDocument then answers false because there is no grid.
    if (!mi)
        return;
    ToMemory(*table);
    if (bFillMissing)
        FillMissing(*table);
    table->SetupVarDataBufs();
    InstallNewTable(std::move(table), std::move(mi));
}

void CStdEditorDoc::Create3DGridData(int32_t nNumPriVars, int32_t nNumSecVars, int32_t nNumPriSams,
                                     int32_t nNumSecSams, bool bFillMissing)
{
    // Checks 3 and 4 together demand that exactly one of the secondary counts is positive and the
    // other is 0, so a table is unfolded along its variables or along its samples, not along both.
    if (!VCHECK(nNumPriVars > 0, "CStdEditorDoc::Create3DGridData-1") ||
        !VCHECK(nNumPriSams > 0, "CStdEditorDoc::Create3DGridData-2") ||
        !VCHECK(nNumSecVars > 0 || nNumSecSams > 0, "CStdEditorDoc::Create3DGridData-3") ||
        !VCHECK(nNumSecVars == 0 || nNumSecSams == 0, "CStdEditorDoc::Create3DGridData-4") ||
        !VCHECK(m_pGridData == nullptr, "CStdEditorDoc::Create3DGridData-5") ||
        !VCHECK(m_pRawData == nullptr, "CStdEditorDoc::Create3DGridData-6"))
        return;
    auto table = std::make_unique<CRaw3DData>();
    table->Initialize();
    CVarProps var;
    CSamProps sam;
    Templates(var, sam);
    // A secondary count of 0 becomes a factor of 1: 10 primary and 4 secondary variables give 40
    // columns, 20 primary samples without secondary ones give 20 rows. The 64-bit product lets the
    // next check refuse 100000 by 50000 instead of overflowing.
    const int64_t nCols = int64_t(nNumPriVars) * std::max(1, nNumSecVars);
    const int64_t nRows = int64_t(nNumPriSams) * std::max(1, nNumSecSams);
    if (!VCHECK(nCols <= 0x7fffffff && nRows <= 0x7fffffff, "CStdEditorDoc::Create3DGridData-7"))
        return;
    std::unique_ptr<CMatrixInfo> mi = table->CreateMatrix(
        nNumPriVars, nNumSecVars, nNumPriSams, nNumSecSams, var, sam,
        Names(nCols, nNumSecVars > 0 ? "*-*" : "*"), Names(nRows, nNumSecSams > 0 ? "*-*" : "*"));
    if (!mi)
        return;
    ToMemory(*table);
    if (bFillMissing)
        FillMissing(*table);
    table->SetupVarDataBufs();
    InstallNewTable(std::move(table), std::move(mi));
}

namespace {

/// Names of n vectors from a source list (empty past its end); unfolded names must hold a '-':
/// at the first that does not, the message is shown and every name becomes "*-*".
CNameList ShapedNames(const CNameList* pSource, int64_t n, bool bUnfolded, const char* sMessage)
{
    CNameList out;
    out.reserve(size_t(n));
    for (int64_t i = 0; i < n; ++i) {
        const std::string name =
            pSource && size_t(i) < pSource->size() ? (*pSource)[size_t(i)]->GetName() : std::string();
        // One bad name costs the whole list: "A-1", "A-2", "B" become three times "*-*". A source
        // list that is too short has the same effect, since the empty names past its end hold no
        // '-'. In the other direction names are taken as they are.
        if (bUnfolded && name.find('-') == std::string::npos) {
            plat::Hooks().MessageBox(sMessage, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
            return Names(n, "*-*");
        }
        out.push_back(MakeName(name));
    }
    return out;
}

} // namespace

void CStdEditorDoc::Create3DGridData(CRawData* pSource, const CSet* pSamSet, const CSet* pVarSet,
                                     int32_t nNumPriVars, int32_t nNumSecVars, int32_t nNumPriSams,
                                     int32_t nNumSecSams, bool bCopyData)
{
    if (!VCHECK(nNumPriVars > 0, "CStdEditorDoc::Create3DGridData-1") ||
        !VCHECK(nNumPriSams > 0, "CStdEditorDoc::Create3DGridData-2") ||
        !VCHECK(nNumSecVars > 0 || nNumSecSams > 0, "CStdEditorDoc::Create3DGridData-3") ||
        !VCHECK(nNumSecVars == 0 || nNumSecSams == 0, "CStdEditorDoc::Create3DGridData-4") ||
        !VCHECK(m_pGridData == nullptr, "CStdEditorDoc::Create3DGridData-5") ||
        !VCHECK(m_pRawData == nullptr, "CStdEditorDoc::Create3DGridData-6") ||
        !VCHECK(pSource != nullptr, "CStdEditorDoc::Create3DGridData-7"))
        return;
    const int64_t nCols = int64_t(nNumPriVars) * std::max(1, nNumSecVars);
    const int64_t nRows = int64_t(nNumPriSams) * std::max(1, nNumSecSams);
    if (!VCHECK(nCols <= 0x7fffffff && nRows <= 0x7fffffff, "CStdEditorDoc::Create3DGridData-8"))
        return;
    auto table = std::make_unique<CRaw3DData>();
    table->Initialize();
    // The description of the source supplies both the names and, further down, the values. The
    // source table is not taken over.
    std::unique_ptr<CMatrixInfo> src = pSource->CreateMatrixInfo(0, false);
    if (!VCHECK(src != nullptr, "CStdEditorDoc::Create3DGridData-9"))
        return;
    CNameList varNames = ShapedNames(src->GetColNames(), nCols, nNumSecVars > 0,
                                     "The variable names are not built with the required structure for "
                                     "OV\u00b2 tables: *-*.\nThe variable names will be lost.");
    CNameList samNames = ShapedNames(src->GetRowNames(), nRows, nNumSecSams > 0,
                                     "The sample names are not built with the required structure for "
                                     "O\u00b2V tables: *-*.\nThe sample names will be lost.");
    CVarProps var;
    CSamProps sam;
    Templates(var, sam);
    std::unique_ptr<CMatrixInfo> mi = table->CreateMatrix(nNumPriVars, nNumSecVars, nNumPriSams, nNumSecSams,
                                                          var, sam, std::move(varNames), std::move(samNames));
    if (!mi)
        return;
    ToMemory(*table);
    if (bCopyData) {
        CFloatArray block;
        // Only the samples and variables of the two sets are copied, so the block may be smaller
        // or larger than the new table.
        src->GetMatrix().CopyToArray(&block, 0, pSamSet, pVarSet);
        float* buf = table->GetRawDataMatrix()->GetDataBuf();
        const int64_t nTake = int64_t(block.Rows()) * block.Cols();
        int64_t taken = 0;
        // Column by column, rows inner: the block lands in the top-left corner.
        for (int64_t j = 0; j < nCols; ++j)
            for (int64_t i = 0; i < nRows; ++i) {
                // Cells outside the block become missing and surplus block cells are dropped. With
                // a 3 by 2 block in a table of 4 rows and 3 columns, the last row and the last
                // column are missing. The buffer runs column by column, so row 1 of column 2 is
                // element 2 * 4 + 1 = 9.
                const bool bFromBlock = i < block.Rows() && taken < nTake && j < block.Cols();
                buf[j * nRows + i] = bFromBlock ? block.ElementAt(int32_t(i), int32_t(j)) : fMissing;
                taken += bFromBlock;
            }
    } else {
        FillMissing(*table);
    }
    table->SetupVarDataBufs();
    InstallNewTable(std::move(table), std::move(mi));
}

// Takes over a finished table. When a check fails, the table is destroyed with the parameter and
// the document stays empty.
void CStdEditorDoc::CreateGridData(std::unique_ptr<CRawData> pRawData)
{
    if (!VCHECK(pRawData != nullptr, "CStdEditorDoc::CreateGridData(2)-1") ||
        !VCHECK(m_pGridData == nullptr, "CStdEditorDoc::CreateGridData(2)-2") ||
        !VCHECK(m_pRawData == nullptr, "CStdEditorDoc::CreateGridData(2)-3"))
        return;
    ToMemory(*pRawData);
    pRawData->SetupVarDataBufs();
    std::unique_ptr<CMatrixInfo> mi = pRawData->CreateMatrixInfo(0, false);
    if (!VCHECK(mi != nullptr, "CStdEditorDoc::CreateGridData(2)-4"))
        return;
    InstallNewTable(std::move(pRawData), std::move(mi));
}

bool CStdEditorDoc::OnNewDocument()
{
    if (!m_pRawData && GetObject()) {
        // A table handed over by the application core.
        std::unique_ptr<CFIB> obj = TakeObject();
        auto* table = dynamic_cast<CRawData*>(obj.get());
        if (!table)
            return false;
        // Ownership changes from the base type to CRawData only after the cast succeeded. An
        // object of another type is still held by obj and is destroyed on the return above.
        obj.release();
        CreateGridData(std::unique_ptr<CRawData>(table));
    }
    if (!m_pGridData)
        return false;
    SetModified(MODIFY_ALL);
    return true;
}

// ---- locks ----------------------------------------------------------------------------------------

std::string CStdEditorDoc::FindCompanionFile(const std::string& sExactName)
{
    if (sExactName.empty())
        return {};
    // An exact match wins. Otherwise the folder is searched without regard to case, so that for
    // "Wine.log" a file "WINE.LOG" is found, and its real name is returned because locking needs
    // the name on disk.
    if (IsFile(sExactName))
        return sExactName;
    const std::filesystem::path p(sExactName);
    const std::string name = p.filename().string();
    std::error_code ec;
    const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
    // Errors end the loop through ec, so a folder that cannot be read gives "" instead of an
    // exception.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string other = it->path().filename().string();
        // Equal lengths are required first, because std::equal reads as many characters of name as
        // other has. The casts are needed since tolower is undefined for negative char values.
        if (other.size() == name.size() &&
            std::equal(other.begin(), other.end(), name.begin(),
                       [](char a, char b) {
                           return std::tolower(static_cast<unsigned char>(a)) ==
                                  std::tolower(static_cast<unsigned char>(b));
                       }) &&
            IsFile(it->path().string()))
            return it->path().string();
    }
    return {};
}

void CStdEditorDoc::Relock(CFileLock& lock, const std::string& sFile)
{
    // The old lock goes in either case; an empty name therefore means unlock and hold nothing.
    lock.Unlock();
    if (sFile.empty())
        return;
    lock.SetFileName(sFile.c_str());
    lock.Lock();
}

// Locks the data file under the given path and each companion under the name found on disk. A
// companion that does not exist adds its kind to pKinds, and DoOpen turns that into a change mark
// so that the part counts as unsaved. After a save the caller passes null, because the document is
// then marked unchanged.
void CStdEditorDoc::LockFiles(const std::string& sPath, uint32_t* pKinds)
{
    Relock(m_DataFileLock, sPath);
    const struct {
        CFileLock* lock;
        std::string name;
        uint32_t kind;
    } companions[] = {{&m_NotesFileLock, CFIB::GetNotesFileName(sPath), MODIFY_NOTES},
                      {&m_LogFileLock, CFIB::GetLogFileName(sPath), MODIFY_LOG},
                      {&m_DefaultsFileLock, CFIB::GetDefaultsFileName(sPath), MODIFY_ANALYSIS}};
    for (const auto& c : companions) {
        const std::string found = FindCompanionFile(c.name);
        Relock(*c.lock, found);
        if (found.empty() && pKinds)
            *pKinds |= c.kind;
    }
}

void CStdEditorDoc::UnlockCompanions()
{
    m_NotesFileLock.Unlock();
    m_LogFileLock.Unlock();
    m_DefaultsFileLock.Unlock();
}

void CStdEditorDoc::UnlockAll()
{
    m_DataFileLock.Unlock();
    UnlockCompanions();
}

// ---- opening --------------------------------------------------------------------------------------

std::unique_ptr<CRawData> CStdEditorDoc::NewTable(int32_t nFileTypeCode)
{
    // The classes are registered before an object is requested by type code, since the factory can
    // only make what it knows. A code that does not yield a table gives null, and the object made
    // is destroyed.
    RegisterDataTableClasses();
    std::unique_ptr<CFIB> obj = CQORAStdFile::NewFileableObject(nFileTypeCode);
    auto* table = dynamic_cast<CRawData*>(obj.get());
    if (!table)
        return nullptr;
    obj.release();
    std::unique_ptr<CRawData> out(table);
    out->Initialize();
    return out;
}

bool CStdEditorDoc::OnOpenDocument(const std::string& sPath)
{
    CHourglass wait;
    try {
        return DoOpen(sPath);
    } catch (...) {
        // The exception may come after files were locked, so all four locks are released before
        // the error is shown.
        UnlockAll();
        ReportCaughtException("Unable to open document", std::current_exception());
        return false;
    }
}

bool CStdEditorDoc::DoOpen(const std::string& sPath)
{
    m_sOpenPathName = sPath;
    const std::unique_ptr<CFIB> pFIB = CKestStdFile::ReadFIB(sPath);
    if (!VCHECK_EXPR(pFIB != nullptr, "pFIB != NULL", "CStdEditorDoc::OnOpenDocument-1"))
        return false;

    // Another instance holds the file, or it may not be written: offer to open it read-only.
    // A file without write permission bits is read-only for every user, the superuser too.
    if (!CKestStdFile::CanWrite(sPath)) {
        if (!CKestStdFile::AcceptReadOnly(sPath))
            return false;
        // From here on no file is locked, the grid accepts only MODIFY_READONLY changes, and Save
        // turns into Save As. Only a successful save under some name ends this state.
        m_bIsReadOnly = true;
    }

    const int32_t code = pFIB->GetFileTypeCode();
    if (!IsDataFileType(code)) {
        plat::Hooks().MessageBox("Can't open Editor with this file type!",
                                 plat::MB_OK | plat::MB_ICONINFORMATION, 0);
        return false;
    }
    if (code == FTC_DATA_DES_COMBINED) {
        VCHECK_EXPR(false, "!\"Not supported design type\"", "CStdEditorDoc::OnOpenDocument-3");
        return false;
    }
    // The new table is loaded completely before the document's present one is given up, so an
    // exception while reading leaves the present table in place.
    std::unique_ptr<CRawData> table = NewTable(code);
    if (!VCHECK(table != nullptr, "CStdEditorDoc::OnOpenDocument-4"))
        return false;
    table->FastLoadFromFile(sPath.c_str(), MDS_MEMORY, true, true, true);
    table->SetupVarDataBufs();

    // A saved flag of 0 means unlocked, the same coding OnSaveDocument writes. The second member
    // keeps the state as it is in the file, for telling later whether it has changed.
    m_bIsUnlocked = pFIB->GetSavedFlag() == 0;
    m_bWasUnlocked = m_bIsUnlocked;

    // The table is complete: it becomes the document's.
    if (m_pRawData) {
        // The grid goes before the table it was built over. The result of TakeObject is discarded,
        // which destroys the old table, and the plain pointer is cleared so that it does not
        // outlive it.
        m_pGridData.reset();
        TakeObject();
        m_pRawData = nullptr;
    }
    SetTable(std::move(table));

    uint32_t kinds = 0;
    if (!m_bIsReadOnly) {
        // A table of a format below 6 with a log file beside it counts as changed throughout;
        // otherwise only companions that are absent are marked.
        if (!FindCompanionFile(CFIB::GetLogFileName(sPath)).empty() && m_pRawData->GetFormatNumber() < 6)
            kinds = MODIFY_ALL;
        LockFiles(sPath, &kinds);
    }
    std::unique_ptr<CMatrixInfo> mi = m_pRawData->CreateMatrixInfo(0, false);
    if (!VCHECK_EXPR(mi != nullptr, "pMI != NULL", "CStdEditorDoc::OnOpenDocument-5"))
        return false;

    // Runs before the limits and the grid below, which use the positions and the name width it
    // leaves in the members.
    UnFlushEditorDefaults();
    RemoveHiddenSets();

    // Positions from the stored state lie inside the table: 1 .. number of columns (rows).
    const int32_t w = std::max(1, mi->GetMatrix().GetWidth());
    const int32_t h = std::max(1, mi->GetMatrix().GetHeight());
    m_ptInitialScrollPos = {std::clamp(m_ptInitialScrollPos.x, 1, w),
                            std::clamp(m_ptInitialScrollPos.y, 1, h)};
    m_ptInitialCursorPos = {std::clamp(m_ptInitialCursorPos.x, 1, w),
                            std::clamp(m_ptInitialCursorPos.y, 1, h)};

    BuildGridData(std::move(mi));
    m_pGridData->SetSamNamePixWidth(m_nSamNamePixWidth);
    if (m_bIsReadOnly)
        m_pGridData->SetModifyBits(MODIFY_READONLY);
    // Set after the grid exists. With all companions present and no old format, kinds is 0 and the
    // document opens unchanged.
    SetModified(kinds);
    return true;
}

void CStdEditorDoc::PrepareClose()
{
    // The locks go first, so the files are free before the base class closes the document.
    UnlockAll();
    CEditorDoc::PrepareClose();
}

// ---- saving ---------------------------------------------------------------------------------------

int32_t CStdEditorDoc::GetMinFormatNumber() const
{
    // The number is decided by the most demanding event in the log: an SNV event asks for 18 and a
    // centre-and-scale event for 20, so a log with both gives 20. A log without listed events, or
    // no table, gives 16.
    int32_t n = 16;
    if (!m_pRawData)
        return n;
    for (const auto& e : m_pRawData->GetEventLog().GetEvents()) {
        const CDataEvent* p = e.get();
        int32_t m = 16;
        if (dynamic_cast<const CDataFillMissingEvent*>(p) ||
            dynamic_cast<const CDataTransCenterScaleEvent*>(p) ||
            dynamic_cast<const CDataTransSmoothMFEvent*>(p) ||
            dynamic_cast<const CDataTransSmoothGaussianEvent*>(p) ||
            dynamic_cast<const CDataTransSpectWN2NMEvent*>(p) ||
            dynamic_cast<const CDataTransSpectNM2WNEvent*>(p))
            m = 20;
        else if (dynamic_cast<const CDataTransNormAreaEvent*>(p) ||
                 dynamic_cast<const CDataTransNormUintVectEvent*>(p) ||
                 dynamic_cast<const CDataTransNormPeakEvent*>(p) ||
                 dynamic_cast<const CDataTransDerivNorGapEvent*>(p) ||
                 dynamic_cast<const CTransDerivGapSegmentEvent*>(p) ||
                 dynamic_cast<const CDataAnalMCREvent*>(p))
            m = 19;
        else if (dynamic_cast<const CDataTransDerivSGoEvent*>(p) ||
                 dynamic_cast<const CDataTransSNVEvent*>(p) || dynamic_cast<const CDataTransEMSCEvent*>(p))
            m = 18;
        n = std::max(n, m);
    }
    return n;
}

// Saves in three stages: it remembers which companions are held, writes the table and its view
// state with the companions released, then either takes the old companions again or moves
// everything to the new file. Errors are reported here and end in false, with the table still open
// and still marked as changed. Only success touches the title, the recent files, the change mark
// and the undo history.
bool CStdEditorDoc::OnSaveDocument(const std::string& sPath)
{
    if (!VCHECK(m_pRawData != nullptr, "CStdEditorDoc::OnSaveDocument-1"))
        return false;
    CHourglass wait;
    // What the document held before, to take it again whatever happens.
    const std::string sOldData = m_DataFileLock.IsLocked() ? m_DataFileLock.GetLockFileName() : std::string();
    struct Held {
        CFileLock* lock;
        std::string name;
    } held[] = {
        {&m_NotesFileLock, m_NotesFileLock.IsLocked() ? m_NotesFileLock.GetLockFileName() : ""},
        {&m_LogFileLock, m_LogFileLock.IsLocked() ? m_LogFileLock.GetLockFileName() : ""},
        {&m_DefaultsFileLock, m_DefaultsFileLock.IsLocked() ? m_DefaultsFileLock.GetLockFileName() : ""}};
    bool bSaved = false;
    try {
        // Another file is never written over while another instance holds it (the document's own,
        // named through a link too, is held by this one).
        if (!plat::IsSamePath(sPath, sOldData) && IsFile(sPath)) {
            plat::CFile probe;
            CFileException fe;
            // Opening for reading and writing is only a probe. Its failure is thrown into the
            // catch below, so the file is refused before the table's creator, format or view state
            // have been altered.
            if (!probe.Open(sPath, plat::CFile::modeReadWrite | plat::CFile::shareDenyNone, &fe))
                throw CExtFileException(fe, sPath);
            probe.Close();
        }
        if (pAppCore)
            m_pRawData->SetCreator(pAppCore->GetCreatorProgram(), pAppCore->GetCreatorVersion(),
                                   pAppCore->GetCreatorFlag());
        else
            m_pRawData->SetCreator(CFIB::CREATOR_PROGRAM, CFIB::CREATOR_VERSION, true);
        // 16 leaves the format number as it stands, such as the older format picked in
        // SaveAsChosen. An event that needs more overrides that choice.
        if (const int32_t n = GetMinFormatNumber(); n != 16)
            m_pRawData->SetFormatNumber(n);
        // The data file may stay open while it is replaced; its companions may not.
        UnlockCompanions();
        // The selection is stored first, because FlushEditorDefaults reads the selected flags from
        // the sample and variable properties.
        if (IGridRenderer* r = GetMainGridRenderer())
            r->SaveSelection();
        FlushEditorDefaults();
        CUser* user = CurUser();
        // The lock state travels in the saved flag, 0 for unlocked, and DoOpen reads it back the
        // same way.
        if (user)
            user->SetSaveFlag(m_bIsUnlocked ? 0 : 1);
        m_pRawData->SaveToFile(sPath, nullptr, user, true);
        bSaved = true;
    } catch (...) {
        ReportFailedSave("Unable to save document", std::current_exception(), kStaysOpen);
    }
    if (!bSaved) {
        // The old files are as they were: hold them again.
        for (const Held& h : held)
            Relock(*h.lock, h.name);
        return false;
    }
    // The document now has a file of its own that it could write, so the limits of read-only
    // opening end, in the grid and for the link handler alike.
    m_bIsReadOnly = false;
    // The file now holds the lock state: later changes are measured from it.
    m_bWasUnlocked = m_bIsUnlocked;
    if (m_pGridData)
        m_pGridData->SetModifyBits(MODIFY_ALL);
    if (auto* h = dynamic_cast<CEditorDocLinkHandler*>(m_pDocLinkHandler.get()))
        h->OnModifyBitsChanged(MODIFY_ALL);
    // The saved files are new files: lock them.
    const std::string sName = m_pRawData->GetFileName();
    LockFiles(sName, nullptr);
    SetPathName(sName);
    SetTitle(m_pRawData->GetFileTitle());
    OnTitleChanged();
    if (pAppCore && pAppCore->GetRecentFileList())
        pAppCore->GetRecentFileList()->Add(sName);
    ClearModified();
    // Undo cannot go back past a save.
    DeleteUndoHistory();
    return true;
}

void CStdEditorDoc::OnFileSave()
{
    if (!VCHECK(m_pRawData != nullptr, "CStdEditorDoc::OnFileSave-1"))
        return;
    // A read-only document never writes the file it could not lock.
    if (m_pRawData->GetFileName().empty() || m_bIsReadOnly) {
        OnFileSaveas();
        return;
    }
    // The version rises only after a successful save; a failed one leaves it alone.
    if (OnSaveDocument(m_pRawData->GetFileName()))
        m_pRawData->SetDataVersion(m_pRawData->GetDataVersion() + 1);
}

bool CStdEditorDoc::OnFileSaveas()
{
    // A table without a file of its own, or open read-only, is proposed a name that no file of the
    // folder bears (its companions' neither): its title there may be another file's, as at File >
    // Exit with two tables of one name, the first just saved, and Return answers "Replace?" No.
    const bool bFreeName = m_pRawData && (m_pRawData->GetFileName().empty() || m_bIsReadOnly);
    return SaveAsChosen([bFreeName](SSaveAsRequest& req, std::string& sPath) {
        if (bFreeName) {
            const std::filesystem::path name(req.sName);
            req.sName = FreeFileName(req.sFolder, name.stem().string(), name.extension().string());
        }
        // Without an installed chooser this is false, which SaveAsChosen treats as a cancel.
        return Chooser() && Chooser()(req, sPath);
    });
}

// Runs a Save As with whatever supplies the path: the user's dialog, or the free name of a forced
// close. The table is given version 1, the current user and the current time before the choice, so
// the request already describes the new file. Cancel, failure and exception all restore the old
// version and creation stamp at the end.
bool CStdEditorDoc::SaveAsChosen(const SaveAsChooser& choose)
{
    if (!VCHECK(m_pRawData != nullptr, "CStdEditorDoc::OnFileSaveas-1"))
        return false;
    const int32_t nOldVersion = m_pRawData->GetDataVersion();
    const CUserTime oldCreated = m_pRawData->GetCreated();
    bool bSaved = false;
    try {
        m_pRawData->SetDataVersion(1);
        if (const CUser* u = CurUser()) {
            m_pRawData->GetCreated().SetUserName(u->GetName());
            m_pRawData->GetCreated().SetUserInitials(u->GetInitials());
        }
        m_pRawData->GetCreated().SetTime(std::time(nullptr));

        SSaveAsRequest req;
        req.pTable = m_pRawData;
        req.bIsUnlocked = m_bIsUnlocked;
        const std::string sFile = m_pRawData->GetFileName();
        // A table with a file is proposed its own name and folder. Otherwise the name is the title
        // plus the extension of the table's type, in the current folder.
        if (!sFile.empty()) {
            req.sName = m_pRawData->GetFileTitle() + m_pRawData->GetFileExtension();
            req.sFolder = m_pRawData->GetFileDirectory();
        } else {
            std::string ext;
            FTC2EXT(m_pRawData->GetFileTypeCode(), ext);
            req.sName = GetTitle() + ext;
            std::error_code ec;
            // If the current folder cannot be determined, the proposal is an empty folder rather
            // than an exception.
            req.sFolder = std::filesystem::current_path(ec).string();
        }
        std::string sPath;
        // An empty path counts as a cancel even when the chooser answers yes.
        if (choose(req, sPath) && !sPath.empty()) {
            m_pRawData->SetFormatNumber(req.nSaveFormat == 0 ? OLDER_TABLE_FORMAT : GetMinFormatNumber());
            bSaved = OnSaveDocument(sPath);
        }
        // Only the handler's title notification is sent here; OnSaveDocument has already set the
        // title it passes on.
        if (bSaved && m_pDocLinkHandler)
            m_pDocLinkHandler->NOTIFY_NewTitle(m_pDocLinkHandler.get(), GetTitle());
    } catch (...) {
        ReportFailedSave("Unable to save document", std::current_exception(), kStaysOpen);
    }
    if (!bSaved) {
        m_pRawData->SetDataVersion(nOldVersion);
        m_pRawData->GetCreated() = oldCreated;
    }
    return bSaved;
}

// Rewrites only the companion files whose kinds are marked, and leaves the data file untouched. It
// relies on the table having a file name, which SavesSilently checks for its callers. Without a
// table or grid there is nothing to write and the answer is true.
bool CStdEditorDoc::SilentSave()
{
    if (!m_pRawData || !m_pGridData)
        return true;
    CHourglass wait;
    const std::string sName = m_pRawData->GetFileName();
    const uint32_t mods = m_pGridData->GetModified();
    // Each companion is released only around its own rewrite and taken again on every path.
    auto rewrite = [](CFileLock& lock, const std::string& sTarget, const auto& write) {
        const std::string sOld = lock.IsLocked() ? lock.GetLockFileName() : std::string();
        lock.Unlock();
        try {
            write();
        } catch (...) {
            Relock(lock, sOld);
            throw;
        }
        // The target is searched for again because the write may have just created the file. After
        // an exception the name held before is locked instead.
        Relock(lock, FindCompanionFile(sTarget));
    };
    try {
        if (mods & MODIFY_NOTES)
            rewrite(m_NotesFileLock, CFIB::GetNotesFileName(sName), [&] { m_pRawData->SaveNotes(sName); });
        if (mods & MODIFY_LOG)
            rewrite(m_LogFileLock, CFIB::GetLogFileName(sName), [&] { m_pRawData->SaveEventLog(sName); });
        // These bits all lie within 0xe05c, the mask that SavesSilently accepts. The order inside
        // matters: selection into the properties, properties into the defaults directory,
        // directory into the file.
        if (mods & 0x805c)
            rewrite(m_DefaultsFileLock, CFIB::GetDefaultsFileName(sName), [&] {
                if (IGridRenderer* r = GetMainGridRenderer())
                    r->SaveSelection();
                FlushEditorDefaults();
                m_pRawData->FlushDataDefaults();
                m_pRawData->SaveDataDefaults(CurUser());
            });
        ClearModified();
        DeleteUndoHistory();
        return true;
    } catch (...) {
        // The change marks survive a failure, so the next attempt writes all marked companions
        // again, including any that had already succeeded.
        ReportFailedSave("Unable to perform silent save", std::current_exception(), kStaysOpen);
        return false;
    }
}

bool CStdEditorDoc::SavesSilently(uint32_t mods) const
{
    // The two masks share no bit, and one bit of the second is enough to require a question. A
    // mask of 0x8004 is saved silently, while 0x8005 is not because of its lowest bit. A changed
    // lock state also needs the full save, since the flag is read from the data file.
    return (mods & 0xe05c) != 0 && (mods & 0x1fa3) == 0 && m_pRawData && !m_pRawData->GetFileName().empty() &&
           IsLockUnchanged(m_bIsUnlocked);
}

bool CStdEditorDoc::ShowsModified() const
{
    if (!IsModified())
        return false;
    // Without a grid there is no mask, so everything counts as changed.
    const uint32_t mods = m_pGridData ? m_pGridData->GetModified() : MODIFY_ALL;
    // A read-only table records only what is never asked about.
    if (m_bIsReadOnly)
        return (mods & 0x1fa3) != 0;
    return !SavesSilently(mods);
}

// Answers whether the document may close. Read-only tables ask only about a log that would be
// lost, silent changes are written without a question, and the rest goes to the user. False keeps
// the document open.
bool CStdEditorDoc::SaveModified()
{
    // After the end of the session's keeping nobody is there to answer.
    if (!IsModified() || m_bKeptForForcedClose)
        return true;
    const uint32_t mods = m_pGridData ? m_pGridData->GetModified() : MODIFY_ALL;
    if (m_bIsReadOnly) {
        // The log of what was run on a read-only table cannot be saved with it: say so first.
        if (mods & MODIFY_LOG) {
            const std::string q = "'" + GetShownTitle() +
                                  "' was opened read-only: the log entries of the analyses run on it "
                                  "cannot be saved and will be lost.\n\nDo you want to close it anyway?";
            if (plat::Hooks().MessageBox(q, plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2, 0) !=
                plat::IDYES)
                return false;
            // Answered: the toolkit's asks while the window goes find nothing to ask about.
            ClearModified();
        }
        return true;
    }
    // Only a silent save that succeeded lets the table close: its notes and log are never lost.
    if (SavesSilently(mods))
        return SilentSave();
    const std::string q = "Do you want to save changes in " + GetShownTitle() + "?";
    switch (plat::Hooks().MessageBox(q, plat::MB_YESNOCANCEL | plat::MB_ICONWARNING, 0)) {
    case plat::IDYES:
        OnFileSave();
        // OnFileSave returns nothing, so success is read from the change mark. A cancelled Save As
        // or a failed write leaves the mark, and the document stays open.
        return !IsModified();
    case plat::IDNO:
        // The changes are given up, and without the mark a second call does not ask again.
        ClearModified();
        return true;
    default:
        return false;
    }
}

// Keeps the work at a close where nobody can be asked, and reports what became of it. Unchanged
// tables and successful silent saves return the default result, a full copy returns NewFile with
// both names, and the remaining cases return NotKept.
SKeptWork CStdEditorDoc::KeepForForcedClose(const std::string& sGivenFolder)
{
    SKeptWork w;
    w.sDocument = "the data table " + GetShownTitle();
    // Set before any attempt, so that SaveModified lets the document close afterwards even if the
    // keeping fails.
    m_bKeptForForcedClose = true;
    if (!IsModified() || !m_pRawData)
        return w;
    const uint32_t mods = m_pGridData ? m_pGridData->GetModified() : MODIFY_ALL;
    if (m_bIsReadOnly && !ShowsModified()) {
        // What a read-only table records besides its view is its log, which a close cannot keep.
        if (mods & MODIFY_LOG) {
            w.eKept = SKeptWork::EKept::NotKept;
            w.sReason =
                "it was open read-only, and the log entries of the analyses run on it cannot be saved "
                "with it";
        }
        return w;
    }
    if (!m_bIsReadOnly && SavesSilently(mods)) {
        if (!SilentSave())
            w.eKept = SKeptWork::EKept::NotKept;
        return w;
    }
    // Read now, because a successful save below gives the table the name of its copy.
    const std::string sOriginal = m_pRawData->GetFileName();
    // The whole table goes under a free name: beside its own file, which stays as it was; a table
    // never saved, or opened read-only (another's, in a folder of theirs), where a new table's Save
    // As proposes; a folder given takes it instead.
    std::string sFolder = sGivenFolder;
    if (m_bIsReadOnly) {
        std::error_code ec;
        if (sFolder.empty())
            sFolder = std::filesystem::current_path(ec).string();
        // std::filesystem::equivalent compares the folders themselves and not their spelling, so a
        // link to the file's own folder is recognised too. A current folder that cannot be
        // determined is refused as well.
        if (ec || std::filesystem::equivalent(sFolder, m_pRawData->GetFileDirectory(), ec)) {
            w.eKept = SKeptWork::EKept::NotKept;
            w.sReason = "it was open read-only, and its copy does not go into the folder of its file";
            w.sFolderTried = sFolder;
            return w;
        }
    }
    // Declared outside the lambda so that the name taken there is held through the whole save,
    // until Keep confirms it after success.
    std::optional<CTakenFileName> taken;
    std::string sTried;
    const bool bSaved = SaveAsChosen([&](SSaveAsRequest& req, std::string& sPath) {
        const std::filesystem::path name(req.sName);
        // An empty sFolder is left only for a table that is not read-only. It then goes to the
        // folder SaveAsChosen proposes: that of its file, or the current one for a table never
        // saved.
        sTried = sFolder.empty() ? req.sFolder : sFolder;
        taken.emplace(TakeFreeFileName(sTried, name.stem().string(), name.extension().string()));
        sPath = taken->Path();
        return true;
    });
    if (!bSaved) {
        w.eKept = SKeptWork::EKept::NotKept;
        w.sFolderTried = sTried;
        return w;
    }
    taken->Keep();
    w.eKept = SKeptWork::EKept::NewFile;
    w.sFile = m_pRawData->GetFileName();
    w.sOriginal = sOriginal;
    return w;
}

// ---- stored editor state --------------------------------------------------------------------------

void CStdEditorDoc::FlushEditorDefaults()
{
    if (!VCHECK(m_pRawData != nullptr, "CStdEditorDoc::FlushEditorDefaults-1"))
        return;
    CDirectory& dir = m_pRawData->GetDataDefsDirectory();
    const std::string d = DIR_E_FLUSHED_EDITOR_DEFAULTS;
    if (dir.DirectoryExists(d))
        dir.DeleteDirectory(d);
    dir.CreateDirectory(d);
    const int32_t nSams = m_pRawData->GetNumSam();
    const int32_t nVars = m_pRawData->GetNumVar();
    dir.SetDirItemInt(d, "nNumSamProps", nSams);
    dir.SetDirItemInt(d, "nNumVarProps", nVars);

    IGridRenderer* r = GetMainGridRenderer();
    const CVarPropsList& vars = m_pRawData->GetVarPropsList();
    const CSamPropsList& sams = m_pRawData->GetSamPropsList();
    // One bit field serves both directions, so either variables or samples are stored, and
    // selected variables win. With a view the renderer is asked; without one the flags of the
    // variables decide.
    const bool bVarSel =
        r ? !r->GetSelectedCols().IsEmpty()
          : std::any_of(vars.begin(), vars.end(), [](const auto& v) { return v->IsSelected(); });
    dir.SetDirItemBool(d, "bIsVarSelection", bVarSel);

    const int64_t nWords = SelectionWords(bVarSel ? nVars : nSams);
    std::vector<uint8_t> sel(size_t(nWords) * 4, 0);
    auto setBit = [&sel](int64_t k) {
        // Vector 37 goes to word 37 / 32 = 1, bit 37 % 32 = 5. The or keeps the bits set before.
        const size_t w = size_t(k / 32);
        PutU32(sel, w, GetU32(sel, w) | (uint32_t(1) << (k % 32)));
    };
    if (!bVarSel)
        for (int64_t k = 0; k < nSams; ++k)
            if (sams[size_t(k)]->IsSelected())
                setBit(k);
    std::vector<uint8_t> layout(size_t(nVars) * 4, 0);
    std::vector<uint8_t> pix(size_t(nVars) * 4, 0);
    for (int64_t k = 0; k < nVars; ++k) {
        const CVarProps& v = *vars[size_t(k)];
        if (bVarSel && v.IsSelected())
            setBit(k);
        // One word per variable holds type, width and decimals from the low byte up, and the top
        // byte stays 0. Type 3, width 10 and 4 decimals give 0x040A03.
        const uint32_t word = (uint32_t(v.GetFormatType()) & 0xff) |
                              ((uint32_t(v.GetFormatWidth()) & 0xff) << 8) |
                              ((uint32_t(v.GetFormatPrecision()) & 0xff) << 16);
        PutU32(layout, size_t(k), word);
        PutU32(pix, size_t(k), static_cast<uint32_t>(v.GetPixelWidth()));
    }
    dir.SetDirItemBytes(d, "Selection", std::move(sel));
    dir.SetDirItemBytes(d, "VarLayout", std::move(layout));
    dir.SetDirItemBytes(d, "VarPixWidth", std::move(pix));
    dir.SetDirItemInt(d, "nSamNamePixWidth",
                      m_pGridData ? m_pGridData->GetSamNamePixWidth() : m_nSamNamePixWidth);
    // Without a view the positions taken from the file are written back, so saving does not lose
    // them.
    const SGridPoint scroll = r ? r->GetScrollPos() : m_ptInitialScrollPos;
    const SGridPoint cursor = r ? r->GetCursorPos() : m_ptInitialCursorPos;
    dir.SetDirItemInt(d, "nScrollPosX", scroll.x);
    dir.SetDirItemInt(d, "nScrollPosY", scroll.y);
    dir.SetDirItemInt(d, "nCursorPosX", cursor.x);
    dir.SetDirItemInt(d, "nCursorPosY", cursor.y);
}

void CStdEditorDoc::UnFlushEditorDefaults()
{
    if (!VCHECK_EXPR(m_pRawData != nullptr, "m_pRawData != NULL", "CStdEditorDoc::UnFlushEditorDefaults-1"))
        return;
    const CDirectory& dir = m_pRawData->GetDataDefsDirectory();
    const std::string d = DIR_E_FLUSHED_EDITOR_DEFAULTS;
    if (!dir.DirectoryExists(d))
        return;
    const int32_t nSams = m_pRawData->GetNumSam();
    const int32_t nVars = m_pRawData->GetNumVar();
    int32_t n = 0;
    // A missing or different count means the state was stored for another shape of table; it is
    // then ignored, because its bits and widths would fall on the wrong vectors.
    if (!dir.GetDirItemInt(d, "nNumSamProps", n) || n != nSams)
        return;
    if (!dir.GetDirItemInt(d, "nNumVarProps", n) || n != nVars)
        return;
    bool bVarSel = false;
    if (!dir.GetDirItemBool(d, "bIsVarSelection", bVarSel))
        return;

    // Everything present is checked before anything is restored: a state of the wrong size or
    // with a layout the grid cannot show is ignored as a whole.
    std::vector<uint8_t> sel, layout, pix;
    const bool bSel = dir.GetDirItemBytes(d, "Selection", sel);
    const bool bLayout = dir.GetDirItemBytes(d, "VarLayout", layout);
    const bool bPix = dir.GetDirItemBytes(d, "VarPixWidth", pix);
    // The exact length is required, so the bit reader below stays inside the buffer for all
    // vectors of the stored direction.
    if (bSel && int64_t(sel.size()) != SelectionWords(bVarSel ? nVars : nSams) * 4)
        return;
    if (bLayout) {
        if (int64_t(layout.size()) != int64_t(nVars) * 4)
            return;
        for (size_t k = 0; k < size_t(nVars); ++k) {
            const uint32_t w = GetU32(layout, k);
            const uint32_t type = w & 0xff, decimals = (w >> 16) & 0xff;
            // The word 0x040A03 passes with type 3 and 4 decimals, while 0x150103 is refused for
            // its 21 decimals.
            if (type < 1 || type > 3 || decimals > uint32_t(kMaxDecimals) || (w >> 24) != 0)
                return;
        }
    }
    if (bPix) {
        if (int64_t(pix.size()) != int64_t(nVars) * 4)
            return;
        for (size_t k = 0; k < size_t(nVars); ++k) {
            const int32_t px = static_cast<int32_t>(GetU32(pix, k));
            if (px < kMinPixWidth || px > kMaxPixWidth)
                return;
        }
    }
    auto bit = [&sel](int64_t k) { return (GetU32(sel, size_t(k / 32)) >> (k % 32)) & 1u; };

    // The bit reader must not run on an empty buffer, so without a stored selection nothing is
    // restored.
    if (!bSel)
        return;
    CSamPropsList& sams = m_pRawData->GetSamPropsList();
    for (int64_t k = 0; k < nSams; ++k)
        sams[size_t(k)]->SetSelected(!bVarSel && bit(k));
    // Layout and widths are used only together. If either is absent, the sample flags above remain
    // and the name width and positions keep their present values.
    if (!bLayout || !bPix)
        return;
    CVarPropsList& vars = m_pRawData->GetVarPropsList();
    for (int64_t k = 0; k < nVars; ++k) {
        CVarProps& v = *vars[size_t(k)];
        v.SetSelected(bVarSel && bit(k));
        const uint32_t w = GetU32(layout, size_t(k));
        v.SetCellFormat(int32_t(w & 0xff), int32_t((w >> 8) & 0xff), int32_t((w >> 16) & 0xff));
        v.SetPixelWidth(static_cast<int32_t>(GetU32(pix, size_t(k))));
    }
    // A width outside 30 to 300 is passed over here without giving up the rest.
    if (dir.GetDirItemInt(d, "nSamNamePixWidth", n) && n >= kMinPixWidth && n <= kMaxPixWidth)
        m_nSamNamePixWidth = n;
    SGridPoint scroll = m_ptInitialScrollPos, cursor = m_ptInitialCursorPos;
    if (dir.GetDirItemInt(d, "nScrollPosX", n))
        scroll.x = n;
    if (dir.GetDirItemInt(d, "nScrollPosY", n))
        scroll.y = n;
    if (dir.GetDirItemInt(d, "nCursorPosX", n))
        cursor.x = n;
    if (dir.GetDirItemInt(d, "nCursorPosY", n))
        cursor.y = n;
    // Below 1 becomes 1 here; the open limits them to the table's size.
    m_ptInitialScrollPos = {std::max(1, scroll.x), std::max(1, scroll.y)};
    m_ptInitialCursorPos = {std::max(1, cursor.x), std::max(1, cursor.y)};
}

// ---- history and answers --------------------------------------------------------------------------

CDataEvent* CStdEditorDoc::AddLogEntry(std::unique_ptr<CDataEvent> pEvent)
{
    if (!VCHECK(m_pRawData != nullptr, "CEditorDoc::AddLogEntry-1") ||
        !VCHECK(pEvent != nullptr, "CEditorDoc::AddLogEntry-2"))
        return nullptr;
    SetModified(MODIFY_LOG);
    // The log takes ownership of the event. The returned pointer refers to the entry and is the
    // kind of argument RemoveLogEntry expects.
    return m_pRawData->GetEventLog().AddEvent(std::move(pEvent));
}

void CStdEditorDoc::RemoveLogEntry(const CDataEvent* pEvent)
{
    if (!VCHECK(m_pRawData != nullptr, "CEditorDoc::RemoveLogEntry-1") ||
        !VCHECK(pEvent != nullptr, "CEditorDoc::RemoveLogEntry-2"))
        return;
    // The MODIFY_LOG mark is not taken back here.
    m_pRawData->GetEventLog().RemoveEvent(pEvent);
}

std::string CStdEditorDoc::GetIdentityText() const
{
    // A number of this document's own, never an address that a later document could get again.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(m_nIdentity));
    if (m_pRawData)
        return std::string(hex) + "-" + std::to_string(m_pRawData->GetCreated().GetTime());
    return GetTitle() + "-" + std::to_string(static_cast<long long>(std::time(nullptr)));
}

CInstrumentInfo& CStdEditorDoc::GetInstrumentInfo()
{
    return m_pRawData ? m_pRawData->GetInstrumentInfo() : CEditorDoc::GetInstrumentInfo();
}

// Gives the list as it stands, whereas GetSamSets refreshes the selection set and the predefined
// sets first. The variable lists follow the same pattern. Without a table the document's own lists
// are used.
CSetList& CStdEditorDoc::SamSetList()
{
    return m_pRawData ? m_pRawData->GetSamSets() : m_lSamSets;
}

CSetList& CStdEditorDoc::VarSetList()
{
    return m_pRawData ? m_pRawData->GetVarSets() : m_lVarSets;
}

CSetList& CStdEditorDoc::GetSamSets()
{
    if (!m_pRawData)
        return CEditorDoc::GetSamSets();
    // The refresh may replace sets in the list, so pointers to sets should not be held across this
    // call.
    UpdateSelSamSet(m_pRawData->GetSamSets());
    m_pRawData->UpdatePredefinedSets();
    return m_pRawData->GetSamSets();
}

CSetList& CStdEditorDoc::GetVarSets()
{
    if (!m_pRawData)
        return CEditorDoc::GetVarSets();
    UpdateSelVarSet(m_pRawData->GetVarSets());
    m_pRawData->UpdatePredefinedSets();
    return m_pRawData->GetVarSets();
}

int32_t CStdEditorDoc::GetDefSamSet() const
{
    return m_pRawData ? m_pRawData->GetDefSamSet() : CEditorDoc::GetDefSamSet();
}

int32_t CStdEditorDoc::GetDefXVarSet() const
{
    return m_pRawData ? m_pRawData->GetDefXVarSet() : CEditorDoc::GetDefXVarSet();
}

int32_t CStdEditorDoc::GetDefYVarSet() const
{
    return m_pRawData ? m_pRawData->GetDefYVarSet() : CEditorDoc::GetDefYVarSet();
}

void CStdEditorDoc::SetDefSamSet(int32_t n)
{
    // The numbers count from 1. A smaller one fails the check, while a document without a table
    // ignores the call quietly.
    if (VCHECK(n >= 1, "CStdEditorDoc::SetDefSamSet-1") && m_pRawData)
        m_pRawData->SetDefSamSet(n);
}

void CStdEditorDoc::SetDefXVarSet(int32_t n)
{
    if (VCHECK(n >= 1, "CStdEditorDoc::SetDefXVarSet-1") && m_pRawData)
        m_pRawData->SetDefXVarSet(n);
}

void CStdEditorDoc::SetDefYVarSet(int32_t n)
{
    if (VCHECK(n >= 1, "CStdEditorDoc::SetDefYVarSet-1") && m_pRawData)
        m_pRawData->SetDefYVarSet(n);
}

bool CStdEditorDoc::Is3DDataSet() const
{
    return m_pRawData && m_pRawData->Is3DDataSet();
}

void CStdEditorDoc::SetUndoAllowed(bool b)
{
    m_bUndoAllowed = b;
    // Switching undo off also discards the steps recorded so far; switching it on again starts
    // with an empty history.
    if (!b)
        DeleteUndoHistory();
}
