#include "frame/help.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "frame/help_placement.h"
#include "frame/settings.h"
#include "frame/ui_language.h"
#include "protocol/dictionary.h"
#include "util/numbers.h"

namespace scopra {
namespace {

class THelpForm : public QWidget {
  public:
    THelpForm() {
        setObjectName(QStringLiteral("THelpForm"));
        setAttribute(Qt::WA_DeleteOnClose, false);
        notice_ = new QLabel(this);
        notice_->setObjectName(QStringLiteral("LabelHelpNotice"));
        notice_->setWordWrap(true);
        notice_->setStyleSheet(
            QStringLiteral("QLabel { background: #fff3c4; color: #000; padding: 6px 12px;"
                           " border-bottom: 1px solid #d8c27a; }"));
        notice_->hide();
        browser_ = new QTextBrowser(this);
        browser_->setObjectName(QStringLiteral("HelpBrowser"));
        browser_->setOpenExternalLinks(true);
        browser_->document()->setDocumentMargin(12);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(notice_);
        layout->addWidget(browser_);
        resize(560, 600);
        RetranslateUi();
    }

    void ShowTopic(const HelpPage& page, int topic) {
        notice_->setVisible(page.inEnglishInstead);
        if (page.path.isEmpty()) {
            browser_->setHtml(
                QStringLiteral("<p>%1</p>")
                    .arg(TranslateQ("Die Hilfe ist nicht installiert.").toHtmlEscaped()));
        } else {
            QUrl url = QUrl::fromLocalFile(page.path);
            url.setFragment(QString::number(topic));
            browser_->setSource(url);
            browser_->scrollToAnchor(QString::number(topic));
        }
    }

    // The window the help was last opened from (kept while it exists).
    QPointer<QWidget> owner;

  protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) {
            RetranslateUi();
        }
        QWidget::changeEvent(event);
    }
    // Escape closes the help as it closes every dialog it explains (the page leaves the key
    // to its window).
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QWidget::keyPressEvent(event);
    }

  private:
    void RetranslateUi() {
        setWindowTitle(TranslateQ("Scopra-Hilfe"));
        notice_->setText(TranslateQ(
            "Diese Seite fehlt in der gewählten Sprache; sie wird auf Englisch gezeigt."));
    }

    QLabel* notice_ = nullptr;
    QTextBrowser* browser_ = nullptr;
};

QPointer<THelpForm>& HelpWindow() {
    static QPointer<THelpForm> window;
    return window;
}

ScreenBox BoxOf(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// The window manager's frame around `widget`: none before the window was first shown. Right
// after a window appears, the frame reported may still make no sense (a 1x1 frame, negative
// borders): the platform window's own margins are asked first, the widget's frame next, and
// a frame that makes no sense counts as none.
QMargins FrameMargins(const QWidget* widget) {
    constexpr int kThickestFrame = 100;
    auto sane = [](const QMargins& m) {
        return std::min({m.left(), m.top(), m.right(), m.bottom()}) >= 0 &&
               std::max({m.left(), m.top(), m.right(), m.bottom()}) <= kThickestFrame;
    };
    if (const QWindow* handle = widget->windowHandle(); handle != nullptr) {
        QMargins margins = handle->frameMargins();
        if (sane(margins) && !margins.isNull()) {
            return margins;
        }
    }
    QRect frame = widget->frameGeometry();
    QRect inner = widget->geometry();
    QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                     frame.right() - inner.right(), frame.bottom() - inner.bottom());
    return sane(margins) ? margins : QMargins();
}

ScreenBox FrameBox(const QWidget* widget) {
    return BoxOf(widget->geometry().marginsAdded(FrameMargins(widget)));
}

// Once the window manager has framed a window shown for the first time, its real frame may be
// thicker than the one estimated from its owner: move it back wholly onto its screen.
void KeepOnScreenOnceFramed(QWidget* help) {
    constexpr int kFramingDelayMs = 300;
    QTimer::singleShot(kFramingDelayMs, help, [help] {
        QScreen* screen = help->screen();
        if (screen == nullptr || !help->isVisible()) {
            return;
        }
        ScreenBox area = BoxOf(screen->availableGeometry());
        ScreenBox frame = FrameBox(help);
        if (Encloses(area, frame) || frame.width > area.width || frame.height > area.height) {
            return;
        }
        int left = std::clamp(frame.left, area.left, area.Right() - frame.width);
        int top = std::clamp(frame.top, area.top, area.Bottom() - frame.height);
        help->move(help->pos() + QPoint(left - frame.left, top - frame.top));
    });
}

