// Message: shows the events the Q-DAS plug-in recorded in "QsStat.sta" beside the program.
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QStyle>
#include <filesystem>

#include "event-viewer/event_file.h"
#include "event-viewer/message_form.h"
#include "frame/desktop_identity.h"
#include "frame/single_instance.h"
#include "util/process.h"

int main(int argc, char** argv) {
    scopra::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    scopra::SetDesktopIdentity(QStringLiteral("ScopraMessage"),
                               QStringLiteral("com.ostrak.Scopra.Message"));
    QApplication::beep();
    // One instance per user: a second start ends at once, without a word.
    // (No private folder for the lock: no lock, rather than one in a shared folder.)
    const std::string viewerLock = scopra::SingleInstanceLock::DefaultLockFile();
    scopra::SingleInstanceLock lock(
        viewerLock.empty()
            ? std::string()
            : (std::filesystem::path(viewerLock).parent_path() / "Tarvex-Message").string());
    if (!lock.TryAcquire()) {
        return 0;
    }
    const QString eventFile = QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QString::fromLatin1(scopra::events::kEventFileName));
    if (!scopra::events::EventFileExists(eventFile, nullptr)) {
        return 0;
    }
    scopra::events::TMessageForm form(eventFile);
    QObject::connect(&form, &scopra::events::TMessageForm::eventFileMissing, &app,
                     &QApplication::quit, Qt::QueuedConnection);
    form.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, form.size(),
                                         form.screen()->availableGeometry()));
    form.show();
    return app.exec();
}
