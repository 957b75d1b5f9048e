// Speed and memory of the map: the overview of the demo country and of a synthetic country of 2000 tiles,
// on one thread and with its tiles decoded on 1, 2, 4 and 8 worker threads, the heap while it is built, and
// the repaints of hovering and panning, offscreen. It prints the cores the process may use first.
//
//   bench_carte [--demo FOLDER] [Google Benchmark options]
//   FOLDER holds LUX.ctp and its tiles (scripts/creer_demo.sh makes them; build/demo by default).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <cstdlib>
#include <new>

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dossier_temporaire.h"
#include "interaction_test.h"
#include "pays_essai.h"
#include "carte/apercu.h"
#include "carte/lecture_parallele.h"
#include "carte/vue_carte.h"
#include "platform/processeurs.h"
#include "terrain/decodage_parallele.h"
#include "terrain/terrain_model.h"
#include "dalle/ecriture_dalle.h"
#include "ui/carte.h"

#ifdef AVEC_GDAL
#include <gdal_priv.h>
#endif

namespace fs = std::filesystem;

// The heap in use and its peak, counted by the allocation operators below.
namespace {
std::atomic<size_t> tasEnCours{0}, tasCrete{0};
void* Allouer(size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    const size_t t = tasEnCours += malloc_usable_size(p);
    size_t c = tasCrete.load();
    while (t > c && !tasCrete.compare_exchange_weak(c, t)) {
    }
    return p;
}
void Liberer(void* p) noexcept {
    if (!p) return;
    tasEnCours -= malloc_usable_size(p);
    std::free(p);
}
}  // namespace
void* operator new(size_t n) { return Allouer(n); }
void* operator new[](size_t n) { return Allouer(n); }
void operator delete(void* p) noexcept { Liberer(p); }
void operator delete[](void* p) noexcept { Liberer(p); }
void operator delete(void* p, size_t) noexcept { Liberer(p); }
void operator delete[](void* p, size_t) noexcept { Liberer(p); }

