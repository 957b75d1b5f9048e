// Tile file reading and its two decoders.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <vector>

#include "donnees_terrain.h"
#include "terrain/formatVista.h"

namespace {
using Octets = std::vector<uint8_t>;

// The worked example's row record: 258 values of 1000.
const Octets LigneDeMille = {0x00, 0x07, 0x01, 0x03, 0xE8, 0x80, 0x00, 0x81, 0x00};

// A tile file: 2048 header bytes (filled with the byte given), then the records, row 0 first.
Octets Fichier(const std::vector<Octets>& lignes, uint8_t entete = 0) {
    Octets f(2048, entete);
    for (const Octets& l : lignes) f.insert(f.end(), l.begin(), l.end());
    return f;
}

// A row record whose packets are literal packets over the given delta-coded bytes.
Octets Enregistrement(const Octets& ecarts) {
    Octets paquets;
    for (size_t i = 0; i < ecarts.size(); i += 128) {
        const size_t n = std::min<size_t>(128, ecarts.size() - i);
        paquets.push_back(static_cast<uint8_t>(n - 1));
        paquets.insert(paquets.end(), ecarts.begin() + i, ecarts.begin() + i + n);
    }
    Octets r = {static_cast<uint8_t>(paquets.size() >> 8), static_cast<uint8_t>(paquets.size() & 0xFF)};
    r.insert(r.end(), paquets.begin(), paquets.end());
    return r;
}

// The delta code of a row of 1000 followed by n - 1 zero differences (n values).
Octets EcartsDeMille(size_t n) {
    Octets e = {0x03, 0xE8};
    e.resize(2 + (n - 1), 0x00);
    return e;
}

std::string LireErreur(const std::string& chemin) {
    std::vector<uint16_t> grille(258 * 258);
    return TexteErreur([&] { LireDalle(chemin, std::span<uint16_t, 258 * 258>(grille.data(), grille.size())); });
}
}  // namespace

TEST(LireDalle, ExempleDeLaLigneDeMille) {
    DossierTemporaire dossier;
    const std::string chemin = dossier.Ecrire("TAA01.dem", Texte(Fichier(std::vector<Octets>(258, LigneDeMille))));
    std::vector<uint16_t> grille(258 * 258, 7);
    LireDalle(chemin, std::span<uint16_t, 258 * 258>(grille.data(), grille.size()));
    EXPECT_EQ(grille, std::vector<uint16_t>(258 * 258, 1000));
}

// From memory into the whole grid, and into the 256 x 256 values of a tile, which are the grid's first rows
// and columns, whatever the others hold.
TEST(DecoderDalle, DepuisLaMemoire) {
    Grille attendu = GrilleRelief(8);
    for (int j = 0; j < 258; ++j)
        for (int i = 0; i < 258; ++i)
            if (i >= 256 || j >= 256) attendu[size_t(j) * 258 + i] = static_cast<uint16_t>(i * 7919 + j * 104729);
    const Octets f = EncoderDalle(GrilleDalle(attendu.data(), attendu.size()));
    std::vector<uint16_t> grille(258 * 258);
    DecoderDalle(f, GrilleFichier(grille.data(), grille.size()));
    EXPECT_EQ(grille, attendu);
    std::vector<uint16_t> carre(256 * 256), premieres(256 * 256);
    DecoderDalle(f, ValeursCarre(carre.data(), carre.size()));
    for (int j = 0; j < 256; ++j)
        for (int i = 0; i < 256; ++i) premieres[size_t(j) * 256 + i] = attendu[size_t(j) * 258 + i];
    EXPECT_EQ(carre, premieres);
}

TEST(LireDalle, EnteteEtOctetsFinauxQuelconques) {
    DossierTemporaire dossier;
    const Grille attendu = GrilleRelief(3);
    Octets f = EncoderDalle(GrilleDalle(attendu.data(), attendu.size()));
    for (size_t i = 0; i < 2048; ++i) f[i] = static_cast<uint8_t>(i * 37 + 5);
    f.insert(f.end(), {0xFF, 0x80, 0x00, 0x12});
    const std::string chemin = dossier.Ecrire("x.dem", Texte(f));
    std::vector<uint16_t> grille(258 * 258);
    LireDalle(chemin, std::span<uint16_t, 258 * 258>(grille.data(), grille.size()));
    EXPECT_EQ(grille, attendu);
}

