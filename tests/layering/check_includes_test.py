#!/usr/bin/env python3
"""The include check on tiny made-up projects: it must reject each bad
include with a line naming the file, the header and the missing link, and
accept includes that follow the links."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_includes.py")

# Two libraries and a test: wf_high links wf_low publicly, wf_low links
# wf_base only privately, low_test links wf_low.
TARGETS = {
    "wf_base": {"headers": ["base/base.h"], "sources": ["base/base.cpp"], "links": [], "interface": []},
    "wf_low": {"headers": ["low/low.h"], "sources": ["low/low.cpp"], "links": ["wf_base"],
               "interface": ["$<LINK_ONLY:wf_base>"]},
    "wf_high": {"headers": ["high/high.h"], "sources": ["high/high.cpp"], "links": ["wf_low", "Qt6::Core"],
                "interface": ["wf_low", "Qt6::Core"]},
    "low_test": {"headers": [], "sources": ["low/low_test.cpp"], "links": ["wf_low"], "interface": []},
}

GOOD = {
    "base/base.h": "#pragma once\n",
    "base/base.cpp": '#include "base/base.h"\n',
    "low/low.h": "#pragma once\n#include <string>\n",
    "low/low.cpp": '#include "low/low.h"\n#include "base/base.h"\n',
    "high/high.h": '#pragma once\n#include "low/low.h"\n',
    "high/high.cpp": '#include "high/high.h"\n#include "high/high.moc"\n',
    "low/low_test.cpp": '#include "low/low.h"\n',
}


class IncludeCheckTest(unittest.TestCase):
    def run_check(self, files):
        with tempfile.TemporaryDirectory() as root:
            for name, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
                with open(os.path.join(root, name), "w", encoding="utf-8") as file:
                    file.write(text)
            manifest = os.path.join(root, "layering.json")
            with open(manifest, "w", encoding="utf-8") as file:
                json.dump({"root": root, "targets": TARGETS}, file)
            result = subprocess.run([sys.executable, CHECK, manifest], capture_output=True, text=True)
            return result.returncode, result.stdout.splitlines()

    def test_includes_that_follow_the_links_pass(self):
        code, _ = self.run_check(GOOD)
        self.assertEqual(code, 0)

    def test_each_bad_include_is_named_with_its_missing_link(self):
        cases = [
            ("a lower library includes a header of the library above it",
             {"low/low.cpp": '#include "low/low.h"\n#include "high/high.h"\n'},
             "low/low.cpp includes high/high.h of wf_high, but wf_low does not link wf_high"),
            ("a header nobody compiles yet is judged under its owner",
             {"base/base.h": '#pragma once\n#include "low/low.h"\n'},
             "base/base.h includes low/low.h of wf_low, but wf_base does not link wf_low"),
            ("a private link is not passed on",
             {"high/high.cpp": '#include "high/high.h"\n#include "base/base.h"\n'},
             "high/high.cpp includes base/base.h of wf_base, but wf_high does not link wf_base"),
            ("a test sees only what it links",
             {"low/low_test.cpp": '#include "high/high.h"\n'},
             "low/low_test.cpp includes high/high.h of wf_high, but low_test does not link wf_high"),
            ("a header that belongs to no library",
             {"low/low.cpp": '#include "stray/stray.h"\n', "stray/stray.h": "#pragma once\n"},
             "low/low.cpp includes stray/stray.h, which no library owns"),
            ("an include relative to the including file",
             {"high/high.cpp": '#include "../low/low.h"\n'},
             "high/high.cpp includes ../low/low.h relative to its own folder; name it from the project root"),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                code, lines = self.run_check({**GOOD, **changes})
                self.assertEqual(code, 1)
                self.assertEqual(lines, [expected, "1 include(s) cross the link graph"])


if __name__ == "__main__":
    unittest.main()
