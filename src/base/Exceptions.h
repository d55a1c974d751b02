#pragma once
// The program's own exception classes (thrown by value, caught by reference), the floating-point
// control word and the access-violation switch.

#include "platform/Exceptions.h"

#include <cstdint>
#include <string>

using plat::CArchiveException;
using plat::CException;
using plat::CFileException;
using plat::CMemoryException;
using plat::CNotSupportedException;
using plat::COleDispatchException;
using plat::COleException;

/// The program's file-error codes carried as the cause of a CExtFileException (besides the
/// framework's causes 0 to 18).
enum : int32_t {
    FE_NOT_KEST_FILE = 100,
    FE_NOT_KEST_DATA_FILE = 101,
    FE_NOT_RAW_DATA_FILE = 102,
    FE_NOT_RESULT_DATA_FILE = 103,
    FE_INVALID_SA_LINK = 104,
    FE_PASSWORD_CORRUPT = 105,
    FE_ENCRYPTED_STRING_CORRUPT = 106,
    FE_REGISTRY_ACCESS = 107,
    FE_UNRELEASED_VERSION = 108,
    FE_FUTURE_VERSION = 109,
    FE_WRONG_FILE_TYPE = 206,
    FE_FILE_TOO_LARGE = 207,  ///< a save whose file would pass what the layout's 32-bit fields hold
    FE_FILE_CHANGED = 212,    ///< a file read in place is no longer the one that was read
    FE_TARGET_IS_LINK = 213,  ///< a save's target is a symbolic link (plat::kSaveTargetIsLink)
    FE_NOT_A_COMPANION = 214, ///< a file under a companion's name that a save may not replace
    FE_SYSTEM_CHANGED = 215,  ///< a system file whose records do not match their check
    FE_SYSTEM_NOT_OWN = 218,  ///< a system file that belongs to another account

    // A save through a link refused (plat::kSaveLinkNamesNothing and the three after it): the link
    // names no file, leads round in a loop, names a folder or device, or is another user's.
    FE_LINK_NAMES_NOTHING = 220,
    FE_LINK_LOOPS = 221,
    FE_LINK_TO_NO_FILE = 222,
    FE_LINK_OF_ANOTHER_USER = 223,
    FE_OLD_FILE_KEPT = 224, ///< a refused save kept an old file under a second name (plat::kSaveOldFileKept)
    FE_RECORDS_DAMAGED = 225, ///< records that the file's own version does not write (damage)
    FE_BML_SYNTAX = 1000,
    FE_BML_NO_TEXT = 1001,
    FE_BML_INDEX_CREATE = 1002,
    FE_BML_INDEX_CORRUPT = 1003,
    FE_BML_INDEX_REBUILD = 1004,
};

/// The current operation is abandoned: an internal error was reported and the user declined to
/// continue, or a code path that must never run was reached.
class CInternErrException : public CNotSupportedException {
public:
    const char* what() const noexcept override { return "CInternErrException"; }
};

/// Opening, reading or recognising a file failed. The cause is a standard file-exception cause
/// (0 to 18) or one of the program's file-error codes (100 to 109, 206, 207, 212 to 225, 1000 to 1004);
/// `m_sExtInfo` holds the path of the file concerned. The base's file name stays empty.
class CExtFileException : public CFileException {
public:
    /// Cause and path; the system error is -1.
    CExtFileException(int32_t cause, std::string text)
        : CFileException(cause, -1), m_sExtInfo(std::move(text))
    {}
    /// Wraps a caught framework file exception: its cause and system error are kept.
    CExtFileException(const CFileException& source, std::string text)
        : CFileException(source.m_cause, source.m_lOsError), m_sExtInfo(std::move(text))
    {}
    const char* what() const noexcept override { return "CExtFileException"; }

    std::string m_sExtInfo;
};

/// Declared for completeness; nothing in the program throws it.
class CErrCodeException : public CException {
public:
    explicit CErrCodeException(int32_t code) : m_nErrCode(code) {}
    const char* what() const noexcept override { return "CErrCodeException"; }
    int32_t m_nErrCode;
};

/// Structured-exception codes the program raises or names itself.
enum : uint32_t {
    SE_ACCESS_VIOLATION = 0xC0000005u,
    SE_FLT_DENORMAL_OPERAND = 0xC000008Du,
    SE_FLT_DIVIDE_BY_ZERO = 0xC000008Eu,
    SE_FLT_INEXACT_RESULT = 0xC000008Fu,
    SE_FLT_INVALID_OPERATION = 0xC0000090u,
    SE_FLT_OVERFLOW = 0xC0000091u,
    SE_FLT_STACK_CHECK = 0xC0000092u,
    SE_FLT_UNDERFLOW = 0xC0000093u,
    SE_INT_DIVIDE_BY_ZERO = 0xC0000094u,
};

/// A system fault carrying its code (a kernel that finds a division by zero reports 0xC000008E).
/// Constructing one with a floating-point code (0xC000008D to 0xC0000093) clears the pending
/// floating-point exception flags, so the unit is clean when the exception travels.
class CStructuredException : public CNotSupportedException {
public:
    explicit CStructuredException(uint32_t code);
    const char* what() const noexcept override { return "CStructuredException"; }
    uint32_t m_nSECode;
};

/// Throws CExtFileException with `cause` and the path of the file.
[[noreturn]] void ThrowExtFileException(int32_t cause, const std::string& path);

/// The floating-point control word the program runs with: 0x90003 (53-bit precision, round to
/// nearest). Kept for the code that reads it; nothing loads it into the unit and no floating-point
/// trap is ever enabled: guarded arithmetic tests its results instead.
extern uint32_t nFPUControlWord;

/// The access-violation switch (initially clear). Set and cleared in pairs around programmatic
/// page activation; activation handlers skip their set-up while it is set.
void BeginIgnoreAccessViolations();
void EndIgnoreAccessViolations();
/// True while the switch is clear.
bool AreAccessViolationsTranslated();

/// Turns a system fault code into a thrown CStructuredException, except an access violation while
/// the switch is set, for which it returns without throwing.
void TranslateStructuredException(uint32_t code);
