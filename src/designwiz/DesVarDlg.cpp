/*
 * Edits the levels of one design variable on working copies and writes them back to the CVar when
 * OK is accepted. The constructor fills a continuous and a category list, so switching the data
 * type only changes which list is active. Each list has a parallel flag vector, where nonzero
 * marks a new, editable level; an insert, erase or swap in one must be mirrored in the other. The
 * action methods ask the enable queries first and do nothing when refused. UpdateLevelControls has
 * to follow a change of type or level count, because the two-level mode is cached.
 */
#include "designwiz/DesVarDlg.h"

#include "base/Assert.h"
#include "designwiz/WizPage.h"
#include "matrix/VarLevel.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

std::string FormatDec(double f, int nDec)
{
    return FormatFloat(float(f), 1, nDec);
}

// Accepts the text only when the whole trimmed part is consumed, so "12 " gives 12 but "1,5" stops
// at the comma and is refused. fOut is left untouched on failure.
bool ParseLevelValue(const std::string& sText, float& fOut)
{
    const size_t first = sText.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    double d = 0.0;
    const char* b = sText.data() + first;
    const char* e = sText.data() + sText.find_last_not_of(" \t") + 1;
    // std::from_chars does not take a leading plus sign, so it is skipped here; a lone "+" then
    // leaves an empty range and fails.
    if (*b == '+')
        ++b;
    auto [p, ec] = std::from_chars(b, e, d);
    // from_chars also reads "inf" and "nan", hence the finite test. The 2e38 limit lies below the
    // largest float, so the conversion that follows cannot overflow.
    if (ec != std::errc() || p != e || !std::isfinite(d) || std::fabs(d) > 2e38)
        return false;
    fOut = float(d);
    return true;
}

std::string LevelValueRefusal(const std::string& sRange, const std::string& sText)
{
    if (sText.find_first_not_of(" \t") == std::string::npos)
        return std::string(kNoNumberSpecified) + "\n\n" + sRange;
    return WithDecimalCommaNote(sRange, sText);
}

namespace {
const char* const kNewLevel = "<New Level ";
std::string NewLevelName(int32_t n)
{
    return kNewLevel + std::to_string(n) + ">";
}
} // namespace

