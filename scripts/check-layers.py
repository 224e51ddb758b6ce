#!/usr/bin/env python3
"""The layer table as a check: every #include of a source file of the project against what its
folder may use. Lists each breach with its file, line and rule, and fails when there is one.

    check-layers.py [ROOT]

ROOT is the source tree (the repository by default); in a git work tree the files are those git
knows or would add, elsewhere every .h and .cpp under ROOT outside build folders.

The table (docs/ARCHITECTURE.md draws it):
    platform/ (seams, POSIX)  <-  files/ (file formats)  <-  core/, drill/ (the logic, no Qt)
    <-  screens/, drill/window/ (widgets)  <-  program/ (the wiring)  <-  main.cpp
platform/qt/ holds the Qt forms of the seams, platform/testing/ the test doubles; import/ reads
other programs' deck files (platform/, files/, Qt's core and XML). chart/ and tools/
use the layers below the windows, never the drill program's windows or its wiring.
"""
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# A Qt header: <QWidget>, <QtWidgets/QWidget>, <qstring.h>, <qpa/...>; the project's Qt seams count
# as Qt too.
QT_HEADER = re.compile(r"^(Q[A-Za-z0-9_]*|Qt[A-Za-z]*/.*|q[a-z0-9_]+\.h|qpa/.*)$")

PLATFORM = "platform/"
PLATFORM_QT = "platform/qt/"
PLATFORM_TESTING = "platform/testing/"
NOT_PRODUCT = ("tests/", "bench/", "fuzz/", "chart/tests/", "chart/bench/")


def project_folder(include):
    """The layer folder a project header lives in, most specific first."""
    for folder in (PLATFORM_QT, PLATFORM_TESTING, "drill/window/", "chart/", "tools/", "bench/", "tests/", "fuzz/",
                   "desktop/", "program/", "screens/", "core/", "files/", "drill/", "import/", PLATFORM):
        if include.startswith(folder):
            return folder
    return None


# folder of the including file, the most specific first -> (Qt allowed, project folders it may
# include, why)
RULES = [
    (PLATFORM_QT, True, {PLATFORM, PLATFORM_QT}, "platform/qt/ uses platform/ and Qt only"),
    (PLATFORM_TESTING, False, {PLATFORM, PLATFORM_TESTING}, "platform/testing/ uses platform/ only, no Qt"),
    (PLATFORM, False, {PLATFORM}, "platform/ uses the standard library and POSIX only"),
    ("files/", False, {PLATFORM, "files/"}, "files/ uses platform/ and the standard library only"),
    ("core/", False, {PLATFORM, "files/", "core/", "drill/"}, "core/ is logic: platform/ and files/, no Qt"),
    ("drill/window/", True, {PLATFORM, PLATFORM_QT, "files/", "core/", "drill/", "drill/window/", "screens/"},
     "the drill window uses the logic, the other windows and Qt"),
    ("drill/", False, {PLATFORM, "files/", "core/", "drill/"}, "the drill engine is logic: platform/ and files/, no Qt"),
    ("screens/", True, {PLATFORM, PLATFORM_QT, "files/", "core/", "drill/", "drill/window/", "screens/", "desktop/"},
     "the windows use the logic, platform/qt/ and Qt"),
    ("program/", True, {PLATFORM, PLATFORM_QT, "files/", "core/", "drill/", "drill/window/", "screens/", "desktop/",
                        "program/"}, "the wiring uses everything of the program, no tests"),
    ("import/", True, {PLATFORM, "files/", "import/"},
     "import/ reads other programs' files: platform/, files/, Qt's core and XML and the format libraries"),
    ("desktop/", True, {PLATFORM, PLATFORM_QT, "desktop/"}, "desktop/ uses platform/ and Qt only"),
]
# chart/ and tools/: anything but the drill program's windows and wiring (and tests, benches).
NEVER_FOR_OTHER_PROGRAMS = {"screens/", "drill/window/", "program/", "tests/", "fuzz/"}
OTHER_PROGRAMS = ("chart/", "tools/")

# Breaches let stand for a while, each as (file, include), while files move to their layers; none
# today. An entry that no longer occurs fails the check too, so the list only shrinks.
KNOWN = set()


def sources(root):
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard", "*.h",
                              "*.cpp"], check=True, capture_output=True, text=True).stdout.split()
        return sorted(f for f in set(out) if os.path.isfile(os.path.join(root, f)))
    except (subprocess.CalledProcessError, FileNotFoundError):
        found = []
        for folder, dirs, files in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith(("build", "."))]
            for name in files:
                if name.endswith((".h", ".cpp")):
                    found.append(os.path.relpath(os.path.join(folder, name), root))
        return sorted(found)


# Every source lives in a folder of the table, or is main.cpp.
FOLDERS = {"platform", "files", "core", "drill", "screens", "program", "chart", "tools", "desktop", "tests", "fuzz",
           "bench", "import"}


def resolved(root, path, include):
    """A quoted include as the path from ROOT: beside the including file first, as the compiler
    looks, so that "../core/Module1.h" counts as core/."""
    beside = os.path.normpath(os.path.join(os.path.dirname(path), include))
    if not beside.startswith("..") and os.path.isfile(os.path.join(root, beside)):
        return beside
    return os.path.normpath(include)


def breach(path, kind, include):
    """Why the include breaks the table, or None."""
    project = project_folder(include) if kind == '"' else None
    qt = (kind == "<" and QT_HEADER.match(include) is not None) or project == PLATFORM_QT
    if path.startswith(NOT_PRODUCT):
        return None
    if path.startswith(OTHER_PROGRAMS):
        if project in NEVER_FOR_OTHER_PROGRAMS:
            return "chart/ and tools/ never use the drill program's windows, its wiring or the tests"
        return None
    for folder, qt_allowed, allowed, why in RULES:
        if path.startswith(folder):
            if qt and not qt_allowed:
                return why
            if project is not None and project not in allowed:
                return why
            return None
    return None


def check(root):
    faults, seen = [], set()
    for path in sources(root):
        if "/" in path and path.split("/")[0] not in FOLDERS:
            faults.append(f"{path}: its folder is not in the layer table of scripts/check-layers.py")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, include = m.group(1), m.group(2)
                if kind == '"':
                    include = resolved(root, path, include)
                why = breach(path, kind, include)
                if why is None:
                    continue
                if (path, include) in KNOWN:
                    seen.add((path, include))
                    continue
                faults.append(f"{path}:{number}: includes {include}: {why}")
    for path, include in sorted(KNOWN - seen):
        faults.append(f"{path}: no longer includes {include}: take it out of KNOWN in scripts/check-layers.py")
    return faults


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    faults = check(root)
    for fault in faults:
        print("layers: " + fault, file=sys.stderr)
    if faults:
        print(f"layers: {len(faults)} breaches of the layer table (docs/ARCHITECTURE.md)", file=sys.stderr)
        return 1
    print("layers: every include keeps to the layer table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
