/*
 * Gives the import and export handlers their common ground: texts for result codes, codes for
 * exceptions, members that report a missing operation, and routines that send table cells to an
 * export sink. Both feeders begin in StartCrossSet, which checks the input, lists the taken rows
 * and columns and sends the column properties and names; one then goes row by row, the other
 * column by column. The sink is addressed by positions from 0 in the taken lists, the table by
 * data numbers from 1. CreateExportSource copies such a selection into an array instead.
 */
#include "impexp/ImpExpHandler.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"
#include "numeric/FloatArray.h"

#include <algorithm>
#include <new>

const char* GetImpExpErrorText(int32_t nCode, std::string& sText)
{
    // Compared as unsigned, because codes such as 0x80030002 are beyond the positive range of
    // int32_t and arrive here as negative numbers.
    switch (static_cast<uint32_t>(nCode)) {
    case 3000:
    case 3001:
        sText = "No error occurred";
        break;
    case 3002:
        sText = "A general, unspecified error occured";
        break;
    case 3003:
        sText = "The end of file was reached";
        break;
    case 3004:
        sText = "The file data has been corrupted";
        break;
    case 3005:
        sText = "The file data is protected by a password";
        break;
    case 3006:
        sText = "The horizontal range of data is too big";
        break;
    case 3007:
        sText = "The vertical range of data is too big";
        break;
    case 3008:
        sText = "The file could not be written or read";
        break;
    case 3009:
        sText = "The clipboard data are not in the format of the data editor";
        break;
    case 3010:
        sText = "The file is not in a supported form or version of its format";
        break;
    case 3011:
        sText = "The spectra cover different X ranges and cannot be merged";
        break;
    case 3012:
        sText = "A text holds the separator or a line end and cannot be written without a qualifier";
        break;
    case 0x80030002u:
        sText = "The file could not be located";
        break;
    case 0x80030004u:
        sText = "The permitted number of open files was exceeded";
        break;
    case 0x80030005u:
        sText = "The file could not be accessed";
        break;
    case 0x80030008u:
        sText = "There was not enough memory to complete the compound document operation.";
        break;
    case 0x80030020u:
        sText = "The file or data is being used by another application.\nClose the file in the other "
                "application and "
                "try again.";
        break;
    case 0x80030050u:
        sText = "File is not a compound document";
        break;
    case 0x80030104u:
        sText = "The file was created by a beta file format and is no longer supported by Windows";
        break;
    case 0x80030105u:
        sText = "The OLE libraries on your system are older than those sed to create this file";
        break;
    default:
        // A code that is not listed is taken as the cause of a file exception, which
        // ImpExpCodeFromException passes on unchanged.
        FileExceptionCause2Str(nCode, sText);
        break;
    }
    // The pointer leads into the caller's string and holds only until that string is changed or
    // destroyed.
    return sText.c_str();
}

int32_t ImpExpCodeFromException(const std::exception& e)
{
    // For a file exception the cause itself is the code. Archive exceptions are reduced to two
    // codes, and any other exception, such as std::bad_alloc, becomes the general one.
    if (auto* f = dynamic_cast<const plat::CFileException*>(&e))
        return f->m_cause;
    if (auto* a = dynamic_cast<const plat::CArchiveException*>(&e))
        return a->m_cause == plat::CArchiveException::endOfFile ? IMPEXP_EOF : IMPEXP_CORRUPT;
    return IMPEXP_GENERAL;
}

void ReportNotImplemented(const char* sTag)
{
    // The condition is a constant false, so the check fails on each call and the tag tells which
    // member was reached.
    VCHECK_EXPR(false, "Not implemented", sTag);
}

void CFileImpExpHandler::NotImplemented(const char* sMember) const
{
    // The tag is built as class, "::", member and m_sTagEnd, with GetClassName() used when no tag
    // class is set. The temporary string lives until the call has returned, so passing its c_str()
    // is valid.
    ReportNotImplemented(
        (std::string(m_sTagClass ? m_sTagClass : GetClassName()) + "::" + sMember + m_sTagEnd).c_str());
}

