#!/usr/bin/env python3
"""Reads a saved result file with the struct module alone and prints the counts at 1140 to 1160,
the model size at 16616 and the data name at 408 (256 UTF-16 units).

Run from the repository root (after the ResultFileReference test wrote the file with
VELTRANE_WRITE_RESULTS_FIXTURES=1):
    python3 tests/reference/results_image_reader.py tests/results/reference/data/oliveoil_result.11D \
        > tests/results/reference/data/oliveoil_result_reader.txt
"""
import struct
import sys

with open(sys.argv[1], "rb") as f:
    image = f.read()

labels = ["samples", "x_variables", "y_variables", "level_variables", "reference_samples", "main_x_variables"]
for i, label in enumerate(labels):
    (value,) = struct.unpack_from("<i", image, 1140 + 4 * i)
    print(f"{label}={value}")
(model_size,) = struct.unpack_from("<i", image, 16616)
print(f"model_size={model_size}")
units = struct.unpack_from("<256H", image, 408)
end = units.index(0) if 0 in units else len(units)
name = "".join(chr(u) for u in units[:end])
print(f"data_name={name}")
