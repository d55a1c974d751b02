#include "appcore/ColorSchemes.h"

#include "base/Assert.h"
#include "base/Exceptions.h"
#include "numeric/FileInfo.h"
#include "numeric/Msg.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/SafeSave.h"
#include "plotting/UserDC.h"

#include <algorithm>

IMPLEMENT_SERIAL(CColorScheme, plat::CObject, 1)
IMPLEMENT_SERIAL(CViewerColorSchemes, plat::CObject, 1)

namespace {

constexpr uint32_t kRGBMask = 0x00FFFFFFu;

/// A plot colour (0xRRGGBB) in palette-relative form.
uint32_t FromPlotColor(uint32_t c)
{
    return PaletteRGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

SlotColors FromPlotScheme(const std::array<PlotColor, NUM_SCHEME_COLORS>& s)
{
    SlotColors out{};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = FromPlotColor(static_cast<uint32_t>(s[i]));
    return out;
}

/// The smallest stored scheme after the first: a 2-byte class reference, the colours, a one-byte
/// name length and the flag.
constexpr uint32_t kMinSchemeBytes = 2 + 4 * NUM_SLOT_COLORS + 1 + 4;

} // namespace

UserColorTable CurrentViewerColorTable()
{
    UserColorTable t{};
    const auto& cur = CUserDC::GetColorTable();
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = FromPlotColor(cur[i]);
    return t;
}

std::array<uint32_t, NUM_USER_COLORS> PlotColorsOf(const UserColorTable& table)
{
    std::array<uint32_t, NUM_USER_COLORS> out{};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = ((table[i] & 0xFF) << 16) | (table[i] & 0xFF00) | ((table[i] >> 16) & 0xFF);
    return out;
}

// ---- CColorScheme -------------------------------------------------------------------------------

void CColorScheme::SetColors(const uint32_t* pColors)
{
    if (!VCHECK(pColors != nullptr, "CColorScheme::SetColors-1"))
        return;
    std::copy(pColors, pColors + NUM_SLOT_COLORS, m_colors.begin());
}

void CColorScheme::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        for (uint32_t c : m_colors)
            ar << c;
        ar << m_sName << m_bBuiltIn;
    } else {
        SlotColors colors{};
        ar.CheckAvailable(4 * NUM_SLOT_COLORS);
        for (uint32_t& c : colors)
            ar >> c;
        std::string name;
        int32_t builtIn = 0;
        ar >> name >> builtIn;
        m_colors = colors;
        m_sName = std::move(name);
        m_bBuiltIn = builtIn != 0 ? 1 : 0;
    }
}

// ---- CViewerColorSchemes ------------------------------------------------------------------------

CViewerColorSchemes CViewerColorSchemes::BuiltIn()
{
    CViewerColorSchemes s;
    s.m_schemes.push_back(std::make_unique<CColorScheme>("Default (Black Background)",
                                                         FromPlotScheme(CUserDC::GetDarkScheme()), true));
    s.m_schemes.push_back(std::make_unique<CColorScheme>("Default (White Background)",
                                                         FromPlotScheme(CUserDC::GetStandardScheme()), true));
    s.m_schemes.push_back(std::make_unique<CColorScheme>("Default (Greytones)",
                                                         FromPlotScheme(CUserDC::GetGreyScheme()), true));
    return s;
}

void CViewerColorSchemes::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(m_schemes.size()));
        for (const auto& p : m_schemes)
            ar.WriteObject(p.get());
        return;
    }
    const uint32_t n = ar.ReadCount(kMinSchemeBytes);
    std::vector<std::unique_ptr<CColorScheme>> read;
    read.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        std::unique_ptr<plat::CObject> obj(ar.ReadNewObject(RUNTIME_CLASS(CColorScheme)));
        auto* scheme = dynamic_cast<CColorScheme*>(obj.get());
        if (!scheme)
            ar.Throw(plat::CArchiveException::badClass);
        obj.release();
        read.emplace_back(scheme);
    }
    m_schemes = std::move(read);
}

