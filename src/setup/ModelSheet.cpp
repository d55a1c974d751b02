/*
 * Reads model files, checks and changes the transformations stored with them, and gives the sheets
 * that work from a model their common base. ReadModelFile builds a CModel from a result file; the
 * scatter helpers then tell which logged corrections still find their own model file.
 * ChooseModelTransformations lets the user alter the selection, puts the answer into the model and
 * has RewriteModelFile store it beside the model file and in open viewers. Event numbers count
 * from 1 throughout, while the log is indexed from 0.
 */
#include "setup/ModelSheet.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "base/PathParts.h"
#include "base/StringTable.h"
#include "datatable/DataDefs.h"
#include "eventlog/ScatterEvents.h"
#include "eventlog/ValueTransEvents.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "numeric/FloatArray.h"
#include "platform/SafeSave.h"
#include "platform/UserHooks.h"
#include "results/ResPxxData.h"
#include "setup/SelectTransDlg.h"
#include "setup/SheetStrings.h"
#include "store/KestStdFile.h"
#include "viewer/PreViewerDoc.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <system_error>
#include <utility>

namespace {

// The error code keeps a path that can't be examined from throwing; it counts as no file, as do a
// folder and an empty path.
bool IsRegularFile(const std::string& sPath)
{
    std::error_code ec;
    return !sPath.empty() && std::filesystem::is_regular_file(sPath, ec);
}

std::vector<int32_t> Members(const CSet& set)
{
    std::vector<int32_t> v;
    set.FillArray(v);
    return v;
}

// Gives null for a null event and for one that is neither MSC nor EMSC, so callers can test the
// result alone.
const CScatterTransEvent* AsScatter(const CDataEvent* p)
{
    if (dynamic_cast<const CDataTransMSCEvent*>(p) || dynamic_cast<const CDataTransEMSCEvent*>(p))
        return static_cast<const CScatterTransEvent*>(p);
    return nullptr;
}

/// The result viewers of this process let go of their locks on the files a save replaces, and
/// take them again when the save has ended, whatever happened.
class CViewerLockPause {
public:
    explicit CViewerLockPause(const std::vector<std::string>& files)
    {
        // Only viewers that really gave up locks are noted, each with the count it reported.
        for (CPreViewerDoc* p : CPreViewerDoc::OpenViewers())
            if (const uint32_t n = p->ReleaseLocksOn(files))
                m_released.emplace_back(p, n);
    }
    ~CViewerLockPause()
    {
        for (const auto& [p, n] : m_released)
            p->RetakeLocks(n);
    }
    // A copy would take the same locks again when it ends.
    CViewerLockPause(const CViewerLockPause&) = delete;
    CViewerLockPause& operator=(const CViewerLockPause&) = delete;

private:
    // Plain pointers: the noted viewers must stay open until the pause ends.
    std::vector<std::pair<CPreViewerDoc*, uint32_t>> m_released;
};

// The placeholders are part of the contract with the code that formats these texts: 10120 needs
// two integers, 10121 one, and 10115 to 10117 a string.
const SStringEntry kModelSheetStrings[] = {
    {10001, "X-variables"},
    {10024, "Y-reference"},
    {10025, "Explained Variance in %"},
    {10026, "Residual Variance"},
    {10028, "No model selected."},
    {10029, "The selected model name is not found or it has an illegal number of x- or y-variables."},
    {10034,
     "The selected variable sets must be non-overlapping.\nIt is not sufficient to use the Keep Out list "
     "to distinguish between the X and Y variables."},
    {10101, "At least one component must be used in the prediction."},
    {10115, "Are you sure you want to use more PCs than suggested for model %s?"},
    {10116, "%s\nThis file is not a PCR, PLS1 or PLS2 model file."},
    {10117, "%s\nThis file is not a PCA, PCR, PLS1 or PLS2 model file."},
    {10120, "Get Model with %i X-Variables and %i Y-Variables"},
    {10121, "Get Model with %i X-Variables"},
    {10128,
     "Some of the x-variables will automatically be kept out to make the dataset fit into the selected "
     "model"},
    {10140, "The selected model contains interaction and/or square effects (i.e. is a non-linear model)."},
    {10182, "Pretreat Vars"},
};

} // namespace

