// Tiles decoded ahead on worker threads: the same values as a tile decoded alone, from several callers at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "donnees_terrain.h"
#include "terrain/nom_dalle.h"
#include "terrain/decodage_parallele.h"
#include "terrain/terrain_model.h"

namespace {
// A country of 9 x 3 tiles (27, more than one 2 MiB section of values), one of them a file that isn't a tile.
struct PaysEssai {
    DossierTemporaire dossier;
    std::string fichier;
    PaysEssai() {
        fichier = EcrirePaysParDalles(dossier / "t.ctp", dossier.Chemin(), DescriptionDalles(100000, 200000, 9, 3, 50),
                                      [](int c, int r) { return GrilleRelief(uint32_t(c * 5 + r)); });
        dossier.Ecrire(NomDalle("T", 4, 1), "pas une dalle");
    }
    std::unique_ptr<TPays> Ouvrir() const {
        auto pays = std::make_unique<TPays>(fichier);
        pays->DossierDalles = dossier.Chemin().string();
        pays->ChercherDalles();
        return pays;
    }
};

std::vector<int32_t> ToutesLesDalles() {
    std::vector<int32_t> indices;
    for (int32_t k = 0; k < 27; ++k) indices.push_back(k);
    indices.push_back(5);  // a repeat
    return indices;
}

// Every tile as TCarre decodes it alone: the one that isn't a tile failed, the others with the same values.
void VerifierDalles(const TPays& pays) {
    for (size_t k = 0; k < 27; ++k) {
        ASSERT_TRUE(pays.DallePresente[k] && pays.DalleChargee[k] && pays.Dalle[k]) << k;
        const TCarre seul(pays.CheminDalle[k]);
        ASSERT_EQ(!seul.Valeurs, !pays.Dalle[k]->Valeurs) << k;
        if (!seul.Valeurs) continue;
        EXPECT_TRUE(std::equal(seul.Valeurs.get(), seul.Valeurs.get() + 256 * 256, pays.Dalle[k]->Valeurs.get())) << k;
    }
}
}  // namespace

// Decodes from two threads at once share the workers one after the other; each country ends as decoded alone,
// whatever the number of threads, and again and again on the workers kept from one decode to the next.
TEST(DecoderDalles, AppelsSimultanesEtRepetes) {
    const PaysEssai essai;
    auto decoder = [&](int fils) {
        for (int tour = 0; tour < 3; ++tour) {
            const std::unique_ptr<TPays> pays = essai.Ouvrir();
            DecoderDalles(*pays, ToutesLesDalles(), fils);
            VerifierDalles(*pays);
        }
    };
    for (int fils : {1, 2, 4, 8}) decoder(fils);
    std::thread autre(decoder, 4);
    decoder(3);
    autre.join();
}

// A tile decoded into the shared block keeps its values after its country is gone, while the same country is
// decoded again (its block is not the one kept for the next decode while a tile holds it); a second decode of
// the same country decodes nothing more.
TEST(DecoderDalles, DalleGardeeApresSonPays) {
    const PaysEssai essai;
    std::unique_ptr<TPays> pays = essai.Ouvrir();
    DecoderDalles(*pays, ToutesLesDalles(), 4);
    const TCarre* premiere = pays->Dalle[0].get();
    DecoderDalles(*pays, ToutesLesDalles(), 4);
    EXPECT_EQ(pays->Dalle[0].get(), premiere);
    std::unique_ptr<TCarre> gardee = std::move(pays->Dalle.Ecrire(26));
    const std::string chemin = pays->CheminDalle[26];
    pays.reset();
    for (int tour = 0; tour < 2; ++tour) {
        const std::unique_ptr<TPays> autre = essai.Ouvrir();
        DecoderDalles(*autre, ToutesLesDalles(), 4);
        VerifierDalles(*autre);
    }
    const TCarre seul(chemin);
    ASSERT_TRUE(gardee && gardee->Valeurs && seul.Valeurs);
    EXPECT_TRUE(std::equal(seul.Valeurs.get(), seul.Valeurs.get() + 256 * 256, gardee->Valeurs.get()));
}
