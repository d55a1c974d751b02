/*
 * Runs spectrum imports without a dialog, turns the resulting tables into short strings that tests
 * can compare, and builds binary fixtures byte by byte. An import passes its files and options to
 * the handler through a chooser and hands the finished table to the caller. The text readers walk
 * variables and samples from 1. The Put functions share one growing buffer and may be called in
 * any order.
 */
#include "SpectrumSupport.h"

#include "ImpExpSupport.h"

#include "base/MissingValue.h"
#include "impexp/TableImportTarget.h"
#include "sets/Set.h"

#include <cstdio>
#include <cstring>

namespace spec_test {

Imported Import(CSpectrumImpExpHandler& h, const std::vector<std::string>& files,
                const std::vector<std::string>& options)
{
    CDirectSpectrumChooser chooser;
    for (const auto& f : files)
        chooser.SetOption("file=" + f);
    for (const auto& o : options)
        chooser.SetOption(o);
    // The handler outlives this local chooser, so the pointer is cleared again before returning.
    h.SetChooser(&chooser);
    CTableImportTarget target;
    Imported r;
    r.code = h.DoImportFile("", &target);
    h.SetChooser(nullptr);
    if (r.code == 0)
        r.t = target.TakeTable();
    return r;
}

std::string Row(const CRawData& t, int s)
{
    std::string out;
    for (int v = 1; v <= t.GetNumVar(); ++v) {
        float f = ie_test::Value(t, v, s);
        char b[32];
        // The missing value is itself a float, so it has to be caught before %g prints it as a
        // number; 1, missing, 2.5 gives "1 m 2.5".
        if (IsMiss(f))
            std::snprintf(b, sizeof b, "m");
        else
            std::snprintf(b, sizeof b, "%g", double(f));
        out += (v > 1 ? " " : "") + std::string(b);
    }
    return out;
}

std::string VarNames(const CRawData& t, int v1, int v2)
{
    std::string out;
    for (int v = v1; v <= v2; ++v)
        out += (v > v1 ? " " : "") + ie_test::VarName(t, v);
    return out;
}

std::string SamNames(const CRawData& t)
{
    std::string out;
    for (int s = 1; s <= t.GetNumSam(); ++s)
        out += (s > 1 ? "|" : "") + ie_test::SamName(t, s);
    return out;
}

std::string Sets(const CRawData& t, bool bVars)
{
    std::string out;
    for (const auto& s : bVars ? t.GetVarSets() : t.GetSamSets()) {
        // Only type 1 sets of variables and type 21 sets of samples are listed.
        if (s->GetSetType() != (bVars ? 1 : 21))
            continue;
        if (!out.empty())
            out += "; ";
        std::vector<int32_t> m;
        SETPOS pos = s->GetHeadPosition();
        // Member numbers start at 1, which leaves 0 to end the walk.
        for (int32_t x = s->GetNext(pos); x != 0; x = s->GetNext(pos))
            m.push_back(x);
        out += s->GetSetName() + ":";
        // Only the first and last members are shown, so 2, 3, 7 reads "2-7" and gaps stay
        // invisible; an empty set ends at the colon.
        if (!m.empty())
            out += std::to_string(m.front()) + "-" + std::to_string(m.back());
    }
    return out;
}

// Grows the buffer with zero bytes and never shrinks it: PutI16 at offset 4 of an empty string
// leaves six bytes, the first four zero.
static void Ensure(std::string& s, size_t n)
{
    if (s.size() < n)
        s.resize(n, '\0');
}
void PutU8(std::string& s, size_t off, uint8_t v)
{
    Ensure(s, off + 1);
    s[off] = char(v);
}
void PutI16(std::string& s, size_t off, int16_t v)
{
    Ensure(s, off + 2);
    // Copying bytes lets a field start at an unaligned offset.
    std::memcpy(&s[off], &v, 2);
}
void PutI32(std::string& s, size_t off, int32_t v)
{
    Ensure(s, off + 4);
    std::memcpy(&s[off], &v, 4);
}
void PutF32(std::string& s, size_t off, float v)
{
    Ensure(s, off + 4);
    std::memcpy(&s[off], &v, 4);
}
void PutF64(std::string& s, size_t off, double v)
{
    Ensure(s, off + 8);
    std::memcpy(&s[off], &v, 8);
}
// Writes no terminator, and bytes already behind the text stay as they were.
void PutText(std::string& s, size_t off, const std::string& text)
{
    Ensure(s, off + text.size());
    std::memcpy(&s[off], text.data(), text.size());
}

} // namespace spec_test
