/*
 * Builds Message's main window and loads the event list behind its open button. OpenFileClick
 * checks that the file is still there, marks the form busy and runs LoadEventList on a
 * BackgroundWork. The worker reads, unscrambles, possibly shortens and composes the list into an
 * EventListLoad shared with the form, and publishes its percent through an atomic. The work's
 * progress signal moves the bar from that percent, and its finished signal runs LoadingEnded.
 * LoadingEnded reports read or shortening errors, fills one reused list window and ends the busy
 * state.
 */
#include "event-viewer/message_form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <atomic>
#include <optional>
#include <utility>

#include "event-viewer/event_file.h"
#include "event-viewer/event_file_shortening.h"
#include "event-viewer/event_list_form.h"
#include "frame/background_work.h"
#include "util/codepage.h"
#include "util/file_io.h"

namespace scopra::events {
namespace {

// Becomes the URL fragment of the help page, so the page opens at the anchor "150".
constexpr int kHelpTopic = 150;

// The picture of the main window: a sheet of records with an event mark.
QPixmap EventPicture() {
    // Matches the fixed size PICTURE gets in BuildUi, so the label neither crops nor pads the
    // picture.
    QPixmap picture(101, 105);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(8, 4, 66, 86), 4, 4);
    p.setPen(QPen(QColor(120, 140, 170), 3));
    // Six text lines at y = 18, 29, 40, 51, 62 and 73; the even ones end at x 62 and the odd ones
    // at 52, giving alternating lengths.
    for (int y = 18; y <= 74; y += 11) {
        p.drawLine(18, y, y % 2 == 0 ? 62 : 52, y);
    }
    p.setPen(QPen(QColor(150, 90, 0), 2));
    p.setBrush(QColor(250, 190, 40));
    // The mark overlaps the sheet's lower right corner and ends at (96, 100), inside the 101×105
    // picture.
    p.drawEllipse(QRectF(52, 56, 44, 44));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 40, 0));
    p.drawRoundedRect(QRectF(71, 63, 6, 20), 3, 3);
    p.drawEllipse(QRectF(71, 87, 6, 6));
    return picture;
}

// Decodes the list's code page 1252 bytes through UTF-8, so characters above 0x7F show correctly
// in the Qt text area.
QString FromFile(const std::string& bytes) {
    return QString::fromStdString(Cp1252ToUtf8(bytes));
}

}  // namespace

bool EventFileExists(const QString& eventFile, QWidget* parent) {
    // A directory or a missing path both count as absent.
    if (QFileInfo(eventFile).isFile()) {
        return true;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("Keine Ereignisse vorhanden"),
                    QStringLiteral("Bisher gab es noch keine Ereignisse des ostrak Q-DAS "
                                   "(qs-STAT) Plug-In's für Tarvex !"),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("NoEvents"));
    // Modal: the caller continues only after the user confirms; main passes no parent.
    box.exec();
    return false;
}

void ShowMessageHelp(QWidget* parent) {
    // One help window for the whole process; if its parent is deleted, the pointer turns null and
    // the next call builds a new window.
    static QPointer<QTextBrowser> window;
    if (window == nullptr) {
        window = new QTextBrowser(parent);
        window->setObjectName(QStringLiteral("MessageHelp"));
        window->setWindowFlags(Qt::Window);
        // Closing only hides the window, so the next call shows the same one again.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->setWindowTitle(QStringLiteral("Hilfe zur Q-DAS Ereignisanzeige"));
        window->resize(520, 460);
    }
    const QString page =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Help/qsSTAT_d.html"));
    if (QFileInfo(page).isFile()) {
        QUrl url = QUrl::fromLocalFile(page);
        url.setFragment(QString::number(kHelpTopic));
        window->setSource(url);
    } else {
        // Without the installed page the window still opens, with a notice instead.
        window->setHtml(QStringLiteral("<p>Die Hilfe ist nicht installiert.</p>"));
    }
    window->show();
    window->raise();
    window->activateWindow();
}

TMessageForm::TMessageForm(QString eventFile, QWidget* parent)
    : QWidget(parent), eventFile_(std::move(eventFile)) {
    setObjectName(QStringLiteral("PANEL"));
    setWindowTitle(QStringLiteral("Q-DAS (qs-STAT) Ereignisanzeige zu Tarvex 6218"));
    BuildUi();
    // Hidden directly rather than through SetBusy(false), which would restore an override cursor
    // that was never set.
    TEXT_WAIT->hide();
    SLIDE->hide();
    SLIDE_LABEL->hide();
    // Activating the layout first makes sizeHint include every child. The hidden ones keep their
    // space, so the fixed size already fits the busy state. A hint of 400×380 would become
    // 481×380.
    layout()->activate();
    setFixedSize(sizeHint().expandedTo(QSize(481, 346)));
    // Parented to the form, so the worker object is deleted with it.
    work_ = new BackgroundWork(this);
    connect(work_, &BackgroundWork::progress, this, &TMessageForm::ShowLoadingProgress);
    connect(work_, &BackgroundWork::finished, this, &TMessageForm::LoadingEnded);
}

