// The text model export (ASCII-MOD) and the Tracker model export.

#include "engine/AsciiMatrix.h"
#include "engine/Callbacks.h"
#include "engine/EngineClock.h"
#include "engine/ModelDesc.h"
#include "engine/ModelExport.h"

#include "base/Assert.h"
#include "kernels/ColumnStats.h"
#include "kernels/EngineSupport.h"
#include "platform/Text.h"
#include "platform/UserHooks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

/// The text up to its significant length (LENTEXT: last character above blank, cut at a NUL).
std::string Trim(std::string_view s)
{
    return std::string(s.substr(0, static_cast<size_t>(LENTEXT(s.data(), static_cast<int32_t>(s.size())))));
}

/// A NUL-terminated UTF-8 text from a callback as 8-bit text.
std::string FromCallback(const char* buffer, size_t size)
{
    // Bounding the scan by size keeps it inside the buffer even when the text fills it without a
    // NUL.
    const size_t n = strnlen(buffer, size);
    std::string out;
    plat::Utf8ToCp1252(std::string_view(buffer, n), out);
    return out;
}

std::string Num(int64_t v)
{
    // An int64_t takes at most 20 characters with its sign, so 24 suffice. to_chars writes no NUL,
    // so the string is built from the returned end pointer.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

/// Loads columns c1..c2 (varying fastest) and rows r1..r2 of plane p of matrix `id` of the
/// current model.
int32_t Load(int32_t id, int32_t plane, int32_t c1, int32_t c2, int32_t r1, int32_t r2, float* buffer)
{
    // The caller's buffer must hold nc * nr floats. Column c of row r lands at (c - c1) + (r - r1)
    // * nc, a layout the callers below index by hand.
    const int32_t nc = c2 - c1 + 1, nr = r2 - r1 + 1;
    int32_t status = 0;
    loadrm(&id, buffer, &plane, &nc, &nr, &c1, &c2, &r1, &r2, &status);
    return status;
}

// Shared state of one export. The first false from a helper should stop the caller, and status
// tells why: -1 a callback failed (its code is in cbErr), 2 a write failed, 3 memory ran out.
// Status 1, for a unit that cannot be created, is set by the entry points themselves. Only status
// 0 lets the unit be closed with commit.
struct SExport {
    int32_t unit = kUnitAsciiMod;
    int32_t status = 0;
    int32_t cbErr = 0;
    bool Callback(int32_t st)
    {
        if (st != 0) {
            status = -1;
            cbErr = st;
        }
        return st == 0;
    }
    bool Line(std::string_view s)
    {
        // Trailing blanks are cut here, so callers may build lines in a fixed, blank-padded width.
        if (TextUnitWriteLine(unit, Trim(s)) != 0) {
            status = 2;
            return false;
        }
        return true;
    }
    bool Block(const float* v, int32_t m, int32_t n, const std::string& name, int32_t mode = 2,
               std::string_view text = std::string(60, ' '))
    {
        // The block must be packed with its m rows as leading dimension. The max keeps that
        // dimension at 1 or more when m is 0.
        int32_t st = 0;
        VASCIIWRITE(unit, v, std::max(m, 1), n, m, name, text, mode, st);
        if (st != 0)
            status = 2;
        return st == 0;
    }
};

// ---- ASCII-MOD --------------------------------------------------------------------------------------

const char* const kMatNames[28] = {
    "B",          "B0",         "xWeight",    "yWeight",     "xCent",      "yCent",    "ResXValTot",
    "ResXCalVar", "ResXValVar", "ResYValVar", "ResXCalSamp", "Pax",        "Wax",      "Qay",
    "SquSum",     "HiCalMean",  "ExtraVal",   "RMSECal",     "TaiCalSDev", "xCalMean", "xCalSDev",
    "xCal",       "yCalMean",   "yCalSDev",   "yCal",        "Tai",        "MSCMean",  "MSCMeanVar"};

// Decides which of the 28 matrices go into the file. KindMini covers every method that allows the
// mini level, so it overrides the method.
enum EKind { KindRegression = 0, KindMlr = 1, KindPca = 2, KindMini = 3 };

// Numbers count from 1 along kMatNames. The MATRICES= count, the quoted list and the writing loop
// all ask this function, which keeps them in agreement. Without MSC it gives 26 matrices for
// regression, 10 for MLR, 14 for PCA and 2 for mini; with MSC each count grows by 2.
bool Listed(EKind kind, int32_t no, bool msc)
{
    if (no >= 27)
        return msc;
    switch (kind) {
    case KindRegression:
        return true;
    case KindMlr:
        return no == 1 || no == 2 || no == 17 || no == 18 || (no >= 20 && no <= 25);
    case KindPca:
        return no == 3 || no == 5 || no == 7 || no == 8 || no == 9 || no == 11 || no == 12 || no == 13 ||
               no == 15 || no == 19 || no == 20 || no == 21 || no == 22 || no == 26;
    case KindMini:
        return no <= 2;
    }
    return false;
}

/// One stored matrix to one block (AMODTRFERE).
void TrFere(SExport& ex, const std::string& name, int32_t id, int32_t c1, int32_t c2, int32_t r1, int32_t r2,
            int32_t p1, int32_t p2)
{
    // A block has two dimensions, so at most two of the column, row and plane ranges may span more
    // than one index.
    const int32_t varying = (c1 != c2) + (r1 != r2) + (p1 != p2);
    if (varying == 3)
        ReportInternalError("AMODTRFERE 1");
    std::vector<float> block;
    int32_t m = 0, n = r2 - r1 + 1;
    try {
        if (p1 != p2) {
            // Planes become the rows of the block here, so the column must be fixed. For matrix B
            // with 3 components and 100 X variables, planes 1..3 give a 3 x 100 block. With one
            // component p1 equals p2 and the other branch yields the same 1 x 100 shape.
            if (c1 != c2)
                ReportInternalError("AMODTRFERE 2");
            m = p2 - p1 + 1;
            // The two spare columns leave room for the widening from 7 to 9 columns further down;
            // without them those copies would run past the end.
            block.assign(static_cast<size_t>(m) * static_cast<size_t>(n + 2), MISSVAL());
            std::vector<float> row(static_cast<size_t>(n));
            for (int32_t p = p1; p <= p2; ++p) {
                // Each plane is read as one run of n values, then spread over the block with
                // stride m, because blocks are stored column by column.
                if (!ex.Callback(Load(id, p, c1, c1, r1, r2, row.data())))
                    return;
                for (int32_t j = 0; j < n; ++j)
                    block[static_cast<size_t>(p - p1) + static_cast<size_t>(j) * static_cast<size_t>(m)] =
                        row[static_cast<size_t>(j)];
            }
        } else {
            m = c2 - c1 + 1;
            block.assign(static_cast<size_t>(m) * static_cast<size_t>(n + 2), MISSVAL());
            if (!ex.Callback(Load(id, p1, c1, c2, r1, r2, block.data())))
                return;
        }
    } catch (const std::bad_alloc&) {
        // Nothing is returned to signal this; callers look at ex.status after each matrix.
        ex.status = 3;
        return;
    }
    // Matrix 25 with seven columns is written with nine: columns 4 and 5 move to 8 and 9, and
    // their old places become missing values. The order is then 1, 2, 3, missing, missing, 6, 7,
    // 4, 5. The copies must come before the fill, whose end at column 6 is exclusive.
    if (id == 25 && n == 7) {
        auto col = [&](int32_t j) {
            return block.data() + static_cast<size_t>(j - 1) * static_cast<size_t>(m);
        };
        std::memcpy(col(8), col(4), sizeof(float) * static_cast<size_t>(m));
        std::memcpy(col(9), col(5), sizeof(float) * static_cast<size_t>(m));
        std::fill(col(4), col(6), MISSVAL());
        n = 9;
    }
    ex.Block(block.data(), m, n, name);
}

/// The sample codes of the current model (used samples).
bool Codes(SExport& ex, int32_t nS, std::vector<int32_t>& codes)
{
    // At least one element is kept so that the callback gets a real buffer even with no samples.
    // Callers treat code -1 as a sample outside the calibration set.
    codes.assign(static_cast<size_t>(std::max(nS, 1)), 0);
    int32_t st = 0;
    getsampcode(codes.data(), &nS, &st);
    return ex.Callback(st);
}

/// TaiCalSDev: the standard deviation of each component's scores over the calibration samples.
void TaiSDev(SExport& ex, int32_t a, int32_t nS)
{
    std::vector<int32_t> codes;
    // Scores are loaded with the component varying fastest: component k of sample i, both from 0,
    // is at k + i * a.
    std::vector<float> t(static_cast<size_t>(a) * static_cast<size_t>(std::max(nS, 1)));
    if (!Codes(ex, nS, codes) || !ex.Callback(Load(30, 1, 1, a, 1, nS, t.data())))
        return;
    // Packs the scores of the calibration samples into an a x c matrix, so that the statistics
    // need no knowledge of the sample codes.
    std::vector<float> kept;
    int32_t c = 0;
    for (int32_t i = 0; i < nS; ++i)
        if (codes[static_cast<size_t>(i)] != -1) {
            for (int32_t k = 0; k < a; ++k)
                kept.push_back(t[static_cast<size_t>(k) + static_cast<size_t>(i) * static_cast<size_t>(a)]);
            ++c;
        }
    // Starts as missing, which is what gets written when no calibration sample exists and the loop
    // below does not run.
    std::vector<float> out(static_cast<size_t>(a), MISSVAL());
    for (int32_t k = 1; k <= a && c > 0; ++k) {
        float mean = 0.0f, var = 0.0f;
        // Components are the rows of this matrix, hence mode 1 with row index k; CalStat has its
        // variables in columns and uses mode 2.
        MEANSDEV(kept.data(), a, c, 1, k, mean, var);
        // MEANSDEV gives a variance. The missing marker is passed on as it is, since its square
        // root would no longer be recognised as missing.
        out[static_cast<size_t>(k - 1)] = ISMISS(var) ? MISSVAL() : std::sqrt(var);
    }
    ex.Block(out.data(), a, 1, "TaiCalSDev");
}

/// Mean, standard deviation and data of variables first..last of matrix `id` over the
/// calibration samples.
void CalStat(SExport& ex, int32_t id, int32_t firstName, int32_t nS, int32_t first, int32_t last)
{
    // Writes three blocks under consecutive names starting at number firstName: 20 gives xCalMean,
    // xCalSDev and xCal, and 23 gives the same three for Y.
    const int32_t nv = last - first + 1;
    std::vector<int32_t> codes;
    std::vector<float> x(static_cast<size_t>(std::max(nS, 1)) * static_cast<size_t>(nv));
    if (!Codes(ex, nS, codes) || !ex.Callback(Load(id, 1, 1, nS, first, last, x.data())))
        return;
    std::vector<float> cal;
    int32_t c = 0;
    // The count is needed before packing because it becomes the leading dimension of the packed
    // matrix.
    for (int32_t i = 0; i < nS; ++i)
        c += codes[static_cast<size_t>(i)] != -1 ? 1 : 0;
    cal.reserve(static_cast<size_t>(c) * static_cast<size_t>(nv));
    // Variables form the outer loop so that cal comes out column by column, with c samples in each
    // column. Sample i of variable j, both from 0, is read at i + j * nS.
    for (int32_t j = 0; j < nv; ++j)
        for (int32_t i = 0; i < nS; ++i)
            if (codes[static_cast<size_t>(i)] != -1)
                cal.push_back(x[static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(nS)]);
    std::vector<float> mean(static_cast<size_t>(nv), MISSVAL()), sd(static_cast<size_t>(nv), MISSVAL());
    for (int32_t j = 1; j <= nv && c > 0; ++j) {
        float mu = 0.0f, var = 0.0f;
        MEANSDEV(cal.data(), c, nv, 2, j, mu, var);
        mean[static_cast<size_t>(j - 1)] = mu;
        sd[static_cast<size_t>(j - 1)] = ISMISS(var) ? MISSVAL() : std::sqrt(var);
    }
    // kMatNames is indexed from 0, so firstName - 1 is the first of the three names. The chain
    // stops at the first failed write.
    if (ex.Block(mean.data(), 1, nv, kMatNames[firstName - 1]) &&
        ex.Block(sd.data(), 1, nv, kMatNames[firstName]))
        ex.Block(cal.data(), c, nv, kMatNames[firstName + 1]);
}

/// A quoted list of X (mode 1) or Y (mode 2) names, four to a line.
void VarNames(SExport& ex, int32_t mode, int32_t count, int32_t offset)
{
    if (!ex.Line(mode == 1 ? "%XvarNames" : "%YvarNames"))
        return;
    std::vector<std::string> names;
    for (int32_t k = 1; k <= count; ++k) {
        // The extra zeroed byte keeps the text terminated even if the callback fills the whole
        // name buffer.
        char buf[kEngineVarNameBuf + 1] = {};
        // The offset selects where in the model's variables the list begins: the single Y name is
        // fetched with count 1 and offset y - 1.
        int32_t idx = offset + k, st = 0;
        getvname(&mode, buf, &idx, &st);
        if (!ex.Callback(st))
            return;
        // Conversion to 8-bit text comes before the cut to 16, so that the cut cannot split a
        // multi-byte character.
        std::string n = Trim(FromCallback(buf, kEngineVarNameBuf));
        if (n.size() > 16)
            n.resize(16);
        names.push_back("\"" + n + "\"");
    }
    // The final line takes the remainder: 10 names give two full lines and a last one with 2,
    // while 4 names go on the last line alone.
    const int32_t last = count <= 4 ? count : count % 4;
    size_t k = 0;
    auto line = [&](int32_t n) {
        std::string l(100, ' ');
        // A name has at most 16 characters plus two quotes, so a 19-column field leaves at least
        // one blank between names. The last field ends before column 76, well inside the 100
        // blanks. k is captured by reference and runs on from line to line.
        for (int32_t f = 0; f < n; ++f, ++k)
            l.replace(static_cast<size_t>(19 * f), names[k].size(), names[k]);
        return ex.Line(l);
    };
    for (int32_t full = 0; full < (count - last) / 4; ++full)
        if (!line(4))
            return;
    line(last);
}

} // namespace

