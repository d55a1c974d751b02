/*
 * Keeps the registered components in a tab-separated text file and answers lookups from it.
 * Queries read the file afresh, and a change reads the records, edits the list and writes the
 * whole file again, so no record is cached between calls. Registering has the library described
 * through CallComponent first and writes only after path, hash, kind, class identifier and name
 * have passed their checks. The state shared between calls is the path override, guarded by its
 * mutex.
 */
#include "udplugin/ComponentRegistry.h"

#include "platform/File.h"
#include "platform/SafeSave.h"
#include "platform/plughost/Loader.h"
#include "udplugin/ComponentProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace udplugin {

namespace {

std::mutex g_lock;
std::string g_path;

// ReadAll matches these same words, so a change here must be made there too, or the records
// written are skipped on reading.
const char* KindText(ComponentKind k)
{
    return k == ComponentKind::Analysis3D ? "analysis3d" : "transformation";
}

// A file that cannot be opened gives an empty list, as the first getline fails.
std::vector<SComponentRecord> ReadAll()
{
    std::vector<SComponentRecord> out;
    std::ifstream in(ComponentsFilePath());
    std::string line;
    size_t nLines = 0;
    // Comment and blank lines count towards the limit too.
    while (std::getline(in, line) && ++nLines <= 10000) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string part;
        // An empty field between tabs is kept, but nothing is pushed for an empty one after the
        // last tab: a line ending in a tab after the path gives four fields and is skipped.
        while (std::getline(ss, part, '\t'))
            f.push_back(part);
        if (f.size() != 5)
            continue;
        SComponentRecord r;
        if (f[0] == "transformation")
            r.kind = ComponentKind::Transformation;
        else if (f[0] == "analysis3d")
            r.kind = ComponentKind::Analysis3D;
        else
            continue;
        // 64 is the length of a SHA-256 in hexadecimal, two digits for each of its 32 bytes.
        if (!ParseClassId(f[1], r.classId) || f[2].empty() || f[3].empty() || f[3][0] != '/' ||
            f[4].size() != 64)
            continue;
        r.name = f[2];
        r.path = f[3];
        r.sha256 = f[4];
        out.push_back(std::move(r));
    }
    return out;
}

// Nothing is escaped here: a tab or line break in a name or path would split the record, so
// RegisterComponent passes both through Printable first.
void WriteAll(const std::vector<SComponentRecord>& records)
{
    const std::filesystem::path file = ComponentsFilePath();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string text = "# Registered components: kind, class identifier, name, path, SHA-256\n";
    for (const auto& r : records)
        text += std::string(KindText(r.kind)) + "\t" + ClassIdText(r.classId) + "\t" + r.name + "\t" +
                r.path + "\t" + r.sha256 + "\n";
    // Kept as a link (as dotfile managers keep settings), the file the link names is written.
    plat::CSafeSave save(file.string(), false, plat::ELinkTarget::writeThrough);
    save.File().Write(text.data(), text.size());
    save.Commit();
}

bool Printable(const std::string& s)
{
    // The unsigned type matters: as signed values, UTF-8 bytes from 0x80 up would be negative and
    // count as control characters.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f)
            return false;
    return !s.empty();
}

} // namespace

std::string ComponentsFilePath()
{
    {
        std::lock_guard lock(g_lock);
        if (!g_path.empty())
            return g_path;
    }
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // A relative value is passed over like an unset one: with XDG_CONFIG_HOME=conf and
    // HOME=/home/u the result is /home/u/.config/veltrane/components.
    if (xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        base = "/tmp";
    return base + "/veltrane/components";
}

void SetComponentsFilePath(const std::string& path)
{
    std::lock_guard lock(g_lock);
    g_path = path;
}

std::vector<SComponentRecord> ListComponents(ComponentKind kind)
{
    std::vector<SComponentRecord> out;
    for (auto& r : ReadAll())
        if (r.kind == kind)
            out.push_back(std::move(r));
    return out;
}

std::optional<SComponentRecord> FindComponent(ComponentKind kind, const ComponentClassId& id)
{
    // The first match in file order wins should the file hold two lines for one identifier.
    for (auto& r : ReadAll())
        if (r.kind == kind && r.classId == id)
            return r;
    return std::nullopt;
}

SRegisterOutcome RegisterComponent(ComponentKind kind, const std::string& path)
{
    SRegisterOutcome o;
    if (!Printable(path)) {
        o.message = "The library's path holds control characters";
        return o;
    }
    if (plughost::LoadError e = plughost::CheckPath(path); e != plughost::LoadError::None) {
        o.message = plughost::LoadErrorText(e, path);
        return o;
    }
    // The bytes hashed here are the bytes the helper loads and tests.
    const std::string sha = plughost::FileSha256(path);
    if (sha.empty()) {
        o.message = plughost::LoadErrorText(plughost::LoadError::Missing, path);
        return o;
    }
    SRequest q;
    q.member = Member::Describe;
    q.kind = uint32_t(kind);
    SCallOutcome c = CallComponent(path, sha, q, nullptr);
    // Two levels of failure: the call itself may not complete, or it completes and the component
    // reports a negative status. Zero and positive statuses go on.
    if (!c.bDone) {
        o.message = c.message;
        return o;
    }
    if (c.reply.status < 0) {
        o.message = "The component could not be created (status " + std::to_string(c.reply.status) + ")";
        return o;
    }
    if (c.reply.kind != uint32_t(kind)) {
        o.message = kind == ComponentKind::Transformation
                        ? "The library's component is not a transformation"
                        : "The library's component is not a three-way analysis";
        return o;
    }
    SComponentRecord r;
    r.kind = kind;
    if (!ParseClassId(c.reply.classId, r.classId)) {
        o.message = "The library's component has no valid class identifier";
        return o;
    }
    // The limit is in bytes, so a name with multi-byte characters may hold fewer than 200 of them.
    if (!Printable(c.reply.name) || c.reply.name.size() > 200) {
        o.message = "The library's component has no valid name";
        return o;
    }
    r.name = c.reply.name;
    r.path = path;
    r.sha256 = sha;
    // Read after the helper call rather than before it, so that records written while the helper
    // ran are in the list.
    std::vector<SComponentRecord> all = ReadAll();
    // Both kind and identifier must match, so the same identifier under the other kind stays. A
    // component registered again moves to the end of the file.
    std::erase_if(all, [&](const SComponentRecord& x) { return x.kind == kind && x.classId == r.classId; });
    all.push_back(r);
    WriteAll(all);
    o.bRegistered = true;
    o.record = std::move(r);
    return o;
}

bool UnregisterComponent(ComponentKind kind, const ComponentClassId& id)
{
    std::vector<SComponentRecord> all = ReadAll();
    const size_t n = all.size();
    std::erase_if(all, [&](const SComponentRecord& x) { return x.kind == kind && x.classId == id; });
    // An unchanged size means nothing matched, and the file is left untouched.
    if (all.size() == n)
        return false;
    WriteAll(all);
    return true;
}

} // namespace udplugin
