/*
 * Runs the set-up sheet that predicts from a stored PLS or PCR model, from choosing the sets to
 * filling a CResPredictionCalc. The X, sample and optional Y-reference sets come from the pages,
 * and their sizes, held in m_nNumXVars and m_nNumYVars, decide through Fits whether a model file
 * may be used. Every change of a variable set, of the Y-reference tick or of the model name goes
 * through SetModel, which reloads the file and replaces m_pModel, the component number and the
 * keep-out shown. The counts must therefore be current before SetModel is called. OnOK performs
 * pending edits, runs CheckAll, settles the pretreatment and hands the calculator over before the
 * choices are saved.
 */
#include "setup/PredDlg.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "base/PathParts.h"
#include "calc/ModelCalc.h"
#include "editing/StdEditorDoc.h"
#include "eventlog/ScatterEvents.h"
#include "filedlg/DlgRules.h"
#include "options/EditChecks.h"
#include "platform/UserHooks.h"
#include "setup/AnalysisTasks.h"
#include "setup/PretreatRun.h"
#include "setup/SelectDlg.h"
#include "setup/SheetStrings.h"
#include "setup/VarianceDlg.h"
#include "store/Directory.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <system_error>

namespace {

SPredDialogs& TheDialogs()
{
    // Built on first use and shared by all sheets, so the dialogs may be installed before any
    // sheet exists.
    static SPredDialogs d;
    return d;
}

// Only the first match is replaced, so repeated calls fill equal placeholders from left to right:
// "%i and %i" with 12 and then 3 becomes "12 and 3". Text without the placeholder comes back
// unchanged.
std::string ReplaceFirst(std::string s, const std::string& what, const std::string& with)
{
    const size_t p = s.find(what);
    if (p != std::string::npos)
        s.replace(p, what.size(), with);
    return s;
}

int Inform(const std::string& s)
{
    return SheetMessage(s, plat::MB_OK | plat::MB_ICONINFORMATION);
}

/// The number an edit holds (0 when it holds none).
int32_t NumberOf(const std::string& s)
{
    int64_t n = 0;
    // The range is tested before the cast, so "3000000000" gives 0 instead of a wrapped number.
    return opt::ParseLong(s, &n) && n >= INT32_MIN && n <= INT32_MAX ? static_cast<int32_t>(n) : 0;
}

bool IsRegularFile(const std::string& s)
{
    // The error_code overload makes an unreadable or malformed path answer false instead of
    // throwing.
    std::error_code ec;
    return !s.empty() && std::filesystem::is_regular_file(s, ec);
}

} // namespace

void CPredDlg::SetDialogs(SPredDialogs d)
{
    TheDialogs() = std::move(d);
}

const SPredDialogs& CPredDlg::Dialogs()
{
    return TheDialogs();
}

CPredDlg::CPredDlg(CRawData* pRawData, bool bRecalculate, int32_t /*nVariant*/, int32_t nSelectPage)
    : CModelSheet(pRawData, "Prediction", bRecalculate, nSelectPage)
{
    SetMethod(0);
    SetMainTemplate(10010);
    AddPage(10103, PAGE_SAMPLES, "Samples");
    AddPage(10108, PAGE_XVARS, "X-variables");
    AddPage(10105, PAGE_YVARS, "Y-reference");
    AddPage(16052, PAGE_PRETREATVARS, "Pretreat Vars");
    EnsureContextSections(DIR_DIALOG_PREDICTION);
}

CPredDlg::~CPredDlg() = default;

void CPredDlg::SetModel(const std::vector<CModel>& models)
{
    // Needs exactly one model and a sheet opened for recalculation; otherwise m_RecalcModel stays
    // as it was.
    if (!VCHECK_EXPR(models.size() == 1, "ArModelArray.GetSize() == 1", "CPredDlg::SetModel 1") ||
        !VCHECK_EXPR(m_bRecalculate, "m_bRecalculate", "CPredDlg::SetModel 2"))
        return;
    m_RecalcModel = models[0];
    // The size is set explicitly next to each copy of a CModel here, so it holds whatever the
    // assignment itself carries over.
    m_RecalcModel.m_nModelSize = models[0].m_nModelSize;
}

// --- initialisation ------------------------------------------------------------------------------

