/*
 * Builds the main window and routes every command. The frame keeps a base document and, while a
 * site is open, a SiteWorkspace whose current point's document is bound in its place; BindDocument
 * moves the document's signals, the undo captions and the command objects over each time the bound
 * document changes. The menus are built from the command table, and every action goes through
 * Dispatch. Dispatch handles the file, undo, print and site-file commands itself, passes the rest
 * to RunSiteCommand and RunDialogCommand, and finishes with UpdateCommandUi, which recomputes
 * enable states and captions. OpenSite and CloseSite add and remove the site's tab, panel and
 * menu, and recovery copies are offered through the recovery bar.
 */
#include "app/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "app/command_table.h"
#include "app/data_commands.h"
#include "app/drawing_export_command.h"
#include "app/field_import_command.h"
#include "app/profile.h"
#include "app/recent_sites.h"
#include "app/recovery_bar.h"
#include "app/settings_commands.h"
#include "app/site_points_model.h"
#include "app/site_workspace.h"
#include "app/vosk_doc.h"
#include "app/vosk_view.h"
#include "app/window_placement.h"
#include "app/workbook_command.h"
#include "settings/settings_store.h"
#include "survey/numbers.h"
#include "survey/survey_data.h"
#include "platform/message_service.h"
#include "ui/section/delivery_run.h"
#include "ui/section/section_view.h"
#include <QSpinBox>
#include "ui/site/site_panel.h"

namespace vosk {
namespace {

// The profile has File1 to File4 keys: RecentFiles reads that many, and AddRecentFile writes all
// of them, clearing the unused ones.
constexpr int kRecentFileCount = 4;

// The explicit size means the view needs no terminating NUL, so the command table's string_views
// can be passed as they are.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The heading chooses the soil name dialog: "1" the JACIC one.
bool JacicSoilNames(const SurveyData& survey) { return ParseInteger(survey.heading[heading::kJacicSoilNames]) == 1; }

// Only one of the two soil name dialogs is offered, as the heading chooses.
bool IsAvailable(int id, const SurveyData& survey) {
    using namespace command;
    // UpdateCommandUi calls this for every action, so ids not listed here start enabled and are
    // then narrowed by the later overrides there.
    switch (id) {
        case kSoilName:
            return !JacicSoilNames(survey);
        case kJacicSoilName:
            return JacicSoilNames(survey);
        default:
            return true;
    }
}

}  // namespace

// The points of a site ask the file dialogs the one sheet asks, whichever
// they are when asked.
class CMainFrame::SheetDialogs : public FileDialogs {
public:
    // Holds the base document passed to the frame's constructor. The site workspaces are given a
    // raw pointer to this object, so it lives as long as the frame.
    explicit SheetDialogs(CVoskDoc& doc) : doc_(doc) {}
    std::optional<QString> OpenPath(const QString& filter, const QString& suffix, const QString& start) override {
        return doc_.Dialogs().OpenPath(filter, suffix, start);
    }
    std::optional<QString> SavePath(const QString& filter, const QString& initial) override {
        return doc_.Dialogs().SavePath(filter, initial);
    }
    std::optional<QString> FolderPath(const QString& caption, const QString& start) override {
        return doc_.Dialogs().FolderPath(caption, start);
    }

private:
    CVoskDoc& doc_;
};

// The order of construction matters: CreateMenus connects to panel_ and calls UpdateCommandUi,
// which reads view_, so both must exist first. CreateToolBar and CreateStatusBar look up actions
// that CreateMenus made.
CMainFrame::CMainFrame(CVoskDoc* doc, QWidget* parent)
    : QMainWindow(parent),
      baseDoc_(doc),
      doc_(doc),
      data_(std::make_unique<DataCommands>(*doc, Settings(), autoCalc_, this)),
      settings_(std::make_unique<SettingsCommands>(*doc, Settings(), this)),
      sheetDialogs_(std::make_unique<SheetDialogs>(*doc)) {
    // The sheet tab is a column holding the recovery bar above the view; the view gets stretch 1,
    // so the bar only takes its own height.
    sheetTab_ = new QWidget(this);
    auto* column = new QVBoxLayout(sheetTab_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    recoveryBar_ = new RecoveryBar(sheetTab_);
    view_ = new CVoskView(*doc_, sheetTab_);
    column->addWidget(recoveryBar_);
    column->addWidget(view_, 1);
    // One tab, the sheet, shows no tab bar: the window is the one-sheet
    // window until a site adds its section.
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->setDocumentMode(true);
    tabs_->setTabBarAutoHide(true);
    tabs_->addTab(sheetTab_, QStringLiteral("データシート"));
    setCentralWidget(tabs_);
    // The section view is created hidden and becomes a tab only in OpenSite.
    section_ = new SectionView(Settings(), this);
    section_->hide();
    // The section is redrawn lazily, only when its tab becomes current.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (tabs_->currentWidget() == section_) RefreshSection();
    });
    connect(recoveryBar_, &RecoveryBar::RestoreRequested, this, &CMainFrame::RestoreCopy);
    panel_ = new SitePanel(this);
    addDockWidget(Qt::LeftDockWidgetArea, panel_);
    panel_->hide();
    connect(panel_, &SitePanel::PointChosen, this, &CMainFrame::ShowPoint);
    // A refusal that carries text is shown as a message. The panel's values are then reloaded from
    // the site either way, so a refused edit reverts in the panel.
    auto shownAgain = [this](auto refusal) {
        if (refusal) ShowMessage(refusal.text);
        ShowSiteValues();
    };
    connect(panel_, &SitePanel::ClientEdited, this, [this, shownAgain](const QString& text) {
        if (site_) shownAgain(site_->SetClient(text));
    });
    connect(panel_, &SitePanel::DatumEdited, this, [this, shownAgain](const QString& text) {
        if (site_) shownAgain(site_->SetDatum(text));
    });
    // A threshold edit has no refusal to show and does not reload the panel's values.
    connect(panel_, &SitePanel::ThresholdEdited, this, [this](const QString& text) {
        if (site_) site_->SetThreshold(text);
    });
    connect(panel_, &SitePanel::ByDepthToggled, this, [this, shownAgain](bool on) {
        if (site_) shownAgain(site_->SetByDepth(on));
    });
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    resize(900, 1000);
    connect(view_, &CVoskView::PageChanged, this, &CMainFrame::UpdateCommandUi);
    // doc_ already equals `doc` here, so BindDocument only connects signals, and the command
    // objects made above are kept.
    BindDocument(doc_);
    setWindowTitle(Q(kMainCaption));
    setAcceptDrops(true);
}

