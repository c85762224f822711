// SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C in a terminal) end the program the
// same way as closing the main window, so the end of the program still restores the
// directory and saves the window positions.
#pragma once

namespace scopra {

// Call once the QApplication exists.
void QuitOnTerminationSignals();

}  // namespace scopra
