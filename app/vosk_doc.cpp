#include "app/vosk_doc.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <utility>

#include "app/fs_path.h"
#include "entry/blow_table_text.h"
#include "platform/cp932.h"
#include "platform/drive_map.h"
#include "platform/file_io.h"
#include "platform/message_service.h"
#include "platform/string_table.h"
#include "settings/settings_store.h"
#include "survey/data_sheet.h"

namespace vosk {
namespace {

const QString kOpenFilter = QStringLiteral("簡易動的コーン試験Ver.1(.vkr)|*.vkr|すべて(*.*)|*.*||");
const QString kSaveFilter = QStringLiteral("簡易動的コーン試験Ver.1(.vkr)|*.vkr;|すべて(*.*)|*.*||");
const QString kExtension = QStringLiteral("vkr");
const QString kCsvFilter = QStringLiteral("CSV ファイル(*.csv)|*.csv|すべて(*.*)|*.*||");
const QString kCsvExtension = QStringLiteral("csv");
// The most steps kept; older ones are dropped.
constexpr int kUndoSteps = 100;

}  // namespace

// One change of the survey as an undo step: it holds the survey on the
// other side of the step, and undo and redo swap it with the document's.
class SurveySnapshot : public QUndoCommand {
public:
    SurveySnapshot(CVoskDoc& doc, const QString& name, std::unique_ptr<SurveyData> other)
        : QUndoCommand(name), doc_(doc), other_(std::move(other)) {}

    void undo() override { doc_.SwapSurvey(*other_); }
    void redo() override {
        // Pushed after the change: the survey already is what redo gives.
        if (std::exchange(pushed_, false)) return;
        doc_.SwapSurvey(*other_);
    }

private:
    CVoskDoc& doc_;
    std::unique_ptr<SurveyData> other_;
    bool pushed_ = true;
};

CVoskDoc::CVoskDoc(QObject* parent) : QObject(parent), dialogs_(&qtDialogs_) {
    undo_.setUndoLimit(kUndoSteps);
    connect(&undo_, &QUndoStack::cleanChanged, this, &CVoskDoc::UnsavedChanged);
    connect(&undo_, &QUndoStack::indexChanged, this, &CVoskDoc::AfterStep);
}

CVoskDoc::~CVoskDoc() {
    // The stack empties itself as it dies, which looks like going back to
    // the step saved: that must not take the unsaved work's copy with it.
    disconnect(&undo_, nullptr, this, nullptr);
}

QString CVoskDoc::Title() const {
    return path_.isEmpty() ? QStringLiteral("無題") : QFileInfo(path_).fileName();
}

void CVoskDoc::SetPathName(const QString& path) {
    path_ = path;
    emit PathChanged(path);
}

QString NewRecoverySession() {
    // The serial keeps two sessions of one moment apart (New twice at once).
    static int serial = 0;
    return QStringLiteral("%1-%2-%3")
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(++serial);
}

void CVoskDoc::RecordChange(const QString& name, std::unique_ptr<SurveyData> before) {
    undo_.push(new SurveySnapshot(*this, name, std::move(before)));
}

void CVoskDoc::SwapSurvey(SurveyData& other) {
    std::swap(survey_, other);
    emit DocumentChanged();
}

void CVoskDoc::AfterStep() {
    if (!recovery_) return;
    // At the step saved the file holds the survey: no copy is needed.
    if (undo_.isClean())
        recovery_->Discard();
    else
        KeepRecoveryOf(survey_);
}

void CVoskDoc::KeepRecoveryOf(const SurveyData& survey) {
    if (recovery_) recovery_->Write(survey, Settings().sheet.digitsNd, path_.toStdString());
}

void CVoskDoc::ResetRecovery() {
    if (!recovery_) return;
    if (HasUnsavedChanges())
        KeepRecoveryOf(survey_);
    else
        recovery_->Discard();
}

bool CVoskDoc::RestoreRecovery(const RecoveryCopy& copy) {
    OpenedSheet opened =
        OpenDataSheetFile(copy.sheet, PathToUtf8(copy.sheet), ReadPath::Framework, Settings().sheet.companyName);
    if (!TakeOpened(std::move(opened))) return false;
    // The copy is now this run's: written again under its session, the old
    // one gone, so a second crash still loses nothing.
    SetPathName(QString::fromStdString(copy.originalPath));
    BindRestoredFile();
    // Unsaved, with no step back to what the file holds.
    undo_.resetClean();
    KeepRecoveryOf(survey_);
    RecoveryStore::Remove(copy);
    return true;
}

void CVoskDoc::LeaveSurvey() {
    if (recovery_ && HasUnsavedChanges()) recovery_->StartSession(NewRecoverySession().toStdString());
}

std::vector<RecoveryCopy> CVoskDoc::RecoveryCopies() const {
    return recovery_ ? recovery_->Others() : std::vector<RecoveryCopy>{};
}

// QUndoStack::clear() leaves the clean mark alone when there is no step,
// so a restored copy's "never saved" mark would stay on the next survey.
void CVoskDoc::ClearSteps() {
    undo_.clear();
    undo_.setClean();
}

void CVoskDoc::StartNewDocument() {
    LeaveSurvey();
    ClearSteps();
    path_.clear();
    UnbindFile();
    modified_ = false;
    fromDtdFile_ = false;
    ClearSurvey(survey_);
    emit PathChanged(QString());
}

void CVoskDoc::OnNewDocument() {
    StartNewDocument();
    emit DocumentChanged();
}

void CVoskDoc::OnOpenDataSheet() {
    LastFolderFile lastFolder = ReadLastFolderFile(Settings());
    QString startFolder = QString::fromStdString(Cp932ToUtf8(lastFolder.folder));
    std::optional<QString> chosen = dialogs_->OpenPath(kOpenFilter, kExtension, startFolder);
    if (!chosen) return;
    const QString path = *chosen;
    qsizetype nameAt = path.size() - QFileInfo(path).fileName().size();
    QString folder = nameAt >= 1 ? path.left(nameAt - 1) : startFolder;

    if (!OpenUnderLock(path, ReadPath::OpenCommand)) return;
    SetPathName(path);
    emit FileOpened(path);

    if (auto folderCp932 = Utf8ToCp932(folder.toStdString())) lastFolder.folder = *folderCp932;
    WriteLastFolderFile(Settings(), lastFolder);
}

bool CVoskDoc::OpenDocumentFile(const QString& path) {
    // A refused file is a failed open: it is never bound to the document,
    // so no later Save can write over it.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!OpenUnderLock(absolute, ReadPath::Framework)) return false;
    SetPathName(absolute);
    emit FileOpened(path_);
    return true;
}

bool CVoskDoc::OpenForPrinting(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!TakeOpened(OpenDataSheetFile(FsPath(absolute), absolute.toStdString(), ReadPath::Framework,
                                      Settings().sheet.companyName)))
        return false;
    SetPathName(absolute);
    return true;
}

