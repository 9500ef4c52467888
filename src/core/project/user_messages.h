#pragma once
// How an operation of the project core tells the user something or asks a question: only through
// the UserMessages its caller passes, never by reaching the user interface itself, because the
// searches, DVI and simulation run such code on worker threads. The windows pass WindowMessages()
// (case/window_messages.h: message boxes and the new-allele dialog). With none (the default) nothing
// is shown: what would have been said is kept (Unsaid) and the operation's result tells that it
// failed; a question that no one can answer makes the operation refuse rather than guess.

#include <functional>
#include <string>
#include <vector>

// What the database switch asks when a typing names an allele the new system lacks.
struct NewAlleleQuestion {
    std::string sample_id;     // the person's name
    std::string sample_shown;  // the name as the person's list shows it (message_name.h); empty: as MessageName shows it
    std::string allele_name;
    std::string system_name;
    int database_size = 2500;  // N of the proposals
    double minimum_frequency = 0.0;
};

// The answer: true with the frequency to add, false to leave the allele out.
struct NewAlleleAnswer {
    bool add = false;
    double frequency = 0.0;
};

using NewAlleleAsker = std::function<NewAlleleAnswer(const NewAlleleQuestion&)>;

class UserMessages {
public:
    using Teller = std::function<void(const std::string&)>;

    UserMessages() = default;  // no one: messages are kept, questions cannot be asked
    UserMessages(Teller tell, NewAlleleAsker ask) : tell_(std::move(tell)), ask_(std::move(ask)) {}
    // Only answers the new-allele question (messages are kept).
    static UserMessages Asking(NewAlleleAsker ask) { return UserMessages({}, std::move(ask)); }

    // Shows the message, or keeps it when no one listens.
    void Tell(const std::string& message) const {
        if (tell_) tell_(message);
        else unsaid_.push_back(message);
    }
    bool CanAsk() const { return static_cast<bool>(ask_); }
    NewAlleleAnswer Ask(const NewAlleleQuestion& question) const { return ask_ ? ask_(question) : NewAlleleAnswer{}; }

    // The messages that no one was there to see, oldest first.
    const std::vector<std::string>& Unsaid() const { return unsaid_; }

private:
    Teller tell_;
    NewAlleleAsker ask_;
    mutable std::vector<std::string> unsaid_;
};
