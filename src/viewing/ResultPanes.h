#pragma once
// What the viewer shows around its panes: the rows of the plot identification bar (one per plot
// and plotted vector of the active pane), and the texts of the status bar's read-only and
// warnings panes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CSubView;
class CViewerDoc;

/// A plot source's name without folder and extension.
std::string GetSourceDisplayName(const std::string& sPath);

/// One row of the identification bar.
struct SPlotIdentRow {
    std::string sCurve, sAxis, sSource, sMatrix, sRow, sColumn, sPlane;
};
inline constexpr int32_t kPlotIdentColumns = 7;
/// "Curve", "Axis", "Source", "Matrix/Set", "Row", "Column", "Plane".
const char* PlotIdentColumnTitle(int32_t nColumn);
/// A row's cell by column (0 to 6).
const std::string& PlotIdentCell(const SPlotIdentRow& r, int32_t nColumn);

/// The rows for a pane: none without a plot, for the table and effects types (12 to 22) and for
/// plot identities 53 and 54.
std::vector<SPlotIdentRow> PlotIdentRows(const CSubView& pane);

/// The read-only pane: "R" when the document is read-only (always for general and data viewers).
std::string ReadOnlyPaneText(const CViewerDoc& doc);
/// "n Warning(s)" for a result viewer whose text warnings are loaded; nothing (the pane hidden)
/// otherwise.
std::optional<std::string> WarningsPaneText(const CViewerDoc& doc);
/// The count's text: "1 Warning", "3 Warnings".
std::string WarningsCountText(int32_t n);
