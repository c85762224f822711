#include "frame/help.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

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
        browser_ = new QTextBrowser(this);
        browser_->setObjectName(QStringLiteral("HelpBrowser"));
        browser_->setOpenExternalLinks(true);
        browser_->document()->setDocumentMargin(12);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser_);
        resize(560, 600);
        RetranslateUi();
    }

    void ShowTopic(const QString& page, int topic) {
        topic_ = topic;
        if (page.isEmpty()) {
            browser_->setHtml(
                QStringLiteral("<p>%1</p>")
                    .arg(TranslateQ("Die Hilfe ist nicht installiert.").toHtmlEscaped()));
        } else {
            QUrl url = QUrl::fromLocalFile(page);
            url.setFragment(QString::number(topic));
            browser_->setSource(url);
            browser_->scrollToAnchor(QString::number(topic));
        }
    }

  protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) {
            RetranslateUi();
        }
        QWidget::changeEvent(event);
    }

  private:
    void RetranslateUi() { setWindowTitle(TranslateQ("Scopra-Hilfe")); }

    QTextBrowser* browser_ = nullptr;
    int topic_ = 0;
};

QPointer<THelpForm>& HelpWindow() {
    static QPointer<THelpForm> window;
    return window;
}

}  // namespace

QString HelpPageFor(const QString& helpDir, int helpLanguage) {
    QDir dir(helpDir);
    auto pageOf = [&](int language) {
        return dir.filePath(QStringLiteral("Help") +
                            QString::fromStdString(PaddedIntText(language, 2, true)) +
                            QStringLiteral(".html"));
    };
    QString page = pageOf(helpLanguage);
    if (QFileInfo::exists(page)) {
        return page;
    }
    page = pageOf(kEnglish);
    return QFileInfo::exists(page) ? page : QString();
}

void ShowHelpTopic(int topic) {
    QString helpFile = QString::fromStdString(Settings().helpFile);
    QFileInfo info(helpFile);
    QString page = HelpPageFor(info.absolutePath(), Settings().values.help);

    // Next to a modal dialog, a window of its own would be blocked: the help window then
    // belongs to that dialog (and returns to the program when the dialog has gone).
    QPointer<THelpForm>& window = HelpWindow();
    QWidget* modal = QApplication::activeModalWidget();
    if (window.isNull()) {
        window = new THelpForm();
    }
    if (window->parentWidget() != modal) {
        QRect geometry = window->geometry();
        bool wasVisible = window->isVisible();
        window->setParent(modal, Qt::Window);
        if (wasVisible) {
            window->setGeometry(geometry);
        }
    }
    window->ShowTopic(page, topic);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace scopra
