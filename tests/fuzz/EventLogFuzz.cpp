// Event-log companions: a log file read from memory; a log that loads is written again and must
// read back with the same events.

#include "FuzzSupport.h"

#include "datatable/DataEventLog.h"
#include "datatable/RawData.h"
#include "platform/File.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce({RegisterDataTableClasses});
    CDataEventLog log;
    try {
        plat::CMemFile f(std::string_view(reinterpret_cast<const char*>(data), size));
        log.Load(f, "in.00L");
    } catch (const plat::CException&) {
        return 0;
    }
    for (const auto& e : log.GetEvents()) {
        (void)e->GetUserName();
        (void)e->GetTime();
    }
    plat::CMemFile out;
    CDataEventLog back;
    try {
        log.Save(out, 0);
    } catch (const plat::CException&) {
        return 0; // an event that cannot be written is refused, not written damaged
    }
    try {
        out.Seek(0, plat::CFile::begin);
        back.Load(out, "out.00L");
    } catch (const plat::CException&) {
        fuzz::Finding("a log the program wrote does not read back");
    }
    if (back.GetNumEvents() != log.GetNumEvents())
        fuzz::Finding("a log read back holds another number of events");
    return 0;
}
