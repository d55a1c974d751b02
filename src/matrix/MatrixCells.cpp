// CMatrix: operations on the cells selected by a column set and a row set of one plane, level
// conversions of a column, and the column-name operations.

#include "matrix/Matrix.h"

#include "base/Assert.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "numeric/FloatMatrix.h"
#include "sets/Set.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

// Both ends of a set item count, so an item from 2 to 4 visits 2, 3 and 4. All selected rows of
// one column come before the next column, in the order the sets hold their items. The 64-bit
// counters can step past the largest int32_t, so a range ending there still finishes.
template <class Visit>
void CMatrix::WalkCells(const CSet* ApCols, const CSet* ApRows, int32_t AnPln, Visit visit) const
{
    // A null set selects nothing: the replacing functions then leave the matrix as it is, the sum,
    // minimum and maximum return fMissing, and the count is 0.
    if (!ApCols || !ApRows)
        return;
    for (const CSetItem& ci : ApCols->GetItems())
        for (int64_t c = ci.nStartVectorNo; c <= ci.nEndVectorNo; ++c)
            for (const CSetItem& ri : ApRows->GetItems())
                for (int64_t r = ri.nStartVectorNo; r <= ri.nEndVectorNo; ++r)
                    visit(static_cast<int32_t>(c), static_cast<int32_t>(r), AnPln);
}

namespace {

bool PlaneChecks(const CMatrix& m, int32_t AnPln, const char* sOp)
{
    // The suffix tells which bound failed: -1 for the start plane, -2 for the end plane. The
    // second check runs only if the first holds.
    const std::string s1 = std::string(sOp) + "-1", s2 = std::string(sOp) + "-2";
    return VCHECK_EXPR(AnPln >= m.GetStartPln(), "AnPln >= GetStartPln()", s1.c_str()) &&
           VCHECK_EXPR(AnPln <= m.GetEndPln(), "AnPln <= GetEndPln()", s2.c_str());
}

} // namespace

void CMatrix::MultiplyConstant(const CSet* ApCols, const CSet* ApRows, int32_t AnPln, float fFactor)
{
    if (!PlaneChecks(*this, AnPln, "CMatrix::MultiplyConstant"))
        return;
    WalkCells(ApCols, ApRows, AnPln, [&](int32_t c, int32_t r, int32_t p) {
        SetValue(MultiplyMissing(GetValue(c, r, p), fFactor), c, r, p);
    });
}

void CMatrix::Replace(const CSet* ApCols, const CSet* ApRows, int32_t AnPln, float fOldValue, float fNewValue)
{
    if (!PlaneChecks(*this, AnPln, "CMatrix::Replace"))
        return;
    WalkCells(ApCols, ApRows, AnPln, [&](int32_t c, int32_t r, int32_t p) {
        const float v = GetValue(c, r, p);
        // Missing cells are ruled out first, so they stay missing even if fOldValue is itself the
        // missing value. The comparison is exact, with no tolerance for rounding.
        if (!IsMiss(v) && v == fOldValue)
            SetValue(fNewValue, c, r, p);
    });
}

void CMatrix::ReplaceAbove(const CSet* ApCols, const CSet* ApRows, int32_t AnPln, float fLimit,
                           float fNewValue)
{
    if (!PlaneChecks(*this, AnPln, "CMatrix::ReplaceAbove"))
        return;
    WalkCells(ApCols, ApRows, AnPln, [&](int32_t c, int32_t r, int32_t p) {
        const float v = GetValue(c, r, p);
        // The limit itself is kept: with fLimit 2.0, the cells 1.5 and 2.0 stay and 2.5 becomes
        // fNewValue. ReplaceBelow is equally strict on its side.
        if (!IsMiss(v) && v > fLimit)
            SetValue(fNewValue, c, r, p);
    });
}

