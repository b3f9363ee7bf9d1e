#pragma once

// The program from entry to exit: the single-instance test, the data module, the windows, the
// event loop and the shutdown.
int RunSorabi(int argc, char** argv);
