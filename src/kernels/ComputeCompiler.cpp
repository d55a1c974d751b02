// Compiler of the compute-expression language: scanner, identifier and function look-up, number
// table and a recursive-descent parser that emits postfix codes. Errors are found at the same
// tokens, and reported at the same characters, as a table-driven shift-reduce parser of the
// grammar would find them: a token is read only when a decision needs it, and a rule whose last
// symbol is a terminal is reduced before the next token is read.

#include "kernels/ComputeExpr.h"

#include "kernels/EngineSupport.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace compu {
namespace {

/// Scanner states (1 start, 2 after a leading point, 3 integer digits, 4 digits and a point,
/// 5 fraction digits, 6 after the exponent letter, 7 after the exponent sign, 8 exponent digits,
/// 9 inside a name) and actions (0 error, 10 end of a name, 11 end of a number, 12 the character
/// itself is the token), by character class (rows) and state (columns).
constexpr std::array<std::array<int8_t, 9>, 6> kLexTable = {{
    {9, 0, 11, 11, 11, 0, 0, 11, 9},   // letter
    {3, 5, 3, 5, 5, 8, 8, 8, 9},       // digit
    {2, 0, 4, 11, 11, 0, 0, 11, 10},   // point
    {9, 0, 6, 6, 6, 0, 0, 11, 9},      // exponent letter
    {12, 0, 11, 11, 11, 7, 0, 11, 10}, // sign
    {12, 0, 11, 11, 11, 0, 0, 11, 10}, // anything else
}};

constexpr int kActError = 0;
constexpr int kActEndName = 10;
constexpr int kActEndNumber = 11;
constexpr int kActSingle = 12;

int CharClass(unsigned char c, int state)
{
    if ((c == 'E' || c == 'e') && state >= 2 && state <= 8)
        return 4;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')
        return 1;
    if (c >= '0' && c <= '9')
        return 2;
    if (c == '.')
        return 3;
    if (c == '+' || c == '-')
        return 5;
    return 6;
}

struct SFunction {
    const char* name; // at most 5 characters
    int32_t code;
    int32_t args; // 0: one or more
};

// Registered in this order; the first equal entry wins.
constexpr SFunction kFunctions[] = {
    {"ABS", OP_ABS, 1},   {"ACOS", OP_ACOS, 1}, {"AINT", OP_AINT, 1},   {"ANINT", OP_ANINT, 1},
    {"ASIN", OP_ASIN, 1}, {"ATAN", OP_ATAN, 1}, {"ATAN2", OP_ATAN2, 2}, {"COS", OP_COS, 1},
    {"COSH", OP_COSH, 1}, {"EXP", OP_EXP, 1},   {"LN", OP_LN, 1},       {"LOG", OP_LOG, 1},
    {"MAX", OP_MAX, 0},   {"MIN", OP_MIN, 0},   {"SIGN", OP_SIGN, 1},   {"SIN", OP_SIN, 1},
    {"SINH", OP_SINH, 1}, {"SQRT", OP_SQRT, 1}, {"TAN", OP_TAN, 1},     {"TANH", OP_TANH, 1},
};

/// Single-precision pi and e as the language's constants.
constexpr float kPi = 3.14159265358979f;
constexpr float kE = 2.71828182845905f;

std::string UpperCase(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        UPPERCH(c, c);
    return out;
}

/// The digits of a sample or variable number (at most 10 of them, since a name has at most 11
/// characters) stay within the 32-bit range: beyond it the conversion wraps, and V4294967297
/// would name variable 1.
bool FitsInt32(std::string_view digits)
{
    if (digits.size() > 18)
        return false;
    int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value <= INT32_MAX;
}

enum class Tok { End, Variable, Function, Number, Char, Bad };

struct SToken {
    Tok kind = Tok::Bad;
    int32_t value = 0; // look-up result of a name or number
    char ch = 0;       // the character of a single-character token
};

/// Thrown inside the compiler to end the parse at the first error.
struct SCompileFailure {
    int32_t code;
    int32_t pos;
};

class CComputeCompiler {
public:
    CComputeCompiler(std::string_view text, const SComputeScope& scope, SComputeProgram& program)
        : m_text(text), m_scope(scope), m_prog(program)
    {
        m_allowed[KIND_SAMPLE] = m_allowed[KIND_SAMPLE_BLOCK] = scope.nRows > 0;
        m_allowed[KIND_VARIABLE] = m_allowed[KIND_VARIABLE_BLOCK] = scope.nX > 0;
        m_allowed[KIND_VARIABLE2] = m_allowed[KIND_BLOCK2] = scope.nY > 0;
    }

