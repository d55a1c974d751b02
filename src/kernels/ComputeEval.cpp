// Evaluation of compiled compute expressions and the compute entry EDTCOMPU.

#include "kernels/ComputeExpr.h"

#include "base/Assert.h"
#include "kernels/EngineSupport.h"
#include "kernels/GuardedMath.h"
#include "kernels/TransformGuards.h"

#include <bit>
#include <cmath>
#include <vector>

using namespace compu;

namespace {

/// Overflow bound of the exponential functions: the single value next below ln 1e35.
constexpr float kExpBound = 80.5904769897461f;
/// Smallest argument of the logarithms and the square root that is not treated as zero.
constexpr float kTiny = 1e-36f;

inline float Miss()
{
    return MISSVAL();
}

// ISMISS answers with an integer, and any non-zero answer counts as missing.
inline bool Missing(float v)
{
    return ISMISS(v) != 0;
}

/// Nearest whole number of a non-negative value, halves away from zero.
inline float NearestWhole(float v)
{
    return std::round(v);
}

/// Power a ^ b with the language's rules for negative bases and whole exponents.
float Power(float a, float b)
{
    // Missing is tested before the zero exponent, so a missing base raised to 0 stays missing,
    // while any other base, zero and negative ones included, gives 1.
    if (Missing(a) || Missing(b))
        return Miss();
    if (b == 0.0f)
        return 1.0f;
    // The sign is taken off and remembered, so SAFEPOWER gets a non-negative base and the sign of
    // the result is settled afterwards from the parity of the exponent.
    const bool bNegBase = a < 0.0f;
    if (bNegBase)
        a = std::fabs(a);
    const float absB = std::fabs(b);
    const float whole = NearestWhole(absB);
    int32_t ok = 0;
    // The exponent counts as whole within MACHEPS. For (-2)^3 the base becomes 2, whole is 3 and r
    // is 8; the odd parity turns it into -8. For 2^3 the same step gives -8 as well, and the fabs
    // below brings it back to 8. (-2)^2 is even and stays 4.
    if (std::fabs(absB - whole) <= MACHEPS()) {
        float r = SAFEPOWER(a, b, ok);
        if (ok & 1) {
            // Parity of a whole exponent beyond the 32-bit range counts as even.
            const bool bOdd = whole < 2147483648.0f && (static_cast<int64_t>(whole) % 2) != 0;
            if (bOdd)
                r = -r;
            if (!bNegBase)
                r = std::fabs(r);
        }
        return r;
    }
    // A negative base with a fractional exponent has no real result, so the value becomes missing
    // rather than an error that stops the run.
    if (bNegBase)
        return Miss();
    return SAFEPOWER(a, b, ok);
}

// Applies a one-operand code. Arguments outside a function's domain or bound give the missing
// value, not a flag, so evaluation goes on and the missing value carries through the rest of the
// expression.
float Unary(int32_t code, float b)
{
    if (Missing(b))
        return Miss();
    switch (code) {
    case OP_NEGATE:
        return -b;
    case OP_ABS:
        return std::fabs(b);
    case OP_ACOS:
        return std::fabs(b) > 1.0f ? Miss() : std::acos(b);
    case OP_AINT:
        return std::trunc(b);
    case OP_ANINT:
        return std::round(b);
    case OP_ASIN:
        return std::fabs(b) > 1.0f ? Miss() : std::asin(b);
    case OP_ATAN:
        return std::atan(b);
    case OP_COS:
        return std::cos(b);
    case OP_COSH:
        return std::fabs(b) >= kExpBound ? Miss() : std::cosh(b);
    case OP_EXP:
        // Only the upper side is bounded, since a large negative argument just tends to 0; COSH
        // and SINH grow in both directions and so test the absolute value.
        return b >= kExpBound ? Miss() : std::exp(b);
    case OP_LN:
        // The comparison also catches zero and negative arguments, so neither logarithm is called
        // with them.
        return b < kTiny ? Miss() : std::log(b);
    case OP_LOG:
        return b < kTiny ? Miss() : std::log10(b);
    case OP_SIGN:
        // Goes by the sign bit: +0 gives 1 and -0 gives -1.
        return std::signbit(b) ? -1.0f : 1.0f;
    case OP_SIN:
        return std::sin(b);
    case OP_SINH:
        return std::fabs(b) >= kExpBound ? Miss() : std::sinh(b);
    case OP_SQRT:
        // Negative arguments are missing, but those from 0 up to and including kTiny give exactly
        // 0.
        if (b < 0.0f)
            return Miss();
        return b <= kTiny ? 0.0f : std::sqrt(b);
    case OP_TAN:
        return std::tan(b);
    case OP_TANH:
        return std::fabs(b) >= kExpBound ? Miss() : std::tanh(b);
    default:
        return Miss();
    }
}

// Relies on the function codes lying between OP_ABS and OP_TANH. A new function in that range that
// takes more than one operand must be excluded here, or it would be handled as unary.
bool IsUnary(int32_t code)
{
    return code == OP_NEGATE ||
           (code >= OP_ABS && code <= OP_TANH && code != OP_ATAN2 && code != OP_MAX && code != OP_MIN);
}

} // namespace

