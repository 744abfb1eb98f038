// The compile-time literals give the bytes the codec gives.

#include <gtest/gtest.h>

#include "platform/text/Cp932.h"
#include "platform/text/Literal.h"

namespace {

static_assert("停止する"_sj.View() == "\x92\xE2\x8E\x7E\x82\xB7\x82\xE9");
static_assert("半角= %d"_sj.View() == "\x94\xBC\x8A\x70= %d");
static_assert("／！。"_sj.View() == "\x81\x5E\x81\x49\x81\x42");
static_assert("ｶﾅ"_sj.View() == "\xB6\xC5");
static_assert("〜"_sj.View() == "\x81\x60"); // U+301C enters as its code page 932 counterpart
static_assert("a\r\n"_sj.View() == "a\r\n");
static_assert(""_sj.View().empty());

TEST(Literal, AgreesWithTheCodec) {
    EXPECT_EQ(std::string_view("あと半角 %d文字／全角 %d文字です。"_sj),
              cp932::Encode(u"あと半角 %d文字／全角 %d文字です。"));
    EXPECT_EQ(std::string_view("カウンテラ"_sj), cp932::Encode(u"カウンテラ"));
}

} // namespace
