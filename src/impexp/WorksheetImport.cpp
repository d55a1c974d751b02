/*
 * Reads a worksheet as texts through a query service and passes them to an import target, turning
 * numeric texts into values. CreateWorkbookService picks the in-memory BIFF reader or the service
 * factory, and both are driven by the same query text. CImportWorksheetModel holds the sheet, the
 * name flags and the ranges that a chooser edits. ImportWorkbookFile then takes the service out of
 * the model and sends variable names, sample names and data, in that order. A query has to run
 * before its values are fetched.
 */
#include "impexp/WorksheetImport.h"

#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "impexp/Biff.h"
#include "impexp/ImpExpHandler.h"
#include "impexp/ImportInterface.h"
#include "numeric/Msg.h"
#include "platform/File.h"
#include "platform/UserHooks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>

using namespace VeltDBServiceNs;

namespace {

// Strips blanks and tabs only; a line break at either end stays and makes IsNumber refuse the
// text.
std::string Trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        --b;
    return s.substr(a, b - a);
}

std::string NumberText(double d)
{
    char buf[64];
    // to_chars gives the shortest text that reads back as the same double, whatever the locale. It
    // writes no terminator, so the string ends at r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

/// The data cells asked of the service at once.
constexpr int64_t kRowBlockCells = int64_t(1) << 16;

/// Collects the cells of a BIFF stream import at their sheet positions.
class CCellCapture : public CImportInterface {
public:
    // Cells are kept as texts because GetValues hands out texts; numbers are recognised again by
    // IsNumber during the import.
    CCellCapture() : CImportInterface(IMPORT_PASTE) {}
    bool CanImport(const CCellRange&, const CCellRange&, const CCellRange&) override { return true; }
    void InitImport() override { m_bImportStarted = true; }
    void ExitImport() override { m_bImportStarted = false; }
    bool PutValue(int32_t r, int32_t c, double v) override { return Put(r, c, NumberText(v)); }
    bool PutText(int32_t r, int32_t c, const char* s) override { return Put(r, c, s ? s : ""); }
    // As "1" or "0" a logical cell later passes IsNumber and arrives in the table as a number.
    bool PutBool(int32_t r, int32_t c, bool b) override { return Put(r, c, b ? "1" : "0"); }
    bool PutBlank(int32_t r, int32_t c) override { return Put(r, c, ""); }
    bool PutVarProps(int32_t, const CVarProps&) override { return false; }
    bool PutSamProps(int32_t, const CSamProps&) override { return false; }
    bool PutVarName(int32_t, const CName&) override { return false; }
    bool PutSamName(int32_t, const CName&) override { return false; }
    void PutSetUpdate(const CSet&) override {}
    void PutInstrParam(const char*) override {}
    std::map<std::pair<int64_t, int64_t>, std::string> cells;

private:
    bool Put(int32_t r, int32_t c, std::string s)
    {
        // Negative positions are refused; a second cell at the same position replaces the first.
        if (r < 0 || c < 0)
            return false;
        cells[{r, c}] = std::move(s);
        return true;
    }
};

/// A raw BIFF 2-4 worksheet file behind the service interface: one sheet, "Sheet1$".
class CBiffSheetService : public IVeltDBService {
public:
    explicit CBiffSheetService(std::string sPath) : m_sPath(std::move(sPath)) {}
    void Open() override
    {
        m_cells.clear();
        // Stays false until the whole sheet has been read, so a query after a failed Open is
        // refused.
        m_bOpen = false;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(m_sPath, ec))
            throw CDBServiceError(DBS_OPEN, "The workbook '" + m_sPath + "' is not a readable file");
        plat::CFile file;
        plat::CFileException fe;
        if (!file.Open(m_sPath, plat::CFile::modeRead | plat::CFile::shareDenyWrite, &fe))
            throw CDBServiceError(DBS_OPEN, "The workbook '" + m_sPath + "' cannot be opened");
        CBiffImpExpHandler reader;
        CCellCapture capture;
        try {
            // The sheet is read once, here; later queries are answered from m_cells without
            // touching the file.
            reader.DoImportClipboard(&file, &capture);
        } catch (const plat::CFileException& e) {
            // The password case keeps its own code so that ImportWorkbookFile can return
            // IMPEXP_PASSWORD instead of showing a file error.
            if (e.m_cause == IMPEXP_PASSWORD)
                throw CDBServiceError(DBS_PASSWORD, "The workbook is protected by a password");
            throw CDBServiceError(DBS_OPEN, "The file '" + m_sPath + "' is not a readable workbook");
        }
        // The sheet reaches as far as its cells that hold something (blank cells are formats).
        const int64_t r0 = reader.GetLastOriginRow(), c0 = reader.GetLastOriginCol();
        for (auto& [pos, text] : capture.cells) {
            if (text.empty())
                continue;
            const int64_t r = pos.first + r0, c = pos.second + c0;
            m_nSheetRows = std::max(m_nSheetRows, r + 1);
            m_nSheetCols = std::max(m_nSheetCols, c + 1);
            m_cells[{r, c}] = std::move(text);
        }
        m_bOpen = true;
    }
    void Close() override { m_bOpen = false; }
    int32_t GetNumTables() override { return 1; }
    void ExecuteQuery(const std::string& sQuery) override
    {
        if (!m_bOpen)
            throw CDBServiceError(DBS_NOT_OPEN, "The workbook is not open");
        SQuery q;
        if (!ParseQuery(sQuery, q) || q.sSheet != "Sheet1$")
            throw CDBServiceError(DBS_QUERY, "The query is not understood: " + sQuery);
        if (q.bRange) {
            // Rows are cut at the last used one, columns are not. With 10 used rows, a range over
            // rows 5 to 20 gives last = 9 and 5 result rows; one that starts at row 12 gives none.
            m_nRow0 = q.r0;
            m_nCol0 = q.c0;
            m_nCols = int64_t(q.c1) - q.c0 + 1;
            const int64_t last = std::min<int64_t>(q.r1, m_nSheetRows - 1);
            m_nRows = last >= q.r0 ? last - q.r0 + 1 : 0;
        } else {
            m_nRow0 = m_nCol0 = 0;
            m_nRows = m_nSheetRows;
            m_nCols = m_nSheetCols;
        }
        m_bResult = true;
    }
    void GetNumRows(int* p) override
    {
        Require();
        // The count is held in 64 bits and capped to what an int can hold.
        if (p)
            *p = int(std::min<int64_t>(m_nRows, INT32_MAX));
    }
    void GetNumCols(int* p) override
    {
        Require();
        if (p)
            *p = int(std::min<int64_t>(m_nCols, INT32_MAX));
    }
    std::string GetDataSource() const override { return m_sPath; }
    std::string GetLastError() const override { return {}; }
    void GetValues(int r0, int r1, int c0, int c1, std::vector<std::string>* pl) override
    {
        Require();
        if (!pl || r0 < 0 || c0 < 0)
            return;
        // Indexes count from the query's first cell, not from A1, and the upper ends are cut to
        // the result.
        const int64_t lastRow = std::min<int64_t>(r1, m_nRows - 1),
                      lastCol = std::min<int64_t>(c1, m_nCols - 1);
        for (int64_t r = r0; r <= lastRow; ++r)
            for (int64_t c = c0; c <= lastCol; ++c) {
                // Texts go out row by row, one for each cell. A cell that is not stored still
                // yields an empty text, since callers tell cells apart by their position in the
                // list.
                auto it = m_cells.find({m_nRow0 + r, m_nCol0 + c});
                pl->push_back(it == m_cells.end() ? std::string() : it->second);
            }
    }
    void GetSheetNames(std::vector<std::string>* pl) override
    {
        if (pl)
            pl->push_back("Sheet1$");
    }
    bool IsOpen() const override { return m_bOpen; }

private:
    void Require() const
    {
        if (!m_bOpen || !m_bResult)
            throw CDBServiceError(DBS_NO_RESULT, "No query has run");
    }
    std::string m_sPath;
    bool m_bOpen = false, m_bResult = false;
    // Keyed by zero-based sheet row and column; holds non-empty cells only.
    std::map<std::pair<int64_t, int64_t>, std::string> m_cells;
    int64_t m_nSheetRows = 0, m_nSheetCols = 0;
    // The window set by the last query; GetValues adds its first row and column to the indexes
    // asked for.
    int64_t m_nRow0 = 0, m_nCol0 = 0, m_nRows = 0, m_nCols = 0;
};

