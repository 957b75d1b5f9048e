// Speed of the terrain model: tile decoding, altitude lookups and the tile scan.
//
//   bench_terrain [Google Benchmark options]
//   bench_terrain --creer-arbre DIR   writes the scan's tree of 2000 tile files into DIR and stops,
//                                     so that another tool can be timed on the same tree.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dossier_temporaire.h"
#include "pays_essai.h"
#include "platform/fichiers.h"
#include "terrain/formatVista.h"
#include "terrain/terrain_model.h"
#include "dalle/ecriture_dalle.h"

namespace fs = std::filesystem;

namespace {
// 258 * 258 * 2 = 133128 bytes. The throughput figures count this decoded output, whatever the
// compressed file's size, so the three decoding benchmarks can be compared.
constexpr int64_t OctetsDecodes = 258 * 258 * 2;  // the values of one tile, as 16-bit numbers

void Ecrire(const fs::path& chemin, const std::vector<uint8_t>& octets) {
    fs::create_directories(chemin.parent_path());
    EcrireFichier(chemin.string(), octets);
}

std::vector<uint8_t> FichierRelief(uint32_t graine) {
    const Grille g = GrilleRelief(graine);
    return EncoderDalle(GrilleDalle(g.data(), g.size()));
}

void DecodageMemoire(benchmark::State& etat) {
    const std::vector<uint8_t> fichier = FichierRelief(1);
    std::vector<uint8_t> octets(TailleTamponLigne);
    std::vector<uint16_t> grille(258 * 258);
    for (auto _ : etat) {
        // The rows follow the header one after another, each with its own length in front, so a
        // row can only be found by walking through those before it.
        size_t p = TailleEnteteDalle;
        for (int j = 0; j < 258; ++j) {
            // The length is two bytes, high byte first: 0x01 0x2C gives L = 300, and p then moves
            // on by 302 to the next row's length.
            const int L = fichier[p] << 8 | fichier[p + 1];
            // D, the result of the decompression, sets how much of the buffer the next step turns
            // into the 258 values of row j; the buffer is reused for every row.
            const int D = DecompresserLigne(fichier.data() + p + 2, octets.data(), L);
            p += 2 + size_t(L);
            benchmark::DoNotOptimize(DecoderEcarts(octets.data(), grille.data() + j * 258, D));
        }
        // Makes the compiler treat the grid as read, so that the writes to it are not dropped.
        benchmark::ClobberMemory();
    }
    etat.SetBytesProcessed(etat.iterations() * OctetsDecodes);
    etat.counters["octets_fichier"] = static_cast<double>(fichier.size());
}
BENCHMARK(DecodageMemoire);

void LectureFichier(benchmark::State& etat) {
    DossierTemporaire dossier;
    const std::string chemin = (dossier.Chemin() / "TAA01.dem").string();
    Ecrire(chemin, FichierRelief(1));
    std::vector<uint16_t> grille(258 * 258);
    for (auto _ : etat) {
        LireDalle(chemin, std::span<uint16_t, 258 * 258>(grille.data(), grille.size()));
        benchmark::ClobberMemory();
    }
    etat.SetBytesProcessed(etat.iterations() * OctetsDecodes);
}
BENCHMARK(LectureFichier);

void CreationCarre(benchmark::State& etat) {
    DossierTemporaire dossier;
    const std::string chemin = (dossier.Chemin() / "TAA01.dem").string();
    Ecrire(chemin, FichierRelief(1));
    for (auto _ : etat) {
        // The object is built and destroyed within each pass, so its allocation and release are
        // timed along with the reading.
        TCarre carre(chemin);
        benchmark::DoNotOptimize(carre.Valeurs.get());
    }
    etat.SetBytesProcessed(etat.iterations() * OctetsDecodes);
}
BENCHMARK(CreationCarre);

// A country of n x n tiles of Pas 1, every tile decoded before the timing.
struct PaysCharge {
    // Declared before pays and therefore destroyed after it: the folder outlives the country that
    // reads from it.
    DossierTemporaire dossier;
    std::unique_ptr<TPays> pays;
    explicit PaysCharge(int n) {
        DescriptionPays d;
        d.XMax = n * 256 - 1, d.YMax = n * 256 - 1, d.Pas = 1;
        // Each tile gets a seed of its own: with n = 4, column 2 and row 3 give 11, within 0 to
        // 15.
        EcrirePaysParDalles(dossier.Chemin() / "pays.ctp", dossier.Chemin() / "dalles", d,
                            [n](int c, int r) { return GrilleRelief(uint32_t(c * n + r)); });
        pays = std::make_unique<TPays>((dossier.Chemin() / "pays.ctp").string());
        pays->DossierDalles = (dossier.Chemin() / "dalles").string();
        pays->ChercherDalles();
        // One lookup inside each tile, such as (769, 513) for column 3 and row 2, so that the
        // timed loop does not pay for the decoding.
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r) pays->Altitude(1, c * 256 + 1, r * 256 + 1);
    }
};

