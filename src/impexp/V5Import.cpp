/*
 * Imports matrices from old Veltrane version-5 and text files and exports sample and variable sets
 * to them. On import a handler lists the matrices of a file, a chooser picks some, and ImportItems
 * places them in the target one by one, reading through a CMatrixSource that hides the file
 * format. On export RunOldExport turns the chosen sets into column-major blocks with name slots
 * and hands them to a writer function of the format. Checks and choices come before the target or
 * the sink is opened, so a refusal there leaves it untouched. Failures end as a message and a
 * status code, apart from exceptions that are passed on.
 */
#include "impexp/V5Import.h"
#include "impexp/V5ModExport.h"

#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "datatable/RawData.h"
#include "engine/AsciiMatrix.h"
#include "engine/V5Data.h"
#include "impexp/MatrixPlacement.h"
#include "impexp/OldFiles.h"
#include "impexp/SpectrumCommon.h"
#include "numeric/FloatArray.h"
#include "numeric/Msg.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "scopes/RawDataScopeInfo.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <system_error>

namespace {

constexpr const char* kV5Name = "Veltrane 3.0 - 5.53";

/// How the matrices of one import are read: the old text file is opened once, the version-5
/// files once per matrix.
class CMatrixSource {
public:
    virtual ~CMatrixSource() = default;
    // Begin and End bracket the Read calls of one import. End is not reached when a Read throws,
    // so a source that keeps a file open must also close it in its destructor.
    virtual void Begin() {}
    virtual void End() {}
    /// The fewest bytes a value takes in the files.
    virtual int64_t BytesPerValue() const = 0;
    /// Values (rows x columns, column-major) and, when names are wanted, the 16-byte name slots;
    /// bNamesOk false when the names could not be read.
    virtual void Read(const CMatrixItem& it, std::vector<float>& values, std::vector<char>& colNames,
                      std::vector<char>& rowNames, bool& bNamesOk) = 0;
};

/// Refuses the chosen matrices when the values declared in one file could not be in a file of
/// its size (the table is made for the declared counts before a value is read).
void CheckAgainstFiles(const std::vector<CMatrixItem>& items, int64_t nBytesPerValue)
{
    // The counts are summed per file because several chosen matrices can share one. With 100 x 50
    // and 100 x 20 in the same file, 7000 values are declared, which at 4 bytes each need a file
    // of at least 28000 bytes.
    std::map<std::string, int64_t> cells;
    for (const CMatrixItem& it : items) {
        if (!it.bSelected)
            continue;
        // Negative sizes are refused first: they would lower the sum and hide an excess elsewhere,
        // or give a positive product when both are negative.
        if (it.nHeight < 0 || it.nWidth < 0)
            ThrowExtFileException(IMPEXP_CORRUPT, it.sFile);
        int64_t& c = cells[it.sFile];
        const int64_t k = int64_t(it.nHeight) * it.nWidth;
        // The product of two 32-bit counts fits in 64 bits, but the sum might not, so it stops at
        // INT64_MAX instead of wrapping to a small or negative number.
        c = k > INT64_MAX - c ? INT64_MAX : c + k;
    }
    for (const auto& [file, n] : cells) {
        const int64_t size = spectrum::RegularFileSize(file);
        // Dividing the size instead of multiplying the count keeps this comparison free of
        // overflow. A negative size is refused like a file that is too small.
        if (size < 0 || n > size / nBytesPerValue)
            ThrowExtFileException(IMPEXP_CORRUPT, file);
    }
}

// Opens the file named by the item for each Read, because the matrices of one model import can lie
// in different files.
class CV5Source : public CMatrixSource {
public:
    int64_t BytesPerValue() const override { return 4; }
    void Read(const CMatrixItem& it, std::vector<float>& values, std::vector<char>& colNames,
              std::vector<char>& rowNames, bool& bNamesOk) override
    {
        CV5File f;
        f.AllocMatrixHeads();
        // A corrupt file keeps its own code, so that it can be told apart from one that merely
        // failed to open.
        if (!f.Open(it.sFile))
            ThrowExtFileException(
                f.GetStatus() == IMPEXP_CORRUPT ? IMPEXP_CORRUPT : plat::CFileException::none, it.sFile);
        // The reader gets a bare pointer, so the buffer must have its full size beforehand. Both
        // counts are widened before the product, which therefore is not formed in 32 bits.
        values.assign(size_t(it.nHeight) * size_t(it.nWidth), 0.0f);
        if (!f.ReadData(it.sName, values.data()))
            ThrowExtFileException(plat::CFileException::none, it.sFile);
        colNames.assign(size_t(it.nWidth) * kNameSlot, 0);
        rowNames.assign(size_t(it.nHeight) * kNameSlot, 0);
        // Row names are not read once the column names have failed. Either failure only clears the
        // flag; the values already read are kept.
        bNamesOk = f.ReadColNames(it.sName, colNames.data()) && f.ReadRowNames(it.sName, rowNames.data());
        f.Close();
    }
};

// Keeps one file open from Begin to End and reads from it whatever the item's sFile says; that
// field serves only for the error text here.
class CAsciiSource : public CMatrixSource {
public:
    explicit CAsciiSource(std::string path) : m_sPath(std::move(path)) {}
    void Begin() override
    {
        m_File.AllocMatrixHeads();
        if (!m_File.Open(m_sPath))
            ThrowExtFileException(plat::CFileException::none, m_sPath);
    }
    void End() override
    {
        // The test lets End run more than once, as it does after a normal import, when the
        // destructor calls it again.
        if (m_File.IsOpen())
            m_File.Close();
    }
    // A number in text takes at least one character, so one byte is a lower bound that does not
    // refuse a short but valid file.
    int64_t BytesPerValue() const override { return 1; }
    void Read(const CMatrixItem& it, std::vector<float>& values, std::vector<char>& colNames,
              std::vector<char>& rowNames, bool& bNamesOk) override
    {
        values.assign(size_t(it.nHeight) * size_t(it.nWidth), 0.0f);
        colNames.assign(size_t(it.nWidth) * kNameSlot, 0);
        rowNames.assign(size_t(it.nHeight) * kNameSlot, 0);
        if (!m_File.ReadData(it.sName, values.data(), colNames.data(), rowNames.data()))
            ThrowExtFileException(plat::CFileException::none, it.sFile);
        // Values and names come from the same call, so when it succeeds the names are there too.
        bNamesOk = true;
    }
    // Closes the file when a failed Read has skipped the End call in ImportItems.
    ~CAsciiSource() override { End(); }

private:
    std::string m_sPath;
    CVAsciiFile m_File;
};

// Gives the part of a filter before the first bar: "V5 Data|*.VTS|" becomes "V5 Data". Without a
// bar the whole text is returned.
std::string DisplayName(const std::string& filter)
{
    return filter.substr(0, filter.find('|'));
}

/// The matrix import of the old formats (steps after the list is made).
int32_t ImportItems(CImpExpHandler& h, const std::string& sFileName, CImportInterface* pTarget,
                    CMatrixChooser& chooser, std::vector<CMatrixItem>& items, CMatrixSource& src)
{
    // A matrix of no rows or no columns has nothing to import (and makes no set): not offered.
    std::erase_if(items, [](const CMatrixItem& it) { return it.nWidth == 0 || it.nHeight == 0; });
    if (items.empty()) {
        InformationMsg("No matrices found in file %s", sFileName.c_str());
        return IMPEXP_NOTHING;
    }
    SMatrixDlgSetup setup;
    setup.sTitle = "Import from " + DisplayName(h.m_sImportFilter);
    SMatrixChoice choice;
    choice.bInsertNames = true;
    if (!chooser.ChooseMatrices(setup, items, choice))
        return IMPEXP_NOTHING;
    // Has to stay ahead of the size computation and InitImport: the declared counts come from the
    // file, and nothing should be laid out for them until they prove possible.
    CheckAgainstFiles(items, src.BytesPerValue());
    int64_t n = 0, R = 0, K = 0;
    for (const auto& it : items)
        if (it.bSelected) {
            ++n;
            R += it.nHeight;
            K += it.nWidth;
        }
    // Guards the divisions below, since a chooser may accept with no matrix selected.
    if (n == 0)
        return IMPEXP_NOTHING;
    // As columns, matrices lie side by side: widths add up and the height is shared; otherwise
    // they are stacked. Two matrices of 10 x 5 give 10 x 10 as columns and 20 x 5 as rows. The
    // quotient is the shared size when the chosen matrices agree in it.
    const int64_t rows = choice.bAsColumns ? R / n : R, cols = choice.bAsColumns ? K : K / n;
    SMatrixBlockRanges ranges;
    if (const int32_t nStatus = MatrixBlockRanges(rows, cols, choice.bInsertNames, ranges);
        nStatus != IMPEXP_OK)
        return nStatus;
    // The target is asked about the whole block, names included, while it can still refuse without
    // having received a value.
    if (!pTarget->CanImport(ranges.data, ranges.varNames, ranges.samNames))
        return IMPEXP_FAILED;
    pTarget->InitImport();
    // From here until Release, a return or exception leaves through the guard. ExitImport is
    // reached only when the last matrix has been placed.
    CImportGuard guard(pTarget);
    src.Begin();
    SMatrixPlacement place;
    place.bAsColumns = choice.bAsColumns;
    std::vector<float> values;
    std::vector<char> colNames, rowNames;
    for (const auto& it : items) {
        if (!it.bSelected)
            continue;
        // The placement holds where the next matrix goes, so the offsets are taken before Finish
        // is called for this one.
        const int32_t firstRow = place.nRowOff, firstCol = place.nColOff;
        // RunMatrixImport clears the title, so the first selected matrix names the document and
        // later ones leave it alone.
        if (h.m_sProposedDocTitle.empty())
            h.m_sProposedDocTitle = spectrum::BaseName(sFileName) + "_" + it.sName;
        bool namesOk = false;
        src.Read(it, values, colNames, rowNames, namesOk);
        // Both last positions are inclusive: a matrix of 10 rows that starts at row 1 ends at row
        // 10.
        const int32_t lastCol = firstCol + it.nWidth - 1;
        const int32_t lastRow = firstRow + it.nHeight - 1;
        pTarget->m_nFocus = FOCUS_DATA;
        // Values lie column by column. With 10 rows, the value at i = 2, j = 1 is at index 2 + 1 *
        // 10 = 12.
        for (int32_t j = 0; j < it.nWidth; ++j)
            for (int32_t i = 0; i < it.nHeight; ++i)
                pTarget->PutValue(firstRow + i, firstCol + j,
                                  double(values[size_t(i) + size_t(j) * size_t(it.nHeight)]));
        // The flag is false when names are not wanted or could not be read. The callbacks write
        // column names to row 0 and row names to column 0, and refer to buffers that the next Read
        // overwrites, so they must not be kept beyond this call.
        place.Finish(
            pTarget, it.sName, lastRow, lastCol, choice.bInsertNames && namesOk,
            [&] {
                for (int32_t j = 0; j < it.nWidth; ++j) {
                    std::string s = SlotName(colNames.data(), j);
                    // The prefix keeps equal names from different matrices apart: Var1 of matrix X
                    // becomes "X:Var1".
                    if (choice.bAddMatNameToColNames)
                        s = it.sName + ":" + s;
                    pTarget->PutText(0, firstCol + j, s.c_str());
                }
            },
            [&] {
                for (int32_t i = 0; i < it.nHeight; ++i) {
                    std::string s = SlotName(rowNames.data(), i);
                    if (choice.bAddMatNameToRowNames)
                        s = it.sName + ":" + s;
                    pTarget->PutText(firstRow + i, 0, s.c_str());
                }
            });
    }
    src.End();
    // Released before ExitImport, so that the guard does not act on an import that is being
    // completed.
    guard.Release();
    pTarget->ExitImport();
    return IMPEXP_OK;
}

/// Runs the matrix import with the failure handling of the old formats.
int32_t RunMatrixImport(CImpExpHandler& h, const std::string& sFileName, CImportInterface* pTarget,
                        CMatrixChooser& chooser, const std::function<void(std::vector<CMatrixItem>&)>& list,
                        CMatrixSource& src)
{
    h.m_sProposedDocTitle.clear();
    std::vector<CMatrixItem> items;
    try {
        // The listing runs inside the try as well, so a file that fails to open here is reported
        // in the same way as one that fails during reading.
        list(items);
        return ImportItems(h, sFileName, pTarget, chooser, items, src);
    } catch (const CExtFileException& e) {
        // Just file exceptions become a message here; others pass on to the caller. By now the
        // import guard in ImportItems has already been unwound.
        const std::string text = "Failed to access file " + e.m_sExtInfo + "\nImporting interrupted";
        KestErrorMsg(&e, text.c_str());
        return IMPEXP_FAILED;
    }
}

void NotImplemented(const char* sTag)
{
    ReportNotImplemented(sTag);
}

/// Names of a cross of sets in 16-byte slots, and the values, column-major.
struct SExportBlock {
    std::vector<char> samNames, varNames;
    std::vector<float> values;
    int32_t nRows = 0, nCols = 0;
};

// A sink that keeps the names ExportCrossSet sends and drops everything else. It lets MakeBlock
// obtain names through the normal export path, in the order in which they are sent there.
class CNameCollector : public CExportInterface {
public:
    CNameCollector() : CExportInterface(emFileExport, "Names") {}
    void PutValue(int32_t, int32_t, double) override {}
    void PutLevelledValue(int32_t, int32_t, float, const CVarProps&) override {}
    void PutText(int32_t, int32_t, const char*) override {}
    void PutMissing(int32_t, int32_t) override {}
    void PutVarProps(int32_t, const CVarProps&) override {}
    void PutSamProps(int32_t, const CSamProps&) override {}
    void PutVarName(int32_t, const CName& n) override { vars.push_back(n.GetName()); }
    void PutSamName(int32_t, const CName& n) override { sams.push_back(n.GetName()); }
    void PutInstrumentInfo(const CInstrumentInfo&) override {}
    void PutSets(const CSetList&) override {}
    std::vector<std::string> vars, sams;
};

// Fills a block in two passes over the same sets: values from an export source, names from a
// cross-set export into a collector. Returns false, with the block untouched, when no source can
// be made. The block should be fresh, because name slots are added to what it holds.
bool MakeBlock(const CRawData& doc, const CSet& sams, const CSet& vars, SExportBlock& b)
{
    auto src = CImpExpHandler::CreateExportSource(doc, sams, vars);
    if (!src)
        return false;
    b.nRows = src->Rows();
    b.nCols = src->Cols();
    b.values.resize(size_t(b.nRows) * size_t(b.nCols));
    // The source is addressed by row and column; this order of loops fills the column-major buffer
    // from front to back.
    for (int32_t c = 0; c < b.nCols; ++c)
        for (int32_t r = 0; r < b.nRows; ++r)
            b.values[size_t(r) + size_t(c) * size_t(b.nRows)] = (*src)(r, c);
    CNameCollector names;
    // InitExport takes a file, so an empty memory file is passed; the collector's Put methods
    // write nothing to it.
    plat::CMemFile none;
    names.InitExport(&none, "", b.nRows, b.nCols, 0);
    CImpExpHandler::ExportCrossSet(doc, sams, vars, &names);
    names.ExitExport();
    for (const std::string& n : names.sams)
        PutNameSlot(b.samNames, n);
    for (const std::string& n : names.vars)
        PutNameSlot(b.varNames, n);
    return true;
}

/// The export of the old formats; `write` writes the file and returns the writer's status.
int32_t RunOldExport(
    const std::string& sFileName, CRawData* pDoc, CScopeInfo* pScope, CExportInterface* pSink,
    COldExportChooser& chooser, const char* sCaption, const char* sTag,
    const std::function<int32_t(const SExportBlock&, const SExportBlock*, const CSet&, const CSet*)>& write)
{
    // The tag comes from the calling handler, so a failed check here points to that handler's
    // DoExportFile.
    if (!VCHECK(pDoc != nullptr && !sFileName.empty(), sTag))
        return IMPEXP_FAILED;
    SOldExportChoice choice;
    // Declared at function level because pScope may point into it until the export ends.
    std::optional<CRawDataScopeInfo> ownScope;
    if (!pScope)
        pScope = &ownScope.emplace(pDoc);
    if (!chooser.ChooseExport(sCaption, "Name: " + spectrum::BaseName(sFileName), *pDoc, pScope, choice))
        return IMPEXP_NOTHING;
    // The chooser answers with set names, so each is looked up again. A name that gives no set
    // ends in the check below, and a missing Y set matters only when Y was asked for.
    const CSet* pSams = pDoc->GetSamSet(choice.sSamSet.c_str());
    const CSet* pX = pDoc->GetVarSet(choice.sXVarSet.c_str());
    const CSet* pY = choice.bY ? pDoc->GetVarSet(choice.sYVarSet.c_str()) : nullptr;
    if (!VCHECK(pSams && pX && (!choice.bY || pY), sTag))
        return IMPEXP_FAILED;
    // Owned outside the try block, so that a sink made here outlives the export guard that refers
    // to it.
    std::unique_ptr<COldFormatExpInterface> own;
    if (!pSink) {
        own = std::make_unique<COldFormatExpInterface>(emFileExport, "Old format");
        pSink = own.get();
    }
    try {
        SExportBlock x, y;
        // Both blocks are complete before the sink is initialised, so a failure here needs no
        // cleanup of it.
        if (!MakeBlock(*pDoc, *pSams, *pX, x) || (pY && !MakeBlock(*pDoc, *pSams, *pY, y)))
            return IMPEXP_FAILED;
        plat::CMemFile none;
        CExportGuard guard(pSink);
        // The sink only sees the start and end of the export. The data goes to the writer function
        // as whole blocks, not through the Put methods.
        pSink->InitExport(&none, "", -1, -1, 0);
        const int32_t status = write(x, pY ? &y : nullptr, *pX, pY);
        guard.Release();
        pSink->ExitExport();
        // A writer's failure status is looked at after the sink has been closed in the normal way;
        // only an exception leaves through the guard.
        if (status != 0) {
            InformationMsg("File Error\n\nDisk full or not write access\n%s\n\nExport cancelled",
                           sFileName.c_str());
            return IMPEXP_FAILED;
        }
        return IMPEXP_OK;
    } catch (const CInternErrException&) {
        // Internal errors go on to the caller instead of being turned into a failed status by the
        // next handler.
        throw;
    } catch (const std::exception& e) {
        ReportCaughtException("Unable to export data", e);
        return IMPEXP_FAILED;
    }
}

// Converts text for the old files, which take one byte per character, from the UTF-8 used in the
// program.
std::string Cp1252(const std::string& utf8)
{
    std::string out;
    plat::Utf8ToCp1252(utf8, out);
    return out;
}

} // namespace

