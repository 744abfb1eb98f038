// The command line: the layer's parsing, no windows.

#include <gtest/gtest.h>

#include "platform/WinApp.h"

namespace {

// Feeds argument lists to CWinApp::ParseCommandLine and compares the command, file name, printer
// fields and embedded flag it leaves in a CCommandLineInfo. The table holds one case per rule, and
// one loop runs them all through a single application object.
class CommandLineApp : public CWinApp {};

TEST(CommandLine, SwitchesAndFileNames) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int command;
        std::string file;
        std::string printer = {}, driver = {}, port = {};
        bool embedded = false;
    };
    // A plain argument turns the default FileNew into FileOpen, but leaves a command chosen by a
    // switch alone: "-p a.txt" stays FilePrint. Only "-pt" takes more than one, in the order file,
    // printer, driver, port, and drops a fifth. The print switches heed case, the register ones
    // don't.
    const Case cases[] = {
        {"nothing: a new document", {}, CCommandLineInfo::FileNew, ""},
        {"a file opens", {"a.txt"}, CCommandLineInfo::FileOpen, "a.txt"},
        {"only the first plain argument", {"a.txt", "b.txt"}, CCommandLineInfo::FileOpen, "a.txt"},
        {"print", {"-p", "a.txt"}, CCommandLineInfo::FilePrint, "a.txt"},
        {"capital P is no switch", {"-P", "a.txt"}, CCommandLineInfo::FileOpen, "a.txt"},
        {"print to",
         {"-pt", "a.txt", "printer", "driver", "port", "more"},
         CCommandLineInfo::FilePrintTo,
         "a.txt",
         "printer",
         "driver",
         "port"},
        {"PT is no switch", {"-PT", "a.txt", "printer"}, CCommandLineInfo::FileOpen, "a.txt"},
        {"dde", {"-dde"}, CCommandLineInfo::FileDDE, ""},
        {"register in any case", {"-rEgIsTeR"}, CCommandLineInfo::AppRegister, ""},
        {"regserver", {"-REGSERVER"}, CCommandLineInfo::AppRegister, ""},
        {"unregister, embedded",
         {"-Embedding", "-UNREGSERVER"},
         CCommandLineInfo::AppUnregister,
         "",
         "",
         "",
         "",
         true},
        {"the last switch wins",
         {"-p", "-Register", "a.txt"},
         CCommandLineInfo::AppRegister,
         "a.txt"},
        {"unknown switch ignored", {"-zz", "a.txt"}, CCommandLineInfo::FileOpen, "a.txt"},
        {"a slash begins a path, not a switch", {"/p"}, CCommandLineInfo::FileOpen, "/p"},
        {"-- ends the switches",
         {"--", "-odd-name.txt"},
         CCommandLineInfo::FileOpen,
         "-odd-name.txt"},
        {"switches before --", {"-p", "--", "-p"}, CCommandLineInfo::FilePrint, "-p"},
        {"-- last", {"a.txt", "--"}, CCommandLineInfo::FileOpen, "a.txt"},
        {"a second -- is a file", {"--", "--"}, CCommandLineInfo::FileOpen, "--"},
    };
    CommandLineApp app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning replaces the arguments of the case before. The program's name fills the first
        // place, so the case's own arguments start at index 1.
        app.m_argv = {"ranvel"};
        app.m_argv.insert(app.m_argv.end(), c.args.begin(), c.args.end());
        // A new object for each case, so no command, name or flag carries over from the last one.
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(info.m_nShellCommand, c.command);
        EXPECT_EQ(info.m_strFileName, c.file);
        EXPECT_EQ(info.m_strPrinterName.Bytes(), c.printer);
        EXPECT_EQ(info.m_strDriverName.Bytes(), c.driver);
        EXPECT_EQ(info.m_strPortName.Bytes(), c.port);
        // BOOL is an int, so comparing with FALSE gives a real bool to set against the expected
        // one.
        EXPECT_EQ(info.m_bRunEmbedded != FALSE, c.embedded);
    }
}

} // namespace
