// A conversion library for tests: it records the arguments of each call in its journal and moves a point
// by (+1000, +2000). Compile-time switches give the faulty variants: RESULTAT_INIT and RESULTAT_CHARGE set
// the initialisation results, SANS_CONVERSION leaves the Conversion entry point out.
// Plain C-style code, so that nothing keeps the library loaded once it is freed.
#include <cmath>
#include <cstring>

#include "convertisseur_test.h"
#include "coordinates/kartoza_api.h"

#ifndef RESULTAT_INIT
#define RESULTAT_INIT 0
#endif
#ifndef RESULTAT_CHARGE
#define RESULTAT_CHARGE 0
#endif

#define EXPORT extern "C" EXPORTE_BIBLIOTHEQUE

namespace {
JournalConvertisseur journal;

void Copier(char* destination, size_t taille, const char* source) {
    std::strncpy(destination, source ? source : "(null)", taille - 1);
    destination[taille - 1] = '\0';
}
}  // namespace

EXPORT JournalConvertisseur* JournalTest() { return &journal; }

EXPORT int32_t KARTOZA_APPEL InitRegistre(const char* logiciel, const char* fichierTexte) {
    ++journal.AppelsInit;
    Copier(journal.InitLogiciel, sizeof journal.InitLogiciel, logiciel);
    Copier(journal.InitFichier, sizeof journal.InitFichier, fichierTexte);
    return RESULTAT_INIT;
}

EXPORT int32_t KARTOZA_APPEL ChargeRegistre(const char* logiciel) {
    ++journal.AppelsCharge;
    Copier(journal.ChargeLogiciel, sizeof journal.ChargeLogiciel, logiciel);
    return RESULTAT_CHARGE;
}

#ifndef SANS_CONVERSION
EXPORT int32_t KARTOZA_APPEL Conversion(const double* entree, const char* source, int32_t uniteSource,
                                        int32_t origineSource, double* sortie, const char* destination,
                                        int32_t uniteDestination, int32_t origineDestination, int32_t mode) {
    ++journal.AppelsConversion;
    journal.Entree[0] = entree[0];
    journal.Entree[1] = entree[1];
    Copier(journal.Source, sizeof journal.Source, source);
    Copier(journal.Destination, sizeof journal.Destination, destination);
    journal.UniteSource = uniteSource;
    journal.OrigineSource = origineSource;
    journal.UniteDestination = uniteDestination;
    journal.OrigineDestination = origineDestination;
    journal.Mode = mode;
    if (std::strcmp(source, SourceSansReponse) == 0) return 1;
    sortie[0] = entree[0] + DecalageX;
    sortie[1] = std::strcmp(source, SourceInfinie) == 0 ? HUGE_VAL : entree[1] + DecalageY;
    sortie[2] = -1.0;  // the last 8 bytes belong to the library; the program doesn't read them
    return 0;
}
#endif
