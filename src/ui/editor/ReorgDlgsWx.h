#pragma once
// Small forms for the requests of Reduce, Sort Samples and Shift Variables (editing/ReorgCommands.h):
// the sets by name, the choices and numbers of each request, and OK that stays open while the
// request's check refuses.

/// Installs the three forms as the requests' runners.
void InstallReorgDialogsWx();
