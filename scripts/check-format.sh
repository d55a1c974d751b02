#!/usr/bin/env bash
# Fails when a C++ source differs from what clang-format makes of it. `make format` fixes it.
set -u
root=${1:-.}
cd "$root" || exit 2
command -v clang-format >/dev/null || { echo "clang-format not installed"; exit 1; }
mapfile -t files < <(find app platform src plugins tests bench tools -type f \( -name '*.h' -o -name '*.cpp' \) \
                      -not -path '*/data/*' 2>/dev/null | sort)
[ ${#files[@]} -eq 0 ] && exit 0
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/veltrane-format.$$; then
    grep -E '^[^ ].*: (error|warning)' /tmp/veltrane-format.$$ | cut -d: -f1 | sort -u | head -50
    echo "These files need 'make format'."
    rm -f /tmp/veltrane-format.$$
    exit 1
fi
rm -f /tmp/veltrane-format.$$
echo "${#files[@]} files formatted"
