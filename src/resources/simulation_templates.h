/*
 * Declares the getters of the simulation dialogs' templates, together with the dialog ids and the
 * control ids those templates use. Each dialog's controls take one block of consecutive ids: 1901
 * to 1915, 1921 to 1929, 1941 to 1952 and 1961 to 1971. These blocks do not overlap, so an id
 * names one control in one dialog.
 */
#pragma once
// Dialog templates of the simulation windows, with their control ids: the simulation dialog (358),
// its results (360), the LR limits (361) and the results' column choice (376).

#include "ui/templates.h"

namespace res {

inline constexpr int IDD_SIMULATION = 358;                // CSimulationDlg
// The simulation dialog's controls run from 1901 to 1915 with no gaps. A new control needs an id
// that no other block uses.
inline constexpr int IDC_SIM_OPTIONS_GROUP = 1901;
inline constexpr int IDC_SIM_NUMBER_LABEL = 1902;
inline constexpr int IDC_SIM_NUMBER = 1903;
inline constexpr int IDC_SIM_SAVE_RAW = 1904;
inline constexpr int IDC_SIM_ALL_MARKERS = 1905;
inline constexpr int IDC_SIM_SEED_GROUP = 1906;
inline constexpr int IDC_SIM_SEED = 1907;
inline constexpr int IDC_SIM_RANDOM_SEED = 1908;
inline constexpr int IDC_SIM_GENOTYPED = 1909;             // kGenotypedColumn
inline constexpr int IDC_SIM_NOT_GENOTYPED = 1910;         // kNotGenotypedColumn
inline constexpr int IDC_SIM_INCLUDE = 1911;               // "<<"
inline constexpr int IDC_SIM_EXCLUDE = 1912;               // ">>"
inline constexpr int IDC_SIM_SIMULATE = 1913;
inline constexpr int IDC_SIM_RESULTS = 1914;
inline constexpr int IDC_SIM_CLOSE = 1915;
// The captions of the two person lists.
inline constexpr char kGenotypedColumn[] = "Will be genotyped";
inline constexpr char kNotGenotypedColumn[] = "Not genotyped";

inline constexpr int IDD_SIMULATION_RESULTS = 360;        // CSimulationResultsDlg
// The results controls take 1921 to 1929. The list comes first by id, though it is the fourth row
// of its template.
inline constexpr int IDC_SIMRES_LIST = 1921;
inline constexpr int IDC_SIMRES_LOG10 = 1922;
inline constexpr int IDC_SIMRES_NUMERATOR_LABEL = 1923;
inline constexpr int IDC_SIMRES_NUMERATOR = 1924;
inline constexpr int IDC_SIMRES_DISPLAY = 1925;
inline constexpr int IDC_SIMRES_LIMIT = 1926;
inline constexpr int IDC_SIMRES_REPORT = 1927;
inline constexpr int IDC_SIMRES_SAVE_DATA = 1928;
inline constexpr int IDC_SIMRES_CLOSE = 1929;

inline constexpr int IDD_SIMULATION_LIMIT = 361;          // CSimulationLimitDlg
// The limit dialog's controls take 1941 to 1952. RESULT1 and RESULT2 are the two initially empty
// texts of the statistics group.
inline constexpr int IDC_SIMLIM_SETTINGS_GROUP = 1941;
inline constexpr int IDC_SIMLIM_THRESHOLD_LABEL = 1942;
inline constexpr int IDC_SIMLIM_THRESHOLD = 1943;
inline constexpr int IDC_SIMLIM_PEDIGREE_LABEL = 1944;
inline constexpr int IDC_SIMLIM_PEDIGREE = 1945;
inline constexpr int IDC_SIMLIM_VERSUS_LABEL = 1946;
inline constexpr int IDC_SIMLIM_VERSUS = 1947;
inline constexpr int IDC_SIMLIM_INFO_GROUP = 1948;
inline constexpr int IDC_SIMLIM_RESULT1 = 1949;
inline constexpr int IDC_SIMLIM_RESULT2 = 1950;
inline constexpr int IDC_SIMLIM_UPDATE = 1951;
inline constexpr int IDC_SIMLIM_CLOSE = 1952;

inline constexpr int IDD_SIMULATION_DISPLAY = 376;        // CSimulationDisplayDlg
// The display dialog's controls take 1961 to 1971. The group box id comes before the nine check
// boxes.
inline constexpr int IDC_SIMDISP_GROUP = 1961;
inline constexpr int IDC_SIMDISP_MEDIAN = 1962;           // then Mean, Max, Min, 99%, 95%, 5%, 1%, Stdev
inline constexpr int IDC_SIMDISP_MEAN = 1963;
inline constexpr int IDC_SIMDISP_MAX = 1964;
inline constexpr int IDC_SIMDISP_MIN = 1965;
inline constexpr int IDC_SIMDISP_99 = 1966;
inline constexpr int IDC_SIMDISP_95 = 1967;
inline constexpr int IDC_SIMDISP_5 = 1968;
inline constexpr int IDC_SIMDISP_1 = 1969;
inline constexpr int IDC_SIMDISP_STDEV = 1970;
inline constexpr int IDC_SIMDISP_CLOSE = 1971;

// Each getter returns a reference to a template built on the first call, and that reference stays
// valid for the rest of the program.
const ui::DialogTemplate& SimulationTemplate();
const ui::DialogTemplate& SimulationResultsTemplate();
const ui::DialogTemplate& SimulationLimitTemplate();
const ui::DialogTemplate& SimulationDisplayTemplate();

}  // namespace res
