/*
 * Builds the bytes of a BFF3 file from a File description: an 850-byte header, then one record per
 * sample of 152 bytes plus 4 for each axis point, numbers stored low byte first. Bytes starts from
 * an image of zeros and the small helpers overwrite it at fixed offsets; Write puts the result on
 * disk.
 */
#include "Bff3Fixture.h"

#include <cstring>
#include <fstream>

namespace bff3_test {

namespace {

void I16(std::string& b, std::size_t at, int16_t v)
{
    b[at] = static_cast<char>(v & 0xff);
    b[at + 1] = static_cast<char>((v >> 8) & 0xff);
}

void F32(std::string& b, std::size_t at, float v)
{
    uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    for (int k = 0; k < 4; ++k)
        b[at + static_cast<std::size_t>(k)] = static_cast<char>((u >> (8 * k)) & 0xff);
}

void Text(std::string& b, std::size_t at, const std::string& s, std::size_t bytes)
{
    // It replaces as many bytes as it inserts, so the image keeps its size and later offsets hold.
    // Shorter text is ended by the zeros already there; text that fills the field has no end mark.
    b.replace(at, std::min(s.size(), bytes), s.substr(0, bytes));
}

} // namespace

std::string Bytes(File f, int nSamples)
{
    for (int s = static_cast<int>(f.samples.size()); s < nSamples; ++s) {
        Sample x{"S" + std::to_string(s + 1), {}};
        for (int v = 0; v < f.ni + f.ns + f.nX; ++v)
            x.values.push_back(static_cast<float>(10 * s + v));
        f.samples.push_back(x);
    }
    const std::size_t rec = 152 + 4 * static_cast<std::size_t>(f.nX < 0 ? 0 : f.nX);
    std::string b(850 + rec * f.samples.size(), '\0');
    Text(b, 34, f.description, 50);
    I16(b, 84, f.firstX);
    I16(b, 86, f.lastX);
    I16(b, 88, f.stepX);
    I16(b, 90, f.nX);
    I16(b, 94, f.headerSamples >= 0 ? f.headerSamples : static_cast<int16_t>(f.samples.size()));
    b[486] = static_cast<char>(f.ni);
    // The count byte above may say 21, but only 20 names are written: 487 + 20 * 15 = 787 is where
    // the sensor count sits.
    for (std::size_t i = 0; i < f.ingredients.size() && i < 20; ++i)
        Text(b, 487 + 15 * i, f.ingredients[i], 15);
    b[787] = static_cast<char>(f.ns);
    for (std::size_t i = 0; i < f.sensors.size() && i < 4; ++i)
        Text(b, 788 + 15 * i, f.sensors[i], 15);
    for (std::size_t s = 0; s < f.samples.size(); ++s) {
        const std::size_t r = 850 + rec * s;
        Text(b, r + 4, f.samples[s].name, 50);
        const auto& v = f.samples[s].values;
        for (int i = 0; i < f.ni && i < 20; ++i)
            F32(b, r + 54 + 4 * static_cast<std::size_t>(i), v[static_cast<std::size_t>(i)]);
        // Sensor values are taken from index ni on, even if ni exceeds the 20 slots, so a given
        // sample needs ni + ns + nX values.
        for (int i = 0; i < f.ns && i < 4; ++i)
            F32(b, r + 134 + 4 * static_cast<std::size_t>(i), v[static_cast<std::size_t>(f.ni + i)]);
        for (int i = 0; i < f.nX; ++i)
            F32(b, r + 152 + 4 * static_cast<std::size_t>(i), v[static_cast<std::size_t>(f.ni + f.ns + i)]);
    }
    return b;
}

void Write(const std::string& path, const File& f, int nSamples)
{
    std::ofstream(path, std::ios::binary) << Bytes(f, nSamples);
}

} // namespace bff3_test