/// True when the file starts with a BIFF beginning-of-file record rather than a compound file.
bool IsRawBiff(const std::string& sPath)
{
    // A file that cannot be opened or has fewer than 4 bytes answers false and so goes to the
    // service factory.
    plat::CFile f;
    if (!f.Open(sPath, plat::CFile::modeRead | plat::CFile::shareDenyNone))
        return false;
    uint8_t head[4] = {};
    if (f.Read(head, 4) < 4)
        return false;
    // The record id is stored low byte first: the bytes 09 04 give 0x0409.
    const unsigned id = unsigned(head[0]) | unsigned(head[1]) << 8;
    return id == 0x0009 || id == 0x0209 || id == 0x0409 || id == 0x0809;
}

std::string Unquote(const std::string& s)
{
    // The length test keeps a text that is a lone quote from counting as both the opening and the
    // closing one.
    if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'')
        return s.substr(1, s.size() - 2);
    return s;
}

} // namespace

bool ParseRange(CCellRange* pRange, const char* sText)
{
    if (!VCHECK(pRange != nullptr, "ParseRange-1"))
        return false;
    int32_t r0 = 0, c0 = 0, r1 = 0, c1 = 0;
    // ParseRangeText delivers the corners as row, column, row, column, while CCellRange takes both
    // rows and then both columns; hence the changed order below.
    if (!sText || !ParseRangeText(sText, r0, c0, r1, c1)) {
        // On a bad text the first sheet is put after the last, so the caller's range no longer
        // spans a sheet.
        pRange->m_nFirstSheet = 1;
        pRange->m_nLastSheet = 0;
        return false;
    }
    *pRange = CCellRange(r0, r1, c0, c1, 0, 0);
    return true;
}

