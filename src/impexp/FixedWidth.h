#pragma once
// Text tables whose columns stand at fixed places (blank-aligned, as R's print, Fortran FORMAT
// output and instruments write them): where a field is blank, or fields touch («1.500-123.456»),
// splitting the lines at blanks moves values into the wrong column. The look finds where each
// column starts; the tokenizer then cuts every line at those places.
//
// Places count characters from the start of a line: a UTF-8 continuation byte after its lead byte
// takes no place of its own (any other byte, also one of Windows-1252, takes one).

#include "impexp/AsciiOptions.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

/// The byte offset of each character of a line, and the line's length in bytes at the end (size:
/// characters + 1), into offsets.
void CharacterOffsets(std::string_view line, std::vector<size_t>& offsets);

/// The fields of a line cut at the places anStarts (the character each field starts at, rising;
/// the first field takes the line's start whatever its place): [start, end) byte ranges, trimmed
/// of blanks, up to the last field that holds a character other than a blank (none for a blank
/// line). offsets: room for CharacterOffsets.
void CutFixedLine(std::string_view line, const std::vector<int32_t>& anStarts,
                  std::vector<std::pair<size_t, size_t>>& fields, std::vector<size_t>& offsets);

/// What a look at the first lines of a text (its header lines skipped) tells about fixed places.
struct SFixedLook {
    /// The character each field starts at, when the lines line up in columns of at least two
    /// fields and splitting them at blanks would not give each line's fields in their columns (a
    /// blank field before the last one of a line, or fields that touch); empty otherwise.
    std::vector<int32_t> anStarts;
    /// The lines (from 1, of the bytes looked at) that splitting at blanks would read otherwise.
    std::vector<int64_t> anLines;
};
/// The look at `bytes`, whole lines of text (a tab among them: no fixed places).
SFixedLook LookForFixedPlaces(std::string_view bytes);

/// The fixed places the import dialog proposes for the first lines of a text (past the header
/// lines), read by the proposal o: the look's where o is a block import split at the blank alone.
std::vector<int32_t> ProposeFieldStarts(std::string_view bytes, const CAsciiOptions& o);
