#!/usr/bin/env bash
# A grid of delimited text files as real writers make them, each with the table pandas reads from
# it given the writer's true settings: the yardstick of the text import's proposal and reading on
# the file, paste and drop roads (tests/impexp/TextGridTest.cpp).
#
# Writes tests/impexp/data/textgrid/:
#   lo_{en,de,fr,ch,sv}_{semicolon,comma,tab}_{mixed,unsettled}.{csv,txt}
#                          LibreOffice Calc (soffice under LC_ALL en_US, de_DE, fr_FR, de_CH, sv_SE)
#                          saving a sheet as CSV under ';', ',' and tab, cells as shown, text cells
#                          quoted only where they must be. "mixed": sample names, grouped integers
#                          below a million (#,##0) and above it, plain integers, 1 to 4 decimals
#                          (General), negatives in every numeric column, lot numbers ("L1.25") and
#                          pairs that read as numbers of the other decimal sign ("1,2" under a
#                          decimal point, "1.2" under a decimal comma). "unsettled": three decimals
#                          only (0.000, all at least 1, so each looks like a grouped integer),
#                          grouped integers of 1,000 and more, plain integers: no item settles the
#                          decimal sign. en writes 1,234 and 0.5; de 1.234 and 0,5; fr and sv 1 234
#                          (U+00A0) and 0,5; ch 1'234 and 0.5
#   lo_{en,de,fr,ch,sv}_semicolon_quoted.csv
#                          the mixed sheet with "quote all text cells"
#   lo_de_comma_quoted_*.csv, lo_en_tab_amounts.txt
#                          headerless sheets that LibreOffice (de_DE) saves under ',' (decimals
#                          quoted for their commas beside whole values and counts), and a column of
#                          amounts (#,##0.00) that LibreOffice (en_US) saves under tabs
#   gnumeric_{en_comma,de_semicolon,fr_tab,sv_semicolon}.{csv,txt}
#                          gnumeric's ssconvert "Text (configurable)" export (format=preserve) of
#                          the mixed sheet under LC_ALL en_US, de_DE, fr_FR, sv_SE: U+2212 as the
#                          minus sign, U+202F between groups in fr and sv, fields holding a comma
#                          quoted
#   r_*                    R: write.table with its defaults, write.csv and write.csv2 with row names
#                          and NA, and with na = "" and row.names = FALSE, write.table(sep = "\t",
#                          quote = FALSE), write.csv of format(big.mark = ","), write.table(sep =
#                          ";", quote = FALSE) of format(big.mark = ".", decimal.mark = ","),
#                          write.table(sep = ",") of days beside masses without names,
#                          write.csv(quote = FALSE) of one-letter codes and country codes with NA
#   pd_*                   pandas to_csv with float_format "%.3f" and its index, and with
#                          sep=";", decimal=",", float_format "%.2f", index=False; text columns;
#                          headerless series (a whole float, quarters, whole hours, half steps,
#                          counts beside the index), quoted pairs beside three places, a tab inside
#                          a note
#   np_*                   numpy savetxt with fmt "%g" (a nan among the numbers; an index from 0
#                          beside masses under commas), with fmt "%10.4f" under a "# " header, and
#                          one column with fmt "%.3f"
#   oct_csvwrite.csv       Octave csvwrite of whole numbers; oct_dlmwrite_kelvin.csv, Octave dlmwrite
#                          of an index beside temperatures (lines of one number grouped by a comma)
#   awk_*, py_*            remarks written by awk and Python scripts only where there is one (the
#                          empty last fields left off)
#   hand_de_typed.csv      a German table typed by hand under semicolons: General values with
#                          decimal commas, four of them typed with a point (each in a column of its
#                          own) and a remark after the last column of one line
#   expected.txt           per reading of a file, tab-separated, the file's name first, then:
#                            F, the delimiter (comma, semicolon, tab, blank), the decimal sign
#                            (point, comma), the thousands mark (none, point, comma, apostrophe,
#                            nbsp U+00A0, nnbsp U+202F), variable names (1/0), sample names (1/0),
#                            the writer, the desktops the cells hold on (of point, comma, none: the
#                            decimal sign of the desktop the file is imported on, none for the C
#                            locale), and whose numbers they are: "writer", or "default" where the
#                            bytes do not settle the sign on those desktops and the cells are the
#                            reading of the rule's default, which is asked
#                            V, the variable names (none without them)
#                            K, per column n (number) or t (text)
#                            S per row, the sample name ("" without them) and the cells: numbers as
#                            Python's repr of the double, texts as they are (a tab inside one as
#                            U+2409, the text NA as "NA"), NA for missing
#                          as pandas read_csv reads each file with its true sep, decimal, thousands
#                          and quoting (engine "python"), text columns as str; U+2212 replaced with
#                          '-' first, which pandas does not read as a minus
# Tools: Debian libreoffice-calc-nogui (soffice), gnumeric (ssconvert), R (Rscript) with
# r-cran-data.table, octave, Debian python3-pandas and python3-numpy (/usr/bin/python3).
# Run from the repository root: bash tests/reference/impexp_text_grid.sh
. "$(dirname "$0")/text_fixtures.sh" textgrid
rm -f lo_* gnumeric_* r_* pd_* np_* dt_* pf_* hand_* oct_* awk_* py_* expected.txt

# The sheets as flat OpenDocument files with their number formats: the mixed sheet with pairs for a
# decimal point and for a decimal comma, and the unsettled sheet.
PYTHONPATH="$here" /usr/bin/python3 - "$tmp" <<'PY'
import sys

from fods import cell, document, row, text

tmp = sys.argv[1]
mixed = [
    ("S01", 1234, 1234567, 12, 0.5, "L1.25", (1, 2)),
    ("S02", -56789, -98765432, -5, 12.25, "L2.5", (3, 4)),
    ("S03", 999, 1000000, 2024, -3.125, "L10.75", (5, 6)),
    ("S04", 123456, 2500000, 0, 0.0625, "L0.5", (7, 8)),
    ("S05", 7, 123456789, 64, 7.5, "L3.125", (9, 10)),
    ("S06", 1000, -1000001, 100, 100.75, "L12", (11, 12)),
    ("S07", -250, 3141593, -42, -0.2, "L4.75", (2, 3)),
    ("S08", 45678, 10000000, 365, 3.1416, "L5.5", (4, 5)),
    ("S09", 300, 7654321, 8, 2.05, "L6.25", (6, 7)),
    ("S10", 999999, -2000000, 1000, 44.125, "L7", (8, 9)),
    ("S11", -1001, 55555555, 31, -12.5, "L8.5", (10, 11)),
    ("S12", 20, 1200300, -1, 0.001, "L9.75", (12, 13)),
]
unsettled = [
    ("S01", 1.234, 4321, 12), ("S02", -12.5, -56789, -5), ("S03", 123.456, 999999, 2024),
    ("S04", 5.005, 1000, 0), ("S05", -7.75, 45678, 7), ("S06", 999.999, -1001, 100),
    ("S07", 10.01, 123456, -42), ("S08", 2.718, 2500, 365), ("S09", -31.415, -999000, 8),
    ("S10", 66.6, 10101, 1000), ("S11", 4.125, 700000, 31), ("S12", 250.25, -3333, -1),
]
styles = {"grouped": (0, True), "whole": (0, False), "thirds": (3, False)}
for kind, mark in (("point", ","), ("comma", ".")):
    body = row(text(t) for t in ("Name", "Count", "Million", "Whole", "Decimals", "Lot", "Pair"))
    for n, c, m, w, d, lot, (a, b) in mixed:
        body += row([text(n), cell(c, "grouped"), cell(m, "grouped"), cell(w, "whole"), cell(d),
                     text(lot), text(f"{a}{mark}{b}")])
    open(f"{tmp}/mixed_{kind}.fods", "w").write(document("Grid", styles, body))
body = row(text(t) for t in ("Name", "Thirds", "Count", "Whole"))
for n, t, c, w in unsettled:
    body += row([text(n), cell(t, "thirds"), cell(c, "grouped"), cell(w, "whole")])
open(f"{tmp}/unsettled.fods", "w").write(document("Grid", styles, body))
PY

