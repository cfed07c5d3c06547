// Test services of the Win32 layer: captured message boxes and the debug-assertion count.
#pragma once

#include <string>
#include <vector>

namespace layer {

struct CapturedMessageBox {
    std::string caption;
    std::string text;
};

// While capturing, MessageBoxA records its box and returns IDOK without showing or printing it.
void captureMessageBoxes(bool capture);
std::vector<CapturedMessageBox> capturedMessageBoxes();
void clearCapturedMessageBoxes();

// Debug assertions reported since the start or the last reset.
int assertionCount();
void resetAssertionCount();

}  // namespace layer
