#pragma once
// "JCAMP-DX Export" without windows: the Sets page (sample sets, X sets of variables named by
// numbers, Y sets after a first "(none)", each with "Define..." through the export's scope), the
// File Info page (title, origin, owner and the table
// form, "XYData" only for evenly spaced X names) and the Sample Info page (the table's sample
// names or a text, the header texts and units). It edits the handler's export choice.

#include "impexp/SpectrumCommon.h"
#include "sets/Set.h"

#include <string>
#include <vector>

class CRawData;
class CScopeInfo;

/// Control ids of "JCAMP-DX Export".
enum : int {
    IDC_JXP_SAMSET = 48097,
    IDC_JXP_XSET = 48095,
    IDC_JXP_YSET = 48096,
    IDC_JXP_DEFINE_SAM = 48103,
    IDC_JXP_DEFINE_X = 48099,
    IDC_JXP_DEFINE_Y = 48101,
    IDC_JXP_TITLE = 48124,
    IDC_JXP_ORIGIN = 48125,
    IDC_JXP_OWNER = 48126,
    IDC_JXP_FORMAT = 48127,
    IDC_JXP_USENAMES = 48138,
    IDC_JXP_USETEXT = 48139,
    IDC_JXP_TEXT = 48129,
    IDC_JXP_SAMPLING = 48141,
    IDC_JXP_PROCESSING = 48143,
    IDC_JXP_DATATYPE = 48145,
    IDC_JXP_XUNITS = 48147,
    IDC_JXP_YUNITS = 48148,
};

/// Whether the variables of `set` have names that are evenly spaced numbers (at least two, a
/// step above 0.00001, every further step within a relative 0.00001 of the first).
bool IsEquidistantX(const CRawData& doc, const CSet& set);

class CJcampExportSheet {
public:
    enum EPage { PAGE_SETS, PAGE_FILEINFO, PAGE_SAMPLEINFO };
    /// `pScope` (may be null: no "Define...") offers the table's sets to the set editor.
    CJcampExportSheet(const CRawData& doc, CScopeInfo* pScope, CJcampExportChoice& choice);
    /// False (after "The data file does not contain any x-variables with numeric names.\nAborting
    /// export.") when no variable is named by a number: the sheet ends as cancelled.
    bool Open();

    /// The entries of a list ("name|[count]" for the set lists; "(none)" first in the Y list).
    const std::vector<std::string>& GetEntries(int nList) const;
    int GetSelection(int nList) const;
    void SetSelection(int nList, int n);
    bool IsEnabled(int nId) const;
    /// "Define..." (IDC_JXP_DEFINE_SAM, _X, _Y): the set editor at the list's set; the lists are
    /// filled again keeping their sets by name, and the pressed one's takes the set the editor
    /// ended on when it lists it (an X set must have numeric names). True when refilled.
    bool Define(int nDefineId);
    std::string GetText(int nId) const;
    void SetText(int nId, const std::string& s);
    bool GetUseSampleNames() const { return m_bUseNames; }
    void SetUseSampleNames(bool b) { m_bUseNames = b; }
    /// The File Info page is shown: the form list follows the X set's spacing.
    void ShowFileInfo();

    bool Ok();
    EPage GetPage() const { return m_ePage; }
    int GetFocus() const { return m_nFocus; }

private:
    std::string SelectedName(int nList) const;
    bool Equidistant() const;
    /// Lists the three kinds of sets and selects the named ones (the sample and X lists their
    /// first entry when the name is not listed, the Y list "(none)").
    void ListSets(const std::string& sSam, const std::string& sX, const std::string& sY);

    const CRawData& m_Doc;
    CScopeInfo* m_pScope;
    CSet m_Numeric; ///< the variables named by numbers
    CJcampExportChoice& m_Choice;
    std::vector<const CSet*> m_Sam, m_X, m_Y; ///< m_Y[0] null: "(none)"
    std::vector<std::string> m_Entries[7];
    int m_anSel[7] = {-1, -1, -1, -1, -1, -1, -1};
    std::string m_sTitle, m_sOrigin, m_sOwner, m_sSampling, m_sProcessing, m_sText;
    bool m_bUseNames = true;
    EPage m_ePage = PAGE_SETS;
    int m_nFocus = 0;
};