    /// Compiles; on failure fills code and position (position not yet end-mark adjusted).
    bool Compile(int32_t& code, int32_t& pos)
    {
        try {
            ParseStatement();
        } catch (const SCompileFailure& f) {
            code = m_lookupError != 0 ? m_lookupError : f.code;
            pos = f.pos;
            return false;
        }
        pos = m_errPos;
        return true;
    }

private:
    // ---- scanner ---------------------------------------------------------------------------

    /// Character at 1-based position p; the text ends with its end mark ';'.
    unsigned char At(int32_t p) const
    {
        return p >= 1 && p <= static_cast<int32_t>(m_text.size()) ? static_cast<unsigned char>(m_text[p - 1])
                                                                  : static_cast<unsigned char>(';');
    }

    SToken Lex()
    {
        int state = 1;
        int32_t start = 0;
        for (;;) {
            const unsigned char c = At(m_pos);
            m_errPos = m_pos;
            ++m_pos;
            if (state == 1 && c == ' ')
                continue;
            const int action = kLexTable[CharClass(c, state) - 1][state - 1];
            switch (action) {
            case kActError:
                return SToken{Tok::Bad, 0, static_cast<char>(c)};
            case kActEndName: {
                --m_pos; // give the character back
                const std::string_view name = m_text.substr(start - 1, m_pos - start);
                if (NextNonBlank(m_pos) == '(')
                    return SToken{Tok::Function, LookupFunction(name), 0};
                return SToken{Tok::Variable, LookupVariable(name), 0};
            }
            case kActEndNumber: {
                --m_pos;
                return SToken{Tok::Number, NumberConstant(m_text.substr(start - 1, m_pos - start)), 0};
            }
            case kActSingle:
                if (c == ';')
                    return SToken{Tok::End, 0, ';'};
                return SToken{Tok::Char, 0, static_cast<char>(c)};
            default:
                if (state == 1)
                    start = m_pos - 1;
                state = action;
                break;
            }
        }
    }

    unsigned char NextNonBlank(int32_t p) const
    {
        while (At(p) == ' ' && p <= static_cast<int32_t>(m_text.size()))
            ++p;
        return At(p);
    }

    // ---- look-ups --------------------------------------------------------------------------

    static int32_t LookupFunction(std::string_view name)
    {
        std::string key = UpperCase(name.substr(0, 12));
        key.resize(5, ' ');
        for (const SFunction& f : kFunctions) {
            std::string entry(f.name);
            entry.resize(5, ' ');
            if (key.compare(0, 5, entry) == 0)
                return f.args * 1024 + f.code;
        }
        return 0;
    }

    int32_t NumberConstant(std::string_view chars)
    {
        float value = 0.0f;
        int32_t status = 0;
        TEXTTOREAL(chars.data(), static_cast<int32_t>(chars.size()), value, status);
        if (status != 0)
            return 0;
        for (size_t i = 0; i < m_prog.numbers.size(); ++i)
            if (m_prog.numbers[i] == value)
                return CODE_NUMBER_BASE + static_cast<int32_t>(i) + 1;
        if (static_cast<int32_t>(m_prog.numbers.size()) >= kComputeMaxNumbers)
            return 0;
        m_prog.numbers.push_back(value);
        return CODE_NUMBER_BASE + static_cast<int32_t>(m_prog.numbers.size());
    }

