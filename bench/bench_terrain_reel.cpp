// Speed on real terrain, side by side with GDAL, in one run: the tiles of a country made by the country
// builder against the same grid stored by GDAL as tiled GeoTIFFs (256 x 256 blocks, DEFLATE with the
// horizontal predictor, and uncompressed).
//
//   bench_terrain_reel PAYS.ctp [REPETITIONS [CAVITES]]
//   bench_terrain_reel PAYS.ctp --memoire FILS     (the peak memory of decoding every tile on FILS threads)
//
// The tile folder is the country file's own. Every figure is the median over the repetitions (31 unless
// told); the ratios that the speed targets are stated in are printed at the end.
#include <gdal.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "dossier_temporaire.h"
#include "platform/fichiers.h"
#include "platform/processeurs.h"
#include "runtime/entiers.h"
#include "terrain/decodage_parallele.h"
#include "terrain/formatVista.h"
#include "terrain/terrain_model.h"

namespace fs = std::filesystem;

namespace {
using Horloge = std::chrono::steady_clock;

// Minor page faults of the process so far: each one is a page of fresh memory given by the system.
long DefautsDePage() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The median of the values (their order is changed).
template <class T>
T Mediane(std::vector<T>& valeurs) {
    std::nth_element(valeurs.begin(), valeurs.begin() + valeurs.size() / 2, valeurs.end());
    return valeurs[valeurs.size() / 2];
}

// Workloads timed in turn, one call of each per round, so that every figure of a run sees the same load of
// the machine; each figure is the median over the rounds, in seconds per unit of work.
class Mesures {
public:
    // Adds a workload whose call does unites units of work; gives its index.
    // preparer, when given, runs before each call, untimed.
    size_t Ajouter(std::function<void()> travail, double unites, std::function<void()> preparer = {}) {
        travaux_.push_back({std::move(travail), std::move(preparer), unites, {}, {}});
        return travaux_.size() - 1;
    }
    void Executer(int tours) {
        for (Travail& t : travaux_) t.travail();  // once untimed: the files in the page cache, memory warmed
        for (int i = 0; i < tours; ++i)
            for (Travail& t : travaux_) {
                if (t.preparer) t.preparer();
                const long defauts = DefautsDePage();
                const auto debut = Horloge::now();
                t.travail();
                t.temps.push_back(std::chrono::duration<double>(Horloge::now() - debut).count() / t.unites);
                t.defauts.push_back(DefautsDePage() - defauts);
            }
    }
    double Mediane(size_t i) { return ::Mediane(travaux_[i].temps); }

