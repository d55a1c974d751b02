#!/usr/bin/python3
"""MVACDF files written and read by the netCDF4 module (Debian python3-netcdf4) and numpy.

1. Writes tests/impexp/data/mvacdf_python.cdf: a NETCDF3_CLASSIC file with the older text
   dimension "_32_byte_string" (32), two rows per observation, an i1 "observation" holding -1,
   -128 and 127, one variable description over columns 1-3 from 1100 to 1200, no "column_headers",
   "missing_value" "nan"; and mvacdf_python_expected.txt, the table an import gives as numpy
   predicts it: headers from the description, rows k*R + r with element [k, c, r], bytes unsigned.
2. Reads our own export tests/impexp/data/mvacdf_ours.cdf (written by the MvaCdfReference test
   with VELTRANE_WRITE_IMPEXP_FIXTURES=1) and writes what netCDF4 sees in it to
   mvacdf_ours_netcdf4.txt (format, dimensions, global attributes but the library version,
   chartostring of the headers and names, the observation values).
Run from the repository root: /usr/bin/python3 tests/reference/impexp_mvacdf.py
"""
import os

import netCDF4
import numpy as np

DATA = os.path.join(os.path.dirname(__file__), "..", "impexp", "data")


def text_rows(var, rows, width):
    out = np.zeros((rows, width), dtype="S1")
    for i, s in enumerate(var):
        b = s.encode("utf-8")
        out[i, : len(b)] = list(b[i : i + 1] for i in range(len(b)))
    return out


def write_fixture():
    path = os.path.join(DATA, "mvacdf_python.cdf")
    nobs, ncol, nrows, slen = 3, 3, 2, 32
    values = np.array(
        [[[-1, 1], [2, 3], [4, 5]], [[-128, 127], [0, 10], [20, 30]], [[7, 8], [9, 11], [12, 13]]], dtype="i1"
    )
    names = ["first", "second obs", "third"]
    with netCDF4.Dataset(path, "w", format="NETCDF3_CLASSIC") as ds:
        ds.createDimension("sequence_no", None)
        ds.createDimension("number_data_points", ncol)
        ds.createDimension("number_time_data", 7)
        ds.createDimension("_32_byte_string", slen)
        ds.createDimension("number_rows_per_data_point", nrows)
        ds.createDimension("number_variable_descriptions", 1)
        nd, s = ("number_variable_descriptions",), ("number_variable_descriptions", "_32_byte_string")
        for name, typ, dims in (
            ("vardescr_sensorname", "S1", s), ("vardescr_sensorposition", "S1", s), ("vardescr_zunit", "S1", s),
            ("vardescr_startcol", "i4", nd), ("vardescr_endcol", "i4", nd), ("vardescr_startval", "f8", nd),
            ("vardescr_endval", "f8", nd), ("vardescr_step", "f8", nd), ("vardescr_xunit", "S1", s),
        ):
            ds.createVariable(name, typ, dims)
        ds["vardescr_sensorname"][:] = text_rows(["NIR"], 1, slen)
        ds["vardescr_sensorposition"][:] = text_rows(["top"], 1, slen)
        ds["vardescr_zunit"][:] = text_rows(["abs"], 1, slen)
        ds["vardescr_xunit"][:] = text_rows(["nm"], 1, slen)
        ds["vardescr_startcol"][:] = [1]
        ds["vardescr_endcol"][:] = [3]
        ds["vardescr_startval"][:] = [1100.0]
        ds["vardescr_endval"][:] = [1200.0]
        ds["vardescr_step"][:] = [50.0]
        ds.createVariable("sequence_no", "i4", ("sequence_no",))
        ds.createVariable("time_of_measurement", "i4", ("sequence_no", "number_time_data"))
        ds.createVariable("dectime_of_measurement", "f8", ("sequence_no",))
        ds.createVariable("name_of_measurement", "S1", ("sequence_no", "_32_byte_string"))
        ds.createVariable("observation", "i1", ("sequence_no", "number_data_points", "number_rows_per_data_point"))
        ds["sequence_no"][:] = np.arange(1, nobs + 1)
        ds["time_of_measurement"][:] = np.tile([2024, 5, 6, 7, 8, 9, 0], (nobs, 1))
        ds["dectime_of_measurement"][:] = np.zeros(nobs)
        ds["name_of_measurement"][:] = text_rows(names, nobs, slen)
        ds["observation"][:] = values
        ds.mva_template_revision = "2.0-5"
        ds.raw_data_mva_format = "byte"
        ds.missing_value = "nan"
        ds.data_set_origin = "python"
        ds.operator_name = "netCDF4"

    with netCDF4.Dataset(path) as ds:
        ds.set_auto_mask(False)
        obs = np.asarray(ds["observation"][:]).view(np.uint8)
        rows = netCDF4.chartostring(np.asarray(ds["name_of_measurement"][:]))
        s0, s1 = float(ds["vardescr_startval"][0]), float(ds["vardescr_endval"][0])
        c0, c1 = int(ds["vardescr_startcol"][0]), int(ds["vardescr_endcol"][0])
        headers = ["%.0f" % v for v in np.linspace(s0, s1, c1 - c0 + 1)]
    lines = ["," + ",".join(headers)]
    for k in range(obs.shape[0]):
        for r in range(obs.shape[2]):
            lines.append(str(rows[k]) + "," + ",".join("%.17g" % obs[k, c, r] for c in range(obs.shape[1])))
    with open(os.path.join(DATA, "mvacdf_python_expected.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def read_ours():
    path = os.path.join(DATA, "mvacdf_ours.cdf")
    lines = []
    with netCDF4.Dataset(path) as ds:
        ds.set_auto_mask(False)
        lines.append("format " + ds.data_model)
        for d in ds.dimensions.values():
            lines.append("dim %s %d%s" % (d.name, len(d), " unlimited" if d.isunlimited() else ""))
        for a in ds.ncattrs():
            if a != "netcdf_revision":
                lines.append("attr %s=%s" % (a, ds.getncattr(a)))
        v = ds["observation"]
        lines.append("observation %s %s" % (v.dtype, ",".join(v.dimensions)))
        lines.append("headers " + "|".join(netCDF4.chartostring(np.asarray(ds["column_headers"][:]))))
        lines.append("names " + "|".join(netCDF4.chartostring(np.asarray(ds["name_of_measurement"][:]))))
        for k, row in enumerate(np.asarray(v[:])):
            lines.append("obs %d %s" % (k, " ".join("%.17g" % x for x in row)))
    with open(os.path.join(DATA, "mvacdf_ours_netcdf4.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    write_fixture()
    if os.path.exists(os.path.join(DATA, "mvacdf_ours.cdf")):
        read_ours()
