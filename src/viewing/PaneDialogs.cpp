/*
 * Holds the logic of the range, viewpoint and bar-count dialogs apart from their windows: models
 * turn values into edit texts and typed texts back into checked values. CAxisRangeModel is set up
 * by Make for one kind of dialog, gives its texts through EditText, and takes new ones through
 * Check, after which Values returns the ranges. Range input outside its limits is refused with a
 * message, while the viewpoint and bar models pull numbers into range. In all three models, text
 * that cannot be read leaves the stored values as they were.
 */
#include "viewing/PaneDialogs.h"

#include "numeric/MathUtils.h"
#include "numeric/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Limits for groups that get none of their own; Make replaces them for the ColRow and Titled
// kinds.
constexpr float kFloatLimit = 2e38f;
constexpr float kIntLimit = 2147483647.0f;

std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

/// A float from the whole text; false when it is none.
bool ReadFloat(const std::string& s, float& f)
{
    const std::string t = Trim(s);
    if (t.empty())
        return false;
    const char* p = t.data();
    // std::from_chars accepts a leading minus but no plus, so the plus is skipped here.
    if (*p == '+')
        ++p;
    const auto r = std::from_chars(p, t.data() + t.size(), f);
    // The number has to use up the whole text: "1.5x" and "1,5" both fail. The finite test is
    // needed because from_chars also reads "inf" and "nan".
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(f);
}

bool ReadInt(const std::string& s, int64_t& n)
{
    return ReadWholeNumber(s, n);
}

SRangeGroup Group(const char* sTitle, float fFrom, float fTo, bool bInteger)
{
    SRangeGroup g;
    g.sTitle = sTitle;
    g.fFrom = fFrom;
    g.fTo = fTo;
    g.bInteger = bInteger;
    g.fLowest = bInteger ? -kIntLimit : -kFloatLimit;
    g.fHighest = bInteger ? kIntLimit : kFloatLimit;
    return g;
}

} // namespace

std::string IllegalRangeText(const std::string& sFrom, const std::string& sTo)
{
    return "Illegal Range:  " + sFrom + " : " + sTo;
}

// The values come as from and to pairs. Kinds with two groups ignore the last pair, and None
// leaves the model without groups.
CAxisRangeModel CAxisRangeModel::Make(ERangeDialog eKind, const std::array<float, 6>& v, int32_t nMode,
                                      const std::array<float, 4>& limits,
                                      const std::array<std::string, 2>& titles)
{
    CAxisRangeModel m;
    m.m_eKind = eKind;
    m.m_sCaption = ScalingCaption(nMode);
    m.m_nHelpId = ScalingHelpId(nMode, eKind == ERangeDialog::XYZ);
    switch (eKind) {
    case ERangeDialog::XYZ:
        m.m_Groups = {Group("X Range", v[0], v[1], false), Group("Y Range", v[2], v[3], false),
                      Group("Z Range", v[4], v[5], false)};
        break;
    case ERangeDialog::Scatter2D:
        m.m_Groups = {Group("Abscissa Range", v[0], v[1], false), Group("Ordinate Range", v[2], v[3], false)};
        break;
    case ERangeDialog::FloatInt:
        m.m_Groups = {Group("Abscissa Range", v[0], v[1], false), Group("Ordinate Range", v[2], v[3], true)};
        break;
    case ERangeDialog::IntFloat:
        m.m_Groups = {Group("Abscissa Range", v[0], v[1], true), Group("Ordinate Range", v[2], v[3], false)};
        break;
    case ERangeDialog::ColRow:
    case ERangeDialog::Titled: {
        const bool bInt = eKind == ERangeDialog::ColRow;
        m.m_Groups = {Group(bInt ? "Column Range" : "", v[0], v[1], bInt),
                      Group(bInt ? "Row Range" : "", v[2], v[3], bInt)};
        if (!bInt) {
            m.m_Groups[0].sTitle = titles[0];
            m.m_Groups[1].sTitle = titles[1];
        }
        // The limits hold lowest and highest of the first group, then of the second, and apply to
        // both fields of a group.
        m.m_Groups[0].fLowest = limits[0];
        m.m_Groups[0].fHighest = limits[1];
        m.m_Groups[1].fLowest = limits[2];
        m.m_Groups[1].fHighest = limits[3];
        break;
    }
    case ERangeDialog::None:
        break;
    }
    return m;
}

