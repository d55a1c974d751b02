/*
 * Carries the shared work of the design-analysis sheets from opening to OK. The constructor scans
 * the sample properties once, and what it finds decides whether a reference-sample page takes part
 * in loading, checks and finishing. The reference sets live in this class and reach the general
 * page code through overridden lookups. Changes of the X set or its keep-out flow into the
 * estimated-effects list, which is built from the confounding labels and the names of the terms.
 * During the checks the kept-out sets hold member numbers; FinishDesignOk turns them into
 * positions, so it has to come last.
 */
#include "setup/AnaRSAoEDlg.h"

#include "base/Assert.h"
#include "datatable/RawDesignData.h"
#include "design/Generators.h"
#include "matrix/ObjectWarnLimits.h"
#include "platform/UserHooks.h"
#include "results/ResData.h"
#include "scopes/RawDataScopeInfo.h"
#include "sets/InteractionTermSet.h"
#include "sets/SetTypes.h"
#include "setup/SheetStrings.h"

#include <algorithm>

namespace {

// The runner sits in a function-local static, which is built at the first call, so it can be
// installed at any point of program start. Until then it is an empty function, which
// OnWarningLimits tests for.
CAnaRSAoEDlg::WarningLimitsRunner& TheLimitsRunner()
{
    static CAnaRSAoEDlg::WarningLimitsRunner r;
    return r;
}

int Info(const std::string& s)
{
    return SheetMessage(s, plat::MB_OK | plat::MB_ICONINFORMATION);
}

/// The letter of a square effect: A-Z, a-z, then "?".
char SquareLetter(int32_t k)
{
    if (k < 26)
        return static_cast<char>('A' + k);
    if (k < 52)
        return static_cast<char>('a' + k - 26);
    return '?';
}

// Takes the part before the first equals sign: "AB=CD" gives "AB". Without an equals sign find
// returns npos and the whole string comes back.
std::string FirstWord(const std::string& s)
{
    return s.substr(0, s.find('='));
}

} // namespace

void CAnaRSAoEDlg::SetWarningLimitsRunner(WarningLimitsRunner r)
{
    TheLimitsRunner() = std::move(r);
}

CAnaRSAoEDlg::CAnaRSAoEDlg(CRawData* pRawData, std::string sCaption, bool bUseDataDefaults, bool bSimpleMode,
                           int32_t nSelectPage)
    : CAnaDlgs(pRawData, std::move(sCaption), bUseDataDefaults, bSimpleMode, nSelectPage)
{
    // A plain table leaves the flag false and the cube set empty, so the reference page is neither
    // loaded, added nor checked.
    if (!IsDesign())
        return;
    const int32_t n = m_SamProps.GetNumOfElements();
    // Samples are counted from 1, and the cube set stores these same numbers. Samples without
    // properties are passed over.
    for (int32_t s = 1; s <= n; ++s) {
        const CSamProps* p = m_SamProps.GetSamProps(s);
        if (!p)
            continue;
        if (p->GetSampleType() == SAMKIND_REFERENCE)
            m_bHasRefSamples = true;
        else if (p->GetSampleType() == SAMKIND_CUBE)
            m_CubeSamples.Add(s);
    }
}

CAnaRSAoEDlg::~CAnaRSAoEDlg() = default;

int32_t CAnaRSAoEDlg::GetNumDesignVars() const
{
    // The design table's own count wins; a table of another class falls back on the size of its
    // design variable set.
    if (const auto* pDesign = dynamic_cast<const CRawDesignData*>(m_pRawData))
        return pDesign->GetNumDesignVar();
    return GetDesignVars().GetSize();
}

bool CAnaRSAoEDlg::RefuseDesign()
{
    if (!IsDesign())
        return false;
    // The difference serves tables that are not a CRawDesignData; a design table replaces it with
    // its own count. The test for no non-design variables comes first, so a mixture design without
    // them gets that message and not the one about mixtures.
    int32_t nNonDesign = GetNumTableVars() - GetDesignVars().GetSize();
    if (const auto* pDesign = dynamic_cast<const CRawDesignData*>(m_pRawData))
        nNonDesign = pDesign->GetNumNonDesignVar();
    const char* sRefusal = nullptr;
    if (nNonDesign < 1)
        sRefusal = "Unable to run PCA, MCR, PLS1, PLS2, PCR, MLR, RS, AoE, Clustering and Statistics on a "
                   "design with "
                   "no non-design variables.";
    else if (IsMixtureFileType() || GetFileTypeCode() == 1007)
        sRefusal = "Unable to run RS or  AoE on mixture designs and D-optimal designs.";
    if (!sRefusal)
        return false;
    Info(sRefusal);
    EndDialog(plat::IDCANCEL);
    return true;
}