void ASCIIMOD(std::string_view file, const uint8_t* model, int32_t nInstr, int32_t nTrans,
              std::string_view date, int32_t level, int32_t yNo, int32_t msc, int32_t& status, int32_t& cbErr)
{
    status = 0;
    cbErr = 0;
    // md refers to the shared model table and is not a copy, so CLASSINIT has to run before its
    // fields are read.
    int32_t desc[kModelDescLen] = {};
    CLASSINIT(-1, -1, 1, model, 2, desc);
    const SOpenModel& md = OpenModelTable().models[0];
    if (md.method < 1 || md.method > 5)
        ReportInternalError("ASCIIMOD 1");
    if (level < 1 || level > 2)
        ReportInternalError("ASCIIMOD 2");
    // The mini file holds only B and B0, which are not among the matrices listed for PCA.
    if (md.method == 1 && level == kAsciiModMini)
        ReportInternalError("ASCIIMOD 3");
    if (msc < 0 || msc > 1)
        ReportInternalError("ASCIIMOD 4");

    EKind kind = KindRegression;
    if (md.method == 5 && level == kAsciiModFull)
        kind = KindMlr;
    if (md.method == 1)
        kind = KindPca;
    if (level == kAsciiModMini)
        kind = KindMini;

    // The MSC model is tried first, so that the file lists its matrices only when it can be read.
    bool withMsc = msc == 1, mscFailed = false;
    if (withMsc) {
        int32_t two = 2, st = 0;
        modopen(&two, &st);
        if (st != 0) {
            // A failed MSC model does not stop the export. The file is written without its two
            // matrices, and finish tells the user afterwards.
            withMsc = false;
            mscFailed = true;
        } else {
            // The trial opening is closed at once, because the loads that follow must work on
            // model 1 as the current model.
            modclose();
        }
    }

    // At most 256 bytes of the path are used, less its trailing blanks.
    const int32_t len = LENTEXT(file.data(), static_cast<int32_t>(std::min<size_t>(file.size(), 256)));
    if (TextUnitCreate(kUnitAsciiMod, file.substr(0, static_cast<size_t>(len))) != 0) {
        status = 1;
        return;
    }
    SExport ex;
    // Once the unit is open, each return goes through here. An export that failed closes without
    // commit, so the old target stays. A failing commit turns success into status 2, while an
    // earlier error keeps its own code.
    auto finish = [&]() {
        const bool ok = ex.status == 0;
        const int32_t cl = TextUnitClose(kUnitAsciiMod, ok);
        if (ok && cl != 0)
            ex.status = 2;
        status = ex.status;
        cbErr = ex.cbErr;
        if (mscFailed)
            plat::Hooks().MessageBox("Not able to merge MSC-model into ASCII-MOD file", plat::MB_OK, 0);
    };

    int32_t one = 1, st = 0;
    modopen(&one, &st);
    if (!ex.Callback(st)) {
        finish();
        return;
    }
    const bool mlr = md.method == 5;
    // MLR has no components: a is set to 1 so that the ranges below address the single stored
    // model, and the head shows "*" in place of the counts.
    const int32_t a = mlr ? 1 : md.pcsUsed;
    // Counted with the final value of withMsc, so that MATRICES= agrees with the names listed
    // after it.
    int32_t listed = 0;
    for (int32_t no = 1; no <= 28; ++no)
        listed += Listed(kind, no, withMsc) ? 1 : 0;
    static const char* const methods[] = {"PCA", "PCR", "PLS1", "PLS2", "MLR"};
    static const char* const validations[] = {"NONE", "LEVCORR", "TESTSET", "CROSS"};
    auto text = [](std::string_view s, size_t n) { return Trim(s.substr(0, std::min(s.size(), n))); };
    // The order matters: entries 0 to 17 are written in one run up to NUMTRANS, while 18 and 19
    // wait until the texts that belong before them are out. Codes outside the name tables are
    // written as plain numbers.
    const std::string head[20] = {
        std::string("TYPE=") + (level == kAsciiModMini ? "MINI" : "FULL"),
        "VERSION=1",
        "MODELNAME=" + text(md.name, 256),
        "MODELDATE=" + text(date, 40),
        "CREATOR=" + text(md.user, 32),
        std::string("METHOD=") +
            (md.method >= 1 && md.method <= 5 ? methods[md.method - 1] : Num(md.method).c_str()),
        "CALDATA=" + text(md.dataName, 256),
        "SAMPLES=" + Num(md.usedSamples),
        "XVARS=" + Num(md.usedX),
        "YVARS=" + Num(md.usedY),
        std::string("VALIDATION=") + (md.validation >= 0 && md.validation <= 3 ? validations[md.validation]
                                                                               : Num(md.validation).c_str()),
        "COMPONENTS=" + (mlr ? std::string("*") : Num(a)),
        "SUGGESTED=" + (mlr ? std::string("*") : Num(md.pcsSuggested)),
        std::string("CENTERING=") + (md.centring == 1   ? "YES"
                                     : md.centring == 2 ? "NO"
                                                        : Num(md.centring).c_str()),
        "CALSAMPLES=" + Num(md.calSamples),
        "TESTSAMPLES=" + Num(md.testSamples),
        "NUMCVS=" + Num(md.segments),
        "NUMTRANS=" + Num(nTrans),
        "NUMINSTRPAR=" + Num(nInstr),
        "MATRICES=" + Num(listed),
    };
    // Returns early on any failure and leaves the reason in ex.status, so that modclose and finish
    // still run afterwards.
    auto body = [&]() {
        for (int i = 0; i < 18; ++i)
            if (!ex.Line(head[i].substr(0, 300)))
                return;
        // Mode 1 fetches the transformation texts and mode 2 the instrument parameter texts. Each
        // group directly follows its count line, which tells a reader how many lines to take.
        auto texts = [&](int32_t count, int32_t mode) {
            for (int32_t i = 1; i <= count; ++i) {
                std::vector<char> buf(kEngineTextBuf + 1, '\0');
                int32_t s2 = 0;
                getintrstr(buf.data(), &i, &mode, &s2);
                if (!ex.Callback(s2) || !ex.Line(FromCallback(buf.data(), kEngineTextBuf)))
                    return false;
            }
            return true;
        };
        if (!texts(nTrans, 1) || !ex.Line(head[18]) || !texts(nInstr, 2) || !ex.Line(head[19]))
            return;

        // matrices
        for (int32_t no = 1; no <= 28; ++no)
            if (Listed(kind, no, withMsc) && !ex.Line(std::string("\"") + kMatNames[no - 1] + "\""))
                return;
        const int32_t nX = md.usedX, nS = md.usedSamples, y = yNo;
        // PCA has no Y variable, so its file has no %YvarNames section.
        if (md.method != 1) {
            VarNames(ex, 2, 1, y - 1);
            if (ex.status != 0)
                return;
        }
        VarNames(ex, 1, nX, 0);
        if (ex.status != 0)
            return;
        // One stored matrix to fetch: its number in kMatNames, its storage id, then the column,
        // row and plane ranges handed to TrFere.
        struct SReq {
            int32_t no, id, c1, c2, r1, r2, p1, p2;
        };
        // For matrix 1 the column is the chosen Y variable, the rows are the X variables and the
        // planes are component counts 1..a. Ranges that start at 0 give a + 1 rows: with 3
        // components ResXValTot has 4. The row end 0 of matrix 17 is a placeholder filled in
        // below. Matrices 19 to 25 are computed from the data and have no entry.
        const SReq reqs[] = {
            {1, 39, y, y, 1, nX, 1, a},  {2, 40, y, y, 1, 1, 1, a},   {3, 5, 1, 1, 1, nX, 1, 1},
            {4, 6, 1, 1, y, y, 1, 1},    {5, 9, 1, 1, 1, nX, 1, 1},   {6, 10, 1, 1, y, y, 1, 1},
            {7, 12, 0, a, 1, 1, 1, 1},   {8, 15, 0, a, 1, nX, 1, 1},  {9, 16, 0, a, 1, nX, 1, 1},
            {10, 18, 0, a, y, y, 1, 1},  {11, 19, 0, a, 1, nS, 1, 1}, {12, 27, 1, a, 1, nX, 1, 1},
            {13, 28, 1, a, 1, nX, 1, 1}, {14, 29, 1, a, y, y, 1, 1},  {15, 32, 1, 6, 1, a, 1, 1},
            {16, 26, 1, a, 1, 1, 1, 1},  {17, 25, 1, a, 1, 0, y, y},  {18, 47, 1, a, y, y, 1, 1},
            {26, 30, 1, a, 1, nS, 1, 1},
        };
        for (int32_t no = 1; no <= 26; ++no) {
            if (!Listed(kind, no, withMsc))
                continue;
            if (no == 19) {
                TaiSDev(ex, a, nS);
            } else if (no >= 20 && no <= 25) {
                // CalStat writes three matrices per call, so 20 covers 20 to 22 and 23 covers 23
                // to 25; the numbers in between pass through without output.
                if (no == 20)
                    CalStat(ex, 1, 20, nS, 1, nX);
                else if (no == 23)
                    CalStat(ex, 2, 23, nS, y, y);
            } else {
                for (const SReq& r : reqs) {
                    if (r.no != no)
                        continue;
                    int32_t r2 = r.r2;
                    if (no == 17) {
                        // The extent of matrix 25 is asked from the storage instead of being
                        // fixed. An extent of 7 then triggers the widening to nine columns in
                        // TrFere.
                        int32_t id = 25, fr = 0, lr = 0, fc = 0, lc = 0, fp = 0, lp = 0, s3 = 0;
                        loadrmdim(&id, &fr, &lr, &fc, &lc, &fp, &lp, &s3);
                        if (s3 != 0)
                            ReportInternalError("ASCIIMODMATRICES 1");
                        r2 = lc - fc + 1;
                    }
                    TrFere(ex, kMatNames[no - 1], r.id, r.c1, r.c2, r.r1, r2, r.p1, r.p2);
                }
            }
            if (ex.status != 0)
                return;
        }
    };
    body();
    // Runs whether or not the body succeeded, and must come before model 2 is opened below.
    modclose();
    if (ex.status == 0 && withMsc) {
        int32_t two = 2, s4 = 0;
        modopen(&two, &s4);
        if (s4 != 0) {
            ex.status = 2; // the file already lists the MSC matrices
        } else {
            // These two come last, as they do in the list of names: MSCMean is a single value and
            // MSCMeanVar has one value per X variable.
            TrFere(ex, kMatNames[26], 98, 1, 1, 1, 1, 1, 1);
            if (ex.status == 0)
                TrFere(ex, kMatNames[27], 99, 1, 1, 1, md.usedX, 1, 1);
            modclose();
        }
    }
    finish();
}

