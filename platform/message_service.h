#pragma once
// The one way the program talks to the user in message boxes. The Qt
// application installs a message box implementation, the command-line tool
// one that prints on stderr, tests a recorder that answers from a script.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace vosk {

enum class MessageButtons { Ok, YesNo, OkCancel, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

class MessageService {
public:
    virtual ~MessageService() = default;
    // `text` is UTF-8.
    virtual MessageAnswer Show(const std::string& text, MessageButtons buttons) = 0;
    // A question answered by one of `captions` (UTF-8, in order): the index
    // chosen. The last caption is the one that backs out: closing the box
    // and Escape choose it, and so does a service that cannot ask.
    virtual size_t Show(const std::string& text, const std::vector<std::string>& captions);
};

// Installs `service` (not owned; nullptr restores the stderr default) and
// returns the one it replaces.
MessageService* SetMessageService(MessageService* service);

MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons = MessageButtons::Ok);

// Asks `text` with buttons captioned `captions`; the index chosen.
size_t ShowChoice(const std::string& text, const std::vector<std::string>& captions);

// Shows string-table text `id`, with `arg` in place of %1.
MessageAnswer ShowMessage(int id, std::string_view arg = {}, MessageButtons buttons = MessageButtons::Ok);

// What a rule refuses with: a string-table message and its argument, id 0
// for none. Rules return it; the dialog (or the tool) shows it.
struct Refusal {
    int id = 0;
    std::string arg;
    explicit operator bool() const { return id != 0; }
};
// Shows the refusal's message; nothing for none.
void ShowRefusal(const Refusal& refusal);

// Prints every message on stderr and answers Ok / Yes.
class StderrMessages : public MessageService {
public:
    using MessageService::Show;
    MessageAnswer Show(const std::string& text, MessageButtons buttons) override;
};

// Keeps every text; answers from `answers` in order, then Ok / Yes, and a
// question with captions from `choices` in order, then with its last caption.
// Installs itself for its lifetime.
class MessageRecorder : public MessageService {
public:
    MessageRecorder();
    ~MessageRecorder() override;
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    MessageAnswer Show(const std::string& text, MessageButtons buttons) override;
    size_t Show(const std::string& text, const std::vector<std::string>& captions) override;

    std::vector<std::string> texts;
    // The buttons each text was shown with (the fixed sets only).
    std::vector<MessageButtons> buttons;
    std::deque<MessageAnswer> answers;
    // The captions of each question asked with captions, and the indexes to answer them with.
    std::vector<std::vector<std::string>> captions;
    std::deque<size_t> choices;

private:
    MessageService* previous_;
};

}  // namespace vosk
