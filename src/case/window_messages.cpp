#include "case/window_messages.h"

#include <utility>

#include "case/new_allele_dlg.h"
#include "ui/services.h"

UserMessages WindowMessages(NewAlleleAsker ask) {
    return UserMessages([](const std::string& message) { ui::MessageBox(message); },
                        ask ? std::move(ask) : NewAlleleAsker(AskNewAlleleWithDialog));
}
