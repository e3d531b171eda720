/*
 * Routes every user message through one process-wide MessageService pointer, which starts at a
 * stderr service and can be swapped with SetMessageService. ShowMessage, ShowChoice and
 * ShowRefusal all call whatever Current() holds at that moment. MessageRecorder installs itself
 * when constructed and puts back the service it replaced when destroyed, so nested recorders must
 * be destroyed in reverse order of creation.
 */
#include "platform/message_service.h"

#include <cstdio>

#include "platform/string_table.h"

namespace vosk {
namespace {

// A function-local static, so the default exists on first use whatever the order of static
// initialisation.
StderrMessages& DefaultService() {
    static StderrMessages service;
    return service;
}

// Returns a reference to the pointer so SetMessageService can assign through it; it points at the
// default until first replaced.
MessageService*& Current() {
    static MessageService* current = &DefaultService();
    return current;
}

// YesNo and YesNoCancel give Yes; Ok and OkCancel give Ok.
MessageAnswer PositiveAnswer(MessageButtons buttons) {
    return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageAnswer::Yes
                                                                                    : MessageAnswer::Ok;
}

}  // namespace

MessageService* SetMessageService(MessageService* service) {
    MessageService* previous = Current();
    // A null argument falls back to the default, so Current() never holds null.
    Current() = service ? service : &DefaultService();
    return previous;
}

MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons) {
    return Current()->Show(text, buttons);
}

size_t MessageService::Show(const std::string& text, const std::vector<std::string>& captions) {
    std::fprintf(stderr, "%s\n", text.c_str());
    // Picks the last caption: three captions give 2, none gives 0.
    return captions.empty() ? 0 : captions.size() - 1;
}

size_t ShowChoice(const std::string& text, const std::vector<std::string>& captions) {
    return Current()->Show(text, captions);
}

MessageAnswer ShowMessage(int id, std::string_view arg, MessageButtons buttons) {
    return ShowMessage(FormatMessageText(id, arg), buttons);
}

MessageAnswer StderrMessages::Show(const std::string& text, MessageButtons buttons) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return PositiveAnswer(buttons);
}

MessageRecorder::MessageRecorder() : previous_(SetMessageService(this)) {}

MessageRecorder::~MessageRecorder() { SetMessageService(previous_); }

MessageAnswer MessageRecorder::Show(const std::string& text, MessageButtons buttons) {
    texts.push_back(text);
    this->buttons.push_back(buttons);
    // Scripted answers are used first, front to back; once they run out, each box gets its
    // positive answer.
    if (answers.empty()) return PositiveAnswer(buttons);
    MessageAnswer a = answers.front();
    answers.pop_front();
    return a;
}

size_t MessageRecorder::Show(const std::string& text, const std::vector<std::string>& captions) {
    texts.push_back(text);
    this->captions.push_back(captions);
    const size_t last = captions.empty() ? 0 : captions.size() - 1;
    if (choices.empty()) return last;
    const size_t chosen = choices.front();
    choices.pop_front();
    return chosen;
}

void ShowRefusal(const Refusal& refusal) {
    // Id 0 means no refusal and shows nothing.
    if (refusal) ShowMessage(refusal.id, refusal.arg);
}

}  // namespace vosk
