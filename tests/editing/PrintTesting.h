#pragma once
// Printing from the running editor, as the tests meet it: PDF files read back with poppler's
// tools (pdftotext, pdfinfo), and a run whose print dialog, progress box and preview are scripted.

#include "tests/support/AppTest.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace print_testing {

// What a command prints on stdout.
inline std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[65536];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

// What a PDF says, page by page (pdftotext -layout separates pages with a form feed).
inline std::vector<std::string> PdfPages(const std::filesystem::path& pdf) {
    const std::string text = Output("pdftotext -layout '" + pdf.string() + "' -");
    std::vector<std::string> pages;
    std::size_t at = 0;
    for (std::size_t ff; (ff = text.find('\f', at)) != std::string::npos; at = ff + 1)
        pages.push_back(text.substr(at, ff - at));
    return pages;
}

// A field of pdfinfo ("Title", "Pages", "Page size"), its value as pdfinfo prints it.
inline std::string PdfInfo(const std::filesystem::path& pdf, std::string_view field) {
    std::istringstream in(Output("pdfinfo '" + pdf.string() + "'"));
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(std::string(field) + ":")) {
            std::string value = line.substr(field.size() + 1);
            value.erase(0, value.find_first_not_of(' '));
            return value;
        }
    return {};
}

// The paper of a PDF's pages, as pdfinfo names it ("A4", "A5"; the size in points otherwise).
inline std::string PdfPaper(const std::filesystem::path& pdf) {
    const std::string size = PdfInfo(pdf, "Page size");
    const auto open = size.find('(');
    return open == std::string::npos ? size : size.substr(open + 1, size.find(')') - open - 1);
}

// The fonts a PDF holds, as it names them, sorted.
inline std::vector<std::string> PdfFonts(const std::filesystem::path& pdf) {
    std::istringstream in(Output("pdffonts '" + pdf.string() + "'"));
    std::vector<std::string> fonts;
    bool listed = false;
    for (std::string line; std::getline(in, line);) {
        if (listed)
            fonts.push_back(line.substr(0, line.find(' ')));
        listed = listed || line.starts_with("---");
    }
    std::sort(fonts.begin(), fonts.end());
    return fonts;
}

// The lines of a page, without the spaces at their ends and the empty lines at the page's end.
inline std::vector<std::string> Lines(const std::string& page) {
    std::vector<std::string> lines;
    std::istringstream in(page);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

inline std::string Repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

class PrintTest : public AppTest {
protected:
    PrintTest() {
        // No test reaches a real printer: this process's CUPS is a server that is not there.
        setenv("CUPS_SERVER", (session.ConfigHome() / "no-cups.sock").c_str(), 1);
        unsetenv("PRINTER");
        unsetenv("LPDEST");
    }
    void SetUp() override { Start(); }

    std::filesystem::path Pdf(std::string_view name) const { return session.ConfigHome() / name; }
    // What was asked, the progress box left out.
    std::vector<std::string> Asked() {
        std::vector<std::string> kinds;
        for (const auto& a : session.Dialogs().asked)
            if (a.kind != ScriptedDialogs::Kind::Progress)
                kinds.push_back(a.kind == ScriptedDialogs::Kind::Message
                                    ? "message: " + a.text
                                    : std::string(ScriptedDialogs::Name(a.kind)));
        return kinds;
    }
    // Print through the print dialog, the job going to the PDF file or queue.
    void PrintTo(const std::string& target) {
        session.Dialogs().printTo.push_back(target);
        ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_PRINT));
    }
    void PrintTo(const std::filesystem::path& pdf) { PrintTo(pdf.string()); }
    void PrintTo(const char* target) { PrintTo(std::string(target)); }
    // A text file of the UTF-8 text, in code page 932.
    std::filesystem::path TextFile(std::string_view name, std::string_view utf8) {
        const auto file = session.ConfigHome() / name;
        std::ofstream(file, std::ios::binary) << Cp932(utf8);
        return file;
    }
};

} // namespace print_testing