# LibreOffice: per locale one profile; the sheets of a locale go through one call per delimiter.
for loc in en de fr ch sv; do
  case $loc in en) L=en_US kind=point ;; de) L=de_DE kind=comma ;; fr) L=fr_FR kind=comma ;;
               ch) L=de_CH kind=point ;; sv) L=sv_SE kind=comma ;; esac
  src="$tmp/src_$loc"
  mkdir -p "$src"
  cp "$tmp/mixed_$kind.fods" "$src/mixed.fods"
  cp "$tmp/unsettled.fods" "$src/unsettled.fods"
  for d in semicolon:59:csv comma:44:csv tab:9:txt; do
    name=${d%%:*}; rest=${d#*:}; code=${rest%%:*}; ext=${rest#*:}
    LC_ALL=$L.UTF-8 LANG=$L.UTF-8 soffice -env:UserInstallation=file://"$tmp"/profile_$L --headless \
      --convert-to "csv:Text - txt - csv (StarCalc):$code,34,76,1,,0,false" --outdir "$tmp/lo_${loc}_$name" \
      "$src/mixed.fods" "$src/unsettled.fods" >/dev/null 2>&1
    for shape in mixed unsettled; do
      mv "$tmp/lo_${loc}_$name/$shape.csv" "lo_${loc}_${name}_$shape.$ext"
    done
  done
  LC_ALL=$L.UTF-8 LANG=$L.UTF-8 soffice -env:UserInstallation=file://"$tmp"/profile_$L --headless \
    --convert-to "csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true" --outdir "$tmp/lo_${loc}_quoted" \
    "$src/mixed.fods" >/dev/null 2>&1
  mv "$tmp/lo_${loc}_quoted/mixed.csv" "lo_${loc}_semicolon_quoted.csv"
done

# More locales and shapes: sheets whose reading a single column does not settle.
#   codes    lot, time and sub-sample codes as texts ("1.2", "10.30", "1.1") beside measurements
#            (General) and counts (#,##0): written in a comma locale, the codes look like numbers
#            with a decimal point
#   thirds   three decimals only (0.000, all at least 1) beside plain integers
#   counts   grouped integers only (#,##0) beside plain integers: counts with a mark between
#            thousands and no decimal at all
PYTHONPATH="$here" /usr/bin/python3 - "$tmp" <<'PY'
import sys

from fods import cell, document, row, text

tmp = sys.argv[1]
styles = {"grouped": (0, True), "whole": (0, False), "thirds": (3, False)}
codes = [
    ("S01", "1.2", "10.30", "1.1", 0.5, 1234), ("S02", "1.10", "9.15", "1.2", 12.25, 56789),
    ("S03", "2.1", "11.45", "2.1", -3.125, 999), ("S04", "2.10", "8.05", "2.2", 7.5, -250),
    ("S05", "3.4", "12.00", "3.1", 100.75, 1000), ("S06", "3.12", "13.30", "3.2", -0.2, 45678),
    ("S07", "4.1", "14.15", "4.1", 44.125, 7), ("S08", "4.5", "15.45", "4.2", 2.05, 123456),
    ("S09", "5.2", "16.00", "5.1", -12.5, 300), ("S10", "5.11", "7.30", "5.2", 0.001, 999999),
    ("S11", "6.3", "17.15", "6.1", 3.1416, 20), ("S12", "6.7", "18.45", "6.2", 66.6, -1001),
]
body = row(text(t) for t in ("Name", "Lot", "Time", "Sub", "Value", "Count"))
for n, lot, time, sub, v, c in codes:
    body += row([text(n), text(lot), text(time), text(sub), cell(v), cell(c, "grouped")])
open(f"{tmp}/codes.fods", "w").write(document("Grid", styles, body))
thirds = [
    ("S01", 1.234, 12), ("S02", 12.5, -5), ("S03", 123.456, 2024), ("S04", 5.005, 0), ("S05", -7.75, 7),
    ("S06", 999.999, 100), ("S07", 10.01, -42), ("S08", 2.718, 365), ("S09", -31.415, 8), ("S10", 66.6, 1000),
    ("S11", 4.125, 31), ("S12", 250.25, -1),
]
body = row(text(t) for t in ("Name", "Thirds", "Whole"))
for n, t, w in thirds:
    body += row([text(n), cell(t, "thirds"), cell(w, "whole")])
open(f"{tmp}/thirds.fods", "w").write(document("Grid", styles, body))
# Lots in General format beside masses, the way a sheet of a comma locale writes them («1,234»,
# «12,5»): the point would make 12,5 no number.
masses = [
    ("S01", "1.2", 1.234), ("S02", "1.10", 12.5), ("S03", "2.1", 123.456), ("S04", "2.10", 3.75),
    ("S05", "3.4", 45.125), ("S06", "3.12", 250.5), ("S07", "4.1", 2.718), ("S08", "4.5", 66.6),
    ("S09", "5.2", 999.999), ("S10", "5.11", 10.01), ("S11", "6.3", 7.5), ("S12", "6.7", 88.888),
]
body = row(text(t) for t in ("Name", "Lot", "Mass"))
for n, lot, m in masses:
    body += row([text(n), text(lot), cell(m)])
open(f"{tmp}/masses.fods", "w").write(document("Grid", styles, body))
# Versions beside counts of 1,000 and more (#,##0): every count has a mark between thousands.
versions = [
    ("S01", "2.10", 33741), ("S02", "1.2", 5490), ("S03", "3.14", 1200), ("S04", "10.30", 45678),
    ("S05", "2.1", 2500), ("S06", "4.12", 10101), ("S07", "1.10", 7777), ("S08", "5.5", 123456),
    ("S09", "6.02", 3333), ("S10", "7.1", 98765), ("S11", "8.20", 1001), ("S12", "9.9", 4321),
]
body = row(text(t) for t in ("Name", "Version", "Count"))
for n, v, c in versions:
    body += row([text(n), text(v), cell(c, "grouped")])
open(f"{tmp}/versions.fods", "w").write(document("Grid", styles, body))
# Three places beside whole numbers below 1000 in General format, and counts (#,##0): where a
# blank or no-break space groups the counts, the one other mark is the decimal sign.
grouped = [
    ("S01", 1.234, 4321), ("S02", 12, 56789), ("S03", 45.678, 1000), ("S04", 7, 250000), ("S05", 123.456, 3333),
    ("S06", 300, 10101), ("S07", 2.718, 99999), ("S08", 64, 1200), ("S09", 999.999, 45678), ("S10", 20, 7777),
    ("S11", 10.125, 2024), ("S12", 5, 123456),
]
body = row(text(t) for t in ("Name", "Value", "Count"))
for n, v, c in grouped:
    body += row([text(n), cell(v), cell(c, "grouped")])
open(f"{tmp}/grouped.fods", "w").write(document("Grid", styles, body))
counts = [
    ("S01", 1234, 12, 1234567), ("S02", 56789, -5, -98765432), ("S03", 999, 2024, 1000000),
    ("S04", -250, 0, 2500000), ("S05", 7, 7, 123456789), ("S06", 1000, 100, -1000001),
    ("S07", 45678, -42, 3141593), ("S08", 300, 365, 10000000), ("S09", 999999, 8, 7654321),
    ("S10", -1001, 1000, -2000000), ("S11", 20, 31, 55555555), ("S12", 123456, -1, 1200300),
]
body = row(text(t) for t in ("Name", "Count", "Whole", "Big"))
for n, c, w, b in counts:
    body += row([text(n), cell(c, "grouped"), cell(w, "whole"), cell(b, "grouped")])
open(f"{tmp}/counts.fods", "w").write(document("Grid", styles, body))
PY

# lo_sheets LOCALE CODE SHEET... : LibreOffice under LOCALE saves each sheet under ';', ',' and tab
# as lo_CODE_{semicolon,comma,tab}_SHEET.{csv,txt}.
lo_sheets() {
  local L=$1 code=$2 src="$tmp/src2_$2"
  shift 2
  mkdir -p "$src"
  for sheet in "$@"; do
    local from=$sheet
    if [ "$sheet" = mixed ]; then
      case $code in in | gb | ja) from=mixed_point ;; *) from=mixed_comma ;; esac
    fi
    cp "$tmp/$from.fods" "$src/$sheet.fods"
  done
  local sources=()
  for sheet in "$@"; do sources+=("$src/$sheet.fods"); done
  for d in semicolon:59:csv comma:44:csv tab:9:txt; do
    name=${d%%:*}; rest=${d#*:}; dcode=${rest%%:*}; ext=${rest#*:}
    LC_ALL=$L.UTF-8 LANG=$L.UTF-8 soffice -env:UserInstallation=file://"$tmp"/profile_$L --headless \
      --convert-to "csv:Text - txt - csv (StarCalc):$dcode,34,76,1,,0,false" --outdir "$tmp/lo2_${code}_$name" \
      "${sources[@]}" >/dev/null 2>&1
    for sheet in "$@"; do
      mv "$tmp/lo2_${code}_$name/$sheet.csv" "lo_${code}_${name}_$sheet.$ext"
    done
  done
}
for x in it_IT:it es_ES:es nl_NL:nl pt_BR:ptbr de_AT:deat; do
  lo_sheets "${x%%:*}" "${x#*:}" codes thirds counts unsettled
done
lo_sheets it_IT it mixed
lo_sheets de_DE de codes thirds counts masses versions
# Versions beside counts under commas or tabs are the bytes of a writer of three decimals: only
# the semicolon file says a decimal-comma writer wrote them.
rm lo_de_comma_versions.csv lo_de_tab_versions.txt
for x in pl_PL:pl ru_RU:ru fi_FI:fi; do
  lo_sheets "${x%%:*}" "${x#*:}" thirds counts unsettled
done
lo_sheets fr_FR fr thirds counts grouped
lo_sheets en_IN in mixed counts
lo_sheets en_GB gb mixed
lo_sheets ja_JP ja mixed

# Where the writer's evidence conflicts (a block of rows of their own):
#   places        three decimals only (0.000, all between 1 and 1000): a Swiss ';' export, whose
#                 bytes are those of counts grouped by points under semicolons
#   negcounts     English counts (#,##0, all 1,000 and more, some negative) beside three decimals
#                 with minus signs: under commas the counts are quoted ("-66,997")
#   samples       sample numbers as texts ("101.1", "102.10") beside masses in General format
#                 ("12,5", "1,234" under a decimal comma)
#   manyversions  25 versions as texts ("2.63") beside counts of 1,000 and more (#,##0): more codes
#                 than a category variable takes as levels
PYTHONPATH="$here" /usr/bin/python3 - "$tmp" <<'PY'
import sys

from fods import cell, document, row, text

