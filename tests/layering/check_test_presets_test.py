#!/usr/bin/env python3
"""The check that every test runs in CI, on made-up scripts, presets and
test lists: it must name each test no run takes, say why it cannot judge
presets it does not understand, and pass when every test is taken."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
from check_test_presets import problems  # noqa: E402

BUILD = "/b/default"

SCRIPT = """\
# run <build> <tests>
run() { :; }
run default e2e
run asan asan
"""

PRESETS = {
    "buildPresets": [
        {"name": "default", "configurePreset": "default"},
        {"name": "asan", "configurePreset": "asan", "targets": ["wf_unit_tests"]},
    ],
    "testPresets": [
        {"name": "base", "hidden": True, "configurePreset": "default"},
        {"name": "e2e", "inherits": "base", "filter": {"include": {"label": "e2e|layering"}}},
        {"name": "asan", "configurePreset": "asan",
         "filter": {"include": {"label": "unit"}, "exclude": {"label": "^slow$"}}},
    ],
}

# What the asan build's targets make.
ASAN_MADE = {"app/store_test"}


def entry(name, labels, command):
    test = {"name": name, "command": command}
    if labels is not None:
        test["properties"] = [{"name": "LABELS", "value": labels}]
    return test


def run(tests, script=SCRIPT, presets=PRESETS, build=BUILD):
    return problems(script, presets, {"tests": tests}, build,
                    lambda targets: ASAN_MADE if targets == ["wf_unit_tests"] else set())


class TestPresetCheckTest(unittest.TestCase):
    def test_tests_each_run_takes_pass(self):
        tests = [
            entry("suite.e2e", ["e2e"], ["/usr/bin/node", "suite.js"]),
            entry("layering.includes", ["layering"], ["/usr/bin/python3", "check.py"]),
            entry("Store.Saves", ["unit", "qt"], [f"{BUILD}/app/store_test", "--gtest_filter=Store.Saves"]),
            entry("Store.OnABus", ["unit", "eds"], ["/src/tests/support/session.sh", "--private",
                                                    f"{BUILD}/app/store_test", "--gtest_filter=Store.OnABus"]),
        ]
        self.assertEqual(run(tests), [])

    def test_each_test_no_run_takes_is_named(self):
        cases = [
            ("a test without a label",
             entry("widget.install", None, ["/usr/bin/cmake", "-P", "check.cmake"]),
             "widget.install (no label) runs in none of the test runs of scripts/test.sh (e2e, asan)"),
            ("a label no preset includes",
             entry("gallery.views", ["gallery"], [f"{BUILD}/app/gallery_test"]),
             "gallery.views (labels gallery) runs in none of the test runs of scripts/test.sh (e2e, asan)"),
            ("a unit test whose program the sanitizer build does not build",
             entry("Other.Case", ["unit"], [f"{BUILD}/app/other_test"]),
             "Other.Case (labels unit) runs in none of the test runs of scripts/test.sh (e2e, asan)"),
            ("a script labelled for a build that builds only some targets",
             entry("notices.check", ["unit"], ["/usr/bin/cmake", f"-DBUILD={BUILD}", "-P", "check.cmake", BUILD]),
             "notices.check (labels unit) runs in none of the test runs of scripts/test.sh (e2e, asan)"),
            ("a label the preset excludes",
             entry("Store.Slow", ["unit", "slow"], [f"{BUILD}/app/store_test"]),
             "Store.Slow (labels unit, slow) runs in none of the test runs of scripts/test.sh (e2e, asan)"),
        ]
        for name, test, line in cases:
            with self.subTest(name):
                self.assertEqual(run([test]), [line])

    def test_a_build_folder_reached_through_a_link_is_the_folder_itself(self):
        with tempfile.TemporaryDirectory() as folder:
            os.makedirs(os.path.join(folder, "real", "default"))
            os.symlink(os.path.join(folder, "real"), os.path.join(folder, "link"))
            linked = os.path.join(folder, "link", "default")
            test = entry("Store.Saves", ["unit"], [f"{linked}/app/store_test"])
            for name, build in (("named by the link", linked), ("resolved", os.path.realpath(linked))):
                with self.subTest(name):
                    self.assertEqual(run([test], build=build), [])

    def test_scripts_and_presets_it_cannot_judge_are_reported(self):
        unknown_filter = {
            "buildPresets": PRESETS["buildPresets"],
            "testPresets": [{"name": "e2e", "configurePreset": "default",
                             "filter": {"include": {"name": "^suite"}}},
                            PRESETS["testPresets"][2]],
        }
        cases = [
            ("a script without run lines", "ctest --preset default\n", PRESETS,
             ["scripts/test.sh has no `run <build preset> <test preset>` line"]),
            ("a preset the presets file lacks", "run default nightly\n", PRESETS,
             ["scripts/test.sh runs the preset nightly, which CMakePresets.json does not define"]),
            ("a filter by name", SCRIPT, unknown_filter,
             ["the test preset e2e filters by include.name, which this check does not read"]),
        ]
        for name, script, presets, lines in cases:
            with self.subTest(name):
                self.assertEqual(run([], script, presets), lines)


if __name__ == "__main__":
    unittest.main()
