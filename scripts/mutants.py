#!/usr/bin/env python3
"""Seeded one-line mutants of a folder's code, run against the folder's tests.

    scripts/mutants.py FOLDER [--tests NAME,...] [--count N] [--seed S]
                       [--build DIR] [--jobs J] [--timeout SECONDS]
                       [--files GLOB] [--out FILE]

Each mutant changes one operator or constant on one line of one .cpp file of
FOLDER (never its tests/ or fuzz/ folders), rebuilds the folder's test program
in the build folder DIR (configured already, default "build"), runs it, and
restores the file. A mutant is

  killed     the test program fails (or times out),
  survived   every test passes: a behaviour no test pins down,
  stillborn  it does not compile (not counted).

Survivors are printed and written to FILE (default mutants-FOLDER.txt) as
"file:line: original => mutated", for a developer to judge: a survivor that
changes what a user or caller can get wants a test row; one no caller can
reach is left. The same seed gives the same mutants for the same sources.
"""
import argparse
import fnmatch
import os
import random
import re
import signal
import subprocess
import sys

# (pattern, replacement) pairs; each applies to one occurrence on a line.
OPERATORS = [
    (r"<=", "<"), (r"(?<=\s)<(?=\s)", "<="), (r">=", ">"), (r"(?<=\s)>(?=\s)", ">="),
    (r"==", "!="), (r"!=", "=="), (r"&&", "||"), (r"\|\|", "&&"),
    (r"(?<![+\w])\+ 1\b", "+ 0"), (r"(?<![-\w])- 1\b", "- 0"), (r"\b0\b", "1"), (r"\b1\b", "0"),
    (r"\b2\b", "3"), (r"\b(\d{2,})\b", lambda m: str(int(m.group(1)) + 1)),
    (r"\btrue\b", "false"), (r"\bfalse\b", "true"), (r"\+\+", "--"), (r"(?<![-\w])--", "++"),
    (r"\bbreak;", ";"), (r"\bcontinue;", ";"),
    (r"std::min\b", "std::max"), (r"std::max\b", "std::min"),
    (r"(?<=\s)&(?=\s)", "|"), (r"(?<=\s)\|(?=\s)", "&"), (r"(?<=\s)>>(?=\s)", "<<"), (r"(?<=\s)<<(?=\s)", ">>"),
]
SKIP_LINE = re.compile(r'^\s*(#|//|\*|/\*)|\bstatic_assert\b|\bQ_OBJECT\b|^\s*$|\"')


def candidates(root, folder, pattern):
    out = []
    for base, dirs, files in os.walk(os.path.join(root, folder)):
        rel = os.path.relpath(base, root)
        parts = rel.split(os.sep)
        if "tests" in parts or "fuzz" in parts:
            continue
        for name in sorted(files):
            if not name.endswith(".cpp") or not fnmatch.fnmatch(name, pattern):
                continue
            path = os.path.join(rel, name)
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                lines = f.read().split("\n")
            for i, line in enumerate(lines):
                code = line.split("//")[0]
                if SKIP_LINE.search(code):
                    continue
                for k, (pat, _) in enumerate(OPERATORS):
                    for m in re.finditer(pat, code):
                        out.append((path, i, k, m.start()))
    return out


def mutate(line, k, at):
    pat, rep = OPERATORS[k]
    m = re.compile(pat).match(line, at)
    if not m:
        return None
    new = rep(m) if callable(rep) else m.expand(rep) if "\\" in rep else rep
    return line[:m.start()] + new + line[m.end():]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("folder")
    ap.add_argument("--tests")
    ap.add_argument("--count", type=int, default=40)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--build", default="build")
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--timeout", type=int, default=600)
    ap.add_argument("--files", default="*")
    ap.add_argument("--out")
    a = ap.parse_args()
    # A termination restores the mutated file like an interrupt does.
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = a.folder.strip("/")
    names = (a.tests or folder.split("/")[-1]).split(",")
    targets = [n + "_tests" for n in names]
    labels = "^(%s)$" % "|".join(re.escape(n) for n in names)
    pool = candidates(root, folder, a.files)
    random.Random(a.seed).shuffle(pool)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    killed = survived = stillborn = 0
    survivors = []
    out = a.out or "mutants-%s.txt" % folder.replace("/", "-")
    tried = 0
    for path, i, k, at in pool:
        if tried >= a.count:
            break
        full = os.path.join(root, path)
        with open(full, encoding="utf-8") as f:
            text = f.read()
        lines = text.split("\n")
        new = mutate(lines[i], k, at)
        if new is None or new == lines[i]:
            continue
        tried += 1
        lines2 = list(lines)
        lines2[i] = new
        try:
            with open(full, "w", encoding="utf-8") as f:
                f.write("\n".join(lines2))
            b = subprocess.run(["ninja", "-C", a.build, "-j", str(a.jobs)] + targets,
                               cwd=root, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if b.returncode != 0:
                stillborn += 1
                verdict = "stillborn"
            else:
                try:
                    t = subprocess.run(["ctest", "--test-dir", a.build, "-L", labels,
                                        "-j", str(a.jobs), "--stop-on-failure", "-Q"],
                                       cwd=root, env=env, timeout=a.timeout,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    ok = t.returncode == 0
                except subprocess.TimeoutExpired:
                    ok = False
                if ok:
                    survived += 1
                    verdict = "SURVIVED"
                    survivors.append("%s:%d: %s => %s" % (path, i + 1, lines[i].strip(), new.strip()))
                else:
                    killed += 1
                    verdict = "killed"
            print("%3d %-9s %s:%d  %s" % (tried, verdict, path, i + 1, new.strip()), flush=True)
        finally:
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
    subprocess.run(["ninja", "-C", a.build, "-j", str(a.jobs)] + targets, cwd=root,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(survivors) + ("\n" if survivors else ""))
    print("%s: %d mutants, %d killed, %d survived, %d stillborn; survivors in %s"
          % (folder, killed + survived, killed, survived, stillborn, out))


if __name__ == "__main__":
    sys.exit(main())