bool CVoskDoc::OpenUnderLock(const QString& path, ReadPath how) {
    std::optional<OpenClaim> claim;
    std::error_code ec;
    if (lock_.Held() && std::filesystem::equivalent(lock_.File(), FsPath(path), ec))
        claim.emplace();  // opened again here: the lock held stays
    else
        claim = ClaimForOpening(FsPath(path), QFileInfo(path).fileName().toStdString());
    if (!claim) return false;
    // Taken before reading: a change while reading shows at the next save.
    const FileFingerprint read = FingerprintOf(FsPath(path));
    if (!TakeOpened(OpenDataSheetFile(FsPath(path), path.toStdString(), how, Settings().sheet.companyName)))
        return false;
    BindFile(path, std::move(claim->lock), read, claim->readOnly);
    return true;
}

void CVoskDoc::BindFile(const QString& path, FileLock lock, const FileFingerprint& read, bool readOnly) {
    std::error_code ec;
    if (lock.Held() || !lock_.Held() || !std::filesystem::equivalent(lock_.File(), FsPath(path), ec))
        lock_ = std::move(lock);
    boundPath_ = path;
    fingerprint_ = read;
    readOnly_ = readOnly;
}

void CVoskDoc::UnbindFile() {
    lock_.Release();
    boundPath_.clear();
    fingerprint_ = {};
    readOnly_ = false;
}

void CVoskDoc::BindRestoredFile() {
    // The copy of the file just opened: its lock (or read-only) stays.
    std::error_code ec;
    if (!path_.isEmpty() && !boundPath_.isEmpty() && std::filesystem::equivalent(FsPath(boundPath_), FsPath(path_), ec))
        return;
    UnbindFile();
    if (path_.isEmpty()) return;
    // Someone may have the file open by now: asked as any opening is.
    // キャンセル cannot take the restore back, so the survey stays, read-only.
    std::optional<OpenClaim> claim = ClaimForOpening(FsPath(path_), QFileInfo(path_).fileName().toStdString());
    boundPath_ = path_;
    fingerprint_ = FingerprintOf(FsPath(path_));
    if (claim) lock_ = std::move(claim->lock);
    readOnly_ = !claim || claim->readOnly;
}

bool CVoskDoc::MayReplace(const QString& path) {
    // Only the file the survey was read from or saved to has a known state.
    std::error_code ec;
    if (boundPath_.isEmpty() || !std::filesystem::equivalent(FsPath(boundPath_), FsPath(path), ec)) return true;
    if (!ChangedSince(fingerprint_, FsPath(path))) return true;
    switch (AskAboutChangedFile(QFileInfo(path).fileName().toStdString())) {
        case ChangedFileChoice::Replace: return true;
        case ChangedFileChoice::SaveAs: OnSaveDataSheetAs(); return false;
        case ChangedFileChoice::Cancel: return false;
    }
    return false;
}

