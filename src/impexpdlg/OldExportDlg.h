#pragma once
// "Export Veltrane ASCII" (and its version-5 form) without windows: the sample, X-variable and
// optional Y-variable sets of the table, starting on the table's default sets; the Y set only
// while "&Export Y matrix" is set; "Define..." through the export's scope; OK's checks in the
// order X, Y, samples, and the choices kept as the table's defaults.

#include "impexp/V5Import.h"

#include <string>
#include <vector>

class CScopeInfo;
class CSet;

/// Control ids of "Export Veltrane ASCII".
enum : int {
    IDC_VEXP_NAME = 48107,
    IDC_VEXP_EXPORTY = 48104,
    IDC_VEXP_SAMSET = 48097,
    IDC_VEXP_XSET = 48095,
    IDC_VEXP_YSET = 48096,
    IDC_VEXP_DEFINE_SAM = 48103,
    IDC_VEXP_DEFINE_X = 48099,
    IDC_VEXP_DEFINE_Y = 48101,
};

class CExportVAsciiDlg {
public:
    /// `pScope` (may be null: no "Define...") offers the table's sets to the set editor.
    CExportVAsciiDlg(std::string sCaption, std::string sNameText, CRawData& doc, CScopeInfo* pScope,
                     SOldExportChoice& choice);
    void Open();
    const std::string& GetCaption() const { return m_sCaption; }
    const std::string& GetNameText() const { return m_sNameText; }

    /// The sets each combo lists (IDC_VEXP_SAMSET, _XSET, _YSET) and the selection (-1 none).
    const std::vector<const CSet*>& GetSets(int nCombo) const;
    int GetSelection(int nCombo) const;
    void SetSelection(int nCombo, int n);
    bool IsEnabled(int nId) const;
    /// "Define..." (IDC_VEXP_DEFINE_SAM, _X, _Y): the set editor; the sets are listed again, each
    /// combo keeps its set by name and the pressed one's takes the set the editor ended on.
    /// True when the lists were refilled.
    bool Define(int nDefineId);
    bool GetExportY() const { return m_bY; }
    void SetExportY(bool b) { m_bY = b; }
    /// OK: false after the message, with the focus on GetFocus().
    bool Ok();
    int GetFocus() const { return m_nFocus; }

private:
    std::string m_sCaption, m_sNameText;
    CRawData& m_Doc;
    CScopeInfo* m_pScope;
    SOldExportChoice& m_Choice;
    std::vector<const CSet*> m_SamSets, m_VarSets;
    int m_nSam = -1, m_nX = -1, m_nY = -1;
    bool m_bY = false;
    int m_nFocus = 0;
};
