#pragma once
// The base of every design wizard page model: its template id, title and help id, the wizard
// buttons it wants, its information text, and the answers of Back and Next (the template id of
// the page to show, 0 for the neighbouring page, -1 to stay). A page that ends its sheet records
// the end code; the window layer then closes the sheet with it.

#include "design/DesignDlgs.h"

#include <cstdint>
#include <string>

/// Text of the "Discard all changes?" question.
inline constexpr const char* kDiscardChanges = "Discard all changes?";

/// The letter of a design variable's identifier number: A-Z, a-z, else '?'.
char VarIdToChar(int32_t n);
/// A count with its noun for the information texts: "1 Sample", "2 Samples".
std::string CountOf(int64_t n, const std::string& sWhat);

class CGenPageModel {
public:
    CGenPageModel(CDesignDlgs* pMainObj, int32_t nTemplate, std::string sTitle, int32_t nHelpId);
    virtual ~CGenPageModel() = default;
    CGenPageModel(const CGenPageModel&) = delete;
    CGenPageModel& operator=(const CGenPageModel&) = delete;

    int32_t GetTemplateId() const { return m_nTemplate; }
    int32_t GetHelpId() const { return m_nHelpId; }
    const std::string& GetTitle() const { return m_sTitle; }
    void SetTitle(const std::string& s) { m_sTitle = s; }
    CDesignDlgs* MainObj() const { return m_pMainObj; }

    /// Buttons back to Back and Next enabled, Next reading "&Next >"; false keeps the page away.
    virtual bool OnSetActive();
    virtual int32_t OnWizardNext() { return 0; }
    /// The first page of its sheet ends the sheet with the Back code.
    virtual int32_t OnWizardBack();
    /// Cancel: true when the sheet may close (asks "Discard all changes?" while the record wants).
    bool OnQueryCancel();

    // --- what the window layer shows -----------------------------------------------------------------
    bool m_bBackEnabled = true;
    bool m_bNextEnabled = true;
    std::string m_sNextText = "&Next >";
    std::string m_sInfo;
    /// Set by the sheet: the page is the first of its sheet.
    bool m_bFirstInSheet = false;
    /// Nonzero when the page has ended its sheet with that code.
    int32_t m_nEndCode = 0;

protected:
    int32_t EndSheet(int32_t nCode)
    {
        m_nEndCode = nCode;
        return -1;
    }
    void SetHelpId(int32_t n) { m_nHelpId = n; }
    CDesignDlgs* m_pMainObj;

private:
    int32_t m_nTemplate;
    std::string m_sTitle;
    int32_t m_nHelpId;
};
