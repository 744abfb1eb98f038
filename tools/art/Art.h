#pragma once
// Text-art pictures and their encoding as Windows BMP and ICO files and as PNG files.
//
// An art file is lines of text:
//   # a comment, on a line of its own or after an entry (not in picture rows)
//   size W H              every picture of the file is W x H pixels; comes first
//   colour C R G B        the character C stands for that colour (0 to 255 each)
//   colour C transparent  C stands for a transparent pixel (icons only)
//   picture NAME          followed by H rows of exactly W legend characters, top row first
//   blank NAME C          a picture of the colour C only
// Blank lines between the entries are ignored.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace art {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct LegendEntry {
    char symbol;
    std::optional<Rgb> colour; // nullopt: transparent
    int line;                  // where the file defines it
};

struct Picture {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::optional<Rgb>> pixels; // row by row from the top; nullopt: transparent
};

struct ArtFile {
    std::string fileName;
    std::vector<LegendEntry> legend;
    std::vector<Picture> pictures;
};

struct Error {
    std::string fileName;
    int line = 0; // 0 when no single line is to blame
    std::string message;
    std::string What() const; // "file:line: message"
};

template <typename T> struct Result {
    std::optional<T> value;
    std::optional<Error> error;
};

Result<ArtFile> ParseArt(std::string_view text, std::string_view fileName);

// Index 0 black, 1-6 the dark colours, 7 light grey, 8 grey, 9-14 the bright colours, 15 white.
inline constexpr std::array<Rgb, 16> kStandardPalette = {{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

// The 16 standard colours, a 6 x 6 x 6 colour cube and 24 greys: room for the soft shades of an
// icon while the standard colours stay exact.
inline constexpr std::array<Rgb, 256> kPalette256 = [] {
    std::array<Rgb, 256> p{};
    std::size_t n = 0;
    for (Rgb c : kStandardPalette)
        p[n++] = c;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p[n++] = Rgb{static_cast<std::uint8_t>(r * 51), static_cast<std::uint8_t>(g * 51),
                             static_cast<std::uint8_t>(b * 51)};
    for (int i = 0; i < 24; ++i) {
        auto v = static_cast<std::uint8_t>(8 + i * 10);
        p[n++] = Rgb{v, v, v};
    }
    return p;
}();

std::uint8_t NearestIndex(Rgb colour, std::span<const Rgb> palette);

// The pictures side by side as one 4-bit BMP file with the standard palette. Every colour of the
// file's legend must be a standard palette colour; transparency is refused.
Result<std::vector<std::uint8_t>> EncodeStripBitmap(const ArtFile& file);

struct IconImage {
    const Picture* picture;
    int bitsPerPixel; // 4 (standard palette), 8 (kPalette256) or 24
};

// An ICO file holding the images in the order given, each a BMP with its AND mask.
// Sizes run from 1 to 256 pixels.
std::vector<std::uint8_t> EncodeIcon(std::span<const IconImage> images);

// Each pixel as factor x factor pixels (factor 1 to 16): a larger icon whose pixels stay sharp.
Picture Scaled(const Picture& picture, int factor);

// One picture as a PNG file: 8 bits a channel, RGB with alpha, transparent pixels at alpha 0;
// what desktop icon themes take.
std::vector<std::uint8_t> EncodePng(const Picture& picture);

// An art file read and parsed; a file that cannot be read is an error without a line.
Result<ArtFile> ReadArtFile(const std::string& path);

// Writes the bytes aside and moves them into place, so that a failed run leaves no half file.
bool WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace art
