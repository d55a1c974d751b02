#include "setup/MCRDlg.h"

#include "base/Assert.h"
#include "calc/McrCalc.h"
#include "datatable/RawDesignData.h"
#include "editing/EditorCmdRules.h"
#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "numeric/FloatArray.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"
#include "results/ResData.h"
#include "setup/AnalysisTasks.h"
#include "setup/PreAnalysisScans.h"
#include "setup/SheetStrings.h"
#include "setup/SheetVectors.h"

namespace {

CMCRDlg::GuessSelector& TheSelector()
{
    static CMCRDlg::GuessSelector s;
    return s;
}

int Info(const std::string& s)
{
    return SheetMessage(s, plat::MB_OK | plat::MB_ICONINFORMATION);
}

int Plain(const std::string& s)
{
    return SheetMessage(s, plat::MB_OK);
}

std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

/// The members a guess text names (empty for an empty or invalid text).
CSet GuessSet(const std::string& sText)
{
    const std::string s = Trim(sText);
    return !s.empty() && CSet::IsValid(s) ? CSet(s) : CSet();
}

const int32_t kGuessControls[] = {IDC_MCR_CONCENTRATIONS, IDC_MCR_SPECTRA, IDC_MCR_GUESS_VARS,
                                  IDC_MCR_GUESS_SAMS, IDC_MCR_SELECT_GUESS};

} // namespace

void CMCRDlg::SetGuessSelector(GuessSelector s)
{
    TheSelector() = std::move(s);
}

CMCRDlg::CMCRDlg(CRawData* pRawData, bool bUseDataDefaults, bool bSimpleMode, int32_t nSelectPage)
    : CAnaDlgs(pRawData, "Multivariate Curve Resolution (MCR)", bUseDataDefaults, bSimpleMode, nSelectPage)
{
    SetMainTemplate(16058);
    AddPage(16060, PAGE_SAMPLES, "Samples");
    AddPage(16061, PAGE_XVARS, "Variables");
}

CMCRDlg::~CMCRDlg() = default;

void CMCRDlg::ShowDlgItem(int32_t nId, bool b)
{
    VCHECK(m_controls.Exists(0, nId), "CMCRDlg::ShowDlgItem-1");
    m_controls.Show(0, nId, b);
}

void CMCRDlg::EnableDlgItem(int32_t nId, bool b)
{
    VCHECK(m_controls.Exists(0, nId), "CMCRDlg::EnableDlgItem-1");
    m_controls.Enable(0, nId, b);
}

void CMCRDlg::SetSensitivity(int32_t n)
{
    m_controls.SetText(0, IDC_MCR_SENSITIVITY, std::to_string(n));
}

bool CMCRDlg::OnInitDialog()
{
    if (RefuseTooFewNonDesignVars(4))
        return true;
    CAnaDlgs::OnInitDialog();
    for (const int32_t id :
         {IDC_MCR_ENABLE_GUESS, IDC_MCR_CONCENTRATIONS, IDC_MCR_SPECTRA, IDC_MCR_GUESS_VARS,
          IDC_MCR_GUESS_SAMS, IDC_MCR_SELECT_GUESS, IDC_MCR_NONNEG_CONC, IDC_MCR_NONNEG_SPECTRA,
          IDC_MCR_CLOSURE, IDC_MCR_UNIMODALITY, IDC_MCR_SENSITIVITY})
        m_controls.Create(0, id);
    m_controls.Create(0, IDC_MCR_SENSITIVITY_LABEL).sText = "Sensitivity to pure components:";
    for (const int32_t id : kGuessControls)
        EnableDlgItem(id, false);
    ShowDlgItem(IDC_MCR_GUESS_SAMS, false);
    m_controls.SetCheck(0, IDC_MCR_NONNEG_CONC, 1);
    m_controls.SetCheck(0, IDC_MCR_NONNEG_SPECTRA, 1);
    m_controls.SetRange(0, IDC_MCR_SENSITIVITY, 10, 190);
    SetSensitivity(100);
    LoadPage(PAGE_XVARS);
    SetActivePage(PAGE_SAMPLES);
    GotoPageControl(IDC_SET_COMBO, PAGE_SAMPLES);
    return false;
}

