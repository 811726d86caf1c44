#!/usr/bin/env python3
"""The bash completion of sorvata2, planika, trasset and fixora: the file is sourced
in a bare bash (no bash-completion, no rc files), each command line of a table is
split into words as bash splits them (blanks, and "=" as a word of its own), and the
replies of the function the file registers are compared with those expected, in a
scratch directory holding data files of every kind."""

import os
import subprocess
import sys
import tempfile

COMPLETION = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "sorvata2")

FILES = ["task.isx", "TASK2.ISX", "Mixed.Isx", "plan.rez", "seti12", "PROG.EXE", "tool.exe", "notes.txt",
         "plan.mps", "MODEL.LP", "scalp", "data.csv", "game.nfg", "net.graphml"]
DIRS = ["sub"]
EVERY_FILE = sorted(FILES + DIRS)
BASES = ["Mixed", "TASK2", "task"]
# The files an import of each program offers: its extensions in any case, and
# directories.
LP_FILES = ["MODEL.LP", "plan.mps", "sub"]
GRAPHML_FILES = ["net.graphml", "sub"]

# (command line, the cursor at its end; the replies expected)
CASES = [
    ("sorvata2 so", ["solve"]),
    ("sorvata2 ", ["export", "import", "solve"]),
    ("sorvata2 im", ["import"]),
    ("sorvata2 --v", ["--version"]),
    ("sorvata2 -", ["--help", "--version", "-h"]),
    ("sorvata2 solve ", ["games", "lp", "network", "queueing", "transport"]),
    ("sorvata2 solve tr", ["transport"]),
    ("sorvata2 bogus ", []),
    ("sorvata2 solve lp ", BASES),
    ("sorvata2 solve lp ta", ["task"]),
    ("sorvata2 solve lp TA", ["TASK2"]),
    ("sorvata2 solve lp task ", []),
    ("sorvata2 solve games ", BASES),
    ("sorvata2 solve queueing M", ["Mixed"]),
    ("sorvata2 solve transport ", BASES),
    ("sorvata2 solve transport x --criterion ", ["1", "2", "3"]),
    ("sorvata2 solve transport --criterion ", ["1", "2", "3"]),
    ("sorvata2 solve transport x --criterion=", ["1", "2", "3"]),
    ("sorvata2 solve transport x --criterion=2", ["2"]),
    ("sorvata2 solve transport --criterion 2 ", BASES),
    ("sorvata2 solve transport --criterion=2 ", BASES),
    ("sorvata2 solve transport x --criterion 2 ", []),
    ("sorvata2 solve transport x -", ["--criterion", "--help"]),
    ("sorvata2 solve transport x --criterion 1 -", ["--help"]),
    # The LP solve's options, each offered until given; the base name before or
    # after them; no other solve or export of the LP program has them.
    ("sorvata2 solve lp x -", ["--exact", "--help", "--ranges"]),
    ("sorvata2 solve lp x --r", ["--ranges"]),
    ("sorvata2 solve lp x --ranges -", ["--exact", "--help"]),
    ("sorvata2 solve lp x --exact --ranges -", ["--help"]),
    ("sorvata2 solve lp --ranges ", BASES),
    ("sorvata2 solve lp --exact ta", ["task"]),
    ("sorvata2 solve lp task --ranges ", []),
    ("sorvata2 solve lp -- -", []),
    ("sorvata2 solve games x -", ["--help"]),
    ("sorvata2 solve queueing x -", ["--help"]),
    ("sorvata2 solve network ", EVERY_FILE),
    ("sorvata2 solve network se", ["seti12"]),
    ("sorvata2 solve network seti12 -",
     ["--exact", "--help", "--kinds", "--relays", "--routes", "--sink", "--source"]),
    ("sorvata2 solve network seti12 --exact -", ["--help", "--kinds", "--relays", "--sink", "--source"]),
    ("sorvata2 solve network seti12 --source 2 --s", ["--sink"]),
    ("sorvata2 solve network seti12 --source ", []),
    ("sorvata2 solve network seti12 --routes -", ["--help", "--sink", "--source"]),
    ("sorvata2 solve network seti12 --relays 4 --", ["--exact", "--help", "--kinds", "--sink", "--source"]),
    ("sorvata2 solve network seti12 --source=2 --sink 7 ", []),
    ("sorvata2 solve network --source 2 ", EVERY_FILE),
    ("sorvata2 export ", ["games", "lp", "network", "queueing", "transport"]),
    ("sorvata2 import ", ["games", "lp", "network", "transport"]),
    ("sorvata2 import queueing ", []),
    ("sorvata2 export lp ", BASES),
    ("sorvata2 export lp --format mps ", BASES),
    ("sorvata2 export network ", EVERY_FILE),
    ("sorvata2 export lp task --format ", ["lp", "mps"]),
    ("sorvata2 export transport task --format=", ["csv", "lp"]),
    ("sorvata2 export games --format ", ["nfg"]),
    ("sorvata2 export queueing task --format c", ["csv"]),
    ("sorvata2 export network seti12 --format ", ["geojson", "graphml"]),
    ("sorvata2 export lp task -", ["--format", "--help"]),
    ("sorvata2 export lp task --format mps -", ["--help"]),
    ("sorvata2 import lp ", LP_FILES),
    ("sorvata2 import lp --replace ", LP_FILES),
    ("sorvata2 import transport ", ["data.csv", "sub"]),
    ("sorvata2 import games ", ["game.nfg", "sub"]),
    ("sorvata2 import network ", GRAPHML_FILES),
    ("sorvata2 import lp plan.mps ", []),
    ("sorvata2 import lp plan.mps model -", ["--help", "--replace"]),
    ("sorvata2 import lp plan.mps model --replace -", ["--help"]),
    ("planika ", ["export", "import", "solve"]),
    ("planika solve ", BASES),
    ("planika solve -", ["--exact", "--help", "--ranges"]),
    ("planika solve task --exact -", ["--help", "--ranges"]),
    ("planika solve --ranges ", BASES),
    ("planika solve --ranges=", []),
    ("planika export task -", ["--format", "--help"]),
    ("planika export ", BASES),
    ("planika export task --format ", ["lp", "mps"]),
    ("planika import ", LP_FILES),
    ("planika import plan.mps x -", ["--help", "--replace"]),
    ("trasset solve ", EVERY_FILE),
    ("trasset solve seti12 --source 1 -", ["--exact", "--help", "--kinds", "--relays", "--routes", "--sink"]),
    ("trasset export ", EVERY_FILE),
    ("trasset export seti12 --format=g", ["geojson", "graphml"]),
    ("trasset import ", GRAPHML_FILES),
    ("trasset import net.graphml city -", ["--help", "--replace"]),
    ("trasset solve seti12 --kinds 1,2 --r", ["--relays"]),
    ("fixora ", ["PROG.EXE", "sub", "tool.exe"]),
    ("fixora P", ["PROG.EXE"]),
    ("fixora -", ["--help", "--version", "-h"]),
    ("fixora tool.exe ", []),
]

