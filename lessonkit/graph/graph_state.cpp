// graph_state.cpp - the graphics library's state in one record, its reset,
// and how the library leaves a failure and reports a call.
#include "graph/graph_state.h"

namespace graph_internal {

GraphState& G() {
    static GraphState state;
    return state;
}

int Fail(int code, std::string detail) {
    G().result = G().detailCode = code;
    G().detail = std::move(detail);
    return code;
}

device::TraceEvent Event(device::TraceEvent::Kind kind) {
    const DrawState& s = G().draw;
    device::TraceEvent e;
    e.kind = kind;
    e.color = s.color;
    e.fillColor = s.fillPattern == EmptyFill ? 0 : s.fillColor;
    e.font = s.font, e.size = s.size;
    e.justH = s.justH, e.justV = s.justV;
    return e;
}

}  // namespace graph_internal

void ResetGraph() { graph_internal::G() = graph_internal::GraphState{}; }