bool CAnaRSAoEDlg::OnInitDialog()
{
    // A refused sheet has already ended with cancel, so the base is not initialised and no page is
    // loaded.
    if (RefuseDesign())
        return true;
    CAnaDlgs::OnInitDialog();
    if (!IsSimpleMode()) {
        m_controls.Create(0, IDC_ISSUE_WARNINGS).nCheck = 1;
        m_controls.Create(0, IDC_WARNING_LIMITS);
        // The button follows the check box, which was ticked two lines above, so it starts
        // enabled. Later clicks on the box are handled in OnSetPageCommand.
        m_controls.Enable(0, IDC_WARNING_LIMITS, m_controls.GetCheck(0, IDC_ISSUE_WARNINGS) != 0);
    } else {
        m_controls.Create(0, IDC_INFO_EDIT);
    }
    LoadPage(PAGE_XVARS);
    LoadPage(PAGE_YVARS);
    if (m_bHasRefSamples)
        LoadPage(PAGE_REFSAMPLES);
    SetActivePage(PAGE_SAMPLES);
    return false;
}

// The effect controls are created before the base fills the page, because NotifySetSelectChange
// and OnSetChanged skip controls that do not exist yet. The closing call of OnSetChanged brings
// the enabled states and the effects list into line with the set the base has chosen.
void CAnaRSAoEDlg::OnInitPage(int32_t nKey)
{
    const bool bEffects = nKey == PAGE_XVARS && IsDesign();
    if (bEffects) {
        m_controls.Create(nKey, IDC_EFFECTS_LABEL).sText = "&Estimated Effects:";
        m_controls.Create(nKey, IDC_EFFECTS_HEADER).sText = "Full names";
        m_controls.Create(nKey, IDC_ESTIMATED_EFFECTS);
        // These two controls exist on the page but start hidden and disabled.
        for (const int32_t id : {IDC_MAIN_AND_INT, IDC_MAIN_ONLY}) {
            m_controls.Create(nKey, id);
            m_controls.Show(nKey, id, false);
            m_controls.Enable(nKey, id, false);
        }
    }
    if (nKey == PAGE_XVARS)
        m_controls.Create(nKey, IDC_INT_SQU);
    CAnaDlgs::OnInitPage(nKey);
    if (nKey == PAGE_XVARS)
        OnSetChanged(PAGE_XVARS);
}

void CAnaRSAoEDlg::InitRefPage()
{
    for (const int32_t id : {IDC_SET_COMBO, IDC_DEFINE, IDC_SELECT_KEEPOUT, IDC_KEEPOUT_EDIT})
        m_controls.Create(PAGE_REFSAMPLES, id);
    FillSamplePage(PAGE_REFSAMPLES, true);
    ShowKeepOut(PAGE_REFSAMPLES);
    // Locking comes after the filling, since FillSetCombo enables a combo that lists two or more
    // sets.
    m_controls.Enable(PAGE_REFSAMPLES, IDC_SET_COMBO, false);
    m_controls.Enable(PAGE_REFSAMPLES, IDC_DEFINE, false);
}

void CAnaRSAoEDlg::RefreshRefKeepOut()
{
    if (!IsPageLoaded(PAGE_REFSAMPLES))
        return;
    // The member set is written into the edit first and then read back through the normal check,
    // so text and set agree afterwards. The change flag is of no interest here and is dropped.
    ShowKeepOut(PAGE_REFSAMPLES);
    bool bChanged = false;
    ApplyKeepOutEdit(PAGE_REFSAMPLES, bChanged);
}

// ShowKeepOut and other general code fetch a page's sets through this virtual, which is how they
// reach the reference sets. The pointers lead to the members themselves, so writing through them
// changes the sheet.
bool CAnaRSAoEDlg::GetPageSets(int32_t nKey, CSet*& pSet, CSet*& pKeptOut)
{
    if (nKey == PAGE_REFSAMPLES) {
        pSet = &m_RefSamSet;
        pKeptOut = &m_KeptOutRefSamSet;
        return true;
    }
    return CAnaDlgs::GetPageSets(nKey, pSet, pKeptOut);
}

