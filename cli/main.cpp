// ranvel-count: the editor's counting rules for files and pipes.

#include "cli/Counters.h"
#include "cli/Options.h"
#include "cli/System.h"
#include "core/CountRules.h"
#include "platform/text/Cp932.h"
#include "platform/text/TextForm.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kChunkSize = 64 * 1024;
constexpr std::string_view kStdinName = "-";

constexpr std::string_view kHelp =
    R"(Usage: ranvel-count [options] [FILE...]
Counts each FILE (standard input when there is none, or for "-") as the editor does: in
half-width units, one per byte of code page 932, and in full-width units, half of that.
A text ends at its first zero byte. An input that is UTF-8 rather than code page 932 is
counted as its bytes, and standard error says that --utf8 or --auto counts it as text.

  --utf8        read UTF-8 text and count it as it would be once entered into the editor:
                every line break (LF, CR LF or CR) counts 2, a character that code page 932
                lacks counts 1 (it enters as "?"); a byte order mark at the start counts nothing
  --auto        count each input as the editor opens a file: its form is taken from its
                bytes, and the counts are followed by the form counted, such as (UTF-8 LF),
                (CP932 LF) or (CP932). The input is UTF-8 when it begins with a byte order
                mark or is valid UTF-8 with a character beyond ASCII; its line ends are LF
                when it has an LF and no CR. Each is converted into the editor's text (code
                page 932, CR LF) only when converting back gives exactly the input's bytes;
                otherwise the bytes count as they stand and stderr says why. An input is read
                whole and may have at most 1048575 bytes, as a file the editor opens.
  --limit N     also hold each count against the limit N and show the message. N is a
                decimal number with an optional sign, wrapped to 32 bits as the editor's
                limit box reads it: 4294967305 is 9, 2147483648 is -2147483648. Anything
                else in N is an error.
  -h, --help    show this help and exit
  --version     show the version and exit

Exit status: 0 when every text is within the limit or exactly at it, 1 when one is over it,
2 on an error (the other inputs are still counted). A text longer than 2147483647 half-width
units is an error, and is read no further.
)";

void Complain(std::string_view cause) {
    // Keep the order the user sees when both streams go to one terminal.
    std::fflush(stdout);
    // The result is dropped: when stderr itself fails, there is nowhere left to say so.
    cli::Write(stderr, "ranvel-count: " + std::string(cause) + "\n");
}

std::string DisplayName(std::string_view input) {
    return input == kStdinName ? "(standard input)" : std::string(input);
}

// The program's own texts are well formed, so the fallback never shows.
std::string Utf8(const CString& text) {
    return cp932::ToUtf8(text.View()).value_or(text.Bytes());
}

// The colour that EvaluateLimit chose, as a word, since plain text output cannot show it.
std::string_view ColourName(COLORREF colour) {
    switch (colour) {
    case kBlue:
        return "blue";
    case kGreen:
        return "green";
    case kBlack:
        return "black";
    case kRed:
        return "red";
    default:
        return "?";
    }
}

// Standard output, which can fail as any file can: a full disk, /dev/full, a full pipe that does
// not block. The first failure is kept for the end, where it makes the run an error.
class Output {
public:
    // A failure is only noted, so the run goes on and the remaining inputs are still read and
    // complained about.
    void Write(std::string_view text) {
        if (!cli::Write(stdout, text))
            Failed();
    }
    // The exit status once everything is written: `status`, or 2 when a write failed.
    int Finish(int status) {
        // stdout may be buffered, so a full disk can show first at this flush. The exit status
        // must not be settled before it.
        if (std::fflush(stdout) != 0)
            Failed();
        if (m_error == 0)
            return status;
        Complain(std::string("standard output: ") + std::strerror(m_error));
        return 2;
    }

private:
    // Must run straight after the failed call, while errno is still that call's. EIO stands in
    // when errno is 0, because a zero m_error means that nothing failed.
    void Failed() {
        if (m_error == 0)
            m_error = errno != 0 ? errno : EIO;
    }
    int m_error = 0;
};

constexpr std::size_t kLongestFile = 1048575; // the editor's: its text limit

// How an input was counted.
enum class Reading { Cp932, Utf8, Auto };

struct Count {
    std::int64_t units = 0;
    std::optional<textform::Opened> form; // --auto: the form, its text cleared
    bool utf8Lookalike = false;           // code page 932 input that is rather UTF-8
};
// A count, or the cause of the failure.
using Counted = std::variant<Count, std::string>;

