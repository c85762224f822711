#include "display/text_format.h"

namespace scopra {

// Makes a single left-to-right pass over the format. "%n" with n from 1 to 9 takes argument n if
// it exists; "%0", a missing argument or a lone "%" is copied as it is. For example, "%1 von %3"
// with two arguments gives "a von %3".
std::string FillFormat(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '%' && i + 1 < format.size() && format[i + 1] >= '1' && format[i + 1] <= '9') {
            const size_t n = static_cast<size_t>(format[i + 1] - '1');
            if (n < args.size()) {
                out += *(args.begin() + n);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace scopra
