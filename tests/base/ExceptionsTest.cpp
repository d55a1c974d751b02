#include "base/Exceptions.h"

#include <gtest/gtest.h>

#include <cfenv>

namespace {

void RaiseDivideByZeroFlag()
{
    volatile double zero = 0.0;
    volatile double r = 1.0 / zero;
    (void)r;
}

} // namespace

TEST(Exceptions, ControlWordIsThePlainGlobalValue)
{
    EXPECT_EQ(nFPUControlWord, 0x90003u);
}

TEST(Exceptions, FloatingPointCodesLeaveNoPendingFlags)
{
    struct Case {
        uint32_t code;
        bool clears;
    } cases[] = {
        {SE_FLT_DENORMAL_OPERAND, true}, {SE_FLT_DIVIDE_BY_ZERO, true}, {SE_FLT_INVALID_OPERATION, true},
        {SE_FLT_STACK_CHECK, true},      {SE_FLT_UNDERFLOW, true},      {SE_INT_DIVIDE_BY_ZERO, false},
        {SE_ACCESS_VIOLATION, false},    {0xC000008Cu, false},
    };
    for (const auto& c : cases) {
        std::feclearexcept(FE_ALL_EXCEPT);
        RaiseDivideByZeroFlag();
        ASSERT_TRUE(std::fetestexcept(FE_DIVBYZERO));
        CStructuredException e(c.code);
        EXPECT_EQ(e.m_nSECode, c.code);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT) == 0, c.clears) << std::hex << c.code;
    }
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(Exceptions, AccessViolationSwitchDecidesTranslation)
{
    EXPECT_TRUE(AreAccessViolationsTranslated());
    EXPECT_THROW(TranslateStructuredException(SE_ACCESS_VIOLATION), CStructuredException);

    BeginIgnoreAccessViolations();
    EXPECT_FALSE(AreAccessViolationsTranslated());
    EXPECT_NO_THROW(TranslateStructuredException(SE_ACCESS_VIOLATION));
    // Other codes are translated whatever the switch says.
    try {
        TranslateStructuredException(SE_FLT_DIVIDE_BY_ZERO);
        ADD_FAILURE() << "no exception";
    } catch (const CStructuredException& e) {
        EXPECT_EQ(e.m_nSECode, SE_FLT_DIVIDE_BY_ZERO);
    }
    EndIgnoreAccessViolations();
    EXPECT_TRUE(AreAccessViolationsTranslated());
}

TEST(Exceptions, ExtFileExceptionKeepsCauseAndPath)
{
    try {
        ThrowExtFileException(FE_FUTURE_VERSION, "/data/log.00L");
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        const auto* ext = dynamic_cast<const CExtFileException*>(&e);
        ASSERT_NE(ext, nullptr);
        EXPECT_EQ(ext->m_cause, 109);
        EXPECT_EQ(ext->m_lOsError, -1);
        EXPECT_EQ(ext->m_sExtInfo, "/data/log.00L");
        EXPECT_TRUE(ext->m_strFileName.empty());
    }

    CFileException source(CFileException::sharingViolation, 16, "/x");
    CExtFileException wrapped(source, "/data/a.00D");
    EXPECT_EQ(wrapped.m_cause, CFileException::sharingViolation);
    EXPECT_EQ(wrapped.m_lOsError, 16);
    EXPECT_TRUE(wrapped.m_strFileName.empty());
    EXPECT_EQ(wrapped.m_sExtInfo, "/data/a.00D");
}
