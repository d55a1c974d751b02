#pragma once
// The database import's connection and query dialogs in wxWidgets over their models
// (`impexpdlg/DatabaseDlgs.h`), and the prompt that shows them to the database client.

#include "impexpdlg/DatabaseDlgs.h"
#include "platform/dbclient/VeltDBClient.h"

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

class CDBConnectDlgWx : public wxDialog {
public:
    CDBConnectDlgWx(wxWindow* pParent, CDBConnectDlg& model);
    bool TransferDataFromWindow() override;
    /// The connection text's field.
    wxTextCtrl* TextField() const { return m_pText; }

private:
    void ShowState();
    CDBConnectDlg& m_Model;
    wxRadioButton *m_pUseSource = nullptr, *m_pUseText = nullptr;
    wxChoice* m_pSource = nullptr;
    wxTextCtrl *m_pUser = nullptr, *m_pPassword = nullptr, *m_pText = nullptr;
};

class CDBQueryDlgWx : public wxDialog {
public:
    CDBQueryDlgWx(wxWindow* pParent, CDBQueryDlg& model);
    bool TransferDataFromWindow() override;
    wxTextCtrl* QueryField() const { return m_pQuery; }

private:
    CDBQueryDlg& m_Model;
    wxTextCtrl* m_pQuery = nullptr;
};

/// Asks for a new connection and for the query in the two dialogs; the last query of the run is
/// offered again.
class CWxDBClientPrompt : public VeltDBClientNs::IDBClientPrompt {
public:
    bool AskConnection(std::string& sConnection) override;
    bool AskQuery(std::string& sQuery) override;

private:
    std::string m_sLastQuery;
};
