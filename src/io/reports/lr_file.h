#pragma once
// The LR file: one likelihood ratio alone in a text file, for use outside the program.

#include <cmath>
#include <string>

// Writes the LR as LrFileText gives it ("%10.10g" with the exponent written "E+12", "E-7"), with
// no line break. Returns 0 when written; -1 when the file could not be opened or written, after
// telling the user ("Could not open output file"); nothing is left at the path then.
// ln_lr: as LrFileText takes it.
int WriteLrOnlyFile(const std::string& path, double lr, double ln_lr = std::nan(""));
