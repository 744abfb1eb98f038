#include "cli/Options.h"

#include "core/LimitSettings.h"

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
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--limit") {
            if (i + 1 == args.size())
                return UsageError{"option '--limit' needs a value"};
            // Command-line text is UTF-8, but only ASCII bytes decide the number, and those are
            // the same in code page 932.
            options.limit = ParseLimitText(args[++i]);
        } else if (arg.starts_with("--limit=")) {
            options.limit = ParseLimitText(arg.substr(8));
        } else {
            return UsageError{"unknown option '" + std::string(arg) + "'"};
        }
    }
    return options;
}