bool CAnaRSAoEDlg::GetPageSet(int32_t nKey, CSet*& pSet)
{
    if (nKey == PAGE_REFSAMPLES) {
        pSet = &m_RefSamSet;
        return true;
    }
    return CAnaDlgs::GetPageSet(nKey, pSet);
}

// For the reference page nSelection is a position in the table's sample sets, counted from 1.
// False means either that the position holds no set or that the name is the same as before, so it
// does not by itself signal a failure. The copy is taken in both cases where the position is
// valid.
bool CAnaRSAoEDlg::SetSelectedSet(int32_t nKey, int32_t nSelection)
{
    if (nKey != PAGE_REFSAMPLES)
        return CAnaDlgs::SetSelectedSet(nKey, nSelection);
    const CSetList& list = m_pRawData->GetSamSets();
    if (nSelection < 1 || nSelection > static_cast<int32_t>(list.size()) || !list[size_t(nSelection - 1)])
        return false;
    const CSet& chosen = *list[size_t(nSelection - 1)];
    const bool bChanged = chosen.GetSetName() != m_RefSamSet.GetSetName();
    m_RefSamSet = chosen;
    // The keep-out is derived afresh from the sample properties, so earlier edits of it are
    // dropped even when the same set is chosen again.
    CSet out;
    m_SamProps.GetKeepOutSet(m_RefSamSet, out);
    m_KeptOutRefSamSet = out;
    m_nRefSelection = nSelection;
    return bChanged;
}

void CAnaRSAoEDlg::OnSetChanged(int32_t nKey)
{
    if (nKey != PAGE_XVARS)
        return;
    if (m_controls.Exists(PAGE_XVARS, IDC_KEEPOUT_EDIT)) {
        // The keep-out is locked just for a design variable set without interaction or square
        // terms. Once such a set has terms, the edit and its button open again.
        const bool bOn = !(IsDesignVarSet(m_XSet, false) && !m_XSet.HasIntSquTerms());
        m_controls.Enable(PAGE_XVARS, IDC_KEEPOUT_EDIT, bOn);
        m_controls.Enable(PAGE_XVARS, IDC_SELECT_KEEPOUT, bOn);
    }
    if (m_controls.Exists(PAGE_XVARS, IDC_INT_SQU))
        m_controls.Enable(PAGE_XVARS, IDC_INT_SQU, IsUserSetType(m_XSet.GetSetType()));
    if (IsDesign())
        NotifySetSelectChange();
}

int CAnaRSAoEDlg::ApplyKeepOutEdit(int32_t nKey, bool& bChanged)
{
    const int r = CAnaDlgs::ApplyKeepOutEdit(nKey, bChanged);
    // Kept-out members are missing from the effects list, so an accepted edit that changed
    // something on the X page has to rebuild it. A refused or unchanged edit leaves the list
    // alone.
    if (r == 1 && nKey == PAGE_XVARS && bChanged && IsDesign())
        NotifySetSelectChange();
    return r;
}

void CAnaRSAoEDlg::OnCommand(int32_t nPage, int32_t nId, int32_t nNotify)
{
    if (nPage == PAGE_XVARS && nId == IDC_INT_SQU && nNotify == SN_CLICKED) {
        // A waiting check, such as one for a freshly typed keep-out, runs first; if it answers 0
        // the effects selection does not open.
        if (PerformAction() != 0)
            SelectIntSquEff();
        return;
    }
    if (nPage == PAGE_XVARS && nId == IDC_ESTIMATED_EFFECTS && nNotify == SN_SETFOCUS) {
        // Moving into the list settles a waiting keep-out check, which can rebuild the lines. The
        // answer is not needed, because nothing follows here.
        PerformAction();
        return;
    }
    CAnaDlgs::OnCommand(nPage, nId, nNotify);
}

void CAnaRSAoEDlg::OnWarningLimits(unsigned nMask)
{
    // Nothing happens while no runner is installed. The runner edits m_WarnLimits in place, so its
    // return value is not used.
    if (TheLimitsRunner())
        TheLimitsRunner()(nMask, 0, m_WarnLimits);
}

