#pragma once
// Version-5 data files: record files of type 1 with one or two data matrices and the names of
// their rows and columns. Names travel in 16-byte slots of 8-bit (Windows-1252) text: the name cut
// at its significant length, a NUL, blanks.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Bytes of one directory entry handed to a reader.
inline constexpr int32_t kDirEntryBytes = 120;
/// Entries the readers provide room for.
inline constexpr int32_t kDirEntries = 30;
/// Bytes of one name slot.
inline constexpr int32_t kNameSlot = 16;

/// Opens a file and lists its matrices: the comment (256 bytes: the text up to 255 characters
/// and a NUL), the count and one 120-byte entry per matrix (rows, columns, A1..A4, kind word as
/// 4-byte integers; the name cut and NUL-terminated in 12 bytes; a NUL and 79 blanks).
void V5FILEOPEN(std::string_view name, int32_t& unit, char* comment, int32_t& count, char* directory,
                int32_t& status);
/// Reads all values of matrix m (column-major, leading dimension rows).
void V5FILEREAD(int32_t unit, int32_t m, float* values, int32_t rows, int32_t cols, int32_t& status);
/// Reads names 1..n of the rows (kind 1) or columns (other kinds) of matrix m into 16-byte slots.
void V5FILENAMES(int32_t unit, int32_t m, int32_t kind, int32_t n, char* slots, int32_t& status);
/// Closes without writing.
void V5FILECLOSE(int32_t unit, int32_t& status);
/// Writes a data file (X, and Y when nY > 0; both column-major with leading dimension nS). The
/// file replaces an existing one only when it is complete.
void WRITEV5DATA(std::string_view name, std::string_view comment, const float* x, const float* y, int32_t nS,
                 int32_t nX, int32_t nY, const char* sampleNames, const char* xNames, const char* yNames,
                 std::string_view xName, std::string_view yName, int32_t& status);

/// Name slots from UTF-8 names converted to Windows-1252 (a character without a byte becomes '?'),
/// each cut to 15 bytes and NUL-terminated.
std::vector<char> MakeNameSlots(const std::vector<std::string>& utf8);
/// The UTF-8 text of slot i (from 0): the bytes up to the NUL or the significant length.
std::string SlotName(const char* slots, int32_t i);
