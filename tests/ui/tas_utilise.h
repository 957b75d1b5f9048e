// The bytes that the program's heap holds in use, or 0 where the allocator doesn't tell.
#pragma once

#include <cstddef>

size_t TasUtilise();