void CMatrix::ReplaceBelow(const CSet* ApCols, const CSet* ApRows, int32_t AnPln, float fLimit,
                           float fNewValue)
{
    if (!PlaneChecks(*this, AnPln, "CMatrix::ReplaceBelow"))
        return;
    WalkCells(ApCols, ApRows, AnPln, [&](int32_t c, int32_t r, int32_t p) {
        const float v = GetValue(c, r, p);
        if (!IsMiss(v) && v < fLimit)
            SetValue(fNewValue, c, r, p);
    });
}

float CMatrix::GetSum(const CSet* ApCols, const CSet* ApRows, int32_t AnPln) const
{
    float fSum = 0.0f;
    // Tells a true sum of 0 from a selection without a single usable value, which returns
    // fMissing.
    bool bAny = false;
    WalkCells(ApCols, ApRows, AnPln, [&](int32_t c, int32_t r, int32_t p) {
        const float v = GetValue(c, r, p);
        if (!IsMiss(v)) {
            fSum += v;
            bAny = true;
        }
    });
    return bAny ? fSum : fMissing;
}

float CMatrix::GetMinValue(const CSet* ApCols, const CSet* ApRows, int32_t AnPln) const
{
    float fMin = fMissing;
    bool bAny = false;
    WalkCells(ApCols, ApRows, AnPln, [&](int32_t c, int32_t r, int32_t p) {
        const float v = GetValue(c, r, p);
        // The first value found is taken without a comparison, so the fMissing that fMin starts
        // with never competes with real data. GetMaxValue works the same way.
        if (!IsMiss(v) && (!bAny || v < fMin)) {
            fMin = v;
            bAny = true;
        }
    });
    return bAny ? fMin : fMissing;
}

float CMatrix::GetMaxValue(const CSet* ApCols, const CSet* ApRows, int32_t AnPln) const
{
    float fMax = fMissing;
    bool bAny = false;
    WalkCells(ApCols, ApRows, AnPln, [&](int32_t c, int32_t r, int32_t p) {
        const float v = GetValue(c, r, p);
        if (!IsMiss(v) && (!bAny || v > fMax)) {
            fMax = v;
            bAny = true;
        }
    });
    return bAny ? fMax : fMissing;
}

int32_t CMatrix::CountValue(float fValue, const CSet* ApCols, const CSet* ApRows, int32_t AnPln) const
{
    int32_t n = 0;
    WalkCells(ApCols, ApRows, AnPln, [&](int32_t c, int32_t r, int32_t p) {
        // Compares exactly and without an IsMiss test, unlike the functions above.
        if (GetValue(c, r, p) == fValue)
            ++n;
    });
    return n;
}

// Overwrites each level index in the column with that level's value. A cell that fails a check is
// reported and left alone, and the loop goes on. A second run would read the new values as
// indexes.
void CMatrix::LevelIndexToValue(const CVarLevelList& AplLevels, int32_t AnCol, int32_t AnPln)
{
    if (!VCHECK(!IsEmpty(), "CMatrix::LevelIndexToValue-1"))
        return;
    for (int32_t r = m_nStartRow; r <= GetEndRow(); ++r) {
        const float v = GetValue(AnCol, r, AnPln);
        if (IsMiss(v))
            continue;
        // The first check turns away fractions such as 1.5, the second negatives such as -2, so
        // the cast to size_t below gets a whole number from 0 up.
        if (!VCHECK_EXPR(v == std::floor(v), "fValue == floor( fValue )", "CMatrix::LevelIndexToValue-2") ||
            !VCHECK_EXPR(v == std::fabs(v), "fValue == fabs( fValue )", "CMatrix::LevelIndexToValue-3"))
            continue;
        // Indexes count from 0: with three levels, 0 to 2 pass and 3 is refused.
        const bool bExists = v < static_cast<float>(AplLevels.size());
        if (!VCHECK_EXPR(bExists, "pos != NULL", "CMatrix::LevelIndexToValue-4"))
            continue;
        // A null entry and a level of another class both give a null pointer here, so one check
        // covers them.
        const auto* pLevel = dynamic_cast<const CVarLevelCont*>(AplLevels[size_t(v)].get());
        if (!VCHECK_EXPR(pLevel != nullptr, "pLevel != NULL", "CMatrix::LevelIndexToValue-5"))
            continue;
        SetValue(pLevel->GetValue(), AnCol, r, AnPln);
    }
}

