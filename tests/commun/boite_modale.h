// Test helper for the real modal boxes (those that run their own event loop): the user's part is played
// as soon as the box is up, and a box that stays open, or an operation that opens none while it waits,
// fails the test after a few seconds instead of waiting for ever. Header-only; needs Qt Widgets and
// GoogleTest.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

inline constexpr int DelaiBoiteMs = 5000;

// Runs operation, which should open one modal box, and plays script on that box once it is the active
// modal widget. When no box comes up, or the box is still open DelaiBoiteMs after it came up, the test
// fails and the box still open is closed, so that the operation returns.
inline void RepondreBoite(const std::function<void()>& operation, const std::function<void(QWidget&)>& script,
                          int delaiMs = DelaiBoiteMs) {
    QElapsedTimer temps;
    temps.start();
    bool jouee = false, arretee = false;
    QTimer surveillance;
    surveillance.setInterval(5);
    QObject::connect(&surveillance, &QTimer::timeout, [&] {
        QWidget* boite = QApplication::activeModalWidget();
        if (boite && !jouee) {
            jouee = true;
            temps.restart();
            script(*boite);
            return;
        }
        if (temps.elapsed() < delaiMs || arretee) return;
        arretee = true;
        if (boite) {
            ADD_FAILURE() << "la boîte « " << boite->windowTitle().toStdString() << " » est restée ouverte";
            if (auto* dialogue = qobject_cast<QDialog*>(boite))
                dialogue->reject();
            else
                boite->close();
        } else if (!jouee) {
            ADD_FAILURE() << "aucune boîte ne s'est ouverte";
        }
    });
    surveillance.start();
    operation();
    if (!jouee) ADD_FAILURE() << "l'opération n'a ouvert aucune boîte";
}
