#pragma once
// The program's own exception classes (thrown by value, caught by reference).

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

/// The current operation is abandoned: an internal error was reported and the user declined to
/// continue, or a code path that must never run was reached.
class CInternErrException : public CNotSupportedException {
public:
    const char* what() const noexcept override { return "CInternErrException"; }
};

/// Opening, reading or recognising a file failed. The cause is a standard file-exception cause
/// (0 to 14) or one of the program's file-error codes (100 to 109, 206, 1000 to 1004);
/// `m_sExtInfo` holds the path of the file concerned.
class CExtFileException : public CFileException {
public:
    CExtFileException(int32_t cause, std::string text)
        : CFileException(cause, -1), m_sExtInfo(std::move(text))
    {}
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

/// A system exception (a floating-point fault found by a guard, say) carrying its code.
class CStructuredException : public CNotSupportedException {
public:
    explicit CStructuredException(uint32_t code) : m_nSECode(code) {}
    const char* what() const noexcept override { return "CStructuredException"; }
    uint32_t m_nSECode;
};

/// Throws CExtFileException with `cause` and the path of the file.
[[noreturn]] void ThrowExtFileException(int32_t cause, const std::string& path);
