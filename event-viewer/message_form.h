// "Q-DAS (qs-STAT) Ereignisanzeige zu Tarvex 6218": the main window of Message. It tells the
// user that the Q-DAS plug-in has recorded events; "Ereignisliste öffnen" shortens the event
// file when it has grown, composes the list with progress (off the GUI thread; the buttons
// wait meanwhile), and shows it in the list window.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "event-viewer/event_list_form.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace scopra {
class BackgroundWork;
}

namespace scopra::events {

struct EventListLoad;

class TMessageForm : public QWidget {
    Q_OBJECT
  public:
    // `eventFile` is "QsStat.sta" beside the program.
    explicit TMessageForm(QString eventFile, QWidget* parent = nullptr);

    void OpenFileClick();
    void HelpClick();

    TEventListForm* ListWindow() const { return listWindow_; }
    // From "Ereignisliste öffnen" until the list is shown (or the file found unreadable).
    bool Loading() const;

  signals:
    // The event file has gone: the program ends after the message.
    void eventFileMissing();
    // The list window shows the list just composed.
    void listShown();

  private:
    void BuildUi();
    void SetBusy(bool busy);
    void ShowLoadingProgress();
    void LoadingEnded();

    QLabel* PICTURE = nullptr;
    QLabel* TEXTMSG = nullptr;
    QLabel* TEXTMSG_2 = nullptr;
    QLabel* TEXT_WAIT = nullptr;
    QLabel* SLIDE_LABEL = nullptr;
    QProgressBar* SLIDE = nullptr;
    QPushButton* QUIT = nullptr;
    QPushButton* HELP = nullptr;
    QPushButton* OPEN_FILE = nullptr;

    QString eventFile_;
    QPointer<TEventListForm> listWindow_;
    BackgroundWork* work_ = nullptr;
    std::shared_ptr<EventListLoad> loading_;
};

// Whether the event file exists (its size can be determined); otherwise shows the message
// "Keine Ereignisse vorhanden" and answers false.
bool EventFileExists(const QString& eventFile, QWidget* parent);

// Opens the help page of Message at its topic.
void ShowMessageHelp(QWidget* parent);

}  // namespace scopra::events
