// The program's entry: the application title, the windows in their order, then the event loop.
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include "interaction/interaction.h"
#include "coordinates/projections.h"
#include "ui/choix_repertoire.h"
#include "ui/principale.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The application's title for the platform (task bar, window grouping). Not the display name, which
    // Qt would append to every window caption.
    QApplication::setApplicationName(TitreApplication);
    // The installed desktop entry and icon, so that the desktop shows the windows with the program's icon
    // (none when the program runs from its build folder).
    QGuiApplication::setDesktopFileName(QStringLiteral("calculatrice-altitude"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("calculatrice-altitude")));
    // The toolkit's own dialogs (file choice, buttons) speak the program's language.
    QTranslator traductions;
    if (traductions.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traductions);
    InteractionQt interaction;

    TForm1 form1(interaction);
    TDialog_repertoire dialogRepertoire;
    TChoix_projection choixProjection(interaction);
    form1.DefinirChoixProjection(&choixProjection);

    form1.show();
    return application.exec();
}
