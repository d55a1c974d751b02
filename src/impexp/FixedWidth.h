#pragma once
// Text tables whose columns stand at fixed places (blank-aligned, as R's print, Fortran FORMAT
// output and instruments write them): where a field is blank, or fields touch («1.500-123.456»),
// splitting the lines at blanks moves values into the wrong column. The look finds where each
// column starts from every line of the text; the tokenizer then cuts every line at those places.
// Texts whose blanks separate otherwise are told apart too: an empty field between two single
// blanks (R's write.table with sep = " ", na = "") splits every line into one count when each
// single blank separates.
//
// Places count characters from the start of a line: a UTF-8 continuation byte after its lead byte
// takes no place of its own (any other byte, also one of Windows-1252, takes one).

#include "impexp/AsciiOptions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {
class CFile;
}

/// The byte offset of each character of a line, and the line's length in bytes at the end (size:
/// characters + 1), into offsets.
void CharacterOffsets(std::string_view line, std::vector<size_t>& offsets);

/// The fields of a line cut at the places anStarts (the character each field starts at, rising;
/// the first field takes the line's start whatever its place): [start, end) byte ranges, trimmed
/// of blanks, up to the last field that holds a character other than a blank (none for a blank
/// line). offsets: room for CharacterOffsets.
void CutFixedLine(std::string_view line, const std::vector<int32_t>& anStarts,
                  std::vector<std::pair<size_t, size_t>>& fields, std::vector<size_t>& offsets);

/// The fields of a line split at its runs of blanks ([start, end) byte ranges).
void SplitAtBlanks(std::string_view line, std::vector<std::pair<size_t, size_t>>& fields);

/// The lines of a text one at a time (without their line ends: LF, CR or CR LF), read afresh from
/// the start by Rewind. The look reads a text in a few passes through one of these.
class CTextLines {
public:
    virtual ~CTextLines() = default;
    virtual void Rewind() = 0;
    /// The next line; false at the end of the text.
    virtual bool Next(std::string_view& line) = 0;
    /// The text held a line too long to look at (the look ends without places).
    virtual bool TooLong() const { return false; }
};

/// The lines of bytes in memory.
class CBytesLines : public CTextLines {
public:
    explicit CBytesLines(std::string_view bytes) : m_Bytes(bytes) {}
    void Rewind() override { m_nAt = 0; }
    bool Next(std::string_view& line) override;

private:
    std::string_view m_Bytes;
    size_t m_nAt = 0;
};

/// The lines of a file from its position at construction (kept: the file is back there after each
/// pass and at destruction), past nHeader lines, a UTF-8 byte-order mark at the file's start left
/// out, up to a NUL byte (where the text ends for the import). A line longer than kMaxLineBytes
/// ends the text and sets TooLong.
class CFileLines : public CTextLines {
public:
    static constexpr size_t kMaxLineBytes = size_t(1) << 20;
    CFileLines(plat::CFile* pFile, int32_t nHeader);
    ~CFileLines() override;
    CFileLines(const CFileLines&) = delete;
    CFileLines& operator=(const CFileLines&) = delete;
    void Rewind() override;
    bool Next(std::string_view& line) override;
    bool TooLong() const override { return m_bTooLong; }

private:
    bool Fill();
    plat::CFile* m_pFile;
    uint64_t m_nStart;
    int32_t m_nHeader;
    std::string m_Buf;
    size_t m_nAt = 0;
    bool m_bInputEnded = false;
    bool m_bAfterCR = false;
    bool m_bTooLong = false;
};

/// What a look at a text's lines (its header lines skipped) tells about fixed places.
struct SFixedLook {
    /// The character each field starts at, when the lines line up in columns of at least two
    /// fields and splitting them at blanks would not give each line's fields in their columns (a
    /// blank field before the last one of a line, or fields that touch); empty otherwise.
    std::vector<int32_t> anStarts;
    /// With anStarts: the first line is a line of names that lie across the fields (single-spaced
    /// above aligned rows), read split at its blanks.
    bool bFirstAtBlanks = false;
    /// The lines (from 1, of the lines looked at) that splitting at blanks would read otherwise:
    /// the first kNamedLines of them, and how many there are.
    std::vector<int64_t> anLines;
    int64_t nLines = 0;
    static constexpr size_t kNamedLines = 1000;
};
/// The look at every line of `lines` (a tab or a byte of sStop among them: no fixed places). Its
/// work is linear in the text: four passes, each keeping counters per column (lines of at most
/// 65,536 characters) and per field.
SFixedLook LookForFixedPlaces(CTextLines& lines, std::string_view sStop = "\t");
/// The same for whole lines of text in memory.
SFixedLook LookForFixedPlaces(std::string_view bytes);

/// How the blanks of a block import that splits at blanks (the only delimiter its text holds besides
/// tabs) read the text, from every line past the header lines.
struct SBlankLook {
    enum EKind {
        AS_SPLIT, ///< every line splits at blanks into its columns (or no such text)
        PLACES,   ///< the lines line up in columns where blanks move values: fixed
        SINGLE,   ///< lines of different counts at runs of blanks, of one count at single blanks
        OTHER     ///< lines of different counts that neither reading fits: lines
    };
    EKind kind = AS_SPLIT;
    SFixedLook fixed;
    /// SINGLE and OTHER: the lines below the first (from 1, past the header lines) whose count of
    /// items at runs of blanks is not the usual one, the first SFixedLook::kNamedLines of them and
    /// their number; the usual count; SINGLE: the count of every line at single blanks.
    std::vector<int64_t> anLines;
    int64_t nLines = 0;
    int64_t nUsual = 0;
    int64_t nSingle = 0;
};
/// The look for the options o at the text from the file's position (kept).
SBlankLook LookAtBlanks(plat::CFile* pFile, const CAsciiOptions& o);

/// Sets what the look tells into the options (the places or the single blanks; none otherwise).
void ApplyBlankLook(const SBlankLook& look, CAsciiOptions& o);

/// The text of line numbers for a box: «4», «2 and 4», «2, 4, 6, 8, 9 and 3 more»; nAdd is added to
/// each (header lines).
std::string NamedLines(const std::vector<int64_t>& anLines, int64_t nLines, int64_t nAdd);
