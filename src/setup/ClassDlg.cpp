/*
 * Runs the classification sheet: the user picks samples and X variables, gathers PCA, PLS or PCR
 * models that fit them, and OK turns the choice into a classification calculator. Centred and
 * uncentred models live in two separate lists, and a check box decides which one is shown, checked
 * and calculated. The number of X variables ties the parts together: a change in it empties both
 * lists, and AddModel refuses models that do not fit it. The first model of the shown list leads,
 * giving the kept-out X variables and being the one the others are compared with. OnOK needs the
 * pending field check and CheckAll to pass before it builds anything.
 */
#include "setup/ClassDlg.h"

#include "appcore/RecentFileList.h"
#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Format.h"
#include "calc/ModelCalc.h"
#include "editing/EditorCmdRules.h"
#include "editing/StdEditorDoc.h"
#include "filedlg/DlgRules.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"
#include "setup/AnalysisTasks.h"
#include "setup/PretreatRun.h"
#include "setup/SheetStrings.h"
#include "setup/VarianceDlg.h"
#include "store/Directory.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>

namespace {

// One set of dialog hooks shared by all sheets, made on first use. SetDialogs replaces the whole
// set, so hooks left empty in the new one are gone.
SClassDialogs& TheDialogs()
{
    static SClassDialogs d;
    return d;
}

// Asks with an error code, so a path that cannot be examined counts as no file instead of
// throwing.
bool IsRegularFile(const std::string& s)
{
    std::error_code ec;
    return !s.empty() && std::filesystem::is_regular_file(s, ec);
}

// AddModel lets in just these types. A type added here needs a text in MethodText too, or its
// method column stays blank.
bool IsClassModelType(int32_t n)
{
    return n == FTC_RES_PCA || n == FTC_RES_PLS1 || n == FTC_RES_PLS2 || n == FTC_RES_PCR;
}

const char* MethodText(int32_t nFileTypeCode)
{
    switch (nFileTypeCode) {
    case FTC_RES_PCA:
        return "PCA";
    case FTC_RES_PLS1:
        return "PLS1";
    case FTC_RES_PLS2:
        return "PLS2";
    case FTC_RES_PCR:
        return "PCR";
    default:
        return "";
    }
}

/// Replaces the first "%s" or "%i" by the text.
std::string Fill(std::string s, const std::string& sWith)
{
    // Looks for "%s" in the whole text before trying "%i", and fills one place per call. A text
    // with two numbers therefore needs two nested calls, the inner one filling the first.
    for (const char* p : {"%s", "%i"}) {
        const size_t n = s.find(p);
        if (n != std::string::npos) {
            s.replace(n, 2, sWith);
            return s;
        }
    }
    return s;
}

void Inform(const std::string& s)
{
    SheetMessage(s, plat::MB_OK | plat::MB_ICONINFORMATION);
}

bool ReadInt(const std::string& s, int32_t& n)
{
    return ReadWholeNumber32(s, n);
}

} // namespace

void CClassDlg::SetDialogs(SClassDialogs d)
{
    TheDialogs() = std::move(d);
}

const SClassDialogs& CClassDlg::Dialogs()
{
    return TheDialogs();
}

// The variant argument is ignored. The pages are only registered here; controls and models come in
// OnInitDialog.
CClassDlg::CClassDlg(CRawData* pRawData, bool bRecalculate, int32_t /*nVariant*/, int32_t nSelectPage)
    : CModelSheet(pRawData, "Classification", bRecalculate, nSelectPage)
{
    SetMainTemplate(10011);
    AddPage(10103, PAGE_SAMPLES, "Samples");
    AddPage(10108, PAGE_XVARS, "X-variables");
    AddPage(16052, PAGE_PRETREATVARS, "Pretreat Vars");
    EnsureContextSections(DIR_DIALOG_CLASSIFICATION);
}

CClassDlg::~CClassDlg() = default;

// Hands over the models of an earlier result for a recalculation. They are only stored, and
// several calls add up; OnInitDialog puts them in the list, so this has to be called before the
// sheet opens. An empty array or a sheet not made for recalculation is refused.
void CClassDlg::SetModel(const std::vector<CModel>& models)
{
    if (!VCHECK_EXPR(!models.empty(), "ArModelArray.GetSize() > 0", "CClassDlg::SetModel 1") ||
        !VCHECK_EXPR(m_bRecalculate, "m_bRecalculate", "CClassDlg::SetModel 2"))
        return;
    m_RecalcModels.insert(m_RecalcModels.end(), models.begin(), models.end());
}

