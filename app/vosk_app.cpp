/*
 * Parses the command line, builds the document and its main window, and then either prints one
 * sheet and ends the run or shows the window. InitInstance sets everything up in order: it creates
 * the document and frame, registers the message and printer services, checks the arguments, and
 * opens the file. Only when the window is shown is the recovery store created and handed to both
 * the document and the frame; a site file is opened by the frame only after that. The destructor
 * unregisters the two services InitInstance registered.
 */
#include "app/vosk_app.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "app/command_table.h"
#include "app/main_frame.h"
#include "app/recovery_bar.h"
#include "app/vosk_doc.h"
#include "app/vosk_view.h"
#include "app/window_placement.h"
#include "platform/message_service.h"
#include "render/report_page.h"
#include "site/site_file.h"
#include "survey/survey_data.h"

namespace vosk {

// The first argument is the program itself and is dropped, so no further arguments return the line
// as default-constructed. For example, {"vosk","/pt","a.vkr","P"} gives PrintTo with file a.vkr,
// printer P and valid true, while {"vosk","/p"} gives Print with valid false and no file.
CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine line;
    QStringList rest = arguments.mid(1);
    if (rest.isEmpty()) return line;
    if (rest[0] == QLatin1String("/p")) {
        line.action = CommandLine::Print;
        line.valid = rest.size() == 2;
        if (line.valid) line.file = rest[1];
    } else if (rest[0] == QLatin1String("/pt")) {
        line.action = CommandLine::PrintTo;
        line.valid = rest.size() == 3;
        if (line.valid) {
            line.file = rest[1];
            line.printer = rest[2];
        }
    } else {
        // Any other first word is a file to open; a second word makes the line invalid, though the
        // file is still set.
        line.action = CommandLine::Open;
        line.file = rest[0];
        line.valid = rest.size() == 1;
    }
    return line;
}

// With no service given, messages go to this object's own message boxes.
CVoskApp::CVoskApp(MessageService* messages) : messages_(messages ? messages : &messageBoxes_) {}

QString CVoskApp::RecoveryFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/vosk/recovery");
}

CVoskApp::~CVoskApp() {
    SetMessageService(nullptr);
    SetPrinterService(nullptr);
}

bool CVoskApp::InitInstance(const QStringList& arguments, int& exitCode) {
    exitCode = 0;
    doc_ = std::make_unique<CVoskDoc>();
    frame_ = std::make_unique<CMainFrame>(doc_.get());
    // The message boxes get the window as their parent before the service is registered, so any
    // message shown while opening has a parent.
    messageBoxes_.SetParent(frame_.get());
    SetMessageService(messages_);
    SetPrinterService(&printer_);

    CommandLine line = ParseCommandLine(arguments);
    if (!line.valid) {
        ShowMessage(std::string("使い方: vosk [ファイル.vkr | 地点ファイル.vks] | /p ファイル.vkr | /pt ファイル.vkr プリンタ名"));
        exitCode = 2;
        return false;
    }
    frame_->View()->OnInitialUpdate();
    const bool printing = line.action == CommandLine::Print || line.action == CommandLine::PrintTo;
    // A site file opens in the window once its points can keep recovery copies.
    const bool site = line.action == CommandLine::Open && IsSiteFile(line.file.toStdString());
    // A site starts from an empty document; the frame opens the site file further down, once the
    // recovery folder is known.
    if (line.action == CommandLine::New || site) {
        doc_->OnNewDocument();
    } else if (!(printing ? doc_->OpenForPrinting(line.file) : doc_->OpenDocumentFile(line.file))) {
        exitCode = 1;
        return false;
    }
    // Printing always ends the run here, even on success; the exit code carries the print result.
    if (printing) {
        exitCode = PrintFromCommandLine(line);
        return false;
    }
    // Only the window keeps recovery copies and offers what an earlier run
    // left; printing from the command line never touches them.
    recovery_ = std::make_unique<RecoveryStore>(std::filesystem::path(RecoveryFolder().toStdU16String()),
                                                NewRecoverySession().toStdString());
    doc_->SetRecovery(recovery_.get());
    frame_->SetRecoveryFolder(RecoveryFolder());
    if (site && !frame_->OpenSite(line.file)) {
        exitCode = 1;
        return false;
    }
    // Copies left by earlier runs are offered only for a single sheet, with the open file's path
    // passed along.
    if (!site) frame_->Recovery()->Offer(recovery_->Others(), doc_->PathName());
    // A file opened read-only says so from the start; a site names itself.
    if (!doc_->IsReadOnly() && !site)
        frame_->setWindowTitle(QString::fromUtf8(kMainCaption.data(), static_cast<qsizetype>(kMainCaption.size())));
    // A kept zoom above zero means the earlier placement was restored; otherwise the window is
    // placed as on a first start.
    const int keptZoom = RestoreWindowPlacement(*frame_);
    frame_->show();
    if (keptZoom > 0)
        frame_->View()->SetZoom(keptZoom);
    else
        PlaceForFirstStart(*frame_, *frame_->View(), Settings());
    frame_->repaint();
    return true;
}

// Returns the process exit code: 1 when the printer is not found or printing fails, 0 when every
// page was printed.
int CVoskApp::PrintFromCommandLine(const CommandLine& line) {
    QPrinterInfo info = line.action == CommandLine::PrintTo ? QPrinterInfo::printerInfo(line.printer)
                                                             : QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        ShowMessage(std::string("プリンタが見つかりません: ") +
                    (line.action == CommandLine::PrintTo ? line.printer.toStdString() : std::string("(既定のプリンタ)")));
        return 1;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    CVoskView* view = frame_->View();
    int pages = CountSheetPages(doc_->Survey(), view->Pages());
    return view->PrintPages(printer, 1, pages) ? 0 : 1;
}

}  // namespace vosk
