// "Ordner auswählen": a small modal dialog with a folder tree through which the preferences,
// the open dialog's search page and the export dialog let the user pick a folder.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QStatusBar;

namespace scopra {

class TFolderTree;

class TFolderSelectForm : public QDialog {
    Q_OBJECT
  public:
    explicit TFolderSelectForm(QWidget* parent = nullptr);
    ~TFolderSelectForm() override;

    // Shows the dialog modally with `prompt` (already translated by the caller). True and the
    // chosen folder in `folder` when it was closed with OK. The dialog opens with no folder
    // selected and OK disabled: the user picks the folder.
    bool SelectFolder(const QString& prompt, QString* folder);

    TFolderTree* Tree() const { return FolderTree; }
    QString ChosenFolder() const { return chosen_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private slots:
    void FolderTreeChange();

  private:
    void RetranslateUi();

    QLabel* CaptionLabel = nullptr;
    TFolderTree* FolderTree = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QStatusBar* StatusBar = nullptr;
    QString chosen_;
};

}  // namespace scopra