// From here to DoExportFile stand the versions that a handler gets when it does not override them:
// they report, and those with a result then return one that means nothing was done.
bool CFileImpExpHandler::CanPaste(const COleDataObject*, CLIPFORMAT*)
{
    NotImplemented("CanPaste");
    return false;
}

void CFileImpExpHandler::InsertClipboardFormats(COleDataSource*)
{
    NotImplemented("InsertClipboardFormats");
}

// The size is not written, so a caller has to test the result before it uses the size.
bool CFileImpExpHandler::GetClipboardSize(plat::CFile*, CSize*)
{
    NotImplemented("GetClipboardSize");
    return false;
}

int32_t CFileImpExpHandler::GetClipboardOrientation(plat::CFile*)
{
    NotImplemented("GetClipboardOrientation");
    return 0;
}

int32_t CFileImpExpHandler::DoImportClipboard(plat::CFile*, CImportInterface*)
{
    NotImplemented("DoImportClipboard");
    return IMPEXP_FAILED;
}

std::unique_ptr<CExportInterface> CFileImportHandler::GetExportInterface(int32_t, const FORMATETC*)
{
    NotImplemented("GetExportInterface");
    // Null means that there is no sink to export to, so the result must be tested before use.
    return nullptr;
}

int32_t CFileImportHandler::DoExportFile(const std::string&, CRawData*, CExportInterface*)
{
    NotImplemented("DoExportFile");
    return IMPEXP_FAILED;
}

std::string CImpExpHandler::GetDisplayName() const
{
    // An import filter takes precedence, and the export filter serves handlers without one.
    // "GUIDED-WAVE|*.*|" gives "GUIDED-WAVE"; a filter without a bar is returned whole, since find
    // then gives npos.
    const std::string& f = m_sImportFilter.empty() ? m_sExportFilter : m_sImportFilter;
    return f.substr(0, f.find('|'));
}