namespace {
std::string dossierDemo = DOSSIER_DEMO_DEFAUT;

std::unique_ptr<TPays> Charger(const std::string& fichier, const std::string& dossier) {
    auto pays = std::make_unique<TPays>(fichier);
    pays->DossierDalles = dossier;
    pays->ChercherDalles();
    return pays;
}

TPays* PaysDemo() {
    static std::unique_ptr<TPays> pays;
    if (!pays && fs::exists(dossierDemo + "/LUX.ctp")) pays = Charger(dossierDemo + "/LUX.ctp", dossierDemo);
    return pays.get();
}

// 50 x 40 tiles of smooth relief with noise, step 25 m, written once by the tile writer.
TPays* Pays2000() {
    static DossierTemporaire dossier;
    static std::unique_ptr<TPays> pays;
    if (pays) return pays.get();
    const int colonnes = 50, lignes = 40;
    const DescriptionPays d = DescriptionDalles(600000, 2000000, colonnes, lignes, 25, "S");
    std::mt19937 hasard(7);
    std::vector<uint16_t> g(258 * 258);
    for (int r = 0; r < lignes; ++r)
        for (int c = 0; c < colonnes; ++c) {
            for (int j = 0; j < 258; ++j)
                for (int i = 0; i < 258; ++i) {
                    const double x = c * 256 + i, y = r * 256 + j;
                    const double v = 900 + 600 * std::sin(x / 1700.0) * std::cos(y / 2300.0) +
                                     120 * std::sin(x / 97.0 + y / 131.0) + static_cast<int>(hasard() % 5);
                    g[size_t(j) * 258 + i] = static_cast<uint16_t>(v);
                }
            EcrireFichier((dossier.Chemin() / NomDalle("S", c, r)).string(), EncoderDalle(GrilleDalle(g.data(), g.size())));
        }
    const std::string fichier = (dossier.Chemin() / "S.ctp").string();
    EcrireFichier(fichier, EncoderFichierPays(d));
    pays = Charger(fichier, dossier.Chemin().string());
    return pays.get();
}

// Reads the tiles into the overview, as the window does step by step. Counters: the overview's own memory
// (made at its construction), the image that the window then makes of it, and the peak of the heap beyond
// the overview while the tiles are read.
void Apercu(benchmark::State& etat, TPays* pays) {
    if (!pays) {
        etat.SkipWithError("pays de démonstration introuvable (scripts/creer_demo.sh)");
        return;
    }
    size_t crete = 0, apercuOctets = 0, imageOctets = 0;
    for (auto _ : etat) {
        const size_t avant = tasEnCours;
        TApercu apercu(*pays);
        const size_t base = tasEnCours;
        apercuOctets = base - avant;
        tasCrete = base;
        while (apercu.Etape()) {
        }
        crete = std::max(crete, tasCrete - base);
        imageOctets = size_t(apercu.Largeur()) * apercu.Hauteur() * 4;
        benchmark::DoNotOptimize(apercu.Altitudes().data());
        etat.counters["dalles"] = apercu.DallesAvecFichier();
        etat.counters["facteur"] = apercu.Facteur();
        etat.counters["pixels"] = double(apercu.Largeur()) * apercu.Hauteur();
    }
    etat.counters["Mo_apercu"] = apercuOctets / 1048576.0;
    etat.counters["Mo_image"] = imageOctets / 1048576.0;
    etat.counters["Mo_pendant_lecture"] = crete / 1048576.0;
    etat.counters["dalles_du_pays_chargees"] =
        double(std::count(pays->DalleChargee.begin(), pays->DalleChargee.end(), true));
}
// The same with the tiles decoded on etat.range(0) worker threads, put into the overview in slices of
// 15 ms as the window does (without the events between them).
void ApercuFils(benchmark::State& etat, TPays* pays) {
    if (!pays) {
        etat.SkipWithError("pays de démonstration introuvable (scripts/creer_demo.sh)");
        return;
    }
    const int fils = static_cast<int>(etat.range(0));
    size_t crete = 0;
    for (auto _ : etat) {
        TApercu apercu(*pays);
        const size_t base = tasEnCours;
        tasCrete = base;
        {
            TLectureParallele lecture(apercu, fils);
            etat.counters["fils"] = lecture.Fils();
            while (lecture.Integrer(TLectureParallele::Horloge::now() + std::chrono::milliseconds(15))) {
            }
        }
        crete = std::max(crete, tasCrete - base);
        benchmark::DoNotOptimize(apercu.Altitudes().data());
        etat.counters["dalles"] = apercu.DallesAvecFichier();
    }
    etat.counters["Mo_pendant_lecture"] = crete / 1048576.0;
}
// The shaded image of a complete overview.
void Image(benchmark::State& etat, TPays* pays) {
    if (!pays) return etat.SkipWithError("pays introuvable");
    TApercu apercu(*pays);
    while (apercu.Etape()) {
    }
    std::vector<uint32_t> image(size_t(apercu.Largeur()) * apercu.Hauteur());
    for (auto _ : etat) {
        ImageApercu(apercu, image.data());
        benchmark::DoNotOptimize(image.data());
    }
    etat.counters["pixels"] = double(image.size());
}
void BM_ApercuDemo(benchmark::State& etat) { Apercu(etat, PaysDemo()); }
void BM_ImageDemo(benchmark::State& etat) { Image(etat, PaysDemo()); }
void BM_Apercu2000Dalles(benchmark::State& etat) { Apercu(etat, Pays2000()); }
void BM_Image2000Dalles(benchmark::State& etat) { Image(etat, Pays2000()); }
BENCHMARK(BM_ApercuDemo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageDemo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Apercu2000Dalles)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_ApercuDemoFils(benchmark::State& etat) { ApercuFils(etat, PaysDemo()); }
void BM_Apercu2000DallesFils(benchmark::State& etat) { ApercuFils(etat, Pays2000()); }
BENCHMARK(BM_ApercuDemoFils)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(2)->Arg(4)->Arg(8);
BENCHMARK(BM_Apercu2000DallesFils)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(1)->Arg(2)->Arg(4)->Arg(8);
BENCHMARK(BM_Image2000Dalles)->Unit(benchmark::kMillisecond);

#ifdef AVEC_GDAL
// The same demo grid as a tiled GeoTIFF (DEFLATE, predictor 2, 256 x 256 blocks), read whole by GDAL at
// the overview's size: what a program built on GDAL would read to draw it.
void BM_ApercuDemoGdal(benchmark::State& etat) {
    TPays* pays = PaysDemo();
    if (!pays) {
        etat.SkipWithError("pays de démonstration introuvable (scripts/creer_demo.sh)");
        return;
    }
    GDALAllRegister();
    TApercu apercu(*pays);
    while (apercu.Etape()) {
    }
    DossierTemporaire dossier;
    const std::string chemin = (dossier.Chemin() / "demo.tif").string();
    {
        GDALDriver* pilote = GetGDALDriverManager()->GetDriverByName("GTiff");
        const char* options[] = {"TILED=YES", "BLOCKXSIZE=256", "BLOCKYSIZE=256", "COMPRESS=DEFLATE", "PREDICTOR=2",
                                 nullptr};
        std::unique_ptr<GDALDataset> sortie(pilote->Create(chemin.c_str(), apercu.Largeur(), apercu.Hauteur(), 1, GDT_UInt16,
                                                           const_cast<char**>(options)));
        std::vector<uint16_t> nordEnHaut(apercu.Altitudes().size());
        for (int v = 0; v < apercu.Hauteur(); ++v)
            std::copy_n(apercu.Altitudes().data() + size_t(v) * apercu.Largeur(), apercu.Largeur(),
                        nordEnHaut.data() + size_t(apercu.Hauteur() - 1 - v) * apercu.Largeur());
        if (sortie->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, apercu.Largeur(), apercu.Hauteur(), nordEnHaut.data(),
                                               apercu.Largeur(), apercu.Hauteur(), GDT_UInt16, 0, 0) != CE_None)
            etat.SkipWithError("écriture GDAL");
    }
    std::vector<uint16_t> lu(apercu.Altitudes().size());
    for (auto _ : etat) {
        std::unique_ptr<GDALDataset> source(GDALDataset::Open(chemin.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
        if (source->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, apercu.Largeur(), apercu.Hauteur(), lu.data(), apercu.Largeur(),
                                               apercu.Hauteur(), GDT_UInt16, 0, 0) != CE_None)
            etat.SkipWithError("lecture GDAL");
        benchmark::DoNotOptimize(lu.data());
    }
}
BENCHMARK(BM_ApercuDemoGdal)->Unit(benchmark::kMillisecond);
#endif

// ---- Repaints, offscreen ----

// A shown map window over the country, its overview complete.
struct Fenetre {
    InteractionTest ui;
    TCarte carte{ui};
    explicit Fenetre(TPays* pays) {
        carte.show();
        carte.DefinirPays(pays);
        while (carte.EnConstruction()) QCoreApplication::processEvents();
        // The caves of a list of 1000 rows over the country, so that the overlay has work.
        std::vector<CaviteCarte> cavites;
        std::mt19937 hasard(3);
        for (int n = 0; n < 1000; ++n)
            cavites.push_back({"Cavité " + std::to_string(n), true,
                               pays->XMin + double(hasard() % 1000) / 1000 * (pays->XMax - pays->XMin),
                               pays->YMin + double(hasard() % 1000) / 1000 * (pays->YMax - pays->YMin), true,
                               int(hasard() % 300) - 150});
        carte.DefinirCavites(cavites);
        carte.DefinirPoint(std::pair(pays->XMin + 0.5 * (pays->XMax - pays->XMin), pays->YMin + 0.5 * (pays->YMax - pays->YMin)));
        carte.Vue->repaint();
    }
};

// The whole opening as the user sees it: the tiles read and the image made in slices on the event loop,
// then the first paint.
void Ouverture(benchmark::State& etat, TPays* pays) {
    if (!pays) return etat.SkipWithError("pays introuvable");
    InteractionTest ui;
    TCarte carte(ui);
    carte.show();
    for (auto _ : etat) {
        carte.DefinirPays(pays);
        while (carte.EnConstruction()) QCoreApplication::processEvents();
        carte.Vue->repaint();
    }
}
void BM_OuvertureDemo(benchmark::State& etat) { Ouverture(etat, PaysDemo()); }
void BM_Ouverture2000Dalles(benchmark::State& etat) { Ouverture(etat, Pays2000()); }
BENCHMARK(BM_OuvertureDemo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ouverture2000Dalles)->Unit(benchmark::kMillisecond)->Iterations(5);

// Hovering: the status line's text under a moving mouse and the repaint of the overlay over the drawn terrain.
void Survol(benchmark::State& etat, TPays* pays) {
    if (!pays) return etat.SkipWithError("pays introuvable");
    Fenetre f(pays);
    int n = 0;
    for (auto _ : etat) {
        const double px = 100 + n % 400, py = 100 + (n / 7) % 300;
        ++n;
        benchmark::DoNotOptimize(f.carte.TexteSurvol(px, py));
        f.carte.Vue->repaint();
    }
}
// Panning: every step moves the view by a few pixels and draws the terrain again.
void Deplacement(benchmark::State& etat, TPays* pays, double echelle) {
    if (!pays) return etat.SkipWithError("pays introuvable");
    Fenetre f(pays);
    TVueCarte& vue = f.carte.Vue->Vue();
    if (echelle > 0) vue.Zoomer(echelle / vue.Echelle, vue.Largeur / 2.0, vue.Hauteur / 2.0);
    int n = 0;
    for (auto _ : etat) {
        // Back and forth, so that the view stays over the same ground.
        const double d = (n++ / 50) % 2 ? -4 : 4;
        vue.Deplacer(d, d / 2);
        f.carte.Vue->Invalider();
        f.carte.Vue->repaint();
    }
    etat.counters["pixels_par_pas"] = vue.Echelle;
}
void BM_SurvolDemo(benchmark::State& etat) { Survol(etat, PaysDemo()); }
void BM_DeplacementDemo(benchmark::State& etat) { Deplacement(etat, PaysDemo(), 0); }
void BM_DeplacementDemoPres(benchmark::State& etat) { Deplacement(etat, PaysDemo(), 4); }
void BM_Survol2000Dalles(benchmark::State& etat) { Survol(etat, Pays2000()); }
void BM_Deplacement2000Dalles(benchmark::State& etat) { Deplacement(etat, Pays2000(), 0); }
// Closer than the overview's samples: the tiles drawn at full resolution.
void BM_Deplacement2000DallesPres(benchmark::State& etat) { Deplacement(etat, Pays2000(), 1); }
BENCHMARK(BM_SurvolDemo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeplacementDemo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeplacementDemoPres)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Survol2000Dalles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Deplacement2000Dalles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Deplacement2000DallesPres)->Unit(benchmark::kMicrosecond);

