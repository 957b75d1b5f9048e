// Spreadsheet text pasted as a cave list: the window's own import (field reading into the 32000-byte
// buffer) and check run over arbitrary clipboard text on a small fixture country.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "coordinates/interaction.h"
#include "environnement_fuzz.h"
#include "runtime/texte.h"
#include "terrain/terrain_model.h"
#include "dalle/ecriture_dalle.h"
#include "ui/principale.h"

namespace {
// One tile of 256 x 256 points at a 10 m step from (0, 0), and a window over it.
struct Environnement {
    ApplicationFuzz application;
    QTemporaryDir dossier;
    InteractionMuette interaction;
    std::unique_ptr<TForm1> form;
    int entrees = 0;

    Environnement() {
        static std::array<uint16_t, 258 * 258> valeurs;
        for (int k = 0; k < 258 * 258; ++k) valeurs[k] = static_cast<uint16_t>(300 + k % 517);
        const std::string racine = dossier.path().toStdString();
        EcrireFichier(racine + "/" + NomDalle("F", 0, 0), EncoderDalle(valeurs));
        DescriptionPays pays;
        pays.XMin = 0;
        pays.YMin = 0;
        pays.XMax = 2550;
        pays.YMax = 2550;
        pays.Pas = 10;
        pays.PrefixeDalles = "F";
        EcrireFichier(racine + "/f.ctp", EncoderFichierPays(pays));
    }
    void NouvelleFenetre() {
        form = std::make_unique<TForm1>(interaction);
        form->Pays = std::make_unique<TPays>(dossier.path().toStdString() + "/f.ctp");
        form->Pays->DossierDalles = dossier.path().toStdString();
        form->Pays->ChercherDalles();
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    static Environnement* env = new Environnement;
    // The grid only grows: a new window now and then keeps each run's check short.
    if (env->entrees++ % 64 == 0) env->NouvelleFenetre();
    const std::string octets(reinterpret_cast<const char*>(donnees), taille);
    QGuiApplication::clipboard()->setText(QString::fromStdString(Cp1252VersUtf8(octets)));
    env->form->Lineaire->setChecked(taille % 2 == 0);
    env->form->Gerer([] { env->form->Button3Click(); });
    return 0;
}
