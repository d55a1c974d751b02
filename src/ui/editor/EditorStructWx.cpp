/*
 * Connects the structural edit commands to an editor frame and answers the core's questions during
 * deletion and import with wx dialogs. A menu event looks up the view's document, checks the
 * command against the document's present state and then calls the matching document method. The
 * askers work the other way round: the core calls them with plain values, they show a modal dialog
 * and return the answer in the core's own terms.
 */
#include "ui/editor/EditorStructWx.h"

#include "editing/EditorStructRules.h"
#include "editing/StdEditorDoc.h"
#include "impexp/DataCntrImpInterface.h"
#include "sets/Set.h"
#include "ui/editdlgs/ImportDlgsWx.h"
#include "ui/editor/EditorTaskWx.h"
#include "ui/editor/EditorWx.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/richmsgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

// A command added here also needs a case in Run, which silently ignores ids it does not know.
constexpr int32_t kStructCommands[] = {ID_EDIT_INSERT_SAMPLE, ID_EDIT_INSERT_VARIABLE, ID_EDIT_APPEND_SAMPLES,
                                       ID_EDIT_APPEND_VARIABLES, ID_EDIT_DELETE};

void Run(CStdEditorDoc& d, int32_t id)
{
    switch (id) {
    case ID_EDIT_INSERT_SAMPLE:
        d.OnEditInsertSample();
        break;
    case ID_EDIT_INSERT_VARIABLE:
        d.OnEditInsertVariable();
        break;
    case ID_EDIT_APPEND_SAMPLES:
        d.OnEditAppendSamples();
        break;
    case ID_EDIT_APPEND_VARIABLES:
        d.OnEditAppendVariables();
        break;
    case ID_EDIT_DELETE:
        d.OnEditDelete();
        break;
    default:
        break;
    }
}

wxWindow* Parent()
{
    // Looked up each time a dialog opens, so the askers can be installed before the main window
    // exists; null simply means no parent.
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

} // namespace

void BindEditorStructCommands(wxWindow* pFrame, CEditorWxView* pView)
{
    for (int32_t id : kStructCommands) {
        const int menuId = EditorTaskMenuId(id);
        pFrame->Bind(
            wxEVT_MENU,
            [pView, id](wxCommandEvent&) {
                // The document is fetched at each event and not captured, because the view can be
                // without one. The state is tested again here, so a command that arrives without a
                // fresh menu update is still refused.
                CStdEditorDoc* d = pView->GetModel();
                if (d && IsEditorStructCommandEnabled(id, EditorStructState(*d)))
                    Run(*d, id);
            },
            menuId);
        pFrame->Bind(
            wxEVT_UPDATE_UI,
            [pView, id](wxUpdateUIEvent& e) {
                CStdEditorDoc* d = pView->GetModel();
                e.Enable(d && IsEditorStructCommandEnabled(id, EditorStructState(*d)));
            },
            menuId);
    }
}

namespace {

// Builds the "label|patterns" pairs that wxFileDialog expects, joined by "|". For example ("Text",
// "*.txt") becomes "Text (*.txt)|*.txt;*.TXT". An empty list gives an empty string.
wxString Wildcard(const std::vector<std::pair<std::string, std::string>>& filters)
{
    wxString s;
    for (const auto& [sName, sPattern] : filters) {
        const wxString pat = wxString::FromUTF8(sPattern);
        wxString both = pat.Lower();
        // A pattern without letters, such as "*.*", is the same in both cases and is listed once.
        if (pat.Lower() != pat.Upper())
            both += ";" + pat.Upper();
        if (!s.empty())
            s += "|";
        s += wxString::FromUTF8(sName) + " (" + pat + ")|" + both;
    }
    return s;
}

} // namespace

wxString ImportWildcard(const CFileFilterManager& filters)
{
    std::vector<std::pair<std::string, std::string>> v;
    for (int32_t i = 0; i < filters.GetNumFilters(); ++i)
        v.emplace_back(filters.GetFilter(i).GetFileType(), filters.GetFilter(i).GetFilter());
    return Wildcard(v);
}

void InstallEditorStructDialogs()
{
    SStructAskers& a = StructAskers();
    a.smartYesNo = [](const std::string& sText, bool& bDontShow) {
        wxRichMessageDialog d(Parent(), wxString::FromUTF8(sText), "Veltrane", wxYES_NO | wxICON_QUESTION);
        d.ShowCheckBox("&In the future, do not show this message");
        const int r = d.ShowModal();
        // Read whatever the answer was, so a ticked box counts with No as well.
        bDontShow = d.IsCheckBoxChecked();
        // The core expects numbers, not wx ids: 6 for Yes and 7 for any other result.
        return r == wxID_YES ? 6 : 7;
    };
    // Import Target and the paste and drop method.
    InstallImportDlgsWx();
    SImportAskers& ia = ImportAskers();
    ia.nonNumeric = [](bool bCategory, int32_t nVar, bool bOffer) {
        CNonNumericImportDlg m(bCategory, nVar);
        m.m_bLevelsAllowed = bOffer;
        CNonNumericImportDlgWx w(Parent(), m);
        // How the dialog ended does not matter: OK stores the choice, Esc keeps the start values.
        w.ShowModal();
        SNonNumericAnswer r;
        // New levels need both the offer and the choice, so a stored action of 1 has no effect
        // when levels were not offered.
        r.bNewLevels = bOffer && m.m_nAction == 1;
        r.bHandleAll = m.m_bHandleAll;
        return r;
    };
    ia.import3D = [](SImport3DRequest& r) {
        // The 64-bit range counts are limited before they are narrowed; a larger count would
        // otherwise wrap to a wrong or negative one.
        const auto nCols = int32_t(std::clamp<int64_t>(r.nRangeCols, 0, kMaxTableCount));
        const auto nRows = int32_t(std::clamp<int64_t>(r.nRangeRows, 0, kMaxTableCount));
        // The importer's proposal (its remembered split) gives the preset layout and its defaults.
        CImport3DDlg m(nCols, nRows, r.bOV2 ? r.nPriVars : nCols, r.bOV2 ? r.nSecVars : 1,
                       r.bOV2 ? nRows : r.nPriSams, r.bOV2 ? 1 : r.nSecSams);
        // Layout 0 stands for OV2 and 1 for the other layout; the reading back after OK relies on
        // the same mapping.
        m.m_nLayout = r.bOV2 ? 0 : 1;
        m.m_bThreeWaySource = r.bThreeWaySource;
        CImport3DDlgWx w(Parent(), m);
        // Cancel returns before the request is written, so the caller keeps its proposal
        // unchanged.
        if (w.ShowModal() != wxID_OK)
            return false;
        r.bOV2 = m.m_nLayout == 0;
        r.nPriVars = m.m_nNumPriVars;
        r.nSecVars = m.m_nNumSecVars;
        r.nPriSams = m.m_nNumPriSams;
        r.nSecSams = m.m_nNumSecSams;
        return true;
    };
}
