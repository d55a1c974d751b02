#pragma once
// What Modify > Transform > MSC/EMSC reads of the table before its dialog (editdlgs/MSCDlg.h)
// opens: the samples coded as test samples.

#include "sets/Set.h"

class CRawData;

/// The numbers of the rows whose sample properties carry the test-sample code -1, ascending.
CSet CollectTestSamples(const CRawData& table);
