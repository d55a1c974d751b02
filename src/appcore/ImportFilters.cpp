/*
 * Turns an import command id into a list of file filters, asks for a file and runs the handler
 * that the chosen filter points to. DoFileImport drives this: PrepareImportFilters fills the
 * manager, GetImportDefaultFilter picks the starting row, LaunchImportDlg asks, and the installed
 * runner does the import. The command tables, the general list and the stored indexes all count
 * the same row positions, so they have to change together. The choosers and the runner are
 * process-wide and must be installed before an import can succeed. Two separate functions convert
 * a window placement to text and back.
 */
#include "appcore/ImportFilters.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "filedlg/FilterKinds.h"
#include "impexp/ImpExpHandler.h"
#include "numeric/Msg.h"
#include "platform/UserHooks.h"
#include "store/UserDefs.h"

#include <charconv>
#include <utility>

namespace {

// Ties a command to the last part of its settings path and to the rows, nLow to nHigh inclusive,
// that may be pre-selected for it.
struct SCommandKey {
    int32_t nId;
    const char* sKey;
    int32_t nLow, nHigh;
};

// Ranges are zero-based positions in ImportList: EXCEL has 20 because the Excel filter is the 21st
// row there. Adding or moving a row shifts the ranges after it, and indexes already stored for
// users would then point to other rows. Commands with a list of their own hold one filter, hence 0
// to 0.
constexpr SCommandKey k2D[] = {
    {56208, "VELTRES", 0, 9},    {56209, "VELTDAT", 10, 10}, {56210, "V5RES", 11, 14},
    {56211, "V5DAT", 15, 16},    {56212, "VASCII", 17, 17},  {56213, "ASCII", 18, 18},
    {56214, "LOTUS", 19, 19},    {56215, "EXCEL", 20, 20},   {56216, "JCAMPDX", 0, 0},
    {56217, "TRACKER", 21, 21},  {56218, "NSAS", 22, 22},    {56219, "APC", 23, 23},
    {56220, "GRAMS", 0, 0},      {56221, "MATLAB", 24, 24},  {56222, "MVACDF", 25, 25},
    {56223, "GUIDEDWAVE", 0, 0}, {56224, "SPECTRAL", 0, 0},  {56225, " ", 0, 0},
    {56226, " ", 0, 0},          {56227, " ", 0, 0},
};
// Positions here count only the rows kept for three-way data. The first ten rows stay, then ASCII,
// Excel and Matlab move up to 10, 11 and 12, whereas the two-way table has them at 18, 20 and 24.
constexpr SCommandKey k3D[] = {
    {56208, "VELTRES", 0, 9}, {56213, "ASCII", 10, 10},  {56215, "EXCEL", 11, 11},
    {56216, "JCAMPDX", 0, 0}, {56221, "MATLAB", 12, 12}, {56245, "F3D", 0, 0},
};

// Null for an id the chosen table lacks; 56220, for example, is found only when b3D is false. The
// pointer leads into a constant table, so callers may keep it.
const SCommandKey* FindKey(int32_t nId, bool b3D)
{
    if (b3D) {
        for (const auto& k : k3D)
            if (k.nId == nId)
                return &k;
    } else {
        for (const auto& k : k2D)
            if (k.nId == nId)
                return &k;
    }
    return nullptr;
}

/// The general import list: the catalogue's kinds with their import handler positions; the
/// second value tells whether the row is left out for three-way data.
std::vector<std::pair<std::unique_ptr<CFileFilter>, bool>> ImportList()
{
    using K = EFileKind;
    std::vector<std::pair<std::unique_ptr<CFileFilter>, bool>> v;
    v.emplace_back(MakeNativeFilter(K::PCA, 1), false);
    v.emplace_back(MakeRegressionFilter(2), false);
    v.emplace_back(MakePredGroupFilter(8), false);
    v.emplace_back(MakeNativeFilter(K::Classification, 7), false);
    v.emplace_back(MakeNativeFilter(K::ResponseSurface, 4), false);
    v.emplace_back(MakeNativeFilter(K::AnalysisOfEffects, 5), false);
    v.emplace_back(MakeNativeFilter(K::Statistics, 6), false);
    v.emplace_back(MakeNativeFilter(K::MSC, 9), false);
    v.emplace_back(MakeNativeFilter(K::EMSC, 33), false);
    v.emplace_back(MakeNativeFilter(K::MCR, 34), false);
    v.emplace_back(MakeNativeFilter(K::Data, 0), true);
    v.emplace_back(MakeV5ModelFilter(12), true);
    v.emplace_back(std::make_unique<CV5FileFilter>("V5 Prediction", "*.VTP", "VTP", 13, -1), true);
    v.emplace_back(MakeV5ClassFilter(14), true);
    v.emplace_back(std::make_unique<CV5FileFilter>("V5 MSC", "*.MSC", "MSC", 15, -1), true);
    v.emplace_back(std::make_unique<CV5FileFilter>("V5 Data", "*.VTS", "VTS", 10, -1), true);
    v.emplace_back(std::make_unique<CV5FileFilter>("V5 Design", "*.VTD", "VTD", 11, -1), true);
    v.emplace_back(MakeOldAsciiFilter(19), true);
    v.emplace_back(MakeAsciiFilter(16, -1), false);
    v.emplace_back(MakePlainFilter("Lotus 1-2-3 Files", "*.WK?", "WK3;WK4", 18, -1), true);
    v.emplace_back(MakePlainFilter("Excel Spreadsheet Files", "*.XLS", "XLS", 17, -1), false);
    v.emplace_back(MakePlainFilter("Tracker Files", "*.CAL", "CAL", 21, -1), true);
    v.emplace_back(MakePlainFilter("NSAS Files", "*.DA", "DA", 22, -1), true);
    v.emplace_back(MakePlainFilter("APC Files", "*.HDR", "HDR", 23, -1), true);
    v.emplace_back(MakePlainFilter("Matlab Files", "*.MAT", "MAT", 25, -1), false);
    v.emplace_back(MakePlainFilter("MVACDF Files", "*.CDF", "CDF", 26, -1), true);
    return v;
}

// Two-way and three-way choices are stored apart, because the same command has different row
// numbers in the two lists. For EXCEL the paths are DIALOG\READDLG_IMP\EXCEL and
// DIALOG\READDLG_IMP3D\EXCEL.
std::string DirPath(const SCommandKey& k, bool b3D)
{
    return std::string(b3D ? "DIALOG\\READDLG_IMP3D\\" : "DIALOG\\READDLG_IMP\\") + k.sKey;
}

// Null when the application object is missing or has no current user definitions; callers then
// work without stored settings.
CUserDefs* Defs()
{
    return pAppCore ? pAppCore->GetCurUserDefs() : nullptr;
}

// Being a function-local static, the chooser is constructed at first use, so it can be installed
// even while other global objects are still being initialised.
ImportFileChooser& Chooser()
{
    static ImportFileChooser c;
    return c;
}

ClassicImportFileChooser& ClassicChooser()
{
    static ClassicImportFileChooser c;
    return c;
}

EditorImportRunner& Runner()
{
    static EditorImportRunner r;
    return r;
}

} // namespace