tmp = sys.argv[1]
styles = {"grouped": (0, True), "thirds": (3, False)}
places = [
    ("S01", 1.234, 12.5), ("S02", 12.345, 7.125), ("S03", 123.456, 250.25), ("S04", 5.005, 45.678),
    ("S05", 999.999, 1.001), ("S06", 66.6, 300.3), ("S07", 2.718, 8.125), ("S08", 10.01, 99.9),
    ("S09", 31.415, 2.2), ("S10", 4.125, 77.7), ("S11", 250.25, 6.5), ("S12", 7.75, 12.0),
]
body = row(text(t) for t in ("Name", "Mass", "Volume"))
for n, m, v in places:
    body += row([text(n), cell(m, "thirds"), cell(v, "thirds")])
open(f"{tmp}/places.fods", "w").write(document("Grid", styles, body))
negcounts = [
    ("S01", -66997, -494.528), ("S02", 1234, 12.345), ("S03", 56789, -3.125), ("S04", -1001, 250.251),
    ("S05", 12000, 7.75), ("S06", 45678, -31.415), ("S07", -250000, 66.6), ("S08", 3333, 2.718),
    ("S09", 10101, -999.999), ("S10", -7777, 4.125), ("S11", 98765, 10.01), ("S12", 1200, -1.5),
]
body = row(text(t) for t in ("Name", "Count", "Value"))
for n, c, v in negcounts:
    body += row([text(n), cell(c, "grouped"), cell(v, "thirds")])
open(f"{tmp}/negcounts.fods", "w").write(document("Grid", styles, body))
samples = [
    ("S01", "101.1", 12.5), ("S02", "101.2", 1.234), ("S03", "102.1", 3.75), ("S04", "102.10", 45.678),
    ("S05", "103.1", 250.25), ("S06", "103.2", 7.125), ("S07", "104.1", 999.5), ("S08", "104.10", 66.6),
    ("S09", "105.1", 2.718), ("S10", "105.2", 10.01), ("S11", "106.1", 88.888), ("S12", "106.11", 5.5),
]
body = row(text(t) for t in ("Name", "Probe", "Masse"))
for n, p, m in samples:
    body += row([text(n), text(p), cell(m)])
open(f"{tmp}/samples.fods", "w").write(document("Grid", styles, body))
versions = [f"{a}.{b}" for a in range(1, 6) for b in (1, 2, 10, 12, 63)]
counts = [33741, 5490, 1200, 45678, 2500, 10101, 7777, 123456, 3333, 98765, 1001, 4321, 2024, 65432,
          1500, 87654, 3210, 54321, 9999, 11111, 2345, 76543, 4567, 100000, 6789]
body = row(text(t) for t in ("Name", "Version", "Anzahl"))
for i, (v, c) in enumerate(zip(versions, counts)):
    body += row([text(f"S{i + 1:02d}"), text(v), cell(c, "grouped")])
open(f"{tmp}/manyversions.fods", "w").write(document("Grid", styles, body))
PY
lo_sheets de_CH ch places
lo_sheets en_US en negcounts
lo_sheets de_DE de samples manyversions
rm lo_ch_comma_places.csv lo_ch_tab_places.txt lo_en_semicolon_negcounts.csv lo_en_tab_negcounts.txt \
  lo_de_semicolon_samples.csv lo_de_comma_samples.csv lo_de_comma_manyversions.csv lo_de_tab_manyversions.txt

# gnumeric reads the sheets as OpenDocument files that LibreOffice saves.
LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8 soffice -env:UserInstallation=file://"$tmp"/profile_en_US --headless \
  --convert-to ods --outdir "$tmp/ods" "$tmp/mixed_point.fods" "$tmp/mixed_comma.fods" >/dev/null 2>&1
gnumeric() { # locale, sheet, separator (quoted for gnumeric's option parser), file
  LC_ALL=$1.UTF-8 LANG=$1.UTF-8 ssconvert -T Gnumeric_stf:stf_assistant -O "format=preserve separator=$3" \
    "$tmp/ods/mixed_$2.ods" "$4" >/dev/null 2>&1
}
gnumeric en_US point , gnumeric_en_comma.csv
gnumeric de_DE comma ';' gnumeric_de_semicolon.csv
gnumeric fr_FR comma '"'$'\t''"' gnumeric_fr_tab.txt
gnumeric sv_SE comma ';' gnumeric_sv_semicolon.csv

Rscript - <<'R'
d <- data.frame(Count = c(12L, 1234L, 56789L, -250L, 1234567L, 7L, NA, 999999L, -1001L, 20L, 300L, 45678L),
                Value = c(0.5, 12.25, -3.125, NA, 7.5, 100.75, -0.2, 3.1416, 2.05, 44.125, -12.5, 0.001),
                Ratio = c(1.234, -12.345, 123.456, 5.005, -7.751, 999.999, 10.011, 2.718, -31.415, 66.601,
                          4.125, 250.251),
                Lot = c("L1.25", "L2.5", "L10.75", "L0.5", "L3.125", "L12", "L4.75", "L5.5", "L6.25", "L7",
                        "L8.5", "L9.75"),
                Pair = paste(1:12, 2:13, sep = ","),
                row.names = sprintf("P%02d", 1:12), stringsAsFactors = FALSE)
d2 <- d
d2$Pair <- paste(1:12, 2:13, sep = ".")
write.table(d, "r_write_table.txt")
write.csv(d, "r_write_csv.csv")
write.csv(d, "r_write_csv_na.csv", na = "", row.names = FALSE)
write.csv2(d2, "r_write_csv2.csv")
write.csv2(d2, "r_write_csv2_na.csv", na = "", row.names = FALSE)
write.table(d, "r_tab_noquote.txt", sep = "\t", quote = FALSE, row.names = FALSE)
write.csv(format(d, big.mark = ","), "r_format_big.csv")
write.table(format(d2, big.mark = ".", decimal.mark = ","), "r_format_de.csv", sep = ";", quote = FALSE,
            row.names = FALSE)
# Sub-sample codes ("1.1") as a character column beside decimal-comma measurements, quoted as R
# quotes its texts and unquoted.
d3 <- data.frame(Sub = sprintf("%d.%d", rep(1:6, each = 2), rep(1:2, 6)), Value = d$Value, Count = d$Count,
                 stringsAsFactors = FALSE)
write.csv2(d3, "r_write_csv2_sub.csv", row.names = FALSE)
write.csv2(d3, "r_write_csv2_sub_noquote.csv", row.names = FALSE, quote = FALSE)
# Blank fields: write.table with na = "" (quoted texts, one blank between fields) and format()'s
# padded columns.
write.table(d, "r_write_table_na.txt", na = "")
write.table(d[, c("Count", "Value", "Ratio")], "r_write_table_na_noquote.txt", na = "", quote = FALSE)
write.table(format(d[, c("Count", "Value", "Ratio")]), "r_format_table.txt", quote = FALSE)
# Eight rows, most of them with two blank fields: split at runs of blanks, the names line holds
# more items than most rows.
set.seed(1)
d8 <- data.frame(A = round(rnorm(8), 3), B = round(rnorm(8, 10), 2), C = round(runif(8), 4), D = 1:8)
d8$A[seq(1, 8, 2)] <- NA
d8$C[seq(2, 8, 2)] <- NA
d8$B[c(1, 2, 3, 5, 7)] <- NA
write.table(d8, "r_write_table_na8.txt", na = "")
# Counts with a point between thousands and no decimal: format() and formatC().
cnt <- data.frame(Count = c(1234L, 56789L, 999L, -250L, 7L, 1000L, 45678L, 300L, 999999L, -1001L, 20L, 123456L),
                  Whole = c(12L, -5L, 2024L, 0L, 7L, 100L, -42L, 365L, 8L, 1000L, 31L, -1L))
write.table(format(cnt, big.mark = ".", decimal.mark = ","), "r_format_counts_de.csv", sep = ";", quote = FALSE, row.names = FALSE)
write.table(data.frame(Count = formatC(cnt$Count, big.mark = ".", decimal.mark = ",", format = "d"), Whole = cnt$Whole),
            "r_formatc_counts.txt", sep = "\t", quote = FALSE, row.names = FALSE)
# Three places beside whole numbers below 1000 in one column, as R writes the numbers.
write.csv(data.frame(Value = c(2.038, 103, 45.125, 7, 999.999, 20, 12.345, 500, 8.125, 64, 3.142, 880)),
          "r_write_csv_thirds.csv")
# data.table's fwrite with a decimal comma: measurements, and three decimals only.
library(data.table)
fwrite(d2, "dt_fwrite_dec.csv", sep = ";", dec = ",")
fwrite(data.frame(Thirds = c(1.234, 12.345, 123.456, 5.005, -7.751, 999.999, 10.011, 2.718, -31.415, 66.601,
                             4.125, 250.251), Whole = cnt$Whole), "dt_fwrite_thirds.txt", sep = "\t", dec = ",")
R

# R's write.csv with one value typed over with a decimal comma, which makes that line one item wider
# (tests/reference/impexp_text_lines.sh makes it).
cp "$here/../impexp/data/textlines/r_typed_comma.csv" r_write_csv_typed.csv

/usr/bin/python3 - <<'PY'
import numpy as np
import pandas as pd

