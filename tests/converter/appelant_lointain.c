/* A caller of the conversion library from a folder of its own, as the closed library's callers load it: a
 * plain LoadLibraryA of the full path, nothing beside this program and no altered search path. With
 * --runtime DLL (repeated) it loads those DLLs first (the compiler's runtime, as a C++ program like the
 * calculator has it), then the library. Usage: appelant_lointain [--runtime DLL]... LIBRARY LIST; prints what
 * failed, exits with 0 if nothing did. */
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

typedef int(__stdcall* TInitRegistre)(const char*, const char*);
typedef int(__stdcall* TChargeRegistre)(const char*);
typedef int(__stdcall* TConversion)(const double*, const char*, int, int, double*, const char*, int, int, int);

static int echecs = 0;

static void Verifier(int condition, const char* quoi) {
    if (!condition) {
        printf("ECHEC : %s\n", quoi);
        ++echecs;
    }
}

int main(int argc, char** argv) {
    int premier = 1;
    while (premier + 1 < argc && strcmp(argv[premier], "--runtime") == 0) {
        if (LoadLibraryA(argv[premier + 1]) == NULL) {
            printf("ECHEC : LoadLibraryA(%s) : erreur %lu\n", argv[premier + 1], GetLastError());
            return 1;
        }
        premier += 2;
    }
    if (argc != premier + 2) {
        printf("usage : appelant_lointain [--runtime DLL]... BIBLIOTHEQUE LISTE\n");
        return 2;
    }
    HMODULE bibliotheque = LoadLibraryA(argv[premier]);
    if (bibliotheque == NULL) {
        printf("ECHEC : LoadLibraryA(%s) : erreur %lu\n", argv[premier], GetLastError());
        return 1;
    }
    TInitRegistre init = (TInitRegistre)(void*)GetProcAddress(bibliotheque, "InitRegistre");
    TChargeRegistre charge = (TChargeRegistre)(void*)GetProcAddress(bibliotheque, "ChargeRegistre");
    TConversion conversion = (TConversion)(void*)GetProcAddress(bibliotheque, "Conversion");
    if (init == NULL || charge == NULL || conversion == NULL) {
        printf("ECHEC : point d'entrée absent\n");
        return 1;
    }

    /* A list that can't be read: an exception raised and caught inside the library, a code out of it. */
    Verifier(init("appelant", "C:\\pas\\de\\liste.txt") == 2, "InitRegistre d'une liste absente ne rend pas 2");
    Verifier(init("appelant", argv[premier + 1]) == 0, "InitRegistre de la liste ne rend pas 0");
    Verifier(charge("appelant") == 0, "ChargeRegistre ne rend pas 0");

    /* Lambert II étendu to Lambert 93 in metres, with PROJ's data found beside the library. */
    const double point[2] = {874500.0, 2519350.0};
    double sortie[4] = {0, 0, 0, 0};
    Verifier(conversion(point, "31-LAMB2E", 5, 0, sortie, "20-LAMB93", 5, 0, 2) == 0, "Conversion ne rend pas 0");
    Verifier(fabs(sortie[0] - 926412.487) < 0.01 && fabs(sortie[1] - 6950304.281) < 0.01,
             "Conversion ne donne pas (926412.487, 6950304.281)");
    /* An unknown system: the library's own failure, NaN out. */
    Verifier(conversion(point, "99-INCONNU", 5, 0, sortie, "20-LAMB93", 5, 0, 2) != 0 && isnan(sortie[0]),
             "Conversion d'un système inconnu réussit");
    FreeLibrary(bibliotheque);
    if (echecs == 0) printf("KartozaApi.dll chargée et utilisée depuis un autre dossier\n");
    return echecs == 0 ? 0 : 1;
}
