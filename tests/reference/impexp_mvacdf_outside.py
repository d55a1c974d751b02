#!/usr/bin/python3
"""MVACDF files as other programs write them, made by the netCDF4 module (Debian python3-netcdf4),
with a few netCDF layouts of scipy.io (Debian python3-scipy), and damaged copies of one of them.

Writes into tests/impexp/data:

1. mvacdf_outside_*.cdf: MVACDF files of 3 observations x 4 data points (the short one 2 rows per
   observation) whose "observation" values were not all written: netCDF fills them.
   - fill_double: NETCDF3_CLASSIC, f8, the default fill; "missing_value" "-100000".
   - fill_float: NETCDF3_64BIT_OFFSET, f4 with _FillValue -1 and a value that is the default fill.
   - fill_short: NETCDF3_CLASSIC, i2, 2 rows per observation, the default fill.
   - fill_byte: NETCDF3_64BIT_DATA, i1, the default fill (-127, 129 read unsigned).
   - nofill_byte: NETCDF4, i1 with filling switched off: nothing is fill, -127 is a value.
   - missing_number: NETCDF3_CLASSIC, f8, the global "missing_value" the number -9999.
   - missing_numbers: NETCDF3_CLASSIC, i2, the global "missing_value" the numbers -999 and 7 (i4)
     and the variable's own "missing_value" -5.
   mvacdf_outside_expected.txt holds, per file, the table an import gives as netCDF4 reads it
   ("== file unwritten n", then the headers, then one line per row: name and values, "m" for
   missing): values masked by netCDF4's automatic masking (its _FillValue, netCDF's default fill,
   its own missing_value) and those equal to the global "missing_value" (the MVACDF marker: the
   number it names, in the variable's type; -100000 when it is a text other than "nan") are
   missing; bytes are read unsigned; n counts the values netCDF4 masks as fill.
2. netcdf_layouts/*.nc: legitimate netCDF classic layouts that are no MVACDF files: a single
   record variable of bytes, shorts or characters (records not padded, vsize padded), with
   filling off, a file without records, fixed variables of odd sizes in the 64-bit offset and
   64-bit data formats; scipy_single_record.nc and scipy_no_records.nc by scipy.io.netcdf_file,
   which stores the vsize of a single record variable unpadded and that of a record variable of a
   file without records as 0.
3. mvacdf_damaged_*.cdf: copies of mvacdf_outside_fill_double.cdf whose header was changed:
   - points: the length of "number_data_points" 4 -> 3;
   - type: the type of "observation" NC_DOUBLE -> NC_FLOAT;
   - vsize: the vsize of "observation" 32 -> 40;
   - begin: the begin of "observation" 8 bytes earlier (into "name_of_measurement");
   - records: the record count 3 -> 2 (the file holds one record more);
   - tail: 8 zero bytes appended;
   - no_format: written as fill_double but without "raw_data_mva_format".
Run from the repository root: /usr/bin/python3 tests/reference/impexp_mvacdf_outside.py
"""
import os
import struct

import netCDF4
import numpy as np
from scipy.io import netcdf_file

DATA = os.path.join(os.path.dirname(__file__), "..", "impexp", "data")
SLEN = 16


def text_rows(texts, width):
    out = np.zeros((len(texts), width), dtype="S1")
    for i, s in enumerate(texts):
        b = s.encode("utf-8")
        out[i, : len(b)] = [b[k : k + 1] for k in range(len(b))]
    return out


