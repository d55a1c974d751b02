#pragma once
// The recalculation of a result viewer's analysis on a table rebuilt from its marking.

#include <cstdint>
#include <memory>

class CAnaDlgs;
class CPreViewerDoc;
class CRawData;

/// The set-up sheet of a result kind in recalculation mode over the table; null (after the report
/// "CPreViewerDoc::CreateRecalcAnalDlg-1") for a kind without one.
std::unique_ptr<CAnaDlgs> CreateRecalcAnalDlg(int32_t nFTC, CRawData& table);
/// Runs the sheet and, after OK, the analysis; a viewed result opens in a new viewer.
void RunViewerRecalculation(CPreViewerDoc& doc, CRawData& table);
/// Installs RunViewerRecalculation as the result viewer's recalculation.
void RegisterViewerRecalc();