void CMCRDlg::OnInitPage(int32_t nKey)
{
    CAnaDlgs::OnInitPage(nKey);
    const bool bVars = nKey == PAGE_XVARS;
    if (!bVars && nKey != PAGE_SAMPLES)
        return;
    m_controls.Create(nKey, bVars ? IDC_MCR_GUESS_VARS_LABEL : IDC_MCR_GUESS_SAMS_LABEL).sText =
        bVars ? "Initial Guess Variables:" : "Initial Guess Samples:";
    // The copy of the guess is read-only.
    const int32_t nCopy = bVars ? IDC_MCR_GUESS_VARS_COPY : IDC_MCR_GUESS_SAMS_COPY;
    m_controls.Create(nKey, nCopy).sText =
        m_controls.GetText(0, bVars ? IDC_MCR_GUESS_VARS : IDC_MCR_GUESS_SAMS);
    m_controls.Enable(nKey, nCopy, false);
}

bool CMCRDlg::IsSetAllowed(const CSet& set, int32_t nKey)
{
    if (set.IsEmpty() || set.IsHidden())
        return false;
    if (IsDesign() && nKey < 4)
        return set.GetMin() > GetDesignVars().GetSize();
    return true;
}

void CMCRDlg::OnEnableInitialGuess()
{
    m_bInitialGuess = m_controls.GetCheck(0, IDC_MCR_ENABLE_GUESS) != 0;
    SetSensitivity(100);
    if (m_bInitialGuess) {
        EnableDlgItem(IDC_MCR_SENSITIVITY, false);
        EnableDlgItem(IDC_MCR_CONCENTRATIONS, true);
        EnableDlgItem(IDC_MCR_SPECTRA, true);
        m_controls.SetCheck(0, IDC_MCR_CONCENTRATIONS, 1);
        m_controls.SetCheck(0, IDC_MCR_SPECTRA, 0);
        EnableDlgItem(IDC_MCR_GUESS_VARS, true);
        ShowDlgItem(IDC_MCR_GUESS_VARS, true);
        ShowDlgItem(IDC_MCR_GUESS_SAMS, false);
        EnableDlgItem(IDC_MCR_SELECT_GUESS, true);
    } else {
        m_controls.SetText(0, IDC_MCR_GUESS_VARS, "");
        m_controls.SetText(0, IDC_MCR_GUESS_SAMS, "");
        m_controls.SetText(PAGE_XVARS, IDC_MCR_GUESS_VARS_COPY, "");
        m_controls.SetText(PAGE_SAMPLES, IDC_MCR_GUESS_SAMS_COPY, "");
        m_GuessSamples = CSet();
        m_GuessVariables = CSet();
        EnableDlgItem(IDC_MCR_SENSITIVITY, true);
        for (const int32_t id : kGuessControls)
            EnableDlgItem(id, false);
        m_controls.SetCheck(0, IDC_MCR_CONCENTRATIONS, 0);
        m_controls.SetCheck(0, IDC_MCR_SPECTRA, 0);
    }
    m_bConcentrations = m_controls.GetCheck(0, IDC_MCR_CONCENTRATIONS) != 0;
    m_bSpectra = m_controls.GetCheck(0, IDC_MCR_SPECTRA) != 0;
}

void CMCRDlg::OnConcentrations()
{
    m_controls.SetCheck(0, IDC_MCR_CONCENTRATIONS, 1);
    m_controls.SetCheck(0, IDC_MCR_SPECTRA, 0);
    m_bConcentrations = true;
    m_bSpectra = false;
    EnableDlgItem(IDC_MCR_GUESS_VARS, true);
    ShowDlgItem(IDC_MCR_GUESS_VARS, true);
    EnableDlgItem(IDC_MCR_GUESS_SAMS, false);
    ShowDlgItem(IDC_MCR_GUESS_SAMS, false);
    m_controls.SetText(0, IDC_MCR_GUESS_SAMS, "");
    m_controls.SetText(PAGE_SAMPLES, IDC_MCR_GUESS_SAMS_COPY, "");
    m_GuessSamples = CSet();
}

