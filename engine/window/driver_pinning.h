// Sanitizer builds keep the graphics driver's libraries loaded until the process ends. The driver
// (Mesa, LLVM) keeps memory in its globals; unloaded at exit, that memory shows as anonymous leaks and
// would hide real ones in our own code. Other builds do nothing.
#pragma once

namespace engine::window {

// Marks every shared library loaded so far as never to be unloaded (sanitizer builds only).
void pinLoadedLibraries();

}  // namespace engine::window