TEST(LireDalle, FichierEnormeLuJusquAuDernierEnregistrementPossible) {
    // Files of 3 GiB, sparse so that they take no disk space: only the bytes that 258 records can use are
    // read, so a good tile with a huge tail still loads and a huge file of zeros fails as a short one does.
    DossierTemporaire dossier;
    const Grille attendu = GrilleRelief(5);
    const std::string bonne =
        dossier.Ecrire("TAA01.dem", Texte(EncoderDalle(GrilleDalle(attendu.data(), attendu.size()))));
    const std::string zeros = dossier.Ecrire("TAB01.dem", "");
    const std::string courte = dossier.Ecrire("TAC01.dem", std::string(2048 + 2 * 258, '\0'));
    for (const std::string& chemin : {bonne, zeros}) std::filesystem::resize_file(chemin, uint64_t{3} << 30);
    std::vector<uint16_t> grille(258 * 258);
    LireDalle(bonne, std::span<uint16_t, 258 * 258>(grille.data(), grille.size()));
    EXPECT_EQ(grille, attendu);
    EXPECT_NE(LireErreur(courte), "(aucune erreur)");
    EXPECT_EQ(LireErreur(zeros), LireErreur(courte));
}

TEST(LireDalle, FichierAbsent) {
    DossierTemporaire dossier;
    EXPECT_EQ(LireErreur(dossier / "absent.dem"), "Fichier introuvable");
}

TEST(DecoderEcarts, ExemplesDeDifferencesEtDeValeurs) {
    struct Cas {
        Octets octets;
        std::vector<uint16_t> valeurs;
    };
    const Cas cas[] = {
        {{0x01, 0x2C, 0x05, 0xFB, 0x80, 0x02, 0x58, 0x7F}, {300, 305, 300, 600, 727}},
        {{0x00, 0x02, 0xFD}, {2, 65535}},                 // below 0 wraps
        {{0xFF, 0xFE, 0x05}, {65534, 3}},                 // above 65535 wraps
        {{0x00, 0x00, 0x81, 0x7F}, {0, 65409, 0}},        // -127 and +127
        {{0x12, 0x34}, {0x1234}},
    };
    for (const Cas& c : cas) {
        std::vector<uint16_t> valeurs(258, 0);
        const int n = DecoderEcarts(c.octets.data(), valeurs.data(), static_cast<int>(c.octets.size()));
        ASSERT_EQ(n, static_cast<int>(c.valeurs.size()));
        EXPECT_EQ(std::vector<uint16_t>(valeurs.begin(), valeurs.begin() + n), c.valeurs);
    }
}

TEST(DecompresserLigne, OctetsDeControle) {
    struct Cas {
        Octets paquets;
        Octets attendu;
    };
    Octets cent28(128);
    for (size_t i = 0; i < cent28.size(); ++i) cent28[i] = static_cast<uint8_t>(i);
    Octets literal128 = {0x7F};
    literal128.insert(literal128.end(), cent28.begin(), cent28.end());
    const Cas cas[] = {
        {{0x80, 0x2A}, Octets(129, 0x2A)},
        {{0xFF, 0x2A}, Octets(2, 0x2A)},
        {{0x00, 0x99}, {0x99}},
        {literal128, cent28},
        {{0x01, 0x03, 0xE8, 0x80, 0x00, 0x81, 0x00}, EcartsDeMille(258)},
    };
    for (const Cas& c : cas) {
        Octets sortie(65001);
        const int n = DecompresserLigne(c.paquets.data(), sortie.data(), static_cast<int>(c.paquets.size()));
        ASSERT_EQ(n, static_cast<int>(c.attendu.size()));
        EXPECT_EQ(Octets(sortie.begin(), sortie.begin() + n), c.attendu);
    }
}

// Each way a row can be damaged fails the read with the same assertion. Buffers are sized exactly, so
// that a read or write past them shows under the address sanitizer.
TEST(DecompresserLigne, PaquetsEndommages) {
    Octets trop(1008);  // 504 repetitions of 129 bytes: 65016 bytes
    for (size_t i = 0; i < trop.size(); i += 2) trop[i] = 0x80;
    Octets juste(1008);  // 503 repetitions of 129 and one literal of 114: exactly 65001 bytes
    for (size_t i = 0; i < 1006; i += 2) juste[i] = 0x80;
    juste.resize(1006);
    juste.push_back(113);
    juste.resize(juste.size() + 114, 0x11);
    const std::vector<Octets> endommages = {
        {},                  // L = 0
        {0x80},              // a repetition without its byte
        {0x05, 1, 2, 3},     // a literal announcing 6 bytes
        {0x00, 0x01, 0x02},  // a control byte without its literal
        trop,
    };
    for (const Octets& paquets : endommages) {
        std::vector<uint8_t> entree(paquets), sortie(65001);
        EXPECT_EQ(TexteErreur([&] {
                      DecompresserLigne(entree.data(), sortie.data(), static_cast<int>(entree.size()));
                  }),
                  TexteLigneEndommagee)
            << "paquets de " << paquets.size() << " octets";
    }
    Octets sortie(65001);
    EXPECT_EQ(DecompresserLigne(juste.data(), sortie.data(), static_cast<int>(juste.size())), 65001);
}

