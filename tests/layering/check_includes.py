#!/usr/bin/env python3
"""Fails when a file includes a header of a library its target does not link.

The configure step writes a manifest of every target of ours: the headers
it owns (exactly those in its include view), the files it compiles and the
targets it links. A target may include its own headers and those of the
libraries it sees: the ones it links, and what they pass on to whoever links
them (their INTERFACE links), which is how CMake hands out include folders.

Every quoted include of every compiled file and owned header is read and
judged against the target it belongs to; a header is judged once, under the
target that owns it, whether or not anything includes it yet. Includes that
name no file of the project (generated files such as "x.moc") are left alone.

    check_includes.py MANIFEST

prints one line per fault and exits 1 when there is any.
"""
import json
import os
import re
import sys

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.MULTILINE)
LINK_ONLY = re.compile(r"^\$<LINK_ONLY:(.*)>$")


def link_names(entries, known):
    """Our targets among a list of link items (imported targets and flags dropped)."""
    names = []
    for entry in entries:
        match = LINK_ONLY.match(entry)
        if match:
            # Linked only, never a source of include folders.
            continue
        if entry in known:
            names.append(entry)
    return names


def visible_targets(targets):
    """For each target, the targets whose headers it may include."""
    passed_on = {}

    def passes_on(name):
        if name not in passed_on:
            passed_on[name] = {name}
            for dependency in link_names(targets[name].get("interface", []), targets):
                passed_on[name] |= passes_on(dependency)
        return passed_on[name]

    visible = {}
    for name, target in targets.items():
        seen = {name}
        # An interface library has only the links it passes on.
        linked = target.get("links", []) + target.get("interface", [])
        for dependency in link_names(linked, targets):
            seen |= passes_on(dependency)
        visible[name] = seen
    return visible


def owners_of_headers(targets):
    owners = {}
    faults = []
    for name, target in targets.items():
        for header in target.get("headers", []):
            if header in owners and owners[header] != name:
                faults.append(f"{header} is owned by both {owners[header]} and {name}")
            owners[header] = name
    return owners, faults


def read_includes(path):
    with open(path, encoding="utf-8", errors="replace") as source:
        return INCLUDE.findall(source.read())


def check(manifest):
    root = manifest["root"]
    targets = manifest["targets"]
    owners, faults = owners_of_headers(targets)
    visible = visible_targets(targets)

    for name in sorted(targets):
        target = targets[name]
        files = list(target.get("sources", [])) + list(target.get("headers", []))
        for file in sorted(set(files)):
            path = os.path.join(root, file)
            if not os.path.isfile(path):
                faults.append(f"{file}: listed for {name} but missing")
                continue
            for included in read_includes(path):
                owner = owners.get(os.path.normpath(included))
                if owner is not None:
                    if owner not in visible[name]:
                        faults.append(f"{file} includes {included} of {owner}, but {name} does not link {owner}")
                    continue
                if os.path.isfile(os.path.join(root, included)):
                    faults.append(f"{file} includes {included}, which no library owns")
                elif os.path.isfile(os.path.join(os.path.dirname(path), included)):
                    faults.append(f"{file} includes {included} relative to its own folder; "
                                  "name it from the project root")
    return faults


def main(arguments):
    if len(arguments) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(arguments[1], encoding="utf-8") as file:
        manifest = json.load(file)
    faults = check(manifest)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) cross the link graph")
        return 1
    counted = sum(len(t.get("sources", [])) + len(t.get("headers", [])) for t in manifest["targets"].values())
    print(f"Every include of {counted} files in {len(manifest['targets'])} targets follows the links")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
