"""Headless Chromium driven through its DevTools pipe (--remote-debugging-pipe), in real time,
and a folder served on localhost: for the browser page's tests and its benchmark."""
import functools
import http.server
import json
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time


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
        self.out.close()
        self.inp.close()


    def open(self, url):
        """A new tab at `url`; its session, for evaluate and navigate."""
        target = self.call("Target.createTarget", {"url": url})["targetId"]
        return self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]

    def evaluate(self, session, expression):
        answer = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, session)
        if "exceptionDetails" in answer:
            raise RuntimeError(f"{expression}: {answer['exceptionDetails']}")
        return answer["result"].get("value")

    def wait_for(self, session, expression, seconds=30):
        """The first true value of `expression`, polled; an error after `seconds`."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = self.evaluate(session, expression)
            if value:
                return value
            time.sleep(0.02)
        raise RuntimeError(f"not within {seconds} s: {expression}")

    def navigate(self, session, url):
        self.call("Page.navigate", {"url": url}, session)


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    """`folder` served on a free port of localhost until stop(server); (server, base URL)."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(Quiet, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


def stop(server):
    server.shutdown()
    server.server_close()


def serve_page(test, source, files):
    """The browser build (SOURCE/build-web) served with `files` (name -> text or bytes) beside
    it, in a folder of its own, for a unittest.TestCase: the base URL; all is taken down when
    the test ends."""
    site = tempfile.mkdtemp()
    test.addCleanup(shutil.rmtree, site, True)
    page = os.path.join(source, "build-web")
    for name in os.listdir(page):
        os.symlink(os.path.join(page, name), os.path.join(site, name))
    for name, content in files.items():
        with open(os.path.join(site, name), "wb") as f:
            f.write(content if isinstance(content, bytes) else content.encode())
    server, base = serve(site)
    test.addCleanup(stop, server)
    return base


class Browser:
    """A browser with a fresh profile of its own, for a `with` block."""

    def __enter__(self):
        self.profile = tempfile.TemporaryDirectory(ignore_cleanup_errors=True)
        self.pipe = Pipe(self.profile.name)
        return self.pipe

    def __exit__(self, *exc):
        self.pipe.close()
        self.profile.cleanup()