// Both lists end up with at least two entries when the variable brings no levels, whichever type
// it has. With a null argument the constructor stops early and leaves the lists empty.
CDesVarDlgModel::CDesVarDlgModel(CDesignDlgs* pMainObj, CVar* pVar, bool bAdd, int32_t nTemplate)
    : m_pMainObj(pMainObj), m_pVar(pVar), m_bAdd(bAdd), m_bIsMixture(nTemplate == 6036)
{
    VCHECK_EXPR(pMainObj != nullptr, "pMainObj != NULL", "CDesVarDlg::CDesVarDlg 1");
    VCHECK_EXPR(pVar != nullptr, "pVar != NULL", "CDesVarDlg::CDesVarDlg 3");
    if (!pMainObj || !pVar)
        return;
    if (pVar->GetDataType() == DT_MIXTURE)
        m_bIsMixture = true;
    m_sName = pVar->m_sName;
    const CVarLevelList& levels = pVar->GetLevels();
    VCHECK_EXPR(levels.empty() || levels.size() >= 2, "pObList->GetCount() == 0 || pObList->GetCount() >= 2",
                "CDesVarDlg::OnInitDialog 2");
    const int32_t nType = pMainObj->GetDesignType();
    if (nType == IDCD_MIXTURE && !pMainObj->IsDOptimalDesign()) {
        m_bIsCategory = pVar->GetDataType() == DT_CATEGORY;
        // The data type of a variable that is not new is fixed: both choices are disabled.
        if (!pVar->IsNew() && !m_bIsMixture)
            m_bContEnabled = m_bCatEnabled = false;
    } else if (nType == IDCD_CENCOMP || nType == IDCD_BOXBEHNKEN || nType == IDCD_D_OPTIMAL_NON_MIX ||
               nType == IDCD_MIXTURE || DesignHasCenter()) {
        if (!m_bIsMixture)
            VCHECK_EXPR(pVar->GetDataType() == DT_CONTINUOUS, "pVariable->GetDataType() == DT_CONTINUOUS",
                        "CDesVarDlg::OnInitDialog 3");
        m_bCatEnabled = false;
    } else {
        m_bIsCategory = pVar->GetDataType() == DT_CATEGORY;
        if (!pVar->IsNew())
            m_bContEnabled = m_bCatEnabled = false;
    }
    if (m_bIsMixture)
        m_bCatEnabled = false;
    for (size_t i = 0; i < levels.size(); ++i) {
        // The flag vector may be shorter than the level list; a level without a flag counts as
        // existing and cannot be edited or deleted.
        const int32_t flag = i < pVar->m_NewLevelFlags.size() ? pVar->m_NewLevelFlags[i] : 0;
        if (m_bIsCategory) {
            auto* c = dynamic_cast<const CVarLevelCat*>(levels[i].get());
            if (VCHECK_EXPR(c != nullptr, "pVarLevelCat != NULL", "CDesVarDlg::OnInitDialog 4")) {
                m_astrCatLevels.push_back(c->GetTextValue());
                m_anCatNewFlags.push_back(flag);
            }
        } else {
            auto* c = dynamic_cast<const CVarLevelCont*>(levels[i].get());
            if (VCHECK_EXPR(c != nullptr, "pVarLevelCont != NULL", "CDesVarDlg::OnInitDialog 5")) {
                m_afContLevels.push_back(c->GetValue());
                m_anContNewFlags.push_back(flag);
            }
        }
    }
    // This also runs for a category variable, so that a switch to continuous finds usable levels.
    // A mixture component starts with the range from 0 to the mixture sum.
    if (m_afContLevels.empty()) {
        m_afContLevels = m_bIsMixture ? std::vector<float>{0.0f, pMainObj->m_MixAndDOptDes.m_fMixSum}
                                      : std::vector<float>{1.0f, 2.0f};
        m_anContNewFlags = {1, 1};
    }
    if (m_astrCatLevels.empty()) {
        // The name is pushed before the next number is asked for, so the two defaults become 1 and
        // 2 instead of the same name twice.
        m_astrCatLevels.push_back(NewLevelName(GetNextNewLevelNumber()));
        m_astrCatLevels.push_back(NewLevelName(GetNextNewLevelNumber()));
        m_anCatNewFlags = {1, 1};
    }
    UpdateLevelControls();
}

char CDesVarDlgModel::GetIdLetter() const
{
    return m_pVar ? VarIdToChar(m_pVar->m_nVarIndex) : '?';
}

bool CDesVarDlgModel::DesignHasCenter() const
{
    return m_pMainObj && m_pMainObj->GetNumCenterPoints(NUM_TOTAL, true) != 0;
}

// A continuous variable with exactly two levels is shown as a low and high pair. Adding a third
// level leaves this mode, and deleting back to two enters it again. Mixture components also have a
// pair of bounds but never count as two-level here.
void CDesVarDlgModel::UpdateLevelControls()
{
    m_bTwoLevel = !m_bIsMixture && !m_bIsCategory && m_afContLevels.size() == 2;
}

// The selection is dropped because its index belongs to the list that was active before.
void CDesVarDlgModel::OnContData()
{
    m_bIsCategory = false;
    m_nSel = -1;
    UpdateLevelControls();
}

