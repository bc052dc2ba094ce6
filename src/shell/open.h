// Opening a structure: a cell file, a CIF, an XYZ file. Every load runs whole or not at all:
// a file that cannot be used is reported, and the structure shown before stays (none at
// start-up). No file ends the program.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "device/failure.h"  // Failure, Status

namespace zire {

// A refusal, shown where someone can see it: the waiting message box in a window or script
// session, with the file's name before the text where the box has room; and on standard
// error ("zire: CELL/B.CEL line 3: not a number!") in a headless run, which then ends with
// status 1 (ShowProblem).
void ReportFailure(const Failure& failure);
// The text of the message box: the failure with its file's name where that fits in the box,
// else the program's own text alone.
std::string MessageBoxText(const Failure& failure);

// Finds the block of CellParams.sgnr and SgSetting and its operators, sets up the centring,
// generates the cell (its stages in waiting message boxes), writes the report and shows the
// warnings of the load; or the failure that stopped it.
Status LoadSpaceGroup();

// Runs `load` (steps that change the model) and checks that the cell can be drawn; on a
// failure the model is put back as it was, the failure is reported, and the result is false.
// Memory that runs out during the load is such a failure (kTooLargeForMemory).
bool LoadOrKeep(const std::function<Status()>& load);
inline constexpr const char* kTooLargeForMemory = "The structure is too large for the memory!";
// That failure, about `file`.
Failure TooLargeForMemory(const std::string& file);
// The file of the structure loaded (or being loaded), as messages name it: "CELL\NACL.CEL".
std::string ModelFileName();

// The cell file `name` of CELL\ made current, read and its cell generated; the view stays.
bool OpenCellByName(const std::string& name);
// A CIF converted and opened. `keepCellFile`: its cell file is written to CELL\ (without
// replacing any other file) and the status field says under which name; otherwise the cell
// file stays in memory and nothing is written to CELL\ (one-shot commands).
bool OpenCif(const std::filesystem::path& cif, bool keepCellFile);
// The "*.cel" list: the clicked cell file or CIF is opened; a click beside the names reads
// the current file again. False when nothing was opened.
bool OpenCellFile();
// The XYZ file `name` of XYZ\ imported.
bool OpenXyzFile(const std::string& name);

}  // namespace zire