// The fixed seed gives the same points on every run. Their number must stay 4096, since Recherche
// wraps its index with a mask of 4095.
std::vector<std::pair<double, double>> PointsAuHasard(int n) {
    std::mt19937 hasard(42);
    std::uniform_real_distribution<double> u(0.0, n * 256 - 1);
    std::vector<std::pair<double, double>> points(4096);
    for (auto& p : points) p = {u(hasard), u(hasard)};
    return points;
}

// Random points over n x n decoded tiles: one tile (128 KiB) stays in the processor's caches,
// 16 tiles (2 MiB) much less so.
void Recherche(benchmark::State& etat, int32_t mode) {
    const int n = static_cast<int>(etat.range(0));
    // Google Benchmark may call this function several times to settle the iteration count; the
    // country is then built anew, outside the timed loop.
    PaysCharge f(n);
    const auto points = PointsAuHasard(n);
    size_t k = 0;
    for (auto _ : etat) {
        const auto& [gx, gy] = points[k++ & 4095];
        benchmark::DoNotOptimize(f.pays->Altitude(mode, gx, gy));
    }
    etat.SetItemsProcessed(etat.iterations());
}
BENCHMARK_CAPTURE(Recherche, PlusProche, 1)->Arg(1)->Arg(4);
BENCHMARK_CAPTURE(Recherche, Bilineaire, 2)->Arg(1)->Arg(4);

// 2000 tile files (a country of 50 x 40 tiles) in 10 folders of 10 sub-folders of 20 files each.
void CreerArbre(const fs::path& racine) {
    // k runs on through all three loops, from 0 to 1999, so no tile name comes twice: k = 1234 is
    // column 34, row 24, in zone6/bloc1.
    int k = 0;
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b)
            for (int n = 0; n < 20; ++n, ++k) {
                const fs::path p = racine / ("zone" + std::to_string(a)) / ("bloc" + std::to_string(b)) /
                                   NomDalle("T", k % 50, k / 50);
                fs::create_directories(p.parent_path());
                // One zero byte is enough for a scan, but such a file holds no tile that could be
                // decoded.
                std::ofstream(p, std::ios::binary).put('\0');
            }
}

void Parcours(benchmark::State& etat) {
    DossierTemporaire dossier;
    CreerArbre(dossier.Chemin() / "dalles");
    DescriptionPays d;
    d.XMax = 50 * 256 - 1, d.YMax = 40 * 256 - 1, d.Pas = 1;
    Ecrire(dossier.Chemin() / "pays.ctp", EncoderFichierPays(d));
    TPays pays((dossier.Chemin() / "pays.ctp").string());
    pays.DossierDalles = (dossier.Chemin() / "dalles").string();
    for (auto _ : etat) pays.ChercherDalles();
    int trouvees = 0;
    // Counted after the timing, from what the last scan left, to show how many tiles it found.
    for (bool present : pays.DallePresente) trouvees += present;
    etat.counters["dalles"] = trouvees;
}
BENCHMARK(Parcours)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    // Handled before the library sees the arguments, as it would report this option as
    // unrecognized; without exactly one folder after it, that is what happens and the program
    // returns 1.
    if (argc == 3 && std::strcmp(argv[1], "--creer-arbre") == 0) {
        CreerArbre(argv[2]);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
