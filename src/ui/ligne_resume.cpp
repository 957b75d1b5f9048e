#include "ui/ligne_resume.h"

#include <QFontMetrics>
#include <QMetaObject>
#include <QResizeEvent>
#include <QTextLayout>

TLigneResume::TLigneResume(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void TLigneResume::DefinirTexte(const QString& texte) {
    complet_ = texte;
    Ajuster();
}

void TLigneResume::showEvent(QShowEvent* evenement) {
    QLabel::showEvent(evenement);
    QMetaObject::invokeMethod(this, [this] { Ajuster(); }, Qt::QueuedConnection);
}

void TLigneResume::resizeEvent(QResizeEvent* evenement) {
    QLabel::resizeEvent(evenement);
    // Once the layout that resized it has finished, not in the middle of it.
    if (evenement->size().width() != evenement->oldSize().width())
        QMetaObject::invokeMethod(this, [this] { Ajuster(); }, Qt::QueuedConnection);
}

void TLigneResume::Ajuster() {
    const int largeur = contentsRect().width();
    // Hidden, it has no width of its own yet: the whole text until it shows.
    if (!isVisible() || largeur <= 0) {
        Montrer(complet_, true, QString());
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
        Montrer(complet_, true, QString());
        return;
    }
    // The first lines as they are, the last one cut with an ellipsis.
    const QString reste = QStringList(lignes.mid(MaxLignes - 1)).join(QLatin1Char(' '));
    lignes = lignes.mid(0, MaxLignes - 1);
    lignes << fontMetrics().elidedText(reste, Qt::ElideRight, largeur);
    Montrer(lignes.join(QLatin1Char('\n')), false, complet_);
}

void TLigneResume::Montrer(const QString& texte, bool coupure, const QString& bulle) {
    if (wordWrap() != coupure) setWordWrap(coupure);
    if (text() != texte) setText(texte);
    if (toolTip() != bulle) setToolTip(bulle);
}
