/*
 * Puts the settings services on Qt. The colour chooser converts between the settings' packed
 * Colour and QColor around QColorDialog. The font chooser builds its own dialog: a widget-mode
 * QFontDialog sits above a colour button and OK/Cancel, and pixel heights are turned into points
 * at the given DPI and back again. Starting a program forwards to StartDetachedProgram, and
 * opening a URL forwards to QDesktopServices. DefaultSettingsServices hands out a single
 * function-local static instance.
 */
#include "ui/settings/settings_services.h"

#include <QColorDialog>
#include <QDialog>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/cp932.h"
#include "platform/editor_launch.h"
#include "platform/qt_canvas.h"

namespace vosk {

QColor ToQColor(Colour c) { return QColor(ColourRed(c), ColourGreen(c), ColourBlue(c)); }

Colour FromQColor(const QColor& c) {
    // Red goes in bits 0 to 7, green in bits 8 to 15 and blue in bits 16 to 23; for example
    // QColor(0x12, 0x34, 0x56) packs to 0x563412.
    return static_cast<Colour>(c.red()) | static_cast<Colour>(c.green()) << 8 | static_cast<Colour>(c.blue()) << 16;
}

std::optional<Colour> QtSettingsServices::ChooseColour(Colour initial, QWidget* parent) {
    QColor chosen = QColorDialog::getColor(ToQColor(initial), parent);
    // QColorDialog::getColor returns an invalid colour when the user cancels, so that case is the
    // only one that gives nothing.
    if (!chosen.isValid()) return std::nullopt;
    return FromQColor(chosen);
}

std::optional<FontChoice> QtSettingsServices::ChooseFont(const FontChoice& initial, int dpi, QWidget* parent) {
    // The font chooser of this platform has no colour: it is shown embedded
    // with a colour button below it.
    QDialog box(parent);
    box.setWindowTitle(QStringLiteral("フォント"));
    auto* layout = new QVBoxLayout(&box);
    auto* fonts = new QFontDialog(&box);
    // Qt::Widget lets the dialog sit inside the box's layout instead of opening as a window of its
    // own. NoButtons is set because the outer box supplies OK and Cancel.
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // The settings may name a Windows face: show the family that stands in.
    QString shownFamily = QtCanvas::FamilyForFace(Cp932Literal(initial.face.toStdString()));
    QFont start(shownFamily);
    // Pixels become points as heightPx * 72 / dpi; for example 16 px at 96 dpi gives 12 pt. max(1,
    // dpi) keeps a zero DPI from dividing by zero, and the 1 pt floor covers a height of 0.
    start.setPointSizeF(std::max(1.0, initial.heightPx * 72.0 / std::max(1, dpi)));
    start.setUnderline(initial.underline);
    fonts->setCurrentFont(start);
    layout->addWidget(fonts);

    QColor colour = ToQColor(initial.colour);
    auto* colourRow = new QHBoxLayout;
    auto* colourButton = new QPushButton(QStringLiteral("色(&C)..."));
    auto* sample = new QLabel(QStringLiteral("■"));
    // colour is captured by reference. It outlives the box, so the sample and the button handler
    // always see the latest pick.
    auto paintSample = [sample, &colour] { sample->setStyleSheet(QStringLiteral("color: %1").arg(colour.name())); };
    paintSample();
    QObject::connect(colourButton, &QPushButton::clicked, &box, [&] {
        // A cancelled inner dialog returns an invalid colour, which leaves the previous choice in
        // place.
        QColor c = QColorDialog::getColor(colour, &box);
        if (c.isValid()) colour = c;
        paintSample();
    });
    colourRow->addWidget(colourButton);
    colourRow->addWidget(sample);
    colourRow->addStretch();
    layout->addLayout(colourRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    layout->addWidget(buttons);
    // The widgets belong to box and go with it when the function returns. Everything is therefore
    // read from fonts before then.
    if (box.exec() != QDialog::Accepted) return std::nullopt;

    QFont chosen = fonts->currentFont();
    FontChoice result;
    // An unchanged family keeps the face name the settings had.
    result.face = chosen.family() == shownFamily ? initial.face : chosen.family();
    // A point size becomes whole pixels of the surface, as the sheet uses it.
    double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : initial.heightPx * 72.0 / std::max(1, dpi);
    // For example 10.5 pt at 96 dpi gives lround(14.0), which is 14 px.
    result.heightPx = static_cast<int>(std::lround(points * dpi / 72.0));
    result.colour = FromQColor(colour);
    result.underline = chosen.underline();
    result.strikeOut = chosen.strikeOut();
    result.bold = chosen.bold();
    result.italic = chosen.italic();
    return result;
}

bool QtSettingsServices::StartProgram(const QString& program, const QStringList& arguments,
                                      const QString& workingFolder) {
    return StartDetachedProgram(program, arguments, workingFolder);
}

bool QtSettingsServices::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

SettingsServices& DefaultSettingsServices() {
    // This is built once, on the first call, and shared by every later caller.
    static QtSettingsServices services;
    return services;
}

}  // namespace vosk
