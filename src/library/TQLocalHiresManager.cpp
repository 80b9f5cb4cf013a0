#include "library/TQLocalHiresManager.h"

#include "db/TQLocalHiresDB.h"
#include "library/TQLocalHiresScanQueue.h"
#include "library/TQPinyinInitial.h"
#include "platform/TQFilePath.h"
#include "player/TQFFmpeg.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHash>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

const QString kUnknown = QStringLiteral("未知");

bool isMusicName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString suffix = name.mid(dot).toLower();
    return suffix == QLatin1String(".mp3") || suffix == QLatin1String(".dsf") || suffix == QLatin1String(".flac");
}

// Name order as a file manager lists a folder: runs of digits by their number ("2" before "10",
// "07" with "7"), the text between them without regard to case.
int compareNames(const QString &a, const QString &b)
{
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a.at(i)) && isDigit(b.at(j))) {
            while (i < a.size() - 1 && a.at(i) == QLatin1Char('0') && isDigit(a.at(i + 1)))
                ++i;
            while (j < b.size() - 1 && b.at(j) == QLatin1Char('0') && isDigit(b.at(j + 1)))
                ++j;
            qsizetype ei = i, ej = j;
            while (ei < a.size() && isDigit(a.at(ei)))
                ++ei;
            while (ej < b.size() && isDigit(b.at(ej)))
                ++ej;
            // More significant digits is the larger number; as many, the first differing digit.
            if (ei - i != ej - j)
                return ei - i < ej - j ? -1 : 1;
            const int digits = QStringView(a).sliced(i, ei - i).compare(QStringView(b).sliced(j, ej - j));
            if (digits != 0)
                return digits;
            i = ei;
            j = ej;
            continue;
        }
        const char32_t x = QChar::toCaseFolded(a.at(i).unicode()), y = QChar::toCaseFolded(b.at(j).unicode());
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return 0;
}

// The entries of one folder in name order (compareNames), hidden ones left out; empty when it
// cannot be read. The file system's own order is no order at all (hashes of the names on most of
// them), and it is the order in which a folder's tracks are stored and played.
std::vector<fs::directory_entry> listFolder(const fs::path &folder)
{
    struct Listed
    {
        fs::directory_entry entry;
        std::string bytes;
        QString name;
    };
    std::vector<Listed> listed;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return {};
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        std::string bytes = it->path().filename().string();
        if (bytes.empty() || bytes.front() == '.')
            continue;
        QString name = TQFilePath::fromNative(QByteArray::fromStdString(bytes));
        listed.push_back({*it, std::move(bytes), std::move(name)});
    }
    std::sort(listed.begin(), listed.end(), [](const Listed &a, const Listed &b) {
        const int order = compareNames(a.name, b.name);
        // Names equal to the order ("a.flac" and "A.flac") keep one fixed order.
        return order != 0 ? order < 0 : a.bytes < b.bytes;
    });
    std::vector<fs::directory_entry> entries;
    entries.reserve(listed.size());
    for (Listed &l : listed)
        entries.push_back(std::move(l.entry));
    return entries;
}

} // namespace

namespace {
std::function<QUrl()> &finderOverride()
{
    static std::function<QUrl()> finder;
    return finder;
}
} // namespace

void TQLocalHiresManager::setFinder(std::function<QUrl()> finder)
{
    finderOverride() = std::move(finder);
}

void TQLocalHiresManager::ScanFinder(const UrlCallback &callback)
{
    if (finderOverride()) {
        const QUrl url = finderOverride()();
        if (!url.isEmpty() && callback)
            callback(url);
        return;
    }
    QFileDialog panel(nullptr);
    panel.setDirectory(QDir::homePath());
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly, false);
    if (panel.exec() != QDialog::Accepted)
        return;
    const QList<QUrl> chosen = panel.selectedUrls();
    if (!chosen.isEmpty() && callback)
        callback(chosen.constFirst());
}

QList<QUrl> &TQLocalHiresManager::doAddFolderTask(const QUrl &folder, QList<QUrl> &urls)
{
    walkFolder(folder, [&urls](const QString &path) {
        urls.append(QUrl::fromLocalFile(path));
        return true;
    });
    return urls;
}

