// One step of a lactate step test as its boxes hold it: the shape in which
// the grid's steps reach the calculation, the stored `Data` text, the
// printed report and the imported recordings.
#pragma once

#include <string>

namespace harvel {

// Lactate in mmol/l ("0.1" in every step of a heart-rate-only test), heart
// rate in b/min, and the speed as typed in the discipline's unit (the
// sampling minutes in a recovery test). A test has 3 to 6 steps.
struct TestStep {
    std::string lactate;    // lakt1..lakt6
    std::string heartRate;  // puls1..puls6
    std::string speed;      // temp1..temp6
    bool operator==(const TestStep&) const = default;
};

}  // namespace harvel
