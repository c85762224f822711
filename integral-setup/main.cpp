// Setup: edits the settings of the Integral plug-in, the file Integral.ini in the program's
// own folder (whatever the plug-in library is called).
#include <QApplication>
#include <QFile>

#include "integral-setup/setup_form.h"
#include "integral-setup/setup_values.h"
#include "plugins/integral/integral_settings.h"
#include "util/process.h"

int main(int argc, char** argv) {
    scopra::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath();
    const QString file = QFile::decodeName(QByteArray::fromStdString(
        scopra::setup::SettingsFilePath(QFile::encodeName(folder).toStdString())));
    scopra::setup::TMainForm form(file, scopra::integral::UserDecimalPoint());
    form.show();
    return app.exec();
}