CClassDlg::SModelList& CClassDlg::GetList(int32_t nList)
{
    // A negative number means the list the check box shows; otherwise 0 is the uncentred list and
    // any other number the centred one.
    return m_Lists[nList < 0 ? (m_bCenteredModels ? 1 : 0) : (nList != 0 ? 1 : 0)];
}

const CClassDlg::SModelList& CClassDlg::GetList(int32_t nList) const
{
    return m_Lists[nList < 0 ? (m_bCenteredModels ? 1 : 0) : (nList != 0 ? 1 : 0)];
}

// --- initialisation
// -----------------------------------------------------------------------------

bool CClassDlg::OnInitDialog()
{
    // The base sheet is set up first, then the main controls, then the pages, and the
    // recalculation models last, because AddModel compares them with the current number of X
    // variables.
    CModelSheet::OnInitDialog();
    SetHelpId(10011);
    for (int32_t id : std::initializer_list<int32_t>{
             IDC_VARIANCE, IDC_PRETREAT, IDC_ADD_MODEL, IDC_REMOVE_MODEL, IDC_CENTERED_MODELS,
             IDC_CLASS_MODEL_LIST, IDC_CLASS_MODEL_LABEL, IDC_PICTURE, IDC_NUM_PCS})
        m_controls.Create(0, id);
    m_controls.SetCheck(0, IDC_CENTERED_MODELS, m_bCenteredModels ? 1 : 0);
    // A provisional range; selecting a model narrows it to the components that model has.
    m_controls.SetRange(0, IDC_NUM_PCS, 1, 99);
    SControlState& input = m_controls.Create(0, IDC_CLASS_INPUT_VARS);
    input.bVisible = false;
    input.nMin = 1;
    input.nMax = 1000000;
    m_controls.Create(0, IDC_NUM_PRETREAT_VARS_LABEL).bVisible = false;
    // No model is selected yet, so this disables the fields and buttons that act on one.
    OnSelChangeModelList();
    LoadPage(PAGE_XVARS);
    LoadPage(PAGE_PRETREATVARS);
    SetActivePage(PAGE_SAMPLES);
    m_controls.SetText(0, IDC_CLASS_INPUT_VARS, "");
    if (m_bRecalculate && !m_RecalcModels.empty()) {
        const CModel& first = m_RecalcModels.front();
        // Centring must follow the first model before any is added: AddModel takes only models
        // whose centring matches the shown list. If the first is centred, an uncentred one after
        // it is left out without a message.
        m_bCenteredModels = first.GetCenteringMethod() == MC_MEAN;
        m_controls.SetCheck(0, IDC_CENTERED_MODELS, m_bCenteredModels ? 1 : 0);
        EnablePretreatVarPage(!first.GetSelTransSet().IsEmpty());
        for (CModel& m : m_RecalcModels)
            AddModel(m);
        OnSelChangeModelList();
    }
    GotoPageControl(IDC_SET_COMBO, GetActivePageId());
    // False tells the dialog code that the focus has already been placed, here by the line above.
    return false;
}

void CClassDlg::OnInitPage(int32_t nKey)
{
    CModelSheet::OnInitPage(nKey);
    if (nKey != PAGE_XVARS)
        return;
    // The models decide what is kept out of the X variables.
    for (int32_t id : std::initializer_list<int32_t>{IDC_KEEPOUT_EDIT, IDC_SELECT_KEEPOUT}) {
        // The usual keep-out field and its button are disabled and hidden on this page, and a
        // read-only field takes their place.
        m_controls.Enable(nKey, id, false);
        m_controls.Show(nKey, id, false);
    }
    m_controls.Create(nKey, IDC_SET_LABEL);
    m_controls.Create(nKey, IDC_MODEL_KEEPOUT);
    m_controls.Enable(nKey, IDC_MODEL_KEEPOUT, false);
    // Puts back the text last shown, so a page set up later agrees with what UpdateModelKeepOut
    // compares against.
    m_controls.SetText(nKey, IDC_MODEL_KEEPOUT, m_sShownKeepOut);
}

bool CClassDlg::IsSetAllowed(const CSet& set, int32_t nKey)
{
    // Interaction and square terms come from the models, so an X set carrying its own is refused,
    // except for the three general set types. Empty and hidden sets are refused on every page.
    if (nKey == PAGE_XVARS && set.HasIntSquTerms() && set.GetSetType() != SET_ANY &&
        set.GetSetType() != SET_ANYVARS && set.GetSetType() != SET_ANYSAMS)
        return false;
    return !set.IsEmpty() && !set.IsHidden();
}