std::string RangeToText(const CCellRange& range)
{
    // An empty range becomes an empty text, which OnOK reads back as no range.
    if (range.IsEmpty())
        return {};
    return RangeText(range.m_nFirstRow, range.m_nFirstCol, range.m_nLastRow, range.m_nLastCol);
}

bool IsNumber(const std::string& sText, double* pValue)
{
    std::string t = Trim(sText);
    // from_chars accepts a leading minus but no plus, so one plus is dropped: "+5" reads as 5. A
    // second plus or a blank after it is refused below.
    if (!t.empty() && t[0] == '+')
        t.erase(0, 1);
    if (t.empty() || t[0] == '+' || t[0] == ' ')
        return false;
    // Only digits, one sign, a point and an exponent: no "nan", "inf" or hexadecimal forms.
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    double d = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), d, std::chars_format::general);
    // The number must use up the whole text: "1-2" stops at the second sign and is refused, and so
    // is "1e999", which is out of range.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(d))
        return false;
    // A null pValue asks only whether the text is a number.
    if (pValue)
        *pValue = d;
    return true;
}

std::unique_ptr<IVeltDBService> CreateWorkbookService(const std::string& sFileName)
{
    if (IsRawBiff(sFileName))
        return std::make_unique<CBiffSheetService>(sFileName);
    return VeltDBServiceFactory::create(WorkbookConnectionText(sFileName));
}

std::string WorkbookConnectionText(const std::string& sFileName)
{
    // HDR=No delivers the first row as data instead of using it for column names, since the name
    // row is chosen here by range. IMEX=1 asks for columns of mixed content as text. The file name
    // goes last, after the fixed settings.
    return "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;"
           "Extended Properties=\"Excel 8.0;HDR=No;IMEX=1\";Data Source=" +
           sFileName;
}

std::string WorkbookQuery(const std::string& sSheet, const CCellRange* pRange)
{
    // The range text follows the sheet name directly inside the brackets, so the name has to bring
    // its own '$'. Without a range, "Sheet1$" gives "select * from [Sheet1$]".
    if (pRange)
        return "select * from [" + sSheet + RangeToText(*pRange) + "]";
    if (sSheet.find('$') != std::string::npos)
        return "select * from [" + sSheet + "]";
    return "select * from " + sSheet;
}

// ---- the dialog's model ------------------------------------------------------------------------