// In D-optimal and mixture designs, category variables cannot coexist with multi-linear
// constraints or center points. The user is asked about each in turn, with No as the default
// button, and a refusal goes back to continuous. Other design types switch without a question.
bool CDesVarDlgModel::OnCatData()
{
    if (!VCHECK_EXPR(!m_bIsMixture, "m_bIsMixture == FALSE", "CDesVarDlg::OnCatData()-1"))
        return false;
    const int32_t nType = m_pMainObj->GetDesignType();
    if (nType == IDCD_D_OPTIMAL_NON_MIX || nType == IDCD_MIXTURE) {
        if (m_pMainObj->m_bProcConstraints || m_pMainObj->m_bMixConstraints) {
            if (plat::Hooks().MessageBox("It is not possible to use category variables when multi-linear "
                                         "constraints are defined.\nRemove multi-linear constraints?",
                                         plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2,
                                         0) != plat::IDYES) {
                OnContData();
                return false;
            }
            m_pMainObj->m_bProcConstraints = m_pMainObj->m_bMixConstraints = false;
        }
        if (DesignHasCenter()) {
            if (plat::Hooks().MessageBox(
                    "It is not possible to use category variables when center points are "
                    "defined.\nRemove center points?",
                    plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2, 0) != plat::IDYES) {
                OnContData();
                return false;
            }
            m_pMainObj->SetNumCenterPoints(0, NUM_TOTAL);
        }
    }
    m_bIsCategory = true;
    m_nSel = -1;
    UpdateLevelControls();
    return true;
}

int32_t CDesVarDlgModel::GetNumLevels() const
{
    return int32_t(m_bIsCategory ? m_astrCatLevels.size() : m_afContLevels.size());
}

// The index is zero-based but the number shown starts at 1, so index 0 is listed as "1|" and its
// value. An index outside the active list gives an empty text.
std::string CDesVarDlgModel::GetRow(int32_t i) const
{
    if (i < 0 || i >= GetNumLevels())
        return {};
    const std::string v =
        m_bIsCategory ? m_astrCatLevels[size_t(i)] : FormatDec(m_afContLevels[size_t(i)], 4);
    return std::to_string(i + 1) + "|" + v;
}

std::vector<std::string> CDesVarDlgModel::GetRows() const
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < GetNumLevels(); ++i)
        out.push_back(GetRow(i));
    return out;
}

// An index outside the active list clears the selection, so m_nSel is either -1 or valid after
// this call.
void CDesVarDlgModel::Select(int32_t i)
{
    m_nSel = i >= 0 && i < GetNumLevels() ? i : -1;
}

// Takes one more than the largest number found in names of the default form, ignoring case. With
// "<New Level 2>", "Red" and "<new level 7>" the result is 8; gaps left by deleted or renamed
// levels are not filled.
int32_t CDesVarDlgModel::GetNextNewLevelNumber() const
{
    const std::string prefix = kNewLevel;
    int64_t nLargest = 0;
    for (const std::string& s : m_astrCatLevels) {
        if (s.size() < prefix.size())
            continue;
        bool bSame = true;
        for (size_t i = 0; i < prefix.size() && bSame; ++i)
            bSame = std::tolower(static_cast<unsigned char>(s[i])) ==
                    std::tolower(static_cast<unsigned char>(prefix[i]));
        const size_t end = s.find('>', prefix.size());
        if (!bSame || end == std::string::npos)
            continue;
        int64_t n = 0;
        // If no number can be read, n stays 0 and the name has no effect on the result.
        std::from_chars(s.data() + prefix.size(), s.data() + end, n);
        // The cap at INT32_MAX - 1 keeps the final addition of 1 within int32_t.
        nLargest = std::max(nLargest, std::min<int64_t>(n, INT32_MAX - 1));
    }
    return int32_t(nLargest + 1);
}

