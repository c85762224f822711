/*
 * Wraps the desktop's services in Qt calls: the documents folder with a home-folder fallback, a
 * language identifier taken from the locale environment, opening a file through its URL, and
 * starting a detached process.
 */
#include "frame/system_services.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "frame/language_id.h"

namespace scopra {

QString PersonalFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QDir::homePath();
    }
    // The trailing slash lets callers append a file name directly.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

int SystemLanguageId() {
    return LanguageIdForLocale(LocaleFromEnvironment());
}

bool OpenDocument(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool StartProgram(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

}  // namespace scopra
