#pragma once
// Counts heap allocations made through the global operator new in the benchmark binary.
#include <cstdint>

namespace bench {
uint64_t allocationCount();
}
