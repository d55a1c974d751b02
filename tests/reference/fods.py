"""Flat OpenDocument spreadsheets (.fods) of one sheet, for LibreOffice to save as text: number
cells shown by cell styles of given decimal places and grouping, text cells, rows."""


def cell(value, style=None):
    """A number cell, shown by the cell style `style` of document() (None: General)."""
    s = f' table:style-name="{style}"' if style else ""
    return (f'<table:table-cell{s} office:value-type="float" office:value="{value}">'
            f'<text:p>{value}</text:p></table:table-cell>')


def text(t):
    return f'<table:table-cell office:value-type="string"><text:p>{t}</text:p></table:table-cell>'


def row(cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>\n"


def document(sheet_name, styles, rows_xml):
    """The document of one sheet `sheet_name` holding `rows_xml` (rows by row()); `styles` maps each
    cell style name to (decimal places, grouping), e.g. {"count": (0, True), "amount": (3, False)}."""
    numbers = cells = ""
    for i, (name, (places, grouping)) in enumerate(styles.items(), 1):
        group = ' number:grouping="true"' if grouping else ""
        numbers += (f'<number:number-style style:name="N{i}"><number:number number:decimal-places="{places}"'
                    f' number:min-integer-digits="1"{group}/></number:number-style>\n')
        cells += f'<style:style style:name="{name}" style:family="table-cell" style:data-style-name="N{i}"/>\n'
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
{numbers}{cells}</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="{sheet_name}">
{rows_xml}</table:table></office:spreadsheet></office:body></office:document>'''
