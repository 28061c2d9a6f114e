// Values shared by the main window and the heart-rate import window.
#pragma once

#include <QString>

#include "hrinput/live.h"

namespace harvel {

struct ModuleState {
    QString appFolder;          // the program folder, set at start-up
    QString hrmNote;            // [Note] text of the last heart-rate file that had one
    bool hrmNotePending = false;// a note was read and no calculation has used it yet
    QString lastHrmFolder;      // folder of the last heart-rate file chosen, ending in "/"
    hrinput::SampleStore samples;  // the samples of the import and of the live link
};

ModuleState& moduleState();

}  // namespace harvel