lots = ["L1.25", "L2.5", "L10.75", "L0.5", "L3.125", "L12", "L4.75", "L5.5", "L6.25", "L7", "L8.5", "L9.75"]
df = pd.DataFrame({
    "Count": [12, 1234, 56789, -250, 1234567, 7, 0, 999999, -1001, 20, 300, 45678],
    "Value": [0.5, 12.25, -3.125, np.nan, 7.5, 100.75, -0.2, 3.1416, 2.05, 44.125, -12.5, 0.001],
    "Lot": lots,
    "Pair": [f"{a},{a + 1}" for a in range(1, 13)],
})
df.to_csv("pd_float_format.csv", float_format="%.3f")
dc = df.copy()
dc["Pair"] = [f"{a}.{a + 1}" for a in range(1, 13)]
dc.to_csv("pd_semicolon_decimal.csv", sep=";", decimal=",", float_format="%.2f", index=False)

rng = np.random.default_rng(139)
x = np.column_stack([rng.normal(0, 1, 12), rng.normal(1000, 300, 12), 10.0 ** rng.integers(-5, 7, 12),
                     rng.integers(-500, 500, 12)])
x[3, 0] = np.nan
np.savetxt("np_g.txt", x, fmt="%g")
y = np.column_stack([rng.normal(0, 50, 12), rng.normal(-2, 1, 12), rng.uniform(0, 9999, 12)])
np.savetxt("np_fixed.txt", y, fmt="%10.4f", header="Height Depth Width")
th = pd.DataFrame({"Thirds": [1.234, 12.5, 123.456, 5.005, -7.75, 999.999, 10.01, 2.718, -31.415, 66.6, 4.125,
                              250.25],
                   "Whole": [12, -5, 2024, 0, 7, 100, -42, 365, 8, 1000, 31, -1]})
th.to_csv("pd_tab_decimal_thirds.txt", sep="\t", decimal=",", float_format="%.3f", index=False)
# Three places alone under semicolons: a writer of «%.3f» whose bytes a decimal-comma writer's counts
# also make.
p3 = pd.DataFrame({"Thirds": [1.234, 12.5, 123.456, 5.005, 7.75, 999.999, 10.01, 2.718, 31.415, 66.6, 4.125,
                              250.25],
                   "More": [3.5, 1.25, 100.0, 45.678, 8.125, 2.2, 9.99, 77.7, 300.3, 1.001, 6.5, 12.0]})
p3.to_csv("pd_semicolon_thirds.csv", sep=";", float_format="%.3f", index=False)
# A decimal comma under commas: pandas quotes the numbers that hold one.
pc = pd.DataFrame({"Mass": [39.5, 12.25, 1.234, 100.5, 7.125, 0.75, 66.0, 3.5, 250.25, 45.678, 8.0, 12.5],
                   "Count": [12, 1234, 56789, 7, 0, 999, 100, 45, 3, 1000, 2024, 8]})
pc.to_csv("pd_comma_decimal.csv", sep=",", decimal=",", index=False)
np.savetxt("np_thirds_column.txt", np.array([1.234, 12.5, 123.456, 5.005, 7.75, 999.999, 10.01, 2.718, 31.415,
                                             66.6, 4.125, 250.25]), fmt="%.3f")
PY

# A report that printf writes under a German locale: counts grouped by points ("%'d"), and amounts
# with groups and a decimal comma ("%'.2f").
{
  printf 'Item\tCount\tWhole\n'
  for n in 1234:12 56789:-5 999:2024 -250:0 7:7 1000:100 45678:-42 300:365 999999:8 -1001:1000 20:31 123456:-1; do
    LC_ALL=de_DE.UTF-8 /usr/bin/printf "I%s\t%'d\t%d\n" "${n%%:*}" "${n%%:*}" "${n#*:}"
  done
} > pf_de_counts.txt
{
  printf 'Item;Amount;Count\n'
  for n in 1234.5:12 -56789.25:1234 0.5:56789 12.75:999 1000000.125:7 -3.5:1000; do
    LC_ALL=de_DE.UTF-8 /usr/bin/printf "I%s;%'.2f;%'d\n" "${n%%:*}" "${n%%:*}" "${n#*:}"
  done
} > pf_de_report.csv

# ---- Names over their values; headerless columns of decimal commas ----
# A sheet whose last column, Remarks, is filled in two rows of five (General numbers), saved by
# LibreOffice under de_DE with ';' and under en_US with ','; a sheet of a names line and two rows
# with a remark in one row's fourth cell, past the named columns (LibreOffice ends the other rows
# with an empty fourth field), under de_DE with ';' and tab; pandas to_csv of a frame whose last
# column is NaN in most rows, its index the sample names under an empty corner; columns of decimal
# commas without a heading: R write.table(dec = ",", col.names = FALSE) of 3 values and of 0.125
# among them, LibreOffice (de_DE) of 10 values.
PYTHONPATH="$here" /usr/bin/python3 - "$tmp" <<'PY'
import sys

import numpy as np
import pandas as pd
from fods import cell, document, row, text

tmp = sys.argv[1]
remarks = [("S1", 12.5, 0.98, ""), ("S2", 13.1, 1.02, "measured again"), ("S3", 11.75, 0.95, ""),
           ("S4", 12.9, 1.01, "cloudy"), ("S5", 13.4, 0.99, "")]
body = row(text(t) for t in ("Sample", "Mass", "Density", "Remarks"))
for n, m, d, r in remarks:
    body += row([text(n), cell(m), cell(d)] + ([text(r)] if r else []))
open(f"{tmp}/remarks.fods", "w").write(document("Remarks", {}, body))
body = row(text(t) for t in ("Sample", "Mass", "Density"))
body += row([text("S1"), cell(12.5), cell(0.98)])
body += row([text("S2"), cell(13.1), cell(1.02), text("measured again")])
open(f"{tmp}/remark_tie.fods", "w").write(document("Remarks", {}, body))
body = "".join(row([cell(v)]) for v in (1.5, 2.25, 3.75, 12.5, 4.8, 7.25, 9.5, 11.75, 6.4, 8.125))
open(f"{tmp}/column_decimals.fods", "w").write(document("Column", {}, body))

frame = pd.DataFrame({"mass": [12.5, 13.1, 11.75, 12.9, 13.4], "density": [0.98, 1.02, 0.95, 1.01, 0.99],
                      "ph": [np.nan, 7.1, np.nan, np.nan, 6.8]}, index=["a", "b", "c", "d", "e"])
frame.to_csv("pd_nan_last.csv")
PY
lo_save() { # locale, delimiter code, sheet, file
  local out="$tmp/lo_save_$1_$2_$3"
  LC_ALL=$1.UTF-8 LANG=$1.UTF-8 soffice -env:UserInstallation=file://"$tmp"/profile_$1 --headless \
    --convert-to "csv:Text - txt - csv (StarCalc):$2,34,76,1,,0,false" --outdir "$out" "$tmp/$3.fods" \
    >/dev/null 2>&1
  mv "$out/$3.csv" "$4"
}
lo_save de_DE 59 remarks lo_de_semicolon_remarks.csv
lo_save en_US 44 remarks lo_en_comma_remarks.csv
lo_save de_DE 59 remark_tie lo_de_semicolon_remark_tie.csv
lo_save de_DE 9 remark_tie lo_de_tab_remark_tie.txt
lo_save de_DE 59 column_decimals lo_de_column_decimals.csv
Rscript - <<'R'
write.table(c(1.5, 2.25, 3.75), "r_dec_comma_column.txt", dec = ",", col.names = FALSE, row.names = FALSE)
write.table(c(0.125, 1.5, 2.25), "r_dec_comma_zero.txt", dec = ",", col.names = FALSE, row.names = FALSE)
R

# A table typed by hand in a German text editor: decimal commas, four values typed with a point,
# a remark after the last column of one line.
cat > hand_de_typed.csv <<'TYPED'
Probe;Masse;Dichte;pH;Temp;Leitf
P01;12,5;0,9733;7,02;18,6;407,1
P02;13.75;0,9715;7,16;18,2;427,43
P03;12,171;0,9829;7,08;19;419,2
P04;10,5;0,9859;7,3;19,9;415.5
P05;11,13;0,9728;6.95;17,7;423,89
P06;10,672;0,967;7,22;18,1;417,11
P07;11,35;0,9793;7,19;17,5;418,18;nachgemessen
P08;11,237;0,9857;6,89;19,5;424,9
P09;14,4;0,9765;7,26;18.65;408,02
P10;11,609;0,9777;6,91;18;408,48
TYPED

# ---- Whole numbers around a comma; names over values whose writer leaves empty last fields off ----
# Headerless whole numbers around one comma: pandas Series.to_csv(header=False) of counts (its index
# from 0), numpy savetxt(fmt="%d", delimiter=",") with a count of 0, Octave csvwrite; a headerless
# column of fractions written by R with dec = ",". R write.table with its row names and na = "",
# the last column missing in most rows: tab and quoted (its default), ";" with dec = "," and
# quote = FALSE, "," quoted. Remarks written only where there is one (an awk or Python script, a
# hand-typed text): a remark column never filled under ";", one filled in the first line only
# (tab, German; comma, English), a tab text whose one remark holds a comma. R write.csv of a factor
# with missing values (NA bare among quoted levels). A German sheet of pH
# values of two places (0.00) beside areas grouped by points (#,##0) and masses of three places
# (0.000), saved by LibreOffice (de_DE) under ";".
/usr/bin/python3 - <<'PY'
import numpy as np
import pandas as pd

