/*
 * Runs import libraries in a helper process and turns its answers into tables, result codes and
 * probe reports. An import passes the helper a shared memory block, waits for a fixed-size answer,
 * and checks the answer's counts and the block's size before mapping and copying the text out. A
 * probe uses the same helper call without a block. ClassifyUdiValue stands apart and sorts a
 * cell's text into blank, missing, number or text.
 */
#include "platform/plughost/UdiHost.h"

#include "platform/plughost/Fd.h"
#include "platform/plughost/Wire.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace plughost {

namespace {

// The position is the bit number in the answer's missingMask, so the order must match the side
// that sets the bits.
const std::array<const char*, 10> kFunctionNames = {
    "openHandleUDI",        "importDataUI",    "importData",    "addFileName", "getNumberOfSamples",
    "getNumberOfVariables", "getVariableName", "getSampleName", "getData",     "closeHandleUDI"};

using Fd = CFd;

/// What the wait box says while the library at `path` works.
std::string WaitText(const std::string& path)
{
    return "Waiting for the import library:\n" + path;
}

struct Run {
    EHelperEnd end = EHelperEnd::NotStarted;
    wire::Answer answer{};
    bool Ok() const { return end == EHelperEnd::Answered && answer.magic == wire::kMagic; }
};

// Runs the helper with `args`, `blockFd` on its descriptor 4, and takes its answer.
Run RunUdiHelper(const std::vector<std::string>& args, int blockFd, const std::string& path)
{
    Run run;
    run.end = RunHelper(args, blockFd, &run.answer, sizeof run.answer, WaitText(path));
    // An answer of the right size but with a foreign magic becomes BadAnswer, so that `end` names
    // the failure for the callers' messages.
    if (run.end == EHelperEnd::Answered && run.answer.magic != wire::kMagic)
        run.end = EHelperEnd::BadAnswer;
    // Ends the text inside its array, since callers copy it as a C string.
    run.answer.message[sizeof run.answer.message - 1] = '\0';
    return run;
}

// Reads at most bytes - 1 characters, so a field without a NUL does not run into the next one.
std::string FromFixed(const char* p, std::size_t bytes)
{
    return std::string(p, strnlen(p, bytes - 1));
}

// A stopped run gives 3000 without a message; any other end gives 3002 with a text for the user.
UdiOutcome HelperFailed(EHelperEnd end, const std::string& path)
{
    UdiOutcome o;
    if (end == EHelperEnd::Stopped) {
        o.result = 3000;
        o.stopped = true;
        return o;
    }
    o.result = 3002;
    o.helperFailed = true;
    o.message = HelperFailureText(end, "import library", path);
    return o;
}

} // namespace

// Several library codes share one result, e.g. 4101 and 4103 both give 3006; a code not listed,
// negative ones included, gives 3002.
int32_t UdiResultCode(int32_t libraryCode)
{
    switch (libraryCode) {
    case 0:
        return 0;
    case 4097:
    case 4099:
        return 3008;
    case 4100:
        return 3000;
    case 4101:
    case 4103:
        return 3006;
    case 4102:
        return 3007;
    default:
        return 3002;
    }
}

