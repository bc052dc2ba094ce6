// Message boxes at (120, 300), 400 x 40, in the current viewport: one that waits for a click
// or key, one that stays open until it is closed, and short timed messages. Each saves the
// screen under it and puts it back when it closes.
#pragma once

#include <string_view>

namespace zire {

// Waits for a button or a key after a 1000 ms pause; a key that closes it is not read and
// stays waiting for the next reader.
void ShowMessage(std::string_view text);
void OpenMessage(std::string_view text);  // stays until CloseMessage
void CloseMessage();
void FlashMessage(std::string_view text);  // open for 500 ms
void FlashMessageFor(std::string_view text, int milliseconds);
void ShowDone();  // "Done !" for 1000 ms

// The confirmation of a file written, in the message field of the status strip: "saved " and
// its path in the working directory with "/" for DOS folder marks ("saved PS/BONDS.PS"); the
// start of a path too long for the field is left out ("saved ...LONGNAME.PS").
std::string SavedText(std::string_view path);
void ShowSaved(std::string_view path);

// Something the user asked for that could not be done (a file that cannot be read or
// written, a file refused): the waiting box where someone can see it, and in a run without a
// window `fullText` (the box's text when empty) on standard error as "zire: ...", with DOS
// folder marks as "/". Such a run then ends with status 1 (ProblemShown).
void ShowProblem(std::string_view boxText, std::string_view fullText = {});
bool ProblemShown();  // since start-up or ResetProblems
void ResetProblems();

}  // namespace zire
