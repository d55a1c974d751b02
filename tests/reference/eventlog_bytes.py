#!/usr/bin/env python3
"""Writes, with nothing but struct, the bytes of a data event log file holding an insertion of
2 variables before variable 5, a Savitzky-Golay derivative (TYPE 1, NL 2, NR 2, ORDER 2) on named
scopes and an insertion of 1 variable before variable 9, by user "Ann Smith" (AS) at fixed times.
Run from the repository root; writes tests/eventlog/reference/data/log_reference.bin."""
import struct

USER, INITIALS = "Ann Smith", "AS"
T0 = 1709820300  # 2024-03-07 14:05:00 UTC

out = bytearray()
numbers = {}      # class name -> number
counter = [1]     # one counter for classes and objects


def word(v):
    out.extend(struct.pack("<H", v))


def long(v):
    out.extend(struct.pack("<i", v))


def string(s):
    b = s.encode("cp1252")
    assert len(b) < 255
    out.append(len(b))
    out.extend(b)


def cls(name):
    """Class record: new (0xFFFF, schema 1, name) or by number (0x8000 | number)."""
    if name in numbers:
        word(0x8000 | numbers[name])
        return
    word(0xFFFF)
    word(1)
    word(len(name))
    out.extend(name.encode("ascii"))
    numbers[name] = counter[0]
    counter[0] += 1


def new_object(class_name):
    cls(class_name)
    counter[0] += 1  # the object takes its number after its class record


def base_part(t):
    cls("CUser")
    string(USER)
    string(INITIALS)
    string("")
    cls("CChunkable")
    long(t)


def a_set(name, set_type, members):
    cls("CSet")
    string(name)
    long(set_type)
    long(0)          # spectra flag
    string(members)  # interval text
    cls("CVarInteractions")
    word(0)          # no interaction terms
    cls("CChunkable")


def insertion(right_no, num, t):
    new_object("CDataEditInsVarEvent")
    long(right_no)
    long(num)
    cls("CDataEditEvent")
    cls("CDataEvent")
    base_part(t)


# header object and the log
cls("CFileInfo")
string("Data Event Log")
long(4)
cls("CDataEventLog")
word(3)

insertion(5, 2, T0)

new_object("CDataTransDerivSGoEvent")
for v in (1, 2, 2, 2):  # TYPE, NL, NR, ORDER
    long(v)
cls("CDataTransEvent")
a_set("Spectra", 0, "1-10,15")
a_set("Calibration", 0, "1-5")
cls("CDataEvent")
base_part(T0 + 60)

insertion(9, 1, T0 + 120)

with open("tests/eventlog/reference/data/log_reference.bin", "wb") as f:
    f.write(out)
