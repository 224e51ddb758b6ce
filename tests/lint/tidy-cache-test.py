#!/usr/bin/env python3
"""The lint's memory of clean files, on a small project of its own: a finding is shown on every
run, never remembered; a clean file is remembered and skipped; a change to a header it includes,
to its flags or to .clang-tidy makes it checked again; a second clone of the project in another
folder finds what the first remembered.

    tidy-cache-test.py SOURCE_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

tidy = os.path.join(os.path.abspath(sys.argv[1]), "scripts", "tidy.py")
work = tempfile.mkdtemp()
cache = os.path.join(work, "cache")
faults = []


def project(folder):
    os.makedirs(os.path.join(folder, "db"))
    files = {
        ".clang-tidy": "Checks: '-*,modernize-use-nullptr'\nWarningsAsErrors: '*'\n",
        "Value.h": "inline int value() { return 1; }\n",
        "clean.cpp": '#include "Value.h"\nint twice() { return 2 * value(); }\n',
        "faulty.cpp": "int* none() { return 0; }\n",
    }
    for name, text in files.items():
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)
    entries = [{"directory": folder, "file": name, "command": f"clang++ -std=c++17 -I{folder} -c {name} -o {name}.o"}
               for name in ("clean.cpp", "faulty.cpp")]
    with open(os.path.join(folder, "db", "compile_commands.json"), "w") as f:
        json.dump(entries, f)


def run(folder, *files):
    env = dict(os.environ, VANTARO_LINT_CACHE=cache)
    done = subprocess.run([sys.executable, tidy, "db", f"^{folder}/", *files], cwd=folder, env=env,
                          capture_output=True, text=True)
    return done.returncode, done.stdout


def expect(what, result, status, shown, remembered):
    rc, out = result
    if rc != status:
        faults.append(f"{what}: exit status {rc}, not {status}\n{out}")
    if shown and shown not in out:
        faults.append(f"{what}: does not show {shown!r}\n{out}")
    line = f"{remembered} of" if remembered else None
    if line and f"lint: {line}" not in out:
        faults.append(f"{what}: does not say {remembered} files were known clean\n{out}")
    if not line and "known clean" in out:
        faults.append(f"{what}: says a file was known clean\n{out}")


try:
    first = os.path.join(work, "first")
    project(first)
    expect("first run", run(first, "clean.cpp", "faulty.cpp"), 1, "use nullptr", 0)
    expect("second run", run(first, "clean.cpp", "faulty.cpp"), 1, "use nullptr", 1)

    second = os.path.join(work, "second")
    project(second)
    expect("another clone", run(second, "clean.cpp"), 0, None, 1)

    with open(os.path.join(first, "Value.h"), "a") as f:
        f.write("inline int* nothing() { return 0; }\n")
    expect("a header changed", run(first, "clean.cpp"), 1, "Value.h", 0)
    shutil.copy(os.path.join(second, "Value.h"), os.path.join(first, "Value.h"))
    expect("the header as before", run(first, "clean.cpp"), 0, None, 1)

    with open(os.path.join(first, ".clang-tidy"), "a") as f:
        f.write("# changed\n")
    expect(".clang-tidy changed", run(first, "clean.cpp"), 0, None, 0)

    database = os.path.join(first, "db", "compile_commands.json")
    entries = json.load(open(database))
    entries[0]["command"] = entries[0]["command"].replace("-std=c++17", "-std=c++20")
    json.dump(entries, open(database, "w"))
    expect("the flags changed", run(first, "clean.cpp"), 0, None, 0)
finally:
    shutil.rmtree(work)

for fault in faults:
    print("tidy-cache: " + fault, file=sys.stderr)
if faults:
    sys.exit(1)
print("tidy-cache: findings shown every time; clean files remembered until what they read changes")
