#!/usr/bin/env python3
"""scripts/check-layering on small trees with one planted include each: a fault is
named by file, line and rule, and an include its layer allows passes."""

import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-layering")

# (file, the include planted in it, the rule it breaks; None: allowed)
CASES = [
    ("platform/files/files.cpp", "kit/kit.h", "the files layer builds on the code page tables only"),
    ("platform/files/files.cpp", "platform/console/console.h", "the files layer builds on the code page tables only"),
    ("platform/files/files.cpp", "platform/console/cp866.h", None),
    ("platform/keyboard/keyboard.cpp", "platform/terminal/terminal.h", "the keyboard builds on the console only"),
    ("platform/graph/graph.cpp", "network/netdb.h", "graphics build on the console and keyboard only"),
    ("kit/dialog.cpp", "lp/lp.h", "the kit knows the platform only, no program"),
    ("kit/dialog.cpp", "platform/files/files.h", None),
    ("shell/shell.cpp", "network/network.h", "the shell knows the kit and the platform, no program"),
    ("lp/input.cpp", "transport/transport.h", "a program knows no other program"),
    ("lp/input.cpp", "lp/simplex/simplex.h", None),
    ("games/game_program.cpp", "lp/simplex/simplex.h", None),
    ("games/game_program.cpp", "lp/lp.h", "a program knows no other program (games build on lp/simplex)"),
    ("transport/cost_solver.cpp", "kit/kit.h", "a solver knows no screen"),
    ("transport/cost_solver.cpp", "transport/transport_program.h", "a solver knows no screen"),
    ("transport/cost_solver.cpp", "transport/solve_state.h", None),
    ("network/netflow.cpp", "platform/keyboard/keyboard.h", "a solver knows no screen"),
    ("queueing/laws.cpp", "platform/console/console.h", "a solver knows no screen"),
    ("lp/simplex/simplex.cpp", "platform/graph/graph.h", "a solver knows no screen"),
    ("games/game_lp.cpp", "kit/kit.h", "a solver knows no screen"),
    ("network/graphics/scheme.cpp", "network/program.h",
     "the scheme display builds on the database, the kit and graphics"),
    ("network/program.cpp", "network/graphics/scheme.h", None),
    ("patchtool/fixora.cpp", "kit/kit.h", "the patch tool builds on the files layer only"),
    ("patchtool/fixora.cpp", "platform/files/files.h", None),
    ("apps/trasset/main.cpp", "lp/lp.h", "trasset starts the network program"),
    ("apps/sorvata2/main.cpp", "games/games.h", None),
    ("testing/scratch.cpp", "lp/lp.h", "the test-support library knows the platform only, no program"),
    ("testing/scratch.cpp", "platform/terminal/terminal.h", None),
    ("lp/tests/lp_tests.cpp", "lp/lp_program.h", None),
    ("lp/tests/lp_tests.cpp", "shell/shell.h", None),
    ("lp/tests/lp_tests.cpp", "platform/files/tests/fifo_partner.h", None),
    ("lp/tests/lp_tests.cpp", "network/netdb.h",
     "a program knows no other program (its tests may include what they test)"),
    ("kit/tests/kit_tests.cpp", "shell/shell.h",
     "the kit knows the platform only, no program (its tests may include what they test)"),
    ("transport/tests/cost_solver_test.cpp", "kit/kit.h", None),
    ("elsewhere/tool.cpp", "kit/kit.h", "no layer covers this file's folder"),
]


def write(root, path, text=""):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def run(root, *args):
    p = subprocess.run([sys.executable, SCRIPT, "--root", root, *args], capture_output=True, text=True)
    return p.returncode, p.stderr


def main():
    failures = []
    for path, included, rule in CASES:
        with tempfile.TemporaryDirectory() as root:
            write(root, included)
            # The planted include on line 3, after a system header and a blank line.
            write(root, path, f'// a file\n#include <vector>\n#include "{included}"\n')
            status, err = run(root)
            case = f'{path} including "{included}"'
            if rule is None:
                if status != 0:
                    failures.append(f"{case}: refused, but its layer allows it:\n{err}")
            elif status != 1:
                failures.append(f"{case}: passed, expected: {rule}")
            elif f"{path}:3: " not in err or rule not in err:
                failures.append(f"{case}: the message names neither {path}:3 nor the rule '{rule}':\n{err}")

    # A header reached by a relative path is judged by where it is.
    with tempfile.TemporaryDirectory() as root:
        write(root, "network/program.h")
        write(root, "network/graphics/scheme.cpp", '#include "../program.h"\n')
        status, err = run(root)
        if status != 1 or "network/graphics/scheme.cpp:1: " not in err or "(network/program.h)" not in err:
            failures.append(f'"../program.h" from network/graphics: not refused as network/program.h:\n{err}')

    # Every fault of a file is named, not only the first; a file given alone is checked alone.
    with tempfile.TemporaryDirectory() as root:
        write(root, "kit/dialog.cpp", '#include "lp/lp.h"\n#include "platform/files/files.h"\n#include "games/games.h"\n')
        write(root, "shell/shell.cpp", '#include "lp/lp.h"\n')
        status, err = run(root, "kit/dialog.cpp")
        if status != 1 or "kit/dialog.cpp:1: " not in err or "kit/dialog.cpp:3: " not in err or "shell" in err:
            failures.append(f"two faults in kit/dialog.cpp, given alone: not both named, or another file judged:\n{err}")

    for f in failures:
        print("FAIL:", f)
    print(f"{len(CASES) + 2} cases, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