pd.Series([12, 7, 30, 5, 18, 9]).to_csv("pd_series_counts.csv", header=False)
np.savetxt("np_int_zero.csv", np.array([[3, 0], [12, 7], [5, 21], [8, 14], [40, 3]]), fmt="%d", delimiter=",")
lines = ["Probe\tMasse\tBemerkung", "P1\t12,5\twiederholt", "P2\t13,25", "P3\t11,75", "P4\t12,9"]
open("py_remark_first.txt", "w").write("\n".join(lines) + "\n")
lines = ["sample,mass,notes", "s1,12.5,repeat", "s2,13.25", "s3,11.75", "s4,12.9"]
open("py_remark_first_en.csv", "w").write("\n".join(lines) + "\n")
rows = [("P1", "12,5", "0,98", ""), ("P2", "13,25", "1,02", "nachgemessen, trüb"), ("P3", "11,75", "0,95", ""),
        ("P4", "12,9", "1,01", "")]
with open("py_remark_comma.txt", "w") as f:
    f.write("Probe\tMasse\tDichte\tBemerkung\n")
    for r in rows:
        f.write("\t".join(r if r[-1] else r[:-1]) + "\n")
PY
octave --no-gui --norc --quiet --eval "csvwrite('oct_csvwrite.csv', [1000 2000; 3000 4000; 5 6])" 2>/dev/null
awk 'BEGIN { OFS = ";"; print "Probe", "Masse", "Dichte", "Bemerkung"
             print "P1", "12,5", "0,98"; print "P2", "13,25", "1,02"; print "P3", "11,75", "0,95" }' \
  > awk_remark_never.csv
Rscript - <<'R'
write.table(c(0.125, 0.25, 0.5), "r_dec_comma_fractions.txt", dec = ",", col.names = FALSE, row.names = FALSE)
x <- data.frame(mass = c(12.5, 13.25, 11.75, 12.9, 13.4), density = c(0.98, 1.02, 0.95, 1.01, 0.99),
                ph = c(7, NA, NA, 6.8, NA), row.names = paste0("s", 1:5))
write.table(x, "r_tab_na_last.txt", sep = "\t", na = "")
write.table(x, "r_semicolon_na_last.csv", sep = ";", dec = ",", na = "", quote = FALSE)
write.table(x, "r_comma_na_last.csv", sep = ",", na = "")
write.csv(data.frame(group = factor(c("A", NA, "B", "A", NA)), mass = c(1.5, 2.25, 3, 3.75, 4.5)),
          "r_write_csv_factor_na.csv")
R
PYTHONPATH="$here" /usr/bin/python3 - "$tmp" <<'PY'
import sys

from fods import cell, document, row, text

tmp = sys.argv[1]
styles = {"grouped": (0, True), "thirds": (3, False), "seconds": (2, False)}
ph = [("P1", 82524, 7.54, 47.455), ("P2", 61207, 3.7, 52.125), ("P3", 90113, 2.05, 38.75),
      ("P4", 75880, 6.12, 41.302), ("P5", 68431, 5.5, 49.067), ("P6", 103250, 4.38, 44.918)]
body = row(text(t) for t in ("Nr", "Flaeche", "pH", "Masse"))
for n, a, p, m in ph:
    body += row([text(n), cell(a, "grouped"), cell(p, "seconds"), cell(m, "thirds")])
open(f"{tmp}/ph.fods", "w").write(document("pH", styles, body))
PY
lo_save de_DE 59 ph lo_de_semicolon_ph.csv

# ---- Whole floats and quarters of Python, quoted pairs of a point writer, short first lines ----
# Headerless pandas series with sep=";" and decimal=",": decimals with one whole value (Python writes
# 18.0 as «18,0»), quarter hours, and one-digit counts with pandas' index (header=False alone). A
# point writer's three places (float_format "%.3f") beside a text column of pairs, which pandas
# quotes for their commas. Names over a remark column never filled whose first data line leaves off
# its density too (awk under ",", a script under ";" with the remark filled once). pandas' notes with
# a tab in one and blanks in another. R write.table(sep = "\t", quote = FALSE) of a factor with NA.
/usr/bin/python3 - <<'PY'
import pandas as pd

pd.Series([20.5, 40.31, 18.0, 26.4]).to_csv("pd_series_whole_float.csv", header=False, index=False, sep=";",
                                             decimal=",")
pd.Series([0.25, 0.5, 0.75, 1.0, 1.25, 1.5]).to_csv("pd_series_quarters.csv", header=False, index=False, sep=";",
                                                     decimal=",")
pd.Series([3, 0, 5, 2, 7]).to_csv("pd_series_digits.csv", header=False)
pd.DataFrame({"conc": [1.25, 12.5, 2.125, 4.75, 3.5], "rep": ["1,2", "3,4", "1,3", "2,4", "5,6"]}).to_csv(
    "pd_thirds_quoted_pairs.csv", float_format="%.3f")
pd.DataFrame({"note": ["lot\t7", "lot 8", "lot 9", "lot\t10"], "mass": [12.5, 13.1, 11.75, 12.9],
              "density": [0.98, 1.02, 0.95, 1.01]}, index=["S1", "S2", "S3", "S4"]).to_csv("pd_note_tab.csv")
lines = ["Probe;Masse;Dichte;Bemerkung", "P1;12,5", "P2;13,25;1,02;wiederholt", "P3;11,75;0,95", "P4;12,9;1,01"]
open("py_short_first_de.csv", "w").write("\n".join(lines) + "\n")
PY
awk 'BEGIN { OFS = ","; print "sample", "mass", "dens", "notes"
             print "s1", "12.5"; print "s2", "13.25", "1.02"; print "s3", "11.75", "0.95"; print "s4", "12.9", "1.01" }' \
  > awk_short_first.csv
Rscript - <<'R'
write.table(data.frame(group = factor(c("A", NA, "B", "A", NA)), mass = c(1.5, 2.25, 3, 3.75, 4.5),
                       row.names = paste0("s", 1:5)), "r_tab_factor_na_noquote.txt", sep = "\t", quote = FALSE)
R

# ---- Quotes around a decimal comma, lines of one grouped number, even steps, an empty cell below a
# short first line, R's NA beside one-letter codes ----
# LibreOffice (de_DE) under its default ',' of headerless sheets: one column of decimals with whole
# values (the decimals quoted for their commas), times beside counts, and times beside counts and
# areas; gnumeric (de_DE) of the times beside counts. A column of amounts (#,##0.00) that LibreOffice (en_US) saves under tabs, as a copy of its
# cells pastes them. Octave dlmwrite of an index beside temperatures in kelvin (a whole value written
# 4,295), R write.table(sep = ",", col.names = FALSE, row.names = FALSE) of days and masses, numpy
# savetxt(fmt="%g", delimiter=",") of an index from 0 beside masses. Python's csv.writer of times
# written with str(x).replace(".", ",") beside counts and areas (every time quoted). pandas Series.to_csv(header=False,
# index=False, sep=";", decimal=",") of whole hours and of half steps. A script's names line over a
# short first line and a line with an empty cell. R write.csv(quote = FALSE, row.names = FALSE) of
# sexes M and F with NA, of blood groups with NA, and of country codes with Namibia's NA.
PYTHONPATH="$here" /usr/bin/python3 - "$tmp" <<'PY'
import sys

from fods import cell, document, row, text

tmp = sys.argv[1]
body = "".join(row([cell(v)]) for v in (46.4, 47.1, 70, 54.7, 51.25, 49.8, 62, 58.3))
open(f"{tmp}/quoted_column.fods", "w").write(document("Column", {}, body))
times = [(0.25, 58, 54818), (0.5, 14, 61207), (0.75, 23, 49500), (1, 31, 70113), (1.25, 47, 58431),
         (1.5, 12, 63250), (1.75, 36, 51880)]
body = "".join(row([cell(t), cell(c)]) for t, c, _ in times)
open(f"{tmp}/quoted_times.fods", "w").write(document("Times", {}, body))
body = "".join(row([cell(t), cell(c), cell(a)]) for t, c, a in times)
open(f"{tmp}/quoted_areas.fods", "w").write(document("Times", {}, body))
amounts = (1293.15, 2450.5, 12345.6, 3999.99, 1000.01, 45678.9, 7250, 18420.35)
body = "".join(row([cell(v, "amount")]) for v in amounts)
open(f"{tmp}/amounts.fods", "w").write(document("Amounts", {"amount": (2, True)}, body))
PY
for sheet in quoted_column quoted_times quoted_areas; do
  lo_save de_DE 44 $sheet lo_de_comma_$sheet.csv
done
# gnumeric (de_DE) of the times beside counts, under ',' with its default quoting.
LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8 soffice -env:UserInstallation=file://"$tmp"/profile_en_US --headless \
  --convert-to ods --outdir "$tmp/ods" "$tmp/quoted_times.fods" >/dev/null 2>&1
LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 ssconvert -T Gnumeric_stf:stf_assistant -O "format=preserve separator=," \
  "$tmp/ods/quoted_times.ods" gnumeric_de_comma_quoted_times.csv >/dev/null 2>&1
lo_save en_US 9 amounts lo_en_tab_amounts.txt
octave --no-gui --norc --quiet --eval \
  "dlmwrite('oct_dlmwrite_kelvin.csv', [(1:8)' [293.15 293.4 294.05 295 295.65 296.2 297.35 298.1]'])" 2>/dev/null
Rscript - <<'R'
write.table(data.frame(day = 1:6, mass = c(512.5, 498.25, 505.75, 520, 515.5, 509.125)), "r_day_mass.csv",
            sep = ",", col.names = FALSE, row.names = FALSE)
write.csv(data.frame(id = 1:6, sex = c("M", "F", NA, "F", "M", NA), mass = c(71.5, 58.25, 64, 61.75, 80.5, 69)),
          "r_write_csv_sex_na.csv", quote = FALSE, row.names = FALSE)
