#!/usr/bin/env python3
"""Compiles program files alone, each with exactly what it includes (no precompiled header, no
batch of other files before it), so a file that uses what it does not include fails here.

The check build compiles the libraries in batches over precompiled headers, which hide such a
file; the run command's build (scripts/run.sh) compiles every file alone. This check covers the
files a change touched: those that differ from BASE (default: the head commit's first parent,
plus what is not committed yet), the touched headers themselves, and, where a touched header no
longer includes something it included, each file of src/ that includes it (directly or through
other headers): only such a header can leave a file it does not touch short of a standard or Qt
header (what the precompiled headers hold). Usage:
  scripts/check-includes.py <configured build folder> [BASE]
CASA_INCLUDE_CHECK_ALL=1 checks every file of src/. Exits non-zero when a file fails.
"""
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1])
base = sys.argv[2] if len(sys.argv) > 2 else None
src = os.path.join(root, "src")


def git(*args):
    r = subprocess.run(["git", "-C", root, *args], capture_output=True, text=True)
    return r.stdout.split() if r.returncode == 0 else None


def diff_ranges():
    if base:
        return [[base + "...HEAD"], ["HEAD"]]
    ranges = [["HEAD"]]
    if git("rev-parse", "--verify", "-q", "HEAD^1"):
        ranges.append(["HEAD^1", "HEAD"])
    return ranges


def touched_files():
    if os.environ.get("CASA_INCLUDE_CHECK_ALL") == "1":
        names = []
        for d, _, fs in os.walk(src):
            names += [os.path.relpath(os.path.join(d, f), root) for f in fs]
        return set(names)
    if base and git("rev-parse", "--verify", "-q", base) is None:
        sys.exit(f"check-includes: no commit {base}")
    names = set()
    for r in diff_ranges():
        names.update(git("diff", "--name-only", *r) or [])
    names.update(git("ls-files", "--others", "--exclude-standard", "src") or [])
    return names


def drops_an_include(name):
    removed = re.compile(r'^-\s*#\s*include', re.M)
    for r in diff_ranges():
        d = subprocess.run(["git", "-C", root, "diff", *r, "--", name], capture_output=True, text=True)
        if removed.search(d.stdout):
            return True
    return False


touched = {n for n in touched_files() if n.startswith("src/") and n.endswith((".cpp", ".h"))
           and os.path.exists(os.path.join(root, n))}
files = {os.path.join(root, n) for n in touched}
if os.environ.get("CASA_INCLUDE_CHECK_ALL") != "1":
    # Files that reach a header which dropped an include, through any chain of headers.
    lost = {n[len("src/"):] for n in touched if n.endswith(".h") and drops_an_include(n)}
    if lost:
        include = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
        includes = {}
        for d, _, fs in os.walk(src):
            for f in fs:
                if f.endswith((".cpp", ".h")):
                    path = os.path.join(d, f)
                    with open(path, encoding="utf-8", errors="replace") as h:
                        includes[os.path.relpath(path, src)] = set(include.findall(h.read()))
        reached, grew = set(lost), True
        while grew:
            more = {f for f, inc in includes.items() if f not in reached and inc & reached}
            reached |= more
            grew = bool(more)
        files |= {os.path.join(src, f) for f in reached}

# Each source's compile command: its own, or that of the batch (unity file) that holds it.
with open(os.path.join(build, "compile_commands.json")) as h:
    entries = json.load(h)
command_of = {}
batch_include = re.compile(r'^#include "([^"]+)"', re.M)
for e in entries:
    f = os.path.normpath(os.path.join(e["directory"], e["file"]))
    if "/Unity/unity_" in f and os.path.exists(f):
        with open(f) as h:
            for held in batch_include.findall(h.read()):
                command_of.setdefault(os.path.normpath(held), e)
    else:
        command_of[f] = e
# A header is compiled with the command of a source beside it.
for f in sorted(files):
    if f.endswith(".h") and f not in command_of:
        stem = f[:-2] + ".cpp"
        near = stem if stem in command_of else next(
            (s for s in sorted(command_of) if os.path.dirname(s) == os.path.dirname(f)), None)
        if near:
            command_of[f] = command_of[near]

skip_next = {"-o", "-MT", "-MF", "-c"}


def alone(f):
    e = command_of[f]
    args = shlex.split(e["command"]) if "command" in e else list(e["arguments"])
    if os.path.basename(args[0]) == "ccache":
        args = args[1:]
    out, i = [], 0
    while i < len(args):
        a = args[i]
        if a in skip_next:
            i += 2
            continue
        if a == "-Xclang" and i + 2 < len(args) and args[i + 1] in ("-include-pch", "-include") \
                and args[i + 2] == "-Xclang":
            i += 4
            continue
        if a in ("-MD", "-Winvalid-pch") or a == os.path.normpath(os.path.join(e["directory"], e["file"])) \
                or a == e["file"]:
            i += 1
            continue
        out.append(a)
        i += 1
    lang = ["-x", "c++-header"] if f.endswith(".h") else []
    return e["directory"], out + ["-fsyntax-only"] + lang + [f]


todo = sorted(f for f in files if f in command_of)
if not todo:
    print("check-includes: no program file touched")
    sys.exit(0)
print(f"check-includes: compiling {len(todo)} file(s) alone, each with only what it includes")


def run(f):
    d, args = alone(f)
    r = subprocess.run(args, cwd=d, capture_output=True, text=True)
    return f, r.returncode, r.stderr


failed = 0
with ThreadPoolExecutor(max_workers=len(os.sched_getaffinity(0))) as pool:
    for f, rc, err in pool.map(run, todo):
        if rc != 0:
            failed += 1
            print(f"--- {os.path.relpath(f, root)} does not compile alone:")
            print("\n".join(err.splitlines()[:30]))
sys.exit(1 if failed else 0)
