/*
 * Builds the texts the sheets show and sends their messages to the platform's message box. The
 * functions share no state.
 */
#include "setup/SheetStrings.h"

#include "base/Assert.h"
#include "base/StringTable.h"
#include "platform/UserHooks.h"

#include <array>
#include <charconv>

std::string GetStr(uint32_t nId)
{
    std::string s;
    if (!LoadResString(nId, s)) {
        ReportAssertion("sStr.LoadString( AnID )", "GetStr()-1", __FILE__, __LINE__);
        return {};
    }
    return s;
}

int SheetMessage(const std::string& sText, unsigned nType)
{
    return plat::Hooks().MessageBox(sText, nType, 0);
}

namespace {

std::string Fixed2(float f)
{
    std::array<char, 64> buf{};
    // Written with a decimal point whatever the locale. The largest float needs 39 digits, a sign
    // and two decimals, so 64 characters hold any finite value.
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<double>(f),
                           std::chars_format::fixed, 2);
    return std::string(buf.data(), r.ptr);
}

} // namespace

std::string WeightSummaryLine(int32_t nCode, float fA, float fB)
{
    switch (nCode) {
    case 1:
        return "All 1.0";
    case 2:
        if (fB == 0.0f)
            return "All " + Fixed2(fA) + "/SDev";
        return "All " + Fixed2(fA) + "/(SDev + " + Fixed2(fB) + ")";
    case 3:
        return "Set Individually";
    case 4:
        return "All Passified";
    case 5:
        return "All " + Fixed2(fA);
    default:
        return {};
    }
}

std::string WithText(std::string sFormat, const std::string& sArg)
{
    // Only the first "%s" is looked for, and the inserted text is not scanned again, so a "%s"
    // inside sArg stays as it is.
    const size_t at = sFormat.find("%s");
    if (at != std::string::npos)
        sFormat.replace(at, 2, sArg);
    return sFormat;
}