write.csv(data.frame(id = 1:6, blood = c("A", "B", "AB", NA, "O", "A"), mass = c(71.5, 58.25, 64, 61.75, 80.5, 69)),
          "r_write_csv_blood_na.csv", quote = FALSE, row.names = FALSE)
write.csv(data.frame(id = 1:6, country = c("DE", "NA", "FR", "NA", "IT", "ZA"), gdp = c(4.1, 0.012, 2.8, 0.013, 2.1, 0.4)),
          "r_write_csv_countries.csv", quote = FALSE, row.names = FALSE)
R
/usr/bin/python3 - <<'PY'
import csv

import numpy as np
import pandas as pd

np.savetxt("np_g_index_mass.csv", np.c_[np.arange(6), [512.5, 498.25, 505.75, 520, 515.5, 509.125]], fmt="%g",
           delimiter=",")
pd.Series([1.0, 2.0, 3.0, 4.0, 5.0]).to_csv("pd_series_whole_hours.csv", header=False, index=False, sep=";",
                                            decimal=",")
pd.Series([0.5, 1.5, 2.5, 3.5, 4.5]).to_csv("pd_series_half_steps.csv", header=False, index=False, sep=";",
                                            decimal=",")
lines = ["sample,mass,dens,notes", "s1,12.5", "s2,,1.02", "s3,11.75,0.99", "s4,12.9,1.01"]
open("py_short_first_empty.csv", "w").write("\n".join(lines) + "\n")
with open("py_csv_quoted_times.csv", "w", newline="") as f:
    w = csv.writer(f)
    for t, n, a in ((0.25, 58, 54818), (0.5, 14, 61207), (0.75, 23, 49500), (1.0, 31, 70113), (1.25, 47, 58431),
                    (1.5, 12, 63250)):
        w.writerow([str(t).replace(".", ","), n, a])
PY

# The reference: pandas reads every file with the writer's true settings.
/usr/bin/python3 - <<'PY'
import csv
import glob
import io
import pandas as pd

marks = {"point": ".", "comma": ",", "semicolon": ";", "tab": "\t", "blank": " ", "none": None,
         "apostrophe": "'", "nbsp": "\u00a0", "nnbsp": "\u202f"}
# Per file: name, delimiter, decimal sign, thousands mark, names, sample names, writer (the last
# field, the writer's desktop, is not used: every file is read on every desktop).
files = []
lo = {"en": ("point", "comma"), "de": ("comma", "point"), "fr": ("comma", "nbsp"),
      "ch": ("point", "apostrophe"), "sv": ("comma", "nbsp")}
for loc, (dec, th) in lo.items():
    for sep, ext in (("semicolon", "csv"), ("comma", "csv"), ("tab", "txt")):
        for shape in ("mixed", "unsettled"):
            files.append((f"lo_{loc}_{sep}_{shape}.{ext}", sep, dec, th, 1, 1, "LibreOffice " + loc, dec))
    files.append((f"lo_{loc}_semicolon_quoted.csv", "semicolon", dec, th, 1, 1, "LibreOffice " + loc, dec))
lo2 = {"it": ("comma", "point", ("codes", "thirds", "counts", "unsettled", "mixed")),
       "es": ("comma", "point", ("codes", "thirds", "counts", "unsettled")),
       "nl": ("comma", "point", ("codes", "thirds", "counts", "unsettled")),
       "ptbr": ("comma", "point", ("codes", "thirds", "counts", "unsettled")),
       "deat": ("comma", "point", ("codes", "thirds", "counts", "unsettled")),
       "de": ("comma", "point", ("codes", "thirds", "counts")),
       "pl": ("comma", "nbsp", ("thirds", "counts", "unsettled")),
       "ru": ("comma", "nbsp", ("thirds", "counts", "unsettled")),
       "fi": ("comma", "nbsp", ("thirds", "counts", "unsettled")),
       "fr": ("comma", "nbsp", ("thirds", "counts", "grouped")),
       "in": ("point", "comma", ("mixed", "counts")),
       "gb": ("point", "comma", ("mixed",)),
       "ja": ("point", "comma", ("mixed",))}
for loc, (dec, th, shapes) in lo2.items():
    for sep, ext in (("semicolon", "csv"), ("comma", "csv"), ("tab", "txt")):
        for shape in shapes:
            files.append((f"lo_{loc}_{sep}_{shape}.{ext}", sep, dec, th, 1, 1, "LibreOffice " + loc, dec))
for shape in ("masses",):
    for sep, ext in (("semicolon", "csv"), ("comma", "csv"), ("tab", "txt")):
        files.append((f"lo_de_{sep}_{shape}.{ext}", sep, "comma", "point", 1, 1, "LibreOffice de", "comma"))
files.append(("lo_de_semicolon_versions.csv", "semicolon", "comma", "point", 1, 1, "LibreOffice de", "comma"))
for name, sep, dec, th in (("gnumeric_en_comma.csv", "comma", "point", "comma"),
                           ("gnumeric_de_semicolon.csv", "semicolon", "comma", "point"),
                           ("gnumeric_fr_tab.txt", "tab", "comma", "nnbsp"),
                           ("gnumeric_sv_semicolon.csv", "semicolon", "comma", "nnbsp")):
    files.append((name, sep, dec, th, 1, 1, "gnumeric", dec))