    // The median of the page faults of a call, in the same rounds.
    long DefautsMedians(size_t i) { return ::Mediane(travaux_[i].defauts); }

private:
    struct Travail {
        std::function<void()> travail;
        std::function<void()> preparer;
        double unites;
        std::vector<double> temps;
        std::vector<long> defauts;
    };
    std::vector<Travail> travaux_;
};

// The page faults of one call of travail, as the median over the repetitions.
long DefautsParAppel(int repetitions, const std::function<void()>& travail) {
    std::vector<long> defauts;
    for (int i = 0; i < repetitions; ++i) {
        const long avant = DefautsDePage();
        travail();
        defauts.push_back(DefautsDePage() - avant);
    }
    return Mediane(defauts);
}

[[noreturn]] void Echec(const std::string& message) {
    std::fprintf(stderr, "bench_terrain_reel : %s\n", message.c_str());
    std::exit(1);
}

struct DalleLue {
    int32_t c, r;
    std::string chemin;
};

struct Fermer {
    void operator()(void* jeu) const { GDALClose(static_cast<GDALDatasetH>(jeu)); }
};
using Jeu = std::unique_ptr<void, Fermer>;

// The country's whole tile grid as one raster, grid row j as raster row j (south up), absent tiles 0,
// written as a GeoTIFF of 256 x 256 blocks: block (c, r) holds exactly tile (c, r).
void EcrireGeoTiff(const std::string& chemin, const std::vector<uint16_t>& raster, int largeur, int hauteur,
                   const TPays& pays, bool compresse) {
    std::vector<const char*> options = {"TILED=YES", "BLOCKXSIZE=256", "BLOCKYSIZE=256"};
    if (compresse) options.insert(options.end(), {"COMPRESS=DEFLATE", "PREDICTOR=2"});
    options.push_back(nullptr);
    Jeu jeu(GDALCreate(GDALGetDriverByName("GTiff"), chemin.c_str(), largeur, hauteur, 1, GDT_UInt16,
                       const_cast<char**>(options.data())));
    if (!jeu) Echec("GDAL ne peut pas créer " + chemin);
    double transformation[6] = {double(pays.XMin), double(pays.Pas), 0, double(pays.YMin), 0, double(pays.Pas)};
    GDALSetGeoTransform(jeu.get(), transformation);
    if (GDALRasterIO(GDALGetRasterBand(jeu.get(), 1), GF_Write, 0, 0, largeur, hauteur,
                     const_cast<uint16_t*>(raster.data()), largeur, hauteur, GDT_UInt16, 0, 0) != CE_None)
        Echec("GDAL ne peut pas écrire " + chemin);
}

// The bilinear sum of the lookups, on four values read by GDAL, rounded the same way.
int32_t Bilineaire(const uint16_t (&v)[4], double gx, double gy) {
    const int32_t i0 = TronqueRapide32(gx), j0 = TronqueRapide32(gy);
    const long double fx = gx - i0, fy = gy - j0;
    const int32_t A00 = v[0], A10 = v[1], A01 = v[2], A11 = v[3];
    const long double s = A00 * (1 - fx) * (1 - fy) + A01 * (1 - fx) * fy + A10 * fx * (1 - fy) + A11 * fx * fy;
    return ArrondiRapide32(s);
}

void Ligne(const char* nom, double secondes, const char* unite, double echelle) {
    std::printf("%-52s %10.2f %s\n", nom, secondes * echelle, unite);
}

// The peak memory of decoding every tile of the country on that many threads, in a process of its own: the
// growth of the peak resident size over the decoded tiles' own memory, per thread.
int Memoire(const std::string& fichierPays, int fils) {
    TPays pays(fichierPays);
    pays.DossierDalles = fs::path(fichierPays).parent_path().string();
    pays.ChercherDalles();
    std::vector<int32_t> indices;
    for (int32_t k = 0; k < MaxDalles; ++k)
        if (pays.DallePresente[k]) indices.push_back(k);
    auto pic = [] {
        struct rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;  // KiB
    };
    const long avant = pic();
    DecoderDalles(pays, indices, fils);
    const long apres = pic();
    const double dalles = indices.size() * (CoteCarre * CoteCarre * sizeof(uint16_t) + sizeof(TCarre)) / 1024.0;
    std::printf("%zu tiles decoded on %d thread(s): peak resident size grew by %ld KiB, the tiles' values %.0f KiB, "
                "%.0f KiB more a thread\n",
                indices.size(), fils, apres - avant, dalles, (apres - avant - dalles) / fils);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[2]) == "--memoire") return Memoire(argv[1], std::atoi(argv[3]));
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "Usage : %s PAYS.ctp [REPETITIONS [CAVITES]]\n       %s PAYS.ctp --memoire FILS\n", argv[0],
                     argv[0]);
        return 2;
    }
    const std::string fichierPays = argv[1];
    const int repetitions = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 31;
    const size_t nbGrottes = argc == 4 ? static_cast<size_t>(std::max(1, std::atoi(argv[3]))) : 1000;
    const std::string dossierDalles = fs::path(fichierPays).parent_path().string();
    GDALAllRegister();

    auto nouveauPays = [&] {
        auto pays = std::make_unique<TPays>(fichierPays);
        pays->DossierDalles = dossierDalles;
        pays->ChercherDalles();
        return pays;
    };
    const std::unique_ptr<TPays> pays = nouveauPays();
    const int32_t nbLignes = pays->Geometrie().NbLignes;
    const int largeur = CoteCarre * pays->NbColonnes, hauteur = CoteCarre * nbLignes;

    // The tiles, and the raster they make.
    std::vector<DalleLue> dalles;
    std::vector<uint16_t> raster(size_t(largeur) * hauteur, 0);
    size_t octetsFichiers = 0;
    for (int32_t r = 0; r < nbLignes; ++r)
        for (int32_t c = 0; c < pays->NbColonnes; ++c) {
            const int32_t k = r * pays->NbColonnes + c;
            if (!pays->DallePresente[k]) continue;
            dalles.push_back({c, r, pays->CheminDalle[k]});
            octetsFichiers += fs::file_size(pays->CheminDalle[k]);
            TCarre carre(pays->CheminDalle[k]);
            if (!carre.Valeurs) Echec("dalle illisible : " + pays->CheminDalle[k]);
            for (int J = 0; J < CoteCarre; ++J)
                std::copy_n(carre.Valeurs.get() + J * CoteCarre, CoteCarre,
                            raster.begin() + (size_t(r) * CoteCarre + J) * largeur + size_t(c) * CoteCarre);
        }
    if (dalles.empty()) Echec("aucune dalle dans " + dossierDalles);
    const int n = static_cast<int>(dalles.size());

    const DossierTemporaire dossierTemporaire("bench-terrain-reel");
    const fs::path& temporaire = dossierTemporaire.Chemin();
    const std::string deflate = (temporaire / "deflate.tif").string(), brut = (temporaire / "brut.tif").string();
    EcrireGeoTiff(deflate, raster, largeur, hauteur, *pays, true);
    EcrireGeoTiff(brut, raster, largeur, hauteur, *pays, false);

    std::printf("%d tiles of %s (%d x %d tile grid), %.1f KB a tile file on average; %d repetitions\n", n,
                fichierPays.c_str(), pays->NbColonnes, nbLignes, octetsFichiers / 1000.0 / n, repetitions);
    std::printf("Cores this process may use: %d (the machine has %u); decoder instruction set %s; one thread\n"
                "unless a figure says otherwise, decoding threads at most %d\n",
                ProcesseursDisponibles(), std::thread::hardware_concurrency(), NomJeu(JeuEnCours()), FilsDecodage());
    std::printf("GeoTIFF sizes: DEFLATE + predictor 2 %.0f KB, uncompressed %.0f KB\n\n",
                fs::file_size(deflate) / 1000.0, fs::file_size(brut) / 1000.0);

    Mesures mesures;
    // ---- per tile, from its file (page cache) to decoded values ----
    std::vector<uint16_t> grille(CoteGrilleFichier * CoteGrilleFichier);
    const size_t iLecture = mesures.Ajouter([&] {
        for (const DalleLue& d : dalles)
            if (LireFichier(d.chemin).empty()) Echec("fichier vide");
    }, n);
    const size_t iLireDalle = mesures.Ajouter([&] {
        for (const DalleLue& d : dalles) LireDalle(d.chemin, GrilleFichier(grille.data(), grille.size()));
    }, n);
    const size_t iCarre = mesures.Ajouter([&] {
        for (const DalleLue& d : dalles) {
            TCarre carre(d.chemin);
            if (!carre.Valeurs) Echec("dalle illisible");
        }
    }, n);
    // TCarre again with each instruction set the processor has, forced in turn in the same rounds.
    const std::vector<JeuInstructions> jeux = JeuxDisponibles();
    const JeuInstructions jeuNormal = JeuEnCours();
    std::vector<size_t> iCarreJeu;
    for (JeuInstructions jeu : jeux)
        iCarreJeu.push_back(mesures.Ajouter([&, jeu] {
            ChoisirJeu(jeu);
            for (const DalleLue& d : dalles) {
                TCarre carre(d.chemin);
                if (!carre.Valeurs) Echec("dalle illisible");
            }
            ChoisirJeu(jeuNormal);
        }, n));
    auto ouvrir = [&](const std::string& chemin) {
        Jeu jeu(GDALOpen(chemin.c_str(), GA_ReadOnly));
        if (!jeu) Echec("GDAL ne peut pas ouvrir " + chemin);
        return jeu;
    };
    const Jeu jeuDeflate = ouvrir(deflate), jeuBrut = ouvrir(brut);
    std::vector<uint16_t> bloc(CoteCarre * CoteCarre);
    auto lectureBlocs = [&](GDALDatasetH jeu) {
        return [&, jeu] {
            GDALRasterBandH bande = GDALGetRasterBand(jeu, 1);
            for (const DalleLue& d : dalles)
                if (GDALReadBlock(bande, d.c, d.r, bloc.data()) != CE_None) Echec("GDALReadBlock");
        };
    };
    // The limits: a plain copy of a tile's values, and 128 KiB of memory fresh from the system (what a new
    // tile's values cost before anything is decoded, when the allocator has to ask for pages).
    std::vector<uint16_t> copie(CoteCarre * CoteCarre);
    const size_t iCopie = mesures.Ajouter([&] {
        for (int i = 0; i < n; ++i) std::memcpy(copie.data(), bloc.data(), copie.size() * sizeof(uint16_t));
    }, n);
    const size_t iPages = mesures.Ajouter([&] {
        constexpr size_t Taille = CoteCarre * CoteCarre * sizeof(uint16_t);
        for (int i = 0; i < n; ++i) {
            void* pages = ::mmap(nullptr, Taille, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (pages == MAP_FAILED) Echec("mmap");
            std::memset(pages, i, Taille);
            ::munmap(pages, Taille);
        }
    }, n);
    const size_t iDeflate = mesures.Ajouter(lectureBlocs(jeuDeflate.get()), n);
    const size_t iBrut = mesures.Ajouter(lectureBlocs(jeuBrut.get()), n);

    // ---- the cold cave check: 1000 points (unless told) over the country, bilinear ----
    std::mt19937 hasard(20261218);
    std::uniform_real_distribution<double> ux(pays->XMin, pays->XMax), uy(pays->YMin, pays->YMax);
    std::vector<std::pair<double, double>> grottes;
    while (grottes.size() < nbGrottes) {
        const double x = ux(hasard), y = uy(hasard);
        double gx, gy;
        pays->VersGrille(x, y, gx, gy);
        if (gx + 1 < largeur && gy + 1 < hauteur) grottes.push_back({x, y});
    }
    std::vector<int32_t> nos(grottes.size()), siennes(grottes.size());
    const std::function<void()> froid = [&] {
        const std::unique_ptr<TPays> p = nouveauPays();
        for (size_t g = 0; g < grottes.size(); ++g) {
            double gx, gy;
            if (p->HorsPays(grottes[g].first, grottes[g].second)) Echec("grotte hors du pays");
            p->VersGrille(grottes[g].first, grottes[g].second, gx, gy);
            nos[g] = p->Altitude(2, gx, gy);
        }
    };
    const std::function<void()> froidGdal = [&] {
        const Jeu jeu = ouvrir(deflate);
        GDALRasterBandH bande = GDALGetRasterBand(jeu.get(), 1);
        for (size_t g = 0; g < grottes.size(); ++g) {
            const double gx = (grottes[g].first - pays->XMin) / pays->Pas;
            const double gy = (grottes[g].second - pays->YMin) / pays->Pas;
            uint16_t v[4];
            if (GDALRasterIO(bande, GF_Read, TronqueRapide32(gx), TronqueRapide32(gy), 2, 2, v, 2, 2, GDT_UInt16, 0,
                             0) != CE_None)
                Echec("GDALRasterIO");
            siennes[g] = Bilineaire(v, gx, gy);
        }
    };
    // The same with the tiles of the caves decoded ahead on worker threads, as the list check does.
    const std::vector<int> FilsMesures = {1, 2, 4, 8};
    std::vector<std::vector<int32_t>> nosParFils(2 * FilsMesures.size(), std::vector<int32_t>(grottes.size()));
    auto froidFils = [&](size_t f, std::vector<int32_t>& resultats) {
        return [&, f] {
            const std::unique_ptr<TPays> p = nouveauPays();
            std::vector<int32_t> indices;
            for (const auto& [x, y] : grottes) {
                double gx, gy;
                p->VersGrille(x, y, gx, gy);
                AjouterDallesDuPoint(*p, 2, gx, gy, indices);
            }
            DecoderDalles(*p, indices, FilsMesures[f]);
            for (size_t g = 0; g < grottes.size(); ++g) {
                double gx, gy;
                p->VersGrille(grottes[g].first, grottes[g].second, gx, gy);
                resultats[g] = p->Altitude(2, gx, gy);
            }
        };
    };
    std::vector<size_t> iFroidFils;
    for (size_t f = 0; f < FilsMesures.size(); ++f) iFroidFils.push_back(mesures.Ajouter(froidFils(f, nosParFils[f]), 1));
    const size_t iFroid = mesures.Ajouter(froid, 1), iFroidGdal = mesures.Ajouter(froidGdal, 1);
    // The same in fresh memory, as in a new process: the allocator first gives every free page back to the
    // system, so that each side pays the page faults of all the memory it writes.
    // The block of tile values that the decode on worker threads keeps for the next one is given back too.
    const auto rendre = [] {
        RendreBlocGarde();
        malloc_trim(0);
    };
    // They run after all the others, in rounds of their own, so that no other figure sees the memory given back.
    Mesures neuves;
    const size_t iFroidNeuf = neuves.Ajouter(froid, 1, rendre), iFroidGdalNeuf = neuves.Ajouter(froidGdal, 1, rendre);
    std::vector<size_t> iFroidFilsNeuf;
    for (size_t f = 0; f < FilsMesures.size(); ++f)
        iFroidFilsNeuf.push_back(neuves.Ajouter(froidFils(f, nosParFils[FilsMesures.size() + f]), 1, rendre));

    // ---- warm lookups: every tile decoded ----
    const std::unique_ptr<TPays> chaud = nouveauPays();
    for (const DalleLue& d : dalles) chaud->Altitude(1, d.c * CoteCarre + 1.0, d.r * CoteCarre + 1.0);
    auto points = [&](double x0, double y0, double coteX, double coteY) {
        std::uniform_real_distribution<double> px(x0, x0 + coteX), py(y0, y0 + coteY);
        std::vector<std::pair<double, double>> p(4096);
        for (auto& q : p) q = {px(hasard), py(hasard)};
        return p;
    };
    const DalleLue& milieu = dalles[dalles.size() / 2];
    const auto dansUneDalle = points(milieu.c * CoteCarre, milieu.r * CoteCarre, CoteCarre - 1, CoteCarre - 1);
    double gxMax, gyMax;
    chaud->VersGrille(pays->XMax, pays->YMax, gxMax, gyMax);
    const auto dansLePays = points(0, 0, gxMax, gyMax);
    constexpr int Tours = 16;
    // The sum of the lookups goes somewhere the compiler must keep.
    volatile int32_t puits = 0;
    auto recherche = [&](int32_t mode, const std::vector<std::pair<double, double>>& p) {
        return mesures.Ajouter([&, mode] {
            int32_t somme = 0;
            for (int t = 0; t < Tours; ++t)
                for (const auto& [gx, gy] : p) somme += chaud->Altitude(mode, gx, gy);
            puits = puits + somme;
        }, Tours * double(p.size()));
    };
    const size_t iProche1 = recherche(1, dansUneDalle), iBil1 = recherche(2, dansUneDalle);
    const size_t iProcheP = recherche(1, dansLePays), iBilP = recherche(2, dansLePays);

    mesures.Executer(repetitions);
    neuves.Executer(repetitions);
    if (nos != siennes) Echec("les altitudes diffèrent de celles lues par GDAL");
    for (const std::vector<int32_t>& v : nosParFils)
        if (v != siennes) Echec("les altitudes décodées en parallèle diffèrent de celles lues par GDAL");
    const long defautsFroid = DefautsParAppel(repetitions, froid), defautsGdal = DefautsParAppel(repetitions, froidGdal);
    const double tCopie = mesures.Mediane(iCopie), tPages = mesures.Mediane(iPages);
    const double tLecture = mesures.Mediane(iLecture), tLireDalle = mesures.Mediane(iLireDalle),
                 tCarre = mesures.Mediane(iCarre), tDeflate = mesures.Mediane(iDeflate), tBrut = mesures.Mediane(iBrut),
                 tFroid = mesures.Mediane(iFroid), tFroidGdal = mesures.Mediane(iFroidGdal),
                 tProche1 = mesures.Mediane(iProche1), tBil1 = mesures.Mediane(iBil1),
                 tProcheP = mesures.Mediane(iProcheP), tBilP = mesures.Mediane(iBilP);

    std::printf("Per tile, from its file (page cache):\n");
    Ligne("  file read alone (LireFichier)", tLecture, "us", 1e6);
    Ligne("  LireDalle (258 x 258 grid)", tLireDalle, "us", 1e6);
    Ligne("  TCarre construction (to Valeurs)", tCarre, "us", 1e6);
    for (size_t i = 0; i < jeux.size(); ++i)
        Ligne(("  TCarre, " + std::string(NomJeu(jeux[i])) + " forced").c_str(), mesures.Mediane(iCarreJeu[i]), "us", 1e6);
    Ligne("  GDAL block read, DEFLATE + predictor 2", tDeflate, "us", 1e6);
    Ligne("  GDAL block read, uncompressed", tBrut, "us", 1e6);
    Ligne("  limit: copy of 256 x 256 values (memcpy)", tCopie, "us", 1e6);
    Ligne("  limit: 128 KiB of fresh pages (mmap, write, munmap)", tPages, "us", 1e6);
    std::printf("Cold check of %zu caves, bilinear (new TPays and ChercherDalles included):\n", grottes.size());
    Ligne("  TPays", tFroid, "ms", 1e3);
    for (size_t f = 0; f < FilsMesures.size(); ++f) {
        Ligne(("  TPays, tiles decoded ahead on " + std::to_string(FilsMesures[f]) + " thread(s)").c_str(),
              mesures.Mediane(iFroidFils[f]), "ms", 1e3);
        std::printf("      (%ld page faults a check)\n", mesures.DefautsMedians(iFroidFils[f]));
    }
    Ligne("  GDAL (open, one 2 x 2 RasterIO a cave)", tFroidGdal, "ms", 1e3);
    std::printf("  values identical for the %zu caves\n", grottes.size());
    std::printf("  page faults (fresh 4 KiB pages) a check: TPays %ld, GDAL %ld in the rounds; %ld and %ld run in a row\n",
                mesures.DefautsMedians(iFroid), mesures.DefautsMedians(iFroidGdal), defautsFroid, defautsGdal);
    Ligne("  TPays, fresh memory", neuves.Mediane(iFroidNeuf), "ms", 1e3);
    for (size_t f = 0; f < FilsMesures.size(); ++f)
        std::printf("  TPays, fresh memory, tiles decoded ahead on %d thread(s) %9.2f ms (%ld page faults)\n", FilsMesures[f],
                    neuves.Mediane(iFroidFilsNeuf[f]) * 1e3, neuves.DefautsMedians(iFroidFilsNeuf[f]));
    Ligne("  GDAL, fresh memory", neuves.Mediane(iFroidGdalNeuf), "ms", 1e3);
    std::printf("  page faults a check in fresh memory: TPays %ld, GDAL %ld\n", neuves.DefautsMedians(iFroidNeuf),
                neuves.DefautsMedians(iFroidGdalNeuf));
    std::printf("  page faults a round of the tiles: TCarre %ld, LireDalle %ld, GDAL DEFLATE %ld\n",
                mesures.DefautsMedians(iCarre), mesures.DefautsMedians(iLireDalle), mesures.DefautsMedians(iDeflate));
    std::printf("Warm lookups:\n");
    Ligne("  nearest, one tile", tProche1, "ns", 1e9);
    Ligne("  bilinear, one tile", tBil1, "ns", 1e9);
    Ligne("  nearest, whole country", tProcheP, "ns", 1e9);
    Ligne("  bilinear, whole country", tBilP, "ns", 1e9);
    std::printf("\nRatios:\n");
    std::printf("  GDAL DEFLATE block / TCarre      %6.2f  (target >= 5.5 with AVX2 or wider, >= 4.7 with SSE2)\n",
                tDeflate / tCarre);
    for (size_t i = 0; i < jeux.size(); ++i)
        std::printf("  GDAL DEFLATE block / TCarre, %-6s %6.2f\n", NomJeu(jeux[i]), tDeflate / mesures.Mediane(iCarreJeu[i]));
    std::printf("  TCarre / GDAL uncompressed block %6.2f  (target <= 2.5)\n", tCarre / tBrut);
    std::printf("  GDAL cold check / TPays          %6.2f  (one thread, tiles decoded at their first lookup); in fresh memory %.2f\n", tFroidGdal / tFroid,
                neuves.Mediane(iFroidGdalNeuf) / neuves.Mediane(iFroidNeuf));
    for (size_t f = 0; f < FilsMesures.size(); ++f)
        std::printf("  GDAL cold check / TPays, %d thread(s) %6.2f  (target >= 10 on 4 or more)\n", FilsMesures[f],
                    tFroidGdal / mesures.Mediane(iFroidFils[f]));
    for (size_t f = 0; f < FilsMesures.size(); ++f)
        std::printf("  the same in fresh memory, %d thread(s) %6.2f\n", FilsMesures[f],
                    neuves.Mediane(iFroidGdalNeuf) / neuves.Mediane(iFroidFilsNeuf[f]));
    std::printf("  whole country / one tile         %6.2f nearest, %.2f bilinear  (target <= 1.5)\n",
                tProcheP / tProche1, tBilP / tBil1);

    return 0;
}