// ---- Tracker model --------------------------------------------------------------------------------

namespace {

std::string TrackerDate()
{
    // Names are padded to four characters so that the date keeps its width.
    static const char* const months[] = {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "June",
                                         "July", "Aug ", "Sept", "Oct ", "Nov ", "Dec "};
    int32_t s[7];
    EngineClock().Now(s);
    // The clamp keeps the table index within 0 to 11 whatever month the clock reports. Day 5 of
    // month 3 in 2001 becomes "Mar  05 2001", with two blanks after the short month.
    const int32_t mon = std::clamp(s[5], 1, 12);
    std::string day = Num(s[4]);
    if (day.size() < 2)
        day.insert(0, "0");
    return std::string(months[mon - 1]) + " " + day + " " + Num(s[6]);
}

std::string TrackerText()
{
    std::string t = " Exported from Veltrane: " + TrackerDate();
    // Pads or cuts to 60 characters, the same width as the blank default text of SExport::Block.
    t.resize(60, ' ');
    return t;
}

std::vector<char> Slots(const std::vector<std::string>& names)
{
    // Each name gets a 16-byte slot, cut to 15 bytes so that a NUL always fits. "PC_12" takes
    // bytes 0 to 4, the NUL is byte 5 and blanks fill the rest.
    std::vector<char> s(names.size() * 16, ' ');
    for (size_t i = 0; i < names.size(); ++i) {
        std::memcpy(s.data() + i * 16, names[i].data(), std::min<size_t>(names[i].size(), 15));
        s[i * 16 + std::min<size_t>(names[i].size(), 15)] = '\0';
    }
    return s;
}

std::string PcName(int32_t a)
{
    return "PC_" + Num(a);
}

bool Names(SExport& ex, char which, const char* slots, int32_t n)
{
    int32_t st = 0;
    VASCIINAMESW(ex.unit, which, slots, n, st);
    if (st != 0)
        ex.status = 2;
    return st == 0;
}

void TrackerPca(SExport& ex, int32_t nS, int32_t nX, int32_t a, const char* xNames)
{
    if (a >= 101)
        ReportInternalError("TRACKERMODPIF");
    // Two rows for mean and standard deviation, then one row per component.
    const int32_t m = a + 2;
    std::vector<float> block(static_cast<size_t>(m) * static_cast<size_t>(nX)),
        x(static_cast<size_t>(std::max(nS, 1)) * static_cast<size_t>(nX)),
        p(static_cast<size_t>(std::max(a, 1)) * static_cast<size_t>(nX));
    // With no components the second load is skipped and the block holds just the two statistics
    // rows.
    if (!ex.Callback(Load(1, 1, 1, nS, 1, nX, x.data())) ||
        (a > 0 && !ex.Callback(Load(27, 1, 1, a, 1, nX, p.data()))))
        return;
    for (int32_t j = 1; j <= nX; ++j) {
        float mean = 0.0f, var = 0.0f;
        MEANSDEV(x.data(), nS, nX, 2, j, mean, var);
        // Start of the variable's column in the packed block. With 3 components m is 5, so
        // variable 2 has its mean at 5, its deviation at 6 and its components at 7 to 9.
        const size_t c = static_cast<size_t>(j - 1) * static_cast<size_t>(m);
        block[c] = mean;
        block[c + 1] = ISMISS(var) ? MISSVAL() : std::sqrt(var);
        for (int32_t k = 1; k <= a; ++k)
            block[c + 1 + static_cast<size_t>(k)] =
                p[static_cast<size_t>(k - 1) + static_cast<size_t>(j - 1) * static_cast<size_t>(a)];
    }
    std::vector<std::string> rows = {"Mean", "Std.Dev."};
    for (int32_t k = 1; k <= a; ++k)
        rows.push_back(PcName(k));
    const std::vector<char> rs = Slots(rows);
    // The name blocks follow their matrix, rows before columns. xNames must hold nX slots of 16
    // bytes.
    if (ex.Block(block.data(), m, nX, "FOSS", 3, TrackerText()) && Names(ex, 'L', rs.data(), m))
        Names(ex, 'C', xNames, nX);
}

void TrackerReg(SExport& ex, int32_t nS, int32_t nX, int32_t a, int32_t y, const char* xNames)
{
    std::vector<float> x(static_cast<size_t>(std::max(nS, 1)) * static_cast<size_t>(nX)),
        yv(static_cast<size_t>(std::max(nS, 1))), b(static_cast<size_t>(nX)), b0(1);
    // Plane a of matrices 39 and 40 holds the coefficients and the offset for the model with a
    // components, so only that plane is loaded. The chain stops at the first callback that fails.
    if (!ex.Callback(Load(1, 1, 1, nS, 1, nX, x.data())) ||
        !ex.Callback(Load(2, 1, 1, nS, y, y, yv.data())) ||
        !ex.Callback(Load(39, a, y, y, 1, nX, b.data())) || !ex.Callback(Load(40, a, y, y, 1, 1, b0.data())))
        return;
    // Two rows per X variable stored column by column: the mean at 2 * (j - 1) and the coefficient
    // right after it.
    std::vector<float> xb(2 * static_cast<size_t>(nX));
    for (int32_t j = 1; j <= nX; ++j) {
        float mean = 0.0f, var = 0.0f;
        MEANSDEV(x.data(), nS, nX, 2, j, mean, var);
        xb[2 * static_cast<size_t>(j - 1)] = mean;
        xb[2 * static_cast<size_t>(j - 1) + 1] = b[static_cast<size_t>(j - 1)];
    }
    float ymean = 0.0f, yvar = 0.0f;
    MEANSDEV(yv.data(), nS, 1, 2, 1, ymean, yvar);
    std::vector<int32_t> codes;
    if (!Codes(ex, nS, codes))
        return;
    // The flag keeps the missing marker out of the min and max comparisons. If no calibration
    // sample has a Y value, both limits are written as missing.
    float lo = MISSVAL(), hi = MISSVAL();
    bool any = false;
    for (int32_t i = 0; i < nS; ++i) {
        const float v = yv[static_cast<size_t>(i)];
        if (codes[static_cast<size_t>(i)] == -1 || ISMISS(v))
            continue;
        if (!any) {
            lo = hi = v;
            any = true;
        } else {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    // Stored column by column: the first column is the Y mean over B0, the second the lowest over
    // the highest Y value. The row names are shared with the X matrix, so the "Mean" row also
    // carries the minimum and the component row the maximum.
    const float yb[4] = {ymean, b0[0], lo, hi};
    const std::vector<char> rs = Slots({"Mean", PcName(a)}), cs = Slots({"Mean&B0", "Min&Max"});
    const std::string text = TrackerText();
    if (ex.Block(xb.data(), 2, nX, "XFOSS", 3, text) && Names(ex, 'L', rs.data(), 2) &&
        Names(ex, 'C', xNames, nX) && ex.Block(yb, 2, 2, "YFOSS", 3, text) && Names(ex, 'L', rs.data(), 2))
        Names(ex, 'C', cs.data(), 2);
}

} // namespace

void EXPTRACKERMOD(std::string_view file, const uint8_t* model, int32_t yNo, const char* xNames,
                   int32_t& status, int32_t& cbErr)
{
    status = 0;
    cbErr = 0;
    int32_t desc[kModelDescLen] = {};
    CLASSINIT(-1, -1, 1, model, 2, desc);
    const SOpenModel& md = OpenModelTable().models[0];
    // MLR, method 5, is not accepted here, unlike in ASCIIMOD.
    if (md.method < 1 || md.method > 4)
        ReportInternalError("EXPTRACKERMOD 1");
    int32_t one = 1, st = 0;
    // The model is opened before the unit, so a failure here returns with no file to close. From
    // then on each return has to call modclose.
    modopen(&one, &st);
    if (st != 0) {
        status = -1;
        cbErr = st;
        return;
    }
    const int32_t len = LENTEXT(file.data(), static_cast<int32_t>(std::min<size_t>(file.size(), 256)));
    if (TextUnitCreate(kUnitTracker, file.substr(0, static_cast<size_t>(len))) != 0) {
        status = 1;
        modclose();
        return;
    }
    SExport ex;
    // SExport starts with the ASCII-MOD unit, so the Tracker unit must be set before anything is
    // written.
    ex.unit = kUnitTracker;
    try {
        if (md.method == 1)
            TrackerPca(ex, md.usedSamples, md.usedX, md.pcsUsed, xNames);
        else
            TrackerReg(ex, md.usedSamples, md.usedX, md.pcsUsed, yNo, xNames);
    } catch (const std::bad_alloc&) {
        // Caught here so that the unit is still closed without commit and the model is released.
        ex.status = 3;
    }
    const bool ok = ex.status == 0;
    // The close stands first in the condition so that it runs even after an error; testing ok
    // second keeps the earlier status from being replaced by 2.
    if (TextUnitClose(kUnitTracker, ok) != 0 && ok)
        ex.status = 2;
    modclose();
    status = ex.status;
    cbErr = ex.cbErr;
}
