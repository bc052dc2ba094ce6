// The program's state: every record that lives between calls, layer by layer, and the one
// reset that puts them all back to their start values (the initialisers of their structs).
// Start-up and every test's set-up use it. The backend and the work folder are not in it:
// the shell starts the one and sets the other.
#pragma once

namespace zire {

// device: graphics state and framebuffer, palette, input, random generator, script clock
// ui: saved screens, shown problems
// settings: settings, element table
// model: structure, bond lists
// view: view state, cell frame
// render: projected atoms
// pages: PostScript options and writer, editor
// shell: screen, loop state
void ResetState();

}  // namespace zire
