#include "impexp/AsciiHandler.h"

#include "impexp/AsciiDialogs.h"
#include "impexp/BuiltinHandlers.h"
#include "impexp/ColumnSigns.h"
#include "impexp/ExportFailure.h"
#include "impexp/FixedWidth.h"

#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/Hourglass.h"
#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "impexp/TextCells.h"
#include "impexp/Tokenizer.h"
#include "matrix/VarProps.h"
#include "numeric/Msg.h"
#include "platform/SafeSave.h"
#include "platform/UserHooks.h"
#include "scopes/RawDataScopeInfo.h"
#include "store/System.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

CAsciiImpExpHandler::CAsciiImpExpHandler()
{
    m_sHandlerName = "Ascii";
    m_sImportFilter = "ASCII Files|*.txt;*.csv|";
    m_nImport = 1;
    m_sExportFilter = "ASCII Files|*.txt|";
    m_nExport = 1;
}

namespace {

CAsciiOptionsChooser*& InstalledChooser()
{
    static CAsciiOptionsChooser* p = nullptr;
    return p;
}

EDecimalSign& DesktopSign()
{
    static EDecimalSign sign = EDecimalSign::UNSETTLED;
    return sign;
}

} // namespace

CAsciiOptionsChooser* SetAsciiOptionsChooser(CAsciiOptionsChooser* pChooser)
{
    return std::exchange(InstalledChooser(), pChooser);
}

void SetAsciiDesktopDecimalSign(EDecimalSign sign)
{
    DesktopSign() =
        sign == EDecimalSign::POINT || sign == EDecimalSign::COMMA ? sign : EDecimalSign::UNSETTLED;
}

EDecimalSign AsciiDesktopDecimalSign()
{
    return DesktopSign();
}

CAsciiOptionsChooser* GetInstalledAsciiOptionsChooser()
{
    return InstalledChooser();
}

CAsciiOptionsChooser& CAsciiImpExpHandler::GetChooser()
{
    if (m_pChooser)
        return *m_pChooser;
    if (CAsciiOptionsChooser* p = InstalledChooser())
        return *p;
    return m_Direct;
}

void CAsciiImpExpHandler::SetMissingValueReps(const std::string& sImport, const std::string& sExport)
{
    if (!sImport.empty())
        m_ImportFileOptions.sMissing = m_ImportClipOptions.sMissing = m_ImportDefaults.sMissing = sImport;
    if (!sExport.empty())
        m_ExportFileOptions.sMissing = m_ExportClipOptions.sMissing = sExport;
}

void CAsciiImpExpHandler::UseSystemMissingValueReps(const CSystem& system)
{
    SetMissingValueReps(system.GetMissingValueRep("AsciiImport"), system.GetMissingValueRep("AsciiExport"));
}

void UseSystemMissingValueReps(const CSystem& system)
{
    for (CImpExpHandler* const* table :
         {g_apImportHandlers, g_apExportHandlers, g_apPasteHandlers, g_apCopyHandlers})
        for (int i = 0; table[i]; ++i)
            if (auto* p = dynamic_cast<CAsciiImpExpHandler*>(table[i]))
                p->UseSystemMissingValueReps(system);
}

bool CAsciiImpExpHandler::CanPaste(const COleDataObject* pData, CLIPFORMAT* pFormat)
{
    if (pFormat)
        *pFormat = CF_TEXT;
    return pData && pData->IsDataAvailable(CF_TEXT);
}

void CAsciiImpExpHandler::InsertClipboardFormats(COleDataSource* pSource)
{
    if (pSource)
        pSource->DelayRenderData(CF_TEXT);
}

namespace {

/// The options an import of the text at the file's position (kept) works with: the tab where it
/// separates the text's items (TabSeparatesItems: not inside the fields of a comma or semicolon
/// text), space too for bPaste (a paste or drop with the record's defaults; one whose options the
/// user chose keeps the delimiters chosen).
CAsciiOptions CompletedOptions(const CAsciiOptions& o, bool bPaste, plat::CFile* pFile)
{
    CAsciiOptions c = o;
    if (c.sDelimiters.find('\t') == std::string::npos && TabSeparatesItems(pFile, o))
        c.sDelimiters += '\t';
    if (bPaste && c.sDelimiters.find(' ') == std::string::npos)
        c.sDelimiters += ' ';
    return c;
}

/// The tokenizer cuts the lines at the record's fixed places, or separates at each single blank
/// (block layout).
void UseFieldStarts(CTokenizer& tok, const CAsciiOptions& o)
{
    if (o.nLayout != ASCII_BLOCK)
        return;
    if (!o.anFieldStarts.empty())
        tok.SetFieldStarts(o.anFieldStarts, o.bFirstAtBlanks);
    tok.SetSingleBlanks(o.bSingleBlanks);
}

/// The record without fixed places or single blanks (those of another text).
CAsciiOptions Delimited(CAsciiOptions o)
{
    o.ClearBlankReading();
    return o;
}

/// The delimiters without the comma (read as a decimal sign).
std::string WithoutComma(std::string sDelimiters)
{
    sDelimiters.erase(std::remove(sDelimiters.begin(), sDelimiters.end(), ','), sDelimiters.end());
    return sDelimiters;
}

std::string Qualifiers(const CAsciiOptions& o)
{
    std::string q;
    if (o.cNameQualifier)
        q += o.cNameQualifier;
    if (o.cNumQualifier)
        q += o.cNumQualifier;
    return q;
}

} // namespace

bool CAsciiImpExpHandler::GetClipboardSize(plat::CFile* pFile, CSize* pSize)
{
    if (!pFile || !pSize)
        return false;
    if (CTokenizer::KindOfText(pFile) != CTokenizer::TEXT_PLAIN)
        return false;
    CalcImportSize(pFile, CompletedOptions(DropDefaults(pFile), false, pFile), pSize);
    return true;
}

CAsciiOptions CAsciiImpExpHandler::DropDefaults(plat::CFile* pFile)
{
    if (!pFile)
        return m_ImportDefaults;
    const uint64_t nPos = pFile->GetPosition();
    auto cells = [&](const CAsciiOptions& o) {
        const CSize size = SizeAt(pFile, nPos, o);
        return int64_t(size.cx) * size.cy;
    };
    const CAsciiOptions proposal =
        CompletedOptions(ProposeAsciiImportOptions(pFile, m_ImportDefaults), false, pFile);
    // Where the look finds a single item in a single line that the record's delimiters and blanks
    // cut into three or more (a line of words), the items are theirs; a value that only its decimal
    // comma cuts stays one, also below a name.
    const CAsciiOptions plain = CompletedOptions(m_ImportDefaults, true, pFile);
    auto singleLineOrItem = [&] {
        CAsciiOptions items = proposal;
        items.bVarNames = items.bSamNames = false;
        const CSize bare = SizeAt(pFile, nPos, items);
        return bare.cy <= 1 || int64_t(bare.cx) * bare.cy <= 1;
    };
    CAsciiOptions o = cells(proposal) <= 1 && singleLineOrItem() && cells(plain) > 2 ? plain : proposal;
    // A single line (a row of names dropped on the names row) tells no names from data: it is
    // data, as a single column is to sample names.
    if (o.bVarNames || o.bSamNames) {
        CAsciiOptions bare = o;
        bare.bVarNames = bare.bSamNames = false;
        const CSize size = SizeAt(pFile, nPos, bare);
        o.bVarNames = o.bVarNames && size.cy > 1;
        o.bSamNames = o.bSamNames && size.cy > 1 && size.cx > 1;
    }
    return o;
}

CSize CAsciiImpExpHandler::SizeAt(plat::CFile* pFile, uint64_t nStart, const CAsciiOptions& o)
{
    CSize size;
    pFile->Seek(int64_t(nStart), plat::CFile::begin);
    CalcImportSize(pFile, CompletedOptions(o, false, pFile), &size);
    pFile->Seek(int64_t(nStart), plat::CFile::begin);
    return size;
}

std::unique_ptr<CExportInterface> CAsciiImpExpHandler::GetExportInterface(int32_t AiMethod,
                                                                          const FORMATETC* pFormatEtc)
{
    if (AiMethod == emFileExport)
        return std::make_unique<CAsciiExpInterface>(AiMethod, m_sHandlerName.c_str(), &m_ExportFileOptions);
    if (!VCHECK(pFormatEtc != nullptr, "CAsciiImpExpHandler::GetExportInterface-1"))
        return nullptr;
    if (pFormatEtc->cfFormat != CF_TEXT)
        return nullptr;
    return std::make_unique<CAsciiExpInterface>(AiMethod, m_sHandlerName.c_str(), &m_ExportClipOptions);
}

namespace {

/// How many data lines have each width, counted as they come (most lines have one).
class CLineWidths {
public:
    void Add(int64_t nWidth)
    {
        if (!m_pLast || nWidth != m_nLast) {
            m_pLast = &m_counts[nWidth];
            m_nLast = nWidth;
        }
        ++*m_pLast;
    }
    /// The widths most lines have (more than one on a tie), narrowest first; none without lines.
    std::vector<int64_t> Usual() const
    {
        int64_t nBest = 0;
        for (const auto& [w, n] : m_counts)
            nBest = std::max(nBest, n);
        std::vector<int64_t> usual;
        for (const auto& [w, n] : m_counts)
            if (n == nBest)
                usual.push_back(w);
        return usual;
    }
    /// The width most lines have, the larger on a tie; 0 without lines.
    int64_t UsualOne() const
    {
        const std::vector<int64_t> usual = Usual();
        return usual.empty() ? 0 : usual.back();
    }
    int64_t Widest() const { return m_counts.empty() ? 0 : m_counts.rbegin()->first; }
    /// Every line is nWidth wide (one line at least).
    bool AllOf(int64_t nWidth) const { return m_counts.size() == 1 && m_counts.begin()->first == nWidth; }
    /// The widths some line has, past the widest of those most lines have.
    std::vector<int64_t> Wider() const
    {
        std::vector<int64_t> wider;
        const int64_t nUsual = UsualOne();
        for (const auto& [w, n] : m_counts)
            if (w > nUsual)
                wider.push_back(w);
        return wider;
    }

private:
    std::map<int64_t, int64_t> m_counts;
    int64_t* m_pLast = nullptr;
    int64_t m_nLast = 0;
};

/// The widths of the data lines of a block table (the item of the sample name left out): counted
/// with every item (an empty one at the line's end too), and up to each line's last item that is
/// not empty.
struct SDataWidths {
    CLineWidths all, filled;
    int64_t nMostFilled = 0; ///< the widest line's items up to its last that is not empty
};

/// The table's columns proper and the names line's place over them.
struct STableShape {
    int64_t nTable = 0;
    bool bCorner = false;
    CAsciiImpExpHandler::ENamesFit fit = CAsciiImpExpHandler::ENamesFit::NONE;
};

/// The shape of a block table from the widths of its data lines and of its names line (nNames
/// items, nNamesFilled of them up to its last name; none: no names line). Where every data line,
/// counted with its empty last fields, holds a sample name and as many values as the names line has
/// names, the names line has no corner (R writes every field of every line and leaves the row
/// names' column out of the names): the names stand over the values, also where most last fields
/// are empty, where some line fills the last one; where no line does, the text also reads with a
/// corner over lines that end in an empty field, as it is read, in doubt. Else a last field left
/// empty counts alike on the names line and the data lines: the names line fits a width of the data
/// lines, counted with their empty last fields or without them as its own are, when it is as long
/// or one longer (a corner above the sample names). The width most lines have counts first (on a
/// tie the one the names fit; where they fit two, the one with the corner, in doubt), then a wider
/// line's; without empty last fields first, which are a writer's habit where both fit. A names
/// line one longer than that (a corner where there are sample names) has a last name over no value
/// (a remark column never filled). Columns past the names that no line fills are none. Where the
/// names fit no width, the table is as wide as most lines or its names line.
STableShape ShapeOfTable(const SDataWidths& data, std::optional<std::pair<int64_t, int64_t>> names,
                         bool bSamNames)
{
    using F = CAsciiImpExpHandler::ENamesFit;
    STableShape shape;
    const int64_t nPlain = std::min(data.all.UsualOne(), data.nMostFilled);
    if (!names) {
        shape.nTable = nPlain; // columns that no line fills are none
        return shape;
    }
    const auto [nNames, nNamesFilled] = *names;
    const bool bRowNamesLeftOut = bSamNames && nNames == nNamesFilled && data.all.AllOf(nNames);
    if (bRowNamesLeftOut && data.nMostFilled == nNames) {
        shape.nTable = nNames;
        shape.fit = F::FIT;
        return shape;
    }
    struct SFit {
        int64_t nTable;
        bool bCorner;
    };
    // The fits of the names line of n items to the widths given: as long, or one longer.
    auto fitsOf = [&](int64_t n, const std::vector<int64_t>& widths) {
        std::vector<SFit> fits;
        for (const bool bCorner : {true, false})
            for (int64_t w : widths)
                if ((bCorner ? bSamNames : true) && n == w + (bCorner ? 1 : 0))
                    fits.push_back({w, bCorner});
        return fits;
    };
    const std::vector<SFit> tiers[] = {
        fitsOf(nNamesFilled, data.filled.Usual()), fitsOf(nNames, data.all.Usual()),
        fitsOf(nNamesFilled, data.filled.Wider()), fitsOf(nNames, data.all.Wider())};
    for (size_t k = 0; k < std::size(tiers); ++k) {
        const std::vector<SFit>& fits = tiers[k];
        if (fits.empty())
            continue;
        // Two fits, with and without a corner: the other count's fits tell which, where they agree.
        size_t nChosen = 0;
        shape.fit = F::FIT;
        if (fits.size() > 1) {
            const std::vector<SFit>& other = tiers[k ^ 1];
            const bool bOne = !other.empty() && std::all_of(other.begin(), other.end(), [&](const SFit& f) {
                return f.bCorner == other[0].bCorner;
            });
            if (bOne)
                nChosen = other[0].bCorner ? 0 : 1;
            else
                shape.fit = F::AMBIGUOUS;
        }
        shape.nTable = fits[nChosen].nTable;
        shape.bCorner = fits[nChosen].bCorner;
        if (bRowNamesLeftOut && shape.bCorner && shape.fit == F::FIT)
            shape.fit = F::AMBIGUOUS_EMPTY_LAST; // or R's layout, the last column wholly missing
        // Columns past the names that no line fills are none (a delimiter that ends every line).
        const int64_t nNamed = nNamesFilled - (shape.bCorner ? 1 : 0);
        while (shape.nTable > std::max(nNamed, data.nMostFilled))
            --shape.nTable;
        return shape;
    }
    // A last name over no value: one longer than most lines (a corner over their sample names).
    for (int64_t w : data.all.Usual())
        if (nNamesFilled == w + 1 + (bSamNames ? 1 : 0) && data.nMostFilled <= w + 1) {
            shape.nTable = w + 1;
            shape.bCorner = bSamNames;
            shape.fit = F::FIT;
            return shape;
        }
    shape.fit = F::OFF;
    shape.nTable = std::max(nPlain, nNamesFilled);
    return shape;
}

} // namespace

