#!/usr/bin/python3
# Prints what python3-xlrd reads from an .xls file as JSON: per sheet its cells with value, type,
# font and alignment, the merged blocks, column widths and row heights. The tests compare it with
# what the program wrote or read.
import json
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
out = {"biff": book.biff_version, "sheets": []}
for sheet in book.sheets():
    cells = []
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                continue
            xf = book.xf_list[cell.xf_index]
            font = book.font_list[xf.font_index]
            colour = book.colour_map.get(font.colour_index)
            cells.append({
                "r": r, "c": c, "t": cell.ctype, "v": cell.value,
                "font": font.name, "size": font.height / 20, "bold": bool(font.bold),
                "italic": bool(font.italic), "underline": font.underline_type,
                "color": list(colour) if colour else None,
                "align": xf.alignment.hor_align,
                "wrap": bool(xf.alignment.text_wrapped),
                "fill": list(book.colour_map.get(xf.background.pattern_colour_index) or [])
                        if xf.background.fill_pattern else None,
                "fmt": book.format_map[xf.format_key].format_str,
            })
    out["sheets"].append({
        "name": sheet.name,
        "cells": cells,
        "merges": [list(m) for m in sheet.merged_cells],
        "colwidths": {str(k): v.width for k, v in sheet.colinfo_map.items()},
        "rowheights": {str(k): v.height for k, v in sheet.rowinfo_map.items()},
    })
print(json.dumps(out))
