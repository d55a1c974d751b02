/*
 * Collects the numbers, from 1, of the samples whose test sample code is -1, skipping samples
 * without a record.
 */
#include "editing/MSCCommand.h"

#include "datatable/RawData.h"
#include "matrix/SamProps.h"

CSet CollectTestSamples(const CRawData& table)
{
    CSet s;
    s.SetSetType(SET_ANYSAMS);
    for (int32_t i = 1; i <= table.GetNumSam(); ++i)
        if (const CSamProps* p = table.GetSamProps(i); p && p->GetTestSampleCode() == -1)
            s.Add(i);
    return s;
}
