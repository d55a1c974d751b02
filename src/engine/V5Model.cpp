// The version-5 model export: three main files (summary, sample codes and the main matrices) and
// up to fifty plane files (matrices per component count, segment or response), all record files,
// written as one set that replaces the old files only when every file is complete.

#include "engine/Callbacks.h"
#include "engine/ModelDesc.h"
#include "engine/ModelExport.h"
#include "engine/RecordFile.h"

#include "base/Assert.h"
#include "kernels/EngineSupport.h"
#include "platform/UserHooks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

// A first sample code equal to this value turns masking off: WritePlane then writes plane data as
// loaded, whatever the remaining codes say.
constexpr int32_t kNoCodes = -9999;

// ---- name arrays ------------------------------------------------------------------------------------

struct SNames {
    // The three pointers are borrowed from the arguments of EXPV5MODEL and are not owned here, so
    // they may be used only while that call runs. Summary reads the first eight characters of y as
    // one name, so y must be null or hold at least one full eight-character slot when there are
    // responses.
    const char* s = nullptr;
    const char* x = nullptr;
    const char* y = nullptr;
    int32_t nS = 0, nX = 0, nY = 0, K = 0;
};

std::string Num(int64_t v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Pads or cuts the text to exactly eight characters: n = 3 gives "PC_3" and four spaces. Kind 5
// starts at n = 0, so its first name is PC_0.
std::string PcName(int32_t n)
{
    std::string s = "PC_" + Num(n);
    s.resize(8, ' ');
    return s;
}

/// Number of names of kind t (0 when the kind has no array).
int32_t KindCount(int32_t t, const SNames& n)
{
    // Kinds without a case, such as 0 and 14, give -1, and callers test for a negative count to
    // skip them. A count of 0 is different: the array is still defined, just empty. Kind 5 has one
    // name more than kind 4 because it includes component 0.
    switch (t) {
    case 1:
        return n.nS;
    case 2:
        return n.nX;
    case 3:
        return n.nY;
    case 4:
        return n.K;
    case 5:
        return n.K + 1;
    case 6:
        return 2;
    case 7:
        return 6;
    case 8:
    case 9:
    case 10:
    case 11:
        return 1;
    case 12:
    case 13:
        return 6;
    case 16:
        return 9;
    default:
        return -1;
    }
}

// i counts from 1 and must not exceed KindCount(t), because the fixed tables are indexed with i -
// 1. Kinds 1 to 3 get an empty text here, as WriteNameArrays takes their names from the caller's
// slots instead.
std::string KindName(int32_t t, int32_t i)
{
    static const char* const k6[] = {"Cal_Obj", "Val_Obj"};
    static const char* const k7[] = {"SquSum_T", "SquSum_W", "SquSum_P", "SquSum_Q", "Min(Tai)", "Max(Tai)"};
    static const char* const k12[] = {"B_min", "B_max", "B_dif", "B_sum", "B_s^2", "B_0"};
    static const char* const k13[] = {"Bw_min", "Bw_max", "Bw_dif", "Bw_sum", "Bw_s^2", "Bw_0"};
    static const char* const k16[] = {"RMSEP", "SEP",     "Bias",    "Slope", "Offset",
                                      "Corr",  "SEPcorr", "I_Slope", "I_Icp"};
    switch (t) {
    case 4:
        return PcName(i);
    case 5:
        return PcName(i - 1);
    case 6:
        return k6[i - 1];
    case 7:
        return k7[i - 1];
    case 8:
        return "Offset";
    case 9:
        return "Weights";
    case 10:
        return "M_Center";
    case 11:
        return "Val_Obj";
    case 12:
        return k12[i - 1];
    case 13:
        return k13[i - 1];
    case 16:
        if (i < 1 || i > 9) {
            ReportInternalError("MNuMV");
            return "";
        }
        return k16[i - 1];
    default:
        return "";
    }
}

struct SKindCtx {
    int32_t kind;
};

// Adapts KindName to the callback form VFWNAMESBY takes. ctx must point to an SKindCtx, which
// WriteNameArrays keeps on its stack for the length of that call.
std::string Producer(int32_t i, const void* ctx)
{
    return KindName(static_cast<const SKindCtx*>(ctx)->kind, i);
}

/// Creates and writes the name arrays of the kinds in `kinds` (increasing); arrays[t] receives
/// the number of the array of kind t (0 for none).
int32_t WriteNameArrays(int32_t unit, const std::vector<int32_t>& kinds, const SNames& n,
                        std::array<int32_t, 21>& arrays)
{
    // Clearing first makes 0 the answer for every kind that is skipped or not listed, including
    // kind 0, which the catalogue uses for a side without names. The table is indexed by the kind
    // itself, so a kind must stay below 21.
    arrays.fill(0);
    for (int32_t t : kinds) {
        const int32_t count = KindCount(t, n);
        if (count < 0)
            continue;
        int32_t q = 0;
        int32_t st = VFDEFNAMES(unit, q, count);
        if (st != 0)
            return st;
        // The number is stored before the names are written. The order of `kinds` matters beyond
        // this function: WritePlane recomputes these numbers by counting the same list when it
        // reopens a file.
        arrays[static_cast<size_t>(t)] = q;
        if (t <= 3) {
            const char* slots = t == 1 ? n.s : t == 2 ? n.x : n.y;
            // An empty kind, such as the responses of a method 1 model where nY is 0, keeps its
            // defined array and just has no names written.
            st = count > 0 ? VFWNAMES(unit, q, count, slots) : 0;
        } else {
            SKindCtx ctx{t};
            st = VFWNAMESBY(unit, q, count, &Producer, &ctx);
        }
        if (st != 0)
            return st;
    }
    return 0;
}

// ---- main-file catalogue ----------------------------------------------------------------------------

struct SCatalogue {
    // file picks one of the three main files (0 to 2). a1 to a4 go unchanged to VFDEFMAT. rowKind
    // and colKind are name kinds that WriteMain turns into array numbers of that file. order 'L'
    // stores row by row, anything else column by column. kindWord is 1 for the three matrices that
    // Summary fills with raw words and 0 for the rest.
    int32_t file;
    const char* name;
    int32_t a1, a2, a3, a4;
    int32_t rowKind, colKind;
    char order;
    int32_t kindWord;
};

const SCatalogue kCatalogue[] = {
    {0, "System", 1, 1, 0, 0, 0, 0, 'L', 1},  {0, "ObjSys", 1, 1, 0, 0, 0, 0, 'L', 1},
    {0, "Outlie", 1, 1, 0, 0, 0, 0, 'L', 1},  {0, "Vx_Tot", 0, 1, 3, 0, 5, 6, 'C', 0},
    {0, "Vy_Tot", 0, 1, 3, 0, 5, 6, 'C', 0},  {0, "Vxi", 0, 1, 3, 1, 5, 1, 'L', 0},
    {0, "Vyi", 0, 1, 3, 1, 5, 1, 'L', 0},     {0, "Vx_Cal", 0, 1, 3, 6, 5, 2, 'C', 0},
    {0, "Vy_Cal", 0, 1, 3, 7, 5, 3, 'C', 0},  {0, "Vx_Val", 0, 1, 3, 6, 5, 2, 'C', 0},
    {0, "Vy_Val", 0, 1, 3, 7, 5, 3, 'C', 0},  {1, "Pax", 1, 1, 4, 6, 4, 2, 'L', 0},
    {1, "Qay", 1, 1, 4, 7, 4, 3, 'L', 0},     {1, "Wax", 1, 1, 4, 6, 4, 2, 'L', 0},
    {1, "SquSum", 1, 1, 8, 3, 7, 4, 'L', 0},  {1, "Tai", 1, 1, 4, 1, 4, 1, 'L', 0},
    {1, "Uai", 1, 1, 4, 1, 4, 1, 'L', 0},     {1, "Hi", 1, 1, 4, 1, 4, 1, 'L', 0},
    {1, "Hx", 1, 1, 4, 6, 4, 2, 'L', 0},      {1, "Xbias", 0, 1, 3, 6, 5, 2, 'L', 0},
    {1, "Ybias", 0, 1, 3, 7, 5, 3, 'L', 0},   {2, "RMSEC", 0, 1, 3, 7, 5, 3, 'C', 0},
    {2, "RMSEP", 0, 1, 3, 7, 5, 3, 'C', 0},   {2, "X_raw", 1, 1, 1, 6, 1, 2, 'C', 0},
    {2, "Y_raw", 1, 1, 1, 7, 1, 3, 'C', 0},   {2, "X_wgt", 1, 1, 0, 6, 9, 2, 'L', 0},
    {2, "Y_wgt", 1, 1, 0, 7, 9, 3, 'L', 0},   {2, "X_Cent", 1, 1, 0, 6, 10, 2, 'L', 0},
    {2, "Y_Cent", 1, 1, 0, 7, 10, 3, 'L', 0}, {2, "Xwgted", 1, 1, 1, 6, 1, 2, 'C', 0},
    {2, "Ywgted", 1, 1, 1, 7, 1, 3, 'C', 0},  {2, "BloVar", 1, 1, 8, 7, 14, 3, 'C', 0},
};

// Name kinds per main file, indexed like SCatalogue::file. A kind used by a catalogue row must
// also be listed here, or its matrix is defined with array number 0. Kind 14 has no count in
// KindCount, so it is skipped and its number stays 0.
const std::vector<int32_t> kMainKinds[3] = {{1, 2, 3, 5, 6}, {1, 2, 3, 4, 5, 7, 16}, {1, 2, 3, 5, 9, 10, 14}};

// ---- plane families ---------------------------------------------------------------------------------

struct SFamily {
    // Two-element members are indexed by member - 1, so one family can carry two related matrices
    // per plane. perFile counts planes, not matrices: family 1 puts five planes in a file, which
    // makes up to ten matrices. option is a 1-based index into SState::options, and its numbers do
    // not follow the family numbers.
    const char* stem[2];
    int32_t digits, firstFile, lastFile, perFile, firstPlane, option;
    int32_t a[2][4];
    int32_t rowKind, colKind[2];
    char order;
    std::vector<int32_t> kinds;
};

// Entry 0 is blank so that families are numbered from 1, as in planeUnit and planeFile. The file
// ranges must not overlap, because FileName uses nothing but the number to tell files apart;
// together they cover 11 to 60.
const SFamily kFamilies[10] = {
    {},
    {{"Eix_", "Fiy_"}, 2, 11, 15, 5, 0, 1, {{1, 1, 1, 6}, {1, 1, 1, 7}}, 1, {2, 3}, 'C', {1, 2, 3}},
    {{"B___", "B0__"}, 2, 16, 20, 5, 1, 2, {{1, 1, 7, 6}, {1, 1, 7, 0}}, 3, {2, 8}, 'L', {2, 3, 8}},
    {{"Bw__", "B0w_"}, 2, 21, 25, 5, 1, 3, {{1, 1, 7, 6}, {1, 1, 7, 0}}, 3, {2, 8}, 'L', {2, 3, 8}},
    {{"Ypre", "Ypre"}, 2, 26, 30, 10, 1, 4, {{1, 1, 1, 7}, {1, 1, 1, 7}}, 1, {3, 3}, 'C', {1, 3}},
    {{"c.X", "c.Y"}, 3, 31, 40, 5, 1, 6, {{0, 1, 3, 0}, {0, 1, 3, 0}}, 5, {11, 11}, 'C', {5, 11}},
    {{"Bd__", "Bd__"}, 2, 41, 45, 10, 1, 9, {{1, 1, 3, 8}, {1, 1, 3, 8}}, 4, {12, 12}, 'C', {4, 12}},
    {{"Bwd_", "Bwd_"}, 2, 46, 50, 10, 1, 10, {{1, 1, 3, 8}, {1, 1, 3, 8}}, 4, {13, 13}, 'C', {4, 13}},
    {{"cvsY", "cvsY"}, 2, 51, 55, 10, 1, 7, {{1, 1, 1, 3}, {1, 1, 1, 3}}, 1, {4, 4}, 'L', {1, 4}},
    {{"MV_Y", "MV_Y"}, 2, 56, 60, 10, 1, 8, {{1, 1, 3, 8}, {1, 1, 3, 8}}, 4, {16, 16}, 'C', {4, 16}},
};

// ---- export state -----------------------------------------------------------------------------------

struct SState {
    // State of the one export in progress, shared by all the functions here, so two exports must
    // not overlap. A unit of 0 means no open file. status is 0 for success, -1 for a failed load,
    // 1 when the files can't be created, 2 for a write or close failure and 3 for lack of memory;
    // Summary may also store a record-file status as it is. cbStatus holds the result of the
    // latest load.
    std::string folder, shortName;
    int32_t K = 0, method = 0;
    std::array<int32_t, 3> mainUnit{};
    std::array<std::array<int32_t, 21>, 3> mainArrays{};
    std::array<int32_t, 10> planeUnit{}, planeFile{};
    std::array<std::array<int32_t, 21>, 10> planeArrays{};
    std::array<int32_t, 10> options{};
    std::vector<int32_t> codes;
    SNames names;
    int32_t status = 0, cbStatus = 0;
};

SState g_v5;

// Numbers below 10 get a leading zero: with folder "out/" and short name "ABC", number 0 gives
// "out/C00ABC.VTM" and number 12 gives "out/C12ABC.VTM". The folder must already end in a
// separator, which EXPV5MODEL sees to.
std::string FileName(int32_t no)
{
    std::string nn = Num(no);
    if (nn.size() < 2)
        nn.insert(0, "0");
    return g_v5.folder + "C" + nn + g_v5.shortName + ".VTM";
}

void LoadMessage()
{
    plat::Hooks().MessageBox("Error during loading of Veltrane 6 model", plat::MB_OK, 0);
}
void WriteMessage()
{
    plat::Hooks().MessageBox("Error writing of Veltrane 5 model", plat::MB_OK, 0);
}

/// Writes the values of a defined matrix through the record buffer (V5MODWVALUES); value(i, j)
/// gives the word of row i, column j (from 0).
int32_t WriteValues(int32_t unit, int32_t m, int32_t rows, int32_t cols,
                    const std::function<uint32_t(int32_t, int32_t)>& value)
{
    // Returns -17 when m is not a matrix of this file and -15 when the stored size differs from
    // the caller's, both before anything is written. A wrong size would otherwise make the append
    // loops run over or short of the space reserved for the matrix.
    int32_t nm = 0, nn = 0;
    VFGETCOUNTS(unit, nm, nn);
    if (m < 1 || m > nm)
        return -17;
    SRecMatrix d;
    VFGETMAT(unit, m, d);
    if (d.rows != rows || d.cols != cols)
        return -15;
    VFMARKDATA(unit);
    // d.start is a word position counted from 1 over the whole file, split here into a record and
    // a word within it, both from 1. A start of kRecWords gives record 1, last word; kRecWords + 1
    // gives record 2, word 1.
    const auto rec = static_cast<int32_t>((d.start - 1) / kRecWords + 1);
    int32_t st =
        VFSEEK(unit, rec, static_cast<int32_t>(d.start - static_cast<int64_t>(kRecWords) * (rec - 1)));
    if (st != 0)
        return st;
    // Words are appended one after another with no position of their own, so the loop nesting must
    // follow the order the matrix was defined with. The first failed append ends the write.
    if (d.order == 'L') {
        for (int32_t i = 0; i < rows; ++i)
            for (int32_t j = 0; j < cols; ++j)
                if ((st = VFAPPEND(unit, value(i, j))) != 0)
                    return st;
    } else {
        for (int32_t j = 0; j < cols; ++j)
            for (int32_t i = 0; i < rows; ++i)
                if ((st = VFAPPEND(unit, value(i, j))) != 0)
                    return st;
    }
    return 0;
}

/// The value function of a column-major float block with masking: mode 1 masks the rows of
/// kept-out samples (code 0), mode 2 the columns.
std::function<uint32_t(int32_t, int32_t)> Values(const float* data, int32_t ldr, int32_t mask)
{
    // The returned function keeps raw pointers to data and to the shared codes, so both must stay
    // in place until WriteValues has finished. A row or column past the end of the codes counts as
    // code 1 and is not masked; mask 0 masks nothing.
    const std::vector<int32_t>* codes = &g_v5.codes;
    return [data, ldr, mask, codes](int32_t i, int32_t j) {
        const auto code = [codes](int32_t k) {
            return k < static_cast<int32_t>(codes->size()) ? (*codes)[static_cast<size_t>(k)] : 1;
        };
        if ((mask == 1 && code(i) == 0) || (mask == 2 && code(j) == 0))
            return FloatWord(MISSVAL());
        return FloatWord(data[static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(ldr)]);
    };
}

/// Defines catalogue matrix `name` in its main file and writes it (IMODWMTR).
int32_t WriteMain(const std::string& name, int32_t rows, int32_t cols,
                  const std::function<uint32_t(int32_t, int32_t)>& value)
{
    // An empty matrix counts as success and leaves no entry in the file, so callers need not test
    // for zero sizes.
    if (rows == 0 || cols == 0)
        return 0;
    const SCatalogue* e = nullptr;
    for (const SCatalogue& c : kCatalogue)
        if (name == c.name) {
            e = &c;
            break;
        }
    // An unknown name is reported and shown, but the result is 0, so the export carries on without
    // that matrix.
    if (!e) {
        ReportInternalError("IMODWMTR");
        plat::Hooks().MessageBox(name, plat::MB_OK, 0);
        return 0;
    }
    const int32_t unit = g_v5.mainUnit[static_cast<size_t>(e->file)];
    const auto& arr = g_v5.mainArrays[static_cast<size_t>(e->file)];
    int32_t m = 0;
    int32_t st = VFDEFMAT(unit, m, e->name, rows, cols, e->a1, e->a2, arr[static_cast<size_t>(e->rowKind)],
                          arr[static_cast<size_t>(e->colKind)], e->a3, e->a4, e->order);
    if (st != 0)
        return st;
    if ((st = VFSETKIND(unit, m, e->kindWord)) != 0)
        return st;
    return WriteValues(unit, m, rows, cols, value);
}

// Overwrites parts of data with merge, both packed column by column with r rows. Mode 1 replaces
// the columns of samples coded -1 and mode 2 their rows. Mode 3 ignores the codes and appends
// merge as a second column, so data must have room for 2 * r values.
void MergeCalVal(std::vector<float>& data, const std::vector<float>& merge, int32_t mode, int32_t r,
                 int32_t c)
{
    const std::vector<int32_t>& codes = g_v5.codes;
    auto code = [&](int32_t k) {
        return k < static_cast<int32_t>(codes.size()) ? codes[static_cast<size_t>(k)] : 1;
    };
    // An unknown mode is reported and then handled as mode 1.
    if (mode < 1 || mode > 3) {
        ReportInternalError("MERGECALVAL 1");
        mode = 1;
    }
    if (mode == 1) {
        for (int32_t j = 0; j < c; ++j)
            if (code(j) == -1)
                for (int32_t i = 0; i < r; ++i)
                    data[static_cast<size_t>(i + j * r)] = merge[static_cast<size_t>(i + j * r)];
    } else if (mode == 2) {
        for (int32_t i = 0; i < r; ++i)
            if (code(i) == -1)
                for (int32_t j = 0; j < c; ++j)
                    data[static_cast<size_t>(i + j * r)] = merge[static_cast<size_t>(i + j * r)];
    } else {
        if (c != 1)
            ReportInternalError("MERGECALVAL 2");
        // With r = 4, merge[0..3] lands in data[4..7], directly behind the single column already
        // there.
        for (int32_t i = 0; i < r; ++i)
            data[static_cast<size_t>(i + r)] = merge[static_cast<size_t>(i)];
    }
}

// Fetches rows r1 to r2 and columns c1 to c2, ends included, so the buffer needs (r2 - r1 + 1) *
// (c2 - c1 + 1) floats. On failure it sets status to -1 and shows the message itself; callers just
// return.
bool Load(int32_t id, int32_t plane, int32_t r1, int32_t r2, int32_t c1, int32_t c2, float* buffer)
{
    const int32_t r = r2 - r1 + 1, c = c2 - c1 + 1;
    int32_t st = 0;
    loadrm2v5(&id, buffer, &plane, &r, &c, &r1, &r2, &c1, &c2, &st);
    g_v5.cbStatus = st;
    if (st != 0) {
        g_v5.status = -1;
        LoadMessage();
    }
    return st == 0;
}

/// One stored matrix into one main-file matrix (V5TRFERE).
void TrFere(int32_t id, int32_t mergeId, int32_t mergeMode, const std::string& name, int32_t r1, int32_t r2,
            int32_t c1, int32_t c2)
{
    // Ids 23, 24 and 25 need the splitting or column shuffling that TrFereXm does. Sending them
    // here is reported, but the transfer still goes on.
    if (id == 23 || id == 24)
        ReportInternalError("V5TRFERE 1");
    if (id == 25)
        ReportInternalError("V5TRFERE 2");
    int32_t r = r2 - r1 + 1, c = c2 - c1 + 1;
    std::vector<float> work, merge;
    try {
        // The spare column is what mode 3 needs: a single column of r values grows to two, and (r
        // + 1) * 2 covers 2 * r. Starting from MISSVAL() means cells the load doesn't fill read as
        // missing.
        work.assign(static_cast<size_t>(r + 1) * static_cast<size_t>(c + 1), MISSVAL());
        if (mergeMode != 0)
            merge.assign(work.size(), MISSVAL());
    } catch (const std::bad_alloc&) {
        g_v5.status = 3;
        return;
    }
    if (!Load(id, 1, r1, r2, c1, c2, work.data()))
        return;
    if (mergeMode != 0) {
        if (!Load(mergeId, 1, r1, r2, c1, c2, merge.data()))
            return;
        // The merge must come before c is doubled, since MergeCalVal expects the loaded width of 1
        // in mode 3. The new width of 2 matches the two names of kind 6.
        MergeCalVal(work, merge, mergeMode, r, c);
        if (mergeMode == 3)
            c *= 2;
    }
    // Ids 47 and 48 are loaded for components 1 to K, but their catalogue rows use kind 5, which
    // starts at PC_0. A row of missing values is put on top and the rest moves down one: for K = 3
    // the loaded row 0 becomes row 1 of 4. r grows as well because it is also the column stride
    // given to Values.
    if (id == 47 || id == 48) {
        std::vector<float> w(static_cast<size_t>(r + 1) * static_cast<size_t>(c), MISSVAL());
        for (int32_t j = 0; j < c; ++j)
            for (int32_t i = 0; i < r; ++i)
                w[static_cast<size_t>(i + 1 + j * (r + 1))] = work[static_cast<size_t>(i + j * r)];
        work.swap(w);
        ++r;
    }
    if (WriteMain(name, r, c, Values(work.data(), r, 0)) != 0) {
        g_v5.status = 2;
        WriteMessage();
    }
}

// Forgets the unit and file number even when closing fails, so a later CloseAll doesn't close the
// same unit twice. With no file open it does nothing and returns 0.
int32_t ClosePlane(int32_t f)
{
    int32_t st = 0;
    if (g_v5.planeUnit[static_cast<size_t>(f)] != 0)
        st = IVFCLOSE(g_v5.planeUnit[static_cast<size_t>(f)]);
    g_v5.planeUnit[static_cast<size_t>(f)] = 0;
    g_v5.planeFile[static_cast<size_t>(f)] = 0;
    return st;
}

/// Defines and writes one plane matrix, opening and closing plane files as planes advance.
int32_t WritePlane(int32_t f, const float* data, int32_t plane, int32_t member, int32_t rows, int32_t cols,
                   int32_t fileNo)
{
    const SFamily& fam = kFamilies[f];
    // For method 3, families 6 to 9 carry the number 1 in the matrix name whatever the plane.
    // Zeros then fill the number up to the family's digits: plane 3 of family 1 gives "Eix_03" and
    // plane 7 of family 5 gives "c.X007".
    std::string num = Num(f >= 6 && g_v5.method == 3 ? 1 : plane);
    while (static_cast<int32_t>(num.size()) < fam.digits)
        num.insert(0, "0");
    const std::string name = fam.stem[member - 1] + num;
    int32_t st = 0;
    // Each family has at most one file open, and a change of file number closes it. Planes
    // therefore have to arrive in rising order: going back to an earlier file would open it again
    // with mode 0, except for the second member of family 5.
    if (g_v5.planeUnit[static_cast<size_t>(f)] != 0 && g_v5.planeFile[static_cast<size_t>(f)] != fileNo &&
        (st = ClosePlane(f)) != 0)
        return st;
    int32_t& unit = g_v5.planeUnit[static_cast<size_t>(f)];
    if (unit == 0) {
        const std::string path = FileName(fileNo);
        g_v5.planeFile[static_cast<size_t>(f)] = fileNo;
        int32_t u = 0;
        // Family 5 writes all its c.X planes before the first c.Y plane. With 12 segments, file 33
        // is open when c.Y starts again at file 31, which already holds its names and c.X
        // matrices, so it is opened with mode 1. With five segments or fewer, the one file is
        // still open and this branch isn't reached.
        if (f == 5 && member == 2) {
            st = VFOPEN(u, path, 1);
            if (st != 0)
                return st;
            unit = u;
            std::array<int32_t, 21>& arr = g_v5.planeArrays[static_cast<size_t>(f)];
            arr.fill(0);
            // The arrays exist already, so their numbers are worked out instead of defined again.
            // Counting the kinds in list order, minus those with no count, mirrors
            // WriteNameArrays: kinds 5 and 11 become arrays 1 and 2.
            int32_t q = 0;
            for (int32_t t : fam.kinds)
                if (KindCount(t, g_v5.names) >= 0)
                    arr[static_cast<size_t>(t)] = ++q;
        } else {
            st = VFOPEN(u, path, 0);
            if (st != 0)
                return st;
            // The unit is recorded before the names are written, so if that step fails CloseAll
            // still finds the file and closes it.
            unit = u;
            VFSETFLAG(u);
            if ((st = WriteNameArrays(u, fam.kinds, g_v5.names, g_v5.planeArrays[static_cast<size_t>(f)])) !=
                0)
                return st;
        }
    }
    const auto& arr = g_v5.planeArrays[static_cast<size_t>(f)];
    const int32_t* a = fam.a[member - 1];
    int32_t m = 0;
    st = VFDEFMAT(unit, m, name, rows, cols, a[0], a[1], arr[static_cast<size_t>(fam.rowKind)],
                  arr[static_cast<size_t>(fam.colKind[member - 1])], a[2], a[3], fam.order);
    if (st != 0)
        return st;
    int32_t mask = 0;
    // A 1 in the third or fourth attribute selects masking by sample, along rows or along columns.
    // In the current table this concerns the rows of families 1, 4 and 8, whose rows are named by
    // sample.
    if (!g_v5.codes.empty() && g_v5.codes[0] != kNoCodes)
        mask = a[2] == 1 ? 1 : a[3] == 1 ? 2 : 0;
    return WriteValues(unit, m, rows, cols, Values(data, rows, mask));
}

// The value that means "write" differs: 3 for families 1 to 4 and 1 for families 5 to 9. Any other
// value switches the family off.
bool FamilyWritten(int32_t f)
{
    const int32_t opt = g_v5.options[static_cast<size_t>(kFamilies[f].option - 1)];
    return f <= 4 ? opt == 3 : opt == 1;
}

/// The file of plane p of family f, 0 when the family's files are full.
int32_t PlaneFile(int32_t f, int32_t p)
{
    const SFamily& fam = kFamilies[f];
    // p must not be below firstPlane. Family 1 starts at plane 0, so plane 7 goes to 11 + 7 / 5 =
    // file 12. Family 2 starts at 1, so plane 25 goes to 16 + 24 / 5 = file 20, while plane 26
    // would need file 21 and gives 0.
    const int32_t no = fam.firstFile + (p - fam.firstPlane) / fam.perFile;
    return no > fam.lastFile ? 0 : no;
}

/// One plane of a stored matrix, or every column of a segment matrix (V5TRFEREXM).
void TrFereXm(int32_t id, int32_t mergeId, int32_t mergeMode, int32_t f, int32_t plane, int32_t member,
              int32_t r1, int32_t r2, int32_t c1, int32_t c2)
{
    if (id == 47 || id == 48)
        ReportInternalError("V5TRFEREXM");
    int32_t r = r2 - r1 + 1, c = c2 - c1 + 1;
    // An empty range, such as components 1 to 0, is skipped without changing the status.
    if (r <= 0 || c <= 0)
        return;
    std::vector<float> work, merge;
    try {
        // The two extra columns are used when id 25 is widened from seven to nine columns below.
        work.assign(static_cast<size_t>(r) * static_cast<size_t>(c + 2), MISSVAL());
        if (mergeMode != 0)
            merge.assign(work.size(), MISSVAL());
    } catch (const std::bad_alloc&) {
        g_v5.status = 3;
        return;
    }
    // Ids 23 and 24 are one stored matrix with a column per segment. It is loaded once as plane 1,
    // and `plane` then gives the number of segments instead of a plane to load.
    const bool segments = id == 23 || id == 24;
    if (!Load(id, segments ? 1 : plane, r1, r2, c1, c2, work.data()))
        return;
    if (mergeMode != 0) {
        if (!Load(mergeId, segments ? 1 : plane, r1, r2, c1, c2, merge.data()))
            return;
        MergeCalVal(work, merge, mergeMode, r, c);
    }
    // The nine names of kind 16 put I_Slope and I_Icp last, but the loaded matrix has these values
    // in columns 4 and 5. They are copied to columns 8 and 9 first, and only then are columns 4
    // and 5 (Slope and Offset) set to missing. The fill stops before column 6, so Corr and SEPcorr
    // keep their places.
    if (id == 25 && c == 7) {
        auto col = [&](int32_t j) {
            return work.data() + static_cast<size_t>(j - 1) * static_cast<size_t>(r);
        };
        std::memcpy(col(8), col(4), sizeof(float) * static_cast<size_t>(r));
        std::memcpy(col(9), col(5), sizeof(float) * static_cast<size_t>(r));
        std::fill(col(4), col(6), MISSVAL());
        c = 9;
    }
    const int32_t pFirst = segments ? 1 : plane, pLast = segments ? plane : plane;
    for (int32_t p = pFirst; p <= pLast; ++p) {
        if (p < kFamilies[f].firstPlane || !FamilyWritten(f))
            continue;
        const int32_t no = PlaneFile(f, p);
        // Planes beyond the family's last file are left out without an error, so the export still
        // succeeds with the planes that fit.
        if (no == 0)
            continue;
        // Segment p is column p - 1 of the loaded matrix and is written as its own matrix of r
        // rows and one column.
        const float* block =
            segments ? work.data() + static_cast<size_t>(p - 1) * static_cast<size_t>(r) : work.data();
        if (WritePlane(f, block, p, member, r, segments ? 1 : c, no) != 0) {
            g_v5.status = 2;
            WriteMessage();
            return;
        }
    }
}

/// The cross-validated predictions regrouped per response (V5CVPRED).
void CvPred(int32_t nS, int32_t nY, int32_t K)
{
    std::vector<float> planes, groups;
    try {
        // Both arrangements are held in memory at once, nS * nY * K floats each, because a
        // response can be written only after every component has been loaded.
        planes.assign(static_cast<size_t>(nS) * static_cast<size_t>(nY) * static_cast<size_t>(K), MISSVAL());
        groups.assign(planes.size(), MISSVAL());
    } catch (const std::bad_alloc&) {
        g_v5.status = 3;
        return;
    }
    const size_t ps = static_cast<size_t>(nS) * static_cast<size_t>(nY);
    for (int32_t k = 1; k <= K; ++k)
        if (!Load(46, k, 1, nS, 1, nY, planes.data() + static_cast<size_t>(k - 1) * ps))
            return;
    // Loaded data is ordered sample, response, component; the output needs sample, component,
    // response, so that each response is one unbroken nS by K block. With nS = 10, nY = 2 and K =
    // 3, the first sample of the second response and second component moves from index 20 + 10 =
    // 30 to 30 + 10 = 40.
    for (int32_t y = 0; y < nY; ++y)
        for (int32_t k = 0; k < K; ++k)
            for (int32_t i = 0; i < nS; ++i)
                groups[static_cast<size_t>(y) * static_cast<size_t>(nS) * static_cast<size_t>(K) +
                       static_cast<size_t>(k) * static_cast<size_t>(nS) + static_cast<size_t>(i)] =
                    planes[static_cast<size_t>(k) * ps + static_cast<size_t>(y) * static_cast<size_t>(nS) +
                           static_cast<size_t>(i)];
    for (int32_t y = 1; y <= nY; ++y) {
        if (!FamilyWritten(8))
            continue;
        const int32_t no = PlaneFile(8, y);
        if (no == 0)
            continue;
        if (WritePlane(8,
                       groups.data() +
                           static_cast<size_t>(y - 1) * static_cast<size_t>(nS) * static_cast<size_t>(K),
                       y, 1, nS, K, no) != 0) {
            g_v5.status = 2;
            WriteMessage();
            return;
        }
    }
}

int32_t CloseAll()
{
    // Goes on after a failed close so that no file stays open, and returns the last error seen.
    // Units are set to 0, so a second call finds nothing to close.
    int32_t last = 0;
    for (int32_t& u : g_v5.mainUnit) {
        if (u != 0) {
            const int32_t st = IVFCLOSE(u);
            if (st != 0)
                last = st;
        }
        u = 0;
    }
    for (int32_t f = 1; f <= 9; ++f) {
        const int32_t st = ClosePlane(f);
        if (st != 0)
            last = st;
    }
    return last;
}

int32_t Create(std::string_view comment)
{
    // Units left from an earlier export must be cleared before the first open, since the cleanup
    // below closes whatever is not 0.
    g_v5.planeUnit.fill(0);
    g_v5.planeFile.fill(0);
    g_v5.mainUnit.fill(0);
    for (int32_t f = 0; f < 3; ++f) {
        int32_t u = 0;
        int32_t st = VFOPEN(u, FileName(f), 0);
        if (st != 0) {
            // If one main file can't be opened, those opened before it are closed with VFQCLOSE
            // and the export ends before any name array is written.
            for (int32_t& v : g_v5.mainUnit) {
                if (v != 0)
                    VFQCLOSE(v);
                v = 0;
            }
            return st;
        }
        g_v5.mainUnit[static_cast<size_t>(f)] = u;
        VFSTYPE(u, 2);
        VFSETFLAG(u);
        VFADDCOMMENT(u, comment);
    }
    for (int32_t f = 0; f < 3; ++f) {
        const int32_t st = WriteNameArrays(g_v5.mainUnit[static_cast<size_t>(f)], kMainKinds[f], g_v5.names,
                                           g_v5.mainArrays[static_cast<size_t>(f)]);
        if (st != 0) {
            CloseAll();
            return st;
        }
    }
    return 0;
}

struct SHeader {
    // EXPV5MODEL fills this by position, so reordering or inserting a field means changing that
    // initializer too.
    int32_t K, keptOut, test, Ks, centring, method, validation, segSel, testSel, S, startNoise;
};

void Put16(uint8_t* p, int32_t v)
{
    // Stores the low 16 bits, low byte first, whatever the byte order of the machine. Larger
    // values wrap: 40000 is 0x9C40 and becomes the bytes 0x40, 0x9C.
    const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
    p[0] = static_cast<uint8_t>(u & 0xFF);
    p[1] = static_cast<uint8_t>(u >> 8);
}

void Summary(const SHeader& h, int32_t nS, int32_t nX, int32_t nY, std::string_view xSet,
             std::string_view ySet, const std::string& dataName)
{
    const bool y = h.method != 1 && nY > 0;
    // The whole System matrix: 160 bytes are 40 words. The offsets below are fixed positions in
    // the format, and gaps such as bytes 118 to 147 stay zero.
    std::array<uint8_t, 160> rec{};
    const int32_t first[16] = {
        nX, nY, nS,     h.startNoise, h.Ks, h.K, h.validation, h.method, h.segSel, h.testSel,
        2,  2,  h.test, h.keptOut,    h.S,  1};
    for (int k = 0; k < 16; ++k)
        Put16(rec.data() + 2 * k, first[k]);
    const uint32_t three = FloatWord(3.0f), nine = FloatWord(0.9f);
    for (int b = 0; b < 4; ++b) {
        rec[static_cast<size_t>(32 + b)] = static_cast<uint8_t>(three >> (8 * b));
        rec[static_cast<size_t>(36 + b)] = static_cast<uint8_t>(nine >> (8 * b));
    }
    // Always writes n characters, padding with spaces or cutting, so a long text can't run into
    // the next field.
    auto chars = [&](size_t off, std::string_view s, size_t n) {
        for (size_t k = 0; k < n; ++k)
            rec[off + k] = static_cast<uint8_t>(k < s.size() ? s[k] : ' ');
    };
    chars(42, "Unknown", 12);
    for (int k = 0; k < 10; ++k)
        Put16(rec.data() + 60 + 2 * k, g_v5.options[static_cast<size_t>(k)]);
    std::string dn = dataName.substr(0, std::min<size_t>(dataName.size(), 256));
    dn.resize(256, ' ');
    // Keeps up to 12 characters after the last backslash, so a data name of "C:\DATA\WHEAT" gives
    // "WHEAT". A forward slash is not treated as a separator here.
    const size_t bs = dn.rfind('\\');
    const std::string twelve = bs == std::string::npos ? dn.substr(0, 12) : dn.substr(bs + 1, 12);
    chars(80, twelve, 12);
    auto cut = [](std::string_view t, size_t n) {
        t = t.substr(0, std::min(t.size(), n));
        return t.substr(0, static_cast<size_t>(LENTEXT(t.data(), static_cast<int32_t>(t.size()))));
    };
    chars(92, cut(xSet, 6), 6);
    Put16(rec.data() + 98, h.centring);
    chars(100, y ? twelve : "", 12);
    chars(112, y ? cut(ySet, 6) : "", 6);
    const std::string_view yName =
        h.method == 3 && g_v5.names.y && nY > 0 ? std::string_view(g_v5.names.y, 8) : "";
    chars(148,
          yName.substr(0, static_cast<size_t>(LENTEXT(yName.data(), static_cast<int32_t>(yName.size())))), 8);
    Put16(rec.data() + 156, 2);
    Put16(rec.data() + 158, 4);
    // Puts four bytes together low byte first, matching Put16 and the float bytes above. Word 8,
    // for example, is bytes 32 to 35.
    auto word = [&rec](size_t w) {
        return static_cast<uint32_t>(rec[4 * w]) | (static_cast<uint32_t>(rec[4 * w + 1]) << 8) |
               (static_cast<uint32_t>(rec[4 * w + 2]) << 16) | (static_cast<uint32_t>(rec[4 * w + 3]) << 24);
    };
    int32_t st = WriteMain("System", 1, 40, [&](int32_t, int32_t j) { return word(static_cast<size_t>(j)); });
    if (st != 0) {
        g_v5.status = st;
        return;
    }
    const std::vector<int32_t>& codes = g_v5.codes;
    // Packs two 16-bit sample codes into a word, the earlier one in the low half. Five samples
    // need (5 + 1) / 2 = 3 rows, and the last one has 0 in its high half.
    st = WriteMain("ObjSys", (nS + 1) / 2, 1, [&](int32_t i, int32_t) {
        const auto half = [&](int32_t k) {
            return k < nS ? static_cast<uint32_t>(
                                static_cast<uint16_t>(static_cast<int16_t>(codes[static_cast<size_t>(k)])))
                          : 0u;
        };
        return half(2 * i) | (half(2 * i + 1) << 16);
    });
    if (st == 0)
        st = WriteMain("Outlie", 4, 4, [](int32_t, int32_t) { return 0u; });
    if (st != 0) {
        g_v5.status = st;
        return;
    }
    const int32_t K = h.K;
    const bool valSet = h.validation == 2 || h.validation == 3;
    struct SStep {
        // One call of TrFere per row, made in table order. merge is looked at only when mode is
        // not 0, and the row and column ranges include both ends.
        bool when;
        int32_t id, merge, mode;
        const char* name;
        int32_t r1, r2, c1, c2;
    };
    const SStep steps[] = {
        {true, 11, 12, 3, "Vx_Tot", 0, K, 1, 1},
        {y, 13, 14, 3, "Vy_Tot", 0, K, 1, 1},
        {true, 19, 20, h.validation == 2 ? 1 : 0, "Vxi", 0, K, 1, nS},
        {y, 21, 22, h.validation == 2 ? 1 : 0, "Vyi", 0, K, 1, nS},
        {true, 15, 0, 0, "Vx_Cal", 0, K, 1, nX},
        {y, 17, 0, 0, "Vy_Cal", 0, K, 1, nY},
        {true, 16, 0, 0, "Vx_Val", 0, K, 1, nX},
        {y, 18, 0, 0, "Vy_Val", 0, K, 1, nY},
        {true, 27, 0, 0, "Pax", 1, K, 1, nX},
        {y, 29, 0, 0, "Qay", 1, K, 1, nY},
        {true, 28, 0, 0, "Wax", 1, K, 1, nX},
        {true, 32, 0, 0, "SquSum", 1, 6, 1, K},
        {true, 30, 0, 0, "Tai", 1, K, 1, nS},
        {y, 31, 0, 0, "Uai", 1, K, 1, nS},
        {true, 33, 0, 0, "Hi", 1, K, 1, nS},
        {true, 34, 0, 0, "Hx", 1, K, 1, nX},
        {valSet, 35, 0, 0, "Xbias", 0, K, 1, nX},
        {valSet && y, 36, 0, 0, "Ybias", 0, K, 1, nY},
        {y, 47, 0, 0, "RMSEC", 1, K, 1, nY},
        {y, 48, 0, 0, "RMSEP", 1, K, 1, nY},
        {true, 5, 0, 0, "X_wgt", 1, 1, 1, nX},
        {y, 6, 0, 0, "Y_wgt", 1, 1, 1, nY},
        {true, 9, 0, 0, "X_Cent", 1, 1, 1, nX},
        {y, 10, 0, 0, "Y_Cent", 1, 1, 1, nY},
    };
    for (const SStep& s : steps) {
        if (!s.when)
            continue;
        TrFere(s.id, s.merge, s.mode, s.name, s.r1, s.r2, s.c1, s.c2);
        if (g_v5.status != 0)
            return;
    }
}

// Writes the whole set in a fixed order: raw and weighted data, planes per component, planes per
// response, segment planes, then the summary tables. Every step is skipped once status is not 0,
// so the first failure is the one reported.
void Convert(const SHeader& h, std::string_view comment, int32_t nS, int32_t nX, int32_t nY,
             std::string_view xSet, std::string_view ySet, const std::string& dataName)
{
    g_v5.status = 0;
    g_v5.cbStatus = 0;
    g_v5.K = h.K;
    g_v5.method = h.method;
    const int32_t fitMerge = h.validation == 2 ? 2 : 0;
    const bool y = h.method != 1;
    if (y && nY <= 0)
        ReportInternalError("DOEXPMOD6TO5 1");
    if (Create(comment) != 0) {
        plat::Hooks().MessageBox("Can't create Veltrane 5 model", plat::MB_OK, 0);
        g_v5.status = 1;
        return;
    }
    const int32_t K = h.K;
    auto run = [&]() {
        TrFere(1, 0, 0, "X_raw", 1, nS, 1, nX);
        if (g_v5.status == 0 && y)
            TrFere(2, 0, 0, "Y_raw", 1, nS, 1, nY);
        if (g_v5.status == 0 && g_v5.options[4] == 1) {
            TrFere(7, 0, 0, "Xwgted", 1, nS, 1, nX);
            if (g_v5.status == 0 && y)
                TrFere(8, 0, 0, "Ywgted", 1, nS, 1, nY);
        }
        // Going through the components on the outside lets every family see its planes in rising
        // order, as WritePlane needs. Component 0 has planes only in family 1.
        for (int32_t a = 0; a <= K && g_v5.status == 0; ++a) {
            if (g_v5.options[0] != 1) {
                TrFereXm(37, 0, 0, 1, a, 1, 1, nS, 1, nX);
                if (g_v5.status == 0 && y)
                    TrFereXm(38, 0, 0, 1, a, 2, 1, nS, 1, nY);
            }
            if (a >= 1 && y) {
                // With validation 2, fitMerge is 2, so the rows of samples coded -1 come from id
                // 46 and all others from id 45.
                if (g_v5.status == 0 && g_v5.options[3] > 1)
                    TrFereXm(45, 46, fitMerge, 4, a, 1, 1, nS, 1, nY);
                if (g_v5.status == 0)
                    TrFereXm(39, 0, 0, 2, a, 1, 1, nY, 1, nX);
                if (g_v5.status == 0)
                    TrFereXm(40, 0, 0, 2, a, 2, 1, nY, 1, 1);
                if (g_v5.status == 0)
                    TrFereXm(42, 0, 0, 3, a, 1, 1, nY, 1, nX);
                if (g_v5.status == 0)
                    TrFereXm(43, 0, 0, 3, a, 2, 1, nY, 1, 1);
            }
        }
        if (g_v5.status != 0)
            return;
        if (y) {
            for (int32_t r = 1; r <= nY && g_v5.status == 0; ++r) {
                TrFereXm(41, 0, 0, 6, r, 1, 1, K, 1, 6);
                if (g_v5.status == 0)
                    TrFereXm(44, 0, 0, 7, r, 1, 1, K, 1, 6);
                if (g_v5.status == 0 && h.validation == 3) {
                    // The column range of id 25 is asked for first, because TrFereXm rearranges
                    // the matrix only when it has seven columns. The starting values 1 and 0
                    // describe an empty range, which TrFereXm skips.
                    int32_t id = 25, fr = 0, lr = 0, fc = 1, lc = 0, fp = 0, lp = 0, st = 0;
                    loadrmdim(&id, &fr, &lr, &fc, &lc, &fp, &lp, &st);
                    if (st != 0)
                        ReportInternalError("DOEXPMOD6TO5 2");
                    TrFereXm(25, 0, 0, 9, r, 1, 1, K, fc, lc);
                }
            }
            if (g_v5.status == 0 && h.validation == 3)
                CvPred(nS, nY, K);
        }
        if (g_v5.status == 0 && h.validation == 3) {
            // The first call writes every c.X plane before the second starts on c.Y; the reopening
            // branch in WritePlane relies on this order.
            TrFereXm(23, 0, 0, 5, h.S, 1, 0, K, 1, h.S);
            if (g_v5.status == 0 && y)
                TrFereXm(24, 0, 0, 5, h.S, 2, 0, K, 1, h.S);
        }
        if (g_v5.status == 0)
            Summary(h, nS, nX, nY, xSet, ySet, dataName);
    };
    run();
    // Runs after failures too, so no unit stays open. A close error becomes status 2 only if
    // nothing failed earlier.
    const int32_t cl = CloseAll();
    if (g_v5.status == 0 && cl != 0)
        g_v5.status = 2;
}

// Translates codes 1 to 6 through the table, so 3 stays 3 while 4 and 5 both become 2. Any value
// outside the table gives 1.
int32_t SegSel(int32_t v)
{
    static const int32_t map[] = {1, 1, 3, 2, 2, 1};
    return v >= 1 && v <= 6 ? map[v - 1] : 1;
}

int32_t TestSel(int32_t v)
{
    static const int32_t map[] = {1, 2, 2};
    return v >= 1 && v <= 3 ? map[v - 1] : 1;
}

} // namespace