bool CPredDlg::OnInitDialog()
{
    CAnaDlgs::OnInitDialog();
    for (int32_t id : std::initializer_list<int32_t>{
             IDC_MODEL_NAME_LABEL, IDC_MODEL_NAME, IDC_FIND_MODEL, IDC_NUM_PCS_LABEL, IDC_NUM_PCS,
             IDC_ISSUE_WARNINGS, IDC_WARNING_LIMITS, IDC_PICTURE, IDC_VARIANCE, IDC_PRETREAT,
             IDC_NUM_PRETREAT_LABEL, IDC_NUM_PRETREAT, IDC_NUM_PRETREAT_VARS_LABEL, IDC_NUM_PRETREAT_VARS})
        m_controls.Create(0, id);
    for (int32_t id : std::initializer_list<int32_t>{IDC_NUM_PCS, IDC_PICTURE, IDC_VARIANCE, IDC_PRETREAT,
                                                     IDC_NUM_PRETREAT, IDC_NUM_PRETREAT_VARS})
        m_controls.Enable(0, id, false);
    for (int32_t id :
         std::initializer_list<int32_t>{IDC_PICTURE, IDC_NUM_PRETREAT_VARS_LABEL, IDC_NUM_PRETREAT_VARS})
        m_controls.Show(0, id, false);
    // Comes after the controls exist, because it ticks the warnings box, and before the Y page is
    // loaded, because OnInitPage shows m_bIncludeYRef.
    LoadContext();
    SetHelpId(10010);
    IsContextFromOtherFile(DIR_DIALOG_PREDICTION);
    m_controls.SetRange(0, IDC_NUM_PCS, 1, 99);
    m_controls.SetRange(0, IDC_NUM_PRETREAT, 1, 1000000);
    m_controls.SetRange(0, IDC_NUM_PRETREAT_VARS, 1, 1000000);
    // The variable pages are loaded before the model is set below: OnInitPage takes the set sizes
    // that Fits compares with the model.
    LoadPage(PAGE_XVARS);
    LoadPage(PAGE_YVARS);
    LoadPage(PAGE_PRETREATVARS);
    SetActivePage(PAGE_SAMPLES);
    m_controls.SetText(0, IDC_NUM_PRETREAT_VARS, "");
    // A recalculated model is read again from its file, its name serving as the path, and keeps
    // the number of components used in the result. A new prediction starts from the remembered
    // path, and -1 leaves the number to the model.
    const bool bOk = m_bRecalculate ? SetModel(m_RecalcModel.GetName(), true, m_RecalcModel.GetNumPCsUsed())
                                    : SetModel(m_sModelPath, true, -1);
    if (bOk)
        EnablePretreatVarPage(!m_pModel->GetSelTransSet().IsEmpty());
    EnableModelControls();
    GotoPageControl(IDC_SET_COMBO, GetActivePageId());
    return false;
}

void CPredDlg::LoadContext()
{
    CDirectory& defs = GetDataDefsDir();
    // A new prediction takes the last model path from the run-time context and starts with
    // warnings on. A recalculation gets its model from m_RecalcModel, so only the warnings choice
    // is read, and that counts as on when nothing is stored.
    if (!m_bRecalculate) {
        std::string s;
        if (CDirectory* pRun = GetRunTimeContextDir();
            pRun && pRun->GetDirItemStr(DIR_DIALOG_PREDICTION, "sModelName", s))
            m_sModelPath = s;
        else
            m_sModelPath.clear();
        m_controls.SetCheck(0, IDC_ISSUE_WARNINGS, 1);
    } else {
        int32_t n = 1;
        if (!defs.GetDirItemInt(DIR_DIALOG_ANALYSIS, "bWarnings", n))
            n = 1;
        m_controls.SetCheck(0, IDC_ISSUE_WARNINGS, n != 0 ? 1 : 0);
    }
    int32_t nYRef = 0;
    // A missing entry means no Y-reference.
    m_bIncludeYRef = defs.GetDirItemInt(DIR_DIALOG_ANALYSIS, "bIncludeYRef", nYRef) && nYRef != 0;
}

