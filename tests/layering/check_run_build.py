#!/usr/bin/env python3
"""The README's first command builds only what a person runs.

Reads the build step of scripts/run.sh, resolves the build preset it names in
CMakePresets.json to its targets, asks Ninja for every command those targets
need, and fails with one line per fault: a test, benchmark or fuzz source
compiled, an executable linked that is not one of the programs, a program
or module left unbuilt, or a build step that names no targets at all (which builds
everything).

usage: check_run_build.py <source dir> <build dir> <ninja> <file in bin/>...
"""

import json
import os
import re
import shlex
import subprocess
import sys


def build_steps(run_script):
    """Each `cmake --build ...` command of the script, as its arguments."""
    steps = []
    with open(run_script, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            words = shlex.split(line, posix=True)
            for i in range(len(words) - 1):
                if words[i] == "cmake" and words[i + 1] == "--build":
                    steps.append(words[i + 2:])
    return steps


def option_values(args, name):
    values = []
    for i, arg in enumerate(args):
        if arg == name and i + 1 < len(args):
            values.append(args[i + 1])
        elif arg.startswith(name + "="):
            values.append(arg.split("=", 1)[1])
    return values


def preset_targets(presets_file, preset):
    with open(presets_file, encoding="utf-8") as f:
        presets = json.load(f)
    for entry in presets.get("buildPresets", []):
        if entry.get("name") == preset:
            targets = entry.get("targets", [])
            return [targets] if isinstance(targets, str) else list(targets)
    return None


def command_words(ninja, build_dir, targets):
    """Every command Ninja runs to build `targets`, split into its words."""
    commands = subprocess.run([ninja, "-C", build_dir, "-t", "commands", *targets],
                              check=True, capture_output=True, text=True).stdout.splitlines()
    for command in commands:
        try:
            yield shlex.split(command)
        except ValueError:
            yield command.split()


def is_test_file(path):
    """A source of the tests, or a file made from one (a unity batch of a
    test program lies in that program's CMakeFiles/<name>.dir)."""
    path = path.replace("\\", "/")
    parts = path.split("/")
    if any(part in ("tests", "bench", "fuzz") for part in parts[:-1]):
        return True
    if re.search(r"CMakeFiles/[^/]*_(test|bench|fuzz)[^/]*\.dir/", path):
        return True
    return bool(re.search(r"_(test|bench|fuzz)\.(cpp|cc|c)$", parts[-1]))


def relative(path, source_dir):
    return os.path.relpath(path, source_dir) if os.path.isabs(path) else path


def problems(source_dir, build_dir, ninja, programs):
    found = []
    steps = build_steps(os.path.join(source_dir, "scripts", "run.sh"))
    if len(steps) != 1:
        return [f"scripts/run.sh has {len(steps)} build steps; expected one"]
    args = steps[0]
    targets = []
    for preset in option_values(args, "--preset"):
        resolved = preset_targets(os.path.join(source_dir, "CMakePresets.json"), preset)
        if resolved is None:
            found.append(f"scripts/run.sh builds the preset {preset}, which CMakePresets.json does not define")
        elif not resolved:
            found.append(f"scripts/run.sh builds the preset {preset}, which names no targets and so builds everything")
        targets += resolved or []
    targets += option_values(args, "--target") + option_values(args, "-t")
    if found:
        return found
    if not targets:
        return ["scripts/run.sh builds without naming any target, which builds everything"]

    linked = set()
    for words in command_words(ninja, build_dir, targets):
        for i, word in enumerate(words[:-1]):
            if word == "-c" and is_test_file(relative(words[i + 1], source_dir)):
                found.append(f"the run build compiles {words[i + 1]}")
            if word in ("qc", "rc", "rcs") and words[i + 1].endswith(".a") and is_test_file(words[i + 1]):
                found.append(f"the run build archives {words[i + 1]}")
            if word == "-o" and not words[i + 1].endswith((".o", ".obj", ".d")):
                output = words[i + 1]
                if "/" in output and not output.startswith("bin/"):
                    # Libraries are archived, not linked with -o; anything else
                    # linked outside bin/ is a helper program of the tests.
                    found.append(f"the run build links {output}, which is not a program")
                elif output.startswith("bin/"):
                    linked.add(output[len("bin/"):])
    for name in sorted(linked - set(programs)):
        found.append(f"the run build links bin/{name}, which is not a program or module")
    for name in sorted(set(programs) - linked):
        found.append(f"the run build does not build bin/{name}")
    return found


def main(argv):
    if len(argv) < 5:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 64
    found = problems(argv[1], argv[2], argv[3], argv[4:])
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
