/*
 * Collects the settings of a multiplicative scatter correction, plain (MSC) or extended (EMSC),
 * and turns them into a prepared calculator in m_pCalc. CMSCDlg drives the main dialog; its
 * OnSetup opens CEMSCSetupInfoDlg, which stores the background spectra in the table's defaults
 * directory and hands back sets, weights and the samples to keep out. Two numberings must be kept
 * apart: test samples and omitted variables are typed as positions within the chosen set, while
 * m_TestSamSet and the background spectra hold table numbers. The file chooser and the weighting
 * dialog run through callbacks that have to be set beforehand; without them their buttons do
 * nothing.
 */
#include "editdlgs/MSCDlg.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Codes.h"
#include "calc/ScatterCalc.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "matrix/VarProps.h"
#include "options/PropsList.h"
#include "options/WeightsDlg.h"
#include "platform/UserHooks.h"
#include "sets/SetTypes.h"
#include "store/KestStdFile.h"
#include "store/UserDefs.h"

#include <charconv>
#include <cstring>

namespace {

// A function-local static is built on first use, so the callback can be set during the start-up of
// another unit. It is empty until then, and OnFind tests for that before calling it.
MSCModelChooser& Chooser()
{
    static MSCModelChooser c;
    return c;
}

EMSCWeightsRunner& WeightsRunner()
{
    static EMSCWeightsRunner r;
    return r;
}

constexpr const char* kKeepOutQuestion =
    "Would you like to keep the selected background spectra out of transformation?";
constexpr const char* kBadModelFile = "Please enter a valid MSC (full model) file name.\nThe entered file "
                                      "must have the same number of variables "
                                      "as the currently selected variable set.";

// OnCancel deletes and restores exactly these entries, and SaveSetupInfo writes the same six by
// name. An entry added in one place must be added in the other, or a cancel would leave it
// changed.
const char* const kSetupFields[] = {"RefSample",     "GoodSamples",  "BadSamples",
                                    "GoodWeighting", "BadWeighting", "ReWeighting"};

bool AskYesNo(const std::string& s)
{
    return plat::Hooks().MessageBox(s, plat::MB_YESNO | plat::MB_ICONWARNING, 0) == plat::IDYES;
}

void PlainBox(const std::string& s)
{
    plat::Hooks().MessageBox(s, plat::MB_OK, 0);
}

// Empty or invalid text gives an empty set that still carries the type, so callers can pass a
// field's raw text without testing it first.
CSet SetOfText(const std::string& s, int32_t nType)
{
    CSet set;
    if (!Trimmed(s).empty() && CSet::IsValid(s))
        set = CSet(s);
    set.SetSetType(nType);
    return set;
}

/// A passified variable's constant counts as 1.0.
float ChannelWeight(const CWeight& w)
{
    return opt::WeightCountsAsOne(w.GetA()) ? 1.0f : w.GetA();
}

/// The weights of the set's members as one row.
CFloatArray WeightRow(const std::vector<CWeight>& weights, const CSet& vars)
{
    // Members count from 1 and cells from 0: for the set {3, 5}, cells 0 and 1 take weights[2] and
    // weights[4]. A member without a stored weight counts as 1.0.
    CFloatArray out(1, vars.GetSize());
    for (int32_t k = 1; k <= vars.GetSize(); ++k) {
        const int32_t n = vars.GetMemberFromIndex(k);
        out(0, k - 1) = n >= 1 && size_t(n) <= weights.size() ? ChannelWeight(weights[size_t(n - 1)]) : 1.0f;
    }
    out.SetValid(true);
    return out;
}

std::vector<CWeight> TableWeights(CRawData& t)
{
    std::vector<CWeight> w;
    for (int32_t j = 1; j <= t.GetNumVar(); ++j) {
        const CVarProps* p = t.GetXVarProps(j);
        // A variable without properties still gets an entry, because the weight of variable j must
        // stand at index j - 1.
        w.push_back(p ? p->GetWeight() : CWeight());
    }
    return w;
}

/// Appends the interval text of the members of `s` in `chosen`, and a ",".
void AppendCommon(std::string& out, const CSet& s, const CSet* pChosen)
{
    if (!pChosen)
        return;
    // An empty intersection adds nothing, not even a comma. The comma after the last part is
    // removed later by TrimTrailingComma, so "4,7," ends as "4,7".
    const CSet common = CSet::Intersection(s, *pChosen);
    if (!common.IsEmpty())
        out += common.GetIntervalString() + ",";
}

std::string TrimTrailingComma(std::string s)
{
    while (!s.empty() && (s.back() == ',' || s.back() == ' '))
        s.pop_back();
    return s;
}

/// The weights a set-up's weighting dialog edits.
class CWeightsCopy : public IWeightsSource {
public:
    // The vector is held by reference: the dialog's edits go straight into it, and it must outlive
    // this object. The caller passes a scratch copy if a cancel is to undo them.
    CWeightsCopy(std::vector<CWeight>& w, CRawData& t) : m_w(w), m_t(SWeightsTable::FromRawData(t)) {}
    int32_t GetNumOfElements() const override { return int32_t(m_w.size()); }
    CWeight* GetWeight(int32_t n) override
    {
        // Elements count from 1, and a number outside the range gives null. The pointer stays
        // valid only as long as the vector is not resized.
        return n >= 1 && size_t(n) <= m_w.size() ? &m_w[size_t(n - 1)] : nullptr;
    }
    std::string GetName(int32_t n) const override
    {
        return m_t.colName && n >= 1 && n <= m_t.nNumVar ? m_t.colName(n) : std::string();
    }

private:
    std::vector<CWeight>& m_w;
    SWeightsTable m_t;
};

} // namespace

void SetMSCModelChooser(MSCModelChooser chooser)
{
    Chooser() = std::move(chooser);
}

void SetEMSCWeightsRunner(EMSCWeightsRunner runner)
{
    WeightsRunner() = std::move(runner);
}

