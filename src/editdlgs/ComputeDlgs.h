#pragma once
// Modify > Compute General without windows: the text rules of a compute expression the dialogs
// share (the keywords, the runs of letters and digits, the numbers with the letter before them,
// the message of a compiler code), the Build Expression dialog that assembles an expression from
// buttons, and the Compute dialog that checks an expression against the chosen sets through the
// engine before it closes and keeps the user's history of expressions.

#include "editdlgs/EditScopeDlg.h"

#include <cstdint>
#include <string>
#include <vector>

class CDirectory;

// ---- the text of an expression -------------------------------------------------------------------

namespace compexpr {

/// The 22 keywords in the order the builder tests them ("PI", "e", "ABS", ...).
const std::vector<std::string>& Keywords();
/// A run is a keyword when it equals one of them exactly and the character after it (0: none) is no
/// letter or digit.
bool IsKeyword(const std::string& sRun, char cNext);
bool IsAlnum(char c);
/// The tokens of a text: maximal runs of letters and digits, or one other character each.
struct SRun {
    std::string sText;
    size_t nPos = 0;
    bool bWord = false;
};
std::vector<SRun> Runs(const std::string& s);
/// The numbers of a text: runs of digits and "." with the character before each (0 at the start).
struct SNumber {
    std::string sDigits;
    char cLetter = 0;
};
std::vector<SNumber> Numbers(const std::string& s);
/// The message of a compiler code (the number itself for unknown codes).
std::string ErrorText(int32_t nCode);
/// The text without any blank.
std::string WithoutBlanks(const std::string& s);
/// The longest text the engine takes.
inline constexpr size_t kMaxChars = 79;

} // namespace compexpr

// ---- Build Expression ----------------------------------------------------------------------------

enum EBuildExprControl : int32_t {
    IDC_GE_DISPLAY = 38313,
    IDC_GE_NUMBERS = 38314,
    IDC_GE_NAMES = 38315,
    IDC_GE_SAMPLE = 38316,
    IDC_GE_VARIABLE = 38317,
    IDC_GE_BLOCK = 38318,
    IDC_GE_ELEMENTS = 38322,
    IDC_GE_EQUAL = 38323,
    IDC_GE_MINUS = 38324,
    IDC_GE_TIMES = 38325,
    IDC_GE_DIVIDE = 38326,
    IDC_GE_PLUS = 38327,
    IDC_GE_POWER = 38328,
    IDC_GE_PI = 38329,
    IDC_GE_E = 38330,
    IDC_GE_CLOSE = 38331,
    IDC_GE_OPEN = 38332,
    IDC_GE_ABS = 38333,
    IDC_GE_SQRT = 38334,
    IDC_GE_LOG = 38335,
    IDC_GE_LN = 38336,
    IDC_GE_EXP = 38337,
    IDC_GE_MIN = 38338,
    IDC_GE_MAX = 38339,
    IDC_GE_DIGIT1 = 38340, ///< to 38348 for "9"
    IDC_GE_DIGIT0 = 38349,
    IDC_GE_COMMA = 38350,
    IDC_GE_MORE = 38351,
    IDC_GE_SIN = 38352, ///< to 38361 for "ATAN2(X1,X2)"
    IDC_GE_ATAN2 = 38361,
    IDC_GE_SIGN = 38362,
    IDC_GE_ANINT = 38363,
    IDC_GE_AINT = 38364,
    IDC_GE_CLEAR = 38366,
    IDC_GE_UNDO = 38367,
    IDC_GE_POINT = 38381,
};

class CGuidedExpnDlg : public CEditScopeDlg {
public:
    explicit CGuidedExpnDlg(CScopeInfo* pScope);
    std::string sSamSetName;
    std::string sVarSetName;
    std::vector<std::string> aSamNames;
    std::vector<std::string> aVarNames;
    /// The expression as shown (numbers or names).
    std::string sDisplay;
    /// The same expression in the number form.
    std::string sExpression;
    bool bShowNumbers = true;
    std::string sLastToken;

    /// The ids and captions of the insert buttons in the order of the template.
    static const std::vector<std::pair<int32_t, const char*>>& Buttons();
    /// The block-operand button's tip.
    static constexpr const char* kBlockTip = "Use this button to build a general formula";
    /// Whether the lower groups show ("Less <<").
    bool IsExpanded() const { return GetText(IDC_GE_MORE) == "Less <<"; }

protected:
    void InitOwn() override;
    void OnOwnClick(int32_t nId) override;
    void OnOwnComboSelect(int32_t nId) override;
    bool DoOK() override;

private:
    char Last() const { return sDisplay.empty() ? 0 : sDisplay.back(); }
    bool Names() const { return IsChecked(IDC_GE_NAMES); }
    bool Precondition() const;
    void Append(const std::string& s);
    void Reenable();
    void FillElements(bool bSamples);
    void ResetElements();
    void ModeRadios();
    std::string ToNames(const std::string& sNumbers, bool bSamples) const;
    std::string LookUp(const std::string& sRun, bool bSamples) const;
    /// An element entry's shown text and number ("" when the entry has none).
    static void SplitEntry(const std::string& sEntry, std::string& sShown, std::string& sNumber);
    void OnInsert(int32_t nId);
    void OnElement();
    void OnBlock();
    void OnUndo();
    void OnClear();
    void OnMode(bool bNumbers);
    void OnSetRadio(bool bSamples);
    void OnMore();
    void Show3(bool b);
    void Refresh() { SetText(IDC_GE_DISPLAY, sDisplay); }
};

// ---- Compute -------------------------------------------------------------------------------------

enum EComputeControl : int32_t {
    IDC_COMPUTE_EXPRESSION = 38030,
    IDC_COMPUTE_BUILD = 38312,
};

class CComputeDlg : public CEditScopeDlg {
public:
    CComputeDlg();
    /// The scope handed to the Build Expression dialog (the opener's; a second one over the same
    /// document).
    CScopeInfo* pExprScopeInfo = nullptr;
    std::vector<std::string> aSamNames;
    std::vector<std::string> aVarNames;
    std::string sExpression;
    std::string sBuiltDisplay;
    bool bBuildShowNumbers = true;
    /// The current user's context directory, where the history is kept (may be null: no history).
    CDirectory* pContextDir = nullptr;
    /// The history's section.
    static constexpr const char* kHistorySection = "DIALOG\\COMPUTE";
    /// The expression field refused text that would have made the expression longer than the
    /// engine takes: the user is told so, and again with the compiler's message should OK refuse
    /// what the field kept.
    void OnExpressionCut();

protected:
    void InitOwn() override;
    void OnOwnClick(int32_t nId) override;
    void OnOwnComboSelect(int32_t nId) override;
    bool DoOK() override;

private:
    void OnBuildExpression();
    void WriteHistory();
    /// The expression as it was when the field last refused text (none: no refusal yet).
    std::string m_sCutExpression;
    bool m_bCut = false;
};