int CClassDlg::ValidateKeepOut(const CSet& set, CSet& keptOut, int32_t nKey, bool bEditing)
{
    // Only the samples page has a keep-out the user can edit; the other pages accept without a
    // check.
    if (nKey == PAGE_SAMPLES)
        return CModelSheet::ValidateKeepOut(set, keptOut, nKey, bEditing);
    return 1;
}

void CClassDlg::OnSetChanged(int32_t nKey)
{
    CModelSheet::OnSetChanged(nKey);
    if (nKey != PAGE_XVARS)
        return;
    // The table's own kept-out variables do not take part: the models decide.
    m_KeptOutXSet = CSet();
    const int32_t n = m_XSet.GetSize();
    // Models were accepted for the old number of variables, so both lists are emptied, the hidden
    // one too. Choosing another set of the same size keeps them, since only the count is compared.
    if (n != m_nNumXVars) {
        m_nNumXVars = n;
        for (SModelList& l : m_Lists)
            l = SModelList();
        m_controls.ResetContent(0, IDC_CLASS_MODEL_LIST);
        // Runs after the lists are emptied, so the kept-out set and its text become empty as well.
        UpdateModelKeepOut();
    }
    m_controls.Enable(0, IDC_CLASS_MODEL_LIST, m_nNumXVars > 0);
    m_controls.Enable(0, IDC_ADD_MODEL, m_nNumXVars > 0);
    OnSelChangeModelList();
}

// --- the model list
// -----------------------------------------------------------------------------

std::string CClassDlg::ModelLine(int32_t i) const
{
    const SModelList& l = GetList();
    if (i < 0 || i >= static_cast<int32_t>(l.models.size()))
        return {};
    const CModel& m = l.models[static_cast<size_t>(i)];
    // Six columns split by bars: name, method, components in the model, suggested, used, and
    // number of selected transformations. A PCA model with 6 components, 3 suggested, 4 used and
    // no transformations gives "name|PCA|6|3|4|0".
    return StrFormat("%s|%s|%i|%i|%i|%i", l.names[static_cast<size_t>(i)].c_str(),
                     l.methods[static_cast<size_t>(i)].c_str(), m.GetNumPCs(), m.GetSuggestedNumPCs(),
                     m.GetNumPCsUsed(), m.GetSelTransSet().GetSize());
}

int32_t CClassDlg::GetSelectedModel() const
{
    // The list box selection is checked against the model list, so callers can use any result from
    // 0 up as an index without another test. -1 means no usable selection.
    const int32_t n = m_controls.GetCurSel(0, IDC_CLASS_MODEL_LIST);
    return n >= 0 && n < static_cast<int32_t>(GetList().models.size()) ? n : -1;
}

void CClassDlg::RefillListBox(int32_t nSelect)
{
    m_controls.ResetContent(0, IDC_CLASS_MODEL_LIST);
    const int32_t n = static_cast<int32_t>(GetList().models.size());
    for (int32_t i = 0; i < n; ++i)
        m_controls.AddItem(0, IDC_CLASS_MODEL_LIST, ModelLine(i), i);
    // A row past the end clears the selection instead of pointing at a model that is not there.
    m_controls.SetCurSel(0, IDC_CLASS_MODEL_LIST, nSelect < n ? nSelect : -1);
}

void CClassDlg::RefreshLine(int32_t i)
{
    if (i < 0 || i >= m_controls.GetItemCount(0, IDC_CLASS_MODEL_LIST))
        return;
    // The selection is saved and set again around the replacement, so rewriting a line does not
    // move the user to another model.
    const int32_t nSel = m_controls.GetCurSel(0, IDC_CLASS_MODEL_LIST);
    m_controls.SetItem(0, IDC_CLASS_MODEL_LIST, i, ModelLine(i), i);
    m_controls.SetCurSel(0, IDC_CLASS_MODEL_LIST, nSel);
}

// Brings the fields beside the list in line with the selected model. Setting the selection from
// code does not replace this call, so the methods that change the list call it themselves
// afterwards.
void CClassDlg::OnSelChangeModelList()
{
    const int32_t i = GetSelectedModel();
    const bool bSel = i >= 0;
    if (!bSel) {
        m_controls.SetText(0, IDC_CLASS_MODEL_LABEL, "");
        m_controls.SetText(0, IDC_PICTURE, "");
    } else {
        const CModel& m = GetList().models[static_cast<size_t>(i)];
        // The upper limit is at least 1, so the range stays valid even for a model that reports no
        // components.
        m_controls.SetRange(0, IDC_NUM_PCS, 1, std::max(1, m.GetNumPCs()));
        m_controls.SetText(0, IDC_NUM_PCS, std::to_string(m.GetNumPCsUsed()));
        // The number was put there by the program, so the field must not count as edited by the
        // user.
        m_controls.SetModified(0, IDC_NUM_PCS, false);
        m_controls.SetText(0, IDC_CLASS_MODEL_LABEL, GetList().names[static_cast<size_t>(i)] + ":");
        // The picture shows the selected model's file (its text is the path it
        // draws).
        m_controls.SetText(0, IDC_PICTURE, GetList().paths[static_cast<size_t>(i)]);
    }
    for (int32_t id :
         std::initializer_list<int32_t>{IDC_NUM_PCS, IDC_CLASS_MODEL_LABEL, IDC_REMOVE_MODEL, IDC_PRETREAT})
        m_controls.Enable(0, id, bSel);
    m_controls.Show(0, IDC_PICTURE, bSel);
    m_controls.Enable(0, IDC_VARIANCE, m_controls.GetItemCount(0, IDC_CLASS_MODEL_LIST) > 0);
}

