#pragma once
#include <QFile>

#include <utility>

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

// A descriptor closed (as above) when its owner goes; -1 owns nothing.
class Owned
{
public:
    Owned() = default;
    explicit Owned(int fd) : m_fd(fd) {}
    Owned(Owned &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Owned &operator=(Owned &&other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    ~Owned() { close(m_fd); }

    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }
    void reset(int fd = -1) { close(std::exchange(m_fd, fd)); }

private:
    int m_fd = -1;
};

} // namespace TQDescriptor
