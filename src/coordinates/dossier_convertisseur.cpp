/*
 * Supplies the converter's default folder, fixed by a macro at compile time.
 */
#include "coordinates/systemes_coordonnees.h"

std::string DossierConvertisseurParDefaut() { return KARTOZA_DIR_DEFAUT; }