void CClassDlg::DrawPicture(IThumbSurface& s, const SThumbRect& rect)
{
    const int32_t i = GetSelectedModel();
    if (i < 0)
        return;
    m_Picture.DrawExplainedVariance(GetList().paths[static_cast<size_t>(i)], s, rect);
}

// Moves the typed number of components into the selected model and redraws its line. With no model
// selected there is nothing to check and it succeeds; a number outside 1 to the model's own count
// returns false and leaves the model as it was.
bool CClassDlg::ValidateNumPCs()
{
    const int32_t i = GetSelectedModel();
    if (i < 0)
        return true;
    CModel& m = GetList().models[static_cast<size_t>(i)];
    const int32_t nMax = std::max(1, m.GetNumPCs());
    m_controls.SetRange(0, IDC_NUM_PCS, 1, nMax);
    if (!CheckWholeNumberField(IDC_NUM_PCS, 1, nMax))
        return false;
    int32_t n = 0;
    // The result is not tested because the field check above has already accepted the text as a
    // whole number in range.
    ReadInt(m_controls.GetText(0, IDC_NUM_PCS), n);
    m.SetNumPCsUsed(n);
    RefreshLine(i);
    return true;
}

// Derives the kept-out X variables from the first model of the shown list, so it has to run
// whenever that model may have changed.
void CClassDlg::UpdateModelKeepOut()
{
    const SModelList& l = GetList();
    if (l.models.empty()) {
        m_KeepOutXVarSet = CSet();
    } else {
        const CModel& first = l.models.front();
        // With 10 X variables chosen, a model that used 10 main variables keeps nothing out, even
        // if it was built on 12. A model built on 10 that used 8 passes on its 2 kept-out
        // variables.
        m_KeepOutXVarSet = first.GetNumUsedMainXVar() == m_nNumXVars ? CSet() : first.GetKeepOutMainXVarSet();
    }
    if (!m_controls.Exists(PAGE_XVARS, IDC_MODEL_KEEPOUT))
        return;
    const std::string sText = m_KeepOutXVarSet.GetIntervalString(-1);
    // Compared with the text last shown, whatever its length.
    if (!m_KeepOutXVarSet.IsEmpty() && !EqualNoCase(sText, m_sShownKeepOut))
        Inform("Some of the x-variables will automatically be kept out to make the "
               "dataset fit into the "
               "selected model");
    m_sShownKeepOut = sText;
    m_controls.SetText(PAGE_XVARS, IDC_MODEL_KEEPOUT, sText);
}