namespace {

UdiOutcome RunImport(const char* op, const std::string& path, const std::string& sha256, UdiTable& table)
{
    // Sealed before the helper has it: the helper may grow the block to the table's size, but
    // nothing of it can shrink it under the mapping below.
    Fd block(memfd_create("veltrane-udi-cells", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    // F_SEAL_SEAL closes the set of seals, so the helper can add none of its own. Adding seals
    // works only because the block was created with MFD_ALLOW_SEALING.
    if (block.Get() < 0 || fcntl(block.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL) != 0)
        return HelperFailed(EHelperEnd::NotStarted, path);
    // An empty hash travels as "-", which keeps the argument in its place.
    Run run = RunUdiHelper({op, path, sha256.empty() ? "-" : sha256}, block.Get(), path);
    if (!run.Ok())
        return HelperFailed(run.end, path);
    const wire::Answer& a = run.answer;
    UdiOutcome o;
    o.message = a.message;
    switch (a.status) {
    case wire::Status::Done:
        break;
    case wire::Status::Code:
        o.result = UdiResultCode(a.code);
        // Result 0 is kept for a filled table, so a library code of 0 reported under this status
        // becomes 3002.
        if (o.result == 0)
            o.result = 3002;
        return o;
    case wire::Status::Counts:
        // Only these two codes are taken from the helper as they stand; any other turns into 3002.
        o.result = a.code == 3006 || a.code == 3007 ? a.code : 3002;
        return o;
    case wire::Status::NoCode:
    case wire::Status::Refused:
        o.result = 3002;
        return o;
    default:
        return HelperFailed(EHelperEnd::BadAnswer, path);
    }
    // The counts come from another process and are bounded before a size is computed from them.
    // The product is taken in 64 bits, as two 32-bit counts could overflow.
    if (a.nSamples < 0 || a.nVariables < 0 || a.nVariables > wire::kMaxVariables ||
        a.nSamples > wire::kMaxSamples || static_cast<int64_t>(a.nSamples) * a.nVariables > wire::kMaxCells)
        return HelperFailed(EHelperEnd::BadAnswer, path);
    int64_t grouped = 0;
    for (int32_t g : a.groups) {
        if (g < 0)
            return HelperFailed(EHelperEnd::BadAnswer, path);
        grouped += g;
    }
    // Groups may cover fewer variables than there are, but not more: with 10 variables a sum of 9
    // passes and 11 is refused.
    if (grouped > a.nVariables)
        return HelperFailed(EHelperEnd::BadAnswer, path);
    const int64_t bytes = wire::BlockBytes(a.nSamples, a.nVariables);
    struct stat st {};
    // The size must match exactly before mapping: touching a page beyond the end of the block
    // would raise SIGBUS.
    if (fstat(block.Get(), &st) != 0 || st.st_size != bytes)
        return HelperFailed(EHelperEnd::BadAnswer, path);
    // Filled apart and moved at the end, so the caller's table stays as it was on every failure.
    UdiTable t;
    t.nSamples = a.nSamples;
    t.nVariables = a.nVariables;
    t.nIngredients = a.groups[0];
    t.nSensors = a.groups[1];
    t.nSpectra = a.groups[2];
    // mmap refuses a length of zero, so a table without names and cells skips the mapping.
    if (bytes > 0) {
        void* m = mmap(nullptr, static_cast<std::size_t>(bytes), PROT_READ, MAP_SHARED, block.Get(), 0);
        if (m == MAP_FAILED)
            return HelperFailed(EHelperEnd::BadAnswer, path);
        const char* p = static_cast<const char*>(m);
        // `p` runs on through all three loops: the block holds the variable names, then the sample
        // names, then the cells, each in a field of fixed width.
        for (int32_t i = 0; i < a.nVariables; ++i, p += wire::kNameBytes)
            t.variableNames.push_back(FromFixed(p, wire::kNameBytes));
        for (int32_t j = 0; j < a.nSamples; ++j, p += wire::kNameBytes)
            t.sampleNames.push_back(FromFixed(p, wire::kNameBytes));
        const int64_t cells = static_cast<int64_t>(a.nSamples) * a.nVariables;
        t.cells.reserve(static_cast<std::size_t>(cells));
        for (int64_t c = 0; c < cells; ++c, p += wire::kValueBytes)
            t.cells.push_back(FromFixed(p, wire::kValueBytes));
        munmap(m, static_cast<std::size_t>(bytes));
    }
    table = std::move(t);
    o.result = 0;
    return o;
}

} // namespace

UdiOutcome RunUdiImport(const std::string& path, const std::string& sha256, UdiTable& table)
{
    return RunImport("udi-import", path, sha256, table);
}

UdiOutcome RunBff3Import(const std::string& path, UdiTable& table)
{
    return RunImport("bff-import", path, {}, table);
}

UdiProbe ProbeUdiLibrary(const std::string& path, const std::string& sha256)
{
    UdiProbe probe;
    Run run = RunUdiHelper({"udi-probe", path, sha256.empty() ? "-" : sha256}, -1, path);
    // Unlike an import, a probe sets helperFailed for a stopped run too.
    if (!run.Ok()) {
        probe.helperFailed = true;
        probe.message = HelperFailureText(run.end, "import library", path);
        return probe;
    }
    probe.message = run.answer.message;
    // The helper answered but could not finish: `loaded` stays false and the message tells why.
    if (run.answer.status != wire::Status::Done)
        return probe;
    probe.loaded = true;
    // A mask of 0x104 has bits 2 and 8 set and reports importData and getData.
    for (std::size_t i = 0; i < kFunctionNames.size(); ++i)
        if (run.answer.missingMask & (1u << i))
            probe.missing.push_back(kFunctionNames[i]);
    return probe;
}

// " -2.5kg" is Number -2.5, "1,5" is Number 1 and "abc" is Text. Only a bare "m" is the missing
// mark, so " m" is Text. `number` is 0 for every kind but Number.
UdiValueKind ClassifyUdiValue(const std::string& text, float& number)
{
    number = 0.0f;
    if (text.empty())
        return UdiValueKind::Blank;
    if (text == "m")
        return UdiValueKind::Missing;
    // Read as "%f" would: leading white space, an optional sign, a number; the rest is ignored.
    const char* b = text.c_str();
    const char* e = b + text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(*b)))
        ++b;
    bool negative = false;
    if (b < e && (*b == '+' || *b == '-')) {
        negative = *b == '-';
        ++b;
    }
    // from_chars takes a minus sign itself, so a second sign is refused here; otherwise "+-5"
    // would pass as a number.
    if (b < e && *b != '+' && *b != '-') {
        float f = 0.0f;
        auto [ptr, ec] = std::from_chars(b, e, f);
        if (ptr != b && (ec == std::errc() || ec == std::errc::result_out_of_range)) {
            // "1e50" does not fit a float, and "inf" and "nan" parse but are not finite; all three
            // count as Missing.
            if (ec == std::errc::result_out_of_range || !std::isfinite(f))
                return UdiValueKind::Missing;
            number = negative ? -f : f;
            return UdiValueKind::Number;
        }
    }
    return UdiValueKind::Text;
}

} // namespace plughost