// ---- shared slots ----------------------------------------------------------------------------------

namespace {

// Returns a reference to the one pointer shared by the handlers, so the setter can assign through
// it. The chooser is not owned here.
CMatrixChooser*& InstalledMatrixChooser()
{
    static CMatrixChooser* p = nullptr;
    return p;
}

} // namespace

// Null removes the installed chooser, and handlers fall back to their own direct one. The object
// must stay alive for as long as it is installed.
void SetInstalledMatrixChooser(CMatrixChooser* p)
{
    InstalledMatrixChooser() = p;
}

namespace {

// Same arrangement for the export dialog, kept apart so that either chooser can be installed
// without the other.
COldExportChooser*& InstalledOldExportChooser()
{
    static COldExportChooser* p = nullptr;
    return p;
}

} // namespace

void SetInstalledOldExportChooser(COldExportChooser* p)
{
    InstalledOldExportChooser() = p;
}

// A chooser set on this handler wins over the installed one, and the direct one is the last
// resort. The choice is made anew at each call, so a later installation takes effect on existing
// handlers.
COldExportChooser& CMatrixFileHandler::ExportChooser()
{
    if (m_pExpChooser)
        return *m_pExpChooser;
    if (COldExportChooser* p = InstalledOldExportChooser())
        return *p;
    return m_DirectExp;
}