void CPredDlg::SaveContext()
{
    if (CDirectory* pRun = GetRunTimeContextDir()) {
        if (!pRun->DirectoryExists(DIR_DIALOG_PREDICTION))
            pRun->CreateDirectory(DIR_DIALOG_PREDICTION);
        // The key holds the full path, not the display name. Without a model an empty string
        // overwrites the old path, so the next sheet does not bring it back.
        pRun->SetDirItemStr(DIR_DIALOG_PREDICTION, "sModelName", m_pModel ? m_sModelPath : std::string());
        pRun->SetDirItemStr(DIR_DIALOG_PREDICTION, "sFileName", m_pRawData->GetFileName());
    }
    CDirectory& defs = GetDataDefsDir();
    if (!defs.DirectoryExists(DIR_DIALOG_ANALYSIS))
        defs.CreateDirectory(DIR_DIALOG_ANALYSIS);
    defs.SetDirItemInt(DIR_DIALOG_ANALYSIS, "bIncludeYRef", m_bIncludeYRef ? 1 : 0);
    // LoadContext reads this entry back only for a recalculation.
    defs.SetDirItemInt(DIR_DIALOG_ANALYSIS, "bWarnings",
                       m_controls.GetCheck(0, IDC_ISSUE_WARNINGS) != 0 ? 1 : 0);
}

void CPredDlg::OnInitPage(int32_t nKey)
{
    CModelSheet::OnInitPage(nKey);
    if (nKey == PAGE_XVARS || nKey == PAGE_YVARS) {
        // The model decides what is kept out of the variables.
        for (int32_t id : std::initializer_list<int32_t>{IDC_KEEPOUT_EDIT, IDC_SELECT_KEEPOUT}) {
            m_controls.Enable(nKey, id, false);
            m_controls.Show(nKey, id, false);
        }
        m_controls.Create(nKey, IDC_SET_LABEL);
    }
    if (nKey == PAGE_XVARS) {
        m_controls.Create(nKey, IDC_MODEL_KEEPOUT);
        m_controls.Enable(nKey, IDC_MODEL_KEEPOUT, false);
        // The text is kept in m_sShownKeepOut as well, so the page shows the model's current
        // keep-out when it is set up.
        m_controls.SetText(nKey, IDC_MODEL_KEEPOUT, m_sShownKeepOut);
        m_nNumXVars = m_XSet.GetSize();
    } else if (nKey == PAGE_YVARS) {
        m_controls.Create(nKey, IDC_INCLUDE_YREF);
        m_controls.SetCheck(nKey, IDC_INCLUDE_YREF, m_bIncludeYRef ? 1 : 0);
        // Run once by hand so that the set controls, the Y count and the model check agree with
        // the initial tick.
        OnIncludeYRef();
    }
}

bool CPredDlg::IsSetAllowed(const CSet& set, int32_t nKey)
{
    // On the variable pages a set with interaction or square terms is refused unless it is of one
    // of the three general types. Empty and hidden sets are refused on all pages.
    if ((nKey == PAGE_XVARS || nKey == PAGE_YVARS) && set.HasIntSquTerms() && set.GetSetType() != SET_ANY &&
        set.GetSetType() != SET_ANYVARS && set.GetSetType() != SET_ANYSAMS)
        return false;
    return !set.IsEmpty() && !set.IsHidden();
}

int CPredDlg::ValidateKeepOut(const CSet& set, CSet& keptOut, int32_t nKey, bool bEditing)
{
    // Only samples have a keep-out the user can edit; for the other pages the answer is 1, which
    // means accepted.
    if (nKey == PAGE_SAMPLES)
        return CAnaDlgs::ValidateKeepOut(set, keptOut, nKey, bEditing);
    return 1;
}

void CPredDlg::OnSetChanged(int32_t nKey)
{
    CModelSheet::OnSetChanged(nKey);
    if (nKey != PAGE_XVARS && nKey != PAGE_YVARS)
        return;
    // The table's own kept-out variables do not take part: the model decides.
    m_KeptOutXSet = CSet();
    m_KeptOutYSet = CSet();
    if (nKey == PAGE_XVARS)
        m_nNumXVars = m_XSet.GetSize();
    else
        m_nNumYVars = m_bIncludeYRef ? m_YSet.GetSize() : 0;
    // The model is checked again against the new counts. A failure drops m_pModel but leaves
    // m_sModelPath and m_nNumPCs alone, so going from 10 X-variables to 8 loses a 10-variable
    // model and going back to 10 restores it with the same number of components.
    const bool bModel = SetModel(m_sModelPath, true, m_nNumPCs);
    if (!bModel)
        m_controls.SetText(0, IDC_MODEL_NAME, "");
    EnablePretreatVarPage(bModel && !m_pModel->GetSelTransSet().IsEmpty());
    EnableModelControls();
}