// Each sheet's constructor calls this; the flag makes the later calls do nothing.
void RegisterModelSheetStrings()
{
    static std::once_flag once;
    std::call_once(once, [] { RegisterStrings(kModelSheetStrings); });
}

// Compares the whole text with case, so an action's name must match an entry exactly: "Baseline"
// is found, "baseline" is not.
bool IsFullSpectrumPretreatment(const std::string& sAction)
{
    static const char* const kNames[] = {"Smoothing (S.Golay)",
                                         "Derivation (Norris, as until version 9.2)",
                                         "Derivation (Norris-Gap)",
                                         "Derivation (Gap-Segment)",
                                         "Derivation (S.Golay)",
                                         "Multiplicative Scatter Correction",
                                         "Baseline"};
    return std::any_of(std::begin(kNames), std::end(kNames), [&](const char* s) { return sAction == s; });
}

// --- model files -------------------------------------------------------------------------------

const std::vector<SModelKind>& ModelKinds()
{
    static const std::vector<SModelKind> kinds = {{"PLS1", ".41D", FTC_RES_PLS1},
                                                  {"PLS2", ".42D", FTC_RES_PLS2},
                                                  {"PCR", ".43D", FTC_RES_PCR},
                                                  {"PCA", ".11D", FTC_RES_PCA}};
    return kinds;
}

// A path that is no regular file gives 0, which RewriteModelFile reads as "not found".
int32_t ModelFileTypeCode(const std::string& sPath)
{
    if (!IsRegularFile(sPath))
        return 0;
    return CKestStdFile::GetFileTypeCode(sPath);
}

// On failure the answer is false, `model` keeps its old content and the text goes to psError if
// given. Internal errors are thrown on to the caller instead.
bool ReadModelFile(const std::string& sPath, CModel& model, const std::vector<int32_t>& acceptedCodes,
                   std::string* psError)
{
    try {
        if (!IsRegularFile(sPath))
            throw CExtFileException(plat::CFileException::fileNotFound, sPath);
        const int32_t nCode = CKestStdFile::GetFileTypeCode(sPath);
        const std::vector<int32_t> defaults = {FTC_RES_PCA, FTC_RES_PLS1, FTC_RES_PLS2, FTC_RES_PCR};
        // An empty list stands for the four default kinds, not for "accept nothing".
        const std::vector<int32_t>& codes = acceptedCodes.empty() ? defaults : acceptedCodes;
        if (std::find(codes.begin(), codes.end(), nCode) == codes.end())
            throw CExtFileException(FE_WRONG_FILE_TYPE, sPath);
        std::unique_ptr<CFIB> pObject = CQORAStdFile::NewFileableObject(nCode);
        // The code alone is not enough: a caller's own list may admit a type whose object is not
        // this kind of result.
        auto* pRes = dynamic_cast<CResPxxData*>(pObject.get());
        if (!pRes)
            throw CExtFileException(FE_NOT_RESULT_DATA_FILE, sPath);
        pRes->Initialize();
        pRes->FastLoadFromFile(sPath.c_str(), MDS_DATAFILE, true, true, false);
        // Filled apart and assigned at the end, so an exception halfway leaves the caller's model
        // as it was.
        CModel m;
        m.SetFromResult(*pRes, pRes->GetModel());
        // The model's name is its full path; ModelDisplayName shortens such a path for show.
        m.SetName(sPath);
        m.m_nModelSize = pRes->GetModelSize();
        model = m;
        return true;
    } catch (const CInternErrException&) {
        throw;
    } catch (const std::exception& e) {
        if (psError)
            *psError = CaughtExceptionText("Cannot Proceed", e);
        return false;
    }
}

std::string ModelDisplayName(const std::string& sPath)
{
    std::string s = sPath;
    // Removes trailing slashes first, so "/data/m1/" is handled as "/data/m1"; a lone "/" is kept.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    if (s.empty())
        return s;
    ExtractPathParts(s, false, true, false);
    return s;
}

