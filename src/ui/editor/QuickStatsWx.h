#pragma once
// The statistics documents in wxWidgets: their template (editor frames and views like any editor
// document) and View > Sample Statistics and View > Variable Statistics of an editor frame. The
// scope set is asked for by the scope dialogs of ui/sets.

#include "editing/StatsScope.h"
#include "ui/editor/EditorWx.h"

class wxView;

/// Menu ids of the commands 39059 "&Sample Statistics" and 39062 "&Variable Statistics".
inline constexpr int kMenuIdSampleStatistics = 26059;
inline constexpr int kMenuIdVariableStatistics = 26062;

/// The template of the statistics documents: editor frames over quick-statistics documents.
class CQuickStatsWxTemplate : public CEditorWxTemplate {
public:
    explicit CQuickStatsWxTemplate(wxDocManager* pManager);

protected:
    std::unique_ptr<CCoreDoc> NewDocument() override;
};

/// Binds the two statistics commands of an editor frame to its view's document: they toggle the
/// statistics document, are offered for data tables only and are checked while it is open.
void BindStatisticsCommands(wxWindow* pFrame, wxView* pView);
