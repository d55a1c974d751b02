#!/usr/bin/env bash
# Fails when a core folder (anything but src/ui, a plug-in's ui/ folder, app and the GUI tests)
# includes wxWidgets.
set -u
root=${1:-.}
cd "$root" || exit 2
hits=$(grep -rnE '#[[:space:]]*include[[:space:]]*[<"]wx/' platform src plugins \
         --include='*.h' --include='*.hpp' --include='*.cpp' 2>/dev/null | grep -v '^src/ui/' | grep -v '^plugins/[^/]*/ui/')
if [ -n "$hits" ]; then
    echo "Core code must not include wxWidgets:"
    echo "$hits"
    exit 1
fi
echo "no wxWidgets include in core folders"
