// Through the C library's iconv.
#include <iconv.h>

#include "decodage_systeme.h"

namespace {
iconv_t Conversion() {
    // Opened once, on first use, and kept until the program ends; a failed open stays as
    // iconv_t(-1), which DecodageSystemeDisponible tests.
    static const iconv_t conversion = iconv_open("UTF-8", "WINDOWS-1252");
    return conversion;
}
}  // namespace

bool DecodageSystemeDisponible() { return Conversion() != reinterpret_cast<iconv_t>(-1); }

std::optional<std::string> DecodageSysteme(char octet) {
    char sortie[8];
    char* entree = &octet;
    size_t resteEntree = 1, resteSortie = sizeof sortie;
    char* fin = sortie;
    // Puts the shared descriptor back in its initial state, whatever the previous call left.
    iconv(Conversion(), nullptr, nullptr, nullptr, nullptr);
    if (iconv(Conversion(), &entree, &resteEntree, &fin, &resteSortie) == static_cast<size_t>(-1)) return std::nullopt;
    return std::string(sortie, fin);
}