// Reads the number at the front of the text and ignores what follows, so "0.5 abc" gives 0.5. Text
// without a leading number gives 0.
float LeadingNumber(const std::string& s)
{
    size_t b = 0;
    while (b < s.size() && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    // std::from_chars accepts a minus sign but no plus sign and no leading blanks, so these are
    // skipped by hand.
    if (b < s.size() && s[b] == '+')
        ++b;
    double v = 0;
    auto [p, ec] = std::from_chars(s.data() + b, s.data() + s.size(), v);
    // The comparison is written as a negation so that a NaN fails it too. Values beyond the float
    // range give 0 instead of an undefined conversion.
    if (ec != std::errc() || !(v > -3.4e38 && v < 3.4e38))
        return 0.0f;
    (void)p;
    return float(v);
}

// ---- "Background Information setup" --------------------------------------------------------------

CEMSCSetupInfoDlg::CEMSCSetupInfoDlg(CRawData* pTable, CScopeInfo* pScope, const CSet* pSamSet,
                                     const CSet* pVarSet)
    : CEditScopeDlg(EEditDlgKind::MSC, 9088, "Background Information setup", true, false, false),
      m_pTable(pTable), m_pChosenSams(pSamSet), m_pChosenVars(pVarSet)
{
    pScopeInfo = pScope;
    if (!VCHECK_EXPR(m_pTable != nullptr, "pObList != NULL", "CEMSCSetupInfoDlg::CEMSCSetupInfoDlg 1"))
        return;
    m_Weights = TableWeights(*m_pTable);
    CDirectory& defs = m_pTable->GetDataDefsDirectory();
    // Remembered before the section is created, so that OnCancel can tell whether to remove the
    // whole section or to put its entries back.
    m_bSectionExisted = defs.DirectoryExists(kSetupInfoSection);
    if (!m_bSectionExisted)
        defs.CreateDirectory(kSetupInfoSection);
    for (const char* f : kSetupFields) {
        std::string s;
        // Entries that are missing at opening are not recorded, which lets OnCancel leave them
        // missing again.
        if (defs.GetDirItemStr(kSetupInfoSection, f, s))
            m_StoredAtOpening.emplace_back(f, s);
    }
}

// An id other than the reference or good field falls to the bad set, so only the three spectra
// fields may be passed.
CSet* CEMSCSetupInfoDlg::SetOf(int32_t nEditId)
{
    return nEditId == IDC_SETUP_REF ? &m_RefSet : nEditId == IDC_SETUP_GOOD ? &m_GoodSet : &m_BadSet;
}

void CEMSCSetupInfoDlg::InitOwn()
{
    for (int32_t n : {IDC_SETUP_REF, IDC_SETUP_GOOD, IDC_SETUP_BAD})
        Ctl(n);
    AddButton(IDC_SETUP_SELECT_REF);
    AddButton(IDC_SETUP_SELECT_GOOD);
    AddButton(IDC_SETUP_SELECT_BAD);
    SetText(IDC_SETUP_GOOD_WEIGHT, m_sGoodWeighting);
    SetText(IDC_SETUP_BAD_WEIGHT, m_sBadWeighting);
    Enable(IDC_SETUP_GOOD_WEIGHT, false);
    Enable(IDC_SETUP_BAD_WEIGHT, false);
    AddButton(IDC_SETUP_WEIGHTS);
    AddStatic(IDC_SETUP_WEIGHT_SUMMARY, "All 1.0");
    SetText(IDC_SETUP_REWEIGHTINGS, m_sReweighting);
    if (!m_pTable)
        return;
    // The stored entries.
    const CDirectory& defs = m_pTable->GetDataDefsDirectory();
    std::string s;
    // The spectra texts are loaded before the weightings, because the loop further down enables a
    // weighting only if its spectra field holds text.
    const std::pair<const char*, int32_t> sets[] = {
        {"RefSample", IDC_SETUP_REF}, {"GoodSamples", IDC_SETUP_GOOD}, {"BadSamples", IDC_SETUP_BAD}};
    for (auto [f, id] : sets)
        if (defs.GetDirItemStr(kSetupInfoSection, f, s)) {
            SetText(id, s);
            *SetOf(id) = SetOfText(s, SET_ANYSAMS);
        }
    const std::tuple<const char*, std::string*, int32_t, int32_t> weights[] = {
        {"GoodWeighting", &m_sGoodWeighting, IDC_SETUP_GOOD_WEIGHT, IDC_SETUP_GOOD},
        {"BadWeighting", &m_sBadWeighting, IDC_SETUP_BAD_WEIGHT, IDC_SETUP_BAD}};
    for (auto [f, pText, nWeight, nSpectra] : weights) {
        if (defs.GetDirItemStr(kSetupInfoSection, f, s)) {
            *pText = s;
            // A stored weighting is shown only beside existing spectra; otherwise its field stays
            // disabled and empty.
            const bool b = !Trimmed(GetText(nSpectra)).empty();
            Enable(nWeight, b);
            SetText(nWeight, b ? s : std::string());
        } else {
            Enable(nWeight, false);
            SetText(nWeight, {});
        }
        // The weighting text mirrors its edit.
        *pText = GetText(nWeight);
    }
    if (defs.GetDirItemStr(kSetupInfoSection, "ReWeighting", s)) {
        m_sReweighting = s;
        SetText(IDC_SETUP_REWEIGHTINGS, s);
    } else {
        m_nNumReweightings = 0;
        SetText(IDC_SETUP_REWEIGHTINGS, m_sReweighting);
    }
    m_nInitialFocus = IDC_SETUP_REF;
}

// Ties a weighting field to its spectra field: without spectra it is disabled and emptied. When
// spectra first appear it takes the remembered text, or 0.0 for good and 1.0 for bad spectra.
// Typing "1-3" into an empty good field therefore fills in 0.0 at the first character, and later
// characters leave the weighting alone, even if the user has changed it.
void CEMSCSetupInfoDlg::ApplyWeightRule(int32_t nEditId, bool bDefaultWhenEmpty)
{
    const bool bGood = nEditId == IDC_SETUP_GOOD;
    const int32_t nWeight = bGood ? IDC_SETUP_GOOD_WEIGHT : IDC_SETUP_BAD_WEIGHT;
    std::string& text = bGood ? m_sGoodWeighting : m_sBadWeighting;
    const bool bOn = !Trimmed(GetText(nEditId)).empty();
    // The old state must be read before the next line changes it; it tells a first entry from
    // further typing.
    const bool bWasOn = IsEnabled(nWeight);
    Enable(nWeight, bOn);
    if (!bOn)
        SetText(nWeight, {});
    else if (!bWasOn)
        SetText(nWeight, text.empty() && bDefaultWhenEmpty ? (bGood ? "0.0" : "1.0") : text);
    text = GetText(nWeight);
}

void CEMSCSetupInfoDlg::OnEditChange(int32_t nId)
{
    if (nId == IDC_SETUP_GOOD_WEIGHT)
        m_sGoodWeighting = GetText(nId);
    else if (nId == IDC_SETUP_BAD_WEIGHT)
        m_sBadWeighting = GetText(nId);
    else if (nId == IDC_SETUP_REF) {
        // Half-typed text that is not a valid interval leaves the last valid set in place.
        if (CSet::IsValid(GetText(nId)))
            m_RefSet = SetOfText(GetText(nId), SET_ANYSAMS);
    } else if (nId == IDC_SETUP_GOOD || nId == IDC_SETUP_BAD) {
        const int32_t nWeight = nId == IDC_SETUP_GOOD ? IDC_SETUP_GOOD_WEIGHT : IDC_SETUP_BAD_WEIGHT;
        // An invalid interval switches the weighting off and forgets its text, so it starts from
        // the default again once the interval becomes valid. The set itself keeps its last valid
        // content.
        if (!CSet::IsValid(GetText(nId)) && !Trimmed(GetText(nId)).empty()) {
            Enable(nWeight, false);
            SetText(nWeight, {});
            (nId == IDC_SETUP_GOOD ? m_sGoodWeighting : m_sBadWeighting).clear();
            return;
        }
        *SetOf(nId) = SetOfText(GetText(nId), SET_ANYSAMS);
        ApplyWeightRule(nId, true);
    }
}

// Empty text passes, as no group of spectra is compulsory here. Other text must be a valid
// interval within the table: with 50 samples, "48-52" is refused because its largest member is 52.
// Without a table the upper limit is 0.
bool CEMSCSetupInfoDlg::ValidateSetEdit(int32_t nEditId)
{
    const std::string s = GetText(nEditId);
    if (Trimmed(s).empty())
        return true;
    int32_t nErr = 0;
    if (!CSet::IsValid(s, &nErr)) {
        Message("Invalid sample interval: please correct the selected character");
        // nErr is the index of the offending character, so exactly that one is selected.
        SelectCharsIn(nEditId, nErr, nErr + 1);
        return false;
    }
    const int32_t nSams = m_pTable ? m_pTable->GetNumSam() : 0;
    const CSet set(s);
    if (!set.IsEmpty() && (set.GetMin() < 1 || set.GetMax() > nSams)) {
        Message(editdlg::Format("Please enter sample numbers from 1 to %d", int(nSams)));
        SelectAllIn(nEditId);
        return false;
    }
    return true;
}

void CEMSCSetupInfoDlg::OnFieldLeft(int32_t nId)
{
    if (nId != IDC_SETUP_REF && nId != IDC_SETUP_GOOD && nId != IDC_SETUP_BAD)
        return;
    // A refused spectra field also loses its weighting, as in OnEditChange, so a weight does not
    // remain beside spectra that cannot be used.
    if (!ValidateSetEdit(nId)) {
        RefuseField();
        if (nId != IDC_SETUP_REF) {
            const int32_t nWeight = nId == IDC_SETUP_GOOD ? IDC_SETUP_GOOD_WEIGHT : IDC_SETUP_BAD_WEIGHT;
            Enable(nWeight, false);
            SetText(nWeight, {});
            (nId == IDC_SETUP_GOOD ? m_sGoodWeighting : m_sBadWeighting).clear();
        }
        return;
    }
    *SetOf(nId) = SetOfText(GetText(nId), SET_ANYSAMS);
    if (nId != IDC_SETUP_REF)
        ApplyWeightRule(nId, true);
}

void CEMSCSetupInfoDlg::OnOwnClick(int32_t nId)
{
    if (nId == IDC_SETUP_SELECT_REF || nId == IDC_SETUP_SELECT_GOOD || nId == IDC_SETUP_SELECT_BAD)
        OnSelect(nId);
    else if (nId == IDC_SETUP_WEIGHTS)
        OnWeights();
}

void CEMSCSetupInfoDlg::OnSelect(int32_t nButtonId)
{
    if (!pScopeInfo || !m_pTable)
        return;
    const int32_t nEdit = nButtonId == IDC_SETUP_SELECT_REF    ? IDC_SETUP_REF
                          : nButtonId == IDC_SETUP_SELECT_GOOD ? IDC_SETUP_GOOD
                                                               : IDC_SETUP_BAD;
    CSet all;
    // Without samples no interval is added, since 1 to 0 would not be a proper range.
    if (m_pTable->GetNumSam() > 0)
        all.AddInterval(1, m_pTable->GetNumSam());
    all.SetSetType(SET_ALLSAMS);
    CSet selection;
    if (!pScopeInfo->SelectFromEditorDlg(2, nEdit != IDC_SETUP_REF, all, selection, nullptr, true, 0))
        return;
    // The choice is cut to the table's samples and written to the field first; the set is then
    // parsed from that text, so both agree.
    SetText(nEdit, CSet::Intersection(selection, all).GetIntervalString());
    *SetOf(nEdit) = SetOfText(GetText(nEdit), SET_ANYSAMS);
    if (nEdit != IDC_SETUP_REF)
        ApplyWeightRule(nEdit, true);
}

void CEMSCSetupInfoDlg::OnWeights()
{
    if (!m_pTable || !m_pChosenVars || !WeightsRunner())
        return;
    // The weighting dialog keeps its choices in the user's context (the table's defaults without a
    // logged-in user).
    CDirectory* pContext = &m_pTable->GetDataDefsDirectory();
    if (pAppCore)
        if (CUserDefs* pDefs = pAppCore->GetCurUserDefs())
            pContext = &pDefs->GetContextDir();
    const CSet vars = *m_pChosenVars;
    const CSet keptOut(""), used = vars;
    // The dialog edits this copy through CWeightsCopy. A cancelled run drops it and leaves
    // m_Weights untouched.
    std::vector<CWeight> copy = m_Weights;
    CWeightsCopy source(copy, *m_pTable);
    // The dialog gets pointers to these locals, so they have to live until the runner returns.
    CWeightsDlg dlg(SWeightsTable::FromRawData(*m_pTable), &vars, &keptOut, &used, &source, pContext, 2);
    if (!WeightsRunner()(dlg))
        return;
    m_Weights = std::move(copy);
    // The row covers just the chosen variables, in their order. No other step of this dialog fills
    // m_ChannelWeights, so it gets no weights from here unless the weighting dialog is accepted.
    m_ChannelWeights = WeightRow(m_Weights, vars);
    ShowWeightSummary();
}

void CEMSCSetupInfoDlg::ShowWeightSummary()
{
    if (!m_pChosenVars)
        return;
    // The summary code of the variable set's weights.
    int32_t nKind = opt::WS_NONE;
    const CWeight* pFirst = nullptr;
    // Comparing each weight with the first one is enough to tell whether all are equal. Variables
    // without a stored weight are skipped, and if none has one the summary stays at WS_NONE.
    bool bSame = true;
    for (int32_t k = 1; k <= m_pChosenVars->GetSize(); ++k) {
        const int32_t n = m_pChosenVars->GetMemberFromIndex(k);
        if (n < 1 || size_t(n) > m_Weights.size())
            continue;
        const CWeight& w = m_Weights[size_t(n - 1)];
        if (!pFirst)
            pFirst = &w;
        else if (!(w == *pFirst))
            bSame = false;
    }
    if (pFirst && !bSame)
        nKind = opt::WS_INDIVIDUAL;
    else if (pFirst && pFirst->GetCode() == WC_SDEV)
        nKind = opt::WS_ALL_SDEV;
    else if (pFirst && pFirst->GetCode() == WC_CONSTANT) {
        // The passified marker is recognised by its exact bit pattern rather than by comparing
        // values. It is tested before the constant cases, as a passified weight is stored as a
        // constant too.
        uint32_t bits = 0;
        const float a = pFirst->GetA();
        std::memcpy(&bits, &a, sizeof bits);
        nKind = bits == opt::PASSIFY_MARKER_BITS ? opt::WS_ALL_PASSIFIED
                : a == 1.0f                      ? opt::WS_ALL_ONE
                                                 : opt::WS_ALL_CONSTANT;
    }
    std::string s;
    WeightKind2Str(nKind, s);
    SetText(IDC_SETUP_WEIGHT_SUMMARY, s);
}

// A weighting matters only beside valid spectra, so it passes unread without them. Otherwise it
// may be empty, the letter m in either case, or a number.
bool CEMSCSetupInfoDlg::ValidateWeighting(int32_t nSpectraId, int32_t nWeightId, const char* sRefusal)
{
    const std::string spectra = GetText(nSpectraId);
    if (Trimmed(spectra).empty() || !CSet::IsValid(spectra))
        return true;
    const std::string t = Trimmed(GetText(nWeightId));
    float f = 0;
    if (t.empty() || t == "m" || t == "M" || editdlg::ParseFloat(t, f))
        return true;
    PlainBox(sRefusal);
    FocusOn(nWeightId);
    return false;
}

void CEMSCSetupInfoDlg::SaveSetupInfo()
{
    if (!m_pTable)
        return;
    // The sets are parsed again from the fields, because CheckSpectraOverlap works on the sets and
    // must see the current text. An invalid text leaves its set unchanged but is still stored
    // below as typed.
    for (int32_t n : {IDC_SETUP_REF, IDC_SETUP_GOOD, IDC_SETUP_BAD})
        if (CSet::IsValid(GetText(n)))
            *SetOf(n) = SetOfText(GetText(n), SET_ANYSAMS);
    m_sGoodWeighting = GetText(IDC_SETUP_GOOD_WEIGHT);
    m_sBadWeighting = GetText(IDC_SETUP_BAD_WEIGHT);
    m_sReweighting = GetText(IDC_SETUP_REWEIGHTINGS);
    CDirectory& defs = m_pTable->GetDataDefsDirectory();
    if (!defs.DirectoryExists(kSetupInfoSection))
        defs.CreateDirectory(kSetupInfoSection);
    defs.SetDirItemStr(kSetupInfoSection, "RefSample", GetText(IDC_SETUP_REF));
    defs.SetDirItemStr(kSetupInfoSection, "GoodSamples", GetText(IDC_SETUP_GOOD));
    defs.SetDirItemStr(kSetupInfoSection, "BadSamples", GetText(IDC_SETUP_BAD));
    defs.SetDirItemStr(kSetupInfoSection, "GoodWeighting", m_sGoodWeighting);
    defs.SetDirItemStr(kSetupInfoSection, "BadWeighting", m_sBadWeighting);
    defs.SetDirItemStr(kSetupInfoSection, "ReWeighting", m_sReweighting);
}

// Delivers two results: m_sKeptOut lists the background spectra that lie in the chosen sample set,
// and the return value tells whether any two groups share a sample. With reference 2, good 5-6 and
// chosen samples 1-5, the list is "2,5" and the answer is false.
bool CEMSCSetupInfoDlg::CheckSpectraOverlap()
{
    m_sKeptOut.clear();
    for (const CSet* s : {&m_RefSet, &m_GoodSet, &m_BadSet})
        AppendCommon(m_sKeptOut, *s, m_pChosenSams);
    m_sKeptOut = TrimTrailingComma(m_sKeptOut);
    return !CSet::Intersection(m_RefSet, m_GoodSet).IsEmpty() ||
           !CSet::Intersection(m_RefSet, m_BadSet).IsEmpty() ||
           !CSet::Intersection(m_GoodSet, m_BadSet).IsEmpty();
}

bool CEMSCSetupInfoDlg::DoOK()
{
    if (!ValidateWeighting(IDC_SETUP_GOOD, IDC_SETUP_GOOD_WEIGHT, "Invalid entry for GoodWeighting") ||
        !ValidateWeighting(IDC_SETUP_BAD, IDC_SETUP_BAD_WEIGHT, "Invalid entry for BadWeighting"))
        return false;
    // Saving comes before the overlap check because it refreshes the sets which that check
    // compares. A refusal after this point has therefore already written the entries, and OnCancel
    // has to undo them.
    SaveSetupInfo();
    if (CheckSpectraOverlap()) {
        Message("Reference, Good and Bad Spectra are not allowed to overlap");
        return false;
    }
    int32_t n = 0;
    if (!editdlg::ParseLong(GetText(IDC_SETUP_REWEIGHTINGS), n) || n < 0 || n > 5) {
        Message("Please enter an integer between 0 and 5.");
        SelectAllIn(IDC_SETUP_REWEIGHTINGS);
        return false;
    }
    // Taken over only after the range check, so a refused text does not change the stored count.
    m_nNumReweightings = n;
    return true;
}

void CEMSCSetupInfoDlg::OnCancel()
{
    if (!m_pTable)
        return;
    // A refused OK may have written the entries: they go back to what they were at opening.
    CDirectory& defs = m_pTable->GetDataDefsDirectory();
    // A section that was created by this dialog is removed whole, which leaves the table as it was
    // at opening.
    if (!m_bSectionExisted) {
        defs.DeleteDirectory(kSetupInfoSection);
        return;
    }
    // All six entries are deleted before the recorded ones return; otherwise an entry that did not
    // exist at opening would survive the cancel.
    for (const char* f : kSetupFields)
        defs.DeleteField(kSetupInfoSection, f);
    for (const auto& [f, s] : m_StoredAtOpening)
        defs.SetDirItemStr(kSetupInfoSection, f, s);
}

// ---- "Multiplicative Scatter Correction" -----------------------------------------------------------

CMSCDlg::CMSCDlg(CRawData* pTable)
    : CEditScopeDlg(EEditDlgKind::MSC, 9021, "Multiplicative Scatter Correction", false), m_pTable(pTable)
{
    VCHECK_EXPR(m_pTable != nullptr, "pRawData != NULL", "CMSCDlg::CMSCDlg-1");
    m_KeptOutSet.SetSetType(SET_ANYSAMS);
    m_TestSamSet.SetSetType(SET_ANYSAMS);
}

CMSCDlg::~CMSCDlg() = default;

// Null without a scope, and callers also have to expect null when the combo yields no set. A
// non-null result therefore implies that pScopeInfo is set, which OnSelect relies on.
const CSet* CMSCDlg::CurSamSet() const
{
    return pScopeInfo ? pScopeInfo->GetSamSetFromCombo(&SamCombo()) : nullptr;
}

const CSet* CMSCDlg::CurVarSet() const
{
    return pScopeInfo ? pScopeInfo->GetVarSetFromCombo(&VarCombo()) : nullptr;
}

// With an existing model the type of the file decides, not the check box. The box counts for a new
// model and as long as no file is named.
bool CMSCDlg::IsEMSC() const
{
    if (m_nModelChoice == 0 && !Trimmed(m_sModelFileName).empty())
        return CKestStdFile::GetFileTypeCode(Trimmed(m_sModelFileName)) == FTC_RES_EMSC;
    return m_bEMSCEnabled;
}

void CMSCDlg::InitOwn()
{
    BindRadio({IDC_MSC_USE_EXISTING, IDC_MSC_COMPUTE_NEW}, &m_nModelChoice);
    BindString(IDC_MSC_MODEL_FILE, &m_sModelFileName);
    AddButton(IDC_MSC_FIND);
    AddStatic(IDC_MSC_TEST_LABEL);
    BindString(IDC_MSC_TEST_SAMS, &m_sTestSamples);
    AddButton(IDC_MSC_SELECT_TEST);
    AddStatic(IDC_MSC_OMIT_LABEL);
    BindString(IDC_MSC_OMIT_VARS, &m_sOmittedVars);
    AddButton(IDC_MSC_SELECT_OMIT);
    // page "MSC"
    AddStatic(IDC_MSC_FUNCTION_GROUP);
    BindRadio({IDC_MSC_FULL, IDC_MSC_OFFSET, IDC_MSC_AMPLIFICATION}, &m_nPageFunction);
    AddStatic(IDC_MSC_FULL_TEXT, "X = ( X - a ) / b");
    AddStatic(IDC_MSC_OFFSET_TEXT, "X = X - a");
    AddStatic(IDC_MSC_AMPLIFICATION_TEXT, "X = X / b");
    BindCheck(IDC_MSC_ENABLE_EMSC, &m_bEMSCEnabled);
    // page "EMSC": model and subtract for both channel terms, the squared spectrum not used
    BindRadio({IDC_EMSC_CHANNEL_SUBTRACT, IDC_EMSC_CHANNEL_MODEL, IDC_EMSC_CHANNEL_UNUSED}, &m_aTermIdx[0]);
    // In these three groups index 0 means subtract, 1 model and 2 unused. DoOK translates them to
    // the calculator's codes 1, -1 and 0, so the order of the buttons must stay.
    BindRadio({IDC_EMSC_SQCHANNEL_SUBTRACT, IDC_EMSC_SQCHANNEL_MODEL, IDC_EMSC_SQCHANNEL_UNUSED},
              &m_aTermIdx[1]);
    BindRadio({IDC_EMSC_SQSPECTRUM_SUBTRACT, IDC_EMSC_SQSPECTRUM_MODEL, IDC_EMSC_SQSPECTRUM_UNUSED},
              &m_aTermIdx[2]);
    BindCheck(IDC_EMSC_BACKGROUND, &m_bBackground);
    AddButton(IDC_EMSC_SETUP);
    UpdateData(false);
    Enable(IDC_EMSC_SETUP, false);
    // The dialog opens ready to compute a new model whatever m_nModelChoice was preset to. The
    // members were written to the controls above, as ComputeNew reads them back.
    ComputeNew();
}

void CMSCDlg::EnableMSCPage(bool b)
{
    for (int32_t n :
         {IDC_MSC_FUNCTION_GROUP, IDC_MSC_FULL, IDC_MSC_OFFSET, IDC_MSC_AMPLIFICATION, IDC_MSC_FULL_TEXT,
          IDC_MSC_OFFSET_TEXT, IDC_MSC_AMPLIFICATION_TEXT, IDC_MSC_ENABLE_EMSC})
        Enable(n, b);
}

void CMSCDlg::EnableNewModelControls(bool b)
{
    for (int32_t n : {IDC_MSC_TEST_LABEL, IDC_MSC_TEST_SAMS, IDC_MSC_SELECT_TEST, IDC_MSC_OMIT_LABEL,
                      IDC_MSC_OMIT_VARS, IDC_MSC_SELECT_OMIT})
        Enable(n, b);
}

void CMSCDlg::ShowEMSCPage(bool bShow)
{
    m_bEMSCPage = bShow;
    m_nActivePage = bShow ? 1 : 0;
}

// An existing model brings its own function and omitted variables, so the controls for a new model
// are disabled and their fields emptied. m_TestSamSet is not touched, which lets ComputeNew show
// the test samples again.
void CMSCDlg::UseExisting()
{
    EnableMSCPage(false);
    if (m_bEMSCPage)
        ShowEMSCPage(false);
    EnableNewModelControls(false);
    Enable(IDC_MSC_MODEL_FILE, true);
    Enable(IDC_MSC_FIND, true);
    SetText(IDC_MSC_TEST_SAMS, {});
    SetText(IDC_MSC_OMIT_VARS, {});
    ReadQuietly();
    // This runs after the fields were cleared, because a usable file writes its omitted variables
    // into one of them.
    if (!Trimmed(m_sModelFileName).empty())
        UpdateMSCDetails(Trimmed(m_sModelFileName));
}

void CMSCDlg::ComputeNew()
{
    // The buttons are set here because InitOwn calls this method without a click.
    SetCheck(IDC_MSC_COMPUTE_NEW, true);
    SetCheck(IDC_MSC_USE_EXISTING, false);
    Enable(IDC_MSC_MODEL_FILE, false);
    Enable(IDC_MSC_FIND, false);
    EnableMSCPage(true);
    // The check box keeps its state while an existing model is used, so the EMSC page comes back
    // with it.
    if (!m_bEMSCPage && m_bEMSCEnabled)
        ShowEMSCPage(true);
    EnableNewModelControls(true);
    // Omitted variables shown for an existing model must not pass into the new one.
    SetText(IDC_MSC_OMIT_VARS, {});
    // Reading first saves what the user has typed from being overwritten by the UpdateData below;
    // only the function is reset, to the full correction.
    ReadQuietly();
    m_nPageFunction = 0;
    UpdateData(false);
    UpdateTestSamples();
    UpdateOmittedVars();
}

// Shows the table numbers in m_TestSamSet as positions in the chosen set: for the set {10, 11, 12}
// and test sample 11 the field reads "2". Test samples outside the chosen set are not shown but
// stay remembered.
void CMSCDlg::UpdateTestSamples()
{
    const CSet* pSams = CurSamSet();
    SetText(IDC_MSC_TEST_SAMS,
            pSams ? pSams->MembersToIndices(m_TestSamSet).GetIntervalString() : std::string());
    m_sTestSamples = GetText(IDC_MSC_TEST_SAMS);
}

// Omitted variables are kept as positions only, so a new variable set does not renumber them; they
// are just cut to its size. "3,9" becomes "3" for a set of 5 variables. Invalid text, or no set,
// empties the field.
void CMSCDlg::UpdateOmittedVars()
{
    const CSet* pVars = CurVarSet();
    const std::string s = GetText(IDC_MSC_OMIT_VARS);
    std::string out;
    if (pVars && CSet::IsValid(s) && !Trimmed(s).empty())
        out = CSet(s).GetSubSet(1, pVars->GetSize()).GetIntervalString();
    SetText(IDC_MSC_OMIT_VARS, out);
    m_sOmittedVars = out;
}

// A model fits only a set with as many variables as it was built from, so after a change of size
// the file name is dropped.
void CMSCDlg::CheckModelVarCount()
{
    const CSet* pVars = CurVarSet();
    if (!pVars || pVars->GetSize() != m_nModelVarCount) {
        SetText(IDC_MSC_MODEL_FILE, {});
        m_sModelFileName.clear();
        m_nModelVarCount = 0;
    }
}

void CMSCDlg::OnSamSetChanged()
{
    if (m_nModelChoice == 1)
        UpdateTestSamples();
}

void CMSCDlg::OnVarSetChanged()
{
    if (m_nModelChoice == 1)
        UpdateOmittedVars();
    CheckModelVarCount();
}

// Cuts the typed positions to the size of the chosen set and writes the result back. Only invalid
// text is refused; positions that are too large disappear without a message.
bool CMSCDlg::LeaveIntervalField(int32_t nId, const char* sRefusal)
{
    const std::string s = GetText(nId);
    int32_t nErr = 0;
    if (!Trimmed(s).empty() && !CSet::IsValid(s, &nErr)) {
        Message(sRefusal);
        SelectCharsIn(nId, nErr, nErr + 1);
        return false;
    }
    const CSet* pSet = nId == IDC_MSC_TEST_SAMS ? CurSamSet() : CurVarSet();
    const CSet positions = Trimmed(s).empty() || !pSet ? CSet() : CSet(s).GetSubSet(1, pSet->GetSize());
    SetText(nId, positions.GetIntervalString());
    if (nId == IDC_MSC_TEST_SAMS) {
        m_sTestSamples = GetText(nId);
        if (pSet) {
            // Only the chosen set's share of the test samples is replaced, so those of other sets
            // survive. With {2, 11} remembered, the set 10-12 and "3" typed, 11 is removed and 12
            // added, giving {2, 12}.
            m_TestSamSet -= *pSet;
            m_TestSamSet += pSet->IndicesToMembers(positions);
        }
    } else {
        m_sOmittedVars = GetText(nId);
    }
    return true;
}

void CMSCDlg::OnFieldLeft(int32_t nId)
{
    if (nId == IDC_MSC_TEST_SAMS) {
        if (!LeaveIntervalField(nId, "You have specified an invalid test sample interval"))
            RefuseField();
    } else if (nId == IDC_MSC_OMIT_VARS) {
        if (!LeaveIntervalField(nId, "You have specified an invalid omitted variable interval"))
            RefuseField();
    } else if (nId == IDC_MSC_MODEL_FILE) {
        const std::string s = Trimmed(m_sModelFileName);
        // A file that does not fit is passed over here without a message; DoOK checks it again and
        // refuses it.
        if (!s.empty() && CKestStdFile::GetFileTypeCode(s) == FTC_RES_MSC)
            UpdateMSCDetails(s);
    }
}

void CMSCDlg::OnOwnClick(int32_t nId)
{
    switch (nId) {
    case IDC_MSC_USE_EXISTING:
        UseExisting();
        break;
    case IDC_MSC_COMPUTE_NEW:
        ComputeNew();
        break;
    case IDC_MSC_ENABLE_EMSC:
        m_bEMSCEnabled = IsChecked(IDC_MSC_ENABLE_EMSC);
        ShowEMSCPage(m_bEMSCEnabled);
        break;
    case IDC_EMSC_BACKGROUND:
        m_bBackground = IsChecked(IDC_EMSC_BACKGROUND);
        Enable(IDC_EMSC_SETUP, m_bBackground);
        break;
    case IDC_EMSC_SETUP:
        OnSetup();
        break;
    case IDC_MSC_SELECT_TEST:
    case IDC_MSC_SELECT_OMIT:
        OnSelect(nId);
        break;
    case IDC_MSC_FIND:
        OnFind();
        break;
    default:
        break;
    }
}

void CMSCDlg::OnSelect(int32_t nButtonId)
{
    const bool bSams = nButtonId == IDC_MSC_SELECT_TEST;
    const CSet* pSet = bSams ? CurSamSet() : CurVarSet();
    if (!pSet) {
        Message(bSams ? kEdlgNoSamSet : kEdlgNoVarSet);
        return;
    }
    const int32_t nEdit = bSams ? IDC_MSC_TEST_SAMS : IDC_MSC_OMIT_VARS;
    const std::string s = GetText(nEdit);
    const CSet positions = CSet::IsValid(s) && !Trimmed(s).empty() ? CSet(s) : CSet();
    // The grid picks vectors of the table; the field holds positions within the chosen set.
    CSet selection = pSet->IndicesToMembers(positions);
    // The scope pointer needs no test: the set found above can only come from it.
    if (!pScopeInfo->SelectFromEditorDlg(bSams ? 2 : 1, true, *pSet, selection, nullptr, true, 0))
        return;
    SetText(nEdit, pSet->MembersToIndices(CSet::Intersection(selection, *pSet)).GetIntervalString());
    // The text was just built from a valid set, so the empty refusal is not shown. The call is
    // made for its other effect: it brings the mirrored text and m_TestSamSet up to date.
    LeaveIntervalField(nEdit, "");
}

void CMSCDlg::OnFind()
{
    const CSet* pVars = CurVarSet();
    if (!pVars) {
        Message(kEdlgNoVarSet);
        return;
    }
    std::string sPath;
    if (!Chooser() || !Chooser()(pVars->GetSize(), sPath) || sPath.empty())
        return;
    SetText(IDC_MSC_MODEL_FILE, sPath);
    m_sModelFileName = sPath;
    // If the file does not fit, its name stays in the field, selected, so the user can correct it.
    if (!UpdateMSCDetails(sPath)) {
        Message(kBadModelFile);
        SelectAllIn(IDC_MSC_MODEL_FILE);
    }
}

// Accepts a file only if it holds a complete model with as many variables as the chosen set. The
// function, the omitted variables and the variable count are taken over after all checks have
// passed, so a rejected file does not change them.
bool CMSCDlg::UpdateMSCDetails(const std::string& sFileName)
{
    if (!VCHECK_EXPR(!sFileName.empty(), "sFileName != NULL", "CMSCDlg::UpdateMSCDetails-1"))
        return false;
    const CSet* pVars = CurVarSet();
    if (!VCHECK_EXPR(pVars != nullptr, "pVarSet != NULL", "CMSCDlg::UpdateMSCDetails-2"))
        return false;
    const int32_t nCode = CKestStdFile::GetFileTypeCode(sFileName);
    if (nCode != FTC_RES_MSC && nCode != FTC_RES_EMSC)
        return false;
    // Fetches what is typed at the moment, because the UpdateData(false) below writes all bound
    // members back to the controls.
    ReadQuietly();
    std::unique_ptr<CResMSCData> p;
    if (nCode == FTC_RES_MSC)
        p = std::make_unique<CResMSCData>();
    else
        p = std::make_unique<CResEMSCData>();
    try {
        p->Initialize();
        p->FastLoadFromFile(sFileName.c_str(), MDS_DATAFILE, true, false, false);
    } catch (...) {
        return false; // an unreadable file is no usable model
    }
    if (p->GetResultType() != MSC_RES_COMPLETE || p->GetNumXVar() != pVars->GetSize())
        return false;
    // Model types count from 1 and the radio buttons from 0, so type 2 selects index 1, the offset
    // correction. DoOK adds the 1 again; the clamp keeps an unexpected type within the three
    // buttons.
    m_nMSCFunction = std::clamp(p->GetModelType() - 1, 0, 2);
    m_nPageFunction = m_nMSCFunction;
    UpdateData(false);
    // A model's variable set holds the positions of the omitted variables, not those used. DoOK
    // fills it in the same way.
    SetText(IDC_MSC_OMIT_VARS, p->GetVarSet().GetIntervalString());
    m_sOmittedVars = GetText(IDC_MSC_OMIT_VARS);
    m_nModelVarCount = p->GetNumXVar();
    return true;
}

void CMSCDlg::OnSetup()
{
    m_ChannelWeights = CFloatArray();
    const CSet* pSams = CurSamSet();
    const CSet* pVars = CurVarSet();
    CEMSCSetupInfoDlg dlg(m_pTable, pScopeInfo, pSams, pVars);
    dlg.pParentWindow = pParentWindow;
    // The setup dialog may have written its entries during a refused OK, so a cancel has to call
    // OnCancel to restore them.
    const bool bOk = RunEditDlg(dlg);
    if (!bOk)
        dlg.OnCancel();
    if (bOk) {
        m_ChannelWeights = dlg.m_ChannelWeights;
        // These texts are table sample numbers, not positions, and DoOK reads the spectra with
        // them directly.
        m_sRefText = dlg.m_RefSet.GetIntervalString();
        m_sGoodText = dlg.m_GoodSet.GetIntervalString();
        m_sBadText = dlg.m_BadSet.GetIntervalString();
        m_fGoodWeight = LeadingNumber(dlg.GetGoodWeighting());
        m_fBadWeight = LeadingNumber(dlg.GetBadWeighting());
        m_nNumReweightings = dlg.m_nNumReweightings;
        if (!dlg.m_sKeptOut.empty()) {
            if (AskYesNo(kKeepOutQuestion)) {
                PlainBox("The following samples will be kept out: \n" + dlg.m_sKeptOut);
                m_sPageKeptOut = dlg.m_sKeptOut;
            } else {
                m_sPageKeptOut.clear();
            }
        }
        m_bSetupDone = true;
    }
    // The sets in force during the setup are remembered, so that DoOK can notice a later change of
    // the selection and renew what depends on it.
    m_SetupSamSet = pSams ? *pSams : CSet();
    m_SetupVarSet = pVars ? *pVars : CSet();
    m_bSetupSets = pSams != nullptr;
}

// Builds one row per sample and one column per chosen variable. The result stays empty without
// usable samples or if a number lies outside the table, and DoOK recognises absent spectra by
// that.
void CMSCDlg::GetSpectraMatrix(CFloatArray& out, const std::string& sSamples) const
{
    out = CFloatArray();
    const CSet* pVars = CurVarSet();
    if (!m_pTable || !pVars || Trimmed(sSamples).empty() || !CSet::IsValid(sSamples))
        return;
    const CSet sams(sSamples);
    const CMatrix* m = m_pTable->GetRawDataMatrix();
    if (!m || sams.IsEmpty() || sams.GetMin() < 1 || sams.GetMax() > m_pTable->GetNumSam())
        return;
    CFloatArray a(sams.GetSize(), pVars->GetSize());
    for (int32_t i = 1; i <= sams.GetSize(); ++i)
        for (int32_t k = 1; k <= pVars->GetSize(); ++k)
            a(i - 1, k - 1) =
                m->GetValue(pVars->GetMemberFromIndex(k), sams.GetMemberFromIndex(i), m->GetStartPln());
    a.SetValid(true);
    out = std::move(a);
}

// Takes the table's own weights, not the ones edited in the setup dialog, and arranges them for
// the current variable set.
void CMSCDlg::RebuildChannelWeights(CFloatArray& out) const
{
    const CSet* pVars = CurVarSet();
    if (!VCHECK_EXPR(m_pTable != nullptr && pVars != nullptr, "pVarPropsList != NULL",
                     "CMSCDlg::RebuildChannelWeights-1"))
        return;
    out = WeightRow(TableWeights(*m_pTable), *pVars);
}

// Repeats the setup dialog's kept-out search from the saved texts, but against the sample set
// chosen now. The list holds table numbers and is empty if no background spectrum lies in that
// set.
bool CMSCDlg::GetKeptOutSpectra()
{
    const CSet* pSams = CurSamSet();
    m_sKeptOut.clear();
    for (const std::string* t : {&m_sRefText, &m_sGoodText, &m_sBadText})
        AppendCommon(m_sKeptOut, SetOfText(*t, SET_ANYSAMS), pSams);
    m_sKeptOut = TrimTrailingComma(m_sKeptOut);
    return !m_sKeptOut.empty();
}

// True if the positions cover the whole set, so that nothing would remain for the fit: "1-3" in a
// set of 3. A missing or empty set gives false.
bool CMSCDlg::RefuseAll(const CSet& positions, const CSet* pSet) const
{
    if (!pSet || pSet->IsEmpty())
        return false;
    CSet all;
    all.AddInterval(1, pSet->GetSize());
    return (all - positions).IsEmpty();
}

// Checks the settings step by step and returns false at the first refusal. The calculator and the
// default sets are stored at the very end, so a refused attempt leaves an earlier m_pCalc in
// place.
bool CMSCDlg::DoOK()
{
    // 1. Without background information the page passes none.
    ReadQuietly();
    if (!m_bBackground) {
        m_sRefText.clear();
        m_sGoodText.clear();
        m_sBadText.clear();
        m_fGoodWeight = 0.0f;
        m_fBadWeight = 1.0f;
        m_nNumReweightings = 0;
        m_ChannelWeights = CFloatArray();
    }
    const CSet* pVars = CurVarSet();
    const CSet* pSams = CurSamSet();
    const bool bEMSC = IsEMSC();
    if (bEMSC) {
        if (pVars && pVars->GetSize() == 1) {
            Message("EMSC cannot be performed on one variable");
            return false;
        }
        if (m_bSetupSets && pSams) {
            // With an unchanged sample set, the answer given in the setup dialog still holds and
            // the user is not asked again. Otherwise the overlap is worked out anew and the
            // question repeated.
            if (m_SetupSamSet.IsSameSet(*pSams) && m_SetupSamSet == *pSams) {
                m_sKeptOut = m_sPageKeptOut;
            } else if (GetKeptOutSpectra()) {
                if (AskYesNo(kKeepOutQuestion))
                    PlainBox("The following Samples will be kept out: \n " + m_sKeptOut);
                else
                    m_sKeptOut.clear();
            } else {
                m_sKeptOut.clear();
            }
        }
        // The kept-out samples as positions within the sample set.
        CSet kept;
        // Up to here the list holds table numbers; from here on it holds positions. For the set
        // {10, 11, 12}, kept-out sample 11 becomes position 2. An existing model keeps nothing
        // out.
        if (pSams && m_nModelChoice == 1)
            kept = pSams->MembersToIndices(SetOfText(m_sKeptOut, SET_ANYSAMS));
        m_sKeptOut = kept.GetIntervalString();
        m_KeptOutSet = kept;
        m_KeptOutSet.SetSetType(SET_ANYSAMS);
        if (m_bBackground && m_bSetupDone && pVars &&
            !(m_SetupVarSet.IsSameSet(*pVars) && m_SetupVarSet == *pVars)) {
            PlainBox("Setup Background Information will be changed as change in variable set");
            RebuildChannelWeights(m_ChannelWeights);
        }
    }
    // 4. A field that refused its text keeps the dialog open.
    if (!m_bFocusArrived)
        return false;
    // 5. and 6.
    if (!UpdateData(true))
        return false;
    m_nMSCFunction = m_nPageFunction;
    if (!CheckCombos())
        return false;
    TakeSetNames();
    // The steps below use m_pSamSet and m_pVarSet without testing them, so this lookup must have
    // succeeded first.
    if (!LookUpSets("CMSCDlg::OnOK-1"))
        return false;
    // 7. The page's terms.
    if (bEMSC && m_nModelChoice == 1)
        for (size_t k = 0; k < 3; ++k)
            m_aTermCodes[k] = m_aTermIdx[k] == 0 ? 1 : m_aTermIdx[k] == 1 ? -1 : 0;
    // 8. An existing model must fit the variable set.
    if (m_nModelChoice == 0) {
        // This must come before the positions are read below, since loading the model replaces the
        // omitted variables and the function by those of the file.
        if (Trimmed(m_sModelFileName).empty() || !UpdateMSCDetails(Trimmed(m_sModelFileName))) {
            Message(kBadModelFile);
            SelectAllIn(IDC_MSC_MODEL_FILE);
            return false;
        }
    }
    // 9. Positions of the test samples and omitted variables.
    const CSet testPos = CSet::IsValid(m_sTestSamples) && !Trimmed(m_sTestSamples).empty()
                             ? CSet(m_sTestSamples).GetSubSet(1, m_pSamSet->GetSize())
                             : CSet();
    const CSet omitPos = CSet::IsValid(m_sOmittedVars) && !Trimmed(m_sOmittedVars).empty()
                             ? CSet(m_sOmittedVars).GetSubSet(1, m_pVarSet->GetSize())
                             : CSet();
    // 10. A model needs samples and variables to fit (MSC as EMSC).
    if (RefuseAll(testPos, m_pSamSet) || RefuseAll(omitPos, m_pVarSet)) {
        PlainBox(bEMSC ? "No EMSC Solution found" : "No MSC Solution found");
        return false;
    }
    // 11. and 12. The cells.
    if (!CellTest("The selected vector(s) contain locked cells and/or levelled/mixture variables.\nCannot "
                  "perform MSC/EMSC using such vectors"))
        return false;
    // The omitted variables and test samples are turned back into table numbers and taken out, so
    // that missing data is looked for only among the vectors that enter the fit.
    const CSet calVars = *m_pVarSet - m_pVarSet->IndicesToMembers(omitPos);
    const CSet calSams = *m_pSamSet - m_pSamSet->IndicesToMembers(testPos);
    if (!calVars.IsEmpty() && !calSams.IsEmpty() &&
        !pScopeInfo->IsValidScope(calVars, calSams, false, false, false, false)) {
        Message(
            "The selected vector(s) contain missing data.\nMissing data is only allowed in test samples and "
            "omitted variables");
        return false;
    }
    // 13. The calculator.
    std::unique_ptr<CResMSCData> pCalc;
    if (bEMSC)
        pCalc = std::make_unique<CResEMSCCalc>();
    else
        pCalc = std::make_unique<CResMSCCalc>();
    pCalc->SetModelType(m_nMSCFunction + 1);
    pCalc->Initialize();
    // A new model is stored complete; with an existing one only the coefficients are computed, as
    // the model itself stays in its file.
    pCalc->SetResultType(m_nModelChoice == 1 ? MSC_RES_COMPLETE : MSC_RES_COEFFS_ONLY);
    if (bEMSC) {
        // The cast holds because bEMSC also chose the calculator's class above.
        auto* e = static_cast<CResEMSCData*>(pCalc.get());
        e->SetChannelTerm(m_aTermCodes[0]);
        e->SetSqChannelTerm(m_aTermCodes[1]);
        e->SetSqSpectrumTerm(m_aTermCodes[2]);
        CFloatArray ref, good, bad;
        GetSpectraMatrix(ref, m_sRefText);
        GetSpectraMatrix(good, m_sGoodText);
        GetSpectraMatrix(bad, m_sBadText);
        e->SetRefSpectrum(ref);
        e->SetGoodSpectra(good);
        e->SetBadSpectra(bad);
        e->SetRefSpectrumSamSet(SetOfText(m_sRefText, SET_ANYSAMS));
        e->SetGoodSpectraSamSet(SetOfText(m_sGoodText, SET_ANYSAMS));
        e->SetBadSpectraSamSet(SetOfText(m_sBadText, SET_ANYSAMS));
        e->SetChannelWeights(m_ChannelWeights);
        e->KeptOutOfTransSamSet = m_KeptOutSet;
        const auto hasData = [](const CFloatArray& a) { return a.Rows() >= 1 && a.Cols() >= 1; };
        // Absent spectra get weight 0 whatever was entered. This matters for bad spectra, whose
        // weight is 1 when no background information is used.
        e->SetGoodSpectraWeight(hasData(good) ? m_fGoodWeight : 0.0f);
        e->SetBadSpectraWeight(hasData(bad) ? m_fBadWeight : 0.0f);
        e->SetNumReweightings(m_nNumReweightings);
    }
    if (m_nModelChoice == 0)
        pCalc->SetUsedMSCModelFileName(Trimmed(m_sModelFileName));
    // The calculator receives the omitted positions here, matching what UpdateMSCDetails reads
    // from a model.
    pCalc->GetVarSet() = omitPos;
    // 17. The test samples as table numbers.
    m_TestSamSet -= *m_pSamSet;
    // As when the field is left, only the chosen set's share of the test samples is replaced, and
    // positions become table numbers again.
    m_TestSamSet += m_pSamSet->IndicesToMembers(testPos);
    StoreDefaultSets();
    m_pCalc = std::move(pCalc);
    return true;
}
