/*
 * Shows messages as modal Qt message boxes titled "Vosk" over the parent widget, if one is set.
 * One Show takes a fixed button set and maps the button pressed to a MessageAnswer. The other lays
 * out caption buttons in order and returns the index of the one pressed.
 */
#include "ui/qt_message_box.h"

#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace vosk {

MessageAnswer QtMessageBoxes::Show(const std::string& text, MessageButtons buttons) {
    QMessageBox box(parent_);
    box.setWindowTitle(QStringLiteral("Vosk"));
    box.setText(QString::fromStdString(text));
    switch (buttons) {
        case MessageButtons::Ok:
            box.setIcon(QMessageBox::Warning);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MessageButtons::YesNo:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case MessageButtons::OkCancel:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MessageButtons::YesNoCancel:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            // Closing the box is no answer: back to what the user was doing.
            box.setEscapeButton(QMessageBox::Cancel);
            break;
    }
    // exec returns the standard button pressed. Any other result, such as a box closed without
    // one, maps by the button set: Cancel for YesNoCancel, No for YesNo, Ok otherwise.
    switch (box.exec()) {
        case QMessageBox::Yes: return MessageAnswer::Yes;
        case QMessageBox::No: return MessageAnswer::No;
        case QMessageBox::Cancel: return MessageAnswer::Cancel;
        default:
            if (buttons == MessageButtons::YesNoCancel) return MessageAnswer::Cancel;
            return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }
}

// The first caption is the default button and the last is both the reject role and the escape
// button. With three captions, closing the box returns 2, and an empty list returns 0 without
// showing anything.
size_t QtMessageBoxes::Show(const std::string& text, const std::vector<std::string>& captions) {
    QMessageBox box(parent_);
    box.setWindowTitle(QStringLiteral("Vosk"));
    box.setText(QString::fromStdString(text));
    box.setIcon(QMessageBox::Question);
    // Custom buttons in the order given; the roles only place them as the platform does.
    std::vector<QPushButton*> buttons;
    for (size_t i = 0; i < captions.size(); ++i) {
        const bool last = i + 1 == captions.size();
        buttons.push_back(box.addButton(QString::fromStdString(captions[i]),
                                        last ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    }
    if (buttons.empty()) return 0;
    box.setDefaultButton(buttons.front());
    box.setEscapeButton(buttons.back());
    box.exec();
    // clickedButton is compared with each added button. When none matches, the last index is
    // returned.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return i;
    return buttons.size() - 1;
}

}  // namespace vosk
