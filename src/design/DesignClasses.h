#pragma once
// The design class of every design file type code that has one.

#include "design/BaseDesign.h"

#include <memory>

/// A new, not yet initialised design object of the code's class; null for a code without one
/// (1003 and the codes of designs not built here).
std::unique_ptr<CBaseDesign> NewDesignObject(int32_t nFileTypeCode);

/// Registers the design classes with the store (after the table classes, which it registers too),
/// so that loading a design file makes its design object. Calling it again does no harm.
void RegisterDesignClasses();
