// Turns one picture of a text-art file into a PNG file, for the desktop's icon theme.
//
//   art2png OUT.png FILE [NAME]
//
// NAME picks the picture of FILE; without it FILE must hold exactly one. An error in the art file
// is reported as file:line and ends the program with status 1, so the build stops.

#include <cstdio>
#include <string>

#include "tools/art/Art.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "art2png: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4)
        return Fail("usage: art2png OUT.png FILE [NAME]");
    const std::string outPath = argv[1];
    const auto parsed = art::ReadArtFile(argv[2]);
    if (parsed.error) {
        // In the form compilers use, so that editors jump to the line.
        const art::Error& e = *parsed.error;
        std::fprintf(stderr, "%s: error: %s\n",
                     (e.line > 0 ? e.fileName + ":" + std::to_string(e.line) : e.fileName).c_str(),
                     e.message.c_str());
        return 1;
    }
    const auto& pictures = parsed.value->pictures;
    const art::Picture* picture = nullptr;
    if (argc == 4) {
        for (const auto& p : pictures)
            if (p.name == argv[3])
                picture = &p;
        if (!picture)
            return Fail(std::string(argv[2]) + ": no picture named \"" + argv[3] + "\"");
    } else if (pictures.size() == 1) {
        picture = &pictures.front();
    } else {
        return Fail(std::string(argv[2]) + ": holds " + std::to_string(pictures.size()) +
                    " pictures; name the one to write");
    }
    if (!art::WriteFileReplacing(outPath, art::EncodePng(*picture)))
        return Fail(outPath + ": cannot be written");
    return 0;
}