void CPredDlg::EnableModelControls()
{
    // A model can be looked for only when there is something to compare it with: a non-empty X set
    // and, if the reference is included, a non-empty Y set.
    const bool b = m_nNumXVars > 0 && (!m_bIncludeYRef || m_nNumYVars > 0);
    for (int32_t id : std::initializer_list<int32_t>{IDC_MODEL_NAME_LABEL, IDC_MODEL_NAME, IDC_FIND_MODEL,
                                                     IDC_NUM_PCS_LABEL, IDC_NUM_PRETREAT_LABEL})
        m_controls.Enable(0, id, b);
}

void CPredDlg::OnIncludeYRef()
{
    m_bIncludeYRef = m_controls.GetCheck(PAGE_YVARS, IDC_INCLUDE_YREF) != 0;
    for (int32_t id : std::initializer_list<int32_t>{IDC_SET_COMBO, IDC_SET_LABEL})
        m_controls.Enable(PAGE_YVARS, id, m_bIncludeYRef);
    m_KeptOutYSet = CSet();
    // A count of 0 stands for no Y-reference, and Fits then leaves the Y-variables out of the
    // comparison.
    m_nNumYVars = m_bIncludeYRef ? m_YSet.GetSize() : 0;
    if (!SetModel(m_sModelPath, true, m_nNumPCs))
        m_controls.SetText(0, IDC_MODEL_NAME, "");
    EnableModelControls();
}

CSet CPredDlg::GetYSet() const
{
    return m_bIncludeYRef ? m_YSet : m_KeepOutYVarSet;
}

// --- the model ---------------------------------------------------------------------------------

bool CPredDlg::Fits(const CModel& m, bool bTyped) const
{
    // Only counts are compared, not which variables they are. A model with 100 main X-variables of
    // which 90 are used fits a set of 90 or of 100; SetModel then decides whether the model's
    // keep-out applies.
    const bool bX = m.GetNumUsedMainXVar() == m_nNumXVars || m.GetNumMainXVar() == m_nNumXVars;
    // For a name looked up in the folder the Y count alone decides; for a file already chosen, a
    // Y-reference that is switched off also lifts the test.
    const bool bY = bTyped ? (m_nNumYVars <= 0 || m.GetNumUsedYVar() == m_nNumYVars)
                           : (!m_bIncludeYRef || m_nNumYVars <= 0 || m.GetNumUsedYVar() == m_nNumYVars);
    // A model without components cannot predict.
    return bX && bY && m.GetNumPCs() > 0;
}

int32_t CPredDlg::NumPretreatments() const
{
    // Read from the control and not from the model, so IDC_NUM_PRETREAT must be written before
    // this is asked. An empty field counts as 0.
    return NumberOf(m_controls.GetText(0, IDC_NUM_PRETREAT));
}

