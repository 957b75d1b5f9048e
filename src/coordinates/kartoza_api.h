// The three entry points of the conversion library, as the program calls them.
#pragma once

#include <cstdint>

#include "platform/natif.h"

#define KARTOZA_APPEL APPEL_STANDARD

extern "C" {
// Writes the library's list of coordinate systems, read from a text file, into the registry; 0 = success.
using TInitRegistre = int32_t(KARTOZA_APPEL*)(const char* logiciel, const char* fichierTexte);
// Loads the list of coordinate systems from the registry into the library; 0 = success.
using TChargeRegistre = int32_t(KARTOZA_APPEL*)(const char* logiciel);
// Converts the point entree[0], entree[1] from the source system into sortie[0], sortie[1] of the
// destination system. Strings are zero-terminated Windows-1252; the result is not read by the program.
using TConversion = int32_t(KARTOZA_APPEL*)(const double* entree, const char* source, int32_t uniteSource,
                                            int32_t origineSource, double* sortie, const char* destination,
                                            int32_t uniteDestination, int32_t origineDestination, int32_t mode);

// The entry points themselves, for what links the library (its own source, its tests, the fuzz targets and
// benchmarks); the program only finds them at run time.
int32_t KARTOZA_APPEL InitRegistre(const char* logiciel, const char* fichierTexte);
int32_t KARTOZA_APPEL ChargeRegistre(const char* logiciel);
int32_t KARTOZA_APPEL Conversion(const double* entree, const char* source, int32_t uniteSource,
                                 int32_t origineSource, double* sortie, const char* destination,
                                 int32_t uniteDestination, int32_t origineDestination, int32_t mode);
}