// Follows the same order of precedence as ExportChooser, for the import dialog.
CMatrixChooser& CMatrixFileHandler::MatrixChooser()
{
    if (m_pChooser)
        return *m_pChooser;
    if (CMatrixChooser* p = InstalledMatrixChooser())
        return *p;
    return m_Direct;
}

// Like the Put methods below, this reports a call that the old export does not make: RunOldExport
// passes finished blocks to the writer and never sends single cells, names or properties to this
// sink.
void COldFormatExpInterface::PutValue(int32_t, int32_t, double)
{
    NotImplemented("COldFormatExpInterface::PutValue");
}
void COldFormatExpInterface::PutLevelledValue(int32_t, int32_t, float, const CVarProps&)
{
    NotImplemented("COldFormatExpInterface::PutLevelledValue");
}
void COldFormatExpInterface::PutText(int32_t, int32_t, const char*)
{
    NotImplemented("COldFormatExpInterface::PutText");
}
void COldFormatExpInterface::PutMissing(int32_t, int32_t)
{
    NotImplemented("COldFormatExpInterface::PutMissing");
}
void COldFormatExpInterface::PutVarProps(int32_t, const CVarProps&)
{
    NotImplemented("COldFormatExpInterface::PutVarProps");
}
void COldFormatExpInterface::PutSamProps(int32_t, const CSamProps&)
{
    NotImplemented("COldFormatExpInterface::PutSamProps");
}
void COldFormatExpInterface::PutVarName(int32_t, const CName&)
{
    NotImplemented("COldFormatExpInterface::PutVarName");
}
void COldFormatExpInterface::PutSamName(int32_t, const CName&)
{
    NotImplemented("COldFormatExpInterface::PutSamName");
}
void COldFormatExpInterface::PutInstrumentInfo(const CInstrumentInfo&)
{
    NotImplemented("COldFormatExpInterface::PutInstrumentInfo");
}
void COldFormatExpInterface::PutSets(const CSetList&)
{
    NotImplemented("COldFormatExpInterface::PutSets");
}

