#pragma once
// The window-free half of the extended controls: the typing filter, number texts and their
// ranges, set texts checked against the legal members, positions within a total set, and the
// columns of "|" entries. The wx controls call these; tests check them without a display.

#include "numeric/Text.h"
#include "sets/Set.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// What an extended edit accepts while typing.
enum EExtEditType : int {
    EXT_EDIT_NUM = 1,
    EXT_EDIT_TEXT = 2,
    EXT_EDIT_SET = 3,
    EXT_EDIT_FILENAME = 4,
};

/// 2.0e38 as a float: no float edit takes a value of larger magnitude.
inline constexpr float DES_FLT_MAX = 2.0e38f;

/// The characters refused in file-name mode.
inline constexpr std::string_view kIllegalFileChars = "\\/<>:|[]+=;, .?*\"";

namespace ctl {

inline constexpr int kBackspace = 8;

/// Whether typing `ch` is accepted by an edit of that data type with its extra legal characters.
/// A number field (EXT_EDIT_NUM) takes every character typed: one dropped would leave another
/// number (0,5 as 5), and the field's check refuses what is not its number, saying why.
bool AcceptsChar(int nDataType, int ch, std::string_view sLegal,
                 std::string_view sIllegal = kIllegalFileChars);

/// The text as a long: the whole number ReadWholeNumber reads (numeric/Text.h), else the number
/// the text begins with (0 when it begins with none); saturated to 32 bits.
int32_t TextToLong(std::string_view sText);
/// Whether the whole text is a whole number as ReadWholeNumber reads it.
bool IsLongText(std::string_view sText);
/// "%ld".
std::string LongText(int64_t n);
/// "%1.0f" below one decimal, else the value with `nDec` decimals (locale-free).
std::string FloatText(double v, int nDec);
/// The whole text (blanks around removed) as a double; false for leftover characters, no digits
/// or a value out of the double range. A text of blanks only reads as 0.
bool ReadDouble(std::string_view sText, double& v);

/// Result of checking the text of a float field against its range.
struct SDecCheck {
    enum Kind { Ok, NoNumber, Illegal, Outside } kind = Ok;
    float value = 0;    ///< the value read; clamped into the range when Ok
    std::string sShown; ///< Ok: the text the field shows afterwards
};
/// The float field's check: empty or blank "No number specified.", unreadable or beyond `fLimit`
/// "Illegal number specified."; the range is widened to the read-back of its displayed limits so
/// that a limit typed as shown passes; a value inside is clamped into [fMin, fMax].
SDecCheck CheckDecText(std::string_view sText, float fMin, float fMax, int nDec, double fLimit = DES_FLT_MAX);

inline constexpr const char* kNoNumber = kNoNumberSpecified;
inline constexpr const char* kIllegalNumber = kIllegalNumberSpecified;

/// Result of checking a set text against the legal members.
struct SSetCheck {
    bool bSyntaxOk = true;
    int32_t nErrPos = 0;   ///< where the syntax check stopped
    bool bInside = true;   ///< every member is legal
    std::string sProposal; ///< the members that are legal, as set text
};
SSetCheck CheckSetText(std::string_view sText, const CSet& legal);

// ---- entry columns ("|") -------------------------------------------------------------------

/// The column model of the owner-drawn combo and list boxes: at most ten columns, each a start,
/// an end and an alignment, in pixels from the entry's left edge.
class CColumnLayout {
public:
    static constexpr int kMaxColumns = 10;

    /// Every end becomes `nEnd` (the client width - 2 when the control starts).
    void SetAllEnds(int nEnd);
    /// Appends a column at `nPos` (>= 0, not before the previous start); a previous column that
    /// ends at or right of it ends at nPos - 5. False (and nothing changed) when refused.
    bool AppendColumn(int nPos);
    bool SetColumnEnd(int nCol, int nPos);
    bool SetRightAdjust(int nCol, bool b);
    /// When none is defined, column 0 at 0.
    void EnsureOneColumn();
    /// Removes every column (a layout that follows the control's width is made again).
    void Reset() { *this = CColumnLayout(); }

