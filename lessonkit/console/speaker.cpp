// speaker.cpp - the speaker on the device's audio.
#include "console/speaker.h"

#include "device/device.h"

void Sound(int hertz) { device::Sound(hertz); }

void NoSound() { device::NoSound(); }