// Every connection from the old document and its undo stack to this frame is dropped first, so
// signals from a point that is no longer shown cannot reach the frame.
void CMainFrame::BindDocument(CVoskDoc* doc) {
    if (doc_) {
        disconnect(doc_, nullptr, this, nullptr);
        disconnect(&doc_->UndoStack(), nullptr, this, nullptr);
    }
    // This is false on the constructor's call and whenever the same document is bound again; then
    // only the signals are reconnected.
    const bool other = doc != doc_;
    doc_ = doc;
    if (other) {
        // The command objects hold a reference to one document, so new ones are made for each
        // newly bound document. The settings services are reapplied because a new SettingsCommands
        // starts without them.
        data_ = std::make_unique<DataCommands>(*doc_, Settings(), autoCalc_, this);
        settings_ = std::make_unique<SettingsCommands>(*doc_, Settings(), this);
        settings_->SetServices(services_);
        view_->SetDocument(*doc_);
    }
    connect(doc_, &CVoskDoc::DocumentChanged, this, [this] {
        view_->OnUpdate();
        UpdateCommandUi();
    });
    connect(doc_, &CVoskDoc::PathChanged, this, [this](const QString& path) {
        // A site's points are reached through the site, not the recent files.
        if (!path.isEmpty() && !site_) AddRecentFile(path);
        // The flag lets UpdateCaption write the document's title when no site is open.
        captionFollowsDocument_ = true;
        UpdateCaption();
    });
    // A file with unsaved work of its own kept as a copy: that copy first.
    connect(doc_, &CVoskDoc::FileOpened, this, [this](const QString& path) {
        // The bar is offered the whole list of copies, but only when at least one of them belongs
        // to the opened path.
        std::vector<RecoveryCopy> copies = doc_->RecoveryCopies();
        if (std::any_of(copies.begin(), copies.end(), [&](const RecoveryCopy& copy) { return IsCopyOf(copy, path); }))
            recoveryBar_->Offer(std::move(copies), path);
    });
    connect(doc_, &CVoskDoc::UnsavedChanged, this, [this] {
        captionFollowsDocument_ = true;
        UpdateCaption();
    });
    // The undo captions name the step they would take.
    QUndoStack& steps = doc_->UndoStack();
    // Both text-change signals lead to UpdateCommandUi, which rebuilds the Undo and Redo captions
    // from the stack.
    for (auto changed : {&QUndoStack::undoTextChanged, &QUndoStack::redoTextChanged})
        connect(&steps, changed, this, &CMainFrame::UpdateCommandUi);
    // The caption and the command states only need redoing when a different document was bound.
    if (other) {
        UpdateCaption();
        UpdateCommandUi();
    }
}

CMainFrame::~CMainFrame() {
    // Nothing may reach the frame while its parts go: the panel hides, the
    // points' undo stacks empty themselves.
    disconnect(panel_, nullptr, this, nullptr);
    disconnect(tabs_, nullptr, this, nullptr);
    // With a site, the bound document is a point's document owned by the workspace, so its
    // connections are dropped before the workspace and that document are destroyed.
    if (site_) {
        disconnect(site_.get(), nullptr, this, nullptr);
        disconnect(doc_, nullptr, this, nullptr);
        disconnect(&doc_->UndoStack(), nullptr, this, nullptr);
        site_.reset();
    }
}