DRIVER = r"""
source "$1"
shift
cd "$1"
shift
registration=$(complete -p "$1") || exit 10
function=${registration#*-F }
function=${function%% *}
COMP_WORDS=("$@")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_LINE="$*"
COMP_POINT=${#COMP_LINE}
COMPREPLY=()
"$function"
printf '%s\n' "${COMPREPLY[@]}"
"""


def split_like_bash(line):
    """The words bash gives a completion function for a line: blanks separate
    words, "=" is a word of its own, and a line ending in a blank has an empty
    current word."""
    words = []
    for w in line.split():
        parts = w.split("=")
        for i, p in enumerate(parts):
            if i > 0:
                words.append("=")
            if p:
                words.append(p)
    if line.endswith(" "):
        words.append("")
    return words


def replies(directory, line):
    words = split_like_bash(line)
    r = subprocess.run(["bash", "--norc", "--noprofile", "-c", DRIVER, "driver", COMPLETION, directory] + words,
                       capture_output=True, text=True, timeout=30)
    if r.returncode != 0 or r.stderr:
        return None, "status %d, stderr %r" % (r.returncode, r.stderr)
    return sorted(x for x in r.stdout.split("\n") if x), None


def main():
    failures = []
    with tempfile.TemporaryDirectory() as d:
        for f in FILES:
            open(os.path.join(d, f), "w").close()
        for sub in DIRS:
            os.mkdir(os.path.join(d, sub))
        for command in ("sorvata2", "planika", "trasset", "fixora"):
            r = subprocess.run(["bash", "--norc", "--noprofile", "-c", 'source "$1" && complete -p "$2"', "x",
                                COMPLETION, command], capture_output=True, text=True, timeout=30)
            if r.returncode != 0 or "-F " not in r.stdout:
                failures.append("%s: no completion function registered (%r)" % (command, r.stderr))
        for line, expected in CASES:
            got, error = replies(d, line)
            if error:
                failures.append("%r: %s" % (line, error))
            elif got != sorted(expected):
                failures.append("%r: expected %s, got %s" % (line, sorted(expected), got))
    for f in failures:
        print("FAIL " + f)
    print("%d command lines, %d failures" % (len(CASES), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
