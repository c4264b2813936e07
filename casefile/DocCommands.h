// The document commands of the main window: new (from a template), open, save, save as,
// save as template, exit and the close query, with the recent-files list in the file menu.
#pragma once

#include "casefile/CaseFileModel.h"
#include "casefile/CaseWindow.h"

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace tubalon {

class TMostRecentFiles;

// One of the window's file dialogs. fileName is the name it shows, kept between showings.
struct FileDialogSetup {
    bool save = false;
    QString title;
    QString filter; // in the form "数据文件(*.cdp);;模板文件(*.dpt)"
    QString defaultExt;
    QString initialDir;
    QString fileName;
};

// Shows a file dialog; returns the chosen path or an empty string when cancelled.
using FileDialogFunc = std::function<QString(QWidget* parent, const FileDialogSetup& dialog)>;
// Asks whether to save unsaved changes: Yes, No or Cancel.
using AskSaveFunc = std::function<QMessageBox::StandardButton(QWidget* parent)>;
// What to do with a case file that another program changed since it was opened or saved.
enum class ChangedFileChoice { Overwrite, Reload, Cancel };
// Asked before a save would write over such a file (file: its path).
using AskChangedFunc = std::function<ChangedFileChoice(QWidget* parent, const QString& file)>;
// Asked when the file shown changes while the case has no unsaved changes: true reloads it.
using AskReloadFunc = std::function<bool(QWidget* parent, const QString& file)>;

// The standard dialogs: QFileDialog with its title, filter, folder and default
// extension; a read-only file, a missing file (open) or a missing folder (save) is refused
// with a message and the dialog shown again.
QString StandardFileDialog(QWidget* parent, const FileDialogSetup& dialog);
// Why the standard dialog does not take path (empty when it does): a missing file to open, a
// missing folder or a read-only file to save.
QString FileDialogRefusal(const FileDialogSetup& dialog, const QString& path);
// "数据没有保存，保存吗？" in a warning box titled "警告：" with Yes, No and Cancel.
QMessageBox::StandardButton StandardAskSave(QWidget* parent);
// "文件已被其他程序修改" with 覆盖, 重新读入 and 取消.
ChangedFileChoice StandardAskChanged(QWidget* parent, const QString& file);
// "文件已被其他程序修改。要重新读入吗？" with Yes and No.
bool StandardAskReload(QWidget* parent, const QString& file);

// What a case file was when the window last read or wrote it: a save asks before it writes
// over a file that differs from it (in size, time or content).
struct FileStamp {
    bool exists = false;
    qint64 size = -1;
    qint64 modified = 0; // ms since the epoch
    QByteArray digest;   // SHA-256 of the content
    static FileStamp Of(const QString& path);
    bool operator==(const FileStamp&) const = default;
};

// Writes the case (all controls except the report text, without captions). Raises
// tubalon::Error when the file cannot be written (also when it is read-only, or when a
// note holds a character GBK cannot hold); the old file then stays as it was.
void WriteCaseFile(TCaseWindow& w, const QString& file);

// A case file read and checked whole, before anything of the window changes.
struct CaseFileCheck {
    std::shared_ptr<const casefile::StagedCaseFile> staged; // null when the file cannot be opened
    QString problem; // why not, naming the file ("项目文件已损坏：…", "…不是项目文件…")
};
CaseFileCheck CheckCaseFile(TCaseWindow& w, const QString& file);
// The same for a file's bytes already read.
CaseFileCheck CheckCaseBytes(TCaseWindow& w, const QByteArray& bytes, const QString& file);
// Puts a checked case into the window (no calculation runs meanwhile), then re-applies the
// phase rules (PhrD, PhtD), the shape rule and the progress display.
void ApplyCaseFile(TCaseWindow& w, const casefile::StagedCaseFile& staged);
// Asks whether to read a case file saved in UTF-8 by another editor (it is saved back in
// GBK). True to read it.
bool AcceptUtf8Case(QWidget* parent, const QString& file);
// Checks, then applies the case: false when the file is missing or not a case file (no field
// changed then); a damaged file raises tubalon::Error and changes nothing either.
bool ReadCaseFile(TCaseWindow& w, const QString& file);

class TDocCommands : public QObject {
    Q_OBJECT
public:
    // Child of the window. Puts the recent-files list into the file menu before the exit
    // separator, loads it, and hooks the commands into the window (new, open, save, save as,
    // template, close query); once the commands are deleted the hooks do nothing.
    explicit TDocCommands(TCaseWindow& window);
    ~TDocCommands() override;

    // The handlers. Each shows its own errors and returns true when it completed.
    bool MFNewClick();
    bool MFOpenClick();
    bool MFSaveClick();
    bool MFAsClick();
    bool MFTempClick();
    // Asks to save, then closes the window.
    bool MFExitClick();
    // False keeps the window open (the user cancelled, or the save failed).
    bool FormCloseQuery();
    // A recent file was picked.
    bool MRFMenuClick(const QString& path);
    // A file named on the command line or handed over by a second start: asks to save the
    // case shown, then opens it as Open does.
    bool OpenFile(const QString& path);

    // Before New, Open, a recent file and Exit: when the case is modified, asks to save.
    // False stops the command: Cancel, a cancelled save dialog or a failed save. When the
    // user answered No and the command then replaces nothing (a dialog cancelled, a file
    // refused), the case stays marked modified.
    bool BeforeNOSA();
    // After a file was named, opened or saved: recent list (when add), caption, flag.
    void AfterNOSA(bool add);

    TMostRecentFiles* MRF() const { return mrf_; }

    FileDialogSetup OpenDialogData, SaveDialogData, OpenDialogTemp, SaveDialogTemp;
    // Replaceable so that tests and tools never block on a dialog.
    FileDialogFunc fileDialog = StandardFileDialog;
    AskSaveFunc askSave = StandardAskSave;
    AskChangedFunc askChanged = StandardAskChanged;
    AskReloadFunc askReload = StandardAskReload;

private:
    // Shows a dialog; a chosen name without extension gets the default one.
    QString Ask(FileDialogSetup& dialog);
    bool Guard(const std::function<void()>& body);
    // Opens a case file whole or not at all; shows why not. True when opened.
    bool OpenPath(const QString& path);
    // The checked case file or template, or null when it cannot be used (told why in a box
    // titled title) or is UTF-8 and the user does not take it.
    std::shared_ptr<const casefile::StagedCaseFile> CheckedFile(const QString& path,
                                                                const QString& title);
    // After a command that replaced nothing: a case the user chose not to save stays unsaved.
    bool KeepUnsaved();
    // Writes the case to file, asking first when file is the one shown and another program
    // changed it. False when the user cancelled or reloaded (nothing written then); raises
    // tubalon::Error when the write fails.
    bool WriteChecked(const QString& file);
    // Writes the case to file once its name is known (save, save as, the save before another
    // command), asking first when another program changed it; then file is the case's own.
    // False when nothing was written.
    bool SaveAs(const QString& file);
    // The file shown is now path as it is on disk: remembered and watched.
    void Track(const QString& path);
    // The watched file changed on disk.
    void FileChangedOnDisk(const QString& path);

    TCaseWindow& w_;
    QFileSystemWatcher* watcher_ = nullptr;
    FileStamp stamp_;    // the shown file as last read or written
    FileStamp declined_; // a change the user chose not to reload
    bool askingReload_ = false;
    TMostRecentFiles* mrf_ = nullptr;
    bool discarded_ = false; // BeforeNOSA answered No to unsaved changes
};

// The installed commands of a window, or nullptr.
TDocCommands* DocCommandsOf(const QObject& window);

// tubalon-calc CASE.cdp: opens the case as the Open command does (without prompt or
// dialog), then, when recalculate, runs the calculation once as leaving a field does.
// Returns an error text, empty on success.
QString OpenCaseForTool(TCaseWindow& w, const QString& file, bool recalculate);
// tubalon-calc --save FILE: saves as the Save command does. Returns an error text.
QString SaveCaseForTool(TCaseWindow& w, const QString& file);

} // namespace tubalon
