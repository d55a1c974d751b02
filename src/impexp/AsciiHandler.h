#pragma once
// Delimited text ("Ascii"): file import, clipboard text paste, file export of a sample set by a
// variable set, the command-line import, and the writer of clipboard copies as text.
//
// Each table entry holds its own handler object with four option records (file import, clipboard
// import, file export, clipboard export); the chooser (the dialogs) edits the file records.
//
// A value item must read whole as a number (ReadNumberItem: «1.5e3» is 1500, «−2» and «0.15D+01»
// are numbers; «12abc» is none); an item equal to the missing-value text or empty is a blank cell,
// and so is a number beyond single precision or an infinity («1e50», «Inf»), which are counted and
// reported once; any other item is a text cell in block layout and a blank cell in stream layout.
// Items that were not numbers are counted and reported once, with what the target made of them
// (category levels or missing values).
//
// The decimal sign: a text has one. A look at the first MiB of the text decides it (CColumnSigns)
// from the items of its number columns that settle it, and every number reads by it (the other
// mark only groups: «1,234» is 1234 under the point, «0,25» no number). Where the text leaves the
// sign open, the import asks once, on every road (file import with its dialog or from the command
// line, a paste with its dialog or of a single value, a drop), before anything is changed: the
// question names the columns whose numbers read otherwise by each sign, its default is the sign the
// text's evidence favours (or, where it shows none, its writer's conventions and the desktop's), and
// Cancel imports nothing.
// What the reading finds against the sign is named after the import. A comma inside a qualified
// item is no delimiter and may be the decimal sign.
//
// The look that reads on past the text's first MiB for its decimal sign is a read the user may
// stop: the hooks' outside wait shows a box naming the file with Stop (the other windows hold
// their input, so that no key pressed meanwhile answers the question after it); Stop imports
// nothing (LastLookStopped).
//
// A NUL byte ends the text, and the record it cuts is left out: when text follows it, the user is
// asked whether to import the lines before it; a record cut by NUL bytes that fill the text's end
// (an unfinished write) is named.
// The table is as wide as most of its data lines, a last field left empty counting alike on the
// names line and the data lines: with both name flags and a names line one item longer than those
// lines, its first item (the corner above the sample names) is dropped; on a tie of widths the one
// the names line fits wins; a names line that fits no width makes the table as wide as itself, and
// the box after the import says so, as it does where the names fit two widths. A line wider than
// the table (a value typed with the delimiter in it, a remark in a cell past the table) moves no
// name: its items past the table's columns go to columns of their own after them, named "Extra
// item", and the line is named after the import.
//
// A text whose every line is two whole numbers around one comma ("1,5", "2,25") is one column of
// decimals or two columns of whole numbers, and one whose every line is a number grouped once by a
// comma before its decimal point ("1,293.15") one column of such numbers or an index beside its
// values: the roads ask which before they read (SettleComma).
//
// A tab separates items too, except inside the fields of a text that a comma, a semicolon or a
// character of the options separates (TabSeparatesItems).

#include "impexp/AsciiOptions.h"
#include "impexp/ColumnSigns.h"
#include "impexp/ImpExpHandler.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CSystem;
class CTokenizer;

/// The data lines of a block import that are wider than the table proper (than most of its lines
/// and its names line): their items past its columns go to columns of their own after them.
struct SWiderLines {
    struct SLine {
        int64_t nLine = 0;              ///< from 1 in the text read (header lines counted)
        int64_t nExtra = 0;             ///< its items past the table's columns
        std::vector<std::string> items; ///< the first kItems of them
    };
    static constexpr size_t kNamed = 5, kItems = 3;
    int64_t nLines = 0;       ///< the lines wider than the table
    int64_t nTableCols = 0;   ///< the table's columns
    int64_t nExtraCols = 0;   ///< the columns of extra items after them
    bool bNamed = false;      ///< those columns are named (NameOfExtraColumn)
    bool bNamesOver = false;  ///< a names line fits the table: every name stands over its own values
    std::vector<SLine> named; ///< the first kNamed of the lines
};

