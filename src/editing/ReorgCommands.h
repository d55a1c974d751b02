#pragma once
// What the reduce, sort and shift commands ask the user, as plain requests: the sets offered by
// name, the presets, and the check of OK (the refusal text, or "" when the answers are taken).
// A window shows a request and keeps itself open while the check refuses; tests answer it with a
// runner. Without a runner a request answers Cancel.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CStdEditorDoc;

/// "Reduce": the direction (0 along variables, 1 along samples) and the factor (2 up to the
/// table's number of variables or samples).
struct SReduceRequest {
    std::vector<std::string> samSetNames;
    std::vector<std::string> varSetNames;
    std::string sSamSetName;
    std::string sVarSetName;
    int32_t nReduceAlong = 0;
    int32_t nFactor = 2;
    int32_t nNumVars = 0;
    int32_t nNumSams = 0;
    /// The refusal of the answers now, or "".
    std::function<std::string(const SReduceRequest&)> check;
    /// The factor within 2 and the bound of the direction.
    void ClampFactor();
};

/// "Sort Samples": "Sort by" 0 names, 1 values; "Order" 0 ascending, 1 descending; the two key
/// variables (1 up to the number of variables; the grid's cursor column to start with).
struct SSortSamsRequest {
    std::vector<std::string> samSetNames;
    std::string sSamSetName;
    std::vector<std::string> varNames; ///< every variable's name, in order
    int32_t nSortBy = 1;
    int32_t nSortOrder = 0;
    int32_t nFirstKey = 1;
    int32_t nSecondKey = 1;
    std::function<std::string(const SSortSamsRequest&)> check;
    /// Each key within 1 and the number of variables.
    void ClampKeys();
    /// The name shown beside a key ("" outside the list).
    std::string KeyName(int32_t nKey) const;
};

/// "Shift Variables": the units (1 to 32000) and the direction (0 up, 1 down).
struct SShiftVarsRequest {
    std::vector<std::string> varSetNames;
    std::string sVarSetName;
    int32_t nUnits = 1;
    int32_t nDirection = 0;
    std::function<std::string(const SShiftVarsRequest&)> check;
    void ClampUnits();
};

using ReduceDialogRunner = std::function<bool(SReduceRequest&)>;
using SortSamsDialogRunner = std::function<bool(SSortSamsRequest&)>;
using ShiftVarsDialogRunner = std::function<bool(SShiftVarsRequest&)>;
void SetReduceDialog(ReduceDialogRunner runner);
void SetSortSamsDialog(SortSamsDialogRunner runner);
void SetShiftVarsDialog(ShiftVarsDialogRunner runner);
/// Runs the installed runner (false without one).
bool RunReduceDialog(SReduceRequest& q);
bool RunSortSamsDialog(SSortSamsRequest& q);
bool RunShiftVarsDialog(SShiftVarsRequest& q);

/// The checks of OK over a document's table.
std::string ReduceRefusal(CStdEditorDoc& doc, const SReduceRequest& q);
std::string SortSamsRefusal(CStdEditorDoc& doc, const SSortSamsRequest& q);
std::string ShiftVarsRefusal(CStdEditorDoc& doc, const SShiftVarsRequest& q);

/// The refusal texts.
inline constexpr const char* kNoSamSet = "Please select or define a sample set";
inline constexpr const char* kNoVarSet = "Please select or define a variable set";