namespace {

/// The data numbers (from 1) of a set's members in the order of a view's map (stored order for
/// an empty map); members outside 1..n are dropped after a report.
std::vector<int32_t> TakeMembers(const CSet& set, const std::vector<int32_t>& map, int32_t n,
                                 const char* sTag)
{
    std::vector<int32_t> out;
    out.reserve(size_t(set.GetSize()));
    if (map.empty()) {
        SETPOS pos = set.GetHeadPosition();
        // The walk ends when GetNext gives 0, which is free to serve as an end mark because data
        // numbers start at 1.
        for (int32_t m = set.GetNext(pos); m != 0; m = set.GetNext(pos)) {
            if (!VCHECK(m >= 1 && m <= n, sTag))
                continue;
            out.push_back(m);
        }
        return out;
    }
    // The map sets both the order and what is visible: members 2, 5 and 7 with the map 7, 3, 2
    // give 7, 2. Members that the map lacks, and map entries outside 1..n, are left out here
    // without a report.
    for (int32_t d : map)
        if (d >= 1 && d <= n && set.HasMember(d))
            out.push_back(d);
    return out;
}

/// Where each taken column's cells start in a column-wise block in memory (a row's cell at its
/// number less the start row); empty when the block cannot be read straight.
std::vector<const float*> DirectColumns(const CMatrix& m, const std::vector<int32_t>& cols,
                                        const std::vector<int32_t>& rows, int32_t pln)
{
    const float* block = m.GetDataBuf();
    // The result is all or nothing, because callers index it by column position. One row or column
    // outside the block makes it empty, and the callers then fetch each cell with GetValue.
    if (!block || m.GetDataSequence() != SEQ_COLUMNVISE || pln < m.GetStartPln() || pln > m.GetEndPln())
        return {};
    // The callers index the returned pointers by row without a further test, so the rows are
    // checked here although they do not affect the pointers.
    for (int32_t r : rows)
        if (r < m.GetStartRow() || r > m.GetEndRow())
            return {};
    std::vector<const float*> out;
    out.reserve(cols.size());
    for (int32_t c : cols) {
        if (c < m.GetStartCol() || c > m.GetEndCol())
            return {};
        // Columns follow one another within a plane, and planes follow one another. With height
        // 100 and start column 1, column 3 of the first plane starts at offset 200; with start row
        // 1, row 5 is 4 cells further on. The 64-bit factors keep the product from overflowing in
        // a large table.
        out.push_back(block +
                      int64_t(m.GetHeight()) * (int64_t(c - m.GetStartCol()) +
                                                int64_t(m.GetWidth()) * int64_t(pln - m.GetStartPln())));
    }
    return out;
}

/// The checked start of both feeders: the table's matrix (null when a check fails), the taken
/// columns and rows, and each column's properties, looked up once and sent with its name.
const CMatrix* StartCrossSet(const CRawData& doc, const CSet& sams, const CSet& vars, CExportInterface* pSink,
                             const SExportView* pView, std::vector<int32_t>& cols, std::vector<int32_t>& rows,
                             std::vector<const CVarProps*>& props)
{
    if (!VCHECK(pSink != nullptr, "CImpExpHandler::ExportCrossSet-1"))
        return nullptr;
    if (!VCHECK(!sams.IsEmpty() && !vars.IsEmpty(), "CImpExpHandler::ExportCrossSet-2"))
        return nullptr;
    const CMatrix* m = doc.GetRawDataMatrix();
    if (!VCHECK(m != nullptr, "CImpExpHandler::ExportCrossSet-4"))
        return nullptr;
    // Stands for the map when there is no view; being empty, it makes TakeMembers keep the stored
    // order.
    static const std::vector<int32_t> kNone;
    cols =
        TakeMembers(vars, pView ? pView->colMap : kNone, doc.GetNumVar(), "CImpExpHandler::ExportCrossSet-3");
    rows =
        TakeMembers(sams, pView ? pView->rowMap : kNone, doc.GetNumSam(), "CImpExpHandler::ExportCrossSet-3");
    const CNameList& colNames = m->GetColNames();
    static const CName kEmpty;
    props.assign(cols.size(), nullptr);
    for (size_t k = 0; k < cols.size(); ++k) {
        props[k] = doc.GetXVarProps(cols[k]);
        // A column without properties keeps its null entry and its position k. The feeders test
        // the entry and pass the column over, so the columns after it do not shift.
        if (!VCHECK(props[k] != nullptr, "CImpExpHandler::ExportCrossSet-5"))
            continue;
        pSink->PutVarProps(int32_t(k), *props[k]);
        // The name list counts from 0 and data numbers from 1. A list shorter than the table gives
        // empty names.
        const size_t c = size_t(cols[k] - 1);
        pSink->PutVarName(int32_t(k), c < colNames.size() ? *colNames[c] : kEmpty);
    }
    return m;
}

} // namespace

