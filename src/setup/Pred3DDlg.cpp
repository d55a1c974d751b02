/*
 * Runs the set-up sheet that predicts from a stored three-way PLS model. The user picks samples,
 * primary and secondary X variables and optionally Y references, and a model file is bound only if
 * its variable counts fit those sets. Opening, set changes, the Y check box, typed names and the
 * file dialog all go through SetModel, which loads the file, derives the variable keep-outs and
 * updates the controls. m_pModel is null while no fitting model is bound, whereas m_sModelFile and
 * m_nNumPCs outlive it so that a later change can try the same file again. OnOK checks everything,
 * then copies the model into a new result object that becomes the calculator.
 */
#include "setup/Pred3DDlg.h"

#include "base/Assert.h"
#include "base/PathParts.h"
#include "filedlg/DlgRules.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"
#include "results/Res3DPLSData.h"
#include "results/Res3DPredData.h"
#include "setup/Ana3DTasks.h"
#include "setup/AnaDlgs.h"
#include "setup/SheetStrings.h"
#include "setup/VarianceDlg.h"
#include "store/Directory.h"
#include "store/KestStdFile.h"
#include "store/SAQueue.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

S3DPredDialogs& TheDialogs()
{
    // One instance for the whole process, built on first use. SetDialogs replaces it entirely, so
    // a callback left empty in the new value is gone.
    static S3DPredDialogs d;
    return d;
}

void Info(const std::string& s)
{
    SheetMessage(s, plat::MB_OK | plat::MB_ICONINFORMATION);
}

std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

std::string WithArgs(std::string f, const std::vector<std::string>& args)
{
    for (const std::string& a : args) {
        // Picks whichever of %i and %s comes first, so the arguments fill the places from left to
        // right: 12 and 5 turn "%i PriX and %i SecX" into "12 PriX and 5 SecX". Arguments left
        // over are dropped.
        size_t p = f.find("%i");
        const size_t q = f.find("%s");
        if (p == std::string::npos || (q != std::string::npos && q < p))
            p = q;
        if (p == std::string::npos)
            break;
        f.replace(p, 2, a);
    }
    return f;
}

// Text that is no whole number becomes 0, which CheckOk turns down as fewer than one component.
int32_t IntOf(const std::string& s)
{
    int32_t n = 0;
    return ReadWholeNumber32(s, n) ? n : 0;
}

} // namespace

void CPred3DDlg::SetDialogs(S3DPredDialogs d)
{
    TheDialogs() = std::move(d);
}

const S3DPredDialogs& CPred3DDlg::Dialogs()
{
    return TheDialogs();
}

CPred3DDlg::CPred3DDlg(CRaw3DData* pRawXData, CRawData* pRawYData, bool bRecalc, int32_t nSelectPage)
    : CAna3DDlgs(pRawXData, pRawYData, "Prediction (Three Way PLS)", bRecalc, nSelectPage)
{
    m_nAnalysisKind = 9;
    m_nMethod = 5;
    SetMainTemplate(11033);
    AddPage(11032, PAGE3D_SAMPLES, "Samples");
    // Both X pages use the same template and control ids; only the page key tells them apart.
    AddPage(11030, PAGE3D_PRIVARS, "Pri. X-vars");
    AddPage(11030, PAGE3D_SECVARS, "Sec. X-vars");
    AddPage(11034, PAGE3D_YVARS, "Y-reference");
    EnsureContextSections(DIR_DIALOG_3DPRED);
    SetHelpId(11033);
}

CPred3DDlg::~CPred3DDlg() = default;

// Takes the model of a recalculation, so it has to run before OnInitDialog, which reads the name
// and component count from m_Model. Anything but exactly one model, or a sheet not opened for
// recalculation, leaves m_Model as it was.
void CPred3DDlg::SetModel(const std::vector<C3DModel>& models)
{
    if (!VCHECK_EXPR(models.size() == 1, "ArModelArray.GetSize() == 1", "CPred3DDlg::SetModel") ||
        !VCHECK_EXPR(m_bRecalc, "m_bRecalculate", "CPred3DDlg::SetModel"))
        return;
    m_Model = models.front();
}

// --- opening --------------------------------------------------------------------------------------

