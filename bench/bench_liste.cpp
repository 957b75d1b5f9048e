// The cave list's import and check through the main window: the largest list (31998 characters, over a
// thousand rows) over 300 tiles not yet decoded, with the heap it leaves in use, and a list of 1000 caves
// in WGS 84 converted by the conversion library on PROJ.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "coordinates/projections.h"
#include "choix_systeme.h"
#include "interaction_test.h"
#include "pays_essai.h"
#include "terrain/terrain_model.h"
#include "ui/grille_cavites.h"
#include "ui/principale.h"

namespace {

// A country of colonnes x lignes tiles written into its own folder; the altitude of grid point (i, j)
// is 500 + i % 1000 + j % 700.
QString CreerPays(const QTemporaryDir& racine, const char* nom, int32_t xMin, int32_t yMin, int32_t pas,
                  int colonnes, int lignes) {
    DescriptionPays pays;
    pays.XMin = xMin;
    pays.YMin = yMin;
    pays.Pas = pas;
    pays.XMax = xMin + (colonnes * 256 - 1) * pas;
    pays.YMax = yMin + (lignes * 256 - 1) * pas;
    pays.PrefixeDalles = "B";
    const QString dossier = racine.filePath(nom);
    return QString::fromStdString(EcrirePays((dossier + "/" + nom + ".ctp").toStdString(), dossier.toStdString(), pays,
                                             [](int i, int j) { return 500 + i % 1000 + j % 700; }));
}

void Charger(TForm1& form, InteractionTest& ui, const QString& fichier) {
    ui.ReponsesFichier.push_back(fichier);
    ui.ReponsesDossier.push_back(QFileInfo(fichier).path());
    form.Pays1->trigger();
}


QTemporaryDir& Racine() {
    static QTemporaryDir racine;
    static bool pret = [] {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, racine.filePath("registre"));
        return true;
    }();
    (void)pret;
    return racine;
}

void BM_ListeLaPlusGrande(benchmark::State& state) {
    static const QString fichier = CreerPays(Racine(), "grand", 100000, 300000, 10, 20, 20);
    std::string texte;
    int lignes = 0;
    for (int i = 0;; ++i) {
        const int dalle = i % 300, gi = (dalle % 20) * 256 + (i * 37) % 255, gj = (dalle / 20) * 256 + (i * 53) % 255;
        const std::string ligne = "C" + std::to_string(i) + "\t" + std::to_string(100000 + gi * 10) + ",5\t" +
                                  std::to_string(300000 + gj * 10) + ",5\t600\r\n";
        if (texte.size() + ligne.size() > 31998) break;
        texte += ligne;
        ++lignes;
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(texte));
    InteractionTest ui;
    size_t tas = 0, dalles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<TForm1>(ui);  // a new country: its 300 tiles are decoded again
        Charger(*form, ui, fichier);
        const size_t avant = mallinfo2().uordblks;
        state.ResumeTiming();
        form->Button3Click();
        state.PauseTiming();
        tas = mallinfo2().uordblks - avant;
        dalles = 0;
        for (bool chargee : form->Pays->DalleChargee) dalles += chargee;
        form.reset();
        state.ResumeTiming();
    }
    // The heap the check leaves in use (glibc's allocator; a sanitizer's replacement reports 0): the
    // decoded tiles, and beyond them the grid's cells and the allocator's bookkeeping, about 1.5 MiB.
    state.counters["dalles"] = static_cast<double>(dalles);
    state.counters["tas_Mio"] = static_cast<double>(tas) / (1 << 20);
    state.counters["tas_hors_dalles_Mio"] =
        (static_cast<double>(tas) - static_cast<double>(dalles * 65536 * sizeof(uint16_t))) / (1 << 20);
    state.counters["lignes"] = lignes;
    state.counters["lignes/s"] = benchmark::Counter(lignes, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ListeLaPlusGrande)->Unit(benchmark::kMillisecond);

void BM_ListeConvertie1000(benchmark::State& state) {
    static const QString fichier = CreerPays(Racine(), "paris", 600000, 2420000, 50, 2, 1);
    InteractionTest ui;
    TForm1 form(ui);
    Charger(form, ui, fichier);
    TChoix_projection dialogue(ui, nullptr, DOSSIER_CONVERTISSEUR);
    form.DefinirChoixProjection(&dialogue);
    ui.ReponsesDialogue.push_back(ChoisirSysteme(0, 0));
    form.Identiques1->trigger();
    int wgs84 = -1;
    for (int i = 0; i < dialogue.NbSystemes; ++i)
        if (dialogue.NomsSystemes[static_cast<size_t>(i)] == "10-WGS84") wgs84 = i;
    if (wgs84 < 0 || form.Identiques1->isChecked()) {
        state.SkipWithError("the conversion library could not be loaded");
        return;
    }
    ui.ReponsesDialogue.push_back(ChoisirSysteme(wgs84, 2));
    form.Point1->trigger();

    // 1000 caves spread over the country, given in WGS 84 decimal degrees (six decimals, 0.1 m, keep the
    // list within the import buffer).
    QString texte;
    for (int i = 0; i < 1000; ++i) {
        double x = 600000 + (i * 7919) % 25000 + 0.5, y = 2420000 + (i * 104729) % 12500 + 0.5;
        dialogue.Convertir(x, y, TCoordSystem{0, 5, 0}, TCoordSystem{wgs84, 2, 1});
        texte += QStringLiteral("C%1\t%2\t%3\t600\r\n").arg(i).arg(x, 0, 'f', 6).arg(y, 0, 'f', 6);
    }
    QGuiApplication::clipboard()->setText(texte);
    for (auto _ : state) form.Button3Click();
    int verifiees = 0;
    for (int ligne = 1; ligne <= 1000; ++ligne) verifiees += !form.Liste_Cavite->Cellule(4, ligne).isEmpty();
    if (verifiees != 1000) state.SkipWithError(("only " + std::to_string(verifiees) + " rows checked").c_str());
    state.counters["points/s"] = benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ListeConvertie1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