std::vector<std::string> CAnaRSAoEDlg::ConfoundingLabels() const
{
    std::unique_ptr<CGeneratorSet> gens;
    const auto* pDesign = dynamic_cast<const CRawDesignData*>(m_pRawData);
    if (pDesign && GetFileTypeCode() == 1001)
        gens = CreateGeneratorSet(pDesign->GetGenerators());
    // One fallback covers both a file type other than 1001 and a CreateGeneratorSet that returned
    // null: the pattern is then calculated from an empty generator set.
    if (!gens)
        gens = std::make_unique<CGeneratorSet>();
    std::vector<std::string> lines;
    // Without a pattern the result is an empty list, and GetEffectLines then shows neither main
    // effects nor interactions.
    if (std::unique_ptr<CConfPatt> patt = gens->CalcConfPattern(GetNumDesignVars(), 2))
        patt->GetRelationStrings(&lines, -1);
    // Main effects first in variable order, then the interactions.
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        const std::string wa = FirstWord(a), wb = FirstWord(b);
        // The shorter first word goes first, then the alphabet decides. "AB=CD", "B", "A=BC"
        // become "A=BC", "B", "AB=CD". Equal first words keep their order because the sort is
        // stable.
        return wa.size() != wb.size() ? wa.size() < wb.size() : wa < wb;
    });
    return lines;
}

// Builds the list in three runs: main effects, interactions, squares. Members 1 to n are table
// columns, the interactions follow from n + 1 and the squares after them. With 5 columns and 3
// interactions, the interactions are members 6 to 8 and the first square is member 9. These
// numbers must match those in the keep-out, or the wrong lines disappear.
std::vector<std::string> CAnaRSAoEDlg::GetEffectLines() const
{
    std::vector<std::string> out;
    if (!IsDesign())
        return out;
    const std::vector<std::string> labels = ConfoundingLabels();
    const int32_t n = GetNumTableVars();
    std::vector<int32_t> members;
    m_XSet.FillArray(members);
    std::vector<int32_t> mains;
    for (const int32_t m : members)
        if (m >= 1 && m <= n)
            mains.push_back(m);

    CInteractionTermSet terms;
    std::vector<std::string> names;
    int32_t nCross = 0, nSquares = 0;
    if (m_XSet.HasIntSquTerms()) {
        // The terms are stripped from a copy, so the sheet's own X set keeps them.
        CSet main = m_XSet;
        RemoveTermMembers(main);
        main.GetIntSquTerms(&terms);
        CRawDataScopeInfo scope(m_pRawData);
        if (CStringArrayPtr p = scope.BuildInteractionNameList(main, terms, 60, 15))
            names = *p;
        nSquares = terms.GetNumSquareTerms();
        nCross = terms.GetNumTerms() - nSquares;
    }
    // Kept-out members are dropped here and not in the loops, so the label and name counters still
    // advance past them and the later lines stay paired correctly.
    const auto add = [&](const std::string& line, int32_t nMember) {
        if (!m_KeptOutXSet.HasMember(nMember))
            out.push_back(line);
    };
    size_t i = 0;
    // The counter i is declared outside the loop because the interactions go on with the label
    // after the last main effect.
    for (; i < labels.size() && i < mains.size(); ++i)
        add(labels[i] + "|" + m_pRawData->GetRawDataMatrix()->GetColNames()[size_t(mains[i] - 1)]->GetName(),
            mains[i]);
    size_t nName = 0;
    for (int32_t k = 0; k < nCross && i < labels.size(); ++k, ++i) {
        // With fewer names than interactions the list ends with the lines built so far.
        if (!VCHECK(nName < names.size(), "CAnaRSAoEDlg::NotifySetSelectChange-1"))
            return out;
        std::string line = labels[i] + "|";
        // A two-letter label that already shows its confounding gets no name: "AB=CD|" has the
        // equals sign at index 2 and stays as it is, while "AB|" has the name added.
        if (line.size() < 3 || line[2] != '=')
            line += names[nName];
        ++nName;
        add(line, n + 1 + k);
    }
    // Squares take no label from the pattern. Their letter is doubled by their order among the
    // squares, so the first is "AA" and the second "BB". Their names follow those of the
    // interactions in the same array, and a missing name is left empty.
    for (int32_t k = 0; k < nSquares; ++k) {
        const std::string sName = nName < names.size() ? names[nName] : std::string();
        ++nName;
        add(std::string(2, SquareLetter(k)) + "|" + sName, n + 1 + nCross + k);
    }
    return out;
}