void CMCRDlg::OnSpectra()
{
    m_controls.SetCheck(0, IDC_MCR_SPECTRA, 1);
    m_controls.SetCheck(0, IDC_MCR_CONCENTRATIONS, 0);
    m_bSpectra = true;
    m_bConcentrations = false;
    EnableDlgItem(IDC_MCR_GUESS_SAMS, true);
    ShowDlgItem(IDC_MCR_GUESS_SAMS, true);
    EnableDlgItem(IDC_MCR_GUESS_VARS, false);
    ShowDlgItem(IDC_MCR_GUESS_VARS, false);
    m_controls.SetText(0, IDC_MCR_GUESS_VARS, "");
    m_controls.SetText(PAGE_XVARS, IDC_MCR_GUESS_VARS_COPY, "");
    m_GuessVariables = CSet();
}

int CMCRDlg::ValidateGuessEdit(int32_t nId)
{
    const bool bVars = nId == IDC_MCR_GUESS_VARS;
    const int32_t nMax = bVars ? GetNumTableVars() : m_pRawData->GetNumSam();
    const std::string sText = Trim(m_controls.GetText(0, nId));
    CSet parsed;
    if (!sText.empty()) {
        if (!CSet::IsValid(sText)) {
            Info(WithText("Syntax error:\n%s", sText));
            GotoDlgItem(nId);
            return 0;
        }
        parsed = CSet(sText);
        if (parsed.GetMin() < 1 || parsed.GetMax() > nMax) {
            Info(std::string("One or more of the members are not found in the set.\n") + sText);
            GotoDlgItem(nId);
            return 0;
        }
    }
    (bVars ? m_GuessVariables : m_GuessSamples) = parsed;
    return 1;
}

int CMCRDlg::PerformCheck(int32_t nPage, int32_t nId)
{
    if (nPage == 0 && (nId == IDC_MCR_GUESS_VARS || nId == IDC_MCR_GUESS_SAMS))
        return ValidateGuessEdit(nId);
    return CAnaDlgs::PerformCheck(nPage, nId);
}

void CMCRDlg::OnSelectInitialGuess()
{
    if (PerformAction() == 0)
        return;
    const bool bVars = m_bConcentrations;
    const int32_t nId = bVars ? IDC_MCR_GUESS_VARS : IDC_MCR_GUESS_SAMS;
    if (ValidateGuessEdit(nId) != 1 || !TheSelector())
        return;
    const CSet offered = bVars ? CSet(1, std::max<int32_t>(GetNumTableVars(), 1))
                               : CSet(1, std::max<int32_t>(m_pRawData->GetNumSam(), 1));
    CSet chosen = bVars ? m_GuessVariables : m_GuessSamples;
    if (!TheSelector()(*this, bVars, offered, chosen))
        return;
    const std::string sText = chosen.GetIntervalString(-1);
    m_controls.SetText(0, nId, sText);
    m_controls.SetText(bVars ? PAGE_XVARS : PAGE_SAMPLES,
                       bVars ? IDC_MCR_GUESS_VARS_COPY : IDC_MCR_GUESS_SAMS_COPY, sText);
    (bVars ? m_GuessVariables : m_GuessSamples) = chosen;
}

