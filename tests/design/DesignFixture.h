#pragma once
// Shared helpers of the design tests: design variables, the designs of the worked examples, a
// save-and-load round trip and a table of the rows as text.

#include "design/DesignClasses.h"
#include "design/FracFactDsg.h"
#include "design/ScreeningDsg.h"
#include "matrix/VarProps.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dsg_test {

/// A continuous two-level design variable with levels low, high and optionally the centre and the
/// two star values.
std::unique_ptr<CVarProps> TwoLevelVar(bool bCentre = true, bool bStars = false);
/// An N-level continuous design variable with the values 1..n.
std::unique_ptr<CVarProps> NLevelVar(int n);
/// A continuous response variable.
std::unique_ptr<CVarProps> ResponseVar();

/// nDesign two-level variables (A, B, ...) followed by nResponses responses (Y1, ...).
struct SVars {
    CVarPropsList props;
    std::vector<std::string> names;
};
SVars TwoLevelVars(int nDesign, int nResponses = 1, bool bCentre = true, bool bStars = false);

CRefPointList RefPoints(const std::vector<std::pair<std::string, int>>& points);

/// The text of the last internal-error report of the installed scripted hooks.
std::string LastReport();

/// Creates a design of the class over the variables; the request must be accepted.
template <class D, class... Extra>
std::unique_ptr<D> Make(SVars vars, int nCentre, CRefPointList refs, int nReps, const Extra&... extra)
{
    RegisterDesignClasses();
    auto d = std::make_unique<D>();
    d->Initialize();
    CVarProps dv;
    dv.Initialize();
    CSamProps ds;
    ds.Initialize();
    bool ok = false;
    try {
        ok = d->CreateFromScratch(vars.props, vars.names, dv, ds, nCentre, refs, nReps, extra...);
    } catch (const std::exception&) {
        ADD_FAILURE() << "creation failed: " << LastReport();
        throw;
    }
    EXPECT_TRUE(ok);
    return ok ? std::move(d) : nullptr;
}

/// Saves the design and loads the file into a fresh object of the class its code names.
std::unique_ptr<CBaseDesign> SaveAndLoad(CBaseDesign& d, const test::TempDir& dir,
                                         const std::string& name = "d.00D");
/// Loads a file into a fresh design object of the code stored in it.
std::unique_ptr<CBaseDesign> Load(const std::string& path, int32_t nCode);

/// One line per row: name, sample type, point, replicate, notation, design cells (level positions,
/// "m" for missing), tab-separated.
std::vector<std::string> Rows(const CBaseDesign& d);
/// The row names in order.
std::vector<std::string> RowNames(const CBaseDesign& d);
/// The notations of a point array's points.
std::vector<std::string> Notations(const CDsgPointArray& a);
/// Every replicate of every array of the design bound to the row whose sample properties name it.
::testing::AssertionResult EveryRowBound(CBaseDesign& d);
/// The file without the modified stamp.
std::string WithoutStamp(std::string bytes);

} // namespace dsg_test
