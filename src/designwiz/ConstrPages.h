#pragma once
// The multi-linear constraint page ("Enter Multi-Linear Constraints") and its two grids: the
// grid keeps its values as cell texts with a current cell, starts an edit on a number key, moves
// on the arrow keys and Tab, and takes a committed text only when it reads as a number or the
// missing mark; the page shows the stored constraints of its kind (mixture or process) in the
// lower and upper grid, stores them back, and on Next checks the constrained region.

#include "designwiz/WizPage.h"

#include <string>
#include <vector>

class CDoptArray;

/// Keys the grid handles.
enum class EGridKey { Left, Right, Up, Down, Tab, ShiftTab };

/// Moves after an edit: none, Enter, left, right, up, down.
inline constexpr int32_t GRID_MOVE_NONE = 0, GRID_MOVE_ENTER = 1, GRID_MOVE_LEFT = 2, GRID_MOVE_RIGHT = 3,
                         GRID_MOVE_UP = 4, GRID_MOVE_DOWN = 5;

class CDataMatrixModel {
public:
    /// Whether the text reads as a number of single precision (C locale) or the missing mark
    /// (empty or "m" after trimming). On failure *pErrPos is the character to select.
    static bool IsValidValue(const std::string& sText, int32_t* pErrPos = nullptr);

    void SetFirstColumnData(bool b);
    void SetNumCols(int32_t n);
    void SetNumRows(int32_t n);
    void SetCurRow(int32_t r);
    void SetCurCol(int32_t c);
    void DeleteRow(int32_t r);
    void ClearAll();
    void SetColumnHeading(int32_t c, const std::string& s);
    const std::string& GetColumnHeading(int32_t c) const;
    const std::string& GetText(int32_t r, int32_t c) const;
    void SetText(int32_t r, int32_t c, const std::string& s);

    int32_t GetNumRows() const { return m_nNumRows; }
    int32_t GetNumCols() const { return m_nNumCols; }
    int32_t GetCurRow() const { return m_nCurRow; }
    int32_t GetCurCol() const { return m_nCurCol; }

    /// A typed character: digits, '-', '.', 'e', 'E' on a data cell of an editable grid start an
    /// edit (true) with its first text: empty on a cell showing "m", else the character ('E' for
    /// both cases of e).
    bool OnChar(int ch, std::string& sInitial);
    /// Arrow keys and Tab move the current cell.
    void OnKey(EGridKey k);
    bool IsEditing() const { return m_bEditing; }
    void StartEdit() { m_bEditing = true; }
    /// Ends the edit: with bCommit the text must be valid (false and *pErrPos otherwise, the edit
    /// stays open); it is stored lower-cased and the current cell moves.
    bool EndEdit(bool bCommit, const std::string& sText, int32_t nMove, int32_t* pErrPos = nullptr);

    bool m_bEditable = true;

private:
    bool IsDataCell() const { return m_nCurCol != 0 || m_bFirstColData; }
    std::vector<std::vector<std::string>> m_Cells;
    std::vector<std::string> m_Headings;
    int32_t m_nCurRow = 0, m_nCurCol = 1, m_nNumCols = 0, m_nNumRows = 0;
    bool m_bFirstColData = false;
    bool m_bEditing = false;
};

/// Grid rows per constraint kind.
inline constexpr int32_t MAX_CONSTRAINT_ROWS = 20;

class CDefMultiLinearConstModel : public CGenPageModel {
public:
    CDefMultiLinearConstModel(CDesignDlgs* pMainObj, bool bMixture);
    bool OnSetActive() override;
    int32_t OnWizardNext() override;
    int32_t OnWizardBack() override;

    void OnNewLower() { OnNew(m_Lower, true); }
    void OnNewUpper() { OnNew(m_Upper, false); }
    void OnDeleteLower() { OnDelete(m_Lower, true); }
    void OnDeleteUpper() { OnDelete(m_Upper, false); }
    /// A cell of a grid was edited: the texts and the information follow.
    void OnCellsChanged();

    /// Drops empty rows and stores; with bCheck also checks the region (false keeps the page).
    bool ApplyConstraints(bool bCheck);
    void StoreConstraints();
    /// Clamps or removes the levels of variable k outside the vertices' range: 1 adjusted, 2
    /// removed (or both), -1 when the range is empty.
    static int32_t CheckLevels(const CDoptArray& a, CVar& v, int32_t k);
    std::string BuildLowerConstraintsText() const { return BuildText(m_Lower, " >= "); }
    std::string BuildUpperConstraintsText() const { return BuildText(m_Upper, " <= "); }

    CDataMatrixModel m_Lower, m_Upper;
    bool m_bNewLowerEnabled = true, m_bNewUpperEnabled = true;
    bool m_bDeleteLowerEnabled = false, m_bDeleteUpperEnabled = false;
    std::string m_sLowerHeading, m_sUpperHeading;
    int32_t m_nNumConstraints = 0;
    bool IsMixture() const { return m_bMixture; }

private:
    void OnNew(CDataMatrixModel& g, bool bLower);
    void OnDelete(CDataMatrixModel& g, bool bLower);
    std::vector<CVar>& Vars() const;
    CFloatArray& Constraints() const;
    int32_t& NumLower() const;
    std::vector<std::string> Names() const;
    bool Percent() const;
    std::string BuildText(const CDataMatrixModel& g, const char* sRel) const;
    void SetTexts();
    void ShowInfo();
    void UpdateButtons();
    void DeleteRow(CDataMatrixModel& g, int32_t r);

    bool m_bMixture;
    std::string m_sFormula;
};
