/*
 * Shows recovery copies one at a time in a tinted bar. Offer fills the queue and moves the open
 * file's copies to the front. ShowCurrent writes the front copy's name and time into the label.
 * Each button takes the front copy off the queue and shows the next one: restore hands the copy
 * out through RestoreRequested, and discard deletes it through RecoveryStore::Remove. The bar
 * hides itself whenever the queue is empty, including straight after construction.
 */
#include "app/recovery_bar.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <chrono>

namespace vosk {
namespace {

// Goes from the file clock through the system clock to whole milliseconds since the epoch, so Qt
// can show the time in local time; anything finer than a millisecond is dropped.
QDateTime LocalTime(std::filesystem::file_time_type time) {
    const auto system = std::chrono::file_clock::to_sys(time);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms);
}

}  // namespace

// An empty path on either side never matches, so an untitled copy never counts as the open file's.
// Both sides are made absolute first, so a relative and an absolute spelling of one file compare
// equal.
bool IsCopyOf(const RecoveryCopy& copy, const QString& path) {
    return !copy.originalPath.empty() && !path.isEmpty() &&
           QFileInfo(QString::fromStdString(copy.originalPath)).absoluteFilePath() == QFileInfo(path).absoluteFilePath();
}

RecoveryBar::RecoveryBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("recoveryBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette tint = palette();
    tint.setColor(QPalette::Window, QColor(255, 244, 206));
    tint.setColor(QPalette::WindowText, Qt::black);
    setPalette(tint);
    text_ = new QLabel(this);
    restore_ = new QPushButton(QStringLiteral("復元"), this);
    discard_ = new QPushButton(QStringLiteral("破棄"), this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(text_, 1);
    layout->addWidget(restore_);
    layout->addWidget(discard_);
    connect(restore_, &QPushButton::clicked, this, [this] {
        if (copies_.empty()) return;
        // The copy is taken by value because the erase below would leave a reference dangling. The
        // bar moves on before the signal, so a handler that asks Current sees the next copy.
        const RecoveryCopy copy = copies_.front();
        // The others stay on offer: restoring one of them later keeps this
        // one's copy as any unsaved survey's.
        copies_.erase(copies_.begin());
        ShowCurrent();
        emit RestoreRequested(copy);
    });
    connect(discard_, &QPushButton::clicked, this, &RecoveryBar::OnDiscard);
    hide();
}

void RecoveryBar::Offer(std::vector<RecoveryCopy> copies, const QString& open) {
    copies_ = std::move(copies);
    // stable_partition keeps the newest-first order inside each group: copies A, B, C with only B
    // of the open file become B, A, C.
    std::stable_partition(copies_.begin(), copies_.end(), [&](const RecoveryCopy& copy) { return IsCopyOf(copy, open); });
    ShowCurrent();
}

void RecoveryBar::ShowCurrent() {
    if (copies_.empty()) {
        hide();
        return;
    }
    const RecoveryCopy& copy = copies_.front();
    const QString name = copy.originalPath.empty()
                             ? QStringLiteral("無題")
                             : QFileInfo(QString::fromStdString(copy.originalPath)).fileName();
    QString text = QStringLiteral("未保存のデータがあります: %1 (%2)")
                       .arg(name, LocalTime(copy.time).toString(QStringLiteral("yyyy/MM/dd HH:mm")));
    // With three copies queued the label ends in " ほか 2 件", the number still waiting behind the
    // one shown.
    if (copies_.size() > 1) text += QStringLiteral(" ほか %1 件").arg(copies_.size() - 1);
    text_->setText(text);
    show();
}

void RecoveryBar::OnDiscard() {
    if (copies_.empty()) return;
    RecoveryStore::Remove(copies_.front());
    copies_.erase(copies_.begin());
    ShowCurrent();
}

}  // namespace vosk