// ---- version 5 ---------------------------------------------------------------------------------------

CVeltDosImpExpHandler::CVeltDosImpExpHandler(const char* sImportFilter, int32_t nImport,
                                             const char* sExportFilter, int32_t nExport)
{
    // A null filter is reported and then replaced by an empty text below, because assigning a null
    // pointer to a string is undefined.
    VCHECK(sImportFilter && sExportFilter, "CVeltDosImpExpHandler::CVeltDosImpExpHandler-1");
    m_sHandlerName = kV5Name;
    m_sImportFilter = sImportFilter ? sImportFilter : "";
    m_nImport = nImport;
    m_sExportFilter = sExportFilter ? sExportFilter : "";
    m_nExport = nExport;
}

// Lists the data matrices of one file with their sizes, starting from an empty list. The file is
// closed again afterwards; CV5Source opens it anew when the chosen matrices are read.
void CVeltDosImpExpHandler::InsertMatrices(const std::string& sFileName, std::vector<CMatrixItem>& items)
{
    if (!VCHECK(!sFileName.empty() && items.empty(), "CVeltDosImpExpHandler::InsertMatrices-1"))
        return;
    CV5File f;
    f.AllocMatrixHeads();
    if (!f.Open(sFileName))
        ThrowExtFileException(f.GetStatus() == IMPEXP_CORRUPT ? IMPEXP_CORRUPT : plat::CFileException::none,
                              sFileName);
    for (int32_t i = 0; i < f.GetNumMatrices(); ++i) {
        const std::string name = f.GetMatrixName(i);
        // A version-5 file can hold matrices that are not data; these are left out of the offer.
        if (!f.IsDataMatrix(name))
            continue;
        CMatrixItem it;
        it.sFile = sFileName;
        it.sName = name;
        it.nWidth = f.GetMatrixWidth(name);
        it.nHeight = f.GetMatrixHeight(name);
        items.push_back(it);
    }
    f.Close();
}

