/*
 * Keeps the state of the small editing dialogs: constructors bind controls to members, InitOwn
 * prepares what the user first sees, the event handlers keep members and texts in step, and DoOK
 * accepts or refuses the entry. The opener must fill the public inputs before the dialog runs,
 * because InitOwn and DoOK read them. The three-way dialogs share the choice logic of C3DChoiceDlg
 * and supply their own ShowTexts. A value or count that DoOK refuses brings a message and puts the
 * user back in its field.
 */
#include "editdlgs/EditValueDlgs.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "matrix/VarLevel.h"
#include "matrix/VarProps.h"
#include "numeric/Text.h"
#include "sets/Set.h"

#include <algorithm>
#include <cstdio>

using editdlg::LongText;
using editdlg::ParseLong;

namespace {

// The arguments pass through C varargs, so each must match its conversion exactly: callers cast
// counts to long or long long and pass strings as const char*. Text beyond 255 characters is cut
// off.
std::string Format(const char* sFormat, auto... args)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, sFormat, args...);
    return buf;
}

} // namespace

const char* PluralEnding(int64_t n)
{
    return n == 1 ? "" : "s";
}

// ---- Fill ---------------------------------------------------------------------------------------

std::vector<std::string> FillLevelEntries(const CVarProps& v, int32_t nMixCompUnit)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < v.GetNumLevels(); ++i) {
        const CVarLevel* l = v.GetLevel(i);
        if (v.IsCategoryVar()) {
            const auto* c = dynamic_cast<const CVarLevelCat*>(l);
            // An entry is added even when the cast fails, so list position i stays level i;
            // CFillDlg hands that position back as m_nLevel.
            out.push_back(c ? c->GetTextValue() : std::string());
        } else {
            const auto* c = dynamic_cast<const CVarLevelCont*>(l);
            // One level of the wrong type drops the whole list, which CFillDlg then treats as a
            // variable without levels.
            if (!VCHECK(c != nullptr, "CFillDlg::OnInitDialog-2"))
                return {};
            out.push_back(IsMiss(c->GetValue()) ? std::string("m")
                                                : v.FormatCellValue(float(i), nMixCompUnit, false));
        }
    }
    return out;
}

CFillDlg::CFillDlg() : CEditScopeDlg(EEditDlgKind::Fill, 9013, "Fill", false, false, false)
{
    BindRadio({IDC_FILL_SPECIFIC, IDC_FILL_MISSING, IDC_FILL_LEVEL_RADIO}, &m_nFillType);
    BindString(IDC_FILL_VALUE, &m_sValue);
    AddList(IDC_FILL_LEVEL, {}, -1);
}

// m_Levels decides which modes are open. With levels, the first one is preselected and typing a
// value is blocked; without them, the typed value is preselected and the level choice is blocked.
void CFillDlg::InitOwn()
{
    AddList(IDC_FILL_LEVEL, m_Levels, m_Levels.empty() ? -1 : 0);
    if (!m_Levels.empty()) {
        m_nFillType = 2;
        Enable(IDC_FILL_SPECIFIC, false);
        m_nInitialFocus = IDC_FILL_LEVEL;
    } else {
        m_nFillType = 0;
        Enable(IDC_FILL_LEVEL_RADIO, false);
        m_nInitialFocus = IDC_FILL_VALUE;
    }
    UpdateData(false);
    ShowType();
}

void CFillDlg::ShowType()
{
    Enable(IDC_FILL_VALUE, m_nFillType == 0);
    Enable(IDC_FILL_LEVEL, m_nFillType == 2);
}

void CFillDlg::OnOwnClick(int32_t nId)
{
    if (nId != IDC_FILL_SPECIFIC && nId != IDC_FILL_MISSING && nId != IDC_FILL_LEVEL_RADIO)
        return;
    // ShowType depends on m_nFillType, which holds the previous choice until the controls are
    // read.
    ReadQuietly();
    ShowType();
    if (nId == IDC_FILL_SPECIFIC)
        FocusOn(IDC_FILL_VALUE);
    else if (nId == IDC_FILL_LEVEL_RADIO)
        FocusOn(IDC_FILL_LEVEL);
}

void CFillDlg::OnOwnComboSelect(int32_t nId)
{
    if (nId == IDC_FILL_LEVEL)
        m_nLevel = GetCurSel(IDC_FILL_LEVEL);
}