TEST(DecoderEcarts, EcartsEndommages) {
    Octets valeur80Courte = EcartsDeMille(256);
    valeur80Courte.insert(valeur80Courte.end(), {0x80, 0x01});
    const std::vector<Octets> endommages = {
        {0x03},                // D = 1
        {0x03, 0xE8, 0x80},    // 0x80 without its two bytes
        {0x03, 0xE8, 0x80, 0x01},
        valeur80Courte,
        EcartsDeMille(259),    // a 259th value
    };
    for (const Octets& octets : endommages) {
        std::vector<uint8_t> entree(octets);
        std::vector<uint16_t> valeurs(258);
        EXPECT_EQ(TexteErreur([&] {
                      DecoderEcarts(entree.data(), valeurs.data(), static_cast<int>(entree.size()));
                  }),
                  TexteLigneEndommagee)
            << "D = " << octets.size();
    }
    std::vector<uint16_t> valeurs(258);
    Octets vide;
    EXPECT_EQ(TexteErreur([&] { DecoderEcarts(vide.data(), valeurs.data(), 0); }), TexteLigneEndommagee);
}

TEST(LireDalle, LignesEndommagees) {
    const Octets valide = Fichier(std::vector<Octets>(258, LigneDeMille));
    // L = 65002 with as many bytes stored, so that only L itself is wrong.
    Octets longue = {0xFD, 0xEA};
    longue.resize(2 + 65002, 0x00);
    Octets ecarts80 = EcartsDeMille(257);
    ecarts80.push_back(0x80);
    ecarts80.push_back(0x01);  // the value's second byte lies at D
    struct Cas {
        const char* nom;
        Octets fichier;
    };
    auto avecLigne = [&](int j, const Octets& ligne) {
        std::vector<Octets> lignes(258, LigneDeMille);
        lignes[j] = ligne;
        return Fichier(lignes);
    };
    const std::vector<Cas> cas = {
        {"vide", {}},
        {"entete seul", Octets(2048, 0)},
        {"entete incomplet", Octets(2000, 0)},
        {"coupe dans la derniere ligne", Octets(valide.begin(), valide.end() - 1)},
        {"coupe dans la longueur", Octets(valide.begin(), valide.end() - 8)},
        {"257 enregistrements", Octets(valide.begin(), valide.end() - 9)},
        {"L superieur a 65001", avecLigne(5, longue)},
        {"L nul", avecLigne(0, {0x00, 0x00})},
        {"paquet au-dela de L", avecLigne(100, {0x00, 0x01, 0x80})},
        {"litteraux au-dela de L", avecLigne(100, {0x00, 0x03, 0x05, 0x03, 0xE8})},
        {"D inferieur a 2", avecLigne(7, Enregistrement({0x03}))},
        {"valeur 0x80 au-dela de D", avecLigne(200, Enregistrement(ecarts80))},
        {"257 valeurs", avecLigne(257, Enregistrement(EcartsDeMille(257)))},
        {"259 valeurs", avecLigne(256, Enregistrement(EcartsDeMille(259)))},
    };
    DossierTemporaire dossier;
    for (const Cas& c : cas) {
        const std::string chemin = dossier.Ecrire("endommage.dem", Texte(c.fichier));
        EXPECT_EQ(LireErreur(chemin), TexteLigneEndommagee) << c.nom;
        // From memory, in a buffer of exactly the file's size, into either destination: a tile checks the
        // rows and values it drops as well.
        std::vector<uint16_t> grille(258 * 258), carre(256 * 256);
        EXPECT_EQ(TexteErreur([&] { DecoderDalle(c.fichier, GrilleFichier(grille.data(), grille.size())); }),
                  TexteLigneEndommagee)
            << c.nom;
        EXPECT_EQ(TexteErreur([&] { DecoderDalle(c.fichier, ValeursCarre(carre.data(), carre.size())); }),
                  TexteLigneEndommagee)
            << c.nom << ", 256 x 256";
    }
}