// Only LF line ends are named. Any other form gives the encoding alone, so "CP932" without a
// suffix also covers text whose line ends were left as they stand.
std::string FormName(const textform::Form& form) {
    std::string name;
    switch (form.encoding) {
    case textform::Encoding::Cp932:
        name = "CP932";
        break;
    case textform::Encoding::Utf8:
        name = "UTF-8";
        break;
    case textform::Encoding::Utf8WithBom:
        name = "UTF-8 BOM";
        break;
    }
    return form.lineEnds == textform::LineEnds::Lf ? name + " LF" : name;
}

// Why --auto counted bytes or line ends as they stand; empty when it did not.
std::string KeptNote(const textform::Opened& opened) {
    const std::string character = textform::CharacterName(opened.character);
    const std::string line = std::to_string(opened.line);
    switch (opened.kept) {
    case textform::Kept::Nothing:
        break;
    case textform::Kept::NotUtf8:
        return "a UTF-8 byte order mark before bytes that are no UTF-8: counted as its bytes";
    case textform::Kept::MissingCharacter:
        return character + " on line " + line + " is not in code page 932: counted as its bytes";
    case textform::Kept::ApproximateCharacter:
        return character + " on line " + line +
               " comes back from code page 932 as another character: counted as its bytes";
    case textform::Kept::StrayCr:
        return "a CR on line " + line + " among LF line ends: line ends counted as they stand";
    case textform::Kept::TooLongWithCrLf:
        return "with CR LF line ends it would pass " + std::to_string(kLongestFile) +
               " bytes: line ends counted as they stand";
    }
    return {};
}

// Closes a file on every way out of CountInput, its early error returns included. Standard input
// is not owned and stays open, as "-" may be named more than once. Copying is deleted because two
// owners would close the same descriptor twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd, bool owned) : m_fd(fd), m_owned(owned) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_owned && m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
    bool m_owned;
};

// 2147483647, the most that main can hand on as the 32-bit count which the labels and the limit
// check take.
constexpr std::int64_t kLongest = std::numeric_limits<std::int32_t>::max();

// Reads until the text ends or is already too long to count, so that endless input ends too.
template <typename Counter>
std::optional<std::string> ReadInto(int fd, Counter& counter, std::span<char> buffer) {
    // Tested between reads, so the count can pass kLongest by what one chunk adds. It is held in
    // 64 bits and does not overflow; CountInput then refuses it.
    while (!counter.Done() && counter.Count() <= kLongest) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            // A signal came before any data was read; nothing is lost, so read again.
            if (errno == EINTR)
                continue;
            return std::strerror(errno);
        }
        if (got == 0)
            break;
        // A pipe or terminal may give fewer bytes than asked for. Only those read are fed, and the
        // counters accept a cut anywhere.
        counter.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
    return std::nullopt;
}

// The count of code page 932 input, and the look at whether it is UTF-8.
struct Cp932AndLookalike {
    Cp932Counter counter;
    Utf8Lookalike lookalike;
    void Feed(std::string_view chunk) {
        counter.Feed(chunk);
        lookalike.Feed(chunk);
    }
    // The count alone decides when to stop. The lookalike may know its answer at the first invalid
    // byte, but the bytes after it still have to be counted.
    bool Done() const { return counter.Done(); }
    std::int64_t Count() const { return counter.Count(); }
};

// The whole input for --auto, as the editor reads a file: read no further than one byte past
// the most it opens.
struct WholeInput {
    void Feed(std::string_view chunk) { bytes.append(chunk); }
    // Exactly 1048575 bytes is not yet too long. Sixteen full chunks of 65536 make 1048576, the
    // first size that is.
    bool Done() const { return bytes.size() > kLongestFile; }
    // Nothing is counted while reading; 0 keeps ReadInto's length test from ending the loop, which
    // leaves the stop to Done.
    std::int64_t Count() const { return 0; }
    std::string bytes;
};