/// The variable name of the column k (from 0) of n columns of extra items: "Extra item", or
/// "Extra item 1" ... "Extra item n".
std::string NameOfExtraColumn(int64_t k, int64_t n);

/// The buttons of the question of the decimal sign (the first answers IDYES, the second IDNO).
inline constexpr const char* kDecimalPointLabel = "Decimal &point";
inline constexpr const char* kDecimalCommaLabel = "Decimal co&mma"; // Alt+C is Cancel's
/// The buttons of the question of lines of one number grouped by a comma («1,293.15»): one column
/// (the comma between thousands, IDYES) or two (the comma a delimiter, IDNO).
inline constexpr const char* kOneColumnLabel = "&One column";
inline constexpr const char* kTwoColumnsLabel = "&Two columns";

class CAsciiImpExpHandler : public CImpExpHandler {
public:
    CAsciiImpExpHandler();

    /// CF_TEXT when the data object offers it.
    bool CanPaste(const COleDataObject* pData, CLIPFORMAT* pFormat) override;
    void InsertClipboardFormats(COleDataSource* pSource) override;
    /// The size the paste or drop will fill: columns and rows of the text read with the import
    /// proposal (DropDefaults; a paste that offers its dialog sizes again); false
    /// for data that are not text.
    bool GetClipboardSize(plat::CFile* pFile, CSize* pSize) override;
    int32_t GetClipboardOrientation(plat::CFile*) override { return 0; }
    /// A CAsciiExpInterface on the file export record (emFileExport) or, for CF_TEXT, the
    /// clipboard export record; null for another clipboard format ("CAsciiImpExpHandler::
    /// GetExportInterface-1" when a clipboard request names no format).
    std::unique_ptr<CExportInterface> GetExportInterface(int32_t AiMethod,
                                                         const FORMATETC* pFormatEtc) override;
    /// The interactive file import: the chooser edits the file import record, shown with what a
    /// look at the file tells (ProposeAsciiImportOptions); a file without data shows it again as
    /// the user left it. 0, 3000 (cancelled), 3001 (refused, told, or the question of the decimal
    /// sign cancelled) or a file error's cause.
    int32_t DoImportFile(const std::string& sFileName, CImportInterface* pTarget) override;
    /// A paste of more than one cell offers the import dialog on the clipboard import record with
    /// what a look at the text tells, and gives the size of the text read with what the user
    /// chose: the delimiters the dialog shows and the tab, a blank only when "Space" is ticked. A
    /// single value pastes as it is (one that only a decimal comma splits, "85,3", as the look reads
    /// it). The decimal sign is asked here where the text leaves it open. False when cancelled
    /// (the dialog or the question).
    bool ChoosePasteOptions(plat::CFile* pFile, CSize* pSize) override;
    /// Pastes clipboard text: with the clipboard import record and its own delimiters after
    /// ChoosePasteOptions offered the dialog, else (a single value, a drop) with what a look at
    /// the text proposes (DropDefaults); a paste by the sign ChoosePasteOptions
    /// asked, a drop asks it itself (3001 for Cancel).
    int32_t DoImportClipboard(plat::CFile* pFile, CImportInterface* pTarget) override;
    /// The chooser edits the file export record and names the sets; the file is written through
    /// a safe save (the old file stays until the new one is complete). 0, 3000 (cancelled), 3001
    /// (a failure the user was told of) or 3002.
    int32_t DoExportFile(const std::string& sFileName, CRawData* pDoc, CExportInterface* pSink) override;
    const char* GetClassName() const override { return "CAsciiImpExpHandler"; }

    /// The command-line import: a flag of 1 switches the record's name flag on, other values
    /// leave it. 0, or 3001 when nothing was imported (a file without data included: the
    /// command-line import then ends).
    virtual int32_t ImportFileDirect(const std::string& sFileName, CImportInterface* pTarget,
                                     int32_t nSamNames, int32_t nVarNames);

