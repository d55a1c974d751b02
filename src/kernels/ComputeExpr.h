#pragma once
// The compute-expression language: one assignment such as "V3 = LOG(V1) * 2", "S5 = (S1 + S2) / 2"
// or "X = SQRT(X)" that is compiled into postfix operation codes and applied to a block of cells.
//
// EDTCOMPU is the one entry: it checks an expression (mode 1) or checks and applies it to the
// block (mode 2). The compiler (compu::CompileComputeExpression) and the evaluator (EXPREVAL) are
// also reachable on their own for callers that want to look at the compiled program.
//
// Language: identifiers S<n> (one selected sample), V<n> (one selected variable), S (every sample,
// cell by cell), V or X (every variable, cell by cell), the constants PI and E, numbers with an
// optional exponent, the operators + - * / ^, a leading minus, parentheses and the functions of
// the table below. Letters may be given in either case. The first identifier is the target.

#include <cstdint>
#include <string>
#include <vector>

namespace compu {

/// Operation codes of a compiled program (postfix order).
enum : int32_t {
    OP_ADD = 1,
    OP_SUBTRACT = 2,
    OP_MULTIPLY = 3,
    OP_DIVIDE = 4,
    OP_POWER = 5,
    OP_ASSIGN = 6,
    OP_NEGATE = 7,
    OP_ABS = 8,
    OP_ACOS = 9,
    OP_AINT = 10,  ///< truncation toward zero
    OP_ANINT = 11, ///< nearest whole number, halves away from zero
    OP_ASIN = 12,
    OP_ATAN = 13,
    OP_ATAN2 = 14,
    OP_COS = 15,
    OP_COSH = 16,
    OP_EXP = 17,
    OP_LN = 18,
    OP_LOG = 19,
    OP_MAX = 20,
    OP_MIN = 21,
    OP_SIGN = 22,
    OP_SIN = 23,
    OP_SINH = 24,
    OP_SQRT = 25,
    OP_TAN = 26,
    OP_TANH = 27,
    OP_END = 28,
    /// 500 + n: an argument count n (before OP_MAX or OP_MIN).
    CODE_ARGCOUNT_BASE = 500,
    /// 1000 + i: number table entry i (from 1).
    CODE_NUMBER_BASE = 1000,
    /// 3000 + k: operand slot k (from 1; slot 1 is the target).
    CODE_OPERAND_BASE = 3000,
};

/// Error codes handed back in ERRCODE (texts: CompileError2Str).
enum : int32_t {
    COMPU_ERR_TARGET_UNDEFINED = 2,
    COMPU_ERR_ARGUMENT_COUNT = 3,
    COMPU_ERR_NUMBER = 4,
    COMPU_ERR_SYNTAX = 5,
    COMPU_ERR_CODE_OVERFLOW = 6,
    COMPU_ERR_OPERAND_UNDEFINED = 7,
    COMPU_ERR_FUNCTION_UNDEFINED = 8,
    COMPU_ERR_STACK_OVERFLOW = 10,
    COMPU_ERR_INTERNAL = 11,
    COMPU_ERR_BLOCK_WIDTHS = 12,
    COMPU_ERR_BLOCK_MIX = 13,
    COMPU_ERR_SAMPLE_MIX = 36,
    COMPU_ERR_VARIABLE_MIX = 37,
    COMPU_ERR_SAMPLE_BLOCK_MIX = 38,
    COMPU_ERR_VARIABLE_NOT_SELECTED = 39,
    COMPU_ERR_SAMPLE_NOT_SELECTED = 40,
    /// Apply mode only: a sum, difference or product left the single-precision range (or an
    /// operand was not a finite number). The block is then partly changed and must be discarded.
    COMPU_ERR_OVERFLOW = 41,
};

/// Identifier kinds.
enum : int32_t {
    KIND_SAMPLE = 1,         ///< S<n>
    KIND_VARIABLE = 2,       ///< V<n>
    KIND_VARIABLE2 = 3,      ///< a variable of the second block (no letter in the language)
    KIND_SAMPLE_BLOCK = 4,   ///< S
    KIND_VARIABLE_BLOCK = 5, ///< V or X
    KIND_BLOCK2 = 6,         ///< the second block (no letter in the language)
};

/// Operand slot types.
enum : int32_t {
    SLOT_VARIABLE = 1,  ///< variable of the first block
    SLOT_VARIABLE2 = 2, ///< variable of the second block
    SLOT_SAMPLE = 3,
    SLOT_CONSTANT = 4,
};

/// Limits of the language.
inline constexpr int32_t kComputeMaxChars = 79;    ///< longer texts are reported ("EDTCOMPU_1")
inline constexpr int32_t kComputeMaxSlots = 100;   ///< operand slots
inline constexpr int32_t kComputeMaxNumbers = 100; ///< distinct numbers
inline constexpr int32_t kComputeMaxCodes = 1000;  ///< compiled codes
inline constexpr int32_t kComputeMaxParseDepth = 400;

/// One operand of a compiled program.
struct SComputeSlot {
    int32_t nType = 0;   ///< SLOT_...
    int32_t nPos = 0;    ///< 1-based position in the selected samples or variables (single kinds)
    float fConst = 0.0f; ///< value of a constant slot (PI, E)
};

/// A compiled expression.
struct SComputeProgram {
    std::vector<int32_t> codes;      ///< postfix, ends with OP_END
    std::vector<SComputeSlot> slots; ///< slot k at index k - 1
    std::vector<float> numbers;      ///< number i at index i - 1
    int32_t nKind = 0;               ///< kind of the last identifier (not PI or E): the target's
};

/// What the block looks like to the compiler.
struct SComputeScope {
    int32_t nRows = 0;                ///< selected samples
    int32_t nX = 0;                   ///< selected variables
    int32_t nY = 0;                   ///< variables of the second block
    const int32_t* pSampNo = nullptr; ///< nRows sample numbers (from 1, ascending)
    const int32_t* pXVarNo = nullptr; ///< nX variable numbers
    const int32_t* pYVarNo = nullptr; ///< nY variable numbers
};

/// Result of a compilation.
struct SComputeStatus {
    int32_t nErrFlag = 0; ///< 1 on error
    int32_t nErrCode = 0; ///< COMPU_ERR_...
    int32_t nErrPos = 0;  ///< 1-based character position; on success the end of the text
};

/// Compiles the first `len` characters of `text` (blank-padded; a NUL ends it early) for the
/// given scope. On success `program` holds the codes, slots and numbers. Does not report the
/// length check (EDTCOMPU does).
SComputeStatus CompileComputeExpression(const char* text, int32_t len, const SComputeScope& scope,
                                        SComputeProgram& program);

} // namespace compu