void CPred3DDlg::LoadContext()
{
    // Without a runtime context the path stays empty, and SetModel then binds no model.
    m_sModelFile.clear();
    if (m_pRuntimeContextDir)
        m_pRuntimeContextDir->GetDirItemStr(DIR_DIALOG_3DPRED, "sModelName", m_sModelFile);
    // The Y settings live in the regression sheet's section of the X table's defaults, not in the
    // prediction section that holds the model path. SaveContext writes the same two items, so both
    // methods must change together.
    CDirectory& data = m_pRawXData->GetDataDefsDirectory();
    bool b = false;
    data.GetDirItemBool(DIR_DIALOG_3DREG, "bIncludeYRef", b);
    m_bIncludeYRef = b;
    int32_t n = -1;
    if (data.GetDirItemInt(DIR_DIALOG_3DREG, "m_nYDataSelection", n))
        m_nYDataSelection = n;
    CAna3DDlgs::LoadContext();
}

void CPred3DDlg::SaveContext()
{
    if (m_pRuntimeContextDir) {
        m_pRuntimeContextDir->SetDirItemStr(DIR_DIALOG_3DPRED, "sFileName", m_pRawXData->GetFileName());
        // The path is stored only while a model is bound; one that no longer fits is not offered
        // at the next opening.
        m_pRuntimeContextDir->SetDirItemStr(DIR_DIALOG_3DPRED, "sModelName", m_pModel ? m_sModelFile : "");
    }
    CDirectory& data = m_pRawXData->GetDataDefsDirectory();
    data.SetDirItemBool(DIR_DIALOG_3DREG, "bIncludeYRef", m_bIncludeYRef);
    data.SetDirItemInt(DIR_DIALOG_3DREG, "m_nYDataSelection", m_nYDataSelection);
    CAna3DDlgs::SaveContext();
}

bool CPred3DDlg::OnInitDialog()
{
    CAna3DDlgs::OnInitDialog();
    for (int32_t id : {IDC3P_MODEL_LABEL, IDC3D_MODEL_NAME, IDC3P_FIND, IDC3P_NUM_PCS_LABEL, IDC3D_NUM_PCS,
                       IDC3P_PICTURE, IDC3P_VARIANCE})
        m_controls.Create(0, id);
    m_controls.Enable(0, IDC3D_NUM_PCS, false);
    m_controls.Enable(0, IDC3P_PICTURE, false);
    m_controls.Show(0, IDC3P_PICTURE, false);
    m_controls.Enable(0, IDC3P_VARIANCE, false);
    m_controls.SetRange(0, IDC3D_NUM_PCS, 1, 99);
    LoadContext();
    IsOtherDataFile(DIR_DIALOG_3DPRED);
    // The X pages come before the model because SetModel fills the keep-out boxes, and announces
    // automatic keep-outs, only on pages where the control already exists.
    LoadPage(PAGE3D_PRIVARS);
    LoadPage(PAGE3D_SECVARS);
    LoadPage(PAGE3D_YVARS);
    SetActivePage(PAGE3D_SAMPLES);
    // A recalculation asks for the component count of the earlier model; -1 leaves the choice to
    // what the file holds.
    if (m_bRecalc)
        SetModel(m_Model.GetName(), true, m_Model.GetNumPCsUsed());
    else
        SetModel(m_sModelFile, true, -1);
    GotoPageControl(IDC3D_SET_COMBO, PAGE3D_SAMPLES);
    return false;
}

void CPred3DDlg::OnInitPage(int32_t nKey)
{
    CAna3DDlgs::OnInitPage(nKey);
    if (nKey == PAGE3D_PRIVARS || nKey == PAGE3D_SECVARS) {
        // The model decides the keep-out of the variable pages.
        for (int32_t id : {IDC3D_KEEPOUT, IDC3D_SELECT}) {
            m_controls.Show(nKey, id, false);
            m_controls.Enable(nKey, id, false);
        }
        m_controls.Create(nKey, IDC3P_MODEL_KEEPOUT).bEnabled = false;
    } else if (nKey == PAGE3D_YVARS) {
        // The check mark must be set before OnIncludeYRef, which reads the control back into
        // m_bIncludeYRef.
        m_controls.Create(nKey, IDC3P_INCLUDE_YREF).nCheck = m_bIncludeYRef ? 1 : 0;
        OnIncludeYRef();
    }
}

// --- the model ------------------------------------------------------------------------------------