namespace {

// The one local file a drag carries when its suffix is `suffix`; empty otherwise.
QString DroppedFile(const QMimeData* data, const QString& suffix) {
    // Null data, or data with no URLs, yields an empty path.
    if (!data || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    // One file at a time: several are refused rather than guessed at.
    if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
    const QString path = urls.front().toLocalFile();
    // The suffix is compared case-insensitively, so "A.VKR" is accepted like "a.vkr".
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0) return {};
    return path;
}

}  // namespace

QString CMainFrame::DroppedDataSheet(const QMimeData* data) { return DroppedFile(data, QStringLiteral("vkr")); }

QString CMainFrame::DroppedSiteFile(const QMimeData* data) { return DroppedFile(data, QStringLiteral("vks")); }

// Enter delegates to move, so both events apply the same acceptance test.
void CMainFrame::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void CMainFrame::dragMoveEvent(QDragMoveEvent* event) {
    if (!DroppedDataSheet(event->mimeData()).isEmpty() || !DroppedSiteFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QString site = DroppedSiteFile(event->mimeData());
    const QString path = DroppedDataSheet(event->mimeData());
    // A drop carries exactly one file with a single suffix, so at most one of `site` and `path` is
    // non-empty.
    if (path.isEmpty() && site.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // A site file goes through OpenSite, which closes any site already open.
    if (!site.isEmpty()) {
        OpenSite(site);
        return;
    }
    // A sheet dropped leaves the site, as Open does. The open refuses with
    // its own messages and keeps the survey on failure.
    CloseSite();
    doc_->OpenDocumentFile(path);
}

void CMainFrame::SetSettingsServices(SettingsServices* services) {
    // Kept so that BindDocument can hand the services to each SettingsCommands it rebuilds.
    services_ = services;
    settings_->SetServices(services);
}

void CMainFrame::UpdateCaption() {
    // An asterisk after the name while changes are unsaved.
    const QString mark = doc_->HasUnsavedChanges() ? QStringLiteral("*") : QString();
    const QString readOnly = doc_->IsReadOnly() ? QStringLiteral(" [読み取り専用]") : QString();
    // For example, with site file A.vks unsaved and point P1 unsaved and shown, the title is
    // "A.vks* – P1* – Vosk"; with no current point it is "A.vks – Vosk".
    if (site_) {
        // The site, then its point shown.
        const QString siteMark = (site_->HasUnsavedSite() ? QStringLiteral("*") : QString()) +
                                 (site_->IsSiteReadOnly() ? QStringLiteral(" [読み取り専用]") : QString());
        const QString point = site_->CurrentDoc() ? doc_->Title() + mark + readOnly + QStringLiteral(" \u2013 ") : QString();
        setWindowTitle(site_->FileName() + siteMark + QStringLiteral(" \u2013 ") + point + QStringLiteral("Vosk"));
        return;
    }
    // Without a site, the title is only rewritten once captionFollowsDocument_ is set; until then
    // the caption set in the constructor stays.
    if (captionFollowsDocument_) setWindowTitle(doc_->Title() + mark + readOnly + QStringLiteral(" - Vosk"));
}

// The recent entries become submenus. Every other item becomes an action stored in actions_ under
// its id, and each action sends that id to Dispatch.
void CMainFrame::CreateMenus() {
    int count = 0;
    const Menu* menus = MenuBar(&count);
    for (int m = 0; m < count; ++m) {
        QMenu* menu = menuBar()->addMenu(Q(menus[m].title));
        menus_.append(menu);
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUi);
        for (int i = 0; i < menus[m].count; ++i) {
            const MenuItem& item = menus[m].items[i];
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            if (item.id == command::kRecentFile) {
                recentMenu_ = menu->addMenu(Q(item.caption));
                recentMenu_->menuAction()->setStatusTip(Q(item.prompt));
                RebuildRecentMenu();
                continue;
            }
            if (item.id == command::kRecentSite) {
                recentSitesMenu_ = menu->addMenu(Q(item.caption));
                recentSitesMenu_->menuAction()->setStatusTip(Q(item.prompt));
                RebuildRecentSitesMenu();
                continue;
            }
            QAction* action = menu->addAction(Q(item.caption));
            if (!item.shortcut.empty()) action->setShortcut(QKeySequence(Q(item.shortcut)));
            QString prompt = Q(item.prompt);
            // A prompt "X\nY" gives the status tip X and the tool tip Y; a prompt without a
            // newline gives only the status tip.
            action->setStatusTip(prompt.section(QLatin1Char('\n'), 0, 0));
            if (prompt.contains(QLatin1Char('\n'))) action->setToolTip(prompt.section(QLatin1Char('\n'), 1));
            actions_.insert(item.id, action);
            const int id = item.id;
            connect(action, &QAction::triggered, this, [this, id] { Dispatch(id); });
        }
    }
    // The page commands are in no menu. They are created as actions here so that the toolbar and
    // UpdateCommandUi find them in actions_ by id, with their text taken from the status part of
    // the prompt.
    for (int id : {command::kPreviousPage, command::kNextPage}) {
        QString prompt = Q(CommandPrompt(id));
        auto* action = new QAction(prompt.section(QLatin1Char('\n'), 0, 0), this);
        action->setStatusTip(prompt.section(QLatin1Char('\n'), 0, 0));
        action->setToolTip(prompt.section(QLatin1Char('\n'), 1));
        actions_.insert(id, action);
        connect(action, &QAction::triggered, this, [this, id] { Dispatch(id); });
    }
    // These ids come from the View menu table, so they are already in actions_ when this line
    // runs.
    for (int id : {command::kToolBar, command::kStatusBar, command::kSitePanel}) actions_[id]->setCheckable(true);
    // The site's commands show only while a site is open.
    menus_[menu::kSite]->menuAction()->setVisible(false);
    actions_[command::kSitePanel]->setVisible(false);
    actions_[command::kSitePanel]->setChecked(true);
    // Toggling the item shows or hides the dock. The reverse link updates the check only while a
    // site is open and the window is not minimized, so a visibility change while minimized leaves
    // the check as it was.
    connect(actions_[command::kSitePanel], &QAction::toggled, panel_, &QDockWidget::setVisible);
    connect(panel_, &QDockWidget::visibilityChanged, this, [this](bool shown) {
        if (site_ && !isMinimized()) actions_[command::kSitePanel]->setChecked(shown);
    });
    // The zoom actions are not in actions_, so UpdateCommandUi never disables them.
    CreateZoomActions();
    UpdateCommandUi();
}

void CMainFrame::CreateZoomActions() {
    // Zoom of the on-screen page only; printing never follows it.
    QMenu* viewMenu = MenuAt(menu::kView);
    viewMenu->addSeparator();
    struct Zoom {
        const char* caption;
        QKeySequence key;
        std::function<void()> act;
    };
    const Zoom zooms[] = {
        {"拡大(&I)", QKeySequence::ZoomIn, [this] { view_->SetZoom(view_->Zoom() * 5 / 4); }},
        {"縮小(&O)", QKeySequence::ZoomOut, [this] { view_->SetZoom(view_->Zoom() * 4 / 5); }},
        {"実寸(&R)", QKeySequence(Qt::CTRL | Qt::Key_0), [this] { view_->SetZoom(100); }},
        {"幅に合わせる(&W)", QKeySequence(Qt::CTRL | Qt::Key_9), [this] { view_->ZoomToFitWidth(); }},
    };
    for (const Zoom& z : zooms) {
        QAction* action = viewMenu->addAction(QString::fromUtf8(z.caption));
        action->setShortcut(z.key);
        action->setStatusTip(QStringLiteral("画面上の用紙の表示倍率 (印刷には影響しません)"));
        connect(action, &QAction::triggered, this, z.act);
    }
}

void CMainFrame::CreateToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Standard"));
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setIconSize(QSize(16, 15));
    // A theme icon is used when the system has one; otherwise the style's standard pixmap is used.
    auto icon = [this](QStyle::StandardPixmap standard, const char* theme) {
        return QIcon::fromTheme(QLatin1String(theme), style()->standardIcon(standard));
    };
    using namespace command;
    struct Button {
        int id;
        QIcon icon;
    };
    // Id 0 marks a separator. Every other id must already be in actions_, so this runs after
    // CreateMenus.
    const Button buttons[] = {
        {kNew, icon(QStyle::SP_FileIcon, "document-new")},
        {kOpen, icon(QStyle::SP_DialogOpenButton, "document-open")},
        {kSave, icon(QStyle::SP_DialogSaveButton, "document-save")},
        {0, {}},
        {kPrint, icon(QStyle::SP_FileDialogDetailedView, "document-print")},
        {kAbout, icon(QStyle::SP_MessageBoxInformation, "help-about")},
        {0, {}},
        {kPreviousPage, icon(QStyle::SP_ArrowBack, "go-previous")},
        {kNextPage, icon(QStyle::SP_ArrowForward, "go-next")},
    };
    for (const Button& b : buttons) {
        if (b.id == 0) {
            bar->addSeparator();
            continue;
        }
        actions_[b.id]->setIcon(b.icon);
        bar->addAction(actions_[b.id]);
    }
    // The bar starts shown, so its item starts checked, and toggling the item shows or hides the
    // bar.
    actions_[kToolBar]->setChecked(true);
    connect(actions_[kToolBar], &QAction::toggled, bar, &QToolBar::setVisible);
}

