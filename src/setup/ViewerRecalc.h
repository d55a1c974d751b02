#pragma once
// The recalculation of a result viewer's analysis on a table rebuilt from its marking.

#include <cstdint>
#include <memory>

class CAna3DDlgs;
class CAnaDlgs;
class CPreViewerDoc;
class CRaw3DData;
class CRawData;
class CResData;
class CSet;

/// The set-up sheet of a result kind in recalculation mode over the table (a prediction's sheet gets
/// the first model of pResult, a classification's all of them); null (after the report
/// "CPreViewerDoc::CreateRecalcAnalDlg-1") for a kind without one.
std::unique_ptr<CAnaDlgs> CreateRecalcAnalDlg(int32_t nFTC, CRawData& table, CResData* pResult = nullptr);
/// Runs the sheet and, after OK, the analysis; a viewed result opens in a new viewer.
void RunViewerRecalculation(CPreViewerDoc& doc, CRawData& table);
/// The three-way sheet of a three-way result in recalculation mode over the X and Y tables (a
/// prediction gets the first model of the result); null after the report
/// "CPreViewerDoc::CreateRecalcAnalDlg-1" for another kind.
std::unique_ptr<CAna3DDlgs> CreateRecalcAnal3DDlg(CPreViewerDoc& doc, CRaw3DData& xTable, CRawData* pYTable);
/// Runs the three-way sheet with the keep-outs and, after OK, the three-way analysis.
void RunViewerRecalculation3D(CPreViewerDoc& doc, CRaw3DData& xTable, CRawData* pYTable,
                              const CSet& keepOutPri, const CSet& keepOutSec);
/// Installs RunViewerRecalculation and RunViewerRecalculation3D as the result viewer's recalculations.
void RegisterViewerRecalc();