void TMessageForm::BuildUi() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 11, 24, 16);
    PICTURE = new QLabel(this);
    PICTURE->setObjectName(QStringLiteral("PICTURE"));
    PICTURE->setPixmap(EventPicture());
    PICTURE->setFixedSize(101, 105);
    layout->addWidget(PICTURE, 0, Qt::AlignHCenter);

    QFont large(QStringLiteral("Arial"));
    large.setPointSize(18);
    large.setBold(true);
    TEXTMSG = new QLabel(QStringLiteral("Ereignis im Q-DAS Plug-In ! "), this);
    TEXTMSG->setObjectName(QStringLiteral("TEXTMSG"));
    TEXTMSG->setFont(large);
    layout->addWidget(TEXTMSG, 0, Qt::AlignHCenter);

    QFont normal(QStringLiteral("Arial"));
    normal.setPointSize(11);
    TEXTMSG_2 = new QLabel(QStringLiteral("Für Details drücken Sie bitte\n"
                                          "die Taste 'Ereignisliste öffnen'."),
                           this);
    TEXTMSG_2->setObjectName(QStringLiteral("TEXTMSG_2"));
    TEXTMSG_2->setFont(normal);
    TEXTMSG_2->setAlignment(Qt::AlignHCenter);
    layout->addWidget(TEXTMSG_2, 0, Qt::AlignHCenter);

    TEXT_WAIT = new QLabel(QStringLiteral("Bitte warten ..."), this);
    TEXT_WAIT->setObjectName(QStringLiteral("TEXT_WAIT"));
    TEXT_WAIT->setFont(normal);
    auto* waitRow = new QHBoxLayout();
    waitRow->addStretch(1);
    waitRow->addWidget(TEXT_WAIT);
    waitRow->addStretch(1);
    layout->addLayout(waitRow);
    // The wait text and the slide keep their place while hidden, so nothing jumps.
    for (QWidget* w : std::initializer_list<QWidget*>{TEXT_WAIT}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }

    auto* slideRow = new QHBoxLayout();
    SLIDE_LABEL = new QLabel(QStringLiteral("Fortschritt:"), this);
    SLIDE_LABEL->setObjectName(QStringLiteral("SLIDE_LABEL"));
    SLIDE = new QProgressBar(this);
    SLIDE->setObjectName(QStringLiteral("SLIDE"));
    SLIDE->setRange(0, 100);
    SLIDE->setFixedWidth(260);
    SLIDE_LABEL->setBuddy(SLIDE);
    for (QWidget* w : std::initializer_list<QWidget*>{SLIDE_LABEL, SLIDE}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    slideRow->addStretch(1);
    slideRow->addWidget(SLIDE_LABEL);
    slideRow->addWidget(SLIDE);
    slideRow->addStretch(1);
    layout->addLayout(slideRow);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout();
    QUIT = new QPushButton(QStringLiteral("Schließen"), this);
    QUIT->setObjectName(QStringLiteral("QUIT"));
    HELP = new QPushButton(QStringLiteral("?"), this);
    HELP->setObjectName(QStringLiteral("HELP"));
    HELP->setToolTip(QStringLiteral("Hilfe"));
    HELP->setFixedSize(29, 28);
    OPEN_FILE = new QPushButton(QStringLiteral("Ereignisliste öffnen"), this);
    OPEN_FILE->setObjectName(QStringLiteral("OPEN_FILE"));
    // HELP keeps its own small fixed size and is left out here.
    for (QPushButton* b : {QUIT, OPEN_FILE}) {
        b->setMinimumSize(140, 28);
    }
    buttons->addWidget(QUIT);
    buttons->addStretch(1);
    buttons->addWidget(HELP);
    buttons->addStretch(1);
    buttons->addWidget(OPEN_FILE);
    layout->addLayout(buttons);

    setTabOrder(OPEN_FILE, QUIT);
    setTabOrder(QUIT, HELP);
    // Focus starts on the open button, which is also first in the tab order.
    OPEN_FILE->setFocus();

    connect(QUIT, &QPushButton::clicked, this, &QWidget::close);
    connect(HELP, &QPushButton::clicked, this, &TMessageForm::HelpClick);
    connect(OPEN_FILE, &QPushButton::clicked, this, &TMessageForm::OpenFileClick);
}