void CMainFrame::CreateStatusBar() {
    pageIndicator_ = new QLabel;
    statusBar()->addPermanentWidget(pageIndicator_);
    for (const char* indicator : {"カナ", "CAP", "NUM", "SCRL"}) {
        auto* label = new QLabel(QString::fromUtf8(indicator));
        // The labels stay disabled, so the lock indicators always appear greyed out.
        label->setEnabled(false);  // the lock states are not known here
        statusBar()->addPermanentWidget(label);
    }
    statusBar()->showMessage(Q(kIdlePrompt));
    // Whenever a temporary message clears, such as the 3000 ms one in ShowPoint, the idle prompt
    // comes back.
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& text) {
        if (text.isEmpty()) statusBar()->showMessage(Q(kIdlePrompt));
    });
    actions_[command::kStatusBar]->setChecked(true);
    connect(actions_[command::kStatusBar], &QAction::toggled, statusBar(), &QStatusBar::setVisible);
}

// Every action is first enabled by IsAvailable, and the page, undo and site actions are then set
// again below, so those later settings win.
void CMainFrame::UpdateCommandUi() {
    const int pageCount = view_->PageCount();
    // The page buttons need two or more pages; with one page both stay disabled.
    const bool pages = pageCount >= 2;
    if (pageIndicator_)
        pageIndicator_->setText(QStringLiteral("%1 / %2 ページ").arg(view_->CurrentPage()).arg(pageCount));
    for (auto it = actions_.begin(); it != actions_.end(); ++it) it.value()->setEnabled(IsAvailable(it.key(), doc_->Survey()));
    actions_[command::kPreviousPage]->setEnabled(pages);
    actions_[command::kNextPage]->setEnabled(pages);
    const QUndoStack& steps = doc_->UndoStack();
    auto caption = [](std::string_view verb, const QString& step) {
        return step.isEmpty() ? Q(verb) : Q(verb) + QStringLiteral(": ") + step;
    };
    actions_[command::kUndo]->setEnabled(steps.canUndo());
    actions_[command::kUndo]->setText(caption(kUndoCaption, steps.canUndo() ? steps.undoText() : QString()));
    actions_[command::kRedo]->setEnabled(steps.canRedo());
    actions_[command::kRedo]->setText(caption(kRedoCaption, steps.canRedo() ? steps.redoText() : QString()));
    // The site's commands, as the site and its current point allow.
    const int at = site_ ? site_->Current() : -1;
    const int count = site_ ? site_->Count() : 0;
    // Scans from row + step in the direction of step for a row whose document is loaded. For
    // example, with count 3, at 0 and step 1, rows 1 and 2 are checked.
    auto shownFrom = [&](int row, int step) {
        for (int r = row + step; r >= 0 && r < count; r += step)
            if (site_->Doc(r)) return true;
        return false;
    };
    actions_[command::kSaveAll]->setEnabled(site_ != nullptr);
    // With no current point, the scan for Previous starts from count and goes down, and the one
    // for Next starts from -1 and goes up, so both are enabled when any point has a loaded
    // document.
    actions_[command::kPreviousPoint]->setEnabled(site_ && shownFrom(at < 0 ? count : at, -1));
    actions_[command::kNextPoint]->setEnabled(site_ && shownFrom(at, 1));
    actions_[command::kRemovePoint]->setEnabled(at >= 0);
    actions_[command::kPointUp]->setEnabled(at > 0);
    actions_[command::kPointDown]->setEnabled(at >= 0 && at + 1 < count);
    actions_[command::kNewPoint]->setEnabled(site_ != nullptr);
    // Delivery needs at least one row in the site.
    actions_[command::kDeliver]->setEnabled(count > 0);
}

