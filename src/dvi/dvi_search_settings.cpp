#include "dvi/dvi_search_settings.h"

#include "core/project/calculation_parameters.h"
#include "core/project/project_data.h"

DviSearchSettings ReadDviSearchSettings(const ProjectData& project) {
    DviSearchSettings s;
    s.limit = project.dvi_match_limit;
    s.case_size = project.dvi_use_list ? project.unidentified_persons.GetCount() : project.dvi_case_size;
    s.quick = project.quick_search;
    s.allowed_mismatches = project.allowed_mismatches;
    if (const CalculationParameters* p = project.GetParameters()) {
        s.generation = p->generation_parameter;
        s.theta = p->theta;
    }
    return s;
}
