#!/usr/bin/python3
"""A link cannot drive a visitor's page: ?script= is taken only as a path on the page's own
site (not a data: URL, another site or a path with ".."), a script from a link never writes the
visitor's kept files (its EXIT included), its waits are cut to 10 s, and the user's input ends
it. Headless Chromium in real time (the browser's storage does not answer in virtual time).
    tests/e2e/web_links_test.py SOURCE_DIR
"""
import os
import sys
import time
import unittest
import urllib.parse

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else os.getcwd()
sys.path.insert(0, os.path.join(SOURCE, "tests", "support"))
import chromium_page  # noqa: E402

SHOWN = "!!(document.body && document.body.dataset.firstPictureMs)"
STATUS = "((document.getElementById('status') || {}).textContent || '')"
SCRIPT_ENDED = "!!document.getElementById('zire-result')"
ENDED = STATUS + ".startsWith('Zire has ended')"
KEPT = "localStorage.getItem('zire-work-folder-kept') === '1' && " \
       "(document.body.dataset.kept || '').includes('REPORT/QUARTZ.out')"
SETTINGS = "(p => FS.analyzePath(p).exists ? FS.readFile(p, {encoding: 'utf8'}) : null)" \
           "('/zire/system/zqstrc.cfg')"
# The paper swatch three times (each a new paper colour), then EXIT.
SWATCH_AND_EXIT = "click 40 440\nwait 300\nclick 40 440\nwait 300\nclick 40 440\nwait 300\n" \
                  "click 590 8\n"


class Links(unittest.TestCase):
    def setUp(self):
        self.base = chromium_page.serve_page(self, SOURCE, {
            "evil.txt": SWATCH_AND_EXIT,
            "long.txt": "wait 86400000\nclick 590 8\n",
            "waits.txt": "wait 86400000\nwait 0\n"})

    def visit(self, browser, session, script=None):
        query = "?file=QUARTZ" + ("&script=" + urllib.parse.quote(script, safe="") if script else "")
        browser.navigate(session, self.base + "index.html" + query)

    def test_a_script_from_elsewhere_is_refused_with_a_message(self):
        with chromium_page.Browser() as browser:
            session = browser.open("about:blank")
            for script in ["data:text/plain,click%20590%208", "http://example.org/evil.txt",
                           "//example.org/evil.txt", "../evil.txt", "a/../evil.txt",
                           "%2e%2e/evil.txt", "javascript:alert(1)"]:
                with self.subTest(script=script):
                    self.visit(browser, session, script)
                    browser.wait_for(session, SHOWN)
                    status = browser.wait_for(session, STATUS)
                    self.assertIn("is refused", status)
                    self.assertFalse(browser.evaluate(session, SCRIPT_ENDED))
            # A path of the site itself plays.
            self.visit(browser, session, "waits.txt")
            browser.wait_for(session, SHOWN)
            self.assertEqual(browser.evaluate(session, STATUS), "")

    def test_a_linked_script_never_writes_the_visitors_files(self):
        with chromium_page.Browser() as browser:
            session = browser.open("about:blank")
            self.visit(browser, session)
            browser.wait_for(session, KEPT)
            settings = browser.evaluate(session, SETTINGS)
            kept = sorted(browser.evaluate(session, "document.body.dataset.kept").split())
            # The crafted link: the swatch, then EXIT, which saves the settings.
            self.visit(browser, session, "evil.txt")
            browser.wait_for(session, ENDED)
            self.assertEqual(browser.evaluate(session, "document.body.dataset.keeping"), "no")
            time.sleep(1.5)  # a keeping of the folder would have run by now
            # The next plain visit finds the folder as it was.
            self.visit(browser, session)
            browser.wait_for(session, SHOWN)
            browser.wait_for(session, "!!document.body.dataset.storageMs")
            self.assertEqual(browser.evaluate(session, SETTINGS), settings)
            browser.wait_for(session, "document.body.dataset.kept !== undefined")
            self.assertEqual(
                sorted(browser.evaluate(session, "document.body.dataset.kept").split()), kept)

    def test_waits_are_cut_and_the_users_input_ends_the_script(self):
        with chromium_page.Browser() as browser:
            session = browser.open("about:blank")
            # A wait of a day ends after 10 s, and the script with it.
            self.visit(browser, session, "waits.txt")
            browser.wait_for(session, SHOWN)
            started = time.monotonic()
            browser.wait_for(session, SCRIPT_ENDED, seconds=30)
            self.assertLess(time.monotonic() - started, 20)
            # A key of the user's ends the script in its wait: its click on EXIT never comes,
            # and the page goes on taking the user's input.
            self.visit(browser, session, "long.txt")
            browser.wait_for(session, SHOWN)
            browser.evaluate(session, "document.getElementById('screen').dispatchEvent("
                                      "new KeyboardEvent('keydown', {key: 'p', bubbles: true}))")
            browser.wait_for(session, SCRIPT_ENDED, seconds=5)
            self.assertIn("stopped by your input", browser.evaluate(session, STATUS))
            time.sleep(11)
            self.assertFalse(browser.evaluate(session, ENDED))


if __name__ == "__main__":
    unittest.main()
