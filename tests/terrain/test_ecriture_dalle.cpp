// The tile writer, checked by decoding what it writes, and the country-file writer through TPays.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <random>

#include "donnees_terrain.h"
#include "terrain/formatVista.h"
#include "platform/fichiers.h"
#include "terrain/terrain_model.h"

namespace {
// Takes a grid through a real file and back: EcrireDalle encodes and stores it, LireDalle reads it
// into a buffer of exactly 258 x 258 values, the fixed extent its span demands.
std::vector<uint16_t> Decoder(const DossierTemporaire& dossier, const Grille& g) {
    const std::string chemin = EcrireDalle(dossier, "rt.dem", g);
    std::vector<uint16_t> lu(258 * 258);
    LireDalle(chemin, std::span<uint16_t, 258 * 258>(lu.data(), lu.size()));
    return lu;
}

// Rows whose differences sit on every boundary of the one-byte item and of the packets.
Grille GrilleDifficile() {
    Grille g(258 * 258);
    for (int j = 0; j < 258; ++j)
        for (int i = 0; i < 258; ++i) {
            uint16_t& v = g[size_t(j) * 258 + i];
            // Column 0 has no left neighbour and counts from 0, so each row stands alone. In row 0
            // the first value is 0 - 127, stored as 65409, and the next adds 127 and wraps back to
            // 0.
            const uint16_t avant = i ? g[size_t(j) * 258 + i - 1] : 0;
            switch (j % 8) {
                case 0: v = static_cast<uint16_t>(avant + (i % 2 ? 127 : -127)); break;   // extreme items
                case 1: v = static_cast<uint16_t>(avant + (i % 2 ? 128 : -128)); break;   // just beyond them
                // The values run 0, 65535, 65535, 0: modulo 65536 the jumps are only -1 and +1, so
                // they still fit one byte.
                case 2: v = i % 3 ? 65535 : 0; break;                                        // wrapping jumps
                // Columns 0 to 129 hold 5, giving 129 zero differences, the longest run one
                // repetition packet can carry; then come +1, -1 and 126 more zeros.
                case 3: v = static_cast<uint16_t>(i < 130 ? 5 : (i < 131 ? 6 : 5)); break;  // runs of 129 and more
                case 4: v = static_cast<uint16_t>(avant + ((i / 2) % 2 ? 1 : 0)); break;    // runs of 2
                case 5: v = static_cast<uint16_t>(i * 997 + j); break;                      // no item fits a byte
                case 6: v = static_cast<uint16_t>(avant - 3); break;                        // 0 - 3 wraps to 65533
                // 40000, 40001, 40002, then 40000 four times: differences 1, 1, -2, 0, 0, 0, so
                // runs of two and three alternate with a lone byte.
                default: v = static_cast<uint16_t>((i / 3) % 2 ? 40000 : 40000 + (i % 3)); break;
            }
        }
    return g;
}
}  // namespace

TEST(EncoderDalle, AllerRetour) {
    DossierTemporaire dossier;
    for (const Grille& g : {GrilleConstante(0), GrilleConstante(65535), GrilleRelief(1), GrilleRelief(2),
                            GrilleDifficile()})
        EXPECT_EQ(Decoder(dossier, g), g);
}

TEST(EncoderDalle, EnteteDe2048OctetsNuls) {
    const Grille g = GrilleConstante(1000);
    const std::vector<uint8_t> f = EncoderDalle(GrilleDalle(g.data(), g.size()));
    ASSERT_GT(f.size(), 2048u);
    EXPECT_EQ(std::vector<uint8_t>(f.begin(), f.begin() + 2048), std::vector<uint8_t>(2048, 0));
    // A row is 2 length bytes and 7 packet bytes, so the file has 2048 + 2322 = 4370 bytes.
    EXPECT_EQ(f.size(), 2048u + 258 * 9);  // each row as short as the worked example's
}