// The limit depends on the design type: two levels for the fractional, composite, Plackett-Burman
// and Box-Behnken types, up to MAX_LEVELS_NL for the others listed. Mixture components keep their
// two bounds, so they never get another level.
bool CDesVarDlgModel::CanAddLevel() const
{
    if (m_bIsMixture)
        return false;
    const int32_t n = GetNumLevels();
    // Center points rule out further levels, except in an extension that adds levels; OnAddLevel
    // shows its warning for that case.
    if (DesignHasCenter() && m_pMainObj->GetExtend() != DES_EXT_ADD_LEVELS)
        return false;
    switch (m_pMainObj->GetDesignType()) {
    case IDCD_FRACTFACT:
    case IDCD_CENCOMP:
    case IDCD_PLACKETTBURMAN:
    case IDCD_BOXBEHNKEN:
        return n < 2;
    case IDCD_FULLFACT:
        // A full factorial with seven or more design variables is held to two levels each.
        return m_pMainObj->GetNumDesVars(NUM_TOTAL, true) < 7 ? n < MAX_LEVELS_NL : n < 2;
    case IDCD_D_OPTIMAL_NON_MIX:
    case IDCD_MIXTURE:
        // When a D-optimal or mixture design is extended, only category variables may gain levels,
        // and only in the extension meant for adding levels.
        return n < MAX_LEVELS_NL &&
               (!m_pMainObj->IsExtend() || (m_pMainObj->GetExtend() == DES_EXT_ADD_LEVELS && m_bIsCategory));
    default:
        return false;
    }
}

void CDesVarDlgModel::OnAddLevel()
{
    if (!CanAddLevel())
        return;
    CDesignDlgs& r = *m_pMainObj;
    // The message only informs; the level is added whatever the user does with it.
    if (r.IsExtend() && r.AllDesVarsTwoLevel() && r.NoCategoryDesVars() && DesignHasCenter())
        plat::Hooks().MessageBox(
            "Warning:Adding levels to this design will change it from a 2-level design to a "
            "N-level design.\r\nExisting center samples will be converted to reference samples.",
            plat::MB_OK | plat::MB_ICONINFORMATION, 0);
    const size_t n = size_t(GetNumLevels());
    if (m_bIsCategory) {
        m_astrCatLevels.push_back(NewLevelName(GetNextNewLevelNumber()));
        m_anCatNewFlags.push_back(1);
    } else {
        float f = 1.0f;
        if (n == 1)
            f = m_afContLevels[0] + 1.0f;
        else if (n >= 2)
            f = m_afContLevels[n - 1] + (m_afContLevels[n - 1] - m_afContLevels[n - 2]);
        m_afContLevels.push_back(f);
        m_anContNewFlags.push_back(1);
    }
    UpdateLevelControls();
    // n was taken before the push, so it is the index of the new level.
    m_nSel = int32_t(n);
}

void CDesVarDlgModel::OnDeleteLevel()
{
    if (!IsDeleteEnabled())
        return;
    const size_t i = size_t(m_nSel);
    if (m_bIsCategory) {
        m_astrCatLevels.erase(m_astrCatLevels.begin() + std::ptrdiff_t(i));
        m_anCatNewFlags.erase(m_anCatNewFlags.begin() + std::ptrdiff_t(i));
    } else {
        m_afContLevels.erase(m_afContLevels.begin() + std::ptrdiff_t(i));
        m_anContNewFlags.erase(m_anContNewFlags.begin() + std::ptrdiff_t(i));
    }
    // The selection stays on the same row, which now holds the following level. After deleting the
    // last row it moves up one, and becomes -1 if the list is empty.
    if (m_nSel >= GetNumLevels())
        m_nSel = GetNumLevels() - 1;
    UpdateLevelControls();
}

// Only the category vectors are swapped, which is enough because the enable test requires category
// data; continuous levels get their order from their values.
void CDesVarDlgModel::OnMoveLevelUp()
{
    if (!IsMoveUpEnabled())
        return;
    const size_t i = size_t(m_nSel);
    std::swap(m_astrCatLevels[i], m_astrCatLevels[i - 1]);
    std::swap(m_anCatNewFlags[i], m_anCatNewFlags[i - 1]);
    --m_nSel;
}

void CDesVarDlgModel::OnMoveLevelDown()
{
    if (!IsMoveDownEnabled())
        return;
    const size_t i = size_t(m_nSel);
    std::swap(m_astrCatLevels[i], m_astrCatLevels[i + 1]);
    std::swap(m_anCatNewFlags[i], m_anCatNewFlags[i + 1]);
    ++m_nSel;
}

