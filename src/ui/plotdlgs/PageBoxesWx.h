#pragma once
// The boxes the residual and regression layouts share: a titled radio group, the Samples box, a
// number edit beside its list of names, and an edit with its "All" button. Spacing is in DIPs.

#include <cstdint>
#include <initializer_list>
#include <utility>

class CPlotPageWnd;
class wxSizer;
class wxStaticBoxSizer;
class wxWindow;

namespace plotbox {

/// A titled box of one radio group: the first button starts the group, each `nGap` apart.
wxStaticBoxSizer* RadioBox(CPlotPageWnd& w, int32_t nBoxId, const char* sCaption,
                           std::initializer_list<std::pair<int32_t, const char*>> radios, int nGap);
/// The Samples box: Calibration and Validation, each `nGap` apart.
wxStaticBoxSizer* SamplesBox(CPlotPageWnd& w, int32_t nBoxId, int nGap);
/// The look of a number edit row: the edit's width (with arrows or plain), the list's width, and
/// the row's margin in its box.
struct SNumberRow {
    int nEditWidth;
    bool bArrows;
    int nListWidth;
    int nMargin;
};
/// A titled box of a number edit and, with nListId, its list of names beside it.
wxStaticBoxSizer* NumberBox(CPlotPageWnd& w, int32_t nBoxId, const char* sCaption, int32_t nEditId,
                            int32_t nListId, const SNumberRow& look);
/// An edit (a number edit whose arrows the page shows and hides, with nArrowsId) and its "All".
wxSizer* EditAllRow(CPlotPageWnd& w, wxWindow* p, int32_t nEditId, int nWidth, int32_t nArrowsId,
                    int32_t nAllId);

} // namespace plotbox