// The general version-5 handler has no export, so this and DoExportFile report the call and fail.
// CVeltDosDataImpExpHandler supplies its own versions of both.
std::unique_ptr<CExportInterface> CVeltDosImpExpHandler::GetExportInterface(int32_t, const FORMATETC*)
{
    NotImplemented("CVeltDosImpExpHandler::GetExportInterface-1");
    return nullptr;
}

int32_t CVeltDosImpExpHandler::DoImportFile(const std::string& sFileName, CImportInterface* pTarget)
{
    if (!VCHECK(pTarget != nullptr && !sFileName.empty(), "CVeltDosImpExpHandler::DoImportFile-1"))
        return IMPEXP_FAILED;
    CV5Source src;
    // The list and the values are read separately: InsertMatrices makes the offer, of which the
    // model handlers have their own version, and the source reads what was chosen.
    return RunMatrixImport(
        *this, sFileName, pTarget, MatrixChooser(),
        [&](std::vector<CMatrixItem>& items) { InsertMatrices(sFileName, items); }, src);
}

int32_t CVeltDosImpExpHandler::DoExportFile(const std::string&, CRawData*, CExportInterface*)
{
    NotImplemented("CVeltDosImpExpHandler::DoExportFile-1");
    return IMPEXP_FAILED;
}

