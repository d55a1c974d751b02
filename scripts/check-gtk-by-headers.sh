#!/usr/bin/env bash
# Fails when the program looks up a function of GTK or of the libraries under it (GLib, GObject,
# GDK, Pango, cairo, ATK) by name at run time: a signature typed by hand is unchecked. The files
# that call GTK include its headers (pkg-config gtk+-3.0) and call it directly.
set -u
root=${1:-.}
cd "$root" || exit 2
hits=$(grep -rnE 'dl(v)?sym[[:space:]]*\([^)]*"(gtk|gdk|g|pango|cairo|atk)_' src app platform plugins \
         --include='*.h' --include='*.hpp' --include='*.cpp' 2>/dev/null)
# A look-up whose name is given elsewhere (a helper taking the name) is found by the helper.
helpers=$(grep -rnE 'dl(v)?sym[[:space:]]*\([[:space:]]*RTLD_DEFAULT[[:space:]]*,[[:space:]]*[a-zA-Z_]+[[:space:]]*\)' \
         src app --include='*.h' --include='*.hpp' --include='*.cpp' 2>/dev/null)
if [ -n "$hits$helpers" ]; then
    echo "GTK and GLib are called through their headers, not looked up by name:"
    printf '%s\n' "$hits" "$helpers" | sed '/^$/d'
    exit 1
fi
echo "no GTK or GLib function looked up by name"