bool CPredDlg::SetModel(const std::string& sModelName, bool bHasPath, int32_t nNumPCs)
{
    // The old model goes first, so any failure below leaves the sheet without a model rather than
    // with one that no longer matches the sets.
    m_pModel.reset();
    std::unique_ptr<CModel> pModel;
    std::string sPath;
    if (!sModelName.empty()) {
        // Typed text that names an existing file is used as a path; other text is looked up in
        // m_sModelFolder under the first three model kinds.
        if (bHasPath || IsRegularFile(sModelName)) {
            sPath = sModelName;
        } else {
            SModelCandidates found;
            const auto fits = [this](const CModel& m) { return Fits(m, true); };
            for (size_t k = 0; k < 3; ++k) {
                const SModelKind& kind = ModelKinds()[k];
                TryModelFile(sModelName, m_sModelFolder, kind.sKind, kind.sExt, fits, found);
            }
            // A single candidate is taken without asking and several are offered for choice. With
            // none, or when the choice is cancelled, sPath stays empty and no model is loaded.
            if (found.paths.size() == 1) {
                sPath = found.paths[0];
            } else if (found.paths.size() > 1) {
                int32_t nSel = 0;
                const auto& choose = Dialogs().chooseModel;
                const int nAnswer =
                    choose ? choose(found.lines, nSel) : CSelectDlg(&found.lines, &nSel).DoModal();
                // The index comes from a dialog, so it is checked before it is used on the paths.
                if (nAnswer == plat::IDOK && nSel >= 0 && nSel < static_cast<int32_t>(found.paths.size()))
                    sPath = found.paths[static_cast<size_t>(nSel)];
            }
        }
        if (!sPath.empty()) {
            pModel = std::make_unique<CModel>();
            if (!ReadModelFile(sPath, *pModel) || !Fits(*pModel, false))
                pModel.reset();
            else
                m_controls.SetModified(0, IDC_MODEL_NAME, false);
        }
    }
    if (pModel) {
        // A requested number is taken if the model has that many components. Otherwise, as with
        // -1, the model's own number stays, unless it is below 1: with 0 used and 3 suggested the
        // result is 3, and with 0 suggested it is 1.
        if (nNumPCs >= 0 && nNumPCs <= pModel->GetNumPCs())
            pModel->SetNumPCsUsed(nNumPCs);
        else if (pModel->GetNumPCsUsed() < 1)
            pModel->SetNumPCsUsed(std::max(pModel->GetSuggestedNumPCs(), 1));
        m_controls.SetText(0, IDC_NUM_PCS, std::to_string(pModel->GetNumPCsUsed()));
        m_nNumPCs = pModel->GetNumPCsUsed();
        m_controls.SetRange(0, IDC_NUM_PCS, 1, pModel->GetNumPCs());
        m_sModelPath = sPath;
        m_sModelName = ModelDisplayName(sPath);
        std::string sFolder = sPath;
        // A bare file name has no folder part and leaves the lookup folder as it was.
        if (sFolder.find('/') != std::string::npos && ExtractPathParts(sFolder, true, false, false))
            m_sModelFolder = sFolder;
        // The model carries its path as its name, the form in which OnInitDialog expects the model
        // of a recalculation.
        pModel->SetName(sPath);
        m_controls.SetText(0, IDC_MODEL_NAME, m_sModelName);
        // If the set has just as many variables as the model used, there is nothing left to keep
        // out. Otherwise the set matches the model's full count and the model's keep-out is
        // imposed on it.
        if (pModel->GetNumUsedMainXVar() == m_nNumXVars)
            m_KeepOutXVarSet = CSet();
        else
            m_KeepOutXVarSet = pModel->GetKeepOutMainXVarSet();
        m_pModel = std::move(pModel);
    } else if (!sModelName.empty()) {
        m_sModelName.clear();
    } else if (!bHasPath) {
        // An emptied name field is no longer marked as modified, so ValidateExtraEdit lets the
        // next pass through and CheckAll reports the missing model. A name that failed is not
        // unmarked here.
        m_controls.SetModified(0, IDC_MODEL_NAME, false);
    }
    const bool bModel = m_pModel != nullptr;
    for (int32_t id : std::initializer_list<int32_t>{IDC_VARIANCE, IDC_PRETREAT, IDC_NUM_PCS})
        m_controls.Enable(0, id, bModel);
    m_controls.Show(0, IDC_PICTURE, bModel);
    // The picture draws the explained variance of the file its text names.
    m_controls.SetText(0, IDC_PICTURE, bModel ? m_sModelPath : std::string());
    if (bModel) {
        m_controls.SetText(0, IDC_NUM_PRETREAT, std::to_string(m_pModel->GetSelTransSet().GetSize()));
        // NumPretreatments reads the field written just above, so these two steps must keep their
        // order.
        m_controls.SetText(0, IDC_NUM_PRETREAT_VARS,
                           NumPretreatments() != 0 ? std::to_string(m_pModel->GetNumInputVars())
                                                   : std::string());
    } else {
        if (m_controls.Exists(PAGE_XVARS, IDC_MODEL_KEEPOUT))
            m_controls.SetText(0, IDC_NUM_PCS, "");
        m_controls.SetText(0, IDC_NUM_PRETREAT, "");
        m_KeepOutXVarSet = CSet();
    }
    if (m_controls.Exists(PAGE_XVARS, IDC_MODEL_KEEPOUT)) {
        // Compared with the text last shown (the control's own text may be cut).
        const std::string sText = m_KeepOutXVarSet.GetIntervalString(-1);
        // SetModel runs at each change of a set, so the message appears only when a non-empty
        // keep-out differs from the one last shown.
        if (!m_KeepOutXVarSet.IsEmpty() && !EqualNoCase(sText, m_sShownKeepOut))
            Inform(GetStr(10128));
        m_sShownKeepOut = sText;
        m_controls.SetText(PAGE_XVARS, IDC_MODEL_KEEPOUT, sText);
    }
    // Must follow the general enabling above, which it overrides: for this model size the
    // component number is fixed at the model's full count and cannot be edited. OnOK reads it back
    // from the field.
    if (bModel && m_pModel->m_nModelSize == MS_MICRO) {
        m_controls.Enable(0, IDC_NUM_PCS, false);
        m_controls.SetText(0, IDC_NUM_PCS, std::to_string(m_pModel->GetNumPCs()));
    }
    return bModel;
}

