// The PostScript page of the current picture: the same scene as the screen, in the same
// painter's order and geometry, written through the PostScript writer with shaded spheres or
// discs, shaded bonds, the cell box, the axis cross, the title, the file name and the time.
#pragma once

#include <string>
#include <string_view>

namespace zire {

inline constexpr std::string_view kPsFolder = "PS";

// Writes "PS\" + PsFileName (creating the folder PS when it is missing) and clears
// PostScriptArmed. "Done !" follows a page that was written; a page that cannot be written
// leaves no file behind and a waiting message says so.
void WritePostScriptPage();

// The text of that message for a page name.
std::string PsFailureText(std::string_view fileName);

}  // namespace zire
