#pragma once
// Old ASCII matrix files: text matrices, each a head line "% NL NC NAME TEXT", its values row by
// row and name blocks "#L" (rows) and "#C" (columns). The reader lists and reads the matrices of
// one file at a time (unit 55); the writers write matrices and name blocks to open text units
// (lines end with CR LF; CR, LF and CR LF are read). Texts are 8-bit (Windows-1252).
//
// Text units are numbered channels for the model exports and the data writer: a unit opened for
// writing writes beside its target (plat::CSafeSave) and replaces it only when closed with commit.

#include <cstdint>
#include <string>
#include <string_view>

/// Unit numbers of the writers and the reader.
inline constexpr int32_t kUnitAsciiMod = 51;
inline constexpr int32_t kUnitAsciiSave = 52;
inline constexpr int32_t kUnitTracker = 52;
inline constexpr int32_t kUnitAsciiRead = 55;

/// Opens text unit `unit` for writing `path`; 0, or a non-zero error number.
int32_t TextUnitCreate(int32_t unit, std::string_view path);
/// Writes one line and CR LF; 0, or a non-zero error number (the first failure sticks).
int32_t TextUnitWriteLine(int32_t unit, std::string_view line);
/// Closes the unit; with `commit` the file replaces its target (0, or an error number), without
/// it the new file is deleted and the target stays as it was.
int32_t TextUnitClose(int32_t unit, bool commit);
/// True when the unit is open for writing.
bool TextUnitIsOpen(int32_t unit);

/// The value in the exponent form of width 13 with 7 digits after the point: 0.1234567E+01,
/// -.1234567E+01 (the leading zero gives way to the sign), 0.0000000E+00.
std::string FormatE13(float value);
/// The integer right-justified in `width` characters (asterisks when it does not fit).
std::string FormatInt(int64_t value, int32_t width);

/// Lists the matrices of a file (at most `capacity` entries of 120 bytes: NL, NC, 1, 1, 0, 0, 0 as
/// 4-byte integers, the name cut and NUL-terminated in 12 bytes, the text cut and NUL-terminated in
/// 80 bytes). `unit` receives 55.
void VASCIIOPEN(std::string_view name, int32_t& unit, int32_t& count, char* directory, int32_t capacity,
                int32_t& status);
/// Reads matrix m (from 1) with its names (16-byte slots). Status 0, -1 when its head is not
/// there, -2 for a bad value, -3 when rows or columns differ from the head's.
void VASCIIREAD(int32_t m, float* values, int32_t rows, int32_t cols, char* rowNames, char* colNames,
                int32_t& status);
void VASCIICLOSEREAD(int32_t unit);
/// Writes a data file: the X matrix (samples x nX) with its #L and #C blocks, then, when nY > 0,
/// the Y matrix with its blocks. Status 0, or 1 when the file cannot be written (the old file then
/// stays as it was).
void VASCIISAVE(std::string_view name, const float* x, const float* y, int32_t nS, int32_t nX, int32_t nY,
                const char* sampleNames, const char* xNames, const char* yNames, std::string_view xName,
                std::string_view yName, int32_t& status);
/// Writes one matrix (column-major, leading dimension ld, nl rows, nc columns) in head mode 1
/// (9-column counts), 2 (compact: "%" and the name in 16 columns) or 3 (5-column counts).
void VASCIIWRITE(int32_t unit, const float* values, int32_t ld, int32_t nc, int32_t nl, std::string_view name,
                 std::string_view text, int32_t mode, int32_t& status);
/// Writes a name block ('L' rows, 'C' columns) of `count` names from 16-byte slots.
void VASCIINAMESW(int32_t unit, char which, const char* names, int32_t count, int32_t& status);
