#!/usr/bin/python3
"""The browser page keeps its work folder between visits: a CIF dropped on the page in one visit
writes its cell file (CELL/NACL1.CEL, as NACL.CEL is bundled), and the next visit opens that
file by name. Headless Chromium in real time (IndexedDB does not answer under virtual time).
    tests/e2e/web_visits_test.py SOURCE_DIR
"""
import os
import sys
import unittest

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else os.getcwd()
sys.path.insert(0, os.path.join(SOURCE, "tests", "support"))
import chromium_page  # noqa: E402

DROP = """(async () => {
  const bytes = await (await fetch("nacl.cif")).arrayBuffer();
  const data = new DataTransfer();
  data.items.add(new File([bytes], "nacl.cif"));
  document.getElementById("screen").dispatchEvent(
      new DragEvent("drop", {dataTransfer: data, bubbles: true, cancelable: true}));
  return true;
})()"""
# The browser's storage, slow to open: a request's success handler runs three seconds late.
SLOW_STORAGE = """(() => {
  const open = IDBFactory.prototype.open;
  IDBFactory.prototype.open = function (...args) {
    const request = open.apply(this, args);
    let handler = null;
    Object.defineProperty(request, "onsuccess", {set(h) { handler = h; }, get() { return handler; }});
    request.addEventListener("success", event =>
        setTimeout(() => handler && handler.call(request, event), 3000));
    return request;
  };
})();"""
SHOWN = "!!(document.body && document.body.dataset.firstPictureMs)"
# The storage holds the cell file written (not only an earlier state of the folder).
KEPT = "localStorage.getItem('zire-work-folder-kept') === '1' && " \
       "(document.body.dataset.kept || '').includes('NACL1.CEL')"


class Visits(unittest.TestCase):
    def setUp(self):
        with open(os.path.join(SOURCE, "tests", "data", "cif", "nacl.cif"), "rb") as f:
            self.base = chromium_page.serve_page(self, SOURCE, {"nacl.cif": f.read()})

    def test_a_file_written_in_one_visit_opens_in_the_next(self):
        with chromium_page.Browser() as browser:
            session = browser.open(self.base + "index.html?file=QUARTZ")
            browser.wait_for(session, SHOWN)
            self.assertFalse(browser.evaluate(session, "FS.analyzePath('/zire/CELL/NACL1.CEL').exists"))
            browser.evaluate(session, DROP)
            # The cell file is written before the program opens it and names it in the title.
            browser.wait_for(session, "document.title === 'NACL1.CEL - Zire'")
            browser.wait_for(session, KEPT)
            self.assertEqual(browser.evaluate(session, "document.title"), "NACL1.CEL - Zire")

            browser.navigate(session, self.base + "index.html?file=NACL1")
            browser.wait_for(session, SHOWN)
            self.assertEqual(browser.evaluate(session, "document.title"), "NACL1.CEL - Zire")
            self.assertGreater(browser.evaluate(session, "Number(document.body.dataset.storageMs)"),
                               0)

    def test_a_file_written_before_the_storage_answers_is_kept(self):
        # A first visit starts at once and reads the storage meanwhile; here the storage answers
        # three seconds late, after the dropped file was written.
        with chromium_page.Browser() as browser:
            session = browser.open("about:blank")
            browser.call("Page.enable", {}, session)
            browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": SLOW_STORAGE}, session)
            browser.navigate(session, self.base + "index.html?file=QUARTZ")
            browser.wait_for(session, SHOWN)
            browser.evaluate(session, DROP)
            browser.wait_for(session, "document.getElementById('written').textContent.includes('NACL1')")
            self.assertFalse(browser.evaluate(session, "document.body.dataset.storageMs"))
            browser.wait_for(session, KEPT)


if __name__ == "__main__":
    unittest.main()
