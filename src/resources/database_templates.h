#pragma once
// Dialog templates of the frequency-database windows, with their control ids: the General DNA
// data window, the allele-system window and its options, the mutation model editor, the mutation
// options for several systems and the mutation matrix viewer.

#include "ui/templates.h"

namespace res {

inline constexpr int IDD_ADD_DATABASE = 410;            // CAddDatabase
inline constexpr int IDC_DB_NAME_LABEL = 4101;
inline constexpr int IDC_DB_NAME = 4102;                // "Name:" field
inline constexpr int IDC_DB_ACTIVE_LABEL = 4103;
inline constexpr int IDC_DB_COMBO = 4104;               // the databases, then "Add new..."
inline constexpr int IDC_DB_SYSTEMS = 4105;             // the systems of the active database
inline constexpr int IDC_DB_SYSTEM_GROUP = 4106;        // "Marker/System"
inline constexpr int IDC_DB_ADD = 4107;
inline constexpr int IDC_DB_EDIT = 4108;
inline constexpr int IDC_DB_REMOVE_SYSTEM = 4109;
inline constexpr int IDC_DB_MUTATIONS = 4110;
inline constexpr int IDC_DB_DATABASE_GROUP = 4111;      // "Database"
inline constexpr int IDC_DB_EXPORT = 4112;
inline constexpr int IDC_DB_IMPORT = 4113;
inline constexpr int IDC_DB_REMOVE_DATABASE = 4114;
inline constexpr int IDC_DB_CLOSE = 4115;

inline constexpr int IDD_ALLELE_SYSTEM = 411;           // CAddAlleleSystemDlg
inline constexpr int IDC_SYS_NAME_LABEL = 4121;
inline constexpr int IDC_SYS_NAME = 4122;               // "System name: " field
inline constexpr int IDC_SYS_ALLELES = 4123;            // "Name", "Frequency"
inline constexpr int IDC_SYS_EDIT = 4124;
inline constexpr int IDC_SYS_REMOVE = 4125;
inline constexpr int IDC_SYS_OPTIONS = 4126;
inline constexpr int IDC_SYS_MUTATIONS = 4127;          // "Mutation models"
inline constexpr int IDC_SYS_ADD_GROUP = 4128;          // "Add allele"
inline constexpr int IDC_SYS_ALLELE_LABEL = 4129;
inline constexpr int IDC_SYS_ALLELE = 4130;             // the allele's name
inline constexpr int IDC_SYS_FREQUENCY_LABEL = 4131;
inline constexpr int IDC_SYS_FREQUENCY = 4132;
inline constexpr int IDC_SYS_ADD = 4133;                // "Add", or "Edit" while an allele is edited
inline constexpr int IDC_SYS_SAVE = 4134;
inline constexpr int IDC_SYS_CLOSE = 4135;

inline constexpr int IDD_ALLELE_OPTIONS = 412;          // CAlleleOptionDlg
inline constexpr int IDC_OPT_SIZE_LABEL = 4141;
inline constexpr int IDC_OPT_SIZE = 4142;               // "Database size"
inline constexpr int IDC_OPT_SILENT_LABEL = 4143;
inline constexpr int IDC_OPT_SILENT = 4144;             // "Silent allele frequency"
inline constexpr int IDC_OPT_DROPOUT_LABEL = 4145;
inline constexpr int IDC_OPT_DROPOUT = 4146;            // "Dropout probability"
inline constexpr int IDC_OPT_MAF_LABEL = 4147;
inline constexpr int IDC_OPT_MAF = 4148;                // "Min. allele frequency"
inline constexpr int IDC_OPT_SAVE = 4149;
inline constexpr int IDC_OPT_CANCEL = 4150;

// The model editor and the mutation options share the ids of the two model groups.
inline constexpr int IDC_MUT_MALE_GROUP = 4161;
inline constexpr int IDC_MUT_MALE_MODEL_LABEL = 4162;
inline constexpr int IDC_MUT_MALE_MODEL = 4163;         // "Same as Female", the models
inline constexpr int IDC_MUT_MALE_RATE_LABEL = 4164;
inline constexpr int IDC_MUT_MALE_RATE = 4165;
inline constexpr int IDC_MUT_MALE_RANGE_LABEL = 4166;
inline constexpr int IDC_MUT_MALE_RANGE = 4167;
inline constexpr int IDC_MUT_MALE_RATE2_LABEL = 4168;
inline constexpr int IDC_MUT_MALE_RATE2 = 4169;
inline constexpr int IDC_MUT_FEMALE_GROUP = 4171;
inline constexpr int IDC_MUT_FEMALE_MODEL_LABEL = 4172;
inline constexpr int IDC_MUT_FEMALE_MODEL = 4173;       // "Same as Male", the models
inline constexpr int IDC_MUT_FEMALE_RATE_LABEL = 4174;
inline constexpr int IDC_MUT_FEMALE_RATE = 4175;
inline constexpr int IDC_MUT_FEMALE_RANGE_LABEL = 4176;
inline constexpr int IDC_MUT_FEMALE_RANGE = 4177;
inline constexpr int IDC_MUT_FEMALE_RATE2_LABEL = 4178;
inline constexpr int IDC_MUT_FEMALE_RATE2 = 4179;

inline constexpr int IDD_EDIT_MUTATION_MODEL = 413;     // CEditMutationModelDlg
inline constexpr int IDC_MUT_SAVE = 4181;
inline constexpr int IDC_MUT_DEFAULTS = 4182;
inline constexpr int IDC_MUT_CANCEL = 4183;

inline constexpr int IDD_MUTATION_OPTIONS = 414;        // CMutationOptions
inline constexpr int IDC_MUT_MODEL_ONLY = 4191;         // "Change model only"
inline constexpr int IDC_MUT_APPLY_SELECTED = 4192;
inline constexpr int IDC_MUT_APPLY_ALL = 4193;
inline constexpr int IDC_MUT_CLOSE = 4194;

inline constexpr int IDD_MUTATION_MATRIX = 415;         // CMutationMatrixDlg
inline constexpr int IDC_MAT_OPTIONS_GROUP = 4201;      // "Options"
inline constexpr int IDC_MAT_MARKER = 4202;             // "Select marker...", the systems
inline constexpr int IDC_MAT_GENDER_GROUP = 4203;       // "Gender"
inline constexpr int IDC_MAT_MALE = 4204;
inline constexpr int IDC_MAT_FEMALE = 4205;
inline constexpr int IDC_MAT_PARAMETERS_GROUP = 4206;   // "Mutation parameters"
inline constexpr int IDC_MAT_PARAMETERS = 4207;         // the model and its parameters
inline constexpr int IDC_MAT_TO_LABEL = 4208;           // "Mutation to"
inline constexpr int IDC_MAT_FROM_LABEL = 4209;         // "Mutation from"
inline constexpr int IDC_MAT_LIST = 4210;
inline constexpr int IDC_MAT_EXPORT = 4211;
inline constexpr int IDC_MAT_CLOSE = 4212;

const ui::DialogTemplate& AddDatabaseTemplate();
const ui::DialogTemplate& AlleleSystemTemplate();
const ui::DialogTemplate& AlleleOptionsTemplate();
const ui::DialogTemplate& EditMutationModelTemplate();
const ui::DialogTemplate& MutationOptionsTemplate();
const ui::DialogTemplate& MutationMatrixTemplate();

}  // namespace res