void CPred3DDlg::RecountSets()
{
    // Whole set sizes, with no keep-out deducted, because Fits compares them with both the full
    // and the used counts of the model.
    m_nNumPriXVars = m_PriVarSet.GetSize();
    m_nNumSecXVars = m_SecVarSet.GetSize();
    m_nNumYVars = m_bIncludeYRef ? m_YVarSet.GetSize() : 0;
}

// A model built on 10 primary variables of which 8 were used fits a set of 10 or of 8, and
// likewise for the secondary ones. In the first case SetModel takes over the model's keep-out. Y
// has to equal the used count, but only when the reference is included and its set is not empty.
bool CPred3DDlg::Fits(const C3DModel& m) const
{
    const bool bPri = m.GetNumUsedPriXVar() == m_nNumPriXVars || m.GetNumPriXVar() == m_nNumPriXVars;
    const bool bSec = m.GetNumUsedMainXVar() == m_nNumSecXVars || m.GetNumMainXVar() == m_nNumSecXVars;
    const bool bY = !(m_bIncludeYRef && m_nNumYVars > 0) || m.GetNumUsedYVar() == m_nNumYVars;
    return bPri && bSec && bY;
}

// Leaves the sheet untouched and gives null for every failure alike: empty path, no regular file,
// another result type, a read error or counts that do not fit. The type code is checked first, so
// a foreign file is never loaded as a three-way result.
std::unique_ptr<C3DModel> CPred3DDlg::LoadFitting(const std::string& sPath) const
{
    try {
        std::error_code ec;
        if (sPath.empty() || !std::filesystem::is_regular_file(sPath, ec) ||
            CKestStdFile::GetFileTypeCode(sPath) != FTC_RES_3DPLS)
            return nullptr;
        CRes3DPLSData res;
        res.Initialize();
        res.FastLoadFromFile(sPath.c_str(), MDS_MEMORY, true, false, false);
        auto p = std::make_unique<C3DModel>();
        *p = res;
        if (!Fits(*p))
            return nullptr;
        return p;
    } catch (...) {
        return nullptr;
    }
}

