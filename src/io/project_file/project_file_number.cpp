#include "io/project_file/project_file_number.h"

#include "core/project/decimal_text.h"

double ParseNumber(std::string_view text) {
    double value = 0.0;
    return ReadLeadingNumber(text, value) ? value : -1.0;
}

double LeadingNumber(std::string_view text) {
    double value = 0.0;
    return ReadLeadingNumber(text, value) ? value : 0.0;
}