void CImportWorksheetModel::Initialize()
{
    m_pService = CreateWorkbookService(m_sFileName);
    m_pService->Open();
    std::vector<std::string> names;
    m_pService->GetSheetNames(&names);
    m_asSheets.clear();
    for (const auto& n : names) {
        // The quotes go first, so that the stored name can be put between the brackets of a query.
        // Names without a '$' are not offered as sheets.
        const std::string s = Unquote(n);
        if (s.find('$') != std::string::npos)
            m_asSheets.push_back(s);
    }
    // The first sheet that can be read is shown: a damaged sheet leaves the others to choose from.
    std::string faults;
    for (size_t i = 0; i < m_asSheets.size(); ++i) {
        try {
            SelectSheet(int32_t(i));
            if (!faults.empty())
                plat::Hooks().MessageBox(faults, plat::MB_OK | plat::MB_ICONWARNING, 0);
            return;
        } catch (const CDBServiceError& e) {
            // Only a read fault moves on to the next sheet; other errors end the search. The
            // faults of skipped sheets are shown in one box once a sheet can be read, or thrown
            // together if none can.
            if (e.m_nCode != DBS_READ)
                throw;
            faults += (faults.empty() ? "" : "\n\n") + e.m_sText;
        }
    }
    if (!faults.empty())
        throw CDBServiceError(DBS_READ, faults); // no sheet can be read
    // Reached only with an empty sheet list: the selection becomes -1 and the ranges are emptied.
    SelectSheet(0);
}

void CImportWorksheetModel::InitializeFromSheets(const std::vector<std::string>& names,
                                                 const std::vector<std::pair<int32_t, int32_t>>& sizes)
{
    // Without a service SelectSheet takes its sizes from the list given here.
    m_pService.reset();
    m_asSheets = names;
    m_SheetSizes = sizes;
    // Makes the two lists equally long; a sheet without a size counts as 0 by 0.
    m_SheetSizes.resize(m_asSheets.size());
    SelectSheet(0);
}

const std::string& CImportWorksheetModel::GetSheetName() const
{
    // A static text, because the function returns a reference that must outlive the call even when
    // no sheet is selected.
    static const std::string none;
    return m_nSheet >= 0 && size_t(m_nSheet) < m_asSheets.size() ? m_asSheets[size_t(m_nSheet)] : none;
}

void CImportWorksheetModel::SetNamedRanges(const std::vector<SNamedSheetRange>& ranges)
{
    // Ranges on unknown sheets and empty ones are dropped, so the index SelectNamedRange takes
    // refers to m_Named and not to the list passed in.
    m_Named.clear();
    for (const SNamedSheetRange& r : ranges)
        if (r.nSheet >= 0 && size_t(r.nSheet) < m_asSheets.size() && !r.range.IsEmpty() &&
            r.range.GetNumRows() > 0 && r.range.GetNumCols() > 0)
            m_Named.push_back(r);
    m_nNamed = -1;
}

void CImportWorksheetModel::SelectNamedRange(int32_t n)
{
    // An index outside the list goes back to the whole current sheet.
    if (n < 0 || size_t(n) >= m_Named.size()) {
        SelectSheet(m_nSheet);
        return;
    }
    // SelectSheet resets m_nNamed, so the index is set after it and the ranges are split a second
    // time.
    SelectSheet(m_Named[size_t(n)].nSheet);
    m_nNamed = n;
    DefaultRanges();
}

void CImportWorksheetModel::SelectSheet(int32_t nIndex)
{
    m_nNamed = -1;
    // An unknown index falls back to the first sheet, and to -1 when there are none.
    m_nSheet = nIndex >= 0 && size_t(nIndex) < m_asSheets.size() ? nIndex : (m_asSheets.empty() ? -1 : 0);
    // Zeroed before the query, so that after a failure DefaultRanges sees a sheet without cells
    // and empties the ranges.
    m_nRows = m_nCols = 0;
    if (m_nSheet >= 0 && m_pService) {
        try {
            m_pService->ExecuteQuery(WorkbookQuery(GetSheetName(), nullptr));
        } catch (...) {
            DefaultRanges(); // a sheet that cannot be read offers no range
            throw;
        }
        int r = 0, c = 0;
        m_pService->GetNumRows(&r);
        m_pService->GetNumCols(&c);
        m_nRows = r;
        m_nCols = c;
    } else if (m_nSheet >= 0 && size_t(m_nSheet) < m_SheetSizes.size()) {
        m_nRows = m_SheetSizes[size_t(m_nSheet)].first;
        m_nCols = m_SheetSizes[size_t(m_nSheet)].second;
    }
    DefaultRanges();
}

