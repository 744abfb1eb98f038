/*
 * Feeds small hand-written art texts to the parser and checks either the parsed pictures or the
 * bytes the encoders make of them. Text meant to be valid goes through `Parse`, and the `ArtFile`
 * it returns passes on to the strip bitmap, icon, scaling or PNG step. Bitmap and icon bytes are
 * compared at the fixed offsets of their formats, while PNG data is decoded again by Qt and
 * compared pixel by pixel. The tests share nothing but the constant legend and the helpers, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <QImage>

#include "tools/art/Art.h"

namespace {

// Little-endian read; the span does not check its bounds, so `at + 1` must lie inside it.
std::uint32_t U16(std::span<const std::uint8_t> d, std::size_t at) {
    return d[at] | d[at + 1] << 8;
}
// The low half comes first: the bytes 7E 00 00 00 give 126. `U16` returns an unsigned value, so
// the shift by 16 cannot run into a sign bit.
std::uint32_t U32(std::span<const std::uint8_t> d, std::size_t at) {
    return U16(d, at) | U16(d, at + 2) << 16;
}

// A parse error fails the test but does not stop it: ASSERT cannot be used in a function that
// returns a value, so the caller goes on with an empty `ArtFile`. The error text is read only when
// there is an error.
art::ArtFile Parse(const std::string& text) {
    auto parsed = art::ParseArt(text, "t.art");
    EXPECT_FALSE(parsed.error) << parsed.error->What();
    return parsed.value.value_or(art::ArtFile{});
}

const std::string kLegend = "size 3 2\n"
                            "colour . 192 192 192\n"
                            "colour k 0 0 0\n"
                            "colour R 255 0 0\n"
                            "colour w 255 255 255\n";

TEST(ArtParse, ErrorsNameTheFileAndLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string where;
    };
    const Case cases[] = {
        {"no size first", "colour k 0 0 0\n", "t.art:1:"},
        {"size twice", "size 3 2\nsize 3 2\n", "t.art:2:"},
        {"bad size", "size 3 x\n", "t.art:1:"},
        {"colour out of range", "size 3 2\ncolour k 0 0 256\n", "t.art:2:"},
        {"colour defined twice", kLegend + "colour k 1 1 1\n", "t.art:6:"},
        {"'#' as a colour", "size 3 2\ncolour # 0 0 0\n", "t.art:2:"},
        {"unknown entry", kLegend + "image a\n", "t.art:6:"},
        {"row too wide", kLegend + "picture a\nkkk\nkkkk\n", "t.art:8:"},
        {"row too narrow", kLegend + "picture a\nkk\nkkk\n", "t.art:7:"},
        {"character not in the legend", kLegend + "picture a\nkkk\nkxk\n", "t.art:8:"},
        {"picture cut short", kLegend + "picture a\nkkk", "t.art:7:"},
        {"a blank row inside a picture", kLegend + "picture a\n\nkkk\n", "t.art:7:"},
        {"two pictures of one name", kLegend + "blank a .\nblank a .\n", "t.art:7:"},
        {"blank of an unknown colour", kLegend + "blank a z\n", "t.art:6:"},
        {"no picture at all", kLegend, "t.art:5:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parsed = art::ParseArt(c.text, "t.art");
        // Stops before the error is dereferenced below; a failure here also skips the cases that
        // follow.
        ASSERT_TRUE(parsed.error);
        EXPECT_FALSE(parsed.value);
        EXPECT_EQ(parsed.error->What().substr(0, c.where.size()), c.where) << parsed.error->What();
    }
}

TEST(ArtParse, ReadsPicturesWithCommentsAndLineEndings) {
    // The last line ends in a bare LF after lines in CR LF, so both endings must work within one
    // text, and no CR may count as a fourth character of a row.
    auto file = Parse("# a comment\r\n"
                      "size 3 2\r\n"
                      "colour . transparent   # see-through\r\n"
                      "colour R 255 0 0\r\n"
                      "\r\n"
                      "picture a\r\n"
                      "R.R\r\n"
                      "..R\r\n"
                      "blank b R\n");
    ASSERT_EQ(file.pictures.size(), 2u);
    const art::Rgb red{255, 0, 0};
    // Pixels run left to right from the top row down, and a transparent one has no value.
    const std::vector<std::optional<art::Rgb>> a = {red,          std::nullopt, red,
                                                    std::nullopt, std::nullopt, red};
    EXPECT_EQ(file.pictures[0].name, "a");
    EXPECT_EQ(file.pictures[0].pixels, a);
    EXPECT_EQ(file.pictures[1].pixels, (std::vector<std::optional<art::Rgb>>(6, red)));
}

TEST(ArtEncode, StandardColoursStayExactInBothPalettes) {
    for (std::size_t i = 0; i < art::kStandardPalette.size(); ++i) {
        SCOPED_TRACE(i);
        // Both palettes must give the same index, so a standard colour keeps its number whether an
        // image has 4 or 8 bits per pixel.
        EXPECT_EQ(art::NearestIndex(art::kStandardPalette[i], art::kStandardPalette), i);
        EXPECT_EQ(art::NearestIndex(art::kStandardPalette[i], art::kPalette256), i);
    }
    // Neither colour here is itself an entry; each must go to the nearest one.
    EXPECT_EQ(art::NearestIndex({208, 24, 24}, art::kStandardPalette), 9); // red
    EXPECT_EQ(art::NearestIndex({48, 48, 48}, art::kStandardPalette), 0);  // black
}

// Two 3 x 2 pictures make one 6 x 2 bitmap: rows of 3 bytes padded to 4, the bottom row first,
// the left pixel of each pair in the high nibble.
TEST(ArtEncode, StripBitmapLaysPicturesSideBySideBottomUp) {
    auto file = Parse(kLegend + "picture a\nkRw\n...\npicture b\nRRR\nkkw\n");
    auto bmp = art::EncodeStripBitmap(file);
    ASSERT_FALSE(bmp.error) << bmp.error->What();
    const auto& d = *bmp.value;
    // File header 14, info header 40, 16 palette entries of 4 bytes, then two rows of 4 bytes: 126
    // in all.
    ASSERT_EQ(d.size(), 14u + 40 + 64 + 8);
    EXPECT_EQ(U32(d, 2), d.size());
    EXPECT_EQ(U32(d, 10), 14u + 40 + 64);
    EXPECT_EQ(U32(d, 18), 6u);
    EXPECT_EQ(U32(d, 22), 2u);
    EXPECT_EQ(U16(d, 28), 4u);
    EXPECT_EQ(U32(d, 34), 8u);
    // The bytes 00 00 FF 00 read as a little-endian number give 0xFF0000.
    EXPECT_EQ(U32(d, 14 + 40 + 9 * 4), 0xFF0000u); // palette entry 9: red, as B G R 0
    // The legend's colours have the indices 7 for `.`, 0 for `k`, 9 for `R` and 15 for `w`. The
    // bottom row 7 7 7 0 0 F packs into 77 70 0F and the top row 0 9 F 9 9 9 into 09 F9 99, each
    // followed by one zero byte of padding.
    const std::vector<std::uint8_t> rows(d.end() - 8, d.end());
    // bottom row: . . . | k k w   top row: k R w | R R R
    const std::vector<std::uint8_t> expected = {0x77, 0x70, 0x0F, 0x00, 0x09, 0xF9, 0x99, 0x00};
    EXPECT_EQ(rows, expected);
}

TEST(ArtEncode, StripBitmapRefusesWhatItCannotHold) {
    struct Case {
        const char* name;
        std::string legend;
        std::string where;
    };
    // The picture drawn below uses only `k`, so the legend entry alone must cause the refusal, and
    // the error must name the line that defines the colour.
    const Case cases[] = {
        {"transparency", "size 1 1\ncolour k 0 0 0\ncolour . transparent\n", "t.art:3:"},
        {"a colour outside the palette", "size 1 1\ncolour o 255 128 0\ncolour k 0 0 0\n",
         "t.art:2:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // `Parse` has to accept the text first; the error expected here is the encoder's.
        auto bmp = art::EncodeStripBitmap(Parse(c.legend + "picture a\nk\n"));
        ASSERT_TRUE(bmp.error);
        EXPECT_EQ(bmp.error->What().substr(0, c.where.size()), c.where);
    }
}

// A transparent pixel is black in the colour rows and set in the AND mask; an opaque one is
// clear in the mask. The directory's offsets chain the images one after another.
TEST(ArtEncode, IconMasksTransparentPixelsAtEveryDepth) {
    auto file = Parse("size 3 2\ncolour . transparent\ncolour w 255 255 255\n"
                      "picture a\n.ww\nwww\n");
    // The images point into `file`, which must outlive the encoding.
    const art::IconImage images[] = {
        {&file.pictures[0], 4}, {&file.pictures[0], 8}, {&file.pictures[0], 24}};
    auto ico = art::EncodeIcon(images);
    ASSERT_EQ(U16(ico, 4), 3u);
    // The first image follows straight after the 6-byte header and three directory entries of 16
    // bytes, at offset 54.
    std::uint32_t next = 6 + 3 * 16;
    for (int i = 0; i < 3; ++i) {
        const int bits = images[i].bitsPerPixel;
        SCOPED_TRACE(bits);
        const std::size_t dir = 6 + 16 * i;
        EXPECT_EQ(ico[dir], 3);
        EXPECT_EQ(ico[dir + 1], 2);
        // The colour count is a single byte, so 256 colours and more are written as 0.
        EXPECT_EQ(ico[dir + 2], bits == 4 ? 16 : 0);
        const std::uint32_t at = U32(ico, dir + 12), length = U32(ico, dir + 8);
        EXPECT_EQ(at, next);
        next += length;
        // Keeps the reads below inside the data.
        ASSERT_LE(next, ico.size());
        EXPECT_EQ(U32(ico, at + 8), 4u); // colour rows and mask rows

        // A palette has 4 bytes per colour: 64 bytes at 4 bits, 1024 at 8, none at 24.
        const std::size_t colours = at + 40 + (bits == 24 ? 0 : 4u << bits);
        // Rows are rounded up to whole 32-bit units: 3 pixels take 4 bytes at 4 and 8 bits, and 12
        // at 24 bits.
        const std::size_t stride = (3 * bits + 31) / 32 * 4;
        const std::size_t mask = colours + 2 * stride;
        // Two mask rows of 4 bytes end the image exactly.
        EXPECT_EQ(mask + 8, at + length);
        // Stored bottom-up: the transparent pixel is in the second stored row.
        EXPECT_EQ(ico[mask], 0x00);
        // The leftmost pixel is the highest bit of its mask byte.
        EXPECT_EQ(ico[mask + 4], 0x80);
        const std::uint8_t first = ico[colours + stride];
        // At 4 bits the byte holds two pixels and the first is the high nibble; at 24 bits it is
        // the blue byte of the first pixel.
        EXPECT_EQ(bits == 4 ? first >> 4 : first, 0);
        // The bottom row starts with white, so an image left all black would fail here.
        EXPECT_NE(ico[colours], 0x00);
    }
    EXPECT_EQ(next, ico.size());
}

// Read back by Qt's PNG reader (libpng), every pixel is the art's: its colour, or fully
// transparent.
TEST(ArtEncode, ScaledPicturesKeepEveryPixelSharp) {
    const art::ArtFile file = Parse("size 3 2\ncolour . transparent\ncolour R 208 24 24\n"
                                    "colour l 112 136 192\npicture a\n.Rl\nlR.\n");
    const art::Picture& picture = file.pictures.front();
    // Each target pixel is traced back by integer division. At factor 2 the pixel (3, 1) comes
    // from (1, 0), the `R`; factor 1 must return the picture unchanged.
    for (const int factor : {1, 2, 4}) {
        SCOPED_TRACE(factor);
        const art::Picture scaled = art::Scaled(picture, factor);
        ASSERT_EQ(scaled.width, 3 * factor);
        ASSERT_EQ(scaled.height, 2 * factor);
        ASSERT_EQ(scaled.pixels.size(), static_cast<std::size_t>(6 * factor * factor));
        for (int y = 0; y < scaled.height; ++y)
            for (int x = 0; x < scaled.width; ++x)
                EXPECT_EQ(scaled.pixels[static_cast<std::size_t>(y * scaled.width + x)],
                          picture.pixels[static_cast<std::size_t>(y / factor * 3 + x / factor)])
                    << x << "," << y;
    }
}

TEST(ArtEncode, PngHoldsEveryPixelWithItsTransparency) {
    struct Case {
        const char* name;
        std::string art;
    };
    const Case cases[] = {
        {"odd width, transparent corners",
         "size 3 2\ncolour . transparent\ncolour R 208 24 24\ncolour l 112 136 192\n"
         "picture a\n.Rl\nlR.\n"},
        {"one row of many columns", "size 300 1\ncolour k 48 48 48\nblank a k\n"},
        {"a single transparent pixel", "size 1 1\ncolour . transparent\npicture a\n.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const art::ArtFile file = Parse(c.art);
        ASSERT_EQ(file.pictures.size(), 1u);
        const art::Picture& picture = file.pictures.front();
        const std::vector<std::uint8_t> png = art::EncodePng(picture);
        // One fixed format, whatever layout the reader chose, with colours not multiplied by
        // alpha, so that they compare directly.
        const QImage image = QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG")
                                 .convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull());
        ASSERT_EQ(image.width(), picture.width);
        ASSERT_EQ(image.height(), picture.height);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const auto& expected =
                    picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
                const QRgb shown = image.pixel(x, y);
                SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
                // Under a transparent pixel only the alpha counts; its colour is left open.
                if (!expected) {
                    EXPECT_EQ(qAlpha(shown), 0);
                } else {
                    EXPECT_EQ(qAlpha(shown), 255);
                    // The outer parentheses keep the macro from taking the commas in the braces as
                    // argument separators.
                    EXPECT_EQ((art::Rgb{static_cast<std::uint8_t>(qRed(shown)),
                                        static_cast<std::uint8_t>(qGreen(shown)),
                                        static_cast<std::uint8_t>(qBlue(shown))}),
                              *expected);
                }
            }
    }
}

} // namespace