// Opens one input, reads it with the counter for its reading, and returns either the count or the
// text of the cause. It prints nothing itself: main puts the input's name before the cause and
// goes on with the next one.
Counted CountInput(std::string_view input, Reading reading, std::span<char> buffer) {
    const bool isStdin = input == kStdinName;
    const FileDescriptor fd(isStdin ? STDIN_FILENO : cli::OpenForReading(std::string(input)),
                            !isStdin);
    if (fd.Get() < 0)
        return std::string(std::strerror(errno));
    struct stat info {};
    // A folder can be opened on Linux, so it is refused here. A failing fstat is no error by
    // itself: the input is still tried, and read reports what is wrong.
    if (::fstat(fd.Get(), &info) == 0 && S_ISDIR(info.st_mode))
        return std::string(std::strerror(EISDIR));

    std::int64_t count = 0;
    bool utf8Lookalike = false;
    if (reading == Reading::Auto) {
        WholeInput whole;
        if (auto failure = ReadInto(fd.Get(), whole, buffer))
            return *failure;
        // Refused before Open, so that an incomplete input is never converted or counted.
        if (whole.Done())
            return "longer than " + std::to_string(kLongestFile) +
                   " bytes, the most the editor opens (--auto)";
        textform::Opened opened = textform::Open(std::move(whole.bytes), kLongestFile);
        // The size is the count, so it is taken before the text is cleared. The rest of the result
        // is kept for the form's name and the note.
        const auto units = static_cast<std::int64_t>(opened.text.size());
        opened.text.clear();
        return Count{units, std::move(opened)};
    }
    if (reading == Reading::Utf8) {
        Utf8Counter counter;
        if (auto failure = ReadInto(fd.Get(), counter, buffer))
            return *failure;
        // Has to come before ErrorOffset is asked: input that ends inside a character, such as a
        // lone E3 81, becomes an error only here.
        counter.Finish();
        if (auto offset = counter.ErrorOffset())
            return "invalid UTF-8 at byte offset " + std::to_string(*offset);
        count = counter.Count();
    } else {
        Cp932AndLookalike counter;
        if (auto failure = ReadInto(fd.Get(), counter, buffer))
            return *failure;
        // Settles a lead byte left without its trail at the end, which counts as broken code page
        // 932; Holds is final only after this.
        counter.lookalike.Finish();
        count = counter.Count();
        utf8Lookalike = counter.lookalike.Holds();
    }
    // A count of exactly 2147483647 passes; one more is refused, which lets main narrow it to 32
    // bits.
    if (count > kLongest)
        return "longer than " + std::to_string(kLongest) + " half-width units";
    return Count{count, std::nullopt, utf8Lookalike};
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = cli::Arguments(argc, argv);
    // These views point into arguments, which therefore has to outlive them. ParseOptions copies
    // the input names into its own strings.
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    auto parsed = ParseOptions(args);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        Complain(error->message + " (see --help)");
        return 2;
    }
    Options& options = std::get<Options>(parsed);
    Output output;
    // Help goes before version, and both end the run before any input is opened. A usage error
    // goes before either: "--help --bogus" exits with 2.
    if (options.help) {
        output.Write(kHelp);
        return output.Finish(0);
    }
    if (options.version) {
        output.Write("ranvel-count " RANVEL_VERSION "\n");
        return output.Finish(0);
    }
    if (options.inputs.empty())
        options.inputs.emplace_back(kStdinName);

    const Reading reading = options.autoForm ? Reading::Auto
                            : options.utf8   ? Reading::Utf8
                                             : Reading::Cp932;
    const bool headed = options.inputs.size() > 1;
    // One buffer serves all the inputs in turn; the counters keep what they need of a chunk, so it
    // may be overwritten by the next read.
    std::vector<char> buffer(kChunkSize);
    bool failed = false;
    bool over = false;
    bool first = true;
    for (const std::string& input : options.inputs) {
        const Counted counted = CountInput(input, reading, buffer);
        if (const auto* cause = std::get_if<std::string>(&counted)) {
            Complain(DisplayName(input) + ": " + *cause);
            failed = true;
            continue;
        }
        const Count& got = std::get<Count>(counted);
        // A hint only: the byte count is still printed and the exit status does not change.
        if (got.utf8Lookalike)
            Complain(DisplayName(input) +
                     ": UTF-8 text, not code page 932: --utf8 counts it as it would be typed");
        const auto count = static_cast<std::int32_t>(got.units);
        std::string out;
        // The blank line stands between results, not before the first. As first is cleared only
        // after a success, a failed first input does not leave an empty line on top.
        if (headed)
            out += (first ? "" : "\n") + DisplayName(input) + ":\n";
        first = false;
        const CountLabels labels = FormatCountLabels(count);
        out += Utf8(labels.half) + "  " + Utf8(labels.full);
        if (got.form)
            out += "  (" + FormName(got.form->form) + ")";
        out += "\n";
        if (options.limit) {
            const LimitMessage message = EvaluateLimit(*options.limit, count);
            out += Utf8(message.text) + " (" + std::string(ColourName(message.colour)) + ")\n";
            // Stays set once any input is over. With a limit of 9, a count of 9 is within it and
            // 10 is over; with -1, even an empty text is over.
            over = over || count > *options.limit;
        }
        // Written before the note below, and Complain flushes stdout, so the note follows the
        // count it explains.
        output.Write(out);
        if (got.form)
            if (const std::string note = KeptNote(*got.form); !note.empty())
                Complain(DisplayName(input) + ": " + note);
    }
    // An error outranks a text over the limit, since some counts are then missing. Finish turns
    // either status into 2 when the output could not be written.
    return output.Finish(failed ? 2 : over ? 1 : 0);
}
