#pragma once
// The "Import ASCII" and "Export ASCII" dialogs without windows: the controls' contents, which of
// them are enabled, and OK with its checks in order. Each model works on one options record: it
// shows the record (or a proposal) when it is made and writes the record only when OK passes
// every check, so Cancel leaves it as it was. A refused OK tells the user in an information box
// and names the edit to select and focus.
//
// Also the look at the first lines of a text that proposes how to read it.

#include "impexp/AsciiOptions.h"
#include "scopes/SetComboModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class CFile;
}
class CScopeInfo;

/// Control numbers of the two dialogs.
enum EAsciiDlgControl : int {
    IDC_ASCII_SAMPLES_LABEL = 48252,
    IDC_ASCII_SAMPLES = 48253,
    IDC_ASCII_SAMPLES_SPIN = 48254,
    IDC_ASCII_VARS_LABEL = 48255,
    IDC_ASCII_VARS = 48256,
    IDC_ASCII_VARS_SPIN = 48257,
    IDC_ASCII_STREAM = 48258,
    IDC_ASCII_BLOCK = 48259,
    IDC_ASCII_HEADER_LABEL = 48260,
    IDC_ASCII_HEADER = 48261,
    IDC_ASCII_HEADER_SPIN = 48262,
    IDC_ASCII_VARNAMES = 48263,
    IDC_ASCII_SAMNAMES = 48264,
    IDC_ASCII_NAMEQUAL_GROUP = 48265,
    IDC_ASCII_NAMEQUAL_DOUBLE = 48266,
    IDC_ASCII_NAMEQUAL_SINGLE = 48267,
    IDC_ASCII_NAMEQUAL_NONE = 48268,
    IDC_ASCII_NUMQUAL_DOUBLE = 48269,
    IDC_ASCII_NUMQUAL_SINGLE = 48270,
    IDC_ASCII_NUMQUAL_NONE = 48271,
    IDC_ASCII_COMMA = 48272,
    IDC_ASCII_SEMICOLON = 48273,
    IDC_ASCII_OTHER = 48274,
    IDC_ASCII_OTHER_TEXT = 48275,
    IDC_ASCII_MISSING = 48276,
    IDC_ASCII_SPACE = 48301,
    // export only
    IDC_ASCII_SAMSET = 48097,
    IDC_ASCII_VARSET = 48277,
    IDC_ASCII_SAMSET_DEFINE = 48278,
    IDC_ASCII_VARSET_DEFINE = 48279,
    IDC_ASCII_EXP_VARNAMES = 48280,
    IDC_ASCII_EXP_SAMNAMES = 48281,
    IDC_ASCII_DELIM_COMMA = 48282,
    IDC_ASCII_DELIM_SPACE = 48283,
    IDC_ASCII_DELIM_SEMICOLON = 48284,
    IDC_ASCII_DELIM_TAB = 48285,
    IDC_ASCII_DELIM_CRLF = 48286,
    IDC_ASCII_DELIM_OTHER = 48287,
    IDC_ASCII_DELIM_OTHER_TEXT = 48288,
};

/// The dialog templates (their help contexts are HelpContextOfDialog of these).
inline constexpr int32_t ASCII_IMPORT_DIALOG = 19003, ASCII_EXPORT_DIALOG = 19004;

/// The ranges of the three spin controls of the import dialog.
inline constexpr int32_t ASCII_MAX_SAMPLES = 10000, ASCII_MAX_VARS = 10000, ASCII_MAX_HEADER_LINES = 1000;

/// A count typed into an edit, read as a whole-number field reads it (ReadWholeNumber of
/// numeric/Text.h) and saturated to 32 bits; any other text reads as 0.
int32_t ReadDlgInt(const std::string& sText);
/// The same count; false for a text that is no whole number (a blank one included).
bool ReadDlgCount(const std::string& sText, int32_t& n);

/// The quote character of a qualifier radio group: '"', '\'' or 0 (None) for any other.
char QualifierOf(char c);

/// "Import ASCII".
class CAsciiImportDlgModel {
public:
    /// Shows *pShown when given (a proposal), else the record; OK writes into *pOptions.
    explicit CAsciiImportDlgModel(CAsciiOptions* pOptions, const CAsciiOptions* pShown = nullptr);

    /// Clicking a layout radio: true for "&Flat ASCII (stream)".
    void SetStream(bool bStream) { m_bStream = bStream; }
    bool IsStream() const { return m_bStream; }
    /// Whether a control is enabled in the current state (every control not named is).
    bool IsEnabled(int nControl) const;

    /// OK: false after the information box of the first failed check (the record untouched,
    /// FailedControl() names the edit to select and focus), true once the record is written. The
    /// fixed places shown (no control shows them) are written while the layout is the block and
    /// the delimiters are those shown.
    bool OnOK();
    int FailedControl() const { return m_nFailed; }