bool TQLocalHiresManager::walkFolder(const QUrl &folder, const std::function<bool(const QString &path)> &visit)
{
    // Depth first, pre-order, without recursion: a deep tree cannot exhaust the stack.
    struct Frame
    {
        std::vector<fs::directory_entry> entries;
        size_t next = 0;
    };
    std::vector<Frame> stack;
    stack.push_back({listFolder(fs::path(TQFilePath::toNative(folder.toLocalFile()).toStdString())), 0});
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.next >= top.entries.size()) {
            stack.pop_back();
            continue;
        }
        const fs::directory_entry entry = top.entries[top.next++];
        std::error_code ec;
        // A symlinked folder is not entered: links are how a tree loops back on itself.
        if (entry.is_symlink(ec)) {
            if (fs::is_directory(entry.path(), ec))
                continue;
        } else if (entry.is_directory(ec)) {
            stack.push_back({listFolder(entry.path()), 0});
            continue;
        }
        // The name's bytes as they are, which need not be UTF-8.
        const QString path = TQFilePath::fromNative(QByteArray::fromStdString(entry.path().string()));
        // Only regular files (links followed): a FIFO or a device would block the scan.
        if (isMusicName(path.section(QLatin1Char('/'), -1)) && entry.is_regular_file(ec) && !visit(path))
            return false;
    }
    return true;
}

void TQLocalHiresManager::Sycn(const QList<QUrl> &folders, const Callback &success, const Callback &finished)
{
    TQLocalHiresScanQueue::shared()->submit(folders, success, finished);
}

QString TQLocalHiresManager::firstCharactor(const QString &text)
{
    if (text.isEmpty())
        return QString();
    // ASCII text keeps its first character through the transliteration (the initials tests
    // hold every pair of printable ASCII characters against it), and setting up the
    // transliterator takes longer than scanning a few thousand files.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return QString(text.at(0).toUpper());
    // Transliterating costs far more than reading a file's tags, and an artist has many files.
    thread_local QHash<QString, QString> known;
    const auto hit = known.constFind(text);
    if (hit != known.constEnd())
        return *hit;
    const QString latin = TQPinyinInitial::latin(text);
    QString initial;
    if (!latin.isEmpty()) {
        const qsizetype width = latin.at(0).isHighSurrogate() && latin.size() > 1 ? 2 : 1;
        const QString first = latin.left(width);
        // Word by word capitalised, the first letter of the first word is upper case.
        const QString upper = first.toUpper();
        initial = upper.left(upper.at(0).isHighSurrogate() && upper.size() > 1 ? 2 : 1);
    }
    if (known.size() >= 4096)
        known.clear();
    known.insert(text, initial);
    return initial;
}

QString TQLocalHiresManager::urlText(const QString &path)
{
    return QStringLiteral("file://") + QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString TQLocalHiresManager::urlText(const QUrl &url)
{
    return urlText(url.toLocalFile());
}

TQLocalMusicModelPtr TQLocalHiresManager::recordOfFile(const QString &path, const QString &parentUrl,
                                                       QString *whyLeftOut)
{
    const QVariantMap info = TQFFmpeg::ReadMusicInfo(TQFilePath::toNative(path).constData());
    if (!info.contains(QStringLiteral("title"))) {
        if (whyLeftOut)
            *whyLeftOut = info.isEmpty() ? QStringLiteral("it cannot be read as music")
                                         : QStringLiteral("it has no title tag");
        return nullptr;
    }
    TQLocalMusicModelPtr model = TQLocalMusicModel::localMusicModelWithDict(info);
    model->url = urlText(path);
    model->parentUrl = parentUrl;
    model->initials = firstCharactor(model->artist.isEmpty() ? kUnknown : model->artist);
    const qsizetype slash = model->track.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        model->track = model->track.left(slash);
    return model;
}

bool TQLocalHiresManager::isSyncing()
{
    return TQLocalHiresScanQueue::shared()->isBusy();
}

bool TQLocalHiresManager::waitUntilIdle(int timeoutMs)
{
    return TQLocalHiresScanQueue::shared()->waitUntilIdle(timeoutMs);
}