// Runs the postfix codes on the caller's stack. The flag ends as 0 when OP_END is reached, 1 when
// a result is not finite, and -1 when the program or stack is inconsistent. V1=V2+3 arrives as
// operand slot 2, number 1, OP_ADD, operand slot 1, OP_ASSIGN, OP_END: the target comes last
// although it owns the first slot.
void EXPREVAL(float* values, const SComputeProgram& program, float* stack, int32_t stackSize, int32_t& flag)
{
    const std::vector<int32_t>& codes = program.codes;
    const int32_t nNumbers = static_cast<int32_t>(program.numbers.size());
    int32_t top = 0; // entries on the stack; stack[top - 1] is the top
    const size_t nCodes = codes.size();
    for (size_t ip = 0; ip < nCodes; ++ip) {
        const int32_t c = codes[ip];
        // The three code bases ascend, argument counts lowest and operands highest. A count is
        // pushed as an ordinary float on top of its arguments, where OP_MAX or OP_MIN picks it up.
        if (c > CODE_ARGCOUNT_BASE && c < CODE_NUMBER_BASE) {
            if (top >= stackSize) {
                flag = -1;
                return;
            }
            stack[top++] = static_cast<float>(c - CODE_ARGCOUNT_BASE);
            continue;
        }
        if (c > CODE_NUMBER_BASE && c < CODE_OPERAND_BASE) {
            const int32_t i = c - CODE_NUMBER_BASE;
            if (top >= stackSize || i > nNumbers) {
                flag = -1;
                return;
            }
            stack[top++] = program.numbers[i - 1];
            continue;
        }
        if (c > CODE_OPERAND_BASE) {
            if (top >= stackSize) {
                flag = -1;
                return;
            }
            const int32_t slot = c - CODE_OPERAND_BASE;
            if (slot > static_cast<int32_t>(program.slots.size())) {
                flag = -1;
                return;
            }
            // An operand directly before OP_ASSIGN is the target, so its slot number is pushed
            // instead of its value. In V1=V1+1 the two names have separate slots: slot 2 is read
            // and slot 1 receives the result.
            const bool bTarget = ip + 1 < nCodes && codes[ip + 1] == OP_ASSIGN;
            stack[top++] = bTarget ? static_cast<float>(slot) : values[slot - 1];
            continue;
        }
        if (c < 1 || c > OP_END) {
            flag = -1;
            return;
        }
        if (c == OP_END) {
            flag = 0;
            return;
        }
        // Relies on the codes up to OP_POWER being the binary operators; multiplication is the
        // last alternative of the chain below.
        if (c <= OP_POWER || c == OP_ATAN2) {
            if (top < 2) {
                flag = -1;
                return;
            }
            const float a = stack[top - 2];
            const float b = stack[top - 1];
            float r;
            if (c == OP_ATAN2) {
                r = (Missing(a) || Missing(b)) ? Miss() : std::atan2(a, b);
            } else if (c == OP_POWER) {
                r = Power(a, b);
            } else if (Missing(a) || Missing(b)) {
                r = Miss();
            } else if (c == OP_DIVIDE) {
                r = GuardedDivide(a, b);
            } else {
                r = c == OP_ADD ? a + b : c == OP_SUBTRACT ? a - b : a * b;
                // Overflow in +, - or * stops the whole run, unlike a domain error in a function.
                // 1e30 * 1e30 exceeds the float range and ends here with flag 1.
                if (!std::isfinite(r)) {
                    flag = 1;
                    return;
                }
            }
            stack[top - 2] = r;
            --top;
            continue;
        }
        if (c == OP_ASSIGN) {
            if (top < 2) {
                flag = -1;
                return;
            }
            const float a = stack[top - 2];
            // The slot number travelled through the float stack, so it is rounded back to an
            // integer before it is used as a 1-based index.
            const long k = std::lround(stack[top - 1]);
            // Tested before the store, so values keeps its old content when the result is not
            // finite.
            if (!std::isfinite(a)) {
                flag = 1;
                return;
            }
            if (k >= 1 && k <= static_cast<long>(program.slots.size()))
                values[k - 1] = a;
            top = 0;
            continue;
        }
        if (c == OP_MAX || c == OP_MIN) {
            if (top < 1) {
                flag = -1;
                return;
            }
            const int32_t n = static_cast<int32_t>(stack[top - 1]);
            // The count itself takes one entry, so at most top - 1 arguments can lie below it.
            // MAX(a,b,c) leaves a, b, c, 3 with top 4: the loop visits entries 2 down to 0, then
            // four entries are dropped and one result is pushed.
            if (n < 1 || n > top - 1) {
                flag = -1;
                return;
            }
            float r = Miss();
            bool bHave = false;
            for (int32_t i = top - 2; i >= top - 1 - n; --i) {
                const float v = stack[i];
                // Missing arguments are skipped, so the result is missing only when every argument
                // is. bHave keeps the initial missing marker out of the comparison.
                if (Missing(v))
                    continue;
                if (!bHave || (c == OP_MAX ? v > r : v < r)) {
                    r = v;
                    bHave = true;
                }
            }
            top -= n + 1;
            stack[top++] = r;
            continue;
        }
        if (IsUnary(c)) {
            if (top < 1) {
                flag = -1;
                return;
            }
            stack[top - 1] = Unary(c, stack[top - 1]);
            continue;
        }
        flag = -1;
        return;
    }
    // Running off the end without OP_END is an error, even if an assignment has already been made.
    flag = -1;
}