// Override cursors stack, so each SetBusy(true) needs exactly one SetBusy(false). OpenFileClick
// sets it, and LoadingEnded clears it on both of its paths. HELP stays enabled while busy.
void TMessageForm::SetBusy(bool busy) {
    QUIT->setEnabled(!busy);
    OPEN_FILE->setEnabled(!busy);
    TEXT_WAIT->setVisible(busy);
    SLIDE_LABEL->setVisible(busy);
    SLIDE->setVisible(busy);
    if (busy) {
        // Resetting to 0 keeps a second load from starting at the last load's 100.
        SLIDE->setValue(0);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

// What loading the list gives: the list, or why the file could not be read; and why it could
// not be shortened, when it could not.
struct EventListLoad {
    std::atomic<int> percent{0};  // set by the loading thread while it composes
    // When set, list stays empty and no list window is shown.
    std::optional<std::string> readError;
    // When set, the list is still composed from the tail kept in memory.
    std::optional<std::string> shortenError;
    std::string list;
};

namespace {

// Reads the event file, shortens it when it has grown, and composes the list (off the GUI
// thread).
void LoadEventList(const std::string& path, EventListLoad& loading) {
    std::string error;
    // On failure nothing is unscrambled or shortened, and only the reason is passed back.
    std::optional<std::string> stored = ReadFileBytes(path, &error);
    if (!stored) {
        loading.readError = error;
        return;
    }
    std::string text = Unscramble(*stored);
    // A value means the text exceeds the limit and a record starts in its last part; the value is
    // that record's offset.
    if (const std::optional<size_t> start = ShortenedStart(text)) {
        // The plug-in that records events may append at any moment, with or without a lock:
        // nothing it appends is lost, and a failure leaves the whole file as it was.
        if (std::optional<std::string> kept = ShortenEventFile(path, &error)) {
            // The file can have grown between the two reads, so the list is built from what was
            // actually kept rather than from the earlier text.
            text = Unscramble(*kept);
        } else {
            loading.shortenError = error;
            // The list then shows the same records the shortening would have kept, though the file
            // stays long.
            text.erase(0, *start);
        }
    } else if (text.size() > kMaximumFileSize) {
        // No record starts in the last part (a damaged file): the list shows that part only;
        // the file stays as it is.
        text.erase(0, text.size() - kMaximumFileSize);
    }
    // The callback only stores the percent; the GUI thread reads it when progress is signalled.
    loading.list =
        ComposeEventList(text, [&loading](int percent) { loading.percent.store(percent); });
}

}  // namespace

bool TMessageForm::Loading() const {
    return work_->Running();
}

void TMessageForm::OpenFileClick() {
    // A press while a load runs is ignored, so only one load and one busy state exist at a time.
    if (work_->Running()) {
        return;
    }
    if (!EventFileExists(eventFile_, this)) {
        // The file can vanish after start; main quits on this signal through a queued connection,
        // so the quit runs after this handler returns.
        emit eventFileMissing();
        return;
    }
    SetBusy(true);
    // The lambda holds its own reference, so the struct stays valid for the worker whatever
    // becomes of loading_.
    auto loading = std::make_shared<EventListLoad>();
    loading_ = loading;
    // encodeName turns the path into the file system's byte encoding for the std::string file
    // functions. The stop token is ignored, so the load always runs to its end.
    work_->Start([loading, path = QFile::encodeName(eventFile_).toStdString()](
                     const std::stop_token&) { LoadEventList(path, *loading); });
}

void TMessageForm::ShowLoadingProgress() {
    // Null before the first load and after LoadingEnded, so a late progress signal changes
    // nothing.
    if (loading_ != nullptr) {
        SLIDE->setValue(loading_->percent.load());
    }
}

void TMessageForm::LoadingEnded() {
    // Takes the result and clears loading_ at once. This needs a load started by OpenFileClick,
    // because loading is dereferenced without a check.
    const std::shared_ptr<EventListLoad> loading = std::exchange(loading_, nullptr);
    // A read failure shows no list window and emits no listShown.
    if (loading->readError) {
        SetBusy(false);
        QMessageBox::critical(this, windowTitle(),
                              QStringLiteral("Die Ereignisdatei kann nicht gelesen werden.\n%1")
                                  .arg(QString::fromStdString(*loading->readError)));
        return;
    }
    if (loading->shortenError) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Die Ereignisdatei konnte nicht gekürzt werden.\n%1")
                                 .arg(QString::fromStdString(*loading->shortenError)));
    }
    if (listWindow_ == nullptr) {
        // One list window: a second press shows the list anew in the same window.
        listWindow_ = new TEventListForm(this);
        // Closing the list window deletes it and turns listWindow_ null, so the next press builds
        // a new one.
        listWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    listWindow_->SetListText(FromFile(loading->list));
    // Called after the text is set, so the wait cursor lasts through filling a long list.
    SetBusy(false);
    listWindow_->show();
    listWindow_->raise();
    listWindow_->activateWindow();
    emit listShown();
}

void TMessageForm::HelpClick() {
    ShowMessageHelp(this);
}

}  // namespace scopra::events
