#pragma once
// What every plot dialog and page shares: the outcome of the choice (plot format, four plot ids,
// the pane that receives the plot, the two default layouts), the selection table, the preview's
// pictures and places, set-text helpers, name lists, the writing of choices into the plot options
// and the checks of a page's entries with their error dialogs. The error dialogs are asked through
// `IPlotDlgRequests`, which the window layer or a test answers.

#include "appcore/AppCommands.h"
#include "plotdlgs/SelTable.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CControlSupport;
class CPlotPageModel;
class CResDepOpt;
class CSet;
class CSubOpt;

/// The selection error dialogs and the number edit's value-error dialog.
class IPlotDlgRequests {
public:
    virtual ~IPlotDlgRequests() = default;
    /// "Error" (14501): both boxes start clear; true for OK, with the boxes as the user left them.
    virtual bool CalValError(bool& bCal, bool& bVal) = 0;
    /// "Dialog" (14503) with its first line.
    virtual void VarSelError(const std::string& sText) = 0;
    /// "Error" (14504).
    virtual void MinMaxError() = 0;
    /// "Error" (14505) with its text.
    virtual void AtLeastOneError(const std::string& sText) = 0;
    /// The value-error dialog of a number edit: `nValue` the refused value (the dialog proposes
    /// the violated bound); true for OK with the value the user left.
    virtual bool NumberError(int32_t nMin, int32_t nMax, int32_t& nValue) = 0;
    /// The value-error dialog of a set edit: the refused text, the legal members, the proposal
    /// (the legal part of the text); true for OK with the text the user left in sNew.
    virtual bool SetError(const std::string& sText, const CSet& legal, std::string& sNew) = 0;
    /// The value-error dialog of a float edit: the refused value (the dialog proposes the
    /// violated bound); true for OK with the value the user left.
    virtual bool DecimalError(float fMin, float fMax, float& fValue, int nDecimals);
    /// "Select...": the names of the numbers nFirst... (kept-out ones not offered), the current
    /// set ticked; true for OK with the chosen numbers. Without a window nothing is chosen.
    virtual bool SelectVariables(const std::string& /*sCaption*/, const std::vector<std::string>& /*names*/,
                                 int32_t /*nFirst*/, const CSet& /*keptOut*/, CSet& /*chosen*/)
    {
        return false;
    }
};

/// Installs the answerer (null: the headless one, which tells through the message-box hook and
/// answers Cancel); returns the previous one.
IPlotDlgRequests* SetPlotDlgRequests(IPlotDlgRequests* p);
IPlotDlgRequests& PlotDlgRequests();

/// The templates of the selection error dialogs: "Error" with the Samples box, "Dialog" of the
/// variables, the minimum-and-maximum and the at-least-one "Error".
inline constexpr int32_t kPlotErrorTemplates[] = {14501, 14503, 14504, 14505};
/// The help context of a plot dialog's or page's template, which its Help and F1 open: the base
/// of the resource contexts plus the template (appcmd::HELP_CONTEXT_PLOT_DIALOGS_FIRST and on).
constexpr int32_t PlotDialogHelpContext(int32_t nTemplate)
{
    return appcmd::HELP_CONTEXT_RESOURCE_BASE + nTemplate;
}

inline constexpr const char* kCalValErrText = "Either Calibration, Validation or both must be selected:";
inline constexpr const char* kVarSelErrHint = "Select a range of variables or check the Total box.";
inline constexpr const char* kMinMaxErrText1 = "The minimum value is greater than the maximum value.";
inline constexpr const char* kMinMaxErrText2 = "Update either the minimum or maximum.";
/// "No X-variables have been selected" / "No Y-variables have been selected".
std::string VarSelErrText(bool bX);
/// "At least one " + sWhat + " must be selected."
std::string AtLeastOneErrText(const std::string& sWhat);
/// "Suggested no. of components is %ld" above 0, else "No PC is validated.".
std::string SuggestedPCsText(int32_t nSuggested);

/// One picture of the preview: its number, size code and place relative to the monitor's corner.
struct SPreviewPlace {
    int32_t nPicture = 1;
    int32_t nSize = PIC_FULL;
    int32_t x = 19, y = 19;
};

class CPlotUtil {
public:
    // ---- outcome of the choice ----
    /// The pane that receives the plot: a single plot the current pane (0 when the preview's pane
    /// flag is off), two plots 1, four plots 3; another format "CPlotUtil::GetActiveSV" and 0.
    int32_t GetActiveSV() const;
    /// Plot id nIndex (0 to 3); another index "CPlotUtil::GetPlotID" and 0.
    int32_t GetPlotID(int32_t nIndex) const;
    int32_t GetPlotFormat() const { return m_plotFormat; }
    int32_t GetLayout1V() const { return m_nLayout1V; }
    int32_t GetLayoutMat() const { return m_nLayoutMat; }
    int32_t GetCurPane() const { return m_nCurPane; }
    bool IsUsingCurPane() const { return m_bUseCurPane; }
    void SetCurPane(int32_t n) { m_nCurPane = n; }
    void SetLayout1V(int32_t n) { m_nLayout1V = n; }
    void SetLayoutMat(int32_t n) { m_nLayoutMat = n; }