void CAnaRSAoEDlg::NotifySetSelectChange()
{
    if (!IsDesign() || !m_controls.Exists(PAGE_XVARS, IDC_ESTIMATED_EFFECTS))
        return;
    m_controls.ResetContent(PAGE_XVARS, IDC_ESTIMATED_EFFECTS);
    int32_t nItem = 0;
    // Each item's number counts the lines shown, from 0, and not the members, because kept-out
    // effects have no line.
    for (const std::string& line : GetEffectLines())
        m_controls.AddItem(PAGE_XVARS, IDC_ESTIMATED_EFFECTS, line, nItem++);
}

bool CAnaRSAoEDlg::RefuseKeptOut(const CSet& set, const CSet& kind, const char* sMessage)
{
    const CSet found = CSet::Intersection(m_KeptOutSamSet, kind);
    if (found.IsEmpty())
        return true;
    // The application name goes in before the positions, so sMessage needs its two placeholders in
    // that order.
    std::string sText = WithText(sMessage, SHEET_APP_NAME);
    sText = WithText(sText, ConvertToIndexInterval(set, found));
    if (SheetMessage(sText, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION) != plat::IDOK)
        return false;
    // The set changes first, then the row is marked as edited and the edit is rewritten from the
    // set. Without the refresh the old text would still name the samples just taken back.
    m_KeptOutSamSet -= found;
    MarkKeepOutEditChanged(PAGE_SAMPLES);
    RefreshKeepOutEdit(PAGE_SAMPLES);
    return true;
}

bool CAnaRSAoEDlg::KeepOutConflictingYVars(const CSet& set, bool bUncontrolledToo, const char* sMessage)
{
    CSet conflicting;
    std::vector<int32_t> used;
    (set - m_KeptOutYSet).FillArray(used);
    for (const int32_t v : used)
        if (const CVarProps* p = m_VarProps.GetVarProps(v);
            p &&
            (p->GetVarType() == VAR_CONSTANT || (bUncontrolledToo && p->GetVarType() == VAR_NONCONTROLLABLE)))
            conflicting.Add(v);
    if (conflicting.IsEmpty())
        return true;
    if (SheetMessage(WithText(sMessage, ConvertToIndexInterval(set, conflicting)),
                     plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION) != plat::IDOK)
        return false;
    m_KeptOutYSet += conflicting;
    MarkKeepOutEditChanged(PAGE_YVARS);
    RefreshKeepOutEdit(PAGE_YVARS);
    return true;
}

bool CAnaRSAoEDlg::CheckDesignSets()
{
    // The checks stop at the first page that fails, so the user deals with one page at a time, in
    // the order X, Y, samples, reference samples.
    return CheckSetSelection(PAGE_XVARS, m_XSet, m_KeptOutXSet) &&
           CheckSetSelection(PAGE_YVARS, m_YSet, m_KeptOutYSet) &&
           CheckSetSelection(PAGE_SAMPLES, m_SamSet, m_KeptOutSamSet) &&
           (!HasRefSamples() || CheckSetSelection(PAGE_REFSAMPLES, m_RefSamSet, m_KeptOutRefSamSet));
}

int CAnaRSAoEDlg::KeepOutMissingRefSamples(const std::string& sMethod, const CSet& found)
{
    // The method name is joined in here, while the placeholder for the sample list stays in the
    // text handed to AskToKeepOut. The set given is the reference keep-out, so the ordinary
    // samples are not touched.
    return AskToKeepOut(
        PAGE_REFSAMPLES,
        "The selected sample set contains missing data in the reference samples.\n" + sMethod +
            " cannot handle missing data.\n\nThe following offending reference samples will be "
            "kept out:\n    %s",
        m_KeptOutRefSamSet, found);
}

int CAnaRSAoEDlg::KeepOutMissingSamples(const std::string& sMethod, const CSet& found)
{
    return AskToKeepOut(PAGE_SAMPLES,
                        "The selected sample set contains missing data.\n" + sMethod +
                            " cannot handle missing data.\n\nThe following offending samples will be kept "
                            "out:\n    %s",
                        m_KeptOutSamSet, found);
}

