#pragma once
// The exchange formats' option dialogs put in place of the handlers' built-in choosers; called
// once at start-up.

void InstallFormatDialogs();
/// Puts the built-in choosers back (tests).
void RemoveFormatDialogs();
