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
/// MVACDF files ("MVACDF 2.0").
std::unique_ptr<CImpExpHandler> NewMvaCdfHandler();
/// MAT-files ("Matlab 4.0/5.0").
std::unique_ptr<CImpExpHandler> NewMatlabHandler();
