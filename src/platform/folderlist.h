#pragma once
// The folder, drive and file lists of a save or open window: three small controls that work
// together.
//
//   FolderListBox  the folders of the current folder's path from the root down, each one step
//                  further indented, then the subfolders of the current folder. A double click
//                  (or Enter) on a folder makes it the current folder. A linked label shows the
//                  current folder, a linked file list shows its files.
//   DriveComboBox  the roots the user can start from: on Linux the file-system root "/" and the
//                  mount points of the mounted volumes that can hold files of the user. Choosing one makes it the current folder
//                  of the linked folder list; the box follows the folder list and shows the root
//                  that holds its current folder.
//   FileListBox    the files of one folder that match a mask ("*.srd"), names with extension,
//                  sorted without regard to case, laid out in columns. The mask ignores case.
//
// Paths are absolute, cleaned, with "/" as separator and without a trailing separator, except the
// root itself, which is "/".
//
// A new list reads nothing until it is first shown (or told to list): windows are made at
// start-up long before anyone looks into them.
#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;

namespace platform {

class FileListBox;

class FolderListBox : public QListWidget {
    Q_OBJECT
public:
    // Starts in the process's current folder.
    explicit FolderListBox(QWidget* parent = nullptr);

    QString directory() const { return m_directory; }
    // Makes folder the current folder: relists, updates the linked label and file list and raises
    // directoryChanged (also when code sets it). A folder that does not exist changes nothing and
    // gives false. Setting the current folder again relists it without raising directoryChanged.
    bool setDirectory(const QString& folder);
    // Lists the current folder again.
    void reread();

    void setFileList(FileListBox* list);
    void setDirLabel(QLabel* label);

    // The full path that an item of the list stands for.
    QString itemPath(int row) const;

signals:
    void directoryChanged(const QString& folder);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openItem(QListWidgetItem* item);
    void fill();

    bool m_listed = false;
    QString m_directory;
    QPointer<FileListBox> m_fileList;
    QPointer<QLabel> m_dirLabel;
};

class DriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveComboBox(QWidget* parent = nullptr);

    // "/" and the root paths of the mounted, ready volumes, sorted, each once; kernel and system
    // file systems (proc, sysfs, cgroup, ...) are left out.
    static QStringList roots();
    // Of roots, the one that holds path (the longest that is path itself or a folder above it).
    static QString rootOf(const QString& path, const QStringList& roots);

    // The box drives this folder list and follows it.
    void setFolderList(FolderListBox* list);
    QString drive() const { return currentText(); }
    // Makes root the current folder of the linked folder list; false when it cannot be opened.
    bool setDrive(const QString& root);
    // Reads the roots again.
    void reread();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void follow(const QString& folder);

    bool m_listed = false;
    QPointer<FolderListBox> m_folderList;
};

class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString directory() const { return m_directory; }
    void setDirectory(const QString& folder);
    QString mask() const { return m_mask; }
    void setMask(const QString& mask); // default "*.*"
    // Lists the folder again.
    void reread();

    // Full path of the current file, or an empty text while none is current.
    QString fileName() const;
    // Name (with extension) of the item at row.
    QString fileNameAt(int row) const;

    int columns() const { return m_columns; }
    void setColumns(int columns);

signals:
    // The user picked a file with the mouse or the arrow keys (the VCL's OnClick).
    void fileClicked(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class FolderListBox;
    // The folder to list when the list is first shown.
    void pointTo(const QString& folder);
    void layoutColumns();

    bool m_listed = false;
    QString m_directory;
    QString m_mask = QStringLiteral("*.*");
    int m_columns = 1;
};

// The cleaned absolute form of a folder path, "/" for the root.
QString normalizedFolder(const QString& folder);
// folder and name joined by exactly one "/" (also when folder is the root "/").
QString joinPath(const QString& folder, const QString& name);

} // namespace platform
