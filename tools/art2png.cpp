// Turns one picture of a text-art file into a PNG file, for the desktop's icon theme.
//
//   art2png [--scale N] OUT.png FILE [NAME]
//
// NAME picks the picture of FILE; without it FILE must hold exactly one. --scale draws each pixel
// as N x N pixels (N from 1 to 16). An error in the art file is reported as file:line and ends the
// program with status 1, so the build stops.

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/art/Art.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "art2png: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    int scale = 1;
    if (argc >= 3 && std::string_view(argv[1]) == "--scale") {
        const std::string_view n = argv[2];
        const auto [end, error] = std::from_chars(n.data(), n.data() + n.size(), scale);
        if (error != std::errc() || end != n.data() + n.size() || scale < 1 || scale > 16)
            return Fail("--scale takes a whole number from 1 to 16, not \"" + std::string(n) +
                        "\"");
        argc -= 2;
        argv += 2;
    }
    if (argc < 3 || argc > 4)
        return Fail("usage: art2png [--scale N] OUT.png FILE [NAME]");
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
    if (!art::WriteFileReplacing(outPath, art::EncodePng(art::Scaled(*picture, scale))))
        return Fail(outPath + ": cannot be written");
    return 0;
}
