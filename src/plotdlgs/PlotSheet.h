#pragma once
// The sheet of a Plot command without windows: its pages in the command's order, the values they
// share, the page shown, the end of the modal run; the command drives it as its `IPlotDialogUI`.
// The window layer installs the runner that shows it (tests script one); MakePlotDialog makes the
// sheet of the families whose pages have landed, the others keep the record's own choice.

#include "plotdlgs/PlotPage.h"
#include "predefplots/PlotCommands.h"

#include <functional>
#include <memory>
#include <vector>

class CPlotSheetModel : public IPlotDialogUI {
public:
    /// Shows the sheet modally: 1 OK, 2 Cancel. Without a runner the sheet answers Cancel.
    using Runner = std::function<int(CPlotSheetModel&)>;
    /// Installs the runner; returns the previous one.
    static Runner SetRunner(Runner runner);

    CPlotSheetModel(const SPlotSheet& sheet, std::vector<std::unique_ptr<CPlotPageModel>> pages);

    // ---- IPlotDialogUI ----
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t& nSubView,
                    int32_t& nLayout1V, int32_t& nLayoutMat) override;
    bool Run() override;
    int32_t AcceptedPage() const override;
    void TakeOver(IPlotSelRecord& record) override;
    void GetSelection(CSubOpt& opt, CResDepOpt& dep, int32_t& nSubView, int32_t& nLayout1V,
                      int32_t& nLayoutMat) override;
    /// The accepted page's Components text.
    std::string ComponentsText() const override;
    /// The accepted page's plot choice.
    int32_t PlotChoice() const override;

    // ---- the window's side ----
    const std::string& GetCaption() const { return m_sheet.sCaption; }
    const SPlotSheet& GetSheet() const { return m_sheet; }
    int32_t GetPageCount() const { return static_cast<int32_t>(m_pages.size()); }
    CPlotPageModel& Page(int32_t n) { return *m_pages[static_cast<size_t>(n)]; }
    /// Every page's initialisation, the first page shown: the page the sheet opens on.
    void OnInitDialog();
    /// The user chose another tab: the pending check of the page shown must pass; the page left
    /// takes its controls, the new one is activated. False keeps the page.
    bool ChangePage(int32_t n);
    int32_t GetActivePage() const { return m_nActive; }
    CPlotPageModel& ActivePage() { return Page(m_nActive); }
    bool IsEnded() const { return m_nResult != 0; }
    int GetResult() const { return m_nResult; }
    /// Heard when a page ends the sheet.
    void SetEndHandler(std::function<void(int)> f) { m_end = std::move(f); }
    SPageShared& Shared() { return m_shared; }

private:
    void End(bool bOk);

    SPlotSheet m_sheet;
    std::vector<std::unique_ptr<CPlotPageModel>> m_pages;
    SPageShared m_shared;
    int32_t m_nActive = 0;
    int m_nResult = 0;
    std::function<void(int)> m_end;
};

/// The pages of a sheet, or none when the family's pages have not landed.
std::vector<std::unique_ptr<CPlotPageModel>> MakePlotPages(const SPlotSheet& sheet);
/// The sheet of a command, or null (the command then takes the record's own choice).
std::unique_ptr<IPlotDialogUI> MakePlotDialog(const SPlotSheet& sheet);
/// Installs MakePlotDialog as the Plot commands' dialog maker; returns the previous maker.
PlotDialogMaker InstallPlotDialogs();
