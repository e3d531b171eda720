#pragma once
// 断面図 in the window: the section of at most 30 points of the open site
// drawn from the points as they are in memory, which of them it draws when
// the site holds more, why it cannot be drawn now, and its print and save.

#include <QString>
#include <QWidget>

#include "site/site.h"

class QLabel;
class QPrinter;
class QPushButton;
class QSpinBox;

namespace vosk {

struct SettingsStore;

// The page drawn to fit the widget, on white paper.
class SectionPreview : public QWidget {
    Q_OBJECT
public:
    SectionPreview(const SettingsStore& settings, QWidget* parent = nullptr);
    // Shows `section`, or nothing (a grey page) for none.
    void Show(const SiteSection* section);
    bool Shown() const { return shown_; }
    const SiteSection& Section() const { return section_; }
    QSize sizeHint() const override { return QSize(594, 420); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const SettingsStore& settings_;
    SiteSection section_;
    bool shown_ = false;
};

class SectionView : public QWidget {
    Q_OBJECT
public:
    explicit SectionView(const SettingsStore& settings, QWidget* parent = nullptr);

    // Draws the section of `site` (nullptr: none) again; false when it is
    // refused. Its save dialog starts in `folder`, the site file's.
    bool Show(const Site* site, const QString& folder = QString());
    // What the buttons do after their dialogs: false when nothing was done.
    bool SaveTo(const QString& path);
    bool PrintTo(QPrinter& printer);

    QSpinBox* FirstDrawnBox() const { return firstDrawn_; }
    // Why the section cannot be drawn now, or the datum warning.
    QLabel* Note() const { return note_; }
    // Which points the section draws, when there are more than it holds.
    QLabel* DrawnNote() const { return drawnNote_; }
    SectionPreview* Preview() const { return preview_; }

private:
    void OnSave();
    void OnPrint();
    // The section for print and save; shows the refusal when there is none.
    bool SectionForOutput(SiteSection& section);
    size_t FirstDrawn() const;

    const SettingsStore& settings_;
    const Site* site_ = nullptr;
    QString folder_;
    QSpinBox* firstDrawn_;
    QLabel* drawnNote_;
    QLabel* note_;
    SectionPreview* preview_;
    QPushButton* print_;
    QPushButton* save_;
    bool filling_ = false;
};

}  // namespace vosk