files += [
    ("r_write_table.txt", "blank", "point", "none", 1, 1, "R write.table", "none"),
    ("r_write_csv.csv", "comma", "point", "none", 1, 1, "R write.csv", "none"),
    ("r_write_csv_na.csv", "comma", "point", "none", 1, 0, "R write.csv na=\"\"", "none"),
    ("r_write_csv2.csv", "semicolon", "comma", "none", 1, 1, "R write.csv2", "none"),
    ("r_write_csv2_na.csv", "semicolon", "comma", "none", 1, 0, "R write.csv2 na=\"\"", "none"),
    ("r_write_csv2_sub.csv", "semicolon", "comma", "none", 1, 0, "R write.csv2 sub-sample codes", "none"),
    ("r_write_csv2_sub_noquote.csv", "semicolon", "comma", "none", 1, 0, "R write.csv2 quote=FALSE", "none"),
    ("r_write_table_na.txt", "blank", "point", "none", 1, 1, "R write.table na=\"\"", "none"),
    ("r_write_table_na_noquote.txt", "blank", "point", "none", 1, 1, "R write.table na=\"\" quote=FALSE",
     "none"),
    ("r_write_table_na8.txt", "blank", "point", "none", 1, 1, "R write.table na=\"\", eight rows", "none"),
    ("r_format_table.txt", "blank", "point", "none", 1, 1, "R write.table of format()", "none"),
    ("r_tab_noquote.txt", "tab", "point", "none", 1, 0, "R write.table quote=FALSE", "none"),
    ("r_format_big.csv", "comma", "point", "comma", 1, 1, "R format big.mark", "none"),
    ("r_format_de.csv", "semicolon", "comma", "point", 1, 0, "R format decimal.mark", "none"),
    ("r_format_counts_de.csv", "semicolon", "comma", "point", 1, 0, "R format big.mark=\".\" counts", "none"),
    ("r_formatc_counts.txt", "tab", "comma", "point", 1, 0, "R formatC big.mark=\".\" counts", "comma"),
    ("dt_fwrite_dec.csv", "semicolon", "comma", "none", 1, 0, "data.table fwrite dec=\",\"", "none"),
    ("dt_fwrite_thirds.txt", "tab", "comma", "none", 1, 0, "data.table fwrite dec=\",\" three decimals",
     "comma"),
    ("pd_float_format.csv", "comma", "point", "none", 1, 1, "pandas float_format", "none"),
    ("pd_semicolon_decimal.csv", "semicolon", "comma", "none", 1, 0, "pandas decimal", "none"),
    ("pd_tab_decimal_thirds.txt", "tab", "comma", "none", 1, 0, "pandas decimal=\",\" three decimals", "comma"),
    ("pd_semicolon_thirds.csv", "semicolon", "point", "none", 1, 0, "pandas sep=\";\" float_format=\"%.3f\"",
     "none"),
    ("pd_comma_decimal.csv", "comma", "comma", "none", 1, 0, "pandas sep=\",\" decimal=\",\"", "none"),
    ("np_thirds_column.txt", "tab", "point", "none", 0, 0, "numpy %.3f, one column", "none"),
    ("r_write_csv_thirds.csv", "comma", "point", "none", 1, 1, "R write.csv, three places beside whole numbers",
     "none"),
    ("r_write_csv_typed.csv", "comma", "point", "none", 1, 1,
     "R write.csv, 0,48186 typed over: one line wider, its items past the table an extra column", "none"),
    ("np_g.txt", "blank", "point", "none", 0, 0, "numpy %g", "none"),
    ("np_fixed.txt", "blank", "point", "none", 1, 0, "numpy %10.4f", "none"),
    ("pf_de_counts.txt", "tab", "comma", "point", 1, 1, "printf %'d under de_DE", "comma"),
    ("pf_de_report.csv", "semicolon", "comma", "point", 1, 1, "printf %'.2f under de_DE", "comma"),
    ("hand_de_typed.csv", "semicolon", "comma", "none", 1, 1,
     "typed by hand, German: four values typed with a point, a remark after the last column", "comma"),
]
# Where the writer's evidence conflicts (a block of rows of their own).
files += [
    ("lo_ch_semicolon_places.csv", "semicolon", "point", "apostrophe", 1, 1, "LibreOffice ch", "point"),
    ("lo_en_comma_negcounts.csv", "comma", "point", "comma", 1, 1, "LibreOffice en", "point"),
    ("lo_de_tab_samples.txt", "tab", "comma", "point", 1, 1, "LibreOffice de", "comma"),
    ("lo_de_semicolon_manyversions.csv", "semicolon", "comma", "point", 1, 1, "LibreOffice de", "comma"),
]
# Names over their values where the last column is empty in most lines (a column of remarks,
# pandas' NaN) or a remark stands past the named columns in one of two rows (its column "Extra
# item"); headerless columns of decimal commas, each line two whole numbers around one comma but
# for a whole part of 0: a point desktop's and the C desktop's default, asked, is two columns.
files += [
    ("lo_de_semicolon_remarks.csv", "semicolon", "comma", "none", 1, 1, "LibreOffice de, Remarks in two rows of five",
     "comma"),
    ("lo_en_comma_remarks.csv", "comma", "point", "none", 1, 1, "LibreOffice en, Remarks in two rows of five", "point"),
    ("lo_de_semicolon_remark_tie.csv", "semicolon", "comma", "none", 1, 1,
     "LibreOffice de, a remark past the names in one of two rows: an extra column", "comma"),
    ("lo_de_tab_remark_tie.txt", "tab", "comma", "none", 1, 1,
     "LibreOffice de, a remark past the names in one of two rows: an extra column", "comma"),
    ("pd_nan_last.csv", "comma", "point", "none", 1, 1, "pandas to_csv, NaN in most of its last column", "none"),
    ("r_dec_comma_column.txt", "tab", "comma", "none", 0, 0, "R write.table dec=\",\" col.names=FALSE, 3 values",
     "none"),
    ("lo_de_column_decimals.csv", "tab", "comma", "none", 0, 0, "LibreOffice de, a column of 10 without a heading",
     "comma"),
    ("r_dec_comma_zero.txt", "tab", "comma", "none", 0, 0, "R write.table dec=\",\" col.names=FALSE, 0,125 first",
     "none"),
]
# Whole numbers around a comma; names over values whose writer leaves empty last fields off; a
# column that only the comma reads.
files += [
    ("pd_series_counts.csv", "comma", "point", "none", 0, 0, "pandas Series.to_csv(header=False), counts", "none"),
    ("np_int_zero.csv", "comma", "point", "none", 0, 0, "numpy savetxt(fmt=\"%d\", delimiter=\",\"), a 0", "none"),
    ("oct_csvwrite.csv", "comma", "point", "none", 0, 0, "Octave csvwrite", "none"),
    ("r_dec_comma_fractions.txt", "tab", "comma", "none", 0, 0, "R write.table dec=\",\" col.names=FALSE, fractions",
     "none"),
    ("r_tab_na_last.txt", "tab", "point", "none", 1, 1, "R write.table sep=\"\\t\" na=\"\", ph mostly missing",
     "none"),
    ("r_semicolon_na_last.csv", "semicolon", "comma", "none", 1, 1,
     "R write.table sep=\";\" dec=\",\" na=\"\" quote=FALSE, ph mostly missing", "none"),
    ("r_comma_na_last.csv", "comma", "point", "none", 1, 1, "R write.table sep=\",\" na=\"\", ph mostly missing",
     "none"),
    ("r_write_csv_factor_na.csv", "comma", "point", "none", 1, 1, "R write.csv, a factor with NA", "none"),
    ("awk_remark_never.csv", "semicolon", "comma", "none", 1, 1, "awk, a remark column never filled", "comma"),
    ("py_remark_first.txt", "tab", "comma", "none", 1, 1, "a script, a remark in the first line only", "comma"),
    ("py_remark_first_en.csv", "comma", "point", "none", 1, 1, "a script, a remark in the first line only",
     "point"),
    ("py_remark_comma.txt", "tab", "comma", "none", 1, 1, "a script, a remark that holds a comma", "comma"),
    ("lo_de_semicolon_ph.csv", "semicolon", "comma", "point", 1, 1, "LibreOffice de, pH beside grouped areas",
     "comma"),
]
# Whole floats and quarters of Python, quoted pairs of a point writer, short first lines, a tab in a
# note, R's bare NA among bare levels.
files += [
    ("pd_series_whole_float.csv", "tab", "comma", "none", 0, 0,
     "pandas Series.to_csv(header=False, index=False, sep=\";\", decimal=\",\"), a whole value", "comma"),
    ("pd_series_quarters.csv", "tab", "comma", "none", 0, 0, "pandas Series.to_csv(decimal=\",\"), quarter hours",
     "comma"),
    ("pd_series_digits.csv", "comma", "point", "none", 0, 0, "pandas Series.to_csv(header=False), one-digit counts",
     "none"),
    ("pd_thirds_quoted_pairs.csv", "comma", "point", "none", 1, 1,
     "pandas float_format=\"%.3f\" beside quoted text pairs", "none"),
    ("pd_note_tab.csv", "comma", "point", "none", 1, 1, "pandas to_csv, a tab in one note and blanks in another",
     "none"),
    ("awk_short_first.csv", "comma", "point", "none", 1, 1,
     "awk, a remark column never filled, the first line shorter still", "point"),
    ("py_short_first_de.csv", "semicolon", "comma", "none", 1, 1,
     "a script, a remark filled once, the first line shorter still", "comma"),
    ("r_tab_factor_na_noquote.txt", "tab", "point", "none", 1, 1,
     "R write.table(sep=\"\\t\", quote=FALSE), a factor with NA", "none"),
]
# Quotes around a decimal comma, lines of one grouped number, even steps, an empty cell below a short
# first line, R's NA beside one-letter codes.
files += [
    ("lo_de_comma_quoted_column.csv", "comma", "comma", "none", 0, 0,
     "LibreOffice de, a headerless column of quoted decimals and whole values", "comma"),
    ("lo_de_comma_quoted_times.csv", "comma", "comma", "none", 0, 0,
     "LibreOffice de, headerless quoted times beside counts", "comma"),
    ("lo_de_comma_quoted_areas.csv", "comma", "comma", "none", 0, 0,
     "LibreOffice de, headerless quoted times beside counts and areas", "comma"),
    ("gnumeric_de_comma_quoted_times.csv", "comma", "comma", "none", 0, 0,
     "gnumeric de, headerless quoted times beside counts", "comma"),
    ("lo_en_tab_amounts.txt", "tab", "point", "comma", 0, 0, "LibreOffice en, a column of amounts (#,##0.00)",
     "point"),
    ("oct_dlmwrite_kelvin.csv", "comma", "point", "none", 0, 0, "Octave dlmwrite, an index beside kelvin", "none"),
    ("r_day_mass.csv", "comma", "point", "none", 0, 0,
     "R write.table(sep=\",\", col.names=FALSE, row.names=FALSE), days and masses", "none"),
    ("np_g_index_mass.csv", "comma", "point", "none", 0, 0,
     "numpy savetxt(fmt=\"%g\", delimiter=\",\"), an index from 0 beside masses", "none"),
    ("pd_series_whole_hours.csv", "tab", "comma", "none", 0, 0,
     "pandas Series.to_csv(header=False, index=False, sep=\";\", decimal=\",\"), whole hours", "comma"),
    ("pd_series_half_steps.csv", "tab", "comma", "none", 0, 0,
     "pandas Series.to_csv(header=False, index=False, sep=\";\", decimal=\",\"), half steps", "comma"),
    ("py_csv_quoted_times.csv", "comma", "comma", "none", 0, 0,
     "Python csv.writer of str(x).replace(\".\", \",\"): quoted times beside counts and areas", "comma"),
    ("py_short_first_empty.csv", "comma", "point", "none", 1, 1,
     "a script, the first line short, an empty cell in the next", "point"),
    ("r_write_csv_sex_na.csv", "comma", "point", "none", 1, 0,
     "R write.csv(quote=FALSE, row.names=FALSE), M and F with NA", "none"),
    ("r_write_csv_blood_na.csv", "comma", "point", "none", 1, 0,
     "R write.csv(quote=FALSE, row.names=FALSE), blood groups with NA", "none"),
    ("r_write_csv_countries.csv", "comma", "point", "none", 1, 0,
     "R write.csv(quote=FALSE, row.names=FALSE), country codes with Namibia", "none"),
]
names_given = {f: ["Unnamed: 0", "Mass", "Density", "Extra item"]
               for f in ("lo_de_semicolon_remark_tie.csv", "lo_de_tab_remark_tie.txt")}
extra_texts = {"Sample", "sample", "Remarks", "Bemerkung", "notes", "Nr", "group", "rep", "note", "sex", "blood",
               "country"}