// Appends a model to the shown list if its file exists and its type, size and centring fit. A
// false return for a missing file or a model that does not fit gives no message, so callers cannot
// expect the user to have been told.
bool CClassDlg::AddModel(CModel& model)
{
    const std::string sModelName = model.GetName();
    if (!IsRegularFile(sModelName))
        return false;
    const std::string sDisplay = ModelDisplayName(sModelName);
    if (!VCHECK_EXPR(!sDisplay.empty(), "CFileNameSupport::ConvertFileName( sModelName, FALSE, TRUE, FALSE )",
                     "CClassDlg::AddModel() 1"))
        return false;
    const int32_t nModelFTC = ModelFileTypeCode(sModelName);
    if (!VCHECK_EXPR(IsClassModelType(nModelFTC),
                     "nModelFTC == FTC_RES_PCA || nModelFTC == FTC_RES_PLS1 || "
                     "nModelFTC == FTC_RES_PLS2 || "
                     "nModelFTC == FTC_RES_PCR",
                     "CClassDlg::AddModel 2"))
        return false;
    // Either count may match: the variables the model really used, or all main variables it was
    // built on, in which case UpdateModelKeepOut takes care of the difference.
    const bool bFitsX = model.GetNumUsedMainXVar() == m_nNumXVars || model.GetNumMainXVar() == m_nNumXVars;
    const bool bCentred = model.GetCenteringMethod() == MC_MEAN;
    if (!bFitsX || bCentred != m_bCenteredModels)
        return false;
    if (!VCHECK_EXPR(model.GetNumPCs() > 0, "ArModel.GetNumPCs() > 0", "CClassDlg::AddModel() 3"))
        return false;
    // A model without a chosen number of components starts with the suggested number, but at least
    // 1, because CheckAll refuses 0.
    if (model.GetNumPCsUsed() < 1)
        model.SetNumPCsUsed(std::max(1, model.GetSuggestedNumPCs()));
    SModelList& l = GetList();
    const bool bFirst = l.models.empty();
    // The four arrays run in parallel and share one index, so they must grow and shrink together.
    l.models.push_back(model);
    l.names.push_back(sDisplay);
    l.paths.push_back(sModelName);
    l.methods.push_back(MethodText(nModelFTC));
    // Only the first model decides the kept-out variables; later ones are compared with it in
    // OnOK.
    if (bFirst)
        UpdateModelKeepOut();
    const int32_t i = static_cast<int32_t>(l.models.size()) - 1;
    // Adding a row leaves the user's selection where it was, which may be none.
    const int32_t nSel = m_controls.GetCurSel(0, IDC_CLASS_MODEL_LIST);
    m_controls.AddItem(0, IDC_CLASS_MODEL_LIST, ModelLine(i), i);
    m_controls.SetCurSel(0, IDC_CLASS_MODEL_LIST, nSel);
    return true;
}

void CClassDlg::OnAddModel()
{
    int32_t nInputVars = 0;
    const std::string sInput = m_controls.GetText(0, IDC_CLASS_INPUT_VARS);
    // An empty or unreadable field counts as 0 input variables.
    if (!sInput.empty() && !ReadInt(sInput, nInputVars))
        nInputVars = 0;
    m_nNumXVars = m_XSet.GetSize();
    const std::string sTitle =
        Fill(m_bCenteredModels ? "Get Centered Models with %i X-Variables" : "Get Model with %i X-Variables",
             std::to_string(m_nNumXVars));
    SModelPrefs prefs;
    prefs.nMode = MODEL_CLASS;
    prefs.nNumXVar = m_nNumXVars;
    prefs.nNumInputVars = nInputVars;
    prefs.nCentering = m_bCenteredModels ? 1 : 0;
    std::vector<std::string> paths;
    // A file dialog that was never supplied is treated like Cancel: the list stays as it is.
    if (!Dialogs().addModels || Dialogs().addModels(sTitle, GetModelFolder(), prefs, paths) != plat::IDOK) {
        OnSelChangeModelList();
        return;
    }
    for (const std::string& sPath : paths) {
        // An empty path ends the list, so paths after it are not read.
        if (sPath.empty())
            break;
        if (!VCHECK_EXPR(!ModelDisplayName(sPath).empty(), "CFileNameSupport::ConvertFileName",
                         "CClassDlg::OnAddModel 1"))
            continue;
        // The same file again (names differing in letter case are other files).
        const SModelList& l = GetList();
        // Only the shown list is searched. Skipping here, before the file is read, saves loading a
        // model twice.
        if (std::any_of(l.paths.begin(), l.paths.end(),
                        [&](const std::string& p) { return IsSamePath(p, sPath); }))
            continue;
        CModel model;
        model.Initialize();
        if (!ReadModelFile(sPath, model))
            continue;
        const std::filesystem::path folder = std::filesystem::path(sPath).parent_path();
        // The folder is remembered once the file could be read, even if AddModel then turns the
        // model down.
        if (!folder.empty())
            SetModelFolder(folder.string());
        // The pretreatment page is set just when the list gets its first model.
        if (AddModel(model) && GetList().models.size() == 1)
            EnablePretreatVarPage(!GetList().models.front().GetSelTransSet().IsEmpty());
    }
    // Selects the first row if nothing was selected, so the fields beside the list have a model to
    // show.
    if (GetSelectedModel() < 0 && !GetList().models.empty())
        m_controls.SetCurSel(0, IDC_CLASS_MODEL_LIST, 0);
    OnSelChangeModelList();
}

