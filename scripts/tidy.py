#!/usr/bin/env python3
"""Runs clang-tidy on the files given, in parallel, each file's findings printed whole, and
remembers the files it found clean, so that a later run (in this or another clone) skips a file
whose preprocessed text, compile flags, clang-tidy and .clang-tidy are all the same.

    tidy.py DATABASE_FOLDER HEADER_FILTER FILE...

The key is taken after the clone's own folder is written as one placeholder, since __FILE__ and
the include paths name it. A file with findings is never remembered: it is checked again, and its
findings shown, every time. VANTARO_LINT_CACHE names the cache folder (off: no cache); by default
it is vantaro/lint in the user's cache folder.
"""
import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys


def cache_folder():
    chosen = os.environ.get("VANTARO_LINT_CACHE")
    if chosen == "off":
        return None
    if chosen:
        return chosen
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "vantaro", "lint")


def preprocessing_command(entry):
    """The compile command of the entry, made to print the preprocessed text instead."""
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    out, skip = [], False
    for word in words:
        if skip:
            skip = False
            continue
        if word == "-o":
            skip = True
            continue
        if word in ("-c",) or word.startswith(("-MD", "-MF", "-MT", "-MQ")):
            continue
        out.append(word)
    # Preprocessed as clang-tidy parses it: by clang, whatever compiler the build uses.
    return ["clang++"] + out[1:] + ["-E", "-o", "-"]


def key_of(entry, root, stamp):
    """The file's key, or None when it cannot be preprocessed (clang-tidy then says why)."""
    run = subprocess.run(preprocessing_command(entry), cwd=entry["directory"], capture_output=True)
    if run.returncode != 0:
        return None
    flags = entry["command"] if "command" in entry else " ".join(entry["arguments"])
    placeholder = b"@ROOT@"
    digest = hashlib.sha256(stamp)
    digest.update(flags.encode().replace(root.encode(), placeholder))
    digest.update(run.stdout.replace(root.encode(), placeholder))
    return digest.hexdigest()


def main():
    database, header_filter, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    root = os.getcwd()
    entries = {}
    for entry in json.load(open(os.path.join(database, "compile_commands.json"))):
        entries[os.path.normpath(os.path.join(entry["directory"], entry["file"]))] = entry
    cache = cache_folder()
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True, check=True).stdout
    with open(".clang-tidy", "rb") as config:
        stamp = version + config.read() + header_filter.replace(root, "@ROOT@").encode()

    def check(path):
        entry = entries.get(os.path.abspath(path))
        key = key_of(entry, root, stamp) if cache and entry else None
        mark = os.path.join(cache, key[:2], key) if key else None
        if mark and os.path.exists(mark):
            return path, 0, "", True
        run = subprocess.run(["clang-tidy", "-p", database, "--quiet", "--header-filter=" + header_filter, path],
                             capture_output=True, text=True)
        if run.returncode == 0 and mark:
            os.makedirs(os.path.dirname(mark), exist_ok=True)
            with open(mark, "w"):
                pass
        return path, run.returncode, run.stdout, False

    # The longest files first, so that no long one is left running alone at the end.
    files = sorted(files, key=lambda f: -os.path.getsize(f))
    failed = remembered = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(os.sched_getaffinity(0))) as pool:
        for path, rc, out, known in pool.map(check, files):
            if out.strip():
                print(out.rstrip("\n"))
            if rc != 0:
                failed += 1
                if not out.strip():
                    print(f"{path}: clang-tidy failed (exit status {rc})")
            remembered += known
    if remembered:
        print(f"lint: {remembered} of {len(files)} files known clean from an earlier run")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