bool CPredDlg::ValidateExtraEdit()
{
    if (!m_controls.IsModified(0, IDC_MODEL_NAME))
        return true;
    // With -1 a newly typed model starts with its own number of components, not with the number
    // chosen for the previous one.
    const bool b = SetModel(m_controls.GetText(0, IDC_MODEL_NAME), false, -1);
    if (b)
        EnablePretreatVarPage(!m_pModel->GetSelTransSet().IsEmpty());
    else
        GotoDlgItem(IDC_MODEL_NAME);
    return b;
}

bool CPredDlg::ValidateNumPCs()
{
    // Without a model there is no upper limit to check against; CheckAll reports the missing
    // model.
    if (!m_pModel)
        return true;
    m_controls.SetRange(0, IDC_NUM_PCS, 1, m_pModel->GetNumPCs());
    int64_t n = 0;
    if (!opt::CheckLongField(m_controls.GetText(0, IDC_NUM_PCS), 1, m_pModel->GetNumPCs(), &n)) {
        GotoDlgItem(IDC_NUM_PCS);
        return false;
    }
    m_pModel->SetNumPCsUsed(static_cast<int32_t>(n));
    // Kept outside the model too, because SetModel builds a new CModel when a set changes and is
    // given this number again.
    m_nNumPCs = static_cast<int32_t>(n);
    return true;
}

// --- commands ------------------------------------------------------------------------------------

void CPredDlg::OnCommand(int32_t nPage, int32_t nId, int32_t nNotify)
{
    if (nPage == 0 && (nId == IDC_MODEL_NAME || nId == IDC_NUM_PCS) && nNotify == SN_CHANGE) {
        // Typing only marks the field and requests an action. The name is loaded in
        // ValidateExtraEdit, so a half-typed name does not drop the model.
        m_controls.SetModified(0, nId, true);
        RequestAction(0, nId);
        return;
    }
    if (nPage == 0 && nNotify == SN_SETFOCUS) {
        OnFocus(nPage, nId);
        return;
    }
    if (nNotify == SN_CLICKED) {
        if (nPage == PAGE_YVARS && nId == IDC_INCLUDE_YREF) {
            OnIncludeYRef();
            return;
        }
        if (nPage == 0) {
            switch (nId) {
            case IDC_FIND_MODEL:
                // Edits still pending are dealt with first, since they may change the sets or the
                // model; the search opens whatever the result.
                PerformAction();
                OnFindModel();
                return;
            case IDC_WARNING_LIMITS:
                OnWarningLimits();
                return;
            default:
                break;
            }
        }
    }
    CModelSheet::OnCommand(nPage, nId, nNotify);
}

void CPredDlg::OnFindModel()
{
    m_nNumXVars = m_XSet.GetSize();
    // The title states the size of the Y set even when the reference is off, so the count is set
    // here for the moment. Both ways out of the dialog put it back to 0 in that case, as Fits and
    // EnableModelControls expect.
    m_nNumYVars = m_YSet.GetSize();
    std::string sTitle = m_bIncludeYRef ? GetStr(10120) : GetStr(10121);
    sTitle = ReplaceFirst(sTitle, "%i", std::to_string(m_nNumXVars));
    sTitle = ReplaceFirst(sTitle, "%i", std::to_string(m_nNumYVars));
    const auto& find = Dialogs().findModel;
    SModelPrefs prefs;
    prefs.nMode = MODEL_PRED;
    prefs.nNumXVar = m_nNumXVars;
    prefs.nNumYVar = m_bIncludeYRef ? m_nNumYVars : 0;
    std::string sPath;
    if (!find || find(sTitle, m_sModelFolder, prefs, sPath) != plat::IDOK || sPath.empty()) {
        m_nNumYVars = m_bIncludeYRef ? m_YSet.GetSize() : 0;
        return;
    }
    m_nNumYVars = m_bIncludeYRef ? m_YSet.GetSize() : 0;
    const int32_t nCode = ModelFileTypeCode(sPath);
    // A file of another type is refused before SetModel is called, so the current model survives.
    // A file of the right type that does not fit does cost the current model.
    if (nCode != FTC_RES_PLS1 && nCode != FTC_RES_PLS2 && nCode != FTC_RES_PCR) {
        Inform(ReplaceFirst(GetStr(10116), "%s", sPath));
        return;
    }
    if (SetModel(sPath, true, -1))
        EnablePretreatVarPage(!m_pModel->GetSelTransSet().IsEmpty());
    else
        Inform(GetStr(10029));
}

