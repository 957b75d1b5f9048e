/*
 * Both functions delete the whole key tree, so tests start empty.
 */
#include <windows.h>

#include "registre_essai.h"

void IsolerRegistre(const DossierTemporaire&) { LibererRegistre(); }

void LibererRegistre() { ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\KartozaApi"); }
