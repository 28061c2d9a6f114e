// Values shared by the main window and the heart-rate import window.
#pragma once

#include <QString>
#include <cstdint>

namespace harvel {

struct ModuleState {
    QString appFolder;          // the program folder, set at start-up
    QString hrmNote;            // [Note] text of the last heart-rate file that had one
    bool hrmNotePending = false;// a note was read and no calculation has used it yet
    QString lastHrmFolder;      // folder of the last heart-rate file chosen, ending in "/"
    std::int16_t SampleCount = 0;
};

ModuleState& moduleState();

}  // namespace harvel
