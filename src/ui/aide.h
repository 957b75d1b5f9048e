// The user guide inside the program: where it is installed, and the window that shows it.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextBrowser>
#include <QWidget>

// The places where the guide may be, in the order they are tried: beside the program ("aide" in the
// program's folder, as the Windows installation has it), the installed data folder relative to the
// program ("../share/calculatrice-altitude/aide", as the Debian package has it), then the source tree's
// "docs" for a program run from its build folder.
QStringList EmplacementsGuide();
// The first of them that holds the guide, empty when none does.
QString CheminGuide();

// The guide's Markdown rendered with its images; links to other sites open in the system's browser.
class TNavigateurAide : public QTextBrowser {
    Q_OBJECT
public:
    explicit TNavigateurAide(QWidget* parent = nullptr);

    // An image the guide names that isn't at its place is also looked for by its file name in the guide's
    // "guide" and "screenshots" folders, where an installation may have put the screenshots.
    QVariant loadResource(int type, const QUrl& nom) override;
};

// The window "Guide de l'utilisateur", a window of its own beside the main one.
class TFenetreAide : public QWidget {
    Q_OBJECT
public:
    explicit TFenetreAide(QWidget* parent = nullptr);
    // Shows the guide at that path; false (nothing shown) when the file can't be read.
    bool Ouvrir(const QString& chemin);
    TNavigateurAide* Navigateur;
};
