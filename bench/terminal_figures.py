"""The terminal's figures, on a pseudo-terminal whose other end this script plays as a
terminal would (it answers the device attributes and cursor position queries at once):

- key to echo: the time from a key written to the terminal until its character comes
  back, at the line editor, each key after a quiet tenth of a second; against
  `stty raw; cat`, which echoes with no screen at all (goal <= 1 ms median);
- the first frame: the bytes graf writes before the banner's text, with TERM naming a
  terminal that erases in the background colour (xterm-256color) and one that does not
  (tmux-256color);
- the first banner: from the start until the banner's text arrives, against a minimal
  program that draws 80x30 coloured cells and the same text (goal <= 1.5 times).

    terminal_figures.py GRAF MINIMAL_TERMINAL
"""

import fcntl
import os
import pty
import select
import shutil
import statistics
import struct
import subprocess
import sys
import termios
import time

BANNER = b"WELCOME TO PORVANEK MERIDOTAK"
# Letters that end no sequence graf sends, so that only the echo holds them.
KEYS = b"abdefgijkorsvwxz"


class Terminal:
    def __init__(self, argv, term="xterm-256color"):
        env = dict(os.environ, TERM=term, LANG="C.UTF-8")
        for name in ("COLORTERM", "NO_COLOR", "TMUX", "LC_ALL", "LC_CTYPE"):
            env.pop(name, None)
        self.start = time.monotonic()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            # The terminal's size, as a terminal sets it before its program starts.
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 80, 0, 0))
            os.execve(argv[0], argv, env)
        self.received = b""
        self.times = []  # when each read arrived, with the length received by then

    def pump(self, seconds, stop=None, since=0):
        """Reads what comes for `seconds`, or until `stop` has come after byte `since`."""
        end = time.monotonic() + seconds
        while stop is None or stop not in self.received[since:]:
            left = end - time.monotonic()
            if left <= 0:
                return
            ready, _, _ = select.select([self.fd], [], [], left)
            if not ready:
                return
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                return
            if not data:
                return
            self.received += data
            self.times.append((time.monotonic(), len(self.received)))
            # The answers a terminal gives: VT220 attributes, no sixel; the width probe's
            # character one cell wide.
            if b"\x1b[c" in data:
                os.write(self.fd, b"\x1b[?62;22c")
            if b"\x1b[6n" in data:
                os.write(self.fd, b"\x1b[1;2R")

    def until(self, wanted, seconds=20, key=None):
        deadline = time.monotonic() + seconds
        while wanted not in self.received:
            if time.monotonic() > deadline:
                sys.exit("no %r within %d s" % (wanted, seconds))
            if key:
                os.write(self.fd, key)
            self.pump(0.05, wanted)
        return next(t for t, n in self.times if wanted in self.received[:n])

    def end(self):
        try:
            os.kill(self.pid, 15)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def echo_ms(terminal, keys=60):
    times = []
    for i in range(keys):
        terminal.pump(0.1)  # quiet
        key = KEYS[i % len(KEYS) : i % len(KEYS) + 1]
        seen = len(terminal.received)
        sent = time.monotonic()
        os.write(terminal.fd, key)
        while key not in terminal.received[seen:]:
            terminal.pump(1, key, seen)
        at = next(t for t, n in terminal.times if n > seen and key in terminal.received[seen:n])
        times.append((at - sent) * 1000)
        if i % 50 == 49:
            os.write(terminal.fd, b"\x15")  # Ctrl+U: an empty line again
            terminal.pump(0.2)
    return times


def figure(xs):
    return "%.3f (%.3f .. %.3f)" % (statistics.median(xs), min(xs), max(xs))


def main():
    graf, minimal = sys.argv[1], sys.argv[2]

    t = Terminal([graf, "--terminal"])
    t.until(b"Novy graf", key=b"x")
    t.pump(0.3)
    os.write(t.fd, b"\x15")
    graf_echo = echo_ms(t)
    t.end()
    c = Terminal(["/bin/sh", "-c", "stty raw -echo; exec cat"])
    c.pump(0.3)
    cat_echo = echo_ms(c)
    c.end()
    print("key to echo at the line editor on a pty (ms, median (min .. max) of 60, goal <= 1): "
          + figure(graf_echo))
    print("key to echo of stty raw; cat on a pty (ms): " + figure(cat_echo))

    for term in ("xterm-256color", "tmux-256color"):
        t = Terminal([graf, "--terminal"], term)
        t.until(BANNER)
        print("bytes before the banner's text, TERM=%s: %d"
              % (term, t.received.index(BANNER)))
        t.end()

    def first_banner(argv):
        runs = []
        for _ in range(9):
            t = Terminal(argv)
            runs.append((t.until(BANNER) - t.start) * 1000)
            t.end()
        return runs

    def first_banner_in_tmux(command):
        """From respawning an 80x30 tmux pane with `command` until the pane shows the
        banner's text (capture-pane, about a millisecond a look)."""
        socket = "graf-bench-%d" % os.getpid()
        tmux = ["tmux", "-L", socket, "-f", "/dev/null"]
        subprocess.run(tmux + ["new-session", "-d", "-x", "80", "-y", "30", "cat"], check=True)
        runs = []
        try:
            for _ in range(9):
                start = time.monotonic()
                subprocess.run(tmux + ["respawn-pane", "-k", command], check=True)
                while BANNER.decode() not in subprocess.run(
                        tmux + ["capture-pane", "-p"], capture_output=True, text=True).stdout:
                    if time.monotonic() - start > 20:
                        sys.exit("no banner in tmux within 20 s")
                runs.append((time.monotonic() - start) * 1000)
        finally:
            subprocess.run(tmux + ["kill-server"])
        return runs

    graf_banner = first_banner([graf, "--terminal"])
    minimal_banner = first_banner([minimal])
    print("start to the first banner on a pty (ms, median (min .. max) of 9): " + figure(graf_banner))
    print("start to the minimal program's 80x30 coloured cells on a pty (ms): "
          + figure(minimal_banner))
    print("first banner / minimal program, medians (goal <= 1.5): %.2f"
          % (statistics.median(graf_banner) / statistics.median(minimal_banner)))
    if shutil.which("tmux"):
        graf_tmux = first_banner_in_tmux("exec '%s' --terminal" % graf)
        minimal_tmux = first_banner_in_tmux("exec '%s'" % minimal)
        print("start to the first banner in a tmux pane (ms, median (min .. max) of 9): "
              + figure(graf_tmux))
        print("start to the minimal program's cells in a tmux pane (ms): " + figure(minimal_tmux))
        print("first banner / minimal program in tmux, medians (goal <= 1.5): %.2f"
              % (statistics.median(graf_tmux) / statistics.median(minimal_tmux)))


main()
