/*
 * Tests a small assignment language from its text to the changed data block.
 * CompileComputeExpression turns text into a postfix program of codes, slots and numbers, EXPREVAL
 * runs such a program on a value array, and EDTCOMPU takes the text together with a block and a
 * mode. Mode 1 checks the text and mode 2 also applies it, writing the result into the block.
 * Names such as V3 or S2 are looked up in the lists of selected numbers, and error positions count
 * characters from 1.
 */
#include "kernels/ComputeExpr.h"

#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "support/Numeric.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace compu;

namespace {

// Owns the selected sample and variable numbers that a compilation may refer to.
struct SScope {
    std::vector<int32_t> samples;
    std::vector<int32_t> vars;

    // The returned scope points into these vectors, so this object must outlive it and the vectors
    // must not be resized while it is in use.
    SComputeScope Get() const
    {
        return SComputeScope{static_cast<int32_t>(samples.size()),
                             static_cast<int32_t>(vars.size()),
                             0,
                             samples.data(),
                             vars.data(),
                             nullptr};
    }
};

const SScope kDefault{{1, 2, 3}, {1, 2, 3}};

SComputeStatus Compile(const std::string& text, SComputeProgram& prog, const SScope& scope = kDefault)
{
    return CompileComputeExpression(text.c_str(), static_cast<int32_t>(text.size()), scope.Get(), prog);
}

struct SCheck {
    int32_t flag, code, pos;
};

// Runs EDTCOMPU in mode 1 with no data block, which is enough for checking a text. The outputs
// start at -1, so a value that was not written cannot pass for a success flag of 0.
SCheck Check(const std::string& text, const SScope& scope = kDefault)
{
    std::vector<int32_t> s = scope.samples, v = scope.vars;
    int32_t pos = -1, code = -1, flag = -1;
    EDTCOMPU(nullptr, nullptr, static_cast<int32_t>(s.size()), static_cast<int32_t>(v.size()), 0,
             text.c_str(), static_cast<int32_t>(text.size()), 1, s.data(), v.data(), nullptr, pos, code,
             flag);
    return {flag, code, pos};
}

// ---- compilation ----------------------------------------------------------------------------

TEST(ComputeCompile, PostfixCodesSlotsAndNumbers)
{
    SComputeProgram p;
    const SComputeStatus st = Compile("V3 = V1 + V2*2", p);
    ASSERT_EQ(st.nErrFlag, 0);
    EXPECT_EQ(st.nErrPos, 15); // the end mark after the 14 characters
    // Codes above 3000 refer to slots and codes above 1000 to numbers, both counted from 1. The
    // target takes slot 1 because it is met first, but its code comes near the end: the right side
    // is computed, then 3001 and 6 store it, and 28 ends the program. The product code 3 precedes
    // the sum code 1.
    EXPECT_EQ(p.codes, (std::vector<int32_t>{3002, 3003, 1001, 3, 1, 3001, 6, 28}));
    ASSERT_EQ(p.slots.size(), 3u);
    EXPECT_EQ(p.slots[0].nType, SLOT_VARIABLE);
    EXPECT_EQ(p.slots[0].nPos, 3);
    EXPECT_EQ(p.slots[1].nPos, 1);
    EXPECT_EQ(p.slots[2].nPos, 2);
    EXPECT_EQ(p.numbers, std::vector<float>{2.0f});
    EXPECT_EQ(p.nKind, KIND_VARIABLE);
}

TEST(ComputeCompile, ConstantsFunctionsAndRepeatedNumbers)
{
    SComputeProgram p;
    ASSERT_EQ(Compile("V3 = PI * V1 + e", p).nErrFlag, 0);
    // A named constant occupies a slot like a variable does, so the four slots are V3, PI, V1 and
    // e.
    ASSERT_EQ(p.slots.size(), 4u);
    EXPECT_EQ(p.slots[1].nType, SLOT_CONSTANT);
    EXPECT_FLOAT_EQ(p.slots[1].fConst, 3.1415927f);
    EXPECT_EQ(p.slots[3].nType, SLOT_CONSTANT);
    EXPECT_FLOAT_EQ(p.slots[3].fConst, 2.7182817f);

    ASSERT_EQ(Compile("V1 = MAX(V2)", p).nErrFlag, 0);
    // MAX and MIN take a variable number of arguments, so a code of 500 plus the count precedes
    // the function code: 501 for one argument, 503 for three. The same program object is compiled
    // into repeatedly, and the lists hold just the latest text.
    EXPECT_EQ(p.codes, (std::vector<int32_t>{3002, 501, 20, 3001, 6, 28}));
    ASSERT_EQ(Compile("V1 = MIN(V2, V3, 0)", p).nErrFlag, 0);
    EXPECT_EQ(p.codes, (std::vector<int32_t>{3002, 3003, 1001, 503, 21, 3001, 6, 28}));
    ASSERT_EQ(Compile("V1 = MAX(1, ABS(V2))", p).nErrFlag, 0);
    EXPECT_EQ(p.codes, (std::vector<int32_t>{1001, 3002, 8, 502, 20, 3001, 6, 28}));
    // A name whose first five letters are an entry counts as that entry.
    ASSERT_EQ(Compile("V1 = ATAN2X(V2, V3)", p).nErrFlag, 0);
    EXPECT_EQ(p.codes[2], OP_ATAN2);

    ASSERT_EQ(Compile("V1 = 2 + 2.0 + 2E0", p).nErrFlag, 0);
    // Equal values share one entry however they are spelled.
    EXPECT_EQ(p.numbers, std::vector<float>{2.0f});
    ASSERT_EQ(Compile("V1 = 1E-40", p).nErrFlag, 0);
    // A number too small for a normal float becomes zero and is not an error.
    EXPECT_EQ(p.numbers, std::vector<float>{0.0f});
}

TEST(ComputeCompile, PrecedenceAndLeadingMinus)
{
    SComputeProgram p;
    // -A*B is -(A*B); -A+B is (-A)+B; ^ groups from the left.
    ASSERT_EQ(Compile("V1 = -V2*V3", p).nErrFlag, 0);
    EXPECT_EQ(p.codes, (std::vector<int32_t>{3002, 3003, 3, 7, 3001, 6, 28}));
    ASSERT_EQ(Compile("V1 = -V2+V3", p).nErrFlag, 0);
    EXPECT_EQ(p.codes, (std::vector<int32_t>{3002, 7, 3003, 1, 3001, 6, 28}));
    ASSERT_EQ(Compile("V1 = V2^V3^2", p).nErrFlag, 0);
    EXPECT_EQ(p.codes, (std::vector<int32_t>{3002, 3003, 5, 1001, 5, 3001, 6, 28}));
    // A minus directly after an operator is refused, as "3 + -V2" shows in the error table, but
    // parentheses make it a leading minus again.
    ASSERT_EQ(Compile("V1 = V2^(-1)", p).nErrFlag, 0);
    ASSERT_EQ(Compile("V1 = - -V2", p).nErrFlag, 0);
}

TEST(ComputeCompile, LettersInEitherCaseAndTextAfterTheEnd)
{
    EXPECT_EQ(Check("v3 = sqrt(v1)").flag, 0);
    const SCheck c = Check("V1 = V2 ; anything ( at all");
    EXPECT_EQ(c.flag, 0);
    EXPECT_EQ(c.pos, 9); // the semicolon ends the statement
    EXPECT_EQ(Check("X = X * 2").flag, 0);
    EXPECT_EQ(Check("S = S * 2").flag, 0);
    EXPECT_EQ(Check("S2 = S2 + S1").flag, 0);
}

// Expected failure of one text; the position is the 1-based character at which the error is
// reported.
struct SErrorCase {
    const char* text;
    int32_t code;
    int32_t pos;
};

TEST(ComputeCompile, ErrorCodesAndPositions)
{
    // Errors in a name are reported at its last character: S2 in "V3 = V1 + S2" ends at 12. An
    // unexpected character is reported where it stands, such as the minus at 10 in "3 + -V2". A
    // text that stops too early reports its last character, 9 for "V1 = V2 +". SIN without a
    // parenthesis gets the code of a sample name under a V target, 36, but 7 under an S target.
    const SErrorCase cases[] = {
        {"PI = V1", 2, 1},
        {"E = V1", 2, 1},
        {"V3 = V1 + S2", 36, 12},
        {"S1 = V2", 37, 7},
        {"V = V1", 37, 6},
        {"S = S1", 36, 6},
        {"V = S", 38, 5},
        {"V1 = ATAN2(V2)", 3, 13},
        {"V1 = FOO(V2)", 8, 8},
        {"V1 = SIN V2", 36, 8},
        {"S1 = SIN V2", 7, 8},
        {"V1 = 3 + -V2", 5, 10},
        {"V1 = 1E40", 4, 9},
        {"V1 = V2 +", 5, 9},
        {"V1 = (V2", 5, 8},
        {"V1 = V2 + .X", 5, 12},
        {"V1 = 1E+X", 5, 9},
        {"V1 =\tV2", 5, 5},
        {"V1 = V2 V3", 5, 10},
        {"3 = V1", 5, 2},
        {"V1 = V2 * ABS", 7, 13},
        {"V1 = MAX()", 5, 10},
        {"V1 = V12345678901", 7, 17},
        {"Q = V1", 2, 1},
        {"V1 = A", 7, 6},
        {"V1 = X1", 7, 7},
        {"V1 = V0", 7, 7},
        {"V1 = V2 = V3", 5, 9},
    };
    for (const SErrorCase& c : cases) {
        const SCheck r = Check(c.text);
        EXPECT_EQ(r.flag, 1) << c.text;
        EXPECT_EQ(r.code, c.code) << c.text;
        EXPECT_EQ(r.pos, c.pos) << c.text;
    }
}

TEST(ComputeCompile, SelectedNumbersDecide)
{
    // Three variables are selected, so NX is 3 although their numbers run up to 9. V5 is valid
    // because 5 is in the list, not because of its size.
    const SScope scope{{1, 2, 3}, {2, 5, 9}};
    EXPECT_EQ(Check("V5 = V2", scope).flag, 0);
    const SErrorCase cases[] = {
        {"V3 = V2", 39, 1}, // 3 is within 1..NX but not selected; the target fails at 1
        {"V4 = V2", 2, 1},  // the target: 4 exceeds NX
        {"V5 = V4", 7, 7},
    };
    for (const SErrorCase& c : cases) {
        const SCheck r = Check(c.text, scope);
        EXPECT_EQ(r.code, c.code) << c.text;
        EXPECT_EQ(r.pos, c.pos) << c.text;
    }
    const SScope samples{{2, 4, 7}, {1}};
    EXPECT_EQ(Check("S4 = S2 + S7", samples).flag, 0);
    // Code 40 is the sample counterpart of 39: 3 lies within the count of three samples but is not
    // in the list.
    EXPECT_EQ(Check("S3 = S2", samples).code, 40);
}

TEST(ComputeCompile, RecordedLookupErrorIsClearedBetweenCalls)
{
    const SScope scope{{1, 2, 3}, {2, 5, 9}};
    // The first call fails on the lookup of its target. The second has a valid target and a syntax
    // error, so a 39 here would be left over from the first call.
    EXPECT_EQ(Check("V3 = V2", scope).code, 39);
    EXPECT_EQ(Check("V5 = V2 +", scope).code, 5);
}

TEST(ComputeCompile, BlocksOfDifferentKinds)
{
    // No variables selected: V names are refused.
    const SScope noVars{{1, 2}, {}};
    EXPECT_EQ(Check("V1 = V1", noVars).code, 2);
    EXPECT_EQ(Check("S1 = S2 * 2", noVars).flag, 0);
}

TEST(ComputeCompile, DeepNestingOverflowsTheParserStack)
{
    SComputeProgram p;
    // Without spaces between them, the parentheses occupy positions 6 to 455.
    const std::string deep = "V1 = " + std::string(450, '(') + "V2" + std::string(450, ')');
    const SComputeStatus st = Compile(deep, p);
    EXPECT_EQ(st.nErrFlag, 1);
    EXPECT_EQ(st.nErrCode, COMPU_ERR_STACK_OVERFLOW);
    // Five characters precede the parentheses, so position 403 is the 398th of them.
    EXPECT_EQ(st.nErrPos, 403);
    const std::string fine = "V1 = " + std::string(100, '(') + "V2" + std::string(100, ')');
    EXPECT_EQ(Compile(fine, p).nErrFlag, 0);
}

TEST(ComputeCompile, LongTextIsReportedAndStillChecked)
{
    test::ScriptedHooks hooks;
    // With continuation allowed, the report is recorded and the check goes on to a normal result;
    // without it, the same report ends in an exception.
    hooks.SetContinueOnInternalError(true);
    std::string text = "V1 = V2";
    // The blanks lie between V2 and the plus sign, so they count: 7 + 72 + 2 = 81.
    text += std::string(72, ' ') + "+1"; // 81 significant characters
    const SCheck r = Check(text);
    EXPECT_EQ(r.flag, 0);
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.internalErrors[0].find("EDTCOMPU_1"), std::string::npos);

