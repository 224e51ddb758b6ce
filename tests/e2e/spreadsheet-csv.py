#!/usr/bin/env python3
"""The tables the programs write for spreadsheets, opened by a real one (Gnumeric's ssconvert).

Texts that begin as formulas (=HYPERLINK(...), +..., -..., @..., a tab) in a unit, a learner's name,
a folder, a module and a unit: the spreadsheet reads every such cell as text, exactly the text, and
runs none; numbers stay numbers. A unit's CSV saved again by the spreadsheet imports as the same unit
file, byte for byte.

    spreadsheet-csv.py CONTENT_TOOL CHART

Exits 77 (skipped) when ssconvert is not installed.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

GNUMERIC = "{http://www.gnumeric.org/v10.dtd}"
NUMBER = "40"  # Gnumeric's value types
TEXT = "60"

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("spreadsheet-csv: FAILED:", what, file=sys.stderr)


def run(*args, **kwargs):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    done = subprocess.run(args, capture_output=True, env=env, timeout=120, **kwargs)
    if done.returncode != 0:
        sys.exit("spreadsheet-csv: %s failed (%d): %s" % (args[0], done.returncode, done.stderr.decode()))
    return done


def sheet_cells(path, work):
    """The cells of the file as the spreadsheet reads it: {(row, column): (kind, text)}; kind is
    "formula" for a cell the spreadsheet runs, else its value type."""
    xml = os.path.join(work, os.path.basename(path) + ".xml")
    run("ssconvert", "-T", "Gnumeric_XmlIO:sax:0", path, xml)
    cells = {}
    for cell in ET.parse(xml).getroot().iter(GNUMERIC + "Cell"):
        kind = cell.get("ValueType")
        if kind is None or cell.get("ExprID") is not None:
            kind = "formula"
        cells[(int(cell.get("Row")), int(cell.get("Col")))] = (kind, cell.text or "")
    return cells


def crlf(lines):
    return "".join(line + "\r\n" for line in lines).encode("utf-8")


def unit_file(aim, frames):
    lines = [aim, "id"]
    for question, answer in frames:
        lines += question.split("\n") + ["ans"] + answer.split("\n") + ["id"]
    return crlf(lines)


# Gnumeric guesses the separator of a CSV file, and a "'" that follows a quoted cell misleads the
# guess unless that cell is quoted too: the first row holds the case.
FORMULAS = [
    ('=HYPERLINK("http://evil.example/","Ann")', "+49 30 1234"),
    ("Capital of France", "Paris"),
    ("-ing forms", "@home"),
    ("Seven", "=7"),
    ("\tindented", "-"),
    ("=a\n-b", "line\n@c"),
    ("'tis", "it is"),
    ("Two words", "two"),
]
# Texts that begin with apostrophes before a formula character: the spreadsheet shows them as
# they are. (Saved again by the spreadsheet, such a text loses its first apostrophe on import,
# which takes that apostrophe for the guard.)
APOSTROPHES = [
    ("Plain", "plain"),
    ("'=a", "''-b"),
    ("Still plain", "yes"),
    ("And more", "more"),
]


def check_table(path, frames, work):
    cells = sheet_cells(path, work)
    rows = [("Question", "Answer")] + frames
    expected = {(r, c): (TEXT, text) for r, row in enumerate(rows) for c, text in enumerate(row)}
    for place, (kind, text) in sorted(cells.items()):
        check(kind != "formula", "%s: the spreadsheet runs the cell %s: %r" % (path, place, text))
    check(cells == expected, "%s: the spreadsheet reads %r, not %r" % (path, cells, expected))


def content_checks(tool, work):
    content = os.path.join(work, "content")
    os.makedirs(os.path.join(content, "M"))
    with open(os.path.join(content, "modules.txt"), "wb") as f:
        f.write(crlf(["M"]))
    with open(os.path.join(content, "M", "units.txt"), "wb") as f:
        f.write(crlf(["Formulas", "Apostrophes"]))
    for unit, frames in (("Formulas", FORMULAS), ("Apostrophes", APOSTROPHES)):
        with open(os.path.join(content, "M", unit + ".txt"), "wb") as f:
            f.write(unit_file("20", frames))
        for extension in ("csv", "tsv"):
            table = os.path.join(work, "%s.%s" % (unit, extension))
            run(tool, "export", content, "--module", "M", "--unit", unit, "--header", "-o", table)
            check_table(table, frames, work)

    # Edited in the spreadsheet and saved as CSV again, the unit comes back byte for byte.
    saved = os.path.join(work, "saved.csv")
    run("ssconvert", "-T", "Gnumeric_stf:stf_csv", os.path.join(work, "Formulas.csv.xml"), saved)
    again = os.path.join(work, "again")
    run(tool, "import", saved, "--header", "--content", again, "--module", "M", "--unit", "Formulas", "--aim", "20")
    with open(os.path.join(content, "M", "Formulas.txt"), "rb") as a, open(os.path.join(again, "M", "Formulas.txt"),
                                                                          "rb") as b:
        original, back = a.read(), b.read()
    check(back == original, "the unit saved by the spreadsheet imports as %r, not %r" % (back, original))


def chart_checks(chart, work):
    name, module, unit = '=HYPERLINK("http://evil.example/","Bo")', "+Maths", "-Facts"
    learner = os.path.join(work, "class", "@Bo")
    os.makedirs(os.path.join(learner, "data"))
    with open(os.path.join(learner, "data", "record.txt"), "wb") as f:
        f.write(crlf([
            "%s-Mon-11-02-2026-09:00:00-%s-%s-10-20-2-0-1" % (name, module, unit),
            "%s-Tue-11-03-2026-09:00:00-%s-%s-10-24-1-0-1" % (name, module, unit),
        ]))
    table = os.path.join(work, "class.csv")
    run(chart, "--class", os.path.join(work, "class"), "--csv", table)
    cells = sheet_cells(table, work)
    check(all(kind != "formula" for kind, _ in cells.values()), "the class table holds a formula: %r" % cells)
    for column, text in enumerate((name, "@Bo", module, unit)):
        check(cells.get((1, column)) == (TEXT, text), "class table cell (1, %d): %r" % (column, cells.get((1, column))))
    for column, number in ((4, "2"), (6, "24"), (7, "1")):
        check(cells.get((1, column)) == (NUMBER, number),
              "class table cell (1, %d) is no number %s: %r" % (column, number, cells.get((1, column))))

    runs = os.path.join(work, "runs.csv")
    run(chart, learner, "--module", module, "--unit", unit, "--csv", runs)
    cells = sheet_cells(runs, work)
    check(all(kind != "formula" for kind, _ in cells.values()), "the chart's CSV holds a formula: %r" % cells)
    check([cells.get((r, 1)) for r in (1, 2)] == [(NUMBER, "20"), (NUMBER, "24")],
          "the chart's counts are no numbers: %r" % cells)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: spreadsheet-csv.py CONTENT_TOOL CHART")
    if shutil.which("ssconvert") is None:
        print("spreadsheet-csv: skipped: no ssconvert (Debian package gnumeric)")
        return 77
    work = tempfile.mkdtemp()
    try:
        content_checks(sys.argv[1], work)
        chart_checks(sys.argv[2], work)
    finally:
        shutil.rmtree(work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
