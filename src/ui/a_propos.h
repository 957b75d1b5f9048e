// The "À propos" box of the "Fichier" menu: the program's name, version and licence, and the versions of
// the libraries it works with.
#pragma once

#include <QString>

// The box's text. Qt's version is the one loaded at run time; PROJ's is the one that the conversion
// library was built with ("convertisseur"), since the program itself doesn't link PROJ and loads that
// library only when the converted mode is first chosen.
QString TexteAPropos();
