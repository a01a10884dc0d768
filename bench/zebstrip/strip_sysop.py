#!/usr/bin/env python3
"""The routing-header cut as a sysop would script it: one Python process.

    strip_sysop.py DRIVE_DIR CALLSIGN LIST_NAME

For every list line that starts with "R:" and holds the callsign, the number
after "#:" names zeb/mail/mailD/M_NNNNNN.MES. The message keeps its first
line, its first run of routing lines shrinks to the last one, later routing
lines go; the new text is written to a temporary file that then replaces the
message. Lines are split on CR LF. The list file is deleted at the end.
"""

import os
import sys


def strip(lines):
    out = [lines[0]]
    held = None
    closed = False
    for line in lines[1:]:
        if not line.startswith(b"R:"):
            if held is not None:
                out.append(held)
                held = None
                closed = True
            out.append(line)
        elif not closed:
            held = line
    return out


def main():
    drive, call, list_name = sys.argv[1], sys.argv[2].encode(), sys.argv[3]
    list_path = os.path.join(drive, list_name)
    with open(list_path, "rb") as f:
        entries = f.read().split(b"\r\n")
    for entry in entries:
        if not entry.startswith(b"R:") or call not in entry:
            continue
        number = entry.split(b"#:", 1)[1].split(b" ", 1)[0].decode()
        path = os.path.join(drive, "zeb", "mail", "mail" + number[-1],
                            "M_%s.MES" % number.rjust(6, "0"))
        with open(path, "rb") as f:
            lines = f.read().split(b"\r\n")
        if lines[-1] == b"":
            lines.pop()
        if not lines:
            continue
        temp = path + ".tmp"
        with open(temp, "wb") as f:
            f.write(b"\r\n".join(strip(lines)) + b"\r\n")
        os.replace(temp, path)
    os.remove(list_path)


if __name__ == "__main__":
    main()
