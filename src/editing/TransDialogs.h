#pragma once
// The parameter dialogs of the editor's transformation commands, as descriptions: what the
// command presets, the sets the user may choose, the fields with their ranges, and the refusals
// that keep the dialog open. One generic form shows any of them; tests answer them directly.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CEditorDoc;

/// One field of a dialog.
struct SDlgField {
    enum EKind { Int, Float, Check, Radio };
    std::string sLabel; ///< the control's text (the radio group's caption for Radio)
    EKind kind = Int;
    double fValue = 0; ///< the value; for Check 0 or 1, for Radio the chosen index
    double fMin = 0;
    double fMax = 0;
    std::vector<std::string> choices; ///< the radio buttons
    /// The fields whose state this field turns on (a radio index or a check box); -1 always.
    int32_t nEnabledByField = -1;
    int32_t nEnabledByValue = 1;
};

class CTransDlg {
public:
    int32_t nResource = 0;
    std::string sCaption;
    /// The sets offered and the names chosen (preset to the table's default sets).
    std::vector<std::string> samSetNames;
    std::vector<std::string> varSetNames;
    std::string sSamSetName;
    std::string sVarSetName;
    /// Without sample choice (the dialog works on variables only) the sample combo is hidden.
    bool bSamSet = true;
    std::vector<SDlgField> fields;
    /// The list of all variable names, for dialogs that pick a variable by position.
    std::vector<std::string> varNames;
    /// The dialog's own refusal of complete input: "" accepts.
    std::function<std::string(const CTransDlg&)> check;

    /// The refusal that keeps the dialog open, or "" when OK may close it: the set refusals,
    /// then a field outside its range, then the dialog's own check.
    std::string Validate() const;

    int32_t Int(size_t i) const { return static_cast<int32_t>(fields.at(i).fValue); }
    float Float(size_t i) const { return static_cast<float>(fields.at(i).fValue); }
    bool IsChecked(size_t i) const { return fields.at(i).fValue != 0; }
    /// Whether field i is in use with the current values of the others.
    bool IsFieldEnabled(size_t i) const;
    /// Counts of the offered variable sets (same order as varSetNames).
    std::vector<int32_t> varSetCounts;
    /// The count of the chosen variable set (from varSetCounts), or -1.
    int32_t ChosenVarSetCount() const;
};

/// Shows a dialog; true when it ended with OK (its Validate then answered "").
using TransDlgRunner = std::function<bool(CTransDlg&)>;
/// The runner every transformation command uses (the generic form; tests set their own). Without
/// one every dialog is cancelled.
void SetTransDlgRunner(TransDlgRunner runner);
const TransDlgRunner& GetTransDlgRunner();
/// Runs a dialog through the runner and insists on its checks: true only for a valid OK.
bool RunTransDlg(CTransDlg& dlg);

/// The dialogs with their presets, sets offered from the document.
namespace transdlg {
/// The common part: caption, resource, the document's sets with its default sets chosen.
CTransDlg Base(CEditorDoc& doc, int32_t nResource, const char* sCaption);
CTransDlg SmoothMovAvg(CEditorDoc& doc);       // segment size
CTransDlg SmoothSGolay(CEditorDoc& doc);       // left, right, order
CTransDlg MedianFilter(CEditorDoc& doc);       // segment size
CTransDlg GaussianFilter(CEditorDoc& doc);     // segment size
CTransDlg Normalize(CEditorDoc& doc);          // type, peak position
CTransDlg SpecTrans(CEditorDoc& doc);          // type, unit in name
CTransDlg Noise(CEditorDoc& doc);              // proportional %, additive sd
CTransDlg DerivateNorris(CEditorDoc& doc);     // segment size, difference
CTransDlg DerivateNorrisGap(CEditorDoc& doc);  // order, gap
CTransDlg DerivateGapSegment(CEditorDoc& doc); // order, gap, segment
CTransDlg DerivateSGolay(CEditorDoc& doc);     // order, left, right, polynomial order
CTransDlg Baseline(CEditorDoc& doc);           // offset, correction, first pos, second pos
CTransDlg CenterScale(CEditorDoc& doc);        // mean centre, sd scale
CTransDlg SNV(CEditorDoc& doc);                // sets only
/// Fill Missing: the method (1 PCA, 0 row/column means), scale; refuses scopes the fill cannot
/// work on.
CTransDlg FillMiss(CEditorDoc& doc);
} // namespace transdlg

/// The texts of the set refusals.
inline constexpr const char* kNoSamSetText = "Please select or define a sample set";
inline constexpr const char* kNoVarSetText = "Please select or define a variable set";
