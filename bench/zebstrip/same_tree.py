#!/usr/bin/env python3
"""Compares the files of two trees and prints one line with the outcome.

    same_tree.py A B [--fold] [--only NAMES_FILE]

--fold matches names without regard to case (an upper-case tree against a
lower-case one). --only compares just the message files whose numbers stand
in NAMES_FILE, one a line. Exit status 0 when the trees agree, 1 otherwise.
"""

import os
import sys


def files(root, fold):
    found = {}
    for dirpath, _, names in os.walk(root):
        for name in names:
            rel = os.path.relpath(os.path.join(dirpath, name), root)
            found[rel.lower() if fold else rel] = os.path.join(dirpath, name)
    return found


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    fold = "--fold" in sys.argv
    only = None
    if "--only" in sys.argv:
        names_file = sys.argv[sys.argv.index("--only") + 1]
        args.remove(names_file)
        with open(names_file) as f:
            numbers = [line.strip() for line in f if line.strip()]
        only = {os.path.join("zeb", "mail", "mail" + n[-1], "M_%s.MES" % n.rjust(6, "0"))
                for n in numbers}
        if fold:
            only = {p.lower() for p in only}
    a, b = (files(root, fold) for root in args[:2])
    if only is not None:
        a = {k: v for k, v in a.items() if k in only}
        b = {k: v for k, v in b.items() if k in only}
    differ = sorted(k for k in a.keys() & b.keys() if open(a[k], "rb").read() != open(b[k], "rb").read())
    missing = sorted(a.keys() ^ b.keys())
    if not differ and not missing:
        print("identical (%d files)" % len(a))
        return 0
    shown = (differ + missing)[:3]
    print("DIFFER: %d files differ, %d in one tree only (e.g. %s)" %
          (len(differ), len(missing), ", ".join(shown)))
    return 1


if __name__ == "__main__":
    sys.exit(main())
