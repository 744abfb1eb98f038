// Runs the built ranvel-count as a user would, from a fresh folder of sample files.

#include "platform/text/Literal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

// The status is the program's exit code, or -1 from CountIntoAFullPipe when the program did not
// exit normally. That function leaves out empty, as nothing reads its pipe.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Gives each test its own temporary folder with two small samples and removes it afterwards. Count
// builds a command line with the redirections, Shell runs it inside the folder, and Read fetches
// the two output files into an Outcome.
class CountCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string, and it holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "ranvel-count-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        Write("a.txt", "あいう"_sj); // 6 units
        Write("b.txt", "abc\r\n");   // 5 units
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The temporary stream closes when the statement ends, so the bytes are in the file before the
    // program is run on it.
    void Write(const std::string& name, std::string_view bytes) const {
        std::ofstream(m_dir / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // A file that cannot be opened reads as empty text, so a script that redirects only one of the
    // two streams still yields an Outcome.
    std::string Read(const std::string& name) const {
        std::ifstream in(m_dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // args go to the shell as they are; stdin is a file in the folder.
    Outcome Count(const std::string& args, const std::string& stdinFile = "/dev/null") const {
        return Shell("\"$count\" " + args + " <" + stdinFile + " >out 2>err");
    }

    // A shell command line run in the folder, with $count naming the program; it writes "out"
    // and "err" itself.
    Outcome Shell(const std::string& script) const {
        // Single quotes keep spaces in the temporary path from splitting the command; a path that
        // itself holds a single quote would break it.
        const std::string dir = std::string("'").append(m_dir.string()).append("'");
        const std::string command = "cd " + dir + " && XDG_CONFIG_HOME=" + dir +
                                    " count='" RANVEL_COUNT_PATH "' && " + script;
        // system() returns a wait status, not an exit code, hence the macros. The shell exits with
        // the status of its last command, so in a pipeline such as "yes | $count" it is the
        // counting program's status that is seen.
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw)) << command;
        return {WEXITSTATUS(raw), Read("out"), Read("err")};
    }

    fs::path m_dir;
};

// Counts line ends, not lines: a message without its final newline gives 0. A result of 1
// therefore demands one finished line.
int Lines(std::string_view text) {
    return static_cast<int>(std::ranges::count(text, '\n'));
}

TEST_F(CountCommand, OneInputGivesTheTwoLabels) {
    const Outcome run = Count("a.txt");
    EXPECT_EQ(run.out, "半角= 6  全角= 3\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

TEST_F(CountCommand, SeveralInputsAreHeadedByTheirNames) {
    // The full-width figure is half the half-width one, rounded down, so 5 units give 2. A blank
    // line stands between the blocks but not after the last.
    const Outcome run = Count("a.txt - b.txt", "b.txt");
    EXPECT_EQ(run.out, "a.txt:\n半角= 6  全角= 3\n\n"
                       "(standard input):\n半角= 5  全角= 2\n\n"
                       "b.txt:\n半角= 5  全角= 2\n");
    EXPECT_EQ(run.status, 0);
}

TEST_F(CountCommand, ReadsStandardInputWithoutFiles) {
    const Outcome run = Count("", "a.txt");
    EXPECT_EQ(run.out, "半角= 6  全角= 3\n");
    EXPECT_EQ(run.status, 0);
}

TEST_F(CountCommand, CountsAcrossReadChunks) {
    // Past the 64 KiB read size: a zero byte far into the file, a CR LF pair across the boundary.
    std::string zeroLate(100'000, 'x');
    // Counting stops at the first zero byte, so the 29,999 characters after it must not be
    // counted: 70000 and its half, 35000.
    zeroLate[70'000] = '\0';
    Write("zero.txt", zeroLate);
    // The CR is byte 65,535, the last of the first 64 KiB, and the LF opens the next read. With
    // --utf8 the total is 65,535 + 2 for the pair + 2 for the one wide character = 65,539.
    Write("crlf.txt", std::string(65'535, 'x') + "\r\nあ");
    EXPECT_EQ(Count("zero.txt").out, "半角= 70000  全角= 35000\n");
    EXPECT_EQ(Count("--utf8 crlf.txt").out, "半角= 65539  全角= 32769\n");
}

TEST_F(CountCommand, SaysWhenAFileIsUtf8AndCountsItAsItsBytes) {
    Write("utf8.txt", "あいう"); // 9 bytes, 6 units once typed
    // 9 bytes halve to 4 full-width characters. The notice is not an error, so the status stays 0,
    // and a.txt, which is code page 932, gets none.
    const Outcome bytes = Count("utf8.txt a.txt");
    EXPECT_EQ(bytes.out, "utf8.txt:\n半角= 9  全角= 4\n\na.txt:\n半角= 6  全角= 3\n");
    EXPECT_EQ(bytes.err, "ranvel-count: utf8.txt: UTF-8 text, not code page 932: --utf8 counts it "
                         "as it would be typed\n");
    EXPECT_EQ(bytes.status, 0);
    const Outcome typed = Count("--utf8 utf8.txt");
    EXPECT_EQ(typed.out, "半角= 6  全角= 3\n");
    EXPECT_EQ(typed.err, "");
}

TEST_F(CountCommand, LimitMessageAndExitStatus) {
    struct Case {
        const char* args;
        // 1 as soon as one input is over the limit, even if others are not; exactly at the limit
        // is still 0.
        int status;
        std::string_view out;
    };
    // What is left is the limit less the count, and its half is rounded down: 7 - 6 gives 1 and 0.
    // 4294967305 wraps to 9, which leaves 3 and 1. +2147483648 wraps to -2147483648, so 6 units
    // are over by 2147483654, a difference that no longer fits a signed 32-bit integer.
    const Case cases[] = {
        {"--limit 7 a.txt", 0, "半角= 6  全角= 3\nあと半角 1文字／全角 0文字です。 (green)\n"},
        {"--limit 100 a.txt", 0, "半角= 6  全角= 3\nあと半角 94文字／全角 47文字です。 (blue)\n"},
        {"--limit=6 a.txt", 0, "半角= 6  全角= 3\nちょうど指定文字になりました！ (black)\n"},
        {"--limit ' 5' a.txt", 1,
         "半角= 6  全角= 3\n半角 1文字／全角 0文字オーバーしました。 (red)\n"},
        // Digits wrap to 32 bits as the editor's limit box reads them.
        {"--limit 4294967305 a.txt", 0,
         "半角= 6  全角= 3\nあと半角 3文字／全角 1文字です。 (blue)\n"},
        {"--limit=+2147483648 a.txt", 1,
         "半角= 6  全角= 3\n半角 2147483654文字／全角 1073741827文字オーバーしました。 (red)\n"},
        {"--limit 5 b.txt a.txt", 1,
         "b.txt:\n半角= 5  全角= 2\nちょうど指定文字になりました！ (black)\n\n"
         "a.txt:\n半角= 6  全角= 3\n半角 1文字／全角 0文字オーバーしました。 (red)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome run = Count(c.args);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.status, c.status);
    }
}

TEST_F(CountCommand, InvalidUtf8NamesFileAndOffset) {
    Write("bad.txt", "ab\xFF");
    // A lone LF counts as two units with --utf8: 1 + 2 + 2 = 5.
    Write("good.txt", "a\nあ");
    const Outcome run = Count("--utf8 bad.txt good.txt");
    // The offset counts from 0, so the two good bytes put the bad one at 2.
    EXPECT_EQ(run.err, "ranvel-count: bad.txt: invalid UTF-8 at byte offset 2\n");
    // The heading stays although only one input could be counted, because two were named.
    EXPECT_EQ(run.out, "good.txt:\n半角= 5  全角= 2\n");
    EXPECT_EQ(run.status, 2);
}

TEST_F(CountCommand, UnreadableInputIsReportedAndTheOthersCounted) {
    fs::create_directory(m_dir / "folder");
    struct Case {
        const char* args;
        std::string_view cause;
    };
    const Case cases[] = {
        {"missing.txt a.txt", "ranvel-count: missing.txt: No such file or directory\n"},
        {"folder a.txt", "ranvel-count: folder: Is a directory\n"},
        // Errors outrank an input over the limit.
        {"--limit 1 missing.txt a.txt", "ranvel-count: missing.txt: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome run = Count(c.args);
        EXPECT_EQ(run.err, c.cause);
        // Only the beginning is compared, as the row with a limit prints its message after the
        // counts.
        EXPECT_TRUE(run.out.starts_with("a.txt:\n半角= 6  全角= 3\n")) << run.out;
        EXPECT_EQ(run.status, 2);
    }
}

TEST_F(CountCommand, UnreadableFileWithoutPermission) {
    // Root is not held back by file permissions, so the program would read the file and the
    // expected error would not come.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    Write("locked.txt", "abc");
    // TearDown can still delete the file, because removal depends on the folder's permissions and
    // not on the file's own.
    fs::permissions(m_dir / "locked.txt", fs::perms::none);
    const Outcome run = Count("locked.txt a.txt");
    EXPECT_EQ(run.err, "ranvel-count: locked.txt: Permission denied\n");
    EXPECT_EQ(run.status, 2);
}

TEST_F(CountCommand, UsageErrorsGiveOneLineAndStatusTwo) {
    // One unknown option, and one option that ends the line without its value.
    for (const char* args : {"--frob a.txt", "a.txt --limit"}) {
        SCOPED_TRACE(args);
        const Outcome run = Count(args);
        EXPECT_EQ(Lines(run.err), 1) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.status, 2);
    }
    EXPECT_NE(Count("--frob").err.find("'--frob'"), std::string::npos);
    EXPECT_NE(Count("--limit").err.find("'--limit'"), std::string::npos);
}

TEST_F(CountCommand, ALimitThatIsNoWholeNumberIsAUsageError) {
    // The inner quotes are for the shell: '' is an empty value and ' 5 ' has a space on both
    // sides. A leading space alone is accepted in the limit test above, so here it is the trailing
    // one that makes the value invalid.
    for (const char* limit : {"abc", "5x", "' 5 '", "''", "-", "+-5", "１２", "0x10", "1e3"}) {
        SCOPED_TRACE(limit);
        // Both spellings have to refuse the same values, the separate argument and the one joined
        // by an equals sign.
        for (const std::string& option :
             {std::string("--limit ") + limit, std::string("--limit=") + limit}) {
            const Outcome run = Count(option + " a.txt");
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(Lines(run.err), 1) << run.err;
            EXPECT_NE(run.err.find("'--limit' takes a decimal number"), std::string::npos)
                << run.err;
        }
    }
}

TEST_F(CountCommand, EndlessInputEndsPastTheLongestText) {
    // yes never stops by itself, so the test ends only if the program gives up reading once the
    // count passes the largest signed 32-bit value.
    const Outcome run = Shell("yes | \"$count\" --limit 10 >out 2>err");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "ranvel-count: (standard input): longer than 2147483647 half-width units\n");
    EXPECT_EQ(run.out, "");
}

TEST_F(CountCommand, AutoTakesEachInputsFormAsTheEditorDoes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string_view out;
        std::string_view err = "";
    };
    std::string manyLines;
    // 524,287 lines of two bytes and a last "a" make 1,048,575 bytes, exactly the longest file the
    // editor opens. One more "a" is too long, and turning each LF into CR LF would add 524,287
    // bytes.
    for (int i = 0; i < 524287; ++i)
        manyLines += "a\n";
    manyLines += "a";
    // Where the text cannot be converted, its bytes are counted as they stand and the label is
    // CP932: "1〜2" with CR LF is 1 + 3 + 1 + 2 = 7. Where it can, an LF counts as two, so the
    // first row is 14 + 2 + 6 + 2 = 24.
    const Case cases[] = {
        {"UTF-8, LF", "日本語の下書き\n二行目\n", "半角= 24  全角= 12  (UTF-8 LF)\n"},
        {"UTF-8 with a byte order mark, CR LF", "\xEF\xBB\xBFあ\r\n",
         "半角= 4  全角= 2  (UTF-8 BOM)\n"},
        {"code page 932, LF", std::string("あ"_sj) + "\n", "半角= 4  全角= 2  (CP932 LF)\n"},
        {"code page 932, CR LF", std::string("あ"_sj) + "\r\n", "半角= 4  全角= 2  (CP932)\n"},
        {"empty", "", "半角= 0  全角= 0  (CP932)\n"},
        {"U+301C", "1〜2\r\n", "半角= 7  全角= 3  (CP932)\n",
         "ranvel-count: in.txt: U+301C on line 1 comes back from code page 932 as another "
         "character: counted as its bytes\n"},
        {"a stray CR", "a\nb\rc\n", "半角= 6  全角= 3  (CP932)\n",
         "ranvel-count: in.txt: a CR on line 2 among LF line ends: line ends counted as they "
         "stand\n"},
        {"the longest file, too long with CR LF", manyLines,
         "半角= 1048575  全角= 524287  (CP932)\n",
         "ranvel-count: in.txt: with CR LF line ends it would pass 1048575 bytes: line ends "
         "counted as they stand\n"},
        {"a file the editor cannot open", manyLines + "a", "",
         "ranvel-count: in.txt: longer than 1048575 bytes, the most the editor opens (--auto)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("in.txt", c.bytes);
        const Outcome run = Count("--auto in.txt");
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        // Empty expected output marks the input that is refused; a notice alone leaves the status
        // at 0.
        EXPECT_EQ(run.status, c.out.empty() ? 2 : 0);
    }
    // Endless input ends at the editor's longest file; --utf8 counts otherwise.
    EXPECT_EQ(Shell("yes | \"$count\" --auto >out 2>err").status, 2);
    const Outcome both = Count("--auto --utf8 a.txt");
    EXPECT_EQ(both.err,
              "ranvel-count: options '--utf8' and '--auto' exclude each other (see --help)\n");
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(Count("--help").out.find("(UTF-8 LF)"), std::string::npos);
}

// Runs the program in `dir` with standard output on a pipe that is full and does not block.
Outcome CountIntoAFullPipe(const std::string& arg, const fs::path& dir) {
    const fs::path errFile = dir / "err";
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    ::fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
    const std::string block(4096, 'p');
    // The loop ends when the full pipe refuses a block. On a blocking pipe that write would wait
    // for ever, as nobody reads the other end.
    while (::write(pipeEnds[1], block.data(), block.size()) > 0) {
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child leaves only through execl or _exit, so it never returns into the test program.
        // 126 and 127 keep a failed set-up apart from the program's own status 2. The non-blocking
        // flag belongs to the open pipe and so carries over to the program's standard output.
        if (::chdir(dir.c_str()) != 0)
            ::_exit(126);
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, STDERR_FILENO);
        ::execl(RANVEL_COUNT_PATH, RANVEL_COUNT_PATH, arg.c_str(), nullptr);
        ::_exit(127);
    }
    // The read end stays open until the child has been waited for. Closed earlier, it would turn
    // the program's write into a broken pipe instead of the expected error.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    std::ifstream in(errFile, std::ios::binary);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            "",
            {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
}

TEST_F(CountCommand, OutputThatCannotBeWrittenIsAnError) {
    for (const char* arg : {"--help", "--version", "a.txt"}) {
        SCOPED_TRACE(arg);
        // Each write to /dev/full fails for lack of space, which tests a full disk without filling
        // one.
        const Outcome full = Shell(std::string("\"$count\" ") + arg + " >/dev/full 2>err");
        EXPECT_EQ(full.status, 2);
        EXPECT_EQ(full.err, "ranvel-count: standard output: No space left on device\n");

        const Outcome pipe = CountIntoAFullPipe(arg, m_dir);
        EXPECT_EQ(pipe.status, 2);
        EXPECT_EQ(pipe.err, "ranvel-count: standard output: Resource temporarily unavailable\n");
    }
}

TEST_F(CountCommand, HelpAndVersion) {
    const Outcome version = Count("--version");
    EXPECT_EQ(version.out, "ranvel-count 1.0.0.0\n");
    EXPECT_EQ(version.status, 0);
    const Outcome help = Count("--help");
    EXPECT_TRUE(help.out.starts_with("Usage: ranvel-count [options] [FILE...]\n")) << help.out;
    // The help text explains the wrapping by this example: 4294967305 is 2 to the power of 32,
    // plus 9.
    EXPECT_NE(help.out.find("4294967305 is 9"), std::string::npos) << help.out;
    EXPECT_EQ(help.status, 0);
}

} // namespace
