#include "ui/ligne_resume.h"

#include <QFontMetrics>
#include <QTextLayout>

TLigneResume::TLigneResume(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    // As wide as the status bar gives, never widening the window for a long line.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TLigneResume::DefinirTexte(const QString& texte) {
    complet_ = texte;
    Ajuster();
}

void TLigneResume::resizeEvent(QResizeEvent* evenement) {
    QLabel::resizeEvent(evenement);
    Ajuster();
}

void TLigneResume::Ajuster() {
    const int largeur = contentsRect().width();
    if (largeur <= 0) {
        setText(complet_);
        return;
    }
    // The lines that the text takes at this width, broken between words.
    QTextLayout mise(complet_, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    mise.setTextOption(option);
    QStringList lignes;
    mise.beginLayout();
    for (QTextLine ligne = mise.createLine(); ligne.isValid(); ligne = mise.createLine()) {
        ligne.setLineWidth(largeur);
        lignes << complet_.mid(ligne.textStart(), ligne.textLength()).trimmed();
    }
    mise.endLayout();
    if (lignes.size() <= MaxLignes) {
        setWordWrap(true);
        setText(complet_);
        setToolTip(QString());
        return;
    }
    // The first lines as they are, the last one cut with an ellipsis.
    const QString reste = QStringList(lignes.mid(MaxLignes - 1)).join(QLatin1Char(' '));
    lignes = lignes.mid(0, MaxLignes - 1);
    lignes << fontMetrics().elidedText(reste, Qt::ElideRight, largeur);
    setWordWrap(false);
    setText(lignes.join(QLatin1Char('\n')));
    setToolTip(complet_);
}