    int32_t AddSlot(int32_t type, int32_t pos, float value)
    {
        m_prog.slots.push_back(SComputeSlot{type, pos, value});
        return CODE_OPERAND_BASE + static_cast<int32_t>(m_prog.slots.size());
    }

    /// Looks a name up as an operand; records an error code and gives 0 when it is refused.
    int32_t LookupVariable(std::string_view rawName)
    {
        const int32_t nSlots = static_cast<int32_t>(m_prog.slots.size());
        if (nSlots >= kComputeMaxSlots)
            return 0;
        const bool bTarget = nSlots == 0;
        const int32_t undefinedCode = bTarget ? COMPU_ERR_TARGET_UNDEFINED : COMPU_ERR_OPERAND_UNDEFINED;
        if (rawName.size() > 11) {
            m_lookupError = undefinedCode;
            return 0;
        }
        const std::string name = UpperCase(rawName);
        if (!bTarget) {
            if (name == "PI")
                return AddSlot(SLOT_CONSTANT, 0, kPi);
            if (name == "E")
                return AddSlot(SLOT_CONSTANT, 0, kE);
        }

        int32_t kind = 0;
        if (name[0] == 'S')
            kind = KIND_SAMPLE;
        else if (name[0] == 'V')
            kind = KIND_VARIABLE;
        else if (name[0] == 'X')
            kind = name.size() == 1 ? KIND_VARIABLE : 0;
        if (name.size() == 1)
            kind += 3;
        if (kind >= 1 && kind <= 6 && !m_allowed[kind])
            kind = 0;
        m_prog.nKind = kind;
        if (kind == 0 || kind == KIND_VARIABLE2 || kind == KIND_BLOCK2) {
            m_lookupError = undefinedCode;
            return 0;
        }

        m_used[kind] = true;
        if (const int32_t err = KindConflict(kind); err != 0) {
            m_lookupError = err;
            return 0;
        }

        if (kind == KIND_SAMPLE_BLOCK)
            return AddSlot(SLOT_SAMPLE, 0, 0.0f);
        if (kind == KIND_VARIABLE_BLOCK)
            return AddSlot(SLOT_VARIABLE, 0, 0.0f);

        int32_t number = 0;
        int32_t status = 0;
        TEXTTOINT(name.data() + 1, static_cast<int32_t>(name.size()) - 1, number, status);
        if (status != 0 || !FitsInt32(std::string_view(name).substr(1))) {
            m_lookupError = undefinedCode;
            return 0;
        }
        const bool bSample = kind == KIND_SAMPLE;
        const int32_t count = bSample ? m_scope.nRows : m_scope.nX;
        const int32_t* list = bSample ? m_scope.pSampNo : m_scope.pXVarNo;
        const int32_t pos = list != nullptr ? INTPOS(number, list, count) : 0;
        if (pos > 0)
            return AddSlot(bSample ? SLOT_SAMPLE : SLOT_VARIABLE, pos, 0.0f);
        if (number >= 1 && number <= count)
            m_lookupError = bSample ? COMPU_ERR_SAMPLE_NOT_SELECTED : COMPU_ERR_VARIABLE_NOT_SELECTED;
        else
            m_lookupError = undefinedCode;
        return 0;
    }