def mvacdf(name, fmt, dtype, rows, written, global_missing="-100000", nrows=1, var_attrs=None,
           fill=None, format_attr=True):
    """An MVACDF file; rows[k] holds observation k's values [point][row]; written[k] is a list of
    (point, row) whose values are written, or "all"."""
    path = os.path.join(DATA, name)
    nobs, npts = len(rows), len(rows[0])
    with netCDF4.Dataset(path, "w", format=fmt) as ds:
        ds.createDimension("sequence_no", None)
        ds.createDimension("number_data_points", npts)
        ds.createDimension("number_time_data", 7)
        ds.createDimension("string_len", SLEN)
        dims = ("sequence_no", "number_data_points")
        if nrows > 1:
            ds.createDimension("number_rows_per_data_point", nrows)
            dims += ("number_rows_per_data_point",)
        ds.createVariable("sequence_no", "i4", ("sequence_no",))
        ds.createVariable("time_of_measurement", "i4", ("sequence_no", "number_time_data"))
        ds.createVariable("dectime_of_measurement", "f8", ("sequence_no",))
        ds.createVariable("name_of_measurement", "S1", ("sequence_no", "string_len"))
        kw = {} if fill is None else {"fill_value": fill}
        obs = ds.createVariable("observation", dtype, dims, **kw)
        for k, v in (var_attrs or {}).items():
            obs.setncattr(k, v)
        ds.createVariable("column_headers", "S1", ("number_data_points", "string_len"))
        ds["column_headers"][:] = text_rows(["P%d" % (c + 1) for c in range(npts)], SLEN)
        ds["sequence_no"][:] = np.arange(1, nobs + 1)
        ds["time_of_measurement"][:] = np.tile([2024, 5, 6, 7, 8, 9, 0], (nobs, 1))
        ds["dectime_of_measurement"][:] = np.zeros(nobs)
        ds["name_of_measurement"][:] = text_rows(["obs%d" % (k + 1) for k in range(nobs)], SLEN)
        for k in range(nobs):
            a = np.array(rows[k], dtype=dtype).reshape(npts, nrows)
            if written[k] == "all":
                obs[k] = a if nrows > 1 else a[:, 0]
            else:
                for c, r in written[k]:
                    if nrows > 1:
                        obs[k, c, r] = a[c, r]
                    else:
                        obs[k, c] = a[c, 0]
        ds.mva_template_revision = "2.0-5"
        if format_attr:
            ds.raw_data_mva_format = {"f8": "double", "f4": "float", "i2": "short", "i1": "byte"}[dtype]
        ds.missing_value = global_missing
        ds.dectime_unit = "h"
        ds.data_set_origin = "netCDF4"
    return path


def expected(name):
    """The table an import gives, as netCDF4 reads the file."""
    path = os.path.join(DATA, name)
    with netCDF4.Dataset(path) as ds:
        v = ds["observation"]
        masked = v[:]  # netCDF4's automatic masking
        v.set_auto_mask(False)
        raw = np.asarray(v[:])
        mask = np.ma.getmaskarray(masked).copy()
        declared = np.zeros(raw.shape, bool)
        if "missing_value" in v.ncattrs():  # netCDF4 masks these too, as declared missing
            declared |= np.isin(raw, np.atleast_1d(v.missing_value).astype(raw.dtype))
        g = ds.getncattr("missing_value")
        if isinstance(g, str):
            if g.lower() == "nan":
                declared |= np.isnan(raw) if raw.dtype.kind == "f" else False
            else:
                declared |= raw == np.array(-100000.0).astype(raw.dtype)
        else:
            declared |= np.isin(raw, np.atleast_1d(g).astype(raw.dtype))
        unwritten = int((mask & ~declared).sum())
        mask |= declared
        if raw.dtype == np.int8:
            raw = raw.view(np.uint8)
        if raw.ndim == 2:
            raw, mask = raw[:, :, None], mask[:, :, None]
        headers = netCDF4.chartostring(np.asarray(ds["column_headers"][:]))
        names = netCDF4.chartostring(np.asarray(ds["name_of_measurement"][:]))
    lines = ["== %s unwritten %d" % (name, unwritten), "," + ",".join(str(h) for h in headers)]
    for k in range(raw.shape[0]):
        for r in range(raw.shape[2]):
            cells = ["m" if mask[k, c, r] else "%.17g" % raw[k, c, r] for c in range(raw.shape[1])]
            lines.append(str(names[k]) + "," + ",".join(cells))
    return lines


