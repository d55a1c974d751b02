#pragma once
// The design variable dialog without its window: a working copy of the levels of one variable
// (continuous values kept ascending, category names in the user's order, one new-level flag
// each), the data-type rules, list mode and two-level mode, and what OK writes back.

#include "design/DesignDlgs.h"

#include <cstdint>
#include <string>
#include <vector>

class CDesVarDlgModel {
public:
    /// nTemplate 6005 (design variable) or 6036 (mixture component).
    CDesVarDlgModel(CDesignDlgs* pMainObj, CVar* pVar, bool bAdd, int32_t nTemplate);

    std::string GetTitle() const { return m_bAdd ? "Add Design Variable" : "Variable Properties"; }
    char GetIdLetter() const;
    bool IsMixture() const { return m_bIsMixture; }
    bool IsCategory() const { return m_bIsCategory; }
    bool IsTwoLevel() const { return m_bTwoLevel; }

    // --- data type ------------------------------------------------------------------------------------
    bool m_bContEnabled = true;
    bool m_bCatEnabled = true;
    /// Continuous clicked.
    void OnContData();
    /// Category clicked; false when the user declined (Continuous stays).
    bool OnCatData();

    // --- the level list ----------------------------------------------------------------------------------
    int32_t GetNumLevels() const;
    /// Row text "n|value" of list row i.
    std::string GetRow(int32_t i) const;
    std::vector<std::string> GetRows() const;
    int32_t m_nSel = -1;
    void Select(int32_t i);
    void OnAddLevel();
    void OnDeleteLevel();
    void OnMoveLevelUp();
    void OnMoveLevelDown();
    /// The value edit of the selected level left with `sText`: false (a message shown) when it is
    /// not a number; else the value goes to its sorted place.
    bool ValidateLevel(const std::string& sText);
    /// The name edit of the selected category level left with `sText`.
    void ValidateLevelName(const std::string& sText);
    /// The next number of a default category name.
    int32_t GetNextNewLevelNumber() const;
    const std::vector<float>& ContLevels() const { return m_afContLevels; }
    const std::vector<std::string>& CatLevels() const { return m_astrCatLevels; }

    // --- two-level mode ------------------------------------------------------------------------------------
    /// The low (bHigh false) or high edit left with `sText`; `bToPartner` when the focus went to
    /// the other edit (the pair is ordered when that one is left). False when refused.
    bool ValidateBound(bool bHigh, const std::string& sText, bool bToPartner);
    /// The low and high edits' texts (percent display in mixture mode).
    std::string GetBoundText(bool bHigh) const;
    bool HasCenter() const;
    bool HasStars() const;
    /// Centre and star values as shown (2 decimals), empty when not shown.
    std::string GetCenterText() const;
    std::string GetLowStarText() const;
    std::string GetHighStarText() const;

    // --- enables -----------------------------------------------------------------------------------------
    bool CanAddLevel() const;
    bool IsOkEnabled() const;
    bool IsDeleteEnabled() const;
    bool IsMoveUpEnabled() const;
    bool IsMoveDownEnabled() const;
    bool IsLevelEditEnabled() const;
    bool AreBoundsEnabled() const;

    /// OK with the name typed: false (the dialog stays) when the mixture bounds are equal.
    bool OnOK(const std::string& sName);

    std::string m_sName;

private:
    void UpdateLevelControls();
    bool DesignHasCenter() const;
    float StarDistance() const;

    CDesignDlgs* m_pMainObj;
    CVar* m_pVar;
    bool m_bAdd;
    bool m_bIsMixture;
    bool m_bIsCategory = false;
    bool m_bTwoLevel = false;
    std::vector<std::string> m_astrCatLevels;
    std::vector<float> m_afContLevels;
    std::vector<int32_t> m_anCatNewFlags;
    std::vector<int32_t> m_anContNewFlags;
};

/// The non-design variable dialog: title, number and OK.
class CNonDesVarDlgModel {
public:
    CNonDesVarDlgModel(CVar* pVar, bool bAdd);
    std::string GetTitle() const { return m_bAdd ? "Add Non-design Variable" : "Variable Properties"; }
    std::string GetNumberText() const;
    void OnOK(const std::string& sName);
    std::string m_sName;

private:
    CVar* m_pVar;
    bool m_bAdd;
};

/// A number typed into a decimal field (C locale; blanks around allowed): false when the text is
/// blank, is not a number or is outside -2e38..2e38.
bool ParseLevelValue(const std::string& sText, float& fOut);
/// The refusal of a decimal field's text that ParseLevelValue or the field's range refuses:
/// "No number specified." before sRange ("Enter a number between ...") for a blank text, else
/// sRange with WithDecimalCommaNote's note.
std::string LevelValueRefusal(const std::string& sRange, const std::string& sText);
/// FormatFloat with width 1 and `nDec` decimals, in the C locale.
std::string FormatDec(double f, int nDec);
