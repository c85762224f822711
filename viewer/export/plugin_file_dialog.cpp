/*
 * Shows the plug-in chooser as Qt's own file dialog. Every name filter matches all files, and a
 * proxy model does the real filtering. For each file the proxy asks MatchesPluginFilter with the
 * chosen filter's index, the file name and the executable bit. Folders always pass, so the user
 * can still move through them.
 */
#include "export/plugin_file_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPushButton>
#include <QSortFilterProxyModel>

#include "export/installed_plugins.h"
#include "frame/help.h"
#include "frame/ui_language.h"
#include "util/translate.h"

namespace scopra {
namespace {

constexpr int kHelpTopic = 2611;

// The position of each name becomes the filter index handed to MatchesPluginFilter, so this order
// must follow that function's numbering.
constexpr const char* kFilterNames[kPluginFileFilterCount] = {
    GermanText("Bibliotheken (*.so, *.dll, *.dcp)"),
    GermanText("Anwendungen (ausführbare Dateien, *.exe)"),
    GermanText("Scriptdateien (*.sh, *.bat, *.cmd)"),
    GermanText(
        "Alle Plug-Ins (*.so, *.dll, *.dcp, ausführbare Dateien, *.exe, *.sh, *.bat, *.cmd)"),
    GermanText("Alle Dateien (*)")};

// Glob patterns cannot say "executable without extension": every filter lists all files and
// this proxy keeps the folders and the files the chosen filter stands for.
class PluginFilterProxy : public QSortFilterProxyModel {
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // invalidateFilter runs filterAcceptsRow again over every row, so the list follows the new
    // filter at once.
    void SetFilter(int filter) {
        filter_ = filter;
        invalidateFilter();
    }

  protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        // With any source model other than a file system model, nothing is filtered out.
        auto* model = qobject_cast<QFileSystemModel*>(sourceModel());
        if (model == nullptr)
            return true;
        const QFileInfo info = model->fileInfo(model->index(row, 0, parent));
        if (info.isDir())
            return true;
        return MatchesPluginFilter(filter_, info.fileName().toStdString(), info.isExecutable());
    }

  private:
    int filter_ = kFilterLibraries;
};

}  // namespace

QString ChoosePluginFile(QWidget* parent, const QString& startFolder) {
    QFileDialog dialog(parent, TranslateQ("Plug-In auswählen"), startFolder);
    dialog.setObjectName(QStringLiteral("OpenPluginDialog"));
    // The proxy model set below only works in Qt's own dialog, not in a native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList filters;
    for (const char* name : kFilterNames) {
        // The " (*)" pattern lets every file reach the proxy; HideNameFilterDetails keeps that
        // pattern out of the shown labels.
        filters << TranslateQ(name) + QStringLiteral(" (*)");
    }
    dialog.setNameFilters(filters);
    auto* proxy = new PluginFilterProxy(&dialog);
    dialog.setProxyModel(proxy);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [proxy, filters](const QString& filter) {
                         // The chosen label's position in the same list is its position in
                         // kFilterNames.
                         proxy->SetFilter(static_cast<int>(filters.indexOf(filter)));
                     });
    // The help button is added to the dialog's own button box; when no box is found, the dialog
    // simply has no help button.
    if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* help = box->addButton(QDialogButtonBox::Help);
        help->setText(TranslateQ("Hilfe"));
        QObject::connect(help, &QPushButton::clicked, &dialog, [] { ShowHelpTopic(kHelpTopic); });
    }
    // A cancelled dialog, or one with no selected file, returns an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

}  // namespace scopra