// The ids answered with false are the ones for which PrepareImportFilters adds a single filter, so
// there is no choice to offer. The two switches must stay in step. An unknown id gives true.
bool ImportHasFileDialog(int32_t nId)
{
    switch (nId) {
    case 56216:
    case 56220:
    case 56223:
    case 56224:
    case 56225:
    case 56226:
    case 56227:
    case 56245:
        return false;
    default:
        return true;
    }
}

// The result is meant for the functions here that take b3D, whose three-way table uses the two-way
// ids: 56241 becomes 56215, found there as EXCEL. 56245 maps to itself because it has its own row
// in that table.
int32_t MapImport3DCommand(int32_t nId)
{
    switch (nId) {
    case 56244:
        return 56208;
    case 56240:
        return 56213;
    case 56241:
        return 56215;
    case 56242:
        return 56216;
    case 56243:
        return 56221;
    case 56245:
        return 56245;
    default:
        // A negated string literal is false, so this check fails whenever it is reached, and its
        // text shows up in the condition.
        VCHECK(!"Illegal command id!", "CMainApp::OnFileImport3D-1");
        return nId;
    }
}

void PrepareImportFilters(CFileFilterManager& rFilterMan, int32_t nId, bool b3D)
{
    // An id without a table row leaves the manager as it was, which DoFileImport notices by
    // finding no filters.
    if (!VCHECK(FindKey(nId, b3D) != nullptr, "Illegal menu id!"))
        return;
    switch (nId) {
    case 56216:
        rFilterMan.AddFilter(MakePlainFilter("JCAMP-DX", "*.JDX", "JDX", 20, -1));
        return;
    case 56220:
        VCHECK(!b3D, "CAppCore::PrepareImportFilters-1");
        rFilterMan.AddFilter(MakePlainFilter("GRAMS Files", "*.SPC;*.CGM", "SPC;CGM", 24, -1));
        return;
    case 56223:
        rFilterMan.AddFilter(MakePlainFilter("Guided Wave Files", "*.*", "ALL", 27, -1));
        return;
    case 56224:
        rFilterMan.AddFilter(MakePlainFilter("Spectral Files", "*.*", "ALL", 28, -1));
        return;
    case 56225:
        rFilterMan.AddFilter(MakePlainFilter(" ", "*.*", "", 31, -1));
        return;
    case 56226:
        rFilterMan.AddFilter(MakePlainFilter(" ", "*.*", "", 32, -1));
        return;
    case 56227:
        rFilterMan.AddFilter(MakePlainFilter(" ", "*.*", "", 35, -1));
        return;
    case 56245:
        rFilterMan.AddFilter(MakePlainFilter("F3d Files", "*.F3D", "F3D", 29, -1));
        return;
    default:
        break;
    }
    // The whole general list is offered, not just the command's own rows; the command only decides
    // which row is selected at the start. The order must be kept, as the ranges in the tables
    // count these rows.
    for (auto& [pFilter, b2DOnly] : ImportList())
        if (!b3D || !b2DOnly)
            rFilterMan.AddFilter(std::move(pFilter));
}

