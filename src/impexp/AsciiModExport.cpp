/*
 * Writes a calibration model as text: KEY=value header lines, a list of matrix names, the variable
 * names, then the numeric blocks. An export first turns the result into an offer, lets the chooser
 * answer it and checks the answer; only then is a record with the model (and a scatter-correction
 * companion) built, and either the PLS1 writer here or the general ASCIIMOD runs on it. The PLS1
 * writer pulls its data through callbacks that act on whichever model modopen opened last, so the
 * order of opening, loading and closing matters. It assembles all text in memory and touches the
 * file only when every block has loaded.
 */
#include "impexp/AsciiModExport.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "engine/Callbacks.h"
#include "engine/ModelExport.h"
#include "eventlog/ScatterEvents.h"
#include "impexp/ModelExportRun.h"
#include "impexp/ResModelExport.h"
#include "matrix/EMSCModelSource.h"
#include "numeric/Msg.h"
#include "platform/SafeSave.h"
#include "platform/Text.h"
#include "platform/UserHooks.h"
#include "results/ResData.h"
#include "results/ResMSCData.h"
#include "store/KestFile.h"
#include "store/KestStdFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>

namespace {

// A status next to the writers' 0 to 3, for a failed VCHECK. ExportASCIIMOD shows no message of
// its own for it and returns 3001.
constexpr int32_t kRefused = 4;

// Locale-free, so no grouping marks can get into the header. 24 characters hold any int64_t with
// its sign; to_chars writes no NUL, so the string ends at r.ptr.
std::string Num(int64_t v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// "%0.7E" of a float, locale-free.
std::string Sci(float f)
{
    char buf[40];
    // to_chars gives a small e and at least two exponent digits: 0.5 becomes "5.0000000e-01",
    // which the loop below turns into "5.0000000E-01".
    const auto r =
        std::to_chars(buf, buf + sizeof buf, static_cast<double>(f), std::chars_format::scientific, 7);
    std::string s(buf, r.ptr);
    for (char& c : s)
        if (c == 'e')
            c = 'E';
    return s;
}

// Strips blanks, tabs and line ends from the end only. A callback text is written as one header
// line, so a line end it carries must not add an empty line.
std::string TrimRight(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.pop_back();
    return s;
}

// A NUL-terminated callback text.
std::string CallbackText(const std::vector<char>& buf)
{
    // strnlen stops at the buffer's size, so a text that fills the buffer without a NUL is still
    // read within bounds.
    return std::string(buf.data(), strnlen(buf.data(), buf.size()));
}

// One block of the text model: rows x cols values, row-major.
struct SBlock {
    std::string sName;
    // v holds exactly nRows * nCols values; AppendBlock indexes it by these two without a check.
    int32_t nRows = 0, nCols = 0;
    std::vector<float> v;
};

// The text model being built; a failure stops everything after it.
struct SWriter {
    std::vector<SBlock> blocks;
    // 0 while all is well, -1 after a failed callback, 3 when memory ran out. cbErr keeps the
    // callback's own code beside the -1.
    int32_t status = 0;
    int32_t cbErr = 0;
    bool Callback(int32_t st)
    {
        // Only the first failure is kept; a later one, often just its consequence, does not
        // overwrite the code that is reported.
        if (st != 0 && status == 0) {
            status = -1;
            cbErr = st;
        }
        return st == 0;
    }
    // Rows r1..r2, columns c1..c2 of plane p of matrix id of the open model, row-major.
    bool Load(int32_t id, int32_t plane, int32_t r1, int32_t r2, int32_t c1, int32_t c2,
              std::vector<float>& out)
    {
        // Both ends count: rows 0 to K give K + 1 rows.
        const int32_t nr = r2 - r1 + 1, nc = c2 - c1 + 1;
        // An empty range is a success with no values, and the callback is not troubled with it.
        if (nr < 1 || nc < 1) {
            out.clear();
            return true;
        }
        // Filled with missing values beforehand, so a cell the callback leaves alone is written as
        // missing and not as zero.
        std::vector<float> buf(static_cast<size_t>(nr) * static_cast<size_t>(nc), fMissing);
        int32_t st = 0;
        loadrm(&id, buf.data(), &plane, &nr, &nc, &r1, &r2, &c1, &c2, &st);
        if (!Callback(st))
            return false;
        out.assign(buf.size(), fMissing);
        // The callback delivers column by column, the blocks are kept row by row. With 2 rows and
        // 3 columns, row 0 column 1 moves from buf[0 + 1 * 2] to out[0 * 3 + 1], that is from
        // index 2 to index 1.
        for (int32_t r = 0; r < nr; ++r)
            for (int32_t c = 0; c < nc; ++c)
                out[static_cast<size_t>(r) * static_cast<size_t>(nc) + static_cast<size_t>(c)] =
                    buf[static_cast<size_t>(r) + static_cast<size_t>(c) * static_cast<size_t>(nr)];
        return true;
    }
    // A stored block; with planes p1 < p2 one row per plane of row r1 (r1 == r2).
    void Stored(const char* sName, int32_t id, int32_t r1, int32_t r2, int32_t c1, int32_t c2, int32_t p1,
                int32_t p2)
    {
        // After a failure each further call does nothing, which lets the caller list its blocks
        // one after another without testing each.
        if (status != 0)
            return;
        SBlock b;
        b.sName = sName;
        // With a single plane the other branch gives the same shape, since the caller passes r1 ==
        // r2: one row of the columns c1 to c2.
        if (p1 != p2) {
            b.nRows = p2 - p1 + 1;
            b.nCols = c2 - c1 + 1;
            for (int32_t p = p1; p <= p2; ++p) {
                std::vector<float> row;
                // Leaving here drops the half-filled block, so a block is in the list only when
                // all its planes were loaded.
                if (!Load(id, p, r1, r1, c1, c2, row))
                    return;
                b.v.insert(b.v.end(), row.begin(), row.end());
            }
        } else {
            b.nRows = r2 - r1 + 1;
            b.nCols = c2 - c1 + 1;
            if (!Load(id, p1, r1, r2, c1, c2, b.v))
                return;
        }
        blocks.push_back(std::move(b));
    }
    // Takes a block worked out here rather than loaded. v must already hold nRows * nCols values,
    // row by row; after a failure it is dropped like a stored one.
    void Computed(const char* sName, int32_t nRows, int32_t nCols, std::vector<float> v)
    {
        if (status == 0)
            blocks.push_back(SBlock{sName, nRows, nCols, std::move(v)});
    }
};

// Mean and standard deviation (n - 1) of the present values; missing when none (fewer than two).
void MeanSDev(const std::vector<float>& v, float& mean, float& sdev)
{
    // Sums run in double and skip missing values. For 1, missing, 3 the mean is 4 / 2 = 2 and the
    // deviation sqrt((1 + 1) / 1) = 1.4142; a single value has a mean but a missing deviation.
    double s = 0.0;
    int64_t n = 0;
    for (float f : v)
        if (!IsMiss(f)) {
            s += f;
            ++n;
        }
    mean = n > 0 ? static_cast<float>(s / static_cast<double>(n)) : fMissing;
    if (n < 2) {
        sdev = fMissing;
        return;
    }
    const double m = s / static_cast<double>(n);
    double q = 0.0;
    for (float f : v)
        if (!IsMiss(f))
            q += (f - m) * (f - m);
    sdev = static_cast<float>(std::sqrt(q / static_cast<double>(n - 1)));
}

// The block text: "\n%NAME<blanks to 16>rows\tcols", each row on a new line, a line feed before
// every fifth value after the first five, values "%0.7E\t", missing "m" right-aligned in 14.
void AppendBlock(std::string& out, const SBlock& b)
{
    // A short name is padded but a longer one is not cut. Block B of 3 rows and 4 columns starts
    // "%B", 15 blanks, "3", a tab, "4".
    std::string name = b.sName;
    if (name.size() < 16)
        name.resize(16, ' ');
    out += "\n%" + name + Num(b.nRows) + "\t" + Num(b.nCols);
    for (int32_t r = 0; r < b.nRows; ++r) {
        out += "\n";
        for (int32_t c = 0; c < b.nCols; ++c) {
            // The count starts again with each row: 12 columns are broken before the sixth and the
            // eleventh value, giving lines of 5, 5 and 2.
            if (c > 0 && c % 5 == 0)
                out += "\n";
            const float f =
                b.v[static_cast<size_t>(r) * static_cast<size_t>(b.nCols) + static_cast<size_t>(c)];
            out += IsMiss(f) ? std::string(13, ' ') + "m\t" : Sci(f) + "\t";
        }
    }
}

// Codes count from 1, so 3 takes k[2], "PLS1". A code outside 1 to 5 gives an empty text instead
// of reading past the table.
const char* MethodName(int32_t m)
{
    static const char* const k[] = {"PCA", "PCR", "PLS1", "PLS2", "MLR"};
    return m >= 1 && m <= 5 ? k[m - 1] : "";
}

// Codes count from 0 here, unlike in MethodName: 2 gives "TESTSET". Other codes give an empty
// text.
const char* ValidationName(int32_t v)
{
    static const char* const k[] = {"NONE", "LEVCORR", "TESTSET", "CROSS"};
    return v >= 0 && v <= 3 ? k[v] : "";
}

std::string Quoted(const std::string& s)
{
    return "\"" + s + "\"";
}

} // namespace

// Gives the model's time in the machine's local zone, month before day. tm counts months from 0
// and years from 1900, hence the two additions. A time that cannot be converted gives an empty
// text, and the header then has an empty date.
std::string FormatModelDate(const CModel& model)
{
    const std::time_t t = static_cast<std::time_t>(model.GetUserTime().GetTime());
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return std::string();
    return StrFormat("%02d/%02d/%04d %02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900, tm.tm_hour,
                     tm.tm_min);
}

// ---- the offer and the answer ------------------------------------------------------------------------

bool CDirectAsciiModChooser::ChooseAsciiMod(const SAsciiModOffer& offer, SAsciiModChoice& choice)
{
    // Answers without a dialog: the offer is kept for the caller to look at, and the preset choice
    // is returned with its gaps filled from the offer.
    m_Offer = offer;
    choice = m_Choice;
    if (choice.sFileName.empty())
        choice.sFileName = offer.sDefaultFile;
    // 0 stands for "not set" here, so a preset choice cannot ask for zero components where the
    // offer starts at another number.
    if (choice.nPCs == 0)
        choice.nPCs = offer.nStartPCs;
    if (m_bDefaultTrans)
        choice.selTrans = offer.selTrans;
    return m_bAnswer;
}

// Collects what may be chosen for this result: sizes, Y variables, component range and
// transformations. CheckAsciiModChoice later measures the answer against the same offer, so a
// limit changed here changes what is accepted there.
SAsciiModOffer MakeAsciiModOffer(CResData& res)
{
    SAsciiModOffer o;
    o.nResultType = res.GetFileTypeCode();
    o.nModelSize = res.GetModelSize();
    o.sResultTitle = res.GetFileName().empty() ? std::string() : CKestFile::SplitTitle(res.GetFileName());
    std::filesystem::path folder = res.GetFileName().empty()
                                       ? std::filesystem::current_path()
                                       : std::filesystem::path(res.GetFileName()).parent_path();
    // A result without a file name is offered as "Result.AMO" in the current folder, any other
    // under its own title beside its result file.
    o.sDefaultFile =
        (folder / ((o.sResultTitle.empty() ? std::string("Result") : o.sResultTitle) + ".AMO")).string();
    const bool bPca = o.nResultType == FTC_RES_PCA, bMlr = o.nResultType == FTC_RES_MLR;
    // The two smallest model sizes offer no full export, and a PCA no mini one. A PCA of such a
    // size is therefore offered neither, and each choice for it is refused.
    o.bFull = o.nModelSize != MS_MINIMUM && o.nModelSize != MS_MICRO;
    o.bMini = !bPca;
    o.bOfferOldForm = o.nResultType == FTC_RES_PLS1 && o.nModelSize != MS_MICRO;
    o.bYVars = !bPca;
    if (o.bYVars) {
        // The Y variables of the model: those not kept out, numbered as the model counts them.
        const CSet& kept = res.GetKeepOutYVarSet();
        // Counts only the variables in use. With four Y variables and the second kept out,
        // variables 1, 3 and 4 are offered as 1, 2 and 3, and that number is what choice.nYVar
        // carries to the writers.
        int32_t used = 0;
        for (int32_t v = 1; v <= res.GetNumYVar(); ++v) {
            if (kept.HasMember(v))
                continue;
            ++used;
            // The name list may be shorter than the variables or hold null entries; such a
            // variable is offered with an empty name and keeps its number.
            const CNameList& names = res.GetYVarNameList();
            const std::string name =
                static_cast<size_t>(v) <= names.size() && names[static_cast<size_t>(v) - 1]
                    ? names[static_cast<size_t>(v) - 1]->GetName()
                    : std::string();
            o.yVars.emplace_back(name, used);
        }
    }
    o.bPCs = !bMlr;
    // When no model can be made the component limits stay at the offer's initial values;
    // ExportASCIIMOD makes the model again and stops there with 3001.
    if (std::unique_ptr<CModel> m = MakeExportModel(res)) {
        o.nMaxPCs = bMlr ? 0 : m->GetNumPCs();
        o.nStartPCs = bMlr ? 0 : m->GetSuggestedNumPCs();
    }
    // A micro model leaves no choice of components: the number is fixed at its maximum.
    if (o.nModelSize == MS_MICRO && o.bPCs) {
        o.bPCsFixed = true;
        o.nStartPCs = o.nMaxPCs;
    }
    // A suggested number outside the range, such as 0 where at least 1 is required, would be
    // refused by the check; the maximum is offered instead.
    if (o.bPCs && (o.nStartPCs < o.nMinPCs || o.nStartPCs > o.nMaxPCs))
        o.nStartPCs = o.nMaxPCs;
    // Only the transformations that can be applied again are offered.
    const CDataEventLog& log = res.GetEventLog();
    o.log = log;
    std::vector<int32_t> sel;
    res.GetSelTransSet().FillArray(sel);
    // Positions in the log count from 1 in the sets and from 0 in GetEvent. A transformation
    // selected in the result but not reapplicable is left out of the proposed selection too.
    for (int32_t i = 1; i <= log.GetNumEvents(); ++i) {
        const CDataEvent* e = log.GetEvent(static_cast<size_t>(i - 1));
        if (!e || !e->IsReapplicable())
            continue;
        ++o.nSelectable;
        if (std::find(sel.begin(), sel.end(), i) != sel.end())
            o.selTrans.Add(i);
    }
    return o;
}

// Runs before any record is built, so a refusal leaves nothing to undo. Each refusal tells the
// user why and returns false, which ExportASCIIMOD treats like a cancelled dialog.
bool CheckAsciiModChoice(const SAsciiModOffer& offer, const SAsciiModChoice& choice)
{
    std::string name = choice.sFileName;
    name.erase(0,
               name.find_first_not_of(' ') == std::string::npos ? name.size() : name.find_first_not_of(' '));
    const std::string title = std::filesystem::path(name).filename().string();
    if (title.size() < 2 || title.find_first_of("x.", 1) == std::string::npos) {
        InformationMsg("Give Proper name for file");
        return false;
    }
    // Applies only where components are offered; for an MLR result choice.nPCs is not looked at.
    if (offer.bPCs && (choice.nPCs < offer.nMinPCs || choice.nPCs > offer.nMaxPCs)) {
        InformationMsg("Please enter a PC no. between %ld and %ld", static_cast<long>(offer.nMinPCs),
                       static_cast<long>(offer.nMaxPCs));
        return false;
    }
    const bool bSize = (choice.nExportSize == kAsciiModFull && offer.bFull) ||
                       (choice.nExportSize == kAsciiModMini && offer.bMini);
    // Starts true when no Y variable is offered, so a PCA passes with any number; otherwise the
    // number must be one of those offered.
    bool bY = !offer.bYVars;
    for (const auto& y : offer.yVars)
        bY = bY || y.second == choice.nYVar;
    if (!bSize || !bY || (choice.bOldForm && !offer.bOfferOldForm)) {
        InformationMsg("Unable to export model");
        return false;
    }
    return true;
}

// ---- the PLS1 text model -------------------------------------------------------------------------------

std::unique_ptr<CModel> MakeScatterCompanion(const CResData& res, int32_t nPos, EScatterModel& eKind)
{
    // Set first, so that each early return below leaves None beside the null pointer.
    eKind = EScatterModel::None;
    // nPos counts log events from 1. Below 1 there is no event, the cast gives null and the check
    // after it fails.
    const CDataEvent* pEvent =
        nPos >= 1 ? res.GetEventLog().GetEvent(static_cast<size_t>(nPos - 1)) : nullptr;
    const auto* pScatter = dynamic_cast<const CScatterTransEvent*>(pEvent);
    if (!VCHECK(pScatter != nullptr, "ExportASCIIMOD-4"))
        return nullptr;
    // A transformation that made its own correction model names that result file; one that applied
    // an existing model names the model it used.
    const std::string& sName = pScatter->GetTask() == CScatterTransEvent::TASK_NEW_MODEL
                                   ? pScatter->GetResultFileName()
                                   : pScatter->GetUseModel();
    if (!VCHECK(!sName.empty(), "ExportASCIIMOD-5"))
        return nullptr;
    // An EMSC event is a scatter event as well, so the cast to the narrower class is what tells
    // the two kinds apart.
    const bool bEMSC = dynamic_cast<const CDataTransEMSCEvent*>(pScatter) != nullptr;
    auto m = std::make_unique<CModel>();
    m->SetName(sName);
    m->SetCalibrationMethod(bEMSC ? FTC_RES_EMSC : FTC_RES_MSC);
    eKind = bEMSC ? EScatterModel::EMSC : EScatterModel::MSC;
    return m;
}

// Returns 0 when the file is written, 1 when it cannot be written, 2 for a full disk, 3 for lack
// of memory, 4 for a refused call and -1 for a failed callback, whose code goes to *pCbErr.
// choice.nYVar selects the one Y variable that is exported; it is numbered among the variables in
// use.
int32_t WritePLS1ASCIIMOD(const CModel& model, const SAsciiModChoice& choice, const std::string& sDate,
                          int32_t nInstr, int32_t* pCbErr, EScatterModel eScatter, CResModelData* pRecord)
{
    if (pCbErr)
        *pCbErr = 0;
    const int32_t method = model.GetCalibrationMethod();
    if (!VCHECK(method >= CM_PCA && method <= CM_MLR, "ExportASCIIMOD 1") ||
        !VCHECK(!(choice.nExportSize == kAsciiModMini && method == CM_PCA), "ExportASCIIMOD 2") ||
        !VCHECK(choice.nExportSize == kAsciiModMini || choice.nExportSize == kAsciiModFull,
                "ExportASCIIMOD 3"))
        return kRefused;
    const bool bFull = choice.nExportSize == kAsciiModFull;
    const int32_t M = model.GetNumUsedXVar(), S = model.GetNumUsedSam(), N = choice.nYVar;
    const int32_t K = model.GetNumPCsUsed();
    if (!VCHECK(M >= 1 && S >= 1 && K >= 1 && N >= 1, "ExportASCIIMOD 4"))
        return kRefused;

    SWriter w;
    std::string head;
    // bOpen says whether a model is open at the end, so modclose is called once for each
    // successful modopen.
    bool bMergeFailed = false, bOpen = true;
    std::vector<std::string> yName, xNames;
    {
        // Model 1 is the calibration model. If it does not open the function returns at once, with
        // nothing to close.
        int32_t one = 1, st = 0;
        modopen(&one, &st);
        if (!w.Callback(st)) {
            if (pCbErr)
                *pCbErr = w.cbErr;
            return -1;
        }
    }
    try {
        auto line = [&head](const std::string& s) { head += s + "\n"; };
        // The model's X variables without those kept out: of 1 to 10 with 3 kept out, nine remain.
        const CSet selX = model.GetXVarSet() - model.GetKeepOutXVarSet();
        line(std::string("TYPE=") + (bFull ? "FULL" : "MINI"));
        line("VERSION=1");
        line("MODELNAME=" + model.GetName());
        line("MODELDATE=" + sDate);
        line("CREATOR=" + model.GetUserTime().GetUserName());
        line(std::string("METHOD=") + MethodName(method));
        line("CALDATA=" + model.GetDataName());
        line("SAMPLES=" + Num(S));
        line("XVARS=" + Num(M));
        line("XTOTVARS=" + Num(model.GetNumXVar()));
        line("XKEEPOUTS=" + Quoted(model.GetKeepOutXVarSet().GetIntervalString()));
        line("SELECTEDXVARS=" + Quoted(selX.GetIntervalString()));
        line("YVARS=" + Num(model.GetNumUsedYVar()));
        line(std::string("VALIDATION=") + ValidationName(model.GetValidationMethod()));
        line("COMPONENTS=" + Num(K));
        line("SUGGESTED=" + Num(model.GetSuggestedNumPCs()));
        line(std::string("CENTERING=") + (model.GetCenteringMethod() == MC_MEAN ? "YES" : "NO"));
        line("CALSAMPLES=" + Num(model.GetNumCalSam()));
        line("TESTSAMPLES=" + Num(model.GetNumTestSam()));
        line("NUMCVS=" + Num(model.GetNumCVS()));
        line("NUMPRETREATVARS=" + Num(model.GetNumInputVars()));
        // Writes one line per text, asking the callback by index from 1; kind 1 is a
        // transformation, kind 2 an instrument parameter. The buffer is one longer than the
        // callback's size and zeroed, so the text ends in a NUL. The loop stops at the first
        // failure.
        auto texts = [&](int32_t count, int32_t kind) {
            for (int32_t i = 1; i <= count && w.status == 0; ++i) {
                std::vector<char> buf(kEngineTextBuf + 1, '\0');
                int32_t st = 0;
                getintrstr(buf.data(), &i, &kind, &st);
                if (w.Callback(st))
                    line(TrimRight(CallbackText(buf)));
            }
        };
        const int32_t nTrans = choice.selTrans.GetSize();
        line("NUMTRANS=" + Num(nTrans));
        texts(nTrans, 1);
        // The place between the transformations and the instrument parameters, where the EMSC
        // options may be inserted later. It is an offset because head may move in memory as it
        // grows; until then text is only added after it.
        const size_t optionsAt = head.size();
        line("NUMINSTRPAR=" + Num(nInstr));
        texts(nInstr, 2);

        // Names through the callbacks.
        auto name = [&](int32_t kind, int32_t idx) {
            std::vector<char> buf(kEngineVarNameBuf + 1, '\0');
            int32_t st = 0;
            getvname(&kind, buf.data(), &idx, &st);
            w.Callback(st);
            return CallbackText(buf);
        };
        yName.push_back(name(2, N));
        for (int32_t j = 1; j <= M && w.status == 0; ++j)
            xNames.push_back(name(1, j));

        // The blocks, in table order; every one is complete before anything is written.
        w.Stored("B", 39, N, N, 1, M, 1, K);
        // B and B0 run over planes 1 to K, one output row per plane, for row N: with K = 3 and M =
        // 100, B is 3 x 100 and B0 is 3 x 1.
        w.Stored("B0", 40, N, N, 1, 1, 1, K);
        if (bFull) {
            w.Stored("xWeight", 5, 1, 1, 1, M, 1, 1);
            w.Stored("yWeight", 6, 1, 1, N, N, 1, 1);
            w.Stored("xCent", 9, 1, 1, 1, M, 1, 1);
            w.Stored("yCent", 10, 1, 1, N, N, 1, 1);
            // The blocks whose names start with Res have rows 0 to K, one more than those with
            // rows 1 to K: 4 rows when K = 3.
            w.Stored("ResXValTot", 12, 0, K, 1, 1, 1, 1);
            w.Stored("ResXCalVar", 15, 0, K, 1, M, 1, 1);
            w.Stored("ResXValVar", 16, 0, K, 1, M, 1, 1);
            w.Stored("ResYValVar", 18, 0, K, N, N, 1, 1);
            w.Stored("ResXCalSamp", 19, 0, K, 1, S, 1, 1);
            w.Stored("Pax", 27, 1, K, 1, M, 1, 1);
            w.Stored("Wax", 28, 1, K, 1, M, 1, 1);
            w.Stored("Qay", 29, 1, K, N, N, 1, 1);
            w.Stored("SquSum", 32, 1, 6, 1, K, 1, 1);
            w.Stored("HiCalMean", 26, 1, K, 1, 1, 1, 1);
            if (w.status == 0) {
                // The number of columns of this matrix is known only from its stored dimensions,
                // so they are asked for first. The Y variable is chosen by the plane here, not by
                // the row or column.
                int32_t id = 25, fr = 0, lr = 0, fc = 0, lc = 0, fp = 0, lp = 0, st = 0;
                loadrmdim(&id, &fr, &lr, &fc, &lc, &fp, &lp, &st);
                if (w.Callback(st))
                    w.Stored("ExtraVal", 25, 1, K, 1, lc - fc + 1, N, N);
            }
            w.Stored("RMSECal", 47, 1, K, N, N, 1, 1);
            // The calibration samples: those whose code is not -1.
            std::vector<int32_t> codes(static_cast<size_t>(S), 0);
            if (w.status == 0) {
                int32_t nS = S, st = 0;
                getsampcode(codes.data(), &nS, &st);
                w.Callback(st);
            }
            std::vector<float> t, x, y;
            // t comes as K rows of S samples, x as S rows of M variables and y as S rows of one.
            // The chain stops at the first load that fails, and none of the computed blocks is
            // then made.
            if (w.status == 0 && w.Load(30, 1, 1, K, 1, S, t) && w.Load(1, 1, 1, S, 1, M, x) &&
                w.Load(2, 1, 1, S, N, N, y)) {
                std::vector<int32_t> cal;
                for (int32_t i = 0; i < S; ++i)
                    if (codes[static_cast<size_t>(i)] != -1)
                        cal.push_back(i);
                const int32_t C = static_cast<int32_t>(cal.size());
                // Picks the values of the calibration samples for one component or variable. With
                // bByRow the samples lie along the row, as in t, at j * S + i, and nCols is not
                // read; otherwise they lie down the column, as in x and y, at i * nCols + j.
                auto calColumn = [&](const std::vector<float>& a, int32_t nCols, int32_t j, bool bByRow) {
                    std::vector<float> v;
                    for (int32_t i : cal)
                        v.push_back(
                            bByRow
                                ? a[static_cast<size_t>(j) * static_cast<size_t>(S) + static_cast<size_t>(i)]
                                : a[static_cast<size_t>(i) * static_cast<size_t>(nCols) +
                                    static_cast<size_t>(j)]);
                    return v;
                };
                std::vector<float> tSd(static_cast<size_t>(K));
                for (int32_t k = 0; k < K; ++k) {
                    float m = 0, s = 0;
                    MeanSDev(calColumn(t, S, k, true), m, s);
                    tSd[static_cast<size_t>(k)] = s;
                }
                w.Computed("TaiCalSDev", K, 1, tSd);
                std::vector<float> xm(static_cast<size_t>(M)), xs(static_cast<size_t>(M)), xc;
                for (int32_t j = 0; j < M; ++j)
                    MeanSDev(calColumn(x, M, j, false), xm[static_cast<size_t>(j)],
                             xs[static_cast<size_t>(j)]);
                // Copies whole sample rows, which lie together because x is kept row by row. The
                // offset is worked out in 64 bits, since samples times variables can pass the
                // range of int32_t.
                for (int32_t i : cal)
                    xc.insert(xc.end(), x.begin() + static_cast<int64_t>(i) * M,
                              x.begin() + static_cast<int64_t>(i + 1) * M);
                w.Computed("xCalMean", 1, M, xm);
                w.Computed("xCalSDev", 1, M, xs);
                w.Computed("xCal", C, M, xc);
                float ym = 0, ys = 0;
                const std::vector<float> yc = calColumn(y, 1, 0, false);
                MeanSDev(yc, ym, ys);
                w.Computed("yCalMean", 1, 1, {ym});
                w.Computed("yCalSDev", 1, 1, {ys});
                w.Computed("yCal", C, 1, yc);
            }
            // Covers all S samples, while TaiCalSDev above is taken over the calibration samples
            // alone.
            w.Stored("Tai", 30, 1, K, 1, S, 1, 1);
        }
        // The scatter-correction model: its reference over the model's input variables.
        if (eScatter != EScatterModel::None && w.status == 0) {
            // Everything needed from model 1 must be loaded before this point: from here on the
            // callbacks read the companion, which is model 2.
            modclose();
            int32_t two = 2, st = 0;
            modopen(&two, &st);
            // A companion that does not open is no failure of the export: w.status stays 0, the
            // file is written without its blocks and the user is told after the save.
            bMergeFailed = st != 0;
            bOpen = !bMergeFailed;
            if (!bMergeFailed) {
                // One row of a companion matrix over the model's input variables, in the
                // matrix's own numbering.
                auto spectrum = [&](const char* sName, int32_t id) {
                    // First row, column and plane come from the matrix itself, because companion
                    // matrices need not start at 1. With columns 0 to 119 stored and 100 input
                    // variables, columns 0 to 99 are written; with no input variables known, all
                    // 120.
                    int32_t fr = 0, lr = 0, fc = 0, lc = 0, fp = 0, lp = 0, s2 = 0;
                    loadrmdim(&id, &fr, &lr, &fc, &lc, &fp, &lp, &s2);
                    if (!w.Callback(s2))
                        return;
                    const int32_t stored = lc - fc + 1;
                    const int32_t inputs = model.GetNumInputVars();
                    const int32_t n = inputs > 0 ? std::min(inputs, stored) : stored;
                    w.Stored(sName, id, fr, fr, fc, fc + n - 1, fp, fp);
                };
                if (eScatter == EScatterModel::MSC) {
                    w.Stored("MSCMean", 98, 1, 1, 1, 1, 1, 1);
                    spectrum("MSCMeanVar", 99);
                } else {
                    // Without a record, or when its current model holds no EMSC data, the options
                    // line is left out and the spectra are still tried.
                    auto* pEmsc = pRecord ? dynamic_cast<CResEMSCData*>(pRecord->GetCurrentModel()) : nullptr;
                    if (pEmsc) {
                        const SEMSCOptions& o = pEmsc->GetOptions();
                        char buf[512];
                        std::snprintf(
                            buf, sizeof buf,
                            "MODOFFSET=%d, MODCHANNEL=%d,MODSQUCHANNEL=%d, MODSQUSPECTRUM=%d, "
                            "MODSLOPE=%d, MEANCENTER=%d, WEIGHTITER=%d, Subtraction Weight for Good "
                            "Spectra=%f, Subtraction Weight for  Bad Spectra=%f \n",
                            o.nOffsetTerm, o.nChannelTerm, o.nSqChannelTerm, o.nSqSpectrumTerm, o.nSlopeTerm,
                            o.nReservedTerm, o.nNumReweightings, static_cast<double>(o.fGoodSpectraWeight),
                            static_cast<double>(o.fBadSpectraWeight));
                        // Goes in as raw text, not through line(), and so brings its own line end.
                        head.insert(optionsAt, buf);
                    }
                    const std::pair<const char*, int32_t> spectra[] = {
                        {"EMSCREFSam", kEMSCRefSpectrumId},
                        {"EMSCGoodSam", kEMSCGoodSpectraId},
                        {"EMSCBadSam", kEMSCBadSpectraId},
                        {"EMSCChanWeiSam", kEMSCChannelWeightsId}};
                    // A matrix the record does not have is skipped without an error, so the number
                    // of blocks can differ from model to model.
                    for (const auto& [sName, id] : spectra)
                        if (pRecord && pRecord->EMSCMatrixExists(id))
                            spectrum(sName, id);
                }
            }
        }
    } catch (const std::bad_alloc&) {
        // Caught here so that the model still gets closed below and the caller can tell the user.
        w.status = 3;
    }
    if (bOpen)
        modclose();
    if (pCbErr)
        *pCbErr = w.cbErr;
    // No file has been opened yet, so after a failed callback or lack of memory a file already at
    // the target is untouched.
    if (w.status != 0)
        return w.status;

    // Only what is complete is listed and written.
    std::string out = head;
    // The count and the list both come from the blocks that were loaded, so they agree with the
    // data that follows.
    out += "MATRICES=" + Num(static_cast<int64_t>(w.blocks.size())) + "\n";
    for (const SBlock& b : w.blocks)
        out += Quoted(b.sName) + "\n";
    out += "%YvarNames\n" + Quoted(yName.front()) + "\n";
    out += "%XvarNames\n";
    // Four names to a line. Of six names, the first four and the sixth are followed by five
    // blanks; the fifth starts a new line and is followed by a tab.
    for (size_t j = 0; j < xNames.size(); ++j) {
        if (j > 0 && j % 4 == 0)
            out += "\n" + Quoted(xNames[j]) + "\t";
        else
            out += Quoted(xNames[j]) + "     ";
    }
    for (const SBlock& b : w.blocks)
        AppendBlock(out, b);
    out += "\n";
    std::string bytes;
    // Names may hold letters beyond ASCII; the whole text is turned from UTF-8 into code page 1252
    // in one step before it is written.
    plat::Utf8ToCp1252(out, bytes);
    try {
        // Commit comes last and completes the save. An error in opening, writing or committing
        // ends in the handler below, which tells a full disk (2) from other file errors (1).
        plat::CSafeSave save(choice.sFileName, false, plat::ELinkTarget::writeThrough);
        save.File().Write(bytes.data(), bytes.size());
        save.Commit();
    } catch (const plat::CFileException& e) {
        return e.m_cause == plat::CFileException::diskFull ? 2 : 1;
    }
    if (bMergeFailed)
        InformationMsg("Not able to merge MSC-model into %s file", choice.sFileName.c_str());
    return 0;
}

// ---- the export ---------------------------------------------------------------------------------------

int ExportASCIIMOD(CResData* pResult, CAsciiModChooser& chooser)
{
    // Returns 3001 for a result that cannot be exported or a failed check, 2 when the user cancels
    // or the choice is refused, and otherwise what RunModelExport makes of the steps below.
    if (!VCHECK_EXPR(pResult != nullptr, "pResult != NULL", "ExportASCIIMOD-1") ||
        !VCHECK_EXPR(IsExportableModel(pResult), "nModelFTC is PCA, PCR, PLS1, PLS2 or MLR",
                     "ExportASCIIMOD-2"))
        return 3001;
    const SAsciiModOffer offer = MakeAsciiModOffer(*pResult);
    SAsciiModChoice choice;
    if (!chooser.ChooseAsciiMod(offer, choice) || !CheckAsciiModChoice(offer, choice))
        return 2;
    return RunModelExport([&]() {
        auto record = std::make_unique<CResModelExportData>(pResult);
        record->Initialize();
        std::unique_ptr<CModel> model = MakeExportModel(*pResult);
        if (!VCHECK(model != nullptr, "ExportASCIIMOD-3"))
            return 3001;
        // Has to come before the model is copied into the record and before its image is made, so
        // that both carry the chosen number of components.
        if (offer.bPCs)
            model->SetNumPCsUsed(choice.nPCs);
        // The order in this list matters: the calibration model goes first and the companion
        // second, matching the numbers 1 and 2 the writer passes to modopen.
        record->GetModelList().push_back(std::make_unique<CModel>(*model));
        EScatterModel eScatter = EScatterModel::None;
        if (choice.nMSCModel > 0) {
            std::unique_ptr<CModel> companion = MakeScatterCompanion(*pResult, choice.nMSCModel, eScatter);
            if (!companion)
                return 3001;
            record->GetModelList().push_back(std::move(companion));
        }
        const std::string sDate = FormatModelDate(*model);
        const int32_t nInstr = pResult->GetDataSetInfo().GetInstrumentInfo().GetNumInstrParams();
        const int32_t nTrans = choice.selTrans.GetSize();
        std::vector<uint8_t> image = MakeModelImage(*model);
        int32_t status = 0, cbErr = 0;
        {
            // Spans both writers with the record and the chosen transformations, and ends before a
            // message is shown or an exception thrown.
            CExportModelScope scope(*record, choice.selTrans);
            // Only a PLS1 result in the newer form is written here. The other methods and the old
            // form go to ASCIIMOD, which works from the model image and learns of a companion only
            // as 1 or 0.
            if (offer.nResultType == FTC_RES_PLS1 && !choice.bOldForm)
                status = WritePLS1ASCIIMOD(*model, choice, sDate, nInstr, &cbErr, eScatter, record.get());
            else
                ASCIIMOD(choice.sFileName, image.data(), nInstr, nTrans, sDate, choice.nExportSize,
                         choice.nYVar, choice.nMSCModel > 0 ? 1 : 0, status, cbErr);
        }
        switch (status) {
        case 0:
        case kRefused:
            break;
        case 1:
            InformationMsg("Unable to get write access to ASCII-MOD file '%s'", choice.sFileName.c_str());
            break;
        case 2:
            InformationMsg("Disk full, ASCII-MOD file was deleted");
            break;
        case 3:
            InformationMsg("Out of memory, ASCII-MOD file was deleted");
            break;
        default:
            // Callback codes from 1000 up carry a file error's cause: 1013 is thrown as cause 13.
            // A smaller code becomes the generic cause.
            throw CExtFileException(cbErr >= 1000 ? cbErr - 1000 : plat::CFileException::genericException,
                                    choice.sFileName);
        }
        // 1 is returned for a written file and also after the failures 1 to 3, of which the user
        // has been told by then; it does not by itself mean that a file exists.
        return status == kRefused ? 3001 : 1;
    });
}

int ExportASCIIMODFile(const char* fileName, CAsciiModChooser& chooser)
{
    // The chooser is captured by reference, so it has to live until this call returns. The result
    // loaded from the file takes the same path as one already in memory.
    return ExportModelFromResultFile(fileName,
                                     [&chooser](CResData* pRes) { return ExportASCIIMOD(pRes, chooser); });
}
