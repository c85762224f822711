/*
 * Parses a command's arguments into flags, valued options and positional arguments, then turns the
 * shared number options into a NumberFormat. ParseArgs fills a ParsedArgs in argument order, and
 * Has and Value search that list afterwards. ReadNumberOptions checks each number option through
 * ParseIntOption. ApplyNumberOptions selects the language before it returns the format, so it
 * belongs before any translated text is made. A command passes the list from WithNumberOptions to
 * ParseArgs, because ParseArgs accepts no option missing from its spec list.
 */
#include "options.h"

#include <algorithm>
#include <charconv>

#include "language.h"
#include "util/number_format.h"

namespace scopra::cli {

bool ParsedArgs::Has(std::string_view name) const {
    return std::any_of(options_.begin(), options_.end(),
                       [&](const auto& option) { return option.first == name; });
}

std::optional<std::string_view> ParsedArgs::Value(std::string_view name) const {
    // Searching from the back makes a repeated option's last value win: "--precision 2 --precision
    // 3" gives "3".
    for (auto it = options_.rbegin(); it != options_.rend(); ++it) {
        if (it->first == name)
            return it->second;
    }
    return std::nullopt;
}

ParsedArgs ParseArgs(std::span<const std::string_view> args, std::span<const OptionSpec> known) {
    ParsedArgs parsed;
    bool optionsEnded = false;
    // An index loop rather than a range loop, because a value taken from the next argument
    // advances i past it so it is not also read as positional.
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // "-" alone is an argument (a file of that name), as is everything after "--".
        if (optionsEnded || arg.size() < 2 || arg.front() != '-') {
            parsed.positional_.push_back(arg);
            continue;
        }
        // The first "--" is consumed and never becomes positional; a later "--" is a plain
        // argument because optionsEnded is already set.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Only these exact forms set the flag, before the spec lookup, so every command accepts
        // them without listing them.
        if (arg == "--help" || arg == "-h") {
            parsed.help_ = true;
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Splits at the first '=': "--decimal=," gives name "--decimal" and value ",";
        // "--precision=" gives an empty value, which ParseIntOption later rejects.
        if (size_t equals = arg.find('='); equals != std::string_view::npos) {
            name = arg.substr(0, equals);
            inlineValue = arg.substr(equals + 1);
        }
        auto match = std::find_if(known.begin(), known.end(),
                                  [&](const OptionSpec& s) { return s.name == name; });
        if (match == known.end())
            throw UsageError("unknown option " + std::string(name));
        if (!match->takesValue) {
            if (inlineValue)
                throw UsageError("option " + std::string(name) + " takes no value");
            // A flag is stored with an empty value so that Has finds it; Value would return that
            // empty view.
            parsed.options_.emplace_back(name, std::string_view());
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size())
                throw UsageError("option " + std::string(name) + " needs a value");
            // The next argument is taken as it stands even if it starts with '-', so "--precision
            // -3" gives "-3".
            inlineValue = args[++i];
        }
        parsed.options_.emplace_back(name, *inlineValue);
    }
    return parsed;
}

int ParseIntOption(std::string_view option, std::string_view text, int min, int max) {
    int value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // std::from_chars accepts no leading '+', so it is skipped here: "+3" parses as 3, while "+"
    // alone leaves nothing to parse and fails.
    if (!text.empty() && text.front() == '+')
        ++begin;
    auto result = std::from_chars(begin, end, value);
    // ptr != end rejects trailing characters ("3x"), and ec catches numbers beyond int; the empty
    // check covers "--precision=".
    if (text.empty() || result.ec != std::errc() || result.ptr != end || value < min ||
        value > max) {
        throw UsageError(std::string(option) + " needs a whole number from " + std::to_string(min) +
                         " to " + std::to_string(max) + ", not '" + std::string(text) + "'");
    }
    return value;
}

NumberOptions ReadNumberOptions(const ParsedArgs& args) {
    NumberOptions options;
    if (auto decimal = args.Value("--decimal")) {
        if (*decimal != "." && *decimal != ",")
            throw UsageError("--decimal needs . or , not '" + std::string(*decimal) + "'");
        // The check above leaves exactly one character, so front() is the decimal sign.
        options.decimal = decimal->front();
    }
    if (auto precision = args.Value("--precision"))
        options.precision = ParseIntOption("--precision", *precision, -6, 6);
    if (auto digits = args.Value("--digits"))
        options.digits = ParseIntOption("--digits", *digits, 4, 10);
    if (auto language = args.Value("--language"))
        options.language = ParseIntOption("--language", *language, 0, 6);
    return options;
}

NumberFormat NumberFormatOf(const NumberOptions& options) {
    return NumberFormat{options.decimal, options.precision, options.digits};
}

NumberFormat ApplyNumberOptions(const NumberOptions& options) {
    SelectLanguage(options.language);
    return NumberFormatOf(options);
}

std::vector<OptionSpec> WithNumberOptions(std::span<const OptionSpec> known) {
    std::vector<OptionSpec> all(known.begin(), known.end());
    // Appended after the command's own specs, so they never shadow a command option of the same
    // name.
    all.insert(all.end(), std::begin(kNumberOptionSpecs), std::end(kNumberOptionSpecs));
    return all;
}

}  // namespace scopra::cli
