// Whether a signal (SIGTERM, SIGINT, SIGHUP) has asked the program to quit, whether or not the
// message pump has taken the request yet: long waits outside the pump give up on it.
#pragma once

namespace layer {

bool quitRequested();

}  // namespace layer
