#pragma once
// What the report lists of the import dialogs ("Import Veltrane Data", the spectrum imports'
// folder list) share with their models: a row from its column texts, the selection handed to the
// model once the list's events of one action have passed, and the model's selection and greying
// shown on a row.

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/string.h>

#include <string>
#include <vector>

/// Inserts row `i` with the first text as its item and the others in the list's columns.
inline void InsertReportRow(wxListCtrl& list, long i, const std::vector<std::string>& cols)
{
    const long n = list.InsertItem(i, wxString::FromUTF8(cols.empty() ? std::string() : cols[0]));
    for (size_t c = 1; c < cols.size() && c < size_t(list.GetColumnCount()); ++c)
        list.SetItem(n, int(c), wxString::FromUTF8(cols[c]));
}

/// Binds `handler` of `dlg` to the list's selection events, or unbinds it (`bBind` false). The
/// list reports its caret and selection while the window base destroys it, after the dialog's
/// members are gone: the dialog's destructor unbinds first.
template <class Dlg>
void BindReportSelection(wxListCtrl& list, void (Dlg::*handler)(wxListEvent&), Dlg* dlg, bool bBind = true)
{
    for (const auto& type : {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_DESELECTED, wxEVT_LIST_ITEM_FOCUSED}) {
        if (bBind)
            list.Bind(type, handler, dlg);
        else
            list.Unbind(type, handler, dlg);
    }
}

/// Calls `sync` once after the list events of one action have passed: none while the dialog shows
/// the model's state (`bApplying`) or while a call is already to come (`bPending`, the dialog's
/// flag, cleared before the call).
template <class Sync>
void SyncAfterListEvents(wxEvtHandler& dlg, bool bApplying, bool& bPending, Sync sync)
{
    if (bApplying || bPending)
        return;
    bPending = true;
    dlg.CallAfter([&bPending, sync]() {
        bPending = false;
        sync();
    });
}

/// Hands the model the list's selected rows, in order, and the row with the caret (-1 none).
template <class Model>
void TakeReportSelection(const wxListCtrl& list, Model& model)
{
    std::vector<size_t> selected;
    for (long i = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = list.GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        selected.push_back(size_t(i));
    const long nCaret = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    model.SelectionChanged(selected, int(nCaret));
}

/// The text colours of a row: the list's own, grey for an entry that does not fit.
struct SReportRowColours {
    wxColour grey{128, 128, 128}, text = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT);
};

/// Row `i` selected as the model has it (its state set only where it differs) and in grey when
/// the entry does not fit.
inline void ShowReportRow(wxListCtrl& list, long i, bool bSelected, bool bGrey,
                          const SReportRowColours& colours)
{
    if (bool(list.GetItemState(i, wxLIST_STATE_SELECTED)) != bSelected)
        list.SetItemState(i, bSelected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    list.SetItemTextColour(i, bGrey ? colours.grey : colours.text);
}