void CViewerColorSchemes::SaveToFile(const std::string& sPath, int32_t nFileVersion) const
{
    if (!VCHECK(nFileVersion >= 0, "AnFileVer >= 0"))
        throw CInternErrException();
    auto& self = const_cast<CViewerColorSchemes&>(*this); // Serialize only reads when storing
    WriteArchiveFile(sPath, FILE_TYPE, nFileVersion == 0 ? 1 : nFileVersion, self);
}

void CViewerColorSchemes::LoadFromFile(const std::string& sPath)
{
    CViewerColorSchemes fresh;
    ReadArchiveFile(sPath, FILE_TYPE, FILE_VERSION + 1, fresh);
    m_schemes = std::move(fresh.m_schemes);
}

CViewerColorSchemes CViewerColorSchemes::LoadOrBuiltIn(const std::string& sPath)
{
    CViewerColorSchemes s;
    try {
        s.LoadFromFile(sPath);
        return s;
    } catch (const CFileException&) {
    } catch (const plat::CArchiveException&) {
    } catch (const CInternErrException&) {
    }
    return BuiltIn();
}

// ---- CViewerColorDlgModel -----------------------------------------------------------------------

CViewerColorDlgModel::CViewerColorDlgModel(const UserColorTable& table, std::string sSchemeFile)
    : m_sSchemeFile(std::move(sSchemeFile)), m_schemes(CViewerColorSchemes::LoadOrBuiltIn(m_sSchemeFile))
{
    std::copy(table.begin(), table.begin() + NUM_SLOT_COLORS, m_screen.begin());
    std::copy(table.begin() + NUM_SLOT_COLORS, table.begin() + 2 * NUM_SLOT_COLORS, m_printer.begin());
    static constexpr uint8_t kBasic[NUM_BASIC][3] = {
        {0, 0, 0},       {255, 255, 255}, {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240}, {255, 251, 240},
        {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},   {0, 0, 255},
        {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    for (int32_t i = 0; i < NUM_BASIC; ++i)
        m_basic[static_cast<size_t>(i)] = PaletteRGB(kBasic[i][0], kBasic[i][1], kBasic[i][2]);
    SelectItem(0);
}

const std::vector<std::string>& CViewerColorDlgModel::ItemTexts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t = {"Background", "Foreground"};
        for (int i = 1; i <= 30; ++i)
            t.push_back("Curve " + std::to_string(i));
        t.insert(t.end(), {"Color Scale 1 (lowest value)", "Color Scale 2", "Color Scale 3", "Color Scale 4",
                           "Color Scale 5 (highest value)", "Calibration Samples", "Validation Samples",
                           "Samples used for both calibration and validation", "Reference Samples",
                           "Design Samples", "Missing"});
        return t;
    }();
    return texts;
}

std::vector<std::string> CViewerColorDlgModel::SchemeRows() const
{
    std::vector<std::string> rows = {"     "};
    for (const auto& s : m_schemes.GetSchemes())
        rows.push_back(s->GetName());
    return rows;
}

bool CViewerColorDlgModel::IsDeleteEnabled() const
{
    const auto& list = m_schemes.GetSchemes();
    return m_nScheme >= 1 && m_nScheme <= static_cast<int32_t>(list.size()) &&
           !list[static_cast<size_t>(m_nScheme - 1)]->IsBuiltIn();
}

void CViewerColorDlgModel::SelectDevice(int32_t nDevice)
{
    if (!VCHECK(nDevice == 0 || nDevice == 1, "CViewerColorDlg::OnSelChangeDevice-1") || nDevice == m_nDevice)
        return;
    std::swap(m_nScheme, m_nOtherDeviceScheme);
    m_nDevice = nDevice;
    SelectItem(m_nItem);
}