int32_t GetImportDefaultFilter(int32_t nId, bool b3D)
{
    const SCommandKey* k = FindKey(nId, b3D);
    if (!VCHECK(k != nullptr, "Illegal menu id!"))
        return 0;
    CUserDefs* d = Defs();
    // Without user definitions there is nothing to read, so the command's first row is used.
    if (!d)
        return k->nLow;
    CDirectory& dir = d->GetContextDir();
    const std::string path = DirPath(*k, b3D);
    // Reading also creates the directory when it is missing, so a first call leaves an entry
    // behind for a later write.
    if (dir.GetDirectoryHandle(path).IsNull())
        dir.CreateDirectory(path);
    int32_t n = 0;
    // A stored value outside the range is treated like a missing one. For two-way VELTRES, with
    // the range 0 to 9, a stored 12 gives 0.
    if (!dir.GetDirItemInt(path, "DefaultFilterIdx", n) || n < k->nLow || n > k->nHigh)
        return k->nLow;
    return n;
}

void SetImportDefaultFilter(int32_t nId, int32_t nIndex, bool b3D)
{
    const SCommandKey* k = FindKey(nId, b3D);
    if (!VCHECK(k != nullptr, "Illegal menu id!"))
        return;
    // A row belonging to another command is not remembered. If the user starts from EXCEL (20 to
    // 20) and switches to the ASCII filter at 18, the next EXCEL import starts on 20 again.
    if (nIndex < k->nLow || nIndex > k->nHigh)
        return;
    if (CUserDefs* d = Defs()) {
        CDirectory& dir = d->GetContextDir();
        const std::string path = DirPath(*k, b3D);
        if (dir.GetDirectoryHandle(path).IsNull())
            dir.CreateDirectory(path);
        dir.SetDirItemInt(path, "DefaultFilterIdx", nIndex);
    }
}

// Passing back the old chooser lets a caller put it in place again later; an empty function
// removes the current one.
ImportFileChooser SetImportFileChooser(ImportFileChooser chooser)
{
    return std::exchange(Chooser(), std::move(chooser));
}

ClassicImportFileChooser SetClassicImportFileChooser(ClassicImportFileChooser chooser)
{
    return std::exchange(ClassicChooser(), std::move(chooser));
}