void CPredDlg::OnVariance()
{
    if (!m_pModel)
        return;
    std::vector<CModel> models(1);
    // The dialog works on a copy, so cancelling, or closing it without a change, leaves the
    // sheet's model untouched.
    models[0] = *m_pModel;
    std::vector<int32_t> changed(1, 0);
    CVarianceDlg dlg(&models, &changed, 0);
    dlg.m_nAnalysisKind = ANALYSIS_KIND_PREDICTION;
    if (dlg.DoModal() != plat::IDOK || changed[0] == 0)
        return;
    // The whole model is overwritten below, so its size is saved and put back afterwards.
    const int32_t nSize = m_pModel->m_nModelSize;
    *m_pModel = models[0];
    m_pModel->m_nModelSize = nSize;
    m_controls.SetText(0, IDC_NUM_PCS, std::to_string(m_pModel->GetNumPCsUsed()));
    // Remembered so that the next reload after a change of sets keeps the number chosen in the
    // plot.
    m_nNumPCs = m_pModel->GetNumPCsUsed();
}

void CPredDlg::OnPretreat()
{
    if (!m_pModel)
        return;
    try {
        bool bSelChanged = false;
        if (!ChooseModelTransformations(*m_pModel, m_sModelPath, bSelChanged))
            return;
        if (bSelChanged) {
            m_controls.SetText(0, IDC_NUM_PRETREAT, std::to_string(m_pModel->GetSelTransSet().GetSize()));
            // Another choice of transformations can change which variables the model keeps out, so
            // the set and its text are refreshed together. Updating m_sShownKeepOut also stops
            // SetModel from announcing the same keep-out later.
            m_KeepOutXVarSet = m_pModel->GetKeepOutMainXVarSet();
            EnablePretreatVarPage(!m_pModel->GetSelTransSet().IsEmpty());
            m_sShownKeepOut = m_KeepOutXVarSet.GetIntervalString(-1);
            m_controls.SetText(PAGE_XVARS, IDC_MODEL_KEEPOUT, m_sShownKeepOut);
        }
        m_controls.SetText(0, IDC_NUM_PRETREAT_VARS,
                           NumPretreatments() != 0 ? std::to_string(m_pModel->GetNumInputVars())
                                                   : std::string());
    } catch (const CInternErrException&) {
        // Internal errors pass on to the caller; other failures are reported here and the sheet
        // stays open.
        throw;
    } catch (...) {
        ReportCaughtException("Unable to display Log", std::current_exception());
    }
}

void CPredDlg::OnWarningLimits()
{
    // Does nothing when no such dialog has been installed.
    if (const auto& f = Dialogs().warningLimits)
        f(0x2121u, m_WarnLimits);
}

// --- checks and OK ---------------------------------------------------------------------------------

