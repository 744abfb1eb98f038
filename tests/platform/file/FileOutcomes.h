#pragma once
// What the file module's calls came to, in words a failed test shows. Portable.

#include <filesystem>
#include <string>
#include <variant>

#include "platform/file/TextFile.h"
#include "tests/support/TempFolder.h"

namespace file_outcomes {

// The file's bytes as the module reads them, or why it could not.
inline std::variant<std::string, textfile::Failure> Load(const std::string& path) {
    auto opened = textfile::Reader::Open(path);
    if (auto* failure = std::get_if<textfile::Failure>(&opened))
        return *failure;
    auto& reader = std::get<textfile::Reader>(opened);
    std::string bytes(reader.Length(), '\0');
    auto read = reader.Read(bytes.data(), bytes.size());
    if (auto* failure = std::get_if<textfile::Failure>(&read))
        return *failure;
    bytes.resize(std::get<std::size_t>(read));
    return bytes;
}

inline std::variant<std::string, textfile::Failure> Load(const std::filesystem::path& path) {
    return Load(testing_support::Utf8(path));
}

inline textfile::Cause CauseOf(const std::variant<std::string, textfile::Failure>& result) {
    const auto* failure = std::get_if<textfile::Failure>(&result);
    return failure ? failure->cause : textfile::Cause::Generic;
}

inline textfile::SaveResult Save(const std::filesystem::path& file, std::string_view bytes,
                                 const textfile::SaveOptions& options = {}) {
    return textfile::Save(testing_support::Utf8(file), bytes, options);
}

// "saved", "changed", or the cause and the system's code of the failure.
inline std::string Outcome(const textfile::SaveResult& result) {
    if (std::holds_alternative<textfile::Identity>(result))
        return "saved";
    if (std::holds_alternative<textfile::Changed>(result))
        return "changed";
    const auto& failure = std::get<textfile::Failure>(result);
    return "cause " + std::to_string(static_cast<int>(failure.cause)) + ", code " +
           std::to_string(failure.osError);
}

inline std::string Failed(textfile::Cause cause, int code) {
    return Outcome(textfile::Failure{cause, code, {}, {}});
}

} // namespace file_outcomes