    // This second hook object takes over while the first one still exists.
    test::ScriptedHooks decline;
    EXPECT_THROW(Check(text), CInternErrException);
}

TEST(ComputeCompile, NulEndsTheText)
{
    const char text[] = "V1 = V2\0garbage";
    int32_t s[] = {1}, v[] = {1, 2};
    int32_t pos = 0, code = 0, flag = 0;
    // The length passed covers the NUL and the garbage behind it, so the end has to be found from
    // the NUL at position 8 and not from the length.
    EDTCOMPU(nullptr, nullptr, 1, 2, 0, text, sizeof(text) - 1, 1, s, v, nullptr, pos, code, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(pos, 8);
}

// ---- evaluation -----------------------------------------------------------------------------

/// Applies `text` to a 1-row block whose variables hold `x`; returns the block.
std::vector<float> ApplyRow(const std::string& text, std::vector<float> x, int32_t* pFlag = nullptr,
                            int32_t* pCode = nullptr)
{
    // With one row, each variable is a single cell, and variable j + 1 is x[j]. The numbers are
    // selected without gaps, so V names match positions.
    std::vector<int32_t> s{1}, v;
    for (size_t j = 0; j < x.size(); ++j)
        v.push_back(static_cast<int32_t>(j) + 1);
    int32_t pos = 0, code = 0, flag = 0;
    // Mode 2 writes into x, which is this function's own copy, so the caller's values stay
    // unchanged.
    EDTCOMPU(x.data(), nullptr, 1, static_cast<int32_t>(x.size()), 0, text.c_str(),
             static_cast<int32_t>(text.size()), 2, s.data(), v.data(), nullptr, pos, code, flag);
    if (pFlag)
        *pFlag = flag;
    if (pCode)
        *pCode = code;
    return x;
}

struct SValueCase {
    const char* expr; // assigned to V1
    float expected;   // fMissing for the marker
};

TEST(ComputeEval, OperationsAndTheirGuards)
{
    // Powers group from the left, so 2^3^2 is 8^2 = 64, and the leading minus applies after the
    // power. Negative bases need a whole exponent. Several guards act well before float overflows:
    // 10^35 and EXP(81), about 1.5e35, would both fit but give the marker, and TANH(81) does too
    // although its true value is close to 1. SQRT(1E-37) is cut to zero. AINT drops the fraction,
    // while ANINT rounds halves away from zero.
    const SValueCase cases[] = {
        {"2^3^2", 64.0f},
        {"-2^2", -4.0f},
        {"(-2)^3", -8.0f},
        {"(-2)^2", 4.0f},
        {"(-2)^(-1)", -0.5f},
        {"(-8)^0.5", fMissing},
        {"0^0", 1.0f},
        {"0^(-1)", fMissing},
        {"2^0.5", 1.4142135f},
        {"10^35", fMissing},
        {"AINT(-2.7)", -2.0f},
        {"ANINT(-2.7)", -3.0f},
        {"AINT(2.5)", 2.0f},
        {"ANINT(2.5)", 3.0f},
        {"SIGN(0)", 1.0f},
        {"SIGN(-0.5)", -1.0f},
        {"SQRT(1E-37)", 0.0f},
        {"SQRT(-1)", fMissing},
        {"SQRT(2.25)", 1.5f},
        {"LN(0)", fMissing},
        {"LOG(0)", fMissing},
        {"LOG(1000)", 3.0f},
        {"LN(E)", 1.0f},
        {"EXP(81)", fMissing},
        {"EXP(-200)", 0.0f},
        {"COSH(81)", fMissing},
        {"SINH(-81)", fMissing},
        {"TANH(81)", fMissing},
        {"TANH(0.5)", 0.46211716f},
        {"ATAN2(1, 0)", 1.5707964f},
        {"ACOS(2)", fMissing},
        {"ASIN(1)", 1.5707964f},
        {"COS(PI)", -1.0f},
        {"ABS(-3) * 2 - 1", 5.0f},
        {"1 / 0", fMissing},
        {"7 / 2", 3.5f},
        {"MAX(1, 5, 3)", 5.0f},
        {"MIN(4, -1, 3)", -1.0f},
        {"-(3 - 5)", 2.0f},
    };
    for (const SValueCase& c : cases) {
        int32_t flag = -1;
        const std::vector<float> r = ApplyRow(std::string("V1 = ") + c.expr, {0.0f}, &flag);
        // A guarded operation still counts as success; the marker in the cell is the sole sign of
        // it.
        ASSERT_EQ(flag, 0) << c.expr;
        if (c.expected == fMissing)
            EXPECT_EQ(r[0], fMissing) << c.expr;
        else
            EXPECT_TRUE(test::NearRel(r[0], c.expected, 1e-6, 1e-30)) << c.expr;
    }
}

TEST(ComputeEval, MissingOperands)
{
    const float m = fMissing;
    // V3 starts at 9, so finding the marker there proves that the cell was written.
    EXPECT_EQ(ApplyRow("V3 = V1 + V2", {m, 2.0f, 9.0f})[2], m);
    // MAX and MIN skip missing arguments and return the marker when no argument is left, unlike
    // the arithmetic operators.
    EXPECT_EQ(ApplyRow("V3 = MAX(V1, V2)", {m, 2.0f, 9.0f})[2], 2.0f);
    EXPECT_EQ(ApplyRow("V3 = MIN(V1, V2)", {m, m, 9.0f})[2], m);
    EXPECT_EQ(ApplyRow("V3 = -V1", {m, 2.0f, 9.0f})[2], m);
    // A missing base stays missing even though 0^0 is defined as 1.
    EXPECT_EQ(ApplyRow("V3 = V1 ^ 0", {m, 2.0f, 9.0f})[2], m);
    EXPECT_EQ(ApplyRow("V3 = ATAN2(V1, V2)", {m, 2.0f, 9.0f})[2], m);
}

TEST(ComputeEval, TargetsOfEveryKind)
{
    // 3 samples x 3 variables, column-major; cell (i, j) = 10 i + j.
    const std::vector<float> base{11, 21, 31, 12, 22, 32, 13, 23, 33};
    std::vector<int32_t> s{1, 2, 3}, v{1, 2, 3};
    // Starts from a fresh copy of the base block, so the statements do not affect one another.
    auto run = [&](const char* text) {
        std::vector<float> x = base;
        int32_t pos = 0, code = 0, flag = 0;
        EDTCOMPU(x.data(), nullptr, 3, 3, 0, text, static_cast<int32_t>(std::strlen(text)), 2, s.data(),
                 v.data(), nullptr, pos, code, flag);
        EXPECT_EQ(flag, 0) << text;
        return x;
    };
    std::vector<float> doubled;
    for (float f : base)
        doubled.push_back(2 * f);
    // X covers the block as a whole, while S and V without a number repeat the statement over all
    // rows or columns. For an expression that treats cells independently, the three must agree.
    EXPECT_EQ(run("X = X * 2"), doubled);
    EXPECT_EQ(run("S = S * 2"), doubled);
    EXPECT_EQ(run("V = V * 2"), doubled);
    EXPECT_EQ(run("V3 = V3 * 2"), (std::vector<float>{11, 21, 31, 12, 22, 32, 26, 46, 66}));
    EXPECT_EQ(run("V1 = V2 - V3"), (std::vector<float>{-1, -1, -1, 12, 22, 32, 13, 23, 33}));
    // Row 2 lies at indices 1, 4 and 7 of the column-major block: 21 + 11 = 32, 22 + 12 = 34, 23 +
    // 13 = 36.
    EXPECT_EQ(run("S2 = S2 + S1"), (std::vector<float>{11, 32, 31, 12, 34, 32, 13, 36, 33}));
    EXPECT_EQ(run("S3 = 0"), (std::vector<float>{11, 21, 0, 12, 22, 0, 13, 23, 0}));
}

TEST(ComputeEval, PositionsFollowTheSelection)
{
    // Selected samples 2, 4, 7 and variables 3, 8: S4 is the second row, V8 the second column.
    std::vector<float> x{1, 2, 3, 4, 5, 6};
    std::vector<int32_t> s{2, 4, 7}, v{3, 8};
    int32_t pos = 0, code = 0, flag = 0;
    const char* text = "S4 = S2 + S7";
    EDTCOMPU(x.data(), nullptr, 3, 2, 0, text, static_cast<int32_t>(std::strlen(text)), 2, s.data(), v.data(),
             nullptr, pos, code, flag);
    ASSERT_EQ(flag, 0);
    // The second row becomes the sum of the first and third: 1 + 3 = 4 and 4 + 6 = 10.
    EXPECT_EQ(x, (std::vector<float>{1, 4, 3, 4, 10, 6}));
    const char* text2 = "V8 = V3 / 2";
    EDTCOMPU(x.data(), nullptr, 3, 2, 0, text2, static_cast<int32_t>(std::strlen(text2)), 2, s.data(),
             v.data(), nullptr, pos, code, flag);
    ASSERT_EQ(flag, 0);
    // This statement works on the block left by the previous one: the first column 1, 4, 3 is
    // halved into the second.
    EXPECT_EQ(x, (std::vector<float>{1, 4, 3, 0.5f, 2, 1.5f}));
}

TEST(ComputeEval, DivisionByZeroRowsBecomeMissing)
{
    std::vector<float> x{6, 8, 10, 2, 0, 5, 0, 0, 0}; // V1, V2, V3 over 3 rows
    std::vector<int32_t> s{1, 2, 3}, v{1, 2, 3};
    int32_t pos = 0, code = 0, flag = 0;
    const char* text = "V3 = V1 / V2";
    // The literal 12 is the length of the text and has to follow any change to it.
    EDTCOMPU(x.data(), nullptr, 3, 3, 0, text, 12, 2, s.data(), v.data(), nullptr, pos, code, flag);
    ASSERT_EQ(flag, 0);
    EXPECT_EQ(x[6], 3.0f);
    // Only the row with the zero divisor is lost; its neighbours 6 / 2 and 10 / 5 are computed
    // normally.
    EXPECT_EQ(x[7], fMissing);
    EXPECT_EQ(x[8], 2.0f);
}

TEST(ComputeEval, CheckModeLeavesTheBlockAlone)
{
    std::vector<float> x{1, 2};
    std::vector<int32_t> s{1, 2}, v{1};
    int32_t pos = 0, code = 0, flag = 0;
    EDTCOMPU(x.data(), nullptr, 2, 1, 0, "X = X * 3", 9, 1, s.data(), v.data(), nullptr, pos, code, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(x, (std::vector<float>{1, 2}));
}

TEST(ComputeEval, InvalidModeIsReportedAndOnlyChecked)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    std::vector<float> x{1, 2};
    std::vector<int32_t> s{1, 2}, v{1};
    int32_t pos = 0, code = 0, flag = 0;
    // Mode 3 is neither check nor apply. Once the report is allowed to continue, the text is
    // handled as in mode 1 and the block keeps its values.
    EDTCOMPU(x.data(), nullptr, 2, 1, 0, "X = X * 3", 9, 3, s.data(), v.data(), nullptr, pos, code, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(x, (std::vector<float>{1, 2}));
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.internalErrors[0].find("EDTCOMPU_2"), std::string::npos);
}

TEST(ComputeEval, OverflowIsAFailureNotAResult)
{
    int32_t flag = 0, code = 0;
    // 1e30 * 1e30 exceeds the float range of about 3.4e38 and fails the whole statement, in
    // contrast to the guarded functions, which store the marker and succeed.
    ApplyRow("V1 = V2 * 1E30", {0.0f, 1e30f}, &flag, &code);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(code, COMPU_ERR_OVERFLOW);
    ApplyRow("V1 = V2 + V2", {0.0f, 3e38f}, &flag, &code);
    EXPECT_EQ(flag, 1);
    // The sum 6e37 still fits, which places the limit between this case and 6e38.
    ApplyRow("V1 = V2 + V2", {0.0f, 3e37f}, &flag, &code);
    EXPECT_EQ(flag, 0);
}

TEST(ComputeEval, EvaluatorRefusesForeignCodes)
{
    SComputeProgram p;
    // One slot makes 3001 the single valid slot code, and it refers to values[0].
    p.slots.resize(1);
    float values[1] = {0};
    float stack[8];
    int32_t flag = 0;
    // Slots count from 1, so 3000 refers to none. The evaluator has to check this itself because a
    // program built by hand has not passed through the compiler.
    p.codes = {3000, 28};
    EXPREVAL(values, p, stack, 8, flag);
    EXPECT_EQ(flag, -1);
    p.codes = {99, 28};
    EXPREVAL(values, p, stack, 8, flag);
    EXPECT_EQ(flag, -1);
    p.numbers = {4.0f};
    // The smallest useful program: load the first number, name slot 1, store, end.
    p.codes = {1001, 3001, 6, 28};
    EXPREVAL(values, p, stack, 8, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(values[0], 4.0f);
}

} // namespace
