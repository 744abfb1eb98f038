#include "cli/Options.h"

#include "core/LimitSettings.h"

namespace {

constexpr bool IsClassicSpace(char c) {
    return (c >= 0x09 && c <= 0x0D) || c == ' ';
}

// The text the editor's limit box would read as a number, and nothing more: white space, one
// optional sign, at least one digit, and nothing after the digits. The editor itself takes any
// text (no digits give 0); on a command line that is a mistake worth saying.
bool IsWholeLimit(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsClassicSpace(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    return i > digits && i == text.size();
}

// Command-line text is UTF-8, but only ASCII bytes make a number, and those are the same in
// code page 932.
std::optional<UsageError> TakeLimit(std::string_view text, Options& options) {
    if (!IsWholeLimit(text))
        return UsageError{"option '--limit' takes a decimal number, not '" + std::string(text) +
                          "'"};
    options.limit = ParseLimitText(text);
    return std::nullopt;
}

} // namespace

std::variant<Options, UsageError> ParseOptions(std::span<const std::string_view> args) {
    Options options;
    bool onlyInputs = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (onlyInputs || arg == "-" || !arg.starts_with('-')) {
            options.inputs.emplace_back(arg);
        } else if (arg == "--") {
            onlyInputs = true;
        } else if (arg == "--utf8") {
            options.utf8 = true;
        } else if (arg == "--auto") {
            options.autoForm = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--limit") {
            if (i + 1 == args.size())
                return UsageError{"option '--limit' needs a value"};
            if (auto error = TakeLimit(args[++i], options))
                return *error;
        } else if (arg.starts_with("--limit=")) {
            if (auto error = TakeLimit(arg.substr(8), options))
                return *error;
        } else {
            return UsageError{"unknown option '" + std::string(arg) + "'"};
        }
    }
    if (options.utf8 && options.autoForm)
        return UsageError{"options '--utf8' and '--auto' exclude each other"};
    return options;
}