// Binds the model of a path, or of a typed name when !bIsPath, and says whether one is bound. A
// negative nNumPCs asks for no particular component count. The controls and keep-outs are brought
// into line on failure too.
bool CPred3DDlg::SetModel(const std::string& sModel, bool bIsPath, int32_t nNumPCs)
{
    if (m_pModel) {
        // The same path, ignoring case, is not read again. Callers that need a fresh fit test,
        // such as OnSetChanged, therefore reset m_pModel first.
        if (bIsPath && Upper(sModel) == Upper(m_sModelFile))
            return true;
        // The old model goes before the new one is tried, so a failed attempt leaves none bound.
        m_pModel.reset();
    }
    RecountSets();
    std::unique_ptr<C3DModel> pFound;
    std::string sFile;
    if (sModel.empty()) {
        if (!bIsPath)
            m_controls.SetModified(0, IDC3D_MODEL_NAME, false);
    } else if (bIsPath) {
        sFile = sModel;
        pFound = LoadFitting(sFile);
    } else {
        // A typed name is a model of that name in the current folder.
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::current_path(ec);
        // Typing "wheat" looks for wheat.44D in the process's current folder, which is the folder
        // of the model last loaded if the change of folder below succeeded.
        const std::string sCandidate = ec ? sModel : (folder / (sModel + ".44D")).string();
        std::vector<std::string> paths, lines;
        if (auto p = LoadFitting(sCandidate)) {
            paths.push_back(sCandidate);
            lines.push_back(sModel + "|3DPLS");
        }
        int32_t nChosen = paths.size() == 1 ? 0 : -1;
        if (paths.size() > 1 && Dialogs().chooseModel && Dialogs().chooseModel(lines, nChosen) != plat::IDOK)
            nChosen = -1;
        if (nChosen >= 0) {
            sFile = paths[static_cast<size_t>(nChosen)];
            pFound = LoadFitting(sFile);
        }
    }
    const bool bFound = pFound != nullptr;
    if (bFound) {
        m_controls.SetModified(0, IDC3D_MODEL_NAME, false);
        C3DModel& m = *pFound;
        VCHECK_EXPR(m.GetNumPCs() > 0, "pModel->GetNumPCs() > 0", "CPred3DDlg::SetModel");
        // A requested count within the model's range wins. Otherwise the file's own count stays,
        // unless it is below 1, when the suggested count, at least 1, is used. Example: 5
        // requested from a model with 3 components and 2 in use leaves 2.
        if (nNumPCs >= 0 && m.GetNumPCs() >= nNumPCs)
            m.SetNumPCsUsed(nNumPCs);
        else if (m.GetNumPCsUsed() < 1)
            m.SetNumPCsUsed(std::max<int32_t>(m.GetSuggestedNumPCs(), 1));
        m_nNumPCs = m.GetNumPCsUsed();
        m_controls.SetText(0, IDC3D_NUM_PCS, std::to_string(m_nNumPCs));
        m_controls.SetRange(0, IDC3D_NUM_PCS, 1, std::max<int32_t>(m.GetNumPCs(), 1));
        m_sModelFile = sFile;
        std::string sName = sFile, sFolder = sFile;
        ExtractPathParts(sName, false, true, false);
        m_sModelName = sName;
        if (ExtractPathParts(sFolder, true, false, false) && !sFolder.empty()) {
            std::error_code ec;
            // Moves the whole process to the model's folder, so relative paths elsewhere are
            // affected too. A failure is ignored, and the model stays bound.
            std::filesystem::current_path(sFolder, ec);
        }
        m.SetName(sFile);
        m_controls.SetText(0, IDC3D_MODEL_NAME, m_sModelName);
        // If the set already has the size of the model's used variables nothing is left out.
        // Otherwise Fits matched the full count, and the model's own keep-out brings the set down
        // to the used ones, for example 10 less 2 to 8.
        m_setPriXKeepOut = m.GetNumUsedPriXVar() == m_nNumPriXVars ? CSet() : m.GetKeepOutPriXVarSet();
        m_setSecXKeepOut = m.GetNumUsedMainXVar() == m_nNumSecXVars ? CSet() : m.GetKeepOutMainXVarSet();
        // pFound is null from here on, so the steps below must test bFound.
        m_pModel = std::move(pFound);
    } else if (!sModel.empty()) {
        // Only the display name is dropped; m_sModelFile keeps the earlier path for the next
        // attempt.
        m_sModelName.clear();
    }
    m_controls.Enable(0, IDC3P_VARIANCE, bFound);
    m_controls.Enable(0, IDC3D_NUM_PCS, bFound);
    m_controls.Show(0, IDC3P_PICTURE, bFound);
    m_controls.Enable(0, IDC3P_PICTURE, bFound);
    if (bFound)
        m_controls.SetText(0, IDC3P_PICTURE, m_sModelFile);
    if (!bFound) {
        if (m_controls.Exists(PAGE3D_PRIVARS, IDC3P_MODEL_KEEPOUT) ||
            m_controls.Exists(PAGE3D_SECVARS, IDC3P_MODEL_KEEPOUT))
            m_controls.SetText(0, IDC3D_NUM_PCS, "");
        m_setPriXKeepOut = CSet();
        m_setSecXKeepOut = CSet();
    }
    for (int32_t nKey : {PAGE3D_PRIVARS, PAGE3D_SECVARS}) {
        if (!m_controls.Exists(nKey, IDC3P_MODEL_KEEPOUT))
            continue;
        const CSet& ko = nKey == PAGE3D_PRIVARS ? m_setPriXKeepOut : m_setSecXKeepOut;
        const std::string sNew = ko.GetIntervalString(-1);
        // Compared with the box before it is overwritten, so the user is told only when a
        // non-empty keep-out differs from the one shown, not at each re-read of the same model.
        if (!ko.IsEmpty() && Upper(sNew) != Upper(m_controls.GetText(nKey, IDC3P_MODEL_KEEPOUT)))
            Info(nKey == PAGE3D_PRIVARS
                     ? "Some of the Pri-X variables will automatically be kept out to make the "
                       "dataset fit into the selected model"
                     : "Some of the Sec-X variables will automatically be kept out to make the "
                       "dataset fit into the selected model");
        m_controls.SetText(nKey, IDC3P_MODEL_KEEPOUT, sNew);
    }
    return bFound;
}

void CPred3DDlg::EnableModelControls()
{
    // A model can be sought only once every set it must fit has members; Y counts only when the
    // reference is included.
    const bool b = m_nNumPriXVars > 0 && m_nNumSecXVars > 0 && (!m_bIncludeYRef || m_nNumYVars > 0);
    for (int32_t id : {IDC3P_MODEL_LABEL, IDC3D_MODEL_NAME, IDC3P_FIND, IDC3P_NUM_PCS_LABEL, IDC3P_PICTURE})
        m_controls.Enable(0, id, b && (id != IDC3P_PICTURE || m_pModel));
}

