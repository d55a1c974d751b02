#!/usr/bin/env python3
"""Reads a viewer colour-scheme file (VSCHEMES.COL) with the struct module alone and prints what
it holds, so that the program's writer is checked by a reader that shares no code with it.

Layout: class record (0xFFFF, schema, name length, "CFileInfo"), the type as a length-prefixed
string, the version (4 bytes); class record of "CViewerColorSchemes"; a 2-byte count; each scheme
as a class reference (the full record of "CColorScheme" the first time, the tag 0x8003 after),
43 colours of 4 bytes, the name as a string and the built-in flag (4 bytes). Little-endian."""

import struct
import sys


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.pos + size > len(self.data):
            raise ValueError("short file at %d" % self.pos)
        values = struct.unpack_from(fmt, self.data, self.pos)
        self.pos += size
        return values if len(values) > 1 else values[0]

    def string(self):
        n = self.take("<B")
        if n == 0xFF:
            n = self.take("<H")
            if n == 0xFFFF:
                n = self.take("<I")
        raw = self.data[self.pos:self.pos + n]
        if len(raw) != n:
            raise ValueError("short string")
        self.pos += n
        return raw.decode("cp1252")

    def new_class(self, name):
        tag, schema, length = self.take("<HHH")
        if tag != 0xFFFF or schema != 1:
            raise ValueError("bad class record %x %d" % (tag, schema))
        got = self.data[self.pos:self.pos + length].decode("ascii")
        self.pos += length
        if got != name:
            raise ValueError("class %s, expected %s" % (got, name))


def main(path):
    with open(path, "rb") as f:
        r = Reader(f.read())
    r.new_class("CFileInfo")
    kind = r.string()
    version = r.take("<i")
    r.new_class("CViewerColorSchemes")
    count = r.take("<H")
    print("type %s version %d count %d" % (kind, version, count))
    for i in range(count):
        if i == 0:
            r.new_class("CColorScheme")
            ref = "new-class"
        else:
            tag = r.take("<H")
            if tag != 0x8003:
                raise ValueError("tag %x" % tag)
            ref = "0x8003"
        colours = r.take("<43I")
        name = r.string()
        builtin = r.take("<i")
        print("scheme %s %s builtin %d slot0 %08x slot42 %08x" % (ref, name, builtin, colours[0], colours[42]))
    if r.pos != len(r.data):
        raise ValueError("%d bytes left" % (len(r.data) - r.pos))
    print("end")


if __name__ == "__main__":
    main(sys.argv[1])
