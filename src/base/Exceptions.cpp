/*
 * Turns system fault codes into thrown C++ exceptions. The switch that lets access violations pass
 * is one flag, not a count, so a single End clears it after any number of Begins.
 */
#include "base/Exceptions.h"

#include <cfenv>

uint32_t nFPUControlWord = 0x90003u;

namespace {
bool g_bIgnoreAccessViolations = false;
} // namespace

CStructuredException::CStructuredException(uint32_t code) : m_nSECode(code)
{
    // The floating-point codes are consecutive; 0xC0000094, the integer division by zero, lies
    // just past the range.
    if (code >= SE_FLT_DENORMAL_OPERAND && code <= SE_FLT_UNDERFLOW)
        std::feclearexcept(FE_ALL_EXCEPT);
}

void ThrowExtFileException(int32_t cause, const std::string& path)
{
    throw CExtFileException(cause, path);
}

void BeginIgnoreAccessViolations()
{
    g_bIgnoreAccessViolations = true;
}

void EndIgnoreAccessViolations()
{
    g_bIgnoreAccessViolations = false;
}

bool AreAccessViolationsTranslated()
{
    return !g_bIgnoreAccessViolations;
}

void TranslateStructuredException(uint32_t code)
{
    if (code == SE_ACCESS_VIOLATION && g_bIgnoreAccessViolations)
        return;
    throw CStructuredException(code);
}