// Levels that were there before are read-only; only those flagged as new can be changed. Deleting
// and moving build on this test.
bool CDesVarDlgModel::IsLevelEditEnabled() const
{
    if (m_nSel < 0 || m_nSel >= GetNumLevels())
        return false;
    return (m_bIsCategory ? m_anCatNewFlags : m_anContNewFlags)[size_t(m_nSel)] != 0;
}

bool CDesVarDlgModel::IsDeleteEnabled() const
{
    // In two-level mode the pair must stay complete, so nothing can be deleted until a third level
    // exists.
    return !m_bTwoLevel && IsLevelEditEnabled();
}

bool CDesVarDlgModel::IsMoveUpEnabled() const
{
    // The level above must be new as well, otherwise a new level could move in front of an
    // existing one and change its position.
    return !m_bTwoLevel && m_bIsCategory && IsLevelEditEnabled() && m_nSel > 0 &&
           m_anCatNewFlags[size_t(m_nSel) - 1] != 0;
}

bool CDesVarDlgModel::IsMoveDownEnabled() const
{
    return !m_bTwoLevel && m_bIsCategory && IsLevelEditEnabled() && m_nSel < GetNumLevels() - 1;
}

bool CDesVarDlgModel::IsOkEnabled() const
{
    return m_bIsMixture || GetNumLevels() >= 2;
}

// Re-sorts by removing the selected value and inserting the new one. With levels 1, 2, 3 and the
// first selected, typing 2.5 gives 2, 2.5, 3 and the selection follows to index 1. Category lists
// and read-only levels are accepted without looking at the text.
bool CDesVarDlgModel::ValidateLevel(const std::string& sText)
{
    if (m_bIsCategory || !IsLevelEditEnabled())
        return true;
    float x = 0.0f;
    if (!ParseLevelValue(sText, x)) {
        plat::Hooks().MessageBox(LevelValueRefusal("Enter a number between -2e+38 and 2e+38.", sText),
                                 plat::MB_OK | plat::MB_ICONWARNING, 0);
        return false;
    }
    const size_t i = size_t(m_nSel);
    // The flag is saved before the erase so that it can travel with the value to its new position.
    const int32_t flag = m_anContNewFlags[i];
    m_afContLevels.erase(m_afContLevels.begin() + std::ptrdiff_t(i));
    m_anContNewFlags.erase(m_anContNewFlags.begin() + std::ptrdiff_t(i));
    // upper_bound needs the remaining values in ascending order. A value equal to an existing one
    // goes behind it; duplicates are not refused here.
    const auto it = std::upper_bound(m_afContLevels.begin(), m_afContLevels.end(), x);
    // The position is computed before the insert, which invalidates the iterator.
    const std::ptrdiff_t p = it - m_afContLevels.begin();
    m_afContLevels.insert(it, x);
    m_anContNewFlags.insert(m_anContNewFlags.begin() + p, flag);
    m_nSel = int32_t(p);
    UpdateLevelControls();
    return true;
}

void CDesVarDlgModel::ValidateLevelName(const std::string& sText)
{
    // The name is cut to 15 bytes. Neither blank nor duplicate names are refused.
    if (m_bIsCategory && IsLevelEditEnabled())
        m_astrCatLevels[size_t(m_nSel)] = sText.substr(0, 15);
}

// During an extension the bounds of a process variable are fixed, while those of a mixture
// component remain editable.
bool CDesVarDlgModel::AreBoundsEnabled() const
{
    return !m_pMainObj->IsExtend() || m_bIsMixture;
}

// Mixture bounds are stored as fractions, so with percent display 0.25 is shown as 25 with one
// decimal.
std::string CDesVarDlgModel::GetBoundText(bool bHigh) const
{
    if (m_afContLevels.size() < 2)
        return {};
    const float f = m_afContLevels[bHigh ? 1 : 0];
    if (m_bIsMixture && m_pMainObj->m_MixAndDOptDes.m_bPercent)
        return FormatDec(double(f) * 100.0, 1);
    return FormatDec(f, 4);
}

