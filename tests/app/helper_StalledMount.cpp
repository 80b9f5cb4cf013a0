/*
 * Speaks the kernel's side of FUSE directly, with no library between: the constructor opens the
 * device, mounts it and starts a thread, and serve() then takes one request at a time and answers
 * through reply(). An open is only counted, which leaves its caller waiting. The file list is
 * filled before the thread starts and not changed after, so it needs no lock; the counter is
 * atomic because the test reads it while the thread runs.
 */
#include "helper_StalledMount.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
constexpr quint64 kRoot = FUSE_ROOT_ID;

// Sizes are also told in 512-byte blocks, rounded up: 1000 bytes give (1000 + 511) / 512 = 2.
fuse_attr attributes(quint64 node, qint64 size)
{
    fuse_attr a{};
    a.ino = node;
    a.size = quint64(size);
    a.blocks = (quint64(size) + 511) / 512;
    a.mode = node == kRoot ? (S_IFDIR | 0755) : (S_IFREG | 0644);
    a.nlink = node == kRoot ? 2 : 1;
    a.uid = ::getuid();
    a.gid = ::getgid();
    a.blksize = 4096;
    return a;
}
} // namespace

StalledMount::StalledMount(const QString &folder, const std::vector<std::pair<QString, QByteArray>> &files)
    : m_folder(folder)
{
    for (const auto &[name, bytes] : files)
        m_files.emplace_back(QFile::encodeName(name), bytes);
    m_device = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (m_device < 0)
        return;
    // The kernel reads rootmode as octal, where 40000 is the type bits of a directory.
    const QByteArray options = "fd=" + QByteArray::number(m_device) + ",rootmode=40000,user_id="
                               + QByteArray::number(::getuid()) + ",group_id=" + QByteArray::number(::getgid());
    m_mounted = ::mount("stalled", QFile::encodeName(folder).constData(), "fuse", MS_NOSUID | MS_NODEV,
                        options.constData())
                == 0;
    if (!m_mounted) {
        ::close(m_device);
        // With no thread started and m_mounted false, the destructor has nothing left to undo.
        m_device = -1;
        return;
    }
    // Made before the thread, which polls it from its first turn.
    m_stop = ::eventfd(0, EFD_CLOEXEC);
    m_server = std::thread([this] { serve(); });
}

StalledMount::~StalledMount()
{
    if (!m_mounted)
        return;
    // An eventfd takes exactly eight bytes; a count above 0 makes it readable, which wakes the
    // poll in serve().
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_stop, &one, sizeof(one));
    // Joined before anything is closed, so the thread cannot poll or read a descriptor that is
    // gone.
    m_server.join();
    ::close(m_stop);
    // The end of the connection fails what waits on it, and whatever comes later.
    ::close(m_device);
    ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

void StalledMount::reply(quint64 unique, int error, const void *body, size_t size)
{
    // Header and body go out in one write, since the kernel takes each write as one whole answer
    // and checks its length against len.
    QByteArray out(sizeof(fuse_out_header) + size, '\0');
    fuse_out_header header{};
    header.len = quint32(out.size());
    // The protocol carries errors negated: ENOENT, which is 2, goes out as -2.
    header.error = -error;
    header.unique = unique;
    std::memcpy(out.data(), &header, sizeof(header));
    if (size)
        std::memcpy(out.data() + sizeof(header), body, size);
    [[maybe_unused]] const ssize_t written = ::write(m_device, out.constData(), size_t(out.size()));
}

void StalledMount::serve()
{
    std::vector<char> buffer(FUSE_MIN_READ_BUFFER + (1 << 20));
    for (;;) {
        pollfd ready[2] = {{m_device, POLLIN, 0}, {m_stop, POLLIN, 0}};
        if (::poll(ready, 2, -1) < 0 && errno != EINTR)
            return;
        // Looked at before the device, so that requests still queued cannot delay the end.
        if (ready[1].revents)
            return;
        if (!(ready[0].revents & POLLIN))
            continue;
        const ssize_t got = ::read(m_device, buffer.data(), buffer.size());
        // ENOENT here means that the request was withdrawn before it could be read; the next one
        // may be fine.
        if (got < 0 && (errno == EINTR || errno == ENOENT || errno == EAGAIN))
            continue;
        if (got < qint64(sizeof(fuse_in_header)))
            return; // unmounted
        fuse_in_header in{};
        std::memcpy(&in, buffer.data(), sizeof(in));
        const char *body = buffer.data() + sizeof(in);
        // File i is node i + 2, as 1 is the root. With two files, nodes 2 and 3 are found, and 4
        // gives index 2, which is past the end. The first test keeps 0 and 1 from wrapping round
        // in the subtraction.
        const auto file = [&](quint64 node) -> const std::pair<QByteArray, QByteArray> * {
            return node >= 2 && node - 2 < m_files.size() ? &m_files[node - 2] : nullptr;
        };
        switch (in.opcode) {
        case FUSE_INIT: {
            fuse_init_in init{};
            std::memcpy(&init, body, sizeof(init));
            fuse_init_out out{};
            out.major = FUSE_KERNEL_VERSION;
            // Both sides must speak the same minor version, so the lower of the two is answered.
            out.minor = std::min<quint32>(init.minor, FUSE_KERNEL_MINOR_VERSION);
            out.max_readahead = init.max_readahead;
            out.max_write = 65536;
            out.time_gran = 1;
            reply(in.unique, 0, &out, sizeof(out));
            break;
        }
        case FUSE_LOOKUP: {
            const QByteArray name(body);
            quint64 node = 0;
            // Names are found in the root only. Node 0 stands for no match, and of two files with
            // the same name the later one wins.
            for (size_t i = 0; i < m_files.size() && in.nodeid == kRoot; ++i)
                if (m_files[i].first == name)
                    node = i + 2;
            if (!node) {
                reply(in.unique, ENOENT);
                break;
            }
            fuse_entry_out out{};
            out.nodeid = node;
            // For 60 seconds the kernel may answer for the name, size and kind from its own cache.
            out.entry_valid = out.attr_valid = 60;
            out.attr = attributes(node, file(node)->second.size());
            reply(in.unique, 0, &out, sizeof(out));
            break;
        }
        case FUSE_GETATTR: {
            if (in.nodeid != kRoot && !file(in.nodeid)) {
                reply(in.unique, ENOENT);
                break;
            }
            fuse_attr_out out{};
            out.attr_valid = 60;
            out.attr = attributes(in.nodeid, in.nodeid == kRoot ? 0 : file(in.nodeid)->second.size());
            reply(in.unique, 0, &out, sizeof(out));
            break;
        }
        case FUSE_OPENDIR:
        case FUSE_OPEN:
            if (in.opcode == FUSE_OPEN) {
                // Counted as soon as the request is read, so a test that sees it above 0 knows
                // that an open has arrived. It is not lowered again.
                m_waiting.fetch_add(1); // never answered
            } else {
                const fuse_open_out out{};
                reply(in.unique, 0, &out, sizeof(out));
            }
            break;
        case FUSE_FORGET:
        case FUSE_BATCH_FORGET:
        case FUSE_INTERRUPT:
            break; // no answer is due; an interrupted open is still not answered
        case FUSE_RELEASE:
        case FUSE_RELEASEDIR:
        case FUSE_FLUSH:
            reply(in.unique, 0);
            break;
        case FUSE_DESTROY:
            reply(in.unique, 0);
            return;
        // Listing the folder ends here too, so a file is reached by its name only.
        default:
            reply(in.unique, ENOSYS);
        }
    }
}
