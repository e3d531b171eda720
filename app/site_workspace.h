#pragma once
// The workspace: a site open in the window. It holds the site (core) and one
// document per point, each with its own undo steps, file lock and recovery
// copy, and a QUndoGroup whose active stack is the current point's, so
// 編集 → 元に戻す follows the point shown. The site file itself has its lock
// and the state it was read in, as a data sheet has. The panel shows the
// points through the table model (site_points_model); the section is built
// from the points as they are in memory.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoGroup>
#include <memory>
#include <optional>
#include <vector>

#include "site/site.h"
#include "site/workbook.h"
#include "survey/file_fingerprint.h"
#include "survey/file_lock.h"
#include "survey/recovery_copy.h"

namespace vosk {

class CVoskDoc;
class FileDialogs;
class SitePointsModel;

class SiteWorkspace : public QObject {
    Q_OBJECT
public:
    // Points keep recovery copies in `recoveryFolder` (none when empty);
    // their file dialogs are `dialogs`.
    SiteWorkspace(const QString& recoveryFolder, FileDialogs* dialogs, QObject* parent = nullptr);
    ~SiteWorkspace() override;

    // Opens the site file and every point's sheet under its lock; false
    // when the site file is refused (its message shown). Points whose sheets
    // cannot be read stay in the list, without a document.
    bool Open(const QString& file);
    // An empty site saved at once as `file`.
    bool Create(const QString& file);

    const QString& FilePath() const { return file_; }
    // "SITE.vks"
    QString FileName() const;
    const Site& GetSite() const { return site_; }
    int Count() const { return static_cast<int>(points_.size()); }
    // The document of a point, nullptr when its sheet could not be opened.
    CVoskDoc* Doc(int row) const;
    int Current() const { return current_; }
    CVoskDoc* CurrentDoc() const { return Doc(current_); }
    // Shows the point of `row`; false when it has no document.
    bool SetCurrent(int row);
    QUndoGroup& UndoGroup() { return group_; }
    SitePointsModel* Model() const { return model_.get(); }

    // The site's own values or rows changed since the site file was read or saved.
    bool HasUnsavedSite() const { return siteModified_; }
    // Opened with 読み取り専用で開く past another's lock: saving it is refused.
    bool IsSiteReadOnly() const { return siteReadOnly_; }
    // A point or the site has unsaved changes.
    bool HasUnsavedChanges() const;
    // Saves every point with unsaved changes, then the site file; false when
    // one of them was not saved.
    bool SaveAll();
    bool SaveSiteFile();
    // The summary of a point, worked out now if its survey changed since.
    const PointSummary& Summary(int row);

    // The 地点 menu's edits. Added sheets are refused with their message.
    bool AddFiles(const QStringList& files);
    // The sheet that was open in the window: taken even without a ground
    // elevation (the section then says why it is not drawn).
    bool AddOpenSheet(const QString& file);
    // A new sheet `file` (written now) whose heading starts from the
    // current point's survey-wide fields; it becomes the current point.
    bool AddNewPoint(const QString& file);
    bool Remove(int row);
    // Moves the point of `row` one place up (step -1) or down (+1).
    bool Move(int row, int step);
    SiteRefusal SetPointField(int row, PointField field, const QString& text);
    void SetPosition(int row, const QString& text);
    SiteRefusal SetClient(const QString& text);
    SiteRefusal SetDatum(const QString& text);
    void SetThreshold(const QString& text);
    SectionRefusal SetByDepth(bool on);

    // The copies of this run's own points (their unsaved work), which the
    // recovery bar must not offer as left by an earlier run.
    bool IsOwnCopy(const RecoveryCopy& copy) const;

signals:
    // The current point changed (its document is CurrentDoc()).
    void CurrentChanged(int row);
    // Rows were added, removed or moved.
    void RowsChanged();
    // A point's survey or unsaved state changed.
    void PointChanged(int row);
    // The site's values, a location or HasUnsavedSite changed.
    void SiteChanged();

private:
    struct Point;
    // Opens the sheet of `row` in a document of its own; nullptr when refused.
    std::unique_ptr<Point> OpenPoint(int row);
    // Appends `point` at the next position with its sheet open; false (after
    // the message) when the site refuses it.
    bool AppendPoint(SitePoint point);
    int RowOf(const CVoskDoc* doc) const;
    // The first row of the sheet `file`, -1 when none.
    int RowOfFile(const QString& file) const;
    void SiteEdited();
    void BindSiteFile(FileLock lock, const FileFingerprint& read, bool readOnly);
    bool SiteMaySave(std::optional<FileLock>& lock);

    QString recoveryFolder_;
    FileDialogs* dialogs_;
    // Declared before the site, whose rows point at their surveys.
    std::vector<std::unique_ptr<Point>> points_;
    Site site_;
    QString file_;
    FileLock siteLock_;
    FileFingerprint siteRead_;
    bool siteReadOnly_ = false;
    bool siteModified_ = false;
    int current_ = -1;
    QUndoGroup group_;
    std::unique_ptr<SitePointsModel> model_;
};

}  // namespace vosk