CVeltDosDataImpExpHandler::CVeltDosDataImpExpHandler()
    : CVeltDosImpExpHandler("V5 Data|*.VTS|", 1, "V5 Data|*.VTS|", 1)
{}

std::unique_ptr<CExportInterface> CVeltDosDataImpExpHandler::GetExportInterface(int32_t AiMethod,
                                                                                const FORMATETC*)
{
    if (!VCHECK(AiMethod == emFileExport, "CVeltDosDataImpExpHandler::GetExportInterface-1"))
        return nullptr;
    return std::make_unique<COldFormatExpInterface>(AiMethod, m_sHandlerName.c_str());
}

int32_t CVeltDosDataImpExpHandler::DoExportFile(const std::string& sFileName, CRawData* pDoc,
                                                CExportInterface* pSink)
{
    return RunOldExport(sFileName, pDoc, m_pExportScope, pSink, ExportChooser(), "Export Veltrane 5",
                        "CVeltDosDataImpExpHandler::DoExportFile-1",
                        [&](const SExportBlock& x, const SExportBlock* y, const CSet& xs, const CSet* ys) {
                            // The notes joined without separators, cut to 255 characters.
                            std::string comment;
                            for (const auto& line : pDoc->GetNotes())
                                comment += line;
                            // Converted before the cut, so that the limit counts bytes of the
                            // written text and cannot split a character. A note of 200 letters é
                            // takes 400 bytes in UTF-8 but 200 here, and stays whole.
                            comment = Cp1252(comment);
                            if (comment.size() > 255)
                                comment.resize(255);
                            int32_t status = 0;
                            // Without a Y block the writer gets null pointers, a Y column count of
                            // 0 and an empty set name.
                            WRITEV5DATA(sFileName, comment, x.values.data(), y ? y->values.data() : nullptr,
                                        x.nRows, x.nCols, y ? y->nCols : 0, x.samNames.data(),
                                        x.varNames.data(), y ? y->varNames.data() : nullptr,
                                        Cp1252(xs.GetSetName()), ys ? Cp1252(ys->GetSetName()) : "", status);
                            return status;
                        });
}

