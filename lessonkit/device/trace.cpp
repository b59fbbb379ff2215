// trace.cpp - handing the graphics library's events to the recorder
// installed, if any (see trace.h).
#include "device/trace.h"

namespace device {
namespace {

TraceSink gSink = nullptr;

}  // namespace

void Trace(const TraceEvent& event) {
    if (gSink != nullptr) gSink(event);
}

void SetTraceSink(TraceSink sink) { gSink = sink; }

}  // namespace device
