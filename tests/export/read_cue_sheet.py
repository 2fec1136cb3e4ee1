"""Reads a cue sheet workbook with openpyxl and prints what the tests compare, as UTF-8 JSON.

Usage: /usr/bin/python3 read_cue_sheet.py WORKBOOK OUTPUT_JSON
"""
import json
import sys

import openpyxl

workbook = openpyxl.load_workbook(sys.argv[1])
report = {"sheetnames": workbook.sheetnames, "sheets": {}}

for sheet in workbook.worksheets:
    cells = {}
    links = {}
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is not None:
                cells[cell.coordinate] = cell.value
            if cell.hyperlink is not None:
                links[cell.coordinate] = cell.hyperlink.target
    report["sheets"][sheet.title] = {
        "cells": cells,
        "links": links,
        "maxRow": sheet.max_row,
        "freezePanes": sheet.freeze_panes,
        "autoFilter": sheet.auto_filter.ref,
        "widths": {letter: dimension.width for letter, dimension in sheet.column_dimensions.items()},
    }

with open(sys.argv[2], "w", encoding="utf-8") as out:
    json.dump(report, out, ensure_ascii=False)
