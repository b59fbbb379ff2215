// reset.cpp - every part of the runtime that keeps state, started afresh.
#include "runtime/reset.h"

#include "runtime/page.h"
#include "runtime/pagination.h"
#include "runtime/spoken.h"
#include "runtime/typeset.h"

void ResetRuntime() {
    PageNow = PageQuantities{};
    ResetPagination();
    ResetTypesetting();
    ResetSpoken();
}
