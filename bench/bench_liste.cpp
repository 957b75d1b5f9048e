// The cave list's import and check through the main window: the largest list (31998 characters, over a
// thousand rows) over 300 tiles not yet decoded, with the heap it leaves in use, a list of 1000 caves
// in WGS 84 converted by the conversion library on PROJ, and a club register as French spreadsheets copy
// it, as large as the clipboard's limit allows, on the demo country, with the reader alone beside it.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QClipboard>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "classeurs/fichier_liste.h"
#include "coordinates/geoide.h"
#include "coordinates/projections.h"
#include "liste/lecture_liste.h"
#include "choix_systeme.h"
#include "interaction_test.h"
#include "pays_essai.h"
#include "terrain/terrain_model.h"
#include "ui/grille_cavites.h"
#include "ui/ligne_resume.h"
#include "ui/principale.h"

namespace {

// A country of colonnes x lignes tiles written into its own folder; the altitude of grid point (i, j)
// is 500 + i % 1000 + j % 700.
QString CreerPays(const QTemporaryDir& racine, const char* nom, int32_t xMin, int32_t yMin, int32_t pas,
                  int colonnes, int lignes) {
    const DescriptionPays pays = DescriptionDalles(xMin, yMin, colonnes, lignes, pas, "B");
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

// A register of caves over the demo country as a spreadsheet copies it, up to 31998 characters (the most the
// import takes): a title line, LF line ends, names with commas, accents and quoted remarks holding a line
// break, X and Y with narrow no-break spaces between thousands and a decimal comma, Z in metres as
// ellipsoidal heights (the model's altitude would be about 48 m lower, so that the geoid diagnosis runs).
// inverse: X and Y swapped, so that every row is outside the country and tried under every correction.
std::string Registre(bool inverse, int& lignes, TPays* pays = nullptr) {
    std::string texte = "Nom\tX (m)\tY (m)\tAltitude\n";
    lignes = 0;
    auto nombre = [](int64_t v, int decimale) {
        std::string chiffres = std::to_string(v), groupe;
        for (size_t i = 0; i < chiffres.size(); ++i) {
            if (i && (chiffres.size() - i) % 3 == 0) groupe += "\u202F";
            groupe += chiffres[i];
        }
        return groupe + "," + std::to_string(decimale);
    };
    for (int i = 0;; ++i) {
        const int64_t x = 850000 + (i * 7919) % 50000, y = 2505000 + (i * 104729) % 75000;
        std::string nom = i % 7 == 0 ? "\"Perte n° " + std::to_string(i) + ", dite \"\"du Loup\"\"\nsous la route\""
                                     : "Grotte n° " + std::to_string(i) + ", dite de l'Été";
        const std::string X = nombre(inverse ? y : x, i % 10), Y = nombre(inverse ? x : y, (i * 3) % 10);
        int32_t z = 300 + i % 200;
        if (pays) {
            TContexteRecherche contexte;
            contexte.Pays = pays;
            TPointModele point;
            if (AltitudeAuPoint(contexte, x + (i % 10) / 10.0, y + ((i * 3) % 10) / 10.0, point))
                z = point.Altitude + 48 + i % 5 - 2;
        }
        const std::string ligne = nom + "\t" + X + "\t" + Y + "\t" + std::to_string(z) + " m\n";
        if (QString::fromStdString(texte + ligne).size() > 31998) break;
        texte += ligne;
        ++lignes;
    }
    return texte;
}

const QString& PaysDemo() {
    static const QString fichier = QStringLiteral(DOSSIER_DEMO_DEFAUT "/LUX.ctp");
    return fichier;
}

void BM_RegistreDemo(benchmark::State& state) {
    if (!QFileInfo::exists(PaysDemo())) {
        state.SkipWithError("no demo country: scripts/creer_demo.sh build build/demo");
        return;
    }
    InteractionTest ui;
    TForm1 form(ui);
    Charger(form, ui, PaysDemo());
    int lignes = 0;
    const std::string texte = Registre(state.range(0) != 0, lignes, form.Pays.get());
    QGuiApplication::clipboard()->setText(QString::fromStdString(texte));
    form.Button3Click();  // the demo's tiles decoded once, as after a first import
    for (auto _ : state) form.Button3Click();
    if (static_cast<int>(form.LignesListe.size()) != lignes || !ui.Avertissements.isEmpty())
        state.SkipWithError("the register was not read whole");
    state.counters["caracteres"] = static_cast<double>(QString::fromStdString(texte).size());
    state.counters["lignes"] = lignes;
    state.SetLabel(form.Resume_liste->text().toStdString());
}
BENCHMARK(BM_RegistreDemo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LireRegistre(benchmark::State& state) {
    int lignes = 0;
    const std::string texte = Registre(false, lignes);
    for (auto _ : state) benchmark::DoNotOptimize(LireListe(texte));
    state.counters["lignes"] = lignes;
}
BENCHMARK(BM_LireRegistre)->Unit(benchmark::kMicrosecond);

// A 10 000-cave register file over the demo country, written by code (a commune column, decimal commas,
// accents): opened through "Ouvrir une liste ..." with its columns confirmed, checked, and saved in the
// same format. 0: French CSV, 1: ODS.
void BM_RegistreFichier(benchmark::State& state) {
    if (!QFileInfo::exists(PaysDemo())) {
        state.SkipWithError("no demo country: scripts/creer_demo.sh build build/demo");
        return;
    }
    const char* ext = state.range(0) == 0 ? "csv" : "ods";
    std::vector<std::vector<std::string>> registre = {{"Commune", "Nom", "X", "Y", "Z"}};
    const char* communes[] = {"Berdorf", "Consdorf", "Mullerthal", "Larochette", "Échternach"};
    for (int i = 0; i < 10000; ++i) {
        const int64_t x = 850000 + (i * 7919) % 50000, y = 2505000 + (i * 104729) % 75000;
        registre.push_back({communes[i % 5], "Grotte n° " + std::to_string(i) + " de l'Été",
                            std::to_string(x) + "," + std::to_string(i % 10), std::to_string(y), std::to_string(300 + i % 200)});
    }
    const QString source = Racine().filePath(QStringLiteral("registre10000.%1").arg(ext));
    const QString sortie = Racine().filePath(QStringLiteral("resultats10000.%1").arg(ext));
    EcrireFichierListe(source.toStdString(), registre, 1, 4);
    InteractionTest ui;
    TForm1 form(ui);
    Charger(form, ui, PaysDemo());
    for (auto _ : state) {
        ui.ReponsesFichier.push_back(source);
        ui.ReponsesDialogue.push_back(InteractionTest::Cliquer("OKBtn"));
        form.OuvrirListe1->trigger();
        ui.ReponsesEnregistrement.push_back(sortie);
        form.EnregistrerListe1->trigger();
    }
    if (form.LignesListe.size() != 10000 || !ui.Rapports.isEmpty())
        state.SkipWithError(ui.Rapports.isEmpty() ? "the register was not read whole" : qPrintable(ui.Rapports.last()));
    state.SetLabel(form.Resume_liste->text().left(60).toStdString());
}
BENCHMARK(BM_RegistreFichier)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A click on the error's title with the 10 000-cave CSV register above checked: the sort and the grid's
// cells written again in the new order.
void BM_TriRegistre(benchmark::State& state) {
    const QString source = Racine().filePath(QStringLiteral("registre10000.csv"));
    if (!QFileInfo::exists(PaysDemo()) || !QFileInfo::exists(source)) {
        state.SkipWithError("run BM_RegistreFichier/0 first, with the demo country");
        return;
    }
    InteractionTest ui;
    TForm1 form(ui);
    Charger(form, ui, PaysDemo());
    ui.ReponsesFichier.push_back(source);
    ui.ReponsesDialogue.push_back(InteractionTest::Cliquer("OKBtn"));
    form.OuvrirListe1->trigger();
    for (auto _ : state) form.TrierPar(4);
    if (form.OrdreAffiche().size() != 10000) state.SkipWithError("the register was not read whole");
}
BENCHMARK(BM_TriRegistre)->Unit(benchmark::kMillisecond);

// The geoid's height asked once for a list: PROJ's context, pipeline and grid file, then one point.
void BM_HauteurGeoide(benchmark::State& state) {
    const std::string definition =
        "!DEM=Lambert II étendu,4,NTF,-1,6378249.2,6356515.00,46.8d,45.898918889d,47.696014444d,2.337229167d,600000,2200000";
    for (auto _ : state)
        if (!HauteurGeoide(definition, 874500, 2519350)) state.SkipWithError("no geoid grid file");
}
BENCHMARK(BM_HauteurGeoide)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
