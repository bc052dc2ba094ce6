#!/usr/bin/python3
"""The browser build's first picture in real time: build-web/ served on localhost and opened in
headless Chromium (driven through its DevTools pipe), RUNS times with a fresh profile; prints the
page's own measure (data-first-picture-ms: from the start of the page's loading to the first
screen drawn) of each run and their median.
    bench/web_first_picture.py [RUNS]      (build the page first: scripts/web.sh build)
"""
import functools
import http.server
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAGE = os.path.join(HERE, "build-web")


class Pipe:
    """Chromium's DevTools protocol over --remote-debugging-pipe: JSON messages ended by NUL."""

    def __init__(self, profile):
        read_ours, write_theirs = os.pipe()
        read_theirs, write_ours = os.pipe()
        self.process = subprocess.Popen(
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--user-data-dir=" + profile, "--remote-debugging-pipe", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            pass_fds=(3, 4), preexec_fn=lambda: self.give(read_theirs, write_theirs),
            start_new_session=True)
        os.close(read_theirs)
        os.close(write_theirs)
        self.out = os.fdopen(write_ours, "wb")
        self.inp = os.fdopen(read_ours, "rb")
        self.next_id = 0
        self.buffer = b""

    @staticmethod
    def give(read_end, write_end):
        """In the child: its ends of the pipes as the fds 3 (commands) and 4 (answers)."""
        read_copy, write_copy = os.dup(read_end), os.dup(write_end)
        os.dup2(read_copy, 3)
        os.dup2(write_copy, 4)

    def call(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.out.write(json.dumps(message).encode() + b"\0")
        self.out.flush()
        while True:
            while b"\0" not in self.buffer:
                chunk = os.read(self.inp.fileno(), 65536)
                if not chunk:
                    raise RuntimeError("chromium closed its pipe")
                self.buffer += chunk
            text, self.buffer = self.buffer.split(b"\0", 1)
            answer = json.loads(text)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(f"{method}: {answer['error']}")
                return answer["result"]

    def close(self):
        os.killpg(self.process.pid, signal.SIGKILL)  # the browser and its helpers
        self.process.wait()


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def picture_of(browser, session):
    """(first picture, program start, storage read) of the page in `session`, in ms."""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        value = browser.call("Runtime.evaluate", {
            "expression": "document.body && document.body.dataset.firstPictureMs ? "
                          "document.body.dataset.firstPictureMs + ' ' + "
                          "document.body.dataset.programStartMs + ' ' + "
                          "(document.body.dataset.storageMs || -1) : ''",
            "returnByValue": True}, session)["result"].get("value")
        if value:
            return tuple(map(int, value.split()))
        time.sleep(0.02)
    raise RuntimeError("no picture within 30 s")


def visits(url):
    """A first visit with a fresh profile, then a return visit (the page loaded again)."""
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as profile:
        browser = Pipe(profile)
        try:
            target = browser.call("Target.createTarget", {"url": url})["targetId"]
            session = browser.call("Target.attachToTarget",
                                   {"targetId": target, "flatten": True})["sessionId"]
            first = picture_of(browser, session)
            time.sleep(1.5)  # the page keeps its work folder in the browser's storage
            browser.call("Page.navigate", {"url": url + "&again"}, session)
            time.sleep(0.2)
            return first, picture_of(browser, session)
        finally:
            browser.close()


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    if not os.path.exists(os.path.join(PAGE, "index.html")):
        sys.exit("no page in build-web/ (scripts/web.sh build first)")
    handler = functools.partial(Quiet, directory=PAGE)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html?file=QUARTZ"
    results = [visits(url) for _ in range(runs)]
    server.shutdown()
    print("ms after the page began to load: first picture (program started, storage read)")
    for name, which in (("first visit", 0), ("return visit", 1)):
        shown = [result[which] for result in results]
        print(f"{name:13}", "  ".join(f"{p} ({s}, {t})" for p, s, t in shown),
              f"  median {statistics.median(p for p, _, _ in shown)} ms")
    print(f"{runs} runs, {os.cpu_count()} cores")

if __name__ == "__main__":
    main()
