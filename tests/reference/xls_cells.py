"""The cells of a workbook as xlrd (Debian python3-xlrd) reads them, as the reference lines of the
workbook reader's tests: "<tag> <sheet> <row> <col> <n|t> <value>" (blanks in sheet names as "_"),
one per cell that holds something. Numbers as xlrd reads them (whole ones without a point), truth
values as 1 and 0, dates as YYYY-MM-DD, date-times as YYYY-MM-DD HH:MM:SS, times and elapsed times
as HH:MM:SS by their number format, texts as they are (a backslash-n for a line feed); error
values, empty texts and formatted empty cells have no line."""
import datetime

import xlrd


def number(v):
    return str(int(v)) if float(v).is_integer() and abs(v) < 1e15 else repr(float(v))


def lines_of(path, tag, formatting=True):
    book = xlrd.open_workbook(path, formatting_info=formatting)
    out = []
    for sheet in book.sheets():
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                head = "%s %s %d %d" % (tag, sheet.name.replace(" ", "_"), r, c)
                if cell.ctype == xlrd.XL_CELL_NUMBER:
                    out.append("%s n %s" % (head, number(cell.value)))
                elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                    out.append("%s n %d" % (head, cell.value))
                elif cell.ctype == xlrd.XL_CELL_DATE:
                    fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
                    if book.datemode == 1:
                        t = datetime.datetime(1904, 1, 1) + datetime.timedelta(days=cell.value)
                        y, mo, d, h, mi, s = t.year, t.month, t.day, t.hour, t.minute, t.second
                    elif cell.value < 61:
                        # Before 1900-03-01 the spreadsheet's days count from 1899-12-31 (it takes
                        # 1900 for a leap year); xlrd calls those dates ambiguous.
                        t = datetime.datetime(1899, 12, 31) + datetime.timedelta(days=cell.value)
                        y, mo, d, h, mi, s = t.year, t.month, t.day, t.hour, t.minute, t.second
                    else:
                        y, mo, d, h, mi, s = xlrd.xldate_as_tuple(cell.value, book.datemode)
                    if fmt.startswith("[h]"):
                        secs = round(cell.value * 86400)
                        text = "%02d:%02d:%02d" % (secs // 3600, secs // 60 % 60, secs % 60)
                    elif "y" in fmt.lower() or "d" in fmt.lower() or fmt.startswith("mmm"):
                        text = "%04d-%02d-%02d" % (y, mo, d)
                        if "h" in fmt.lower():
                            text += " %02d:%02d:%02d" % (h, mi, s)
                    else:
                        text = "%02d:%02d:%02d" % (h, mi, s)
                    out.append("%s t %s" % (head, text))
                elif cell.ctype == xlrd.XL_CELL_TEXT and cell.value != "":
                    out.append("%s t %s" % (head, cell.value.replace("\n", "\\n")))
    return out
