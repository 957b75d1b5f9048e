/*
 * Finds the installed guide among a few fixed places and renders its Markdown in a window. The
 * window hands the chosen path to its browser, which then asks for each image through
 * loadResource.
 */
#include "ui/aide.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace {
constexpr const char* NomGuide = "guide-utilisateur.md";
}

QStringList EmplacementsGuide() {
    const QString programme = QCoreApplication::applicationDirPath();
    QStringList chemins{programme + QStringLiteral("/aide/") + QLatin1String(NomGuide),
                        QDir::cleanPath(programme + QStringLiteral("/../share/calculatrice-altitude/aide/") +
                                        QLatin1String(NomGuide))};
#ifdef CALCULATRICE_DOCS_SOURCES
    // Defined by the build, and tried last, so that an installed guide wins over the source
    // tree's.
    chemins << QStringLiteral(CALCULATRICE_DOCS_SOURCES "/") + QLatin1String(NomGuide);
#endif
    return chemins;
}

QString CheminGuide() {
    for (const QString& chemin : EmplacementsGuide())
        if (QFileInfo(chemin).isFile()) return chemin;
    return {};
}

TNavigateurAide::TNavigateurAide(QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("Navigateur"));
    setOpenExternalLinks(true);
}

// The normal lookup comes first; the fallback serves images it didn't find, and a guide read from
// a local file. For "images/a.png" it tries "guide/a.png", then "screenshots/a.png", beside the
// guide.
QVariant TNavigateurAide::loadResource(int type, const QUrl& nom) {
    QVariant ressource = QTextBrowser::loadResource(type, nom);
    if (type != QTextDocument::ImageResource || ressource.isValid()) return ressource;
    const QUrl source = this->source();
    if (!source.isLocalFile()) return ressource;
    const QDir dossier = QFileInfo(source.toLocalFile()).dir();
    const QString fichier = QFileInfo(nom.path()).fileName();
    for (const char* sousDossier : {"guide", "screenshots"}) {
        const QString chemin = dossier.filePath(QLatin1String(sousDossier) + QLatin1Char('/') + fichier);
        QImage image(chemin);
        if (!image.isNull()) return image;
    }
    return ressource;
}

TFenetreAide::TFenetreAide(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Aide"));
    setWindowTitle(QStringLiteral("Guide de l'utilisateur"));
    Navigateur = new TNavigateurAide(this);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(Navigateur);
    resize(760, 620);
}

bool TFenetreAide::Ouvrir(const QString& chemin) {
    if (!QFileInfo(chemin).isReadable()) return false;
    // The type is given outright, so the rendering doesn't depend on the file's suffix. An empty
    // guide also gives false below.
    Navigateur->setSource(QUrl::fromLocalFile(chemin), QTextDocument::MarkdownResource);
    return !Navigateur->document()->isEmpty();
}
