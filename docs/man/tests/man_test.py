#!/usr/bin/env python3
"""The manual pages.

  man_test.py render MANDIR
      every page, English and Russian, renders with man-db and groff with no
      warning (man --warnings, 80 columns, UTF-8) and shows its sections in its
      language; each command has a page in both languages.
  man_test.py usage MANDIR EXECUTABLE...
      the options of each executable's --help are the options its pages name,
      no more and no fewer, in both languages; the command lines of the other
      programs an example runs (OTHER_PROGRAMS) name their own options.
"""

import os
import re
import shutil
import subprocess
import sys

COMMANDS = ["sorvata2", "planika", "trasset", "fixora"]
# The headings every page has, by language.
HEADINGS = {
    "en": ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "EXIT STATUS", "SEE ALSO"],
    "ru": ["ИМЯ", "ОБЗОР", "ОПИСАНИЕ", "ПАРАМЕТРЫ", "ФАЙЛЫ", "КОД ЗАВЕРШЕНИЯ", "СМОТРИТЕ ТАКЖЕ"],
}
OPTION = re.compile(r"(?<![\w-])(--[a-z][a-z-]*|-h)(?![\w-])")
# Programs that are not the suite's, shown in examples with options of their own
# (an exported problem solved by another tool).
OTHER_PROGRAMS = ["glpsol"]


def own_options(text):
    """The options a rendered page names, the lines that run another program left out."""
    lines = [l for l in text.splitlines() if (l.split() or [""])[0] not in OTHER_PROGRAMS]
    return set(OPTION.findall("\n".join(lines)))


def render(path):
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="")
    env.pop("MANPAGER", None)
    env.pop("PAGER", None)
    r = subprocess.run(["man", "--warnings", "-l", path], capture_output=True, env=env, timeout=60)
    text = r.stdout.decode("utf-8", errors="replace")
    # Backspace overstriking, should a formatter keep it.
    text = re.sub(r".\x08", "", text)
    return r.returncode, text.replace("\u2212", "-").replace("\u2010", "-"), r.stderr.decode("utf-8", "replace")


def check_render(mandir):
    failures = []
    for lang, headings in HEADINGS.items():
        present = sorted(f for f in os.listdir(os.path.join(mandir, lang)) if f.endswith(".1"))
        if present != sorted(c + ".1" for c in COMMANDS):
            failures.append("%s: pages %s, expected one per command %s" % (lang, present, COMMANDS))
        for command in COMMANDS:
            path = os.path.join(mandir, lang, command + ".1")
            if not os.path.exists(path):
                continue
            status, text, err = render(path)
            if status != 0 or err:
                failures.append("%s: status %d, warnings:\n%s" % (path, status, err))
                continue
            lines = text.splitlines()
            for h in headings:
                if h not in lines:
                    failures.append("%s: no section %r in the rendered page" % (path, h))
            if "\ufffd" in text:
                failures.append("%s: the rendered page holds text that is not UTF-8" % path)
            if not any(l.startswith("       " + command + " ") for l in lines):
                failures.append("%s: the page does not name %s" % (path, command))
            long_lines = [l for l in lines if len(l) > 80]
            if long_lines:
                failures.append("%s: lines wider than 80 columns: %r" % (path, long_lines[:3]))
    return failures


def check_usage(mandir, executables):
    failures = []
    for exe in executables:
        command = os.path.basename(exe)
        r = subprocess.run([exe, "--help"], capture_output=True, stdin=subprocess.DEVNULL, timeout=60)
        if r.returncode != 0:
            failures.append("%s --help: status %d" % (command, r.returncode))
            continue
        usage = set(OPTION.findall(r.stdout.decode("utf-8")))
        if not usage:
            failures.append("%s --help names no option" % command)
        for lang in HEADINGS:
            status, text, err = render(os.path.join(mandir, lang, command + ".1"))
            page = own_options(text)
            for o in sorted(usage - page):
                failures.append("%s/%s.1 does not describe %s of the usage" % (lang, command, o))
            for o in sorted(page - usage):
                failures.append("%s/%s.1 names %s, which the usage does not have" % (lang, command, o))
    return failures


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("render", "usage"):
        print(__doc__)
        return 2
    if shutil.which("man") is None:
        print("FAIL man (man-db) is not installed: scripts/setup --packages installs it")
        return 1
    mandir = sys.argv[2]
    failures = check_render(mandir) if sys.argv[1] == "render" else check_usage(mandir, sys.argv[3:])
    for f in failures:
        print("FAIL " + f)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