CVeltDosModelImpExpHandler::CVeltDosModelImpExpHandler()
    : CVeltDosModelImpExpHandler("V5 Model|C00?????.VTM|", "C??", 3)
{}

// The prefix takes the place of the first nSkip characters of the chosen file's name when its
// sister files are searched, so it should stand for as many characters as are skipped.
CVeltDosModelImpExpHandler::CVeltDosModelImpExpHandler(const char* sFilter, const char* sPrefix, size_t nSkip)
    : CVeltDosImpExpHandler(sFilter, 1, "", 0), m_sPrefix(sPrefix), m_nSkip(nSkip)
{}

// Offers the matrices of the chosen file and of its sisters in the same folder, whose names differ
// from it only in the characters covered by the prefix's wildcards.
void CVeltDosModelImpExpHandler::InsertMatrices(const std::string& sFileName, std::vector<CMatrixItem>& items)
{
    if (!VCHECK(!sFileName.empty() && items.empty(), "CVeltDosImpExpHandler::InsertMatrices-1"))
        return;
    {
        // The chosen file is opened once just to test it. If it fails the import stops, whereas a
        // sister file that fails later is only left out.
        CV5File f;
        f.AllocMatrixHeads();
        if (!f.Open(sFileName))
            ThrowExtFileException(plat::CFileException::none, sFileName);
        f.Close();
    }
    const std::string folder = spectrum::Folder(sFileName);
    const std::string name = spectrum::FileName(sFileName);
    const size_t dot = name.rfind('.');
    const std::string title = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    const std::string pattern = m_sPrefix + (title.size() > m_nSkip ? title.substr(m_nSkip) : "") + ext;
    std::vector<std::string> found;
    std::error_code ec;
    // A folder that cannot be opened yields no entries here, and so ends in the exception below.
    for (const auto& e : std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec)) {
        std::error_code ec2;
        if (e.is_regular_file(ec2) && plat::MatchWildcard(pattern, e.path().filename().string()))
            found.push_back(e.path().filename().string());
    }
    if (found.empty())
        ThrowExtFileException(plat::CFileException::none, folder + pattern);
    // Directory order is unspecified, so sorting gives the chooser the same list each time.
    std::sort(found.begin(), found.end());
    for (const auto& fn : found) {
        const std::string path = folder + fn;
        CV5File f;
        f.AllocMatrixHeads();
        // The message is shown and the loop goes on, so one unreadable file does not cost the
        // matrices of the others.
        if (!f.Open(path)) {
            const std::string text = "Failed to open file " + path + "\nMatrices in this file are omitted";
            KestErrorMsg(nullptr, text.c_str());
            continue;
        }
        for (int32_t i = 0; i < f.GetNumMatrices(); ++i) {
            const std::string m = f.GetMatrixName(i);
            if (!f.IsDataMatrix(m))
                continue;
            CMatrixItem it;
            // The sister file's own path is stored, not the chosen one, because CV5Source opens
            // whatever the item names.
            it.sFile = path;
            it.sName = m;
            it.nWidth = f.GetMatrixWidth(m);
            it.nHeight = f.GetMatrixHeight(m);
            items.push_back(it);
        }
        f.Close();
    }
}

// Here two characters are replaced: A0123456.CLA gives the pattern A?123456.CLA, which also finds
// A1123456.CLA.
CVeltDosClassImpExpHandler::CVeltDosClassImpExpHandler()
    : CVeltDosModelImpExpHandler("V5 Classification|A0??????.CLA|", "A?", 2)
{}

// ---- old text files ---------------------------------------------------------------------------------