void EXPV5MODEL(std::string_view folder, std::string_view name, const uint8_t* model,
                std::string_view comment, bool residuals, bool hasResiduals, std::string_view xSet,
                std::string_view ySet, const char* sNames, const char* xNames, const char* yNames,
                int32_t& status, int32_t& cbStatus)
{
    status = 0;
    cbStatus = 0;
    int32_t desc[kModelDescLen] = {};
    CLASSINIT(-1, -1, 1, model, 2, desc);
    const SOpenModel md = OpenModelTable().models[0];
    if (md.method < 1 || md.method > 4)
        ReportInternalError("EXPV5MODEL 1");
    // From a successful modopen onward, every way out has to call modclose; the return just below
    // is the one that must not.
    int32_t one = 1;
    modopen(&one, &cbStatus);
    if (cbStatus != 0) {
        status = -1;
        return;
    }
    SHeader h{md.pcsComputed,
              md.keptOutSamples,
              md.testSamples,
              md.pcsSuggested,
              md.centring,
              md.method,
              md.validation,
              SegSel(md.segmentSel),
              TestSel(md.testSel),
              md.segments,
              md.startNoise != 0 ? 1 : 2};
    // Starts with everything switched on, in the values FamilyWritten expects, then switches parts
    // off. Index 4 controls the weighted matrices in Convert. Summary also stores these ten values
    // in the System record, so a change here shows up in the file as well.
    g_v5.options = {3, 3, 3, 3, 1, 1, 1, 1, 1, 1};
    if (!residuals)
        g_v5.options[0] = 1;
    if (!hasResiduals)
        g_v5.options[4] = 2;
    // Without validation 3 there are no segment, cvsY or MV_Y planes (families 5, 8 and 9).
    if (h.validation != 3)
        g_v5.options[5] = g_v5.options[6] = g_v5.options[7] = 2;
    // Method 1 has no responses, so families 2 to 4 and 6 to 9 are switched off, and nY is forced
    // to 0 below.
    if (h.method == 1) {
        g_v5.options[6] = g_v5.options[7] = g_v5.options[8] = g_v5.options[9] = 2;
        g_v5.options[1] = g_v5.options[2] = g_v5.options[3] = 1;
    }
    const int32_t nS = md.keptOutSamples + md.usedSamples, nX = md.usedX, nY = h.method == 1 ? 0 : md.usedY;
    try {
        // At least one element is allocated, so a model without samples still gives the callback a
        // valid buffer.
        g_v5.codes.assign(static_cast<size_t>(std::max(nS, 1)), 0);
    } catch (const std::bad_alloc&) {
        status = 3;
        modclose();
        return;
    }
    int32_t count = nS;
    getsampcode2v5(g_v5.codes.data(), &count, &cbStatus);
    if (cbStatus != 0) {
        status = -1;
        modclose();
        return;
    }
    g_v5.names = SNames{sNames, xNames, yNames, nS, nX, nY, h.K};
    // The file names come from the folder and the short name: a short name that reaches into
    // another folder is refused.
    const int32_t fl = LENTEXT(folder.data(), static_cast<int32_t>(std::min<size_t>(folder.size(), 256)));
    g_v5.folder = std::string(folder.substr(0, static_cast<size_t>(fl)));
    if (!g_v5.folder.empty() && g_v5.folder.back() != '/' && g_v5.folder.back() != '\\')
        g_v5.folder += '/';
    const int32_t nl = LENTEXT(name.data(), static_cast<int32_t>(std::min<size_t>(name.size(), 5)));
    g_v5.shortName = std::string(name.substr(0, static_cast<size_t>(nl)));
    const bool badName = g_v5.shortName.find_first_of("/\\") != std::string::npos || g_v5.shortName == "." ||
                         g_v5.shortName == "..";
    std::string cm(comment.substr(0, std::min<size_t>(comment.size(), 256)));
    {
        // The set has to exist before Convert opens the first file, and Commit may run only after
        // Convert has closed them all. After any failure Commit is not called; if Commit itself
        // fails, the status is 2.
        CRecordFileSet set;
        if (badName) {
            plat::Hooks().MessageBox("Can't create Veltrane 5 model", plat::MB_OK, 0);
            g_v5.status = 1;
        } else {
            Convert(h, cm, nS, nX, nY, xSet, ySet, md.dataName);
        }
        if (g_v5.status == 0 && !set.Commit())
            g_v5.status = 2;
    }
    status = g_v5.status;
    cbStatus = g_v5.cbStatus;
    g_v5.codes.clear();
    modclose();
}
