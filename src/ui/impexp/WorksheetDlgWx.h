#pragma once
// "Import Worksheet" in wxWidgets over its model (`impexp/WorksheetImport.h`): the sheet, the
// workbook's named ranges (when it has any), the three range edits with the rows and columns they
// cover, and the two name check boxes that set the default ranges.

#include "impexp/Lotus.h"
#include "impexp/WorksheetImport.h"
#include "ui/controls/ExtControls.h"

#include <wx/choice.h>

class CWorksheetDlgWx : public CExtDialog {
public:
    CWorksheetDlgWx(wxWindow* pParent, CImportWorksheetModel& model);
    /// The control of a dialog id, or null.
    wxWindow* Window(int nId) const;
    bool TransferDataFromWindow() override;

private:
    void ShowRanges();
    void ShowCounts();

    CImportWorksheetModel& m_Model;
    wxChoice* m_pSheet = nullptr;
    wxChoice* m_pNamed = nullptr;
    bool m_bUpdating = false;
};

/// The chooser of the workbook imports that shows the dialog.
class CWxWorksheetChooser : public CWorksheetChooser {
public:
    bool ChooseRanges(CImportWorksheetModel& dlg) override;
};

/// The range step of the Lotus import in the same dialog: the file's sheets with their used
/// areas and its named ranges of one sheet; the ranges chosen go to the chosen sheet.
class CWxLotusRangeChooser : public CLotusRangeChooser {
public:
    int32_t SelectRanges(const std::vector<SLotusSheet>& sheets, const std::vector<SLotusNamedRange>& named,
                         CCellRange& data, CCellRange& varNames, CCellRange& samNames) override;
};
