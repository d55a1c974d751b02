#pragma once
// Results made by the calculators for the plot-selection tests.

#include "../viewer/ViewerFixture.h"
#include "results/ResData.h"
#include "support/TempDir.h"

#include <memory>
#include <string>

class CPreViewerDoc;

namespace psel_test {

/// A mean-centred PCA of nPCs components of 30 samples by 12 variables.
std::unique_ptr<CResData> MakePca(int32_t nPCs);
/// A PLS1 (one Y) or PLS2 (two Y) of 3 components on 20 samples and 6 X variables; weighted
/// scales every variable by its standard deviation.
std::unique_ptr<CResData> MakePls(int32_t nY, bool bWeighted);
/// A PLS2 of nPCs components on the same 20 samples and 6 X variables with nY responses made from
/// them (more responses than components when nY > nPCs), validated by leverage correction.
std::unique_ptr<CResData> MakeWidePls2(int32_t nY, int32_t nPCs);
/// A PCR of the same data (one Y, 3 components).
std::unique_ptr<CResData> MakePcr();
/// A multiple linear regression of the same data (one Y).
std::unique_ptr<CResData> MakeMlr();
/// A response "batch" of its own values before the response y: none, used, or kept out.
enum class ERsBatch { None, Used, KeptOut };
/// A response surface of a central composite design in two variables (13 samples, the response y
/// after the batch response asked for): with the cross and square terms, or linear.
std::unique_ptr<CResData> MakeResponseSurface(bool bQuadratic, ERsBatch batch = ERsBatch::None);
/// Expects the response surface overview of `doc` on response nY named sY: its record, the
/// document's choice and the table and residual panes (3 and 4); `sWhat` names the case.
void ExpectOverviewOfResponse(CPreViewerDoc& doc, int32_t nY, const std::string& sY,
                              const std::string& sWhat);
/// A prediction of 5 new samples with a PLS1 model of 2 components saved in `dir`.
std::unique_ptr<CResData> MakePrediction(test::TempDir& dir);
/// A classification of the oliveoil samples by nModels PCA class models saved in `dir`.
std::unique_ptr<CResData> MakeClassification(test::TempDir& dir, int32_t nModels);
/// A three-way PLS of 3 components on 12 samples with nPri primary and nSec secondary X variables
/// and nY responses.
std::unique_ptr<CResData> Make3DPls(int32_t nPri, int32_t nSec, int32_t nY);
/// A three-way prediction (2 components, reference Y included) of the 10 x 6 table with its own
/// three-way PLS model saved in `dir`.
std::unique_ptr<CResData> Make3DPrediction(test::TempDir& dir);
/// A curve resolution of 6 components (a scripted library), suggesting 3.
std::unique_ptr<CResData> MakeMcr();

} // namespace psel_test