TEST(EncoderLigne, PaquetsLesPlusCourts) {
    struct Cas {
        const char* nom;
        std::array<uint16_t, 258> valeurs;
        size_t L;
    };
    std::array<uint16_t, 258> constante, sauts, doubles;
    constante.fill(1000);
    // Steps of 1000 don't fit a byte, so each value after the first takes 0x80 and its two bytes.
    // 773 bytes need seven literals, since six hold only 768.
    for (int i = 0; i < 258; ++i) sauts[i] = static_cast<uint16_t>(i % 2 ? 1000 : 2000);
    doubles[0] = 10;
    // The best split is a literal of bytes 0 to 127, the pair at 128 and 129, a literal of the 127
    // bytes 130 to 256, and the pair at 257 and 258: 129 + 2 + 128 + 2 = 261, against 262 with
    // three literals.
    for (int i = 1; i < 258; ++i) doubles[i] = static_cast<uint16_t>(doubles[i - 1] + (i % 3 ? 5 : 7));
    const Cas cas[] = {
        // 03 E8 literal, then 257 zero differences in two repetitions.
        {"constante", constante, 3 + 2 + 2},
        // 2 + 257 * 3 delta bytes that no run shortens: literals of 128 bytes.
        {"sauts", sauts, 773 + 7},
        // differences 5, 5, 7, ...: 259 bytes need three literal packets, unless two pairs of 05 become
        // repetitions, which leaves 255 literal bytes in two packets.
        {"doubles", doubles, 255 + 2 + 2 * 2},
    };
    for (const Cas& c : cas) {
        const std::vector<uint8_t> ligne = EncoderLigne(c.valeurs);
        ASSERT_GE(ligne.size(), 2u);
        // L is stored high byte first and doesn't count its own two bytes.
        EXPECT_EQ(size_t(ligne[0]) * 256 + ligne[1], c.L) << c.nom;
        EXPECT_EQ(ligne.size(), 2 + c.L) << c.nom;
        // DecompresserLigne isn't told the size of its output, so the buffer has room for the
        // longest row it accepts, 65001 bytes.
        std::vector<uint8_t> octets(65001);
        std::vector<uint16_t> valeurs(258);
        const int D = DecompresserLigne(ligne.data() + 2, octets.data(), static_cast<int>(ligne.size() - 2));
        ASSERT_EQ(DecoderEcarts(octets.data(), valeurs.data(), D), 258) << c.nom;
        EXPECT_TRUE(std::equal(valeurs.begin(), valeurs.end(), c.valeurs.begin())) << c.nom;
    }
}

// The packing of random rows against a plain search over every first packet of every suffix.
TEST(EncoderLigne, AussiCourtQueLaRechercheComplete) {
    // cout[i] is the fewest packed bytes for the suffix starting at i, with cout[n] = 0 for the
    // empty one. Going backwards means every cout[i + k] is known when needed. For 03 E8 and 257
    // zeros the result is 3 + 2 + 2 = 7.
    auto plusCourt = [](const std::vector<uint8_t>& o) {
        const int n = static_cast<int>(o.size());
        std::vector<int> cout(n + 1, 0);
        for (int i = n - 1; i >= 0; --i) {
            int meilleur = INT32_MAX;
            for (int k = 1; k <= 128 && i + k <= n; ++k) meilleur = std::min(meilleur, 1 + k + cout[i + k]);
            // Stops at the first byte that differs from o[i], so each k tried is a true run;
            // whatever its length, it costs two bytes.
            for (int k = 2; k <= 129 && i + k <= n && o[i + k - 1] == o[i]; ++k)
                meilleur = std::min(meilleur, 2 + cout[i + k]);
            cout[i] = meilleur;
        }
        return cout[0];
    };
    // A fixed seed, used without a distribution, gives the same rows on every run and standard
    // library.
    std::mt19937 hasard(11);
    for (int essai = 0; essai < 400; ++essai) {
        std::array<uint16_t, 258> v;
        v[0] = static_cast<uint16_t>(hasard());
        for (int i = 1; i < 258; ++i) {
            const unsigned r = hasard() % 100;
            // Three mixes by turns: short runs broken by +1 and -1, long runs of zeros, and steps
            // of 2 with one difference in ten of 500, which needs a three-byte item.
            const int ecart = essai % 3 == 0 ? (r < 60 ? 0 : r < 80 ? 1 : -1)
                              : essai % 3 == 1 ? (r < 85 ? 0 : static_cast<int>(hasard() % 5))
                                               : (r < 30 ? 0 : r < 60 ? 2 : r < 90 ? -2 : 500);
            v[i] = static_cast<uint16_t>(v[i - 1] + ecart);
        }
        const std::vector<uint8_t> ligne = EncoderLigne(v);
        std::vector<uint8_t> octets(65001);
        std::vector<uint16_t> valeurs(258);
        const int L = ligne[0] * 256 + ligne[1];
        const int D = DecompresserLigne(ligne.data() + 2, octets.data(), L);
        ASSERT_EQ(DecoderEcarts(octets.data(), valeurs.data(), D), 258);
        ASSERT_TRUE(std::equal(valeurs.begin(), valeurs.end(), v.begin())) << essai;
        // The search works on the unpacked bytes, so it judges the choice of packets and not the
        // coding of the differences.
        ASSERT_EQ(L, plusCourt(std::vector<uint8_t>(octets.begin(), octets.begin() + D))) << essai;
    }
}