// Every position of a 0x80 item, with one-byte differences of both signs around it, decodes to the
// values that adding the differences one by one gives.
TEST(DecoderEcarts, ValeurAChaquePosition) {
    for (int t = 1; t < 258; ++t) {
        Octets octets = {0xFF, 0xF0};
        std::vector<uint16_t> attendu = {0xFFF0};
        for (int i = 1; i < 258; ++i) {
            if (i == t || i == t + 17) {
                const uint16_t v = static_cast<uint16_t>(40000 + i);
                octets.insert(octets.end(), {0x80, static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v & 0xFF)});
                attendu.push_back(v);
            } else {
                const int d = (i * 37) % 255 - 127;  // -127 to +127
                octets.push_back(static_cast<uint8_t>(d));
                attendu.push_back(static_cast<uint16_t>(attendu.back() + d));
            }
        }
        std::vector<uint16_t> valeurs(258);
        ASSERT_EQ(DecoderEcarts(octets.data(), valeurs.data(), static_cast<int>(octets.size())), 258) << t;
        ASSERT_EQ(valeurs, attendu) << t;
    }
}

namespace {
// The format's rules one byte at a time, without any of the decoder's shortcuts: the 258 x 258 grid, or
// nothing for a damaged tile.
std::optional<std::vector<uint16_t>> DecoderPasAPas(const Octets& d) {
    std::vector<uint16_t> grille;
    size_t position = 2048;
    for (int j = 0; j < 258; ++j) {
        if (d.size() < position + 2) return std::nullopt;
        const size_t L = size_t{d[position]} << 8 | d[position + 1];
        position += 2;
        if (L == 0 || L > 65001 || d.size() - position < L) return std::nullopt;
        Octets octets;
        for (size_t p = 0; p < L;) {
            const unsigned c = d[position + p];
            const size_t entree = c >= 0x80 ? 2 : c + 2;
            if (p + entree > L) return std::nullopt;
            if (c >= 0x80)
                octets.insert(octets.end(), 257 - c, d[position + p + 1]);
            else
                octets.insert(octets.end(), d.begin() + position + p + 1, d.begin() + position + p + entree);
            p += entree;
            if (octets.size() > 65001) return std::nullopt;
        }
        position += L;
        if (octets.size() < 2) return std::nullopt;
        uint16_t v = static_cast<uint16_t>(octets[0] << 8 | octets[1]);
        std::vector<uint16_t> ligne = {v};
        for (size_t q = 2; q < octets.size();) {
            if (ligne.size() == 258) return std::nullopt;
            if (octets[q] == 0x80) {
                if (q + 3 > octets.size()) return std::nullopt;
                v = static_cast<uint16_t>(octets[q + 1] << 8 | octets[q + 2]);
                q += 3;
            } else {
                v = static_cast<uint16_t>(v + static_cast<int8_t>(octets[q++]));
            }
            ligne.push_back(v);
        }
        if (ligne.size() != 258) return std::nullopt;
        grille.insert(grille.end(), ligne.begin(), ligne.end());
    }
    return grille;
}

// A tile file whose rows mix every packet size: literals of 1 to 128 bytes and repetitions of 2 to 129,
// differences of both signs, 0x80 items, and rows of very different lengths.
Octets DalleMelangee(std::mt19937& hasard) {
    auto tirage = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(hasard); };
    std::vector<Octets> lignes;
    for (int j = 0; j < 258; ++j) {
        Octets ecarts = {static_cast<uint8_t>(tirage(0, 255)), static_cast<uint8_t>(tirage(0, 255))};
        const int style = tirage(0, 3);
        for (int n = 1; n < 258;) {
            const int sorte = tirage(0, 9);
            if (sorte == 0) {
                ecarts.insert(ecarts.end(), {0x80, static_cast<uint8_t>(tirage(0, 255)), static_cast<uint8_t>(tirage(0, 255))});
                ++n;
            } else if (sorte <= style * 3) {
                // A stretch of equal differences, which the packets below make a repetition.
                const int k = std::min(tirage(2, 140), 258 - n);
                ecarts.insert(ecarts.end(), k, static_cast<uint8_t>(tirage(-3, 3)));
                n += k;
            } else {
                uint8_t e;
                do e = static_cast<uint8_t>(tirage(-127, 127)); while (e == 0x80);
                ecarts.push_back(e);
                ++n;
            }
        }
        Octets paquets;
        for (size_t i = 0; i < ecarts.size();) {
            size_t r = 1;
            while (i + r < ecarts.size() && r < 129 && ecarts[i + r] == ecarts[i]) ++r;
            if (r >= 2) {
                paquets.insert(paquets.end(), {static_cast<uint8_t>(257 - r), ecarts[i]});
                i += r;
            } else {
                const size_t n = std::min<size_t>(tirage(1, 128), ecarts.size() - i);
                paquets.push_back(static_cast<uint8_t>(n - 1));
                paquets.insert(paquets.end(), ecarts.begin() + i, ecarts.begin() + i + n);
                i += n;
            }
        }
        Octets r = {static_cast<uint8_t>(paquets.size() >> 8), static_cast<uint8_t>(paquets.size() & 0xFF)};
        r.insert(r.end(), paquets.begin(), paquets.end());
        lignes.push_back(r);
    }
    return Fichier(lignes, 0x55);
}
}  // namespace

