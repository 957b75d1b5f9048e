// A cave list of 1000 points typed in WGS 84 decimal degrees, converted into the model's own system
// (Lambert II étendu described by its definition string), one call per point as the program does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "coordinates/kartoza_api.h"
#include "dossier_temporaire.h"

namespace {

const char* const DefinitionLambert2Etendu =
    "!DEM=Lambert II \xE9tendu,4,NTF,-1,6378249.2,6356515.00,46.8d,45.898918889d,47.696014444d,2.337229167d,"
    "600000,2200000";

void BM_Conversion1000Points(benchmark::State& etat) {
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 1000; ++i) points.emplace_back(43.0 + 0.004 * i, -1.0 + 0.006 * i);
    int echecs = 0;
    for (auto _ : etat) {
        for (const auto& [latitude, longitude] : points) {
            double entree[2] = {latitude, longitude};
            double sortie[3];
            echecs += Conversion(entree, "10-WGS84", 2, 1, sortie, DefinitionLambert2Etendu, 5, 0, 2) != 0;
            benchmark::DoNotOptimize(sortie);
        }
    }
    if (echecs != 0) etat.SkipWithError("conversion en échec");
    etat.SetItemsProcessed(etat.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_Conversion1000Points)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The system list written by the library lives in a folder of the benchmark's own.
    const DossierTemporaire temporaire("bench_conversion");
    const std::string dossier = temporaire.Chemin().string();
    setenv("XDG_CONFIG_HOME", dossier.c_str(), 1);
    std::string liste = std::string(KARTOZA_LISTE);
    bool charge = InitRegistre("kartoza", liste.c_str()) == 0 && ChargeRegistre("kartoza") == 0;
    if (charge) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } else {
        std::fprintf(stderr, "InitRegistre/ChargeRegistre en échec\n");
    }
    return charge ? 0 : 1;
}
