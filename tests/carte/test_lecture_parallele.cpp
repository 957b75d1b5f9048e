// The overview's tiles decoded on worker threads: the same overview as the one-thread build, sample for
// sample, and a reading stopped in the middle that leaves no thread behind.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "pays_carte.h"
#include "carte/apercu.h"
#include "carte/lecture_parallele.h"

namespace {
using Horloge = TLectureParallele::Horloge;

// Each tile its own relief, so that a tile put in another's place shows.
uint16_t ReliefVarie(int i, int j) { return static_cast<uint16_t>(200 + (i * 7 + j * 13) % 1000 + 37 * (i / 256) + 101 * (j / 256)); }

// Six columns, five rows: 17 tiles with a good file, 4 damaged, 9 without a file, scattered.
std::unique_ptr<Pays> PaysMelange() {
    std::vector<std::pair<int, int>> avec, abimees;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c) {
            const int n = (c * 5 + r * 3) % 7;
            if (n == 2) abimees.push_back({c, r});
            else if (n != 5 && n != 6) avec.push_back({c, r});
        }
    return std::make_unique<Pays>(6, 5, avec, abimees, ReliefVarie);
}

void AttendreEgaux(const TApercu& attendu, const TApercu& apercu) {
    ASSERT_EQ(apercu.Largeur(), attendu.Largeur());
    ASSERT_EQ(apercu.Hauteur(), attendu.Hauteur());
    EXPECT_EQ(apercu.DallesTraitees(), attendu.DallesTraitees());
    EXPECT_EQ(apercu.Termine(), attendu.Termine());
    EXPECT_EQ(apercu.DallesEchouees(), attendu.DallesEchouees());
    EXPECT_EQ(apercu.AltitudeMin(), attendu.AltitudeMin());
    EXPECT_EQ(apercu.AltitudeMax(), attendu.AltitudeMax());
    const TGeometriePays& g = attendu.Geometrie();
    for (int r = 0; r < g.NbLignes; ++r)
        for (int c = 0; c < g.NbColonnes; ++c) {
            EXPECT_EQ(apercu.Etat(c, r), attendu.Etat(c, r)) << c << "," << r;
            EXPECT_EQ(apercu.Echec(c, r), attendu.Echec(c, r)) << c << "," << r;
        }
    const std::vector<uint16_t>&a = attendu.Altitudes(), &b = apercu.Altitudes();
    for (size_t p = 0; p < a.size(); ++p) ASSERT_EQ(b[p], a[p]) << "pixel " << p;
}

#ifdef __linux__
// The threads of this process, once those just joined are gone from the kernel's list (a joined thread's
// entry may linger a moment after the join; a thread still running stays).
int FilsDuProcessus(int attendus) {
    int n = 0;
    for (int essai = 0; essai < 200; ++essai) {
        n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
        if (n <= attendus) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return n;
}
#endif
}  // namespace

TEST(LectureParallele, LeMemeApercuQuUnSeulFil) {
    const auto fixture = PaysMelange();
    const TPays& pays = *fixture->pays;
    // Every grid point sampled, and one point in three; 1 to 8 threads; slices that end at once (one tile
    // each) and one slice for everything.
    for (const int64_t pixels : {int64_t{1} << 22, int64_t{100000}}) {
        TApercu seul(pays, pixels);
        while (seul.Etape()) {
        }
        ASSERT_EQ(seul.DallesEchouees(), 4);
        for (const int fils : {1, 2, 3, 8})
            for (const bool uneParTranche : {true, false}) {
                SCOPED_TRACE(testing::Message() << pixels << " pixels, " << fils << " fils, " << uneParTranche);
                TApercu apercu(pays, pixels);
                TLectureParallele lecture(apercu, fils);
                EXPECT_EQ(lecture.Fils(), fils);
                int tranches = 0;
                const auto echeance = [&] { return uneParTranche ? Horloge::now() : Horloge::time_point::max(); };
                while (lecture.Integrer(echeance())) {
                    ++tranches;
                    if (uneParTranche) {
                        ASSERT_EQ(apercu.DallesTraitees(), tranches);
                    }
                }
                AttendreEgaux(seul, apercu);
            }
    }
}

