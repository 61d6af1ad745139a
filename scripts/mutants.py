#!/usr/bin/env python3
"""Seeded one-line mutants of a folder's code, run against the folder's tests.

    scripts/mutants.py FOLDER [--tests NAME,...] [--count N] [--seed S]
                       [--per-function N] [--functions REGEX] [--list]
                       [--build DIR] [--jobs J] [--timeout SECONDS]
                       [--build-timeout SECONDS] [--targets T,...]
                       [--files GLOB] [--here] [--out FILE] [--log FILE] [--resume]
                       [--budget SECONDS]

Each mutant changes one operator or constant on one line of one .cpp file of
FOLDER (never its tests/ or fuzz/ folders), rebuilds the folder's test program
in the build folder DIR (configured already, default "build"), runs it, and
restores the file. A mutant is

  killed          the test program fails,
  timed out       the tests outlast their time-out,
  build timed out the build outlasts --build-timeout (a mutant of a program
                  the build runs, a generator, can make it loop),
  survived        every test passes: a behaviour no test pins down,
  stillborn       it does not compile (not counted).

The build and the tests each run in a session of their own, ended whole
(SIGKILL to each of its processes) when they are done or out of time: ninja
puts each command in a process group of its own, so the session, not the
group, is what holds a looping generator.

Survivors are printed and written to FILE (default BUILD/mutants/FOLDER.txt) as
"file:line: original => mutated", for a developer to judge: a survivor that
changes what a user or caller can get wants a test row; one no caller can
reach is left. The same seed gives the same mutants for the same sources.

By default COUNT mutants are drawn from the whole folder. With --per-function
N every function (and every table initialised at file scope) of the folder's
files gets N mutants that compile, drawn from its own lines, so that no
function goes untried however many lines its neighbours have; --functions
keeps the functions whose name matches REGEX, --list prints the functions
with their number of candidate mutants and runs nothing.

Before the first mutant the unchanged tests run once: when they fail the run
stops (a mutant killed by a test that fails anyway says nothing), and their
time sets the time-out (five times it, at least a minute) unless --timeout
is given. Every verdict is appended to the log (default BUILD/mutants/FOLDER.log)
as it is known, and the survivors file is rewritten after each survivor, so
that an interrupted run keeps what it found; --resume skips the mutants the
log holds already.
"""
import argparse
import fnmatch
import os
import random
import re
import signal
import subprocess
import sys
import time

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