// Path and line are added together, so the same index in both lists means the same model: "A" of
// kind "PLS1" adds the line "A|PLS1". A file that can't be read is passed over without a message,
// and an empty `fits` accepts every readable model.
bool TryModelFile(const std::string& sName, const std::string& sDir, const std::string& sKind,
                  const std::string& sExt, const std::function<bool(const CModel&)>& fits,
                  SModelCandidates& out)
{
    const std::string sPath = JoinPath(sDir, sName) + sExt;
    if (!IsRegularFile(sPath))
        return false;
    CModel m;
    if (!ReadModelFile(sPath, m) || (fits && !fits(m)))
        return false;
    out.paths.push_back(sPath);
    out.lines.push_back(sName + "|" + sKind);
    return true;
}

// Prefers the data root; without one it takes the current folder, or an empty string if that can't
// be determined.
std::string DefaultModelFolder()
{
    if (pAppCore && !pAppCore->GetDataRoot().empty())
        return pAppCore->GetDataRoot();
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::current_path(ec);
    return ec ? std::string() : p.string();
}

// --- scatter-correction model files ----------------------------------------------------------

std::string ScatterModelFileOf(const CDataEvent& event, int32_t nEventNo, const CSet& resultFileSet)
{
    const CScatterTransEvent* p = AsScatter(&event);
    if (!p)
        return {};
    // Membership decides before the event's own names do: a listed event answers with its result
    // file even if it also names a used model. Otherwise the used model comes first and the result
    // file is the fallback.
    if (resultFileSet.HasMember(nEventNo))
        return p->GetResultFileName();
    return p->GetUseModel().empty() ? p->GetResultFileName() : p->GetUseModel();
}

// The kinds are not interchangeable: an MSC file does not satisfy an EMSC event, and a missing
// file matches neither.
bool IsScatterModelFile(const std::string& sPath, bool bExtended)
{
    return ModelFileTypeCode(sPath) == (bExtended ? FTC_RES_EMSC : FTC_RES_MSC);
}

// True means that something is missing. rsPath then holds the first such path, which is empty if
// the event names no file; with false it is left alone.
bool FindMissingScatterModelFile(const CModel& model, const CSet& resultFileSet, std::string& rsPath)
{
    const CDataEventLog& log = model.GetDataEventLog();
    for (int32_t n = 1; n <= log.GetNumEvents(); ++n) {
        const CDataEvent* pEvent = log.GetEvent(static_cast<size_t>(n - 1));
        if (!AsScatter(pEvent) || !model.GetSelTransSet().HasMember(n))
            continue;
        const std::string sPath = ScatterModelFileOf(*pEvent, n, resultFileSet);
        if (!IsScatterModelFile(sPath, dynamic_cast<const CDataTransEMSCEvent*>(pEvent) != nullptr)) {
            rsPath = sPath;
            return true;
        }
    }
    return false;
}

// Works on a copy, so the model keeps its selection. With {1, 3} selected and event 3 an MSC whose
// file is gone, the answer is {1}; transformations that are not scatter corrections stay in.
CSet UsableSelection(const CModel& m)
{
    CSet sel = m.GetSelTransSet();
    const CDataEventLog& log = m.GetDataEventLog();
    for (int32_t n = 1; n <= log.GetNumEvents(); ++n) {
        const CDataEvent* p = log.GetEvent(static_cast<size_t>(n - 1));
        const bool bEMSC = dynamic_cast<const CDataTransEMSCEvent*>(p) != nullptr;
        if (!sel.HasMember(n) || (!bEMSC && !dynamic_cast<const CDataTransMSCEvent*>(p)))
            continue;
        if (!IsScatterModelFile(ScatterModelFileOf(*p, n, CSet()), bEMSC))
            sel.Remove(n);
    }
    return sel;
}

// rsName is overwritten by each candidate examined, so it is meaningful only when the answer is
// true.
bool FindFullSpectrumPretreatment(const CModel& model, std::string& rsName)
{
    const CDataEventLog& log = model.GetDataEventLog();
    for (const int32_t n : Members(model.GetSelTransSet())) {
        // The lower bound matters because n - 1 becomes unsigned: 0 would turn into a huge index.
        const CDataEvent* pEvent = n >= 1 ? log.GetEvent(static_cast<size_t>(n - 1)) : nullptr;
        if (!pEvent || !pEvent->CanApply() || !dynamic_cast<const CDataTransEvent*>(pEvent) ||
            dynamic_cast<const CDataTransComputeEvent*>(pEvent))
            continue;
        // Validity is asked of a duplicate, which leaves the logged event untouched.
        const std::unique_ptr<CDataEvent> pDup = pEvent->Duplicate();
        const auto* pTrans = dynamic_cast<const CDataTransEvent*>(pDup.get());
        if (!pTrans || !pTrans->IsValid())
            continue;
        rsName = pEvent->GetAction();
        if (IsFullSpectrumPretreatment(rsName))
            return true;
    }
    return false;
}