// Every instruction set the processor has, forced in turn, gives the values of the format's rules on tiles
// of every kind of packet, and the same assertion for the same damaged tiles: bytes changed anywhere, files
// cut anywhere, each decoded from a buffer of exactly its size.
TEST(DecoderDalle, ChaqueJeuDInstructionsCommeLesRegles) {
    // The set in use is put back however the test ends.
    struct Retour {
        JeuInstructions jeu = JeuEnCours();
        ~Retour() { ChoisirJeu(jeu); }
    } retour;
    std::mt19937 hasard(27);
    std::vector<Octets> fichiers;
    for (int k = 0; k < 6; ++k) {
        const Octets f = DalleMelangee(hasard);
        fichiers.push_back(f);
        for (int m = 0; m < 40; ++m) {
            Octets abime = f;
            const size_t n = std::uniform_int_distribution<size_t>(1, 3)(hasard);
            for (size_t i = 0; i < n; ++i)
                abime[std::uniform_int_distribution<size_t>(2048, f.size() - 1)(hasard)] =
                    static_cast<uint8_t>(hasard());
            fichiers.push_back(abime);
            fichiers.push_back(Octets(f.begin(), f.begin() + std::uniform_int_distribution<size_t>(0, f.size() - 1)(hasard)));
        }
    }
    size_t valides = 0;
    for (JeuInstructions jeu : JeuxDisponibles()) {
        ASSERT_TRUE(ChoisirJeu(jeu));
        for (size_t i = 0; i < fichiers.size(); ++i) {
            const std::optional<std::vector<uint16_t>> attendu = DecoderPasAPas(fichiers[i]);
            valides += attendu.has_value();
            std::vector<uint16_t> grille(258 * 258), carre(256 * 256);
            const std::string erreur = TexteErreur([&] { DecoderDalle(fichiers[i], GrilleFichier(grille.data(), grille.size())); });
            const std::string erreurCarre = TexteErreur([&] { DecoderDalle(fichiers[i], ValeursCarre(carre.data(), carre.size())); });
            if (!attendu) {
                EXPECT_EQ(erreur, TexteLigneEndommagee) << NomJeu(jeu) << ", fichier " << i;
                EXPECT_EQ(erreurCarre, TexteLigneEndommagee) << NomJeu(jeu) << ", fichier " << i;
                continue;
            }
            ASSERT_EQ(erreur, "(aucune erreur)") << NomJeu(jeu) << ", fichier " << i;
            ASSERT_EQ(erreurCarre, "(aucune erreur)") << NomJeu(jeu) << ", fichier " << i;
            ASSERT_EQ(grille, *attendu) << NomJeu(jeu) << ", fichier " << i;
            for (int j = 0; j < 256; ++j)
                ASSERT_TRUE(std::equal(carre.begin() + j * 256, carre.begin() + j * 256 + 256, attendu->begin() + j * 258))
                    << NomJeu(jeu) << ", fichier " << i << ", ligne " << j;
        }
    }
    // The fixture holds both kinds of tiles for each set.
    EXPECT_GE(valides, 6 * JeuxDisponibles().size());
    EXPECT_LT(valides, fichiers.size() * JeuxDisponibles().size());
}

// The environment variable chooses the set when the processor has it; otherwise AVX2 when there, or SSE2.
TEST(JeuInstructions, VariableDEnvironnement) {
    const std::vector<JeuInstructions> jeux = JeuxDisponibles();
    ASSERT_FALSE(jeux.empty());
    EXPECT_EQ(jeux.front(), JeuInstructions::SSE2);
    const char* nom = std::getenv("CALCULATRICE_JEU_INSTRUCTIONS");
    JeuInstructions attendu = JeuInstructions::SSE2;
    for (JeuInstructions jeu : jeux)
        if (jeu == JeuInstructions::AVX2) attendu = jeu;
    for (JeuInstructions jeu : jeux)
        if (nom && std::string(nom) == NomJeu(jeu)) attendu = jeu;
    EXPECT_EQ(NomJeu(JeuEnCours()), std::string(NomJeu(attendu)));
}
