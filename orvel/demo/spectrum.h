// The music's spectrum, read by clients by index.
#pragma once

constexpr int spectrumSize = 64;

// Allocated once at start-up and never freed; every drawn frame overwrites it before the client runs.
extern float* spectrum;