// A filter named "Tracker Files" with the pattern "*.CAL" contributes "Tracker Files|*.CAL|". List
// order matters, because the index exchanged with the classic dialog is also a position in the
// manager.
std::string ClassicImportFilterText(const CFileFilterManager& filterMan)
{
    std::string s;
    for (int32_t i = 0; i < filterMan.GetNumFilters(); ++i)
        s += filterMan.GetFilter(i).GetFileType() + "|" + filterMan.GetFilter(i).GetFilter() + "|";
    return s;
}

// sFileName is written only when the answer is 1, so a cancelled dialog leaves the caller's text
// alone.
int32_t LaunchImportDlg(CFileFilterManager* pFilterMan, std::string& sFileName)
{
    if (!VCHECK(pFilterMan != nullptr, "CAppCore::LaunchImportDlg-1"))
        return 2;
    std::string s;
    // With Shift held but no classic chooser installed, control falls through to the normal one.
    if (plat::Hooks().IsShiftKeyDown() && ClassicChooser()) {
        int32_t nIndex = pFilterMan->GetSelectedFilterIdx();
        if (!ClassicChooser()(ClassicImportFilterText(*pFilterMan), nIndex, s))
            return 2;
        // The classic chooser never sees the manager, so its final index has to be carried over;
        // after a cancel the old selection stays.
        pFilterMan->SelectFilter(nIndex);
    } else if (!Chooser() || !Chooser()(*pFilterMan, s)) {
        return 2;
    }
    if (!VCHECK(!s.empty(), "CAppCore::LaunchImportDlg-2"))
        return 2;
    sFileName = s;
    return 1;
}

void SetEditorImportRunner(EditorImportRunner runner)
{
    Runner() = std::move(runner);
}

// Exceptions raised inside are reported and turned into the answer 2, with rpDoc null. On the
// other ways out rpDoc is null as well unless the answer is 1.
int32_t DoFileImport(int32_t nId, CCoreDoc*& rpDoc, bool b3D)
{
    rpDoc = nullptr;
    int32_t nAnswer = 2;
    try {
        CFileFilterManager filterMan;
        PrepareImportFilters(filterMan, nId, b3D);
        if (filterMan.GetNumFilters() == 0)
            return 2;
        bool bRetry = false;
        do {
            // Saved before bRetry is reset, since it tells a command without a dialog that its
            // handler has already come back with nothing.
            const bool bAfterCancel = bRetry;
            bRetry = false;
            rpDoc = nullptr;
            // Selected anew in every round, so a repeated dialog starts on the row stored by the
            // round before, if that row was in range.
            filterMan.SelectFilter(GetImportDefaultFilter(nId, b3D));
            std::string sFile;
            if (!ImportHasFileDialog(nId)) {
                // A command without a dialog goes straight to its handler with an empty file name.
                // If the handler returns IMPEXP_NOTHING, the second round ends as a cancel; asking
                // again would loop without giving the user a way out.
                nAnswer = bAfterCancel ? 2 : 1;
            } else {
                nAnswer = LaunchImportDlg(&filterMan, sFile);
                if (nAnswer == 1)
                    SetImportDefaultFilter(nId, filterMan.GetSelectedFilterIdx(), b3D);
            }
            if (nAnswer != 1)
                break;
            const int32_t nIdx = filterMan.GetSelectedFilter().GetImportHIdx();
            // The position comes from the filter and is used as an array index below, so it must
            // lie in 0 to NUM_IMPORTHANDLERS - 1.
            if (!VCHECK(nIdx >= 0, "CMainApp::DoFileImport-2") ||
                !VCHECK(nIdx < NUM_IMPORTHANDLERS, "CMainApp::DoFileImport-3"))
                return 2;
            CImpExpHandler* pHandler = g_apImportHandlers[nIdx];
            // An empty slot in the handler table and a missing runner end the same way, with a
            // message instead of a call through null.
            if (!pHandler || !Runner()) {
                InformationMsg("Not implemented");
                return 2;
            }
            const int32_t nCode = Runner()(*pHandler, sFile, b3D, rpDoc);
            if (nCode == IMPEXP_NOTHING) {
                rpDoc = nullptr;
                bRetry = true;
                // In a do-while loop this jumps to the condition, where bRetry is now true, so the
                // dialog is shown again.
                continue;
            }
            if (nCode == IMPEXP_OK && rpDoc)
                return 1;
            rpDoc = nullptr;
            // IMPEXP_FAILED ends without a message here, and so does IMPEXP_OK with no document;
            // other codes are translated to text and shown with the file name.
            if (nCode != IMPEXP_FAILED && nCode != IMPEXP_OK) {
                std::string sText;
                GetImpExpErrorText(nCode, sText);
                StopMsg("The import of file \n\t\"%s\"\n could not be completed because of the following "
                        "error:\n%s",
                        sFile.c_str(), sText.c_str());
            }
            return 2;
        } while (bRetry);
    } catch (...) {
        ReportCaughtException("Unable to import", std::current_exception());
        rpDoc = nullptr;
        return 2;
    }
    return nAnswer == 1 ? 1 : 2;
}

