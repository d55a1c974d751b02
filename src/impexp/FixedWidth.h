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
    /// A line held a tab or a byte of another delimiter: the look ended there.
    bool bStopped = false;
};
/// The look at every line of whole lines of text in memory (a tab among them: no fixed places).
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
    /// The lines (from 1, past the header lines) that splitting at runs of blanks reads otherwise,
    /// the first SFixedLook::kNamedLines of them, and their number: PLACES the look's; below the
    /// first, SINGLE those that split into fewer items at runs than at single blanks, OTHER those
    /// whose count of items is not the usual one. SINGLE and OTHER: the usual count; SINGLE: the
    /// count of every line at single blanks.
    std::vector<int64_t> anLines;
    int64_t nLines = 0;
    int64_t nUsual = 0;
    int64_t nSingle = 0;
};
/// The look for the options o at the text from the file's position (kept). Its work is linear in
/// the text, with counters per column (lines of at most 65,536 characters) and per field: a pass
/// over the lines for the columns filled and the counts of items, then shorter ones where the
/// columns leave room for places (the passes end once nothing the later lines hold can change
/// them).
SBlankLook LookAtBlanks(plat::CFile* pFile, const CAsciiOptions& o);

/// Sets what the look tells into the options (the places or the single blanks; none otherwise).
void ApplyBlankLook(const SBlankLook& look, CAsciiOptions& o);

/// The text of line numbers for a box: «4», «2 and 4», «2, 4, 6, 8, 9 and 3 more»; nAdd is added to
/// each (header lines).
std::string NamedLines(const std::vector<int64_t>& anLines, int64_t nLines, int64_t nAdd);
