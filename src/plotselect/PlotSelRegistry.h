#pragma once
// The plot-selection records of the families built here, registered with the result viewer's
// record table, and the typed look-up of a viewer's record.

#include "plotselect/SelBiPlots.h"
#include "plotselect/SelComponents.h"
#include "plotselect/SelOverviews.h"
#include "plotselect/SelPrediction.h"
#include "plotselect/SelRegression.h"
#include "plotselect/SelResiduals.h"
#include "plotselect/SelVariance.h"
#include "viewer/PlotDispatch.h"
#include "viewer/PreViewerDoc.h"

/// Registers one record class per family; calling it again does no harm. The three-way variance
/// pages use the variance record (ErrorMeasures); the regression-outlier family is not
/// registered here.
void RegisterPlotSelRecords();

/// The viewer's record of a family as its class, or null.
template <class T>
T* GetSelRecordAs(const CPreViewerDoc& doc, ESelRecord eRecord)
{
    return dynamic_cast<T*>(doc.GetSelRecord(eRecord));
}
