#pragma once
// Small forms for the requests of Duplicate As 3-D Data Table and Convert Vector to Data Table
// (editing/DuplicateCommands.h): the sets by name, the choices and numbers of each request, and OK
// that stays open while the request's check refuses.

/// Installs the two forms as the requests' runners.
void InstallReorgDialogsWx();