void CImportWorksheetModel::SetNameFlags(bool bSamNames, bool bVarNames)
{
    m_bSamNames = bSamNames;
    m_bVarNames = bVarNames;
    // A named range only needs a new split; otherwise the sheet is selected again, which also
    // repeats its query. Either way, texts edited by the user are replaced by the defaults.
    if (m_nNamed >= 0)
        DefaultRanges();
    else
        SelectSheet(m_nSheet);
}

void CImportWorksheetModel::DefaultRanges()
{
    // The area split: the sheet's used cells from A1, or the chosen named range.
    int32_t r0 = 0, r1 = m_nRows - 1, c0 = 0, c1 = m_nCols - 1;
    if (m_nNamed >= 0 && size_t(m_nNamed) < m_Named.size()) {
        const CCellRange& a = m_Named[size_t(m_nNamed)].range;
        r0 = a.m_nFirstRow;
        r1 = a.m_nLastRow;
        c0 = a.m_nFirstCol;
        c1 = a.m_nLastCol;
    }
    const int64_t R = int64_t(r1) - r0 + 1, C = int64_t(c1) - c0 + 1;
    // With 10 rows, 4 columns and both flags set, top and left are 1: data in rows 1 to 9 and
    // columns 1 to 3, sample names in column 0 beside them, variable names in row 0 above them.
    // The corner cell belongs to none of the three.
    const int32_t top = r0 + (m_bVarNames ? 1 : 0), left = c0 + (m_bSamNames ? 1 : 0);
    m_Data = CCellRange(top, r1, left, c1);
    m_SamNames = m_bSamNames ? CCellRange(top, r1, c0, c0) : CCellRange();
    m_VarNames = m_bVarNames ? CCellRange(r0, r0, left, c1) : CCellRange();
    // An area of at most one cell offers nothing to import, but a single row or column of two or
    // more cells passes this test.
    if ((R < 2 && C < 2) || m_nSheet < 0) {
        m_Data.SetEmpty();
        m_SamNames.SetEmpty();
        m_VarNames.SetEmpty();
    }
    // OnOK parses these texts again, so they have to follow each new split.
    m_sDataText = RangeToText(m_Data);
    m_sSamText = RangeToText(m_SamNames);
    m_sVarText = RangeToText(m_VarNames);
}

bool CImportWorksheetModel::OnOK()
{
    struct SEdit {
        const std::string* text;
        CCellRange* range;
        const char* message;
    };
    const SEdit edits[] = {{&m_sDataText, &m_Data, "Invalid data range"},
                           {&m_sSamText, &m_SamNames, "Invalid sample names range"},
                           {&m_sVarText, &m_VarNames, "Invalid variable names range"}};
    // The texts decide, not the ranges held so far: each range is emptied before its text is read,
    // and an empty text leaves it empty. The first bad text ends the check with its own message.
    for (const SEdit& e : edits) {
        e.range->SetEmpty();
        if (e.text->empty())
            continue;
        if (!ParseRange(e.range, e.text->c_str())) {
            e.range->SetEmpty();
            InformationMsg("%s", e.message);
            return false;
        }
    }
    // Asked once the ranges are known to parse, and before the target has its say; without a
    // target the ranges are accepted.
    if (!ConfirmTableSize())
        return false;
    return !m_pTarget || m_pTarget->CanImport(m_Data, m_VarNames, m_SamNames);
}