void CPred3DDlg::OnSetChanged(int32_t nKey)
{
    if (nKey != PAGE3D_PRIVARS && nKey != PAGE3D_SECVARS && nKey != PAGE3D_YVARS)
        return;
    RecountSets();
    // Another set: the model is read again and must fit anew.
    const std::string sFile = m_sModelFile;
    // Without this SetModel would return at once for the unchanged path, and the new counts would
    // never be tested.
    m_pModel.reset();
    // The emptied name makes CheckOk report that no model is selected, rather than one that was
    // not found.
    if (!SetModel(sFile, true, m_nNumPCs))
        m_controls.SetText(0, IDC3D_MODEL_NAME, "");
    EnableModelControls();
}

void CPred3DDlg::OnIncludeYRef()
{
    m_bIncludeYRef = m_controls.GetCheck(PAGE3D_YVARS, IDC3P_INCLUDE_YREF) != 0;
    for (int32_t id :
         {IDC3D_SET_COMBO, IDC3D_SET_LABEL, IDC3D_DEFINE, IDC3D_YDATA, IDC3D_YFILE_LABEL, IDC3D_BROWSE})
        m_controls.Enable(PAGE3D_YVARS, id, m_bIncludeYRef);
    // Switching the reference on or off changes what Fits demands of Y, so the model is read again
    // below.
    m_nNumYVars = m_bIncludeYRef ? m_YVarSet.GetSize() : 0;
    const std::string sFile = m_sModelFile;
    m_pModel.reset();
    if (!SetModel(sFile, true, m_nNumPCs))
        m_controls.SetText(0, IDC3D_MODEL_NAME, "");
    EnableModelControls();
    // Y is wanted but no set is chosen: finding a model and OK are blocked. The set controls are
    // switched off again as well, while the Y data and browse controls keep the enabled state
    // given above.
    if (m_bIncludeYRef && m_controls.GetCurSel(PAGE3D_YVARS, IDC3D_SET_COMBO) < 0) {
        m_controls.Enable(0, IDC3P_FIND, false);
        m_controls.Enable(0, IDC3P_VARIANCE, false);
        m_controls.Show(0, IDC3P_PICTURE, false);
        m_controls.SetText(0, IDC3D_MODEL_NAME, "");
        m_controls.Enable(0, SHEET_IDOK, false);
        for (int32_t id : {IDC3D_SET_COMBO, IDC3D_SET_LABEL, IDC3D_DEFINE})
            m_controls.Enable(PAGE3D_YVARS, id, false);
    } else {
        m_controls.Show(0, IDC3P_PICTURE, m_pModel != nullptr);
        m_controls.Enable(0, IDC3P_VARIANCE, m_pModel != nullptr);
        m_controls.Enable(0, IDC3D_NUM_PCS, m_pModel != nullptr);
        m_controls.Enable(0, IDC3P_FIND, true);
        m_controls.Enable(0, SHEET_IDOK, true);
    }
}

bool CPred3DDlg::ValidateExtraEdit()
{
    if (!m_controls.IsModified(0, IDC3D_MODEL_NAME))
        return true;
    // Cleared before the lookup, so a name that fails is refused once and not at every later
    // check. CheckOk still stops the sheet while no model is bound.
    m_controls.SetModified(0, IDC3D_MODEL_NAME, false);
    return SetModel(m_controls.GetText(0, IDC3D_MODEL_NAME), false, -1);
}

bool CPred3DDlg::ValidateNumPCs()
{
    // Without a model there is no upper limit to check against; CheckOk reports the missing model.
    if (!m_pModel)
        return true;
    if (!CheckWholeNumberField(IDC3D_NUM_PCS, 1, m_pModel->GetNumPCs(),
                               "Please enter an integer between 1 and " +
                                   std::to_string(m_pModel->GetNumPCs()) + "."))
        return false;
    const int32_t n = IntOf(m_controls.GetText(0, IDC3D_NUM_PCS));
    // The count goes into the model, which the result copies, and into m_nNumPCs, which survives a
    // reset and is requested again when the sets change.
    m_pModel->SetNumPCsUsed(n);
    m_nNumPCs = n;
    return true;
}