// Only type 0 has a text to parse and to test against m_Bounds; the other types are accepted once
// the controls have been read. m_fValue therefore has a meaning only after an accepted type 0.
bool CFillDlg::DoOK()
{
    if (!UpdateData(true))
        return false;
    m_nLevel = GetCurSel(IDC_FILL_LEVEL);
    if (m_nFillType != 0)
        return true;
    int nPos = 0;
    if (!String2FloatM(m_sValue.c_str(), &m_fValue, &nPos)) {
        Message(WithDecimalCommaNote("You have typed an invalid value", m_sValue));
        // Selects the one character at nPos, kept inside the text. In a text of 3 characters,
        // position 1 selects 1 to 2, while position 3 gives the empty range 3 to 3.
        const long from = std::clamp<long>(nPos, 0, long(m_sValue.size()));
        SelectCharsIn(IDC_FILL_VALUE, from, std::min<long>(from + 1, long(m_sValue.size())));
        return false;
    }
    // The bounds themselves are allowed. With bounds 0 to 1 and 0 to 5, a typed 3 lies outside the
    // first pair only, so nOut is 1, and one such column is enough to refuse the value.
    const auto nOut =
        std::count_if(m_Bounds.begin(), m_Bounds.end(), [this](const std::pair<float, float>& b) {
            return m_fValue > b.second || m_fValue < b.first;
        });
    if (nOut > 0) {
        Message(
            Format("The specified value exceeds the bounds of %ld variable(s). Please retype", long(nOut)));
        SelectAllIn(IDC_FILL_VALUE);
        return false;
    }
    return true;
}

// ---- three-way choices ------------------------------------------------------------------------------

C3DChoiceDlg::C3DChoiceDlg(EEditDlgKind kind, int32_t nDialogId, const char* sCaption, bool bSamples,
                           int32_t nNumPri, int32_t nNumSec)
    : CEditScopeDlg(kind, nDialogId, sCaption, false, false, false), m_bSamples(bSamples), m_nNumPri(nNumPri),
      m_nNumSec(nNumSec)
{
    BindRadio({IDC_3D_PRIMARY, IDC_3D_SECONDARY}, &m_nChoice);
}

const char* C3DChoiceDlg::Unit(int64_t n) const
{
    if (m_bSamples)
        return n == 1 ? "row" : "rows";
    return n == 1 ? "column" : "columns";
}

void C3DChoiceDlg::InitOwn()
{
    ShowTexts();
}

void C3DChoiceDlg::OnOwnClick(int32_t nId)
{
    if (nId != IDC_3D_PRIMARY && nId != IDC_3D_SECONDARY)
        return;
    // m_bPrimary holds the last choice that was read successfully. When the read fails, m_nChoice
    // is set back from it, so the two agree again.
    if (GetKind() == EEditDlgKind::Append3D ? UpdateData(true) : ReadQuietly())
        m_bPrimary = m_nChoice == 0;
    else
        m_nChoice = m_bPrimary ? 0 : 1;
    ShowTexts();
}

bool C3DChoiceDlg::DoOK()
{
    if (!UpdateData(true))
        return false;
    m_bPrimary = m_nChoice == 0;
    return true;
}

CInsert3DDlg::CInsert3DDlg(bool bSamples, int32_t nNumPri, int32_t nNumSec)
    : C3DChoiceDlg(EEditDlgKind::Insert3D, 9060, bSamples ? "Insert Sample" : "Insert Variable", bSamples,
                   nNumPri, nNumSec)
{}

// A primary vector spans one row or column for each secondary vector, and the reverse, so each
// text uses the other kind's count. With 5 primary and 3 secondary samples, a new primary sample
// gives 3 rows and a new secondary one 5.
void CInsert3DDlg::ShowTexts()
{
    const char* sWhat = m_bSamples ? "sample" : "variable";
    SetText(IDC_3D_PRIMARY,
            Format("A new &primary %s, resulting in %ld new %s.", sWhat, long(m_nNumSec), Unit(m_nNumSec)));
    SetText(IDC_3D_SECONDARY,
            Format("A new &secondary %s, resulting in %ld new %s.", sWhat, long(m_nNumPri), Unit(m_nNumPri)));
}