// Moves the help window beside `owner` unless it already stands on the owner's screen without
// covering it (a place the user chose is kept).
void PlaceHelpWindow(QWidget* help, const QWidget* owner, bool wasVisible) {
    QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    ScreenBox area = BoxOf(screen->availableGeometry());
    if (owner == nullptr) {
        if (!wasVisible) {
            ScreenBox frame = FrameBox(help);
            help->move(area.left + (area.width - frame.width) / 2,
                       area.top + (area.height - frame.height) / 2);
        }
        return;
    }
    ScreenBox ownerBox = FrameBox(owner);
    ScreenBox current = FrameBox(help);
    if (wasVisible && Encloses(area, current) && !Overlaps(current, ownerBox)) {
        return;
    }
    // Before its first showing the help window's frame is unknown: it gets the owner's.
    QMargins margins = FrameMargins(help);
    if (margins.isNull()) {
        margins = FrameMargins(owner);
    }
    const int frameWidth = margins.left() + margins.right();
    const int frameHeight = margins.top() + margins.bottom();
    QSize wished = help->size().expandedTo(help->minimumSizeHint());
    ScreenBox box =
        PlaceBeside(ownerBox, area, wished.width() + frameWidth, wished.height() + frameHeight);
    help->setGeometry(box.left + margins.left(), box.top + margins.top(), box.width - frameWidth,
                      box.height - frameHeight);
}

}  // namespace

HelpPage HelpPageFor(const QString& helpDir, int helpLanguage, int topic) {
    QDir dir(helpDir);
    auto pageOf = [&](int language) {
        return dir.filePath(QStringLiteral("Help") +
                            QString::fromStdString(PaddedIntText(language, 2, true)) +
                            QStringLiteral(".html"));
    };
    const QByteArray anchor = QByteArrayLiteral("<a name=\"") + QByteArray::number(topic) + '"';
    auto holdsTopic = [&](const QString& page) {
        QFile file(page);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(anchor);
    };
    const QString own = pageOf(helpLanguage);
    const QString english = pageOf(kEnglish);
    const bool standsIn = helpLanguage != kEnglish;
    if (holdsTopic(own)) {
        return {own, false};
    }
    if (standsIn && holdsTopic(english)) {
        return {english, true};
    }
    if (QFileInfo::exists(own)) {
        return {own, false};
    }
    if (QFileInfo::exists(english)) {
        return {english, standsIn};
    }
    return {};
}

void ShowHelpTopic(int topic) {
    QFileInfo info(QString::fromStdString(Settings().helpFile));
    HelpPage page = HelpPageFor(info.absolutePath(), Settings().values.help, topic);

    QPointer<THelpForm>& window = HelpWindow();
    if (window.isNull()) {
        window = new THelpForm();
    }
    // The help explains the window the user is in; when the help itself is active (a help
    // button cannot be there, but F1 can), it stays with the window it was opened from.
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* owner = QApplication::activeWindow();
    if (owner == window.data() || owner == nullptr) {
        owner = window->owner.isNull() ? modal : window->owner.data();
    }
    window->owner = owner;

    // Next to a modal dialog, a window of its own would be blocked: the help window then
    // belongs to that dialog (and returns to the program when the dialog has gone).
    const bool wasVisible = window->isVisible();
    if (window->parentWidget() != modal) {
        QRect geometry = window->geometry();
        window->setParent(modal, Qt::Window);
        if (wasVisible) {
            window->setGeometry(geometry);
        }
    }
    window->ShowTopic(page, topic);
    PlaceHelpWindow(window, owner, wasVisible);
    const bool firstShowing = !window->testAttribute(Qt::WA_WState_ExplicitShowHide);
    window->show();
    if (firstShowing) {
        KeepOnScreenOnceFramed(window);
    }
    window->raise();
    window->activateWindow();
}

}  // namespace scopra
