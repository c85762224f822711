// The logo of the reports' head, from the file the preferences or the command line name.
#pragma once

#include <QImage>
#include <string>

namespace scopra {

// The picture in the file at `path`. Only a regular file is read (a pipe or a device under
// the name would block or never end) and at most 16 MiB of it; a null image, with the reason
// in `error`, when it cannot be read or holds no picture Qt knows.
QImage LoadReportLogo(const std::string& path, std::string* error = nullptr);

}  // namespace scopra