// The report image at 4000 pixels wide, the demo's whole view with its 1000 caves, and that image written
// as PNG, as "Enregistrer l'image ..." does.
void BM_ImageRapport4000Demo(benchmark::State& etat) {
    TPays* pays = PaysDemo();
    if (!pays) return etat.SkipWithError("pays de démonstration introuvable (scripts/creer_demo.sh)");
    Fenetre f(pays);
    f.carte.DefinirResume(QStringLiteral("1000 cavités : 700 à 100 m près, 300 au-delà, 0 sans valeur."));
    DossierTemporaire dossier;
    const QString fichier = QString::fromStdString((dossier.Chemin() / "rapport.png").string());
    for (auto _ : etat) {
        const QImage image = f.carte.ImageRapport(4000);
        if (!image.save(fichier, "PNG")) etat.SkipWithError("écriture PNG");
        etat.counters["largeur"] = image.width();
        etat.counters["hauteur"] = image.height();
    }
}
BENCHMARK(BM_ImageRapport4000Demo)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--demo") == 0) {
            dossierDemo = argv[i + 1];
            std::copy(argv + i + 2, argv + argc, argv + i);
            argc -= 2;
            break;
        }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::printf("Coeurs utilisables : %d (machine : %u), fils de l'aperçu par défaut : %d\n", ProcesseursDisponibles(),
                std::thread::hardware_concurrency(), FilsDecodage());
    std::fflush(stdout);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