// Maps index 0 to -1 and leaves 1 as 1. Anything else is reported and kept; there is no separate
// skip for missing cells.
void CMatrix::LevelIndexToCatCode(int32_t AnCol, int32_t AnPln)
{
    for (int32_t r = m_nStartRow; r <= GetEndRow(); ++r) {
        const float v = GetValue(AnCol, r, AnPln);
        if (v == 0.0f)
            SetValue(-1.0f, AnCol, r, AnPln);
        else if (v == 1.0f)
            SetValue(1.0f, AnCol, r, AnPln);
        else
            VCHECK_EXPR(false, "(fValue == 0.0) || (fValue == 1.0)", "CMatrix::LevelIndexToCatCode-1");
    }
}

// --- column names ----------------------------------------------------------------------------

void CMatrix::SetColNamesFromList(const CNameList& AlNames)
{
    // The given list runs from the last column to the first.
    const size_t n = std::min({size_t(std::max(m_nWidth, 0)), m_ColNames.size(), AlNames.size()});
    // With five names and three columns, the columns get names 5, 4 and 3. A null on either side
    // leaves that column's name as it was but still uses up its position.
    for (size_t i = 0; i < n; ++i) {
        const auto& src = AlNames[AlNames.size() - 1 - i];
        if (m_ColNames[i] && src)
            m_ColNames[i]->SetName(src->GetName());
    }
}

namespace {

/// The number at the start of a text (white space and a sign allowed, C locale); 0 when the text
/// does not start with one.
double LeadingNumber(const std::string& s)
{
    // std::from_chars accepts neither leading white space nor a plus sign, so both are consumed by
    // hand.
    const char* p = s.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;
    bool bNeg = false;
    if (*p == '+' || *p == '-') {
        bNeg = *p == '-';
        ++p;
    }
    double d = 0.0;
    auto [ptr, ec] = std::from_chars(p, p + std::strlen(p), d, std::chars_format::general);
    // A number out of double's range also gives 0. Text after the number is ignored, so "2500nm"
    // reads as 2500.
    if (ec != std::errc() || ptr == p)
        return 0.0;
    return bNeg ? -d : d;
}

} // namespace

void CMatrix::ConvertSpectroscopicColNames(const CSet& ArVarScope, const CSet& /*ArSamScope*/,
                                           int32_t /*AnPln*/, bool bAppendUnit, int32_t AnTargetUnit,
                                           const CSet& ArExcluded)
{
    // Works on a copy, because the exclusion changes the set and the caller's is const.
    CSet cols = ArVarScope;
    cols -= ArExcluded;
    for (int32_t c = 1; c <= m_nWidth && size_t(c) <= m_ColNames.size(); ++c) {
        if (!cols.HasMember(c) || !m_ColNames[size_t(c - 1)])
            continue;
        CName& name = *m_ColNames[size_t(c - 1)];
        double x = LeadingNumber(name.GetName());
        // Wavelength in nm and wavenumber in cm-1 multiply to 10,000,000, so one division converts
        // either way: 2500 gives 4000. Zero, also the result for a name without a number, is kept
        // out of the division.
        if (x != 0.0)
            x = 10000000.0 / x;
        // Without a unit, a zero becomes "0.00"; with one, it becomes "0.000000" and gets no
        // suffix. If a unit is wanted and AnTargetUnit is neither 3 nor 4, a nonzero column keeps
        // its old name.
        if (!bAppendUnit)
            name.SetName(StrFormat("%0.2f", x));
        else if (x == 0.0)
            name.SetName(StrFormat("%f", x));
        else if (AnTargetUnit == 4)
            name.SetName(StrFormat("%0.2fcm-1", x));
        else if (AnTargetUnit == 3)
            name.SetName(StrFormat("%0.2fnm", x));
    }
}