def outside_files():
    files = []
    mvacdf("mvacdf_outside_fill_double.cdf", "NETCDF3_CLASSIC", "f8",
           [[1.5, -100000, 3, 4], [5, 6, 7, 8], [9, 10, 11, 12]], ["all", [(0, 0), (2, 0)], []])
    files.append("mvacdf_outside_fill_double.cdf")
    mvacdf("mvacdf_outside_fill_float.cdf", "NETCDF3_64BIT_OFFSET", "f4",
           [[0.1, 9.969209968386869e36, 2, 3], [4, 5, 6, 7], [8, 9, 10, 11]], [[(0, 0), (1, 0)], "all", [(0, 0), (2, 0)]],
           fill=np.float32(-1))
    files.append("mvacdf_outside_fill_float.cdf")
    mvacdf("mvacdf_outside_fill_short.cdf", "NETCDF3_CLASSIC", "i2",
           [[[1, 2], [3, 4], [5, 6], [7, 8]], [[-1, -2], [-3, -4], [-5, -6], [-7, -8]], [[0] * 2] * 4],
           ["all", [(0, 0), (1, 1), (3, 0)], []], nrows=2)
    files.append("mvacdf_outside_fill_short.cdf")
    mvacdf("mvacdf_outside_fill_byte.cdf", "NETCDF3_64BIT_DATA", "i1",
           [[-1, 127, -128, 3], [4, 5, 6, 7], [0] * 4], ["all", [(1, 0), (2, 0)], []])
    files.append("mvacdf_outside_fill_byte.cdf")
    mvacdf("mvacdf_outside_nofill_byte.cdf", "NETCDF4", "i1",
           [[-127, 1, 2, 3], [4, 5, 6, 7], [8, 9, 10, 11]], ["all", "all", "all"], fill=False)
    files.append("mvacdf_outside_nofill_byte.cdf")
    mvacdf("mvacdf_outside_missing_number.cdf", "NETCDF3_CLASSIC", "f8",
           [[-9999, -100000, 1.25, 2], [3, -9999, 4, 5], [6, 7, 8, 9]], ["all", "all", [(0, 0)]],
           global_missing=np.float64(-9999))
    files.append("mvacdf_outside_missing_number.cdf")
    mvacdf("mvacdf_outside_missing_numbers.cdf", "NETCDF3_CLASSIC", "i2",
           [[-999, 7, -5, 8], [1, 2, 3, 4], [5, -5, 6, 7]], ["all", "all", [(1, 0), (3, 0)]],
           global_missing=np.array([-999, 7], dtype="i4"), var_attrs={"missing_value": np.int16(-5)})
    files.append("mvacdf_outside_missing_numbers.cdf")
    lines = []
    for f in files:
        lines += expected(f)
    with open(os.path.join(DATA, "mvacdf_outside_expected.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")


def layouts():
    folder = os.path.join(DATA, "netcdf_layouts")
    os.makedirs(folder, exist_ok=True)

    def nc(name, fmt, fixed, record, nrec, fill=True):
        with netCDF4.Dataset(os.path.join(folder, name), "w", format=fmt) as ds:
            if not fill:
                ds.set_fill_off()
            ds.createDimension("r", None)
            ds.createDimension("n", 3)
            for i, t in enumerate(fixed):
                ds.createVariable("f%d" % i, t, ("n",))[:] = np.array([b"a", b"b", b"c"] if t == "S1" else [1, 2, 3], t)
            for i, t in enumerate(record):
                v = ds.createVariable("v%d" % i, t, ("r", "n"))
                if nrec:
                    v[nrec - 1] = np.array([b"x", b"y", b"z"] if t == "S1" else [4, 5, 6], t)

    nc("single_record_byte.nc", "NETCDF3_CLASSIC", [], ["i1"], 3)
    nc("single_record_short.nc", "NETCDF3_CLASSIC", ["i1"], ["i2"], 3)
    nc("single_record_char_nofill.nc", "NETCDF3_CLASSIC", [], ["S1"], 3, fill=False)
    nc("records_unpadded_nofill.nc", "NETCDF3_CLASSIC", ["i2"], ["i1", "i2", "S1"], 2, fill=False)
    nc("no_records.nc", "NETCDF3_CLASSIC", ["f8"], ["i1", "f4"], 0)
    nc("fixed_odd_64bit_offset.nc", "NETCDF3_64BIT_OFFSET", ["i1", "S1", "i2"], [], 0)
    nc("records_64bit_data.nc", "NETCDF3_64BIT_DATA", ["i1"], ["i2", "i1"], 3)
    with netcdf_file(os.path.join(folder, "scipy_single_record.nc"), "w") as f:
        f.createDimension("r", None)
        f.createDimension("n", 3)
        v = f.createVariable("v", "b", ("r", "n"))
        v[:] = np.array([[1, 2, 3], [4, 5, 6]], "b")
    with netcdf_file(os.path.join(folder, "scipy_no_records.nc"), "w") as f:
        f.createDimension("r", None)
        f.createDimension("n", 3)
        f.createVariable("v", "h", ("r", "n"))
        f.createVariable("q", "d", ("n",))[:] = [1.0, 2.0, 3.0]


class Header:
    """Offsets of the fields of a CDF-1 header."""

    def __init__(self, b):
        self.b, self.p = b, 4
        self.numrecs = self.take()
        self.take()
        self.dims = {}
        for _ in range(self.take()):
            name = self.name()
            self.dims[name] = self.p
            self.take()
        self.attrs()
        self.take()
        self.vars = {}
        for _ in range(self.take()):
            name = self.name()
            for _ in range(self.take()):
                self.take()
            self.attrs()
            self.vars[name] = {"type": self.p, "vsize": self.p + 4, "begin": self.p + 8}
            self.p += 12

    def take(self):
        self.p += 4
        return struct.unpack(">I", self.b[self.p - 4 : self.p])[0]

    def name(self):
        n = self.take()
        s = self.b[self.p : self.p + n].decode()
        self.p += (n + 3) // 4 * 4
        return s

    def attrs(self):
        self.take()
        size = {1: 1, 2: 1, 3: 2, 4: 4, 5: 4, 6: 8}
        for _ in range(self.take()):
            self.name()
            t, n = self.take(), self.take()
            self.p += (n * size[t] + 3) // 4 * 4


def damaged():
    good = open(os.path.join(DATA, "mvacdf_outside_fill_double.cdf"), "rb").read()
    h = Header(good)
    obs = h.vars["observation"]

    def put(at, value, b=good):
        return b[:at] + struct.pack(">I", value) + b[at + 4 :]

    def get(at):
        return struct.unpack(">I", good[at : at + 4])[0]

    assert get(obs["type"]) == 6 and get(obs["vsize"]) == 32 and get(0 + 4) == 3
    copies = {
        "points": put(h.dims["number_data_points"], 3),
        "type": put(obs["type"], 5),
        "vsize": put(obs["vsize"], 40),
        "begin": put(obs["begin"], get(obs["begin"]) - 8),
        "records": put(4, 2),
        "tail": good + bytes(8),
    }
    for k, b in copies.items():
        with open(os.path.join(DATA, "mvacdf_damaged_%s.cdf" % k), "wb") as f:
            f.write(b)
    mvacdf("mvacdf_damaged_no_format.cdf", "NETCDF3_CLASSIC", "f8",
           [[1.5, -100000, 3, 4], [5, 6, 7, 8], [9, 10, 11, 12]], ["all", "all", "all"], format_attr=False)


if __name__ == "__main__":
    outside_files()
    layouts()
    damaged()
