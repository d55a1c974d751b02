#pragma once
// The file properties sheet in wxWidgets over a CFileProps record: General, Notes, Log (or
// Transformations), Instrument, Model and Constraints pages as the record allows; the record's
// permissions decide what may be edited; Apply and OK hand the changed parts back.

#include "appcore/FileProps.h"

#include <wx/propdlg.h>

#include <functional>
#include <string>
#include <vector>

class CStdEditorDoc;
struct SResultProps;

enum : int {
    IDC_PROPS_NAME = 2046,
    IDC_PROPS_TYPE = 2048,
    IDC_PROPS_LOCATION = 2045,
    IDC_PROPS_SIZE = 2047,
    IDC_PROPS_CREATED = 2043,
    IDC_PROPS_VERSION = 2106,
    IDC_PROPS_CREATOR = 2044,
    IDC_PROPS_ACCESS = 2042,
    IDC_PROPS_SUMMARY = 2040,
    IDC_PROPS_NOTES = 2054,
    IDC_PROPS_WORDWRAP = 2032,
    IDC_PROPS_LOG = 2063,
    IDC_PROPS_EMPTY = 2005,
    IDC_PROPS_SELECT = 2013,
    IDC_PROPS_COUNT = 2086,
    IDC_PROPS_EXPLAIN = 2096,
    IDC_PROPS_PARAM = 2056,
    IDC_PROPS_VALUE = 2060,
    IDC_PROPS_PARAMS = 2062,
    IDC_PROPS_ADD = 2000,
    IDC_PROPS_REMOVE = 2008,
    IDC_PROPS_REMOVEALL = 2009,
    IDC_PROPS_NUMPCS = 2055,
    IDC_PROPS_CONSTRAINTS = 2105,
    IDC_PROPS_MIXSUM = 2104,
};

class CFilePropertiesDlg : public wxPropertySheetDialog {
public:
    CFilePropertiesDlg(CFileProps& props, const std::string& sCaption, wxWindow* pParent, int nStartPage = 0);
    /// The captions of the pages, in order.
    std::vector<std::string> PageCaptions() const;
    /// Apply (also what OK does before closing); false while a field is refused.
    bool ApplyChanges();

    class CPage;

private:
    CFileProps& m_props;
    std::vector<CPage*> m_pages;
};

/// The data-table Properties command of an editor document (the Notes command opens it on the
/// Notes page, page 1).
void ShowDataTableProperties(wxWindow* pParent, CStdEditorDoc& doc, int nStartPage = 0);
/// The properties sheet of a result file read by name (the panel's Properties): its notes, log and
/// model page editable unless the file opens read-only only (then asked first).
void ShowResultFileProperties(wxWindow* pParent, const std::string& sPath);
/// The properties sheet of a result in a viewer over the viewer's record, on page `nPage`: what
/// the user applies goes into the record's change flags; true when anything was applied.
bool ShowResultProperties(wxWindow* pParent, SResultProps& record, int nPage, const std::string& sCaption);
/// Makes the result viewers' Notes command open that sheet, over the window `parent` gives.
void InstallResultPropertiesSheet(std::function<wxWindow*()> parent);