/// Runs the program's codes from the start until OP_END with operand values `values` (value k at
/// index k - 1, one per slot; value 1 receives the assignment). flag: 0 done; -1 an invalid code
/// or too small a stack; 1 a sum, difference, product or assigned value that is not a finite
/// number. A stack of codes.size() entries always suffices.
void EXPREVAL(float* values, const compu::SComputeProgram& program, float* stack, int32_t stackSize,
              int32_t& flag);

/// The compute entry.
///
/// x: nRows x nX block (column-major, not touched in check mode); y: nRows x nY second block (may
/// be null when nY is 0); text/textLen: the expression; mode: 1 check only, 2 check and apply
/// (other values are reported with "EDTCOMPU_2" and only checked); sampNo, xVarNo, yVarNo: the
/// 1-based numbers of the selected samples and variables, ascending.
///
/// On return errFlag is 1 when the expression failed to compile (errCode and errPos tell why and
/// where), or when applying it failed (errCode COMPU_ERR_OVERFLOW, errPos 0; the block is then
/// partly changed and must not be used). errFlag 0 means the block holds the result.
void EDTCOMPU(float* x, float* y, int32_t nRows, int32_t nX, int32_t nY, const char* text, int32_t textLen,
              int32_t mode, const int32_t* sampNo, const int32_t* xVarNo, const int32_t* yVarNo,
              int32_t& errPos, int32_t& errCode, int32_t& errFlag);