// Primary times secondary vectors may not exceed kMaxTableVectors. With 10 primary and 4
// secondary, 999999 / 4 - 10 leaves room for 249989 new primary and 999999 / 10 - 4 for 99995 new
// secondary vectors. A count of 0 divides as 1.
CAppend3DDlg::CAppend3DDlg(bool bSamples, int32_t nNumPri, int32_t nNumSec)
    : C3DChoiceDlg(EEditDlgKind::Append3D, 9061, bSamples ? "Append Samples" : "Append Variables", bSamples,
                   nNumPri, nNumSec),
      m_nMaxNewPri(kMaxTableVectors / std::max(nNumSec, 1) - nNumPri),
      m_nMaxNewSec(kMaxTableVectors / std::max(nNumPri, 1) - nNumSec)
{
    AddStatic(IDC_3D_NUM_LABEL, bSamples ? "&Number of new samples:" : "&Number of new variables:");
    BindLong(IDC_3D_NUM_NEW, &m_nNumNew);
    // A full dimension still gives the spin a range; OK refuses the count.
    AddSpin(IDC_3D_NUM_NEW_SPIN, IDC_3D_NUM_NEW, 1, std::max({m_nMaxNewPri, m_nMaxNewSec, int32_t(1)}));
}

void CAppend3DDlg::InitOwn()
{
    C3DChoiceDlg::InitOwn();
    m_nInitialFocus = IDC_3D_NUM_NEW;
    // Set last, because OnEditChange ignores changes until the dialog is set up.
    m_bInitialised = true;
}

void CAppend3DDlg::OnEditChange(int32_t nId)
{
    if (nId != IDC_3D_NUM_NEW || !m_bInitialised)
        return;
    const std::string s = Trimmed(GetText(IDC_3D_NUM_NEW));
    // An empty field counts as 0 without a message, so the user can clear it and type anew; DoOK
    // refuses the 0 if it stays.
    if (s.empty()) {
        m_nNumNew = 0;
        ShowTexts();
        return;
    }
    if (s == "0") {
        Message("Please enter a number greater than Zero");
        SetText(IDC_3D_NUM_NEW, "1");
        SelectAllIn(IDC_3D_NUM_NEW);
    }
    if (ReadQuietly())
        ShowTexts();
}

void CAppend3DDlg::ShowTexts()
{
    const char* sWhat = m_bSamples ? "sample" : "variable";
    // Widened before multiplying, because the count has no upper limit until OK: 3000000 new
    // primary samples with 1000 secondary ones make 3000000000 rows, more than int32_t holds.
    const int64_t nNew = m_nNumNew;
    const int64_t nPriRows = nNew * m_nNumSec, nSecRows = nNew * m_nNumPri;
    SetText(IDC_3D_PRIMARY, Format("New &primary %s%s, resulting in %lld new %s", sWhat, PluralEnding(nNew),
                                   static_cast<long long>(nPriRows), Unit(nPriRows)));
    SetText(IDC_3D_SECONDARY, Format("New &secondary %s%s, resulting in %lld new %s", sWhat,
                                     PluralEnding(nNew), static_cast<long long>(nSecRows), Unit(nSecRows)));
}

bool CAppend3DDlg::DoOK()
{
    if (!UpdateData(true))
        return false;
    const bool bPri = m_nChoice == 0;
    // Each choice has its own limit. In a full dimension nMax is 0 or less, so the tests below
    // refuse every count.
    const int32_t nMax = bPri ? m_nMaxNewPri : m_nMaxNewSec;
    std::string sRefusal;
    if (m_nNumNew < 1)
        sRefusal = Format("Please enter a number between 1 and %ld", long(nMax));
    else if (m_nNumNew > nMax)
        sRefusal = Format(bPri ? "Maximum number of new primary %s is %ld"
                               : "Maximum number of new secondary %s is %ld",
                          m_bSamples ? "samples" : "variables", long(nMax));
    if (!sRefusal.empty()) {
        Message(sRefusal);
        SelectAllIn(IDC_3D_NUM_NEW);
        return false;
    }
    m_bPrimary = bPri;
    return true;
}

// The interval texts and sizes are taken at once and the sets are not kept, so they need not
// outlive the constructor.
CDelete3DDlg::CDelete3DDlg(bool bSamples, const CSet& priSet, const CSet& secSet, int32_t nNumPri,
                           int32_t nNumSec)
    : C3DChoiceDlg(EEditDlgKind::Delete3D, 9062, bSamples ? "Delete Samples" : "Delete Variables", bSamples,
                   nNumPri, nNumSec),
      m_sPri(priSet.GetIntervalString(20)), m_sSec(secSet.GetIntervalString(20)),
      m_nPriMembers(priSet.GetSize()), m_nSecMembers(secSet.GetSize())
{}