void CMainFrame::Dispatch(int id) {
    using namespace command;
    switch (id) {
        // New, Open and the CSV import make another survey: the site's
        // points are left as they are (their copies kept), the one sheet comes back.
        case kNew:
            CloseSite();
            doc_->OnNewDocument();
            break;
        case kOpen:
            CloseSite();
            doc_->OnOpenDataSheet();
            break;
        case kSave: doc_->OnSaveDataSheet(); break;
        case kSaveAs: doc_->OnSaveDataSheetAs(); break;
        case kImportCsv:
            CloseSite();
            doc_->OnImportCsv();
            break;
        case kExportCsv: doc_->OnExportCsv(); break;
        case kImportField:
            // The site made opens here, its first point shown.
            if (std::optional<QString> made = RunFieldImport(baseDoc_->Dialogs(), Settings(), this)) OpenSite(*made);
            break;
        // With a site the group's active stack is the current point's.
        case kUndo:
            // With a site, undo goes through the workspace's undo group instead of the bound
            // document's stack.
            if (site_) site_->UndoGroup().undo();
            else doc_->UndoStack().undo();
            break;
        case kRedo:
            if (site_) site_->UndoGroup().redo();
            else doc_->UndoStack().redo();
            break;
        case kExportDrawing:
            RunDrawingExport(doc_->Survey(), Settings(), view_->CurrentPage(), doc_->Dialogs(), doc_->PathName());
            break;
        // With a site its every point, as in memory; named after the site file.
        case kExportWorkbook:
            // Without a site, the rows come from the open sheet and the workbook is named after
            // its path.
            if (site_) ExportWorkbook(site_->GetSite().Rows(), doc_->Dialogs(), site_->FilePath());
            else ExportWorkbook(OpenSheetRows(*doc_), doc_->Dialogs(), doc_->PathName());
            break;
        case kPrint: view_->OnFilePrint(printer_); break;
        case kPrintPreview: view_->OnFilePrintPreview(printer_); break;
        case kPrintSetup: {
            // printer_ is a frame member, so the page setup chosen here carries over to later
            // prints and previews.
            QPageSetupDialog dialog(&printer_, this);
            dialog.exec();
            break;
        }
        // close() leads to closeEvent, which saves the placement and closes the site.
        case kExit: close(); break;
        case kAbout: ShowAbout(); break;
        case kUserGuide: settings_->OnUserGuide(); break;
        case kPreviousPage: view_->OnPreviousPage(); break;
        case kNextPage: view_->OnNextPage(); break;
        case kOpenSite:
        case kNewSite: {
            const QString filter = QStringLiteral("地点ファイル (*.vks)|*.vks|すべて(*.*)|*.*||");
            // The dialog starts in the site's folder when a site is open, otherwise in the sheet's
            // folder.
            const QString start = site_ ? QFileInfo(site_->FilePath()).path() : QFileInfo(doc_->PathName()).path();
            std::optional<QString> chosen = id == kOpenSite
                                                ? baseDoc_->Dialogs().OpenPath(filter, QStringLiteral("vks"), start)
                                                : baseDoc_->Dialogs().SavePath(filter, start + QStringLiteral("/地点一覧.vks"));
            if (!chosen) break;
            QString file = *chosen;
            // The suffix is added only when there is none: "x" becomes "x.vks", while "x.txt" is
            // kept as it is.
            if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".vks");
            if (id == kOpenSite) OpenSite(file);
            else NewSite(file);
            break;
        }
        case kSaveAll:
            if (site_) site_->SaveAll();
            // The caption is refreshed even without a site, after SaveAll clears the unsaved
            // marks.
            UpdateCaption();
            break;
        default:
            // Every other id reaches both helpers. Each ignores the ids it does not handle, so at
            // most one of them acts.
            RunSiteCommand(id);
            RunDialogCommand(id);
            break;
    }
    UpdateCommandUi();
}

