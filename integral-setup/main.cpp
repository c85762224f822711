// Setup: edits the settings of the Integral plug-in, the file Integral.ini of the program's
// own folder (whatever the plug-in library is called); an installed program saves them as the
// user's own Integral.ini.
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
    scopra::setup::TMainForm form(
        scopra::setup::SetupSettingsFiles(QFile::encodeName(folder).toStdString()),
        scopra::integral::UserDecimalPoint());
    form.show();
    return app.exec();
}