// rPlacement is written only after all ten numbers have been read, so malformed text leaves it
// unchanged.
bool WindowPlacementFromString(SWindowPlacement& rPlacement, const char* sText)
{
    if (!VCHECK(sText != nullptr, "CAppCore::WindowPlacementFromString-1"))
        return false;
    // Ten numbers joined by commas (blanks allowed before each); what follows the tenth is not
    // read.
    int64_t v[10];
    const char* p = sText;
    const char* end = p + std::char_traits<char>::length(p);
    for (int n = 0; n < 10; ++n) {
        if (n > 0) {
            if (p >= end || *p != ',')
                return false;
            ++p;
        }
        // Blanks are skipped after a comma but not before one: "1, 2" goes on to the next number,
        // while "1 ,2" is refused.
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        // from_chars ignores the locale and accepts a minus sign but no plus sign; an empty field
        // such as ",," is an error.
        auto r = std::from_chars(p, end, v[n]);
        if (r.ec != std::errc())
            return false;
        p = r.ptr;
    }
    // Not part of the text: it is the size in bytes of the structure's eleven 32-bit fields, 11 *
    // 4 = 44.
    rPlacement.length = 44;
    rPlacement.flags = uint32_t(v[0]);
    rPlacement.showCmd = uint32_t(v[1]);
    rPlacement.ptMinX = int32_t(v[2]);
    rPlacement.ptMinY = int32_t(v[3]);
    rPlacement.ptMaxX = int32_t(v[4]);
    rPlacement.ptMaxY = int32_t(v[5]);
    rPlacement.left = int32_t(v[6]);
    rPlacement.top = int32_t(v[7]);
    rPlacement.right = int32_t(v[8]);
    rPlacement.bottom = int32_t(v[9]);
    return true;
}

// Writes the fields in the order WindowPlacementFromString reads them, leaving out length. A
// default placement gives "0,0,0,0,0,0,0,0,0,0".
std::string WindowPlacementToString(const SWindowPlacement& w)
{
    std::string s = std::to_string(w.flags) + "," + std::to_string(w.showCmd);
    for (int32_t n : {w.ptMinX, w.ptMinY, w.ptMaxX, w.ptMaxY, w.left, w.top, w.right, w.bottom})
        s += "," + std::to_string(n);
    return s;
}

bool ImportCommandHasReader(int32_t nId, bool b3D)
{
    // Tested first so that an id missing from the table simply gives false, without tripping the
    // check in PrepareImportFilters.
    if (!FindKey(nId, b3D))
        return false;
    CFileFilterManager m;
    PrepareImportFilters(m, nId, b3D);
    for (int32_t i = 0; i < m.GetNumFilters(); ++i) {
        const int32_t n = m.GetFilter(i).GetImportHIdx();
        // The range and null tests come before the cast, so filters with no usable handler
        // position are passed over. One real handler is enough; for a command with the general
        // list, that may belong to a row outside its own range.
        if (n >= 0 && n < NUM_IMPORTHANDLERS && g_apImportHandlers[n] &&
            !dynamic_cast<CPlaceholderHandler*>(g_apImportHandlers[n]))
            return true;
    }
    return false;
}