bool CImportWorksheetModel::ConfirmTableSize() const
{
    if (m_Data.IsEmpty())
        return true;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(m_sFileName, ec);
    // An unknown file size counts as 0, which leaves only the free allowance. The cap keeps the
    // product with kCellsPerFileByte below from overflowing.
    const int64_t nBytes =
        ec ? 0 : int64_t(std::min<uintmax_t>(size, uintmax_t(INT64_MAX / kCellsPerFileByte)));
    // Multiplied in 64 bits: 100000 rows by 50000 columns make 5000000000 cells, too many for 32
    // bits.
    const int64_t nRows = m_Data.GetNumRows(), nCols = m_Data.GetNumCols(), nCells = nRows * nCols;
    if (nCells <= kFreeTableCells || nCells <= kCellsPerFileByte * nBytes)
        return true;
    // Half a megabyte is added so that the shift rounds to the nearest: 1000000 cells take 4000000
    // bytes and are told as 4 MB.
    const int64_t nMB = (nCells * int64_t(sizeof(float)) + (int64_t(1) << 19)) >> 20;
    const std::string text = "The data range " + RangeToText(m_Data) + " makes a table of " +
                             std::to_string(nRows) + " rows and " + std::to_string(nCols) + " columns (" +
                             std::to_string(nCells) + " cells, about " + std::to_string(nMB) +
                             " MB) from the file " + m_sFileName + " of " + std::to_string(nBytes) +
                             " bytes: most of its cells will be empty.\n\nImport the range?";
    // The second button, No, is the default, so pressing Enter does not start the large import.
    return plat::Hooks().MessageBox(text, plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2, 0) ==
           plat::IDYES;
}

bool CDirectWorksheetChooser::ChooseRanges(CImportWorksheetModel& dlg)
{
    if (!m_bAnswer)
        return false;
    int32_t idx = 0;
    if (!m_sSheet.empty()) {
        // The name has to match exactly; a sheet that is not found answers like Cancel, without a
        // message.
        idx = -1;
        for (size_t i = 0; i < dlg.GetSheets().size(); ++i)
            if (dlg.GetSheets()[i] == m_sSheet)
                idx = int32_t(i);
        if (idx < 0)
            return false;
    }
    if (idx != dlg.GetSheetIndex())
        dlg.SelectSheet(idx);
    // Sheet and flags come before the texts, because both calls rebuild the range texts and would
    // overwrite those set below.
    if (m_bSamNames != dlg.GetSamNamesFlag() || m_bVarNames != dlg.GetVarNamesFlag())
        dlg.SetNameFlags(m_bSamNames, m_bVarNames);
    if (m_bSetData)
        dlg.SetDataText(m_sData);
    if (m_bSetVarNames)
        dlg.SetVarNamesText(m_sVarNames);
    if (m_bSetSamNames)
        dlg.SetSamNamesText(m_sSamNames);
    // False can mean a bad range or a refusing target as well as a declined size question; the
    // caller treats them all as nothing to import.
    return dlg.OnOK();
}

// ---- the import ---------------------------------------------------------------------------------

