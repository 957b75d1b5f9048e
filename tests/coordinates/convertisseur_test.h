// The journal of a test conversion library: what each entry point last received. The library exports
// `JournalTest`, which the tests look up with dlsym on the library they load.
#pragma once

#include <cstdint>

extern "C" {
struct JournalConvertisseur {
    int32_t AppelsInit, AppelsCharge, AppelsConversion;
    char InitLogiciel[64], InitFichier[1024], ChargeLogiciel[64];
    double Entree[2];
    char Source[1024], Destination[1024];
    int32_t UniteSource, OrigineSource, UniteDestination, OrigineDestination, Mode;
};
using TJournalTest = JournalConvertisseur* (*)();
}

// Source names to which the test library's Conversion answers by failing.
inline constexpr const char* SourceSansReponse = "Inconvertible";  // writes nothing
inline constexpr const char* SourceInfinie = "Infini";            // writes X + 1000 and an infinite Y
// What the test library's Conversion adds to a point.
inline constexpr double DecalageX = 1000, DecalageY = 2000;
