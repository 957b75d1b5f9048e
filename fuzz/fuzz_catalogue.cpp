// The catalogue read from registry data written by another program: the model's definition string on
// the first line, then the text of the registry key itself as the configuration file holds it ("name=data"
// lines after the key's own section line), so that values of other types than text, lists of unquoted
// commas and escapes reach the reading. The reading must fill the catalogue or raise an Erreur, never crash
// or overrun its 50 entries.
#include <QApplication>
#include <QSettings>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "commun_fuzz.h"
#include "coordinates/projections.h"
#include "environnement_fuzz.h"
#include "interaction/interaction.h"
#include "platform/registre.h"
#include "runtime/erreurs.h"

namespace {
// The registry's folder, removed at exit; the rest of the environment is never destroyed, since the
// dialog and the application can't be torn down after main.
DossierTemporaire& Registre() {
    static DossierTemporaire registre{"fuzz_catalogue"};
    return registre;
}

struct Environnement {
    ApplicationFuzz application;
    DossierTemporaire& registre = Registre();
    InteractionMuette interaction;
    TChoix_projection dialogue{interaction, nullptr, "/nonexistent"};
    std::string fichier, section;
    Environnement() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(registre.Chemin().string()));
        // The key's section line as the registry layer writes it.
        if (!CleRegistre::Ecrire(OrganisationConvertisseur, ApplicationConvertisseur, GroupeConvertisseur, {{"A", "B"}}))
            std::abort();
        fichier = (registre.Chemin() / OrganisationConvertisseur / (std::string(ApplicationConvertisseur) + ".conf")).string();
        std::ifstream lu(fichier, std::ios::binary);
        std::getline(lu, section);
        if (section.empty() || section[0] != '[') std::abort();
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    static Environnement* env = new Environnement;
    std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
    const size_t fin = texte.find('\n');
    env->dialogue.DefinitionModele = std::string(texte.substr(0, fin));
    const std::string_view cle = fin == std::string_view::npos ? std::string_view() : texte.substr(fin + 1);
    {
        std::FILE* f = std::fopen(env->fichier.c_str(), "wb");
        if (!f) std::abort();
        std::fputs(env->section.c_str(), f);
        std::fputc('\n', f);
        std::fwrite(cle.data(), 1, cle.size(), f);
        std::fclose(f);
        // QSettings takes a file of the same size and modification time for the one it read last: each
        // run's file gets a time of its own.
        static int64_t horloge = 1000000000;
        ++horloge;
        const timespec temps[2] = {{horloge, 0}, {horloge, 0}};
        if (utimensat(AT_FDCWD, env->fichier.c_str(), temps, 0) != 0) std::abort();
    }
    try {
        env->dialogue.LireCatalogue();
    } catch (const std::exception&) {
    }
    if (env->dialogue.NbSystemes > MaxSystemes) __builtin_trap();
    return 0;
}