    // The controls' contents (the window writes what the user types).
    std::string m_sSamples, m_sVars, m_sHeaderLines;
    bool m_bVarNames = false, m_bSamNames = false;
    char m_cNameQualifier = 0, m_cNumQualifier = 0;
    bool m_bComma = false, m_bSemicolon = false, m_bSpace = false, m_bOther = false;
    std::string m_sOther;
    std::string m_sMissing;

private:
    bool Refuse(const std::string& sText, int nControl);

    CAsciiOptions* m_pOptions;
    CAsciiOptions m_Shown;
    bool m_bStream = false;
    int m_nFailed = 0;
};

/// "Export ASCII": the sample and variable sets, chosen from the scope's lists, and the options.
class CAsciiExportDlgModel {
public:
    /// Fills both set combos through the scope and selects its default sets. Checks
    /// "CAsciiExportDlg::CAsciiExportDlg-1" (scope given).
    CAsciiExportDlgModel(CScopeInfo* pScope, CAsciiOptions* pOptions);

    /// Clicking a layout radio; block layout turns a CR/LF delimiter into the comma.
    void SetStream(bool bStream);
    bool IsStream() const { return m_bStream; }
    /// Clicking a delimiter radio (IDC_ASCII_DELIM_COMMA ... IDC_ASCII_DELIM_OTHER).
    void SelectDelimiter(int nRadio) { m_nDelimiter = nRadio; }
    int GetDelimiter() const { return m_nDelimiter; }
    /// Whether a control is enabled in the current state; "Define..." needs an installed set
    /// editor.
    bool IsEnabled(int nControl) const;

    /// "Define..." beside the sample sets: a new set through the scope's set editor, then the
    /// variable sets again (the editor may have changed them too); and the other way round.
    void OnDefineSamSet();
    void OnDefineVarSet();

    /// OK: false after the information box of the first failed check (the record and the scope's
    /// defaults untouched; FailedControl() names the edit to select and focus, 0 for a set).
    /// True once the record is written and the chosen sets are the scope's defaults.
    bool OnOK();
    int FailedControl() const { return m_nFailed; }
    /// The chosen sets' names after an accepted OK.
    const std::string& GetSamSetName() const { return m_sSamSet; }
    const std::string& GetVarSetName() const { return m_sVarSet; }

    CSetComboModel m_SamSets;
    CSetComboModel m_VarSets;
    bool m_bVarNames = false, m_bSamNames = false;
    char m_cNameQualifier = 0, m_cNumQualifier = 0;
    std::string m_sOtherDelimiter;
    std::string m_sMissing;

private:
    bool Refuse(const char* sText, int nControl);

    CScopeInfo* m_pScope;
    CAsciiOptions* m_pOptions;
    CAsciiOptions m_Shown;
    bool m_bStream = false;
    int m_nDelimiter = IDC_ASCII_DELIM_COMMA;
    int m_nFailed = 0;
    std::string m_sSamSet, m_sVarSet;
};

/// What a look at the first whole records of a text (from the file's current position, which is
/// kept) tells about reading it, over `record`. Where the text does not settle how an item reads,
/// the proposal is what the dialog shows the user; it never takes a line of the data's own shape as
/// names nor moves a value to another column where the text settles it:
/// - in block layout, "Header lines to skip": a spreadsheet's first line "sep=X", the lines that
///   begin with '#' (the last of them the names when it holds the table's count of items), title
///   lines above the table (of another count of items with more texts than numbers, or a text or
///   two padded to the table's count above the names or above more such lines; never a line of
///   names one item longer than the table above a line of its data, also one whose last values are
///   left off), and upper levels of names above the names (pandas' MultiIndex columns: a name that
///   spans two columns); where a line of the index's name alone follows the names (after such
///   levels, or below names one item short as pandas' to_string writes it), the names are skipped
///   with it and the box is off. Never a line of the table's shape that holds a number. The look
///   at the table starts below them;
/// - the delimiter: a "sep=" line's; else of the record's own set, tab, semicolon, comma and blank,
///   the one that splits the lines (read with the tab, unless it lies inside the fields of a comma
///   or semicolon text: TabSeparatesItems) without items left behind closing quotes, then most
///   alike (a names line one short counts), then most of the usual count itself, then into the
///   most numbers.
///   A comma that cuts items which read as decimal-comma numbers without it, or at another of
///   these delimiters, is none where the lines show it (that delimiter splits them, a line without
///   a comma, a single value, an item that is no pair of whole numbers, or lines of such pairs
///   whose digits after the comma show decimals: one that begins with 0, fractions of a whole part
///   of 0 in every line): lines of two whole numbers stay two, a text that reads both ways
///   (LookAtCommaPairs) for the import to ask. A blank is none where the set without it gives every line
///   one count (a blank or a currency inside items: "Sample 1", "1.234,50 €") or the blank splits only title
///   lines. The record's set (without such a comma) when none splits them;
/// - the double quote as name qualifier when an item is quoted with it (else the record's);
/// - the missing-value text: the record's when it stands among numbers, else the text of R, pandas or
///   a spreadsheet ("NA", "NaN", "N/A", ...) that stands most often where numbers stand, else R's
///   "NA" where it stands bare among unquoted texts of a text laid out as R writes it (a names line
///   one item short, or an empty corner above rows counted from 1), or of a text with numbers in a
///   column alone or beside texts that are not all codes of two capitals (codes such as Namibia's);
/// - "First row is variable names": a names line one item short of every row, a quoted first row
///   above numbers that are not quoted, a text above a column of numbers, an empty corner above a
///   column of texts or above an index that counts the rows, texts above a table of texts that
///   none of their columns holds, or numbers (after a corner) that differ from the rows below in a
///   way these never show: other digits where the rows below agree on theirs, or an even axis of
///   six values at least (gaps allowed) that no row below follows (wavelengths, wavenumbers,
///   times); the names in the last '#' line;
/// - "First column is sample names": a names line one item short of every row, quoted first items
///   beside numbers that are not quoted (under a quoted corner), an empty corner above the first
///   column, or first items that are no numbers (in a table of texts, none of them alike).
/// - from every line of the text (LookAtBlanks), where the blank alone splits it: fixed places
///   where lines that line up in columns would split into items that stand in other columns, or
///   single blanks that separate where every line splits into one count so (an empty field between
///   two blanks); the names are then looked for in the lines read so.
/// Quoted items are texts where the rules above say so; a quoted number holding a comma reads as a
/// number under the comma too (its writer quoted it for its decimal comma), and in a text of comma
/// delimiters it is judged as that number unquoted (no names by its quotes alone). A "# " before the first
/// line (numpy's comment mark) is not part of it. Records are whole (a quoted line break stays
/// inside), up to 50 of them, the first 1 MB and the record that ends past it (never more than
/// 16 MB). Layout and the counts stay the record's (and the header lines in stream layout). The
/// record as it is for bytes that are not text or hold no record.
CAsciiOptions ProposeAsciiImportOptions(plat::CFile* pFile, const CAsciiOptions& record);

