// A script for the coordinate-system dialog: select a catalogue entry and an item of its unit group
// (Unite for a geographic entry, Metrique for a projected one), then press OK.
#pragma once

#include <QComboBox>
#include <QDialog>

#include "coordinates/radio_group.h"
#include "interaction_test.h"

inline InteractionTest::Script ChoisirSysteme(int entree, int unite) {
    return [=](QDialog& d) {
        d.findChild<QComboBox*>("Systeme")->setCurrentIndex(entree);
        const bool geographique = d.findChild<TRadioGroup*>("Unite")->isVisible();
        d.findChild<TRadioGroup*>(geographique ? "Unite" : "Metrique")->SetItemIndex(unite);
        return InteractionTest::Cliquer("OKBtn")(d);
    };
}