// A group number out of range throws, through at().
std::string CAxisRangeModel::EditText(size_t nGroup, bool bTo) const
{
    const SRangeGroup& g = m_Groups.at(nGroup);
    const float f = bTo ? g.fTo : g.fFrom;
    char buf[64];
    if (g.bInteger) {
        std::snprintf(buf, sizeof buf, "%d", nint(f));
        return buf;
    }
    // to_chars writes a decimal point in every locale, which ReadFloat can read back. Two decimals
    // are kept, so 1.236 shows as 1.24. The buffer is ample: the largest float takes 39 digits,
    // with sign, point and decimals 43 characters.
    const auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed, 2);
    return std::string(buf, r.ptr);
}

// The texts alternate from and to, so index 3 is the "to" field of group 1. The first field that
// fails ends the check, and its group and side are returned with the message.
SRangeCheck CAxisRangeModel::Check(const std::vector<std::string>& texts)
{
    SRangeCheck c;
    std::vector<float> values(m_Groups.size() * 2, 0.0f);
    for (size_t i = 0; i < values.size(); ++i) {
        const SRangeGroup& g = m_Groups[i / 2];
        // A text that was not supplied is treated as an empty field.
        const std::string s = i < texts.size() ? texts[i] : std::string();
        bool bRead = false;
        if (g.bInteger) {
            int64_t n = 0;
            bRead = ReadInt(s, n);
            values[i] = static_cast<float>(n);
        } else {
            bRead = ReadFloat(s, values[i]);
        }
        // The limits themselves are allowed.
        if (!bRead || values[i] < g.fLowest || values[i] > g.fHighest) {
            c.sMessage = Trim(s).empty() ? "No number specified."
                                         : WithDecimalCommaNote("Illegal number specified.", s);
            c.nGroup = static_cast<int32_t>(i / 2);
            c.bTo = i % 2 == 1;
            return c;
        }
    }
    for (size_t g = 0; g < m_Groups.size(); ++g) {
        // Equal ends pass, so 5 : 5 is a legal range; only a start above the end is refused.
        if (values[2 * g] > values[2 * g + 1]) {
            c.sMessage = IllegalRangeText(Trim(texts[2 * g]), Trim(texts[2 * g + 1]));
            c.nGroup = static_cast<int32_t>(g);
            c.bTo = true;
            return c;
        }
    }
    // Stored only after every field and every pair has passed, so a failed check leaves the model
    // untouched.
    for (size_t g = 0; g < m_Groups.size(); ++g) {
        m_Groups[g].fFrom = values[2 * g];
        m_Groups[g].fTo = values[2 * g + 1];
    }
    c.bOk = true;
    return c;
}

// Entries without a group stay 0; ScalingMinMax puts the current Z range there when the dialog has
// only two groups.
std::array<float, 6> CAxisRangeModel::Values() const
{
    std::array<float, 6> v{};
    for (size_t g = 0; g < m_Groups.size() && g < 3; ++g) {
        v[2 * g] = m_Groups[g].fFrom;
        v[2 * g + 1] = m_Groups[g].fTo;
    }
    return v;
}

bool CViewpointModel::Ok(const std::string& sUp, const std::string& sRight)
{
    int64_t up = 0, right = 0;
    // Both texts have to be readable before either angle is stored. Numbers out of range are
    // clamped, not refused: 200 to the right becomes 180.
    if (!ReadInt(sUp, up) || !ReadInt(sRight, right))
        return false;
    m_nUp = static_cast<int32_t>(std::clamp<int64_t>(up, m_nMinUp, m_nMaxUp));
    m_nRight = static_cast<int32_t>(std::clamp<int64_t>(right, -180, 180));
    return true;
}

std::string CSelectBarsModel::RangeText() const
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "< %d, %d >", 1, m_nLimit);
    return buf;
}

// The spin range ends at 32767 at the latest, but Ok does not have that cap: with a limit of 40000
// a typed 35000 is accepted.
std::array<int32_t, 2> CSelectBarsModel::SpinRange() const
{
    const uint32_t nLimit = static_cast<uint32_t>(m_nLimit);
    return {1, static_cast<int32_t>(std::min<uint32_t>(nLimit, 32767u))};
}

bool CSelectBarsModel::Ok(const std::string& sText)
{
    int64_t n = 0;
    if (!ReadWholeNumber(sText, n))
        return false;
    const int64_t nLimit = static_cast<uint32_t>(m_nLimit);
    // Clamped to 1 and the limit: with a limit of 50, 80 becomes 50 and 0 becomes 1. The inner
    // maximum keeps the upper bound at 1 when the limit is 0, since std::clamp needs its bounds in
    // order.
    m_nBars = static_cast<uint32_t>(std::clamp<int64_t>(n, 1, std::max<int64_t>(nLimit, 1)));
    return true;
}
