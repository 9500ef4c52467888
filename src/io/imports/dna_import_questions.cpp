#include "io/imports/dna_import_questions.h"

#include "core/project/message_name.h"
#include "core/project/user_messages.h"

UserMessages MessagesOf(ImportQuestions& questions) {
    return UserMessages([&questions](const std::string& message) { questions.Tell(message); },
                        [&questions](const NewAlleleQuestion& q) {
                            const std::optional<double> frequency = questions.NewAllele(
                                {q.database_size, q.minimum_frequency, q.sample_id, q.allele_name, q.system_name,
                                 q.sample_shown.empty() ? MessageName(q.sample_id) : q.sample_shown});
                            NewAlleleAnswer answer;
                            if (frequency && *frequency > 0.0) answer = {true, *frequency};
                            return answer;
                        });
}