CVeltAsciiImpExpHandler::CVeltAsciiImpExpHandler()
{
    m_sHandlerName = "Veltrane ASCII";
    m_sImportFilter = "Veltrane ASCII File|*.inp;*.dat;*.txt;*.asc|";
    m_nImport = 1;
    m_sExportFilter = "Veltrane ASCII File|*.inp|";
    m_nExport = 1;
}

// Offers each matrix in the text file; unlike the version-5 listing there is no test for data
// matrices.
void CVeltAsciiImpExpHandler::InsertMatrices(const std::string& sFileName, std::vector<CMatrixItem>& items)
{
    if (!VCHECK(!sFileName.empty() && items.empty(), "CVeltAsciiImpExpHandler::InsertMatrices-1"))
        return;
    CVAsciiFile f;
    f.AllocMatrixHeads();
    if (!f.Open(sFileName))
        ThrowExtFileException(plat::CFileException::none, sFileName);
    for (int32_t i = 0; i < f.GetNumMatrices(); ++i) {
        CMatrixItem it;
        it.sFile = sFileName;
        it.sName = f.GetMatrixName(i);
        it.nWidth = f.GetMatrixWidth(it.sName);
        it.nHeight = f.GetMatrixHeight(it.sName);
        items.push_back(it);
    }
    f.Close();
}

std::unique_ptr<CExportInterface> CVeltAsciiImpExpHandler::GetExportInterface(int32_t AiMethod,
                                                                              const FORMATETC*)
{
    // Other methods give a quiet null here, while the version-5 data handler reports them as an
    // error.
    if (AiMethod != emFileExport)
        return nullptr;
    return std::make_unique<COldFormatExpInterface>(AiMethod, m_sHandlerName.c_str());
}

int32_t CVeltAsciiImpExpHandler::DoImportFile(const std::string& sFileName, CImportInterface* pTarget)
{
    if (!VCHECK(pTarget != nullptr && !sFileName.empty(), "CVeltAsciiImpExpHandler::DoImportFile-1"))
        return IMPEXP_FAILED;
    // Creating the source opens nothing; ImportItems calls Begin after the choice, when the
    // listing has closed its own file. On a failed import, leaving this function closes what is
    // still open.
    CAsciiSource src(sFileName);
    return RunMatrixImport(
        *this, sFileName, pTarget, MatrixChooser(),
        [&](std::vector<CMatrixItem>& items) { InsertMatrices(sFileName, items); }, src);
}

int32_t CVeltAsciiImpExpHandler::DoExportFile(const std::string& sFileName, CRawData* pDoc,
                                              CExportInterface* pSink)
{
    return RunOldExport(sFileName, pDoc, m_pExportScope, pSink, ExportChooser(), "Export Veltrane ASCII",
                        "CVeltAsciiImpExpHandler::DoExportFile-1",
                        [&](const SExportBlock& x, const SExportBlock* y, const CSet& xs, const CSet* ys) {
                            // Stays 0, which counts as success, unless the writer sets it. This
                            // format is given no comment text, so the document's notes are not
                            // exported.
                            int32_t status = 0;
                            VASCIISAVE(sFileName, x.values.data(), y ? y->values.data() : nullptr, x.nRows,
                                       x.nCols, y ? y->nCols : 0, x.samNames.data(), x.varNames.data(),
                                       y ? y->varNames.data() : nullptr, Cp1252(xs.GetSetName()),
                                       ys ? Cp1252(ys->GetSetName()) : "", status);
                            return status;
                        });
}

// ---- factories --------------------------------------------------------------------------------------

std::unique_ptr<CImpExpHandler> NewV5Handler(int nImportPosition)
{
    // Positions outside 10 to 15 give null, which the caller has to expect. Design, prediction and
    // MSC files need no class of their own, since the general handler lists and imports them and
    // only the filter differs.
    switch (nImportPosition) {
    case 10:
        return std::make_unique<CVeltDosDataImpExpHandler>();
    case 11:
        return std::make_unique<CVeltDosImpExpHandler>("V5 Design|*.VTD|", 1, "", 0);
    case 12:
        return std::make_unique<CVeltDosModelImpExpHandler>();
    case 13:
        return std::make_unique<CVeltDosImpExpHandler>("V5 Prediction|*.VTP|", 1, "", 1);
    case 14:
        return std::make_unique<CVeltDosClassImpExpHandler>();
    case 15:
        return std::make_unique<CVeltDosImpExpHandler>("V5 MSC|*.MSC|", 1, "", 0);
    default:
        return nullptr;
    }
}

std::unique_ptr<CImpExpHandler> NewVeltAsciiHandler()
{
    return std::make_unique<CVeltAsciiImpExpHandler>();
}
