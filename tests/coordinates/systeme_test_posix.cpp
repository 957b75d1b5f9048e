/*
 * Gives the coordinate tests their POSIX helpers: asking whether a library is loaded, building a
 * folder whose converter cannot load, and storing a setting that is not text.
 */
#include <dlfcn.h>

#include <QFile>
#include <QPoint>
#include <QSettings>

#include <gtest/gtest.h>

#include "platform/registre.h"
#include "systeme_test.h"

bool BibliothequeChargee(const std::string& chemin) {
    // RTLD_NOLOAD finds a library already in the process without loading it, but a handle still
    // adds a reference, so it is closed at once.
    void* poignee = dlopen(chemin.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (poignee) dlclose(poignee);
    return poignee != nullptr;
}

std::string FauxConvertisseur(const QString& dossier) {
    // A text file under a versioned library name.
    QFile fichier(dossier + "/libKartozaApi.so.2.4.0");
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write("ceci n'est pas une bibliothèque\n");
    fichier.close();
    EXPECT_TRUE(QFile::link("libKartozaApi.so.2.4.0", dossier + "/libKartozaApi.so"));
    return dossier.toStdString();
}

void EcrireValeurNonTexte(const std::string& nom) {
    QSettings cle(QSettings::NativeFormat, QSettings::UserScope, OrganisationConvertisseur, ApplicationConvertisseur);
    cle.beginGroup(QString::fromUtf8(GroupeConvertisseur));
    cle.setValue(QString::fromStdString(nom), QPoint(1, 2));
}
