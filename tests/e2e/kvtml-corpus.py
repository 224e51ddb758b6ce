#!/usr/bin/env python3
"""Every KVTML file of Debian's kdeedu-kvtml-data and KWordQuiz's examples through
vantaro-content import: each one with both sides in some active entry imports with no error,
into as many frames as it has such entries (counted here by Python's own XML reader), and the
check passes on the result; the rest are refused with the reason, writing nothing.

usage: kvtml-corpus.py VANTARO_CONTENT REPOSITORY"""
import codecs
import glob
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

BLANKS = " \t\n\r\f\v"


def has_text(node, tag):
    return node is not None and (node.findtext(tag) or "").strip(BLANKS) != ""


# Windows-1252 as the programs read it: the five codes its table leaves open are the C1 controls.
codecs.register_error("c1", lambda e: (chr(e.object[e.start]), e.start + 1))


def misdeclared_utf8(data):
    """Bytes that are not UTF-8 in a file whose XML declaration names UTF-8 or no code."""
    try:
        data.decode("utf-8")
        return False
    except UnicodeDecodeError:
        pass
    declaration = re.match(rb"(?:\xef\xbb\xbf)?<\?xml[^>]*?encoding=[\"']([^\"']*)", data)
    return declaration is None or declaration.group(1).lower() in (b"utf-8", b"utf8")


def both_sided_entries(path):
    """Active entries with a question and an answer, by the file's own structure; a file that
    declares UTF-8 but holds other bytes read as Windows-1252, as the import reads it."""
    with open(path, "rb") as f:
        data = f.read()
    if misdeclared_utf8(data):
        data = data.removeprefix(b"\xef\xbb\xbf").decode("cp1252", errors="c1").encode("utf-8")
    root = ET.fromstring(data)
    if not root.get("version", "").startswith("2"):
        return sum(1 for e in root.iter("e") if has_text(e, "o") and has_text(e, "t"))
    ids = [i.get("id") for i in root.findall("./identifiers/identifier")]
    count = 0
    for entry in root.findall("./entries/entry"):
        if (entry.findtext("inactive") or "").strip(BLANKS) == "true":
            continue
        translations = {t.get("id"): t for t in entry.findall("translation")}
        if len(ids) >= 2:
            ok = has_text(translations.get(ids[0]), "text") and has_text(translations.get(ids[1]), "text")
        else:
            t = translations.get(ids[0]) if ids else None
            ok = has_text(t, "comment") and has_text(t, "text")
        count += ok
    return count


def run(*args):
    return subprocess.run(args, capture_output=True, text=True, errors="replace")


def main():
    tool, repo = sys.argv[1], sys.argv[2]
    debian = sorted(glob.glob("/usr/share/apps/kvtml/**/*.kvtml", recursive=True))
    examples = sorted(glob.glob(os.path.join(repo, "tests/decks/kwordquiz/*.kvtml")))
    if len(debian) < 366 or len(examples) < 4:
        print(f"found {len(debian)} files of kdeedu-kvtml-data and {len(examples)} of KWordQuiz; "
              "scripts/install-deps.sh installs them")
        return 1
    failures = []
    imported = refused = frames_in_all = 0
    with tempfile.TemporaryDirectory() as work:
        for n, path in enumerate(debian + examples):
            content = os.path.join(work, f"c{n}")
            result = run(tool, "import", path, "--content", content)
            try:
                expected = both_sided_entries(path)
            except ET.ParseError as e:
                line = e.position[0]
                if result.returncode != 1 or not re.search(f"^{re.escape(path)}:{line}: error: column \\d+: the file "
                                                           "is not well formed XML", result.stderr):
                    failures.append(f"{path}: not well formed at line {line}, and the import said: {result.stderr}")
                refused += 1
                continue
            if expected == 0:
                if result.returncode != 1 or "The file holds no frame to import" not in result.stderr \
                        or os.path.exists(content):
                    failures.append(f"{path}: no entry with both sides, and the import said: {result.stderr}")
                refused += 1
                continue
            if result.returncode != 0:
                failures.append(f"{path}: exit {result.returncode}: {result.stderr}")
                continue
            with open(path, "rb") as f:
                if misdeclared_utf8(f.read()) and \
                        f"{path}: warning: The file declares UTF-8, but its bytes are not UTF-8" not in result.stderr:
                    failures.append(f"{path}: read as Windows-1252 without the warning: {result.stderr}")
            written = sum(int(m) for m in re.findall(r": (\d+) frames?[.,]", result.stdout))
            if written != expected:
                failures.append(f"{path}: {written} frames written, {expected} entries with both sides")
            check = run(tool, "check", content)
            if check.returncode != 0 or not re.search(r" 0 errors, 0 warnings$", check.stdout.strip()):
                failures.append(f"{path}: check: {check.stdout}")
            imported += 1
            frames_in_all += written
    for f in failures:
        print("FAIL", f)
    print(f"{imported} files imported ({frames_in_all} frames), {refused} refused with the reason, "
          f"{len(failures)} failures")
    return 1 if failures or imported < 250 else 0


if __name__ == "__main__":
    sys.exit(main())
