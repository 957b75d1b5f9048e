#include "coordinates/projections.h"

std::string DossierConvertisseurParDefaut() { return KARTOZA_DIR_DEFAUT; }
