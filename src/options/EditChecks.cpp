/*
 * Checks the text of dialog fields and reports a refusal in an information box, returning false so
 * that the caller can act on it. The Check functions test the syntax first and the limits next,
 * and write their optional outputs only once the text has passed, so a refused text leaves the
 * caller's values as they were. The Parse functions convert without showing a message.
 */
#include "options/EditChecks.h"

#include "numeric/Text.h"
#include "platform/UserHooks.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace opt {

namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

std::string LongText(int64_t n)
{
    return std::to_string(n);
}

} // namespace

void Inform(std::string_view sText)
{
    plat::Hooks().MessageBox(sText, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
}

std::string FloatFieldText(float fValue, int nDecimals)
{
    if (nDecimals < 1) {
        char buf[64];
        // The rounding is done by nearbyint, so in the default mode halves go to the even
        // neighbour: 2.5 gives "2" and 3.5 gives "4".
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(std::nearbyint(fValue)),
                                     std::chars_format::fixed, 0);
        return std::string(buf, r.ptr);
    }
    return FormatFloat(fValue, 1, nDecimals);
}

bool ParseLong(std::string_view sText, int64_t* pnValue)
{
    return ReadWholeNumber(sText, *pnValue);
}

bool ParseDouble(std::string_view sText, double* pfValue)
{
    sText = Trim(sText);
    // from_chars takes no leading plus sign, so it is removed first.
    if (!sText.empty() && sText.front() == '+') {
        sText.remove_prefix(1);
    }
    if (sText.empty()) {
        return false;
    }
    double f = 0;
    const auto r = std::from_chars(sText.data(), sText.data() + sText.size(), f);
    // The number must use up the whole text, so "1.5x" fails, and isfinite is needed because
    // from_chars also reads "inf" and "nan".
    if (r.ec != std::errc() || r.ptr != sText.data() + sText.size() || !std::isfinite(f)) {
        return false;
    }
    *pfValue = f;
    return true;
}

std::string RangeMessage(std::string_view sText, std::string_view sMin, std::string_view sMax)
{
    std::string s = "The Input Value Is not Accepted:\n";
    s += sText;
    s += "\n\nThe value must lie between ";
    s += sMin;
    s += " and ";
    s += sMax;
    s += ".";
    return s;
}

bool CheckLongField(std::string_view sText, int64_t nMin, int64_t nMax, int64_t* pnValue)
{
    int64_t n = 0;
    if (!ReadWholeNumber(sText, n)) {
        Inform(WholeNumberRefusal(std::string(sText)));
        return false;
    }
    if (n < nMin || n > nMax) {
        Inform(RangeMessage(Trim(sText), LongText(nMin), LongText(nMax)));
        return false;
    }
    if (pnValue != nullptr) {
        *pnValue = n;
    }
    return true;
}

bool CheckFloatField(std::string_view sText, int nDecimals, float fMin, float fMax, float* pfValue,
                     std::string* psShown)
{
    if (Trim(sText).empty()) {
        Inform("No number specified.");
        return false;
    }
    double d = 0;
    // The magnitude is tested in double, before the value is narrowed to float.
    if (!ParseDouble(sText, &d) || std::fabs(d) > static_cast<double>(DES_FLT_MAX)) {
        Inform(WithDecimalCommaNote("Illegal number specified.", std::string(sText)));
        return false;
    }
    const std::string sMin = FloatFieldText(fMin, nDecimals);
    const std::string sMax = FloatFieldText(fMax, nDecimals);
    // These start at the exact limits because ParseDouble leaves its output alone when it fails.
    double fShownMin = fMin;
    double fShownMax = fMax;
    ParseDouble(sMin, &fShownMin);
    ParseDouble(sMax, &fShownMax);
    // The range can widen here but not shrink, to take in the limits as the user sees them. With
    // no decimals and fMax 9.6 the limit shows as "10": a typed 10 passes, is stored as 9.6 and
    // shows as "10" again.
    const float lo = std::min(fMin, static_cast<float>(fShownMin));
    const float hi = std::max(fMax, static_cast<float>(fShownMax));
    const float f = static_cast<float>(d);
    if (f < lo || f > hi) {
        Inform(RangeMessage(Trim(sText), sMin, sMax));
        return false;
    }
    const float clamped = std::clamp(f, fMin, fMax);
    if (pfValue != nullptr) {
        *pfValue = clamped;
    }
    if (psShown != nullptr) {
        *psShown = FloatFieldText(clamped, nDecimals);
    }
    return true;
}

bool CheckPositionField(std::string_view sText, int32_t nCount, const CSet* pLegal, CSet* pOut)
{
    const std::string_view s = Trim(sText);
    if (!CSet::IsValid(s)) {
        Inform("Syntax error:\n" + std::string(s));
        return false;
    }
    const CSet set(s);
    // An empty set passes without its minimum and maximum being asked for; a caller that needs
    // members must test for them.
    if (!set.IsEmpty() &&
        (set.GetMin() < 1 || set.GetMax() > nCount || (pLegal != nullptr && !set.IsSubSetOf(*pLegal)))) {
        Inform("One or more of the members are not found in the set.");
        return false;
    }
    if (pOut != nullptr) {
        *pOut = set;
    }
    return true;
}

} // namespace opt