void CPred3DDlg::OnFind()
{
    m_nNumPriXVars = m_PriVarSet.GetSize();
    m_nNumSecXVars = m_SecVarSet.GetSize();
    m_nNumYVars = m_YVarSet.GetSize();
    // Shift held down changes nothing here: there is one file dialog.
    const std::string sTitle =
        m_bIncludeYRef ? WithArgs("Get Model with %i PriX-Variables and %i SecX-Variables and %i Y-Variables",
                                  {std::to_string(m_nNumPriXVars), std::to_string(m_nNumSecXVars),
                                   std::to_string(m_nNumYVars)})
                       : WithArgs("Get Model with %i PriX-Variables and %i SecX-Variables",
                                  {std::to_string(m_nNumPriXVars), std::to_string(m_nNumSecXVars)});
    // The preferences carry zero Y variables when the reference is left out, the same rule as in
    // RecountSets.
    m_nNumYVars = m_bIncludeYRef ? m_YVarSet.GetSize() : 0;
    SModelPrefs prefs;
    prefs.nMode = MODEL_3DPRED;
    prefs.nNumPriXVar = m_nNumPriXVars;
    prefs.nNumXVar = m_nNumSecXVars;
    prefs.nNumYVar = m_nNumYVars;
    std::string sPath;
    // With no file dialog installed the command ends as if it had been cancelled.
    if (!Dialogs().findModel || Dialogs().findModel(sTitle, prefs, sPath) != plat::IDOK || sPath.empty())
        return;
    if (CKestStdFile::GetFileTypeCode(sPath) != FTC_RES_3DPLS) {
        Info(WithArgs("%s\nThis file is not a 3Way PLS 3DModel file.", {sPath}));
        return;
    }
    // Dropped first so that choosing the file already bound reads it again instead of ending in
    // SetModel's early return.
    m_pModel.reset();
    SetModel(sPath, true, -1);
}

void CPred3DDlg::OnVariance()
{
    if (!m_pModel)
        return;
    // The dialog works on a copy, so the bound model changes only after OK with the change flag
    // set.
    std::vector<C3DModel> models(1, *m_pModel);
    std::vector<int32_t> changed(1, 0);
    CVarianceDlg dlg(&models, &changed, 9, 0);
    if (dlg.DoModal() != plat::IDOK || changed[0] == 0)
        return;
    *m_pModel = models[0];
    m_controls.SetText(0, IDC3D_NUM_PCS, std::to_string(m_pModel->GetNumPCsUsed()));
    m_nNumPCs = m_pModel->GetNumPCsUsed();
}

// --- commands and checks ----------------------------------------------------------------------------

void CPred3DDlg::OnCommand(int32_t nPage, int32_t nId, int32_t nNotify)
{
    if (nNotify == SN_CLICKED) {
        if (nPage == 0 && nId == IDC3P_FIND) {
            // The command runs only after PerformAction has let it, and returns without passing
            // the click on to the base class.
            if (PerformAction() != 0)
                OnFind();
            return;
        }
        if (nPage == 0 && nId == IDC3P_VARIANCE) {
            if (PerformAction() != 0)
                OnVariance();
            return;
        }
        if (nPage == PAGE3D_YVARS && nId == IDC3P_INCLUDE_YREF) {
            OnIncludeYRef();
            return;
        }
    }
    CAna3DDlgs::OnCommand(nPage, nId, nNotify);
}

bool CPred3DDlg::IsSetAllowed(const CSet& set, int32_t /*nKey*/)
{
    return !set.IsEmpty() && !set.IsHidden();
}

// Only the sample page gets the base class's check. The variable pages answer 1 at once: Fits
// judges their sizes against the model, and the X keep-outs come from the model, not from the
// user.
int CPred3DDlg::CheckSetSelection(const CSet& set, CSet& keepOut, bool bHasEdit, int32_t nKey, bool bEditing)
{
    if (nKey == PAGE3D_SAMPLES)
        return CAna3DDlgs::CheckSetSelection(set, keepOut, bHasEdit, nKey, bEditing);
    return 1;
}

