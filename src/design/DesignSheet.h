#pragma once
// The wizard sheets of a design creation as the settings record drives them: a sheet is made,
// given one or more groups of pages (by their dialog template ids), run modally, and its end code
// decides what follows. The record never sees a window: the program makes its sheets through a
// factory, the tests through a scripted one.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CDesignDlgs;

/// Page groups of a sheet.
inline constexpr int32_t PAGES_HOW_TO_BUILD = 1, PAGES_DESIGN_TYPE = 2, PAGES_SELECT_EXISTING = 3,
                         PAGES_TYPE_OF_EXTEND = 4, PAGES_NEW_DESIGN = 5, PAGES_EXTEND = 6;

/// The dialog template ids of one page group, in sheet order (empty for an unknown group).
const std::vector<int32_t>& WizardPageGroup(int32_t nGroup);

/// One modal wizard sheet.
class IDesignSheet {
public:
    virtual ~IDesignSheet() = default;
    /// Appends the pages of a group.
    virtual void AddGroup(int32_t nGroup) = 0;
    virtual int32_t GetPageCount() const = 0;
    /// The 0-based index of the page the sheet opens at.
    virtual void SetStartPage(int32_t nIndex) = 0;
    /// Runs the sheet: WIZ_FINISHED (Next code), WIZ_BACK or WIZ_CANCELLED.
    virtual int32_t Run() = 0;
    /// The index of the page last active.
    virtual int32_t GetLastPage() const = 0;
    /// After the build-mode sheet: the mode chosen on its page.
    virtual bool ChoseExtend() const = 0;
    virtual bool ChoseModify() const = 0;
};

using DesignSheetFactory = std::function<std::unique_ptr<IDesignSheet>(CDesignDlgs&)>;
