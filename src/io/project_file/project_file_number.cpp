/*
 * Reads the leading number of a text, and writes a number as the shortest text that reads back
 * exactly, for messages that compare a saved value with what the file gives back.
 */
#include "io/project_file/project_file_number.h"

#include <charconv>
#include <system_error>

#include "core/project/decimal_text.h"
#include "core/project/written_number.h"

double ParseNumber(std::string_view text) {
    double value = 0.0;
    return ReadLeadingNumber(text, value) ? value : -1.0;
}

double LeadingNumber(std::string_view text) {
    double value = 0.0;
    return ReadLeadingNumber(text, value) ? value : 0.0;
}

std::string ExactNumberText(double value) {
    char buffer[32];
    // With no precision given, to_chars writes the shortest form that reads back exactly;
    // FormatReal is used only if that does not fit the buffer.
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : FormatReal(value);
}

bool GivenBackRounded(double now, double back) {
    // An unchanged value never counts as rounded; otherwise either digit count the file writes may
    // explain it.
    return back != now && (back == AsWritten(now, kFileLeadingDigits) || back == AsWritten(now, kFileFrequencyDigits));
}

std::string GivenBackText(double now, double back) {
    return (GivenBackRounded(now, back) ? "given back rounded: " : "the file gives ") + ExactNumberText(back);
}