    /// The combination check after the used flag of `kind` was set; 0 when it passes.
    int32_t KindConflict(int32_t kind) const
    {
        int32_t u = 0;
        for (int k = 1; k <= 6; ++k)
            u += m_used[k] ? 1 : 0;
        switch (kind) {
        case KIND_SAMPLE:
            return u > 1 ? COMPU_ERR_SAMPLE_MIX : 0;
        case KIND_VARIABLE:
        case KIND_VARIABLE2:
            return (m_used[KIND_SAMPLE_BLOCK] || m_used[KIND_SAMPLE] || m_used[KIND_VARIABLE_BLOCK] ||
                    m_used[KIND_BLOCK2])
                       ? COMPU_ERR_VARIABLE_MIX
                       : 0;
        case KIND_SAMPLE_BLOCK:
            return u > 1 ? COMPU_ERR_SAMPLE_BLOCK_MIX : 0;
        default: // the variable blocks
            if (m_used[KIND_SAMPLE_BLOCK] || m_used[KIND_SAMPLE] || m_used[KIND_VARIABLE] ||
                m_used[KIND_VARIABLE2])
                return COMPU_ERR_BLOCK_MIX;
            if (m_scope.nX != m_scope.nY && u > 1)
                return COMPU_ERR_BLOCK_WIDTHS;
            return 0;
        }
    }

    // ---- parser ----------------------------------------------------------------------------

    [[noreturn]] void Fail(int32_t code, int32_t pos) { throw SCompileFailure{code, pos}; }
    [[noreturn]] void SyntaxError() { Fail(COMPU_ERR_SYNTAX, m_errPos); }

    const SToken& Peek()
    {
        if (!m_bHaveToken) {
            m_token = Lex();
            m_bHaveToken = true;
        }
        return m_token;
    }
    void Consume() { m_bHaveToken = false; }

    bool PeekChar(char c)
    {
        const SToken& t = Peek();
        return t.kind == Tok::Char && t.ch == c;
    }

    void ExpectChar(char c)
    {
        if (!PeekChar(c))
            SyntaxError();
        Consume();
        Push();
    }

    /// One more parser state; the depth follows the stack of the equivalent shift-reduce parser.
    void Push()
    {
        if (++m_depth > kComputeMaxParseDepth)
            Fail(COMPU_ERR_STACK_OVERFLOW, m_errPos);
    }

    void Emit(int32_t code)
    {
        if (static_cast<int32_t>(m_prog.codes.size()) >= kComputeMaxCodes)
            Fail(COMPU_ERR_CODE_OVERFLOW, m_errPos);
        m_prog.codes.push_back(code);
    }

    // statement = VARIABLE '=' expr END
    void ParseStatement()
    {
        m_depth = 0;
        Push();
        if (Peek().kind != Tok::Variable)
            SyntaxError();
        const int32_t target = m_token.value;
        Consume();
        Push();
        ExpectChar('=');
        ParseExpr();
        if (Peek().kind != Tok::End)
            SyntaxError();
        Consume();
        if (target == 0)
            Fail(COMPU_ERR_TARGET_UNDEFINED, 1);
        Emit(target);
        Emit(OP_ASSIGN);
        Emit(OP_END);
    }

    // expr = expr '+' term | expr '-' term | '-' expr | term, the leading minus binding tighter
    // than '+' and '-' and looser than '*' and '/'.
    void ParseExpr()
    {
        const int32_t base = m_depth;
        ParseSigned();
        for (;;) {
            if (PeekChar('+') || PeekChar('-')) {
                const int32_t op = m_token.ch == '+' ? OP_ADD : OP_SUBTRACT;
                Consume();
                Push();
                ParseTerm();
                Emit(op);
                m_depth = base + 1;
            } else {
                return;
            }
        }
    }

    void ParseSigned()
    {
        const int32_t base = m_depth;
        if (PeekChar('-')) {
            Consume();
            Push();
            ParseSigned();
            Emit(OP_NEGATE);
            m_depth = base + 1;
            return;
        }
        ParseTerm();
    }

    void ParseTerm()
    {
        const int32_t base = m_depth;
        ParseFactor();
        while (PeekChar('*') || PeekChar('/')) {
            const int32_t op = m_token.ch == '*' ? OP_MULTIPLY : OP_DIVIDE;
            Consume();
            Push();
            ParseFactor();
            Emit(op);
            m_depth = base + 1;
        }
    }

