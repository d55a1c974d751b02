// Set texts as the user types them and as files carry them: two texts separated by '|', each
// checked, parsed and written back; what is written parses to the same set, and the set algebra
// agrees with itself.

#include "FuzzSupport.h"

#include "sets/Set.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce();
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const size_t bar = all.find('|');
    const std::string_view ta = all.substr(0, bar);
    const std::string_view tb = bar == std::string_view::npos ? std::string_view() : all.substr(bar + 1);
    try {
        int32_t pos = -1;
        const bool bValidA = CSet::IsValid(ta, &pos);
        const bool bValidB = CSet::IsValid(tb, &pos);
        // A typed text reaches the constructor only when valid; a file's text goes through the
        // stored-text reading, which refuses what is no stored interval text.
        auto parse = [](std::string_view t, bool bValid) {
            CSet s;
            if (bValid)
                s = CSet(t);
            else
                (void)s.SetStoredInterval(t);
            return s;
        };
        CSet a = parse(ta, bValidA);
        CSet b = parse(tb, bValidB);
        const std::string sa = a.GetIntervalString();
        CSet back;
        fuzz::Check(back.SetStoredInterval(sa) && back.GetIntervalString() == sa,
                    "a written set text does not read back");
        fuzz::Check(!bValidA || CSet::IsValid(sa), "a valid text is written as an invalid one");
        (void)a.GetIntervalString(40);

        const CSet u = a + b;
        const CSet d = a - b;
        const CSet i = CSet::Intersection(a, b);
        fuzz::Check(a.IsSubSetOf(u) && b.IsSubSetOf(u), "the union misses members");
        fuzz::Check(i.IsSubSetOf(a) && i.IsSubSetOf(b), "the intersection has members of one side only");
        fuzz::Check(d.IsSubSetOf(a), "the difference has members outside the left set");
        fuzz::Check(int64_t(d.GetSize()) + i.GetSize() == a.GetSize(),
                    "difference and intersection do not split the set");
        fuzz::Check(int64_t(u.GetSize()) == int64_t(a.GetSize()) + b.GetSize() - i.GetSize(),
                    "the union has the wrong size");
        CSet e = a;
        e -= b;
        fuzz::Check(e == d, "-= and - differ");
    } catch (const plat::CException&) {
    }
    return 0;
}