    /// The import proper from the file's current position.
    int32_t DoImport(plat::CFile* pFile, CImportInterface* pTarget, const CAsciiOptions& options);
    /// How the names line of a block import lies over the table's columns: there is none; it
    /// fits them (as long as the table, or one longer with a corner above the sample names); it
    /// fits two widths of the lines, with a corner and without one, and the text does not tell
    /// which; it fits with a corner over lines that end in an empty field, or without one over the
    /// value columns with the last of them empty (R's layout of a wholly missing last column), and
    /// the text does not tell which; it fits no width of the lines (the names stand over the first
    /// columns in order).
    enum class ENamesFit { NONE, FIT, AMBIGUOUS, AMBIGUOUS_EMPTY_LAST, OFF };
    /// What the size pass found besides the size.
    struct SSizeNotes {
        bool bCorner = false; ///< the names line carries a corner item to drop
        /// Block layout: the columns of the table proper, which most data lines and the names line
        /// fit; the columns past them hold the extra items of wider lines.
        int64_t nTableCols = 0;
        ENamesFit namesFit = ENamesFit::NONE;
        int64_t nNames = 0;     ///< the names line's items up to its last name (the corner left out)
        int64_t nUsualCols = 0; ///< the columns most data lines fill
        int64_t nNulLine = 0;   ///< the line (from 1) of a NUL byte that ended the text, 0 for none
        uint64_t nNulPos = 0;   ///< its file position
        /// The NUL byte cut a record that holds items before it: that record is not counted, and
        /// the import ends where it starts (nCutStart).
        bool bCut = false;
        uint64_t nCutStart = 0;
    };
    /// The size of the text from the file's current position (columns, rows). With bVarNames in
    /// block layout a "# " before the names line (numpy's comment mark) is not read. In block
    /// layout the table is as wide as most of its data lines, the names line fitting it with or
    /// without a corner above the sample names (a last field left empty counting alike on both; on
    /// a tie of widths the one the names line fits), or as its names line where it fits none, with
    /// a column more for each item by which the widest line is wider. Columns that no line fills and
    /// no name heads are none.
    void CalcImportSize(plat::CFile* pFile, const CAsciiOptions& options, CSize* pSize,
                        SSizeNotes* pNotes = nullptr);

    /// Replaces the missing-value texts of the import and export records (empty texts are ignored).
    void SetMissingValueReps(const std::string& sImport, const std::string& sExport);
    /// The same with the system record's texts for "AsciiImport" and "AsciiExport".
    void UseSystemMissingValueReps(const CSystem& system);
    /// The dialogs' stand-in (not owned; null: the installed chooser, else the direct one).
    void SetChooser(CAsciiOptionsChooser* pChooser) { m_pChooser = pChooser; }
    CAsciiOptionsChooser& GetChooser();

    /// The import records' defaults (the missing-value text of the system record included).
    const CAsciiOptions& GetImportDefaults() const { return m_ImportDefaults; }
    /// The options a drop or a paste without its dialog reads the text at the file's current
    /// position (kept) with: what a look at it proposes from the import defaults
    /// (ProposeAsciiImportOptions: header lines, delimiters, qualifier, names, missing text, the
    /// blanks' reading), as the dialog would show them (a blank a delimiter only where it separates
    /// the text's items); the defaults with tab and space where the look finds one item that they
    /// cut into three or more (a line of words). A single line is data, not names (a row of names
    /// dropped on the names row), and so is a single column to sample names. Completed as the import
    /// completes them.
    CAsciiOptions DropDefaults(plat::CFile* pFile);
    /// The size the text from `nStart` imports at with `o` (completed as the import completes it);
    /// the file is left at `nStart`.
    CSize SizeAt(plat::CFile* pFile, uint64_t nStart, const CAsciiOptions& o);

