#pragma once
// Record files: the engine's random-access files of 512-byte records that hold version-5 data
// and model files. Files are named by unit numbers (11 to 23 for record files, one slot each);
// every slot keeps the file's header, matrix directory, name-array start words and one record
// buffer. Status codes: 0 success, negative codes as listed by VFErrorText, 1 when an existing
// file fails to open.
//
// Layout (little-endian): record 1 is the header (16-bit counts, stamps, version stamp, next free
// word, flag word, type code, 22 name-array start words, 256-character comment; reserved 16-bit
// words hold 11), record 2 the matrix directory (one 44-byte descriptor per matrix, reserved
// bytes 0), and from word 257 on the name arrays (8 characters a name) and matrices (4-byte
// floats, row by row 'L' or column by column 'C'). Words of the last record past the data hold
// 222.222.
//
// The OS side goes through the record-file callbacks below. Created files are written beside
// their targets (plat::CSafeSave) and put in place when closed, or, while a CRecordFileSet is
// open, all together when the set commits.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

extern "C" {
/// Opens an existing regular file for reading and writing (reading only when it is read-only);
/// 0, or 1 on failure. A file created in the open record-file set is opened as written so far.
int32_t fileopen(int32_t* handle, const char* path);
/// Creates the file (written beside the target until committed); 0, or -1 on failure.
int32_t filecreate(int32_t* handle, const char* path);
/// Closes; a created file outside a set is committed here. 0, or -1 on failure.
int32_t fileclose(const int32_t* handle);
/// Closes without committing: a created file outside a set is deleted, the target untouched.
int32_t fileabandon(const int32_t* handle);
/// Reads the 512 bytes of record n (from 1); 0, or -1 when fewer arrive.
int32_t filereadrec(const int32_t* handle, const int32_t* record, uint8_t* buffer);
/// Writes the 512 bytes of record n; 0, or -1 when they are not all written.
int32_t filewriterec(const int32_t* handle, const int32_t* record, const uint8_t* buffer);
/// answer = 1 when the handle is an open file, else 0. Returns 0.
int32_t filetell(const int32_t* handle, int32_t* answer);
}

/// Files created while a set is open replace their targets only when the set commits; a set
/// destroyed without Commit deletes them and leaves the targets as they were. One set at a time.
class CRecordFileSet {
public:
    CRecordFileSet();
    ~CRecordFileSet();
    CRecordFileSet(const CRecordFileSet&) = delete;
    CRecordFileSet& operator=(const CRecordFileSet&) = delete;
    /// Puts every created file in place; false (the remaining targets untouched) when one fails.
    bool Commit();
};

inline constexpr int32_t kRecWords = 128;
inline constexpr int32_t kRecBytes = 512;
inline constexpr int32_t kMaxRecMatrices = 11;
inline constexpr int32_t kMaxRecNameArrays = 22;
/// The value of the unused words of a record.
inline constexpr float kRecFill = 222.222f;

/// A free unit of `kind` (1: 11-23, 2: 24-33, other: 34-50), marked used; -2 and the message
/// "Can't allocate more file numbers" when the range is full.
int32_t VFALLOCUNIT(int32_t kind);
/// Frees a unit; 0, or -14 when it was not in use. Numbers outside 11..50 are ignored.
int32_t VFFREEUNIT(int32_t unit);
/// The slot (1..13) of a record-file unit; -13 after the reports "IFIPOS 1" (unit 10 or less) and
/// "IFIPOS 2" (above 23).
int32_t IFIPOS(int32_t unit);

/// mode 0: creates `name` (type 1, stamp "22oct90ExC", creation time now); otherwise opens and
/// checks it (-4 for a damaged header or directory). `unit` receives the unit number.
int32_t VFOPEN(int32_t& unit, std::string_view name, int32_t mode);
/// Writes the buffer and the header, closes, frees the unit.
int32_t IVFCLOSE(int32_t unit);
/// Closes without writing, frees the unit; a file created by VFOPEN and closed this way does not
/// replace its target. Returns 0.
int32_t VFQCLOSE(int32_t unit);

int32_t VFGETCOUNTS(int32_t unit, int32_t& nMatrices, int32_t& nNameArrays);
/// The 256-character comment.
int32_t VFGETCOMMENT(int32_t unit, std::string& comment);
/// Replaces the comment with the first 256 characters of `comment`, blank-padded.
int32_t VFSETCOMMENT(int32_t unit, std::string_view comment);
/// Appends text after one blank; -7 when it does not fit.
int32_t VFADDCOMMENT(int32_t unit, std::string_view text);
int32_t VFSTYPE(int32_t unit, int32_t type);
/// The file's type number, 0 when none.
int32_t VFGTYPE(int32_t unit, int32_t& type);
int32_t VFSETFLAG(int32_t unit);

