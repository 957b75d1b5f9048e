// The conversion library on untrusted input: its parsing of definition strings, lines of its list of systems
// and registry data must give a result or an Erreur, never a crash; and a conversion between systems and
// units chosen by the input must give two finite numbers (success) or two NaN (failure), never a mix.
// The input's last 20 bytes (when it has them) are the conversion: two floats, then the source, the
// destination, their units and origins, and how the floats are read; the text before them is parsed.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "commun_fuzz.h"
#include "definition.h"
#include "runtime/erreurs.h"
#include "runtime/texte.h"
#include "systemes.h"

namespace {
constexpr size_t TailleConversion = 20;

struct Environnement {
    DossierTemporaire dossier{"fuzz_convertisseur"};
    std::vector<std::string> systemes = PreparerConvertisseur(dossier.Chemin());
    // The demo country's own system, as the program names it.
    std::string modele = Utf8VersCp1252(
        "!DEM=Lambert II étendu,4,NTF,-1,6378249.2,6356515.00,46.8d,45.898918889d,47.696014444d,2.337229167d,"
        "600000,2200000");
};

// A system chosen by the code: one of eight of the list's systems (geographic on three datums, Lambert 93,
// a CC zone, two NTF Lambert zones, UTM), the model's definition string, or the input's text itself (a
// definition string when it parses as one, any other name otherwise). Fewer pairs than the library keeps
// transformations: the run is not spent remaking them from PROJ's database.
std::string Systeme(const Environnement& env, uint8_t code, std::string_view texte) {
    static constexpr size_t Choisis[] = {0, 2, 3, 4, 8, 15, 17, 19};
    constexpr size_t n = std::size(Choisis);
    if (code % (n + 2) < n) return env.systemes.at(Choisis[code % (n + 2)]);
    if (code % (n + 2) == n) return env.modele;
    return std::string(texte.substr(0, texte.find('\0')));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    static Environnement env;
    const size_t texteTaille = taille >= TailleConversion ? taille - TailleConversion : taille;
    std::string_view texte(reinterpret_cast<const char*>(donnees), texteTaille);
    try {
        (void)convertisseur::LireDefinition(texte);
    } catch (const std::exception&) {
    }
    try {
        (void)convertisseur::LireListe(texte);
    } catch (const std::exception&) {
    }
    // Registry data: the value's name before the first TAB, its data after.
    size_t tab = texte.find('\t');
    std::string nom(texte.substr(0, tab));
    std::string valeur(tab == std::string_view::npos ? std::string_view() : texte.substr(tab + 1));
    try {
        (void)convertisseur::SystemeDepuisRegistre(nom, valeur);
    } catch (const std::exception&) {
    }
    if (taille < TailleConversion) return 0;

    const uint8_t* c = donnees + texteTaille;
    float a, b;
    std::memcpy(&a, c, 4);
    std::memcpy(&b, c + 4, 4);
    std::array<double, 2> entree{a, b};
    // Read as 16-bit fractions of a span around France (degrees or metres), or as the floats themselves.
    if (c[15] % 2 == 0) {
        uint16_t u, v;
        std::memcpy(&u, c + 16, 2);
        std::memcpy(&v, c + 18, 2);
        const bool metres = c[15] & 2;
        entree = metres ? std::array<double, 2>{u * 20.0, 1.5e6 + v * 100.0}
                        : std::array<double, 2>{38 + u / 4096.0, -8 + v / 4096.0};
    }
    const std::string source = Systeme(env, c[8], texte), destination = Systeme(env, c[9], texte);
    const int32_t uniteSource = static_cast<int8_t>(c[10]) % 8, uniteDestination = static_cast<int8_t>(c[11]) % 8;
    const int32_t origineSource = static_cast<int8_t>(c[12]) % 4, origineDestination = static_cast<int8_t>(c[13]) % 4;
    std::array<double, 3> sortie{0, 0, 7};
    const int32_t resultat = Conversion(entree.data(), source.c_str(), uniteSource, origineSource, sortie.data(),
                                        destination.c_str(), uniteDestination, origineDestination, c[14]);
    const bool finis = std::isfinite(sortie[0]) && std::isfinite(sortie[1]);
    const bool nan = std::isnan(sortie[0]) && std::isnan(sortie[1]);
    if ((resultat == 0 && !finis) || (resultat != 0 && !nan) || sortie[2] != 7) __builtin_trap();
    return 0;
}