// --- the choice of transformations -----------------------------------------------------------

void FillSelectTransDlg(CSelectTransDlg& dlg, const CModel& model)
{
    FillSelectTransDlg(dlg, model.GetDataEventLog(), model.GetSelTransSet(), model.GetNumInputVars());
}

void FillSelectTransDlg(CSelectTransDlg& dlg, const CDataEventLog& log, const CSet& selTrans,
                        int32_t nNumInputVars)
{
    // The dialog gets copies, so its edits don't reach the caller's log. They are appended, so its
    // log must be empty beforehand, or the selection's numbers would point at other events.
    for (const auto& p : log.GetEvents())
        dlg.m_Log.AddEvent(CopyDataEvent(*p));
    dlg.m_SelTransSet = selTrans;
    dlg.bAutoPretreatMode = true;
    dlg.SetNumInputVars(nNumInputVars);
}

// Copies everything out, so the choice can be used after the dialog is gone.
STransChoice ReadSelectTransDlg(const CSelectTransDlg& dlg)
{
    STransChoice c;
    c.selTrans = dlg.m_SelTransSet;
    c.nNumInputVars = dlg.GetNumInputVars();
    c.relocated = dlg.GetMSCPathSet();
    c.relocatedResult = dlg.GetMSCResultPathSet();
    c.paths = dlg.m_MSCPathList;
    return c;
}

// With nothing relocated the model keeps its present file list and log.
void ApplyScatterPaths(CModel& model, const STransChoice& c)
{
    if (c.relocated.IsEmpty())
        return;
    // The list holds this choice's paths only, read from its head in event order.
    model.GetSCModelFileNames() = c.paths;
    // Changed as a copy and then set back into the model.
    CDataEventLog log = model.GetDataEventLog();
    ApplyScatterPaths(log, c);
    model.SetDataEventLog(log);
}

// Paths are matched by position, not by number. With relocated {2, 5}, relocatedResult {5} and
// paths a, b, scatter event 2 gets a as its existing model and event 5 gets b as its result file.
void ApplyScatterPaths(CDataEventLog& log, const STransChoice& c)
{
    size_t nNext = 0;
    for (int32_t n = 1; n <= log.GetNumEvents(); ++n) {
        CDataEvent* pEvent = log.GetEvent(static_cast<size_t>(n - 1));
        auto* pScatter = const_cast<CScatterTransEvent*>(AsScatter(pEvent));
        // An event skipped here uses up no path, so the next relocated scatter event still gets
        // the right one.
        if (!pScatter || !c.relocated.HasMember(n))
            continue;
        // With too few paths the remaining events keep the names they have.
        if (nNext >= c.paths.size())
            break;
        const std::string& sPath = c.paths[nNext++];
        if (c.relocatedResult.HasMember(n))
            pScatter->SetResultFileName(sPath.c_str());
        else
            pScatter->SetExistingModelFileName(sPath);
    }
}