int32_t ImportWorkbookFile(const std::string& sFileName, CImportInterface* pTarget,
                           CWorksheetChooser& chooser)
{
    if (!VCHECK(pTarget != nullptr, "ImportWorkbookFile-1"))
        return IMPEXP_FAILED;
    // Declared outside the try block, so it outlives the model it is taken from.
    std::unique_ptr<IVeltDBService> service;
    try {
        CImportWorksheetModel dlg(sFileName, pTarget);
        dlg.Initialize();
        if (const IVeltDBService* s = dlg.GetService(); s && !s->GetWarning().empty())
            plat::Hooks().MessageBox(s->GetWarning(), plat::MB_OK | plat::MB_ICONWARNING, 0);
        if (!chooser.ChooseRanges(dlg))
            return IMPEXP_NOTHING;
        // The queries below run on the service the model has already opened, so the workbook is
        // not opened a second time.
        service = dlg.TakeService();
        const CCellRange data = dlg.GetDataRange(), varNames = dlg.GetVarNamesRange(),
                         samNames = dlg.GetSamNamesRange();
        const std::string sheet = dlg.GetSheetName();
        // Asked here as well, since a chooser may answer true without going through OnOK.
        if (!pTarget->CanImport(data, varNames, samNames))
            return IMPEXP_FAILED;
        pTarget->InitImport();
        // Set up right after InitImport and released just before the explicit ExitImport, so it
        // covers the exceptions the queries can throw in between.
        CImportGuard guard(pTarget);
        std::vector<std::string> texts;
        auto query = [&](const CCellRange& r) {
            texts.clear();
            service->ExecuteQuery(WorkbookQuery(sheet, &r));
            // Values are asked relative to the range: for sheet rows 4 to 9 these are result rows
            // 0 to 5.
            service->GetValues(0, r.m_nLastRow - r.m_nFirstRow, 0, r.m_nLastCol - r.m_nFirstCol, &texts);
        };
        if (!varNames.IsEmpty()) {
            // The focus is set before the first Put, as the same PutText calls serve both kinds of
            // names.
            pTarget->m_nFocus = FOCUS_VARNAMES;
            query(varNames);
            size_t k = 0;
            // With no texts at all no name is put; if there are merely too few, the remaining
            // variables get empty names. The 64-bit counter can step past the largest 32-bit
            // column.
            if (!texts.empty())
                for (int64_t c = varNames.m_nFirstCol; c <= varNames.m_nLastCol; ++c, ++k)
                    pTarget->PutText(varNames.m_nFirstRow, int32_t(c),
                                     k < texts.size() ? texts[k].c_str() : "");
        }
        if (!samNames.IsEmpty()) {
            pTarget->m_nFocus = FOCUS_SAMNAMES;
            query(samNames);
            size_t k = 0;
            // The same down a single column, one text per row.
            if (!texts.empty())
                for (int64_t r = samNames.m_nFirstRow; r <= samNames.m_nLastRow; ++r, ++k)
                    pTarget->PutText(int32_t(r), samNames.m_nFirstCol,
                                     k < texts.size() ? texts[k].c_str() : "");
        }
        // The data come a block of rows at a time, so that the texts of a large range are never all
        // held at once; the rows stop where the service's result does.
        if (!data.IsEmpty()) {
            // One query serves all blocks; only the values are fetched in pieces.
            service->ExecuteQuery(WorkbookQuery(sheet, &data));
            pTarget->m_nFocus = FOCUS_DATA;
            int nResultRows = 0;
            service->GetNumRows(&nResultRows);
            const int64_t nCols = data.GetNumCols();
            // 10 columns give blocks of 6553 rows. Above 65536 columns the division gives 0, which
            // would never advance the loop, hence at least 1.
            const int64_t nBlock = std::max<int64_t>(1, kRowBlockCells / nCols);
            for (int64_t r0 = 0; r0 < nResultRows && r0 <= data.m_nLastRow - data.m_nFirstRow; r0 += nBlock) {
                // r1 is inclusive: 10000 rows in blocks of 6553 are read as 0 to 6552 and 6553 to
                // 9999.
                const int64_t r1 = std::min<int64_t>(r0 + nBlock, nResultRows) - 1;
                texts.clear();
                service->GetValues(int(r0), int(r1), 0, int(nCols - 1), &texts);
                size_t k = 0;
                for (int64_t r = r0; r <= r1 && k < texts.size(); ++r) {
                    for (int64_t c = 0; c < nCols; ++c) {
                        const int32_t row = int32_t(data.m_nFirstRow + r),
                                      col = int32_t(data.m_nFirstCol + c);
                        // A row already begun is filled up with blanks when the texts run out; the
                        // loop above starts no further row.
                        if (k >= texts.size()) {
                            pTarget->PutBlank(row, col);
                            continue;
                        }
                        const std::string& t = texts[k++];
                        // An empty text is a blank, not a zero. A number is rounded to float
                        // precision before it is passed on, and anything else goes in as text.
                        double d = 0;
                        if (t.empty())
                            pTarget->PutBlank(row, col);
                        else if (IsNumber(t, &d))
                            pTarget->PutValue(row, col, double(float(d)));
                        else
                            pTarget->PutText(row, col, t.c_str());
                    }
                }
                // Fewer texts than cells asked for means the service has no more, so later blocks
                // are not tried.
                if (k < size_t(r1 - r0 + 1) * size_t(nCols))
                    break; // the texts ran out
            }
        }
        guard.Release();
        pTarget->ExitImport();
        return IMPEXP_OK;
    } catch (const CDBServiceError& e) {
        // Returned without a message, so the caller can tell a protected workbook from a failed
        // one.
        if (e.m_nCode == DBS_PASSWORD)
            return IMPEXP_PASSWORD;
        // A file of another format: nothing to retry, the text says how to save it as one that is read.
        if (e.m_nCode == DBS_FORMAT) {
            InformationMsg("%s", e.m_sText.c_str());
            return IMPEXP_FAILED;
        }
        // The file's contents are at fault: a box with OK, as for any file error of an import.
        const std::string text =
            "Failed to access file " + sFileName + "\n" + e.m_sText + "\n\nImporting interrupted";
        KestErrorMsg(nullptr, text.c_str());
        return IMPEXP_FAILED;
    }
}
