/*
 * The message service shown as Qt message boxes over a parent widget, which may be replaced after
 * construction.
 */
#pragma once
// Messages shown in message boxes titled "Vosk".

#include "platform/message_service.h"

class QWidget;

namespace vosk {

class QtMessageBoxes : public MessageService {
public:
    explicit QtMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    MessageAnswer Show(const std::string& text, MessageButtons buttons) override;
    size_t Show(const std::string& text, const std::vector<std::string>& captions) override;

private:
    // May be null, and the boxes then have no parent.
    QWidget* parent_;
};

}  // namespace vosk
