#!/usr/bin/env python3
"""Compiles source files one by one, as nothing but themselves.

    scripts/check-includes.py BUILD_DIR [-j N] [--all] [--headers | --no-headers] [FILTER...]

A file compiled in a batch (CORVANTA_UNITY) sees every header its
batch-mates included before it, and a file compiled with a precompiled
header sees all of that header: either can hide an include the file lacks,
which then fails the other build. This takes the compile commands of a
configured and built folder (build/compile_commands.json) and checks each
file with its own command, without the batch and without the precompiled
header (-fsyntax-only: parsed and instantiated, no code written).

By default it checks the files that the folder compiles in batches (the
members of every unity file but the first, which has nothing before it):
the CI build's blind spot, since its other
files are compiled on their own without a precompiled header already.
--all checks every file of the folder's compile commands. FILTER keeps the
files whose path contains one of the given texts.

Every header of the tree (the repository's *.h files, as git lists them, but test data) is
compiled on its own as well: a file that holds nothing but an include of it,
with the command of a source of its target (the source of the same name
beside it, else another source of its folder, else one below it (the tests
of a header-only folder), else of the nearest folder above it that has one; the precompiled headers of cmake/pch/, with a
test program's that links Qt Widgets). A header no compile command reaches is passed over
and counted. --no-headers leaves the headers out, --headers checks only
them.

The folder must have been built (or at least its generated sources made:
moc, uic and rcc output is included by path); a generated file it has not
made is passed over. Exit status 0 when every file
compiles on its own, 1 otherwise (each failure printed with its first
errors), 2 on a usage error.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import time

sys.dont_write_bytecode = True

UNITY_INCLUDE = re.compile(r'^\s*#include\s+"([^"]+)"', re.M)


def own_command(words, source):
    """The words of a compile command turned into a syntax check of source
    alone: no output file, no dependency file, no precompiled header."""
    return own_flags(words) + ["-fsyntax-only", source]


def own_flags(words):
    """The flags of a compile command without its source, output, dependency
    file and precompiled header."""
    out = []
    skip = 0
    for i, w in enumerate(words):
        if skip:
            skip -= 1
            continue
        if w in ("-o", "-MT", "-MF", "-MQ"):
            skip = 1
            continue
        if w in ("-c", "-MD", "-MMD", "-fpch-preprocess", "-Winvalid-pch"):
            continue
        if w == "-include" and i + 1 < len(words) and "cmake_pch" in words[i + 1]:
            skip = 1
            continue
        if w.startswith("-include") and "cmake_pch" in w:
            continue
        if w.endswith((".cpp", ".cxx", ".cc", ".c")) and not w.startswith("-"):
            continue
        out.append(w)
    return out


def members(unity_file):
    with open(unity_file, encoding="utf-8") as f:
        return UNITY_INCLUDE.findall(f.read())


def jobs(build_dir, check_all, filters):
    seen = set()
    for e in entries_of(build_dir):
        words = shlex.split(e["command"]) if "command" in e else list(e["arguments"])
        source = e["file"]
        if not os.path.isabs(source):
            source = os.path.join(e["directory"], source)
        if "/Unity/unity_" in source:
            # The first file of a batch has nothing before it: the batch
            # compiles it as it is compiled alone.
            files = members(source)[1:]
        elif check_all:
            files = [source]
        else:
            continue
        for s in files:
            if s in seen or (filters and not any(t in s for t in filters)):
                continue
            if not os.path.exists(s) and os.path.abspath(s).startswith(os.path.abspath(build_dir) + os.sep):
                continue  # a generated file the folder has not made (yet)
            seen.add(s)
            yield s, e["directory"], own_command(words, s)


def entries_of(build_dir):
    path = os.path.join(build_dir, "compile_commands.json")
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except OSError as e:
        sys.exit(f"check-includes: cannot read {path}: {e.strerror} (configure and build the folder first)")


def tree_headers(root):
    """The repository's headers, by absolute path."""
    try:
        listed = subprocess.run(["git", "ls-files", "-z", "--", "*.h"], cwd=root, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, check=True).stdout.decode().split("\0")
    except (OSError, subprocess.CalledProcessError):
        listed = [os.path.relpath(os.path.join(d, f), root) for d, _, fs in os.walk(root) for f in fs
                  if f.endswith(".h") and "/build" not in d]
    return [os.path.join(root, h) for h in listed if h]