bool CVoskDoc::TakeOpened(OpenedSheet opened) {
    if (!opened.Ok()) return false;
    LeaveSurvey();
    survey_ = std::move(*opened.survey);
    fromDtdFile_ = opened.FromDtdFile();
    modified_ = false;
    ClearSteps();
    emit DocumentChanged();
    return true;
}

bool CVoskDoc::WriteTo(const QString& path) {
    MemoryOutput bytes;
    AtomicFile file(FsPath(path));
    if (!WriteDataSheet(survey_, Settings().sheet.digitsNd, bytes) || !file.Write(bytes.bytes()) || !file.Commit()) {
        ShowMessage(message::kSaveFailed);
        return false;
    }
    // The next save compares the file with what this one wrote.
    fingerprint_ = FingerprintOfWritten(FsPath(path), bytes.bytes());
    if (recovery_) recovery_->Discard();
    // The steps stay: undo goes on from the step saved.
    undo_.setClean();
    return true;
}

void CVoskDoc::OnSaveDataSheet() {
    QString path = path_;
    QString title = path_.isEmpty() ? QString() : Title();
    QString extension = title.right(3);
    if (title.isEmpty()) {
        path += QStringLiteral(".") + kExtension;
        extension = kExtension;
    }
    if (path_.isEmpty() || extension.isEmpty() || extension.compare(kExtension, Qt::CaseInsensitive) != 0 ||
        fromDtdFile_ || readOnly_) {
        OnSaveDataSheetAs();
        return;
    }
    if (!MayReplace(path)) return;
    if (!WriteTo(path)) return;
    SetPathName(path);
    modified_ = false;
}

void CVoskDoc::OnSaveDataSheetAs() {
    std::optional<QString> chosen = dialogs_->SavePath(kSaveFilter, path_);
    if (!chosen) return;
    QString path = *chosen;
    if (path.endsWith(QLatin1Char('.'))) path.chop(1);
    QString extension = QFileInfo(path).suffix();
    if (extension.isEmpty()) {
        path += QStringLiteral(".") + kExtension;
        extension = kExtension;
    }
    if (extension.compare(kExtension, Qt::CaseInsensitive) != 0) {
        ShowMessage(std::string("拡張子を vkr(VKR)にして下さい"));
        return;
    }
    // The file this survey was read from, chosen again: a change made there
    // meanwhile is asked about as Save asks.
    if (!MayReplace(path)) return;
    std::error_code ec;
    // Another name (or the file opened read-only): its lock first, refused
    // when someone has that file open.
    std::optional<FileLock> lock;
    if (readOnly_ || path_.isEmpty() || !std::filesystem::equivalent(FsPath(path_), FsPath(path), ec)) {
        lock = ClaimForSaving(FsPath(path), QFileInfo(path).fileName().toStdString());
        if (!lock) return;
    }
    if (!WriteTo(path)) return;
    if (lock) lock_ = std::move(*lock);
    boundPath_ = path;
    readOnly_ = false;
    fromDtdFile_ = false;
    SetPathName(path);
    modified_ = false;
}

void CVoskDoc::OnImportCsv() {
    const QString startFolder = QString::fromStdString(Cp932ToUtf8(ReadLastFolderFile(Settings()).folder));
    std::optional<QString> chosen = dialogs_->OpenPath(kCsvFilter, kCsvExtension, startFolder);
    if (!chosen) return;
    const QString path = *chosen;
    std::optional<std::string> bytes = ReadFileBytes(FsPath(path));
    if (!bytes) {
        ShowMessage(message::kFileNotFound, path.toStdString());
        return;
    }
    BlowCsvImport imported = ImportBlowCsv(*bytes);
    if (!imported.survey) {
        if (imported.refusedLine != 0)
            ShowMessage(FormatMessageText(message::kCsvLineRefused, std::to_string(imported.refusedLine)) + "\n" +
                        imported.refusal);
        else if (!imported.refusal.empty())
            ShowMessage(imported.refusal);
        return;
    }
    // A new document, as the tool makes a new survey: its one step is the import.
    StartNewDocument();
    auto before = std::make_unique<SurveyData>(survey_);
    survey_ = std::move(*imported.survey);
    RecordChange(QStringLiteral("CSV の取り込み"), std::move(before));
    emit DocumentChanged();
}

void CVoskDoc::OnExportCsv() {
    QString initial;
    if (!path_.isEmpty()) {
        const QFileInfo info(path_);
        initial = info.dir().filePath(info.completeBaseName() + QStringLiteral(".") + kCsvExtension);
    }
    std::optional<QString> chosen = dialogs_->SavePath(kCsvFilter, initial);
    if (!chosen) return;
    QString path = *chosen;
    if (path.endsWith(QLatin1Char('.'))) path.chop(1);
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".") + kCsvExtension;
    if (!WriteFileAtomically(FsPath(path), FormatBlowCsvFile(survey_))) ShowMessage(message::kSaveFailed);
}

}  // namespace vosk