void CViewerColorDlgModel::SelectScheme(int32_t nRow)
{
    const auto& list = m_schemes.GetSchemes();
    if (nRow < 0 || nRow > static_cast<int32_t>(list.size()))
        return;
    m_nScheme = nRow;
    if (nRow == 0)
        return;
    Current() = list[static_cast<size_t>(nRow - 1)]->GetColors();
    SelectItem(m_nItem);
}

void CViewerColorDlgModel::SelectItem(int32_t nSlot)
{
    if (nSlot < 0 || nSlot >= NUM_SLOT_COLORS)
        return;
    m_nItem = nSlot;
    const uint32_t c = CurrentColors()[static_cast<size_t>(nSlot)];
    int32_t row = ROW_CUSTOM;
    for (int32_t i = 0; i <= ROW_CUSTOM; ++i)
        if ((m_basic[static_cast<size_t>(i)] & kRGBMask) == (c & kRGBMask)) {
            row = i;
            break;
        }
    if (row == ROW_CUSTOM)
        m_basic[ROW_CUSTOM] = c;
    m_nColorRow = row;
    m_lastColor = m_basic[static_cast<size_t>(row)];
}

bool CViewerColorDlgModel::ChooseColor(int32_t nRow, std::optional<uint32_t> other)
{
    if (nRow < 0 || nRow > ROW_OTHER)
        return false;
    if (nRow == ROW_OTHER) {
        if (!other)
            return false; // cancelled: the list shows the item's colour again
        m_lastColor = *other;
        m_basic[ROW_CUSTOM] = *other;
        nRow = ROW_CUSTOM;
    } else {
        m_lastColor = m_basic[static_cast<size_t>(nRow)];
    }
    m_nColorRow = nRow;
    m_lastColor = (m_lastColor & kRGBMask) | 0x02000000u;
    m_basic[ROW_CUSTOM] = nRow == ROW_CUSTOM ? m_lastColor : m_basic[ROW_CUSTOM];
    uint32_t& item = Current()[static_cast<size_t>(m_nItem)];
    if (item == m_lastColor)
        return false;
    item = m_lastColor;
    m_nScheme = 0;
    return true;
}

std::string CViewerColorDlgModel::ProposedSchemeName() const
{
    if (m_nScheme < 1 || m_nScheme > static_cast<int32_t>(m_schemes.GetSchemes().size()))
        return {};
    return m_schemes.GetSchemes()[static_cast<size_t>(m_nScheme - 1)]->GetName();
}

bool CViewerColorDlgModel::SaveSchemeAs(const std::string& sName)
{
    if (sName.empty()) {
        InformationMsg("Please enter a name for the Scheme!");
        return false;
    }
    m_schemes.GetSchemes().push_back(
        std::make_unique<CColorScheme>(sName.substr(0, 128), CurrentColors(), false));
    m_nScheme = static_cast<int32_t>(m_schemes.GetSchemes().size());
    return true;
}

void CViewerColorDlgModel::DeleteScheme()
{
    if (!VCHECK(m_nScheme > 0, "m_nScheme > 0") || !IsDeleteEnabled())
        return;
    auto& list = m_schemes.GetSchemes();
    list.erase(list.begin() + (m_nScheme - 1));
    // The row kept for the other device follows its scheme.
    if (m_nOtherDeviceScheme == m_nScheme)
        m_nOtherDeviceScheme = 0;
    else if (m_nOtherDeviceScheme > m_nScheme)
        --m_nOtherDeviceScheme;
    m_nScheme = 0;
}

void CViewerColorDlgModel::Apply(UserColorTable& table) const
{
    m_schemes.SaveToFile(m_sSchemeFile, CViewerColorSchemes::FILE_VERSION);
    std::copy(m_screen.begin(), m_screen.end(), table.begin());
    std::copy(m_printer.begin(), m_printer.end(), table.begin() + NUM_SLOT_COLORS);
}
