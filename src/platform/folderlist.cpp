/*
 * Implements three linked controls: a folder list, a drive box and a file list. The folder list
 * owns the current folder. setDirectory() relists it, updates the linked label and file list, then
 * emits directoryChanged, which the drive box follows. Each list sets m_listed on its first fill.
 * Until then, showEvent() does the reading, so hidden windows touch no folder.
 */
#include "platform/folderlist.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <algorithm>

namespace platform {

namespace {
// Item texts are indented captions, so each item keeps its full path under this role.
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kIndent = 2; // blanks per level
} // namespace

QString normalizedFolder(const QString& folder)
{
    // Example: "/usr/../home/" becomes "/home". The loop stops at length 1, so the root stays "/".
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString joinPath(const QString& folder, const QString& name)
{
    QString base = folder;
    // Stripping first keeps the root from doubling the separator: "/" and "etc" give "/etc", not
    // "//etc".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1Char('/') + name;
}

// --- folder list ---

FolderListBox::FolderListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    m_directory = normalizedFolder(QDir::currentPath());
    connect(this, &QListWidget::itemActivated, this, &FolderListBox::openItem);
}

void FolderListBox::showEvent(QShowEvent* event)
{
    QListWidget::showEvent(event);
    if (!m_listed)
        fill();
}

bool FolderListBox::setDirectory(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString path = normalizedFolder(folder);
    if (!QFileInfo(path).isDir())
        return false;
    // Compared before assigning. The same folder is still relisted and pushed to the label and
    // file list, but no signal is emitted.
    const bool changed = path != m_directory;
    m_directory = path;
    fill();
    if (m_dirLabel)
        m_dirLabel->setText(m_directory);
    if (m_fileList)
        m_fileList->setDirectory(m_directory);
    if (changed)
        emit directoryChanged(m_directory);
    return true;
}

void FolderListBox::reread() { fill(); }

void FolderListBox::setFileList(FileListBox* list)
{
    m_fileList = list;
    // A file list linked before this list has read anything only records the folder and lists it
    // on its own first show.
    if (m_fileList && m_listed)
        m_fileList->setDirectory(m_directory);
    else if (m_fileList)
        m_fileList->pointTo(m_directory);
}

void FolderListBox::setDirLabel(QLabel* label)
{
    m_dirLabel = label;
    if (m_dirLabel)
        m_dirLabel->setText(m_directory);
}

QString FolderListBox::itemPath(int row) const
{
    const QListWidgetItem* it = item(row);
    return it ? it->data(kPathRole).toString() : QString();
}

void FolderListBox::openItem(QListWidgetItem* item)
{
    if (item)
        setDirectory(item->data(kPathRole).toString());
}

void FolderListBox::fill()
{
    m_listed = true;
    // Blocked so that clearing and refilling emit no selection signals.
    const QSignalBlocker blocker(this);
    clear();
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const auto add = [this](const QString& caption, const QString& path, int level, const QIcon& icon) {
        // Indentation is level × 2 blanks. For "/usr/share", "/" gets none, "usr" gets 2, "share"
        // gets 4, and its subfolders get 6, because level ends one past the last part.
        auto* it = new QListWidgetItem(icon, QString(level * kIndent, QLatin1Char(' ')) + caption, this);
        it->setData(kPathRole, path);
        return it;
    };

    // The path from the root down to the current folder.
    add(QStringLiteral("/"), QStringLiteral("/"), 0, openIcon);
    const QStringList parts = m_directory.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path;
    int level = 1;
    for (const QString& part : parts) {
        path += QLatin1Char('/') + part;
        add(part, path, level++, openIcon);
    }
    // The current row is the current folder itself, set before the subfolders are appended below
    // it.
    setCurrentRow(count() - 1);

    // The subfolders of the current folder.
    const QDir dir(m_directory);
    const QStringList subfolders =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& name : subfolders)
        add(name, joinPath(m_directory, name), level, closedIcon);
}

// --- drive box ---

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        // A failed choice, or one made with no folder list, leaves the box as the user set it only
        // when no list is linked; otherwise it returns to the root of the folder that stays
        // current.
        if (!setDrive(itemText(index)) && m_folderList)
            follow(m_folderList->directory()); // show the drive of the folder that stays
    });
}

namespace {
// File systems of the kernel and the system, which hold no files of the user.
bool isSystemFileSystem(const QByteArray& type)
{
    static const QList<QByteArray> kSystem = {
        "proc",   "sysfs",   "devpts",     "devtmpfs", "cgroup",  "cgroup2", "securityfs", "pstore",
        "bpf",    "debugfs", "tracefs",    "mqueue",   "hugetlbfs", "configfs", "fusectl", "autofs",
        "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs", "ramfs"};
    return kSystem.contains(type);
}
} // namespace

QStringList DriveComboBox::roots()
{
    QStringList list{QStringLiteral("/")};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || isSystemFileSystem(volume.fileSystemType()))
            continue;
        const QString root = normalizedFolder(volume.rootPath());
        // Compared after normalising, so two volumes mounted at the same point appear once.
        if (!list.contains(root))
            list << root;
    }
    // Plain string order puts "/" first, as it is a prefix of every other root.
    std::sort(list.begin(), list.end());
    return list;
}

