#!/usr/bin/env bash
# Fails when file code converts numbers through the C library's locale-dependent functions.
# Use std::to_chars / std::from_chars (or the program's own locale-free helpers) instead.
set -u
root=${1:-.}
cd "$root" || exit 2
dirs=()
for d in src/store src/impexp src/engine platform; do [ -d "$d" ] && dirs+=("$d"); done
[ ${#dirs[@]} -eq 0 ] && exit 0
pattern='\b(atof|atoi|atol|strtod|strtof|strtold|sscanf|fscanf|stod|stof)[[:space:]]*\(|printf[[:space:]]*\([^)]*%[-+ #0-9.]*[fegFEG]'
hits=$(grep -rnE "$pattern" "${dirs[@]}" --include='*.h' --include='*.cpp' 2>/dev/null | grep -v 'locale-free: ok')
if [ -n "$hits" ]; then
    echo "Locale-dependent number conversion in file code:"
    echo "$hits"
    exit 1
fi
echo "number conversions in file code are locale-free"