    int GetNumColumns() const { return m_nNumCol; }
    int GetColumnPos(int nCol) const;
    int GetColumnEndPos(int nCol) const;
    bool IsRightAdjust(int nCol) const;
    bool IsEndSet(int nCol) const;

private:
    bool ValidColumn(int nCol) const { return nCol >= 0 && nCol < m_nNumCol; }
    int m_nPos[kMaxColumns] = {0, 32, 64, 96, 128, 160, 192, 224, 256, 288};
    int m_nEnd[kMaxColumns] = {};
    bool m_bEndSet[kMaxColumns] = {};
    bool m_bRight[kMaxColumns] = {};
    int m_nNumCol = 0;
};

/// The pieces of an entry: a leading "|" gets a blank before it and every "||" a blank between,
/// so that empty columns keep their place; then the text is split at "|".
std::vector<std::string> SplitEntry(std::string_view sText);
/// "\BAR:" markup: the percentage (at most 100) when the rest is wholly a number in range.
bool ReadBarPercent(std::string_view sPiece, double& percent);
/// The number of leading characters of `sPiece` that fit `nWidth` pixels; `measure` gives the
/// width of a prefix of that many characters.
size_t FitCharacters(std::string_view sPiece, int nWidth, const std::function<int(size_t)>& measure);

/// "%s|[%i]": a set's name and its member count.
std::string FormatSetItem(std::string_view sName, int64_t nSize);

/// One entry a set combo box offers: its text and its item data (the set's 1-based place).
struct SSetOffer {
    std::string sText;
    int32_t nPlace = 0;
};
/// The entries for a set list in list order: hidden sets never, empty ones only unless
/// `bSkipEmpty`, the all-primary and all-secondary sets only unless `bSkipAllSets`.
std::vector<SSetOffer> SetOffers(const std::vector<const CSet*>& sets, bool bSkipEmpty, bool bSkipAllSets);
/// The text before the first "|" without trailing blanks; "" (and a failed check) without "|".
std::string Item2SetName(std::string_view sItem);

// ---- letters ---------------------------------------------------------------------------------

/// Base-26 letters ('A' = 0) to their number; other characters are skipped.
int64_t LetterToNumber(std::string_view sLetters);
/// 0 "A", 1 "B", 26 "BA".
std::string NumberToLetter(int64_t n);
/// The letter edit's up-down: the letters (capitals A..Z, "A", ..., "Z", "AA", "AB", ...) stepped
/// `nSteps` up (positive) or down; never below "A"; a result longer than `nMaxLength` (when above
/// 0) becomes `nMaxLength` times "Z". Characters other than letters are skipped.
std::string StepLetters(std::string_view sLetters, int64_t nSteps, int nMaxLength);
/// Whether the letter edit takes a typed key: backspace, or a character (a small letter tested as
/// its capital) among the legal ones.
bool LetterEditAccepts(int ch, std::string_view sLegal);
/// The position of the first character that is not among the legal ones; npos when all are.
size_t FirstIllegalChar(std::string_view sText, std::string_view sLegal);
/// The letter edit's refusal of `sWhat`.
std::string LetterRefusal(std::string_view sWhat);

// ---- buddies, import formats, number-or-set edits -------------------------------------------

/// The text a combo box writes into its buddy edit: "%d" of the selection + base; "" when nothing
/// is selected.
std::string BuddyTextForSelection(int nSel, int nBase);
/// The combo entry a buddy edit's number selects: value - base; -1 when the text holds no number
/// or the entry does not exist.
int BuddySelectionForText(std::string_view sText, int nBase, int nCount);

/// An import format of the format combo box: its text and the main menu's command id.
struct SImportFormat {
    const char* sText;
    int32_t nCommand;
};
/// The import formats in list order.
const std::vector<SImportFormat>& ImportFormats();

/// A number-or-set edit switched to number mode: "%ld" of the smallest member of the set text;
/// "0" for an empty or invalid text.
std::string SetTextToNumberText(std::string_view sSetText);

/// How an owner-drawn bitmap button looks.
struct SBitmapButtonLook {
    bool bPushed = false;        ///< drawn pushed (image moved one pixel right and down)
    bool bFocused = false;       ///< drawn with the focus frame
    bool bDisabledImage = false; ///< the disabled image instead of the normal one
};
/// A latched button is pushed only as its owner said; another while the mouse holds it down. The
/// disabled image is used only when the button is disabled and has one.
SBitmapButtonLook BitmapButtonLook(bool bLatched, bool bLatchedPushed, bool bMouseDown, bool bFocused,
                                   bool bEnabled, bool bHasDisabledImage);

} // namespace ctl

// ---- set operations used program-wide ----------------------------------------------------------

/// Removes B's members from A; true when they had one in common.
bool SubtractSet(CSet& a, const CSet& b);
/// out = the members of B that are not in A; true when out is empty.
bool ContainsSet(const CSet& a, const CSet& b, CSet& out);
/// out = A intersect B; true when not empty.
bool IntersectSets(const CSet& a, const CSet& b, CSet& out);
/// The members in ascending order; returns the count.
int32_t CopySetToArray(const CSet& s, std::vector<int32_t>& out);
/// 1-based position of n among the members; 0 when no member.
int32_t FindSetPosition(const CSet& s, int32_t n);

/// Conversions of set texts between members and positions within a total set.
class CExtSet : public CSet {
public:
    /// Members to positions within the total set (members outside the legal set, when given, and
    /// outside the total set are dropped); true when none was lost.
    static bool ConvertToIndexInterval(const CSet* ApTotSet, const CSet* pLegalSet, std::string& sText);
    /// Positions to members of the total set (positions beyond it dropped, members outside the
    /// legal set removed); true when none was lost.
    static bool ConvertFromIndexInterval(const CSet* ApTotSet, const CSet* pLegalSet, std::string& sText);
};
