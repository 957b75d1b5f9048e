// Every modal exchange with the user goes through this interface, so that tests can answer in the user's place.
#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <string_view>

class QDialog;
class QFont;
class QWidget;

class Interaction {
public:
    virtual ~Interaction() = default;
    // The plain message box: the text, no icon, one "OK" button, caption "Calculatrice d'altitude".
    virtual void Message(const QString& texte) = 0;
    // The warning box: warning icon, caption "Avertissement", one "OK" button.
    virtual void Avertissement(const QString& texte) = 0;
    // The default error report: stop icon, caption "Calculatrice d'altitude"; the text is shown as given.
    virtual void RapportErreur(const QString& texte) = 0;
    // The file-open dialog; none when the user cancels.
    virtual std::optional<QString> ChoisirFichier(QWidget* parent, const QString& titre, const QString& depart,
                                                  const QString& filtre) = 0;
    // The file-save dialog, which asks before replacing a file; none when the user cancels.
    virtual std::optional<QString> ChoisirFichierEnregistrement(QWidget* parent, const QString& titre,
                                                                const QString& depart, const QString& filtre) = 0;
    // The directory-choice dialog starting at a folder, with no way to create one; none when cancelled.
    virtual std::optional<QString> ChoisirDossier(QWidget* parent, const QString& depart) = 0;
    // Shows a dialog modally; QDialog::Accepted when the user confirmed it.
    virtual int Executer(QDialog& dialogue) = 0;
};

// The interaction that shows the platform's real windows.
class InteractionQt : public Interaction {
public:
    void Message(const QString& texte) override;
    void Avertissement(const QString& texte) override;
    void RapportErreur(const QString& texte) override;
    std::optional<QString> ChoisirFichier(QWidget* parent, const QString& titre, const QString& depart,
                                          const QString& filtre) override;
    std::optional<QString> ChoisirFichierEnregistrement(QWidget* parent, const QString& titre, const QString& depart,
                                                        const QString& filtre) override;
    std::optional<QString> ChoisirDossier(QWidget* parent, const QString& depart) override;
    int Executer(QDialog& dialogue) override;
};

// The width a window needs so that its frame shows that caption whole: the caption's text in that font
// made bold, plus room for the frame's icon and buttons.
int LargeurPourTitre(const QString& titre, const QFont& police);

// The text of the default error report: the message, with a full stop appended when its last character
// sorts after the full stop.
QString TexteRapport(std::string_view message);

// Shows a failure's text in the default error report; a failure of the report itself is swallowed, so that
// handlers can call it from their catch blocks.
void RapporterEchec(Interaction& interaction, std::string_view message) noexcept;

// Runs an event handler; whatever escapes it goes to the default error report, and the program goes on.
template <class Handler>
void GererErreurs(Interaction& interaction, Handler&& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& erreur) {
        RapporterEchec(interaction, erreur.what());
    } catch (...) {
        RapporterEchec(interaction, "Erreur inconnue");
    }
}

// The caption of the plain message box and of the error report.
inline const QString TitreApplication = QStringLiteral("Calculatrice d'altitude");
