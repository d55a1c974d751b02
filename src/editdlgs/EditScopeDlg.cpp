/*
 * Keeps the state of a dialog's controls in a map by id and ties some of them to member variables.
 * Exchange moves values between the two in binding order, so bindings must exist and members must
 * hold their start values before OnInitDialog first writes them out. The user's actions change the
 * control state first and then call a virtual hook, where a derived dialog reads the controls
 * back. OnOK hands over to DoOK, whose base form runs the checks shared by the scope dialogs. A
 * separate registry picks the function that shows a dialog by its class.
 */
#include "editdlgs/EditScopeDlg.h"

#include "base/Assert.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

// The map is built at the first call, so a runner can be installed from another file's static
// initialiser whatever the start order.
std::map<std::type_index, EditDlgRunnerFn>& Runners()
{
    static std::map<std::type_index, EditDlgRunnerFn> r;
    return r;
}

} // namespace

std::string Trimmed(const std::string& s)
{
    size_t b = 0, e = s.size();
    // The cast is needed because isspace is undefined for a negative char, which a byte above 127
    // can be. For a text of blanks b reaches e and the result is empty.
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// ---- the table of cell-test flags ---------------------------------------------------------------

SCellFlags CellTestFlags(EEditDlgKind kind)
{
    using K = EEditDlgKind;
    // There is no default label, so a compiler that warns about unhandled enumerators can point to
    // a kind added without flags. The return after the switch covers a value outside the
    // enumerators.
    switch (kind) {
    case K::DerivateSGolay:
    case K::DerivateNorris:
    case K::DerivateNorrisGap:
    case K::DerivateGapSegment:
    case K::SmoothSGolay:
    case K::MedianFilter:
    case K::GaussianFilter:
        return {false, false, false, false};
    case K::Noise:
    case K::SpecTrans:
    case K::SmoothMovAvg:
    case K::Normalize:
    case K::Compute:
    case K::Reduce:
    case K::SNV:
    case K::Baseline:
    case K::CenterScale:
    case K::UserDefTrans:
    case K::MSC:
    case K::FillMiss:
    case K::BuildExpression:
        return {true, false, false, false};
    case K::SortSams:
    case K::ShiftVars:
        return {true, true, true, false};
    case K::SelectVars:
    case K::SelectSams:
        return {true, true, true, true};
    case K::ContToCatVar:
    case K::CatVarRanges:
    case K::ConvertToMixVars:
    case K::Dup3D:
    case K::ConvertVector:
    case K::Plot3DMatrix:
    case K::Fill:
    case K::Insert3D:
    case K::Append3D:
    case K::Delete3D:
    case K::AppendSams:
    case K::AddVars:
    case K::GoTo:
    case K::GoTo3D:
    case K::Layout:
    case K::NewDataTable:
    case K::Import3D:
    case K::ImportTarget:
    case K::ImportMethod:
    case K::NonNumericImport:
        return {};
    }
    return {};
}

// ---- runners ------------------------------------------------------------------------------------

void editdlg_detail::SetRunner(std::type_index t, EditDlgRunnerFn fn)
{
    // An empty function removes the entry instead of being stored, so whatever GetRunner finds can
    // be called without a further test.
    if (fn)
        Runners()[t] = std::move(fn);
    else
        Runners().erase(t);
}

const EditDlgRunnerFn* editdlg_detail::GetRunner(std::type_index t)
{
    auto it = Runners().find(t);
    // The pointer leads into the map. Adding runners for other classes does not move it, but it
    // ends when this entry is erased or the map is cleared.
    return it == Runners().end() ? nullptr : &it->second;
}

namespace {
EditDlgRunnerFn& Fallback()
{
    static EditDlgRunnerFn r;
    return r;
}
} // namespace

void ClearEditDlgRunners()
{
    Runners().clear();
    Fallback() = {};
}

void SetFallbackEditDlgRunner(EditDlgRunnerFn runner)
{
    Fallback() = std::move(runner);
}

bool RunEditDlg(CEditScopeDlg& dlg)
{
    // For a reference to a polymorphic class typeid gives the class of the actual object. The
    // match is exact: a runner installed for a base class is not found for a class derived from
    // it.
    if (const EditDlgRunnerFn* r = editdlg_detail::GetRunner(typeid(dlg)))
        return (*r)(dlg);
    return Fallback() && Fallback()(dlg);
}

// ---- number texts -------------------------------------------------------------------------------

bool editdlg::ParseLong(const std::string& s, int32_t& n)
{
    return ReadWholeNumber32(s, n);
}

bool editdlg::ParseFloat(const std::string& s, float& f)
{
    const std::string t = Trimmed(s);
    if (t.empty())
        return false;
    // from_chars does not take a leading plus sign, so it is stepped over here.
    const char* b = t.data();
    if (*b == '+')
        ++b;
    double v = 0;
    auto [p, ec] = std::from_chars(b, t.data() + t.size(), v);
    // The number must fill the whole text: "1,5" stops at the comma and is refused. The range test
    // is written as a negation so that NaN, which from_chars accepts as "nan", fails it too, as
    // does "inf". On failure f keeps its value.
    if (ec != std::errc() || p != t.data() + t.size() || !(v > -3.4e38 && v < 3.4e38))
        return false;
    f = static_cast<float>(v);
    return true;
}

std::string editdlg::LongText(int32_t n)
{
    return std::to_string(n);
}

std::string editdlg::FloatText(float f)
{
    char buf[40];
    // "%g" keeps six significant digits, so 1234567 is shown as 1.23457e+06, and reading the field
    // back gives that rounded number.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}

std::string editdlg::Format(const char* sFormat, ...)
{
    char buf[2048];
    va_list ap;
    va_start(ap, sFormat);
    // A longer result is cut to 2047 characters and still ends with a null. The arguments must
    // match the format exactly, which is why callers cast an int32_t to long for %ld.
    std::vsnprintf(buf, sizeof buf, sFormat, ap);
    va_end(ap);
    return buf;
}

// ---- the dialog base ----------------------------------------------------------------------------

CEditScopeDlg::CEditScopeDlg(EEditDlgKind kind, int32_t nDialogId, const char* sCaption, bool bFocusCheck,
                             bool bSamCombo, bool bVarCombo)
    : m_kind(kind), m_nDialogId(nDialogId), m_sCaption(sCaption), m_bFocusCheck(bFocusCheck),
      m_bSamCombo(bSamCombo), m_bVarCombo(bVarCombo)
{}

const SDlgControl* CEditScopeDlg::Control(int32_t nId) const
{
    auto it = m_controls.find(nId);
    return it == m_controls.end() ? nullptr : &it->second;
}

std::string CEditScopeDlg::GetText(int32_t nId) const
{
    const SDlgControl* c = Control(nId);
    return c ? c->sText : std::string();
}

bool CEditScopeDlg::IsEnabled(int32_t nId) const
{
    const SDlgControl* c = Control(nId);
    return c && c->bEnabled;
}

bool CEditScopeDlg::IsChecked(int32_t nId) const
{
    const SDlgControl* c = Control(nId);
    return c && c->bChecked;
}

int CEditScopeDlg::GetCurSel(int32_t nId) const
{
    const SDlgControl* c = Control(nId);
    return c ? c->nCurSel : -1;
}

// Creates the control, enabled and empty, when the id is new, so a setter never fails on an
// unknown id. Queries use Control instead, which adds nothing. The reference stays good while
// other controls are added, because map entries do not move.
SDlgControl& CEditScopeDlg::Ctl(int32_t nId)
{
    Listed(nId);
    return m_controls[nId];
}

void CEditScopeDlg::Listed(int32_t nId)
{
    // An id is listed once, at the place of its first use, and that place sets when Exchange
    // reaches it.
    if (std::find(m_order.begin(), m_order.end(), nId) == m_order.end())
        m_order.push_back(nId);
}

void CEditScopeDlg::BindLong(int32_t nEditId, int32_t* pMember)
{
    Ctl(nEditId);
    // The pointer is kept, not the value, so the member must live as long as the dialog uses it.
    // An id should carry one kind of binding, since Exchange serves just the first kind it finds.
    m_bindings[nEditId].pLong = pMember;
}

void CEditScopeDlg::BindFloat(int32_t nEditId, float* pMember)
{
    Ctl(nEditId);
    m_bindings[nEditId].pFloat = pMember;
}

void CEditScopeDlg::BindString(int32_t nEditId, std::string* pMember)
{
    Ctl(nEditId);
    m_bindings[nEditId].pString = pMember;
}

void CEditScopeDlg::BindCheck(int32_t nId, bool* pMember)
{
    Ctl(nId);
    m_bindings[nId].pCheck = pMember;
}

void CEditScopeDlg::BindRadio(std::vector<int32_t> ids, int32_t* pMember)
{
    if (!VCHECK(!ids.empty(), "CEditScopeDlg::BindRadio-1"))
        return;
    for (int32_t n : ids)
        Ctl(n);
    // The whole group hangs on its first id, so Exchange handles it once. A button's position in
    // the list is the value of the member: the first stands for 0, the second for 1. The id is
    // read here before the list is moved away.
    SBinding& b = m_bindings[ids.front()];
    b.pRadio = pMember;
    b.radioIds = std::move(ids);
}

void CEditScopeDlg::AddStatic(int32_t nId, std::string sText)
{
    Ctl(nId).sText = std::move(sText);
}

void CEditScopeDlg::AddButton(int32_t nId)
{
    Ctl(nId);
}

void CEditScopeDlg::AddList(int32_t nId, std::vector<std::string> items, int nSel)
{
    SDlgControl& c = Ctl(nId);
    c.items = std::move(items);
    c.nCurSel = nSel >= 0 && size_t(nSel) < c.items.size() ? nSel : -1;
}

void CEditScopeDlg::AddVarKey(const SVarKey& key)
{
    AddStatic(key.nLabel, key.sLabel);
    AddStatic(key.nVarLabel, "Var.:");
    BindLong(key.nEdit, key.pKey);
    AddSpin(key.nSpin, key.nEdit, 1, 1);
    AddStatic(key.nName);
}

void CEditScopeDlg::AddSpin(int32_t nSpinId, int32_t nEditId, int32_t nMin, int32_t nMax, bool bWrap)
{
    SDlgControl& c = Ctl(nSpinId);
    c.nBuddy = nEditId;
    c.nMin = nMin;
    // The upper end is raised to the lower one if need be, because std::clamp is undefined for a
    // reversed range.
    c.nMax = std::max(nMin, nMax);
    c.bWrap = bWrap;
}

void CEditScopeDlg::SetSpinRange(int32_t nSpinId, int32_t nMin, int32_t nMax)
{
    SDlgControl& c = Ctl(nSpinId);
    c.nMin = nMin;
    c.nMax = std::max(nMin, nMax);
}

void CEditScopeDlg::SetSpinPos(int32_t nSpinId, int32_t nPos)
{
    const SDlgControl& c = Ctl(nSpinId);
    if (c.nBuddy)
        Ctl(c.nBuddy).sText = editdlg::LongText(std::clamp(nPos, c.nMin, c.nMax));
}

int32_t CEditScopeDlg::GetSpinPos(int32_t nSpinId) const
{
    const SDlgControl* c = Control(nSpinId);
    if (!c)
        return 0;
    int32_t n = c->nMin;
    editdlg::ParseLong(GetText(c->nBuddy), n);
    return std::clamp(n, c->nMin, c->nMax);
}

void CEditScopeDlg::Enable(int32_t nId, bool b)
{
    Ctl(nId).bEnabled = b;
    // A spin follows its edit.
    for (auto& [n, c] : m_controls)
        if (c.nBuddy == nId)
            c.bEnabled = b;
}

void CEditScopeDlg::SetCheck(int32_t nId, bool b)
{
    Ctl(nId).bChecked = b;
}

void CEditScopeDlg::SetText(int32_t nId, std::string s)
{
    Ctl(nId).sText = std::move(s);
}

void CEditScopeDlg::Show(int32_t nId, bool b)
{
    Ctl(nId).bVisible = b;
}

bool CEditScopeDlg::UpdateData(bool bSave)
{
    return Exchange(bSave, false);
}

bool CEditScopeDlg::ReadQuietly()
{
    return Exchange(true, true);
}

bool CEditScopeDlg::Exchange(bool bSave, bool bQuiet)
{
    // Reading stops at the first field that does not parse. Fields before it have already reached
    // their members, and those after it keep their old values, so a failed read can leave the
    // members half updated. Disabled and hidden controls are read and checked like the others, so
    // their texts must be valid numbers as well.
    for (int32_t nId : m_order) {
        auto it = m_bindings.find(nId);
        if (it == m_bindings.end())
            continue;
        SBinding& b = it->second;
        SDlgControl& c = m_controls[nId];
        if (b.pLong) {
            if (!bSave) {
                c.sText = editdlg::LongText(*b.pLong);
            } else if (!editdlg::ParseLong(c.sText, *b.pLong)) {
                if (bQuiet)
                    return false;
                Message(kEdlgNotInteger);
                SelectAllIn(nId);
                return false;
            }
        } else if (b.pFloat) {
            if (!bSave) {
                c.sText = editdlg::FloatText(*b.pFloat);
            } else if (!editdlg::ParseFloat(c.sText, *b.pFloat)) {
                if (bQuiet)
                    return false;
                Message(WithDecimalCommaNote(kEdlgNotNumber, c.sText));
                SelectAllIn(nId);
                return false;
            }
        } else if (b.pString) {
            if (bSave)
                *b.pString = c.sText;
            else
                c.sText = *b.pString;
        } else if (b.pCheck) {
            if (bSave)
                *b.pCheck = c.bChecked;
            else
                c.bChecked = *b.pCheck;
        } else if (b.pRadio) {
            if (bSave) {
                // With no button checked the member keeps its value.
                for (size_t i = 0; i < b.radioIds.size(); ++i)
                    if (m_controls[b.radioIds[i]].bChecked)
                        *b.pRadio = static_cast<int32_t>(i);
            } else {
                // A value outside the group leaves all its buttons unchecked.
                for (size_t i = 0; i < b.radioIds.size(); ++i)
                    m_controls[b.radioIds[i]].bChecked = static_cast<int32_t>(i) == *b.pRadio;
            }
        }
    }
    return true;
}

void CEditScopeDlg::Message(const std::string& sText) const
{
    plat::Hooks().MessageBox(sText, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
}

bool CEditScopeDlg::AskOkCancel(const std::string& sText) const
{
    return plat::Hooks().MessageBox(sText, plat::MB_OKCANCEL | plat::MB_ICONINFORMATION, 0) == plat::IDOK;
}

void CEditScopeDlg::FocusOn(int32_t nId)
{
    m_nFocusId = nId;
    m_nSelFrom = -1;
    m_nSelTo = -1;
}

void CEditScopeDlg::SelectAllIn(int32_t nId)
{
    m_nFocusId = nId;
    m_nSelFrom = 0;
    m_nSelTo = -1;
}

void CEditScopeDlg::SelectCharsIn(int32_t nId, long nFrom, long nTo)
{
    m_nFocusId = nId;
    m_nSelFrom = nFrom;
    m_nSelTo = nTo;
}

// ---- opening, Define, combos --------------------------------------------------------------------

bool CEditScopeDlg::OnInitDialog()
{
    // Runs before the combos are filled and before InitOwn, so InitOwn can read the controls and
    // the default sets and then overwrite what it needs to.
    UpdateData(false);
    // A dialog without set combos may go without a scope.
    if ((m_bSamCombo || m_bVarCombo) && !VCHECK(pScopeInfo != nullptr, "pScopeInfo != NULL"))
        return false;
    if (m_bSamCombo) {
        pScopeInfo->FillSamSetCombo(&m_SamCombo);
        pScopeInfo->SelectDefaultSamSet(&m_SamCombo);
    }
    if (m_bVarCombo) {
        pScopeInfo->FillVarSetCombo(&m_VarCombo);
        pScopeInfo->SelectDefaultXVarSet(&m_VarCombo);
    }
    InitOwn();
    return true;
}

void CEditScopeDlg::OnDefine(int32_t nId)
{
    if (!VCHECK(pScopeInfo != nullptr, "pScopeInfo != NULL"))
        return;
    if (nId == IDC_EDLG_DEFINE_SAMSET && m_bSamCombo) {
        pScopeInfo->DefineSamSet(&m_SamCombo);
        if (m_bVarCombo)
            pScopeInfo->FillVarSetCombo(&m_VarCombo);
    } else if (nId == IDC_EDLG_DEFINE_VARSET && m_bVarCombo) {
        pScopeInfo->DefineVarSet(&m_VarCombo);
        if (m_bSamCombo)
            pScopeInfo->FillSamSetCombo(&m_SamCombo);
    } else {
        return;
    }
    // Both hooks run whichever button was pressed, as both combos may have been refilled. A dialog
    // that does the same work in each does it twice.
    OnSamSetChanged();
    OnVarSetChanged();
}

void CEditScopeDlg::OnSetComboChange(int32_t nComboId, int nSel)
{
    if (nComboId == IDC_EDLG_SAMSET_COMBO) {
        // The selection must change before the hook runs, since the hook looks up the chosen set
        // through the combo.
        m_SamCombo.UserSetCurSel(nSel);
        OnSamSetChanged();
    } else if (nComboId == IDC_EDLG_VARSET_COMBO) {
        m_VarCombo.UserSetCurSel(nSel);
        OnVarSetChanged();
    }
}

// ---- the dialog's own controls ------------------------------------------------------------------

void CEditScopeDlg::OnTextChanged(int32_t nId, const std::string& sText)
{
    SDlgControl* c = m_controls.count(nId) ? &m_controls[nId] : nullptr;
    if (!c || !c->bEnabled)
        return;
    // The text is stored unchecked, because it may be half typed, and before the hook, which reads
    // it from the control.
    c->sText = sText;
    OnEditChange(nId);
}

bool CEditScopeDlg::OnLeaveField(int32_t nId)
{
    if (!m_controls.count(nId))
        return true;
    // This reads every bound field, not just the one being left, so a bad text elsewhere also
    // refuses the move, and the focus request then names that other field.
    if (!UpdateData(true))
        return false;
    m_bFieldRefused = false;
    OnFieldLeft(nId);
    // The flag is taken and reset in one step, so a refusal from OnFieldLeft counts for this move
    // alone.
    return !std::exchange(m_bFieldRefused, false);
}

void CEditScopeDlg::OnSpin(int32_t nSpinId, int nStep)
{
    auto it = m_controls.find(nSpinId);
    if (it == m_controls.end() || !it->second.nBuddy)
        return;
    const int32_t nBuddy = it->second.nBuddy;
    // A spin whose edit is disabled does nothing.
    if (!IsEnabled(nBuddy) || !IsEnabled(nSpinId))
        return;
    const int32_t nBefore = GetSpinPos(nSpinId);
    // Holds the number in the edit without clamping, for OnSpinScrolled. With a range from 1 and
    // the text "0", nBefore is 1 and this is 0.
    int32_t nBeforeText = nBefore;
    editdlg::ParseLong(GetText(nBuddy), nBeforeText);
    nStep = OnSpinDelta(nSpinId, nStep);
    const SDlgControl& s = m_controls[nSpinId];
    // The sum is formed in 64 bits, so a step from the end of the int32 range cannot overflow.
    int64_t n = int64_t(nBefore) + nStep;
    // For a range of 1 to 5, a step up from 5 gives 6. A wrapping spin then goes to 1, while the
    // clamp below keeps another spin at 5. A larger step past the end also lands on the opposite
    // end, with no remainder carried over.
    if (s.bWrap) {
        if (n > s.nMax)
            n = s.nMin;
        else if (n < s.nMin)
            n = s.nMax;
    }
    n = std::clamp<int64_t>(n, s.nMin, s.nMax);
    const std::string sNew = editdlg::LongText(static_cast<int32_t>(n));
    // The edit hook runs only when the text changes, so pushing against the end of the range
    // causes no edit change. OnSpinScrolled is called in either case.
    if (sNew != GetText(nBuddy)) {
        m_controls[nBuddy].sText = sNew;
        OnEditChange(nBuddy);
    }
    OnSpinScrolled(nSpinId, nStep, nBeforeText);
}

void CEditScopeDlg::OnClicked(int32_t nId)
{
    auto it = m_controls.find(nId);
    if (it == m_controls.end() || !it->second.bEnabled)
        return;
    // A radio button checks itself and unchecks the others of its group; a check box toggles.
    bool bRadio = false;
    for (auto& [first, b] : m_bindings)
        if (std::find(b.radioIds.begin(), b.radioIds.end(), nId) != b.radioIds.end()) {
            bRadio = true;
            for (int32_t r : b.radioIds)
                m_controls[r].bChecked = r == nId;
        }
    if (!bRadio)
        if (auto b = m_bindings.find(nId); b != m_bindings.end() && b->second.pCheck)
            it->second.bChecked = !it->second.bChecked;
    // The check marks have changed by now but the bound members have not, so a hook that needs the
    // new state must read the controls first.
    OnOwnClick(nId);
}

void CEditScopeDlg::OnComboSelect(int32_t nId, int nSel)
{
    auto it = m_controls.find(nId);
    if (it == m_controls.end() || !it->second.bEnabled)
        return;
    it->second.nCurSel = nSel >= 0 && size_t(nSel) < it->second.items.size() ? nSel : -1;
    OnOwnComboSelect(nId);
}

// ---- OK -----------------------------------------------------------------------------------------

bool CEditScopeDlg::OnOK(bool bFocusArrived)
{
    // Drops the request of an earlier refusal, so that one found afterwards comes from this
    // attempt.
    m_nFocusId = 0;
    m_bFocusArrived = bFocusArrived;
    if (m_bFocusCheck && !bFocusArrived)
        return false;
    return DoOK();
}

bool CEditScopeDlg::CheckCombos(bool bSam, bool bVar)
{
    if (bSam && m_bSamCombo && m_SamCombo.GetCurSel() < 0) {
        Message(kEdlgNoSamSet);
        return false;
    }
    if (bVar && m_bVarCombo && m_VarCombo.GetCurSel() < 0) {
        Message(kEdlgNoVarSet);
        return false;
    }
    return true;
}

void CEditScopeDlg::TakeSetNames()
{
    if (m_bSamCombo)
        sSamSetName = m_SamCombo.GetSelectedSetName();
    if (m_bVarCombo)
        sVarSetName = m_VarCombo.GetSelectedSetName();
}

bool CEditScopeDlg::LookUpSets(const char* sTag)
{
    // Both pointers are set anew even if a check below fails, and stay null for a combo the dialog
    // lacks. A dialog with a set combo needs its scope here.
    m_pVarSet = m_bVarCombo ? pScopeInfo->GetVarSetFromCombo(&m_VarCombo) : nullptr;
    m_pSamSet = m_bSamCombo ? pScopeInfo->GetSamSetFromCombo(&m_SamCombo) : nullptr;
    if (m_bVarCombo && !VCHECK_EXPR(m_pVarSet != nullptr, "pVarSet != NULL", sTag))
        return false;
    if (m_bSamCombo && !VCHECK_EXPR(m_pSamSet != nullptr, "pSamSet != NULL", sTag))
        return false;
    return true;
}

bool CEditScopeDlg::CellTest(const char* sRefusal)
{
    return CellTest(sRefusal, CellTestFlags(m_kind));
}

bool CEditScopeDlg::CellTest(const char* sRefusal, const SCellFlags& f)
{
    // LookUpSets must have run before. Without both sets the test fails and shows no message.
    if (!m_pVarSet || !m_pSamSet)
        return false;
    if (pScopeInfo->IsValidScope(*m_pVarSet, *m_pSamSet, f.bMissing, f.bLevelled, f.bMixture, f.bLocked))
        return true;
    Message(sRefusal);
    return false;
}

void CEditScopeDlg::StoreDefaultSets(bool bVar, bool bSam)
{
    if (bVar && m_bVarCombo)
        pScopeInfo->StoreDefXVarSet(&m_VarCombo);
    if (bSam && m_bSamCombo)
        pScopeInfo->StoreDefSamSet(&m_SamCombo);
}

bool CEditScopeDlg::DoOK()
{
    if (!CheckCombos())
        return false;
    TakeSetNames();
    if (!LookUpSets("CEditScopeDlg::OnOK-1"))
        return false;
    if (!CellTest("The selected vector(s) contain locked cells or levelled/mixture variables"))
        return false;
    // The fields are read first so that OwnChecks can work on the members.
    if (!UpdateData(true) || !OwnChecks())
        return false;
    StoreDefaultSets();
    // The controls are read once more, so a text that OwnChecks or its helpers put into a control
    // counts. A member changed there without being written to its control is overwritten by the
    // old text.
    return UpdateData(true);
}

const CSet* CEditScopeDlg::ChosenVarSet() const
{
    return pScopeInfo && m_bVarCombo ? pScopeInfo->GetVarSetFromCombo(&m_VarCombo) : nullptr;
}

int32_t CEditScopeDlg::GetLastVarIdx() const
{
    if (!VCHECK(pScopeInfo != nullptr, "m_pScopeInfo != NULL"))
        return 0;
    // A chosen set decides even when it is empty, which gives 0. The table's size is used when no
    // set is found.
    if (const CSet* s = ChosenVarSet())
        return s->GetSize();
    return pScopeInfo->GetMaxCol();
}
