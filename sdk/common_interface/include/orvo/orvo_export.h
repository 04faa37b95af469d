#pragma once
// Marks the symbols that orvosdk exports; everything else in the library is
// built with hidden visibility.

#if defined(ORVO_BUILDING_LIBRARY)
#define ORVO_API __attribute__((visibility("default")))
#else
#define ORVO_API
#endif
