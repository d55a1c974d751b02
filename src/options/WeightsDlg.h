#pragma once
// "Set Weights": the weights of the variables of an analysis set, one row per editable variable
// with its position, name and weight. The user picks variables (list rows or an interval text of
// positions in the set), chooses a kind and presses Update, which changes working copies; OK
// writes the copies into the caller's weights and stores the choices in the user's context.
//
// Variables 1..N are the table's columns; N + 1 + i is selected interaction or square term i of
// the set. Passifying a main variable also passifies every selected term that holds it (found by
// the term's variables, not by its name).

#include "sets/Set.h"
#include "store/SmallRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDirectory;
class CRawData;

/// What the dialog reads and writes of the caller's property list (variable numbers from 1).
class IWeightsSource {
public:
    virtual ~IWeightsSource() = default;
    /// Number of elements (variables and terms) of the list.
    virtual int32_t GetNumOfElements() const = 0;
    /// The weight of a variable, or null when it has no property.
    virtual CWeight* GetWeight(int32_t nVarNo) = 0;
    /// The variable's name as the list shows it.
    virtual std::string GetName(int32_t nVarNo) const = 0;
};

/// The data table as the passifying needs it: main-variable count, column names, the table's own
/// weight codes and the column values of the first plane (all samples).
struct SWeightsTable {
    int32_t nNumVar = 0;
    std::function<std::string(int32_t)> colName;
    std::function<int32_t(int32_t)> colWeightCode;
    std::function<std::vector<float>(int32_t)> column;

    static SWeightsTable FromRawData(const CRawData& raw);
};

class CWeightsDlg {
public:
    static constexpr int IDD = 10014;
    static constexpr int IDC_LIST = 1170, IDC_PICK = 1171, IDC_SELECT = 1157, IDC_ALL = 1107, IDC_SDEV = 1126,
                         IDC_ONE = 1172, IDC_CONST = 1128, IDC_PASSIFY = 1308, IDC_EDIT_A = 1168,
                         IDC_EDIT_B = 1169, IDC_EDIT_CONST = 1129, IDC_UPDATE = 1120;
    /// Characters the interval field takes.
    static constexpr int PICK_LIMIT = 5000;
    /// Methods as the context stores them ("nWeightingMethod").
    enum EMethod { M_NONE = 0, M_ONE = 1, M_SDEV = 2, M_CONST = 3, M_PASSIFY = 4 };
    static constexpr const char* CONTEXT_SECTION = "DIALOG\\SETWEIGHTS";

    /// Checks "CWeightsDlg::CWeightsDlg 2" to "5" and "7" (context directory given); creates the
    /// context section when missing. Reads the rows and the context (the opening of the dialog).
    CWeightsDlg(SWeightsTable table, const CSet* pSet, const CSet* pKeepOutSet, const CSet* pSelectedVar,
                IWeightsSource* pSource, CDirectory* pCurUserContextDir, int nMode);

    // --- rows ---
    int32_t GetRowCount() const { return static_cast<int32_t>(m_anVarNo.size()); }
    int32_t GetRowVarNo(int32_t nRow) const { return m_anVarNo[static_cast<size_t>(nRow)]; }
    /// "%i|%s|%s": position in the set, name, weight text of the working copy.
    std::string GetRowText(int32_t nRow) const;
    const CWeight& GetRowWeight(int32_t nRow) const { return m_aWeights[static_cast<size_t>(nRow)]; }
    /// The weight text of a row: "Passified", "1/SDev", "2.00/(SDev+0.50)", "1.00", "???", "0".
    static std::string WeightText(const CWeight& w);

    // --- picking ---
    const std::string& GetPickText() const { return m_sPick; }
    void SetPickText(const std::string& s) { m_sPick = s; }
    /// The check of the interval field: positions of editable variables; on success the rows of
    /// the picked variables (GetPickedRows) follow it.
    bool ValidatePick();
    /// Rows shown selected.
    const std::vector<int32_t>& GetPickedRows() const { return m_anPickedRows; }
    /// The list selection changed: the field shows the positions of those rows.
    void OnListSelection(const std::vector<int32_t>& anRows);
    /// "&All": every row.
    void OnAll();

    // --- kind and constants ---
    EMethod GetMethod() const { return m_eMethod; }
    void SetMethod(EMethod e) { m_eMethod = e; }
    bool IsEditEnabled(int nId) const;
    const std::string& GetEditText(int nId) const;
    void SetEditText(int nId, const std::string& s);
    /// The check of a constant field (2 decimals, -100000..100000).
    bool ValidateEdit(int nId);

    /// "&Update": applies the kind to the picked variables' copies; false when refused.
    bool OnUpdate();
    /// OK: the fields are checked; the copies go into the caller's weights and the context keys
    /// are stored. False keeps the dialog open.
    bool OnOK();

private:
    bool Passify(const CSet& T);
    int32_t RowOfVar(int32_t nVarNo) const;
    std::string* EditOf(int nId);
    void StoreContext();

public:
    /// The caller's mode (1 set-up sheets, 2 editor) and the kept-out variables (for Select...).
    int GetMode() const { return m_nMode; }
    const CSet& GetKeepOutSet() const { return *m_pKeepOutSet; }

    /// "&Select...": the grid selector of the table's variables among `offered` (table numbers),
    /// `chosen` preselected; true after OK with the pick in `chosen`. Set by the opener that has
    /// the table; without it the rows are offered in a list.
    std::function<bool(const CSet& offered, CSet& chosen)> chooseVariables;

private:
    SWeightsTable m_Table;
    const CSet* m_pSet;
    const CSet* m_pKeepOutSet;
    const CSet* m_pSelectedVar;
    IWeightsSource* m_pSource;
    CDirectory* m_pContext;
    int m_nMode;
    CSet m_Empty;
    std::vector<int32_t> m_anVarNo;
    std::vector<CWeight> m_aWeights;
    std::string m_sPick;
    std::vector<int32_t> m_anPickedRows;
    EMethod m_eMethod = M_ONE;
    std::string m_sA, m_sB, m_sConst;
};