namespace {

/// Application mode from the target's kind: 1 one sample, 2 one variable, 3 the sample block,
/// 4 the variable block; 0 for anything else.
int32_t ApplicationMode(int32_t kind)
{
    switch (kind) {
    case KIND_SAMPLE:
        return 1;
    case KIND_VARIABLE:
    case KIND_VARIABLE2:
        return 2;
    case KIND_SAMPLE_BLOCK:
        return 3;
    case KIND_VARIABLE_BLOCK:
    case KIND_BLOCK2:
        return 4;
    default:
        return 0;
    }
}

// Loads operand values from the data blocks, runs the program and writes slot 0, the target, back.
// Blocks are stored column by column with nRows values each. The program is held by reference and
// must outlive the object. An error returns at once, and cells written by earlier runs keep their
// new values.
class CComputeApplier {
public:
    // One code pushes at most one entry, so a stack of codes.size() + 1 entries cannot overflow.
    CComputeApplier(const SComputeProgram& program, float* x, float* y, int32_t nRows, int32_t nX, int32_t nY)
        : m_prog(program), m_x(x), m_y(y), m_nRows(nRows), m_nX(nX), m_nY(nY),
          m_values(program.slots.size(), 0.0f), m_stack(program.codes.size() + 1, 0.0f)
    {
        // Constants are loaded once for all runs; a run stores only into the target slot, which is
        // never a constant.
        for (size_t k = 0; k < program.slots.size(); ++k)
            if (program.slots[k].nType == SLOT_CONSTANT)
                m_values[k] = program.slots[k].fConst;
    }