void CMCRDlg::OnCommand(int32_t nPage, int32_t nId, int32_t nNotify)
{
    if (nPage == PAGE_SAMPLES || nPage == PAGE_XVARS) {
        CAnaDlgs::OnCommand(nPage, nId, nNotify);
        return;
    }
    if (nPage == 0 && nNotify == SN_CHANGE && (nId == IDC_MCR_GUESS_VARS || nId == IDC_MCR_GUESS_SAMS)) {
        const bool bVars = nId == IDC_MCR_GUESS_VARS;
        m_controls.SetText(bVars ? PAGE_XVARS : PAGE_SAMPLES,
                           bVars ? IDC_MCR_GUESS_VARS_COPY : IDC_MCR_GUESS_SAMS_COPY,
                           m_controls.GetText(0, nId));
        RequestAction(0, nId);
        return;
    }
    if (nPage == 0 && nNotify == SN_CLICKED) {
        switch (nId) {
        case IDC_MCR_ENABLE_GUESS:
            OnEnableInitialGuess();
            return;
        case IDC_MCR_CONCENTRATIONS:
            OnConcentrations();
            return;
        case IDC_MCR_SPECTRA:
            OnSpectra();
            return;
        case IDC_MCR_SELECT_GUESS:
            OnSelectInitialGuess();
            return;
        case IDC_MCR_NONNEG_CONC:
            m_bNonNegConc = m_controls.GetCheck(0, nId) != 0;
            return;
        case IDC_MCR_NONNEG_SPECTRA:
            m_bNonNegSpectra = m_controls.GetCheck(0, nId) != 0;
            return;
        case IDC_MCR_CLOSURE:
            m_bClosure = m_controls.GetCheck(0, nId) != 0;
            return;
        case IDC_MCR_UNIMODALITY:
            m_bUnimodality = m_controls.GetCheck(0, nId) != 0;
            return;
        default:
            break;
        }
    }
    CAnaDlgs::OnCommand(nPage, nId, nNotify);
}

int CMCRDlg::CheckAll()
{
    int r = 0;
    if (CheckXAndSampleSets()) {
        const CSet usedSam = m_SamSet - m_KeptOutSamSet;
        const CSet usedX = m_XSet - m_KeptOutXSet;
        const CSheetVectors src(*this);
        CSet found;
        const auto ask = [&](int32_t nKey, const char* sMessage, CSet& keptOut, const CSet& set) {
            if (SheetMessage(WithText(sMessage, ConvertToIndexInterval(set, found)),
                             plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION) != plat::IDOK)
                return 0;
            keptOut += found;
            MarkKeepOutEditChanged(nKey);
            return 2;
        };
        if (setup::FindMissingVectors(src, setup::AXIS_SAMPLES, true, usedSam, found, &usedX))
            r = ask(
                PAGE_SAMPLES,
                "The selected sample set contains samples with all values missing.\n\n The following samples "
                "will be kept out:\n    %s",
                m_KeptOutSamSet, m_SamSet);
        else if (setup::FindMissingVectors(src, setup::AXIS_VARIABLES, true, usedX, found, &usedSam))
            r = ask(
                PAGE_XVARS,
                "The selected x-variable set contains variables with all values missing.\n\nThe following "
                "variables will be kept out:\n    %s",
                m_KeptOutXSet, m_XSet);
        else
            r = 1;
    }
    RefreshKeepOutEdit(PAGE_XVARS);
    RefreshKeepOutEdit(PAGE_SAMPLES);
    return r;
}

std::unique_ptr<CFloatArray> CMCRDlg::BuildSpectraGuess(const std::string& sSamples) const
{
    auto out = std::make_unique<CFloatArray>();
    const CSet rows = GuessSet(sSamples);
    const CSet cols = m_XSet - m_KeptOutXSet;
    if (rows.IsEmpty() || cols.IsEmpty() || !m_pRawData->GetRawDataMatrix())
        return out;
    m_pRawData->GetRawDataMatrix()->CopyToArray(out.get(), 0, &rows, &cols);
    return out;
}

std::unique_ptr<CFloatArray> CMCRDlg::BuildConcentrationGuess(const std::string& sVariables) const
{
    auto out = std::make_unique<CFloatArray>();
    const CSet cols = GuessSet(sVariables);
    const CSet rows = m_SamSet - m_KeptOutSamSet;
    if (rows.IsEmpty() || cols.IsEmpty() || !m_pRawData->GetRawDataMatrix())
        return out;
    m_pRawData->GetRawDataMatrix()->CopyToArray(out.get(), 0, &rows, &cols);
    return out;
}

