#!/usr/bin/env python3
"""Start-up time and peak memory of diredit in a tmux pane.

Start-up is the time from asking tmux to start the program in an 80 x 25 pane
to the pane's output holding the first full screen (the count box), against
the floor program that only starts curses, reads the same DIRMES.SYS in
194-byte calls and shows one screen.  tmux runs in control mode, so each piece
of the pane's output is seen as it arrives.  Peak memory is the resident peak
of diredit on that file, in the tmux pane (a short session: close the count
box, five pages on, the exit dialog, Esc) and headless.

    startup.py DIREDIT FLOOR DIR [RUNS]

DIR holds the DIRMES.SYS.  This is a measurement: it prints and never fails.
"""
import os
import re
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

MARKER = b"mensajes en su DIRMES.SYS"


def decode(text):
    """The bytes of a control-mode %output line (octal escapes for the rest)."""
    return re.sub(rb"\\([0-7]{3})", lambda m: bytes([int(m.group(1), 8)]), text)


class ControlClient:
    def __init__(self, workdir):
        self.workdir = workdir
        self.socket_dir = tempfile.mkdtemp(prefix="diredit-bench-")
        self.proc = subprocess.Popen(
            ["tmux", "-S", os.path.join(self.socket_dir, "tmux"), "-f", "/dev/null", "-C",
             "new-session", "-x", "80", "-y", "25", "-c", workdir, "cat"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=self.environment())
        self.pending = b""
        self.send("refresh-client -C 80x25")
        for line in self.lines(5.0):  # ready once the pane has its size
            if line.startswith(b"%layout-change"):
                break

    @staticmethod
    def environment():
        env = dict(os.environ)
        env.pop("TMUX", None)
        return env

    def send(self, command):
        self.proc.stdin.write(command.encode() + b"\n")
        self.proc.stdin.flush()

    def lines(self, limit):
        """Lines of the client's output until `limit` seconds have passed."""
        until = time.perf_counter() + limit
        fd = self.proc.stdout.fileno()
        while True:
            while b"\n" in self.pending:
                line, self.pending = self.pending.split(b"\n", 1)
                yield line
            left = until - time.perf_counter()
            if left <= 0:
                return
            ready, _, _ = select.select([fd], [], [], left)
            if not ready:
                return
            chunk = os.read(fd, 65536)
            if not chunk:
                return
            self.pending += chunk

    def wait_output(self, marker, limit=20.0):
        """Seconds until the pane's output holds `marker`, or None."""
        start = time.perf_counter()
        seen = b""
        for line in self.lines(limit):
            if line.startswith(b"%output "):
                seen += decode(line.split(b" ", 2)[2])
                if marker in seen:
                    return time.perf_counter() - start
        return None

    def start(self, argv, marker):
        """Starts argv in a new window; seconds until its screen holds marker."""
        self.pending = b""
        self.send("new-window -c %s " % self.workdir + " ".join("'%s'" % a for a in argv))
        return self.wait_output(marker)

    def stop(self):
        # A window of its own for each run: tmux does not stand respawning
        # one pane many times in a row.
        self.send("kill-window")

    def close(self):
        try:
            self.send("kill-server")
            self.proc.communicate(timeout=5)
        except Exception:
            self.proc.kill()
        shutil.rmtree(self.socket_dir, ignore_errors=True)


def main():
    if len(sys.argv) < 4:
        print(__doc__)
        return 0
    diredit, floor, workdir = (os.path.abspath(a) for a in sys.argv[1:4])
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 30
    env = ["/usr/bin/env", "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "DIREDIT_DISPLAY=terminal"]
    records = os.path.getsize(os.path.join(workdir, "DIRMES.SYS")) // 194

    client = ControlClient(workdir)
    times = {"diredit": [], "floor": []}
    try:
        for run in range(runs + 1):
            for name, program in (("floor", floor), ("diredit", diredit)):
                took = client.start(env + [program], MARKER)
                client.stop()
                if took is None:
                    print("%s: no first screen within the limit" % name)
                    continue
                if run > 0:  # the first round warms the caches
                    times[name].append(took)

        # Peak memory on the terminal: a short session under /usr/bin/time.
        rss_file = tempfile.NamedTemporaryFile(prefix="diredit-rss-", delete=False).name
        client.start(["/usr/bin/time", "-f", "%M", "-o", rss_file] + env + [diredit], MARKER)
        client.send("send-keys Enter")
        client.wait_output(b"Editor DIRMES.SYS")
        for _ in range(5):
            client.send("send-keys NPage")
        client.send("send-keys M-s")
        client.wait_output(b"73 DX")
        client.send("send-keys Escape")
        terminal_rss = None
        until = time.time() + 20
        while time.time() < until and terminal_rss is None:
            text = open(rss_file).read().split()
            if text and text[-1].isdigit():
                terminal_rss = int(text[-1])
            else:
                time.sleep(0.05)
        os.unlink(rss_file)
    finally:
        client.close()

    # Peak memory headless: close the count box, five pages on, input ends.
    rss_file = tempfile.NamedTemporaryFile(prefix="diredit-rss-", delete=False).name
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", rss_file, diredit], cwd=workdir,
                   input=("Enter\n" + "PgDn\n" * 5).encode(), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, env=dict(os.environ, DIREDIT_DISPLAY="headless"))
    text = open(rss_file).read().split()
    headless_rss = int(text[-1]) if text else None
    os.unlink(rss_file)

    print("start-up to the first full screen in a tmux pane, %d records, median of %d runs:"
          % (records, len(times["diredit"])))
    for name in ("floor", "diredit"):
        if times[name]:
            values = [t * 1000 for t in times[name]]
            print("  %-8s median %.2f ms (min %.2f, max %.2f)"
                  % (name, statistics.median(values), min(values), max(values)))
    if times["floor"] and times["diredit"]:
        ratio = statistics.median(times["diredit"]) / statistics.median(times["floor"])
        print("  diredit / floor: %.2f (goal: at most 1.5)" % ratio)
    print("peak resident memory, %d records: terminal %s KB, headless %s KB (goal: under 8192 KB)"
          % (records, terminal_rss, headless_rss))
    return 0


if __name__ == "__main__":
    sys.exit(main())