// Needs a calculator, because it is dereferenced for the warning limits before ownership passes
// on; after the move calc is empty.
void CAnaRSAoEDlg::FinishDesignOk(std::unique_ptr<CResData> calc)
{
    ApplyRawDataChoices();
    SetWarningLimit(*calc);
    SetPropertyLists();
    SetCalculator(std::move(calc));
    // From here on the kept-out sets hold positions within their sets: keeping out 4 from the set
    // 2, 4, 5 is stored as the second position. A second conversion would read positions as
    // members, so this must run once.
    m_KeptOutSamSet = m_SamSet.MembersToIndices(m_KeptOutSamSet);
    if (HasRefSamples()) {
        m_KeptOutRefSamSet = m_RefSamSet.MembersToIndices(m_KeptOutRefSamSet);
    } else {
        m_RefSamSet = CSet();
        m_KeptOutRefSamSet = CSet();
    }
    m_KeptOutXSet = m_XSet.MembersToIndices(m_KeptOutXSet);
    // The terms leave the X set after its keep-out was converted, because a kept-out term has a
    // position only while the set still contains it.
    if (m_XSet.HasIntSquTerms())
        RemoveTermMembers(m_XSet);
    m_KeptOutYSet = m_YSet.MembersToIndices(m_KeptOutYSet);
    // An override sees the converted keep-outs and the X set without terms.
    WriteContextDir();
    FinishOk();
}

void CAnaRSAoEDlg::AddDesignPages(int32_t nSamTemplate, int32_t nXTemplate)
{
    // This is the same condition under which OnInitDialog loads the reference page, and the two
    // must agree.
    if (HasRefSamples()) {
        AddPage(nSamTemplate, PAGE_SAMPLES, "Sam");
        AddPage(10103, PAGE_REFSAMPLES, "Ref Sam");
        AddPage(10104, PAGE_XVARS, "X-var");
        AddPage(10102, PAGE_YVARS, "Y-var");
    } else {
        AddPage(nSamTemplate, PAGE_SAMPLES, "Samples");
        AddPage(nXTemplate, PAGE_XVARS, "X-variables");
        AddPage(10102, PAGE_YVARS, "Y-variables");
    }
}

CAnaRSAoEDlg::SUsedSets CAnaRSAoEDlg::UsedDesignSets() const
{
    // The subtraction compares member numbers with member numbers, so it holds only before
    // FinishDesignOk has turned the keep-outs into positions.
    return {m_SamSet - m_KeptOutSamSet, HasRefSamples() ? m_RefSamSet - m_KeptOutRefSamSet : CSet(),
            m_XSet - m_KeptOutXSet, m_YSet - m_KeptOutYSet};
}

int CAnaRSAoEDlg::KeepOutAllMissingVars(int32_t nKey, const CSet& found)
{
    // Every key other than the X page is treated as Y, both in the wording and in the set that is
    // changed.
    const bool bX = nKey == PAGE_XVARS;
    return AskToKeepOut(nKey,
                        std::string("The selected ") + (bX ? "x" : "y") +
                            "-variable set contains variables with all values missing.\n\n"
                            "The following variables will be kept out:\n    %s",
                        bX ? m_KeptOutXSet : m_KeptOutYSet, found);
}

void CAnaRSAoEDlg::InitDesignPage(int32_t nKey, bool bLockDesignSets)
{
    if (nKey == PAGE_REFSAMPLES) {
        InitRefPage();
        GotoPageControl(IDC_SET_COMBO, nKey);
        return;
    }
    // The qualified name switches off virtual dispatch. A subclass whose OnInitPage calls this
    // method would otherwise be called again without end.
    CAnaRSAoEDlg::OnInitPage(nKey);
    if (!bLockDesignSets)
        return;
    // The locks follow the page's initialisation so that its own enabling cannot undo them.
    if (nKey == PAGE_SAMPLES) {
        m_controls.Enable(nKey, IDC_SET_COMBO, false);
        m_controls.Enable(nKey, IDC_DEFINE, false);
    } else if (nKey == PAGE_XVARS) {
        m_controls.Enable(nKey, IDC_DEFINE, false);
    }
}
