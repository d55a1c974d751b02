/*
 * Drives one plug-in library inside a separate process and reports the outcome as a single
 * fixed-size Answer on wire::kResultFd. HelperMain opens the library, then either sends the mask
 * of functions it lacks or lets RunImport take it through open, import, counts, names and cells.
 * The names and cells go into a shared mapping of wire::kBlockFd, while the counts needed to find
 * them there travel in the Answer. The block is filled before the Answer is sent, so a Done status
 * means its contents are complete.
 */
#include "platform/plughost/Helper.h"

#include "platform/plughost/Loader.h"
#include "platform/plughost/Wire.h"
#include "plugins/UdiProtocol.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace plughost {

namespace {

using wire::Answer;
using wire::Status;

// Larger than the protocol's buffers, so that a library writing past them harms nothing.
constexpr std::size_t kSlack = 4096;

// The order is part of the answer: MissingMask turns index i into bit i, so moving an entry
// changes what a mask means to its reader.
const std::array<const char*, 10> kFunctions = {
    VELT_UDI_FN_OPEN,    VELT_UDI_FN_IMPORT_UI, VELT_UDI_FN_IMPORT,   VELT_UDI_FN_ADD_FILE,
    VELT_UDI_FN_SAMPLES, VELT_UDI_FN_VARIABLES, VELT_UDI_FN_VAR_NAME, VELT_UDI_FN_SAM_NAME,
    VELT_UDI_FN_DATA,    VELT_UDI_FN_CLOSE};

// A pipe may take fewer bytes than offered, so the rest is written in further turns. When a write
// fails the answer stays short, and RunHelper does not accept one of the wrong size.
void Send(const Answer& a)
{
    const char* p = reinterpret_cast<const char*>(&a);
    std::size_t left = sizeof a;
    while (left > 0) {
        ssize_t n = write(wire::kResultFd, p, left);
        if (n <= 0)
            return;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

Answer Make(Status s, int32_t code = 0, const std::string& message = {})
{
    // Zeroed first, so counts, groups and mask read as 0 in every answer that does not set them.
    Answer a{};
    a.magic = wire::kMagic;
    a.status = s;
    a.code = code;
    std::snprintf(a.message, sizeof a.message, "%s", message.c_str());
    return a;
}

// Copies at most `bytes - 1` characters of what the library wrote, zero-terminated.
void CutInto(char* dst, const std::vector<char>& src, std::size_t bytes)
{
    // At most bytes - 1 characters are taken, which leaves room for a zero: with a width of 8,
    // "abc" gives 3 characters and 5 zeros, and a text of 20 gives 7 and one zero.
    std::size_t n = strnlen(src.data(), bytes - 1);
    std::memcpy(dst, src.data(), n);
    std::memset(dst + n, 0, bytes - n);
}

struct Udi {
    VeltUdiOpenHandleFn open = nullptr;
    VeltUdiImportDataUIFn importUI = nullptr;
    VeltUdiCountFn samples = nullptr;
    VeltUdiCountFn variables = nullptr;
    VeltUdiNameFn varName = nullptr;
    VeltUdiNameFn samName = nullptr;
    VeltUdiDataFn data = nullptr;
    VeltUdiCloseHandleFn close = nullptr;
};

uint32_t MissingMask(const Library& lib)
{
    // A library lacking just VELT_UDI_FN_VARIABLES, at index 5, gives 1 << 5 = 32; a complete one
    // gives 0.
    uint32_t mask = 0;
    for (std::size_t i = 0; i < kFunctions.size(); ++i)
        if (!lib.Symbol(kFunctions[i]))
            mask |= 1u << i;
    return mask;
}

// With `bff` the reader's three group counts are asked after the table's counts.
Answer RunImport(const Library& lib, bool bff)
{
    Udi f;
    f.open = reinterpret_cast<VeltUdiOpenHandleFn>(lib.Symbol(VELT_UDI_FN_OPEN));
    f.importUI = reinterpret_cast<VeltUdiImportDataUIFn>(lib.Symbol(VELT_UDI_FN_IMPORT_UI));
    f.samples = reinterpret_cast<VeltUdiCountFn>(lib.Symbol(VELT_UDI_FN_SAMPLES));
    f.variables = reinterpret_cast<VeltUdiCountFn>(lib.Symbol(VELT_UDI_FN_VARIABLES));
    f.varName = reinterpret_cast<VeltUdiNameFn>(lib.Symbol(VELT_UDI_FN_VAR_NAME));
    f.samName = reinterpret_cast<VeltUdiNameFn>(lib.Symbol(VELT_UDI_FN_SAM_NAME));
    f.data = reinterpret_cast<VeltUdiDataFn>(lib.Symbol(VELT_UDI_FN_DATA));
    f.close = reinterpret_cast<VeltUdiCloseHandleFn>(lib.Symbol(VELT_UDI_FN_CLOSE));
    // Checked before the first call, while there is no handle to close yet.
    if (!f.open || !f.importUI || !f.samples || !f.variables || !f.varName || !f.samName || !f.data ||
        !f.close)
        return Make(Status::NoCode, 0, "A protocol function is missing");

    int32_t handle = 0;
    bool opened = false;
    // Whatever happens after a successful open, the handle is closed again.
    auto fail = [&](Answer a) {
        if (opened)
            f.close(handle);
        return a;
    };
    if (int32_t rc = f.open(&handle); rc != 0)
        return Make(Status::Code, rc);
    opened = true;
    if (int32_t rc = f.importUI(handle); rc != 0)
        return fail(Make(Status::Code, rc));
    if (handle == 0)
        return Make(Status::NoCode, 0, "The library gave no handle");
    int32_t nSam = 0, nVar = 0;
    if (int32_t rc = f.samples(handle, &nSam); rc != 0)
        return fail(Make(Status::Code, rc));
    if (int32_t rc = f.variables(handle, &nVar); rc != 0)
        return fail(Make(Status::Code, rc));
    if (nVar < 0 || nVar > wire::kMaxVariables)
        return fail(Make(Status::Counts, 3006, "Number of variables out of range"));
    // nVar is known to be in range here, and the product is taken in 64 bits: 100000 samples of
    // 50000 variables make 5000000000 cells, more than an int32_t holds.
    if (nSam < 0 || nSam > wire::kMaxSamples || static_cast<int64_t>(nSam) * nVar > wire::kMaxCells)
        return fail(Make(Status::Counts, 3007, "Number of samples out of range"));
    std::array<int32_t, 3> groups{};
    if (bff) {
        const std::array<const char*, 3> names = {VELT_UDI_FN_INGREDIENTS, VELT_UDI_FN_SENSORS,
                                                  VELT_UDI_FN_SPECTRA};
        int64_t sum = 0;
        for (std::size_t g = 0; g < names.size(); ++g) {
            auto fn = reinterpret_cast<VeltUdiCountFn>(lib.Symbol(names[g]));
            if (!fn)
                return fail(Make(Status::NoCode, 0, std::string("The library lacks ") + names[g]));
            int32_t n = 0;
            if (int32_t rc = fn(handle, &n); rc != 0)
                return fail(Make(Status::Code, rc));
            groups[g] = n > 0 ? n : 0; // a count of 0 or less makes no group
            sum += groups[g];
        }
        // Variables outside the groups are allowed: groups of 2, 3 and 0 pass with 6 variables and
        // fail with 4.
        if (sum > nVar)
            return fail(Make(Status::Counts, 3006, "The variable groups exceed the number of variables"));
    }

    const int64_t bytes = wire::BlockBytes(nSam, nVar);
    // The descriptor must have its full size before it is written through the mapping, since
    // touching pages past its end raises SIGBUS.
    if (ftruncate(wire::kBlockFd, bytes) != 0)
        return fail(Make(Status::NoCode, 0, "No memory for the cell block"));
    char* block = nullptr;
    // mmap refuses a length of 0, so an empty block is not mapped.
    if (bytes > 0) {
        void* m = mmap(nullptr, static_cast<std::size_t>(bytes), PROT_READ | PROT_WRITE, MAP_SHARED,
                       wire::kBlockFd, 0);
        if (m == MAP_FAILED)
            return fail(Make(Status::NoCode, 0, "No memory for the cell block"));
        block = static_cast<char*>(m);
    }
    std::vector<char> buf(kSlack);
    // Moves through the block without gaps: variable names, sample names, then cells sample by
    // sample. With 2 samples and 3 variables, 5 name slots precede 6 value slots. BlockBytes must
    // cover exactly this layout.
    char* out = block;
    Answer result = Make(Status::Done);
    // Takes the return code of a call that has just filled buf. A code other than 0 is kept in
    // result and ends all three loops through ok.
    auto step = [&](int32_t rc, std::size_t width) {
        if (rc != 0) {
            result = Make(Status::Code, rc);
            return false;
        }
        CutInto(out, buf, width);
        out += width;
        return true;
    };
    bool ok = true;
    for (int32_t i = 0; ok && i < nVar; ++i) {
        // Cleared before each call, so that a library which writes nothing leaves an empty text
        // and not the previous one.
        std::fill(buf.begin(), buf.end(), '\0');
        ok = step(f.varName(handle, i, buf.data()), wire::kNameBytes);
    }
    for (int32_t j = 0; ok && j < nSam; ++j) {
        std::fill(buf.begin(), buf.end(), '\0');
        ok = step(f.samName(handle, j, buf.data()), wire::kNameBytes);
    }
    for (int32_t s = 0; ok && s < nSam; ++s)
        for (int32_t v = 0; ok && v < nVar; ++v) {
            std::fill(buf.begin(), buf.end(), '\0');
            ok = step(f.data(handle, s, v, buf.data()), wire::kValueBytes);
        }
    // The mapping is shared, so what was written stays in the descriptor for the program to read.
    if (block)
        munmap(block, static_cast<std::size_t>(bytes));
    if (!ok)
        return fail(result);
    opened = false;
    // A failing close turns even a complete import into a Code answer. It is returned directly, as
    // fail is for handles still to be closed.
    if (int32_t rc = f.close(handle); rc != 0)
        return Make(Status::Code, rc);
    result.nSamples = nSam;
    result.nVariables = nVar;
    for (std::size_t g = 0; g < groups.size(); ++g)
        result.groups[g] = groups[g];
    return result;
}

} // namespace

// Gives 0 whenever an answer was due, even a refusal, because RunHelper takes an answer with a
// normal exit only at code 0. Wrong usage gives 2 and sends nothing.
int HelperMain(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const std::string op = argv[1];
    const std::string path = argv[2];
    const std::string sha = std::strcmp(argv[3], "-") == 0 ? std::string() : argv[3];
    try {
        LoadError error = LoadError::None;
        auto lib = OpenUdiLibrary(path, sha, error);
        if (!lib) {
            Send(Make(Status::Refused, static_cast<int32_t>(error), LoadErrorText(error, path)));
            return 0;
        }
        if (op == "udi-probe") {
            Answer a = Make(Status::Done);
            a.missingMask = MissingMask(*lib);
            Send(a);
        } else if (op == "udi-import" || op == "bff-import") {
            Send(RunImport(*lib, op == "bff-import"));
        } else {
            return 2;
        }
    } catch (const std::exception& e) {
        // An exception becomes an ordinary answer with its text; a signal is not caught here and
        // shows up in RunHelper as a crash.
        Send(Make(Status::NoCode, 0, e.what()));
    } catch (...) {
        Send(Make(Status::NoCode, 0, "The library raised an exception"));
    }
    return 0;
}

} // namespace plughost
