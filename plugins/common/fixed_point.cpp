#include "plugins/common/fixed_point.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <utility>

namespace scopra::plugin {
namespace {

// The exact route for every value: the shortest correctly rounded text of to_chars, with a
// value that lies exactly halfway moved one unit in the last place away from zero first
// (to_chars rounds such a tie to the even neighbour). A double lies exactly halfway between
// two texts of `decimals` decimals exactly when value * 2^(decimals + 1) is an odd integer.
size_t AppendExact(std::string& out, double value, int decimals) {
    double scaled = std::ldexp(value, decimals + 1);
    if (std::isfinite(scaled) && scaled == std::trunc(scaled) && std::fmod(scaled, 2.0) != 0.0)
        value = std::nextafter(value, value < 0 ? -INFINITY : INFINITY);
    // The widest finite double has 309 digits before the point.
    char buffer[400 + kMaxFixedDecimals];
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        end = buffer;
    std::string_view text(buffer, static_cast<size_t>(end - buffer));
    if (!text.empty() && text.front() == '-' &&
        text.find_first_not_of("-0.") == std::string_view::npos)
        text.remove_prefix(1);
    size_t start = out.size();
    out += text;
    size_t point = text.find('.');
    return point == std::string_view::npos ? std::string::npos : start + point;
}

using QuickWriter = char* (*)(char*, double, char);

template <size_t... Decimals>
constexpr std::array<QuickWriter, sizeof...(Decimals)> MakeQuickWriters(
    std::index_sequence<Decimals...>) {
    return {&WriteFixedPointQuickly<static_cast<int>(Decimals)>...};
}

constexpr auto kQuickWriters = MakeQuickWriters(std::make_index_sequence<kQuickDecimals + 1>());

}  // namespace

char* WriteDecimal(char* out, uint64_t n) {
    return std::to_chars(out, out + 20, n).ptr;
}

char* WriteFixedPointQuickly(char* out, double value, int decimals, char decimalPoint) {
    if (decimals < 0 || decimals > kQuickDecimals)
        return nullptr;
    return kQuickWriters[static_cast<size_t>(decimals)](out, value, decimalPoint);
}

size_t AppendFixedPoint(std::string& out, double value, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxFixedDecimals);
    char buffer[kQuickFixedPointCapacity];
    if (char* end = WriteFixedPointQuickly(buffer, value, decimals, '.')) {
        const size_t start = out.size();
        const auto length = static_cast<size_t>(end - buffer);
        out.append(buffer, length);
        return decimals == 0 ? std::string::npos
                             : start + length - 1 - static_cast<size_t>(decimals);
    }
    return AppendExact(out, value, decimals);
}

std::string FixedPointText(double value, int decimals) {
    std::string text;
    AppendFixedPoint(text, value, decimals);
    return text;
}

}  // namespace scopra::plugin