    /// Applies the program; 0 on success, else the error code for the caller.
    int32_t Apply(int32_t mode)
    {
        switch (mode) {
        case 1:
            return ApplyPerBlock(true);
        case 2:
            return ApplyOneVariable();
        case 3:
            return ApplyPerBlock(false);
        case 4:
            return ApplyVariableBlock();
        default:
            return COMPU_ERR_INTERNAL;
        }
    }

private:
    int32_t Run()
    {
        int32_t flag = 0;
        EXPREVAL(m_values.data(), m_prog, m_stack.data(), static_cast<int32_t>(m_stack.size()), flag);
        if (flag == 0)
            return 0;
        return flag == 1 ? COMPU_ERR_OVERFLOW : COMPU_ERR_INTERNAL;
    }

    size_t NSlots() const { return m_prog.slots.size(); }
    const SComputeSlot& Slot(size_t k) const { return m_prog.slots[k]; }

    /// Modes 1 (one sample, one column at a time) and 3 (the sample block, cell by cell), on the
    /// first block and then on the second.
    int32_t ApplyPerBlock(bool bOneSample)
    {
        const struct {
            float* m;
            int32_t nCols;
        } blocks[2] = {{m_x, m_nX}, {m_y, m_nY}};
        for (const auto& b : blocks) {
            // Empty blocks are passed over before the pointer test, so y may be null when nY is 0.
            if (b.nCols <= 0 || m_nRows <= 0)
                continue;
            if (b.m == nullptr)
                return COMPU_ERR_INTERNAL;
            for (int32_t j = 0; j < b.nCols; ++j) {
                float* col = b.m + static_cast<size_t>(j) * m_nRows;
                if (bOneSample) {
                    // Slot 0 is only written, so loading starts at 1. nPos is the position in the
                    // list of sample numbers, not the number itself: with the list 3, 7 the name
                    // S7 has nPos 2 and reads col[1].
                    for (size_t k = 1; k < NSlots(); ++k)
                        if (Slot(k).nType == SLOT_SAMPLE)
                            m_values[k] = col[Slot(k).nPos - 1];
                    if (int32_t err = Run(); err != 0)
                        return err;
                    col[Slot(0).nPos - 1] = m_values[0];
                    continue;
                }
                for (int32_t i = 0; i < m_nRows; ++i) {
                    for (size_t k = 1; k < NSlots(); ++k)
                        if (Slot(k).nType == SLOT_SAMPLE)
                            m_values[k] = col[i];
                    if (int32_t err = Run(); err != 0)
                        return err;
                    col[i] = m_values[0];
                }
            }
        }
        return 0;
    }

    /// Mode 2: one variable, row by row.
    int32_t ApplyOneVariable()
    {
        // Checks each variable slot, the target included, before the first row is touched, so a
        // bad position changes no data.
        for (size_t k = 0; k < NSlots(); ++k) {
            const SComputeSlot& s = Slot(k);
            const bool bY = s.nType == SLOT_VARIABLE2;
            if (s.nType == SLOT_VARIABLE || bY) {
                const int32_t nCols = bY ? m_nY : m_nX;
                if ((bY ? m_y : m_x) == nullptr || s.nPos < 1 || s.nPos > nCols)
                    return COMPU_ERR_INTERNAL;
            }
        }
        for (int32_t i = 0; i < m_nRows; ++i) {
            for (size_t k = 1; k < NSlots(); ++k) {
                const SComputeSlot& s = Slot(k);
                // With 10 rows, the variable at position 3 in row i = 4 is element 4 + 2 * 10 =
                // 24.
                if (s.nType == SLOT_VARIABLE)
                    m_values[k] = m_x[i + static_cast<size_t>(s.nPos - 1) * m_nRows];
                else if (s.nType == SLOT_VARIABLE2)
                    m_values[k] = m_y[i + static_cast<size_t>(s.nPos - 1) * m_nRows];
            }
            if (int32_t err = Run(); err != 0)
                return err;
            float* target = Slot(0).nType == SLOT_VARIABLE2 ? m_y : m_x;
            target[i + static_cast<size_t>(Slot(0).nPos - 1) * m_nRows] = m_values[0];
        }
        return 0;
    }