int CPredDlg::CheckAll()
{
    if (!m_pModel) {
        // An empty name and a name that gave no model get different messages.
        Inform(GetStr(m_controls.GetText(0, IDC_MODEL_NAME).empty() ? 10028 : 10029));
        GotoDlgItem(IDC_MODEL_NAME);
        return 0;
    }
    int r = 1;
    // The first failing check ends the chain, so at most one of these complaints is shown. The
    // variable sets are checked with an empty keep-out because the model decides theirs.
    if (!CheckSetSelection(PAGE_XVARS, m_XSet, CSet()) ||
        !CheckSetSelection(PAGE_SAMPLES, m_SamSet, m_KeptOutSamSet) ||
        (m_bIncludeYRef && !CheckSetSelection(PAGE_YVARS, m_YSet, CSet()))) {
        r = 0;
    } else if (m_bIncludeYRef && !CSet::Intersection(m_YSet, m_XSet).IsEmpty()) {
        Inform(GetStr(10034));
        r = 0;
    } else if (NumberOf(m_controls.GetText(0, IDC_NUM_PCS)) <= 0 || m_pModel->GetNumPCsUsed() <= 0) {
        Inform(GetStr(10101));
        r = 0;
    } else if (m_pModel->GetSuggestedNumPCs() < m_pModel->GetNumPCsUsed() &&
               SheetMessage(ReplaceFirst(GetStr(10115), "%s", m_sModelName),
                            plat::MB_YESNO | plat::MB_ICONWARNING) != plat::IDYES) {
        r = 0;
    }
    // This only informs: the model left out some of its X-variables, and the prediction goes on.
    if (r == 1 && m_pModel->GetNumUsedMainXVar() < m_pModel->GetNumUsedXVar())
        Inform(GetStr(10140));
    ShowKeepOut(PAGE_SAMPLES);
    return r;
}

void CPredDlg::OnOK()
{
    const CSet pretreatVars = GetPretreatVarSet();
    // The pretreatment needs as many variables as the model was given: with 700 input variables in
    // the model and 690 selected, the sheet stays open.
    if (m_pModel && NumPretreatments() != 0 && pretreatVars.GetSize() != m_pModel->GetNumInputVars()) {
        SheetMessage("Number of variables selected in Pretreatvar page\nshould be equal to number of "
                     "pretreatment variables in Model",
                     plat::MB_OK);
        return;
    }
    GotoDlgItem(SHEET_IDOK);
    // Pending edits are validated before CheckAll, so that it judges the model and component
    // number as last typed; 0 means one was refused.
    if (PerformAction() == 0)
        return;
    if (CheckAll() != 1)
        return;
    auto pCalc = std::make_unique<CResPredictionCalc>();
    pCalc->Initialize();
    pCalc->SetIncludeYRef(m_controls.GetCheck(PAGE_YVARS, IDC_INCLUDE_YREF) != 0);
    // A copy, so that dropping transformations or setting the component number below changes the
    // calculator's model and not the sheet's.
    CModel used = *m_pModel;
    used.m_nModelSize = m_pModel->m_nModelSize;
    if (NumPretreatments() != 0) {
        const pretreatrun::EGo go =
            pretreatrun::CheckPretreatRun(*this, *m_pModel, CSet(), pretreatVars, "Prediction");
        if (go == pretreatrun::EGo::Stop)
            return;
        // The prediction goes on without the scatter corrections it cannot read.
        if (go == pretreatrun::EGo::GoWithoutMissingModels)
            used.SetSelTransSet(UsableSelection(used));
        pretreatrun::SetPretreatInput(*pCalc, *this, pretreatVars);
    } else {
        // Without transformations the calculator gets no pretreatment input and has to be told to
        // skip that step.
        pCalc->SetSkipPretreatment(true);
    }
    if (used.m_nModelSize == MS_MICRO)
        used.SetNumPCsUsed(NumberOf(m_controls.GetText(0, IDC_NUM_PCS)));
    pCalc->GetModelUsed() = used;
    pCalc->GetModelUsed().m_nModelSize = used.m_nModelSize;
    ApplyRawDataChoices();
    SetWarningLimit(*pCalc);
    SetPropertyLists();
    // Ownership moves to the sheet here and pCalc is null afterwards, so everything the calculator
    // needs must be set above.
    SetCalculator(std::move(pCalc));
    // Converted only now, because CheckAll and ShowKeepOut work with the kept-out samples as
    // members of the set.
    m_KeptOutSamSet = m_SamSet.MembersToIndices(m_KeptOutSamSet);
    SaveContext();
    FinishOk();
}

// --- the Task command ------------------------------------------------------------------------------

void RegisterPredictionSheet()
{
    // Each call makes a new sheet on the given table, never one for recalculation, and the caller
    // owns it.
    SetPredictionSheetFactory(
        [](CRawData& t) -> std::unique_ptr<CAnaDlgs> { return std::make_unique<CPredDlg>(&t, false, 0, 0); });
}
