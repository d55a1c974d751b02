/*
 * Enters the library's concrete layouts in the table that panes create their layouts from. An
 * entry ties a plot type and a layout code to a function that makes the layout, so nothing is
 * constructed until a pane asks for one.
 */
#include "plotting/DistributionLayouts.h"
#include "plotting/Graph3DLayout.h"
#include "plotting/MatrixLayouts.h"
#include "plotting/OneVectorLayout.h"
#include "plotting/PaneFactories.h"
#include "plotting/SpreadLayouts.h"
#include "plotting/TwoVectorLayout.h"

#include <memory>

// Each concrete layout of the library adds one line here.
void RegisterStandardLayouts()
{
    // The function has no captures and builds a new object at each call, handing ownership to the
    // caller through the unique_ptr.
    RegisterLayout(
        PT_2V, PL_ANY, [] { return std::make_unique<C2VLayout>(); }, true);
    // Four entries share PT_1V and differ in their layout code, so that code is what selects among
    // them; the PT_MAT entries work the same way.
    RegisterLayout(
        PT_1V, PL_1V_BARS, [] { return std::make_unique<C1VBarsLayout>(); }, false);
    RegisterLayout(
        PT_1V, PL_1V_CURVE, [] { return std::make_unique<C1VCurveLayout>(); }, true);
    RegisterLayout(
        PT_1V, PL_1V_SYMBOLS, [] { return std::make_unique<C1VSymbolsLayout>(); }, true);
    RegisterLayout(
        PT_1V, PL_1V_ACC_BARS, [] { return std::make_unique<C1VAccBarsLayout>(); }, false);
    // Registered for PL_ANY, yet the object carries its own code: the constructor sets m_nLayout
    // to PL_PWD.
    RegisterLayout(
        PT_PWD, PL_ANY, [] { return std::make_unique<CPwDLayout>(); }, false);
    RegisterLayout(
        PT_MNS, PL_ANY, [] { return std::make_unique<CMnSLayout>(); }, false);
    RegisterLayout(
        PT_BOX, PL_ANY, [] { return std::make_unique<CBoxLayout>(); }, false);
    RegisterLayout(
        PT_HIS, PL_ANY, [] { return std::make_unique<CHisLayout>(); }, false);
    RegisterLayout(
        PT_CND, PL_ANY, [] { return std::make_unique<CCNDLayout>(); }, true);
    RegisterLayout(
        PT_MAT, PL_MAT_MAP, [] { return std::make_unique<CMapLayout>(); }, false);
    RegisterLayout(
        PT_MAT, PL_MAT_CONTOUR, [] { return std::make_unique<CContourLayout>(); }, false);
    RegisterLayout(
        PT_MAT, PL_MAT_BARS, [] { return std::make_unique<C3DBarsLayout>(); }, false);
    RegisterLayout(
        PT_MAT, PL_MAT_LANDSCAPE, [] { return std::make_unique<CLandscapeLayout>(); }, false);
    RegisterLayout(
        PT_3V, PL_ANY, [] { return std::make_unique<C3VLayout>(); }, true);
}
