#!/usr/bin/env python3
"""Every test of the default build runs in CI.

Reads the builds and test runs of scripts/test.sh (its `run <build preset>
<test preset>` lines), resolves those presets in CMakePresets.json, lists the
default build's tests (`ctest --show-only=json-v1`) and fails with one line
per test that none of those runs takes.

A run takes a test when its test preset's label filter does (as CTest
matches labels: a test is included when one of its labels contains a match
of the include pattern, and dropped when one contains a match of the exclude
pattern) and its build preset builds the test. A build preset without
targets builds everything; one with targets builds a test whose program (the
first word of its command inside the build folder, after any launcher such
as the calendar service's session script) is a file those targets make. The
sanitizer builds are configured from the same lists as the default build, so
what their targets make is read from the default build's Ninja graph. A test
without such a program (a script run by cmake or python) counts only where
the build builds everything: nothing else guarantees that what it reads is
there.

usage: check_test_presets.py <source dir> <build dir> <ctest> <ninja>
"""

import json
import os
import re
import shlex
import subprocess
import sys

# Run from the source tree: leave no compiled module beside the scripts.
sys.dont_write_bytecode = True
from check_run_build import command_words, option_values  # noqa: E402

# The parts of a test preset's filter this check understands; a preset that
# filters by anything else is reported rather than guessed at.
KNOWN_FILTERS = {("include", "label"), ("exclude", "label")}


def script_runs(text):
    """The (build preset, test preset) pairs of the script's `run` lines."""
    runs = []
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        words = shlex.split(line)
        if words[0] == "run" and len(words) == 3:
            runs.append((words[1], words[2]))
    return runs


def resolve(presets, name):
    """The preset `name` of the list, with what it inherits filled in."""
    for preset in presets:
        if preset.get("name") == name:
            merged = {}
            parents = preset.get("inherits", [])
            for parent in [parents] if isinstance(parents, str) else parents:
                found = resolve(presets, parent)
                if found is None:
                    return None
                for key, value in found.items():
                    merged.setdefault(key, value)
            merged.update({k: v for k, v in preset.items() if k != "inherits"})
            return merged
    return None


def labels_of(test):
    for prop in test.get("properties", []):
        if prop.get("name") == "LABELS":
            value = prop.get("value", [])
            return [value] if isinstance(value, str) else list(value)
    return []


def program_of(command, build_dir):
    """The first word of the command that names a file inside the build
    folder, relative to it; none for a command that runs no such file.
    Both are compared resolved: a build folder reached through a symbolic
    link is named in the commands as CMake was given it."""
    for word in command:
        if os.path.isabs(word):
            relative = os.path.relpath(os.path.realpath(word), os.path.realpath(build_dir))
            if not relative.startswith(os.pardir) and relative != os.curdir:
                return relative
    return None


def takes(filter_, labels):
    include = filter_.get("include", {}).get("label")
    exclude = filter_.get("exclude", {}).get("label")
    if include is not None and not any(re.search(include, label) for label in labels):
        return False
    return not (exclude is not None and any(re.search(exclude, label) for label in labels))


def problems(script, presets, tests, build_dir, outputs_of):
    """`script`: the text of scripts/test.sh; `presets`: CMakePresets.json
    as read; `tests`: ctest's json-v1 listing of the build at `build_dir`;
    `outputs_of(targets)`: the files, relative to the build folder, that
    building those targets makes."""
    found = []
    runs = []
    for build_name, test_name in script_runs(script):
        build = resolve(presets.get("buildPresets", []), build_name)
        test = resolve(presets.get("testPresets", []), test_name)
        if build is None or test is None:
            missing = build_name if build is None else test_name
            found.append(f"scripts/test.sh runs the preset {missing}, which CMakePresets.json does not define")
            continue
        filter_ = test.get("filter", {})
        unknown = sorted(f"{side}.{key}" for side, part in filter_.items() if isinstance(part, dict)
                         for key in part if (side, key) not in KNOWN_FILTERS)
        unknown += sorted(side for side, part in filter_.items() if not isinstance(part, dict))
        if unknown:
            found.append(f"the test preset {test_name} filters by {', '.join(unknown)}, which this check does not read")
            continue
        targets = build.get("targets", [])
        targets = [targets] if isinstance(targets, str) else list(targets)
        made = outputs_of(targets) if targets else None
        runs.append((test_name, filter_, made))
    if not runs and not found:
        found.append("scripts/test.sh has no `run <build preset> <test preset>` line")
    if found:
        return found

    names = ", ".join(name for name, _, _ in runs)
    for test in tests.get("tests", []):
        labels = labels_of(test)
        program = program_of(test.get("command") or [], build_dir)

        def built(made):
            return made is None or program in made

        if not any(takes(filter_, labels) and built(made) for _, filter_, made in runs):
            labelled = f"labels {', '.join(labels)}" if labels else "no label"
            found.append(f"{test['name']} ({labelled}) runs in none of the test runs of scripts/test.sh ({names})")
    return found


def ninja_outputs(ninja, build_dir, targets):
    """The files the commands that build `targets` write (their -o)."""
    return {os.path.normpath(path) for words in command_words(ninja, build_dir, targets)
            for path in option_values(words, "-o")}


def main(argv):
    if len(argv) != 5:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 64
    source_dir, build_dir, ctest, ninja = argv[1:]
    with open(os.path.join(source_dir, "scripts", "test.sh"), encoding="utf-8") as f:
        script = f.read()
    with open(os.path.join(source_dir, "CMakePresets.json"), encoding="utf-8") as f:
        presets = json.load(f)
    listing = subprocess.run([ctest, "--test-dir", build_dir, "--show-only=json-v1"],
                             check=True, capture_output=True, text=True).stdout
    found = problems(script, presets, json.loads(listing), os.path.realpath(build_dir),
                     lambda targets: ninja_outputs(ninja, build_dir, targets))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
