#pragma once
// The "Model Used" block of a prediction result's object information, the same for the two-way
// and the three-way prediction.

#include "base/CodeTexts.h"
#include "base/Codes.h"
#include "base/Format.h"
#include "results/Model.h"
#include "store/FIB.h"

#include <string>

/// Appends the model a prediction used (name, calibration and validation methods, centring, the
/// suggested and used numbers of components) between two rules, a blank line and whether the
/// Y reference is included.
inline void AddModelUsedInfo(CStringList& text, const CModel& m, bool bIncludeYRef)
{
    std::string sMethod, sValidation;
    RegressionMethod2Str(m.GetCalibrationMethod(), sMethod);
    ValidationMethod2Str(m.GetValidationMethod(), sValidation);
    text.push_back("Model Used:");
    text.push_back("-------------------------------- ");
    text.push_back(StrFormat("   Name:                             %s", m.GetName().c_str()));
    text.push_back(StrFormat("   Calibration Method:               %s", sMethod.c_str()));
    text.push_back(StrFormat("   Validation Method:                %s", sValidation.c_str()));
    text.push_back(m.GetCenteringMethod() == MC_MEAN ? "   Data is Centered" : "   Data is Not Centered");
    text.push_back(
        StrFormat("   Suggested Number of PCs:          %ld", static_cast<long>(m.GetSuggestedNumPCs())));
    text.push_back(
        StrFormat("   Number of PCs Used in Prediction: %ld", static_cast<long>(m.GetNumPCsUsed())));
    text.push_back("-------------------------------- ");
    text.push_back(" ");
    text.push_back(bIncludeYRef ? "Y-reference is Included" : "Y-reference is Not Included");
}
