// Protocol, settings and plug-in files are Windows-1252 bytes; the user interface and the
// command line speak UTF-8. The conversion happens at that boundary only.
#pragma once

#include <string>
#include <string_view>

namespace scopra {

std::string Cp1252ToUtf8(std::string_view bytes);
// Characters without a Windows-1252 form become "?".
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace scopra