void CAsciiImpExpHandler::CalcImportSize(plat::CFile* pFile, const CAsciiOptions& o, CSize* pSize,
                                         SSizeNotes* pNotes)
{
    CTokenizer tok(pFile, o.sDelimiters.c_str(), Qualifiers(o).c_str());
    tok.SkipLines(o.nHeaderLines);
    UseFieldStarts(tok, o);
    if (o.bVarNames && o.nLayout == ASCII_BLOCK)
        tok.SkipCommentMark();
    const bool bBlock = o.nLayout == ASCII_BLOCK;
    const int64_t nSam = o.bSamNames && bBlock ? 1 : 0;
    SDataWidths data;
    std::optional<std::pair<int64_t, int64_t>> names;
    int64_t nLines = 0;
    uint64_t nRecordStart = tok.GetPosition();
    bool bCut = false;
    for (;;) {
        int64_t nLineItems = 0, nFilled = 0;
        const int32_t t = tok.SkipLine(&nLineItems, &nFilled);
        if ((t & CTokenizer::TOKEN_EOF) && nLineItems > 0 && tok.NulLine() > 0) {
            bCut = true; // a NUL byte cut the record: it is left out
            nLineItems = 0;
        }
        if (t & CTokenizer::TOKEN_EOL)
            nRecordStart = tok.GetPosition();
        if (nLineItems > 0) {
            if (!bBlock) {
                data.all.Add(nLineItems);
            } else if (nLines == 0 && o.bVarNames) {
                names.emplace(nLineItems, nFilled);
            } else {
                data.all.Add(nLineItems - nSam);
                data.filled.Add(std::max<int64_t>(nFilled - nSam, 0));
                data.nMostFilled = std::max(data.nMostFilled, nFilled - nSam);
            }
            ++nLines;
        }
        if (t & CTokenizer::TOKEN_EOF)
            break;
    }
    // The table proper (one wider line, a value split in two or a remark in a cell past the table,
    // moves no name), then a column more for each item by which the widest line is wider.
    STableShape shape;
    int64_t nCols = 0;
    if (!bBlock) {
        shape.nTable = nCols = data.all.Widest();
    } else {
        shape = ShapeOfTable(data, names, o.bSamNames);
        nCols = std::max(shape.nTable, data.nMostFilled);
    }
    if (names) {
        --nLines;
        if (nLines == 0)
            shape.nTable = nCols = 0; // only the names line: no data
    }
    if (pNotes) {
        pNotes->bCorner = shape.bCorner;
        pNotes->nTableCols = shape.nTable;
        pNotes->namesFit = shape.fit;
        pNotes->nNames = names ? names->second - (shape.bCorner ? 1 : 0) : 0;
        pNotes->nUsualCols = bBlock ? std::min(data.all.UsualOne(), data.nMostFilled) : nCols;
        pNotes->nNulLine = tok.NulLine();
        pNotes->nNulPos = tok.NulPosition();
        pNotes->bCut = bCut;
        pNotes->nCutStart = bCut ? nRecordStart : 0;
    }
    pSize->cx = static_cast<int32_t>(std::min<int64_t>(nCols, INT32_MAX));
    pSize->cy = static_cast<int32_t>(std::min<int64_t>(nLines, INT32_MAX));
}