    /// What the last import (or a paste's question that was cancelled) found, asked and did about
    /// the decimal sign.
    const SDecimalSignRecord& LastDecimalSigns() const { return m_LastSigns; }
    /// The lines of the last import that were wider than its table.
    const SWiderLines& LastWiderLines() const { return m_LastWider; }
    /// The user stopped the last import's (or paste's) look at the whole text for its decimal
    /// sign: nothing was imported.
    bool LastLookStopped() const { return m_bLookStopped; }
    /// The desktop's decimal sign for this handler alone, in place of AsciiDesktopDecimalSign().
    void SetDesktopDecimalSign(EDecimalSign sign) { m_DesktopSign = sign; }
    /// A drop asks the decimal sign here, before the target inserts anything (false for Cancel),
    /// and first what the comma of a text of whole-number pairs is (LookAtCommaPairs: one column
    /// with a decimal comma, *pSize then the size it fills); the drop's import then reads by the
    /// answers.
    bool PrepareDrop(plat::CFile* pFile, CSize* pSize) override;

    CAsciiOptions m_ImportFileOptions = CAsciiOptions::ImportDefaults();
    CAsciiOptions m_ImportClipOptions = CAsciiOptions::ImportDefaults();
    CAsciiOptions m_ExportFileOptions = CAsciiOptions::FileExportDefaults();
    CAsciiOptions m_ExportClipOptions = CAsciiOptions::ClipExportDefaults();

private:
    int32_t ImportFile(const std::string& sFileName, CImportInterface* pTarget, bool bDirect);
    /// DoImport; bChosen: a paste reads with the delimiters of the options (no blank added);
    /// answered: the decimal sign already asked (UNSETTLED: asked here where it is to be asked).
    /// IMPEXP_FAILED when the question of the sign is cancelled.
    int32_t Import(plat::CFile* pFile, CImportInterface* pTarget, const CAsciiOptions& options, bool bChosen,
                   EDecimalSign answered = EDecimalSign::UNSETTLED);
    /// The look at the text from the tokenizer's position that decides its decimal sign (the record
    /// kept), then the question where it is to be asked and no answer is given (ifAsked, where
    /// given, answers it: the question of the comma asked it): false for Cancel, and where the user
    /// stopped the look's read of the whole text (sSource: the file it names).
    [[gnu::noinline]] bool SettleDecimalSign(CTokenizer& tok, const CAsciiOptions& o, bool bCorner,
                                             EDecimalSign answered, CColumnSigns& signs,
                                             const std::string& sSource,
                                             EDecimalSign ifAsked = EDecimalSign::UNSETTLED);
    /// Asks the decimal sign of the paste that DoImportClipboard reads with `options` (bChosen as
    /// for Import) from the file's position (kept), where it is to be asked: false for Cancel.
    bool AskPasteSign(plat::CFile* pFile, const CAsciiOptions& options, bool bChosen);
    /// What the writer's delimiters (the text from the file's position, which is kept) and the
    /// desktop say where the items leave the sign open.
    CColumnSigns::SConventions ConventionsOf(const CAsciiOptions& o, plat::CFile* pFile) const;
    /// Shows the import dialog on a record: on the first showing with what a look at the text
    /// tells (SettleComma asked first), on a later one as the user left it.
    bool ChooseImport(plat::CFile* pFile, CAsciiOptions& record, int nAttempt);
    /// Where the comma of the delimiters of `o` may be the decimal sign of the text at the file's
    /// position (kept) as well (LookAtCommaPairs), asks which it is (the desktop's sign the
    /// default) and reads the text without it for the decimal comma, as it does where only lines
    /// past the look show one; false for Cancel. Of lines of one number grouped by the comma
    /// («1,293.15»), asks whether they are one column (read without the comma, with the point) or
    /// two. The answer is kept for the import's look (m_CommaAnswer).
    bool SettleComma(plat::CFile* pFile, CAsciiOptions& o);
    /// The desktop's decimal sign (this handler's own, else AsciiDesktopDecimalSign()).
    EDecimalSign Desktop() const;
    /// A NUL byte on line nLine ended the text (bCut: inside a record, which is left out): true
    /// when nothing but NUL bytes and blanks follow it (a cut line is named), or when the user,
    /// told what would not be imported, takes the lines before it; false after the user was told
    /// (no data before it) or declined.
    bool TakeTextBeforeNul(plat::CFile* pFile, int64_t nLine, uint64_t nNulPos, bool bCut, bool bNoData);