void CMainFrame::RunDialogCommand(int id) {
    using namespace command;
    switch (id) {
        case kHeading: data_->OnHeading(); break;
        case kPageFooter: data_->OnPageFooter(); break;
        case kBlowData: data_->OnBlowData(); break;
        case kCheckData: data_->OnCheckData(); break;
        case kJacicSoilName: data_->OnJacicSoilName(); break;
        case kSoilName: data_->OnSoilName(); break;
        case kEngineers: settings_->OnEngineers(); break;
        case kRemarks: settings_->OnRemarks(); break;
        case kLayout: settings_->OnLayout(); break;
        case kLineStyle: settings_->OnLineStyle(); break;
        case kDigits: settings_->OnDigits(); break;
        // The font dialog is given the view's vertical logical DPI.
        case kFonts: settings_->OnFontSet(view_->logicalDpiY()); break;
        case kEnterKey: settings_->OnEnterKey(); break;
        case kSetup: settings_->OnSetup(); break;
        case kGuide: settings_->OnGuide(); break;
        // Returning here skips the repaint for ids that are not dialog commands.
        default: return;
    }
    // The sheet is repainted however the dialog ended.
    view_->OnUpdate();
}

bool CMainFrame::OpenSite(const QString& file) {
    // The workspace is built before the old site closes, but its Open runs only afterwards.
    auto site = std::make_unique<SiteWorkspace>(recoveryFolder_, sheetDialogs_.get());
    // The site open before goes first: its points' locks and copies are its
    // own. The one sheet is left as New leaves it (its unsaved work kept as a
    // copy), so its file's lock is free for the point it may be.
    CloseSite();
    baseDoc_->OnNewDocument();
    // On failure, the earlier site is already closed and the base sheet reset, and nothing is
    // bound to the new workspace.
    if (!site->Open(file)) {
        UpdateCommandUi();
        return false;
    }
    site_ = std::move(site);
    ProfileRecentSites().Add(site_->FilePath());
    RebuildRecentSitesMenu();
    panel_->SetModel(site_->Model());
    // When the current point changes, its document is bound, or the base document when the point
    // has none.
    connect(site_.get(), &SiteWorkspace::CurrentChanged, this, [this](int row) {
        panel_->ShowCurrent(row);
        BindDocument(site_->CurrentDoc() ? site_->CurrentDoc() : baseDoc_);
        UpdateCaption();
        UpdateCommandUi();
    });
    // Shared by the point, rows and site signals: it refreshes the caption and the command states,
    // and redraws the section only while its tab is shown.
    auto changed = [this] {
        UpdateCaption();
        UpdateCommandUi();
        if (tabs_->currentWidget() == section_) RefreshSection();
    };
    connect(site_.get(), &SiteWorkspace::PointChanged, this, changed);
    connect(site_.get(), &SiteWorkspace::RowsChanged, this, [this, changed] {
        panel_->ShowCurrent(site_->Current());
        changed();
    });
    connect(site_.get(), &SiteWorkspace::SiteChanged, this, [this, changed] {
        ShowSiteValues();
        changed();
    });
    ShowSiteValues();
    // A second tab makes the auto-hidden tab bar appear.
    tabs_->addTab(section_, QStringLiteral("断面図"));
    menus_[menu::kSite]->menuAction()->setVisible(true);
    actions_[command::kSitePanel]->setVisible(true);
    actions_[command::kSitePanel]->setChecked(true);
    panel_->show();
    // Wide enough for the point, its file, position and elevation at once.
    resizeDocks({panel_}, {std::max(panel_->width(), 420)}, Qt::Horizontal);
    if (CVoskDoc* current = site_->CurrentDoc()) {
        BindDocument(current);
        panel_->ShowCurrent(site_->Current());
    }
    UpdateCaption();
    UpdateCommandUi();
    // Copies are offered last, after the current point's document is bound, so the bar is given
    // that document's path.
    OfferSiteCopies();
    return true;
}

