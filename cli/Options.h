#pragma once
// The command line of ranvel-count.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct Options {
    bool utf8 = false;
    bool autoForm = false; // --auto: each input's form as the editor takes it
    std::optional<std::int32_t> limit;
    bool help = false;
    bool version = false;
    // "-" is standard input; none means standard input alone.
    std::vector<std::string> inputs;
};

struct UsageError {
    std::string message;
};

std::variant<Options, UsageError> ParseOptions(std::span<const std::string_view> args);