void CClassDlg::OnRemoveModel()
{
    const int32_t i = GetSelectedModel();
    SModelList& l = GetList();
    if (i >= 0) {
        const auto at = static_cast<ptrdiff_t>(i);
        // All four arrays lose the same index; missing one would pair the remaining models with
        // wrong names or files.
        l.names.erase(l.names.begin() + at);
        l.paths.erase(l.paths.begin() + at);
        l.methods.erase(l.methods.begin() + at);
        l.models.erase(l.models.begin() + at);
        const int32_t n = static_cast<int32_t>(l.models.size());
        // Selects the row before the removed one. Removing index 2 selects 1; removing index 0
        // selects the new index 0, or nothing if the list is now empty.
        RefillListBox(i > 0 ? i - 1 : (n > 0 ? 0 : -1));
        OnSelChangeModelList();
    }
    UpdateModelKeepOut();
    if (l.paths.empty())
        EnablePretreatVarPage(false);
}

void CClassDlg::OnCenteredModels()
{
    // Only the view changes: the models of the other list stay and come back when the box is
    // switched again.
    m_bCenteredModels = m_controls.GetCheck(0, IDC_CENTERED_MODELS) != 0;
    RefillListBox(GetList().models.empty() ? -1 : 0);
    // The kept-out X variables and the pretreatment page follow the first model
    // of the list shown.
    UpdateModelKeepOut();
    EnablePretreatVarPage(SelectedTransformationsOfFirst());
    OnSelChangeModelList();
}

void CClassDlg::OnVariance()
{
    SModelList& l = GetList();
    if (l.models.empty())
        return;
    const int32_t nSel = GetSelectedModel();
    // One flag per model, filled by the dialog, tells which lines have to be redrawn after OK.
    std::vector<int32_t> changed(l.models.size(), 0);
    CVarianceDlg dlg(&l.models, &changed, std::max(0, nSel));
    dlg.m_nAnalysisKind = 7;
    if (dlg.DoModal() == plat::IDOK) {
        for (size_t i = 0; i < changed.size(); ++i)
            if (changed[i] != 0)
                RefreshLine(static_cast<int32_t>(i));
        m_controls.SetCurSel(0, IDC_CLASS_MODEL_LIST, nSel);
        OnSelChangeModelList();
    }
}

void CClassDlg::OnPretreat()
{
    try {
        const int32_t i = GetSelectedModel();
        if (i < 0)
            return;
        SModelList& l = GetList();
        CModel& m = l.models[static_cast<size_t>(i)];
        bool bChanged = false;
        // Cancel and an unchanged choice both end here, before anything on the sheet is touched.
        if (!ChooseModelTransformations(m, l.paths[static_cast<size_t>(i)], bChanged) || !bChanged)
            return;
        RefreshLine(i);
        EnablePretreatVarPage(!m.GetSelTransSet().IsEmpty());
    } catch (...) {
        ReportCaughtException("Unable to display Log", std::current_exception());
    }
}

bool CClassDlg::SelectedTransformationsOfFirst() const
{
    const SModelList& l = GetList();
    return !l.models.empty() && !l.models.front().GetSelTransSet().IsEmpty();
}

void CClassDlg::OnCommand(int32_t nPage, int32_t nId, int32_t nNotify)
{
    if (nPage == 0) {
        if (nNotify == SN_CLICKED) {
            switch (nId) {
            case IDC_CENTERED_MODELS:
                OnCenteredModels();
                return;
            case IDC_ADD_MODEL:
                // A pending check, such as that of a number just typed, must pass before the list
                // may change; 0 means it failed and the button does nothing.
                if (PerformAction() != 0)
                    OnAddModel();
                return;
            case IDC_REMOVE_MODEL:
                if (PerformAction() != 0)
                    OnRemoveModel();
                return;
            default:
                break;
            }
        }
        if (nId == IDC_CLASS_MODEL_LIST && nNotify == SN_SELCHANGE) {
            OnSelChangeModelList();
            return;
        }
        if (nId == IDC_CLASS_MODEL_LIST && nNotify == SN_SETFOCUS) {
            // Settles a pending check when the user enters the list, before another model is
            // picked.
            PerformAction();
            return;
        }
        if (nId == IDC_NUM_PCS && nNotify == SN_CHANGE) {
            // The number is not checked on each keystroke; the check is only asked for and done
            // later through PerformAction.
            RequestAction(0, IDC_NUM_PCS);
            return;
        }
    }
    CModelSheet::OnCommand(nPage, nId, nNotify);
}

// --- checks and OK
// ------------------------------------------------------------------------------

