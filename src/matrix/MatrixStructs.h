#pragma once
// Registration of this library's stored classes with the store's factory.

/// Registers 11 CMatrix, 13 CSamProps, 14 CVarProps, 15 CVarLevelCat, 16 CVarLevelCont and 27
/// CObjectWarnLimits, so that lists of them can be read from native files. Call once at start-up
/// (tests call it in their fixtures); calling it again does no harm.
void RegisterMatrixStructs();
