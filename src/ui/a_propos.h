// The "À propos" box of the "Aide" menu: the program's name, version and licence, the versions of the
// libraries it works with, and where the user guide is.
#pragma once

#include <QString>

// The box's text. Qt's version is the one loaded at run time; PROJ's is the one that the conversion
// library was built with ("convertisseur"), since the program itself doesn't link PROJ and loads that
// library only when the converted mode is first chosen.
// guide: the guide's file, empty when it isn't installed.
QString TexteAPropos(const QString& guide);
