#pragma once
// "Export MVACDF" without windows: a sample set and a variable set of the table (starting on its
// default sample and X-variable sets, "Define..." through the export's scope) and the six data-set
// attributes, all required; OK's checks in their order (the attributes left empty named in one
// message) and the chosen sets kept as the table's defaults.

#include "impexp/MvaCdfHandler.h"

#include <array>
#include <string>
#include <vector>

class CRawData;
class CScopeInfo;
class CSet;

/// Control ids of "Export MVACDF".
enum : int {
    IDC_MCDF_SAMSET = 48001,
    IDC_MCDF_DEFINE_SAM = 48004,
    IDC_MCDF_VARSET = 48007,
    IDC_MCDF_DEFINE_VAR = 48009,
};
/// The attribute edits, in the order of the choice's attributes and of OK's checks. Each is
/// required: its label carries the mark that the note below the edits explains.
inline constexpr std::array<int, 6> kMvaCdfAttrIds = {48295, 48296, 48297, 48298, 48299, 48300};
inline constexpr std::array<const char*, 6> kMvaCdfAttrLabels = {
    "&Data set origin: *", "&Equipment ID: *",  "Equipment &manufacturer: *",
    "Equipment &type: *",  "&Operator name: *", "E&xperiment date time: *"};
inline constexpr const char* kMvaCdfRequiredNote = "* Required: the MVACDF file holds all six.";

class CMvaCdfExportDlg {
public:
    /// `pScope` (may be null: no "Define...") offers the table's sets to the set editor.
    CMvaCdfExportDlg(CRawData& doc, CScopeInfo* pScope, SMvaCdfExportChoice& choice);
    void Open();
    const std::vector<const CSet*>& GetSets(int nCombo) const
    {
        return nCombo == IDC_MCDF_SAMSET ? m_SamSets : m_VarSets;
    }
    int GetSelection(int nCombo) const { return nCombo == IDC_MCDF_SAMSET ? m_nSam : m_nVar; }
    void SetSelection(int nCombo, int n);
    bool IsEnabled(int nId) const;
    /// "Define..." (IDC_MCDF_DEFINE_SAM or _VAR): the set editor, both lists again (each keeps its
    /// set by name, the pressed one's takes the set the editor ended on). True when refilled.
    bool Define(int nDefineId);
    std::string GetText(int nId) const;
    /// At most 255 characters.
    void SetText(int nId, const std::string& s);
    /// The checks in their order: the variable set, the sample set, then every attribute left
    /// blank, named in one message, the focus in the first of them.
    bool Ok();
    int GetFocus() const { return m_nFocus; }

private:
    CRawData& m_Doc;
    CScopeInfo* m_pScope;
    SMvaCdfExportChoice& m_Choice;
    std::vector<const CSet*> m_SamSets, m_VarSets;
    int m_nSam = -1, m_nVar = -1;
    std::array<std::string, 6> m_Attrs;
    int m_nFocus = 0;
};
