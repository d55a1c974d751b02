#pragma once
// The framework's exception classes. They are thrown by value and caught by reference; the
// class tests of the error boxes use dynamic_cast.

#include <cstdint>
#include <exception>
#include <string>

namespace plat {

/// Base of every exception the program throws itself.
class CException : public std::exception {
public:
    ~CException() override = default;
    const char* what() const noexcept override { return "CException"; }
};

class CMemoryException : public CException {
public:
    const char* what() const noexcept override { return "CMemoryException"; }
};

class CNotSupportedException : public CException {
public:
    const char* what() const noexcept override { return "CNotSupportedException"; }
};

/// A failed file operation: `m_cause` is one of the causes below (or, for the program's own
/// file exceptions, one of its file-error codes), `m_lOsError` the system's errno or -1.
class CFileException : public CException {
public:
    enum Cause : int32_t {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
        staleHandle = 15, ///< ESTALE: a network file system no longer knows the open file
        timedOut = 16,    ///< ETIMEDOUT: the file system did not answer in time
        noLocks = 17,     ///< ENOLCK: the file system has no lock to give
        noMemory = 18,    ///< ENOMEM: the system had no memory for the operation
    };

    CFileException() = default;
    CFileException(int32_t cause, int32_t osError, std::string fileName = {})
        : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName))
    {}
    const char* what() const noexcept override { return "CFileException"; }

    /// The cause that best describes the errno value `err`.
    static int32_t OsErrorToCause(int err);
    /// Whether the cause is a failure of the moment that the same read may not meet again (a
    /// network file system's stale handle or time-out, no lock, no memory, a file held elsewhere).
    static bool IsPassingCause(int32_t cause);

    int32_t m_cause = none;
    int32_t m_lOsError = -1;
    std::string m_strFileName;
};

/// A failure of the archive: a short read, a bad class record, a bad schema.
class CArchiveException : public CException {
public:
    enum Cause : int32_t {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    explicit CArchiveException(int32_t cause = none, std::string fileName = {})
        : m_cause(cause), m_strFileName(std::move(fileName))
    {}
    const char* what() const noexcept override { return "CArchiveException"; }

    int32_t m_cause;
    std::string m_strFileName;
};

/// Failures of component (plug-in) calls, standing in for the OLE exceptions.
class COleException : public CException {
public:
    explicit COleException(int32_t sc = 0) : m_sc(sc) {}
    const char* what() const noexcept override { return "COleException"; }
    int32_t m_sc;
};

class COleDispatchException : public CException {
public:
    COleDispatchException(std::string description, int32_t code, std::string source = {})
        : m_wCode(code), m_strDescription(std::move(description)), m_strSource(std::move(source))
    {}
    const char* what() const noexcept override { return "COleDispatchException"; }
    int32_t m_wCode;
    std::string m_strDescription;
    std::string m_strSource;
};

} // namespace plat