// Writes the two companions of the model file, its defaults and its log, not the model file
// itself. Failure is reported by exception, and type and paths are checked before anything is
// written.
void RewriteModelFile(const std::string& sModelPath, const CModel& model, bool bSelection)
{
    const int32_t nCode = ModelFileTypeCode(sModelPath);
    if (nCode == 0)
        throw CExtFileException(plat::CFileException::fileNotFound, sModelPath);
    if (nCode != FTC_RES_PCA && nCode != FTC_RES_PLS1 && nCode != FTC_RES_PLS2 && nCode != FTC_RES_PCR)
        throw CExtFileException(FE_WRONG_FILE_TYPE, sModelPath);
    const std::string sDefs = CFIB::GetDefaultsFileName(sModelPath);
    const std::string sLog = CFIB::GetLogFileName(sModelPath);
    if (sDefs.empty() || sLog.empty())
        throw CExtFileException(plat::CFileException::badPath, sModelPath);
    if (!IsRegularFile(sDefs))
        throw CExtFileException(plat::CFileException::fileNotFound, sDefs);
    // Loaded in full first, so that entries not touched here survive the rewrite.
    CDataDefs defs;
    defs.Initialize();
    defs.LoadFromFile(sDefs);
    if (bSelection) {
        CDirectory& dir = defs.GetDirectory();
        // The defaults file may lack this directory, so it is made before the items are set.
        if (!dir.DirectoryExists(DIR_FLUSHED_RESULT_DEFAULTS))
            dir.CreateDirectory(DIR_FLUSHED_RESULT_DEFAULTS);
        dir.SetDirItemStr(DIR_FLUSHED_RESULT_DEFAULTS, "sSelTrans",
                          model.GetSelTransSet().GetIntervalString(-1));
        dir.SetDirItemInt(DIR_FLUSHED_RESULT_DEFAULTS, "nNumInputVars", model.GetNumInputVars());
    }
    // Both companions are replaced together or not at all. A viewer of this program that shows
    // the model lets go of them for the save; a file held by anything else refuses it.
    CDataEventLog log = model.GetDataEventLog();
    {
        // Declared before the group and therefore destroyed after it: the viewers take their locks
        // back once the group has finished with the files.
        const CViewerLockPause pause({sLog, sDefs});
        plat::CSafeSaveGroup group;
        log.Save(group.Add(sLog).File(), 0);
        defs.SaveIntoGroup(group, sDefs, nullptr, pAppCore ? pAppCore->GetCurUser() : nullptr, false);
        // Until this call the saves have gone to the group, so an exception in either one leaves
        // both old files in place.
        group.CommitAll();
    }
    // The open viewers' results hold what the files now hold, so that their saves keep it.
    for (CPreViewerDoc* p : CPreViewerDoc::OpenViewers())
        if (p->ShowsResultFile(sModelPath))
            p->TakeRewrittenTransformations(log, bSelection ? &model.GetSelTransSet() : nullptr,
                                            model.GetNumInputVars());
}

// False means only that the dialog was cancelled, with the model unchanged. True does not promise
// a saved file: if the save fails, the user is told and the model in memory keeps the new choice.
bool ChooseModelTransformations(CModel& model, const std::string& sModelPath, bool& rbSelChanged)
{
    rbSelChanged = false;
    CSelectTransDlg dlg;
    FillSelectTransDlg(dlg, model);
    if (dlg.DoModal() != plat::IDOK)
        return false;
    const STransChoice c = ReadSelectTransDlg(dlg);
    model.SetNumInputVars(c.nNumInputVars);
    ApplyScatterPaths(model, c);
    // Compared before the new selection is stored; afterwards the two would be equal.
    rbSelChanged = !(c.selTrans == model.GetSelTransSet());
    if (rbSelChanged)
        model.SetSelTransSet(c.selTrans);
    try {
        // Called even with an unchanged selection, because relocated paths may have altered the
        // log.
        RewriteModelFile(sModelPath, model, rbSelChanged);
    } catch (const CInternErrException&) {
        throw;
    } catch (const std::exception& e) {
        ReportCaughtException("Unable to save selected transformations to file", e);
    }
    return true;
}

// --- the sheet base --------------------------------------------------------------------------

CModelSheet::CModelSheet(CRawData* pRawData, std::string sCaption, bool bRecalculate, int32_t nSelectPage)
    : CAnaDlgs(pRawData, std::move(sCaption), false, false, nSelectPage), m_bRecalculate(bRecalculate),
      m_sModelFolder(DefaultModelFolder())
{
    RegisterModelSheetStrings();
}

CModelSheet::~CModelSheet() = default;

// rMatrix keeps the caller's content when the table yields no matrix information or no raw matrix.
void CModelSheet::GetFullDataMatrix(CMatrix& rMatrix) const
{
    std::unique_ptr<CMatrixInfo> pMI = m_pRawData->CreateMatrixInfo(0, false);
    if (!VCHECK_EXPR(pMI != nullptr, "pMI != NULL", "CPredDlg::CPredDlg 1"))
        return;
    const CMatrix* pMatrix = m_pRawData->GetRawDataMatrix();
    if (pMatrix)
        rMatrix = *pMatrix;
}

