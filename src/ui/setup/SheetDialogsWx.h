#pragma once
// The dialogs the set-up sheets open, installed as the sheets' hooks: the selection lists of
// "&Select...", the weights, interaction and square effects, cross-validation and test-set
// set-ups, uncertainty-test components, warning limits and frozen calibration samples.

void InstallSheetDialogsWx();
