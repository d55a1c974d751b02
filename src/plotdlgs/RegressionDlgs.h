#pragma once
// The plot dialogs of regression results without windows, one file each family: the shared
// Y-variable base (`RegressionBase.h`), Regression Overview (`RegOverviewDlg.h`), Regression
// Coefficients of two-way and three-way results (`RegCoefDlgs.h`), Predicted vs Measured and
// Regression and Prediction (`RegPredictedDlgs.h`), X-Y Relation Outliers and Sample Outliers
// (`RegOutlierDlgs.h`). Each fills its record's dialog choice.

#include "plotdlgs/RegCoefDlgs.h"
#include "plotdlgs/RegOutlierDlgs.h"
#include "plotdlgs/RegOverviewDlg.h"
#include "plotdlgs/RegPredictedDlgs.h"
#include "plotdlgs/RegressionBase.h"