QString DriveComboBox::rootOf(const QString& path, const QStringList& roots)
{
    QString best = QStringLiteral("/");
    for (const QString& root : roots) {
        // The "/" suffix in the prefix test keeps "/mnt/usb" from holding "/mnt/usb2/x". For
        // "/media/usb/docs" with roots "/" and "/media/usb", the longer "/media/usb" wins.
        const bool holds = path == root || root == QLatin1String("/") ||
                           path.startsWith(root + QLatin1Char('/'));
        if (holds && root.size() > best.size())
            best = root;
    }
    return best;
}

void DriveComboBox::showEvent(QShowEvent* event)
{
    QComboBox::showEvent(event);
    if (m_listed)
        return;
    reread();
    if (m_folderList)
        follow(m_folderList->directory());
}

void DriveComboBox::reread()
{
    m_listed = true;
    const QSignalBlocker blocker(this);
    const QString current = currentText();
    clear();
    addItems(roots());
    const int index = findText(current);
    // The previous choice is kept if that root is still mounted; otherwise the first item, "/", is
    // chosen.
    setCurrentIndex(index >= 0 ? index : 0);
}

void DriveComboBox::setFolderList(FolderListBox* list)
{
    // Only the old list's connections to this box are dropped, so the box no longer follows it.
    if (m_folderList)
        disconnect(m_folderList, nullptr, this, nullptr);
    m_folderList = list;
    if (!m_folderList)
        return;
    connect(m_folderList, &FolderListBox::directoryChanged, this, &DriveComboBox::follow);
    // Before the first show, showEvent() does the following.
    if (m_listed)
        follow(m_folderList->directory());
}

bool DriveComboBox::setDrive(const QString& root)
{
    if (!m_folderList)
        return false;
    return m_folderList->setDirectory(root);
}

void DriveComboBox::follow(const QString& folder)
{
    // directoryChanged can arrive before the box is shown, so the roots are read first. "/" is
    // always among them, which keeps findText from failing.
    if (!m_listed)
        reread();
    QStringList all;
    for (int i = 0; i < count(); ++i)
        all << itemText(i);
    const QSignalBlocker blocker(this);
    setCurrentIndex(findText(rootOf(folder, all)));
}

// --- file list ---

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Top-to-bottom flow with wrapping fills one column, then the next; the grid width set in
    // layoutColumns() decides how many columns fit.
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { emit fileClicked(row(it)); });
}

void FileListBox::setDirectory(const QString& folder)
{
    m_directory = normalizedFolder(folder);
    reread();
}

void FileListBox::pointTo(const QString& folder)
{
    m_directory = normalizedFolder(folder);
    // Clearing m_listed makes the next show read the folder.
    m_listed = false;
}

void FileListBox::showEvent(QShowEvent* event)
{
    QListWidget::showEvent(event);
    if (!m_listed)
        reread();
}

void FileListBox::setMask(const QString& mask)
{
    m_mask = mask;
    reread();
}

void FileListBox::reread()
{
    m_listed = true;
    const QSignalBlocker blocker(this);
    clear();
    if (m_directory.isEmpty())
        return;
    // Without QDir::CaseSensitive the mask ignores case, as on Windows.
    const QStringList names = QDir(m_directory).entryList({m_mask}, QDir::Files | QDir::Readable,
                                                          QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    addItems(names);
    // No file is current after a relist, so fileName() stays empty until the user picks one.
    setCurrentRow(-1);
    layoutColumns();
}

QString FileListBox::fileName() const
{
    const int r = currentRow();
    return r < 0 ? QString() : joinPath(m_directory, fileNameAt(r));
}

QString FileListBox::fileNameAt(int row) const
{
    const QListWidgetItem* it = item(row);
    return it ? it->text() : QString();
}

void FileListBox::setColumns(int columns)
{
    // Kept at least 1, because layoutColumns() divides by it.
    m_columns = std::max(1, columns);
    layoutColumns();
}

void FileListBox::keyPressEvent(QKeyEvent* event)
{
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    // Only a key that moved the selection onto a row counts as a pick.
    if (currentRow() != before && currentRow() >= 0)
        emit fileClicked(currentRow());
}

void FileListBox::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    layoutColumns();
}

void FileListBox::layoutColumns()
{
    // The columns share the width, but each is at least as wide as the longest name: a narrow
    // list shows fewer columns rather than cut names.
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, fontMetrics().horizontalAdvance(item(i)->text()));
    // For a 600-pixel viewport and 3 columns, each column is 200 wide. If the widest name is 250
    // pixels and spacing is 0, each column becomes 262, so only two columns fit.
    const int width = std::max({1, viewport()->width() / m_columns, widest + 2 * spacing() + 12});
    setGridSize(QSize(width, fontMetrics().height() + 4));
}

} // namespace platform
