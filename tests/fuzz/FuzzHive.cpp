// The hive's text form: whatever the parser takes, it writes so that parsing that again gives the
// same hive, and writing that gives the same text. Anything else is refused with a line number;
// nothing crashes or hangs (the run gives each input a second).

#include <string>

#include "FuzzCheck.h"
#include "platform/profile/Hive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const profile::ParseResult parsed = profile::Hive::Parse(fuzz::Bytes(data, size));
    if (!parsed.hive) {
        fuzz::Check(parsed.error.line >= 1 && !parsed.error.reason.empty(),
                    "a refusal names its line and its reason");
        return 0;
    }
    const std::string text = parsed.hive->Serialize();
    const profile::ParseResult again = profile::Hive::Parse(text);
    fuzz::Check(again.hive.has_value(), "the parser takes what the writer writes");
    fuzz::Check(*again.hive == *parsed.hive, "Parse(Serialize(hive)) == hive");
    fuzz::Check(again.hive->Serialize() == text, "writing the hive read back gives the same text");
    return 0;
}