void CMCRDlg::OnOK()
{
    // A keep-out edit waiting for its check decides first, so the checks below see what was typed.
    if (PerformAction() == 0)
        return;
    const CSet usedX = m_XSet - m_KeptOutXSet;
    if (usedX.GetSize() > MCR_MAX_VARIABLES) {
        Info("Unable to Run MCR on more than 5000 variables");
        return;
    }
    const CSet designOrCategory = GetDesignVars() + GetCategoryVars();
    if (!CSet::Intersection(usedX, designOrCategory).IsEmpty()) {
        Info("Unable to Run MCR on Design/Category Variables");
        return;
    }
    GotoDlgItem(SHEET_IDOK);
    const std::string sSamples = Trim(m_controls.GetText(0, IDC_MCR_GUESS_SAMS));
    const std::string sVars = Trim(m_controls.GetText(0, IDC_MCR_GUESS_VARS));
    if (m_bInitialGuess) {
        if (!CSet::Intersection(GuessSet(sVars), designOrCategory).IsEmpty()) {
            Info("Unable to Run MCR on Design/Category variables as initial guess");
            return;
        }
        if (sSamples.empty() && sVars.empty()) {
            Info("Initial Guess Samples/Variables is empty");
            return;
        }
        if (GuessSet(sSamples).GetSize() < 2 && GuessSet(sVars).GetSize() < 2) {
            Plain("At least 2 Spectra/Concentrations are required for initial guess");
            return;
        }
    }
    int32_t nSensitivity = 0;
    const std::string sSens = m_controls.GetText(0, IDC_MCR_SENSITIVITY);
    if (!ReadWholeNumber32(sSens, nSensitivity)) {
        Info(WholeNumberRefusal(sSens));
        GotoDlgItem(IDC_MCR_SENSITIVITY);
        return;
    }
    if (nSensitivity % 10 != 0 || nSensitivity < 10 || nSensitivity > 190) {
        Plain("Sensitivity to pure components must be multiples of 10");
        return;
    }
    if (!OkChecksPass([&] { return CheckAll(); }))
        return;
    auto calc = std::make_unique<CResMCRCalc>();
    calc->Initialize();
    ApplyRawDataChoices();
    calc->GetDataSetInfo().SetRawData(*m_pRawData);
    SetPropertyLists();
    calc->SetSensitivity(nSensitivity);
    calc->SetNonNegConc(m_bNonNegConc ? 1 : 0);
    calc->SetNonNegSpectra(m_bNonNegSpectra ? 1 : 0);
    calc->SetClosure(m_bClosure ? 1 : 0);
    calc->SetUnimodality(m_bUnimodality ? 1 : 0);
    calc->SetInitGuess(m_bInitialGuess ? 1 : 0);
    calc->SetInitGuessKind(m_bConcentrations ? 1 : 0);
    calc->SetInitGuessSamples(sSamples);
    calc->SetInitGuessVars(sVars);
    calc->SetSpectraGuess(*BuildSpectraGuess(sSamples));
    calc->SetConcGuess(*BuildConcentrationGuess(sVars));
    SetCalculator(std::move(calc));
    m_KeptOutSamSet = m_SamSet.MembersToIndices(m_KeptOutSamSet);
    m_KeptOutXSet = m_XSet.MembersToIndices(m_KeptOutXSet);
    m_KeptOutYSet = CSet();
    FinishOk();
}

void RegisterMcrSheet()
{
    CStdEditorDoc::SetAnalysisTask(ID_TASK_MCR, [](CStdEditorDoc& doc) {
        RunTwoWayAnalysisTask(doc, [](CRawData& table) -> std::unique_ptr<CAnaDlgs> {
            return std::make_unique<CMCRDlg>(&table, false, false, 0);
        });
    });
}
