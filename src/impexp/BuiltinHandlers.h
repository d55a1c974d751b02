#pragma once
// Factories of the handlers this library provides, for the handler tables.

#include "impexp/ImpExpHandler.h"

#include <memory>

/// Delimited text ("Ascii").
std::unique_ptr<CImpExpHandler> NewAsciiHandler();
/// BIFF worksheet streams ("Excel (BIFF)").
std::unique_ptr<CImpExpHandler> NewBiffHandler();
/// The XlTable clipboard format.
std::unique_ptr<CImpExpHandler> NewXlTableHandler();
/// The editor's own clipboard format ("Kest Data Editor").
std::unique_ptr<CImpExpHandler> NewEditorHandler();