file_texts = {f: {"Extra item"} for f in list(names_given) + ["hand_de_typed.csv"]}
assert sorted(f[0] for f in files) == sorted(p for p in glob.glob("*") if p != "expected.txt")
# Where a file's bytes do not settle its sign on a desktop, Return takes the rule's default there:
# the cells of that reading (the default's decimal sign, the other mark between thousands) on those
# desktops, the writer's on the others.
ALL = ("point", "comma", "none")
defaults = {
    # Three places and counts of 1,000 and more, both with minus signs in columns without whole
    # numbers: items of both signs, and the columns' shapes tie. The desktop gives the default; on a
    # desktop without a decimal sign the semicolons give the comma, the commas the point (a quoted
    # «-56,789» shows nothing).
    "lo_en_semicolon_unsettled.csv": ("comma", "point", ("comma", "none")),
    "lo_en_comma_unsettled.csv": ("comma", "point", ("comma",)),
    "lo_en_tab_unsettled.txt": ("comma", "point", ("comma",)),
    # Three places alone under semicolons: a desktop of the point sides with the shapes and gives
    # the default, elsewhere the semicolons give the comma (counts «1.234» of a decimal-comma writer
    # are the same bytes).
    "pd_semicolon_thirds.csv": ("comma", "point", ("comma", "none")),
    # Versions beside counts of 1,000 and more: a desktop of the point gives the default.
    "lo_de_semicolon_versions.csv": ("point", "comma", ("point",)),
    # «2.038» beside «103» under commas: the commas say the point, the column's shapes counts; the
    # desktop of the comma sides with the shapes.
    "r_write_csv_thirds.csv": ("comma", "point", ("comma",)),
}
for loc in ("de", "it", "es", "nl", "ptbr", "deat"):
    defaults[f"lo_{loc}_tab_unsettled.txt"] = ("point", "comma", ("point", "none"))
    defaults[f"lo_{loc}_semicolon_unsettled.csv"] = ("point", "comma", ("point",))
    defaults[f"lo_{loc}_comma_unsettled.csv"] = ("point", "comma", ("point", "none"))
# Where the writer's evidence conflicts (a block of rows of their own): where the semicolons and the
# shapes disagree, the desktop that sides with the shapes gives the default; quoted counts
# («-66,997») show nothing, and where the minus signs show both signs, the desktop that sides with a
# column's shapes gives the default.
defaults.update({
    "lo_ch_semicolon_places.csv": ("comma", "point", ("comma", "none")),
    "lo_en_comma_negcounts.csv": ("comma", "point", ("comma",)),
    "lo_de_semicolon_manyversions.csv": ("point", "comma", ("point",)),
})
# Codes that a reading makes numbers of (a text column of the writer's reading), by file and sign.
codes_as_numbers = {("lo_de_semicolon_versions.csv", "point"): {"Version"},
                    ("lo_de_semicolon_manyversions.csv", "point"): {"Version"},
                    ("pd_thirds_quoted_pairs.csv", "comma"): {"rep"}}
# Two whole numbers around one comma on every line: the comma a delimiter on a point and the C desktop
# (the default's delimiter last).
# Where the digits after the commas tell nothing (a whole part of 0 alone tells nothing), the same.
for name in ("r_dec_comma_column.txt", "lo_de_column_decimals.csv", "r_dec_comma_zero.txt",
             "pd_series_whole_float.csv", "pd_series_quarters.csv"):
    defaults[name] = ("point", "none", ("point", "none"), "comma")
# A count of 0 and a lone «,0» tell nothing: a desktop of the comma gives the default, one column.
defaults["np_int_zero.csv"] = ("comma", "none", ("comma",), "tab")
# Whole parts that count the lines (pandas' index): two columns proposed on every desktop.
defaults["pd_series_digits.csv"] = ("point", "none", ALL)
# Quoted pairs in a comma text show nothing: the commas say the point, the quotes the comma, the
# shapes three places of the point; the desktop of the point sides with the shapes.
defaults["pd_thirds_quoted_pairs.csv"] = ("comma", "point", ("comma", "none"))
# Lines of one number grouped once by a comma (1,293.15) or two whole numbers around it are asked:
# two columns proposed where the numbers before the commas count the lines, one column of grouped
# amounts otherwise. A line of 0 before the comma (numpy's index from 0) is no grouped number: two
# columns without a question.
for name in ("oct_dlmwrite_kelvin.csv", "r_day_mass.csv"):
    defaults[name] = ("point", "none", ALL)
defaults["lo_en_tab_amounts.txt"] = ("point", "comma", ALL)
# Even steps are no row index: the desktop's sign is the default, as for a whole value or quarters.
for name in ("pd_series_whole_hours.csv", "pd_series_half_steps.csv"):
    defaults[name] = ("point", "none", ("point", "none"), "comma")
readings = []
for name, sep, dec, th, varnames, samnames, writer, _ in files:
    ddec, dth, ddesks, *dsep = defaults.get(name, (None, None, ()))
    own = tuple(d for d in ALL if d not in ddesks)
    if own:
        readings.append((name, sep, dec, th, varnames, samnames, writer, own, "writer"))
    if ddesks:
        readings.append((name, dsep[0] if dsep else sep, ddec, dth, varnames, samnames,
                         writer + ", Return " + ("on every desktop" if ddesks == ALL else "on a desktop of "
                                                 + " and ".join(ddesks)) + ": the rule's default, the " + ddec,
                         ddesks, "default"))
all_texts = {"Name", "Item", "Lot", "Pair", "Time", "Sub", "Version", "Probe"} | extra_texts
# R's write.table: one blank between fields (two around an empty one), the row names a column
# whose name the names line leaves out; format() pads its fields with runs of blanks.
single_blank = {"r_write_table.txt", "r_write_table_na.txt", "r_write_table_na_noquote.txt",
                "r_write_table_na8.txt"}
# R's write.table with another sep: its row names a column that the names line leaves out too.
row_index = single_blank | {"r_format_table.txt", "r_tab_na_last.txt", "r_semicolon_na_last.csv",
                            "r_comma_na_last.csv", "r_tab_factor_na_noquote.txt"}
# Namibia's NA among country codes is a code, no missing value.
namibia = {"r_write_csv_countries.csv"}
out = []
for name, sep, dec, th, varnames, samnames, writer, desktops, reading in readings:
    texts = (all_texts - codes_as_numbers.get((name, dec), set())) | file_texts.get(name, set())
    text = open(name, encoding="utf-8").read().replace("\u2212", "-")
    header = 0 if varnames else None
    if name == "np_fixed.txt":
        text = text[2:]  # numpy's "# " before the names
    # numpy aligns its fields with runs of blanks; R's write.table puts one blank between them and
    # quotes its texts, which a pattern as sep would not honour.
    blanks = " " if name in single_blank else r"\s+"
    kw = dict(sep=blanks if sep == "blank" else marks[sep], decimal=marks[dec], engine="python",
              header=header, keep_default_na=False,
              na_values=["nan", ""] if name in namibia else ["NA", "nan", ""])
    if marks[th]:
        kw["thousands"] = marks[th]
    if name in single_blank:
        kw["quotechar"] = '"'
    # A line one item wider than the others: its last item in a column of its own, "Extra item",
    # empty in the other lines.
    if name == "r_write_csv_typed.csv":
        kw.update(names=["Unnamed: 0", "ph", "nitrate", "turbidity", "temp", "Extra item"], header=None, skiprows=1)
    if name in names_given:
        kw.update(names=names_given[name], header=None, skiprows=1)
    # Typed by hand: the values typed with a point are the decimals the writer meant; the remark's
    # column is "Extra item".
    if name == "hand_de_typed.csv":
        for typed in ("13.75", "415.5", "6.95", "18.65"):
            text = text.replace(";" + typed + ";", ";" + typed.replace(".", ",") + ";")
        kw.update(names=["Probe", "Masse", "Dichte", "pH", "Temp", "Leitf", "Extra item"], header=None,
                  skiprows=1)
    t = pd.read_csv(io.StringIO(text), dtype={c: str for c in texts}, **kw)
    # The python engine drops thousands marks from texts too ("1,2" as "12"): the text columns as
    # read without the marks.
    plain = {k: v for k, v in kw.items() if k not in ("thousands", "decimal")}
    raw = pd.read_csv(io.StringIO(text), dtype=str, **plain)
    for c in t.columns:
        if c in texts:
            t[c] = raw[c]
    # R's format() pads its numbers with blanks, which pandas does not read as numbers (it keeps
    # them as texts, with some marks replaced): the numbers of such columns from the texts as
    # written, stripped, without the thousands marks, the decimal sign as a point.
    for c in t.columns:
        if c not in texts and not str(c).startswith("Unnamed") and t[c].dtype == object:
            assert name.startswith("r_format"), (name, c)
            s = raw[c].str.strip()
            s = s.where(s != "NA")
            if marks[th]:
                s = s.str.replace(marks[th], "", regex=False)
            t[c] = pd.to_numeric(s.str.replace(marks[dec], ".", regex=False))
    if samnames:
        if name in row_index:
            rows = [str(i) for i in t.index]
        else:
            rows = [str(v) for v in t.iloc[:, 0]]
            t = t.iloc[:, 1:]
    else:
        rows = [""] * len(t)
    cols = [str(c) for c in t.columns]
    kinds = ["t" if c in texts else "n" for c in cols]
    out.append("\t".join([name, "F", sep, dec, th, str(varnames), str(samnames), writer, " ".join(desktops),
                          reading]))
    out.append("\t".join([name, "V"] + (cols if varnames else [])))
    out.append("\t".join([name, "K"] + kinds))
    for i, r in enumerate(rows):
        cells = []
        for j, k in enumerate(kinds):
            x = t.iloc[i, j]
            if pd.isna(x):
                cells.append("NA")
            elif k == "t":
                # A tab inside a text as U+2409; the text NA (Namibia's code) quoted, apart from
                # the missing value.
                cells.append('"NA"' if str(x) == "NA" else str(x).replace("\t", "\u2409"))
            else:
                assert not isinstance(x, str), (name, cols[j], x)
                cells.append(repr(float(x)))
        out.append("\t".join([name, "S", r] + cells))
open("expected.txt", "w").write("\n".join(out) + "\n")
PY
