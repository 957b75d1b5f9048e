// Writes the seed corpora of the fuzz targets into DOSSIER/<target>/: valid tiles and country files made
// by the writers with the records that choose the lookups, cave lists, registry data and conversions.
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "dalle/ecriture_dalle.h"

namespace fs = std::filesystem;

namespace {
void Ecrire(const fs::path& dossier, const std::string& nom, const std::vector<uint8_t>& octets) {
    fs::create_directories(dossier);
    EcrireFichier((dossier / nom).string(), octets);
}
void Ecrire(const fs::path& dossier, const std::string& nom, const std::string& texte) {
    Ecrire(dossier, nom, std::vector<uint8_t>(texte.begin(), texte.end()));
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    fs::path racine = argv[1];

    static std::array<uint16_t, CoteGrilleFichier * CoteGrilleFichier> grille;
    for (int j = 0; j < CoteGrilleFichier; ++j)
        for (int i = 0; i < CoteGrilleFichier; ++i)
            grille[j * CoteGrilleFichier + i] = static_cast<uint16_t>(400 + 80 * std::sin(i / 17.0) + 60 * std::cos(j / 23.0) + (i * j) % 7);
    Ecrire(racine / "dalle", "relief.dem", EncoderDalle(grille));
    grille.fill(1000);
    Ecrire(racine / "dalle", "plat.dem", EncoderDalle(grille));
    grille[5] = 60000;
    grille[6] = 3;
    Ecrire(racine / "dalle", "sauts.dem", EncoderDalle(grille));

    // Country files followed by three point records (fuzz_pays.cpp): grid coordinates (kind 2) at a tile's
    // centre, on the border of four tiles and before the extent, then raw coordinates (kind 0).
    auto point = [](std::vector<uint8_t>& octets, int32_t a, int32_t b, uint8_t fx, uint8_t fy, uint8_t genre) {
        for (int32_t v : {a, b})
            for (int k = 0; k < 4; ++k) octets.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
        octets.insert(octets.end(), {fx, fy, genre});
    };
    DescriptionPays arbre;  // the country of the fixed tile tree: 3 x 2 tiles at a 10 m step from (0, 0)
    arbre.XMax = 3 * 2560 - 10;
    arbre.YMax = 2 * 2560 - 10;
    arbre.Pas = 10;
    std::vector<uint8_t> octets = EncoderFichierPays(arbre);
    point(octets, 428, 428, 128, 0, 2);
    point(octets, 555, 555, 128, 128, 2);
    point(octets, -10, 2, 0, 0, 2);
    Ecrire(racine / "pays", "arbre.ctp", octets);
    octets = EncoderFichierPays(arbre);
    point(octets, 2555, 2559, 0, 0, 0);
    point(octets, 5120, 10, 0, 0, 0);
    point(octets, 7669, 5109, 255, 255, 0);
    Ecrire(racine / "pays", "arbre_bords.ctp", octets);

    DescriptionPays pays;
    pays.XMin = 850000;
    pays.YMin = 2450000;
    pays.XMax = 910000;
    pays.YMax = 2600000;
    pays.PrefixeDalles = "T";
    octets = EncoderFichierPays(pays);
    point(octets, 300, 300, 17, 200, 2);
    point(octets, 256, 0, 0, 0, 2);
    point(octets, 874500, 2519350, 0, 0, 0);
    Ecrire(racine / "pays", "lux.ctp", octets);
    pays.Excentricite = "abc";
    pays.Pas = 1;
    Ecrire(racine / "pays", "pas1.ctp", EncoderFichierPays(pays));

    // Cave lists after their six option bytes (fuzz_liste.cpp): Lambert II étendu points over the fixture
    // country's six tiles, nearest then bilinear, and one whose X and Y swapped fall within 100 m; the same
    // places in WGS 84 degrees, converted; a point over 100 m off that is within 100 m with X and Y swapped
    // once the offsets (2135 km and 480 km) are taken off; and a list that fills the import buffer.
    const std::string lambert =
        "Gouffre A\t856400\t2506400\t612,5\r\nTrou, le\t869200\t2506400\t700\t5e\r\nAven\t882000\t2506400\t400\r\n"
        "Bord\t862800\t2512800\t300\r\nAbsente\t869200\t2519200\t12\r\nEst\t882000\t2519200\t800\r\n"
        "Inverse\t2520000\t855000\t380\r\n3\t4\r\n\r\n";
    Ecrire(racine / "liste", "lambert_proche.txt", std::string("\x00\x00\x00\x00\x00\x00", 6) + lambert);
    Ecrire(racine / "liste", "lambert_bilineaire.txt", std::string("\x01\xf6\xff\x0a\x00\x00", 6) + lambert);
    Ecrire(racine / "liste", "inversion.txt",
           std::string("\x00\x66\x53\xc0\x12\x00", 6) + "Inverse\t3000000\t2990000\t380\r\n");
    Ecrire(racine / "liste", "wgs84.txt",
           std::string("\x03\x00\x00\x00\x00\x0a", 6) +
               "Luxembourg\t49,6116\t6,1319\t289\r\nNord\t49,65\t6,05\t350\r\nSud\t49,52\t5,98\t400\r\nLoin\t48\t2\t50\r\n");
    // What real registers hold: a title line, LF and CR line ends, blank and tab-only lines, quoted cells
    // with a TAB, a line break and quotes, French numbers, a Z in metres with decimals, a quote never closed.
    Ecrire(racine / "liste", "registre.txt",
           std::string("\x01\x00\x00\x00\x00\x00", 6) +
               "Nom\tX\tY\tZ\n\"Perte, dite \"\"du Loup\"\"\nentrée\tbasse\"\t856\xe2\x80\xaf""400,5\t2\xc2\xa0""506\xc2\xa0""400\t 612,5 m\n"
               "\n \t\t\nAven\t869 200\t2506400\rTrou\t882000\t2506400\t400\t\"note\r\n\"\r\n\"Ouvert\t1\n2");
    Ecrire(racine / "liste", "kilometres.txt",
           std::string("\x00\x00\x00\x00\x00\x00", 6) + "A\t856,4\t2506,4\t612\nB\t869,2\t2506,4\t700\n");
    Ecrire(racine / "liste", "lambert_zone.txt",
           std::string("\x00\x00\x00\x00\x00\x00", 6) + "A\t856400\t506400\t612\nB\t869200\t506400\t700\n");
    std::string grande("\x01\x00\x00\x00\x00\x00", 6);
    for (int k = 0; grande.size() < 32768; ++k)
        grande += "Cavite " + std::to_string(k) + "\t" + std::to_string(850000 + (k * 977) % 38400) + "\t" +
                  std::to_string(2500000 + (k * 593) % 25600) + "\t" + std::to_string(300 + k % 400) + "\r\n";
    // 32768 bytes: libFuzzer takes the largest seed as its length limit when none is given.
    grande.resize(32768);
    Ecrire(racine / "liste", "grande.txt", grande);

    // The model's definition string, then the registry key's text (fuzz_catalogue.cpp): texts with and
    // without quotes, unquoted commas (a list to the configuration file), a number, bytes and escapes.
    Ecrire(racine / "catalogue", "valeurs.txt",
           std::string("!DEM=Lambert II,4,NTF,-1,6378249.2,6356515.00,46.8d,45.9d,47.7d,2.3d,600000,2200000\n"
                       "10-WGS84=\"WGS 84 (GPS),0,EPSG:4326\"\n20-LAMB93=Lambert 93,4,EPSG:2154\n"
                       "X=sans virgule\nY=\",\"\nZ=mot, 7, reste\n"));
    Ecrire(racine / "catalogue", "types.txt",
           std::string("!DEM=Lambert II,4\n"
                       "A=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\nB=@ByteArray(Lambert,4)\nC=\\x4c\\x61mbert\\t,4\n"
                       "D=@Invalid()\nE=\n"));

    // The conversion library: a definition string and a name, each followed by a conversion record
    // (fuzz_convertisseur.cpp): WGS 84 degrees to Lambert II étendu metres, and the reverse.
    auto conversion = [](std::string texte, uint8_t source, uint8_t destination, uint8_t uniteSource,
                         uint8_t uniteDestination, uint8_t origineSource, uint8_t metres, uint16_t u, uint16_t v) {
        texte.append(8, '\0');
        texte += static_cast<char>(source);
        texte += static_cast<char>(destination);
        texte += static_cast<char>(uniteSource);
        texte += static_cast<char>(uniteDestination);
        texte += static_cast<char>(origineSource);
        texte += '\0';
        texte += '\2';
        texte += static_cast<char>(metres ? 2 : 0);
        for (uint16_t f : {u, v}) {
            texte += static_cast<char>(f & 0xff);
            texte += static_cast<char>(f >> 8);
        }
        return texte;
    };
    const std::string definition =
        "!DEM=Lambert II étendu,4,NTF,-1,6378249.2,6356515.00,46.8d,45.898918889d,47.696014444d,"
        "2.337229167d,600000,2200000";
    Ecrire(racine / "convertisseur", "definition.txt", conversion(definition, 0, 9, 2, 5, 1, 0, 11 * 4096, 10 * 4096));
    Ecrire(racine / "convertisseur", "nom.txt", conversion("LAMB93", 5, 0, 5, 0, 0, 1, 30000, 7000));
    // Typed coordinates after their byte of axis and unit (fuzz_angles.cpp): written forms in degrees,
    // minutes and seconds, with hemisphere letters, and a packed value with 61 minutes.
    Ecrire(racine / "angles", "dms.txt", std::string("\x04") + "N 49°36'41.76\"");
    Ecrire(racine / "angles", "longitude.txt", std::string("\x01") + "6°7′54,84″ O");
    Ecrire(racine / "angles", "minutes.txt", std::string("\x02") + "49°36.696'");
    Ecrire(racine / "angles", "packe.txt", std::string("\x00") + "49.6116 N");
    // Register files (fuzz_tableau.cpp): a French CSV with a BOM and a commune column, Windows-1252 with
    // tabs, commas with quoted decimal commas and a quoted line break.
    Ecrire(racine / "tableau", "francais.csv",
           "\xEF\xBB\xBF" "Commune;Nom;X;Y;Z\r\nBerdorf;Grotte d'Été;874 500,5;2519350;289\r\nConsdorf;Trou;874600;2519400;300 m\r\n");
    Ecrire(racine / "tableau", "cp1252.txt", "Cavit\xE9" "\tEst\tNord\tAlt\nAven \xAB" " le \xBB" "\t874500\t2519350\t289\n");
    Ecrire(racine / "tableau", "virgules.csv", "Nom,X,Y,Z\n\"Puits\n\"\"du\"\" Loup\",\"874500,5\",2519350,289\n");
    return 0;
}
