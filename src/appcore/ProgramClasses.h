#pragma once
// The classes the program reads from files by file type code, registered once at start-up.

/// Registers every result class that has a file type (calibration, prediction and
/// classification, multiple linear regression and statistics, scatter-correction and
/// curve-resolution results), the tables' event classes and the calculators' texts.
void RegisterProgramClasses();
