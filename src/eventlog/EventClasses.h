#pragma once
// Registration of every data event class. Events are created only by name when a log file is
// read, so nothing else may refer to a class: the program and the tests call this once before
// reading a log.

/// Makes sure that all 66 event classes of the catalogue are linked and registered. Check
/// "RegisterDataEventClasses-1" (a catalogue class is not registered).
void RegisterDataEventClasses();