bool CMainFrame::NewSite(const QString& file) {
    // The sheet open in the window is the new site's first point.
    const QString open = site_ ? QString() : baseDoc_->PathName();
    CloseSite();
    {
        // This workspace, made with no recovery folder and no dialogs, only creates the file, and
        // it is destroyed before OpenSite opens that file again.
        SiteWorkspace made(QString(), nullptr);
        if (!made.Create(file)) return false;
    }
    if (!OpenSite(file)) return false;
    if (!open.isEmpty()) site_->AddOpenSheet(open);
    return true;
}

// Order matters: the site file is saved, the workspace's signals are cut, and the base document is
// bound again, all before the workspace and its points' documents are destroyed.
void CMainFrame::CloseSite() {
    if (!site_) return;
    // The list and the locations have no recovery copy: they go to the file.
    if (site_->HasUnsavedSite()) site_->SaveSiteFile();
    disconnect(site_.get(), nullptr, this, nullptr);
    BindDocument(baseDoc_);
    panel_->SetModel(nullptr);
    panel_->hide();
    // Removing the section tab leaves one tab, so the tab bar hides again.
    tabs_->removeTab(tabs_->indexOf(section_));
    section_->Show(nullptr);
    menus_[menu::kSite]->menuAction()->setVisible(false);
    actions_[command::kSitePanel]->setVisible(false);
    site_.reset();
    // The one sheet as it was left.
    captionFollowsDocument_ = true;
    UpdateCaption();
    UpdateCommandUi();
}

bool CMainFrame::ShowPoint(int row) {
    if (!site_) return false;
    // When the point cannot be made current, a 3-second message is shown and the panel's selection
    // returns to the row that is still current.
    if (!site_->SetCurrent(row)) {
        statusBar()->showMessage(QStringLiteral("この地点のデータシートは開けません"), 3000);
        panel_->ShowCurrent(site_->Current());
        return false;
    }
    return true;
}

void CMainFrame::ShowSiteValues() {
    if (!site_) return;
    const Site& site = site_->GetSite();
    panel_->ShowValues({QString::fromStdString(site.Client()), QString::fromStdString(site.Datum()),
                        QString::fromStdString(site.Threshold()), site.ByDepth()});
}

void CMainFrame::RefreshSection() {
    if (site_) {
        // The section view is also given the site file's folder.
        section_->Show(&site_->GetSite(), QFileInfo(site_->FilePath()).path());
    } else {
        section_->Show(nullptr);
    }
}

void CMainFrame::RunSiteCommand(int id) {
    using namespace command;
    if (!site_) return;
    const int at = site_->Current();
    switch (id) {
        case kPreviousPoint:
        case kNextPoint: {
            const int step = id == kNextPoint ? 1 : -1;
            // Points that SetCurrent refuses are skipped. For example, with the current row 2 of
            // 5, Next tries 3 and then 4 and stops at the first one accepted; with no current
            // point, Previous starts at the last row.
            for (int r = (at < 0 && step < 0 ? site_->Count() : at) + step; r >= 0 && r < site_->Count(); r += step)
                if (site_->SetCurrent(r)) break;
            break;
        }
        case kAddPoints: {
            const QString filter = QStringLiteral("簡易動的ｺｰﾝ貫入試験ﾃﾞｰﾀ (*.vkr)|*.vkr|すべて(*.*)|*.*||");
            std::optional<QString> chosen =
                baseDoc_->Dialogs().OpenPath(filter, QStringLiteral("vkr"), QFileInfo(site_->FilePath()).path());
            if (chosen) site_->AddFiles({*chosen});
            break;
        }
        case kNewPoint: {
            // A new sheet in the site's folder.
            const QString filter = QStringLiteral("簡易動的コーン試験Ver.1(.vkr)|*.vkr|すべて(*.*)|*.*||");
            std::optional<QString> chosen =
                baseDoc_->Dialogs().SavePath(filter, QFileInfo(site_->FilePath()).path() + QStringLiteral("/"));
            if (!chosen) break;
            QString file = *chosen;
            // The ".vkr" suffix is added only when the chosen name has none.
            if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".vkr");
            site_->AddNewPoint(file);
            break;
        }
        case kRemovePoint: site_->Remove(at); break;
        case kPointUp: site_->Move(at, -1); break;
        case kPointDown: site_->Move(at, 1); break;
        case kSiteSection: tabs_->setCurrentWidget(section_); break;
        case kDeliver: {
            std::optional<QString> dir = baseDoc_->Dialogs().FolderPath(
                QStringLiteral("電子納品のフォルダ (BORING を置くフォルダ)"), QFileInfo(site_->FilePath()).path());
            // The value of the panel's first-site spin box is passed to the delivery as a number.
            if (dir) RunDelivery(site_->GetSite(), *dir, panel_->FirstSiteBox()->value(), Settings(), this);
            break;
        }
        case kCloseSite: CloseSite(); break;
        default: break;
    }
}