/// What a comma between digits is in a text: a delimiter, the decimal sign, or either of them
/// (every line two whole numbers around one comma, nothing else telling which).
enum class ECommaReading { DELIMITER, DECIMAL, EITHER };

/// The comma of the options' delimiters in the text at the file's position (kept), past its header
/// lines, in block layout. Where every line is two whole numbers around one comma ("1,5", "2,25"),
/// the digits after the commas of the whole text decide (CCommaPairDigits): DECIMAL where one begins
/// with 0 and has more digits ("1,05"), or where every whole part is 0 over three lines or more
/// whose digits after the comma differ in length ("0,125" "0,25" "0,5"); DELIMITER where one of two
/// digits or more ends in 0 beside one of another length ("3,10" beside "2,25"; a lone "18,0" tells
/// nothing); EITHER, with the first such items, where neither or both show, and whether the whole
/// parts count the lines from 0 or 1 (a row index beside its values). Where every line is one number
/// grouped once with a point after its group ("1,293.15") or such a pair ("4,295"), EITHER whatever
/// the digits. DECIMAL also where the comma cuts numbers read without it as the proposal's look sees
/// them (a line without a comma, a single value, the other delimiters splitting the lines, an item
/// that is no pair of whole numbers), also where only lines past the look show it; DELIMITER
/// otherwise (no comma among the delimiters, an item that the comma ends, or a comma right behind a
/// closing quote).
struct SCommaPairs {
    ECommaReading reading = ECommaReading::DELIMITER;
    std::vector<std::string> examples; ///< with EITHER: the first items of the text (two at most)
    /// With EITHER: two columns are the likelier reading (a row index beside its values: the whole
    /// parts count the lines, over four lines or more and not as even steps; of grouped lines, see
    /// bGrouped, also a part before a comma of 0 or a pair whose part after it is no group of three).
    bool bIndex = false;
    /// With EITHER: every line one number grouped once with a point after its group («1,293.15») or
    /// a pair of whole numbers (a whole value written without its point), one grouped number at
    /// least: one column of grouped numbers, or an index beside its values.
    bool bGrouped = false;
    /// With bGrouped, why two columns are the likelier reading (bIndex): the parts before the commas
    /// count the lines, one of them is 0, or a pair's part after its comma («7,25») is no group of
    /// three digits; NONE for one column.
    enum class EColumnsWhy { NONE, COUNTS, ZERO, UNGROUPED } why = EColumnsWhy::NONE;
};
SCommaPairs LookAtCommaPairs(plat::CFile* pFile, const CAsciiOptions& o);

/// Whether a tab separates the items of the text at the file's position (kept) read with the
/// options' delimiters: always where they hold a tab or no delimiter but the blank (the tab is the
/// text's delimiter, or blanks and tabs separate alike). Where they hold another (a comma, a
/// semicolon, a character of their own), a tab is a delimiter only where the first whole records
/// (past the header lines in block layout, as the look reads them) hold tabs and split at least as
/// well with the tab as without it: a tab inside a field of a comma or semicolon text («S1;Charge
/// 2;1,5» with a tab in the note) is part of that field.
bool TabSeparatesItems(plat::CFile* pFile, const CAsciiOptions& o);