/// A matrix's directory entry.
struct SRecMatrix {
    std::string name = "      "; ///< 6 characters
    int32_t rows = 0, cols = 0;
    int32_t a1 = 0, a2 = 0, a3 = 0, a4 = 0;
    int32_t kind = 0;
    int32_t rowNames = 0, colNames = 0;
    char order = 'L';
    int64_t start = 0;
};

/// 'C' for 'C', else 'L'.
char VFORDER(char order);
/// Defines a matrix at the next free word; -9 when 11 exist, -15 when a size lies outside
/// 0..32767.
int32_t VFDEFMAT(int32_t unit, int32_t& m, std::string_view name, int32_t rows, int32_t cols, int32_t a1,
                 int32_t a2, int32_t rowNames, int32_t colNames, int32_t a3, int32_t a4, char order);
/// The entry of matrix m (rows and columns 0 and a blank name beyond the count).
int32_t VFGETMAT(int32_t unit, int32_t m, SRecMatrix& out);
int32_t VFSETMAT(int32_t unit, int32_t m, std::string_view name, int32_t rowNames, int32_t colNames,
                 int32_t a1, int32_t a2, int32_t a3, int32_t a4, char order);
int32_t VFGETKIND(int32_t unit, int32_t m, int32_t& kind);
int32_t VFSETKIND(int32_t unit, int32_t m, int32_t kind);
/// Writes all values of matrix m (column-major, leading dimension rows).
int32_t VFWMAT(int32_t unit, int32_t m, const float* values, int32_t rows, int32_t cols);
/// Reads rows r1..r2 and columns c1..c2 of matrix m into `block` (column-major, leading dimension
/// blockRows).
int32_t IVFRMTRB(int32_t unit, int32_t m, float* block, int32_t blockRows, int32_t blockCols, int32_t r1,
                 int32_t r2, int32_t c1, int32_t c2);
/// Defines a name array of n names; -8 when 22 exist.
int32_t VFDEFNAMES(int32_t unit, int32_t& q, int32_t n);
/// Writes names 1..n of array q from 16-byte slots (the first 8 characters of each).
int32_t VFWNAMES(int32_t unit, int32_t q, int32_t n, const char* slots);
/// As VFWNAMES with name i (from 1) given by `producer`.
int32_t VFWNAMESBY(int32_t unit, int32_t q, int32_t n, std::string (*producer)(int32_t i, const void* ctx),
                   const void* ctx);
/// Name k (from 1) of array q, 8 characters; -16 when q is 0.
int32_t VFRNAME(int32_t unit, int32_t q, int32_t k, std::string& name);

/// Positions the buffer so that the next appended word goes to word w of record r.
int32_t VFSEEK(int32_t unit, int32_t record, int32_t word);
/// Appends one 4-byte word after a VFSEEK.
int32_t VFAPPEND(int32_t unit, uint32_t word);
/// Reads one word through the buffer.
int32_t VFRWORD(int32_t unit, int32_t record, int32_t word, uint32_t& value);
/// mode 0: writes out the buffer; 1: the header; 2: both.
int32_t VFFLUSH(int32_t unit, int32_t mode);
/// mode 0 reads records 1 and 2 into the slot; otherwise writes them.
int32_t VFHEADER(int32_t unit, int32_t mode);
/// Reads record n of the file (-1 beyond the next free word, -11 when it is missing).
int32_t VFREADREC(int32_t unit, uint8_t* buffer, int32_t record);
int32_t VFWRITEREC(int32_t unit, const uint8_t* buffer, int32_t record);
/// Marks the data of the file changed (the modification stamp is renewed at the next header write).
void VFMARKDATA(int32_t unit);
/// The next free word of the file, 0 for a unit that is not open.
int64_t VFNEXTFREE(int32_t unit);

/// The text of a record-file status code ("" for codes without one).
const char* VFErrorText(int32_t code);

/// The float value as the 4-byte word that holds it.
uint32_t FloatWord(float v);
/// Eight characters as two words (characters 1-4, then 5-8).
void NameWords(const char name[8], uint32_t& w1, uint32_t& w2);
