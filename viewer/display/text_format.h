// Filling a translated format text: "%1" ... "%9" are replaced by the arguments in one pass,
// so an argument that itself holds "%2" stays as it is.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace scopra {

std::string FillFormat(std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace scopra