TEST(LectureParallele, SondesPendantLaLecture) {
    // The altitude under the mouse read from the tile files while the workers read them: a damaged tile and
    // a good one probed before the overview reaches them end as in the one-thread build.
    const auto fixture = PaysMelange();
    TApercu seul(*fixture->pays), apercu(*fixture->pays);
    const std::pair<double, double> sondes[] = {{5 * 256 + 10, 4 * 256 + 10}, {2 * 256 + 3, 1 * 256 + 9}, {10, 10}};
    for (const auto& [GX, GY] : sondes) seul.Sonder(GX, GY);
    while (seul.Etape()) {
    }
    TLectureParallele lecture(apercu, 4);
    lecture.Integrer(Horloge::now());
    for (const auto& [GX, GY] : sondes) apercu.Sonder(GX, GY);
    while (lecture.Integrer(Horloge::now() + std::chrono::milliseconds(1))) apercu.Sonder(sondes[0].first, sondes[0].second);
    AttendreEgaux(seul, apercu);
}

TEST(LectureParallele, ArreteeAuMilieu) {
    const auto fixture = PaysMelange();
#ifdef __linux__
    const int fils = FilsDuProcessus(1 << 20);
#endif
    TApercu apercu(*fixture->pays);
    const std::vector<int> ordre(apercu.Restantes().begin(), apercu.Restantes().end());
    ASSERT_GT(ordre.size(), 10u);
    {
        TLectureParallele lecture(apercu, 4);
        ASSERT_EQ(lecture.Fils(), 4);
        lecture.Integrer(Horloge::now());
        lecture.Integrer(Horloge::now());
        ASSERT_EQ(apercu.DallesTraitees(), 2);
        lecture.Arreter();
        EXPECT_EQ(lecture.FilsEnCours(), 0);
#ifdef __linux__
        EXPECT_EQ(FilsDuProcessus(fils), fils);
#endif
        // Nothing more once stopped: the tiles decoded ahead are dropped, not put into the overview.
        EXPECT_FALSE(lecture.Integrer(Horloge::time_point::max()));
        EXPECT_EQ(apercu.DallesTraitees(), 2);
    }
    // The first tiles in the order of reading are in, the others still to read.
    const int colonnes = apercu.Geometrie().NbColonnes;
    for (size_t n = 0; n < ordre.size(); ++n) {
        const EtatDalle etat = apercu.Etat(ordre[n] % colonnes, ordre[n] / colonnes);
        if (n < 2)
            EXPECT_NE(etat, EtatDalle::EnAttente) << n;
        else
            EXPECT_EQ(etat, EtatDalle::EnAttente) << n;
    }
    // The tiles the workers had decoded ahead left no pixel: 0 wherever no tile is read.
    for (int v = 0; v < apercu.Hauteur(); ++v)
        for (int u = 0; u < apercu.Largeur(); ++u)
            if (!apercu.Valide(u, v)) {
                ASSERT_EQ(apercu.Altitudes()[size_t(v) * apercu.Largeur() + u], 0) << u << "," << v;
            }
    // The rest read afterwards on one thread: the same overview as if never stopped.
    while (apercu.Etape()) {
    }
    TApercu seul(*fixture->pays);
    while (seul.Etape()) {
    }
    AttendreEgaux(seul, apercu);

    // Dropped in the middle without a word, and before any tile: the destructor stops and joins.
    for (const int integrees : {0, 5}) {
        TApercu autre(*fixture->pays);
        {
            std::optional<TLectureParallele> lecture(std::in_place, autre, 8);
            for (int n = 0; n < integrees; ++n) lecture->Integrer(Horloge::now());
        }
#ifdef __linux__
        EXPECT_EQ(FilsDuProcessus(fils), fils);
#endif
        EXPECT_EQ(autre.DallesTraitees(), integrees);
    }
}

TEST(LectureParallele, SansDalleARien) {
    // No tile with a file, or every tile gone through already: no thread, nothing to do.
    Pays vide(2, 2, {});
    TApercu apercu(*vide.pays);
    TLectureParallele lecture(apercu, 4);
    EXPECT_EQ(lecture.Fils(), 0);
    EXPECT_FALSE(lecture.Integrer(Horloge::time_point::max()));
    EXPECT_TRUE(apercu.Termine());
}
