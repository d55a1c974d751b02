#pragma once
// The viewer's colour schemes and the state of the "Viewer Colors" dialog without its window.
//
// A scheme is a named set of 43 colours that can be applied to the screen or the printer slots of
// a user's colour table (88 values: 0-42 screen, 43-85 printer, 86 black, 87 white). The schemes
// are shared by every user in "VSCHEMES.COL" of the system folder: an archive file whose
// CFileInfo record reads "Viewer Color Schemes", version 1, followed by the class record of
// CViewerColorSchemes, a word count and the schemes as objects (43 colours of 4 bytes, the name,
// the built-in flag as 4 bytes). Colours are palette-relative values: 0x02 in the high byte, then
// blue, green and red.

#include "platform/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr int32_t NUM_SLOT_COLORS = 43;
inline constexpr int32_t NUM_USER_COLORS = 88;
using SlotColors = std::array<uint32_t, NUM_SLOT_COLORS>;
using UserColorTable = std::array<uint32_t, NUM_USER_COLORS>;

/// The palette-relative form of red, green and blue.
constexpr uint32_t PaletteRGB(uint32_t r, uint32_t g, uint32_t b)
{
    return 0x02000000u | (b << 16) | (g << 8) | r;
}

class CColorScheme : public plat::CObject {
    DECLARE_SERIAL(CColorScheme)

public:
    CColorScheme() { m_colors.fill(PaletteRGB(0, 0, 0)); }
    CColorScheme(const std::string& sName, const SlotColors& colors, bool bBuiltIn)
        : m_colors(colors), m_sName(sName), m_bBuiltIn(bBuiltIn ? 1 : 0)
    {}
    void SetColors(const uint32_t* pColors);
    const SlotColors& GetColors() const { return m_colors; }
    void SetName(const std::string& s) { m_sName = s; }
    const std::string& GetName() const { return m_sName; }
    bool IsBuiltIn() const { return m_bBuiltIn != 0; }

    /// 43 colours, the name, the built-in flag.
    void Serialize(plat::CArchive& ar) override;

private:
    SlotColors m_colors{};
    std::string m_sName;
    int32_t m_bBuiltIn = 0;
};

class CViewerColorSchemes : public plat::CObject {
    DECLARE_SERIAL(CViewerColorSchemes)

public:
    static constexpr const char* FILE_NAME = "VSCHEMES.COL";
    static constexpr const char* FILE_TYPE = "Viewer Color Schemes";
    static constexpr int32_t FILE_VERSION = 1;

    std::vector<std::unique_ptr<CColorScheme>>& GetSchemes() { return m_schemes; }
    const std::vector<std::unique_ptr<CColorScheme>>& GetSchemes() const { return m_schemes; }

    /// The three built-in schemes: "Default (Black Background)", "Default (White Background)",
    /// "Default (Greytones)".
    static CViewerColorSchemes BuiltIn();

    /// Writes the file through a safe save (the old file stays until the new one is complete).
    /// A negative version fails "AnFileVer >= 0"; 0 is written as 1.
    void SaveToFile(const std::string& sPath, int32_t nFileVersion = FILE_VERSION) const;
    /// Replaces the list by the file's schemes. Throws CExtFileException naming the path for a
    /// missing file, another type (206) or a later version (109), CArchiveException for damaged
    /// bytes; the list is unchanged then.
    void LoadFromFile(const std::string& sPath);
    /// The file's schemes, or the built-in ones when the file is missing, of another kind, too
    /// new or damaged.
    static CViewerColorSchemes LoadOrBuiltIn(const std::string& sPath);

    /// The word count, then each scheme as an object.
    void Serialize(plat::CArchive& ar) override;

private:
    std::vector<std::unique_ptr<CColorScheme>> m_schemes;
};

/// The viewer's present colour table in palette-relative form, and back into the plot colours
/// (0x00RRGGBB) the viewer and the user's "Colors" keep.
UserColorTable CurrentViewerColorTable();
std::array<uint32_t, NUM_USER_COLORS> PlotColorsOf(const UserColorTable& table);

/// The state of the "Viewer Colors" dialog over a user's colour table.
class CViewerColorDlgModel {
public:
    /// The 21 rows of the colour list before " Other...": basic colours; row 20 is the custom one.
    static constexpr int32_t NUM_BASIC = 21;
    static constexpr int32_t ROW_CUSTOM = 20;
    static constexpr int32_t ROW_OTHER = 21;

    /// Copies the screen and printer slots of `table` and loads the schemes of `sSchemeFile`
    /// (the built-in ones when it cannot be read).
    CViewerColorDlgModel(const UserColorTable& table, std::string sSchemeFile);

    /// The item texts of the 43 slots.
    static const std::vector<std::string>& ItemTexts();
    /// Row 0 (five blanks: the current colours), then the schemes' names in list order.
    std::vector<std::string> SchemeRows() const;

    int32_t GetDevice() const { return m_nDevice; }
    int32_t GetSchemeRow() const { return m_nScheme; }
    int32_t GetItem() const { return m_nItem; }
    bool IsDeleteEnabled() const;
    /// The colours of the current device.
    const SlotColors& CurrentColors() const { return m_nDevice == 0 ? m_screen : m_printer; }
    const std::array<uint32_t, NUM_BASIC>& BasicColors() const { return m_basic; }
    uint32_t GetLastColor() const { return m_lastColor; }
    /// The colour-list row that shows the selected item's colour.
    int32_t GetColorRow() const { return m_nColorRow; }

    /// 0 screen, 1 printer; the scheme row shown for each device is kept.
    void SelectDevice(int32_t nDevice);
    /// Row 0 changes nothing; a row k >= 1 copies scheme k into the current device.
    void SelectScheme(int32_t nRow);
    /// Selects a slot and the colour-list row of its colour (the custom row when it is no basic one).
    void SelectItem(int32_t nSlot);
    /// A colour-list row chosen. For ROW_OTHER `other` is the colour-dialog answer (nullopt:
    /// cancelled). A colour that differs from the item's is stored and the scheme row goes back
    /// to 0. Returns true when the item's colour changed.
    bool ChooseColor(int32_t nRow, std::optional<uint32_t> other = std::nullopt);
    /// The name Save As proposes: the selected scheme's, or "" for row 0.
    std::string ProposedSchemeName() const;
    /// Appends a user scheme of the current colours and selects its row. An empty name is
    /// refused ("Please enter a name for the Scheme!") and nothing changes: false.
    bool SaveSchemeAs(const std::string& sName);
    /// Removes the selected scheme (the row must be at least 1 and not built-in); row 0 after.
    void DeleteScheme();
    /// Writes both devices into `table` (86 and 87 untouched) and the schemes into the file.
    /// The file is written first: when that throws, `table` is unchanged.
    void Apply(UserColorTable& table) const;

    const CViewerColorSchemes& GetSchemes() const { return m_schemes; }

private:
    SlotColors& Current() { return m_nDevice == 0 ? m_screen : m_printer; }

    std::string m_sSchemeFile;
    SlotColors m_screen{};
    SlotColors m_printer{};
    CViewerColorSchemes m_schemes;
    std::array<uint32_t, NUM_BASIC> m_basic{};
    uint32_t m_lastColor = PaletteRGB(0, 0, 0);
    int32_t m_nDevice = 0;
    int32_t m_nScheme = 0;
    int32_t m_nOtherDeviceScheme = 0;
    int32_t m_nItem = 0;
    int32_t m_nColorRow = 0;
};
