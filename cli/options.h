// Option parsing shared by the commands of scopra-cli: "--name value", "--name=value",
// flags, "--" before arguments that start with "-", and the number formatting options.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "util/number_format.h"

namespace scopra::cli {

// A usage error: main prints "scopra-cli: MESSAGE" on stderr and exits with kExitUsage.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct OptionSpec {
    std::string_view name;  // with its dashes: "--precision"
    bool takesValue = false;
};

class ParsedArgs {
  public:
    bool Has(std::string_view name) const;
    // The last value given for the option.
    std::optional<std::string_view> Value(std::string_view name) const;
    const std::vector<std::string_view>& Positional() const { return positional_; }
    bool HelpRequested() const { return help_; }

  private:
    friend ParsedArgs ParseArgs(std::span<const std::string_view>, std::span<const OptionSpec>);
    std::vector<std::pair<std::string_view, std::string_view>> options_;
    std::vector<std::string_view> positional_;
    bool help_ = false;
};

// Parses `args` against the options a command accepts ("--help" and "-h" are always
// accepted). Throws UsageError for an unknown option or a missing value.
ParsedArgs ParseArgs(std::span<const std::string_view> args, std::span<const OptionSpec> known);

// A whole decimal number within [min, max]; throws UsageError naming the option otherwise.
int ParseIntOption(std::string_view option, std::string_view text, int min, int max);

// --decimal .|,  --precision -6..6  --digits 4..10  --language 0..6
struct NumberOptions {
    char decimal = '.';
    int precision = 6;
    int digits = -1;  // automatic decimals off
    int language = 0;
};
inline constexpr OptionSpec kNumberOptionSpecs[] = {
    {"--decimal", true}, {"--precision", true}, {"--digits", true}, {"--language", true}};
inline constexpr std::string_view kNumberOptionsHelp =
    "  --decimal .|,      decimal character of formatted numbers (default .)\n"
    "  --precision N      decimals, -6..6; -N means at most N (default 6)\n"
    "  --digits N         total digits for automatic decimals, 4..10 (default off)\n"
    "  --language N       language of texts, 0 German .. 6 (default 0)\n";

NumberOptions ReadNumberOptions(const ParsedArgs& args);
// The number format the options ask for.
NumberFormat NumberFormatOf(const NumberOptions& options);
// Selects the language of translated texts (once, before any text is made) and returns the
// number format.
NumberFormat ApplyNumberOptions(const NumberOptions& options);

// The option known of a command joined with the number options.
std::vector<OptionSpec> WithNumberOptions(std::span<const OptionSpec> known);

}  // namespace scopra::cli