TEST(EncoderDalle, ReliefCompact) {
    // Terrain-like data codes in about one byte a value.
    const Grille g = GrilleRelief(9);
    // The limit is 86533 bytes, header and row lengths included.
    EXPECT_LT(EncoderDalle(GrilleDalle(g.data(), g.size())).size(), size_t(258) * 258 * 13 / 10);
}

TEST(NomDalle, CodeDeColonneEtDeLigne) {
    // Columns count in base 26 from AA, rows from 01: 27 = 1 * 26 + 1 gives BB, and row 2 gives
    // 03.
    EXPECT_EQ(NomDalle("LUX", 27, 2), "LUXBB03.dem");
    EXPECT_EQ(NomDalle("T", 0, 0), "TAA01.dem");
    EXPECT_EQ(NomDalle("T", 25, 9), "TAZ10.dem");
    EXPECT_EQ(NomDalle("", 675, 98), "ZZ99.dem");
    // One step outside each end: column 676 would need a third letter and row 99 a third digit.
    for (auto [c, r] : {std::pair{-1, 0}, std::pair{676, 0}, std::pair{0, -1}, std::pair{0, 99}})
        EXPECT_EQ(TexteErreur([&] { NomDalle("T", c, r); }), "Erreur de vérification d'étendue") << c << "," << r;
}

TEST(EcrireFichier, DossierAbsent) {
    DossierTemporaire dossier;
    // Only the failure is checked, not its wording.
    EXPECT_NE(TexteErreur([&] { EcrireFichier(dossier / "absent/x.dem", {1, 2}); }), "(aucune erreur)");
    EcrireFichier(dossier / "x.dem", {1, 2});
    EXPECT_EQ(Texte(LireFichier(dossier / "x.dem")), std::string("\x01\x02", 2));
}

TEST(EncoderFichierPays, ReluParTPays) {
    DescriptionPays d;
    // The values all differ, so two fields swapped by the writer or the reader would show.
    d.XMin = -1000, d.YMin = 2000, d.XMax = 600000, d.YMax = 2400000, d.Pas = 75;
    d.NomPays = "Pyrénées";
    d.NomProjection = "Lambert II étendu";
    d.Angle1 = "1.5", d.Angle2 = "2.5", d.Angle3 = "3.5", d.Angle4 = "4.5";
    d.Parametre1 = "600000", d.Parametre2 = "2200000";
    d.DemiGrandAxe = "6378249.2", d.Excentricite = "0.08248325676";
    d.PrefixeDalles = "PYR";
    const std::vector<uint8_t> octets = EncoderFichierPays(d);
    const std::string texte = Texte(octets);
    EXPECT_NE(texte.find("Lambert II \xE9tendu\r\n"), std::string::npos);  // Windows-1252, CR LF
    // The first LF must directly follow the first CR.
    EXPECT_EQ(texte.find('\n', 0), texte.find("\r\n", 0) + 1);

    DossierTemporaire dossier;
    TPays pays(dossier.Ecrire("pays.ctp", texte));
    const std::array lu{pays.XMin, pays.YMin, pays.XMax, pays.YMax, pays.Pas};
    const std::array ecrit{d.XMin, d.YMin, d.XMax, d.YMax, d.Pas};
    EXPECT_EQ(lu, ecrit);
    EXPECT_EQ(pays.NomProjection, d.NomProjection);
    const std::array textesLus{pays.Angle1, pays.Angle2, pays.Angle3, pays.Angle4, pays.Parametre1,
                               pays.Parametre2, pays.DemiGrandAxe, pays.Excentricite, pays.PrefixeDalles};
    const std::array textesEcrits{d.Angle1, d.Angle2, d.Angle3, d.Angle4, d.Parametre1,
                                  d.Parametre2, d.DemiGrandAxe, d.Excentricite, d.PrefixeDalles};
    EXPECT_EQ(textesLus, textesEcrits);
    // 601000 / 19200 is 31 whole tiles, and the remainder of 5800 needs one more: 32 columns.
    EXPECT_EQ(pays.NbColonnes, (600000 + 1000) / (75 * 256) + 1);
}
