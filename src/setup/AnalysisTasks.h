#pragma once
// The editor's Task commands for the two-way analyses: the table is brought up to date, the
// method's set-up sheet is built over it, the manager runs the sheet and hands the calculator to
// the application core's run, and afterwards the result goes to a viewer or is deleted, the run
// is logged in the table's history and the document records what the sheet changed.

#include "editing/EditorCmdRules.h"

#include <cstdint>
#include <functional>
#include <memory>

class CAnaDlgs;
class CRawData;
class CStdAnalInfoManager;
class CStdEditorDoc;

/// The view command that shows the samples in standard order.
inline constexpr int32_t ID_VIEW_STANDARD_SAMPLE_SEQUENCE = 39058;

/// Renumbers the table's vectors, refreshes its selection sets from the current view and its
/// predefined sets. False after telling the user ("Unable to proceed").
bool PrepareRawDataForAnalysis(CStdEditorDoc& doc);

/// Runs the manager's sheet and, after OK, the analysis; then the viewer or the deletion of the
/// result, the log entry and the document's modification flags. Failures are told with
/// "Analysis failed".
void DoAnalysis(CStdEditorDoc& doc, CStdAnalInfoManager& manager);

/// Builds a two-way sheet over a table (null: the command is not available).
using SheetFactory = std::function<std::unique_ptr<CAnaDlgs>(CRawData& table)>;
/// The sheet of Task > PCA and of Task > Regression on two-way tables, registered by the library
/// that holds them.
void SetPcaSheetFactory(SheetFactory f);
void SetRegressionSheetFactory(SheetFactory f);
/// The sheet of Task > Predict on two-way tables.
void SetPredictionSheetFactory(SheetFactory f);
void OnTaskPredict(CStdEditorDoc& doc);
/// Installs or removes the runners of Task > Regression and Task > Predict from the two-way and
/// three-way sheets registered.
void RefreshTaskRunners();
bool HasPcaSheet();
bool HasRegressionSheet();

/// The common form of a Task command: prepare, build the sheet, the manager, run, destroy.
void RunTwoWayAnalysisTask(CStdEditorDoc& doc, const SheetFactory& factory);
void OnTaskPca(CStdEditorDoc& doc);
void OnTaskRegression(CStdEditorDoc& doc);