// Checks one edit of the pair, stores it and normally keeps low before high. When the focus goes
// to the partner edit, ordering waits: changing 1 and 2 to 5 and 8 passes through 5 and 2. Sorting
// at once would give 2 and 5, and the 8 would then replace the 5 just typed.
bool CDesVarDlgModel::ValidateBound(bool bHigh, const std::string& sText, bool bToPartner)
{
    if (m_afContLevels.size() != 2)
        return true;
    float x = 0.0f;
    const bool bPercent = m_bIsMixture && m_pMainObj->m_MixAndDOptDes.m_bPercent;
    // The range is in the unit the user types: 0 to 100 in percent display, 0 to 1 for plain
    // fractions.
    const double lo = m_bIsMixture ? 0.0 : -2e38, hi = m_bIsMixture ? (bPercent ? 100.0 : 1.0) : 2e38;
    if (!ParseLevelValue(sText, x) || x < lo || x > hi) {
        plat::Hooks().MessageBox(
            LevelValueRefusal("Enter a number between " + FormatDec(lo, m_bIsMixture ? 0 : 0) + " and " +
                                  (m_bIsMixture ? FormatDec(hi, 0) : std::string("2e+38")) + ".",
                              sText),
            plat::MB_OK | plat::MB_ICONWARNING, 0);
        return false;
    }
    // The conversion comes after the range check, so a typed 25 is checked as 25 and stored as
    // 0.25.
    if (bPercent)
        x /= 100.0f;
    const size_t me = bHigh ? 1 : 0, other = bHigh ? 0 : 1;
    if (bToPartner) {
        m_afContLevels[me] = x;
        return true;
    }
    const bool bOrdered = bHigh ? !(m_afContLevels[0] > x) : !(x > m_afContLevels[1]);
    if (bOrdered) {
        m_afContLevels[me] = x;
    } else {
        // The typed value crossed its partner, so the two change places: a high of 3 entered
        // against a low of 5 gives 3 and 5, with the flags exchanged too.
        m_afContLevels[me] = m_afContLevels[other];
        m_afContLevels[other] = x;
        std::swap(m_anContNewFlags[0], m_anContNewFlags[1]);
        // The pair stays ordered: low first.
        if (m_afContLevels[0] > m_afContLevels[1]) {
            std::swap(m_afContLevels[0], m_afContLevels[1]);
        }
    }
    return true;
}

bool CDesVarDlgModel::HasCenter() const
{
    // A central composite design shows the center value even when no center points are counted.
    return m_bTwoLevel && (DesignHasCenter() || m_pMainObj->GetDesignType() == IDCD_CENCOMP);
}

bool CDesVarDlgModel::HasStars() const
{
    return m_bTwoLevel && m_pMainObj->GetDesignType() == IDCD_CENCOMP;
}

// A variable being added uses the rotatable distance, an existing one the star distance the design
// already has.
float CDesVarDlgModel::StarDistance() const
{
    return m_bAdd ? m_pMainObj->GetRotatableStarDistance(1) : m_pMainObj->GetStarDistance(0);
}

std::string CDesVarDlgModel::GetCenterText() const
{
    if (!HasCenter())
        return {};
    return FormatDec((m_afContLevels[1] + m_afContLevels[0]) / 2.0f, 2);
}

// The star lies on the far side of the low level, at the half-range times the star distance from
// the center. Levels 10 and 20 with a distance of 1.5 give 15 - 5 * 1.5 = 7.5, and 22.5 for the
// high star.
std::string CDesVarDlgModel::GetLowStarText() const
{
    if (!HasStars())
        return {};
    const float c = (m_afContLevels[1] + m_afContLevels[0]) / 2.0f;
    return FormatDec(c - (c - m_afContLevels[0]) * StarDistance(), 2);
}

