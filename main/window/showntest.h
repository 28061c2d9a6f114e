// Where the test on show came from and how its chart is drawn.
#pragma once

#include <QString>

namespace harvel {

struct ShownTest {
    bool imported = false;   // read from a heart-rate recording
    bool live = false;       // fed by the live heart-rate link
    bool liveAxis = false;   // the live link's heart-rate axis is drawn
    QString loadedDate;      // date of the test last loaded; empty for a typed test
};

}  // namespace harvel
