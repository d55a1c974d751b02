// Archive reads: the first byte chooses what the rest is read as: 0 two sets in their archive
// form (a set that loads is written again and must read back the same), 1 an object
// pointer of any registered class, 2 a run of strings and counts.

#include "FuzzSupport.h"

#include "datatable/RawData.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/Object.h"
#include "sets/Set.h"

#include <memory>
#include <string_view>

namespace {

void SetsRoundTrip(plat::CFile& f)
{
    CSet a, b;
    {
        plat::CArchive ar(&f, plat::CArchive::load);
        a.Serialize(ar);
        b.Serialize(ar);
    }
    plat::CMemFile out;
    {
        plat::CArchive ar(&out, plat::CArchive::store);
        a.Serialize(ar);
        b.Serialize(ar);
        ar.Close();
    }
    out.SeekToBegin();
    CSet a2, b2;
    try {
        plat::CArchive ar(&out, plat::CArchive::load);
        a2.Serialize(ar);
        b2.Serialize(ar);
    } catch (const plat::CException&) {
        fuzz::Finding("a set the program wrote does not read back");
    }
    if (a2.GetIntervalString() != a.GetIntervalString() || a2.GetSetName() != a.GetSetName() || !(a2 == a) ||
        b2.GetIntervalString() != b.GetIntervalString() || b2.GetSetType() != b.GetSetType())
        fuzz::Finding("a set read back differs from the one written");
}

void Objects(plat::CFile& f)
{
    // One object: what it refers to inside belongs to it.
    plat::CArchive ar(&f, plat::CArchive::load);
    std::unique_ptr<plat::CObject> p(ar.ReadObject());
}

void Primitives(plat::CFile& f)
{
    plat::CArchive ar(&f, plat::CArchive::load);
    for (int i = 0; i < 256 && ar.BytesLeft() > 0; ++i) {
        (void)ar.ReadString();
        (void)ar.ReadCount(4);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce({RegisterDataTableClasses});
    if (size == 0)
        return 0;
    plat::CMemFile f(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    try {
        switch (data[0] % 3) {
        case 0:
            SetsRoundTrip(f);
            break;
        case 1:
            Objects(f);
            break;
        default:
            Primitives(f);
            break;
        }
    } catch (const plat::CException&) {
    }
    return 0;
}
