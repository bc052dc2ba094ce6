// The browser build (build-web/, made by scripts/web.sh build) in headless Chromium: the page
// served on localhost plays a script, and the screen it shows at the end is the headless
// program's screen after the same script, pixel for pixel.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "device/picture_area.h"  // kPictureLeft ...
#include "support/test_support.h"

namespace zire {
namespace {

namespace fs = std::filesystem;

const fs::path kPage = fs::path(ZIRE_SOURCE_DIR) / "build-web";

// The standard output of a shell command line.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A folder served over HTTP on a free port of localhost, for as long as the object lives.
class Server {
 public:
  explicit Server(const fs::path& folder) {
    pipe_ = popen(("echo $$; exec python3 -u -m http.server 0 --bind 127.0.0.1 --directory " +
                   Quoted(folder.string()) + " 2>/dev/null")
                      .c_str(),
                  "r");
    char line[256];
    if (pipe_ && fgets(line, sizeof line, pipe_)) pid_ = std::atoi(line);
    // "Serving HTTP on 127.0.0.1 port 41234 (http://127.0.0.1:41234/) ..."
    if (pipe_ && fgets(line, sizeof line, pipe_)) {
      const std::string text = line;
      const size_t at = text.find(" port ");
      if (at != std::string::npos) port_ = std::atoi(text.c_str() + at + 6);
    }
  }
  ~Server() {
    if (pid_ > 0) kill(pid_, SIGTERM);
    if (pipe_) pclose(pipe_);
  }
  int port() const { return port_; }

 private:
  FILE* pipe_ = nullptr;
  int pid_ = 0, port_ = 0;
};

// The document of `url` after the page has had `budgetMs` of virtual time, as headless Chromium
// dumps it. The flags keep Chromium from reaching out to the network on its own.
std::string DumpDom(const std::string& url, const fs::path& profile, int budgetMs) {
  return Output(
      "timeout 300 chromium --headless --no-sandbox --disable-gpu --disable-quic "
      "--no-first-run --disable-background-networking --disable-component-update --disable-sync "
      "--user-data-dir=" +
      Quoted(profile.string()) + " --virtual-time-budget=" + std::to_string(budgetMs) +
      " --dump-dom " + Quoted(url) + " 2>/dev/null");
}

// The value of attribute `name` of the element with id `id` in a dumped document.
std::string Attribute(const std::string& dom, const std::string& id, const std::string& name) {
  const size_t element = dom.find("id=\"" + id + "\"");
  if (element == std::string::npos) return "";
  const size_t start = dom.rfind('<', element);
  const size_t end = dom.find('>', element);
  const std::string tag = dom.substr(start, end - start);
  const size_t value = tag.find(" " + name + "=\"");
  if (value == std::string::npos) return "";
  const size_t from = value + name.size() + 3;
  return tag.substr(from, tag.find('"', from) - from);
}

std::string DecodeBase64(const std::string& text) {
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const size_t digit = alphabet.find(c);
    if (digit == std::string::npos) continue;  // padding
    bits = bits << 6 | static_cast<unsigned>(digit);
    if ((count += 6) >= 8) {
      count -= 8;
      bytes += static_cast<char>(bits >> count & 0xFF);
    }
  }
  return bytes;
}

// The image of an <img> whose source is a PNG data URL.
bool ResultImage(const std::string& dom, const std::string& id, const fs::path& file,
                 test::Image& image) {
  const std::string prefix = "data:image/png;base64,";
  const std::string source = Attribute(dom, id, "src");
  if (source.compare(0, prefix.size(), prefix) != 0) return false;
  test::WriteText(file, DecodeBase64(source.substr(prefix.size())));
  return test::ReadPng(file, image);
}

// Pixels that differ in the rectangle from (x0, y0) to (x1, y1), both inclusive; -1 when the
// sizes differ.
int DifferentPixels(const test::Image& a, const test::Image& b, int x0, int y0, int x1, int y1) {
  if (a.width != b.width || a.height != b.height) return -1;
  int count = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) count += a.At(x, y) != b.At(x, y);
  }
  return count;
}

int DifferentPixels(const test::Image& a, const test::Image& b) {
  return DifferentPixels(a, b, 0, 0, a.width - 1, a.height - 1);
}

int PictureAreaPixelsThatDiffer(const test::Image& a, const test::Image& b) {
  return DifferentPixels(a, b, kPictureLeft, kPictureTop, kPictureRight, kPictureBottom);
}

class WebPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kPage / "index.html")) << "scripts/web.sh build makes " << kPage;
    // The page's files and the test's own beside them, served from one folder.
    fs::create_directories(site);
    for (const auto& entry : fs::directory_iterator(kPage)) {
      fs::create_symlink(entry.path(), site / entry.path().filename());
    }
  }

  test::TempDir dir;
  fs::path site = dir.path / "site";
};

