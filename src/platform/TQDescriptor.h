#pragma once
#include <QFile>

namespace TQDescriptor {

// Closes a descriptor through Qt: a close() of our own would bind to whichever loaded library
// exports that name first (the web engine does), and so pull that library into the program.
inline void close(int fd)
{
    if (fd < 0)
        return;
    QFile file;
    if (file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        file.close();
}

} // namespace TQDescriptor
