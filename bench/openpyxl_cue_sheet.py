"""Times openpyxl writing the same cells as a cue sheet that the exporter wrote, for comparison.

Run the cueSheet benchmark first (it leaves quorvel-bench-cue-sheet-N.xlsx in the temporary
folder), then: /usr/bin/python3 bench/openpyxl_cue_sheet.py /tmp/quorvel-bench-cue-sheet-100.xlsx
"""
import os
import sys
import tempfile
import time

import openpyxl

source = openpyxl.load_workbook(sys.argv[1])
sheets = []
for sheet in source.worksheets:
    cells = [(cell.row, cell.column, cell.value) for row in sheet.iter_rows() for cell in row if cell.value is not None]
    widths = {letter: dimension.width for letter, dimension in sheet.column_dimensions.items()}
    sheets.append((sheet.title, cells, widths, sheet.freeze_panes, sheet.auto_filter.ref))

target = os.path.join(tempfile.gettempdir(), "quorvel-openpyxl-cue-sheet.xlsx")
runs = []
cpu_runs = []
for _ in range(5):
    started = time.perf_counter()
    cpu_started = time.process_time()
    workbook = openpyxl.Workbook()
    workbook.remove(workbook.active)
    for title, cells, widths, freeze, auto_filter in sheets:
        sheet = workbook.create_sheet(title)
        for row, column, value in cells:
            sheet.cell(row=row, column=column, value=value)
        for letter, width in widths.items():
            sheet.column_dimensions[letter].width = width
        sheet.freeze_panes = freeze
        sheet.auto_filter.ref = auto_filter
    workbook.save(target)
    runs.append((time.perf_counter() - started) * 1000.0)
    cpu_runs.append((time.process_time() - cpu_started) * 1000.0)

os.remove(target)
print(f"openpyxl: {sum(len(s[1]) for s in sheets)} cells, best {min(runs):.1f} ms, median {sorted(runs)[2]:.1f} ms,"
      f" CPU median {sorted(cpu_runs)[2]:.1f} ms")
