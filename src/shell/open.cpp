// Opening a structure (see open.h).
#include "shell/open.h"

#include <cstdlib>  // malloc: the memory of the first picture, claimed
#include <new>      // std::bad_alloc: a structure too large for the memory
#include <optional>
#include <utility>

#include "device/failure.h"    // Failure, FailureText
#include "device/files.h"      // ResolvePath
#include "model/cell.h"        // LoadCellFile, LoadCellText
#include "model/cif.h"         // IsCifName, ConvertCif, ConvertCifInMemory
#include "model/model.h"       // Model: the state a failed load puts back
#include "model/spacegroup.h"  // ReadSpaceGroupBlock, SetupCentring
#include "model/xyz.h"         // ImportXyz
#include "report/report.h"     // WriteReport
#include "ui/file_chooser.h"   // ChooseCellFile
#include "ui/message.h"        // ShowProblem, OpenMessage, CloseMessage
#include "ui/panels.h"         // ShowStatusNote
#include "view/view.h"         // CellShapeFault

namespace zire {

namespace {

// What the message box shows inside its frame (400 pixels of 8-pixel characters, less a
// margin).
constexpr size_t kBoxChars = 48;

// The stages of a load in a waiting message box, one at a time.
void ShowStage(const std::string& stage) {
  CloseMessage();
  if (!stage.empty()) OpenMessage(stage);
}

// Shows the warnings of the last load as problems: in waiting message boxes where someone can
// see them, on standard error in a run without a window.
void ShowModelWarnings() {
  for (const std::string& text : Model().warnings) ShowProblem(text);
}

// What the first picture of a structure needs beyond the model, an atom: the atom table and
// the buffers of the depth sort and the drawing (about 95 bytes measured), with room.
constexpr size_t kDrawingBytesPerAtom = 128;

// The memory of the first picture of the structure loaded, claimed and given back at once
// (untouched, it costs no time): a structure that loads but could not be drawn is refused
// like one that could not be loaded, while the one shown before is still there to keep.
void ClaimDrawingMemory() {
  static void* volatile claimed;  // stored, so that the claim is not left out as unused
  claimed = std::malloc(Model().genAtoms.size() * kDrawingBytesPerAtom + 1);
  if (claimed == nullptr) throw std::bad_alloc();
  std::free(claimed);
}

}  // namespace

Status LoadSpaceGroup() {
  if (Status read = ReadSpaceGroupBlock(); !read) return read;
  SetupCentring();
  OpenMessage("Generating Atoms of Unit Cell !");
  if (Status generated = GenerateCell(ShowStage); !generated) {
    CloseMessage();  // the box of the generation, or of the form-factor table within it
    return generated;
  }
  ClaimDrawingMemory();  // before a report is written of a structure that cannot be shown
  WriteReport();
  ShowModelWarnings();
  return {};
}

std::string ModelFileName() {
  const ModelState& m = Model();
  return m.xyzFileName.empty() ? "CELL\\" + m.cellFileName : "XYZ\\" + m.xyzFileName;
}

Failure TooLargeForMemory(const std::string& file) {
  return Failure{kTooLargeForMemory, file};
}

// A cell that cannot be drawn is refused here like any other bad file, before the drawing
// would find it; so is a structure that does not fit the memory.
bool LoadOrKeep(const std::function<Status()>& load) {
  std::optional<ModelState> before;
  Status status;
  try {
    before = Model();
    status = load();
  } catch (const std::bad_alloc&) {
    CloseMessage();  // the box of the stage that ran out, if one is open
    status = TooLargeForMemory(ModelFileName());
  }
  if (status) {
    if (std::string fault = CellShapeFault(Model().cell); !fault.empty()) {
      status = Failure{fault, ModelFileName()};
    }
  }
  if (status) return true;
  if (before) Model() = std::move(*before);  // else the copy failed before anything changed
  ReportFailure(status.failure());
  return false;
}

std::string MessageBoxText(const Failure& failure) {
  std::string text = FailureText(failure);
  return text.size() <= kBoxChars ? text : failure.message;
}

void ReportFailure(const Failure& failure) {
  ShowProblem(MessageBoxText(failure), FailureText(failure));
}

bool OpenCellByName(const std::string& name) {
  return LoadOrKeep([&] {
    Model().cellFileName = name;
    Model().atomTable.built = false;
    if (Status read = LoadCellFile(); !read) return read;
    return LoadSpaceGroup();
  });
}

bool OpenCif(const std::filesystem::path& cif, bool keepCellFile) {
  CifConversion converted;
  const bool opened = LoadOrKeep([&] {
    Result<CifConversion> made = keepCellFile ? ConvertCif(cif) : ConvertCifInMemory(cif);
    if (!made) return made.status();
    converted = std::move(made.value());
    Model().cellFileName = converted.cellFileName;
    Model().atomTable.built = false;
    if (Status read = LoadCellText(std::move(converted.cellText)); !read) return read;
    return LoadSpaceGroup();
  });
  if (opened) ShowStatusNote(converted.note);
  return opened;
}

bool OpenCellFile() {
  std::optional<std::string> chosen = ChooseCellFile();
  if (chosen && IsCifName(*chosen)) return OpenCif(ResolvePath("CELL\\" + *chosen), true);
  // No choice and no current file: nothing to read again, and no reason to end the program.
  const std::string name = chosen ? *chosen : Model().cellFileName;
  if (name.empty()) return false;
  return OpenCellByName(name);
}

bool OpenXyzFile(const std::string& name) {
  return LoadOrKeep([&] {
    Model().xyzFileName = name;
    Status read = ImportXyz(ShowStage);
    if (!read) CloseMessage();
    if (read) ClaimDrawingMemory();
    return read;
  });
}

}  // namespace zire
