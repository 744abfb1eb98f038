/*
 * Turns a line-based text description of small pictures into image files. ParseArt runs a Parser
 * over the text, which collects a legend of one-character colours and the pictures drawn with
 * them, all of one size, and stops at the first error. The encoders then build whole files in
 * memory: a 16-colour bitmap strip, an icon or a PNG. A pixel without a colour is transparent,
 * which the strip refuses, the icon puts in its mask and the PNG in its alpha channel.
 * WriteFileReplacing puts finished bytes on the disk by way of a temporary file.
 */
#include "tools/art/Art.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <sstream>

#include <zlib.h>

namespace art {

std::string Error::What() const {
    std::string out = fileName;
    if (line > 0)
        out += ":" + std::to_string(line);
    return out + ": " + message;
}

namespace {

// The words are views into line, valid as long as the text behind it. Runs of spaces and tabs
// count as one gap, so no word is empty.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be the number: "12x" stops before its end and is refused, as are "+5", an
// empty word and a value too large for int.
std::optional<int> Number(std::string_view word, int lo, int hi) {
    int value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value < lo || value > hi)
        return std::nullopt;
    return value;
}

bool IsBlank(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// Run takes the entries one by one; Rows also calls NextLine, so a picture's rows are used up
// before Run looks for the next entry. The parser keeps only a view of the text, which must
// outlive Run.
class Parser {
public:
    Parser(std::string_view text, std::string_view fileName) : m_text(text) {
        m_file.fileName = fileName;
    }

    Result<ArtFile> Run() {
        while (NextLine()) {
            // A '#' starts a comment, so the rest of an entry's line is cut here; without one,
            // find gives npos and substr keeps the whole line. Picture rows do not pass through
            // here and are taken uncut.
            std::string_view entry = m_line.substr(0, m_line.find('#'));
            if (IsBlank(entry))
                continue;
            // The line is not blank, so there is at least one word and words[0] exists.
            auto words = Words(entry);
            if (words[0] == "size")
                Size(words);
            else if (m_width == 0)
                Fail("the file must start with \"size W H\"");
            else if (words[0] == "colour")
                Colour(words);
            else if (words[0] == "picture")
                Rows(words);
            else if (words[0] == "blank")
                Blank(words);
            else
                Fail("unknown entry \"" + std::string(words[0]) + "\"");
            // The handlers return nothing; a failure shows only in m_error, checked after each
            // entry.
            if (m_error)
                return {std::nullopt, m_error};
        }
        if (m_width == 0)
            Fail("the file has no \"size W H\"");
        else if (m_file.pictures.empty())
            Fail("the file has no picture");
        if (m_error)
            return {std::nullopt, m_error};
        return {std::move(m_file), std::nullopt};
    }

private:
    // Moves to the next line, without its line end of LF or CR LF. A final newline starts no
    // further line: after "a\n" m_pos is 2, the size of the text. Without a final newline m_pos
    // ends one past the size, hence >= in the test.
    bool NextLine() {
        if (m_pos >= m_text.size())
            return false;
        std::size_t end = m_text.find('\n', m_pos);
        if (end == std::string_view::npos)
            end = m_text.size();
        m_line = m_text.substr(m_pos, end - m_pos);
        if (m_line.ends_with('\r'))
            m_line.remove_suffix(1);
        m_pos = end + 1;
        ++m_lineNo;
        return true;
    }

    // Keeps the first error and drops later ones. A negative line means the current one.
    void Fail(std::string message, int line = -1) {
        if (!m_error)
            m_error = Error{m_file.fileName, line < 0 ? m_lineNo : line, std::move(message)};
    }

    void Size(const std::vector<std::string_view>& words) {
        if (m_width != 0)
            return Fail("\"size\" given twice");
        // Both stay empty when the word count is wrong, so one message covers every malformed
        // entry.
        std::optional<int> w, h;
        if (words.size() == 3) {
            w = Number(words[1], 1, 4096);
            h = Number(words[2], 1, 4096);
        }
        if (!w || !h)
            return Fail("expected \"size W H\" with W and H from 1 to 4096");
        m_width = *w;
        m_height = *h;
    }

    // The pointer goes into the legend's own storage, and a later push_back there may invalidate
    // it; callers use it at once.
    const LegendEntry* Find(char symbol) const {
        for (const auto& entry : m_file.legend)
            if (entry.symbol == symbol)
                return &entry;
        return nullptr;
    }

    // A symbol is exactly one byte, so a character that UTF-8 writes in several is refused. The
    // entry's line is kept for later messages, here for a second definition and in
    // EncodeStripBitmap for a colour it cannot take.
    void Colour(const std::vector<std::string_view>& words) {
        if (words.size() < 2 || words[1].size() != 1 || words[1][0] == '#')
            return Fail("expected \"colour C R G B\" or \"colour C transparent\" with one "
                        "character C other than '#'");
        char symbol = words[1][0];
        if (const LegendEntry* earlier = Find(symbol))
            return Fail(std::string("'") + symbol + "' is already defined on line " +
                        std::to_string(earlier->line));
        if (words.size() == 3 && words[2] == "transparent") {
            m_file.legend.push_back({symbol, std::nullopt, m_lineNo});
            return;
        }
        // As in Size, any wrong count or value leaves an empty one behind: "colour r 255 0" has
        // four words, so none of the three is read.
        std::optional<int> c[3];
        if (words.size() == 5)
            for (int i = 0; i < 3; ++i)
                c[i] = Number(words[2 + i], 0, 255);
        if (!c[0] || !c[1] || !c[2])
            return Fail("expected \"colour C R G B\" with R, G and B from 0 to 255, or "
                        "\"colour C transparent\"");
        m_file.legend.push_back(
            {symbol,
             Rgb{static_cast<std::uint8_t>(*c[0]), static_cast<std::uint8_t>(*c[1]),
                 static_cast<std::uint8_t>(*c[2])},
             m_lineNo});
    }

    // Checks the entry and appends a picture without pixels for the caller to fill; count includes
    // the keyword, 2 for "picture" and 3 for "blank". A picture left half filled by a later error
    // never gets out, since Run then returns the error alone.
    bool StartPicture(const std::vector<std::string_view>& words, std::size_t count) {
        if (words.size() != count) {
            Fail(count == 2 ? "expected \"picture NAME\"" : "expected \"blank NAME C\"");
            return false;
        }
        for (const auto& p : m_file.pictures)
            if (p.name == words[1]) {
                Fail("a picture named \"" + std::string(words[1]) + "\" exists already");
                return false;
            }
        m_file.pictures.push_back({std::string(words[1]), m_width, m_height, {}});
        m_file.pictures.back().pixels.reserve(static_cast<std::size_t>(m_width) * m_height);
        return true;
    }

    void Blank(const std::vector<std::string_view>& words) {
        if (!StartPicture(words, 3))
            return;
        // Legend symbols are one character long, so a longer word cannot be in it. The colour
        // found may be the transparent one.
        const LegendEntry* entry = words[2].size() == 1 ? Find(words[2][0]) : nullptr;
        if (!entry)
            return Fail("\"" + std::string(words[2]) + "\" is not a colour of the legend");
        m_file.pictures.back().pixels.assign(static_cast<std::size_t>(m_width) * m_height,
                                             entry->colour);
    }

    void Rows(const std::vector<std::string_view>& words) {
        if (!StartPicture(words, 2))
            return;
        // The reference holds through the loop because nothing is added to the pictures until Rows
        // returns.
        Picture& picture = m_file.pictures.back();
        for (int row = 0; row < m_height; ++row) {
            if (!NextLine())
                return Fail("picture \"" + picture.name + "\" ends after " + std::to_string(row) +
                                " of its " + std::to_string(m_height) + " rows",
                            m_lineNo);
            if (static_cast<int>(m_line.size()) != m_width)
                return Fail("row " + std::to_string(row + 1) + " of picture \"" + picture.name +
                            "\" is " + std::to_string(m_line.size()) + " characters wide, not " +
                            std::to_string(m_width));
            // Pixels are appended left to right, top row first, so pixel (x, y) ends up at y *
            // width + x, the order the encoders count on.
            for (std::size_t col = 0; col < m_line.size(); ++col) {
                const LegendEntry* entry = Find(m_line[col]);
                if (!entry)
                    return Fail("column " + std::to_string(col + 1) + ": '" + m_line[col] +
                                "' is not in the legend");
                picture.pixels.push_back(entry->colour);
            }
        }
    }

    std::string_view m_text;
    // Where the next line starts in m_text.
    std::size_t m_pos = 0;
    std::string_view m_line;
    int m_lineNo = 0;
    // 0 until "size" has been read; Size accepts nothing below 1, so 0 can mean that it has not
    // come yet.
    int m_width = 0, m_height = 0;
    ArtFile m_file;
    std::optional<Error> m_error;
};

// Little-endian writer for the file headers.
class Bytes {
public:
    // Keeps the low 8 bits only.
    void U8(unsigned v) { m_out.push_back(static_cast<std::uint8_t>(v)); }
    void U16(unsigned v) {
        U8(v & 0xFF);
        U8(v >> 8 & 0xFF);
    }
    void U32(std::uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    // Counts from rowStart, not from the start of the buffer, because the rows may begin at any
    // offset: those of the strip bitmap start at byte 118, which is no multiple of 4.
    void Pad4(std::size_t rowStart) {
        while ((m_out.size() - rowStart) % 4 != 0)
            U8(0);
    }
    std::size_t Size() const { return m_out.size(); }
    std::vector<std::uint8_t>& Out() { return m_out; }

private:
    std::vector<std::uint8_t> m_out;
};

// Bytes of one row, rounded up to whole 32-bit units: 10 pixels at 4 bits give (40 + 31) / 32 * 4
// = 8, though the pixels fill only 5. This has to match what Pad4 makes of a row, as the sizes in
// the headers are computed from it.
std::uint32_t RowBytes(int width, int bitsPerPixel) {
    return (static_cast<std::uint32_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

void InfoHeader(Bytes& out, int width, int height, int bitsPerPixel, std::uint32_t imageSize,
                std::uint32_t coloursUsed) {
    out.U32(40);
    out.U32(static_cast<std::uint32_t>(width));
    // A positive height says that the rows are stored bottom-up, as PixelRows writes them.
    out.U32(static_cast<std::uint32_t>(height));
    out.U16(1); // planes
    out.U16(static_cast<unsigned>(bitsPerPixel));
    out.U32(0); // uncompressed
    out.U32(imageSize);
    out.U32(2835); // 72 dpi, in pixels per metre
    out.U32(2835);
    out.U32(coloursUsed);
    out.U32(0);
}

// Each entry is four bytes, blue first, with a zero at the end.
void PaletteEntries(Bytes& out, std::span<const Rgb> palette) {
    for (Rgb c : palette) {
        out.U8(c.b);
        out.U8(c.g);
        out.U8(c.r);
        out.U8(0);
    }
}

// Pixel rows bottom-up; index(x, y) gives a palette index (or, for 24 bits, is unused).
template <typename IndexOf>
void PixelRows(Bytes& out, int width, int height, int bitsPerPixel, IndexOf indexOf,
               const std::vector<std::optional<Rgb>>* rgb24) {
    for (int y = height - 1; y >= 0; --y) {
        std::size_t rowStart = out.Size();
        if (bitsPerPixel == 4) {
            for (int x = 0; x < width; x += 2) {
                // Two pixels share a byte, the left one in the high half: indices 9 and 12 give
                // 0x9C. With an odd width the last low half is 0.
                unsigned hi = indexOf(x, y);
                unsigned lo = x + 1 < width ? indexOf(x + 1, y) : 0;
                out.U8(hi << 4 | lo);
            }
        } else if (bitsPerPixel == 8) {
            for (int x = 0; x < width; ++x)
                out.U8(indexOf(x, y));
        } else {
            // Any depth other than 4 and 8 is written as 24 bits and needs rgb24; a transparent
            // pixel becomes black.
            for (int x = 0; x < width; ++x) {
                Rgb c = (*rgb24)[static_cast<std::size_t>(y) * width + x].value_or(Rgb{});
                out.U8(c.b);
                out.U8(c.g);
                out.U8(c.r);
            }
        }
        out.Pad4(rowStart);
    }
}

// PNG's integers are big-endian; a chunk is its length, type, data and the CRC of type and data.
class PngChunks {
public:
    static std::vector<std::uint8_t> U32(std::uint32_t v) {
        return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16 & 0xFF),
                static_cast<std::uint8_t>(v >> 8 & 0xFF), static_cast<std::uint8_t>(v & 0xFF)};
    }
    // The length counts the data alone, but the CRC runs over type and data, so it is taken from
    // the output once both are there. Only four characters of type are written, not the
    // terminating null.
    void Chunk(const char (&type)[5], std::span<const std::uint8_t> data) {
        Append(U32(static_cast<std::uint32_t>(data.size())));
        const std::size_t typeAt = m_out.size();
        m_out.insert(m_out.end(), type, type + 4);
        Append(data);
        const uLong crc = crc32(0, m_out.data() + typeAt, static_cast<uInt>(m_out.size() - typeAt));
        Append(U32(static_cast<std::uint32_t>(crc)));
    }
    // bytes must not be a view of m_out itself, as the insertion may move that storage.
    void Append(std::span<const std::uint8_t> bytes) {
        m_out.insert(m_out.end(), bytes.begin(), bytes.end());
    }
    std::vector<std::uint8_t>& Out() { return m_out; }

private:
    std::vector<std::uint8_t> m_out;
};

} // namespace

Result<ArtFile> ParseArt(std::string_view text, std::string_view fileName) {
    return Parser(text, fileName).Run();
}

// Compares squared distances, which need no root to be ordered: (250, 10, 0) is 125 from (255, 0,
// 0) and 62600 from black. On a tie the earlier entry wins, and an empty palette gives 0. The
// result has 8 bits, so a palette may have at most 256 entries.
std::uint8_t NearestIndex(Rgb colour, std::span<const Rgb> palette) {
    std::size_t best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        int dr = colour.r - palette[i].r, dg = colour.g - palette[i].g,
            db = colour.b - palette[i].b;
        int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

// Lays the pictures side by side, left to right, in one bitmap. The whole legend is checked first,
// including colours that no picture uses, so the pixels taken from it each have a colour that
// matches a palette entry exactly. The first picture's size is used for all of them, which holds
// for what the parser makes.
Result<std::vector<std::uint8_t>> EncodeStripBitmap(const ArtFile& file) {
    auto fail = [&](int line, std::string message) -> Result<std::vector<std::uint8_t>> {
        return {std::nullopt, Error{file.fileName, line, std::move(message)}};
    };
    for (const auto& entry : file.legend) {
        if (!entry.colour)
            return fail(entry.line, "a bitmap has no transparency");
        if (std::find(kStandardPalette.begin(), kStandardPalette.end(), *entry.colour) ==
            kStandardPalette.end())
            return fail(entry.line, std::string("the colour of '") + entry.symbol +
                                        "' is not one of the 16 standard colours");
    }
    if (file.pictures.empty())
        return fail(0, "no pictures");
    const int cell = file.pictures.front().width;
    const int width = cell * static_cast<int>(file.pictures.size());
    const int height = file.pictures.front().height;
    // Three pictures of 16 by 16 make a strip 48 wide: 24 bytes a row, 384 in all.
    const std::uint32_t imageSize = RowBytes(width, 4) * static_cast<std::uint32_t>(height);
    // File header, info header and 16 palette entries of 4 bytes: the pixels start at byte 118.
    const std::uint32_t offset = 14 + 40 + 16 * 4;

    Bytes out;
    out.U8('B');
    out.U8('M');
    out.U32(offset + imageSize);
    out.U32(0);
    out.U32(offset);
    InfoHeader(out, width, height, 4, imageSize, 16);
    PaletteEntries(out, kStandardPalette);
    auto indexOf = [&](int x, int y) -> unsigned {
        // With cells 16 wide, x = 37 is column 5 of picture 2.
        const Picture& p = file.pictures[static_cast<std::size_t>(x / cell)];
        Rgb c = *p.pixels[static_cast<std::size_t>(y) * cell + x % cell];
        return NearestIndex(c, kStandardPalette);
    };
    PixelRows(out, width, height, 4, indexOf, nullptr);
    return {std::move(out.Out()), std::nullopt};
}

// Encodes every image's body first, because the directory at the front of the file needs their
// sizes and offsets. Each body is an info header, a palette where the depth has one, the colour
// rows and a 1-bit mask.
std::vector<std::uint8_t> EncodeIcon(std::span<const IconImage> images) {
    std::vector<std::vector<std::uint8_t>> bodies;
    for (const IconImage& image : images) {
        const Picture& p = *image.picture;
        const int bpp = image.bitsPerPixel;
        // Stays empty at 24 bits, so the header counts no colours and no entries are written.
        std::span<const Rgb> palette;
        if (bpp == 4)
            palette = kStandardPalette;
        else if (bpp == 8)
            palette = kPalette256;
        const std::uint32_t xorSize = RowBytes(p.width, bpp) * static_cast<std::uint32_t>(p.height);
        const std::uint32_t andSize = RowBytes(p.width, 1) * static_cast<std::uint32_t>(p.height);

        Bytes out;
        // The height counts the colour rows and the mask rows together.
        InfoHeader(out, p.width, 2 * p.height, bpp, xorSize + andSize,
                   static_cast<std::uint32_t>(palette.size()));
        PaletteEntries(out, palette);
        // Transparent pixels are black in the colour rows, so that AND then XOR leaves the
        // background untouched.
        auto indexOf = [&](int x, int y) -> unsigned {
            const auto& c = p.pixels[static_cast<std::size_t>(y) * p.width + x];
            return c ? NearestIndex(*c, palette) : 0;
        };
        PixelRows(out, p.width, p.height, bpp, indexOf, &p.pixels);
        // The mask runs bottom-up like the colour rows, with a set bit for each transparent pixel
        // and the leftmost pixel in the highest bit. At a width of 10 the second byte holds pixels
        // 8 and 9, its other six bits stay 0, and Pad4 fills the row to 4 bytes.
        for (int y = p.height - 1; y >= 0; --y) {
            std::size_t rowStart = out.Size();
            for (int x = 0; x < p.width; x += 8) {
                unsigned bits = 0;
                for (int k = 0; k < 8; ++k) {
                    bool transparent =
                        x + k < p.width && !p.pixels[static_cast<std::size_t>(y) * p.width + x + k];
                    bits |= (transparent ? 1u : 0u) << (7 - k);
                }
                out.U8(bits);
            }
            out.Pad4(rowStart);
        }
        bodies.push_back(std::move(out.Out()));
    }

    Bytes out;
    out.U16(0);
    out.U16(1); // icon
    out.U16(static_cast<unsigned>(images.size()));
    // The first body follows the 6-byte header and the 16-byte entries: with two images it starts
    // at 38, and the second at 38 plus the size of the first.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const Picture& p = *images[i].picture;
        out.U8(p.width & 0xFF); // 256 is written as 0
        out.U8(p.height & 0xFF);
        // The colour count fits one byte; 0 stands for 256 or more.
        out.U8(images[i].bitsPerPixel == 4 ? 16 : 0);
        out.U8(0);
        out.U16(1);
        out.U16(static_cast<unsigned>(images[i].bitsPerPixel));
        out.U32(static_cast<std::uint32_t>(bodies[i].size()));
        out.U32(offset);
        offset += static_cast<std::uint32_t>(bodies[i].size());
    }
    // The order must be that of the directory, whose offsets were added up from it.
    for (const auto& body : bodies)
        out.Out().insert(out.Out().end(), body.begin(), body.end());
    return std::move(out.Out());
}

// Repeats each pixel factor times both ways, without blending: at factor 3, column 7 comes from
// column 2.
Picture Scaled(const Picture& picture, int factor) {
    Picture scaled{picture.name, picture.width * factor, picture.height * factor, {}};
    scaled.pixels.reserve(static_cast<std::size_t>(scaled.width) * scaled.height);
    for (int y = 0; y < scaled.height; ++y)
        for (int x = 0; x < scaled.width; ++x)
            scaled.pixels.push_back(
                picture.pixels[static_cast<std::size_t>(y / factor) * picture.width + x / factor]);
    return scaled;
}

std::vector<std::uint8_t> EncodePng(const Picture& picture) {
    const auto width = static_cast<std::uint32_t>(picture.width);
    const auto height = static_cast<std::uint32_t>(picture.height);

    // Every row starts with its filter type, 0: the bytes as they are.
    std::vector<std::uint8_t> raw;
    // A filter byte and four bytes a pixel: 16 by 16 takes 65 * 16 = 1040.
    raw.reserve((1 + 4 * std::size_t{width}) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        for (std::uint32_t x = 0; x < width; ++x) {
            const auto& c = picture.pixels[std::size_t{y} * width + x];
            const Rgb rgb = c.value_or(Rgb{});
            // A transparent pixel is written as black with alpha 0, any other with alpha 255.
            raw.insert(raw.end(), {rgb.r, rgb.g, rgb.b, static_cast<std::uint8_t>(c ? 255 : 0)});
        }
    }
    // Goes into compress2 as the room in the buffer and comes back as the length used, to which
    // packed is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    // Only a lack of memory makes compress2 fail on a buffer of compressBound's size.
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::bad_alloc();
    packed.resize(packedSize);

    PngChunks png;
    png.Append(std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
    // The header chunk's 13 bytes: width, height and five single-byte settings.
    std::vector<std::uint8_t> header = PngChunks::U32(width);
    const auto h = PngChunks::U32(height);
    header.insert(header.end(), h.begin(), h.end());
    // 8 bits a channel, colour type 6 (RGBA), deflate, the standard filters, no interlace.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    png.Chunk("IHDR", header);
    png.Chunk("IDAT", packed);
    png.Chunk("IEND", {});
    return std::move(png.Out());
}

Result<ArtFile> ReadArtFile(const std::string& path) {
    // Binary mode passes line ends through unchanged; the parser cuts the CR itself.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {std::nullopt, Error{path, 0, "cannot be read"}};
    std::stringstream text;
    text << in.rdbuf();
    // The temporary string lives until ParseArt has returned, long enough for the parser's views.
    // An empty file gives an empty text, which the parser reports as having no size.
    return ParseArt(text.str(), path);
}

// Writes beside the target and renames over it only when all the bytes are out, so a failed write
// leaves the earlier file at path as it was. The inner scope closes the stream before the rename,
// since Windows does not rename a file that this stream still holds open.
bool WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string tmpPath = path + ".tmp";
    {
        std::ofstream out(tmpPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // A file that could not be opened is caught here as well, because the stream's failed
        // state stays set through write and flush.
        if (!out.flush()) {
            std::remove(tmpPath.c_str());
            return false;
        }
    }
    // Replacing a file that exists, on Windows too (where std::rename refuses to).
    std::error_code error;
    std::filesystem::rename(tmpPath, path, error);
    if (error) {
        std::remove(tmpPath.c_str());
        return false;
    }
    return true;
}

} // namespace art