def header_jobs(build_dir, root, filters):
    """One job per header of the tree: an include of it alone, compiled with
    the command of a source of its target. The count of headers passed over
    (no compile command reaches them) come last, as a list."""
    by_dir = {}  # folder -> {stem: (directory, words)}, the folder's sources
    for e in entries_of(build_dir):
        words = shlex.split(e["command"]) if "command" in e else list(e["arguments"])
        source = e["file"]
        if not os.path.isabs(source):
            source = os.path.join(e["directory"], source)
        sources = members(source) if "/Unity/unity_" in source else [source]
        for s in sources:
            folder, name = os.path.split(os.path.abspath(s))
            by_dir.setdefault(folder, {}).setdefault(os.path.splitext(name)[0], (e["directory"], words))
    # The precompiled headers (cmake/pch/) are compiled into the test
    # programs that link Qt Widgets and GoogleTest; a build without them (the
    # CI build) has no source of their own folder: such a program's command.
    pch_folder = os.path.join(root, "cmake", "pch")
    if pch_folder not in by_dir:
        for e in entries_of(build_dir):
            words = shlex.split(e["command"]) if "command" in e else list(e["arguments"])
            if any("QtWidgets" in w for w in words) and any(w.startswith("-DGTEST") for w in words):
                by_dir[pch_folder] = {"": (e["directory"], words)}
                break
    build = os.path.abspath(build_dir) + os.sep
    passed_over = []
    for header in tree_headers(root):
        if header.startswith(build) or "/tests/data/" in header or (filters and not any(t in header for t in filters)):
            continue  # test data are fixtures of a test, not headers of the tree
        folder, name = os.path.split(header)
        stem = os.path.splitext(name)[0]
        command = None
        # a header-only folder: a source below it (its tests) uses it
        below = sorted(f for f in by_dir if f.startswith(folder + os.sep))
        if folder not in by_dir and below:
            sources = by_dir[below[0]]
            command = sources[sorted(sources)[0]]
        while folder.startswith(root) and command is None:
            sources = by_dir.get(folder)
            if sources:
                command = sources.get(stem) or sources[sorted(sources)[0]]
            folder = os.path.dirname(folder)
        if command is None:
            passed_over.append(os.path.relpath(header, root))
            continue
        directory, words = command
        yield header, directory, own_flags(words) + ["-x", "c++", "-fsyntax-only", "-"], f'#include "{header}"\n'
    yield passed_over


def check(job):
    source, directory, words = job[:3]
    text = job[3] if len(job) > 3 else None
    started = time.monotonic()
    run = subprocess.run(words, cwd=directory, input=text, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True, errors="replace")
    return source, run.returncode, run.stdout, time.monotonic() - started


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build_dir")
    ap.add_argument("-j", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--all", action="store_true", help="every file of the compile commands, not only the batched ones")
    ap.add_argument("--headers", action="store_true", help="only the headers of the tree")
    ap.add_argument("--no-headers", action="store_true", help="not the headers of the tree")
    ap.add_argument("filters", nargs="*")
    a = ap.parse_intermixed_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    todo = [] if a.headers else list(jobs(a.build_dir, a.all, a.filters))
    sources = len(todo)
    passed_over = []
    if not a.no_headers:
        for job in header_jobs(a.build_dir, root, a.filters):
            if isinstance(job, list):
                passed_over = job
            else:
                todo.append(job)
    if not todo:
        print("check-includes: no file to check (is the folder configured with CORVANTA_UNITY, or was --all meant?)")
        return 0
    root += os.sep
    started = time.monotonic()
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.j)) as pool:
        for source, status, output, _ in pool.map(check, todo):
            if status != 0:
                failed.append(source)
                lines = [l for l in output.splitlines() if "error" in l or "note:" not in l]
                print(f"check-includes: {source.replace(root, '')} does not compile on its own:")
                print("\n".join("    " + l for l in lines[:12]))
    print(f"check-includes: {len(todo) - len(failed)} of {len(todo)} files compile on their own "
          f"({sources} sources, {len(todo) - sources} headers; {time.monotonic() - started:.0f} s)"
          + (f"; passed over, no compile command reaches them: {', '.join(passed_over)}" if passed_over else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
