/*
 * Points QSettings' native user-scope files at the test's folder, process-wide, until the next
 * call.
 */
#include <QSettings>
#include <QString>

#include "registre_essai.h"

void IsolerRegistre(const DossierTemporaire& dossier) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(dossier.Chemin().string()));
}

void LibererRegistre() {}