TEST_F(WebPage, AScriptShowsTheScreenOfTheHeadlessProgram) {
  // The clock first (the status strip shows it), then turns, a zoom, the cell listing opened
  // and closed.
  const std::string tour =
      "# a short tour of quartz\n"
      "clock 2024-03-05 10:42\n"
      "click 40 65\nclick 40 65\nclick 40 98\nclick 40 330\nwait 500\n"
      "click 350 250 right\nclick 160 126\nwait 1000\nclick 495 397\nclick 480 397 right\n"
      "wait 500\n";
  test::WriteText(site / "tour.txt", tour);

  const fs::path headlessShot = dir.path / "headless.png";
  test::WriteText(dir.path / "headless-script", tour + "shot " + headlessShot.string() + "\n");
  fs::create_directories(dir.path / "work");
  const test::RunResult run = test::RunZire({"--script", (dir.path / "headless-script").string(),
                                             "--workdir", (dir.path / "work").string(), "QUARTZ"});
  ASSERT_EQ(run.status, 0) << run.err;
  test::Image expected;
  ASSERT_TRUE(test::ReadPng(headlessShot, expected));

  Server server(site);
  ASSERT_GT(server.port(), 0);
  const std::string dom = DumpDom("http://127.0.0.1:" + std::to_string(server.port()) +
                                      "/index.html?file=QUARTZ&script=tour.txt",
                                  dir.path / "profile", 60000);
  test::Image shown;
  ASSERT_TRUE(ResultImage(dom, "zire-result", dir.path / "web.png", shown)) << dom.substr(0, 4000);
  EXPECT_EQ(shown.width, 640);
  EXPECT_EQ(shown.height, 480);
  EXPECT_EQ(DifferentPixels(shown, expected), 0);
  // Reported, not asserted: the page's own measure of its first picture, from the start of
  // the page's loading, and of the program's start, in Chromium's virtual time (which counts
  // timers, not work: bench/web_first_picture.py measures in real time).
  const std::string firstPicture = Attribute(dom, "zire-page", "data-first-picture-ms");
  const std::string programStart = Attribute(dom, "zire-page", "data-program-start-ms");
  RecordProperty("first_picture_ms", firstPicture);
  RecordProperty("program_start_ms", programStart);
  std::printf("first picture %s ms after the page began to load (the program started at %s ms)\n",
              firstPicture.c_str(), programStart.c_str());
}

// The page in a frame, driven as a user would: a CIF dropped on it, then a broken cell file,
// then a click that closes the message, a wheel notch, an arrow key, and a turn button held
// when the page loses the focus. The screens after each step
// and the page's list of written files go into this page's document.
const char* const kDropHarness = R"(<!doctype html>
<html><body>
<iframe id="page" src="index.html?file=QUARTZ" width="700" height="640"></iframe>
<script>
const frame = document.getElementById("page");
const later = (ms) => new Promise(done => setTimeout(done, ms));
const canvas = () => frame.contentDocument.getElementById("screen");
const pixels = () => canvas().toDataURL("image/png");
// Waits until the screen passes `test` (at most 20 s), then `settle` ms more.
async function until(test, settle) {
  for (let waited = 0; waited < 20000 && !test(pixels()); waited += 100) await later(100);
  await later(settle);
  return pixels();
}
function keep(id, source) {
  const image = document.createElement("img");
  image.id = id;
  image.src = source;
  document.body.appendChild(image);
}
function drop(name, bytes) {
  const w = frame.contentWindow;
  const data = new w.DataTransfer();
  data.items.add(new w.File([bytes], name));
  canvas().dispatchEvent(
      new w.DragEvent("drop", {dataTransfer: data, bubbles: true, cancelable: true}));
}
function click(x, y) {
  const w = frame.contentWindow, box = canvas().getBoundingClientRect();
  const at = {clientX: box.left + (x + 0.5) * box.width / 640,
              clientY: box.top + (y + 0.5) * box.height / 480, button: 0, bubbles: true};
  canvas().dispatchEvent(new w.MouseEvent("mousedown", at));
  canvas().dispatchEvent(new w.MouseEvent("mouseup", at));
}
async function run() {
  while (!(frame.contentDocument && frame.contentDocument.body &&
           frame.contentDocument.body.dataset.firstPictureMs)) await later(100);
  const quartz = await until(() => true, 1000);
  keep("quartz", quartz);
  drop("nacl.cif", await (await fetch("nacl.cif")).arrayBuffer());
  const written = () => frame.contentDocument.getElementById("written").textContent;
  const cif = await until(() => written().includes("NACL"), 3000);
  keep("cif", cif);
  drop("broken.cel", "this is no cell file\r\n");
  const message = await until(shown => shown !== cif, 2000);
  keep("message", message);
  click(320, 240);
  const closed = await until(shown => shown !== message, 2000);
  keep("closed", closed);
  // A wheel notch away from the user over the picture, then the left arrow key.
  const w = frame.contentWindow, box = canvas().getBoundingClientRect();
  canvas().dispatchEvent(new w.WheelEvent("wheel", {deltaY: -100, deltaMode: 0, bubbles: true,
      cancelable: true, clientX: box.left + box.width / 2, clientY: box.top + box.height / 2}));
  const zoomed = await until(shown => shown !== closed, 1000);
  canvas().dispatchEvent(new w.KeyboardEvent("keydown", {key: "ArrowLeft", bubbles: true,
                                                          cancelable: true}));
  const turned = await until(shown => shown !== zoomed, 1000);
  keep("turned", turned);
  // A turn button held, then the page loses the focus (the button is let go elsewhere): the
  // turning stops.
  const at = {clientX: box.left + 40.5 * box.width / 640, clientY: box.top + 65.5 * box.height / 480,
              button: 0, bubbles: true};
  canvas().dispatchEvent(new w.MouseEvent("mousedown", at));
  await until(shown => shown !== turned, 0);
  w.dispatchEvent(new w.FocusEvent("blur"));
  keep("held", await until(() => true, 1000));
  keep("later", await until(() => true, 1000));
  const list = document.createElement("p");
  list.id = "written";
  list.textContent = written();
  document.body.appendChild(list);
}
run();
</script>
</body></html>
)";