    /// Mode 4: the variable block, cell by cell.
    int32_t ApplyVariableBlock()
    {
        bool bUsesY = false;
        for (size_t k = 0; k < NSlots(); ++k)
            bUsesY = bUsesY || Slot(k).nType == SLOT_VARIABLE2;
        // Both blocks are indexed with the same cell number, so y needs at least as many columns
        // as x when a slot refers to it.
        if (m_nX > 0 && m_nRows > 0 && (m_x == nullptr || (bUsesY && (m_y == nullptr || m_nY < m_nX))))
            return COMPU_ERR_INTERNAL;
        for (int32_t j = 0; j < m_nX; ++j) {
            for (int32_t i = 0; i < m_nRows; ++i) {
                const size_t at = i + static_cast<size_t>(j) * m_nRows;
                for (size_t k = 1; k < NSlots(); ++k) {
                    if (Slot(k).nType == SLOT_VARIABLE)
                        m_values[k] = m_x[at];
                    else if (Slot(k).nType == SLOT_VARIABLE2)
                        m_values[k] = m_y[at];
                }
                if (int32_t err = Run(); err != 0)
                    return err;
                (Slot(0).nType == SLOT_VARIABLE2 ? m_y : m_x)[at] = m_values[0];
            }
        }
        return 0;
    }

    const SComputeProgram& m_prog;
    float* m_x;
    float* m_y;
    int32_t m_nRows, m_nX, m_nY;
    std::vector<float> m_values;
    std::vector<float> m_stack;
};

} // namespace

// Compiles the text and, in mode 2, applies it to x and y in place; mode 1 stops after the
// compilation. sampNo and xVarNo translate the numbers in names into row and column positions.
void EDTCOMPU(float* x, float* y, int32_t nRows, int32_t nX, int32_t nY, const char* text, int32_t textLen,
              int32_t mode, const int32_t* sampNo, const int32_t* xVarNo, const int32_t* yVarNo,
              int32_t& errPos, int32_t& errCode, int32_t& errFlag)
{
    errPos = 0;
    errCode = 0;
    errFlag = 0;
    const int32_t n = text != nullptr && textLen > 0 ? LENTEXT(text, textLen) : 0;
    if (n > kComputeMaxChars)
        ReportInternalError("EDTCOMPU_1");
    if (mode != 1 && mode != 2)
        ReportInternalError("EDTCOMPU_2");

    const SComputeScope scope{nRows, nX, nY, sampNo, xVarNo, yVarNo};
    SComputeProgram program;
    const SComputeStatus st = CompileComputeExpression(text, textLen, scope, program);
    // Set on success too, where it is the position of the end mark: V1=2 gives 5.
    errPos = st.nErrPos;
    if (st.nErrFlag != 0) {
        errFlag = 1;
        errCode = st.nErrCode;
        return;
    }
    // Only mode 2 touches the block; an invalid mode, once reported, is a check.
    if (mode != 2)
        return;

    // Each name looked up rewrites nKind, except PI and E. The compiler refuses statements that
    // mix kinds of different modes, so the last name still yields the target's mode.
    const int32_t appMode = ApplicationMode(program.nKind);
    if (appMode == 0) {
        ReportInternalError("EDTCOMPU_3");
        errFlag = 1;
        errCode = COMPU_ERR_INTERNAL;
        errPos = 0;
        return;
    }
    CComputeApplier applier(program, x, y, nRows, nX, nY);
    if (const int32_t err = applier.Apply(appMode); err != 0) {
        errFlag = 1;
        errCode = err;
        // A failure while applying belongs to no character of the text, so the position from the
        // compilation is cleared.
        errPos = 0;
    }
}
