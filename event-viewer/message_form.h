// "Q-DAS (qs-STAT) Ereignisanzeige zu Tarvex 6218": the main window of Message. It tells the
// user that the Q-DAS plug-in has recorded events; "Ereignisliste öffnen" shortens the event
// file when it has grown, composes the list with progress, and shows it in the list window.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "event-viewer/event_list_form.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace scopra::events {

class TMessageForm : public QWidget {
    Q_OBJECT
  public:
    // `eventFile` is "QsStat.sta" beside the program.
    explicit TMessageForm(QString eventFile, QWidget* parent = nullptr);

    void OpenFileClick();
    void HelpClick();

    TEventListForm* ListWindow() const { return listWindow_; }

  signals:
    // The event file has gone: the program ends after the message.
    void eventFileMissing();

  private:
    void BuildUi();
    void SetBusy(bool busy);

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
};

// Whether the event file exists (its size can be determined); otherwise shows the message
// "Keine Ereignisse vorhanden" and answers false.
bool EventFileExists(const QString& eventFile, QWidget* parent);

// Opens the help page of Message at its topic.
void ShowMessageHelp(QWidget* parent);

}  // namespace scopra::events
