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
#include <vector>

inline constexpr int DelaiBoiteMs = 5000;

// Runs operation, which should open one modal box for each script, one after the other, and plays each
// script on its box once that box is the active modal widget (a box shown again after another counts
// again). When a box doesn't come up, or is still open DelaiBoiteMs after it came up, the test fails and
// the box still open is closed, so that the operation returns.
inline void RepondreBoites(const std::function<void()>& operation,
                           const std::vector<std::function<void(QWidget&)>>& scripts, int delaiMs = DelaiBoiteMs) {
    QElapsedTimer temps;
    temps.start();
    size_t jouees = 0;
    QWidget* derniere = nullptr;
    bool arretee = false;
    QTimer surveillance;
    surveillance.setInterval(5);
    QObject::connect(&surveillance, &QTimer::timeout, [&] {
        QWidget* boite = QApplication::activeModalWidget();
        if (boite && boite != derniere && jouees < scripts.size()) {
            derniere = boite;
            temps.restart();
            scripts[jouees++](*boite);
            return;
        }
        if (!boite) derniere = nullptr;
        if (temps.elapsed() < delaiMs || arretee) return;
        arretee = true;
        if (boite) {
            ADD_FAILURE() << "la boîte « " << boite->windowTitle().toStdString() << " » est restée ouverte";
            if (auto* dialogue = qobject_cast<QDialog*>(boite))
                dialogue->reject();
            else
                boite->close();
        } else if (jouees < scripts.size()) {
            ADD_FAILURE() << "aucune boîte ne s'est ouverte";
        }
    });
    surveillance.start();
    operation();
    if (jouees == 0)
        ADD_FAILURE() << "l'opération n'a ouvert aucune boîte";
    else if (jouees < scripts.size())
        ADD_FAILURE() << "l'opération a ouvert " << jouees << " boîte(s) sur " << scripts.size();
}

// Runs operation, which should open one modal box, and plays script on that box.
inline void RepondreBoite(const std::function<void()>& operation, const std::function<void(QWidget&)>& script,
                          int delaiMs = DelaiBoiteMs) {
    RepondreBoites(operation, {script}, delaiMs);
}