void CDelete3DDlg::ShowTexts()
{
    // Each selected primary vector takes one row or column per secondary vector with it, and the
    // reverse: 2 primary samples in a table with 4 secondary ones remove 8 rows.
    const int64_t nPriRows = int64_t(m_nPriMembers) * m_nNumSec,
                  nSecRows = int64_t(m_nSecMembers) * m_nNumPri;
    const char* sWhat = m_bSamples ? "sample" : "variable";
    const char* sUnit = m_bSamples ? "row" : "column";
    SetText(IDC_3D_PRIMARY,
            Format("&Primary %s%s %s, removing %lld %s%s", sWhat, PluralEnding(m_nPriMembers), m_sPri.c_str(),
                   static_cast<long long>(nPriRows), sUnit, PluralEnding(nPriRows)));
    SetText(IDC_3D_SECONDARY,
            Format("&Secondary %s%s %s, removing %lld %s%s", sWhat, PluralEnding(m_nSecMembers),
                   m_sSec.c_str(), static_cast<long long>(nSecRows), sUnit, PluralEnding(nSecRows)));
}

// ---- two-way counts ---------------------------------------------------------------------------------

CAppendSamsDlg::CAppendSamsDlg()
    : CEditScopeDlg(EEditDlgKind::AppendSams, 9001, "Append Samples", false, false, false)
{
    BindLong(IDC_APPSAMS_NUM, &nNumSams);
    AddSpin(IDC_APPSAMS_SPIN, IDC_APPSAMS_NUM, 0, 0);
}

void CAppendSamsDlg::InitOwn()
{
    // The opener sets nMaxNumSams after construction, so the constructor's 0 to 0 range is
    // replaced here.
    SetSpinRange(IDC_APPSAMS_SPIN, 0, std::max(nMaxNumSams, int32_t(0)));
    m_nInitialFocus = IDC_APPSAMS_NUM;
    SelectAllIn(IDC_APPSAMS_NUM);
}

bool CAppendSamsDlg::DoOK()
{
    if (!UpdateData(true))
        return false;
    std::string sRefusal;
    if (nNumSams < 0)
        sRefusal = Format("Please enter a number between 0 and %ld", long(nMaxNumSams));
    else if (nNumSams > nMaxNumSams)
        sRefusal = Format("Maximum number of samples is %ld", long(kMaxTableVectors));
    if (sRefusal.empty())
        return true;
    Message(sRefusal);
    FocusOn(IDC_APPSAMS_NUM);
    return false;
}

// Each check has its own tag, which tells the precondition that the opener broke. The bounds are
// already known, so the spin gets its final range here.
CAddVarsDlg::CAddVarsDlg(const std::string& sCaption, int32_t nMinNumVars, int32_t nMaxNumVars)
    : CEditScopeDlg(EEditDlgKind::AddVars, 9002, "Append Variables", false, false, false),
      m_nMin(nMinNumVars), m_nMax(nMaxNumVars)
{
    VCHECK(!sCaption.empty(), "CAddVarsDlg::CAddVarsDlg-1");
    VCHECK(nMinNumVars >= 0, "CAddVarsDlg::CAddVarsDlg-2");
    VCHECK(nMaxNumVars >= 0, "CAddVarsDlg::CAddVarsDlg-3");
    VCHECK(nMinNumVars <= nMaxNumVars, "CAddVarsDlg::CAddVarsDlg-4");
    SetCaption(sCaption);
    BindLong(IDC_ADDVARS_NUM, &nNumVars);
    AddSpin(IDC_ADDVARS_SPIN, IDC_ADDVARS_NUM, nMinNumVars, nMaxNumVars);
}

void CAddVarsDlg::InitOwn()
{
    m_nInitialFocus = IDC_ADDVARS_NUM;
    SelectAllIn(IDC_ADDVARS_NUM);
}

// Both bounds are accepted. With 2 to 10, entering 1 brings the range message and 11 the maximum
// message.
bool CAddVarsDlg::DoOK()
{
    if (!UpdateData(true))
        return false;
    std::string sRefusal;
    if (nNumVars < m_nMin)
        sRefusal = Format("Please enter a number between %ld and %ld", long(m_nMin), long(m_nMax));
    else if (nNumVars > m_nMax)
        sRefusal = Format("Maximum number of variables is %ld", long(m_nMax));
    if (sRefusal.empty())
        return true;
    Message(sRefusal);
    FocusOn(IDC_ADDVARS_NUM);
    return false;
}
