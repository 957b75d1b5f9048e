#include "ui/ligne_resume.h"

TLigneResume::TLigneResume(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Selectable, so that the summary can be copied.
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void TLigneResume::DefinirTexte(const QString& texte) {
    complet_ = texte;
    setText(texte);
}
