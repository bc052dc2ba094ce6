#!/usr/bin/python3
"""The browser build's first picture in real time: build-web/ served on localhost and opened in
headless Chromium (driven through its DevTools pipe), RUNS times with a fresh profile, each a
first visit and a return visit; prints the page's own measure (data-first-picture-ms: from the
start of the page's loading to the first screen drawn) of each and their medians.
    bench/web_first_picture.py [RUNS]      (build the page first: scripts/web.sh build)
"""
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(HERE, "tests", "support"))
import chromium_page  # noqa: E402

PAGE = os.path.join(HERE, "build-web")
TIMES = ("[document.body.dataset.firstPictureMs, document.body.dataset.programStartMs, "
         "document.body.dataset.storageMs || -1].map(Number)")
SHOWN = "document.body && document.body.dataset.firstPictureMs ? " + TIMES + " : null"


def visits(url):
    """(first picture, program start, storage read) of a first visit with a fresh profile, and
    of a return visit (the page loaded again), in ms."""
    with chromium_page.Browser() as browser:
        session = browser.open(url)
        first = tuple(browser.wait_for(session, SHOWN))
        time.sleep(1.5)  # the page keeps its work folder in the browser's storage
        browser.navigate(session, url + "&again")
        time.sleep(0.2)
        return first, tuple(browser.wait_for(session, SHOWN))


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    if not os.path.exists(os.path.join(PAGE, "index.html")):
        sys.exit("no page in build-web/ (scripts/web.sh build first)")
    server, base = chromium_page.serve(PAGE)
    results = [visits(base + "index.html?file=QUARTZ") for _ in range(runs)]
    chromium_page.stop(server)
    print("ms after the page began to load: first picture (program started, storage read)")
    for name, which in (("first visit", 0), ("return visit", 1)):
        shown = [result[which] for result in results]
        print(f"{name:13}", "  ".join(f"{p} ({s}, {t})" for p, s, t in shown),
              f"  median {statistics.median(p for p, _, _ in shown)} ms")
    print(f"{runs} runs, {os.cpu_count()} cores")


if __name__ == "__main__":
    main()
