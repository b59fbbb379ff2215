// sdl_taps.cpp - the desktop backend's taps and clicks, and where a screen
// reader's words go.
//
// The tap areas the runtime sets are kept here; a press of the left mouse
// button or a finger on the picture types the key of the area under it
// (mouse and finger events arrive from the event pump).
//
// Words for a screen reader and the score have no reader to go to on the
// desktop: the picture is the lesson, as it always was.

#include <vector>

#include "device/device.h"
#include "device/sdl/sdl_internal.h"

namespace device::sdl {
namespace {

std::vector<TapArea> gTapAreas;

}  // namespace

const std::vector<TapArea>& TapAreas() { return gTapAreas; }

}  // namespace device::sdl

namespace device {

void SetTapAreas(const std::vector<TapArea>& areas) { sdl::gTapAreas = areas; }

void SayText(const std::string&) {}

void ReportScore(int, int, const std::string&) {}

}  // namespace device
