#pragma once
// What the fuzz targets share: silent user hooks, a private folder for the input files a target
// hands to a reader that takes a path, and the one rule of every target: a damaged input may end
// in one of the program's own exceptions (a file error, an archive error, a declined internal-error
// question, a memory exception), never in a crash, a sanitizer report or any other exception.

#include "platform/Exceptions.h"
#include "platform/UserHooks.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace fuzz {

/// Hooks that show nothing: a message box answers its default button, the internal-error question
/// is declined (CInternErrException). With VELTRANE_FUZZ_STRICT=1 in the environment a failed check
/// aborts instead, so that a reader that lets damaged input reach its checks is a finding.
class CSilentHooks : public plat::UserHooks {
public:
    int MessageBox(std::string_view text, unsigned type, unsigned helpId) override;
    bool AskContinueAfterInternalError(std::string_view text) override;
};

/// Installs the silent hooks for the whole run (idempotent).
void InstallSilentHooks();

/// The start-up of a target, done by the first call only: installs the silent hooks, then runs each
/// of `registers` in order (the class registrations its readers need).
void StartOnce(std::initializer_list<void (*)()> registers = {});

/// A folder of this process for the target's input files; removed when the process ends.
const std::string& Folder();

/// Writes the bytes to `name` in Folder() and returns its path.
std::string WriteInput(const std::string& name, const uint8_t* data, size_t size);

/// Ends the run as a finding with `what` on standard error.
[[noreturn]] void Finding(const char* what);

/// Ends the run as a finding with `what` unless `b` holds.
void Check(bool b, const char* what);

/// Reads small numbers from the front of an input and hands back what is left.
class CInput {
public:
    CInput(const uint8_t* data, size_t size) : m_p(data), m_n(size) {}
    /// One byte (0 when the input is used up).
    uint8_t Byte();
    /// A float from four bytes (0 when fewer are left).
    float Float();
    size_t Left() const { return m_n; }
    const uint8_t* Rest() const { return m_p; }
    std::string_view RestText() const { return {reinterpret_cast<const char*>(m_p), m_n}; }

private:
    const uint8_t* m_p;
    size_t m_n;
};

} // namespace fuzz
