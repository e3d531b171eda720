#pragma once
// The document: the one open data sheet (it owns the survey), its path,
// title and modified flag, the undo steps of the survey, and the file
// commands New, Open, Save, Save As and the CSV import and export.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>
#include <memory>
#include <optional>
#include <vector>

#include "app/file_dialogs.h"
#include "survey/file_fingerprint.h"
#include "survey/file_lock.h"
#include "survey/open_data_sheet.h"
#include "survey/recovery_copy.h"
#include "survey/survey_data.h"

namespace vosk {

// A session name for recovery copies, unique to this process and moment.
QString NewRecoverySession();

class CVoskDoc : public QObject {
    Q_OBJECT
public:
    explicit CVoskDoc(QObject* parent = nullptr);
    ~CVoskDoc() override;

    void SetFileDialogs(FileDialogs* dialogs) { dialogs_ = dialogs; }
    FileDialogs& Dialogs() const { return *dialogs_; }
    // Where recovery copies go; none (the default) writes none, as when
    // printing from the command line.
    void SetRecovery(RecoveryStore* recovery) { recovery_ = recovery; }

    // The survey; the view, the dialogs and the commands work on this one.
    SurveyData& Survey() { return survey_; }
    const SurveyData& Survey() const { return survey_; }

    const QString& PathName() const { return path_; }
    // The file name of the path, "無題" for a new document.
    QString Title() const;
    bool IsModified() const { return modified_; }
    // Opened with 読み取り専用で開く past another's lock: Save runs Save As.
    bool IsReadOnly() const { return readOnly_; }
    // Changed since the last open, New or save: the undo steps are not at
    // the step saved. Nothing asks about it: it marks the title and keeps a
    // recovery copy up to date.
    bool HasUnsavedChanges() const { return !undo_.isClean(); }

    // Every change of the survey is one step here, named after the dialog
    // or command that made it; Save keeps the steps, New and Open clear
    // them. Undo and redo write the recovery copy (or remove it at the step
    // saved) and update the views.
    QUndoStack& UndoStack() { return undo_; }
    // A command changed the survey from `before` to what it is now: one step
    // named `name`. Writes the recovery copy.
    void RecordChange(const QString& name, std::unique_ptr<SurveyData> before);
    // Keeps `survey` as the recovery copy of this document: the survey
    // itself, or work in progress in an open dialog as it would be after
    // its OK (the document's survey untouched then).
    void KeepRecoveryOf(const SurveyData& survey);
    // The dialog closed without changing the survey: the copy goes back to
    // what the survey is (or away, when nothing is unsaved).
    void ResetRecovery();
    // Takes a recovery copy as the survey, bound to the file it belongs to
    // (Save writes that file); false when it could not be read.
    bool RestoreRecovery(const RecoveryCopy& copy);
    // The copies left by other runs or other surveys of this one, newest
    // first; none without a recovery folder.
    std::vector<RecoveryCopy> RecoveryCopies() const;

    // New: the survey cleared, no path.
    void OnNewDocument();
    // The Open command.
    void OnOpenDataSheet();
    // The framework's open (command line, recent files): false when the file
    // could not be read or is no data sheet; the document then stays as it was.
    bool OpenDocumentFile(const QString& path);
    // Printing from the command line (/p, /pt): the file only read, with no
    // lock taken and nobody asked, even while a colleague has it open.
    bool OpenForPrinting(const QString& path);
    void OnSaveDataSheet();
    void OnSaveDataSheetAs();
    // A CSV file of the blow table as vosk-sheet import reads it: a new
    // document (no file, as New) whose one step is the import.
    void OnImportCsv();
    // The blow table as vosk-sheet export writes it (UTF-8, CR LF).
    void OnExportCsv();

signals:
    // The survey changed: the views update (settings, heading, repaint).
    void DocumentChanged();
    // The path changed; `path` goes into the recent-file list.
    void PathChanged(const QString& path);
    // A file was opened as the survey (Open, recent files, the command line,
    // a drop): a copy of unsaved work on it is offered at once.
    void FileOpened(const QString& path);
    // HasUnsavedChanges changed.
    void UnsavedChanged();

private:
    friend class SurveySnapshot;
    // An undo or redo: `other` is the survey on the other side of the step.
    void SwapSurvey(SurveyData& other);
    // The steps moved: the recovery copy follows.
    void AfterStep();
    // New's own steps: the survey cleared, no path, no steps.
    void StartNewDocument();
    // No steps, and the survey as it is counts as saved.
    void ClearSteps();
    // The survey is about to be replaced by another (New, Open, a CSV
    // import, a restored copy): unsaved changes keep their copy, and the
    // survey that follows writes a copy of its own.
    void LeaveSurvey();
    void SetPathName(const QString& path);
    bool WriteTo(const QString& path);
    // Takes an opened sheet as the survey; false when it was refused.
    bool TakeOpened(OpenedSheet opened);

    // The file the document is bound to: its lock (held while bound, asked
    // about before opening) and what it held when read or last saved.
    // Opens `path` (absolute) as `how` reads it under its lock; false when
    // the user backed out or the file was refused.
    bool OpenUnderLock(const QString& path, ReadPath how);
    void BindFile(const QString& path, FileLock lock, const FileFingerprint& read, bool readOnly);
    // New and the CSV import: no file, no lock.
    void UnbindFile();
    // The recovery copy bound to its file again: the lock when it is free,
    // the file as it is now as the base of the next save.
    void BindRestoredFile();
    // Before `path` is written: true when it is not the bound file, or that
    // file did not change on disk since, or the user chose to replace it;
    // false for キャンセル, and after running Save As when that was chosen.
    bool MayReplace(const QString& path);

    FileDialogs* dialogs_;
    QtFileDialogs qtDialogs_;
    SurveyData survey_;
    QString path_;
    bool modified_ = false;
    QUndoStack undo_;
    RecoveryStore* recovery_ = nullptr;
    // Read from a DTD-format file: Save must not write an empty sheet over it.
    bool fromDtdFile_ = false;
    FileLock lock_;
    QString boundPath_;  // the file lock_, fingerprint_ and readOnly_ are of
    FileFingerprint fingerprint_;
    bool readOnly_ = false;
};

}  // namespace vosk
