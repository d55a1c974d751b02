/*
 * Gives the targets their start-up, input files and failure exit. Start-up, hooks and folder each
 * rest on a function-local static, so the work happens at first use and later calls reuse it.
 * Every failure noticed here ends in abort(), which a fuzzer records as a crash.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace fuzz {

int CSilentHooks::MessageBox(std::string_view /*text*/, unsigned type, unsigned /*helpId*/)
{
    return plat::DefaultButton(type);
}

bool CSilentHooks::AskContinueAfterInternalError(std::string_view text)
{
    // Read once per process; only the exact value "1" turns it on.
    static const bool bStrict = [] {
        const char* v = std::getenv("VELTRANE_FUZZ_STRICT");
        return v != nullptr && std::strcmp(v, "1") == 0;
    }();
    if (bStrict) {
        // The precision bounds the print, since a string_view need not end in a null.
        std::fprintf(stderr, "internal error reported:\n%.*s\n", static_cast<int>(text.size()), text.data());
        std::abort();
    }
    return false;
}

void InstallSilentHooks()
{
    static CSilentHooks hooks;
    plat::InstallHooks(&hooks);
}

void StartOnce(std::initializer_list<void (*)()> registers)
{
    // Only the first call's list runs; a later call with another list registers nothing.
    static const bool bReady = [&] {
        InstallSilentHooks();
        for (void (*reg)() : registers)
            reg();
        return true;
    }();
    (void)bReady;
}

namespace {

struct SFolder {
    std::string path;
    SFolder()
    {
        const char* base = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset: process 4711 then gets /tmp/veltrane-fuzz-4711.
        path = std::string(base && *base ? base : "/tmp") + "/veltrane-fuzz-" + std::to_string(::getpid());
        std::filesystem::create_directories(path);
    }
    ~SFolder()
    {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

} // namespace

const std::string& Folder()
{
    static SFolder folder;
    return folder.path;
}

std::string WriteInput(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = Folder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes, so the test below also sees late write errors.
    out.close();
    if (!out)
        Finding("cannot write the input file");
    return path;
}

void Finding(const char* what)
{
    std::fprintf(stderr, "FINDING: %s\n", what);
    std::abort();
}

void Check(bool b, const char* what)
{
    if (!b)
        Finding(what);
}

uint8_t CInput::Byte()
{
    if (m_n == 0)
        return 0;
    --m_n;
    return *m_p++;
}

float CInput::Float()
{
    float v = 0.0f;
    // With three bytes left this gives 0 and consumes none of them.
    if (m_n < sizeof v)
        return v;
    std::memcpy(&v, m_p, sizeof v);
    m_p += sizeof v;
    m_n -= sizeof v;
    return v;
}

} // namespace fuzz
