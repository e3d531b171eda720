/*
 * Holds one open site: the Site rows; one Point per row holding the row's document, recovery store
 * and cached summary; the site file's path, lock and fingerprint; and the current row. Open reads
 * the file and builds each Point through OpenPoint. OpenPoint opens each readable sheet once as a
 * CVoskDoc, points the row's survey at the document's, and wires the document's signals to
 * PointChanged and SiteEdited. Accepted edits to site fields set siteModified_ and emit
 * SiteChanged. Adding, removing and moving rows keep points_ index-aligned with site_.Rows() and
 * emit RowsChanged. Saving checks read-only state and outside changes before writing, and the undo
 * group's active stack follows the current document.
 */
#include "app/site_workspace.h"

#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <utility>

#include "app/fs_path.h"
#include "app/site_points_model.h"
#include "app/vosk_doc.h"
#include "platform/file_io.h"
#include "platform/message_service.h"
#include "platform/string_table.h"
#include "settings/settings_store.h"
#include "site/site_file.h"
#include "survey/data_sheet.h"

namespace vosk {
namespace {

std::string Path(const QString& path) { return path.toStdString(); }

const QString kSiteFilter = QStringLiteral("地点ファイル (*.vks)|*.vks|すべて(*.*)|*.*||");

}  // namespace

// doc is null for rows whose sheet could not be read, repeats an earlier row's file, or failed to
// open. recovery exists only next to a doc, and only when a recovery folder was given.
struct SiteWorkspace::Point {
    std::unique_ptr<RecoveryStore> recovery;
    std::unique_ptr<CVoskDoc> doc;
    PointSummary summary;
    // Starts stale so the first Summary call computes it.
    bool summaryStale = true;
};

SiteWorkspace::SiteWorkspace(const QString& recoveryFolder, FileDialogs* dialogs, QObject* parent)
    : QObject(parent), recoveryFolder_(recoveryFolder), dialogs_(dialogs),
      model_(std::make_unique<SitePointsModel>(*this)) {}

SiteWorkspace::~SiteWorkspace() {
    // The model goes first: the rows it would ask about are going.
    model_.reset();
    // The rows point at the documents' surveys.
    site_ = Site();
}

QString SiteWorkspace::FileName() const { return QFileInfo(file_).fileName(); }

CVoskDoc* SiteWorkspace::Doc(int row) const {
    if (row < 0 || row >= Count()) return nullptr;
    // Relies on points_ having exactly one entry per site row, in the same order.
    return points_[static_cast<size_t>(row)]->doc.get();
}

int SiteWorkspace::RowOf(const CVoskDoc* doc) const {
    for (int i = 0; i < Count(); ++i)
        if (points_[static_cast<size_t>(i)]->doc.get() == doc) return i;
    return -1;
}

int SiteWorkspace::RowOfFile(const QString& file) const {
    for (int i = 0; i < Count(); ++i) {
        std::error_code ec;
        // equivalent compares files on disk, so different spellings of one file match. With an
        // error_code a missing file gives false instead of throwing, so it never matches.
        if (std::filesystem::equivalent(FsPath(QString::fromStdString(site_.Rows()[static_cast<size_t>(i)].point.sheet.file)),
                                        FsPath(file), ec))
            return i;
    }
    return -1;
}

std::unique_ptr<SiteWorkspace::Point> SiteWorkspace::OpenPoint(int row) {
    auto point = std::make_unique<Point>();
    const SectionSheet& sheet = site_.Rows()[static_cast<size_t>(row)].point.sheet;
    if (!sheet.survey) return point;  // unreadable: listed, never shown
    // One document per file: a second row of the same sheet is listed only.
    const int first = RowOfFile(QString::fromStdString(sheet.file));
    // RowOfFile scans from row 0, so the earliest listing finds itself (first == row) and goes on
    // to open the document.
    if (first >= 0 && first < row) return point;
    auto doc = std::make_unique<CVoskDoc>();
    if (dialogs_) doc->SetFileDialogs(dialogs_);
    // A sheet that fails to open keeps its empty Point, and the row stays listed without a
    // document.
    if (!doc->OpenDocumentFile(QString::fromStdString(sheet.file))) return point;
    if (!recoveryFolder_.isEmpty()) {
        // Each document gets its own store in the recovery folder under a fresh session name.
        point->recovery = std::make_unique<RecoveryStore>(FsPath(recoveryFolder_), NewRecoverySession().toStdString());
        doc->SetRecovery(point->recovery.get());
    }
    // The row stands for the document's survey from now on: the section and
    // the panel follow unsaved changes. The alias owns nothing; the rows are
    // emptied before the documents go.
    site_.SetSheetSurvey(static_cast<size_t>(row), std::shared_ptr<const SurveyData>(std::shared_ptr<const SurveyData>(),
                                                                                     &doc->Survey()));
    CVoskDoc* d = doc.get();
    Point* p = point.get();
    // The summary is only marked stale here and is recomputed at the next Summary call. RowOf is
    // looked up when the signal fires, because Remove and Move shift rows after connection.
    auto changed = [this, d, p] {
        p->summaryStale = true;
        emit PointChanged(RowOf(d));
    };
    connect(d, &CVoskDoc::DocumentChanged, this, changed);
    // A change in unsaved state only repaints the row; the summary stays valid.
    connect(d, &CVoskDoc::UnsavedChanged, this, [this, d] { emit PointChanged(RowOf(d)); });
    // Saved under another name (名前を付けて保存): the point is that file from now on.
    connect(d, &CVoskDoc::PathChanged, this, [this, d](const QString& path) {
        const int at = RowOf(d);
        // An empty path, or a save back to the listed file, changes nothing. Otherwise the row
        // takes the new path and the site counts as edited, so the .vks file is due for saving.
        if (at < 0 || path.isEmpty()) return;
        std::error_code ec;
        const std::string& listed = site_.Rows()[static_cast<size_t>(at)].point.sheet.file;
        if (std::filesystem::equivalent(FsPath(QString::fromStdString(listed)), FsPath(path), ec)) return;
        site_.SetSheetFile(static_cast<size_t>(at), Path(path));
        emit PointChanged(at);
        SiteEdited();
    });
    // Every opened document's undo stack joins the group; SetCurrent later makes one of them
    // active.
    group_.addStack(&d->UndoStack());
    point->doc = std::move(doc);
    return point;
}

bool SiteWorkspace::Open(const QString& file) {
    const QString absolute = QFileInfo(file).absoluteFilePath();
    // The file is claimed before it is read. A refused claim stops the open here, and
    // claim->readOnly decides whether later saves must claim the file again.
    std::optional<OpenClaim> claim = ClaimForOpening(FsPath(absolute), Path(QFileInfo(absolute).fileName()));
    if (!claim) return false;
    // The fingerprint is taken before reading, so a later save compares against the file as it was
    // when opened.
    const FileFingerprint fingerprint = FingerprintOf(FsPath(absolute));
    Site read;
    std::vector<std::string> notes;
    // On refusal the current site, file and points are left exactly as they were.
    if (SiteRefusal r = ReadSiteFile(Path(absolute), read, notes)) {
        ShowMessage(r.text);
        return false;
    }
    site_ = std::move(read);
    file_ = absolute;
    BindSiteFile(std::move(claim->lock), fingerprint, claim->readOnly);
    points_.clear();
    for (int row = 0; row < static_cast<int>(site_.Count()); ++row) points_.push_back(OpenPoint(row));
    // Sheets that could not be read are named once, together.
    std::string joined;
    // Notes are joined one per line, so two unreadable sheets give one message of two lines.
    for (const std::string& n : notes) joined += (joined.empty() ? "" : "\n") + n;
    if (!joined.empty()) ShowMessage(joined);
    emit RowsChanged();
    // The first row that has a document becomes current; rows without one are passed over.
    for (int row = 0; row < Count(); ++row)
        if (SetCurrent(row)) break;
    return true;
}

bool SiteWorkspace::Create(const QString& file) {
    const QString absolute = QFileInfo(file).absoluteFilePath();
    // Writes the current site_ to a new file under a saving lock; rows and documents are
    // untouched.
    std::optional<FileLock> lock = ClaimForSaving(FsPath(absolute), Path(QFileInfo(absolute).fileName()));
    if (!lock) return false;
    if (SiteRefusal r = WriteSiteFile(site_, Path(absolute))) {
        ShowMessage(r.text);
        return false;
    }
    file_ = absolute;
    BindSiteFile(std::move(*lock), FingerprintOf(FsPath(absolute)), false);
    emit RowsChanged();
    return true;
}

void SiteWorkspace::BindSiteFile(FileLock lock, const FileFingerprint& read, bool readOnly) {
    std::error_code ec;
    // The new lock replaces the held one when it holds something, when nothing is held, or when
    // the held lock is for a file other than file_. So an empty lock never drops a held lock on
    // the same file.
    if (lock.Held() || !siteLock_.Held() || !std::filesystem::equivalent(siteLock_.File(), FsPath(file_), ec))
        siteLock_ = std::move(lock);
    siteRead_ = read;
    siteReadOnly_ = readOnly;
}

bool SiteWorkspace::SetCurrent(int row) {
    CVoskDoc* doc = Doc(row);
    // Rows without a document are refused, which lets callers loop on to the next row.
    if (!doc) return false;
    // Re-selecting the current row succeeds without emitting CurrentChanged.
    if (row == current_) return true;
    current_ = row;
    group_.setActiveStack(&doc->UndoStack());
    emit CurrentChanged(row);
    return true;
}

bool SiteWorkspace::HasUnsavedChanges() const {
    if (siteModified_) return true;
    return std::any_of(points_.begin(), points_.end(),
                       [](const auto& p) { return p->doc && p->doc->HasUnsavedChanges(); });
}

bool SiteWorkspace::SaveAll() {
    bool all = true;
    for (auto& p : points_)
        if (p->doc && p->doc->HasUnsavedChanges()) {
            p->doc->OnSaveDataSheet();
            // all turns false when any document still reports unsaved changes after
            // OnSaveDataSheet.
            all = all && !p->doc->HasUnsavedChanges();
        }
    // The site file is saved even when a sheet failed, because SaveSiteFile is called first; true
    // needs both to succeed.
    return SaveSiteFile() && all;
}

bool SiteWorkspace::SiteMaySave(std::optional<FileLock>& lock) {
    const std::string name = Path(QFileInfo(file_).fileName());
    if (siteReadOnly_) {
        // Opened read-only: refused while someone has it open.
        lock = ClaimForSaving(FsPath(file_), name);
        if (!lock) return false;
    }
    // A change made to the file meanwhile is asked about, as for a sheet.
    if (!ChangedSince(siteRead_, FsPath(file_))) return true;
    switch (AskAboutChangedFile(name)) {
        case ChangedFileChoice::Replace: return true;
        case ChangedFileChoice::SaveAs: {
            std::optional<QString> chosen = dialogs_ ? dialogs_->SavePath(kSiteFilter, file_) : std::nullopt;
            if (!chosen) return false;
            // A chosen name with no suffix gets .vks, so "site2" becomes "site2.vks"; any existing
            // suffix is kept.
            QString path = QFileInfo(*chosen).suffix().isEmpty() ? *chosen + QStringLiteral(".vks") : *chosen;
            lock = ClaimForSaving(FsPath(path), Path(QFileInfo(path).fileName()));
            if (!lock) return false;
            // file_ switches only after the new path's lock is held, and SaveSiteFile then writes
            // there.
            file_ = QFileInfo(path).absoluteFilePath();
            return true;
        }
        case ChangedFileChoice::Cancel: break;
    }
    // Cancel, like a SaveAs with no dialogs or no path chosen, refuses the save.
    return false;
}

bool SiteWorkspace::SaveSiteFile() {
    std::optional<FileLock> lock;
    if (!SiteMaySave(lock)) return false;
    if (SiteRefusal r = WriteSiteFile(site_, Path(file_))) {
        ShowMessage(r.text);
        return false;
    }
    // With no lock claimed, an empty FileLock is passed, which keeps the held lock on file_. The
    // fresh fingerprint stops the next save from asking about this write.
    BindSiteFile(lock ? std::move(*lock) : FileLock(), FingerprintOf(FsPath(file_)), false);
    // SiteChanged fires only when there was a modified state to clear.
    if (siteModified_) {
        siteModified_ = false;
        emit SiteChanged();
    }
    return true;
}

const PointSummary& SiteWorkspace::Summary(int row) {
    // row must be in range; nothing here checks it.
    Point& p = *points_[static_cast<size_t>(row)];
    if (!p.summaryStale) return p.summary;
    p.summaryStale = false;
    const SectionSheet& sheet = site_.Rows()[static_cast<size_t>(row)].point.sheet;
    // A sheet that could not be read gets a default PointSummary.
    p.summary = sheet.survey ? SummarisePoint(*sheet.survey, sheet.file) : PointSummary{};
    return p.summary;
}

void SiteWorkspace::SiteEdited() {
    siteModified_ = true;
    emit SiteChanged();
}

bool SiteWorkspace::AddFiles(const QStringList& files) {
    bool added = false;
    for (const QString& f : files) {
        // Two documents of one file would write over each other.
        if (RowOfFile(f) >= 0) {
            ShowMessage(Path(f) + ": 地点一覧にもうあります");
            continue;
        }
        // The site stores the absolute path, while the duplicate check above uses f as given;
        // equivalent still matches the two.
        if (SectionRefusal r = site_.AddFile(Path(QFileInfo(f).absoluteFilePath()))) {
            ShowMessage(r.text);
            // TooManyPoints ends the whole list, while any other refusal skips just that file.
            if (r.kind == SectionRefusal::TooManyPoints) break;
            continue;
        }
        points_.push_back(OpenPoint(static_cast<int>(site_.Count()) - 1));
        added = true;
    }
    // RowsChanged and SiteEdited fire once per call, however many files were added.
    if (!added) return false;
    emit RowsChanged();
    SiteEdited();
    // With nothing current, the last point added is tried; if it has no document, nothing becomes
    // current.
    if (current_ < 0) SetCurrent(Count() - 1);
    return true;
}

bool SiteWorkspace::AddOpenSheet(const QString& file) {
    // An already listed file is refused quietly, with no message.
    if (RowOfFile(file) >= 0) return false;
    SectionSheet sheet;
    if (SectionRefusal r = ReadSectionSheet(Path(QFileInfo(file).absoluteFilePath()), sheet)) {
        ShowMessage(r.text);
        return false;
    }
    SitePoint point;
    point.sheet = std::move(sheet);
    if (!AppendPoint(std::move(point))) return false;
    if (current_ < 0) SetCurrent(Count() - 1);
    return true;
}

bool SiteWorkspace::AddNewPoint(const QString& file) {
    const QString absolute = QFileInfo(file).absoluteFilePath();
    auto survey = std::make_shared<SurveyData>();
    ClearSurvey(*survey);
    // A new point takes its starting heading from the current document, when there is one.
    if (CVoskDoc* from = CurrentDoc()) StartPointHeading(from->Survey().heading, survey->heading);
    NormaliseHeading(*survey, Settings().sheet.companyName);
    // The sheet is written to disk before it joins the site, so OpenPoint can open it as a
    // document.
    if (!WriteFileAtomically(FsPath(absolute), FormatDataSheet(*survey, Settings().sheet.digitsNd))) {
        ShowMessage(message::kSaveFailed);
        return false;
    }
    SitePoint point;
    point.sheet = SectionSheet{Path(absolute), survey};
    if (!AppendPoint(std::move(point))) return false;
    SetCurrent(Count() - 1);
    return true;
}

bool SiteWorkspace::AppendPoint(SitePoint point) {
    // The point is placed at site_.NextPosition(); a refusal shows its text and no row is added.
    if (SiteRefusal r = site_.Append(std::move(point), site_.NextPosition())) {
        ShowMessage(r.text);
        return false;
    }
    points_.push_back(OpenPoint(static_cast<int>(site_.Count()) - 1));
    emit RowsChanged();
    SiteEdited();
    return true;
}

bool SiteWorkspace::Remove(int row) {
    // If Site refuses the removal, nothing here changes.
    if (row < 0 || row >= Count() || !site_.Remove(static_cast<size_t>(row))) return false;
    // Its unsaved work keeps its recovery copy; the sheet file stays.
    std::unique_ptr<Point> gone = std::move(points_[static_cast<size_t>(row)]);
    points_.erase(points_.begin() + row);
    const bool wasCurrent = row == current_;
    // Rows below the removed one move up by one: removing row 2 while row 5 is current makes row 4
    // current.
    if (row < current_) --current_;
    if (wasCurrent) current_ = -1;
    emit RowsChanged();
    SiteEdited();
    if (wasCurrent) {
        // The next point takes its place, else the one before.
        bool shown = false;
        for (int r = row; r < Count() && !shown; ++r) shown = SetCurrent(r);
        for (int r = row - 1; r >= 0 && !shown; --r) shown = SetCurrent(r);
        // When no remaining row has a document, SetCurrent never signals, so views are told
        // directly that nothing is current.
        if (current_ < 0) emit CurrentChanged(-1);
    }
    // The removed document is destroyed only after the views were reset and a new current row was
    // chosen.
    gone.reset();
    return true;
}

bool SiteWorkspace::Move(int row, int step) {
    if (row < 0 || row >= Count()) return false;
    // Only the sign of step counts: any negative value moves up one row, and zero or any positive
    // value moves down one.
    const bool moved = step < 0 ? site_.MoveUp(static_cast<size_t>(row)) : site_.MoveDown(static_cast<size_t>(row));
    if (!moved) return false;
    const int other = row + (step < 0 ? -1 : 1);
    std::swap(points_[static_cast<size_t>(row)], points_[static_cast<size_t>(other)]);
    // The current index follows the moved point, and it also follows the point it swapped with.
    if (current_ == row)
        current_ = other;
    else if (current_ == other)
        current_ = row;
    emit RowsChanged();
    SiteEdited();
    // Emitted even when current_ is unchanged, so views can reselect after the reset.
    emit CurrentChanged(current_);
    return true;
}

SiteRefusal SiteWorkspace::SetPointField(int row, PointField field, const QString& text) {
    if (row < 0 || row >= Count()) return {};
    // Text equal to the stored value is not an edit: no refusal and no SiteChanged.
    if (QString::fromStdString(site_.Rows()[static_cast<size_t>(row)].point.Field(field)) == text) return {};
    if (SiteRefusal r = site_.SetPointField(static_cast<size_t>(row), field, Path(text))) return r;
    SiteEdited();
    return {};
}

void SiteWorkspace::SetPosition(int row, const QString& text) {
    // Out-of-range rows and unchanged text are ignored; SetPosition has no refusal.
    if (row < 0 || row >= Count() || QString::fromStdString(site_.Rows()[static_cast<size_t>(row)].position) == text)
        return;
    site_.SetPosition(static_cast<size_t>(row), Path(text));
    SiteEdited();
}

SiteRefusal SiteWorkspace::SetClient(const QString& text) {
    if (QString::fromStdString(site_.Client()) == text) return {};
    if (SiteRefusal r = site_.SetClient(Path(text))) return r;
    SiteEdited();
    return {};
}

SiteRefusal SiteWorkspace::SetDatum(const QString& text) {
    if (QString::fromStdString(site_.Datum()) == text) return {};
    if (SiteRefusal r = site_.SetDatum(Path(text))) return r;
    SiteEdited();
    return {};
}

void SiteWorkspace::SetThreshold(const QString& text) {
    if (QString::fromStdString(site_.Threshold()) == text) return;
    site_.SetThreshold(Path(text));
    SiteEdited();
}

SectionRefusal SiteWorkspace::SetByDepth(bool on) {
    if (site_.ByDepth() == on) return {};
    // A by-depth change can be refused by the section, so it returns a SectionRefusal rather than
    // a SiteRefusal.
    if (SectionRefusal r = site_.SetByDepth(on)) return r;
    SiteEdited();
    return {};
}

bool SiteWorkspace::IsOwnCopy(const RecoveryCopy& copy) const {
    // Only points with a recovery store can own a copy; rows without a document never claim one.
    return std::any_of(points_.begin(), points_.end(),
                       [&](const auto& p) { return p->recovery && p->recovery->IsOwn(copy); });
}

}  // namespace vosk
