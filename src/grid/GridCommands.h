#pragma once
// The commands of the grid's popup menus and of the editor's Edit and View menus that concern
// what the grid shows: their ids, popup menus as data, the key logic of the name box, and when
// the view commands are enabled and checked.

#include <cstdint>
#include <string>
#include <vector>

class CGridRenderer;

namespace gridcmd {
inline constexpr int32_t AdjustWidth = 39000;
inline constexpr int32_t Delete = 39004;
inline constexpr int32_t Fill = 39005;
inline constexpr int32_t GoTo = 39006;
inline constexpr int32_t InsertSample = 39008;
inline constexpr int32_t InsertVariable = 39009;
inline constexpr int32_t SelectAll = 39010;
inline constexpr int32_t SelectSamples = 39011;
inline constexpr int32_t SelectVariables = 39012;
inline constexpr int32_t SplitCatVar = 39013;
inline constexpr int32_t InsertCatVar = 39007;
inline constexpr int32_t AppendCatVar = 39001;
inline constexpr int32_t ConvertToCatVar = 39080;
inline constexpr int32_t FileProperties = 39017;
inline constexpr int32_t Layout = 39020;
inline constexpr int32_t Properties = 39021;
inline constexpr int32_t Cut = 56290;
inline constexpr int32_t Copy = 56291;
inline constexpr int32_t Paste = 56292;
inline constexpr int32_t Replace = 39103;
inline constexpr int32_t ComputeGeneral = 39088;
inline constexpr int32_t PointNames = 39060;
inline constexpr int32_t SampleNames = 39061;
inline constexpr int32_t XYNumbering = 39063;
inline constexpr int32_t LevelIndices = 39081;
inline constexpr int32_t StandardSequence = 39058;
inline constexpr int32_t ExperimentSequence = 39057;
} // namespace gridcmd

/// One entry of a popup menu; id 0 is a separator.
struct SGridMenuItem {
    int32_t nId = 0;
    std::string sText;
    bool bEnabled = true;
    bool bChecked = false;
    friend bool operator==(const SGridMenuItem&, const SGridMenuItem&) = default;
};
using GridMenu = std::vector<SGridMenuItem>;

/// Keys of the name box.
enum class ENameKey { Up, Down, Left, Right, Tab, Enter, Esc, Other };

/// What a key does in the name box: bEnd ends the edit with nAccepted (1 keep the text, 0
/// discard it) and nMove (0 nothing, 2 previous name, 3 next name, 4 up, 5 down); otherwise the
/// box handles the key itself.
struct SNameKeyResult {
    bool bEnd = false;
    int32_t nAccepted = 0;
    int32_t nMove = 0;
    friend bool operator==(const SNameKeyResult&, const SNameKeyResult&) = default;
};
SNameKeyResult NameEditKey(ENameKey key, bool bShift, bool bCtrl);
/// A click outside the box accepts the text and moves nowhere.
inline SNameKeyResult NameEditClickOutside()
{
    return {true, 1, 0};
}
/// The most characters a name box takes.
inline constexpr int32_t kNameEditLimit = 39;

/// What the view commands need of the table besides the renderer.
struct SViewTableInfo {
    bool bDesigned = false; ///< a designed table (file type codes 1001-1007, 1060-1063)
    bool bThreeWay = false;
    bool bO2V = false; ///< three-way without secondary variables
};

/// The state of a menu command: enabled, checked, and a text when the command changes it.
struct SCommandUi {
    bool bEnabled = false;
    bool bChecked = false;
    std::string sText; ///< "" keeps the menu's own text
    friend bool operator==(const SCommandUi&, const SCommandUi&) = default;
};
/// The rules of Go To, Select Samples and Variables, Select All, Adjust Width, the name modes,
/// X/Y numbering, level indices and the two sample sequences.
SCommandUi ViewCommandUi(int32_t nId, const CGridRenderer& r, const SViewTableInfo& t);
/// Whether an id is one of those view commands.
bool IsViewCommand(int32_t nId);