std::unique_ptr<CVarInteractions> CClassDlg::GetVarInteractionsForModel(int32_t nModel)
{
    const SModelList& l = GetList();
    if (!VCHECK_EXPR(nModel >= 0 && nModel < static_cast<int32_t>(l.models.size()),
                     "AnModelIdx >= 0 && AnModelIdx < GetModelArray().GetSize()",
                     "CClassDlg::GetVarInteractionsForModel-1"))
        return nullptr;
    const CModel& m = l.models[static_cast<size_t>(nModel)];
    // Returns null when the model uses nothing beyond its main variables. With 4 main variables in
    // use, 4 used in total gives null, while 7 means 3 interaction or square terms.
    if (m.GetNumUsedXVar() <= m.GetNumUsedMainXVar())
        return nullptr;
    return std::make_unique<CVarInteractions>(m.GetXVarSet().GetVarInteractions());
}

void CClassDlg::GetSelectedTransformations(const CModel& model, CDataEventLog& log)
{
    const CDataEventLog& src = model.GetDataEventLog();
    const CSet& sel = model.GetSelTransSet();
    // The selection counts events from 1 while the log is indexed from 0, hence n - 1. Copies are
    // added, so the model keeps its own events.
    for (int32_t n = 1; n <= src.GetNumEvents(); ++n)
        if (sel.HasMember(n))
            if (const CDataEvent* p = src.GetEvent(static_cast<size_t>(n - 1)))
                log.AddEvent(CopyDataEvent(*p));
}

bool CClassDlg::CheckModelPretreatments()
{
    const SModelList& l = GetList();
    // With one model or none there is nothing to compare.
    if (l.models.size() <= 1)
        return true;
    CDataEventLog first;
    GetSelectedTransformations(l.models.front(), first);
    for (size_t i = 1; i < l.models.size(); ++i) {
        CDataEventLog other;
        GetSelectedTransformations(l.models[i], other);
        if (!first.IsCompatibleLog(other)) {
            Inform(Fill("The pretreatments found in model 1 are not compatible with "
                        "those found in model %i.   It "
                        "is not possible to run classification with these selections.",
                        std::to_string(i + 1)));
            return false;
        }
    }
    return true;
}

namespace {

/// The model's kept-out X variables without the interaction and square terms
/// (after the main variables).
CSet KeptOutMainOnly(const CModel& m)
{
    CSet k = m.GetKeepOutXVarSet();
    // The terms are numbered after the main variables: with 4 main variables of 10 in all, 5 to 10
    // are taken out of the set.
    if (m.GetNumXVar() > m.GetNumMainXVar())
        k -= CSet(m.GetNumMainXVar() + 1, m.GetNumXVar());
    return k;
}

} // namespace

// Passes when no model has interaction or square terms, or when all have the same ones and keep
// out the same main variables. It also sets m_bModelHasIntSquEffects from model 1, which CheckAll
// reads afterwards.
bool CClassDlg::CheckModelIntSquEffects()
{
    m_bModelHasIntSquEffects = false;
    const SModelList& l = GetList();
    if (l.models.empty())
        return true;
    const std::unique_ptr<CVarInteractions> i0 = GetVarInteractionsForModel(0);
    const CSet k0 = KeptOutMainOnly(l.models.front());
    m_bModelHasIntSquEffects = i0 != nullptr;
    for (int32_t i = 1; i < static_cast<int32_t>(l.models.size()); ++i) {
        const std::unique_ptr<CVarInteractions> ii = GetVarInteractionsForModel(i);
        if (i0 && ii) {
            if (*ii == *i0 && KeptOutMainOnly(l.models[static_cast<size_t>(i)]) == k0)
                continue;
            Inform(Fill("The interaction and square effects found in model 1 does "
                        "not match those found in model "
                        "%i.   It is not possible to run classification with these "
                        "selections.",
                        std::to_string(i + 1)));
            return false;
        }
        if (i0 || ii) {
            // The model that has the terms is named first. If model 1 has none and model 3 does, a
            // is 3 and b is 1.
            const std::string a = std::to_string(i0 ? 1 : i + 1), b = std::to_string(i0 ? i + 1 : 1);
            Inform(Fill(Fill("Model %i contains interaction and square effects but "
                             "model %i does not.  It is not "
                             "possible to run classification with these selections.",
                             a),
                        b));
            return false;
        }
    }
    return true;
}