TEST_F(WebPage, ADroppedFileOpensAndABrokenOneLeavesTheStructure) {
  fs::copy_file(fs::path(ZIRE_SOURCE_DIR) / "tests/data/cif/nacl.cif", site / "nacl.cif");
  test::WriteText(site / "drop.html", kDropHarness);
  Server server(site);
  ASSERT_GT(server.port(), 0);
  const std::string dom =
      DumpDom("http://127.0.0.1:" + std::to_string(server.port()) + "/drop.html",
              dir.path / "profile", 60000);
  test::Image quartz, cif, message, closed;
  ASSERT_TRUE(ResultImage(dom, "quartz", dir.path / "quartz.png", quartz)) << dom.substr(0, 4000);
  ASSERT_TRUE(ResultImage(dom, "cif", dir.path / "cif.png", cif));
  ASSERT_TRUE(ResultImage(dom, "message", dir.path / "message.png", message));
  ASSERT_TRUE(ResultImage(dom, "closed", dir.path / "closed.png", closed));
  // The CIF was opened: another structure, its cell file written to CELL/ and listed for
  // download with the report of its load.
  EXPECT_GT(DifferentPixels(cif, quartz), 1000);
  const std::string written = dom.substr(dom.find("id=\"written\""));
  EXPECT_NE(written.find("CELL/NACL"), std::string::npos) << written.substr(0, 300);
  EXPECT_NE(written.find("REPORT/"), std::string::npos) << written.substr(0, 300);
  // The broken file: a message box (its light cyan text below the top of the structure
  // window), and once it is closed the structure shown before, in the picture and in the file
  // name and atom count fields (the message field is cleared by the drop, as on the desktop).
  int textPixels = 0;
  for (int y = 325; y < 365; ++y)
    for (int x = 120; x < 520; ++x) textPixels += message.At(x, y) == test::StandardRgb(11);
  EXPECT_GT(textPixels, 50);
  EXPECT_EQ(PictureAreaPixelsThatDiffer(closed, cif), 0);
  EXPECT_EQ(DifferentPixels(closed, cif, 60, 26, 355, 46), 0);
  // Then the wheel and the arrow key from the page's events: the picture of the headless
  // program after the same drop, notch and key (the status strip's clock left out).
  test::Image turned, expected;
  ASSERT_TRUE(ResultImage(dom, "turned", dir.path / "turned.png", turned));
  const fs::path shot = dir.path / "headless.png";
  test::WriteText(dir.path / "script", "drop " + (site / "nacl.cif").string() +
                                           "\nwheel 1\nkey Left\nshot " + shot.string() + "\n");
  fs::create_directories(dir.path / "work");
  const test::RunResult run = test::RunZire({"--script", (dir.path / "script").string(),
                                             "--workdir", (dir.path / "work").string(), "QUARTZ"});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(test::ReadPng(shot, expected));
  EXPECT_EQ(PictureAreaPixelsThatDiffer(turned, expected), 0);
  EXPECT_GT(DifferentPixels(turned, cif), 1000);
  test::Image held, later;
  ASSERT_TRUE(ResultImage(dom, "held", dir.path / "held.png", held));
  ASSERT_TRUE(ResultImage(dom, "later", dir.path / "later.png", later));
  EXPECT_GT(PictureAreaPixelsThatDiffer(held, turned), 0);  // the button turned it
  EXPECT_EQ(PictureAreaPixelsThatDiffer(later, held), 0);   // and let go, it stopped
}

}  // namespace
}  // namespace zire