def blank_literals(text):
    """The text with comments, string and character literals blanked out
    (newlines kept), so that braces and semicolons in them do not count."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():
                out.append(" ")  # a digit separator, 1'000
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


CONTROL = re.compile(r"^\s*(if|for|while|switch|catch|do|else|try)\b")
CTOR_INIT = re.compile(r"\)\s*(const\s*)?(noexcept\s*)?(override\s*)?:(?!:)")


def units(text):
    """The functions of a source file, and its tables initialised at file
    scope, as (name, first line, last line), lines counted from 0."""
    code = blank_literals(text)
    found = []
    stack = []          # (kind, name, first line)
    header_start = 0    # where the text before the next brace at this level starts
    line = 0
    for i, c in enumerate(code):
        if c == "\n":
            line += 1
            continue
        if c not in "{};":
            continue
        inside = stack and stack[-1][0] in ("function", "block", "init")
        if c == ";":
            if not inside:
                header_start = i + 1
            continue
        if c == "{":
            if inside:
                stack.append(("init" if stack[-1][0] == "init" else "block", None, line))
                continue
            header = code[header_start:i]
            flat = " ".join(header.split())
            if re.search(r"\bnamespace\b|\bextern\b", flat) and "(" not in flat:
                stack.append(("namespace", None, line))
            elif re.search(r"\b(class|struct|union|enum)\b", flat) and "(" not in flat and "=" not in flat:
                stack.append(("class", None, line))
            elif CTOR_INIT.search(flat) and re.search(r"[\w>]\s*$", flat) and not re.search(r"\)\s*$", flat):
                # a member initialised in braces in a constructor's list
                stack.append(("init", None, line))
                continue
            elif ")" in flat and not CONTROL.match(flat):
                before = flat.split("(")[0]
                m = re.search(r"(operator\s*\S+|[\w:~]+)\s*$", before)
                name = m.group(1) if m else before.strip() or "lambda"
                stack.append(("function", name, line))
            else:
                m = re.search(r"([\w:]+)\s*(\[[^\]]*\])?\s*=?\s*$", flat)
                stack.append(("function", (m.group(1) if m else "table"), line))
            header_start = i + 1
            continue
        # c == "}"
        if not stack:
            header_start = i + 1
            continue
        kind, name, first = stack.pop()
        if kind == "function":
            found.append((name, first, line))
        if kind != "init" and not (stack and stack[-1][0] in ("function", "block", "init")):
            header_start = i + 1
    return found


def candidates(root, folder, pattern, here=False):
    out = []
    for base, dirs, files in os.walk(os.path.join(root, folder)):
        if here:
            dirs[:] = []  # the folder's own files, none of its subfolders'
        rel = os.path.relpath(base, root)
        parts = rel.split(os.sep)
        if "tests" in parts or "fuzz" in parts:
            continue
        for name in sorted(files):
            if not name.endswith(".cpp") or not fnmatch.fnmatch(name, pattern):
                continue
            path = os.path.join(rel, name)
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                text = f.read()
            lines = text.split("\n")
            owner = [None] * len(lines)
            for name, first, last in units(text):
                for j in range(first, last + 1):
                    if owner[j] is None or owner[j][1] < first:
                        owner[j] = (name, first)
            for i, line in enumerate(lines):
                code = line.split("//")[0]
                if SKIP_LINE.search(code):
                    continue
                for k, (pat, _) in enumerate(OPERATORS):
                    for m in re.finditer(pat, code):
                        fn = owner[i]
                        key = "%s:%d:%s" % (path, fn[1] + 1, fn[0]) if fn else "%s:file scope" % path
                        out.append((path, i, k, m.start(), key))
    return out


def mutate(line, k, at):
    pat, rep = OPERATORS[k]
    m = re.compile(pat).match(line, at)
    if not m:
        return None
    new = rep(m) if callable(rep) else m.expand(rep) if "\\" in rep else rep
    return line[:m.start()] + new + line[m.end():]


def session_members(sid):
    """The processes of session SID (from /proc)."""
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                stat = f.read()
        except OSError:
            continue
        # pid (comm) state ppid pgrp session ...; comm may hold blanks
        fields = stat[stat.rfind(")") + 2:].split()
        if len(fields) > 3 and int(fields[3]) == sid:
            found.append(int(name))
    return found


def end_session(sid):
    """SIGKILL to every process of session SID, until none is left. Ninja
    starts each command in a process group of its own, so the group of the
    build is not enough: the session holds them all."""
    for _ in range(50):
        members = [m for m in session_members(sid) if m != os.getpid()]
        if not members:
            return
        for m in members:
            try:
                os.kill(m, signal.SIGKILL)
            except ProcessLookupError:
                pass
        time.sleep(0.1)


def run_group(cmd, env, timeout):
    """The exit status of CMD run in a session of its own, or None when it
    outlasts TIMEOUT seconds. The session is ended whole afterwards
    (SIGKILL to each of its processes, whatever their process group), so
    that what CMD started (compilers, a build-time generator, a test
    program's peers) does not go on when CMD is gone or stuck."""
    p = subprocess.Popen(cmd, env=env, start_new_session=True,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        return p.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        return None
    finally:
        try:
            os.killpg(p.pid, signal.SIGKILL)  # the group first, at once
        except ProcessLookupError:
            pass
        p.wait()
        end_session(p.pid)


def run_tests(a, targets, labels, env, timeout, build_timeout):
    """"stillborn" when the build fails, "build timed out" when it outlasts
    BUILD_TIMEOUT (a mutant can make a generator that runs at build time
    loop), "timed out" when the tests outlast TIMEOUT, else whether every
    test passed."""
    b = run_group(["ninja", "-C", a.build, "-j", str(a.jobs)] + targets, None, build_timeout)
    if b is None:
        return "build timed out"
    if b != 0:
        return "stillborn"
    t = run_group(["ctest", "--test-dir", a.build, "-L", labels,
                   "-j", str(a.jobs), "--stop-on-failure", "-Q"], env, timeout)
    if t is None:
        return "timed out"
    return t == 0


def draw(pool, a, rng):
    """The order in which mutants are tried, each with the number of
    mutants its function still wants (None: no per-function quota)."""
    rng.shuffle(pool)
    if not a.per_function:
        return [(c, None) for c in pool]
    by = {}
    for c in pool:
        by.setdefault(c[4], []).append(c)
    if a.functions:
        by = {k: v for k, v in by.items() if re.search(a.functions, k.rsplit(":", 1)[-1])}

    def order(key):
        parts = key.split(":")
        return (parts[0], int(parts[1]) if parts[1].isdigit() else 0)
    return [(c, key) for key in sorted(by, key=order) for c in by[key]]


def main():
    ap = argparse.ArgumentParser(description="Seeded one-line mutants of a folder's code, "
                                 "run against the folder's tests.")
    ap.add_argument("folder", help="source folder, e.g. imagewindow or document/fileformat/raw")
    ap.add_argument("--tests", help="test programs (labels) to run, comma-separated; "
                    "default: the one named after the folder")
    ap.add_argument("--targets", help="build targets, comma-separated (default: NAME_tests for "
                    "each NAME of --tests)")
    ap.add_argument("--count", type=int, default=40, help="mutants drawn from the whole folder")
    ap.add_argument("--per-function", type=int, default=0, metavar="N",
                    help="instead of --count: N compiling mutants in every function")
    ap.add_argument("--functions", metavar="REGEX", help="with --per-function: only these functions")
    ap.add_argument("--list", action="store_true", help="print the functions and their candidates, run nothing")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--build", default="build", help="configured build folder")
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--timeout", type=int, help="seconds a test run may take (default: five times "
                    "the unchanged run, at least 60)")
    ap.add_argument("--build-timeout", type=int, default=600, help="seconds the build of one "
                    "mutant may take (default 600)")
    ap.add_argument("--files", default="*", help="file names (glob) to mutate")
    ap.add_argument("--here", action="store_true", help="the folder's own files only, not its subfolders'")
    ap.add_argument("--out", help="survivors file (default BUILD/mutants/FOLDER.txt)")
    ap.add_argument("--log", help="verdict log (default BUILD/mutants/FOLDER.log)")
    ap.add_argument("--resume", action="store_true", help="skip the mutants the log holds")
    ap.add_argument("--budget", type=int, help="seconds after which no new mutant is started "
                    "(the one running is finished)")
    a = ap.parse_args()
    # A termination restores the mutated file like an interrupt does.
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    os.chdir(root)
    folder = a.folder.strip("/")
    names = (a.tests or folder.split("/")[-1]).split(",")
    targets = a.targets.split(",") if a.targets else [n + "_tests" for n in names]
    labels = "^(%s)$" % "|".join(re.escape(n) for n in names)
    pool = candidates(root, folder, a.files, a.here)
    if a.list:
        by = {}
        for c in pool:
            by[c[4]] = by.get(c[4], 0) + 1
        for key in sorted(by):
            print("%5d  %s" % (by[key], key))
        print("%d functions, %d candidates" % (len(by), len(pool)))
        return 0
    order = draw(pool, a, random.Random(a.seed))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    # The outputs live in the build folder, out of the source tree.
    outdir = os.path.join(a.build, "mutants")
    os.makedirs(outdir, exist_ok=True)
    out = a.out or os.path.join(outdir, "%s.txt" % folder.replace("/", "-"))
    log = a.log or os.path.join(outdir, "%s.log" % folder.replace("/", "-"))
    done = set()
    survivors = []
    if a.resume and os.path.exists(log):
        with open(log, encoding="utf-8") as f:
            for entry in f:
                parts = entry.rstrip("\n").split("\t")
                if len(parts) >= 4:
                    done.add((parts[1], parts[3]))
                    if parts[0] == "SURVIVED":
                        survivors.append(parts[4] if len(parts) > 4 else parts[1])
    start = time.time()
    base = run_tests(a, targets, labels, env, None, None)
    if base is not True:
        print("the unchanged tests %s: no mutant would say anything"
              % ("do not build" if base == "stillborn" else "fail"), file=sys.stderr)
        return 1
    timeout = a.timeout or max(60, int(5 * (time.time() - start)))
    counts = dict.fromkeys(["killed", "SURVIVED", "stillborn", "timed out", "build timed out"], 0)
    wanted = {}
    tried = 0
    logf = open(log, "a", encoding="utf-8")
    for (path, i, k, at, key), quota in order:
        if a.budget and time.time() - start > a.budget:
            print("the budget of %d s is spent" % a.budget, flush=True)
            break
        if quota is None:
            if tried >= a.count:
                break
        elif wanted.setdefault(key, a.per_function) <= 0:
            continue
        full = os.path.join(root, path)
        with open(full, encoding="utf-8") as f:
            text = f.read()
        lines = text.split("\n")
        new = mutate(lines[i], k, at)
        if new is None or new == lines[i]:
            continue
        where = "%s:%d" % (path, i + 1)
        if (where, new.strip()) in done:
            if quota is not None:
                wanted[key] -= 1
            continue
        lines2 = list(lines)
        lines2[i] = new
        try:
            with open(full, "w", encoding="utf-8") as f:
                f.write("\n".join(lines2))
            ok = run_tests(a, targets, labels, env, timeout, a.build_timeout)
        finally:
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        verdict = {True: "SURVIVED", False: "killed"}.get(ok, ok)
        counts[verdict] += 1
        if verdict != "stillborn":
            tried += 1
            if quota is not None:
                wanted[key] -= 1
        if verdict == "SURVIVED":
            survivors.append("%s: %s => %s" % (where, lines[i].strip(), new.strip()))
            with open(out, "w", encoding="utf-8") as f:
                f.write("\n".join(survivors) + "\n")
        logf.write("\t".join([verdict, where, key, new.strip(),
                               "%s: %s => %s" % (where, lines[i].strip(), new.strip())]) + "\n")
        logf.flush()
        print("%4d %-9s %s  %s" % (tried, verdict, where, new.strip()), flush=True)
    logf.close()
    # The unchanged sources built again, so the build folder holds no mutant.
    run_group(["ninja", "-C", a.build, "-j", str(a.jobs)] + targets, None, None)
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(survivors) + ("\n" if survivors else ""))
    reached = len(wanted) if a.per_function else None
    drawn = sum(counts.values())
    print("%s: %d drawn, %d compiled, %d killed, %d survived, %d timed out "
          "(%d in the tests, %d in the build), %d stillborn%s; survivors in %s"
          % (folder, drawn, drawn - counts["stillborn"], counts["killed"], counts["SURVIVED"],
             counts["timed out"] + counts["build timed out"], counts["timed out"],
             counts["build timed out"], counts["stillborn"],
             "" if reached is None else ", %d functions" % reached, out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