// Kept-out samples don't count, so a gap found only in them gives false. So does an empty choice
// of samples or variables.
bool CModelSheet::PretreatVarsHaveMissing(const CSet& pretreatVars) const
{
    const CMatrix* pMatrix = m_pRawData->GetRawDataMatrix();
    const CSet used = m_SamSet - m_KeptOutSamSet;
    if (!pMatrix || used.IsEmpty() || pretreatVars.IsEmpty())
        return false;
    CFloatArray a;
    pMatrix->CopyToArray(&a, 0, &used, &pretreatVars);
    // Indexes run over the copied block from 0 and are not sample or variable numbers.
    for (int32_t r = 0; r < a.Rows(); ++r)
        for (int32_t c = 0; c < a.Cols(); ++c)
            if (IsMiss(a(r, c)))
                return true;
    return false;
}

void CModelSheet::EnablePretreatVarPage(bool bEnable)
{
    for (int32_t id : std::initializer_list<int32_t>{IDC_SET_COMBO, IDC_SET_LABEL, IDC_DEFINE})
        m_controls.Enable(PAGE_PRETREATVARS, id, bEnable);
}

void CModelSheet::FillPretreatVarSetCombo(bool bInit)
{
    // Read before the combo is filled again, so that the earlier choice can be looked up by name.
    std::string sName = m_controls.GetCurSelName(PAGE_PRETREATVARS, IDC_SET_COMBO);
    // The X page's note of a "Selected Variables" set stays its own.
    const int32_t nSaved = m_nPreferredXSelection;
    // Cleared so that a value found after FillSetCombo comes from this page's fill; the X page's
    // value is put back right after.
    m_nPreferredXSelection = 0;
    const int32_t nFound = FillSetCombo(PAGE_PRETREATVARS, sName, bInit);
    const int32_t nSelected = m_nPreferredXSelection;
    m_nPreferredXSelection = nSaved;
    if (bInit) {
        bool bDone = false;
        // The first candidate present in the combo wins, and 0 stands for no set: with 0, 3 and 5,
        // set 3 is tried first and set 5 only if 3 is not listed.
        for (int32_t cand : {nSelected, m_pRawData->GetDefXVarSet(), nFound})
            if (cand != 0 && m_controls.SelectByData(PAGE_PRETREATVARS, IDC_SET_COMBO, cand)) {
                bDone = true;
                break;
            }
        // None of the candidates is listed, so the first entry is taken.
        if (!bDone)
            m_controls.SetCurSel(PAGE_PRETREATVARS, IDC_SET_COMBO, 0);
        ApplySetSelection(PAGE_PRETREATVARS, false);
    } else if (SelectSetsForGivenPage(PAGE_PRETREATVARS, nSelected, m_pRawData->GetDefXVarSet(), nFound)) {
        // On a refill the change handler runs only if the selection step asks for it, whereas the
        // first fill applies its set directly.
        OnSetChanged(PAGE_PRETREATVARS);
    }
}

// Both buttons first go through PerformAction, and its 0 stops the action. The click counts as
// handled either way and is not passed to the base.
void CModelSheet::OnCommand(int32_t nPage, int32_t nId, int32_t nNotify)
{
    if (nPage == 0 && nNotify == SN_CLICKED && (nId == IDC_VARIANCE || nId == IDC_PRETREAT)) {
        if (PerformAction() != 0) {
            if (nId == IDC_VARIANCE)
                OnVariance();
            else
                OnPretreat();
        }
        return;
    }
    CAnaDlgs::OnCommand(nPage, nId, nNotify);
}

void CModelSheet::OnInitPage(int32_t nKey)
{
    // The base goes first for every page; only the pretreatment page gets further controls here.
    CAnaDlgs::OnInitPage(nKey);
    if (nKey != PAGE_PRETREATVARS)
        return;
    // The controls must exist before the combo is filled and disabled below.
    for (int32_t id : std::initializer_list<int32_t>{IDC_SET_LABEL, IDC_SET_COMBO, IDC_DEFINE})
        m_controls.Create(nKey, id);
    FillPretreatVarSetCombo(true);
    // The page starts disabled and stays so until EnablePretreatVarPage is called with true.
    EnablePretreatVarPage(false);
}
