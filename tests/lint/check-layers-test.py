#!/usr/bin/env python3
"""The layer check on a copy of the sources: the tree as it is passes; each planted breach of the
table fails, naming the file; includes the table allows stay allowed.

    check-layers-test.py SOURCE_DIR
"""
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile

source = os.path.abspath(sys.argv[1])
check = os.path.join(source, "scripts", "check-layers.py")
found = importlib.util.spec_from_file_location("check_layers", check)
layers = importlib.util.module_from_spec(found)
found.loader.exec_module(layers)
# One breach on the list of known ones, while there are any.
known = sorted(layers.KNOWN)[0] if layers.KNOWN else None

# (file planted or changed, line added, breaks the table)
CASES = [
    ("files/Planted.cpp", '#include "core/Module1.h"', True),
    ("files/Planted.h", '#include "drill/DrillRun.h"', True),
    ("files/Planted.cpp", '#include "screens/Form1.h"', True),
    ("files/Planted.cpp", "#include <QString>", True),
    ("files/Planted.cpp", '#include "platform/qt/QtText.h"', True),
    ("files/Planted.cpp", '#  include "core/Services.h"', True),
    ("files/Planted.cpp", '#include "../core/Module1.h"', True),
    ("files/Planted.cpp", "#include <qstring.h>", True),
    ("platform/Planted.cpp", '#include "files/LineCipher.h"', True),
    ("platform/Planted.cpp", "#include <QFile>", True),
    ("core/Planted.cpp", "#include <QWidget>", True),
    ("core/Planted.cpp", '#include "screens/Screens.h"', True),
    ("drill/Planted.cpp", "#include <QtWidgets/QLabel>", True),
    ("drill/Planted.cpp", '#include "drill/window/Fluency.h"', True),
    ("chart/logic/Planted.cpp", '#include "screens/Form2.h"', True),
    ("chart/view/Planted.cpp", '#include "drill/window/Fluency.h"', True),
    ("tools/content/Planted.cpp", '#include "program/DrillProgram.h"', True),
    ("screens/Planted.cpp", '#include "platform/testing/FakeBoxes.h"', True),
    # A folder the table does not know has no rule to keep: it is refused until it has one.
    ("importers/Planted.cpp", "#include <string>", True),
    ("files/Planted.cpp", '#include "platform/Disk.h"', False),
    ("files/Planted.cpp", "#include <string>", False),
    ("files/Planted.cpp", '#include "NumberForms.h"', False),
    ("core/Planted.cpp", '#include "files/NumberForms.h"', False),
    ("drill/Planted.cpp", '#include "core/Module1.h"', False),
    ("screens/Planted.cpp", "#include <QWidget>", False),
    ("chart/logic/Planted.cpp", '#include "files/UnitFile.h"', False),
    ("tests/logic/Planted.cpp", '#include "screens/Form1.h"', False),
]
if known:
    # A file on the list of known breaches may not gain another.
    CASES.append((known[0], '#include "core/Startup.h"', True))


def run(tree):
    done = subprocess.run([sys.executable, check, tree], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def copy_sources(target):
    def ignore(folder, names):
        return [n for n in names if n.startswith((".", "build")) or
                (os.path.isfile(os.path.join(folder, n)) and not n.endswith((".h", ".cpp")))]
    shutil.copytree(source, target, ignore=ignore)


failures = []
with tempfile.TemporaryDirectory() as work:
    tree = os.path.join(work, "tree")
    copy_sources(tree)
    rc, out = run(tree)
    if rc != 0:
        failures.append(f"the tree as it is fails:\n{out}")
    for path, line, breaks in CASES:
        target = os.path.join(tree, path)
        kept = open(target).read() if os.path.exists(target) else None
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "a") as f:
            f.write(line + "\n")
        rc, out = run(tree)
        if breaks and (rc == 0 or path not in out):
            failures.append(f"{path} with {line!r}: not caught (exit {rc}):\n{out}")
        if not breaks and rc != 0:
            failures.append(f"{path} with {line!r}: refused, though the table allows it:\n{out}")
        if kept is None:
            os.remove(target)
        else:
            with open(target, "w") as f:
                f.write(kept)
    if known:
        # A known breach that is gone must leave the list, so the list only shrinks.
        target = os.path.join(tree, known[0])
        text = open(target).read()
        with open(target, "w") as f:
            f.write(text.replace(f'#include "{known[1]}"\n', ""))
        rc, out = run(tree)
        if rc == 0 or f"no longer includes {known[1]}" not in out:
            failures.append(f"a known breach that is gone is not reported (exit {rc}):\n{out}")

for failure in failures:
    print("check-layers-test: FAILED: " + failure, file=sys.stderr)
if failures:
    sys.exit(1)
print(f"check-layers-test: {len(CASES) + 1 + bool(known)} cases passed")
