#pragma once
// Results for the table plot tests: the plot-selection fixtures (prediction, classification,
// regression, three-way), a prediction with reference values, a statistics result of the
// USArrests data, and a document data holding a result and the builder's choices.

#include "../plotselect/SelFixture.h"
#include "plotting/DocData.h"
#include "results/ResData.h"
#include "support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace table_test {

/// A prediction of samples 16-20 with a PLS1 model of nPCs components; with references, the
/// samples' Y values go in as the reference.
std::unique_ptr<CResData> MakePrediction(test::TempDir& dir, int32_t nPCs, bool bReference);
/// Descriptive statistics of the USArrests data (50 states, Murder, Assault, UrbanPop, Rape).
std::unique_ptr<CResData> MakeUsArrestsStats();
/// A numeric CSV file of the test data folder (rows of comma-separated numbers).
std::vector<std::vector<double>> ReadCsv(const std::string& sPath);

/// Document data over a result with the response, the component and the significance level.
struct SDoc {
    explicit SDoc(CResData* pResult, int32_t nYVar = 1, int32_t nPC = 1, int32_t nSigLevel = 4);
    CDocData doc;
};

} // namespace table_test