// Returns 1 to go on and 0 to stop. An empty list is refused first, which lets OnOK use the first
// model without testing for it.
int CClassDlg::CheckAll()
{
    const SModelList& l = GetList();
    if (l.models.empty()) {
        Inform("No model selected.");
        GotoDlgItem(IDC_ADD_MODEL);
        return 0;
    }
    if (!CheckModelPretreatments() || !CheckModelIntSquEffects())
        return 0;
    int nResult = 1;
    // The X page is checked with an empty keep-out set because the models decide that, while the
    // samples bring the user's own.
    if (!CheckSetSelection(PAGE_XVARS, m_XSet, CSet()) ||
        !CheckSetSelection(PAGE_SAMPLES, m_SamSet, m_KeptOutSamSet)) {
        nResult = 0;
    } else {
        for (const CModel& m : l.models)
            if (m.GetNumPCsUsed() <= 0) {
                Inform("At least one PC must be used in each model selected in the "
                       "classification.");
                nResult = 0;
                break;
            }
        // Asks once for each model that uses more components than suggested, for example 5 used
        // with 3 suggested. The first No ends the loop and stops the run.
        for (size_t i = 0; nResult == 1 && i < l.models.size(); ++i)
            if (l.models[i].GetSuggestedNumPCs() < l.models[i].GetNumPCsUsed() &&
                SheetMessage(Fill("Are you sure you want to use more PCs than "
                                  "suggested for model %s?",
                                  l.names[i]),
                             plat::MB_YESNO | plat::MB_ICONEXCLAMATION) == plat::IDNO)
                nResult = 0;
        if (nResult == 1 && m_bModelHasIntSquEffects)
            Inform("The selected model contains interaction and/or square effects "
                   "(i.e. is a non-linear model).");
    }
    // The sample keep-out is shown again whether the selection checks passed or failed.
    ShowKeepOut(PAGE_SAMPLES);
    return nResult;
}

void CClassDlg::OnOK()
{
    // Moving to OK first leaves the field being edited, and its pending check then has to pass
    // before the sheet is judged.
    GotoDlgItem(SHEET_IDOK);
    if (PerformAction() == 0)
        return;
    if (CheckAll() != 1)
        return;
    const SModelList& l = GetList();
    const CModel& first = l.models.front();
    // All models must keep out the same main X variables, because one X selection serves the whole
    // classification.
    for (size_t i = 1; i < l.models.size(); ++i)
        if (!(l.models[i].GetKeepOutMainXVarSet() == first.GetKeepOutMainXVarSet())) {
            SheetMessage(Fill("The kept out X-variables found in model 1 are not "
                              "compatible with those found in "
                              "model %i.   It is not possible to run classification "
                              "with these selections.",
                              std::to_string(i + 1)),
                         plat::MB_OK);
            return;
        }
    const CSet pretreatVars = GetPretreatVarSet();
    const bool bPretreat = !first.GetSelTransSet().IsEmpty();
    // Pretreatment works on the raw input variables, so the page must supply as many as the first
    // model was made from.
    if (bPretreat && pretreatVars.GetSize() != first.GetNumInputVars()) {
        SheetMessage("Number of variables selected in Pretreatvar page\nshould be "
                     "equal to number of pretreatment "
                     "variables in Model",
                     plat::MB_OK);
        return;
    }
    auto pCalc = std::make_unique<CResClassificationCalc>();
    pCalc->Initialize();
    // The calculator gets its own copies, so later changes to them do not reach the models in the
    // sheet.
    for (const CModel& m : l.models)
        pCalc->GetModelList().push_back(std::make_unique<CModel>(m));
    if (bPretreat) {
        const pretreatrun::EGo go = pretreatrun::CheckPretreatRun(
            *this, first, const_cast<CModel&>(first).GetNewModelSelSet(), pretreatVars, "Classification");
        if (go == pretreatrun::EGo::Stop)
            return;
        // The classification goes on without the scatter corrections it cannot read.
        if (go == pretreatrun::EGo::GoWithoutMissingModels)
            for (auto& m : pCalc->GetModelList())
                m->SetSelTransSet(UsableSelection(*m));
        pretreatrun::SetPretreatInput(*pCalc, *this, pretreatVars);
    } else {
        // Without transformations in the first model, the calculator is told to leave out the
        // pretreatment step.
        pCalc->SetSkipPretreatment(true);
    }
    ApplyRawDataChoices();
    SetPropertyLists();
    SetCalculator(std::move(pCalc));
    // Changes the kept-out samples in place from members to indices within m_SamSet. It stands
    // after the last early return, so a stopped OK leaves the set as it was and a new try does not
    // convert it twice.
    m_KeptOutSamSet = m_SamSet.MembersToIndices(m_KeptOutSamSet);
    FinishOk();
}

// --- Task > Classify
// ----------------------------------------------------------------------------

void RegisterClassifySheet()
{
    CStdEditorDoc::SetAnalysisTask(ID_TASK_CLASSIFY, [](CStdEditorDoc& doc) {
        // The task opens a fresh sheet, not a recalculation, so it starts with an empty model list
        // on the samples page.
        RunTwoWayAnalysisTask(doc, [](CRawData& t) -> std::unique_ptr<CAnaDlgs> {
            return std::make_unique<CClassDlg>(&t, false, 0, 0);
        });
    });
}