    void ParseFactor()
    {
        const int32_t base = m_depth;
        ParsePrimary();
        while (PeekChar('^')) {
            Consume();
            Push();
            ParsePrimary();
            Emit(OP_POWER);
            m_depth = base + 1;
        }
    }

    void ParsePrimary()
    {
        const int32_t base = m_depth;
        const SToken t = Peek();
        switch (t.kind) {
        case Tok::Variable:
            Consume();
            Push();
            if (t.value == 0)
                Fail(COMPU_ERR_OPERAND_UNDEFINED, m_errPos - 1);
            Emit(t.value);
            return;
        case Tok::Number:
            Consume();
            Push();
            if (t.value == 0)
                Fail(COMPU_ERR_NUMBER, m_errPos);
            Emit(t.value);
            return;
        case Tok::Function:
            Consume();
            Push();
            ParseCall(t.value);
            m_depth = base + 1;
            return;
        case Tok::Char:
            if (t.ch == '(') {
                Consume();
                Push();
                ParseExpr();
                ExpectChar(')');
                m_depth = base + 1;
                return;
            }
            SyntaxError();
        default:
            SyntaxError();
        }
    }

    // FUNCTION '(' args ')', args = expr ',' args | expr
    void ParseCall(int32_t packed)
    {
        ExpectChar('(');
        int32_t nArgs = 0;
        for (;;) {
            ParseExpr();
            ++nArgs;
            if (!PeekChar(','))
                break;
            Consume();
            Push();
        }
        ExpectChar(')');

        const int32_t code = packed % 1024;
        const int32_t count = packed / 1024;
        if (code == 0)
            Fail(COMPU_ERR_FUNCTION_UNDEFINED, PositionBeforeCall(m_errPos));
        if (count > 0 && nArgs == count) {
            Emit(code);
        } else if (count == 0 && nArgs >= 1) {
            Emit(CODE_ARGCOUNT_BASE + nArgs);
            Emit(code);
        } else {
            Fail(COMPU_ERR_ARGUMENT_COUNT, m_errPos - 1);
        }
    }

    /// From the closing parenthesis of a call back to the character before its opening one.
    int32_t PositionBeforeCall(int32_t pos) const
    {
        int32_t depth = 0;
        while (pos >= 1) {
            const unsigned char c = At(pos);
            if (c == ')')
                ++depth;
            else if (c == '(')
                --depth;
            if (depth == 0)
                return pos > 1 ? pos - 1 : 1;
            --pos;
        }
        return 1;
    }

    std::string_view m_text; // the significant text and its end mark
    const SComputeScope& m_scope;
    SComputeProgram& m_prog;

    int32_t m_pos = 1;    // next character to read
    int32_t m_errPos = 0; // last character read
    SToken m_token;
    bool m_bHaveToken = false;
    int32_t m_depth = 0;
    int32_t m_lookupError = 0;
    std::array<bool, 7> m_allowed{};
    std::array<bool, 7> m_used{};
};

} // namespace

SComputeStatus CompileComputeExpression(const char* text, int32_t len, const SComputeScope& scope,
                                        SComputeProgram& program)
{
    program = SComputeProgram{};
    const int32_t n = text != nullptr && len > 0 ? LENTEXT(text, len) : 0;
    std::string marked(text != nullptr ? text : "", static_cast<size_t>(n));
    marked.push_back(';');
    const int32_t endMark = n + 1;

    SComputeStatus st;
    int32_t code = 0;
    int32_t pos = 0;
    CComputeCompiler compiler(marked, scope, program);
    if (compiler.Compile(code, pos)) {
        st.nErrPos = pos;
        return st;
    }
    program = SComputeProgram{};
    st.nErrFlag = 1;
    st.nErrCode = code;
    st.nErrPos = pos == endMark ? pos - 1 : pos;
    return st;
}

} // namespace compu
