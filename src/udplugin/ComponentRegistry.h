#pragma once
// The components the user registered, one line each in `$XDG_CONFIG_HOME/veltrane/components`
// (else `~/.config/veltrane/components`): kind, class identifier, name, absolute path and the
// SHA-256 of the library as it was registered. Only these are ever loaded; a log names a class
// identifier, which is looked up here.

#include "eventlog/UserDefTransform.h"

#include <optional>
#include <string>
#include <vector>

namespace udplugin {

enum class ComponentKind : uint32_t { Transformation = 1, Analysis3D = 2 };

struct SComponentRecord {
    ComponentKind kind = ComponentKind::Transformation;
    ComponentClassId classId{};
    std::string name;
    std::string path;
    std::string sha256;
};

/// The registration file's path.
std::string ComponentsFilePath();
/// Points the registration file elsewhere (tests); empty for the default.
void SetComponentsFilePath(const std::string& path);

/// The records of one kind, in the file's order; lines that cannot be read are skipped.
std::vector<SComponentRecord> ListComponents(ComponentKind kind);
std::optional<SComponentRecord> FindComponent(ComponentKind kind, const ComponentClassId& id);

struct SRegisterOutcome {
    bool bRegistered = false;
    std::string message; // the refusal, for the user
    SComponentRecord record;
};

/// Loads the library at `path` in a helper, makes its component once and, when that works,
/// writes its record (replacing one of the same class identifier). Refuses relative paths,
/// unsafe files and a component of another kind than `kind`.
SRegisterOutcome RegisterComponent(ComponentKind kind, const std::string& path);
/// Removes the record of a class identifier; false when there was none.
bool UnregisterComponent(ComponentKind kind, const ComponentClassId& id);

} // namespace udplugin
