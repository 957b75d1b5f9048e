// Windows-1252 text at the borders of the program; UTF-8 inside.
#pragma once

#include <string>
#include <string_view>

// Decodes Windows-1252 bytes; the five unassigned bytes (81, 8D, 8F, 90, 9D) become the C1 controls of
// the same code, as the platform's own conversion does.
std::string Cp1252VersUtf8(std::string_view octets);

// Encodes UTF-8 text; a character that Windows-1252 cannot hold, and any malformed sequence, becomes "?".
std::string Utf8VersCp1252(std::string_view texte);
