#include "runtime/texte.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "decodage_systeme.h"

namespace {

TEST(Cp1252, CaracteresCourants) {
    EXPECT_EQ(Cp1252VersUtf8("\xE9t\xE9"), "été");
    EXPECT_EQ(Cp1252VersUtf8("\x80"), "€");
    EXPECT_EQ(Cp1252VersUtf8("c\x9Cur"), "cœur");
    EXPECT_EQ(Cp1252VersUtf8("Lambert II \xE9tendu"), "Lambert II étendu");
    EXPECT_EQ(Utf8VersCp1252("été"), "\xE9t\xE9");
    EXPECT_EQ(Utf8VersCp1252("€"), "\x80");
    EXPECT_EQ(Utf8VersCp1252("cœur"), "c\x9Cur");
    EXPECT_EQ(Utf8VersCp1252("Coordonnées"), "Coordonn\xE9" "es");
    EXPECT_EQ(Cp1252VersUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Cp1252, TousLesOctetsAllerEtRetour) {
    const bool systeme = DecodageSystemeDisponible();
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        std::string octet(1, static_cast<char>(b));
        std::string utf8 = Cp1252VersUtf8(octet);
        EXPECT_EQ(Utf8VersCp1252(utf8), octet);
        if (!systeme) continue;
        // Same characters as the system's table; its holes become the C1 control of that code.
        std::optional<std::string> attendu = DecodageSysteme(octet[0]);
        if (attendu) {
            EXPECT_EQ(utf8, *attendu);
        } else {
            EXPECT_TRUE(b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D);
            const char c1[] = {static_cast<char>(0xC2), static_cast<char>(b)};
            EXPECT_EQ(utf8, std::string(c1, 2));
        }
    }
}

TEST(Cp1252, CaracteresSansEquivalentEtSequencesMalFormees) {
    // Each byte that doesn't start a whole, shortest-form character becomes one "?".
    const std::pair<std::string, std::string> cas[] = {
        {"Ω", "?"},
        {"中文", "??"},
        {"a😀b", "a?b"},
        {"\xC3", "?"},                     // cut at the end
        {"\xC3(", "?("},                   // continuation byte missing
        {"\xE2\x82", "??"},                // cut three-byte sequence
        {"\xE2\x82(", "?" "?("},
        {"\x80", "?"},                     // lone continuation byte
        {"\xFF\xFE", "??"},
        {"\xC0\xA9", "??"},                // overlong forms of ")" must not decode to it
        {"\xC1\xA9", "??"},
        {"\xE0\x80\xA9", "???"},
        {"\xF0\x80\x80\xA9", "????"},
        {"\xE0\x83\xA9", "???"},           // overlong "é"
        {"\xED\xA0\x80", "???"},           // UTF-16 surrogate
        {"\xF4\x90\x80\x80", "????"},      // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", "?????"},
        {"\xC2\xA0\xC3\xBF", "\xA0\xFF"},  // the shortest forms still decode
    };
    for (const auto& [utf8, attendu] : cas) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(Utf8VersCp1252(utf8), attendu);
    }
}

}  // namespace