bool CPred3DDlg::CheckOk()
{
    // Clearing the name box means no model, even if one is still bound.
    if (m_controls.GetText(0, IDC3D_MODEL_NAME).empty())
        m_pModel.reset();
    if (!m_pModel) {
        Info(m_controls.GetText(0, IDC3D_MODEL_NAME).empty()
                 ? "No 3DModel selected."
                 : "The selected 3DModel name is not found or it has an illegal number of Pri-X or Sec-X "
                   "variables.");
        GotoDlgItem(IDC3D_MODEL_NAME);
        return false;
    }
    // Stops at the first page that fails, so the later pages are not checked in that round.
    bool bOk = CheckPageSet(PAGE3D_SECVARS, m_SecVarSet, m_setSecXKeepOut) &&
               CheckPageSet(PAGE3D_PRIVARS, m_PriVarSet, m_setPriXKeepOut) &&
               CheckPageSet(PAGE3D_SAMPLES, m_SamSet, m_SamKeepOut);
    if (bOk && m_bIncludeYRef) {
        // The Y page has no keep-out of its own, so an empty local set takes its place.
        CSet none;
        bOk = CheckPageSet(PAGE3D_YVARS, m_YVarSet, none);
    }
    if (bOk) {
        if (IntOf(m_controls.GetText(0, IDC3D_NUM_PCS)) < 1 || m_pModel->GetNumPCsUsed() < 1) {
            Info("At least one component must be used in the prediction.");
            // Using 5 components where 3 are suggested asks first, and No keeps the sheet open.
            // Staying at or below the suggestion asks nothing.
            bOk = false;
        } else if (m_pModel->GetNumPCsUsed() > m_pModel->GetSuggestedNumPCs() &&
                   SheetMessage(WithArgs("Are you sure you want to use more PCs than suggested for model %s?",
                                         {m_controls.GetText(0, IDC3D_MODEL_NAME)}),
                                plat::MB_YESNO | plat::MB_ICONEXCLAMATION) == plat::IDNO) {
            bOk = false;
        }
        // A notice only: it does not change bOk.
        if (bOk && m_pModel->GetNumUsedXVar() > m_pModel->GetNumUsedMainXVar())
            Info("The selected model contains interaction and/or square effects (i.e. is a non-linear "
                 "model).");
    }
    // The keep-out boxes are refreshed whether or not the checks passed.
    for (int32_t k : {PAGE3D_PRIVARS, PAGE3D_SECVARS, PAGE3D_YVARS, PAGE3D_SAMPLES})
        RefreshKeepOutEdit(k);
    return bOk;
}

void CPred3DDlg::OnOK()
{
    if (m_bIncludeYRef) {
        const CSet S = m_SamSet - m_SamKeepOut;
        const CSet* pAll = m_pRawYData ? m_pRawYData->FindSamSetByType(SET_ALLSAMS) : nullptr;
        // Every used sample must exist in the Y table. With samples 1 to 20 less number 5, 19 are
        // needed; a Y table of 18 samples shares only 17, so the sheet refuses. A missing Y table
        // or all-samples set refuses too.
        if (!pAll || CSet::Intersection(*pAll, S).GetSize() < S.GetSize()) {
            SheetMessage("Number of Samples in Y Variable Set does not match with sample set", plat::MB_OK);
            return;
        }
    }
    GotoDlgItem(SHEET_IDOK);
    // The focus was just put on OK, so finding it elsewhere after PerformAction means the click
    // must not go through.
    if (PerformAction() <= 0 || GetFocusPage() != 0 || GetFocusId() != SHEET_IDOK)
        return;
    if (!CheckOk())
        return;
    auto pRes = std::make_unique<CRes3DPredData>();
    pRes->Initialize();
    pRes->SetIncludeYRef(m_bIncludeYRef);
    pRes->SetNumPredPCs(IntOf(m_controls.GetText(0, IDC3D_NUM_PCS)));
    // The result gets its own copy, including the component count set on the bound model, so
    // CheckOk has to pass before this.
    pRes->GetModelUsed() = *m_pModel;
    StoreDefaultSets();
    SetCalculator(std::move(pRes));
    // Rewrites the keep-out relative to the sample set. Code that subtracts it from m_SamSet, like
    // the Y test at the top, has to run earlier; SaveContext and the base OnOK come after the
    // conversion.
    m_SamKeepOut = m_SamSet.MembersToIndices(m_SamKeepOut);
    SaveContext();
    CAna3DDlgs::OnOK();
}

void Register3DPredictionSheet()
{
    // The factory hands over only the X table; the Y table, recalculation flag and start page take
    // the constructor's defaults.
    Set3DPredictionSheetFactory(
        [](CRaw3DData& t) -> std::unique_ptr<CAna3DDlgs> { return std::make_unique<CPred3DDlg>(&t); });
}