void CImpExpHandler::ExportCrossSet(const CRawData& doc, const CSet& sams, const CSet& vars,
                                    CExportInterface* pSink, const SExportView* pView)
{
    std::vector<int32_t> cols, rows;
    std::vector<const CVarProps*> props;
    const CMatrix* m = StartCrossSet(doc, sams, vars, pSink, pView, cols, rows, props);
    if (!m)
        return;
    const CNameList& rowNames = m->GetRowNames();
    static const CName kEmpty;
    // Only the matrix's start plane is exported.
    const int32_t pln = m->GetStartPln();
    const size_t nc = cols.size();
    // A column without properties is skipped.
    std::vector<char> plain(nc);
    for (size_t j = 0; j < nc; ++j)
        plain[j] = props[j] && props[j]->GetVarLevelType() == VL_REAL_VALUE;
    // A column-wise block in memory is read straight when every member lies inside it.
    const std::vector<const float*> direct = DirectColumns(*m, cols, rows, pln);
    // Rows go out a tile at a time: each column's cells of the tile's rows are read together.
    constexpr size_t kTile = 16;
    // Holds up to 16 rows of nc cells, with row r and column j at r * nc + j. It is filled column
    // by column, which reads neighbouring cells of a column-wise block, and sent row by row, as
    // the sink expects.
    std::vector<float> tile(kTile * nc);
    std::vector<double> run(nc);
    for (size_t i0 = 0; i0 < rows.size(); i0 += kTile) {
        const size_t nr = std::min(kTile, rows.size() - i0);
        for (size_t j = 0; j < nc; ++j) {
            // The tile's cells for such a column are not filled, and the output loop below does
            // not read them.
            if (!props[j])
                continue;
            if (!direct.empty()) {
                for (size_t r = 0; r < nr; ++r)
                    tile[r * nc + j] = direct[j][rows[i0 + r] - m->GetStartRow()];
            } else {
                for (size_t r = 0; r < nr; ++r)
                    tile[r * nc + j] = m->GetValue(cols[j], rows[i0 + r], pln);
            }
        }
        for (size_t r = 0; r < nr; ++r) {
            const size_t i = i0 + r;
            const int32_t d = rows[i];
            const CSamProps* sp = doc.GetSamProps(d);
            // The sample is left out, but its position i is not given to the next one, so the
            // sink's row numbers still match the taken list.
            if (!VCHECK(sp != nullptr, "CImpExpHandler::ExportCrossSet-6"))
                continue;
            pSink->PutSamProps(int32_t(i), *sp);
            if (pView && pView->bPointNames)
                pSink->PutSamName(int32_t(i), sp->GetNameObj());
            else
                pSink->PutSamName(int32_t(i),
                                  size_t(d - 1) < rowNames.size() ? *rowNames[size_t(d - 1)] : kEmpty);
            const float* v = &tile[r * nc];
            // Columns that are plain, plain, levelled and plain go out as a run of 2 at position
            // 0, one levelled value at 2 and a run of 1 at 3. A column without properties is not
            // plain, so it also ends a run.
            for (size_t j = 0; j < nc;) {
                if (plain[j]) { // a run of plain columns goes out at once
                    size_t e = j;
                    for (; e < nc && plain[e]; ++e)
                        run[e - j] = double(v[e]);
                    pSink->PutValueRun(int32_t(i), int32_t(j), run.data(), int32_t(e - j));
                    j = e;
                } else {
                    if (props[j])
                        pSink->PutLevelledValue(int32_t(i), int32_t(j), v[j], *props[j]);
                    ++j;
                }
            }
        }
    }
}

void CImpExpHandler::ExportCrossSetByColumn(const CRawData& doc, const CSet& sams, const CSet& vars,
                                            CExportInterface* pSink)
{
    // No view is taken here, so rows and columns go out in stored order. The properties and names
    // of the samples are all sent before the first cell.
    std::vector<int32_t> cols, rows;
    std::vector<const CVarProps*> props;
    const CMatrix* m = StartCrossSet(doc, sams, vars, pSink, nullptr, cols, rows, props);
    if (!m)
        return;
    const CNameList& rowNames = m->GetRowNames();
    static const CName kEmpty;
    // Runs of taken rows that have properties.
    struct SRun {
        // The run's first position in rows, not a data number, and its length.
        size_t i0, n;
        bool bConsecutive; // data rows d, d + 1, ...
    };
    std::vector<SRun> runs;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t d = rows[i];
        const CSamProps* sp = doc.GetSamProps(d);
        if (!VCHECK(sp != nullptr, "CImpExpHandler::ExportCrossSet-6"))
            continue;
        pSink->PutSamProps(int32_t(i), *sp);
        pSink->PutSamName(int32_t(i), size_t(d - 1) < rowNames.size() ? *rowNames[size_t(d - 1)] : kEmpty);
        // A run goes on while positions follow each other, whatever the data numbers. Rows 3, 4,
        // 5, 9 form one run of 4 that is not consecutive; if row 4 has no properties, they form a
        // run of 1 at position 0 and a run of 2 at position 2.
        if (!runs.empty() && runs.back().i0 + runs.back().n == i) {
            runs.back().bConsecutive = runs.back().bConsecutive && rows[i - 1] + 1 == d;
            ++runs.back().n;
        } else {
            runs.push_back({i, 1, true});
        }
    }
    const int32_t pln = m->GetStartPln();
    const std::vector<const float*> direct = DirectColumns(*m, cols, rows, pln);
    std::vector<float> cells;
    for (size_t j = 0; j < cols.size(); ++j) {
        if (!props[j])
            continue;
        const float* col = direct.empty() ? nullptr : direct[j];
        for (const auto& [i0, n, bConsecutive] : runs) {
            const int32_t d0 = rows[i0];
            // Consecutive rows of the block are passed where they lie.
            if (col && bConsecutive) {
                // The pointer leads into the matrix's own block, so nothing is copied. The first
                // data number less the start row is the run's first cell within the column.
                pSink->PutColumnRun(int32_t(i0), int32_t(j), col + (d0 - m->GetStartRow()), int32_t(n),
                                    *props[j]);
                continue;
            }
            // Scattered rows, and blocks that cannot be read straight, are gathered first. The
            // next gathered run overwrites this buffer, so the pointer is good for the sink only
            // during the call.
            cells.resize(n);
            for (size_t k = 0; k < n; ++k)
                cells[k] =
                    col ? col[rows[i0 + k] - m->GetStartRow()] : m->GetValue(cols[j], rows[i0 + k], pln);
            pSink->PutColumnRun(int32_t(i0), int32_t(j), cells.data(), int32_t(n), *props[j]);
        }
    }
}

