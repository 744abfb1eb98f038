// The printer's font as each set of fonts on a machine gives it: a Japanese monospace, never a
// fallback font, the same pages in the preview and on paper, tab stops every 8 half-width
// characters, and a PDF whose text reads back as it was printed. RANVEL_FONTS names the set
// (ctest runs each); main points fontconfig at a configuration of those fonts alone before
// anything reads fonts. Without it the machine's own fonts are used.

#include "tests/editing/PrintTesting.h"

#include <cstdlib>
#include <regex>

#include <unistd.h>

namespace {

using namespace print_testing;

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kDroid = "/usr/share/fonts/truetype/droid";
constexpr const char* kIpa = "/usr/share/fonts/opentype/ipafont-gothic";
constexpr const char* kNoto = "/usr/share/fonts/opentype/noto";

struct FontSet {
    const char* name;
    std::vector<const char*> folders;
    std::vector<std::string> embedded; // the fonts the PDF holds, as it names them, sorted
    int asciiPerLine;                  // half-width letters on an A4 line at 10 points
};
const FontSet kFontSets[] = {
    {"ipa+droid", {kDejaVu, kDroid, kIpa}, {"IPAGothic"}, 96},
    {"noto+droid", {kDejaVu, kDroid, kNoto}, {"NotoSansMonoCJKjp-Regular"}, 96},
    {"noto", {kDejaVu, kNoto}, {"NotoSansMonoCJKjp-Regular"}, 96},
    // No Japanese font but the fallback one: the desktop's monospace, kanji from the fallback.
    {"droid", {kDejaVu, kDroid}, {"DejaVuSansMono", "DroidSansFallback"}, 79},
};

const FontSet* ChosenSet() {
    const char* name = std::getenv("RANVEL_FONTS");
    for (const FontSet& set : kFontSets)
        if (name && set.name == std::string_view(name))
            return &set;
    return nullptr;
}

struct Word {
    double left;
    double right;
    std::string text;
};

// The words of a PDF's pages with where each begins and ends, in points.
std::vector<Word> PdfWords(const std::filesystem::path& pdf) {
    const std::string html = Output("pdftotext -bbox '" + pdf.string() + "' -");
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)"[^>]*>([^<]*)</word>)re");
    std::vector<Word> words;
    for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it)
        words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
    return words;
}

const Word* Find(const std::vector<Word>& words, std::string_view text) {
    for (const Word& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

class PrintFontTest : public PrintTest {};

TEST_F(PrintFontTest, PreviewAndPaperAgreeInAJapaneseMonospace) {
    const FontSet* set = ChosenSet();
    for (const char* folder : set ? set->folders : std::vector<const char*>{}) {
        if (!std::filesystem::exists(folder))
            GTEST_SKIP() << folder << " is not installed";
    }
    const std::string kanji = Repeat("漢", 60);
    const std::string ascii = Repeat("a", 120);
    const std::string tabs = "月\t火\t水\t木\t金\t土\t日";
    // Each shares its glyph with another code point in one of the fonts (⼀ U+2F00, 〜 U+301C).
    const std::string signs = "一日月火水木金土～―￥";
    std::string text = tabs + "\r\n" + signs + "\r\n";
    for (int i = 0; i < 60; ++i)
        text += kanji + "\r\n" + ascii + "\r\n";
    SetText(text);
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_PRINT_PREVIEW));
    const auto pdf = Pdf("fonts.pdf");
    PrintTo(pdf);

    const auto pages = PdfPages(pdf);
    EXPECT_EQ(static_cast<int>(pages.size()), session.Dialogs().previews.back().pageCount);
    std::vector<std::string> lines;
    for (const std::string& page : pages)
        for (const std::string& line : Lines(page))
            lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u + 60 * 4);
    EXPECT_EQ(lines[1], signs); // every character reads back as it was printed
    const int perLine = set ? set->asciiPerLine : static_cast<int>(lines[4].size());
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[2 + 4 * i], Repeat("漢", 48));
        EXPECT_EQ(lines[3 + 4 * i], Repeat("漢", 12));
        EXPECT_EQ(lines[4 + 4 * i], Repeat("a", perLine));
        EXPECT_EQ(lines[5 + 4 * i].size(), static_cast<std::size_t>(120 - perLine));
    }

    // A tab reaches the next stop of 8 half-width letters, as on screen: the week on one line.
    std::string week = lines[0];
    std::erase(week, ' ');
    EXPECT_EQ(week, "月火水木金土日");
    const auto words = PdfWords(pdf);
    const Word* monday = Find(words, "月");
    const Word* tuesday = Find(words, "火");
    const Word* letters = Find(words, Repeat("a", perLine));
    ASSERT_TRUE(monday && tuesday && letters);
    const double halfWidth = (letters->right - letters->left) / perLine;
    EXPECT_NEAR(tuesday->left - monday->left, 8 * halfWidth, 0.05);

    const auto fonts = PdfFonts(pdf);
    if (set) {
        EXPECT_EQ(fonts, set->embedded);
    } else {
        EXPECT_EQ(fonts.size(), 1u);
        EXPECT_EQ(fonts.front().find("Fallback"), std::string::npos);
    }
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Before anything reads fonts: a configuration of the set's folders, with the desktop's
    // rules (aliases, preferences) as they are.
    if (const FontSet* set = ChosenSet()) {
        const auto folder =
            std::filesystem::temp_directory_path() /
            ("ranvel-fonts-" + std::string(set->name) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream conf(folder / "fonts.conf");
        conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">"
                "\n<fontconfig>\n";
        for (const char* dir : set->folders)
            conf << "  <dir>" << dir << "</dir>\n";
        conf << "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
             << "  <cachedir>" << (folder / "cache").string() << "</cachedir>\n</fontconfig>\n";
        conf.close();
        setenv("FONTCONFIG_FILE", (folder / "fonts.conf").c_str(), 1);
        const int status = RUN_ALL_TESTS();
        std::filesystem::remove_all(folder);
        return status;
    }
    return RUN_ALL_TESTS();
}
