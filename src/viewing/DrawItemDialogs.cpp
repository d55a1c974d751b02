/*
 * Holds the state behind the dialogs for text and line properties, apart from any window code.
 * Each model is built from a property struct, turns its values into list indices and edit text,
 * takes changes through its setters and hands back a struct of the same kind. Colour indices are
 * clamped on the way in, so an out-of-range one lands on the nearest end of the palette. The line
 * model also keeps style and width consistent: a style other than 0 goes only with width 1.
 */
#include "viewing/DrawItemDialogs.h"

#include "plotting/UserDC.h"

#include <algorithm>
#include <cctype>
#include <charconv>

std::vector<PlotColor> DrawItemColors()
{
    COutDeviceScope device(ODEV_SCREEN);
    std::vector<PlotColor> v;
    for (int32_t i = 0; i < kNoOfDrawColors; ++i)
        v.push_back(CUserDC::GetSchemeColor(i));
    return v;
}

namespace {

bool StartsWithNoCase(const std::string& s, const std::string& prefix)
{
    if (prefix.size() > s.size())
        return false;
    // The casts matter because tolower is undefined for negative char values, which bytes above
    // 127 can be.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

int32_t ClampColor(int32_t n)
{
    return std::clamp(n, 0, kNoOfDrawColors - 1);
}

} // namespace

// --- text ----------------------------------------------------------------------------------------

CTextPropertiesModel::CTextPropertiesModel(const STextProps& props)
    : m_In(props), m_nColor(ClampColor(props.nColor))
{
    SetText(props.sText);
    // Step 0 becomes index 1, -1 becomes 0 and every other step becomes 2, so a step of 3 comes
    // back from Result as 1.
    m_nSize = props.nSizeStep == 0 ? 1 : props.nSizeStep == -1 ? 0 : 2;
    const int32_t a = props.nAlign;
    // Centre needs all bits of its mask and is tested first, so it wins over right.
    m_nHAlign = (a & DRAW_ALIGN_HCENTER) == DRAW_ALIGN_HCENTER ? 1 : (a & DRAW_ALIGN_RIGHT) ? 2 : 0;
    m_nVAlign = (a & DRAW_ALIGN_VCENTER) == DRAW_ALIGN_VCENTER ? 1 : (a & DRAW_ALIGN_BOTTOM) ? 2 : 0;
}

// Preselects the first family that begins with the incoming face name, ignoring case; without a
// match the first entry is chosen, and an empty list gives -1.
void CTextPropertiesModel::SetFamilies(std::vector<std::string> families)
{
    m_Families = std::move(families);
    m_nFamily = m_Families.empty() ? -1 : 0;
    for (size_t i = 0; i < m_Families.size(); ++i)
        if (!m_In.sFace.empty() && StartsWithNoCase(m_Families[i], m_In.sFace)) {
            m_nFamily = static_cast<int32_t>(i);
            break;
        }
}

void CTextPropertiesModel::SelectFamily(int32_t n)
{
    if (n >= -1 && n < static_cast<int32_t>(m_Families.size()))
        m_nFamily = n;
}

void CTextPropertiesModel::SetText(const std::string& s)
{
    m_sText = s.substr(0, kMaxDrawTextLength);
}

void CTextPropertiesModel::SetColor(int32_t n)
{
    m_nColor = ClampColor(n);
}

STextProps CTextPropertiesModel::Result() const
{
    STextProps p;
    p.sText = m_sText;
    // With no family selected, the incoming face passes through unchanged.
    p.sFace = m_nFamily >= 0 ? m_Families[static_cast<size_t>(m_nFamily)] : m_In.sFace;
    p.nSizeStep = m_nSize == 1 ? 0 : m_nSize == 0 ? -1 : 1;
    p.nAlign = (m_nHAlign == 1   ? DRAW_ALIGN_HCENTER
                : m_nHAlign == 2 ? DRAW_ALIGN_RIGHT
                                 : 0) +
               (m_nVAlign == 1   ? DRAW_ALIGN_VCENTER
                : m_nVAlign == 2 ? DRAW_ALIGN_BOTTOM
                                 : 0);
    p.nColor = m_nColor;
    return p;
}

// --- line ----------------------------------------------------------------------------------------

CLinePropertiesModel::CLinePropertiesModel(const SLineProps& props)
    : m_nColor(ClampColor(props.nColor)), m_Out(props)
{
    // An unknown style falls back to 0 here; SelectStyle alone would clamp a too large one to the
    // last style.
    m_nStyle = props.nStyle >= 1 && props.nStyle < kNoOfDrawLineStyles ? props.nStyle : 0;
    m_sWidth = std::to_string(props.nWidth);
    // Style goes first: style 2 with width 5 becomes width 1 and keeps its style, while TypeWidth
    // first would reset the style to 0.
    SelectStyle(m_nStyle);
    TypeWidth(m_sWidth);
}

void CLinePropertiesModel::SetColor(int32_t n)
{
    m_nColor = ClampColor(n);
}

void CLinePropertiesModel::SelectStyle(int32_t n)
{
    m_nStyle = std::clamp(n, 0, kNoOfDrawLineStyles - 1);
    if (m_nStyle != 0) {
        m_sWidth = "1";
        m_bWidthEnabled = false;
    } else {
        m_bWidthEnabled = true;
    }
}

void CLinePropertiesModel::TypeWidth(const std::string& s)
{
    m_sWidth = s;
    if (s == "1") {
        m_bStyleEnabled = true;
    } else {
        m_bStyleEnabled = false;
        m_nStyle = 0;
    }
}

bool CLinePropertiesModel::Ok(std::string& sMessage)
{
    size_t b = 0, e = m_sWidth.size();
    while (b < e && m_sWidth[b] == ' ')
        ++b;
    while (e > b && m_sWidth[e - 1] == ' ')
        --e;
    int32_t n = 0;
    const char* first = m_sWidth.data() + b;
    const char* last = m_sWidth.data() + e;
    const auto r = std::from_chars(first, last, n);
    // Comparing the end pointer rejects trailing characters such as "5x"; the error code catches
    // overflow.
    if (b == e || r.ec != std::errc() || r.ptr != last) {
        sMessage = "Please enter an integer.";
        return false;
    }
    if (n < kMinDrawLineWidth || n > kMaxDrawLineWidth) {
        sMessage = "Please enter an integer between 1 and 20.";
        return false;
    }
    // Written only after both checks pass, so a rejected width leaves the earlier result intact.
    m_Out.nStyle = m_nStyle;
    m_Out.nWidth = n;
    m_Out.nColor = m_nColor;
    return true;
}