    void AddSelItem(int32_t nKey, int32_t nFormat, int32_t nId1, int32_t nId2, int32_t nId3, int32_t nId4)
    {
        m_selTable.AddItem(nKey, nFormat, nId1, nId2, nId3, nId4);
    }
    /// Copies the format and ids of the key's entry (see CSelTable::FindItem); an empty table
    /// leaves the choice as it was.
    void SetPlotsFromSelTable(int32_t nKey);
    const CSelTable& GetSelTable() const { return m_selTable; }

    // ---- preview ----
    /// A double click at (x, y) of the preview (0 to 186, 0 to 159): flips the pane flag; false
    /// outside.
    bool TogglePreviewPane(int32_t x, int32_t y);
    /// The pictures the preview shows for the choice, in pane order; a pane outside 0 to 6 or an
    /// unknown format "CPlotUtil::DrawPreview" and none.
    std::vector<SPreviewPlace> PreviewPlaces() const;

    // ---- set texts ----
    /// The smallest member as text, or nUseIfEmpty ("CPlotUtil::FirstInRange" when negative).
    static void FirstInRange(std::string& sSet, int32_t nUseIfEmpty);
    /// nUseIfEmpty when the text has no members ("CPlotUtil::EnsureNonEmpty" when negative).
    static void EnsureNonEmpty(std::string& sSet, int32_t nUseIfEmpty);
    /// The smallest member of a set text as text; "0" for a text without members or no set.
    static std::string FirstMemberOr0(const std::string& sSet);
    /// Unless bKeep: the leading number of sFirst plus 1 (nWrapTo above nMax) into sSecond;
    /// nothing when that number exceeds nMax.
    static void SetNextComponent(const std::string& sFirst, std::string& sSecond, bool bKeep, int32_t nWrapTo,
                                 int32_t nMax);

    // ---- lists ----
    /// Fills the combo with the names of nFirstNo... that are not kept out; selects nCurrent's
    /// entry, else the first; all kept out: empty, nothing selected.
    static void InitVarNameList(CControlSupport& c, int32_t nPage, int32_t nComboId, int32_t nFirstNo,
                                const std::vector<std::string>& names, int32_t nCurrent, const CSet& keptOut);
    /// The same with the current choice as a set text (its first member).
    static void InitVarNameList(CControlSupport& c, int32_t nPage, int32_t nComboId, int32_t nFirstNo,
                                const std::vector<std::string>& names, const std::string& sCurrent,
                                const CSet& keptOut);
    /// The number of the selected entry (selection + nFirst); false with nothing selected (a box
    /// whose names are all kept out), nIndex unchanged.
    static bool GetMatIndexFromName(const CControlSupport& c, int32_t nPage, int32_t nComboId, int32_t nFirst,
                                    int32_t& nIndex);

    // ---- options ----
    static void SetSubOptCalVal(CSubOpt& opt, bool bCal, bool bVal);
    static void SetSubOptXY(CSubOpt& opt, bool bX, bool bY);
    /// 0 X, 1 Y, 2 both, 3 Y; another "CScoresGenUtil::SetSubOpt - invalid x & y vars", nothing.
    static void SetSubOptXYVars(CSubOpt& opt, int32_t n);
    /// 0 primary, 1 secondary.
    static void SetSubOptXVarMode(CSubOpt& opt, int32_t n);
    /// 0 explained, 1 residual.
    static void SetSubOptVariance(CSubOpt& opt, int32_t n);
    /// 0 residuals, 1 studentized.
    static void SetSubOptResiduals(CSubOpt& opt, int32_t n);
    static void SetResDepXVariables(CResDepOpt& opt, const std::string& sSet);
    static void SetResDepYVariables(CResDepOpt& opt, const std::string& sSet);

    // ---- checks (each tells the user itself; the caller focuses the refused control) ----
    /// Neither kind: the dialog 14501; after its OK the page takes the boxes, shows them and maps
    /// again. False whenever the dialog was shown.
    static bool ValidateCalVal(CPlotPageModel& page, bool& bCal, bool& bVal);
    static bool ValidateVars(bool bTotal, const std::string& sSet, bool bX);
    /// Trims the text; blank: the dialog 14505.
    static bool ValidateAtLeastOneSel(std::string& sSet, const std::string& sWhat);
    /// nNo not allowed: the warning box naming it; nNo becomes the smallest allowed member.
    static bool ValidateUsedVector(int32_t nKind, int32_t& nNo, const CSet& allowed);

private:
    CSelTable m_selTable;
    int32_t m_nCurPane = -1;
    bool m_bUseCurPane = true;
    int32_t m_nLayout1V = 0;
    int32_t m_nLayoutMat = 0;
    int32_t m_plotFormat = 0;
    std::array<int32_t, 4> m_anPlotId{};
};
