#include "runtime/texte.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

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

TEST(Casse, SeulesLesLettresAsciiChangent) {
    struct Cas {
        std::string_view a, b;
        bool egal, commence;  // EgalSansCasse(a, b), CommenceParSansCasse(a, b)
    };
    const Cas cas[] = {
        {"Lambert", "LAMBERT", true, true},
        {"lambert II", "LAMBERT", false, true},
        {"Lamber", "Lambert", false, false},
        {"", "", true, true},
        {"x", "", false, true},
        {"été", "ÉTÉ", false, false},      // accented letters are not folded
        {"[@`{", "{`@[", false, false},    // the bytes around the letters are not letters
        {"@[`{", "@[`{", true, true},
        {"a\xC0", "A\xE0", false, false},  // nor are the Windows-1252 letters
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
        EXPECT_EQ(EgalSansCasse(c.a, c.b), c.egal);
        EXPECT_EQ(EgalSansCasse(c.b, c.a), c.egal);
        EXPECT_EQ(CommenceParSansCasse(c.a, c.b), c.commence);
    }
    EXPECT_EQ(MajusculesAscii("cc42 été-@z{"), "CC42 éTé-@Z{");
    EXPECT_EQ(MinusculeAscii('Z'), 'z');
    EXPECT_EQ(MinusculeAscii('['), '[');
    EXPECT_EQ(MinusculeAscii('\xC9'), '\xC9');
}

TEST(Utf8, PasDUnCaractereAuSuivant) {
    // Positions met stepping from the start; a stray continuation byte is taken with the character before it.
    const std::pair<std::string_view, std::vector<size_t>> cas[] = {
        {"", {}},
        {"ab", {1, 2}},
        {"été", {2, 3, 5}},
        {"a😀b", {1, 5, 6}},
        {"\x80\x80x", {2, 3}},
        {"a\xC3", {1, 2}},       // a sequence cut at the end stops there
        {"\xE2\x82(", {2, 3}},
    };
    for (const auto& [texte, attendu] : cas) {
        SCOPED_TRACE(std::string(texte));
        std::vector<size_t> positions;
        for (size_t i = 0; i < texte.size(); i = positions.back()) positions.push_back(ApresCaractereUtf8(texte, i));
        EXPECT_EQ(positions, attendu);
    }
}

TEST(Utf8, ValiditeEtDecodage) {
    struct Cas {
        std::string_view texte;
        bool valide;
        std::optional<char32_t> premier;  // the first character as decoded
    };
    const Cas cas[] = {
        {"", true, std::nullopt},
        {"a", true, U'a'},
        {std::string_view("\0", 1), true, U'\0'},
        {"é!", true, U'é'},
        {"€", true, U'€'},
        {"\xF4\x8F\xBF\xBF", true, U'\U0010FFFF'},
        {"\xEF\xBB\xBF", true, U'\uFEFF'},
        {"\xC3", false, std::nullopt},              // cut at the end
        {"\xC3(", false, std::nullopt},
        {"a\xE2\x82", false, U'a'},                // valid start, cut further on
        {"\x80", false, std::nullopt},
        {"\xC0\xA9", false, std::nullopt},          // overlong
        {"\xE0\x83\xA9", false, std::nullopt},
        {"\xF0\x80\x80\xA9", false, std::nullopt},
        {"\xED\xA0\x80", false, std::nullopt},      // surrogate
        {"\xF4\x90\x80\x80", false, std::nullopt},  // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", false, std::nullopt},
        {"\xFF", false, std::nullopt},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.texte));
        EXPECT_EQ(EstUtf8Valide(c.texte), c.valide);
        size_t i = 0;
        const std::optional<char32_t> premier = LireCaractereUtf8(c.texte, i);
        EXPECT_EQ(premier, c.premier);
        // Past the character on success, unmoved on failure.
        EXPECT_EQ(i, premier ? ApresCaractereUtf8(c.texte, 0) : 0);
    }
}

TEST(Blancs, RetiresAuxDeuxBoutsSeulement) {
    const std::tuple<std::string_view, std::string_view, std::string_view> cas[] = {
        {"  Lambert II  ", " \t", "Lambert II"},
        {"\t 4 \t", " \t", "4"},
        {" \t ", " \t", ""},
        {"", " \t", ""},
        {"a", " \t", "a"},
        {"\t5 ", " ", "\t5"},   // only the blanks asked for
        {" \r\n ", " \t", "\r\n"},
    };
    for (const auto& [texte, blancs, attendu] : cas) {
        SCOPED_TRACE(std::string(texte));
        EXPECT_EQ(SansBlancs(texte, blancs), attendu);
    }
    EXPECT_EQ(SansBlancs(" x\t"), "x");
}

TEST(Champs, DecoupesAChaqueSeparateur) {
    using Champs = std::vector<std::string_view>;
    const std::tuple<std::string_view, char, Champs> cas[] = {
        {"", ';', {""}},
        {"a", ';', {"a"}},
        {"a;b;c", ';', {"a", "b", "c"}},
        {";", ';', {"", ""}},
        {"a;;b;", ';', {"a", "", "b", ""}},
        {" a , b ", ',', {" a ", " b "}},  // fields keep their blanks
        {"a;b", ',', {"a;b"}},
    };
    for (const auto& [texte, separateur, attendu] : cas) {
        SCOPED_TRACE(std::string(texte));
        EXPECT_EQ(Decouper(texte, separateur), attendu);
    }
}

TEST(Compte, SingulierJusquAUn) {
    EXPECT_EQ(Compte(0, "dalle lue", "dalles lues"), "0 dalle lue");
    EXPECT_EQ(Compte(1, "cavité", "cavités"), "1 cavité");
    EXPECT_EQ(Compte(2, "cavité", "cavités"), "2 cavités");
}

}  // namespace