    CDirectAsciiChooser m_Direct;
    CAsciiOptionsChooser* m_pChooser = nullptr;
    CAsciiOptions m_ImportDefaults = CAsciiOptions::ImportDefaults();
    /// The paste that ChoosePasteOptions prepared reads with the clipboard record.
    bool m_bPasteChosen = false;
    /// Or, for a single value that only its decimal comma splits, with the look's proposal.
    std::optional<CAsciiOptions> m_PasteSingle;
    /// The decimal sign the prepared paste was answered with (UNSETTLED: none asked).
    EDecimalSign m_PasteSign = EDecimalSign::UNSETTLED;
    /// The same for the prepared drop, and whether it reads without the comma (a decimal comma).
    EDecimalSign m_DropSign = EDecimalSign::UNSETTLED;
    bool m_bDropPrepared = false;
    bool m_bDropWithoutComma = false;
    /// The decimal sign the question of the comma was answered with (SettleComma; UNSETTLED: none
    /// asked): the answer of the import's look where it would ask, the text read without the comma.
    EDecimalSign m_CommaAnswer = EDecimalSign::UNSETTLED;
    std::optional<EDecimalSign> m_DesktopSign;
    SDecimalSignRecord m_LastSigns;
    SWiderLines m_LastWider;
    bool m_bLookStopped = false;
};

/// The desktop's decimal sign, which the sign of a text falls back on where its items leave it open
/// (POINT, COMMA, or UNSETTLED for none until the program sets its user's at start-up).
void SetAsciiDesktopDecimalSign(EDecimalSign sign);
EDecimalSign AsciiDesktopDecimalSign();

/// Gives every delimited-text handler of the four tables the system record's missing-value texts
/// (call after CreateImpExpHandlers, once the system record is read).
void UseSystemMissingValueReps(const CSystem& system);

/// Renders a table as delimited text by one options record (kept by pointer).
///
/// Numbers: the shortest text that reads back as the same float («0.73», «12.7», «1e+20»), with a
/// fourth decimal where that text has a grouped integer's shape («1.2340» for 1.234), so that no
/// reader takes it for thousands. Category cells are written as their level texts. A name or text
/// holding the qualifier has it doubled; one holding the separator or a line end when no name
/// qualifier is set cannot be written: the writer throws CExtFileException with cause 3012 and
/// the safe save leaves the target as it was.
class CAsciiExpInterface : public CExportInterface {
public:
    CAsciiExpInterface(int32_t nMethod, const char* sName, const CAsciiOptions* pOptions);

    int32_t InitExport(plat::CFile* ApFile, const char* sSourceID, int32_t nRows, int32_t nCols,
                       int32_t nKind) override;
    /// A final CR LF in block layout.
    void ExitExport() override;
    void PutValue(int32_t nRow, int32_t nCol, double dValue) override;
    /// In block layout each number straight into the buffer: the bytes of PutValue one by one.
    void PutValueRun(int32_t nRow, int32_t nCol, const double* pValues, int32_t n) override;
    void PutText(int32_t nRow, int32_t nCol, const char* sText) override;
    void PutMissing(int32_t nRow, int32_t nCol) override;
    void PutVarProps(int32_t, const CVarProps&) override;
    void PutSamProps(int32_t, const CSamProps&) override;
    void PutVarName(int32_t nCol, const CName& name) override;
    void PutSamName(int32_t nRow, const CName& name) override;
    void PutInstrumentInfo(const CInstrumentInfo&) override;
    void PutSets(const CSetList&) override;

private:
    /// Separator, qualifier, item, qualifier (a doubled qualifier inside).
    std::string Piece(const std::string& sItem, char cQualifier) const;
    void PlaceCell(int32_t nRow, int32_t nCol, std::string sPiece);
    void WriteString(const std::string& s);
    bool Started(const char* sTag) const;

    const CAsciiOptions* m_pOptions;
    int32_t m_nLineLen = 0;
    int32_t m_nLastRow = 0;
    std::string m_sSeparator;
    std::string m_sOut; // buffered text, written in blocks
};