namespace {

/// A text item as a name or level: UTF-8, the line breaks a quoted field may hold as blanks.
std::string CellText(std::string_view item)
{
    std::string s = TextToUtf8(item);
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

/// The items of the columns whose numbers the sign reads as codes (CColumnSigns::ReadsAsCodes),
/// held to the end of the reading: texts, which a category variable takes as levels, where their
/// codes are no more than it takes, else the numbers the other sign reads (none is lost).
class CHeldCodes {
public:
    void Hold(int32_t nRow, int32_t nCol, std::string_view item, float fOther)
    {
        SColumn& c = m_columns[nCol];
        c.rows.push_back(nRow);
        c.values.push_back(fOther);
        if (c.rows.size() == 1) {
            c.sFirst = std::string(item);
            c.fFirst = fOther;
        }
        if (c.bMany)
            return;
        const std::string s = CellText(item);
        const auto it = std::find(c.codes.begin(), c.codes.end(), s);
        if (it == c.codes.end() && c.codes.size() >= size_t(MAX_VAR_LEVELS)) {
            c.bMany = true;
            c.codes.clear();
            c.levels.clear();
            c.levels.shrink_to_fit();
            return;
        }
        c.levels.push_back(uint8_t(it - c.codes.begin()));
        if (it == c.codes.end())
            c.codes.push_back(s);
    }

    /// Delivers the items held (the focus on the data); the number of texts put. The columns read
    /// as numbers go into *pDoubts, the text read by `sign`.
    int64_t Release(CImportInterface* pTarget, EDecimalSign sign, std::vector<CColumnSigns::SDoubt>* pDoubts)
    {
        int64_t nTexts = 0;
        for (const auto& [nCol, c] : m_columns) {
            for (size_t i = 0; i < c.rows.size(); ++i)
                if (c.bMany)
                    pTarget->PutValue(c.rows[i], nCol, double(c.values[i]));
                else
                    pTarget->PutText(c.rows[i], nCol, c.codes[c.levels[i]].c_str());
            if (!c.bMany) {
                nTexts += int64_t(c.rows.size());
                continue;
            }
            CColumnSigns::SDoubt d;
            d.kind = CColumnSigns::SDoubt::CODES;
            d.nCol = size_t(nCol);
            d.sItem = c.sFirst;
            d.fRead = c.fFirst;
            d.sign = sign;
            pDoubts->push_back(std::move(d));
        }
        m_columns.clear();
        return nTexts;
    }

private:
    struct SColumn {
        std::vector<int32_t> rows;
        std::vector<float> values;      // read by the other sign
        std::vector<uint8_t> levels;    // per item its code among `codes`, while they are few
        std::vector<std::string> codes; // the distinct codes, while they are few
        bool bMany = false;             // more than a category variable takes
        std::string sFirst;
        float fFirst = 0;
    };
    std::map<int32_t, SColumn> m_columns;
};

/// Delivers value items to the target and counts those that were not numbers and the numbers
/// beyond single precision (blank cells). Numbers and blank cells of consecutive columns of a row
/// go as one run; Flush before the focus changes. Every number reads by the text's one decimal
/// sign, and what the items tell of it is noted; the tokenizer flags the short numbers with a
/// point for a second look while the signs watch them.
struct SCellWriter {
    SCellWriter(CImportInterface* p, const CAsciiOptions& options, bool bBlockLayout,
                CColumnSigns& columnSigns, CTokenizer& tokenizer)
        : pTarget(p), o(options), bBlock(bBlockLayout), signs(columnSigns), tok(tokenizer),
          bWatching(columnSigns.WatchesPoints())
    {
        tok.FlagShortNumbers(bWatching);
    }

    CImportInterface* pTarget;
    const CAsciiOptions& o;
    bool bBlock;
    CColumnSigns& signs;
    CTokenizer& tok;
    bool bWatching; // what the tokenizer was told
    CHeldCodes codes;
    int64_t nNotNumbers = 0;
    int64_t nOutOfRange = 0;
    static constexpr size_t kRunCells = 4096;
    std::unique_ptr<double[]> run = std::make_unique<double[]>(kRunCells);
    size_t nRun = 0;
    int32_t nRunRow = 0;
    int32_t nRunCol = 0;

    void Flush()
    {
        if (nRun == 0)
            return;
        pTarget->PutValueRun(nRunRow, nRunCol, false, run.get(), int32_t(nRun));
        nRun = 0;
    }

    /// A number, or NaN for a blank cell (inlined into the reading loop: the common path).
    [[gnu::always_inline]] void Add(int32_t nRow, int32_t nCol, double d)
    {
        if (nRun > 0 &&
            (nRow != nRunRow || int64_t(nCol) != int64_t(nRunCol) + int64_t(nRun) || nRun >= kRunCells))
            Flush();
        if (nRun == 0) {
            nRunRow = nRow;
            nRunCol = nCol;
        }
        run[nRun++] = d;
    }

    /// Tells the tokenizer whether the signs watch the short numbers with a point.
    void Retune()
    {
        if (signs.WatchesPoints() != bWatching) {
            bWatching = !bWatching;
            tok.FlagShortNumbers(bWatching);
        }
    }

    /// An item the tokenizer read as a short number (d; bNote: flagged for a second look, as a
    /// grouped integer's shape or where the signs watch points): what Put makes of it.
    [[gnu::always_inline]] void PutShortNumber(int32_t nRow, int32_t nCol, std::string_view item, double d,
                                               bool bNote)
    {
        if (item == o.sMissing) {
            Add(nRow, nCol, std::numeric_limits<double>::quiet_NaN());
            return;
        }
        if (bNote && NotePoint(nRow, nCol, item, d))
            return;
        Add(nRow, nCol, double(static_cast<float>(d)));
    }

    /// What a short number with a point tells of the decimal sign; true when it was put otherwise
    /// (under a decimal comma: a grouped integer, or no number).
    [[gnu::noinline]] bool NotePoint(int32_t nRow, int32_t nCol, std::string_view item, double d)
    {
        if (item.find('.') == std::string_view::npos)
            return false; // an integer, or an exponent without a point: alike by either sign
        switch (signs.Sign()) {
        case EDecimalSign::COMMA:
            Put(nRow, nCol, item);
            return true;
        case EDecimalSign::POINT:
            if (!IsGroupedPointShape(item))
                signs.ReadPoint(size_t(nCol), false, item, static_cast<float>(d));
            break;
        default:
            signs.ReadPoint(size_t(nCol), IsGroupedPointShape(item), item, static_cast<float>(d));
            break;
        }
        Retune();
        return false;
    }

    /// An item (bQuotedText: quoted with another qualifier than the numbers', a text also where it
    /// reads as the missing value's text).
    void Put(int32_t nRow, int32_t nCol, std::string_view item, bool bQuotedText = false)
    {
        constexpr double kBlank = std::numeric_limits<double>::quiet_NaN();
        if (item.empty() || (item == o.sMissing && !bQuotedText)) {
            Add(nRow, nCol, kBlank);
            return;
        }
        // While nothing has settled the sign, a grouped integer's shape reads by the point.
        const EDecimalSign sign = signs.Sign();
        float f = 0;
        SNumberForm form;
        ENumberItem kind =
            ReadNumberItem(item, sign == EDecimalSign::UNSETTLED ? EDecimalSign::POINT : sign, &f, &form);
        signs.Read(size_t(nCol), form, item, f);
        if (sign == EDecimalSign::UNSETTLED && kind == ENumberItem::NOT_NUMBER &&
            form.settles != EDecimalSign::UNSETTLED && signs.Sign() == form.settles)
            kind = ReadNumberItem(item, form.settles, &f); // the item that settled it
        Retune();
        switch (kind) {
        case ENumberItem::NUMBER:
            Add(nRow, nCol, double(f));
            return;
        case ENumberItem::OUT_OF_RANGE:
            ++nOutOfRange;
            Add(nRow, nCol, kBlank);
            return;
        case ENumberItem::NOT_NUMBER:
            break;
        }
        if (bBlock && signs.ReadsAsCodes(size_t(nCol))) {
            const EDecimalSign other =
                signs.Sign() == EDecimalSign::COMMA ? EDecimalSign::POINT : EDecimalSign::COMMA;
            if (ReadNumberItem(item, other, &f) == ENumberItem::NUMBER) {
                codes.Hold(nRow, nCol, item, f);
                return;
            }
        }
        ++nNotNumbers;
        if (bBlock) {
            Flush();
            pTarget->PutText(nRow, nCol, CellText(item).c_str());
        } else {
            Add(nRow, nCol, kBlank);
        }
    }
};

/// Whether the token just read is quoted with another qualifier than the numbers' (and missing
/// values'): a text, whatever it reads as.
bool QuotedText(int32_t t, const CTokenizer& tok, const CAsciiOptions& o)
{
    return (t & CTokenizer::TOKEN_QUALIFIED) != 0 && tok.LastQualifier() != o.cNumQualifier;
}

/// The bytes of the start of the text that the decimal sign is decided from.
constexpr uint64_t kSignLookBytes = uint64_t(1) << 20;

/// Whether a quoted item needed its quotes: it holds a delimiter, a comma, a quote or a line break.
/// Writers that quote only what needs it (R, pandas, the spreadsheets) quote other items for being
/// texts.
bool NeedsQuotes(std::string_view item, const CAsciiOptions& o)
{
    return item.find_first_of(",\t\"'\r\n") != std::string_view::npos ||
           item.find_first_of(o.sDelimiters) != std::string_view::npos;
}

/// A long read the user may stop: the hooks' outside wait (a box that names the read over a moving
/// bar with Stop, the program's other windows holding their input), pumped at every kStep bytes the
/// read passes, and once more before it ends, so that the keys pressed meanwhile reach no window
/// that follows.
class CStoppableRead {
public:
    static constexpr uint64_t kStep = 256 * 1024;
    explicit CStoppableRead(const std::string& sText) { plat::Hooks().BeginOutsideWait(sText); }
    ~CStoppableRead()
    {
        plat::Hooks().PumpMessages();
        plat::Hooks().EndOutsideWait();
    }
    CStoppableRead(const CStoppableRead&) = delete;
    CStoppableRead& operator=(const CStoppableRead&) = delete;

    /// Called as the read goes on, with the position it reached; false once the user stopped it
    /// (asked at the first call and at every kStep bytes).
    bool Go(uint64_t nPos)
    {
        if (nPos < m_nNext)
            return true;
        m_nNext = nPos + kStep;
        plat::Hooks().PumpMessages();
        return !plat::Hooks().IsStopRequested();
    }

private:
    uint64_t m_nNext = 0;
};

/// The look at the start of the text (from the tokenizer's position, as the import reads it: past
/// the header lines, the names line and the sample names) that decides its decimal sign, on to the
/// text's end where the start leaves it open (CColumnSigns::WantsMore), a read the user may stop;
/// the variable names of the names line into *pNames (the corner above the sample names left out).
/// False when the user stopped it.
bool LookAtDecimalSigns(CTokenizer& tok, const CAsciiOptions& o, bool bBlock, bool bCorner,
                        CColumnSigns& signs, std::vector<std::string>* pNames, const std::string& sSource)
{
    const uint64_t nStart = tok.GetPosition(), nEnd = nStart + kSignLookBytes;
    if (bBlock) {
        tok.SkipLines(o.nHeaderLines);
        if (o.bVarNames)
            tok.SkipCommentMark();
    }
    bool bNames = bBlock && o.bVarNames;
    const int64_t nStreamVars = std::max<int64_t>(o.nNumVars, 1);
    int64_t nItem = 0, nStreamItem = 0;
    std::string_view item;
    std::optional<CStoppableRead> wait; // while the look reads the whole text
    for (;;) {
        if (wait && !wait->Go(tok.GetPosition()))
            return false;
        const int32_t t = tok.GetToken(&item);
        if (t & (CTokenizer::TOKEN_ITEM | CTokenizer::TOKEN_QUALIFIED)) {
            const bool bValue = item != o.sMissing;
            using Q = CColumnSigns::EQuoted;
            const Q quoted = !(t & CTokenizer::TOKEN_QUALIFIED) ? Q::NO
                             : NeedsQuotes(item, o)             ? Q::NEEDED
                                                                : Q::PLAIN;
            if (!bBlock) {
                if (bValue)
                    signs.Look(size_t(nStreamItem % nStreamVars), item, quoted);
                ++nStreamItem;
            } else if (bNames) {
                if (pNames && !(bCorner && nItem == 0))
                    pNames->push_back(CellText(item));
            } else if (!(o.bSamNames && nItem == 0) && bValue) {
                signs.Look(size_t(nItem - (o.bSamNames ? 1 : 0)), item, quoted);
            }
            ++nItem;
        }
        if ((t & (CTokenizer::TOKEN_EOL | CTokenizer::TOKEN_EOF)) && nItem > 1)
            signs.LookSeparated();
        if (t & CTokenizer::TOKEN_EOF)
            break;
        if (t & CTokenizer::TOKEN_EOL) {
            if (nItem > 0)
                bNames = false;
            nItem = 0;
        }
        // The look ends at a line end past its bytes, or within a line that alone is longer.
        if (!wait && tok.GetPosition() >= nEnd &&
            ((t & CTokenizer::TOKEN_EOL) || tok.GetPosition() >= 2 * nEnd - nStart)) {
            signs.Decide();
            if (!signs.WantsMore())
                return true;
            wait.emplace("Reading the whole text for its decimal sign" +
                         (sSource.empty() ? std::string("...") : ":\n" + sSource));
        }
    }
    signs.Decide();
    return true;
}

/// The shortest text of a float in fixed notation («3414», «3.414»).
std::string FloatText(float f)
{
    char buf[128];
    const auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
}

/// The texts that name columns and items in the boxes about the decimal sign (names: the
/// variable names, by column).
struct SSignTexts {
    const std::vector<std::string>& names;

    /// A text as UTF-8, a long one cut on a character boundary: a box names items, never holds
    /// them whole.
    static std::string Shortened(const std::string& t)
    {
        std::string s = TextToUtf8(t);
        if (s.size() <= 24)
            return s;
        size_t n = 21;
        while (n > 0 && (static_cast<uint8_t>(s[n]) & 0xC0) == 0x80)
            --n;
        return s.substr(0, n) + "...";
    }
    std::string Column(size_t c) const
    {
        std::string s = "column " + std::to_string(c + 1);
        if (c < names.size() && !names[c].empty())
            s += " (" + Shortened(names[c]) + ")";
        return s;
    }
    /// «0,25 in column 2 (Share)»
    std::string Item(const CColumnSigns::SItem& i) const
    {
        return Shortened(i.sItem) + " in " + Column(i.nCol);
    }
    static const char* Name(EDecimalSign s) { return s == EDecimalSign::COMMA ? "comma" : "point"; }
    static const char* Other(EDecimalSign s) { return s == EDecimalSign::COMMA ? "point" : "comma"; }
    /// What an item that settles `sign` shows: its decimal sign, or marks of the other kind between
    /// its groups («1.234.567»).
    static std::string Shows(const std::string& sItem, EDecimalSign sign)
    {
        SNumberForm form;
        float f = 0;
        ReadNumberItem(sItem, EDecimalSign::UNSETTLED, &f, &form);
        if (form.bByGroups)
            return std::string(sign == EDecimalSign::COMMA ? "points" : "commas") +
                   " between groups of digits";
        return std::string("a decimal ") + Name(sign);
    }
    /// What a shape that reads otherwise by each sign gives by its own mark and by the other.
    static std::string Readings(const CColumnSigns::SAmbiguity& a)
    {
        const bool bComma = a.sItem.find(',') != std::string::npos;
        const char* mark = bComma ? "comma" : "point";
        return Shortened(a.sItem) + " reads as " + FloatText(bComma ? a.fComma : a.fPoint) +
               " with a decimal " + mark + " or as " + FloatText(bComma ? a.fPoint : a.fComma) + " with a " +
               mark + " between thousands";
    }
};

/// Why the question proposes its default, as a sentence (empty where the question names the item
/// that settles it).
std::string ProposalReason(const CColumnSigns::SDecision& d, const SSignTexts& t)
{
    using R = CColumnSigns::EReason;
    const std::string proposed = std::string("The decimal ") + SSignTexts::Name(d.proposed) + " is proposed";
    const size_t own = d.proposed == EDecimalSign::COMMA ? 1 : 0;
    switch (d.reason) {
    case R::EVIDENCE: // the question names the item that settles it
        break;
    case R::COLUMNS:
        return proposed + ": with a decimal " + SSignTexts::Other(d.proposed) + ", " +
               t.Item(d.aNoNumber[1 - own]) + " would be no number.";
    case R::SEMICOLON:
        return proposed + ": the items are separated by semicolons, as writers of a decimal comma separate "
                          "them.";
    case R::COMMAS:
        return proposed + ": the items are separated by commas, as writers of a decimal point separate them.";
    case R::QUOTED:
        return proposed + ": the items are separated by commas, and " + t.Item(d.quoted) +
               " is quoted with a decimal comma, as writers of a decimal comma quote their numbers there.";
    case R::COUNTS:
        return proposed + ": " + t.Column(d.shapes.nCol) + " holds whole numbers such as " +
               SSignTexts::Shortened(d.sWhole) + " beside " + SSignTexts::Shortened(d.shapes.sItem) +
               ", as counts with a " + SSignTexts::Other(d.proposed) + " between thousands are written.";
    case R::THIRDS:
        return proposed +
               ": every such number has three decimals, as a writer of three decimals writes them.";
    case R::UNGROUPED:
        return proposed + ": " + t.Column(d.shapes.nCol) + " holds " + SSignTexts::Shortened(d.sWhole) +
               " without a mark between thousands beside " + SSignTexts::Shortened(d.shapes.sItem) +
               ", so its writer does not group thousands.";
    case R::DESKTOP:
        if (!d.shapes.sItem.empty()) {
            // The desktop sides with a column's shapes against the delimiter.
            const bool bCounts =
                (d.shapes.sItem.find(',') != std::string::npos) != (d.proposed == EDecimalSign::COMMA);
            return proposed + ": " +
                   (bCounts ? t.Column(d.shapes.nCol) + " holds whole numbers such as " +
                                  SSignTexts::Shortened(d.sWhole) + " beside " +
                                  SSignTexts::Shortened(d.shapes.sItem) + ", as counts with a " +
                                  SSignTexts::Other(d.proposed) + " between thousands are written"
                            : "the numbers of " + t.Column(d.shapes.nCol) + " such as " +
                                  SSignTexts::Shortened(d.shapes.sItem) + " have three decimals") +
                   ", and this desktop's language settings use it.";
        }
        return proposed + ": this desktop's language settings use it.";
    case R::NONE:
        return proposed +
               ": nothing else in the text decides it, and this desktop's language settings name no "
               "decimal sign.";
    }
    return std::string();
}

/// The question of the decimal sign: names what settles it, the columns whose reading it decides
/// with an item and what each sign makes of it, the code-like numbers the default reads as texts,
/// and why its default is proposed.
std::string DecimalSignQuestion(const CColumnSigns::SDecision& d, const std::vector<std::string>& names)
{
    const SSignTexts t{names};
    const size_t nDoubtful = d.doubtful.size();
    const char* these = nDoubtful == 1 ? "the column below" : "the columns below";
    auto shown = [&](EDecimalSign sign) {
        const CColumnSigns::SItem& i = d.aSettling[sign == EDecimalSign::COMMA ? 1 : 0];
        return t.Item(i) + " has " + SSignTexts::Shows(i.sItem, sign);
    };
    std::string s;
    switch (d.settled) {
    case EDecimalSign::MIXED:
        s = "The numbers of the text show both decimal signs: " + shown(EDecimalSign::POINT) + ", " +
            shown(EDecimalSign::COMMA) +
            ". A text has one decimal sign: the numbers are read with the one chosen, and those with the "
            "other "
            "are no numbers.";
        if (nDoubtful > 0)
            s += std::string(" The numbers of ") + these + " read otherwise by each:";
        break;
    case EDecimalSign::POINT:
    case EDecimalSign::COMMA: {
        const CColumnSigns::SItem& i = d.aSettling[d.settled == EDecimalSign::COMMA ? 1 : 0];
        const std::string how = SSignTexts::Shows(i.sItem, d.settled);
        s = std::string("The numbers of the text have a decimal ") + SSignTexts::Name(d.settled) + ", as " +
            t.Item(i) + " shows" + (how.rfind("a decimal", 0) == 0 ? std::string() : " with its " + how) +
            ", but nothing in " + these + " shows it, and " +
            (nDoubtful == 1 ? "its numbers read" : "their numbers read") + " otherwise by each sign:";
        break;
    }
    default:
        s = "Nothing in the text shows whether its decimal sign is the point or the comma";
        s += nDoubtful > 0 ? std::string(", and the numbers of ") + these + " read otherwise by each:" : ".";
        break;
    }
    constexpr size_t kListed = 4;
    for (size_t i = 0; i < nDoubtful && i < kListed; ++i)
        s += "\n" + t.Column(d.doubtful[i].nCol) + ": " + SSignTexts::Readings(d.doubtful[i]);
    if (nDoubtful > kListed)
        s += "\nand " + std::to_string(nDoubtful - kListed) + " more columns";
    if (d.settled == EDecimalSign::UNSETTLED && !d.aNoNumber[0].sItem.empty() &&
        !d.aNoNumber[1].sItem.empty())
        s += std::string(nDoubtful > 0 ? "\n" : " ") +
             "With either sign some numbers are no numbers: " + t.Item(d.aNoNumber[0]) +
             " with a decimal point, " + t.Item(d.aNoNumber[1]) + " with a decimal comma.";
    for (size_t i = 0; i < d.codes.size() && i < kListed; ++i)
        s += "\n" + t.Item(d.codes[i]) + " may be a code: with a decimal " + SSignTexts::Name(d.proposed) +
             " it is read as a text";
    if (d.codes.size() > kListed)
        s += "\nand " + std::to_string(d.codes.size() - kListed) + " more such columns";
    const std::string reason = ProposalReason(d, t);
    s += "\n\n";
    if (!reason.empty())
        s += reason + " ";
    s += "Which is the decimal sign of the text?";
    return s;
}

/// Asks which is the decimal sign by the question's text, with the buttons of the point and the
/// comma (`proposed` the default: Return takes it), or others that answer POINT and COMMA;
/// UNSETTLED for Cancel.
EDecimalSign AskWhichSign(const std::string& sQuestion, EDecimalSign proposed,
                          const char* sPoint = kDecimalPointLabel, const char* sComma = kDecimalCommaLabel)
{
    const unsigned type = plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION |
                          (proposed == EDecimalSign::COMMA ? plat::MB_DEFBUTTON2 : plat::MB_DEFBUTTON1);
    switch (plat::Hooks().MessageBoxWithLabels(sQuestion, type, sPoint, sComma)) {
    case plat::IDYES:
        return EDecimalSign::POINT;
    case plat::IDNO:
        return EDecimalSign::COMMA;
    default:
        return EDecimalSign::UNSETTLED;
    }
}

/// Asks the decimal sign (the look's proposal the default: Return takes it); UNSETTLED for Cancel.
EDecimalSign AskDecimalSign(const CColumnSigns::SDecision& d, const std::vector<std::string>& names)
{
    return AskWhichSign(DecimalSignQuestion(d, names), d.proposed);
}

/// Names the columns whose numbers the reading found in doubt (names: the variable names read,
/// by column): items of the other decimal sign than the text was read by, grouped integers that
/// nothing in their column confirms, shapes read before a later item settled the other sign,
/// counts read as decimals; sAlso (other notes of the import) after them in the same box.
void ReportDecimalDoubts(const std::vector<CColumnSigns::SDoubt>& doubts,
                         const std::vector<std::string>& names, const std::string& sAlso)
{
    const SSignTexts t{names};
    auto reading = [&](const CColumnSigns::SDoubt& d) {
        const std::string item = SSignTexts::Shortened(d.sItem);
        const char* sign = SSignTexts::Name(d.sign);
        const char* other = SSignTexts::Other(d.sign);
        auto where = [&] {
            return SSignTexts::Shortened(d.sEvidence) + (d.nEvidenceCol == d.nCol
                                                             ? std::string(" in that column")
                                                             : " in " + t.Column(d.nEvidenceCol));
        };
        auto since = [&] {
            return d.sEvidence.empty()
                       ? std::string("as the numbers of the text were read with a decimal ") + sign
                       : "since " + where() + " has " + SSignTexts::Shows(d.sEvidence, d.sign);
        };
        switch (d.kind) {
        case CColumnSigns::SDoubt::CONTRARY:
            return item + " has a decimal " + other +
                   ", but the numbers of the text were read with a decimal " + sign +
                   (d.sEvidence.empty() ? std::string() : ", as " + where() + " shows") +
                   ", so it was not read as a number";
        case CColumnSigns::SDoubt::GROUPED:
            return item + " was read as " + FloatText(d.fRead) + ", with a " + other +
                   " between thousands, " + since();
        case CColumnSigns::SDoubt::COUNTS:
            return item + " was read as " + FloatText(d.fRead) + ", with a decimal " + sign + ", " + since() +
                   ", but the column holds whole numbers such as " + SSignTexts::Shortened(d.sWhole) +
                   " beside it, as counts with a " + sign + " between thousands are written";
        case CColumnSigns::SDoubt::CODES:
            return item + " and the column's other items were read with a decimal " + other +
                   (FloatText(d.fRead) == item ? std::string()
                                               : " (" + item + " as " + FloatText(d.fRead) + ")") +
                   ": with a decimal " + sign +
                   ", as the text was read, they are more different codes than the " +
                   std::to_string(MAX_VAR_LEVELS) + " levels a category variable takes";
        case CColumnSigns::SDoubt::EARLY:
            break;
        }
        return item + " was read as " + FloatText(d.fRead) + ", but " + where() + " has a decimal " + sign;
    };
    constexpr size_t kListed = 4;
    std::string text;
    if (doubts.size() == 1) {
        text = "The decimal sign of the numbers in " + t.Column(doubts[0].nCol) +
               " is not clear: " + reading(doubts[0]) + ". Check the column's values.";
    } else {
        text = "The decimal sign of the numbers in " + std::to_string(doubts.size()) +
               " columns is not clear; check their values:";
        for (size_t i = 0; i < doubts.size() && i < kListed; ++i)
            text += "\n" + t.Column(doubts[i].nCol) + ": " + reading(doubts[i]);
        if (doubts.size() > kListed)
            text += "\nand " + std::to_string(doubts.size() - kListed) + " more columns";
    }
    if (!sAlso.empty())
        text += "\n\n" + sAlso;
    InformationMsg("%s", text.c_str());
}

/// An item as the box about wider lines names it: UTF-8, a long one cut on a character boundary.
std::string NamedItem(const std::string& sItem)
{
    return sItem.empty() ? std::string("an empty item") : SSignTexts::Shortened(sItem);
}

/// «a», «a and b», «a, b and c».
std::string Listed(const std::vector<std::string>& parts)
{
    std::string s;
    for (size_t i = 0; i < parts.size(); ++i)
        s += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return s;
}

/// «one item», «2 items».
std::string Items(int64_t n)
{
    return n == 1 ? std::string("one item") : std::to_string(n) + " items";
}

/// The question whether the comma of a text whose every line is two whole numbers around one
/// comma (examples: its first such items) is its decimal sign (one column) or separates two
/// columns, the desktop's sign the default (the point on a desktop of none), the point where the
/// whole parts count the lines (bIndex: a row index beside its values); UNSETTLED for Cancel.
EDecimalSign AskCommaReading(const std::vector<std::string>& examples, EDecimalSign desktop, bool bIndex)
{
    const EDecimalSign proposed =
        desktop == EDecimalSign::COMMA && !bIndex ? EDecimalSign::COMMA : EDecimalSign::POINT;
    std::vector<std::string> shown;
    for (const std::string& e : examples)
        shown.push_back(SSignTexts::Shortened(e));
    const std::string first = examples.empty() ? std::string() : examples[0];
    float f = 0;
    ReadFloatItem(first, &f, true);
    const size_t c = first.find(',');
    std::string s =
        "Each line of the text holds two whole numbers around one comma, such as " + Listed(shown) +
        ", and nothing in it shows whether the comma is its decimal sign. With a decimal comma the "
        "text is one column of numbers (" +
        SSignTexts::Shortened(first) + " is " + FloatText(f) +
        "); with a decimal point the comma separates two columns of whole numbers (" +
        SSignTexts::Shortened(first.substr(0, c)) + " and " +
        SSignTexts::Shortened(c == std::string::npos ? std::string() : first.substr(c + 1)) + ").\n\n";
    s += std::string("The decimal ") + SSignTexts::Name(proposed) + " is proposed: ";
    if (bIndex)
        s += "the numbers before the commas count the lines from " + first.substr(0, c) +
             ", as the row index beside a column of values does.";
    else
        s += std::string("this desktop's language settings ") +
             (desktop == EDecimalSign::UNSETTLED
                  ? "name no decimal sign, and a text that shows none is read with the point."
                  : "use it.");
    s += " Which is the decimal sign of the text?";
    return AskWhichSign(s, proposed);
}

/// The question whether the comma of a text whose every line is one number grouped by it with a
/// decimal point after its group («1,293.15», examples: its first such items) or a pair of whole
/// numbers groups thousands in one column (POINT) or separates two columns (COMMA), the one column
/// the default unless `why` says two; UNSETTLED for Cancel.
EDecimalSign AskGroupedReading(const std::vector<std::string>& examples, SCommaPairs::EColumnsWhy why)
{
    using W = SCommaPairs::EColumnsWhy;
    const bool bColumns = why != W::NONE;
    std::vector<std::string> shown;
    for (const std::string& e : examples)
        shown.push_back(SSignTexts::Shortened(e));
    const std::string first = examples.empty() ? std::string() : examples[0];
    const size_t c = first.find(',');
    std::string grouped = first;
    if (c != std::string::npos)
        grouped.erase(c, 1);
    float f = 0;
    ReadFloatItem(grouped, &f, false);
    std::string s =
        "Each line of the text holds one number with a comma, such as " + Listed(shown) +
        ", and nothing in it shows what the comma is. Between thousands, before a decimal point, it "
        "makes one column of numbers (" +
        SSignTexts::Shortened(first) + " is " + FloatText(f) +
        "); as a delimiter it separates two columns (" + SSignTexts::Shortened(first.substr(0, c)) + " and " +
        SSignTexts::Shortened(c == std::string::npos ? std::string() : first.substr(c + 1)) + ").\n\n";
    switch (why) {
    case W::COUNTS:
        s += "Two columns are proposed: the numbers before the commas count the lines from " +
             first.substr(0, c) + ", as the row index beside a column of values does.";
        break;
    case W::ZERO:
        s += "Two columns are proposed: a number before a comma is 0, and no number grouped by thousands "
             "begins so.";
        break;
    case W::UNGROUPED:
        s += "Two columns are proposed: a comma of the text has other than three digits after it, and so "
             "groups no thousands.";
        break;
    case W::NONE:
        s += "One column is proposed: every comma of the text could stand between thousands.";
        break;
    }
    s += " How is the text to be read?";
    return AskWhichSign(s, bColumns ? EDecimalSign::COMMA : EDecimalSign::POINT, kOneColumnLabel,
                        kTwoColumnsLabel);
}

/// The text that names the lines of an import wider than its table and where their extra items
/// went (empty for none).
std::string WiderLinesText(const SWiderLines& w)
{
    if (w.nLines <= 0 || w.named.empty())
        return std::string();
    auto itemsOf = [](const SWiderLines::SLine& l) {
        std::vector<std::string> shown;
        for (const std::string& it : l.items)
            shown.push_back(NamedItem(it));
        if (l.nExtra > int64_t(l.items.size()))
            shown.push_back(std::to_string(l.nExtra - int64_t(l.items.size())) + " more");
        return Listed(shown);
    };
    // Where they went: the variables named so, or the columns by number.
    const int64_t nFirst = w.nTableCols + 1, nLast = w.nTableCols + w.nExtraCols;
    std::string where;
    if (w.bNamed)
        where = w.nExtraCols == 1 ? "the variable \"" + NameOfExtraColumn(0, 1) + "\""
                                  : "the variables \"" + NameOfExtraColumn(0, w.nExtraCols) + "\" to \"" +
                                        NameOfExtraColumn(w.nExtraCols - 1, w.nExtraCols) + "\"";
    else
        where = w.nExtraCols == 1 ? "column " + std::to_string(nFirst)
                                  : "columns " + std::to_string(nFirst) + " to " + std::to_string(nLast);
    const std::string names = w.bNamesOver ? ", and every name stands over its own values" : "";
    std::string s;
    const SWiderLines::SLine& one = w.named[0];
    if (w.nLines == 1) {
        s = "Line " + std::to_string(one.nLine) + " holds " + Items(one.nExtra) +
            " more than the other lines of the table. " +
            (one.nExtra == 1
                 ? "Its last item, " + itemsOf(one) + ", was"
                 : "Its last " + std::to_string(one.nExtra) + " items, " + itemsOf(one) + ", were") +
            " imported into " + where + " after the table's columns" + names + ".";
    } else {
        std::vector<std::string> lines;
        for (const SWiderLines::SLine& l : w.named)
            lines.push_back("line " + std::to_string(l.nLine) + " " + Items(l.nExtra) + " more (" +
                            itemsOf(l) + ")");
        if (w.nLines > int64_t(w.named.size()))
            lines.push_back(std::to_string(w.nLines - int64_t(w.named.size())) + " lines more");
        s = std::to_string(w.nLines) +
            " lines hold more items than the other lines of the table: " + Listed(lines) +
            ". Their items past the table's columns were imported into " + where + names + ".";
    }
    s += std::string(" Check ") + (w.nLines == 1 ? "the line" : "these lines") +
         ": a value typed with the delimiter in it (a decimal comma in a text of commas) is split in two "
         "and moves the values after it one column right.";
    return s;
}

/// Where the names line of a block import does not show which name stands over which column:
/// it fits the table with a corner above the sample names and without one (read with it), or no
/// width of its lines (empty where it fits, or there is none).
std::string NamesPlaceText(const CAsciiImpExpHandler::SSizeNotes& n, bool bSamNames)
{
    using F = CAsciiImpExpHandler::ENamesFit;
    if (n.namesFit == F::AMBIGUOUS)
        return "The names line fits the table two ways: with its first name above the sample names, or with "
               "every name above a column of values, as the lines of one item more would have it. It was "
               "read the first way: check that every name stands over its own values.";
    if (n.namesFit == F::AMBIGUOUS_EMPTY_LAST)
        return "The names line fits the table two ways: with its first name above the sample names, the "
               "empty field that ends every line left out, or with every name above a column of values and "
               "the last column empty, as R writes a table whose last column is wholly missing. It was read "
               "the first way: check that every name stands over its own values.";
    if (n.namesFit != F::OFF)
        return std::string();
    auto count = [](int64_t k, const char* one, const char* more) {
        return k == 1 ? std::string("one ") + one : std::to_string(k) + " " + more;
    };
    return "The names line holds " + count(n.nNames, "name", "names") +
           ", but most lines of the table hold " + count(n.nUsualCols, "value", "values") +
           (bSamNames ? " after their sample names" : "") +
           ": the text does not show which name stands over which column. The names were imported in their "
           "order from the first column: check them.";
}

/// What was read before a failure still reaches the target.
struct SFlushOnThrow {
    SCellWriter& cells;
    int nUncaught = std::uncaught_exceptions();
    ~SFlushOnThrow()
    {
        if (std::uncaught_exceptions() > nUncaught) {
            try {
                cells.Flush();
            } catch (...) { // already leaving by an exception
            }
        }
    }
};

/// What became of the items that were not numbers: texts in block layout, which the target keeps
/// as category levels or replaces with missing values; missing values in stream layout.
std::string NotNumbersText(const CImportInterface& target, int64_t nItems, bool bBlock)
{
    const std::string n = std::to_string(nItems);
    const bool bOne = nItems == 1;
    const std::string sWere =
        bOne ? "1 item of the ASCII data was not a number" : n + " items of the ASCII data were not numbers";
    int64_t nLevels = 0, nMissing = 0;
    const bool bKnown = bBlock && target.GetTextCellOutcome(nLevels, nMissing);
    if (!bBlock || (bKnown && nLevels == 0 && nMissing > 0))
        return sWere +
               (bOne ? " and was replaced with a missing value." : " and were replaced with missing values.");
    if (nLevels + nMissing == 0)
        return sWere + ".";
    if (nMissing == 0)
        return sWere +
               (bOne ? " and was imported as a category level." : " and were imported as category levels.");
    return sWere + ": " + std::to_string(nLevels) + " were imported as category levels and " +
           std::to_string(nMissing) + " were replaced with missing values.";
}

/// The lines after a NUL byte at nNulPos that hold more than NUL bytes and blanks (the file's
/// position is kept); *pbRest tells whether the NUL's own line holds such bytes after it.
int64_t LinesAfterNul(plat::CFile* pFile, uint64_t nNulPos, bool* pbRest)
{
    const uint64_t nPos = pFile->GetPosition();
    pFile->Seek(static_cast<int64_t>(nNulPos + 1), plat::CFile::begin);
    std::vector<char> buf(64 * 1024);
    int64_t nLines = 0;
    bool bContent = false, bFirst = true, bAfterCR = false;
    *pbRest = false;
    auto endLine = [&] {
        if (bFirst)
            *pbRest = bContent;
        else if (bContent)
            ++nLines;
        bFirst = false;
        bContent = false;
    };
    for (size_t n; (n = pFile->Read(buf.data(), buf.size())) > 0;) {
        for (size_t i = 0; i < n; ++i) {
            const char c = buf[i];
            const bool bLF = c == '\n';
            if (bLF && bAfterCR) { // the line feed of a CR LF pair
                bAfterCR = false;
                continue;
            }
            bAfterCR = c == '\r';
            if (bLF || c == '\r')
                endLine();
            else if (c != 0 && c != ' ' && c != '\t' && c != '\x1A')
                bContent = true;
        }
    }
    endLine();
    pFile->Seek(static_cast<int64_t>(nPos), plat::CFile::begin);
    return nLines;
}

/// A block import that splits at blanks (the only delimiter the text holds besides tabs), looked at
/// in every line: where splitting at runs of blanks would move values into other columns (lines
/// that line up in columns with a blank field or numbers that touch, an empty field between two
/// single blanks, lines of other counts), the user is told which lines. With bAsk (a file import,
/// sized after this) the reading that fits is set into o when the user takes it; a paste or drop,
/// whose size is fixed, is told how to read them. Lines of other counts that no reading fits are
/// asked about with bAskCounts too (a drop: the answer changes no size), told after a paste whose
/// dialog showed them; false when the user declines them.
bool AskBlankReading(plat::CFile* pFile, CAsciiOptions& o, bool bAsk, bool bAskCounts)
{
    const SBlankLook look = LookAtBlanks(pFile, o);
    if (look.kind == SBlankLook::AS_SPLIT)
        return true;
    const std::string sWhich =
        (look.nLines == 1 ? "line " : "lines ") + NamedLines(look.anLines, look.nLines, o.nHeaderLines);
    const std::string sMove = bAsk ? "would move" : "moves";
    std::string sWhat; // what the lines show
    const char* sAsk = "";
    const char* sTell = "";
    switch (look.kind) {
    case SBlankLook::PLACES:
        sWhat = "The lines of the text line up in columns, but splitting them at blanks " + sMove +
                " values into other columns in " + sWhich +
                ": a blank field moves the values right of it one column left, and numbers that touch stay "
                "one item.";
        sAsk = "Read every line at the places of its columns? No reads the lines as they split at blanks.";
        sTell = "A paste of the text, whose dialog proposes the places of its columns, reads them where they "
                "stand.";
        break;
    case SBlankLook::SINGLE:
        sWhat = "Each line of the text holds " + std::to_string(look.nSingle) +
                " items where each single blank separates them (two blanks in a row hold an empty field), "
                "but splitting at runs of blanks " +
                sMove + " values into other columns in " + sWhich + ".";
        sAsk = "Read each single blank as a separator? No reads a run of blanks as one.";
        sTell = "A paste of the text, whose dialog proposes it, reads each single blank as a separator.";
        break;
    default:
        sWhat = "Split at blanks, most lines of the text hold " + std::to_string(look.nUsual) +
                " items, but " + sWhich + (look.nLines == 1 ? " holds" : " hold") +
                " other counts, and the lines do not line up in columns that would tell where their values "
                "stand: values after a blank field may stand in other columns.";
        sAsk = "Import the lines as they split at blanks?";
        sTell = "Check them.";
        break;
    }
    if (!bAsk && !(bAskCounts && look.kind == SBlankLook::OTHER)) {
        InformationMsg("%s %s", sWhat.c_str(), sTell);
        return true;
    }
    const bool bYes = ExclamationMsg("%s\n\n%s", sWhat.c_str(), sAsk) == plat::IDYES;
    if (look.kind == SBlankLook::OTHER)
        return bYes;
    if (bYes)
        ApplyBlankLook(look, o);
    return true;
}

/// The shape of a number item: its length, the digits after its decimal sign (-1 without one), the
/// digits of its exponent (-1 without one), and whether it ends in a character no whole number
/// ends in (a sign, a point, a comma, an exponent's letter).
struct SNumberShape {
    size_t nLength = 0;
    int nDecimals = -1;
    int nExponent = -1;
    bool bOpenEnd = false;
};
SNumberShape ShapeOf(std::string_view item)
{
    const SNumberText t = DescribeNumberText(item);
    return SNumberShape{item.size(), t.nMarkDigits, t.nExpDigits, t.bOpenEnd};
}
bool IsNumberLike(std::string_view item)
{
    return DescribeNumberText(item).bNumberLike;
}

/// Where the text of a block import ends without a line end while its lines before have one, and
/// the last item of its last line is a number shorter than, or of another shape than, the numbers
/// its column holds in the lines above it (each of one length, one count of decimals or exponent
/// digits): a write cut inside that number. The item and the line (from 1 in the file); none
/// otherwise.
struct SCutEnd {
    std::string sItem;
    int64_t nLine = 0;
    std::string sUsual; ///< an item of the column above
};
std::optional<SCutEnd> CutInLastNumber(plat::CFile* pFile, uint64_t nStart, const CAsciiOptions& o)
{
    const uint64_t nPos = pFile->GetPosition();
    const uint64_t nLength = pFile->GetLength();
    if (nLength <= nStart)
        return std::nullopt;
    constexpr uint64_t kTail = 64 * 1024;
    const uint64_t nFrom = nLength - nStart > kTail ? nLength - kTail : nStart;
    std::string tail(size_t(nLength - nFrom), '\0');
    pFile->Seek(static_cast<int64_t>(nFrom), plat::CFile::begin);
    tail.resize(pFile->Read(tail.data(), tail.size()));
    pFile->Seek(static_cast<int64_t>(nPos), plat::CFile::begin);
    if (tail.empty() || tail.back() == '\n' || tail.back() == '\r' || tail.find('\0') != std::string::npos)
        return std::nullopt;
    size_t nFirst = 0; // the first whole line of the tail
    if (nFrom > nStart) {
        nFirst = tail.find_first_of("\r\n");
        if (nFirst == std::string::npos)
            return std::nullopt;
        ++nFirst;
    }
    // The items of the tail's lines, as the import reads them.
    plat::CMemFile f{std::string_view(tail).substr(nFirst)};
    CTokenizer tok(&f, o.sDelimiters.c_str(), Qualifiers(o).c_str());
    CAsciiOptions read = o;
    read.bFirstAtBlanks = o.bFirstAtBlanks && nFrom == nStart; // the names line is in the tail
    UseFieldStarts(tok, read);
    std::vector<std::vector<std::string>> rows(1);
    std::string item;
    for (;;) {
        const int32_t t = tok.GetToken(&item);
        if (t & (CTokenizer::TOKEN_ITEM | CTokenizer::TOKEN_QUALIFIED))
            rows.back().push_back(item);
        if ((t & CTokenizer::TOKEN_EOL) && !rows.back().empty())
            rows.emplace_back();
        if (t & CTokenizer::TOKEN_EOF)
            break;
    }
    if (rows.back().empty() || rows.size() < 3)
        return std::nullopt; // two lines above the last at least
    const std::vector<std::string>& last = rows.back();
    const size_t c = last.size() - 1;
    if (!IsNumberLike(last[c]))
        return std::nullopt;
    // The column's items in the lines above (up to 50 of them), all numbers.
    std::vector<SNumberShape> above;
    std::string sUsual;
    for (size_t r = rows.size() - 1; r-- > 0 && above.size() < 50;) {
        if (rows[r].size() <= c)
            continue;
        const std::string& it = rows[r][c];
        if (!IsNumberLike(it))
            break; // a name above the column, or a text in it
        above.push_back(ShapeOf(it));
        sUsual = it;
    }
    if (above.size() < 2)
        return std::nullopt;
    auto alike = [&](auto field) {
        return std::all_of(above.begin(), above.end(),
                           [&](const SNumberShape& sh) { return field(sh) == field(above[0]); });
    };
    const SNumberShape sh = ShapeOf(last[c]);
    const bool bCut =
        (alike([](const SNumberShape& a) { return a.nLength; }) && sh.nLength < above[0].nLength) ||
        (alike([](const SNumberShape& a) { return a.nDecimals; }) && above[0].nDecimals > 0 &&
         sh.nDecimals < above[0].nDecimals) ||
        (alike([](const SNumberShape& a) { return a.nExponent; }) && above[0].nExponent > 0 &&
         sh.nExponent < above[0].nExponent) ||
        (sh.bOpenEnd &&
         std::none_of(above.begin(), above.end(), [](const SNumberShape& a) { return a.bOpenEnd; }));
    if (!bCut)
        return std::nullopt;
    // The line's number: the line ends before it from the start of the text.
    SCutEnd cut;
    cut.sItem = last[c];
    cut.sUsual = sUsual;
    pFile->Seek(static_cast<int64_t>(nStart), plat::CFile::begin);
    std::vector<char> buf(64 * 1024);
    int64_t nEnds = 0;
    bool bAfterCR = false;
    for (size_t n; (n = pFile->Read(buf.data(), buf.size())) > 0;)
        for (size_t i = 0; i < n; ++i) {
            const char ch = buf[i];
            if (ch == '\r' || (ch == '\n' && !bAfterCR))
                ++nEnds;
            bAfterCR = ch == '\r';
        }
    pFile->Seek(static_cast<int64_t>(nPos), plat::CFile::begin);
    cut.nLine = nEnds + 1;
    return cut;
}

} // namespace

bool CAsciiImpExpHandler::TakeTextBeforeNul(plat::CFile* pFile, int64_t nLine, uint64_t nNulPos, bool bCut,
                                            bool bNoData)
{
    bool bRest = false;
    const int64_t nAfter = LinesAfterNul(pFile, nNulPos, &bRest);
    const long long nAt = static_cast<long long>(nLine);
    if (nAfter == 0 && !bRest) { // NUL bytes and blanks at the end only end the text
        if (bCut && !bNoData)
            InformationMsg("The text ends in NUL bytes that begin inside line %lld, as a write that did not "
                           "finish leaves a file: that line is cut, and it is left out of the import.",
                           nAt);
        if (!bCut || !bNoData)
            return true;
    }
    if (bNoData) {
        InformationMsg("Line %lld holds a NUL byte, which ends the text for the import: there is no data "
                       "before it, and nothing was imported.",
                       nAt);
        return false;
    }
    std::string sLost;
    const std::string sAfter =
        nAfter == 1 ? std::string("the line after it") : "the " + std::to_string(nAfter) + " lines after it";
    if (bCut)
        sLost = nAfter == 0 ? "that line, which the NUL byte cuts, would not be imported"
                            : "that line, which the NUL byte cuts, and " + sAfter + " would not be imported";
    else if (nAfter == 0)
        sLost = "the rest of that line would not be imported";
    else
        sLost = sAfter + " would not be imported";
    return ExclamationMsg("Line %lld holds a NUL byte, which ends the text for the import: %s.\n\nImport the "
                          "lines before it?",
                          nAt, sLost.c_str()) == plat::IDYES;
}

int32_t CAsciiImpExpHandler::DoImport(plat::CFile* pFile, CImportInterface* pTarget,
                                      const CAsciiOptions& options)
{
    return Import(pFile, pTarget, options, false);
}

int32_t CAsciiImpExpHandler::Import(plat::CFile* pFile, CImportInterface* pTarget,
                                    const CAsciiOptions& options, bool bChosen, EDecimalSign answered)
{
    if (!VCHECK(pFile && pTarget, "CAsciiImpExpHandler::DoImport-1"))
        return IMPEXP_FAILED;
    m_LastSigns = SDecimalSignRecord();
    m_LastWider = SWiderLines();
    m_bLookStopped = false;
    const CAsciiOptions oChosen =
        CompletedOptions(options, !bChosen && pTarget->m_nImportMode != IMPORT_FILE, pFile);
    const bool bBlock = oChosen.nLayout == ASCII_BLOCK;
    switch (CTokenizer::KindOfText(pFile)) {
    case CTokenizer::TEXT_UTF16:
        InformationMsg(
            "The text is in UTF-16 encoding, which cannot be imported.\nSave it as UTF-8 or ANSI text "
            "and import it again.");
        return IMPEXP_FAILED;
    case CTokenizer::TEXT_BINARY:
        InformationMsg(
            pTarget->m_nImportMode == IMPORT_FILE
                ? "The file is not a text file: it holds binary data, which cannot be imported as "
                  "ASCII."
                : "The data are not text: they hold binary bytes, which cannot be imported as ASCII.");
        return IMPEXP_FAILED;
    default:
        break;
    }
    const uint64_t nStart = pFile->GetPosition();
    CAsciiOptions o = oChosen;
    if (bBlock && o.anFieldStarts.empty() && !o.bSingleBlanks &&
        !AskBlankReading(pFile, o, pTarget->m_nImportMode == IMPORT_FILE,
                         pTarget->m_nImportMode != IMPORT_PASTE))
        return IMPEXP_FAILED;
    CSize size;
    SSizeNotes notes;
    {
        CHourglass wait("Calculating import size...");
        CalcImportSize(pFile, o, &size, &notes);
    }
    const bool bCorner = notes.bCorner;
    const bool bNoData = int64_t(size.cx) * size.cy == 0;
    if (notes.nNulLine > 0 && !TakeTextBeforeNul(pFile, notes.nNulLine, notes.nNulPos, notes.bCut, bNoData))
        return IMPEXP_FAILED;
    CTokenizer tok(pFile, o.sDelimiters.c_str(), Qualifiers(o).c_str());
    UseFieldStarts(tok, o);
    if (notes.bCut)
        tok.SetEnd(notes.nCutStart); // the record the NUL byte cuts is left out
    tok.Restart(nStart);
    const int64_t nCols = bBlock ? size.cx : o.nNumVars;
    const int64_t nRows = bBlock ? size.cy : o.nNumSamples;
    const int64_t nTableCols = bBlock ? std::min(notes.nTableCols, nCols) : nCols;
    if (bNoData || nCols <= 0 || nRows <= 0) {
        InformationMsg("No data found in ASCII file");
        return IMPEXP_NOTHING;
    }
    // Every cell the text holds takes at least one byte (an item or a delimiter); a table that
    // its bytes cannot fill comes from padding short lines to one very long line, or from a
    // stream size the text does not hold, and is refused before anything is made.
    const uint64_t nEnd = pFile->GetLength();
    const uint64_t nBytes = nEnd > nStart ? nEnd - nStart : 0;
    constexpr int64_t kPaddingAllowance = int64_t(1) << 20;
    if (double(nCols) * double(nRows) > double(nBytes) + double(kPaddingAllowance)) {
        InformationMsg("The text of %llu bytes cannot hold the %lld rows by %lld columns it implies; "
                       "nothing was imported.",
                       static_cast<unsigned long long>(nBytes), static_cast<long long>(nRows),
                       static_cast<long long>(nCols));
        return IMPEXP_FAILED;
    }
    // The decimal sign, asked before the target is (Cancel leaves everything as it was).
    CColumnSigns signs;
    signs.SetConventions(ConventionsOf(o, pFile));
    tok.Restart(nStart);
    // The question of the comma answered the decimal sign of a text read without it.
    const EDecimalSign comma = std::exchange(m_CommaAnswer, EDecimalSign::UNSETTLED);
    const EDecimalSign ifAsked =
        comma != EDecimalSign::UNSETTLED && o.sDelimiters.find(',') == std::string::npos
            ? comma
            : EDecimalSign::UNSETTLED;
    if (!SettleDecimalSign(tok, o, bCorner, answered, signs, pFile->GetFilePath(), ifAsked))
        return IMPEXP_FAILED;
    tok.Restart(nStart);
    if (pTarget->m_nImportMode == IMPORT_FILE) {
        CCellRange data(0, int32_t(nRows - 1), 0, int32_t(nCols - 1), 0, 0), varNames, samNames;
        if (bBlock && o.bVarNames) {
            varNames = data;
            varNames.m_nLastRow = 0;
        }
        if (bBlock && o.bSamNames) {
            samNames = data;
            samNames.m_nLastCol = 0;
        }
        if (!pTarget->CanImport(data, varNames, samNames))
            return IMPEXP_FAILED;
    } else if ((pTarget->m_nImportMode == IMPORT_PASTE || pTarget->m_nImportMode == IMPORT_DROP) && bBlock) {
        // A paste or drop target knows the block from its size; the names find their places by these.
        if (o.bVarNames)
            pTarget->m_VarNamesRange = CCellRange(0, 0, 0, int32_t(nCols - 1), 0, 0);
        if (o.bSamNames)
            pTarget->m_SamNamesRange = CCellRange(0, int32_t(nRows - 1), 0, 0, 0, 0);
    }
    std::vector<std::string> varNames;
    m_LastWider.nTableCols = nTableCols;
    m_LastWider.nExtraCols = nCols - nTableCols;
    pTarget->m_bReaderNamesTexts = true; // NotNumbersText names them
    // The names line is read as names over the columns (not a drop on the names row or column).
    const bool bNamesRead = bBlock && o.bVarNames && pTarget->m_nImportMode != IMPORT_DROP_VARNAMES &&
                            pTarget->m_nImportMode != IMPORT_DROP_SAMNAMES;
    m_LastWider.bNamesOver = bNamesRead && notes.namesFit == ENamesFit::FIT;
    pTarget->InitImport();
    CImportGuard guard(pTarget);
    SCellWriter cells{pTarget, o, bBlock, signs, tok};
    SFlushOnThrow flushOnThrow{cells};
    std::string_view item;
    bool bStopped = false;
    if (bBlock) {
        tok.SkipLines(o.nHeaderLines);
        if (o.bVarNames)
            tok.SkipCommentMark();
        const int32_t nFirstFocus =
            o.bVarNames ? FOCUS_VARNAMES : (o.bSamNames ? FOCUS_SAMNAMES : FOCUS_DATA);
        const int32_t nRowFocus = o.bSamNames ? FOCUS_SAMNAMES : FOCUS_DATA;
        // Text dropped on the names row or column: every item is a name, as it is written.
        const int32_t nDropFocus = pTarget->m_nImportMode == IMPORT_DROP_VARNAMES   ? FOCUS_VARNAMES
                                   : pTarget->m_nImportMode == IMPORT_DROP_SAMNAMES ? FOCUS_SAMNAMES
                                                                                    : FOCUS_DATA;
        pTarget->m_nFocus = nFirstFocus;
        int32_t nCol = 0, nRow = 0, nLastItemRow = -1;
        bool bLineFinished = false, bCornerPending = bCorner;
        bool bRestOfLine = false; // the line holds items past its last column: empty ones, read over
        // The columns past the table's hold the extra items of wider lines, under names that say so.
        auto nameExtraColumns = [&] {
            if (nCols <= nTableCols)
                return;
            varNames.resize(size_t(nTableCols));
            for (int64_t c = nTableCols; c < nCols; ++c) {
                std::string sName = NameOfExtraColumn(c - nTableCols, nCols - nTableCols);
                if (nDropFocus == FOCUS_DATA)
                    pTarget->PutText(0, int32_t(c), sName.c_str());
                varNames.push_back(std::move(sName));
            }
            m_LastWider.bNamed = nDropFocus == FOCUS_DATA;
        };
        int32_t nWiderRow = -1; // the row whose extra items are being noted
        int64_t nEmptyPast = 0; // empty items past the table's columns, counted before another item
        while (!bStopped) {
            const int32_t nNoted = pTarget->m_nFocus;
            int32_t t = 0;
            double dNumber = 0;
            const bool bNumber =
                nNoted == FOCUS_DATA && nDropFocus == FOCUS_DATA && tok.TakeShortNumber(&item, &dNumber, &t);
            if (!bNumber)
                t = tok.GetToken(&item);
            if (bRestOfLine) { // past the table's width
                t &= ~(CTokenizer::TOKEN_ITEM | CTokenizer::TOKEN_QUALIFIED | CTokenizer::TOKEN_TRAILING);
                bRestOfLine = (t & (CTokenizer::TOKEN_EOL | CTokenizer::TOKEN_EOF)) == 0;
            }
            const bool bEOL = (t & CTokenizer::TOKEN_EOL) != 0;
            if (t & (CTokenizer::TOKEN_ITEM | CTokenizer::TOKEN_QUALIFIED)) {
                bLineFinished = false;
                nLastItemRow = nRow;
                switch (pTarget->m_nFocus) {
                case FOCUS_VARNAMES:
                    if (bCornerPending && nCol == 0) {
                        bCornerPending = false;
                    } else {
                        std::string sName = CellText(item);
                        if (nDropFocus == FOCUS_DATA) // a names drop's own names head it
                            pTarget->PutText(nRow, nCol, sName.c_str());
                        varNames.push_back(std::move(sName));
                        ++nCol;
                    }
                    if (nCol >= nCols || bEOL) {
                        nameExtraColumns();
                        bLineFinished = true;
                        bRestOfLine = !bEOL;
                        nCol = 0;
                        nRow = 0;
                        pTarget->m_nFocus = nRowFocus;
                    }
                    break;
                case FOCUS_SAMNAMES:
                    if (nDropFocus == FOCUS_DATA)
                        pTarget->PutText(nRow, nCol, CellText(item).c_str());
                    nCol = 0;
                    if (bEOL) {
                        bLineFinished = true;
                        if (++nRow >= nRows)
                            bStopped = true;
                    } else {
                        pTarget->m_nFocus = FOCUS_DATA;
                    }
                    break;
                default:
                    if (nCol == nTableCols)
                        nEmptyPast = 0;
                    if (nCol >= nTableCols && item.empty()) {
                        ++nEmptyPast; // an extra item only before one that is not empty
                    } else if (nCol >= nTableCols) {
                        // An item past the table's columns: its line is named after the import.
                        if (nWiderRow != nRow) {
                            nWiderRow = nRow;
                            ++m_LastWider.nLines;
                            if (m_LastWider.named.size() < SWiderLines::kNamed)
                                m_LastWider.named.push_back({tok.GetLineCount() + (bEOL ? 0 : 1), 0, {}});
                        }
                        SWiderLines::SLine& line = m_LastWider.named.back();
                        if (m_LastWider.nLines <= int64_t(SWiderLines::kNamed)) {
                            for (; nEmptyPast > 0; --nEmptyPast) {
                                ++line.nExtra;
                                if (line.items.size() < SWiderLines::kItems)
                                    line.items.emplace_back();
                            }
                            ++line.nExtra;
                            if (line.items.size() < SWiderLines::kItems)
                                line.items.push_back(CellText(item));
                        }
                        nEmptyPast = 0;
                    }
                    if (nDropFocus != FOCUS_DATA) {
                        pTarget->m_nFocus = nDropFocus;
                        pTarget->PutText(nRow, nCol, CellText(item).c_str());
                        pTarget->m_nFocus = FOCUS_DATA;
                    } else if (bNumber) {
                        cells.PutShortNumber(nRow, nCol, item, dNumber,
                                             (t & CTokenizer::TOKEN_NOTE_NUMBER) != 0);
                    } else {
                        cells.Put(nRow, nCol, item, QuotedText(t, tok, o));
                    }
                    ++nCol;
                    if (nCol >= nCols || bEOL) {
                        cells.Flush();
                        bLineFinished = true;
                        bRestOfLine = !bEOL;
                        nCol = 0;
                        if (++nRow >= nRows)
                            bStopped = true;
                        else
                            pTarget->m_nFocus = nRowFocus;
                    }
                    break;
                }
            } else if (bEOL && nLastItemRow == nRow && !bLineFinished) {
                cells.Flush();
                nLastItemRow = -1;
                nCol = 0;
                if (nNoted == FOCUS_VARNAMES)
                    nameExtraColumns();
                else
                    ++nRow;
                if (nRow >= nRows)
                    bStopped = true;
                pTarget->m_nFocus = nRowFocus;
            }
            if (!bStopped && (t & CTokenizer::TOKEN_EOF)) {
                cells.Flush();
                InformationMsg("Unexpected end of file while importing ASCII block");
                break;
            }
        }
    } else {
        pTarget->m_nFocus = FOCUS_DATA;
        int32_t nCol = 0, nRow = 0;
        while (!bStopped) {
            int32_t t = 0;
            double dNumber = 0;
            const bool bNumber = tok.TakeShortNumber(&item, &dNumber, &t);
            if (!bNumber)
                t = tok.GetToken(&item);
            if (t & (CTokenizer::TOKEN_ITEM | CTokenizer::TOKEN_QUALIFIED)) {
                if (bNumber)
                    cells.PutShortNumber(nRow, nCol, item, dNumber, (t & CTokenizer::TOKEN_NOTE_NUMBER) != 0);
                else
                    cells.Put(nRow, nCol, item, QuotedText(t, tok, o));
                if (++nCol >= nCols) {
                    nCol = 0;
                    if (++nRow >= nRows)
                        bStopped = true;
                }
            }
            if (!bStopped && (t & CTokenizer::TOKEN_EOF)) {
                cells.Flush();
                InformationMsg("Unexpected end of file while importing ASCII stream");
                break;
            }
        }
    }
    cells.Flush();
    pTarget->m_nFocus = FOCUS_DATA;
    std::vector<CColumnSigns::SDoubt> codesAsNumbers;
    cells.nNotNumbers += cells.codes.Release(pTarget, signs.Sign(), &codesAsNumbers);
    guard.Release();
    pTarget->ExitImport();
    if (bBlock && !notes.bCut && notes.nNulLine == 0)
        if (const std::optional<SCutEnd> cut = CutInLastNumber(pFile, nStart, o))
            InformationMsg(
                "The text ends inside line %lld without a line end, and that line's last item, %s, has "
                "fewer digits than the numbers above it in its column (such as %s), as a write "
                "that did not finish leaves a file: the number may be cut. It was imported as it "
                "stands; check its value.",
                static_cast<long long>(cut->nLine), TextToUtf8(cut->sItem).c_str(),
                TextToUtf8(cut->sUsual).c_str());
    m_LastSigns.doubts = signs.Doubts();
    // A column of codes read as numbers is named for that alone.
    for (CColumnSigns::SDoubt& d : codesAsNumbers) {
        std::erase_if(m_LastSigns.doubts, [&](const CColumnSigns::SDoubt& o) { return o.nCol == d.nCol; });
        m_LastSigns.doubts.push_back(std::move(d));
    }
    std::stable_sort(
        m_LastSigns.doubts.begin(), m_LastSigns.doubts.end(),
        [](const CColumnSigns::SDoubt& a, const CColumnSigns::SDoubt& b) { return a.nCol < b.nCol; });
    // The wider lines are named with the columns whose numbers are in doubt where there are such,
    // else before what became of the items that were not numbers (a remark among them).
    std::string sWider = WiderLinesText(m_LastWider);
    if (const std::string sNames = bNamesRead ? NamesPlaceText(notes, o.bSamNames) : std::string();
        !sNames.empty())
        sWider += (sWider.empty() ? "" : "\n\n") + sNames;
    if (cells.nNotNumbers > 0) {
        std::string sNotNumbers = NotNumbersText(*pTarget, cells.nNotNumbers, bBlock);
        if (!sWider.empty() && m_LastSigns.doubts.empty())
            sNotNumbers = std::exchange(sWider, std::string()) + "\n\n" + sNotNumbers;
        InformationMsg("%s", sNotNumbers.c_str());
    }
    if (cells.nOutOfRange == 1)
        InformationMsg(
            "1 number of the ASCII data is out of range (not finite or beyond the single-precision "
            "limit of 3.4e38) and was replaced with a missing value.");
    else if (cells.nOutOfRange > 1)
        InformationMsg(
            "%lld numbers of the ASCII data are out of range (not finite or beyond the single-precision "
            "limit of 3.4e38) and were replaced with missing values.",
            static_cast<long long>(cells.nOutOfRange));
    m_LastSigns.sign = signs.Sign();
    if (!m_LastSigns.doubts.empty())
        ReportDecimalDoubts(m_LastSigns.doubts, varNames, sWider);
    else if (!sWider.empty())
        InformationMsg("%s", sWider.c_str());
    return IMPEXP_OK;
}

int32_t CAsciiImpExpHandler::ImportFile(const std::string& sFileName, CImportInterface* pTarget, bool bDirect)
{
    try {
        // Only regular files are read (a folder, a pipe or a device is refused before opening).
        std::error_code ec;
        auto status = std::filesystem::status(sFileName, ec);
        if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
            return plat::CFileException::accessDenied;
        plat::CFile file(sFileName, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
        if (bDirect) {
            file.SeekToBegin();
            CAsciiOptions o = Delimited(m_ImportFileOptions);
            if (!SettleComma(&file, o))
                return IMPEXP_FAILED;
            int32_t r = DoImport(&file, pTarget, o);
            return r == IMPEXP_OK ? IMPEXP_OK : IMPEXP_FAILED;
        }
        for (int nAttempt = 0;; ++nAttempt) {
            file.SeekToBegin();
            if (!ChooseImport(&file, m_ImportFileOptions, nAttempt))
                return IMPEXP_NOTHING;
            file.SeekToBegin();
            int32_t r = DoImport(&file, pTarget, m_ImportFileOptions);
            if (r == IMPEXP_OK || r == IMPEXP_FAILED)
                return r;
        }
    } catch (const CInternErrException&) {
        throw;
    } catch (const std::exception& e) {
        return ImpExpCodeFromException(e);
    }
}

int32_t CAsciiImpExpHandler::DoImportFile(const std::string& sFileName, CImportInterface* pTarget)
{
    m_sProposedDocTitle.clear();
    return ImportFile(sFileName, pTarget, false);
}

int32_t CAsciiImpExpHandler::ImportFileDirect(const std::string& sFileName, CImportInterface* pTarget,
                                              int32_t nSamNames, int32_t nVarNames)
{
    if (nSamNames == 1)
        m_ImportFileOptions.bSamNames = true;
    if (nVarNames == 1)
        m_ImportFileOptions.bVarNames = true;
    return ImportFile(sFileName, pTarget, true);
}

bool CAsciiImpExpHandler::ChooseImport(plat::CFile* pFile, CAsciiOptions& record, int nAttempt)
{
    std::optional<CAsciiOptions> proposal;
    if (nAttempt == 0) {
        proposal = ProposeAsciiImportOptions(pFile, Delimited(record)); // the places are the text's
        if (!SettleComma(pFile, *proposal))
            return false;
    }
    return GetChooser().ChooseImportOptions(record, nAttempt, proposal ? &*proposal : nullptr);
}

bool CAsciiImpExpHandler::ChoosePasteOptions(plat::CFile* pFile, CSize* pSize)
{
    m_bPasteChosen = false;
    m_PasteSingle.reset();
    m_PasteSign = EDecimalSign::UNSETTLED;
    m_CommaAnswer = EDecimalSign::UNSETTLED;
    if (!pFile || !pSize)
        return true;
    const uint64_t nStart = pFile->GetPosition();
    // Sized as the paste reads after the dialog: with the delimiters it shows.
    auto sizeWith = [&](const CAsciiOptions& o) { return SizeAt(pFile, nStart, o); };
    auto cells = [](CSize s) { return int64_t(s.cx) * s.cy; };
    // A single value (by the record and by what a look at the text proposes) pastes as it is; so
    // does a value that only its decimal comma splits, read as the look reads it ("85,3").
    const int64_t nPlain = std::max(cells(*pSize), cells(sizeWith(Delimited(m_ImportClipOptions))));
    if (nPlain <= 2) {
        pFile->Seek(int64_t(nStart), plat::CFile::begin);
        const CAsciiOptions proposal = ProposeAsciiImportOptions(pFile, Delimited(m_ImportClipOptions));
        const CSize proposed = sizeWith(proposal);
        if (cells(proposed) <= 1 && nPlain > 1) {
            pFile->Seek(int64_t(nStart), plat::CFile::begin);
            if (!AskPasteSign(pFile, proposal, true))
                return false;
            m_PasteSingle = proposal;
            *pSize = proposed;
            return true;
        }
        if (cells(proposed) <= 1 && nPlain <= 1) {
            pFile->Seek(int64_t(nStart), plat::CFile::begin);
            return AskPasteSign(pFile, DropDefaults(pFile), true);
        }
    }
    for (int nAttempt = 0;; ++nAttempt) {
        pFile->Seek(int64_t(nStart), plat::CFile::begin);
        if (!ChooseImport(pFile, m_ImportClipOptions, nAttempt))
            return false;
        const CSize size = sizeWith(m_ImportClipOptions);
        const CAsciiOptions& o = m_ImportClipOptions;
        const int64_t nCols = o.nLayout == ASCII_BLOCK ? size.cx : o.nNumVars;
        const int64_t nRows = o.nLayout == ASCII_BLOCK ? size.cy : o.nNumSamples;
        if (cells(size) > 0 && nCols > 0 && nRows > 0) {
            pFile->Seek(int64_t(nStart), plat::CFile::begin);
            if (!AskPasteSign(pFile, m_ImportClipOptions, true))
                return false;
            pSize->cx = int32_t(std::min<int64_t>(nCols, INT32_MAX));
            pSize->cy = int32_t(std::min<int64_t>(nRows, INT32_MAX));
            m_bPasteChosen = true;
            return true;
        }
        InformationMsg("No data found in the pasted text");
    }
}

int32_t CAsciiImpExpHandler::DoImportClipboard(plat::CFile* pFile, CImportInterface* pTarget)
{
    const bool bPaste = pTarget && pTarget->m_nImportMode == IMPORT_PASTE;
    const bool bChosen = m_bPasteChosen && bPaste;
    std::optional<CAsciiOptions> single;
    std::swap(single, m_PasteSingle);
    m_bPasteChosen = false;
    // The sign ChoosePasteOptions asked, for the paste it prepared, and PrepareDrop for a drop.
    const EDecimalSign answered = std::exchange(m_PasteSign, EDecimalSign::UNSETTLED);
    const EDecimalSign dropSign = std::exchange(m_DropSign, EDecimalSign::UNSETTLED);
    const bool bDropPrepared = std::exchange(m_bDropPrepared, false);
    const bool bWithoutComma = std::exchange(m_bDropWithoutComma, false) && bDropPrepared && !bPaste;
    const EDecimalSign sign = bPaste ? answered : bDropPrepared ? dropSign : EDecimalSign::UNSETTLED;
    if (single && bPaste)
        return Import(pFile, pTarget, *single, true, sign);
    if (bChosen)
        return Import(pFile, pTarget, m_ImportClipOptions, true, sign);
    // A drop reads as the look proposes, as it was sized (without the comma where it was answered
    // the decimal sign); on the names row or column its values are the names.
    CAsciiOptions o = DropDefaults(pFile);
    if (bWithoutComma)
        o.sDelimiters = WithoutComma(o.sDelimiters);
    return Import(pFile, pTarget, o, true, sign);
}

bool CAsciiImpExpHandler::PrepareDrop(plat::CFile* pFile, CSize* pSize)
{
    m_DropSign = EDecimalSign::UNSETTLED;
    m_bDropPrepared = m_bDropWithoutComma = false;
    if (!pFile || CTokenizer::KindOfText(pFile) != CTokenizer::TEXT_PLAIN)
        return true; // the import names what the data are
    // All keep the file's position.
    CAsciiOptions o = DropDefaults(pFile);
    const bool bComma = o.sDelimiters.find(',') != std::string::npos;
    if (!SettleComma(pFile, o))
        return false;
    m_bDropWithoutComma = bComma && o.sDelimiters.find(',') == std::string::npos;
    if (m_bDropWithoutComma && pSize)
        *pSize = SizeAt(pFile, pFile->GetPosition(), o);
    const bool bTaken = AskPasteSign(pFile, o, true);
    m_DropSign = std::exchange(m_PasteSign, EDecimalSign::UNSETTLED);
    m_bDropPrepared = bTaken;
    return bTaken;
}

EDecimalSign CAsciiImpExpHandler::Desktop() const
{
    return m_DesktopSign ? *m_DesktopSign : AsciiDesktopDecimalSign();
}

bool CAsciiImpExpHandler::SettleComma(plat::CFile* pFile, CAsciiOptions& o)
{
    m_CommaAnswer = EDecimalSign::UNSETTLED;
    const SCommaPairs pairs = LookAtCommaPairs(pFile, o);
    if (pairs.reading == ECommaReading::DELIMITER)
        return true;
    if (pairs.reading == ECommaReading::EITHER && pairs.bGrouped) {
        // One column is read with the point (the comma between thousands), two with the comma
        // a delimiter.
        const EDecimalSign columns = AskGroupedReading(pairs.examples, pairs.why);
        if (columns == EDecimalSign::UNSETTLED)
            return false;
        m_CommaAnswer = EDecimalSign::POINT;
        if (columns == EDecimalSign::POINT)
            o.sDelimiters = WithoutComma(o.sDelimiters);
        return true;
    }
    if (pairs.reading == ECommaReading::EITHER) {
        m_CommaAnswer = AskCommaReading(pairs.examples, Desktop(), pairs.bIndex);
        if (m_CommaAnswer == EDecimalSign::UNSETTLED)
            return false;
        if (m_CommaAnswer == EDecimalSign::POINT)
            return true;
    }
    o.sDelimiters = WithoutComma(o.sDelimiters);
    return true;
}

CColumnSigns::SConventions CAsciiImpExpHandler::ConventionsOf(const CAsciiOptions& o,
                                                              plat::CFile* pFile) const
{
    CColumnSigns::SConventions c;
    // The delimiter the writer chose: semicolons or commas that the text's start holds, where they
    // are delimiters (semicolons first: a comma beside them is a decimal sign).
    const bool bSemicolon = o.sDelimiters.find(';') != std::string::npos;
    const bool bComma = o.sDelimiters.find(',') != std::string::npos;
    if (bSemicolon || bComma) {
        const uint64_t nPos = pFile->GetPosition();
        char buf[64 * 1024];
        const size_t n = pFile->Read(buf, sizeof buf);
        pFile->Seek(int64_t(nPos), plat::CFile::begin);
        const std::string_view start(buf, n);
        using D = CColumnSigns::EDelimiter;
        if (bSemicolon && start.find(';') != std::string_view::npos)
            c.delimiter = D::SEMICOLON;
        else if (bComma && start.find(',') != std::string_view::npos)
            c.delimiter = D::COMMA;
    }
    c.desktop = Desktop();
    return c;
}

bool CAsciiImpExpHandler::SettleDecimalSign(CTokenizer& tok, const CAsciiOptions& o, bool bCorner,
                                            EDecimalSign answered, CColumnSigns& signs,
                                            const std::string& sSource, EDecimalSign ifAsked)
{
    std::vector<std::string> lookNames;
    m_bLookStopped =
        !LookAtDecimalSigns(tok, o, o.nLayout == ASCII_BLOCK, bCorner, signs, &lookNames, sSource);
    m_LastSigns = SDecimalSignRecord();
    if (m_bLookStopped)
        return false;
    m_LastSigns.decision = signs.Decision();
    if (answered == EDecimalSign::UNSETTLED && signs.Decision().bAsk) {
        answered = ifAsked != EDecimalSign::UNSETTLED ? ifAsked : AskDecimalSign(signs.Decision(), lookNames);
        m_LastSigns.bAsked = true;
        if (answered == EDecimalSign::UNSETTLED)
            return false;
    }
    if (answered != EDecimalSign::UNSETTLED) {
        m_LastSigns.bAsked = true;
        m_LastSigns.answer = answered;
        signs.Take(answered);
    }
    return true;
}

bool CAsciiImpExpHandler::AskPasteSign(plat::CFile* pFile, const CAsciiOptions& options, bool bChosen)
{
    m_PasteSign = EDecimalSign::UNSETTLED;
    const uint64_t nStart = pFile->GetPosition();
    const CAsciiOptions o = CompletedOptions(options, !bChosen, pFile);
    CSize size;
    SSizeNotes notes;
    CalcImportSize(pFile, o, &size, &notes);
    CColumnSigns signs;
    pFile->Seek(int64_t(nStart), plat::CFile::begin);
    signs.SetConventions(ConventionsOf(o, pFile));
    std::vector<std::string> names;
    bool bLooked = true;
    {
        CTokenizer tok(pFile, o.sDelimiters.c_str(), Qualifiers(o).c_str());
        UseFieldStarts(tok, o);
        if (notes.bCut)
            tok.SetEnd(notes.nCutStart);
        tok.Restart(nStart);
        bLooked = LookAtDecimalSigns(tok, o, o.nLayout == ASCII_BLOCK, notes.bCorner, signs, &names,
                                     pFile->GetFilePath());
    }
    pFile->Seek(int64_t(nStart), plat::CFile::begin);
    m_bLookStopped = !bLooked;
    if (m_bLookStopped) {
        m_LastSigns = SDecimalSignRecord();
        return false;
    }
    if (!signs.Decision().bAsk)
        return true;
    // The question of the comma answered the decimal sign of a text read without it.
    const bool bAnswered =
        m_CommaAnswer != EDecimalSign::UNSETTLED && o.sDelimiters.find(',') == std::string::npos;
    m_PasteSign = bAnswered ? m_CommaAnswer : AskDecimalSign(signs.Decision(), names);
    if (m_PasteSign != EDecimalSign::UNSETTLED)
        return true;
    m_LastSigns = SDecimalSignRecord();
    m_LastSigns.decision = signs.Decision();
    m_LastSigns.bAsked = true;
    return false;
}

int32_t CAsciiImpExpHandler::DoExportFile(const std::string& sFileName, CRawData* pDoc,
                                          CExportInterface* pSink)
{
    if (!VCHECK(pDoc && pSink, "CAsciiImpExpHandler::DoExportFile-1"))
        return IMPEXP_FAILED;
    std::string sSamSet, sVarSet;
    std::optional<CRawDataScopeInfo> ownScope;
    CScopeInfo* pScope = m_pExportScope;
    if (!pScope)
        pScope = &ownScope.emplace(pDoc);
    if (!GetChooser().ChooseExportOptions(m_ExportFileOptions, *pScope, sSamSet, sVarSet))
        return IMPEXP_NOTHING;
    // The sets by name through the scope that offered them (its lists may hold the selection).
    const CSet* pSams = pScope->GetSamSet(sSamSet);
    const CSet* pVars = pScope->GetVarSet(sVarSet);
    if (!VCHECK(pSams && pVars, "CAsciiImpExpHandler::DoExportFile-2"))
        return IMPEXP_FAILED;
    try {
        plat::CSafeSave save(sFileName, false, plat::ELinkTarget::writeThrough);
        std::unique_ptr<plat::CFile> redirected;
        CExportGuard guard(pSink); // ends the export before the new file is dropped
        if (pSink->InitExport(&ExportWriteFile(save, redirected), "", pSams->GetSize(), pVars->GetSize(),
                              0) != 0)
            return IMPEXP_FAILED;
        CImpExpHandler::ExportCrossSet(*pDoc, *pSams, *pVars, pSink);
        pSink->ExitExport();
        save.Commit();
        return IMPEXP_OK;
    } catch (const plat::CFileException& e) {
        ShowExportFailure("ASCII", sFileName, FileFailureReason(e));
        return IMPEXP_FAILED;
    } catch (const CInternErrException&) {
        throw;
    } catch (const std::exception&) {
        return IMPEXP_GENERAL;
    }
}

// --- the writer ----------------------------------------------------------------------------------

namespace {

/// The shortest text that reads back as the same float (to_chars' shortest form: "0.73", "12.7",
/// "1e+20"), written into buf (64 bytes at least): its length; 0 for a value that is not finite.
size_t ShortestFloatText(float value, char* buf, size_t nSize)
{
    if (!std::isfinite(value))
        return 0;
    const auto r = std::to_chars(buf, buf + nSize, value);
    if (r.ec != std::errc())
        return 0;
    size_t n = size_t(r.ptr - buf);
    // A number of a grouped integer's shape («1.234») gets a fourth decimal («1.2340»), which reads
    // as the same float: no reader takes it for 1234 with a point between thousands.
    if (IsGroupedPointShape(std::string_view(buf, n)) && n < nSize)
        buf[n++] = '0';
    return n;
}

/// ShortestFloatText as a string; a value that is not finite in to_chars' words ("inf", "nan").
std::string ShortestFloatText(float value)
{
    char buf[64];
    if (const size_t n = ShortestFloatText(value, buf, sizeof buf))
        return std::string(buf, n);
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

} // namespace

CAsciiExpInterface::CAsciiExpInterface(int32_t nMethod, const char* sName, const CAsciiOptions* pOptions)
    : CExportInterface(nMethod, sName), m_pOptions(pOptions)
{
    VCHECK(pOptions != nullptr, "CAsciiExpInterface::CAsciiExpInterface-1");
}

bool CAsciiExpInterface::Started(const char* sTag) const
{
    return VCHECK_EXPR(m_bExportStarted && m_pOptions, "m_bExportStarted", sTag);
}

int32_t CAsciiExpInterface::InitExport(plat::CFile* ApFile, const char* sSourceID, int32_t nRows,
                                       int32_t nCols, int32_t nKind)
{
    m_nLineLen = 0;
    m_nLastRow = 0;
    m_sOut.clear();
    char c = m_pOptions && !m_pOptions->sDelimiters.empty() ? m_pOptions->sDelimiters[0] : ',';
    m_sSeparator = c == '\n' ? std::string("\r\n") : std::string(1, c);
    return CExportInterface::InitExport(ApFile, sSourceID, nRows, nCols, nKind);
}

void CAsciiExpInterface::ExitExport()
{
    if (!Started("CAsciiExpInterface::ExitExport-1"))
        return;
    if (m_pOptions->nLayout == ASCII_BLOCK)
        m_sOut += "\r\n";
    if (!m_sOut.empty() && m_pFile)
        m_pFile->Write(m_sOut.data(), m_sOut.size());
    m_sOut.clear();
    CExportInterface::ExitExport();
}

std::string CAsciiExpInterface::Piece(const std::string& sItem, char cQualifier) const
{
    std::string s = m_sSeparator;
    if (cQualifier) {
        s += cQualifier;
        for (char ch : sItem) {
            s += ch;
            if (ch == cQualifier)
                s += ch;
        }
        s += cQualifier;
    } else {
        bool bBad = sItem.find_first_of("\r\n") != std::string::npos ||
                    sItem.find_first_of(m_sSeparator) != std::string::npos;
        if (bBad)
            throw CExtFileException(IMPEXP_TEXT_NOT_WRITABLE,
                                    m_pFile ? m_pFile->GetFilePath() : std::string());
        s += sItem;
    }
    return s;
}

void CAsciiExpInterface::PlaceCell(int32_t nRow, int32_t nCol, std::string sPiece)
{
    if (m_pOptions->nLayout == ASCII_BLOCK) {
        if (m_nLastRow < nRow)
            WriteString("\r\n");
        if (!m_pOptions->bSamNames && nCol == 0)
            sPiece.erase(0, m_sSeparator.size());
    } else if (nRow == 0 && nCol == 0) {
        sPiece.erase(0, m_sSeparator.size());
    }
    m_nLastRow = nRow;
    WriteString(sPiece);
}

void CAsciiExpInterface::PutValue(int32_t nRow, int32_t nCol, double dValue)
{
    if (!Started("CAsciiExpInterface::PutValue-1"))
        return;
    if (IsMiss(dValue)) {
        PutMissing(nRow, nCol);
        return;
    }
    const float f = static_cast<float>(dValue);
    const char q = m_pOptions->cNumQualifier;
    char buf[64];
    const size_t n = m_pOptions->nLayout == ASCII_BLOCK ? ShortestFloatText(f, buf, sizeof buf) : 0;
    const std::string_view text(buf, n);
    // A number in block layout straight into the buffer, as PlaceCell places its piece, unless the
    // qualifier or the separator occurs in it.
    const bool bPlain = n > 0 && std::none_of(text.begin(), text.end(), [&](char ch) {
                            if (q)
                                return ch == q;
                            for (char sep : m_sSeparator)
                                if (ch == sep)
                                    return true;
                            return false;
                        });
    if (bPlain) {
        if (m_nLastRow < nRow)
            WriteString("\r\n");
        m_nLastRow = nRow;
        if (m_pOptions->bSamNames || nCol != 0)
            m_sOut += m_sSeparator;
        if (q)
            m_sOut += q;
        m_sOut.append(text);
        if (q)
            m_sOut += q;
        if (m_sOut.size() >= 64 * 1024) {
            m_pFile->Write(m_sOut.data(), m_sOut.size());
            m_sOut.clear();
        }
        return;
    }
    PlaceCell(nRow, nCol, Piece(ShortestFloatText(f), q));
}

void CAsciiExpInterface::PutValueRun(int32_t nRow, int32_t nCol, const double* pValues, int32_t n)
{
    // Straight into the buffer only where no character of a number can be the separator or the
    // qualifier: then every number that has a text goes as PutValue places it.
    constexpr std::string_view kNumberChars = "0123456789+-.e";
    const char q = m_pOptions ? m_pOptions->cNumQualifier : 0;
    if (!m_bExportStarted || !m_pOptions || m_pOptions->nLayout != ASCII_BLOCK || n <= 0 ||
        m_sSeparator.size() > 2 || m_sSeparator.find_first_of(kNumberChars) != std::string::npos ||
        (q && kNumberChars.find(q) != std::string_view::npos)) {
        CExportInterface::PutValueRun(nRow, nCol, pValues, n);
        return;
    }
    if (m_nLastRow < nRow)
        WriteString("\r\n");
    m_nLastRow = nRow;
    for (int32_t k = 0; k < n; ++k) {
        const double v = pValues[k];
        if (IsMiss(v)) {
            PutMissing(nRow, nCol + k);
            continue;
        }
        const size_t nOld = m_sOut.size();
        m_sOut.resize(nOld + 72);
        char* p = m_sOut.data() + nOld;
        if (m_pOptions->bSamNames || nCol + k != 0)
            for (char ch : m_sSeparator)
                *p++ = ch;
        if (q)
            *p++ = q;
        const size_t nText = ShortestFloatText(static_cast<float>(v), p, 64);
        if (nText == 0) { // a value that has no such text
            m_sOut.resize(nOld);
            PutValue(nRow, nCol + k, v);
            continue;
        }
        p += nText;
        if (q)
            *p++ = q;
        m_sOut.resize(size_t(p - m_sOut.data()));
        if (m_sOut.size() >= 64 * 1024) {
            m_pFile->Write(m_sOut.data(), m_sOut.size());
            m_sOut.clear();
        }
    }
}

void CAsciiExpInterface::PutText(int32_t nRow, int32_t nCol, const char* sText)
{
    if (!Started("CAsciiExpInterface::PutText-1") ||
        !VCHECK(sText != nullptr, "CAsciiExpInterface::PutText-2"))
        return;
    PlaceCell(nRow, nCol, Piece(sText, m_pOptions->cNameQualifier));
}

void CAsciiExpInterface::PutMissing(int32_t nRow, int32_t nCol)
{
    if (!Started("CAsciiExpInterface::PutMissing-1"))
        return;
    PlaceCell(nRow, nCol, Piece(m_pOptions->sMissing, m_pOptions->cNumQualifier));
}

void CAsciiExpInterface::PutVarProps(int32_t, const CVarProps&)
{
    Started("CAsciiExpInterface::PutVarProps-1");
}

void CAsciiExpInterface::PutSamProps(int32_t, const CSamProps&)
{
    Started("CAsciiExpInterface::PutSamProps-1");
}

void CAsciiExpInterface::PutInstrumentInfo(const CInstrumentInfo&)
{
    Started("CAsciiExpInterface::PutInstrumentInfo-1");
}

void CAsciiExpInterface::PutSets(const CSetList&)
{
    Started("CAsciiExpInterface::PutSets-1");
}

void CAsciiExpInterface::PutVarName(int32_t nCol, const CName& name)
{
    if (!Started("CAsciiExpInterface::PutVarName-1"))
        return;
    if (m_pOptions->nLayout != ASCII_BLOCK || !m_pOptions->bVarNames)
        return;
    // With sample names the line begins with an empty field above them, as on the clipboard, so
    // that each name stands above its column.
    std::string s = Piece(name.GetName(), m_pOptions->cNameQualifier);
    if (m_nMethod == emFileExport && nCol == 0 && !m_pOptions->bSamNames)
        s.erase(0, m_sSeparator.size());
    WriteString(s);
    if (nCol == m_nCols - 1)
        m_nLastRow = -1;
}

void CAsciiExpInterface::PutSamName(int32_t nRow, const CName& name)
{
    if (!Started("CAsciiExpInterface::PutSamName-1"))
        return;
    if (m_pOptions->nLayout != ASCII_BLOCK || !m_pOptions->bSamNames)
        return;
    m_nLastRow = nRow;
    std::string s = Piece(name.GetName(), m_pOptions->cNameQualifier);
    s.erase(0, m_sSeparator.size());
    if (m_pOptions->bVarNames || nRow >= 1)
        WriteString("\r\n");
    WriteString(s);
}

void CAsciiExpInterface::WriteString(const std::string& s)
{
    if (m_pOptions->nLayout == ASCII_STREAM) {
        size_t nLen = s.size();
        size_t lf = s.find('\n');
        if (lf != std::string::npos) {
            m_nLineLen = 0;
            nLen = s.size() - lf - 1;
        }
        if (nLen + size_t(m_nLineLen) < 81) {
            m_nLineLen += int32_t(nLen);
        } else {
            m_sOut += "\r\n";
            m_nLineLen = int32_t(nLen);
        }
    }
    m_sOut += s;
    if (m_sOut.size() >= 64 * 1024) {
        m_pFile->Write(m_sOut.data(), m_sOut.size());
        m_sOut.clear();
    }
}

std::string NameOfExtraColumn(int64_t k, int64_t n)
{
    return n == 1 ? std::string("Extra item") : "Extra item " + std::to_string(k + 1);
}

std::unique_ptr<CImpExpHandler> NewAsciiHandler()
{
    return std::make_unique<CAsciiImpExpHandler>();
}