void CMainFrame::RestoreCopy(const RecoveryCopy& copy) {
    if (site_) {
        // A point's own copy goes back into that point.
        for (int row = 0; row < site_->Count(); ++row) {
            CVoskDoc* doc = site_->Doc(row);
            if (doc && IsCopyOf(copy, doc->PathName())) {
                site_->SetCurrent(row);
                doc->RestoreRecovery(copy);
                UpdateCommandUi();
                return;
            }
        }
        // Any other survey comes back as the one sheet.
        CloseSite();
    }
    // Here doc_ is the base document, either because no site was open or because CloseSite bound
    // it again.
    doc_->RestoreRecovery(copy);
    UpdateCommandUi();
}

void CMainFrame::OfferSiteCopies() {
    if (!site_) return;
    std::vector<RecoveryCopy> copies = baseDoc_->RecoveryCopies();
    // The site's own copies are left out; the rest are offered once, as soon as any of them
    // matches a loaded point's path.
    std::erase_if(copies, [this](const RecoveryCopy& copy) { return site_->IsOwnCopy(copy); });
    for (int row = 0; row < site_->Count(); ++row) {
        const CVoskDoc* doc = site_->Doc(row);
        if (doc && std::any_of(copies.begin(), copies.end(),
                               [&](const RecoveryCopy& copy) { return IsCopyOf(copy, doc->PathName()); })) {
            recoveryBar_->Offer(std::move(copies), doc_->PathName());
            return;
        }
    }
}

void CMainFrame::RebuildRecentSitesMenu() {
    recentSitesMenu_->clear();
    const QStringList files = ProfileRecentSites().Files();
    int n = 0;
    for (const QString& f : files) {
        // Entries are numbered "&1 path", "&2 path", and so on, so each can be chosen by its
        // digit.
        QAction* a = recentSitesMenu_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(f));
        a->setStatusTip(Q(CommandPrompt(command::kRecentSite)));
        connect(a, &QAction::triggered, this, [this, f] {
            OpenSite(f);
            UpdateCommandUi();
        });
    }
    // The submenu is disabled when the list is empty.
    recentSitesMenu_->setEnabled(!files.isEmpty());
}

QStringList CMainFrame::RecentFiles() const {
    QSettings profile = Profile();
    QStringList files;
    for (int i = 1; i <= kRecentFileCount; ++i) {
        QString f = profile.value(QStringLiteral("Recent File List/File%1").arg(i)).toString();
        // Empty slots are skipped, so the list has only filled entries, in slot order.
        if (!f.isEmpty()) files << f;
    }
    return files;
}

void CMainFrame::AddRecentFile(const QString& path) {
    // The absolute path keeps the same file reached through different relative paths from being
    // listed twice. For example, [A,B,C,D] plus C gives [C,A,B,D]; plus E it gives [E,A,B,C,D],
    // and only the first four are written.
    QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = RecentFiles();
    files.removeAll(absolute);
    files.prepend(absolute);
    QSettings profile = Profile();
    for (int i = 1; i <= kRecentFileCount; ++i)
        profile.setValue(QStringLiteral("Recent File List/File%1").arg(i), i <= files.size() ? files[i - 1] : QString());
    RebuildRecentMenu();
}

void CMainFrame::RebuildRecentMenu() {
    recentMenu_->clear();
    const QStringList files = RecentFiles();
    int n = 0;
    for (const QString& f : files) {
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(f));
        a->setStatusTip(Q(CommandPrompt(command::kRecentFile)));
        connect(a, &QAction::triggered, this, [this, f] {
            // As with Open, a recent sheet first closes the site.
            CloseSite();
            doc_->OpenDocumentFile(f);
            UpdateCommandUi();
        });
    }
    recentMenu_->setEnabled(!files.isEmpty());
}

void CMainFrame::ShowAbout() {
    QDialog box(this);
    box.setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    auto* layout = new QVBoxLayout(&box);
    auto* icon = new QLabel;
    icon->setPixmap(windowIcon().pixmap(32, 32));
    layout->addWidget(icon);
    for (const char* line : {"Vosk Version2  R000", "Vosk 開発チーム", "簡易動的コーン貫入試験データシート作成プログラム"})
        layout->addWidget(new QLabel(QString::fromUtf8(line)));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(buttons);
    box.exec();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The document is never marked modified: closing asks nothing, and the
    // recovery copy of unsaved work stays for the next start.
    SaveWindowPlacement(*this, view_->Zoom());
    // A site's unsaved points keep their copies as the one sheet does.
    CloseSite();
    event->accept();
}

}  // namespace vosk
