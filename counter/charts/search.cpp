#include "search.h"

#include "runstate.h"

namespace velt {

// First form: the search window is not built yet, so every search counts
// as cancelled.
SearchOutcome SearchCharts(CounterState&) { return {}; }

}  // namespace velt