std::string CDesVarDlgModel::GetHighStarText() const
{
    if (!HasStars())
        return {};
    const float c = (m_afContLevels[1] + m_afContLevels[0]) / 2.0f;
    return FormatDec((m_afContLevels[1] - c) * StarDistance() + c, 2);
}

// The only refusals come before the first write, so a refused OK leaves the variable as it was.
bool CDesVarDlgModel::OnOK(const std::string& sName)
{
    if (!m_pVar)
        return false;
    if (m_bIsMixture && m_afContLevels.size() == 2 && m_afContLevels[0] == m_afContLevels[1]) {
        plat::Hooks().MessageBox("Both levels are equal.  Change the value of one level and click OK again.",
                                 plat::MB_OK | plat::MB_ICONINFORMATION, 0);
        return false;
    }
    // A blank name keeps the one the variable had (a new variable's default name).
    if (sName.find_first_not_of(" \t") != std::string::npos)
        m_pVar->m_sName = sName.substr(0, 39);
    // A mixture component keeps the data type it came with.
    if (!m_bIsMixture)
        m_pVar->SetDataType(m_bIsCategory ? DT_CATEGORY : DT_CONTINUOUS);
    // Levels and flags are rebuilt together from the active list; the inactive list is discarded.
    m_pVar->GetLevels().clear();
    m_pVar->m_NewLevelFlags.clear();
    if (m_bIsCategory) {
        for (size_t i = 0; i < m_astrCatLevels.size(); ++i) {
            m_pVar->GetLevels().push_back(std::make_unique<CVarLevelCat>(m_astrCatLevels[i]));
            m_pVar->m_NewLevelFlags.push_back(m_anCatNewFlags[i]);
        }
    } else {
        for (size_t i = 0; i < m_afContLevels.size(); ++i) {
            m_pVar->GetLevels().push_back(std::make_unique<CVarLevelCont>(m_afContLevels[i]));
            m_pVar->m_NewLevelFlags.push_back(m_anContNewFlags[i]);
        }
    }
    const int32_t nType = m_pMainObj->GetDesignType();
    // Counted after the rebuild, because the two-level or N-level choice below depends on the new
    // number.
    const int32_t nLevels = m_pVar->GetNumLevels();
    if (!m_bIsCategory && (nType == IDCD_D_OPTIMAL_NON_MIX || nType == IDCD_MIXTURE || m_bIsMixture))
        m_pVar->SetVarLevelType(VL_REAL_VALUE);
    else if (VCHECK_EXPR(nLevels >= 2, "nNumLevels >= 2", "CDesVarDlg::OnOK 5"))
        m_pVar->SetVarLevelType(nLevels == 2 ? VL_TWO_LEVEL : VL_N_LEVEL);
    return true;
}

// ---- CNonDesVarDlgModel ------------------------------------------------------------------------------

CNonDesVarDlgModel::CNonDesVarDlgModel(CVar* pVar, bool bAdd) : m_pVar(pVar), m_bAdd(bAdd)
{
    VCHECK_EXPR(pVar != nullptr, "pVar != NULL", "CNonDesVarDlg::CNonDesVarDlg 1");
    if (pVar)
        m_sName = pVar->m_sName;
}

std::string CNonDesVarDlgModel::GetNumberText() const
{
    // The index is zero-based and the number shown starts at 1.
    return m_pVar ? std::to_string(m_pVar->m_nVarIndex + 1) : std::string();
}

void CNonDesVarDlgModel::OnOK(const std::string& sName)
{
    if (!m_pVar)
        return;
    // A blank name keeps the one the variable had (a new variable's default name).
    if (sName.find_first_not_of(" \t") != std::string::npos)
        m_pVar->m_sName = sName.substr(0, 39);
    // Accepting the dialog turns the variable into a continuous response, whatever it was before.
    m_pVar->SetVarType(VAR_RESPONSE);
    m_pVar->SetDataType(DT_CONTINUOUS);
}
