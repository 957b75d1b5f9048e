// Text helpers: Windows-1252 at the borders of the program and UTF-8 inside, ASCII letter case, blanks
// and fields.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Decodes Windows-1252 bytes; the five unassigned bytes (81, 8D, 8F, 90, 9D) become the C1 controls of
// the same code, as the platform's own conversion does.
std::string Cp1252VersUtf8(std::string_view octets);

// Encodes UTF-8 text; a character that Windows-1252 cannot hold, and any malformed sequence, becomes "?".
std::string Utf8VersCp1252(std::string_view texte);

// ASCII letter case: only "A"-"Z" and "a"-"z" change, every other byte (accented letters included) stays.
char MinusculeAscii(char c);
std::string MajusculesAscii(std::string_view texte);
bool EgalSansCasse(std::string_view a, std::string_view b);
bool CommenceParSansCasse(std::string_view texte, std::string_view debut);

// The position after the character that starts at i: its first byte and the UTF-8 continuation bytes that
// follow it (at most the end of the text).
size_t ApresCaractereUtf8(std::string_view texte, size_t i);

// Decodes the well-formed UTF-8 character at i (shortest form, no UTF-16 surrogate, at most U+10FFFF) and
// moves i past it; none, with i unchanged, when the bytes there are not one.
std::optional<char32_t> LireCaractereUtf8(std::string_view texte, size_t& i);
// True when the whole text is well-formed UTF-8.
bool EstUtf8Valide(std::string_view texte);

// The text without the given blank characters at either end.
std::string_view SansBlancs(std::string_view texte, std::string_view blancs = " \t");

// The fields between the separators: n separators give n + 1 fields, an empty text one empty field.
std::vector<std::string_view> Decouper(std::string_view texte, char separateur);

// A count and its word, singular up to one as French has it ("0 illisible", "1 cavité", "2 cavités").
std::string Compte(int64_t n, std::string_view singulier, std::string_view pluriel);
