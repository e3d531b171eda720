#pragma once
// The main window: menu bar, toolbar, status bar, the view, and the routing
// of every command to the document, the view, the data and settings
// commands or the window itself.

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPrinter>
#include <memory>

#include "entry/blow_rules.h"

class QAction;
class QLabel;
class QMenu;
class QMimeData;
class QTabWidget;

namespace vosk {

class CVoskDoc;
class CVoskView;
class DataCommands;
class RecoveryBar;
class SectionView;
class SettingsCommands;
class SettingsServices;
class SitePanel;
class SiteWorkspace;
struct RecoveryCopy;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(CVoskDoc* doc, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CVoskView* View() const { return view_; }
    // The document shown: the one sheet, or the current point of the site.
    CVoskDoc* Document() const { return doc_; }
    // The site open in the window, or nullptr.
    SiteWorkspace* Workspace() const { return site_.get(); }
    SitePanel* Panel() const { return panel_; }
    // The tabs of the sheet and, while a site is open, its section.
    QTabWidget* Tabs() const { return tabs_; }
    SectionView* Section() const { return section_; }
    // Where a site's points keep their recovery copies (none when empty).
    void SetRecoveryFolder(const QString& folder) { recoveryFolder_ = folder; }

    // Opens a site file in the window (the site open before closed first);
    // false when it was refused. NewSite makes an empty one.
    bool OpenSite(const QString& file);
    bool NewSite(const QString& file);
    // Back to the one sheet. Unsaved points keep their recovery copies;
    // changes of the site's own list are written to its file.
    void CloseSite();
    // Shows the point of `row`; false when it cannot be shown.
    bool ShowPoint(int row);
    QMenu* RecentSitesMenu() const { return recentSitesMenu_; }
    // The bar above the sheet that offers a recovery copy.
    RecoveryBar* Recovery() const { return recoveryBar_; }
    // The action of a command number (menu or toolbar), or nullptr.
    QAction* Action(int id) const { return actions_.value(id); }
    // A menu of the menu bar by its place (menu::kFile …).
    QMenu* MenuAt(int place) const { return menus_.value(place); }
    QMenu* RecentFilesMenu() const { return recentMenu_; }
    // "page / pages ページ" in the status bar.
    QLabel* PageIndicator() const { return pageIndicator_; }
    // The printer the print commands and the printer setup share.
    QPrinter& Printer() { return printer_; }

    // Enables the commands as the document and view now allow; runs before a
    // menu shows and after every command.
    void UpdateCommandUi();

    // The recent-file list, newest first, at most four entries.
    QStringList RecentFiles() const;
    void AddRecentFile(const QString& path);

    void ShowAbout();

    // The colour and font choosers and the editor start the settings
    // dialogs use; nullptr restores the system ones.
    void SetSettingsServices(SettingsServices* services);

    // The data sheet a drag carries: one local file named *.vkr, or empty.
    static QString DroppedDataSheet(const QMimeData* data);
    // The site file a drag carries: one local file named *.vks, or empty.
    static QString DroppedSiteFile(const QMimeData* data);

protected:
    void closeEvent(QCloseEvent* event) override;
    // A data sheet dropped on the window opens as one named on the command line.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateMenus();
    void CreateZoomActions();
    void CreateToolBar();
    void CreateStatusBar();
    void Dispatch(int id);
    // The data and settings menus' dialogs, then the repaint.
    void RunDialogCommand(int id);
    void RebuildRecentMenu();
    void RebuildRecentSitesMenu();
    void UpdateCaption();
    // The view, the commands and the title follow `doc` from now on.
    void BindDocument(CVoskDoc* doc);
    void RunSiteCommand(int id);
    void RestoreCopy(const RecoveryCopy& copy);
    // The copies left by earlier runs (not this run's own points'),
    // offered when one belongs to a point of the site.
    void OfferSiteCopies();
    void RefreshSection();
    void ShowSiteValues();

    CVoskDoc* baseDoc_;  // the one-sheet document, kept while a site is open
    CVoskDoc* doc_;      // the document shown
    CVoskView* view_;
    RecoveryBar* recoveryBar_;
    // The blow-count auto-calculation switches last for the run.
    AutoCalcSwitches autoCalc_;
    std::unique_ptr<DataCommands> data_;
    std::unique_ptr<SettingsCommands> settings_;
    QHash<int, QAction*> actions_;
    QList<QMenu*> menus_;
    QMenu* recentMenu_ = nullptr;
    QLabel* pageIndicator_ = nullptr;
    QPrinter printer_{QPrinter::HighResolution};
    bool captionFollowsDocument_ = false;
    SettingsServices* services_ = nullptr;
    class SheetDialogs;
    std::unique_ptr<SheetDialogs> sheetDialogs_;
    QString recoveryFolder_;
    std::unique_ptr<SiteWorkspace> site_;
    SitePanel* panel_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QWidget* sheetTab_ = nullptr;
    SectionView* section_ = nullptr;
    QMenu* recentSitesMenu_ = nullptr;
};

}  // namespace vosk