std::unique_ptr<CFloatArray> CImpExpHandler::CreateExportSource(const CRawData& doc, const CSet& sams,
                                                                const CSet& vars)
{
    if (!VCHECK(!sams.IsEmpty() && !vars.IsEmpty(), "CImpExpHandler::CreateExportSource-1"))
        return nullptr;
    const CMatrix* m = doc.GetRawDataMatrix();
    if (!VCHECK(m != nullptr, "CImpExpHandler::CreateExportSource-3"))
        return nullptr;
    static const std::vector<int32_t> kNone;
    std::vector<int32_t> cols =
        TakeMembers(vars, kNone, doc.GetNumVar(), "CImpExpHandler::CreateExportSource-2");
    std::vector<int32_t> rows =
        TakeMembers(sams, kNone, doc.GetNumSam(), "CImpExpHandler::CreateExportSource-2");
    // Sets that passed the first check can still end up empty here, when none of their members
    // lies within the table.
    if (cols.empty() || rows.empty())
        return nullptr;
    auto a = std::make_unique<CFloatArray>(int32_t(rows.size()), int32_t(cols.size()));
    const int32_t pln = m->GetStartPln();
    for (size_t j = 0; j < cols.size(); ++j) {
        const CVarProps* vp = doc.GetXVarProps(cols[j]);
        for (size_t i = 0; i < rows.size(); ++i) {
            float f = m->GetValue(cols[j], rows[i], pln);
            // Conversion applies to continuous variables with a level type other than the real
            // value. A missing value skips it and stays missing, and a variable without properties
            // keeps its stored value.
            if (vp && vp->GetVarLevelType() != VL_REAL_VALUE && vp->IsContinuousVar() && !IsMiss(f))
                f = vp->GetFloatFromValue(f);
            a->ElementAt(int32_t(i), int32_t(j)) = f;
        }
    }
    return a;
}

// Makes a handler that has a name and an import filter but carries out nothing: each operation
// below reports itself and returns null or the failure code.
CPlaceholderHandler::CPlaceholderHandler(const char* sClassName, const char* sName, const char* sImportFilter)
    : m_sClassName(sClassName)
{
    m_sHandlerName = sName;
    m_sImportFilter = sImportFilter;
}

std::unique_ptr<CExportInterface> CPlaceholderHandler::GetExportInterface(int32_t, const FORMATETC*)
{
    // The tags here and below are fixed texts; the class name given to the constructor is not part
    // of them.
    ReportNotImplemented("CPlaceholderHandler::GetExportInterface");
    return nullptr;
}

int32_t CPlaceholderHandler::DoImportFile(const std::string&, CImportInterface*)
{
    ReportNotImplemented("CPlaceholderHandler::DoImportFile");
    // The failure code keeps a caller from taking the call for an import that found no data.
    return IMPEXP_FAILED;
}

int32_t CPlaceholderHandler::DoImportClipboard(plat::CFile*, CImportInterface*)
{
    ReportNotImplemented("CPlaceholderHandler::DoImportClipboard");
    return IMPEXP_FAILED;
}

int32_t CPlaceholderHandler::DoExportFile(const std::string&, CRawData*, CExportInterface*)
{
    ReportNotImplemented("CPlaceholderHandler::DoExportFile");
    // The file name is not used before this return, so no file is created or changed.
    return IMPEXP_FAILED;
}
