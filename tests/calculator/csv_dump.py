"""Reads a CSV file with Python's csv module and prints its rows as JSON.

Used by the C++ tests as an independent reader of the calculator's CSV export.
"""
import csv
import json
import sys


def main(path):
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    print(json.dumps(rows, ensure_ascii=True))


if __name__ == "__main__":
    main(sys.argv[1])
