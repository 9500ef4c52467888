#pragma once
// How much memory a long computation may plan for. A run whose tables or result lists would not
// fit is refused with a message before it starts, rather than ended by the system or by an
// uncaught std::bad_alloc with the user's work unsaved.

#include <string>

// The machine's physical memory in bytes, or a generous guess where the system does not say.
double PhysicalMemoryBytes();

// The bytes one computation's results may take: half the physical memory.
double ResultMemoryBudget();

// "1.5 GB", "320 MB", "12 kB" for a message.
std::string MemoryText(double bytes);
